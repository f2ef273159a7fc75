#pragma once
// Cursor lines of the time-axis view: the vertical time cursors A and B in every graph, the
// horizontal volt cursors in the graph of their channel and the rubber-band line of a
// section drag. All are drawn with an inverting raster operation (R2_NOT, or R2_XORPEN for
// the XOR styles), so a second drawing removes them and a cursor moves without the traces
// being composed again. Each answers its hit rectangle (empty when nothing was drawn).
#include <cstdint>

#include "platform/base/Geometry.h"
#include "views/wave/GridDraw.h"

class CDC;
class CPen;

namespace lm::wave {

struct CursorStyle {
    int lineType = 1;    // "CsrLineType": 1 dotted or dashed, 2 solid, 3 solid with a scale
    int lineStyle = 0;   // "CsrLineStyle": 0 inverting (type 1 always), else XOR
    CPen* linePen = nullptr;
    CPen* solidPen = nullptr;
    CPen* dottedPen[2] = {nullptr, nullptr};  // cursor A {2, 2}, cursor B {2, 1, 1}
    bool screen = true;  // not a printer and no metafile capture
};

struct CursorGraph {
    CRect graph;
    int verticalDivisions = 10;
    int divisionHeight = 10;
};

// The last sample on screen: scroll + (divisions x division width + 1) x n / d.
std::int64_t LastSampleOnScreen(const TimeFrame& t);

// s is relative to the data start.
CRect DrawTimeCursorLine(CDC* dc, const TimeFrame& t, const CursorGraph& g, std::int64_t s, int cursor, bool shown,
                         const CursorStyle& style);
// v in divisions from the graph centre (volt cursors draw every type but 2 as type 1).
CRect DrawVoltCursorLine(CDC* dc, const CursorGraph& g, double v, int cursor, bool shown, const CursorStyle& style);
void DrawXorSampleLine(CDC* dc, const TimeFrame& t, const CursorGraph& g, std::int64_t s, CPen* referencePen);

}  // namespace lm::wave
