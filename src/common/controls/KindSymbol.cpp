/*
 * Builds the corner points of a channel-kind symbol from integer fractions of a rectangle, for a
 * caller to draw as one connected polyline. Each kind uses its own grid of fractions, and the X-Y
 * shape repeats its first point so that the line closes.
 */
#include "common/controls/KindSymbol.h"

std::vector<CPoint> KindSymbolPoints(int kind, const CRect& rect) {
    const int l = rect.left, t = rect.top, r = rect.right;
    const int w = rect.Width(), h = rect.Height();
    switch (kind) {
    case 0:
        return {{l, t + h / 2},
                {l + w / 5, t + h / 4},
                {l + 2 * w / 5, t + h / 4},
                {l + 3 * w / 5, t + 3 * h / 4},
                {l + 4 * w / 5, t + 3 * h / 4},
                {r, t + h / 2}};
    case 1:
        return {
            {l, t + 3 * h / 4},         {l + 2 * w / 5, t + 3 * h / 4}, {l + 2 * w / 5, t + h / 4},
            {l + 4 * w / 5, t + h / 4}, {l + 4 * w / 5, t + 3 * h / 4}, {r, t + 3 * h / 4}};
    case 2: {
        // lo is the lower level on screen (larger y) and hi the upper one; the pulse switches
        // between them at each fifth of the width.
        const int lo = t + 3 * h / 4, hi = t + h / 4;
        return {{l, lo},
                {l + w / 5, lo},
                {l + w / 5, hi},
                {l + 2 * w / 5, hi},
                {l + 2 * w / 5, lo},
                {l + 3 * w / 5, lo},
                {l + 3 * w / 5, hi},
                {l + 4 * w / 5, hi},
                {l + 4 * w / 5, lo},
                {r, lo}};
    }
    // For example, rect 0,0,60,60 gives (10,50), (20,20), (50,10), (40,40) and (10,50) again.
    case 3: {
        const CPoint first(l + w / 6, t + 5 * h / 6);
        return {first,
                {l + 2 * w / 6, t + 2 * h / 6},
                {l + 5 * w / 6, t + h / 6},
                {l + 4 * w / 6, t + 4 * h / 6},
                first};
    }
    default:
        return {};
    }
}
