#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>

#include "GdiTestUtil.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/GdiText.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <string>

namespace {

// Creates Arial of the given logical height in f and selects it into dc.
void SelectFont(CDC& dc, CFont& f, int height, int escapement = 0) {
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfEscapement = escapement;
    lf.lfWeight = FW_NORMAL;
    std::strcpy(lf.lfFaceName, "Arial");
    f.CreateFontIndirect(&lf);
    dc.SelectObject(&f);
}

TEST(Text, MetricsFollowTheLogicalHeight) {
    MemDC m(10, 10);
    CFont f;
    SelectFont(m.dc, f, -20);
    TEXTMETRIC tm;
    ASSERT_TRUE(m.dc.GetTextMetrics(&tm));
    EXPECT_GE(tm.tmHeight, 20);
    EXPECT_LE(tm.tmHeight, 26);
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    EXPECT_EQ(tm.tmInternalLeading, tm.tmHeight - 20);
    EXPECT_GE(tm.tmExternalLeading, 0);
    EXPECT_GT(tm.tmAveCharWidth, 5);
    const CSize one = m.dc.GetTextExtent("MMMM");
    const CSize two = m.dc.GetTextExtent("MMMMMMMM");
    EXPECT_EQ(one.cy, tm.tmHeight);
    EXPECT_NEAR(two.cx, 2 * one.cx, 1);

    // The same font under MM_HIMETRIC: 5 mm characters are about 19 pixels.
    MemDC h(10, 10);
    h.dc.SetMapMode(MM_HIMETRIC);
    CFont mm;
    SelectFont(h.dc, mm, -500);
    TEXTMETRIC tm5;
    h.dc.GetTextMetrics(&tm5);
    EXPECT_GE(tm5.tmHeight, 500);
    EXPECT_LE(tm5.tmHeight, 650);
}

TEST(Text, OutputAlignmentAndBackground) {
    MemDC m(200, 60);
    CFont f;
    SelectFont(m.dc, f, -16);
    m.dc.SetBkMode(TRANSPARENT);
    m.dc.SetTextAlign(TA_RIGHT | TA_BOTTOM);
    m.dc.TextOut(150, 50, "Hello");
    CRect ink;
    m.CountInk(&ink);
    EXPECT_LE(ink.right, 150);
    EXPECT_GT(ink.left, 100);
    EXPECT_LE(ink.bottom, 50);
    // Opaque mode fills the text cell with the background colour.
    MemDC o(200, 60);
    o.dc.SelectObject(&f);
    o.dc.SetBkMode(OPAQUE);
    o.dc.SetBkColor(RGB(0, 255, 0));
    o.dc.TextOut(10, 10, "a b");
    EXPECT_EQ(o.At(11, 11), RGB(0, 255, 0));
}

TEST(Text, Escapement900DrawsUpward) {
    MemDC m(120, 120);
    CFont f;
    SelectFont(m.dc, f, -16, 900);
    m.dc.SetBkMode(TRANSPARENT);
    m.dc.SetTextAlign(TA_LEFT | TA_BASELINE);
    m.dc.TextOut(60, 100, "UPWARD TEXT");
    CRect ink;
    m.CountInk(&ink);
    EXPECT_GT(ink.Height(), 2 * ink.Width());
    EXPECT_LE(ink.bottom, 101);
    EXPECT_LT(ink.top, 40);
    EXPECT_LE(ink.right, 61);  // the glyphs stand on the left of the baseline
}

// A mapping with unequal scales (a picture fitted to a page) places a text by both scales but
// keeps its glyphs' shape: drawn, the text covers its plain size times the smaller scale in
// both directions, upright text as well as level text, and its extent in logical units is
// that size taken back through the scale along and across its baseline.
TEST(Text, UnequalScalesKeepTheTextsShapeAtTheSmallerScale) {
    struct Case {
        int escapement, sx, sy;
    } cases[] = {{0, 1, 3}, {0, 3, 1}, {900, 1, 3}, {900, 3, 1}, {0, 3, 2}};
    const char* text = "Shape 10ms";
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.escapement << " " << c.sx << "x" << c.sy);
        auto draw = [&](MemDC& m, CRect& ink, CSize& extent) {
            CFont f;
            SelectFont(m.dc, f, -14, c.escapement);
            m.dc.SetBkMode(TRANSPARENT);
            m.dc.SetTextAlign(TA_LEFT | TA_BASELINE);
            m.dc.TextOut(40, 140, text);
            extent = m.dc.GetTextExtent(text);
            m.CountInk(&ink);
        };
        MemDC plain(200, 200);
        CRect plainInk;
        CSize plainExtent;
        draw(plain, plainInk, plainExtent);
        MemDC mapped(600, 600);
        mapped.dc.SetMapMode(MM_ANISOTROPIC);
        mapped.dc.SetWindowExt(100, 100);
        mapped.dc.SetViewportExt(100 * c.sx, 100 * c.sy);
        CRect ink;
        CSize extent;
        draw(mapped, ink, extent);
        ASSERT_GT(plainInk.Width(), 5);
        const double smaller = std::min(c.sx, c.sy);
        const double along = c.escapement ? c.sy : c.sx, across = c.escapement ? c.sx : c.sy;
        EXPECT_NEAR(ink.Width(), plainInk.Width() * smaller, plainInk.Width() * smaller * 0.1);
        EXPECT_NEAR(ink.Height(), plainInk.Height() * smaller, plainInk.Height() * smaller * 0.1);
        EXPECT_NEAR(extent.cx, plainExtent.cx * smaller / along, plainExtent.cx * 0.05 + 1);
        EXPECT_NEAR(extent.cy, plainExtent.cy * smaller / across, 1);
    }
}

