#pragma once
// Logic traces of the time-axis view: two-level step lines, one per logic channel, at the
// channel's own vertical position and height in its graph. A column of several samples
// shows the OR (any) and the AND (all) of their logic words, so a pulse inside the column
// becomes a vertical bar; zoomed in, every sample's level is drawn with its edges. The
// high level is two pixels thick on screen (t = 1) and one on printers and metafiles
// (t = 0).
//
// Plain values in, drawing out, as in TracePlot.h; the word reader is picked once per call.
#include <cstdint>
#include <vector>

#include "views/wave/TracePlot.h"

namespace lm::wave {

// Where the logic words of one pass lie: one word (or byte) a sample, as the document's
// reader reads it, shared by the channels whose bits it holds.
struct LogicSource {
    int layout = 0;
    const std::uint8_t* base = nullptr;  // the word of sample 0
    std::int64_t stride = 0;             // bytes per row (layouts 0, 1, 4 and family B)
    std::int64_t pairDistance = 2;       // family-B pair layouts: the all-word's distance
    std::int64_t available = 0;          // bytes of the mapping from the base on
};

struct LogicGraph {
    int top = 0;
    int centre = 0;      // c: zero line below the top
    int halfHeight = 0;  // hh
};

struct LogicChannel {
    int bit = 0;             // bit of the logic word (the reader's bit)
    double height = 0.0;     // in half-heights of the graph
    double position = 0.0;   // in half-heights of the graph
    int graph = 0;
    CPen* pen = nullptr;
};

// Visible when -1.01 <= position <= (1 - h) + 0.01: the channel's band of height h lies in
// its graph. Each channel is held to its own height, since a graph's 16-bit units are
// spaced closer than the 4-bit units of another graph.
bool LogicChannelVisible(double position, double height);
// y of level 0 or 1 of a channel in its graph.
int LogicLevelY(const LogicChannel& c, const LogicGraph& g, int level);

// The any- and all-words of sample i (point mode uses the any-word); false when the layout
// has no logic reader.
bool ReadLogicWords(const LogicSource& s, std::int64_t i, std::uint32_t* any, std::uint32_t* all);
// True when every sample 0 .. count - 1 lies inside the mapping.
bool LogicSourceFits(const LogicSource& s, std::int64_t count);

// Draws the channels over f.graph's columns (f.graph is graph 0; the clip runs down to
// lastBottom + 2). t is the extra thickness of the high level (1 on screen, else 0).
TraceResult DrawLogicTraces(CDC* dc, const TraceFrame& f, const LogicSource& s, const std::vector<LogicGraph>& graphs,
                            const std::vector<LogicChannel>& channels, int lastBottom, int t);

}  // namespace lm::wave
