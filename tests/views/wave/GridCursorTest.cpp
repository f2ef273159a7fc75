// Grid, time axis, range bar and cursor lines from plain values.
#include <gtest/gtest.h>

#include <cmath>


#include "platform/gdi/CBitmap.h"
#include "platform/ui/UiTestSupport.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/CRecordingDC.h"
#include "views/wave/CursorDraw.h"
#include "views/wave/GridDraw.h"

using namespace lm::wave;

namespace {

void EnsureGuiApp() { EnsureApplication(); }

// At 10 samples per pixel, sample s lies (s - scroll) / 10 pixels from the left edge, so sample
// 600 is 50 px in.
TimeFrame Frame(std::int64_t scroll = 100) {
    TimeFrame t;
    t.n = 10;
    t.d = 1;
    t.scroll = scroll;
    t.sampleCount = 100000;
    t.divisionWidth = 20;
    t.divisions = 10;  // 201 px, 2010 samples on screen
    return t;
}

}  // namespace

TEST(RangeBar, SpansAgainstTheScreen) {
    const TimeFrame t = Frame();
    const CRect bar(50, 300, 251, 305);
    // The span 0..99 ends just before the scroll origin 100.
    EXPECT_TRUE(RangeSpanRect(t, bar, 0, 99, 0).IsRectEmpty());        // left of the screen
    // 2111 is one past the last sample on screen, 100 + 2010.
    EXPECT_TRUE(RangeSpanRect(t, bar, 2111, 5000, 0).IsRectEmpty());   // right of it
    // The last argument selects the lower rows 303..305; with 0 the span takes the upper rows
    // 300..302.
    EXPECT_EQ(RangeSpanRect(t, bar, 0, 90000, 1), CRect(50, 303, 50 + 201, 305));  // the whole bar
    EXPECT_EQ(RangeSpanRect(t, bar, 600, 600, 0).Width(), 1);          // A = B
    // 600 gives 50 + 50 = 100, and 700 gives 50 + 60 = 110, so the right edge is 111.
    EXPECT_EQ(RangeSpanRect(t, bar, 600, 700, 0), CRect(100, 300, 111, 302));
    CRecordingDC dc;
    dc.SetBkColor(RGB(1, 2, 3));
    DrawRangeSpan(&dc, t, bar, 600, 700, RGB(0, 255, 0), 0);
    // Drawing the span leaves the DC's background colour as it found it and fills exactly once.
    EXPECT_EQ(dc.GetBkColor(), RGB(1, 2, 3));
    EXPECT_EQ(dc.CountOf(DcOp::FillSolidRect), 1);
}

TEST(Grid, HostilePeriodsAndSizing) {
    const TimeFrame t = Frame();
    GridParams g;
    g.graph = CRect(10, 10, 211, 111);
    g.divisionHeight = 10;
    g.gridType = 31;
    g.useClipBox = false;
    g.auxDotted = false;  // only the detail dots are single pixels then
    CRecordingDC dc;
    DrawGrid(&dc, t, g);
    const int dots = dc.CountOf(DcOp::SetPixel);
    EXPECT_GT(dots, 0);
    g.frameSizing = true;  // no dots while the frame is sized
    CRecordingDC sizing;
    DrawGrid(&sizing, t, g);
    EXPECT_EQ(sizing.CountOf(DcOp::SetPixel), 0);
    g.frameSizing = false;
    // Zero periods and a division width of 3 are degenerate input, since integer 3 / 5 is 0.
    // Returning at all, with SaveDC and RestoreDC balanced, is the check.
    g.emphasisPeriod = 0;
    g.auxPeriod = 0;
    g.verticalEmphasisPeriod = 0;
    TimeFrame narrow = t;
    narrow.divisionWidth = 3;  // division width / 5 = 0
    CRecordingDC hostile;
    DrawGrid(&hostile, narrow, g);  // must not divide by zero
    EXPECT_EQ(hostile.CountOf(DcOp::SaveDC), hostile.CountOf(DcOp::RestoreDC));
}

