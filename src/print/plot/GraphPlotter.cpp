/*
 * Draws the contents of one printed graph: the frame and grid, analog traces and logic traces.
 * Sample values come through caller callbacks with an opaque context. Each public drawing maps its
 * record's area with MapRect before it draws anything. A trace is drawn one segment per sample
 * step while samples are wider than a device pixel, else as one band per device column through the
 * range callback. Pen failures set status 1 and return 0. An abort, polled before every segment or
 * band, sets status 2, restores the DC and returns 0. A completed drawing returns 1.
 */
#include "print/plot/GraphPlotter.h"

#include <algorithm>
#include <cmath>

#include "common/LocaleFormats.h"

namespace {
// Far more lines than any page holds: a hostile step never turns into an endless loop.
constexpr std::int64_t kMaxLines = 20000;

// True only for finite integral values; it tells when a graph edge lands exactly on a sample, so
// that end is not partial.
bool IsWhole(double q) { return std::isfinite(q) && std::floor(q) == q; }
double Clamp(double v, double lo, double hi) { return v < lo ? lo : v > hi ? hi : v; }

// The samples a trace runs over: first = floor and last = ceil of the edges' sample
// positions, with the ends partial where the edges fall between samples.
bool SampleSpan(const PlotArea& a, double origin, double step, std::int64_t& first, std::int64_t& last,
                bool& partialStart, bool& partialEnd) {
    // The edges in sample units. With origin 0, step 2, x0 3 and x1 9, qs is 1.5 and qe 4.5, so
    // first is 1, last is 5, and both ends are partial. The 9e18 bound keeps the casts inside the
    // int64 range.
    const double qs = (a.x0 - origin) / step, qe = (a.x1 - origin) / step;
    if (!std::isfinite(qs) || !std::isfinite(qe) || std::fabs(qs) > 9e18 || std::fabs(qe) > 9e18)
        return false;
    first = static_cast<std::int64_t>(std::floor(qs));
    last = static_cast<std::int64_t>(std::ceil(qe));
    partialStart = !IsWhole(qs);
    partialEnd = !IsWhole(qe);
    return true;
}
} // namespace

// The segments of one trace walk, gathered into polylines.
struct CGraphPlotter::PolylineScope {
    // The constructor begins a polyline and the destructor ends it, so every return from a trace
    // walk, aborts included, closes the gathering. Copying is deleted so EndPolyline runs once.
    explicit PolylineScope(CGraphPlotter& p) : plotter(p) { plotter.BeginPolyline(); }
    ~PolylineScope() { plotter.EndPolyline(); }
    PolylineScope(const PolylineScope&) = delete;
    PolylineScope& operator=(const PolylineScope&) = delete;
    CGraphPlotter& plotter;
};

// A zero decimal character from the locale falls back to '.'.
CGraphPlotter::CGraphPlotter() : m_decimal(GetLocaleDecimalChar()) {
    if (!m_decimal)
        m_decimal = '.';
}

CGraphPlotter::~CGraphPlotter() = default;

// exchange clears the request, so one Abort stops only the drawing that polls it next.
bool CGraphPlotter::PollAborted() {
    if (!m_abort.exchange(false))
        return false;
    m_status = 2;
    RestoreDC();
    return true;
}

// Maps the area and selects a new pen; if the pen cannot be made, status 1 is set and nothing is
// selected.
bool CGraphPlotter::Prologue(const PlotArea& area, int width, COLORREF colour) {
    MapRect(area);
    const int pen = AddPen(width, colour);
    if (pen < 0) {
        m_status = 1;
        return false;
    }
    SelectPen(pen);
    return true;
}

// --- analog traces --------------------------------------------------------------------------

