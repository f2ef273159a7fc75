#pragma once
// Trace plotting of the time-axis view: analog and pulse channels as min/max pixel columns
// joined to their neighbours when several samples fall on a column, or as clipped lines
// from sample to sample when zoomed in; logic channels as two-level step lines. Every
// routine reads the samples in place through the scans of views/base/WaveScans.h and
// draws only the columns of the context's clip box (on a screen context), so its cost is
// bounded by the columns on screen, not by the file.
//
// The routines take plain values (TraceFrame and the channel records) that the view
// fills from its state; they keep no state between calls and restore every attribute of
// the context that they change, also after an Esc abort. User-interface thread.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/gdi/GdiTypes.h"
#include "views/base/VerticalScale.h"
#include "views/base/WaveScans.h"

class CDC;
class CPen;
class CScanSummaryStore;

namespace lm::wave {

// What one drawing call shares between its traces.
struct TraceFrame {
    RECT graph{};                  // the graph rectangle (logic traces: graph 0's)
    std::int64_t n = 1;            // samples per zoom step
    std::int64_t d = 1;            // pixels per zoom step
    std::int64_t scroll = 0;       // first sample on screen (relative to the data's first)
    std::int64_t sampleCount = 0;  // samples of the record
    bool envelope = false;         // each stored sample is a maximum/minimum pair
    // A screen context: the clip box gives the columns to draw and the drawing is clipped
    // to the graph widened by 2 px up and down. False for printers and metafiles.
    bool screen = true;
    std::function<bool()> escape;  // polled after each column; true aborts the channel
    // The document's summaries: min/max columns read whole blocks from them (none: every
    // column reads its samples).
    CScanSummaryStore* summaries = nullptr;
};

// One analog (or pulse) channel as the scans and the vertical scale need it.
struct AnalogChannel {
    int layout = 0;
    int type = kSample16;  // family B only
    ScanArgs args;         // args.base is the channel base
    std::int64_t available = 0;  // bytes of the mapping from the channel base on
    YScale scale;
    CPen* pen = nullptr;
    COLORREF colour = 0;   // the single-point pixels, already converted
};

enum class TraceResult { Drawn, Aborted, NotDrawn };

// Min/max mode: n > 1 without the envelope flag, or the envelope flag with d = 1.
bool UsesMinMaxColumns(const TraceFrame& f);
// The columns the clip box asks for: startCol .. endCol relative to the graph's left.
void ClipColumns(CDC* dc, const TraceFrame& f, std::int64_t* startCol, std::int64_t* endCol);

// One analog channel of either family (the layout code decides; family-B layout and type
// combinations without a scan draw nothing, as does a channel that does not fit the
// mapping).
TraceResult DrawAnalogTrace(CDC* dc, const TraceFrame& f, const AnalogChannel& ch);
// Makes, for channels read from the same rows, the summary blocks that their min/max
// columns over the frame will read, so that a first picture reads the rows from memory once
// and not once per channel: 16-bit channels of one row whose rows are 4 to 32 bytes (a power
// of two) by one scan of the rows' words for all of them, split over the usable cores;
// other channels band by band of rows. The same blocks as the traces would make; nothing
// for fewer than two channels with summaries. Stops when the frame's escape answers true.
void FillTraceSummaries(CDC* dc, const TraceFrame& f, const std::vector<AnalogChannel>& channels);
// One pulse channel of a family-B file: 16-bit counts read big-endian in layouts 7, 9 and
// 11; the pair layouts draw nothing.
TraceResult DrawPulseTrace(CDC* dc, const TraceFrame& f, const AnalogChannel& ch);

// The column joining rule of min/max drawing (exposed for the tests): the span top..bottom
// at x after the span pTop..pBottom at px; both spans in any order. It is one line from
// `from` to `to` (without its end point) and, when `point`, the pixel at `to`.
struct ColumnJoin {
    POINT from{}, to{};
    bool point = false;
};
ColumnJoin MakeColumnJoin(int x, int top, int bottom, int px, int pTop, int pBottom);
// The join as MoveTo, LineTo and SetPixelV calls (the pixel in colour).
void DrawColumnJoin(CDC* dc, int x, int top, int bottom, int px, int pTop, int pBottom, COLORREF colour);

// A family-B channel of an odd block is drawn only when the timebase ratio is 1.
inline bool BlockDrawable(int block, int timebaseRatio) { return block % 2 == 0 || timebaseRatio == 1; }

}  // namespace lm::wave
