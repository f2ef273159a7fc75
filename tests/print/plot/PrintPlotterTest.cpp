// Page geometry of CPrintPlotter on a recording context posing as a 2540-dpi printer, where
// one device pixel is exactly one page unit (0.01 mm).
#include "print/plot/PrintPlotter.h"

#include <gtest/gtest.h>

#include "../PrintedPageCheck.h"
#include "common/FontColorFunctions.h"
#include "platform/gdi/CRecordingDC.h"
#include "platform/gdi/GdiTestUtil.h"

namespace {

// Fixture for each test: a recording context set up as a 2540-dpi A4 sheet (21000 x 29700), a
// plotter drawing on the whole sheet in the given rotation, and a 40 mm x 20 mm graph at (1000,
// 2000)-(5000, 4000) spanning 0..10 by -1..1.
struct PlotterOnRecorder {
    CRecordingDC dc;
    CPrintPlotter plotter;
    PlotArea graph;
    explicit PlotterOnRecorder(int rotation = 0) {
        EnsureGuiApp();
        dc.SetPrinter(2540, 21000, 29700);
        plotter.Attach(&dc, nullptr);
        plotter.SetRotation(rotation);
        plotter.SetArea(RECT{0, 0, 21000, 29700});
        graph.left = 1000, graph.top = 2000, graph.right = 5000, graph.bottom = 4000;
        graph.x0 = 0, graph.x1 = 10, graph.y0 = -1, graph.y1 = 1;
        // The graph is mapped before ClearCalls, so whatever the setup recorded is dropped and
        // each test counts only its own calls.
        plotter.MapRect(graph);
        dc.ClearCalls();
    }
    // In the recorded ExtTextOut calls, args[0] and args[1] are the reference point, args[2] the
    // options and args[3], args[4] the clip rectangle's left and top, as the tests below read
    // them.
    std::vector<CDcCall> Texts() const { return dc.CallsOf(DcOp::ExtTextOut); }
};

LOGFONT TestFont() {
    LOGFONT lf;
    InitLogFont(&lf, -13, 400);
    return lf;
}

} // namespace

TEST(PrintPlotter, RotationTablePlacesTheGraphOriginAndTurnsFonts) {
    struct Case {
        int rotation;
        CPoint origin;
        int escapement;
    } cases[] = {
        // (L + aL, B + aT), (aR - B, R + aT), (aR - R, aB - T), (T + aL, aB - L)
        {0, {1000, 4000}, 0},
        {1, {21000 - 4000, 5000}, 2700},
        {2, {21000 - 5000, 29700 - 2000}, 1800},
        {3, {2000, 29700 - 1000}, 900},
    };
    const LOGFONT lf = TestFont();
    for (const Case& c : cases) {
        PlotterOnRecorder p(c.rotation);
        // Worked case for rotation 1: (aR - B, R + aT) with sheet right 21000, graph bottom 4000,
        // graph right 5000 and sheet top 0 gives (17000, 5000).
        EXPECT_EQ(p.dc.GetViewportOrg(), c.origin) << "rotation " << c.rotation;
        const int font = p.plotter.AddFont(&lf, 100, 0);
        // Escapements are in tenths of a degree, so rotation 1 with direction 3 gives (2700 + 900)
        // % 3600 = 0.
        EXPECT_EQ(p.plotter.GetFontEscapement(font), c.escapement) << "rotation " << c.rotation;
        // Direction 3 (reading upward) adds 900 to the page's own turn.
        EXPECT_EQ(p.plotter.GetFontEscapement(p.plotter.AddFont(&lf, 100, 3)), (c.escapement + 900) % 3600);
        // The graph's top-left corner lands where the sheet placement says it should.
        const CPoint topLeft = p.plotter.TopDownToDevice(0, 0);
        // For rotation 1 the page's top 2000 becomes a distance from the sheet's right edge (21000
        // - 2000) and the page's left 1000 becomes the sheet y.
        const CPoint expected[4] = {{1000, 2000}, {21000 - 2000, 1000}, {21000 - 1000, 29700 - 2000},
                                    {2000, 29700 - 1000}};
        EXPECT_EQ(topLeft, expected[c.rotation]) << "rotation " << c.rotation;
    }
}

