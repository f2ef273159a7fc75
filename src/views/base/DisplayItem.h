#pragma once
// DisplayItem: one channel's display settings on one sheet of a waveform view, keyed by the
// channel's (unit, channel) pair. The records live in fixed tables of the view (see
// CDisplaySheets) and never move; the pen and brush are made through the view's colour
// mode. User-interface thread; the plotting reads the sampling fields while it draws.
#include "platform/base/Colour.h"
#include "platform/base/Types.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CPen.h"

inline constexpr int kMaxGraphs = 16;

struct DisplayItem {
    BYTE inUse = 0;
    BYTE shown = 0;
    BYTE flag2 = 0;   // second shown flag, read by the gauges
    COLORREF colour = 0;
    CPen pen;
    CBrush brush;
    int width = 0;
    int graph = 0;    // on the current graph count
    int layoutGraphs[kMaxGraphs] = {}; // entry n-1: the graph the channel had with n graphs
    UINT unit = 0;
    UINT channel = 0;
    // Sampling fields: filled by the time-axis view from the document, read by the plotting.
    int samplePos = 0;     // 16-bit words from the data base (family A) or bytes (family B)
    int secondPos = 0;     // bytes
    int blockNumber = 0;
    int sampleType = 0;    // 3 32-bit integer, 4 32-bit float, 6 32-bit bit field, else 16-bit
    UINT bitMask = 0;
    UINT bitShift = 0;
    int zeroOffset = 0;
    double baseValue = 0.0;
    WORD rawOffset = 0;
    double gain = 0.0;
    double displayOffset = 0.0;
    int drawOrder = 0;
    // Vertical scale.
    double magnification = 1.0;
    double offset = 0.0;   // fraction of half the scale span, positive moves the trace up
    int invert = 0;
    int scaleMode = 0;     // 0 magnification and position, else upper and lower values
    double upper = 0.0;
    double lower = 0.0;
    double magDerived = 0.0;
    double offsetDerived = 0.0;
    int magIndex = 0;
    int position = 0;      // percent, 50 = centred

    DisplayItem() = default;
    DisplayItem(const DisplayItem&) = delete;
    DisplayItem& operator=(const DisplayItem&) = delete;
};

// The vertical magnification steps: index to factor. Indices 0..7 have texts "x1/2".."x100".
inline constexpr int kMagTableSize = 12;
inline constexpr double kMagTable[kMagTableSize] = {0.5, 1, 2, 5, 10, 20, 50, 100,
                                                    0.1, 0.2, 0.05, 0.02};
