// Traces, grids, X-Y curves and aborts of CGraphPlotter on a 2540-dpi recording printer,
// and the scale and time texts.
#include "print/plot/GaugePlotter.h"

#include <cmath>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "platform/gdi/CRecordingDC.h"
#include "platform/gdi/GdiTestUtil.h"

namespace {

struct Recorder {
    CRecordingDC dc;
    CGaugePlotter plotter;
    explicit Recorder() {
        EnsureGuiApp();
        dc.SetPrinter(2540, 21000, 29700);
        Attach();
    }
    void Attach() {
        plotter.Attach(&dc, nullptr);
        plotter.SetArea(RECT{0, 0, 21000, 29700});
        dc.ClearCalls();
    }
    std::vector<CPoint> Points(DcOp op) const {
        std::vector<CPoint> out;
        for (const CDcCall& c : dc.CallsOf(op))
            out.emplace_back(c.args[0], c.args[1]);
        return out;
    }
    // The lines drawn, from move-and-line calls and from polylines, in order.
    std::vector<std::pair<CPoint, CPoint>> Segments() const {
        std::vector<std::pair<CPoint, CPoint>> out;
        CPoint at;
        for (const CDcCall& c : dc.Calls()) {
            if (c.depth > 0)
                continue;
            if (c.op == DcOp::MoveTo)
                at = CPoint(c.args[0], c.args[1]);
            if (c.op == DcOp::LineTo) {
                out.push_back({at, CPoint(c.args[0], c.args[1])});
                at = out.back().second;
            }
            if (c.op == DcOp::Polyline)
                for (size_t k = 2; k + 1 < c.args.size(); k += 2)
                    out.push_back({CPoint(c.args[k - 2], c.args[k - 1]), CPoint(c.args[k], c.args[k + 1])});
        }
        return out;
    }
    std::vector<CPoint> Ends() const {
        std::vector<CPoint> out;
        for (const auto& s : Segments())
            out.push_back(s.second);
        return out;
    }
};

PlotArea Area(int w, int h, double x0, double x1, double y0, double y1) {
    PlotArea a;
    a.left = 1000, a.top = 1000, a.right = 1000 + w, a.bottom = 1000 + h;
    a.x0 = x0, a.x1 = x1, a.y0 = y0, a.y1 = y1;
    return a;
}

double Alternate(void*, std::int64_t i) { return i % 2 ? 0.5 : -0.5; }
double FarAbove(void*, std::int64_t) { return 100.0; }

} // namespace

TEST(GraphPlotter, TraceEndsAreInterpolatedAtTheEdges) {
    Recorder r;
    PlotTrace t;
    t.area = Area(9000, 2000, 0.5, 9.5, -1, 1);
    t.origin = 0, t.step = 1, t.end = 100;
    ASSERT_EQ(r.plotter.DrawTrace(t, Alternate, nullptr, nullptr), 1);
    const auto segments = r.Segments();
    ASSERT_EQ(segments.size(), 10u);
    EXPECT_EQ(segments.front().first, r.plotter.WorldToPlot(0.5, 0.0));  // halfway between -0.5 and 0.5
    EXPECT_EQ(segments.back().second, r.plotter.WorldToPlot(9.5, 0.0));
    // The segments go out as one polyline with the pixel its end leaves out.
    EXPECT_EQ(r.dc.CountOf(DcOp::Polyline), 1);
    EXPECT_EQ(r.dc.CountOf(DcOp::LineTo), 0);
    EXPECT_EQ(r.Points(DcOp::SetPixel), std::vector<CPoint>{segments.back().second});
    // A segment whose far end lies beyond the record's end stops the trace.
    r.Attach();
    t.end = 4;
    r.plotter.DrawTrace(t, Alternate, nullptr, nullptr);
    EXPECT_EQ(r.Ends().back().x, r.plotter.WorldToPlot(4, 0).x);
}

TEST(GraphPlotter, ValuesFarAboveRunAlongTheTopEdge) {
    Recorder r;
    PlotTrace t;
    t.area = Area(9000, 2000, 0, 9, -1, 1);
    t.origin = 0, t.step = 1, t.end = 100;
    ASSERT_EQ(r.plotter.DrawTrace(t, FarAbove, nullptr, nullptr), 1);
    const int top = r.plotter.WorldToPlot(0, 1).y;
    for (const CPoint& p : r.Ends())
        EXPECT_EQ(p.y, top);
    EXPECT_EQ(r.Ends().size(), 9u);
}

