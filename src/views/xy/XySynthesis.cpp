#include "views/xy/XySynthesis.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "common/draw/LineCallList.h"
#include "common/draw/LineCoverage.h"
#include "platform/base/GccFalsePositive.h"
#include "platform/base/Thread.h"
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

// The calls of a plot on a device context; CLineCoverage takes the same calls.
struct DcCalls {
    CDC* dc;
    void MoveTo(int x, int y) { dc->MoveTo(x, y); }
    void LineTo(int x, int y) { dc->LineTo(x, y); }
    void Pixel(int x, int y, COLORREF c) { dc->SetPixelV(x, y, c); }
    void Polyline(const POINT* p, int n) { dc->Polyline(p, n); }
};

// Where a line's points are clamped to: the graph widened by 2 up and left and 1 down and right.
Limit ClampLimit(const XyGraphGeometry& g) {
    return {std::int64_t{g.left} - 2, std::int64_t{g.top} - 2, std::int64_t{g.right} + 1,
            std::int64_t{g.bottom} + 1};
}

template <class Out>
void ClippedSegment(Out& out, std::int64_t x, std::int64_t y, std::int64_t px, std::int64_t py,
                    const XyGraphGeometry& g, COLORREF colour, bool endPixel) {
    const Limit L = ClampLimit(g);
    if (L.Inside(x, y) && L.Inside(px, py)) {
        if (x == px && y == py) {
            if (endPixel) out.Pixel(I32(x), I32(y), colour);
            return;
        }
        out.MoveTo(I32(px), I32(py));
        out.LineTo(I32(x), I32(y));
        if (endPixel) out.Pixel(I32(x), I32(y), colour);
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
    // GCC 12 follows std::sort's 16-element insertion step past the 6 times the array holds.
    LM_GCC_FALSE_POSITIVE("-Warray-bounds")
    std::sort(ts, ts + n);
    LM_GCC_FALSE_POSITIVE_END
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
    out.MoveTo(pts[0].x, pts[0].y);
    for (int k = 1; k < m; ++k) {
        out.LineTo(pts[k].x, pts[k].y);
        if (endPixel) out.Pixel(pts[k].x, pts[k].y, colour);
    }
}

template <class Out>
void Marker(Out& out, int marker, int x, int y, int s) {
    auto line = [&out](int x0, int y0, int x1, int y1) {
        out.MoveTo(x0, y0);
        out.LineTo(x1, y1);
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
        out.Polyline(p, 6);
        break;
    }
    case 4: {
        const POINT p[] = {{x - 1, y}, {x, y + 1}, {x + 1, y}, {x, y - 1}, {x - 1, y}};
        out.Polyline(p, 5);
        break;
    }
    case 5: line(x, y - 1, x, y + s + 1); break;
    case 6: line(x - 1, y, x + s + 1, y); break;
    case 7: line(x - 1, y - 1, x + s + 1, y + s + 1); break;
    case 8: line(x - 1, y + 1, x + s + 1, y - s - 1); break;
    default: break;
    }
}

// The walk over pairs first..last of a plot: reads, maps, breaks the line at pen-change
// positions and skips pairs on the previous pixel. A walk that starts inside the range takes
// the pair before it as its previous point, so pieces of a range walked apart draw what one
// walk draws. pos is the first pen-change position at or after first; onPen(i) is told of
// each position met and returns the colour from then on. every(n) is called after each
// 1001 pairs with the pairs read so far; true stops the walk.
template <class Out, class OnPen, class Every>
std::int64_t WalkPairs(Out& out, const XyChannel& X, const XyChannel& Y, const XyTraceParams& p, std::int64_t first,
                       std::int64_t last, int pos, COLORREF colour, OnPen onPen, Every every) {
    const XyGraphGeometry& g = p.graph;
    std::int64_t prevX = 0, prevY = 0;
    bool havePrev = false;
    if (first > p.first) {
        prevX = g.PixelX(ReadValue(X, first - 1));
        prevY = g.PixelY(ReadValue(Y, first - 1));
        havePrev = true;
    }
    int sincePoll = 0;
    std::int64_t read = 0;
    for (std::int64_t i = first; i <= last; ++i) {
        const std::int64_t cx = g.PixelX(ReadValue(X, i));
        const std::int64_t cy = g.PixelY(ReadValue(Y, i));
        ++read;
        bool atPen = false;
        if (pos < p.penCount && p.penPositions[pos] == i) {
            atPen = true;
            ++pos;
            colour = onPen();
        }
        if (!(p.skipSamePixel && havePrev && !atPen && cx == prevX && cy == prevY)) {
            if (p.style == 1) {
                if (atPen) {
                    if (g.Inside(cx, cy)) out.Pixel(I32(cx), I32(cy), colour);
                } else {
                    ClippedSegment(out, cx, cy, havePrev ? prevX : cx, havePrev ? prevY : cy, g, colour, p.endPixel);
                }
            } else if (g.Inside(cx, cy)) {
                if (p.style == 0) out.Pixel(I32(cx), I32(cy), colour);
                else Marker(out, p.style - 1, I32(cx), I32(cy), p.markerExtension);
            }
        }
        prevX = cx;
        prevY = cy;
        havePrev = true;
        if (++sincePoll >= 1001) {
            sincePoll = 0;
            if (every(read)) break;
        }
    }
    return read;
}

