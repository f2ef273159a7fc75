#include <cstring>

#include <gtest/gtest.h>

#include "GdiTestUtil.h"

namespace {

TEST(Paths, FillStrokeAndOutlinedText) {
    MemDC m(100, 60);
    CBrush black(RGB(0, 0, 0));
    m.dc.SelectObject(&black);
    ASSERT_TRUE(m.dc.BeginPath());
    m.dc.MoveTo(10, 10);
    m.dc.LineTo(50, 10);
    m.dc.LineTo(50, 40);
    m.dc.CloseFigure();
    ASSERT_TRUE(m.dc.EndPath());
    EXPECT_EQ(m.CountInk(), 0);  // nothing drawn while the path is built
    ASSERT_TRUE(m.dc.FillPath());
    EXPECT_TRUE(m.Black(45, 15));
    EXPECT_FALSE(m.Black(15, 35));
    EXPECT_FALSE(m.dc.FillPath());  // the path is used up

    // Text added to a path is stroked as outlines: the inside of a big glyph stays empty.
    MemDC t(120, 80);
    LOGFONT lf;
    lf.lfHeight = -60;
    lf.lfWeight = FW_HEAVY;
    std::strcpy(lf.lfFaceName, "Arial");
    CFont big;
    big.CreateFontIndirect(&lf);
    t.dc.SelectObject(&big);
    t.dc.BeginPath();
    t.dc.TextOut(10, 5, "I");
    t.dc.EndPath();
    t.dc.StrokePath();
    CRect ink;
    const int outline = t.CountInk(&ink);
    ASSERT_GT(outline, 40);
    EXPECT_LT(outline, ink.Width() * ink.Height() / 2);

    // Stroke and fill together with the alternate rule leave the overlap of two squares empty.
    MemDC s(60, 60);
    s.dc.SelectObject(&black);
    s.dc.SetPolyFillMode(ALTERNATE);
    s.dc.BeginPath();
    s.dc.Rectangle(5, 5, 35, 35);
    s.dc.Rectangle(20, 20, 50, 50);
    s.dc.EndPath();
    s.dc.StrokeAndFillPath();
    EXPECT_TRUE(s.Black(10, 10));
    EXPECT_FALSE(s.Black(27, 27));
}

}  // namespace