TEST(GraphPlotter, WholeIndicesAndGridLinesBesideTheFrame) {
    EXPECT_EQ(WholeIndexCeil(3.0000000000001), 3);
    EXPECT_EQ(WholeIndexFloor(-3.0000000000001), -3);
    EXPECT_EQ(WholeIndexCeil(3.1), 4);
    EXPECT_EQ(WholeIndexFloor(-3.1), -4);
    EXPECT_EQ(WholeIndexCeil(-0.5), 0);
    Recorder r;
    PlotGrid g;
    g.area = Area(10000, 2000, 0, 10, -1, 1);
    g.xStep = 1, g.yStep = 0.5;
    g.xOrigin = 0.0000000000001;  // lines 0 and 10 still fall on the frame
    ASSERT_EQ(r.plotter.DrawFrameAndGrid(g), 1);
    EXPECT_EQ(r.dc.CountOf(DcOp::LineTo), 4 + 9 + 3);
}

namespace {
double XSample(void*, std::int64_t i) { return static_cast<double>(i); }
double YSample(void*, std::int64_t i) { return static_cast<double>(i % 2); }
bool BreakAt3(void*, std::int64_t i) { return i == 3; }
unsigned LowHighHigh(void*, std::int64_t i) { return i >= 1 ? 1u : 0u; }
void Disjoint(void*, std::int64_t first, std::int64_t, double* mn, double* mx) {
    *mn = first % 2 ? -0.6 : 0.5;
    *mx = first % 2 ? -0.5 : 0.6;
}
} // namespace

TEST(GraphPlotter, XyBreaksAndOneAbortStopsOneDrawing) {
    Recorder r;
    PlotXyTrace t;
    t.area = Area(5000, 5000, 0, 5, -1, 2);
    t.firstX = t.firstY = 0;
    t.count = 5;
    ASSERT_EQ(r.plotter.DrawGraph(t, XSample, YSample, BreakAt3, nullptr), 1);
    EXPECT_EQ(r.Segments().size(), 3u);  // 0-1, 1-2, 3-4: nothing joins 2 to 3
    EXPECT_EQ(r.dc.CountOf(DcOp::Polyline), 2);  // the break ends the first polyline
    EXPECT_EQ(r.dc.CountOf(DcOp::SetPixel), 2);

    r.plotter.Abort();
    EXPECT_EQ(r.plotter.DrawGraph(t, XSample, YSample, nullptr, nullptr), 0);
    EXPECT_EQ(r.plotter.IsAborted(), 2);
    r.Attach();
    EXPECT_EQ(r.plotter.DrawGraph(t, XSample, YSample, nullptr, nullptr), 1);  // the event reset itself
    EXPECT_EQ(r.Segments().size(), 4u);
}

namespace {
// Noise that sends every pair far across the graph, and three rounds of a circle.
double Noise(std::int64_t k) {
    std::uint32_t v = static_cast<std::uint32_t>(k) * 2654435761u + 0x9E3779B9u;
    v ^= v >> 15;
    v *= 2246822519u;
    v ^= v >> 13;
    return v / 2147483648.0 - 1.0;
}
double NoiseX(void*, std::int64_t i) { return Noise(2 * i); }
double NoiseY(void*, std::int64_t i) { return Noise(2 * i + 1); }
constexpr std::int64_t kCirclePairs = 1000000;
double CircleX(void*, std::int64_t i) { return 0.9 * std::sin(6 * M_PI * i / kCirclePairs); }
double CircleY(void*, std::int64_t i) { return 0.9 * std::cos(6 * M_PI * i / kCirclePairs); }

// What a drawing costs the page: the points of its lines and the rectangles it fills.
std::size_t PageCost(const CRecordingDC& dc) {
    std::size_t n = 0;
    for (const CDcCall& c : dc.Calls()) {
        if (c.depth > 0)
            continue;
        if (c.op == DcOp::Polyline)
            n += c.args.size() / 2;
        else if (c.op == DcOp::MoveTo || c.op == DcOp::LineTo || c.op == DcOp::SetPixel ||
                 c.op == DcOp::FillRect || c.op == DcOp::FillSolidRect)
            ++n;
    }
    return n;
}

// A 2000 x 2000-pixel graph (at 2540 dpi a page unit is a device pixel) and a 0.3-mm pen.
PlotXyTrace XyTrace(std::int64_t pairs) {
    PlotXyTrace t;
    t.area = Area(2000, 2000, -1, 1, -1, 1);
    t.firstX = t.firstY = 0;
    t.count = pairs;
    t.penWidth = 30;
    t.colour = RGB(0, 0, 255);
    return t;
}
} // namespace

