#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "GdiTestUtil.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CDcSink.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/SysColor.h"

namespace {

TEST(LineTo, HorizontalAndVerticalExcludeTheEndPoint) {
    MemDC m(20, 20);
    m.dc.MoveTo(2, 5);
    m.dc.LineTo(10, 5);
    for (int x = 0; x < 20; ++x) EXPECT_EQ(m.Black(x, 5), x >= 2 && x <= 9) << x;
    m.dc.MoveTo(15, 12);
    m.dc.LineTo(15, 3);  // upward: 12 down to 4
    for (int y = 0; y < 20; ++y) EXPECT_EQ(m.Black(15, y), y >= 4 && y <= 12) << y;
    EXPECT_EQ(m.dc.GetCurrentPosition(), CPoint(15, 3));
}

TEST(LineTo, DiagonalCoversOnePixelPerStepWithoutTheEnd) {
    MemDC m(20, 20);
    m.dc.MoveTo(0, 0);
    m.dc.LineTo(10, 10);
    EXPECT_EQ(m.CountInk(), 10);
    EXPECT_TRUE(m.Black(9, 9));
    EXPECT_FALSE(m.Black(10, 10));
}

TEST(Pens, WidthZeroStaysOnePixelUnderHimetric) {
    MemDC m(200, 200);
    m.dc.SetMapMode(MM_HIMETRIC);  // y grows upward: 1 mm = 100 units
    CPen thin(PS_SOLID, 0, RGB(0, 0, 0));
    CPen* old = m.dc.SelectObject(&thin);
    m.dc.MoveTo(500, -1000);
    m.dc.LineTo(4000, -1000);
    CRect box;
    m.CountInk(&box);
    EXPECT_EQ(box.Height(), 1);
    EXPECT_NEAR(box.Width(), 132, 1);  // 35 mm at 96 dpi

    // A geometric width is in logical units: 1 mm is about 4 pixels.
    CPen thick(PS_SOLID, 100, RGB(0, 0, 0));
    m.dc.SelectObject(&thick);
    m.dc.MoveTo(500, -3000);
    m.dc.LineTo(4000, -3000);
    int column = 0;
    for (int y = 0; y < 200; ++y) column += (m.Image().pixel(60, y) & 0xFFFFFF) == 0 ? 1 : 0;
    EXPECT_GE(column, 1 + 3);
    EXPECT_LE(column, 1 + 5);
    m.dc.SelectObject(old);
}

TEST(Pens, SelectReturnsPreviousAndReadsBack) {
    MemDC m(4, 4);
    CPen red(PS_SOLID, 3, RGB(255, 0, 0));
    CPen* first = m.dc.SelectObject(&red);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsStock());
    LOGPEN lp;
    ASSERT_TRUE(static_cast<CPen*>(m.dc.GetCurrentObject(OBJ_PEN))->GetLogPen(&lp));
    EXPECT_EQ(lp.lopnColor, RGB(255, 0, 0));
    EXPECT_EQ(lp.lopnWidth.x, 3);
    EXPECT_EQ(m.dc.SelectObject(first), &red);
    // Deleting a pen that is selected leaves the context drawing with its data.
    CPen* blue = new CPen(PS_SOLID, 1, RGB(0, 0, 255));
    m.dc.SelectObject(blue);
    delete blue;
    m.dc.MoveTo(0, 1);
    m.dc.LineTo(4, 1);
    EXPECT_EQ(m.At(0, 1), RGB(0, 0, 255));
}

// Pixels along a horizontal line drawn with a cosmetic style; '#' ink, '.' paper.
std::string StyledRow(CPen& pen, int bkMode) {
    MemDC m(16, 3);
    m.dc.SetBkMode(bkMode);
    m.dc.SetBkColor(RGB(255, 0, 0));
    m.dc.SelectObject(&pen);
    m.dc.MoveTo(0, 1);
    m.dc.LineTo(12, 1);
    std::string s;
    for (int x = 0; x < 12; ++x) {
        const COLORREF c = m.At(x, 1);
        s += c == RGB(0, 0, 0) ? '#' : c == RGB(255, 0, 0) ? 'o' : '.';
    }
    return s;
}