// The first pen-change position at or after sample i.
int PenPositionAt(const XyTraceParams& p, std::int64_t i) {
    if (!p.penPositions || p.penCount <= 0) return 0;
    return static_cast<int>(std::lower_bound(p.penPositions, p.penPositions + p.penCount, i) - p.penPositions);
}

// The pen a plot's lines and markers take on a raster context: solid, and for a line of
// the trace's colour (its end pixels are in that colour too). 0 when the plot cannot be
// covered, else the width (1 thin, 2..5 thick, thick only for lines).
int CoverablePenWidth(int style, const CPen* pen, COLORREF colour) {
    if (style == 0) return 1;
    if (!pen || !pen->GetSafeHandle()) return 0;
    const CPenData& d = pen->Data();
    if (d.extended || d.DashStyle() != PS_SOLID) return 0;
    // The simple form makes pens above one pixel geometric, with round ends and joins.
    if (d.IsGeometric() && ((d.style & PS_ENDCAP_MASK) != PS_ENDCAP_ROUND || (d.style & PS_JOIN_MASK) != PS_JOIN_ROUND))
        return 0;
    const int width = std::max(1, d.width);
    if (style == 1) return (d.colour & 0xFFFFFF) == (colour & 0xFFFFFF) && width <= 5 ? width : 0;
    return width == 1 ? 1 : 0;
}

// The box a covered plot sets its pixels in: the limit of the clamp, the markers' reach and a
// thick pen's half width around the graph.
RECT CoverBox(const XyGraphGeometry& g) {
    constexpr int kMargin = 8;
    return {g.left - 2 - kMargin, g.top - 2 - kMargin, g.right + 2 + kMargin, g.bottom + 2 + kMargin};
}

// Pairs below this per thread are not worth a thread of their own.
constexpr std::int64_t kPairsPerThread = 65536;

