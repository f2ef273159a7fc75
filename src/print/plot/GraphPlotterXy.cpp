#include "print/plot/GraphPlotter.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "common/draw/LineCallList.h"
#include "common/draw/LineCoverage.h"
#include "platform/base/GccFalsePositive.h"

// --- X-Y curves and markers ---------------------------------------------------------------------

// Where the calls of one X-Y trace go, and how many a path of them may hold.
struct CGraphPlotter::XyFrame {
    RECT keepBox{};   // where kept calls are told apart (page units of the calls)
    RECT limit{};     // the output's device pixels the trace's lines and marks lie in
    RECT cover{};     // the same grown by the pen's reach
    int penWidth = 1; // device pixels
    std::size_t calls = 0;
    double ink = 0; // device pixels the kept lines may stroke, counted again where they cross
};

// The calls of one X-Y trace: kept as a path (CLineCallList) while they stay within the
// frame's limit; past it, those kept and every later one go into a coverage of the output's
// device pixels (CLineCoverage), put on the page as rectangles at the end. Lines come in
// the output's logical units, dots as their top-down centres.
class CGraphPlotter::XyOutput {
public:
    XyOutput(CGraphPlotter& plotter, const XyFrame& frame, COLORREF colour, int dotHalf)
        : m_plotter(plotter), m_out(plotter.GetOutputDC()), m_frame(frame), m_colour(colour),
          m_dotHalf(dotHalf), m_calls(frame.calls, frame.keepBox) {}

    void Line(POINT a, POINT b) {
        if (!m_cover) {
            const std::size_t kept = m_calls.Size();
            m_calls.MoveTo(a.x, a.y);
            m_calls.LineTo(b.x, b.y);
            if (m_calls.Size() > kept) {
                POINT d[2] = {a, b};
                m_out->LPtoDP(d, 2);
                m_ink += (std::hypot(double(d[1].x) - d[0].x, double(d[1].y) - d[0].y) +
                          m_frame.penWidth) *
                         m_frame.penWidth;
            }
            if (!m_calls.Full() && m_ink <= m_frame.ink)
                return;
            StartCoverage();
        }
        CoverLine(a, b);
    }
    void Dot(POINT centre) {
        if (!m_cover) {
            const std::size_t kept = m_calls.Size();
            m_calls.Pixel(centre.x, centre.y, 0);
            if (m_calls.Size() > kept) {
                const RECT d = m_plotter.RotateTopDownRect(DotRect(centre));
                m_ink += (double(d.right) - d.left) * (double(d.bottom) - d.top);
            }
            if (!m_calls.Full() && m_ink <= m_frame.ink)
                return;
            StartCoverage();
        }
        CoverDot(centre);
    }

    // The path, each polyline with the pixel its end leaves out, or the covered pixels.
    void Finish() {
        if (m_cover) {
            const DeviceModeGuard guard(m_out);
            const COLORREF ink = m_plotter.ConvertColour(m_colour);
            m_cover->PaintRects(m_out, &ink, 1);
            return;
        }
        struct Onto {
            XyOutput& o;
            void Polyline(const POINT* p, int n) {
                o.m_out->Polyline(p, n);
                o.m_out->SetPixel(p[n - 1], o.m_out->GetPenData().colour);
            }
            void Pixel(int x, int y, COLORREF) {
                o.m_plotter.FillRect(o.DotRect({x, y}), o.m_colour);
            }
            void Pen(int) {}
        } onto{*this};
        m_calls.Visit(onto);
    }

private:
    RECT DotRect(POINT c) const {
        return RECT{c.x - m_dotHalf, c.y - m_dotHalf, c.x + m_dotHalf, c.y + m_dotHalf};
    }
    void StartCoverage() {
        m_cover = std::make_unique<CLineCoverage>(m_frame.cover, m_frame.penWidth,
                                                  CLineCoverage::ThickLines::Spans);
        m_cover->SkipCovered(m_frame.limit);
        struct Into {
            XyOutput& o;
            void Polyline(const POINT* p, int n) {
                for (int i = 1; i < n; ++i)
                    o.CoverLine(p[i - 1], p[i]);
            }
            void Pixel(int x, int y, COLORREF) { o.CoverDot({x, y}); }
            void Pen(int) {}
        } into{*this};
        m_calls.Visit(into);
        m_calls.Release();
    }
    void CoverLine(POINT a, POINT b) {
        POINT d[2] = {a, b};
        m_out->LPtoDP(d, 2);
        m_cover->MoveTo(d[0].x, d[0].y);
        m_cover->LineTo(d[1].x, d[1].y);
        // A thin line leaves its end out; the path puts it in (the end pixel of a polyline,
        // or the start of the line after it).
        if (m_frame.penWidth < 2)
            m_cover->Pixel(d[1].x, d[1].y, 0);
    }
    void CoverDot(POINT centre) { m_cover->Fill(m_plotter.RotateTopDownRect(DotRect(centre))); }