TEST(Pens, CosmeticStyles) {
    const LOGBRUSH black{BS_SOLID, RGB(0, 0, 0), 0};
    const DWORD twoTwo[] = {2, 2};
    const DWORD twoOneOne[] = {2, 1, 1};
    CPen dot(PS_DOT, 1, RGB(0, 0, 0));
    CPen user22, user211;
    ASSERT_TRUE(user22.CreatePen(PS_COSMETIC | PS_USERSTYLE, 1, &black, 2, twoTwo));
    ASSERT_TRUE(user211.CreatePen(PS_COSMETIC | PS_USERSTYLE, 1, &black, 3, twoOneOne));
    EXPECT_EQ(StyledRow(dot, TRANSPARENT), "#.#.#.#.#.#.");
    // An opaque background fills the gaps with the background colour.
    EXPECT_EQ(StyledRow(dot, OPAQUE), "#o#o#o#o#o#o");
    EXPECT_EQ(StyledRow(user22, TRANSPARENT), "##..##..##..");
    // An odd count swaps ink and gap on the second round: 2 on, 1 off, 1 on, 2 off, 1 on, 1 off.
    EXPECT_EQ(StyledRow(user211, TRANSPARENT), "##.#..#.##.#");
    // A cosmetic pen of another width is refused.
    CPen wide;
    EXPECT_FALSE(wide.CreatePen(PS_COSMETIC | PS_USERSTYLE, 2, &black, 2, twoTwo));
}

// Draws the same primitive twice under XOR: the image must come back unchanged.
struct Primitive {
    const char* name;
    std::function<void(CDC&)> draw;
};

const Primitive kPrimitives[] = {
    {"LineTo", [](CDC& dc) { dc.MoveTo(3, 3); dc.LineTo(37, 21); }},
    {"Polyline", [](CDC& dc) { POINT p[] = {{2, 2}, {30, 5}, {10, 30}, {2, 2}}; dc.Polyline(p, 4); }},
    {"Rectangle", [](CDC& dc) { dc.Rectangle(5, 5, 30, 25); }},
    {"Ellipse", [](CDC& dc) { dc.Ellipse(4, 6, 36, 30); }},
    {"RoundRect", [](CDC& dc) { dc.RoundRect(4, 4, 36, 30, 10, 8); }},
    {"Polygon", [](CDC& dc) { POINT p[] = {{20, 2}, {38, 30}, {2, 30}}; dc.Polygon(p, 3); }},
    {"Arc", [](CDC& dc) { dc.Arc(4, 4, 36, 36, 36, 20, 20, 4); }},
    {"ThickLine", [](CDC& dc) { CPen p(PS_SOLID, 5, RGB(0, 0, 255)); CPen* o = dc.SelectObject(&p); dc.MoveTo(3, 20); dc.LineTo(37, 8); dc.SelectObject(o); }},
    {"FocusRect", [](CDC& dc) { CRect r(3, 3, 30, 20); dc.DrawFocusRect(&r); }},
    {"Text", [](CDC& dc) { dc.TextOut(2, 2, "Xy"); }},
};

TEST(Rop2, XorTwiceRestoresEveryPrimitive) {
    for (const Primitive& p : kPrimitives) {
        MemDC m(40, 40);
        // A background with structure, so that a lost or doubled pixel shows.
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 40; ++x) m.dc.SetPixelV(x, y, RGB(x * 6, y * 6, (x ^ y) * 8));
        }
        CPen pen(PS_SOLID, 0, RGB(200, 120, 40));
        CBrush brush(RGB(20, 200, 90));
        m.dc.SelectObject(&pen);
        m.dc.SelectObject(&brush);
        m.dc.SetBkMode(TRANSPARENT);
        const QImage before = m.Image().copy();
        m.dc.SetROP2(R2_XORPEN);
        p.draw(m.dc);
        if (std::string(p.name) != "Text") { EXPECT_NE(m.Image(), before) << p.name << " drew nothing"; }
        p.draw(m.dc);
        if (std::string(p.name) != "Text") { EXPECT_EQ(m.Image(), before) << p.name; }
    }
}

TEST(Rop2, NotInvertsAndNotXorMixes) {
    MemDC m(10, 3, RGB(10, 20, 30));
    m.dc.SetROP2(R2_NOT);
    m.dc.MoveTo(0, 1);
    m.dc.LineTo(5, 1);
    EXPECT_EQ(m.At(0, 1), RGB(245, 235, 225));
    EXPECT_EQ(m.At(5, 1), RGB(10, 20, 30));
    m.dc.SetROP2(R2_NOTXORPEN);
    CPen pen(PS_SOLID, 1, RGB(0xF0, 0x0F, 0xFF));
    m.dc.SelectObject(&pen);
    m.dc.MoveTo(0, 2);
    m.dc.LineTo(1, 2);
    EXPECT_EQ(m.At(0, 2), RGB(~(0xF0 ^ 10) & 0xFF, ~(0x0F ^ 20) & 0xFF, ~(0xFF ^ 30) & 0xFF));
    EXPECT_EQ(m.dc.GetROP2(), R2_NOTXORPEN);
}

