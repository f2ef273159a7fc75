#pragma once
// The layout of the time-axis view: from the client size, the strip settings and the
// division counts to the rectangles of every part (graphs, channel markers, side markers,
// gauges, upper-marker strip, title, remark, time-axis labels, range bar) and the remark's
// line counts. A plain function of plain values, so the view, the tests and the printouts
// share one arithmetic.
#include <array>
#include <cstdint>

#include "platform/base/Geometry.h"

namespace lm::wave {

constexpr int kLayoutGraphs = 16;

struct LayoutInput {
    int width = 0, height = 0;       // client size (already limited to the view's maximum)
    int graphCount = 1;              // 1..16
    int pixelsPerDivision = 20;      // horizontal
    int verticalDivisions = 10;      // of one graph ("VoltMag")
    bool squareGrid = false;         // bit 5 of "GridType"
    bool timeLabels = false;         // the time-label flag ("Time" on, "TimeType" not 0 or 2)
    bool time = true;                // "Time"
    int timeHeight = 16;             // "TimeHeight"
    bool gauges = false;
    int gaugeWidth = 0;              // the gauge strip width (CalcGaugeWidth)
    bool remark = false;             // "Remark"
    int remarkWidth = 0;             // "RemarkRegionWidth"
    bool chMarkers = true;           // channel markers on
    int chMarkerWidth = 50;          // "ChMarkerRegionWidth"
    bool title = false;              // "Title"
    int titleHeight = 0;             // "TitleHeight"
    bool timeScrollBar = false;      // "ShowTimeScrollBar"
    int scrollBarHeight = 16;        // the system's horizontal scroll-bar height
    // Remark lines: the row height from the remark font and the channels of the sheet.
    int remarkLineHeight = 16;
    int remarkChannels = 0;
    int remarkScroll = 0;            // current first row
};

struct LayoutResult {
    int horizontalDivisions = 5;
    int divisionHeight = 1;          // pixels per vertical division (at least 1)
    int halfLabel = 0;               // h: half label width
    int graphLeft = 0;               // the graph column
    std::array<CRect, kLayoutGraphs> graph{}, chMarker{}, sideMarker{}, gauge{};
    CRect rangeBar, remarkRect, upperMarkers, titleRect, timeAxis, image;
    int remarkLines = 0;             // rows that fit (never negative)
    bool remarkOverflow = false;
    int remarkScrollMax = 0;
    int remarkScroll = 0;
    CSize total;
};

LayoutResult CalcPartRects(const LayoutInput& in);

}  // namespace lm::wave