    CGraphPlotter& m_plotter;
    CDC* m_out;
    const XyFrame& m_frame;
    COLORREF m_colour;
    int m_dotHalf;
    CLineCallList m_calls;
    double m_ink = 0;
    std::unique_ptr<CLineCoverage> m_cover;
};

CGraphPlotter::XyFrame CGraphPlotter::MakeXyFrame(int markerReach, bool dots) {
    XyFrame f;
    CDC* out = GetOutputDC();
    const PlotArea& g = GetGraph();
    const int w = g.right - g.left, h = g.bottom - g.top;
    // The rectangle of plot units [-grow, w + grow] x [-grow, h + grow] (a world point on
    // the graph's far edge maps one unit beyond it) in logical and in device units.
    auto box = [&](int grow, bool device) {
        POINT p[2] = {RotatePoint(-grow, -grow), RotatePoint(w + grow, h + grow)};
        if (device)
            out->LPtoDP(p, 2);
        return RECT{std::min(p[0].x, p[1].x), std::min(p[0].y, p[1].y), std::max(p[0].x, p[1].x),
                    std::max(p[0].y, p[1].y)};
    };
    const RECT graph = box(1, true);
    f.limit = box(markerReach + 1, true);
    f.keepBox =
        dots ? RECT{-markerReach - 1, -markerReach - 1, w + markerReach + 2, h + markerReach + 2}
             : box(markerReach + 1, false);
    // The pen as the output strokes it: a thin one a pixel wide, a thick one to the device's
    // scale.
    const CPenData& pen = out->GetPenData();
    if (pen.width > 1 || pen.IsGeometric()) {
        SIZE s{pen.width, 0};
        out->LPtoDP(&s);
        f.penWidth = std::max<int>(1, s.cx);
    }
    const int reach = f.penWidth / 2 + 2;
    f.cover = RECT{f.limit.left - reach, f.limit.top - reach, f.limit.right + reach + 1,
                   f.limit.bottom + reach + 1};
    // A path holds more than its picture can show apart when it has more points than one for
    // every four pen-wide strokes across the graph, or when its lines would stroke every
    // pixel of the graph 16 times over (a picture that is all but solid); past half a
    // million points a page is slow to make and to read whatever it shows.
    const long long area = (static_cast<long long>(graph.right) - graph.left + 1) *
                           (static_cast<long long>(graph.bottom) - graph.top + 1);
    f.calls = m_xyPathLimit ? m_xyPathLimit
                            : static_cast<std::size_t>(std::clamp<long long>(
                                  area / (4LL * f.penWidth), 4096, 1LL << 19));
    f.ink = m_xyPathLimit ? HUGE_VAL : 16.0 * static_cast<double>(area);
    return f;
}

template <class Line>
void CGraphPlotter::XySegment(double xs, double ys, double xe, double ye, Line&& line) {
    const PlotArea& g = GetGraph();
    const double xlo = std::min(g.x0, g.x1), xhi = std::max(g.x0, g.x1);
    const double ylo = std::min(g.y0, g.y1), yhi = std::max(g.y0, g.y1);
    if (!std::isfinite(xs) || !std::isfinite(ys) || !std::isfinite(xe) || !std::isfinite(ye))
        return;
    if (xs == xe && (xs < xlo || xs > xhi) && ((ys < ylo && ye < ylo) || (ys > yhi && ye > yhi)))
        return;
    if (ys == ye && (ys < ylo || ys > yhi) && ((xs < xlo && xe < xlo) || (xs > xhi && xe > xhi)))
        return;
    // Cut the segment where it crosses the four limits; each piece is drawn between its
    // clamped ends, so a part outside runs along the edge and a part beyond two limits
    // collapses onto the corner.
    double cuts[6] = {0, 1};
    int n = 2;
    auto addCut = [&](double a, double b, double limit) {
        if (a == b)
            return;
        const double u = (limit - a) / (b - a);
        if (u > 0 && u < 1)
            cuts[n++] = u;
    };
    addCut(xs, xe, xlo);
    addCut(xs, xe, xhi);
    addCut(ys, ye, ylo);
    addCut(ys, ye, yhi);
    // GCC 12 follows std::sort's 16-element insertion step past the 6 cuts the array holds.
    LM_GCC_FALSE_POSITIVE("-Warray-bounds")
    std::sort(cuts, cuts + n);
    LM_GCC_FALSE_POSITIVE_END
    for (int k = 0; k + 1 < n; ++k) {
        const double u0 = cuts[k], u1 = cuts[k + 1];
        const double ax = std::clamp(xs + (xe - xs) * u0, xlo, xhi);
        const double ay = std::clamp(ys + (ye - ys) * u0, ylo, yhi);
        const double bx = std::clamp(xs + (xe - xs) * u1, xlo, xhi);
        const double by = std::clamp(ys + (ye - ys) * u1, ylo, yhi);
        if (ax == bx && ay == by && n > 2)
            continue;
        line(ax, ay, bx, by);
    }
}

