// The X-Y plotting on plain values: segment clipping, markers, the trace loop's range,
// styles and pen-change positions, and the skip of pairs on one pixel.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "UiTestSupport.h"
#include "common/ByteOrder.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/CRecordingDC.h"
#include "views/xy/XySynthesis.h"

using namespace lm::xy;

namespace {

XyGraphGeometry Graph() {
    XyGraphGeometry g;
    g.left = 10, g.top = 10, g.right = 111, g.bottom = 111;
    g.originX = g.scaleX = 50;
    g.originY = g.scaleY = 50;
    return g;
}

// The move and line calls as "M(x,y)" and "L(x,y)".
std::string Path(const CRecordingDC& dc) {
    std::string s;
    for (const CDcCall& c : dc.Calls()) {
        if (c.op == DcOp::MoveTo) s += "M(" + std::to_string(c.args[0]) + "," + std::to_string(c.args[1]) + ")";
        if (c.op == DcOp::LineTo) s += "L(" + std::to_string(c.args[0]) + "," + std::to_string(c.args[1]) + ")";
        if (c.op == DcOp::SetPixel) s += "P(" + std::to_string(c.args[0]) + "," + std::to_string(c.args[1]) + ")";
    }
    return s;
}

// Two 16-bit big-endian channels interleaved in frames of 4 bytes.
struct Pairs {
    std::vector<std::uint8_t> bytes;
    XyChannel x, y;
    explicit Pairs(const std::vector<std::pair<int, int>>& values, double gain = 1.0 / 32768.0) {
        for (auto [a, b] : values) {
            std::uint8_t w[4];
            PutBE16(w, static_cast<std::uint16_t>(a));
            PutBE16(w + 2, static_cast<std::uint16_t>(b));
            bytes.insert(bytes.end(), w, w + 4);
        }
        for (XyChannel* c : {&x, &y}) {
            c->kind = kReadA16;
            c->stride = 4;
            c->gain = gain;
        }
        x.base = bytes.data();
        y.base = bytes.data() + 2;
        x.available = static_cast<std::int64_t>(bytes.size());
        y.available = x.available - 2;
    }
};

// The line segments drawn: single lines and the pieces of polylines.
int Segments(const CRecordingDC& dc) {
    int n = dc.CountOf(DcOp::LineTo);
    for (const CDcCall& c : dc.CallsOf(DcOp::Polyline)) n += static_cast<int>(c.args.size() / 2) - 1;
    return n;
}

XyTraceParams Params(int style, std::int64_t first, std::int64_t last) {
    XyTraceParams p;
    p.graph = Graph();
    p.style = style;
    p.colour = 0x00FF00;
    p.first = first;
    p.last = last;
    return p;
}

}  // namespace