void CGraphPlotter::DrawClampedSegment(double xs, double ys, double xe, double ye) {
    // Zero-width, reversed or NaN-x segments draw nothing.
    if (!(xs < xe))
        return;
    const PlotArea& g = GetGraph();
    const double lo = std::min(g.y0, g.y1), hi = std::max(g.y0, g.y1);
    // A flat or non-finite segment becomes one horizontal line. A non-finite start goes to hi when
    // positive and to lo otherwise (NaN included). A finite start is clamped into the graph.
    if (ys == ye || !std::isfinite(ys) || !std::isfinite(ye)) {
        const double y = Clamp(std::isfinite(ys) ? ys : (ys > 0 ? hi : lo), lo, hi);
        DrawLineWorld(xs, y, xe, y);
        return;
    }
    // slope is dx/dy, so xl and xh are the x where the line crosses lo and hi. For example, from
    // (0,0) to (10,20) with lo 5 and hi 15: xl is 2.5 and xh is 7.5. The rising branch then draws
    // (0,5)-(2.5,5), (2.5,5)-(7.5,15) and (7.5,15)-(10,15).
    const double slope = (xe - xs) / (ye - ys);
    const double xl = xs + (lo - ys) * slope, xh = xs + (hi - ys) * slope;
    if (ye > ys) {
        if (ys < lo)
            DrawLineWorld(xs, lo, std::min(xe, xl), lo);
        if (xs < xh && xl < xe)
            DrawLineWorld(std::max(xs, xl), std::max(ys, lo), std::min(xe, xh), std::min(ye, hi));
        if (xh < xe)
            DrawLineWorld(std::max(xs, xh), hi, xe, hi);
    } else {
        // Falling segments mirror the rising case: the hi crossing comes first and the lo crossing
        // last.
        if (ys > hi)
            DrawLineWorld(xs, hi, std::min(xe, xh), hi);
        if (xs < xl && xh < xe)
            DrawLineWorld(std::max(xs, xh), std::min(ys, hi), std::min(xe, xl), std::max(ye, lo));
        if (xl < xe)
            DrawLineWorld(std::max(xs, xl), lo, xe, lo);
    }
}

int CGraphPlotter::DrawTrace(const PlotTrace& t, SampleValueFn value, SampleRangeFn range, void* context) {
    MapRect(t.area);
    // A step that is not positive (NaN included) or a missing value callback falls back to column
    // bands when a range callback exists; otherwise the result is 0.
    if (!(t.step > 0) || !value)
        return range ? DrawTraceRange(t, range, context) : 0;
    if (range && IsBelowDevicePixel(t.step, true))
        return DrawTraceRange(t, range, context);
    if (!Prologue(t.area, t.penWidth, t.colour))
        return 0;
    std::int64_t first, last;
    bool partialStart, partialEnd;
    // A span outside the int64 range draws nothing but still counts as done.
    if (!SampleSpan(t.area, t.origin, t.step, first, last, partialStart, partialEnd))
        return 1;
    const PolylineScope gather(*this);
    double px = 0, py = 0;
    for (std::int64_t i = first; i < last; ++i) {
        // Steps before sample 0 are skipped.
        if (i < 0)
            continue;
        const double xi = i * t.step + t.origin, xj = (i + 1) * t.step + t.origin;
        // The walk ends, successfully, at the first segment that would pass the trace's last
        // sample.
        if (xj > t.end)
            return 1;
        const double vNext = value(context, i + 1);
        double sx, sy;
        // A partial first segment starts at the left edge, interpolated between samples i and i+1.
        // With step 2, xi 2, x0 3, vi 10 and vNext 20, sy is 15.
        if (i == first && partialStart) {
            const double vi = value(context, i);
            sx = t.area.x0;
            sy = vi + (vNext - vi) * (t.area.x0 - xi) / t.step;
        } else if (i == first || i == 0) {
            sx = xi;
            sy = value(context, i);
        } else {
            sx = px;
            sy = py;
        }
        double ex, ey;
        // A partial last segment ends at the right edge, interpolated along the line from the
        // segment's possibly interpolated start.
        if (i + 1 == last && partialEnd) {
            ex = t.area.x1;
            ey = sy + (vNext - sy) * (t.area.x1 - sx) / (xj - sx);
        } else {
            ex = xj;
            ey = vNext;
        }
        if (PollAborted())
            return 0;
        DrawClampedSegment(sx, sy, ex, ey);
        px = ex;
        py = ey;
    }
    return 1;
}

