#pragma once
// The grid under the traces of one graph, the time-axis strip and the range bar of the
// time-axis view, drawn from plain values that the view fills (compute, then draw). Lines
// move with the data: the vertical grid and the dotted phase follow the sample position,
// so a scroll that redraws only the uncovered strip joins the shifted image seamlessly.
// Every routine restores what it changes in the context.
#include <cstdint>
#include <functional>

#include "platform/base/CString.h"
#include "platform/base/Colour.h"
#include "platform/base/Geometry.h"

class CDC;
class CFont;

namespace lm::wave {

// What the grid, the time axis and the range bar share: the time position of the screen.
struct TimeFrame {
    std::int64_t n = 1, d = 1;        // zoom step
    std::int64_t scroll = 0;          // first sample on screen, relative to the data start
    std::int64_t firstSample = 0;     // the data start
    std::int64_t trigger = 0;         // the sample the time axis counts from
    std::int64_t sampleCount = 0;
    int divisionWidth = 20;           // pixels per horizontal division
    int divisions = 5;                // horizontal divisions on screen
};

struct GridParams {
    CRect graph;
    int verticalDivisions = 10;
    int divisionHeight = 10;
    int gridType = 15;                // bits: 0 h-emphasis, 1 h-aux, 2 v-emphasis, 3 v-division, 4 dots
    int emphasisPeriod = 5, emphasisOffset = 0, auxPeriod = 1;
    int verticalEmphasisPeriod = 5;
    bool auxDotted = true;            // "GridAuxLineType" 0
    COLORREF emphasisColour = 0, auxColour = 0, dotColour = 0;  // converted
    COLORREF graphBackground = 0, windowBackground = 0;         // converted
    bool screen = true;               // not a printer and no metafile capture
    bool useClipBox = true;           // a screen context with an attribute context
    bool frameSizing = false;
};

void DrawGrid(CDC* dc, const TimeFrame& t, const GridParams& g);

struct TimeAxisParams {
    CRect axis;                       // the time-axis rectangle
    CRect graph;                      // the last graph (labels align with it)
    int timeType = 1;                 // 0 none, 1 labels at emphasised lines, 2 ends and scale
    int verticalEmphasisPeriod = 5;
    int height = 16;                  // "TimeHeight"
    CFont* font = nullptr;
    COLORREF textColour = 0;
    // Formats a sample count relative to the trigger (type 1) or a sample on screen (type 2).
    std::function<CString(std::int64_t)> formatLabel;
    std::function<CString(std::int64_t)> formatValue;
    CString middleText;               // type 2: "%s (%s/DIV)" already formatted
    // Type 1: labels whose box lies within the columns keepLeft .. keepRight - 1 are not
    // drawn (a scroll has shifted them with the image and draws only the ends again).
    int keepLeft = 0, keepRight = 0;
};
// The columns a label of type 1 reaches at each side of its position.
int TimeLabelHalfWidth(const TimeFrame& t, const TimeAxisParams& p);
// Answers the hit rectangle of the middle text (empty when none).
CRect DrawTimeAxis(CDC* dc, const TimeFrame& t, const TimeAxisParams& p);

// The band of one span on the range bar (row 0 the A-B span, row 1 the section); empty
// when the span is off screen. from and to are absolute sample indices.
CRect RangeSpanRect(const TimeFrame& t, const CRect& bar, std::int64_t from, std::int64_t to, int row);
// Fills the band and answers it (the row's hit rectangle).
CRect DrawRangeSpan(CDC* dc, const TimeFrame& t, const CRect& bar, std::int64_t from, std::int64_t to,
                    COLORREF colour, int row);

}  // namespace lm::wave