TEST(XyClippedSegment, PiecesRunAlongTheEdgesAndFarPointsDoNotOverflow) {
    struct Case {
        const char* name;
        std::int64_t x, y, px, py;
        const char* path;
    };
    // Limit: left 8, top 8, right 112, bottom 112.
    const Case cases[] = {
        {"inside", 50, 60, 20, 20, "M(20,20)L(50,60)P(50,60)"},
        {"vertical over the top", 50, 50, 50, -100, "M(50,8)L(50,50)P(50,50)"},
        {"vertical left of the graph, both above", 0, -5, 0, -50, ""},
        {"vertical left of the graph, crossing", 0, 50, 0, -50, "M(8,8)L(8,50)P(8,50)"},
        {"horizontal past the right", 500, 50, 50, 50, "M(50,50)L(112,50)P(112,50)"},
        {"sloped through two edges", 200, 150, 0, 50, "M(8,54)L(8,54)"},
        {"far-off diagonal", 2000000000000LL, 2000000000000LL, -2000000000000LL, -2000000000000LL,
         "M(8,8)L(112,112)P(112,112)"},
        {"one point inside", 30, 30, 30, 30, "P(30,30)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRecordingDC dc;
        DrawClippedSegment(&dc, c.x, c.y, c.px, c.py, Graph(), 0xFF, true);
        if (std::string(c.name) == "sloped through two edges") {
            // Enters at the left edge, leaves through the bottom, runs along it to the corner.
            const std::string path = Path(dc);
            EXPECT_EQ(path.rfind("M(8,", 0), 0u) << path;
            EXPECT_NE(path.find("L(112,112)"), std::string::npos) << path;
            continue;
        }
        EXPECT_EQ(Path(dc), c.path);
    }
}

TEST(XyMarkers, TheEightShapesWithExtensionOneAndZero) {
    struct Case {
        int marker, s;
        const char* path;
    };
    const Case cases[] = {
        {1, 1, "M(49,49)L(52,52)M(49,51)L(52,48)"},
        {1, 0, "M(49,49)L(51,51)M(49,51)L(51,49)"},
        {2, 1, "M(49,50)L(52,50)M(50,49)L(50,52)"},
        {5, 1, "M(50,49)L(50,52)"},
        {6, 0, "M(49,50)L(51,50)"},
        {7, 1, "M(49,49)L(52,52)"},
        {8, 1, "M(49,51)L(52,48)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marker * 10 + c.s);
        CRecordingDC dc;
        DrawXyMarker(&dc, c.marker, 50, 50, c.s);
        EXPECT_EQ(Path(dc), c.path);
    }
    CRecordingDC square, diamond;
    DrawXyMarker(&square, 3, 50, 50, 1);
    DrawXyMarker(&diamond, 4, 50, 50, 1);
    ASSERT_EQ(square.CountOf(DcOp::Polyline), 1);
    ASSERT_EQ(diamond.CountOf(DcOp::Polyline), 1);
    EXPECT_EQ(square.CallsOf(DcOp::Polyline)[0].args.size(), 12u);
    EXPECT_EQ(diamond.CallsOf(DcOp::Polyline)[0].args.size(), 10u);
}

TEST(XyTrace, RangeStylesAndDotsInsideTheGraph) {
    // With a gain of 1/16384, 16384 reaches the graph's edge: 0 maps to the centre (60, 60).
    Pairs outside({{0, 0}, {16384, 0}, {32767, 32767}, {-32768, 0}, {0, 16384}}, 1.0 / 16384.0);
    Pairs inside({{0, 0}, {8000, 0}, {8000, 8000}, {0, 8000}, {-8000, -8000}}, 1.0 / 16384.0);
    struct Case {
        const char* name;
        Pairs* data;
        int style;
        std::int64_t first, last;
        int pixels, lines;
    };
    const Case cases[] = {
        {"dots: inside only", &outside, 0, 0, 4, 3, 0},
        {"start equals end", &outside, 0, 1, 1, 1, 0},
        {"start above end", &inside, 1, 3, 1, 0, 0},
        {"style 10 draws nothing", &inside, 10, 0, 4, 0, 0},
        {"line: the first point, then a segment per pair", &inside, 1, 0, 4, 5, 4},
        {"end past the samples is cut", &inside, 1, 3, 99, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRecordingDC dc;
        DrawXyTrace(&dc, c.data->x, c.data->y, Params(c.style, c.first, c.last));
        EXPECT_EQ(dc.CountOf(DcOp::SetPixel), c.pixels);
        EXPECT_EQ(Segments(dc), c.lines);
    }
}

TEST(XyTrace, PenPositionsBreakTheLineAndCycleThePens) {
    std::vector<std::pair<int, int>> v;
    for (int i = 0; i < 8; ++i) v.push_back({i * 1000, -i * 1000});
    Pairs d(v);
    const std::int64_t positions[] = {-1, 3, 6};
    CPen pens[32];
    COLORREF colours[32];
    for (int k = 0; k < 32; ++k) {
        colours[k] = static_cast<COLORREF>(k + 1);
        pens[k].CreatePen(PS_SOLID, 1, colours[k]);
    }
    XyTraceParams p = Params(1, 0, 7);
    p.penPositions = positions;
    p.penCount = 3;
    {
        CRecordingDC dc;
        DrawXyTrace(&dc, d.x, d.y, p);
        // Eight points: the first a dot, two positions single pixels, five segments.
        EXPECT_EQ(Segments(dc), 5);
        const auto px = dc.CallsOf(DcOp::SetPixel);
        ASSERT_GE(px.size(), 2u);
    }
    p.penPens = pens;
    p.penColours = colours;
    p.penOffset = 5;
    CRecordingDC dc;
    DrawXyTrace(&dc, d.x, d.y, p);
    // The entry before the range advances the counter once: pen 5 + 1, then 7 and 8.
    std::vector<long> selected;
    for (const CDcCall& c : dc.CallsOf(DcOp::SelectPen)) selected.push_back(c.args.empty() ? -1 : c.args.back());
    ASSERT_GE(selected.size(), 3u);
    EXPECT_EQ(selected[0], static_cast<long>(colours[6]));
    EXPECT_EQ(selected[1], static_cast<long>(colours[7]));
    EXPECT_EQ(selected[2], static_cast<long>(colours[8]));
}

TEST(XyTrace, PairsOnOnePixelPlottedOnceGiveTheSamePicture) {
    EnsureApplication();
    // A hostile density: 40000 pairs wandering over a few pixels, pen positions among them.
    std::vector<std::pair<int, int>> v;
    for (int i = 0; i < 40000; ++i)
        v.push_back({static_cast<int>(20000 * std::sin(i / 3000.0)) + (i % 7) * 3, static_cast<int>(15000 * std::cos(i / 2000.0))});
    Pairs d(v);
    std::vector<std::int64_t> positions;
    for (int i = 500; i < 40000; i += 4999) positions.push_back(i);
    CPen pens[32];
    COLORREF colours[32];
    for (int k = 0; k < 32; ++k) {
        colours[k] = RGB(k * 8, 255 - k * 8, 128);
        pens[k].CreatePen(PS_SOLID, 2, colours[k]);
    }
    CPen tracePen(PS_SOLID, 1, RGB(255, 255, 0));
    for (int style : {0, 1, 3, 5}) {
        SCOPED_TRACE(style);
        QImage pictures[2];
        std::int64_t reads[2] = {};
        for (int skip = 0; skip < 2; ++skip) {
            CDC dc;
            dc.CreateCompatibleDC(nullptr);
            CBitmap bmp;
            bmp.CreateCompatibleBitmap(&dc, 130, 130);
            CBitmap* old = dc.SelectObject(&bmp);
            const RECT all{0, 0, 130, 130};
            dc.FillSolidRect(&all, 0);
            XyTraceParams p = Params(style, 0, 39999);
            p.pen = &tracePen;
            p.colour = RGB(255, 255, 0);
            p.penPositions = positions.data();
            p.penCount = static_cast<int>(positions.size());
            p.penPens = pens;
            p.penColours = colours;
            p.skipSamePixel = skip != 0;
            int polls = 0;
            p.poll = [&polls] { return ++polls < 0; };
            reads[skip] = DrawXyTrace(&dc, d.x, d.y, p);
            pictures[skip] = dc.GetRasterImage()->copy();
            dc.SelectObject(old);
            // Every pair is read and counted, skipped or not.
            EXPECT_EQ(polls, 39);
        }
        EXPECT_EQ(reads[0], reads[1]);
        EXPECT_TRUE(pictures[0] == pictures[1]);
    }
}

TEST(XyReaders, ReadsStopAtTheMappingsEnd) {
    std::vector<std::uint8_t> bytes(40, 0);
    struct Case {
        XyReadKind kind;
        std::int64_t offset, stride, expect;
    };
    const Case cases[] = {
        {kReadA16, 0, 4, 9},        // the word at 36..37
        {kReadA16, 38, 4, 0},       // one word left after the offset
        {kReadB32, 2, 4, 8},        // 34..37 fits, 38..41 does not
        {kReadFloat, 36, 4, 0},
        {kReadB32Split, 0, 4, 9},   // frames 8 (even) and 9: 36..37 is the last low half
        {kReadB32Split, 0, 8, 3},   // even frame 2 at 16, odd 3 at 24; frame 4 needs 40..41
        {kReadB16BE, 40, 4, -1},    // an offset past the frame's end reads nothing
        {kReadNone, 0, 4, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind) * 1000 + c.offset);
        XyChannel ch;
        ch.kind = c.kind;
        ch.base = bytes.data() + std::min<std::int64_t>(c.offset, 40);
        ch.available = 40 - c.offset;
        ch.stride = c.stride;
        EXPECT_EQ(XyLastSafeIndex(ch), c.expect);
    }
}

namespace {

// Noisy pairs: mostly repeats on one pixel, short moves of a pixel or two, now
// and then a jump anywhere (about a quarter of the range lies beyond the graph's edges at a
// gain of 1/24000), so the lines leave most of the graph free and a wrong pixel shows.
std::vector<std::pair<int, int>> NoisyPairs(int count, std::uint32_t seed) {
    std::vector<std::pair<int, int>> v;
    int x = 0, y = 0;
    for (int i = 0; i < count; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const int kind = static_cast<int>(seed >> 20);
        seed = seed * 1664525u + 1013904223u;
        const int a = static_cast<std::int16_t>(seed >> 16);
        seed = seed * 1664525u + 1013904223u;
        const int b = static_cast<std::int16_t>(seed >> 16);
        if (kind < 2) x = a, y = b;
        else if (kind < 120) x = std::clamp(x + a / 128, -32768, 32767), y = std::clamp(y + b / 128, -32768, 32767);
        v.push_back({x, y});
    }
    return v;
}

XyGraphGeometry GraphAt(int left, int top, int width, int height) {
    XyGraphGeometry g;
    g.left = left, g.top = top, g.right = left + width, g.bottom = top + height;
    g.originX = g.scaleX = width / 2;
    g.originY = g.scaleY = height / 2;
    return g;
}

// The trace drawn by one of the two paths into a fresh raster context, clipped as the view
// clips it (the graph widened by 2) or not at all.
QImage Picture(bool byCalls, const Pairs& d, XyTraceParams p, bool clipped, std::int64_t* read) {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&dc, 400, 220);
    CBitmap* old = dc.SelectObject(&bmp);
    const RECT all{0, 0, 400, 220};
    dc.FillSolidRect(&all, RGB(20, 30, 40));
    if (clipped) {
        const RECT clip{p.graph.left - 2, p.graph.top - 2, p.graph.right + 2, p.graph.bottom + 2};
        dc.IntersectClipRect(&clip);
    }
    CPen* oldPen = p.pen ? dc.SelectObject(p.pen) : nullptr;
    *read = byCalls ? DrawXyTraceByCalls(&dc, d.x, d.y, p) : DrawXyTrace(&dc, d.x, d.y, p);
    QImage image = dc.GetRasterImage()->copy();
    if (oldPen) dc.SelectObject(oldPen);
    dc.SelectObject(old);
    return image;
}

// The covered plot and the plot by calls read the same pairs and set the same pixels; a
// differing picture is saved for a look.
void ExpectCoveredAsByCalls(const Pairs& d, const XyTraceParams& p, bool clipped,
                            const std::string& name) {
    std::int64_t readByCalls = 0, readCovered = 0;
    const QImage expected = Picture(true, d, p, clipped, &readByCalls);
    const QImage covered = Picture(false, d, p, clipped, &readCovered);
    EXPECT_EQ(readCovered, readByCalls);
    if (expected == covered)
        return;
    int differ = 0;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            differ += expected.pixel(x, y) != covered.pixel(x, y);
    ADD_FAILURE() << differ << " pixels differ";
    covered.save(QString::fromStdString(std::string(TestOutputDir()) + "/" + name + ".png"));
    expected.save(
        QString::fromStdString(std::string(TestOutputDir()) + "/" + name + "_expected.png"));
}

}  // namespace

// The covered plot (split over threads) against the plot by calls, pair by pair in order:
// every style and line width, two graph shapes, pen-break positions, the skip of repeats
// off and on, ranges that start inside the samples; a random walk long enough for a thread
// per core, and a few long jumps split over many threads, so that each piece starts with a
// line from the pair before it.
TEST(XyTrace, CoveredPlotHasThePixelsOfThePlotByCalls) {
    EnsureApplication();
    const Pairs walk(NoisyPairs(300000, 7), 1.0 / 24000.0);
    const Pairs shortWalk(NoisyPairs(140000, 11), 1.0 / 24000.0);
    std::vector<std::pair<int, int>> far;
    std::uint32_t seed = 5;
    for (int i = 0; i < 60; ++i) {
        seed = seed * 1664525u + 1013904223u;
        far.push_back({static_cast<std::int16_t>(seed >> 16), static_cast<std::int16_t>(seed)});
    }
    const Pairs jumps(far, 1.0 / 24000.0);
    const std::int64_t positions[] = {5, 70001, 70002, 200000};
    struct Case {
        int style, width;
        XyGraphGeometry graph;
        bool clipped, skip, breaks;
        std::int64_t first;
        const Pairs* pairs;
        int threads;
    };
    const XyGraphGeometry square = GraphAt(10, 10, 101, 101), wide = GraphAt(37, 21, 340, 171);
    const Case cases[] = {
        {1, 1, square, true, true, false, 0, &walk, 0},     {1, 1, wide, false, false, true, 3, &walk, 0},
        {1, 1, wide, true, true, true, 1001, &walk, 0},     {1, 2, square, true, true, false, 0, &shortWalk, 0},
        {1, 3, wide, true, false, true, 17, &shortWalk, 0}, {1, 4, square, false, true, false, 0, &shortWalk, 0},
        {1, 5, wide, true, true, false, 2, &shortWalk, 0},  {0, 1, square, true, true, true, 0, &walk, 0},
        {0, 1, wide, false, false, false, 9, &walk, 0},     {2, 1, wide, true, true, false, 0, &walk, 0},
        {3, 1, square, true, false, true, 4, &walk, 0},     {4, 1, wide, false, true, false, 0, &walk, 0},
        {5, 1, square, true, true, false, 1, &walk, 0},     {9, 1, wide, true, true, true, 0, &walk, 0},
        {1, 1, wide, true, true, false, 0, &jumps, 7},      {1, 1, square, false, true, true, 1, &jumps, 13},
        {1, 3, wide, true, true, false, 0, &jumps, 5},
    };
    int polls = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " width " << c.width << " graph "
                                        << c.graph.right - c.graph.left << " first " << c.first);
        const Pairs& d = *c.pairs;
        CPen pen(PS_SOLID, c.width, RGB(250, 200, 10));
        XyTraceParams p;
        p.graph = c.graph;
        p.style = c.style;
        p.colour = RGB(250, 200, 10);
        p.pen = &pen;
        p.first = c.first;
        p.last = static_cast<std::int64_t>(d.bytes.size() / 4) - 1;
        p.skipSamePixel = c.skip;
        if (c.breaks) {
            p.penPositions = positions;
            p.penCount = 4;
        }
        p.poll = [&polls] { return ++polls < 0; };
        p.threads = c.threads;
        ExpectCoveredAsByCalls(d, p, c.clipped,
                               "xy_covered_" + std::to_string(c.style) + "_" +
                                   std::to_string(c.width));
    }
    EXPECT_GT(polls, 0);
}

