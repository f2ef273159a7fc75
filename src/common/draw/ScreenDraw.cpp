/*
 * Draws dotted, dashed and patterned lines, arrows and the annotation shapes on a device context
 * with the pen and brush already selected in it. Axis-aligned runs go through Segment, and
 * patterned ones through Pattern, which walks the dash and gap lengths. DrawArrowShape turns a
 * direction into the two ends of a line across the box and hands them to DrawArrowLine.
 * DrawRoundRectShape draws four straight edges and then lets DrawRoundCorners trace two eighths of
 * an ellipse at each corner, with the colour and width of the current pen. Each entry point
 * returns without drawing when dc is null.
 */
#include "common/draw/ScreenDraw.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

constexpr double kPi = 3.1415926535;

// Works on whole coordinates and on offsets, so -2.7 becomes -2 and 3.46 becomes 3.
int Trunc(double v) { return static_cast<int>(v); }  // toward zero

// One dashed run along an axis: horizontal when vertical is false.
void Segment(CDC* dc, bool vertical, int fixed, int from, int to) {
    // The run goes from `from` toward `to` on the row or column `fixed`, with the same
    // MoveTo/LineTo pair that the patterned and dashed lines use.
    if (vertical) {
        dc->MoveTo(fixed, from);
        dc->LineTo(fixed, to);
    } else {
        dc->MoveTo(from, fixed);
        dc->LineTo(to, fixed);
    }
}

// Walks the pattern as (dash, gap) pairs, and a trailing odd entry is a dash with no gap. For {3,
// 2} from 0 to 8, it draws 0..3, moves to 5, then draws 5..8 and stops because that dash reaches
// the end. Negative lengths count as zero.
void Pattern(CDC* dc, bool vertical, int fixed, int from, int to, const int* pattern, int count) {
    if (!dc || !pattern || count <= 0) return;
    long long period = 0;
    for (int i = 0; i < count; ++i) period += std::max(0, pattern[i]);
    // With a total of zero, each dash and gap is zero, so pos would never move and the while loop
    // would not end.
    if (period <= 0) return;  // would never advance
    int pos = from;
    while (pos < to) {
        for (int i = 0; i < count && pos < to; i += 2) {
            const int dash = std::max(0, pattern[i]);
            const int gap = i + 1 < count ? std::max(0, pattern[i + 1]) : 0;
            // This is summed in 64 bits so that a position near the int limit plus a long dash
            // cannot wrap before it is compared with `to`.
            const long long end = static_cast<long long>(pos) + dash;
            if (end >= to) {
                Segment(dc, vertical, fixed, pos, to);
                return;
            }
            if (dash > 0) Segment(dc, vertical, fixed, pos, static_cast<int>(end));
            pos = static_cast<int>(std::min<long long>(end + gap, to));
        }
    }
}

}  // namespace

// (x + phase) & 2 switches every two pixels: with phase 0, x = 2, 3, 6, 7, ... are set. The pixels
// are gathered first so that the row takes one SetPixelRowV call, and about half of them are set,
// which the reserve allows for.
void DrawDottedHLine(CDC* dc, int x1, int x2, int y, COLORREF colour, int phase) {
    if (!dc || x2 < x1) return;
    std::vector<int> xs;
    xs.reserve(static_cast<std::size_t>(x2 - x1) / 2 + 2);
    for (int x = x1; x <= x2; ++x) {
        if ((x + phase) & 2) xs.push_back(x);
    }
    dc->SetPixelRowV(y, xs.data(), static_cast<int>(xs.size()), colour);
}

void DrawDottedVLine(CDC* dc, int x, int y1, int y2, COLORREF colour, int phase) {
    if (!dc) return;
    for (int y = y1; y <= y2; ++y) {
        // This uses the same two-on, two-off rule as the horizontal dots, with one SetPixelV call
        // per pixel.
        if ((y + phase) & 2) dc->SetPixelV(x, y, colour);
    }
}