TEST(PrintPlotter, TextAlignmentFollowsTheTableForEachEscapement) {
    const LOGFONT lf = TestFont();
    const RECT r{200, 300, 3200, 1700};
    // Directions 0, 3, 2, 1 give escapements 0, 900, 1800, 2700 relative to the graph.
    for (int direction : {0, 3, 2, 1}) {
        PlotterOnRecorder p;
        const int font = p.plotter.AddFont(&lf, 100, direction);
        // Draws once with the given alignment and answers the reference point relative to the
        // graph corner; with no call recorded it answers (0, 0) so the remaining checks still run.
        auto at = [&](unsigned flags) {
            p.dc.ClearCalls();
            p.plotter.DrawText("Volt", 0, r, flags, font);
            auto calls = p.Texts();
            EXPECT_EQ(calls.size(), 1u);
            // Device pixels are page units here; the graph's corner is at (1000, 2000).
            return calls.empty() ? CPoint() : CPoint(calls[0].args[0] - 1000, calls[0].args[1] - 2000);
        };
        const CPoint startTop = at(kAlignStart | kAlignTop);
        const CPoint endBottom = at(kAlignEnd | kAlignBottom);
        const CPoint centreMiddle = at(kAlignCentre | kAlignMiddle);
        auto half = [](int v) { return v / 2; };
        const int l = r.left, t = r.top, rr = r.right, b = r.bottom;
        // w and T are the text's width and height, read back from where end-bottom alignment put
        // the point; for direction 0 that point is (rr - w, b - T).
        int w, T;
        switch (direction) {
        case 0:
            EXPECT_EQ(startTop, CPoint(l, t));
            w = rr - endBottom.x;
            T = b - endBottom.y;
            // Centring uses integer halves: with rr - l = 3000 and w = 1000, half(2001) = 1000, so
            // x = 200 + 1000 = 1200.
            EXPECT_EQ(centreMiddle, CPoint(l + half(rr - l - w + 1), t + half(b - t - T + 1)));
            break;
        case 3:  // 900
            // At 900 the text reads upward, so start-top anchors at the bottom-left corner, the
            // width runs along y and the height along x.
            EXPECT_EQ(startTop, CPoint(l, b));
            w = endBottom.y - t;
            T = rr - endBottom.x;
            EXPECT_EQ(centreMiddle, CPoint(l + half(rr - l - T + 1), b - half(b - t - w + 1)));
            break;
        case 2:  // 1800
            EXPECT_EQ(startTop, CPoint(rr, b));
            w = endBottom.x - l;
            T = endBottom.y - t;
            EXPECT_EQ(centreMiddle, CPoint(rr - half(rr - l - w + 1), b - half(b - t - T + 1)));
            break;
        default:  // 2700
            EXPECT_EQ(startTop, CPoint(rr, t));
            w = b - endBottom.y;
            T = endBottom.x - l;
            EXPECT_EQ(centreMiddle, CPoint(rr - half(rr - l - T + 1), t + half(b - t - w + 1)));
            break;
        }
        // Both positive means end-bottom alignment moved the point into the rectangle rather than
        // leaving it at the start corner.
        EXPECT_GT(w, 0);
        EXPECT_GT(T, 0);
        // Every line is clipped to the rectangle.
        p.dc.ClearCalls();
        p.plotter.DrawText("Volt", 0, r, kAlignStart, font);
        auto calls = p.Texts();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].args[2], static_cast<long>(ETO_CLIPPED));
        // The clip rectangle comes out in device pixels, shifted by the graph corner just like the
        // reference point.
        EXPECT_EQ(calls[0].args[3], 1000 + l);
        EXPECT_EQ(calls[0].args[4], 2000 + t);
    }
}

TEST(PrintPlotter, MultiLineTextSkipsEmptyLinesAndCentringTruncates) {
    PlotterOnRecorder p;
    const LOGFONT lf = TestFont();
    const int font = p.plotter.AddFont(&lf, 100, 0);
    p.plotter.DrawText("A\n\nC", 0, RECT{0, 0, 3000, 1000}, kAlignStart | kAlignTop, font);
    auto calls = p.Texts();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].text, "A");
    EXPECT_EQ(calls[1].text, "C");
    p.dc.ClearCalls();
    p.plotter.DrawText("A", 0, RECT{0, 0, 3000, 1000}, kAlignStart | kAlignBottom, font);
    // A bottom-aligned line starts one line height above the rectangle's bottom at device y 3000,
    // so the height is 3000 minus that y.
    const long lineHeight = 2000 + 1000 - p.Texts()[0].args[1];
    // The empty middle line draws nothing yet still advances, so "C" sits two line heights below
    // "A".
    EXPECT_EQ(calls[1].args[1] - calls[0].args[1], 2 * lineHeight);

    // A line one unit wider than its rectangle starts at the rectangle's left: half(0) = 0.
    const int w = p.plotter.GetGraph().right;  // any positive width
    (void)w;
    p.dc.ClearCalls();
    p.plotter.DrawText("WWWW", 0, RECT{0, 0, 10000, 1000}, kAlignEnd | kAlignTop, font);
    // End alignment in a 10000-wide rectangle puts the text start at 10000 minus its width, which
    // yields the width.
    const long textWidth = 10000 - (p.Texts()[0].args[0] - 1000);
    p.dc.ClearCalls();
    // The rectangle is textWidth - 1 wide, so rr - l - w + 1 is 0 and the centred start stays at l
    // = 500.
    p.plotter.DrawText("WWWW", 0, RECT{500, 0, 500 + static_cast<int>(textWidth) - 1, 1000},
                       kAlignCentre | kAlignTop, font);
    EXPECT_EQ(p.Texts()[0].args[0] - 1000, 500);
}