namespace {

// Long jumps that cover the left part of the graph many times over (with the parts beyond
// its left, top and bottom edges clamped onto them), now and then a jump anywhere, so that
// lines run from covered tiles into sparse ones; as generated (0), reversed (1), shuffled (2)
// or from the centre outwards (3).
std::vector<std::pair<int, int>> SaturatingPairs(int count, std::uint32_t seed, int order) {
    std::vector<std::pair<int, int>> v;
    for (int i = 0; i < count; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const int a = static_cast<std::int16_t>(seed >> 16);
        seed = seed * 1664525u + 1013904223u;
        const int b = static_cast<std::int16_t>(seed >> 16);
        if (i % 1499 == 0)
            v.push_back({a, b});
        else
            v.push_back({-32768 + (a + 32768) * 5 / 8, b});
    }
    if (order == 1)
        std::reverse(v.begin(), v.end());
    // Nearest the centre first: the inside is covered before any line runs along an edge.
    if (order == 3)
        std::stable_sort(v.begin(), v.end(), [](auto p, auto q) {
            return std::max(std::abs(p.first), std::abs(p.second)) <
                   std::max(std::abs(q.first), std::abs(q.second));
        });
    if (order == 2)
        for (std::size_t i = v.size() - 1; i > 0; --i) {
            seed = seed * 1664525u + 1013904223u;
            std::swap(v[i], v[(seed >> 8) % (i + 1)]);
        }
    return v;
}

// Lines that cover the quarter right of and above the centre many times over, from the
// pixel next to the centre's row and column on (lo is a pixel's value), then lines that end
// on that row or column from inside the quarter, whose round ends reach out into the empty
// rest.
std::vector<std::pair<int, int>> QuarterPairs(int count, std::uint32_t seed, int lo) {
    std::vector<std::pair<int, int>> v;
    for (int i = 0; i < count; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const int a = lo + static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(32768 - lo));
        seed = seed * 1664525u + 1013904223u;
        const int b = lo + static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(32768 - lo));
        if (i < count * 3 / 4 || i % 2 == 1)
            v.push_back({a, b});
        else
            v.push_back(i % 4 == 0 ? std::pair{0, b} : std::pair{a, 0});
    }
    return v;
}

} // namespace