namespace {
// The samples of one column [a, b) of a column trace; false when the column lies before
// sample 0, with `stop` set when it lies beyond the last sample.
bool ColumnSamples(double a, double b, const PlotTrace& t, bool lastColumn, std::int64_t lastIndex,
                   std::int64_t& s0, std::int64_t& s1, bool& stop) {
    stop = false;
    const double qa = (a - t.origin) / t.step, qb = (b - t.origin) / t.step;
    // A sample lying exactly on b belongs to the next column, except in the last column. With
    // origin 0 and step 1, the column [2,4) gets samples 2 to 3. A column holding no sample takes
    // the next sample alone.
    s0 = static_cast<std::int64_t>(std::ceil(qa));
    s1 = static_cast<std::int64_t>(std::floor(qb));
    if (IsWhole(qb) && !lastColumn)
        --s1;
    if (s1 < s0)
        s1 = s0;
    // Columns wholly before sample 0 are skipped. The first column past lastIndex stops the walk,
    // because later columns lie further right.
    if (s1 < 0)
        return false;
    s0 = std::max<std::int64_t>(s0, 0);
    if (s0 > lastIndex) {
        stop = true;
        return false;
    }
    s1 = std::min(s1, lastIndex);
    return true;
}

// Walks the device columns of a column trace, calling each(column, s0, s1) for the columns
// that hold samples; `each` answers false to stop the drawing (an abort). Answers the
// drawing's result.
template <typename Each>
int WalkColumns(CPrintPlotter& plotter, const PlotTrace& t, Each each) {
    // lastIndex is the floor of the end in sample units; a non-finite end draws nothing and
    // succeeds.
    const double qLast = (t.end - t.origin) / t.step;
    if (!std::isfinite(qLast))
        return 1;
    // Pairs BeginBands with EndBands, so every return inside the loop closes the bands.
    struct Bands {
        CPrintPlotter& p;
        explicit Bands(CPrintPlotter& q) : p(q) { p.BeginBands(); }
        ~Bands() { p.EndBands(); }
    } bands(plotter);
    const auto lastIndex = static_cast<std::int64_t>(std::floor(qLast));
    const int columns = plotter.GetBandCount();
    for (int c = 0; c < columns; ++c) {
        double a, b;
        plotter.GetBandRange(c, a, b);
        std::int64_t s0, s1;
        bool stop;
        if (!ColumnSamples(a, b, t, c == columns - 1, lastIndex, s0, s1, stop)) {
            if (stop)
                return 1;
            continue;
        }
        if (!each(c, s0, s1))
            return 0;
    }
    return 1;
}
} // namespace

int CGraphPlotter::DrawTraceRange(const PlotTrace& t, SampleRangeFn range, void* context) {
    MapRect(t.area);
    if (!range || !(t.step > 0))
        return 0;
    SetupBands(t.penWidth, t.colour, true);
    const PlotArea& g = t.area;
    const double lo = std::min(g.y0, g.y1), hi = std::max(g.y0, g.y1);
    double prevMin = 0, prevMax = 0;
    bool drawn = false;
    return WalkColumns(*this, t, [&](int c, std::int64_t s0, std::int64_t s1) {
        double mn = 0, mx = 0;
        range(context, s0, s1, &mn, &mx);
        // Both extremes are clamped into the graph's y range before drawing.
        mn = Clamp(mn, lo, hi);
        mx = Clamp(mx, lo, hi);
        const double cmn = mn, cmx = mx;
        // Each bar is stretched to the previous column's range, so neighbouring bars touch. For
        // example, a previous [2,4] followed by [6,8] draws [4,8]. prevMin and prevMax keep the
        // unstretched values so stretching never accumulates.
        if (drawn) {
            // Neighbouring columns touch.
            if (mn > prevMax)
                mn = prevMax;
            if (mx < prevMin)
                mx = prevMin;
        }
        prevMin = cmn;
        prevMax = cmx;
        if (PollAborted())
            return false;
        FillBand(c, mn, mx);
        drawn = true;
        return true;
    });
}