int CGraphPlotter::DrawGraph(const PlotXyTrace& t, SampleValueFn x, SampleValueFn y,
                             TraceBreakFn isBreak, void* context) {
    if (!Prologue(t.area, t.penWidth, t.colour))
        return 0;
    if (!x || !y)
        return 1;
    if (!GetOutputDC())
        return PollAborted() ? 0 : 1;
    const XyFrame frame = MakeXyFrame(0, false);
    XyOutput out(*this, frame, t.colour, 0);
    auto line = [&](double ax, double ay, double bx, double by) {
        const CPoint a = WorldToPlot(ax, ay), b = WorldToPlot(bx, by);
        out.Line(RotatePoint(a.x, a.y), RotatePoint(b.x, b.y));
    };
    double px = 0, py = 0;
    for (std::int64_t i = 0; i + 1 < t.count; ++i) {
        if (i == 0) {
            px = x(context, t.firstX);
            py = y(context, t.firstY);
        }
        const double ex = x(context, t.firstX + i + 1), ey = y(context, t.firstY + i + 1);
        if (PollAborted())
            return 0;
        if (!isBreak || !isBreak(context, t.firstX + i + 1))
            XySegment(px, py, ex, ey, line);
        px = ex;
        py = ey;
    }
    out.Finish();
    return 1;
}

template <class Out>
void CGraphPlotter::MarkerShape(Out& out, double x, double y, int kind, int penWidth) {
    const PlotArea& g = GetGraph();
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    x = std::clamp(x, std::min(g.x0, g.x1), std::max(g.x0, g.x1));
    y = std::clamp(y, std::min(g.y0, g.y1), std::max(g.y0, g.y1));
    const CPoint p = WorldToTopDown(x, y);
    const int h = penWidth / 2, s = 3 * h;
    switch (kind) {
    case 0:
        out.Dot(p);
        break;
    case 1:
        out.Line(p.x - s, p.y - s, p.x + s, p.y + s);
        out.Line(p.x + s, p.y - s, p.x - s, p.y + s);
        break;
    case 2:
        out.Line(p.x, p.y - s, p.x, p.y + s);
        out.Line(p.x - s, p.y, p.x + s, p.y);
        break;
    case 3:
        out.Line(p.x - s, p.y - s, p.x + s, p.y - s);
        out.Line(p.x + s, p.y - s, p.x + s, p.y + s);
        out.Line(p.x + s, p.y + s, p.x - s, p.y + s);
        out.Line(p.x - s, p.y + s, p.x - s, p.y - s);
        break;
    case 4:
        out.Line(p.x, p.y - s, p.x + s, p.y);
        out.Line(p.x + s, p.y, p.x, p.y + s);
        out.Line(p.x, p.y + s, p.x - s, p.y);
        out.Line(p.x - s, p.y, p.x, p.y - s);
        break;
    case 5:
        out.Line(p.x, p.y - s, p.x, p.y + s);
        break;
    case 6:
        out.Line(p.x - s, p.y, p.x + s, p.y);
        break;
    case 7:
        out.Line(p.x - s, p.y - s, p.x + s, p.y + s);
        break;
    case 8:
        out.Line(p.x + s, p.y - s, p.x - s, p.y + s);
        break;
    default:
        break;
    }
}

int CGraphPlotter::DrawGraphMarkers(const PlotXyTrace& t, int kind, SampleValueFn x,
                                    SampleValueFn y, void* context) {
    if (!Prologue(t.area, t.penWidth, t.colour))
        return 0;
    if (!x || !y)
        return 1;
    if (!GetOutputDC())
        return PollAborted() ? 0 : 1;
    const int h = t.penWidth / 2;
    const XyFrame frame = MakeXyFrame(kind == 0 ? h : 3 * h, kind == 0);
    XyOutput out(*this, frame, t.colour, h);
    // Top-down lines as the output's logical ones, as DrawLine draws them.
    struct Shape {
        CGraphPlotter& p;
        XyOutput& out;
        void Line(int x1, int y1, int x2, int y2) {
            out.Line(p.RotatePoint(x1, p.FlipY(y1)), p.RotatePoint(x2, p.FlipY(y2)));
        }
        void Dot(POINT centre) { out.Dot(centre); }
    } shape{*this, out};
    for (std::int64_t i = 0; i < t.count; ++i) {
        if (PollAborted())
            return 0;
        MarkerShape(shape, x(context, t.firstX + i), y(context, t.firstY + i), kind, t.penWidth);
    }
    out.Finish();
    return 1;
}

void CGraphPlotter::DrawMarker(double x, double y, int kind, int penWidth, COLORREF colour) {
    struct Direct {
        CGraphPlotter& p;
        int half;
        COLORREF colour;
        void Line(int x1, int y1, int x2, int y2) { p.DrawLine(x1, y1, x2, y2); }
        void Dot(POINT c) {
            p.FillRect(RECT{c.x - half, c.y - half, c.x + half, c.y + half}, colour);
        }
    } direct{*this, penWidth / 2, colour};
    MarkerShape(direct, x, y, kind, penWidth);
}