// Lines over a small graph, enough for most of it to be covered long before the last line:
// the covered plot drops lines that change nothing, and its pixels stay those of the plot by
// calls for every pen, order of the pairs and number of threads.
TEST(XyTrace, CoveredPlotOfASaturatedGraphHasThePixelsOfThePlotByCalls) {
    EnsureApplication();
    struct Case {
        int width, order, threads;
        XyGraphGeometry graph;
    };
    const XyGraphGeometry small = GraphAt(12, 9, 61, 61), flat = GraphAt(30, 40, 151, 47);
    const Case cases[] = {
        {1, 0, 1, small}, {1, 2, 8, flat}, {1, 3, 3, small}, {2, 0, 1, small}, {2, 1, 3, flat},
        {2, 3, 1, flat},  {3, 2, 1, flat}, {3, 0, 5, small}, {3, 3, 2, small}, {4, 1, 1, small},
        {4, 2, 8, flat},  {4, 3, 1, flat}, {5, 0, 3, flat},  {5, 2, 1, small}, {5, 3, 4, small},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "width " << c.width << " order " << c.order << " threads " << c.threads
                     << " graph " << c.graph.right - c.graph.left);
        const Pairs d(SaturatingPairs(24000, 3 + static_cast<std::uint32_t>(c.width), c.order),
                      1.0 / 24000.0);
        CPen pen(PS_SOLID, c.width, RGB(250, 200, 10));
        XyTraceParams p;
        p.graph = c.graph;
        p.style = 1;
        p.colour = RGB(250, 200, 10);
        p.pen = &pen;
        p.first = 0;
        p.last = static_cast<std::int64_t>(d.bytes.size() / 4) - 1;
        p.threads = c.threads;
        ExpectCoveredAsByCalls(
            d, p, true, "xy_saturated_" + std::to_string(c.width) + "_" + std::to_string(c.order));
    }
    // The round ends of lines into a covered quarter, for every pen, with the centre at many
    // offsets from the graph's corner.
    for (int size = 40; size < 72; size += 2)
        for (int width = 2; width <= 5; ++width) {
            SCOPED_TRACE(testing::Message() << "quarter, width " << width << " size " << size);
            const int scale = size / 2;
            const Pairs d(QuarterPairs(4000, static_cast<std::uint32_t>(size * 8 + width),
                                       (24000 + scale - 1) / scale),
                          1.0 / 24000.0);
            CPen pen(PS_SOLID, width, RGB(250, 200, 10));
            XyTraceParams p;
            p.graph = GraphAt(12, 9, size, size + 1);
            p.style = 1;
            p.colour = RGB(250, 200, 10);
            p.pen = &pen;
            p.last = static_cast<std::int64_t>(d.bytes.size() / 4) - 1;
            p.threads = 1 + width % 2;
            ExpectCoveredAsByCalls(
                d, p, true, "xy_quarter_" + std::to_string(size) + "_" + std::to_string(width));
        }
}