// Covers the plot's pixels over the usable cores, then paints them in one colour: as runs
// on a raster context, as rectangles on a vector one.
std::int64_t CoverTrace(CDC* dc, const XyChannel& X, const XyChannel& Y, const XyTraceParams& p, std::int64_t last,
                        int width, bool rects) {
    const XyGraphGeometry& g = p.graph;
    const RECT box = CoverBox(g);
    const std::int64_t pairs = last - p.first + 1;
    const int threads = p.threads > 0 ? static_cast<int>(std::min<std::int64_t>(p.threads, pairs))
                                      : static_cast<int>(std::clamp<std::int64_t>(pairs / kPairsPerThread, 1, UsableCores()));
    std::vector<std::unique_ptr<CLineCoverage>> covers;
    for (int t = 0; t < threads; ++t) covers.push_back(std::make_unique<CLineCoverage>(box, width));
    if (p.style == 1) {
        // A line's ends are clamped into the limit: once the lines cover their square, the
        // rest are dropped unstroked.
        const Limit L = ClampLimit(g);
        const RECT limit{I32(L.l), I32(L.t), I32(L.r), I32(L.b)};
        for (auto& c : covers)
            c->SkipCovered(limit);
    }
    std::atomic<bool> stop{false};
    std::atomic<std::int64_t> done{0};
    std::vector<std::int64_t> reads(static_cast<std::size_t>(threads), 0);
    const COLORREF colour = p.colour;
    auto noPen = [colour] { return colour; };
    auto walk = [&](int t, auto every) {
        const std::int64_t a = p.first + pairs * t / threads, b = p.first + pairs * (t + 1) / threads - 1;
        reads[static_cast<std::size_t>(t)] =
            WalkPairs(*covers[static_cast<std::size_t>(t)], X, Y, p, a, b, PenPositionAt(p, a), colour, noPen, every);
    };
    // The workers count their pairs and look for a stop; this thread polls for all of them.
    std::int64_t polled = 0;
    auto pollFor = [&](std::int64_t total) {
        while (polled + 1001 <= total && !stop.load(std::memory_order_relaxed)) {
            polled += 1001;
            if (p.poll && p.poll()) stop = true;
        }
        return stop.load(std::memory_order_relaxed);
    };
    std::vector<std::thread> workers;
    std::atomic<int> running{threads - 1};
    for (int t = 1; t < threads; ++t)
        workers.emplace_back([&, t] {
            std::int64_t counted = 0;
            walk(t, [&](std::int64_t read) {
                done += read - counted;
                counted = read;
                return stop.load(std::memory_order_relaxed);
            });
            --running;
        });
    std::int64_t counted = 0;
    walk(0, [&](std::int64_t read) {
        done += read - counted;
        counted = read;
        return pollFor(done.load());
    });
    while (running.load() > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        pollFor(done.load());
    }
    for (std::thread& w : workers) w.join();
    for (int t = 1; t < threads; ++t) covers[0]->Merge(*covers[static_cast<std::size_t>(t)]);
    COLORREF ink = colour;
    if (p.style != 0) ink = p.pen->Data().colour;
    if (rects) covers[0]->PaintRects(dc, &ink, 1);
    else covers[0]->Paint(dc, ink);
    std::int64_t read = 0;
    for (std::int64_t r : reads) read += r;
    return read;
}

// The pen-change positions before sample first: the table position and the pen counter
// they leave.
void PenStateAt(const XyTraceParams& p, int& pos, int& counter) {
    pos = 0, counter = 0;
    while (pos < p.penCount && p.penPositions[pos] < p.first) {
        ++pos;
        counter = (counter + 1) % 16;
    }
}

// A plot whose pen changes, covered in its order on this thread, each pixel in the ink of
// the pen that set it last, and put down as rectangles.
std::int64_t CoverTraceInks(CDC* dc, const XyChannel& X, const XyChannel& Y, const XyTraceParams& p,
                            std::int64_t last, int width) {
    int pos = 0, counter = 0;
    PenStateAt(p, pos, counter);
    auto penIndex = [&] { return (p.penOffset + counter) & 31; };
    CLineCoverage cover(CoverBox(p.graph), width);
    cover.SetInk(penIndex() + 1);
    auto onPen = [&] {
        counter = (counter + 1) % 16;
        cover.SetInk(penIndex() + 1);
        return p.penColours[penIndex()];
    };
    const std::int64_t read = WalkPairs(cover, X, Y, p, p.first, last, pos, p.penColours[penIndex()], onPen,
                                        [&](std::int64_t) { return p.poll && p.poll(); });
    cover.PaintRects(dc, p.penColours, 32);
    return read;
}

// A plot on a vector context costs what its picture holds, not what its pairs do: its calls
// as polylines while they stay within one point for every four pixels of the graph, else the
// pixels the screen shows as rectangles of whole pixels. Pens that cannot be covered (the
// view makes none) take the calls as they come.
std::int64_t DrawXyTraceOnVector(CDC* dc, const XyChannel& X, const XyChannel& Y, const XyTraceParams& p,
                                 std::int64_t last) {
    const XyGraphGeometry& g = p.graph;
    const std::int64_t area = (std::int64_t{g.right} - g.left + 4) * (std::int64_t{g.bottom} - g.top + 4);
    CLineCallList calls(
        static_cast<std::size_t>(std::clamp<std::int64_t>(area / 4, 4096, std::int64_t{1} << 22)), CoverBox(g));
    int pos = 0, counter = 0;
    PenStateAt(p, pos, counter);
    const bool penChange = p.penPens && p.penColours && p.penCount > 0;
    auto penIndex = [&] { return (p.penOffset + counter) & 31; };
    const int firstPen = penIndex();
    if (penChange && p.style != 0) calls.ChangePen(firstPen);
    auto onPen = [&] {
        counter = (counter + 1) % 16;
        if (!penChange) return p.colour;
        calls.ChangePen(p.style != 0 ? penIndex() : -1);
        return p.penColours[penIndex()];
    };
    bool stopped = false;
    const std::int64_t read =
        WalkPairs(calls, X, Y, p, p.first, last, pos, penChange ? p.penColours[firstPen] : p.colour, onPen,
                  [&](std::int64_t) {
                      stopped = p.poll && p.poll();
                      return stopped || calls.Full();
                  });
    if (!calls.Full()) {
        CPen* before = p.style != 0 ? dc->GetCurrentPen() : nullptr;
        if (p.style != 0 && !penChange && p.pen) dc->SelectObject(p.pen);
        calls.Replay(dc, penChange ? p.penPens : nullptr);
        if (before) dc->SelectObject(before);
        return read;
    }
    calls.Release();  // the plot is covered from its start instead
    if (stopped) return read;  // Esc: the plot ends here
    if (!penChange) {
        if (const int width = CoverablePenWidth(p.style, p.pen, p.colour))
            return CoverTrace(dc, X, Y, p, last, width, true);
    } else if (const int width = CoverablePenWidth(p.style, &p.penPens[firstPen], p.penColours[firstPen])) {
        return CoverTraceInks(dc, X, Y, p, last, width);
    }
    return DrawXyTraceByCalls(dc, X, Y, p);
}

}  // namespace