TEST(Text, ExtTextOutOpaqueAndClipped) {
    MemDC m(100, 40);
    CFont f;
    SelectFont(m.dc, f, -20);
    m.dc.SetBkColor(RGB(0, 0, 255));
    CRect r(10, 10, 30, 30);
    m.dc.ExtTextOut(12, 12, ETO_OPAQUE | ETO_CLIPPED, &r, "WWWWWW");
    CRect ink;
    m.CountInk(&ink);
    EXPECT_EQ(ink, r);
    EXPECT_EQ(m.At(10, 29), RGB(0, 0, 255));
}

TEST(DrawText, CalcRectWordBreakAndEllipsis) {
    MemDC m(300, 200);
    CFont f;
    SelectFont(m.dc, f, -14);
    TEXTMETRIC tm;
    m.dc.GetTextMetrics(&tm);

    CRect r(10, 10, 10, 10);
    const int h = m.dc.DrawText("One line", &r, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(h, tm.tmHeight);
    EXPECT_EQ(r.Width(), m.dc.GetTextExtent("One line").cx);
    EXPECT_EQ(m.CountInk(), 0);  // calculating draws nothing

    CRect two(0, 0, 300, 0);
    m.dc.DrawText("first\r\nsecond", &two, DT_CALCRECT);
    EXPECT_EQ(two.Height(), 2 * tm.tmHeight);

    const char* longText = "alpha beta gamma delta epsilon zeta eta theta";
    CRect wrap(0, 0, 80, 0);
    m.dc.DrawText(longText, &wrap, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_GE(wrap.Height(), 3 * tm.tmHeight);
    EXPECT_LE(wrap.Width(), 80);

    // End ellipsis keeps the text inside the rectangle and ends it with dots.
    CRect cut(0, 0, 90, 0);
    m.dc.DrawText(longText, &cut, DT_CALCRECT | DT_SINGLELINE | DT_END_ELLIPSIS);
    EXPECT_LE(cut.Width(), 90);
    EXPECT_GT(cut.Width(), 40);
    CRect box(20, 50, 110, 50 + tm.tmHeight);
    m.dc.SetBkMode(TRANSPARENT);
    m.dc.DrawText(longText, &box, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    CRect ink;
    m.CountInk(&ink);
    EXPECT_GE(ink.left, 20);
    EXPECT_LE(ink.right, 110);
}

TEST(DrawText, AlignmentFlags) {
    MemDC m(200, 100);
    CFont f;
    SelectFont(m.dc, f, -14);
    m.dc.SetBkMode(TRANSPARENT);
    struct Case {
        UINT format;
        bool right, centre, bottom, middle;
    } cases[] = {
        {DT_SINGLELINE | DT_RIGHT | DT_BOTTOM, true, false, true, false},
        {DT_SINGLELINE | DT_CENTER | DT_VCENTER, false, true, false, true},
        {DT_SINGLELINE, false, false, false, false},
    };
    for (const Case& c : cases) {
        MemDC t(200, 100);
        t.dc.SelectObject(&f);
        t.dc.SetBkMode(TRANSPARENT);
        CRect r(0, 0, 200, 100);
        t.dc.DrawText("Tag", &r, c.format);
        CRect ink;
        t.CountInk(&ink);
        if (c.right) { EXPECT_GT(ink.left, 150) << c.format; }
        if (c.centre) { EXPECT_NEAR(ink.CenterPoint().x, 100, 4) << c.format; }
        if (!c.right && !c.centre) { EXPECT_LT(ink.left, 5) << c.format; }
        if (c.bottom) { EXPECT_GT(ink.top, 70) << c.format; }
        if (c.middle) { EXPECT_NEAR(ink.CenterPoint().y, 50, 6) << c.format; }
    }
}

TEST(DrawText, PrefixAndTabs) {
    MemDC m(300, 40);
    CFont f;
    SelectFont(m.dc, f, -14);
    CRect a(0, 0, 0, 0), b(0, 0, 0, 0), c(0, 0, 0, 0);
    m.dc.DrawText("&File", &a, DT_CALCRECT | DT_SINGLELINE);
    m.dc.DrawText("File", &b, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(a.Width(), b.Width());
    m.dc.DrawText("&File", &c, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_GT(c.Width(), b.Width());
    CRect t(0, 0, 0, 0);
    m.dc.DrawText("a\tb", &t, DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS);
    TEXTMETRIC tm;
    m.dc.GetTextMetrics(&tm);
    EXPECT_GE(t.Width(), 8 * tm.tmAveCharWidth);
}

}  // namespace

// A record's face that this machine lacks gives way to a face of the same widths, and its
// pitch bits decide between proportional and fixed faces: columns and boxes sized for the
// named face then hold their texts. Digits are half an em wide in Times New Roman, 0.556 em
// in Arial and 0.6 em in Courier New (the faces' own advance tables).
// Hinting rounds each advance to a whole pixel: half a pixel per digit of slack.
TEST(Text, NamedFacesKeepTheirWidths) {
    EnsureGuiApp();
    struct Case {
        const char* face;
        BYTE pitchAndFamily;
        bool fixed;
        double digitEm;  // 0 when the width is not the point
    };
    const Case cases[] = {
        {"Times New Roman", 0x32, false, 0.5},  // variable pitch of the modern family
        {"Arial", 0x22, false, 0.556},
        {"Courier New", 0x31, true, 0.6},
        {"", 0x31, true, 0},                    // fixed pitch without a face
        {"", 0x30, true, 0},                    // modern family, default pitch
        {"No Such Face", 0x32, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.pitchAndFamily));
        LOGFONT lf{};
        lf.lfHeight = -100;
        lf.lfWeight = 400;
        lf.lfPitchAndFamily = c.pitchAndFamily;
        std::strncpy(lf.lfFaceName, c.face, LF_FACESIZE - 1);
        const QFont f = GdiText::MakeFont(lf, 100);
        EXPECT_EQ(QFontInfo(f).fixedPitch(), c.fixed) << QFontInfo(f).family().toStdString();
        if (c.digitEm > 0) {
            EXPECT_NEAR(QFontMetricsF(f).horizontalAdvance(QStringLiteral("0123456789")), 1000 * c.digitEm, 5)
                << QFontInfo(f).family().toStdString();
        }
    }
}