namespace {

// What a vector context was given, put down on a raster context of the same size: the
// program's own raster drawing stands for a reader of the metafile.
QImage Rendered(const CRecordingDC& vector, int width, int height, COLORREF background) {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&dc, width, height);
    CBitmap* old = dc.SelectObject(&bmp);
    const RECT all{0, 0, width, height};
    dc.FillSolidRect(&all, background);
    std::vector<std::unique_ptr<CPen>> pens;
    for (const CDcCall& c : vector.Calls()) {
        const auto& a = c.args;
        switch (c.op) {
        case DcOp::SelectPen:
            pens.push_back(std::make_unique<CPen>(static_cast<int>(a[0]), static_cast<int>(a[1]),
                                                  static_cast<COLORREF>(a[2])));
            dc.SelectObject(pens.back().get());
            break;
        case DcOp::MoveTo: dc.MoveTo(static_cast<int>(a[0]), static_cast<int>(a[1])); break;
        case DcOp::LineTo: dc.LineTo(static_cast<int>(a[0]), static_cast<int>(a[1])); break;
        case DcOp::SetPixel:
            dc.SetPixelV(static_cast<int>(a[0]), static_cast<int>(a[1]), static_cast<COLORREF>(a[2]));
            break;
        case DcOp::Polyline: {
            std::vector<POINT> points;
            for (std::size_t i = 0; i + 1 < a.size(); i += 2)
                points.push_back({static_cast<LONG>(a[i]), static_cast<LONG>(a[i + 1])});
            dc.Polyline(points.data(), static_cast<int>(points.size()));
            break;
        }
        case DcOp::FillRect: {
            const RECT r{static_cast<LONG>(a[0]), static_cast<LONG>(a[1]), static_cast<LONG>(a[2]),
                         static_cast<LONG>(a[3])};
            dc.FillSolidRect(&r, static_cast<COLORREF>(a[5]));
            break;
        }
        default: break;
        }
    }
    QImage image = dc.GetRasterImage()->copy();
    dc.SelectObject(old);
    return image;
}

}  // namespace