void DrawClippedSegment(CDC* dc, std::int64_t x, std::int64_t y, std::int64_t px, std::int64_t py,
                        const XyGraphGeometry& g, COLORREF colour, bool endPixel) {
    DcCalls out{dc};
    ClippedSegment(out, x, y, px, py, g, colour, endPixel);
}

void DrawXyMarker(CDC* dc, int marker, int x, int y, int s) {
    DcCalls out{dc};
    Marker(out, marker, x, y, s);
}

std::int64_t DrawXyTraceByCalls(CDC* dc, const XyChannel& X, const XyChannel& Y, const XyTraceParams& p) {
    if (!dc || p.style < 0 || p.style > 9) return 0;
    const std::int64_t last = std::min({p.last, XyLastSafeIndex(X), XyLastSafeIndex(Y)});
    if (p.first < 0 || last < p.first) return 0;
    // Pen-change positions before the range advance the table and the counter.
    int pos = 0, counter = 0;
    PenStateAt(p, pos, counter);
    const bool penChange = p.penPens && p.penColours && p.penCount > 0;
    auto penIndex = [&] { return (p.penOffset + counter) & 31; };
    CPen* pen = penChange ? &p.penPens[penIndex()] : p.pen;
    const COLORREF colour = penChange ? p.penColours[penIndex()] : p.colour;
    CPen* oldPen = (p.style != 0 && pen) ? dc->SelectObject(pen) : nullptr;
    auto onPen = [&] {
        counter = (counter + 1) % 16;
        if (!penChange) return p.colour;
        pen = &p.penPens[penIndex()];
        if (p.style != 0 && pen) dc->SelectObject(pen);
        return p.penColours[penIndex()];
    };
    DcCalls out{dc};
    const std::int64_t read =
        WalkPairs(out, X, Y, p, p.first, last, pos, colour, onPen, [&](std::int64_t) { return p.poll && p.poll(); });
    if (oldPen) dc->SelectObject(oldPen);
    return read;
}

std::int64_t DrawXyTrace(CDC* dc, const XyChannel& X, const XyChannel& Y, const XyTraceParams& p) {
    if (!dc || p.style < 0 || p.style > 9) return 0;
    const std::int64_t last = std::min({p.last, XyLastSafeIndex(X), XyLastSafeIndex(Y)});
    if (p.first < 0 || last < p.first) return 0;
    // Printers and metafiles: a picture bounded by the graph.
    if (!dc->GetRasterImage()) return DrawXyTraceOnVector(dc, X, Y, p, last);
    // One colour on a raster context at one pixel per unit: the pixels go through a
    // coverage, walked on every core. Pen changes and other mappings take the calls.
    const bool penChange = p.penPens && p.penColours && p.penCount > 0;
    const int width = CoverablePenWidth(p.style, p.pen, p.colour);
    if (penChange || width == 0 || dc->GetMapMode() != MM_TEXT || dc->GetROP2() != R2_COPYPEN)
        return DrawXyTraceByCalls(dc, X, Y, p);
    return CoverTrace(dc, X, Y, p, last, width, false);
}

}  // namespace lm::xy

