#include "views/xy/XySynthesis.h"

#include <algorithm>
#include <cmath>

#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"

namespace lm::xy {

XyReadKind PickReadKind(int layout, int sampleType, bool pulse) {
    if (layout >= 0 && layout <= 6) return pulse ? kReadNone : kReadA16;
    if (pulse) return layout == 9 || layout == 11 ? kReadB16BE : kReadNone;
    switch (layout) {
    case 7:
        // Layout 7 lists only its 16-bit counts.
        return sampleType == 3 || sampleType == 4 || sampleType == 6 ? kReadNone : kReadB16LE;
    case 9:
        if (sampleType == 3 || sampleType == 6) return kReadB32;
        if (sampleType == 4) return kReadFloat;
        return kReadB16BE;
    case 11:
        if (sampleType == 3) return kReadB32Split;
        if (sampleType == 4) return kReadFloat;
        if (sampleType == 6) return kReadNone;
        return kReadB16BE;
    default: return kReadNone;
    }
}

std::int64_t BlockStep(int layout) {
    switch (layout) {
    case 2: case 5: return 2;
    // Pair blocks: the first member of each stored pair, as the document's reader takes it.
    case 3: case 6: return 4;
    default: return 0;
    }
}

std::int64_t XyLastSafeIndex(const XyChannel& c) {
    if (c.kind == kReadNone || !c.base || c.stride <= 0 || c.available <= 0) return -1;
    if (c.kind == kReadB32Split) {
        const std::int64_t room = c.available - 2 - c.stride;
        if (room < 0) return -1;
        const std::int64_t m = room / c.stride;  // the last even frame whose odd partner fits
        return (m & ~std::int64_t{1}) + 1;
    }
    const std::int64_t size = c.kind == kReadB32 || c.kind == kReadFloat ? 4 : 2;
    if (c.available < size) return -1;
    return (c.available - size) / c.stride;
}

namespace {

struct Limit {
    std::int64_t l, t, r, b;
    std::int64_t ClampX(std::int64_t x) const { return std::clamp(x, l, r); }
    std::int64_t ClampY(std::int64_t y) const { return std::clamp(y, t, b); }
    bool Inside(std::int64_t x, std::int64_t y) const { return x >= l && x <= r && y >= t && y <= b; }
};

int I32(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

void DrawClippedSegment(CDC* dc, std::int64_t x, std::int64_t y, std::int64_t px, std::int64_t py,
                        const XyGraphGeometry& g, COLORREF colour, bool endPixel) {
    const Limit L{std::int64_t{g.left} - 2, std::int64_t{g.top} - 2, std::int64_t{g.right} + 1,
                  std::int64_t{g.bottom} + 1};
    if (L.Inside(x, y) && L.Inside(px, py)) {
        if (x == px && y == py) {
            if (endPixel) dc->SetPixelV(I32(x), I32(y), colour);
            return;
        }
        dc->MoveTo(I32(px), I32(py));
        dc->LineTo(I32(x), I32(y));
        if (endPixel) dc->SetPixelV(I32(x), I32(y), colour);
        return;
    }
    // The image of the segment under the clamp is piecewise linear, with its bends where
    // the segment crosses the limit's edges: clamp the ends and those crossings.
    const double dx = double(x - px), dy = double(y - py);
    double ts[6];
    int n = 0;
    ts[n++] = 0.0;
    auto cross = [&](double from, double d, double edge) {
        if (d == 0.0) return;
        const double t = (edge - from) / d;
        if (t > 0.0 && t < 1.0) ts[n++] = t;
    };
    cross(double(px), dx, double(L.l));
    cross(double(px), dx, double(L.r));
    cross(double(py), dy, double(L.t));
    cross(double(py), dy, double(L.b));
    ts[n++] = 1.0;
    std::sort(ts, ts + n);
    POINT pts[6];
    int m = 0;
    for (int k = 0; k < n; ++k) {
        std::int64_t cx, cy;
        if (ts[k] == 0.0) cx = px, cy = py;
        else if (ts[k] == 1.0) cx = x, cy = y;
        else {
            cx = std::llround(double(px) + dx * ts[k]);
            cy = std::llround(double(py) + dy * ts[k]);
        }
        cx = L.ClampX(cx);
        cy = L.ClampY(cy);
        if (m > 0 && pts[m - 1].x == cx && pts[m - 1].y == cy) continue;
        pts[m++] = {static_cast<LONG>(cx), static_cast<LONG>(cy)};
    }
    if (m < 2) return;  // wholly beyond one corner or edge: nothing along the graph
    dc->MoveTo(pts[0].x, pts[0].y);
    for (int k = 1; k < m; ++k) {
        dc->LineTo(pts[k].x, pts[k].y);
        if (endPixel) dc->SetPixelV(pts[k].x, pts[k].y, colour);
    }
}

void DrawXyMarker(CDC* dc, int marker, int x, int y, int s) {
    auto line = [dc](int x0, int y0, int x1, int y1) {
        dc->MoveTo(x0, y0);
        dc->LineTo(x1, y1);
    };
    switch (marker) {
    case 1:
        line(x - 1, y - 1, x + s + 1, y + s + 1);
        line(x - 1, y + 1, x + s + 1, y - s - 1);
        break;
    case 2:
        line(x - 1, y, x + s + 1, y);
        line(x, y - 1, x, y + s + 1);
        break;
    case 3: {
        const POINT p[] = {{x - 1, y - 1}, {x - 1, y + 1}, {x + 1, y + 1}, {x + 1, y - 1}, {x - 1, y - 1}, {x - 1, y + 1}};
        dc->Polyline(p, 6);
        break;
    }
    case 4: {
        const POINT p[] = {{x - 1, y}, {x, y + 1}, {x + 1, y}, {x, y - 1}, {x - 1, y}};
        dc->Polyline(p, 5);
        break;
    }
    case 5: line(x, y - 1, x, y + s + 1); break;
    case 6: line(x - 1, y, x + s + 1, y); break;
    case 7: line(x - 1, y - 1, x + s + 1, y + s + 1); break;
    case 8: line(x - 1, y + 1, x + s + 1, y - s - 1); break;
    default: break;
    }
}

std::int64_t DrawXyTrace(CDC* dc, const XyChannel& X, const XyChannel& Y, const XyTraceParams& p) {
    if (!dc || p.style < 0 || p.style > 9) return 0;
    const std::int64_t last = std::min({p.last, XyLastSafeIndex(X), XyLastSafeIndex(Y)});
    if (p.first < 0 || last < p.first) return 0;
    const XyGraphGeometry& g = p.graph;
    // Pen-change positions before the range advance the table and the counter.
    int pos = 0, counter = 0;
    while (pos < p.penCount && p.penPositions[pos] < p.first) {
        ++pos;
        counter = (counter + 1) % 16;
    }
    const bool penChange = p.penPens && p.penColours && p.penCount > 0;
    auto penIndex = [&] { return (p.penOffset + counter) & 31; };
    CPen* pen = penChange ? &p.penPens[penIndex()] : p.pen;
    COLORREF colour = penChange ? p.penColours[penIndex()] : p.colour;
    CPen* oldPen = (p.style != 0 && pen) ? dc->SelectObject(pen) : nullptr;
    std::int64_t prevX = 0, prevY = 0;
    bool havePrev = false;
    int sincePoll = 0;
    std::int64_t read = 0;
    for (std::int64_t i = p.first; i <= last; ++i) {
        const std::int64_t cx = g.PixelX(ReadValue(X, i));
        const std::int64_t cy = g.PixelY(ReadValue(Y, i));
        ++read;
        bool atPen = false;
        if (pos < p.penCount && p.penPositions[pos] == i) {
            atPen = true;
            ++pos;
            counter = (counter + 1) % 16;
            if (penChange) {
                pen = &p.penPens[penIndex()];
                colour = p.penColours[penIndex()];
                if (p.style != 0 && pen) dc->SelectObject(pen);
            }
        }
        if (!(p.skipSamePixel && havePrev && !atPen && cx == prevX && cy == prevY)) {
            if (p.style == 1) {
                if (atPen) {
                    if (g.Inside(cx, cy)) dc->SetPixelV(I32(cx), I32(cy), colour);
                } else {
                    DrawClippedSegment(dc, cx, cy, havePrev ? prevX : cx, havePrev ? prevY : cy, g, colour, p.endPixel);
                }
            } else if (g.Inside(cx, cy)) {
                if (p.style == 0) dc->SetPixelV(I32(cx), I32(cy), colour);
                else DrawXyMarker(dc, p.style - 1, I32(cx), I32(cy), p.markerExtension);
            }
        }
        prevX = cx;
        prevY = cy;
        havePrev = true;
        if (++sincePoll >= 1001) {
            sincePoll = 0;
            if (p.poll && p.poll()) break;
        }
    }
    if (oldPen) dc->SelectObject(oldPen);
    return read;
}

}  // namespace lm::xy