// A plot on a vector context (a metafile, a printer) shows the pixels of the plot by calls
// on the screen, and what it holds is bounded by the graph: few pairs, or many going round
// one figure, as polylines of joined lines; many others as rectangles of the covered
// pixels; one colour or pens that change.
TEST(XyTrace, APlotOnAVectorContextShowsThePlotByCallsInWhatItsGraphHolds) {
    EnsureApplication();
    const XyGraphGeometry graph = GraphAt(37, 21, 140, 101);
    const std::int64_t positions[] = {40, 41, 300, 7000, 15000};
    CPen pens[32];
    COLORREF colours[32];
    struct Case {
        const char* name;
        int pairs, width;
        bool penChange, endPixel;
        int period = 0;  // the pairs repeat after this many (0: they do not)
        int style = 1;
    };
    const Case cases[] = {
        {"few, thin, joined", 600, 1, false, false},
        {"few, thin, end pixels", 600, 1, false, true},
        {"few, pens", 600, 1, true, false},
        {"few, thick", 600, 3, false, false},
        {"many, thin", 20000, 1, false, false},
        {"many, thick", 20000, 3, false, true},
        {"many, pens", 20000, 1, true, false},
        {"many, thick pens", 20000, 2, true, true},
        {"many round one figure", 20000, 1, false, true, 97},
        {"many round one figure, pens", 20000, 2, true, false, 97},
        {"many dots round one figure, pens", 20000, 1, true, false, 97, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int k = 0; k < 32; ++k) {
            colours[k] = RGB(40 + 6 * k, 250 - 5 * k, (k * 97) & 255);
            pens[k].DeleteObject();
            pens[k].CreatePen(PS_SOLID, c.width, colours[k]);
        }
        // Few pairs wander; many jump anywhere, beyond the edges too.
        std::vector<std::pair<int, int>> values = NoisyPairs(c.pairs, 17);
        if (c.pairs >= 1000) {
            std::uint32_t seed = 23;
            for (std::size_t i = 0; i < values.size(); ++i) {
                if (c.period && i >= static_cast<std::size_t>(c.period)) {
                    values[i] = values[i - static_cast<std::size_t>(c.period)];
                    continue;
                }
                seed = seed * 1664525u + 1013904223u;
                values[i].first = static_cast<std::int16_t>(seed >> 16);
                seed = seed * 1664525u + 1013904223u;
                values[i].second = static_cast<std::int16_t>(seed >> 16);
            }
        }
        const Pairs d(values, 1.0 / 24000.0);
        CPen pen(PS_SOLID, c.width, RGB(250, 200, 10));
        XyTraceParams p;
        p.graph = graph;
        p.style = c.style;
        p.colour = RGB(250, 200, 10);
        p.pen = &pen;
        p.endPixel = c.endPixel;
        p.first = 0;
        p.last = c.pairs - 1;
        if (c.penChange) {
            p.penPositions = positions;
            p.penCount = 5;
            p.penPens = pens;
            p.penColours = colours;
            p.penOffset = 3;
        }
        std::int64_t readByCalls = 0;
        const QImage expected = Picture(true, d, p, false, &readByCalls);
        CRecordingDC vector(400, 220);
        EXPECT_EQ(DrawXyTrace(&vector, d.x, d.y, p), readByCalls);
        const QImage shown = Rendered(vector, 400, 220, RGB(20, 30, 40));
        if (shown != expected) {
            ADD_FAILURE() << DifferingPixels(shown, expected) << " pixels differ";
            shown.save(QString::fromStdString(std::string(TestOutputDir()) + "/xy_vector_" + std::to_string(&c - cases) + ".png"));
            expected.save(QString::fromStdString(std::string(TestOutputDir()) + "/xy_vector_" + std::to_string(&c - cases) + "_expected.png"));
        }
        const int area = (graph.right - graph.left) * (graph.bottom - graph.top);
        EXPECT_EQ(vector.CountOf(DcOp::LineTo), 0);
        if (c.pairs < 1000 || c.period) {
            // Lines joined: without end pixels or pen changes between them, a polyline
            // holds many; a figure gone round again adds none.
            EXPECT_EQ(vector.CountOf(DcOp::FillRect), 0);
            if (!c.endPixel && !c.penChange) {
                EXPECT_GT(vector.CountOf(DcOp::Polyline), 0);
                EXPECT_LT(vector.CountOf(DcOp::Polyline), c.pairs / 4);
            }
            if (c.period && !c.penChange) {
                // As many as one time round (and the line that closes it).
                XyTraceParams once = p;
                once.last = c.period;
                CRecordingDC first(400, 220);
                DrawXyTrace(&first, d.x, d.y, once);
                EXPECT_EQ(Segments(vector), Segments(first));
            }
        } else {
            EXPECT_EQ(vector.CountOf(DcOp::Polyline), 0);
            EXPECT_GT(vector.CountOf(DcOp::FillRect), 0);
            EXPECT_LT(vector.CountOf(DcOp::FillRect), area / 2);
        }
    }
}
