#pragma once
// The one way the print layout reads a view: the active time-axis view (first) or the
// active X-Y view as a plain record, handed out by an IPrintView that the engine issue
// fills from the application's host interface and tests fill with a fake. Nothing here
// touches a window.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/Colour.h"

class CWaveHeadInfo;

// One channel's display settings in sheet 0 of the view.
struct PrintDisplayItem {
    int channel = 0;        // channel key: only the channel part is compared
    bool shown = false;
    COLORREF colour = 0;
    int penWidth = 0;       // index 0..4 as the view keeps it
    int graph[4] = {};      // 0-based graph of the 2-, 4-, 8- and 16-graph splits
    int logicSlot[3] = {};  // logic slots of the 1-, 2- and 4-graph layouts
    int order = 0;          // display position: higher prints first
    double zoomRatio = 1.0;
    double displayOffset = 0.0;  // zero-position fraction of half the span
    int zeroPosition = 0;
    double zero2 = 0.0;
    double valueScale = 1.0;
    double valueOffset = 0.0;
    double baseSpan = 80.0;
    double factor2 = 1.0;
    int scaleMode = 0;
    bool inverted = false;
    // Where the channel's samples lie in a row (read by the sample callbacks): the data
    // offset (analog: 16-bit words or bytes by layout), the envelope's maximum and minimum
    // byte offsets, the value type (3 32-bit, 4 float, 6 bit field), the unit block, the bit
    // field, the raw base subtracted from every count (real-time and code-8 files), and for
    // logic items the bytes of the word that holds the bit (from the data start) and the bit
    // in that word as the document's reader reads it (-1: no place known, not printed).
    int dataOffset = 0, maxOffset = 0, minOffset = 2;
    int valueType = 0;
    int unitIndex = 0;
    unsigned bitMask = 0xFFFFFFFFu;
    int bitShift = 0;
    int zeroCount = 0;
    int logicBit = -1;
};

// One of the 16 X-Y graph settings of an X-Y view.
struct PrintXyGraph {
    bool on = false;
    bool xIsPulse = false, yIsPulse = false;
    int xChannel = 0, yChannel = 0;
    int layout2Landscape = 0, layout2Portrait = 0, layout4 = 0;  // 0-based positions
    int order = 0;
    COLORREF colour = 0;
    int penWidth = 0;
    int lineType = 1;
};

struct PrintViewState {
    enum Kind { TimeAxis, Xy } kind = TimeAxis;
    std::vector<PrintDisplayItem> analog, pulse, logic;  // logic items keyed by logic bit
    // cursors (file sample positions) and their shown flags
    std::int64_t cursorA = 0, cursorB = 0;
    bool cursorAShown = false, cursorBShown = false;
    int voltCursorA = 0, voltCursorB = 0;
    bool voltCursorAShown = false, voltCursorBShown = false;
    // data and visible range of a time-axis view
    std::int64_t dataOrigin = 0, dataEnd = 0, firstVisible = 0, lastVisible = 0;
    double magnificationRatio = 0.2;  // the ratio of the view's time-axis table entries
    int timeType = 1;                 // "TimeType": 0 hides the printed time gauge
    int timeNotation = 2;             // "TimeNotation"
    std::array<int, 4> rowStrides{};
    int logicGroups = 0;
    int displayMode = 0;  // 1 and 2: envelope pairs
    // X-Y view
    std::array<PrintXyGraph, 16> xyGraphs{};
    std::int64_t xyStart = 0, xyEnd = -1;
    // the active document
    bool hasDocument = false;
    CString documentTitle;
    double samplePeriod = 0;
};

class IPrintView {
public:
    virtual ~IPrintView() = default;
    // The active time-axis view, else the active X-Y view, else null.
    virtual const PrintViewState* GetActivePrintView() const = 0;
    // What the printed cursor value boxes read from the active view's document. The time of
    // a file sample position in a time notation; empty: the box falls back to a time span.
    virtual CString FormatCursorTime(std::int64_t position, int notation) const {
        (void)position, (void)notation;
        return CString();
    }
    // A channel's reading at a file sample position (kind 0 analog, 1 logic bit read as 0 or
    // 1, 2 pulse; which: 0 the first word of an envelope pair, 1 the second, 2 their mean,
    // the one word of a file without pairs). False outside the data: the box leaves the
    // value out. The engine formats it.
    virtual bool ReadCursorValue(int kind, int channel, std::int64_t position, int which, double& value) const {
        (void)kind, (void)channel, (void)position, (void)which, (void)value;
        return false;
    }
    // A channel that measures frequency, revolution, duty, power cycle or width: its readings
    // not above 0 print "Under".
    virtual bool IsFrequencyChannel(int channel) const {
        (void)channel;
        return false;
    }
    // A logic level as the program writes it (the logic notation is the application's).
    virtual CString FormatLogicLevel(int level) const { return level ? CString("1") : CString("0"); }
    // The header of the active view's document (the settings dialogs list its channels);
    // null without one.
    virtual const CWaveHeadInfo* GetActiveDocumentHeader() const { return nullptr; }
};