TEST(TimeAxis, AtMostFortyLabels) {
    EnsureGuiApp();
    TimeFrame t = Frame(0);
    t.divisions = 1000;
    TimeAxisParams p;
    p.graph = CRect(0, 0, 20001, 100);
    p.axis = CRect(0, 110, 20001, 126);
    int calls = 0;
    p.formatLabel = [&](std::int64_t v) {
        ++calls;
        return CString(std::to_string(v).c_str());
    };
    // 1000 divisions over 20001 px would give many labels. They are capped at 40, and each one is
    // formatted and drawn once.
    CRecordingDC dc(21000, 200);
    DrawTimeAxis(&dc, t, p);
    EXPECT_EQ(calls, 40);
    EXPECT_EQ(dc.CountOf(DcOp::DrawText), 40);
}

TEST(Cursors, DrawingTwiceRestoresTheImage) {
    EnsureGuiApp();
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&dc, 300, 200);
    dc.SelectObject(&bmp);
    CRect all(0, 0, 300, 200);
    dc.FillSolidRect(&all, RGB(10, 200, 30));
    const TimeFrame t = Frame();
    CursorGraph g{CRect(20, 20, 221, 121), 10, 10};
    CPen line(PS_SOLID, 1, RGB(255, 255, 0)), solid(PS_SOLID, 1, 0);
    CursorStyle style;
    style.linePen = &line;
    style.solidPen = &solid;
    // For every line type and style, a second identical draw must restore the fill exactly, so
    // each drawing undoes itself.
    for (int type : {1, 2, 3}) {
        for (int lineStyle : {0, 1}) {
            style.lineType = type;
            style.lineStyle = lineStyle;
            const CRect hit = DrawTimeCursorLine(&dc, t, g, 600, 0, true, style);
            EXPECT_FALSE(hit.IsRectEmpty());
            DrawVoltCursorLine(&dc, g, 2.5, 1, true, style);
            // x 70 is 20 + (600 - 100) / 10, on the time cursor's line, just inside the graph's
            // top.
            EXPECT_NE(dc.GetPixel(70, 22), RGB(10, 200, 30));
            DrawTimeCursorLine(&dc, t, g, 600, 0, true, style);
            DrawVoltCursorLine(&dc, g, 2.5, 1, true, style);
            // Checks every column on every third row.
            for (int y = 0; y < 200; y += 3)
                for (int x = 0; x < 300; x += 1) ASSERT_EQ(dc.GetPixel(x, y), RGB(10, 200, 30)) << x << "," << y;
        }
    }
}

TEST(Cursors, LastSampleOnScreenIsDrawnOneBeyondIsNot) {
    const TimeFrame t = Frame();
    CursorGraph g{CRect(20, 20, 221, 121), 10, 10};
    CPen line(PS_SOLID, 1, 0);
    CursorStyle style;
    style.linePen = &line;
    CRecordingDC dc;
    // The last sample is inclusive: 100 + 2010 is drawn and the next one is not.
    const std::int64_t last = LastSampleOnScreen(t);
    EXPECT_EQ(last, 100 + 2010);
    EXPECT_FALSE(DrawTimeCursorLine(&dc, t, g, last, 0, true, style).IsRectEmpty());
    EXPECT_TRUE(DrawTimeCursorLine(&dc, t, g, last + 1, 0, true, style).IsRectEmpty());
    EXPECT_TRUE(DrawTimeCursorLine(&dc, t, g, 99, 0, true, style).IsRectEmpty());
    // A value of 5.01 and NaN both fall outside the graph and give no line, while -5.0 on the edge
    // is still drawn.
    EXPECT_TRUE(DrawVoltCursorLine(&dc, g, 5.01, 0, true, style).IsRectEmpty());
    EXPECT_TRUE(DrawVoltCursorLine(&dc, g, std::nan(""), 0, true, style).IsRectEmpty());
    EXPECT_FALSE(DrawVoltCursorLine(&dc, g, -5.0, 0, true, style).IsRectEmpty());
}