// --- logic traces ---------------------------------------------------------------------------

int CGraphPlotter::DrawLogicSegment(const PlotLogicTrace& t, double xa, double xb, bool high, bool edge,
                                    int lowPen, int highPen) {
    // x goes through the world mapping, while y is taken in top-down units from the record. The
    // high level uses the pen widened by highExtra, with its centre moved down by half of it.
    const int a = WorldToTopDown(xa, 0).x, b = WorldToTopDown(xb, 0).x;
    const int highY = t.lowY - t.levelHeight;
    if (high)
        DrawLine(a, highY + t.highExtra / 2, b, highY + t.highExtra / 2, highPen);
    else
        DrawLine(a, t.lowY, b, t.lowY, lowPen);
    // A level change is drawn as a vertical line at the segment's right end, from low to high,
    // with the low pen.
    if (edge)
        DrawLine(b, t.lowY, b, highY, lowPen);
    return 1;
}

int CGraphPlotter::DrawLogicTrace(const PlotLogicTrace& t, LogicStateFn state, LogicRangeFn range, void* context) {
    MapRect(t.area);
    if (!(t.step > 0) || !state)
        return range ? DrawLogicTraceRange(t, range, context) : 0;
    if (range && IsBelowDevicePixel(t.step, true))
        return DrawLogicTraceRange(t, range, context);
    // The high pen is highExtra wider than the low pen.
    const int lowPen = AddPen(t.penWidth, t.colour);
    const int highPen = AddPen(t.penWidth + t.highExtra, t.colour);
    if (lowPen < 0 || highPen < 0) {
        m_status = 1;
        return 0;
    }
    std::int64_t first, last;
    bool partialStart, partialEnd;
    if (!SampleSpan(t.area, t.origin, t.step, first, last, partialStart, partialEnd))
        return 1;
    const PolylineScope gather(*this);
    double px = 0;
    bool prevState = false;
    for (std::int64_t i = first; i < last; ++i) {
        if (i < 0)
            continue;
        const double xi = i * t.step + t.origin, xj = (i + 1) * t.step + t.origin;
        if (xj > t.end)
            return 1;
        double sx;
        bool s;
        // Logic states are not interpolated: a partial start takes the state of sample first, the
        // sample before the left edge.
        if (i == first && partialStart) {
            sx = t.area.x0;
            s = state(context, first) != 0;
        } else if (i == first || i == 0) {
            sx = xi;
            s = state(context, i) != 0;
        } else {
            sx = px;
            s = prevState;
        }
        double ex;
        bool e;
        // A partial last segment keeps its state, so no edge is drawn at the graph's right edge.
        if (i + 1 == last && partialEnd) {
            ex = t.area.x1;
            e = s;  // no edge at the right edge
        } else {
            ex = xj;
            e = state(context, i + 1) != 0;
        }
        if (PollAborted())
            return 0;
        DrawLogicSegment(t, sx, ex, s, e != s, lowPen, highPen);
        px = ex;
        // The next step starts in the state read at i+1, without reading it again.
        prevState = e;
    }
    return 1;
}