// An X-Y curve and its markers cost the page what their picture holds, not what their pairs
// do: four times the pairs of noise draw no more, and far fewer calls than the graph has
// pixels.
TEST(GraphPlotter, XyNoiseCostsThePageWhatItsPictureHolds) {
    for (int kind : {-1, 0, 1}) { // the line, dots, crosses
        SCOPED_TRACE(kind);
        std::size_t cost[2] = {};
        for (int k = 0; k < 2; ++k) {
            Recorder r;
            const PlotXyTrace t = XyTrace(k == 0 ? 40000 : 160000);
            ASSERT_EQ(kind < 0 ? r.plotter.DrawGraph(t, NoiseX, NoiseY, nullptr, nullptr)
                               : r.plotter.DrawGraphMarkers(t, kind, NoiseX, NoiseY, nullptr),
                      1);
            cost[k] = PageCost(r.dc);
            EXPECT_GT(cost[k], 0u);
            EXPECT_LT(cost[k], 2000u * 2000u / 50);
        }
        EXPECT_LT(cost[1], 2 * cost[0]);
    }
}

// A slow curve that goes round the same figure again and again stays the path of its
// distinct lines: every line between two of its points, each once.
TEST(GraphPlotter, XyCircleOfManyRoundsStaysThePathOfOneRound) {
    Recorder r;
    ASSERT_EQ(r.plotter.DrawGraph(XyTrace(kCirclePairs), CircleX, CircleY, nullptr, nullptr), 1);
    EXPECT_EQ(r.dc.CountOf(DcOp::FillRect) + r.dc.CountOf(DcOp::FillSolidRect), 0);
    std::set<std::pair<std::pair<long, long>, std::pair<long, long>>> expected, drawn;
    CPoint previous = r.plotter.WorldToPlot(CircleX(nullptr, 0), CircleY(nullptr, 0));
    for (std::int64_t i = 1; i < kCirclePairs; ++i) {
        const CPoint p = r.plotter.WorldToPlot(CircleX(nullptr, i), CircleY(nullptr, i));
        if (p != previous)
            expected.insert({{previous.x, previous.y}, {p.x, p.y}});
        previous = p;
    }
    for (const auto& [a, b] : r.Segments())
        if (a != b)
            drawn.insert({{a.x, a.y}, {b.x, b.y}});
    EXPECT_EQ(drawn, expected);
    // One round of 0.9 x 1000 pixels' radius is some 5,700 pixels long.
    EXPECT_GT(expected.size(), 3000u);
    EXPECT_LT(PageCost(r.dc), 3 * expected.size());
}

TEST(GraphPlotter, LogicTraceEndingHighHasNoEdgeAtTheRightEdge) {
    Recorder r;
    PlotLogicTrace t;
    t.area = Area(2500, 1000, 0, 2.5, 0, 1);
    t.origin = 0, t.step = 1, t.end = 100;
    t.lowY = 800, t.levelHeight = 400, t.highExtra = 20, t.penWidth = 10;
    ASSERT_EQ(r.plotter.DrawLogicTrace(t, LowHighHigh, nullptr, nullptr), 1);
    // Segments: low 0-1 with an edge at 1, high 1-2, high 2-2.5; no edge at 2.5. The low
    // line and its edge share a pen and join; the high pen starts a polyline of its own.
    const auto lines = r.Ends();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(r.dc.CountOf(DcOp::Polyline), 2);
    const int x1 = r.plotter.WorldToPlot(2.5, 0).x;
    EXPECT_EQ(lines.back().x, x1);
    EXPECT_EQ(lines.back().y, r.plotter.FlipY(800 - 400 + 10));
    int edgesAtEnd = 0;
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        edgesAtEnd += lines[i].x == x1;
    EXPECT_EQ(edgesAtEnd, 0);
}