void DrawDashedHLine(CDC* dc, int x1, int x2, int y) {
    if (!dc) return;
    // Steps by two from x1 and draws x..x+2 where x & 2 is set. For x1 = 0 and x2 = 10, x runs 0,
    // 2, 4, 6, 8, and dashes are drawn at 2..4 and 6..8. The 64-bit counter keeps x + 2 from
    // overflowing near the int limit.
    for (long long x = x1; x <= static_cast<long long>(x2) - 2; x += 2) {
        if (x & 2) Segment(dc, false, y, static_cast<int>(x), static_cast<int>(x + 2));
    }
}

void DrawDashedVLine(CDC* dc, int x, int y1, int y2) {
    if (!dc) return;
    for (long long y = y1; y <= static_cast<long long>(y2) - 2; y += 2) {
        if (y & 2) Segment(dc, true, x, static_cast<int>(y), static_cast<int>(y + 2));
    }
}

void DrawPatternHLine(CDC* dc, int x1, int x2, int y, const int* pattern, int count) {
    Pattern(dc, false, y, x1, x2, pattern, count);
}

void DrawPatternVLine(CDC* dc, int x, int y1, int y2, const int* pattern, int count) {
    Pattern(dc, true, x, y1, y2, pattern, count);
}

// Draws the shaft first, then each head from the unit direction (ux, uy). b = length·cos(angle)
// runs back along the shaft and a = length·sin(angle) runs across it. For (0,0)-(10,0), length 4
// and angle 30, a = 2 and b ≈ 3.46. The start head's corners are (3, -2) and (3, 2), and the end
// head's corners are (7, -2) and (7, 2).
void DrawArrowLine(CDC* dc, int x1, int y1, int x2, int y2, int headPlacement, int headStyle, int headLength,
                   int headAngle) {
    if (!dc) return;
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
    const double len = std::hypot(static_cast<double>(x2) - x1, static_cast<double>(y2) - y1);
    // An unknown style returns here as well, so only the shaft is drawn.
    if (len == 0.0 || (headStyle != 0 && headStyle != 1)) return;
    const double ux = (static_cast<double>(x2) - x1) / len, uy = (static_cast<double>(y2) - y1) / len;
    const double rad = headAngle * kPi / 180.0;
    const double a = headLength * std::sin(rad), b = headLength * std::cos(rad);
    auto head = [&](POINT tip, POINT c1, POINT c2) {
        if (headStyle == 0) {
            dc->MoveTo(tip.x, tip.y);
            dc->LineTo(c1.x, c1.y);
            dc->MoveTo(tip.x, tip.y);
            dc->LineTo(c2.x, c2.y);
        } else {
            const POINT tri[3] = {tip, c1, c2};
            dc->Polygon(tri, 3);
        }
    };
    if (headPlacement == 0 || headPlacement == 2) {
        head(POINT{x1, y1}, POINT{x1 + Trunc(b * ux + a * uy), y1 + Trunc(b * uy - a * ux)},
             POINT{x1 + Trunc(b * ux - a * uy), y1 + Trunc(b * uy + a * ux)});
    }
    if (headPlacement == 1 || headPlacement == 2) {
        head(POINT{x2, y2}, POINT{x2 + Trunc(-b * ux + a * uy), y2 + Trunc(-b * uy - a * ux)},
             POINT{x2 + Trunc(-b * ux - a * uy), y2 + Trunc(-b * uy + a * ux)});
    }
}

void DrawArrowShape(CDC* dc, int left, int top, int right, int bottom, int direction, int headPlacement,
                    int headStyle, int headLength, int headAngle) {
    // Midpoints come from integer division. Direction 0, for example, runs from the bottom centre
    // to the top centre, so an end head points up.
    const int cx = (left + right) / 2, cy = (top + bottom) / 2;
    int x1, y1, x2, y2;
    switch (direction) {
    case 0: x1 = cx, y1 = bottom, x2 = cx, y2 = top; break;
    case 1: x1 = left, y1 = cy, x2 = right, y2 = cy; break;
    case 2: x1 = left, y1 = bottom, x2 = right, y2 = top; break;
    case 3: x1 = right, y1 = bottom, x2 = left, y2 = top; break;
    case 4: x1 = left, y1 = top, x2 = right, y2 = bottom; break;
    default: x1 = right, y1 = top, x2 = left, y2 = bottom; break;
    }
    DrawArrowLine(dc, x1, y1, x2, y2, headPlacement, headStyle, headLength, headAngle);
}