int CGraphPlotter::DrawLogicTraceRange(const PlotLogicTrace& t, LogicRangeFn range, void* context) {
    MapRect(t.area);
    if (!range || !(t.step > 0))
        return 0;
    SetupBands(t.penWidth, t.colour, true);
    // Only the fields that WalkColumns and ColumnSamples read are copied into the column trace.
    PlotTrace columns;
    columns.area = t.area;
    columns.origin = t.origin;
    columns.end = t.end;
    columns.step = t.step;
    const int highY = t.lowY - t.levelHeight;
    unsigned prev = 0;
    bool havePrev = false;
    std::int64_t prevS0 = -1, prevS1 = -1;
    return WalkColumns(*this, columns, [&](int c, std::int64_t s0, std::int64_t s1) {
        unsigned st;
        // A one-sample column that repeats the previous column's sample reuses the previous answer
        // instead of calling range again.
        if (havePrev && s0 == s1 && prevS0 == s0 && prevS1 == s1)
            st = prev;
        else
            st = range(context, s0, s1);
        // Any answer other than 0 or 1 is treated as mixed (0xFFFFFFFF).
        if (st != 0 && st != 1)
            st = 0xFFFFFFFFu;
        if (PollAborted())
            return false;
        // A mixed column, or a change from a determined previous state, fills the full height
        // between lowY and highY, so transitions show as edges. A high column fills a band
        // highExtra thick, and a low column fills a zero-height band at lowY. After a mixed
        // column, the next change draws no edge.
        if (st == 0xFFFFFFFFu || (havePrev && st != prev && prev != 0xFFFFFFFFu))
            FillBandTopDown(c, t.lowY, highY);
        else if (st == 1)
            FillBandTopDown(c, highY + t.highExtra, highY);
        else
            FillBandTopDown(c, t.lowY, t.lowY);
        prev = st;
        havePrev = true;
        prevS0 = s0;
        prevS1 = s1;
        return true;
    });
}

void CGraphPlotter::DrawVTick(double x, int y1, int y2) {
    // Only x is mapped from the world; y1 and y2 are already top-down.
    const int px = WorldToTopDown(x, 0).x;
    DrawLine(px, y1, px, y2);
}

void CGraphPlotter::DrawHTick(int x1, int x2, double y) {
    const int py = WorldToTopDown(0, y).y;
    DrawLine(x1, py, x2, py);
}

// --- frame and grid -------------------------------------------------------------------------

