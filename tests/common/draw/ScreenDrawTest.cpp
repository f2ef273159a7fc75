/*
 * Exercises the ScreenDraw primitives against a CRecordingDC, which logs each call. Calls joins
 * the log into text, so a whole drawing compares in one assertion. The tests cover dotted, dashed
 * and patterned lines, arrows, rectangles, stars, crosses, hexagons and round corners, including
 * inputs that must draw nothing. The round-rectangle test selects a real CPen, so it first makes
 * sure a Qt GUI application exists.
 */
#include <cstring>
#include <string>

#include <QGuiApplication>
#include <QImage>
#include <gtest/gtest.h>

#include "common/draw/ScreenDraw.h"
#include "platform/gdi/CRecordingDC.h"

namespace {

// Creates the process's QGuiApplication only once. argc and argv are static because Qt keeps
// referring to them.
void EnsureGuiApp() {
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QGuiApplication(argc, argv);
}

// Every entry, the last included, is followed by a space, and the expected strings end the same
// way.
std::string Calls(const CRecordingDC& dc) {
    std::string s;
    for (const CDcCall& c : dc.Calls()) s += c.ToString() + " ";
    return s;
}

TEST(DottedLines, PhaseSelectsPairsOfPixels) {
    struct Case {
        int phase;
        const char* expected;
    } cases[] = {
        {0, "SetPixel(2,5,255) SetPixel(3,5,255) SetPixel(6,5,255) SetPixel(7,5,255) "},
        {2, "SetPixel(0,5,255) SetPixel(1,5,255) SetPixel(4,5,255) SetPixel(5,5,255) "},
    };
    for (const Case& c : cases) {
        CRecordingDC dc;
        // The expected pairs are 2,3 and 6,7 for phase 0, and 0,1 and 4,5 for phase 2. These are
        // the x values where bit 1 of x plus the phase is set, with the end point 7 included. The
        // colour 255 is RGB(255,0,0) as a packed value.
        DrawDottedHLine(&dc, 0, 7, 5, RGB(255, 0, 0), c.phase);
        EXPECT_EQ(Calls(dc), c.expected) << c.phase;
    }
    CRecordingDC v;
    // RGB puts blue in the third byte, so RGB(0,0,1) is recorded as 65536. Over y 0 to 3, only
    // pixels 2 and 3 are set.
    DrawDottedVLine(&v, 4, 0, 3, RGB(0, 0, 1), 0);
    EXPECT_EQ(Calls(v), "SetPixel(4,2,65536) SetPixel(4,3,65536) ");
}

TEST(DashedLines, TwoPixelDashesWhereBitTwoIsSet) {
    CRecordingDC dc;
    DrawDashedHLine(&dc, 0, 10, 3);
    // LineTo stops short of the point it names, so MoveTo(2) LineTo(4) covers pixels 2 and 3, the
    // same pairs as the dotted line.
    EXPECT_EQ(Calls(dc), "MoveTo(2,3) LineTo(4,3) MoveTo(6,3) LineTo(8,3) ");
    CRecordingDC v;
    DrawDashedVLine(&v, 1, 0, 6);
    EXPECT_EQ(Calls(v), "MoveTo(1,2) LineTo(1,4) ");
}

TEST(PatternLines, DashesAreCutAtTheEnd) {
    const int dashGap[] = {4, 2};
    CRecordingDC dc;
    // Pattern {4, 2} from 0 to 10 traces a dash 0–4, a gap 4–6, then a dash 6–10 ending exactly at
    // the line's end.
    DrawPatternHLine(&dc, 0, 10, 7, dashGap, 2);
    EXPECT_EQ(Calls(dc), "MoveTo(0,7) LineTo(4,7) MoveTo(6,7) LineTo(10,7) ");
    const int three[] = {3, 1, 1, 1};
    CRecordingDC v;
    DrawPatternVLine(&v, 2, 0, 5, three, 4);
    EXPECT_EQ(Calls(v), "MoveTo(2,0) LineTo(2,3) MoveTo(2,4) LineTo(2,5) ");
    // A pattern without length would never advance: nothing is drawn.
    const int zero[] = {0, 0};
    CRecordingDC z;
    DrawPatternHLine(&z, 0, 100, 0, zero, 2);
    // A count of 0 is checked as well as an all-zero pattern; both leave the log empty.
    DrawPatternHLine(&z, 0, 100, 0, dashGap, 0);
    EXPECT_EQ(Calls(z), "");
}

TEST(Arrows, HeadCornersAndPlacement) {
    CRecordingDC dc;
    // The head length is 10 at 30 degrees. 10 cos 30 ≈ 8.66 truncates to 8, so the head corners
    // sit at x 92. The first call puts an open head at the end point only, while the next call
    // puts filled Polygon heads at both ends.
    DrawArrowLine(&dc, 0, 0, 100, 0, 1, 0, 10, 30);
    // a = 10 sin 30 degrees lands just below 5 and is truncated.
    EXPECT_EQ(Calls(dc), "MoveTo(0,0) LineTo(100,0) MoveTo(100,0) LineTo(92,-4) MoveTo(100,0) LineTo(92,4) ");
    CRecordingDC both;
    DrawArrowLine(&both, 0, 0, 0, 50, 2, 1, 10, 30);
    EXPECT_EQ(Calls(both), "MoveTo(0,0) LineTo(0,50) Polygon(0,0,4,8,-4,8) Polygon(0,50,4,42,-4,42) ");
    // Zero length: the shaft only, no division by zero.
    CRecordingDC zero;
    DrawArrowLine(&zero, 5, 5, 5, 5, 2, 1, 10, 30);
    EXPECT_EQ(Calls(zero), "MoveTo(5,5) LineTo(5,5) ");
    CRecordingDC none;
    // An end selector of 7 yields just the shaft's MoveTo and LineTo.
    DrawArrowLine(&none, 0, 0, 9, 9, 7, 0, 10, 30);
    EXPECT_EQ(none.Calls().size(), 2u);
}

TEST(Arrows, ShapeDirections) {
    struct Case {
        int direction;
        const char* shaft;
    } cases[] = {
        {0, "MoveTo(15,40) LineTo(15,20) "}, {1, "MoveTo(10,30) LineTo(20,30) "},
        {2, "MoveTo(10,40) LineTo(20,20) "}, {3, "MoveTo(20,40) LineTo(10,20) "},
        {4, "MoveTo(10,20) LineTo(20,40) "}, {9, "MoveTo(20,20) LineTo(10,40) "},
    };
    for (const Case& c : cases) {
        CRecordingDC dc;
        // Only the shaft appears in the expected calls. Direction 0 runs up through the centre x
        // 15, and 1 runs left to right at mid y 30. Directions 2 to 4 are diagonals, and 9 gives
        // the remaining diagonal, top right to bottom left.
        DrawArrowShape(&dc, 10, 20, 20, 40, c.direction, 5, 0, 4, 30);
        EXPECT_EQ(Calls(dc), c.shaft) << c.direction;
    }
}

TEST(Shapes, RectangleOutlineStaysInside) {
    CRecordingDC dc;
    // The right and bottom edges are at 9 and 4, so the outline covers the same pixels as the
    // filled Rectangle(0,0,10,5).
    DrawRectShape(&dc, 0, 0, 10, 5, false);
    EXPECT_EQ(Calls(dc), "MoveTo(0,0) LineTo(0,4) LineTo(9,4) LineTo(9,0) LineTo(0,0) ");
    CRecordingDC filled;
    DrawRectShape(&filled, 0, 0, 10, 5, true);
    EXPECT_EQ(Calls(filled), "Rectangle(0,0,10,5) ");
}

TEST(Shapes, StarVerticesAndLimits) {
    CRecordingDC dc;
    // Five points give 10 vertices plus the closing repeat: 11 points, 22 coordinates. The inner
    // ratio 0.5 of radius 50 puts the first vertex 25 below the centre, at (50, 75).
    ASSERT_TRUE(DrawStarShape(&dc, 0, 0, 100, 100, 5, 0.5, 0, false));
    ASSERT_EQ(dc.Calls().size(), 1u);
    const CDcCall& c = dc.Calls()[0];
    EXPECT_EQ(c.op, DcOp::Polyline);
    ASSERT_EQ(c.args.size(), 22u);
    EXPECT_EQ(c.args[0], c.args[20]);
    EXPECT_EQ(c.args[1], c.args[21]);
    EXPECT_EQ(c.args[0], 50);  // first vertex straight below the centre, on the inner ellipse
    EXPECT_EQ(c.args[1], 75);
    CRecordingDC bad;
    // Point counts of 1, 1<<29 and -3 are all refused, with false and no call recorded.
    EXPECT_FALSE(DrawStarShape(&bad, 0, 0, 10, 10, 1, 0.5, 0, true));
    EXPECT_FALSE(DrawStarShape(&bad, 0, 0, 10, 10, 1 << 29, 0.5, 0, true));
    EXPECT_FALSE(DrawStarShape(&bad, 0, 0, 10, 10, -3, 0.5, 0, true));
    EXPECT_TRUE(bad.Calls().empty());
}

TEST(Shapes, CrossSizes) {
    CRecordingDC full, half;
    DrawCrossShape(&full, RECT{0, 0, 100, 60}, 100);
    EXPECT_EQ(Calls(full), "MoveTo(0,0) LineTo(100,60) MoveTo(0,60) LineTo(100,0) ");
    // At 50 percent each arm is inset by a quarter of the box: 25 of 100 across and 15 of 60 down.
    DrawCrossShape(&half, RECT{0, 0, 100, 60}, 50);
    EXPECT_EQ(Calls(half), "MoveTo(25,15) LineTo(75,45) MoveTo(25,45) LineTo(75,15) ");
}

TEST(Shapes, HexagonPointsTurnClockwiseOnScreen) {
    CRecordingDC dc;
    // Six vertices plus the closing repeat give 7 points. Angle 0 is (100, 50). At 60 degrees the
    // point is 50 + 25 = 75 across and 50 + 43.3 down, truncated to 93, since screen y grows
    // downward.
    DrawHexagonShape(&dc, 0, 0, 100, 100, 0);
    ASSERT_EQ(dc.Calls().size(), 1u);
    const std::vector<long>& a = dc.Calls()[0].args;
    ASSERT_EQ(a.size(), 14u);
    EXPECT_EQ(a[0], 100);
    EXPECT_EQ(a[1], 50);
    EXPECT_EQ(a[2], 75);  // 60 degrees: below the centre on screen
    EXPECT_EQ(a[3], 93);
}

TEST(RoundCorners, RadiusZeroDrawsNothingAndQuartersStayInTheirCorner) {
    CRecordingDC none;
    DrawRoundCorners(&none, 10, 10, 10, 10, 255, RGB(0, 0, 0), false);
    DrawRoundCorners(&none, 10, 10, 11, 11, 255, RGB(0, 0, 0), true);
    EXPECT_TRUE(none.Calls().empty());

    CRecordingDC dc;
    // The upper right quarter of a 40x20 box spans x 20 to 40 and y 0 to 10, the ranges the loop
    // checks.
    DrawRoundCorners(&dc, 0, 0, 40, 20, 3, RGB(0, 0, 0), false);  // upper right, wider than high
    ASSERT_FALSE(dc.Calls().empty());
    for (const CDcCall& c : dc.Calls()) {
        EXPECT_GE(c.args[0], 20);
        EXPECT_LE(c.args[0], 40);
        EXPECT_GE(c.args[1], 0);
        EXPECT_LE(c.args[1], 10);
    }
    // The eighth next to the axis starts at the rightmost point of the ellipse.
    EXPECT_EQ(dc.Calls()[0].args[0], 40);
    EXPECT_EQ(dc.Calls()[0].args[1], 10);
}

TEST(RoundRectShape, ReadsThePenForItsCorners) {
    EnsureGuiApp();
    CRecordingDC dc;
    CPen pen(PS_SOLID, 1, RGB(1, 2, 3));
    dc.SelectObject(&pen);
    // The recorded SelectObject is dropped so only the drawing's calls are counted.
    dc.ClearCalls();
    DrawRoundRectShape(&dc, 0, 0, 40, 30, false, 5, 4);
    const auto pixels = dc.CallsOf(DcOp::SetPixel);
    ASSERT_FALSE(pixels.empty());
    // With a one-pixel pen the corners are plotted as pixels in the pen's colour, and the four
    // straight edges as four LineTo calls.
    EXPECT_EQ(pixels[0].args[2], static_cast<long>(RGB(1, 2, 3)));
    EXPECT_EQ(dc.CountOf(DcOp::LineTo), 4);
    // A thick pen joins the corner points with lines instead.
    CRecordingDC thick;
    CPen wide(PS_SOLID, 3, RGB(1, 2, 3));
    thick.SelectObject(&wide);
    DrawRoundRectShape(&thick, 0, 0, 40, 30, false, 5, 4);
    EXPECT_EQ(thick.CountOf(DcOp::SetPixel), 0);
    EXPECT_GT(thick.CountOf(DcOp::LineTo), 4);
}

}  // namespace
