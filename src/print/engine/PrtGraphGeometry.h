#pragma once
// Small rectangle helpers shared by the engine's drawing steps: a block's area as the
// plotters' record, and the tests on the boxes that placed texts and flags keep apart.
#include "print/engine/PrintGraphBlock.h"
#include "print/plot/PlotRecords.h"

namespace prtgraph {

inline PlotArea AreaOf(const PrintGraphArea& a) {
    PlotArea p;
    p.left = a.frame.left, p.top = a.frame.top, p.right = a.frame.right, p.bottom = a.frame.bottom;
    p.x0 = a.timeLeft, p.x1 = a.timeRight, p.y0 = a.valueBottom, p.y1 = a.valueTop;
    return p;
}

inline bool IsEmpty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

// Boxes that share more than an edge.
inline bool Intersects(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

} // namespace prtgraph