TEST(Clipping, ClipRegionLimitsEveryPrimitive) {
    for (const Primitive& p : kPrimitives) {
        for (int rop : {R2_COPYPEN, R2_XORPEN}) {
            MemDC m(40, 40);
            CRgn rgn;
            rgn.CreateRectRgn(10, 8, 22, 18);
            m.dc.SelectClipRgn(&rgn);
            CBrush brush(HS_DIAGCROSS, RGB(0, 0, 0));
            m.dc.SelectObject(&brush);
            m.dc.SetROP2(rop);
            p.draw(m.dc);
            CRect ink;
            m.CountInk(&ink);
            if (ink.IsRectEmpty()) continue;
            EXPECT_GE(ink.left, 10) << p.name;
            EXPECT_GE(ink.top, 8) << p.name;
            EXPECT_LE(ink.right, 22) << p.name;
            EXPECT_LE(ink.bottom, 18) << p.name;
        }
    }
}

TEST(Clipping, IntersectExcludeClipBoxAndRestore) {
    MemDC m(100, 50);
    CRect box;
    EXPECT_EQ(m.dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(0, 0, 100, 50));
    const int saved = m.dc.SaveDC();
    m.dc.IntersectClipRect(10, 10, 60, 40);
    EXPECT_EQ(m.dc.ExcludeClipRect(20, 10, 30, 40), COMPLEXREGION);
    m.dc.GetClipBox(&box);
    EXPECT_EQ(box, CRect(10, 10, 60, 40));
    m.dc.FillSolidRect(0, 0, 100, 50, RGB(0, 0, 0));
    EXPECT_TRUE(m.Black(15, 20));
    EXPECT_FALSE(m.Black(25, 20));
    EXPECT_FALSE(m.Black(5, 5));
    EXPECT_TRUE(m.dc.RestoreDC(saved));
    m.dc.GetClipBox(&box);
    EXPECT_EQ(box, CRect(0, 0, 100, 50));
    EXPECT_FALSE(m.dc.RestoreDC(5));
}

TEST(Shapes, RectangleCoversLeftTopAndExcludesRightBottom) {
    MemDC m(20, 20);
    CBrush grey(RGB(128, 128, 128));
    m.dc.SelectObject(&grey);
    m.dc.Rectangle(2, 3, 10, 12);
    CRect ink;
    m.CountInk(&ink);
    EXPECT_EQ(ink, CRect(2, 3, 10, 12));
    EXPECT_TRUE(m.Black(9, 11));
    EXPECT_EQ(m.At(5, 5), RGB(128, 128, 128));
    // Without a pen the filled area is one pixel smaller, as the classic call does.
    MemDC n(20, 20);
    n.dc.SelectStockObject(NULL_PEN);
    n.dc.SelectStockObject(BLACK_BRUSH);
    n.dc.Rectangle(2, 3, 10, 12);
    n.CountInk(&ink);
    EXPECT_EQ(ink, CRect(2, 3, 9, 11));
}

TEST(Shapes, HollowBrushAndEdges) {
    MemDC m(30, 30);
    m.dc.SelectStockObject(HOLLOW_BRUSH);
    m.dc.Ellipse(0, 0, 30, 30);
    EXPECT_EQ(m.At(15, 15), RGB(255, 255, 255));
    CRect r(2, 2, 28, 28);
    m.dc.DrawEdge(&r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    EXPECT_EQ(r, CRect(4, 4, 26, 26));
    EXPECT_EQ(m.At(2, 10), GetSysColor(COLOR_BTNSHADOW));
}

}  // namespace

namespace {

// Lines whose end points lie far outside the image are clipped without walking every step,
// and the visible pixels are those of the full line.
TEST(LineTo, FarEndPointsAreClippedExactly) {
    MemDC near(50, 50), far(50, 50);
    near.dc.MoveTo(-30, -10);
    near.dc.LineTo(70, 40);
    // The same line continued for two billion pixels in both directions.
    far.dc.MoveTo(-30 - 1000000000 * 2 / 2, -10 - 1000000000 / 2);
    far.dc.LineTo(70 + 1000000000 * 2 / 2, 40 + 1000000000 / 2);
    EXPECT_EQ(near.Image(), far.Image());
    EXPECT_GT(near.CountInk(), 40);
    CPen dot(PS_DOT, 1, RGB(0, 0, 0));
    MemDC styled(50, 50);
    styled.dc.SetBkMode(TRANSPARENT);
    styled.dc.SelectObject(&dot);
    styled.dc.MoveTo(-1000001, 5);
    styled.dc.LineTo(1000000, 5);
    EXPECT_NE(styled.At(10, 5) == RGB(0, 0, 0), styled.At(11, 5) == RGB(0, 0, 0));
}

}  // namespace