TEST(GraphPlotter, NeighbouringColumnsTouch) {
    Recorder r;
    PlotTrace t;
    t.area = Area(200, 2000, 0, 1000, -1, 1);  // 201 device columns for 1000 samples
    t.origin = 0, t.step = 1, t.end = 1000;
    ASSERT_EQ(r.plotter.DrawTraceRange(t, Disjoint, nullptr), 1);
    std::map<long, std::pair<long, long>> spans;  // device x -> y span of the column
    const auto calls = r.dc.Calls();
    auto column = [&](long x, long y1, long y2) { spans[x] = {std::min(y1, y2), std::max(y1, y2)}; };
    for (size_t i = 0; i < calls.size(); ++i) {
        // A column is a line, or a pair of points of the zig-zag polyline that joins columns.
        if (calls[i].op == DcOp::Polyline) {
            const auto& a = calls[i].args;
            for (size_t k = 0; k + 3 < a.size(); k += 4) {
                EXPECT_EQ(a[k], a[k + 2]);
                column(a[k], a[k + 1], a[k + 3]);
            }
        } else if (i + 1 < calls.size() && calls[i].op == DcOp::MoveTo && calls[i + 1].op == DcOp::LineTo) {
            column(calls[i].args[0], calls[i].args[1], calls[i + 1].args[1]);
        }
    }
    ASSERT_GT(spans.size(), 100u);
    auto previous = spans.begin();
    for (auto it = std::next(spans.begin()); it != spans.end(); previous = it++)
        EXPECT_LE(std::max(it->second.first, previous->second.first), std::min(it->second.second, previous->second.second))
            << "columns " << previous->first << " and " << it->first;
}

TEST(PlotFormat, ScalesAndTimeTexts) {
    SiLabelScale s = FormatSiValue9f({-0.002, 0.008}, "V", false);
    EXPECT_EQ(s.prefix, CString("m"));
    EXPECT_EQ(s.factor, 1000.0);
    EXPECT_EQ(FormatScaledValue(s, -0.002), CString("-2"));
    EXPECT_EQ(FormatScaledValue(s, 0.008), CString("8"));
    EXPECT_EQ(s.unitText, CString("[mV]"));
    s = FormatSiValue9f({0, 1000}, "V", false);
    EXPECT_EQ(s.prefix, CString("k"));
    EXPECT_EQ(FormatScaledValue(s, 1000), CString("1"));
    EXPECT_EQ(FormatSiValue9f({0, 0}, "V", false).prefix, CString("a"));
    EXPECT_EQ(FormatSiValue9f({0, 2.5}, "", false).decimals, 2);
    EXPECT_EQ(FormatExpValue(0.000125), CString("+1.2500E-04"));

    struct Span {
        double seconds;
        const char* text;
    } spans[] = {{86400 + 3600 + 60 + 1.5, "1d1h1m1s500ms"}, {0.25, "250ms"}, {-3, "-3s"}, {0, "0s"},
                 {0.0000125, "12.5us"}, {59.99999999999, "1m0s"}, {59.9999999, "59s999.9999ms"}, {3600, "1h0m0s"}};
    for (const Span& c : spans) {
        CString text;
        CGaugePlotter::FormatTimeValueText(text, c.seconds);
        EXPECT_EQ(text, CString(c.text)) << c.seconds;
    }
    GaugeTextFormat f;
    f.flags = kTimeDate;
    f.baseDate = COleDateTime(2024, 2, 29, 0, 0, 0);
    CString text;
    FormatTimeGaugeText(text, f, 3661);
    EXPECT_EQ(text, CString("2024-02-29 01:01:01"));
    f.flags = kTimeSeconds;
    FormatTimeGaugeText(text, f, 2.5);
    EXPECT_EQ(text, CString("2s500ms"));
    f.flags = kTimeDivisions;
    f.secondsPerDivision = 0.1;
    FormatTimeGaugeText(text, f, 0.25);
    EXPECT_EQ(text, CString("2.5DIV"));
    f.flags = 0;
    f.secondsPerPoint = 0.001;
    FormatTimeGaugeText(text, f, 0.5);
    EXPECT_EQ(text, CString("500point"));
}

TEST(GaugePlotter, SharedColumnLabelsOnlyTheLastChannelWhenTwoLinesFit) {
    Recorder r;
    PlotGauge g;
    g.area = Area(5000, 0, 0, 10, -1, 1);
    g.flags = kAxisLeft;
    g.subdivisions = 5;
    g.gap = 100, g.tickLength = 200, g.spacing1 = 100, g.spacing2 = 2000, g.spacing3 = 500;
    g.shareCount = 2;
    LOGFONT lf{};
    std::strcpy(lf.lfFaceName, "Times New Roman");
    g.font = lf;
    g.fontSize = 60;
    const int lh = r.plotter.LabelHeight(60);
    g.area.bottom = g.area.top + 2 * lh + lh / 2;  // room for two lines
    g.sharePosition = 0;
    ASSERT_EQ(r.plotter.DrawGauges(g), 1);
    EXPECT_EQ(r.dc.CountOf(DcOp::ExtTextOut), 0);
    g.sharePosition = 1;
    ASSERT_EQ(r.plotter.DrawGauges(g), 1);
    EXPECT_GT(r.dc.CountOf(DcOp::ExtTextOut), 0);
}