TEST(PrintPlotter, ColourModesAndPenSelection) {
    CPrintPlotter p;
    EXPECT_EQ(p.ConvertColour(RGB(255, 0, 0)), RGB(255, 0, 0));
    p.SetGrayMode();
    // 76 is 255 x 0.299 rounded down.
    EXPECT_EQ(p.ConvertColour(RGB(255, 0, 0)), RGB(76, 76, 76));
    p.SetMonoMode();
    // In mono mode a light grey becomes black while white stays white.
    EXPECT_EQ(p.ConvertColour(RGB(0xE0, 0xE0, 0xE0)), RGB(0, 0, 0));
    EXPECT_EQ(p.ConvertColour(RGB(255, 255, 255)), RGB(255, 255, 255));

    PlotterOnRecorder r;
    const int red = r.plotter.AddPen(10, RGB(255, 0, 0));
    const int blue = r.plotter.AddPen(10, RGB(0, 0, 255));
    r.plotter.SelectPen(red);
    r.dc.ClearCalls();
    // Neither -1 nor the already-selected pen records a SelectPen; only the change to blue does.
    r.plotter.SelectPen(-1);  // keeps the current pen
    r.plotter.SelectPen(red);  // already selected
    EXPECT_EQ(r.dc.CountOf(DcOp::SelectPen), 0);
    r.plotter.SelectPen(blue);
    EXPECT_EQ(r.dc.CountOf(DcOp::SelectPen), 1);
}

TEST(PrintPlotter, ZeroLengthLinesDrawOnlyTheEndPixelAndDashesNothing) {
    PlotterOnRecorder p;
    const int pen = p.plotter.AddPen(0, RGB(0, 0, 255));
    p.plotter.DrawLine(100, 100, 100, 100, pen);
    auto pixels = p.dc.CallsOf(DcOp::SetPixel);
    ASSERT_EQ(pixels.size(), 1u);
    // args[2] of SetPixel is the pen's colour.
    EXPECT_EQ(pixels[0].args[2], static_cast<long>(RGB(0, 0, 255)));
    p.dc.ClearCalls();
    p.plotter.DrawDashedLine(100, 100, 100, 100, 15, 25, pen);
    EXPECT_EQ(p.dc.CountOf(DcOp::LineTo), 0);
    EXPECT_EQ(p.dc.CountOf(DcOp::SetPixel), 0);
    // A dashed line of 100 units with dash 15 and gap 25 has three dashes, the last cut.
    p.plotter.DrawDashedLine(0, 0, 100, 0, 15, 25, pen);
    EXPECT_EQ(p.dc.CountOf(DcOp::LineTo), 3);
}

// A text colour is kept where it reads on its background (4.5:1), else darkened on light
// backgrounds and lightened on dark ones until it does.
TEST(PrintPlotter, TextColourIsMadeReadableOnWhatItStandsOn) {
    const COLORREF white = RGB(255, 255, 255), black = 0, navy = RGB(0, 0, 64);
    const COLORREF inks[] = {RGB(255, 255, 0), RGB(224, 224, 224), RGB(0, 0, 255),
                             RGB(0, 0, 0),     RGB(255, 0, 0),     RGB(0, 128, 255)};
    for (COLORREF under : {white, black, navy, RGB(200, 240, 200)}) {
        for (COLORREF ink : inks) {
            const COLORREF out = CPrintPlotter::ReadableOn(ink, under);
            SCOPED_TRACE(testing::Message() << std::hex << ink << " on " << under << " -> " << out);
            // Whatever the input, the result must reach the minimum contrast on its background.
            EXPECT_GE(printcheck::Contrast(out, under), printcheck::kMinContrast);
            if (printcheck::Contrast(ink, under) >= printcheck::kMinContrast) {
                EXPECT_EQ(out, ink);
            }
            // Only darkened on a light background, only lightened on a dark one.
            const bool light = printcheck::Luminance(under) > 0.18;
            for (int shift : {0, 8, 16}) {
                const int a = (ink >> shift) & 0xFF, b = (out >> shift) & 0xFF;
                EXPECT_TRUE(light ? b <= a : b >= a) << shift;
            }
        }
    }
    // Readable on paper is the same as readable on white.
    EXPECT_EQ(CPrintPlotter::ReadableOnPaper(RGB(255, 255, 0)),
              CPrintPlotter::ReadableOn(RGB(255, 255, 0), white));
}