namespace {

// FillColumnRuns against the line of each column drawn on its own, over a table of bar sets:
// tall noisy bars, a thin slow trace, points and empty columns, runs beyond the image and the
// clip, a clip with a hole, a shifted origin, and widths off the routine's band of columns.
// The images start with a pattern, so a pixel written in the wrong colour or left out shows.
TEST(ColumnRuns, EachColumnIsTheLineToOfItsRun) {
    constexpr int kW = 300, kH = 120;
    struct Case {
        const char* name;
        int x, count;
        std::function<std::pair<int, int>(int)> run;  // column i -> rows top, bottom
        bool hole;                                    // a clip region with a hole in it
        CPoint origin;                                // the window origin
    };
    std::uint32_t seed = 77;
    std::vector<int> noise(400);
    for (int& v : noise) v = static_cast<int>((seed = seed * 1664525u + 1013904223u) >> 8) % 140 - 10;
    auto tall = [&](int i) { return std::pair{std::min(noise[i], noise[i + 1]), std::max(noise[i], noise[i + 1])}; };
    const Case cases[] = {
        {"noise", 3, 290, tall, false, {}},
        {"thin", 0, 300, [](int i) { return std::pair{60 + i / 7 % 30, 61 + i / 7 % 30}; }, false, {}},
        {"points and gaps", 5, 131, [](int i) { return i % 3 == 0 ? std::pair{1, 0} : std::pair{i % 50, i % 50}; },
         false, {}},
        {"beyond the edges", -40, 390, [](int i) { return std::pair{-1000 + i, 2000 - 3 * i}; }, false, {}},
        {"clip with a hole", 10, 257, tall, true, {}},
        {"shifted origin", 20, 65, tall, false, {7, -5}},
        {"one column", 150, 1, [](int) { return std::pair{-5, 200}; }, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemDC runs(kW, kH), lines(kW, kH);
        CPen pen(PS_SOLID, 1, RGB(200, 10, 90));
        std::vector<int> top(static_cast<std::size_t>(c.count)), bottom(top.size());
        for (MemDC* m : {&runs, &lines}) {
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) m->Image().setPixel(x, y, 0xFF000000u | (x * 977u + y * 131u));
            m->dc.SelectObject(&pen);
            if (c.hole) {
                m->dc.IntersectClipRect(20, 10, 280, 110);
                m->dc.ExcludeClipRect(100, 30, 140, 70);
            }
            m->dc.SetWindowOrg(c.origin.x, c.origin.y);
        }
        for (int i = 0; i < c.count; ++i) std::tie(top[i], bottom[i]) = c.run(i);
        ASSERT_TRUE(runs.dc.CanFillColumnRuns());
        EXPECT_TRUE(runs.dc.FillColumnRuns(c.x, top.data(), bottom.data(), c.count));
        for (int i = 0; i < c.count; ++i) {
            if (top[i] > bottom[i]) continue;
            lines.dc.MoveTo(c.x + i, top[i]);
            lines.dc.LineTo(c.x + i, bottom[i] + 1);
        }
        EXPECT_TRUE(runs.Image() == lines.Image());
    }
}

// Where the pen or the target is not a plain one-pixel copy on an image, nothing is drawn and
// the caller is told to draw its own way.
TEST(ColumnRuns, OtherPensAndTargetsDrawNothing) {
    struct Quiet : CDcSink {
        void OnCall(const CDC&, const CDcCall&) override {}
    } quiet;
    CPen dotted(PS_DOT, 1, RGB(0, 0, 0)), wide(PS_SOLID, 3, RGB(0, 0, 0));
    const int top[] = {2, 4}, bottom[] = {8, 9};
    const std::function<void(CDC&)> setups[] = {
        [](CDC& dc) { dc.SetROP2(R2_XORPEN); },
        [&dotted](CDC& dc) { dc.SelectObject(&dotted); },
        [&wide](CDC& dc) { dc.SelectObject(&wide); },
        [](CDC& dc) {
            dc.SetMapMode(MM_ANISOTROPIC);
            dc.SetWindowExt(2, 2);
            dc.SetViewportExt(3, 3);
        },
        [&quiet](CDC& dc) { dc.SetSink(&quiet); },
        [](CDC& dc) { dc.BeginPath(); },
    };
    for (const auto& setup : setups) {
        MemDC m(20, 20);
        setup(m.dc);
        EXPECT_FALSE(m.dc.CanFillColumnRuns());
        EXPECT_FALSE(m.dc.FillColumnRuns(3, top, bottom, 2));
        m.dc.SetSink(nullptr);
        EXPECT_EQ(m.CountInk(), 0);
    }
}

}  // namespace
