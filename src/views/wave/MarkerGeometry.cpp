/*
 * Turns marker positions into screen places without drawing anything. A sample index becomes an x
 * in the upper strip, a value in divisions becomes a y beside a graph, and a trace height becomes
 * the outline of a CH label box. Each placer returns an undrawn result when the position lies off
 * the visible range.
 */
#include "views/wave/MarkerGeometry.h"

#include <algorithm>
#include <cmath>

namespace lm::wave {

MarkerPlace PlaceUpperMarker(const TimeFrame& t, int graphLeft, int stripBottom, std::int64_t sample, int kind) {
    MarkerPlace m;
    const std::int64_t n = std::max<std::int64_t>(1, t.n), d = std::max<std::int64_t>(1, t.d);
    const std::int64_t lastOnScreen =
        std::min(t.scroll + (std::int64_t{t.divisions} * t.divisionWidth + 1) * n / d, t.sampleCount - 1);
    if (sample < t.scroll || sample > lastOnScreen) return m;
    // Divides by n before multiplying by d, so every sample of one n-sample column lands on that
    // column's x: with n = 10, sample - scroll = 25 gives column 2.
    const int x = graphLeft + static_cast<int>((sample - t.scroll) / n * d);
    const int top = stripBottom - 16;
    m.drawn = true;
    m.x = x;
    switch (kind) {
    case kMarkTrigger:
    case kMarkPostTrigger:
        m.hit = CRect(x, top, x + 8, top + 15);
        m.icon = CPoint(x - 8, top);
        break;
    case kMarkJump:
    case kMarkSearch:
    case kMarkSearchHistory:
        m.hit = CRect(x - 4, top, x + 8, top + 15);
        m.icon = CPoint(x - 4, top);
        break;
    default:  // section, cursor and event marks
        m.hit = CRect(x - 4, top, x + 4, top + 15);
        m.icon = CPoint(x - 8, top);
        break;
    }
    return m;
}

MarkerPlace PlaceSideMarker(const CRect& graph, const CRect& side, int divisions, int divisionHeight, double value,
                            int kind) {
    MarkerPlace m;
    const double half = divisions / 2.0;
    if (std::isnan(value) || value < -half || value > half) return m;
    // The value counts up from the centre. With 8 divisions of 40 px, value 1 gives y = top + (4 -
    // 1) x 40 = top + 120.
    const int y = graph.top + static_cast<int>((half - value) * divisionHeight);
    const int x = side.left;
    m.drawn = true;
    m.x = x;
    if (kind == kMarkZero) {
        m.hit = CRect(x + 1, y - 4, x + 1 + 4, y - 4 + 8);
        // The icon's top is clamped so that its 8 (zero) or 15 (cursor) pixels stay between
        // graph.top and graph.bottom. The hit box follows y unclamped.
        m.icon = CPoint(x, std::clamp(y - 4, static_cast<int>(graph.top), static_cast<int>(graph.bottom) - 8));
    } else {
        m.hit = CRect(x, y + 1 - 7, x + 7, y + 1 + 7);
        m.icon = CPoint(x, std::clamp(y - 8, static_cast<int>(graph.top), static_cast<int>(graph.bottom) - 15));
    }
    return m;
}

bool PlaceChMarker(const CRect& r, int y, int w, int h, ChMarkerShape* out) {
    if (y < r.top - 2 || y > r.bottom + 2) return false;
    const int p = static_cast<int>(0.8 * h) - 1;
    const int hh = h / 2;
    ChMarkerShape s;
    int textTop;
    // Within h of the top edge the box hangs below the tip (variant 0), and within h of the bottom
    // edge it stands above it (variant 2). Elsewhere the tip sits at the box's middle. With h =
    // 16, p = 11 and hh = 8.
    if (y + 2 >= r.top && y + 2 <= r.top + h) {
        s.variant = 0;
        const CPoint pts[5] = {{0, 0}, {p, hh}, {p, h}, {w - 1, h}, {w - 1, 0}};
        std::copy(pts, pts + 5, s.points);
        textTop = 0;
    } else if (y - 2 >= r.bottom - h && y - 2 <= r.bottom) {
        s.variant = 2;
        const CPoint pts[5] = {{0, 0}, {p, -hh}, {p, -h}, {w - 1, -h}, {w - 1, 0}};
        std::copy(pts, pts + 5, s.points);
        textTop = -h;
    } else {
        s.variant = 1;
        const CPoint pts[5] = {{0, 0}, {p, -hh}, {w - 1, -hh}, {w - 1, hh}, {p, hh}};
        std::copy(pts, pts + 5, s.points);
        textTop = -(h / 2);
    }
    for (CPoint& q : s.points) q.Offset(r.left, y);
    s.box = CRect(r.left, y + textTop, r.left + w - 1, y + textTop + h - 1);
    *out = s;
    return true;
}

int ClampChMarkerOffset(int s, int halfHeight, int divisionHeight, int divisions) {
    const int hi = halfHeight + 2;
    // The lower limit is one pixel closer to the centre when both division height and count are
    // odd: halfHeight 100 gives -102 .. 102, or -101 .. 102.
    const int lo = -(halfHeight + 2) + ((divisionHeight % 2 != 0 && divisions % 2 != 0) ? 1 : 0);
    return std::clamp(s, lo, hi);
}

}  // namespace lm::wave