void DrawRectShape(CDC* dc, int left, int top, int right, int bottom, bool filled) {
    if (!dc) return;
    if (filled) {
        dc->Rectangle(left, top, right, bottom);
        return;
    }
    // The outline runs through right - 1 and bottom - 1, so it stays inside the same [left, right)
    // x [top, bottom) box. Each LineTo's end pixel is the start of the next edge, and the last
    // edge closes on the pixel the first one began with.
    dc->MoveTo(left, top);
    dc->LineTo(left, bottom - 1);
    dc->LineTo(right - 1, bottom - 1);
    dc->LineTo(right - 1, top);
    dc->LineTo(left, top);
}

// Traces a circle of radius r, the longer half-axis, from (0, r) until x passes y, which is one
// eighth of it. Each selected eighth mirrors those steps, and k scales the shorter axis by shorter
// / r. For a 20 x 10 box, r = 10 and shorter = 5, so the top point (0, -10) lands at cy - 5.
void DrawRoundCorners(CDC* dc, int x1, int y1, int x2, int y2, int octantMask, COLORREF colour, bool thick) {
    if (!dc) return;
    const int cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
    const int a = std::abs(x2 - x1) / 2, b = std::abs(y2 - y1) / 2;
    const bool wide = b < a;
    const int r = wide ? a : b;
    if (r <= 0) return;  // a box without extent has no corner to trace
    const int shorter = wide ? b : a;
    // The product is taken in 64 bits so that large radii cannot overflow before the division.
    auto k = [&](int v) { return static_cast<int>(static_cast<long long>(v) * shorter / r); };
    for (int eighth = 0; eighth < 8; ++eighth) {
        if (!(octantMask & (1 << eighth))) continue;
        int x = 0, y = r, d = r;
        bool first = true;
        do {
            // Offsets along (horizontal, vertical) before scaling, by eighth.
            int h = 0, v = 0;
            switch (eighth) {
            case 0: h = y, v = -x; break;
            case 1: h = x, v = -y; break;
            case 2: h = -x, v = -y; break;
            case 3: h = -y, v = -x; break;
            case 4: h = -y, v = x; break;
            case 5: h = -x, v = y; break;
            case 6: h = x, v = y; break;
            default: h = y, v = x; break;
            }
            if (wide) v = v < 0 ? -k(-v) : k(v);
            else h = h < 0 ? -k(-h) : k(h);
            const int px = cx + h, py = cy + v;
            // Thin corners set single pixels in the given colour; thick ones join the traced
            // points with lines of the current pen, starting with a MoveTo.
            if (!thick) {
                dc->SetPixelV(px, py, colour);
            } else if (first) {
                dc->MoveTo(px, py);
            } else {
                dc->LineTo(px, py);
            }
            first = false;
            d = d - 2 * x + 1;
            ++x;
            if (d < 0) {
                d = d + 2 * y - 2;
                --y;
            }
        } while (x <= y);
    }
}