int CGraphPlotter::DrawFrameAndGrid(const PlotGrid& g) {
    MapRect(g.area);
    const PlotArea& a = g.area;
    const int w = a.right - a.left, h = a.bottom - a.top;
    // The background is filled and registered as text background, except in colour mode 2 or when
    // it is white.
    if (GetColourMode() != 2 && (g.background & 0xFFFFFF) != 0xFFFFFF) {
        FillRect(RECT{0, 0, w, h}, g.background);
        AddTextBackground(RECT{0, 0, w, h}, g.background);
    }
    // The frame's four sides are drawn in top-down units from (0,0) to (w,h).
    if (g.flags & kGridFrameDotted) {
        DrawDottedHLine(0, 0, w, g.frameDash, g.frameGap, g.frameWidth, g.frameColour);
        DrawDottedVLine(w, 0, h, g.frameDash, g.frameGap, g.frameWidth, g.frameColour);
        DrawDottedHLine(h, 0, w, g.frameDash, g.frameGap, g.frameWidth, g.frameColour);
        DrawDottedVLine(0, 0, h, g.frameDash, g.frameGap, g.frameWidth, g.frameColour);
    } else {
        const int pen = AddPen(g.frameWidth, g.frameColour);
        if (pen < 0) {
            m_status = 1;
            return 0;
        }
        DrawLine(0, 0, w, 0, pen);
        DrawLine(w, 0, w, h, pen);
        DrawLine(w, h, 0, h, pen);
        DrawLine(0, h, 0, 0, pen);
    }
    const bool vLines = !(g.flags & kGridNoV), hLines = !(g.flags & kGridNoH);
    int gridPen = -1;
    // The solid grid pen is made only when some line set is solid.
    if ((vLines && !(g.flags & kGridVDotted)) || (hLines && !(g.flags & kGridHDotted))) {
        gridPen = AddPen(g.lineWidth, g.lineColour);
        if (gridPen < 0) {
            m_status = 1;
            return 0;
        }
        SelectPen(gridPen);
    }
    // A grid line that maps to the same device position as a frame edge is skipped, so it never
    // draws over the frame.
    const CPoint leftEdge = WorldToDevicePoint(a.x0, a.y0), rightEdge = WorldToDevicePoint(a.x1, a.y0);
    const CPoint bottomEdge = WorldToDevicePoint(a.x0, a.y0), topEdge = WorldToDevicePoint(a.x0, a.y1);
    // Gives the whole multiples of step inside [lo, hi]. A step that is invalid, or more than
    // kMaxLines lines, yields the empty range k0 = 1, k1 = 0.
    auto indexRange = [](double lo, double hi, double origin, double step, std::int64_t& k0, std::int64_t& k1) {
        if (!(step > 0) || !std::isfinite(step)) {
            k0 = 1;
            k1 = 0;
            return;
        }
        k0 = WholeIndexCeil((std::min(lo, hi) - origin) / step);
        k1 = WholeIndexFloor((std::max(lo, hi) - origin) / step);
        if (k1 - k0 > kMaxLines)
            k1 = k0 - 1;
    };
    std::int64_t vx0, vx1, hy0, hy1;
    indexRange(a.x0, a.x1, g.xOrigin, g.xStep, vx0, vx1);
    indexRange(a.y0, a.y1, g.yOrigin, g.yStep, hy0, hy1);
    if (vLines) {
        for (std::int64_t k = vx0; k <= vx1; ++k) {
            const double x = k * g.xStep + g.xOrigin;
            const CPoint d = WorldToDevicePoint(x, a.y0);
            if (d == leftEdge || d == rightEdge)
                continue;  // not over the frame
            if (g.flags & kGridVDotted)
                DrawDottedVLineWorld(x, a.y0, a.y1, g.lineDash, g.lineGap, g.lineWidth, g.lineColour);
            else
                DrawLineWorld(x, a.y0, x, a.y1, gridPen);
        }
    }
    if (hLines) {
        for (std::int64_t k = hy0; k <= hy1; ++k) {
            const double y = k * g.yStep + g.yOrigin;
            const CPoint d = WorldToDevicePoint(a.x0, y);
            if (d == bottomEdge || d == topEdge)
                continue;
            if (g.flags & kGridHDotted)
                DrawDottedHLineWorld(y, a.x0, a.x1, g.lineDash, g.lineGap, g.lineWidth, g.lineColour);
            else
                DrawLineWorld(a.x0, y, a.x1, y, gridPen);
        }
    }
    // Sub-grid dots need subdivisions of at least 1 and positive steps.
    if ((g.flags & kGridSubDots) && g.subX >= 1 && g.subY >= 1 && g.xStep > 0 && g.yStep > 0) {
        const double sx = g.xStep / g.subX, sy = g.yStep / g.subY;
        std::int64_t i0, i1, j0, j1;
        indexRange(a.x0, a.x1, g.xOrigin, sx, i0, i1);
        indexRange(a.y0, a.y1, g.yOrigin, sy, j0, j1);
        // When the dots would exceed kMaxLines * 50, none are drawn but the grid still counts as
        // done.
        if ((i1 - i0 + 1) * (j1 - j0 + 1) > kMaxLines * 50)
            return 1;
        // A line width of zero or less gives dots a half-size of 5.
        const int half = g.lineWidth > 0 ? g.lineWidth / 2 : 5;
        for (std::int64_t i = i0; i <= i1; ++i) {
            // Positions already covered by a drawn grid line are skipped. With subX 5, every fifth
            // i lies on a vertical line.
            if (vLines && i % g.subX == 0)
                continue;
            const double x = i * sx + g.xOrigin;
            const CPoint dx = WorldToDevicePoint(x, a.y0);
            if (dx == leftEdge || dx == rightEdge)
                continue;
            for (std::int64_t j = j0; j <= j1; ++j) {
                if (hLines && j % g.subY == 0)
                    continue;
                const double y = j * sy + g.yOrigin;
                const CPoint dy = WorldToDevicePoint(a.x0, y);
                if (dy == bottomEdge || dy == topEdge)
                    continue;
                // Each dot is a square of side 2 * half, centred on the top-down point.
                const CPoint p = WorldToTopDown(x, y);
                FillRect(RECT{p.x - half, p.y - half, p.x + half, p.y + half}, g.dotColour);
            }
        }
    }
    return 1;
}