void DrawRoundRectShape(CDC* dc, int left, int top, int right, int bottom, bool filled, int cornerWidth,
                        int cornerHeight) {
    if (!dc) return;
    if (filled) {
        dc->RoundRect(left, top, right, bottom, cornerWidth, cornerHeight);
        return;
    }
    // With no current pen, or one whose description cannot be read, the outline uses white and
    // width 1.
    COLORREF colour = RGB(255, 255, 255);
    int width = 1;
    LOGPEN lp;
    if (const CPen* pen = dc->GetCurrentPen(); pen && pen->GetLogPen(&lp)) {
        colour = lp.lopnColor;
        width = lp.lopnWidth.x;
    }
    const int cw = cornerWidth, ch = cornerHeight;
    // Each straight edge stops where a corner arc ends. The upper-left box spans left..left +
    // 2·cw, so its top point is (left + cw, top).
    dc->MoveTo(left + cw, top);
    dc->LineTo(right - cw - 1, top);
    dc->MoveTo(left, top + ch);
    dc->LineTo(left, bottom - ch - 1);
    dc->MoveTo(left + cw, bottom - 1);
    dc->LineTo(right - cw - 1, bottom - 1);
    dc->MoveTo(right - 1, top + ch);
    dc->LineTo(right - 1, bottom - ch - 1);
    const bool thick = width > 1;
    // Corner boxes are 2·cw by 2·ch at each corner, and the masks pick upper right, upper left,
    // lower left and lower right in turn.
    DrawRoundCorners(dc, right - 1 - 2 * cw, top, right - 1, top + 2 * ch, 3, colour, thick);
    DrawRoundCorners(dc, left, top, left + 2 * cw, top + 2 * ch, 12, colour, thick);
    DrawRoundCorners(dc, left, bottom - 1 - 2 * ch, left + 2 * cw, bottom - 1, 48, colour, thick);
    DrawRoundCorners(dc, right - 1 - 2 * cw, bottom - 1 - 2 * ch, right - 1, bottom - 1, 192, colour, thick);
}

void DrawHexagonShape(CDC* dc, int left, int top, int right, int bottom, int startAngle) {
    if (!dc) return;
    // The radius is half the shorter side, so the hexagon stays inside a box that is not square.
    const double r = std::min(right - left, bottom - top) / 2.0;
    const int cx = (left + right) / 2, cy = (top + bottom) / 2;
    const double start = startAngle * kPi / 180.0;
    POINT pts[7];
    // The seventh point is at the first angle plus a full turn, so the Polyline comes back to its
    // start.
    for (int i = 0; i < 7; ++i) {
        const double t = start + i * kPi / 3.0;
        pts[i] = POINT{cx + Trunc(r * std::cos(t)), cy + Trunc(r * std::sin(t))};
    }
    dc->Polyline(pts, 7);
}

bool DrawStarShape(CDC* dc, int left, int top, int right, int bottom, int points, double innerRatio,
                   int startAngle, bool filled) {
    if (!dc || points < 2 || points > kMaxStarPoints) return false;
    const int rx = (right - left) / 2, ry = (bottom - top) / 2;
    const int cx = (left + right) / 2, cy = (top + bottom) / 2;
    const double start = startAngle * kPi / 180.0;
    // Alternates inner radii (even i) and outer radii (odd i), π/points apart, starting at 90
    // degrees plus startAngle. Five points give 11 vertices 36 degrees apart. The separate rx and
    // ry stretch the star to the box.
    const int n = 2 * points + 1;
    std::vector<POINT> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double t = i * kPi / points + kPi / 2 + start;
        const double sx = (i % 2) ? rx : rx * innerRatio;
        const double sy = (i % 2) ? ry : ry * innerRatio;
        v[static_cast<std::size_t>(i)] = POINT{Trunc(cx + sx * std::cos(t)), Trunc(cy + sy * std::sin(t))};
    }
    // The last vertex closes the outline on the first, whatever the rounding of 2 pi.
    v.back() = v.front();
    if (filled) dc->Polygon(v.data(), n);
    else dc->Polyline(v.data(), n);
    return true;
}

void DrawCrossShape(CDC* dc, const RECT& rect, int sizePercent) {
    if (!dc) return;
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    // Insets each side by half of (100 - sizePercent) percent: a width of 100 at 60 percent gives
    // dx = 20, and the two diagonals join the corners of the inset box.
    const int dx = Trunc(w * (100.0 - sizePercent) / 100.0 / 2.0);
    const int dy = Trunc(h * (100.0 - sizePercent) / 100.0 / 2.0);
    const int l = rect.left + dx, t = rect.top + dy, r = rect.right - dx, b = rect.bottom - dy;
    dc->MoveTo(l, t);
    dc->LineTo(r, b);
    dc->MoveTo(l, b);
    dc->LineTo(r, t);
}
