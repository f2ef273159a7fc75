// Renders a sample of everything the views draw (lines, an XOR cursor, text at 0 and 90
// degrees, the annotation shapes) into a PNG in the test output folder, to be looked at.
#include <cmath>
#include <cstring>
#include <string>

#include <QGuiApplication>
#include <QImage>
#include <gtest/gtest.h>

#include "common/draw/ScreenDraw.h"
#include "platform/gdi/CDC.h"
#include "TestPaths.h"

namespace {

TEST(SampleDrawing, WritesPng) {
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    // The GDI wrappers need a Qt GUI application, so one is made if none exists yet. argc and argv
    // are static because Qt keeps referring to them after construction.
    if (!QCoreApplication::instance()) new QGuiApplication(argc, argv);

    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bm;
    bm.CreateCompatibleBitmap(&dc, 480, 320);
    dc.SelectObject(&bm);
    // The bitmap is cleared to white first, so the saved PNG has a known background under every
    // sample.
    dc.FillSolidRect(0, 0, 480, 320, RGB(255, 255, 255));

    // A min/max trace.
    CPen trace(PS_SOLID, 0, RGB(0, 90, 200));
    // The old pen is kept so it can be selected back before the local pens go out of scope.
    CPen* oldPen = dc.SelectObject(&trace);
    for (int x = 10; x < 240; ++x) {
        // Each column draws a short vertical segment around a sine wave. For example, x = 10 gives
        // sin(0.833) ≈ 0.74, so 30 times that is truncated to 22, and lo = 60 + 22 - 3 = 79. The
        // segment then runs from 79 to 85.
        const int lo = 60 + static_cast<int>(30 * std::sin(x / 12.0)) - (x % 7);
        dc.MoveTo(x, lo);
        dc.LineTo(x, lo + 6 + (x % 5));
    }
    DrawDottedHLine(&dc, 10, 240, 100, RGB(120, 120, 120), 0);
    CPen red(PS_SOLID, 1, RGB(220, 0, 0));
    dc.SelectObject(&red);
    // Alternating dash and gap lengths in pixels: 6 on, 3 off, 2 on, 3 off. The 4 passed below is
    // the number of entries.
    const int pattern[] = {6, 3, 2, 3};
    DrawPatternHLine(&dc, 10, 240, 110, pattern, 4);
    DrawDashedVLine(&dc, 250, 10, 150);

    // An XOR cursor over the trace.
    CPen cursor(PS_DOT, 1, RGB(255, 255, 0));
    dc.SelectObject(&cursor);
    dc.SetBkMode(TRANSPARENT);
    // SetROP2 returns the previous mix mode. It is put back right after the cursor, so the later
    // text and shapes draw normally.
    const int rop = dc.SetROP2(R2_XORPEN);
    dc.MoveTo(120, 10);
    dc.LineTo(120, 150);
    dc.SetROP2(rop);

    // Text across and upward.
    LOGFONT lf;
    lf.lfHeight = -16;
    lf.lfWeight = FW_BOLD;
    std::strcpy(lf.lfFaceName, "Arial");
    CFont across, upward;
    across.CreateFontIndirect(&lf);
    // Escapement is in tenths of a degree, so 900 turns the second font's text to run upward.
    lf.lfEscapement = 900;
    upward.CreateFontIndirect(&lf);
    CFont* oldFont = dc.SelectObject(&across);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.TextOut(270, 12, "CH1 1.25 V/div");
    CRect box(270, 40, 460, 70);
    dc.Draw3dRect(&box, RGB(255, 255, 255), RGB(128, 128, 128));
    dc.DrawText("Centred in a box", &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc.SelectObject(&upward);
    // The upward text is anchored by its baseline at (462, 300). The alignment is set back to
    // top-left straight after.
    dc.SetTextAlign(TA_LEFT | TA_BASELINE);
    dc.TextOut(462, 300, "Vertical gauge");
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    dc.SelectObject(oldFont);

    // The annotation shapes.
    CPen green(PS_SOLID, 2, RGB(0, 140, 60));
    CBrush fill(RGB(200, 230, 255));
    dc.SelectObject(&green);
    CBrush* oldBrush = dc.SelectObject(&fill);
    DrawArrowLine(&dc, 20, 180, 120, 180, 2, 1, 12, 25);
    DrawArrowShape(&dc, 140, 160, 200, 220, 2, 1, 0, 10, 30);
    DrawRectShape(&dc, 20, 200, 80, 240, true);
    dc.SelectObject(&red);
    DrawRoundRectShape(&dc, 90, 200, 170, 250, false, 10, 8);
    DrawHexagonShape(&dc, 180, 230, 250, 300, 0);
    dc.SelectObject(&green);
    DrawStarShape(&dc, 260, 200, 340, 290, 5, 0.45, 0, true);
    dc.SelectObject(&red);
    DrawCrossShape(&dc, RECT{350, 210, 420, 280}, 80);
    CBrush hatch(HS_DIAGCROSS, RGB(0, 0, 160));
    dc.SelectObject(&hatch);
    dc.Ellipse(20, 255, 80, 310);
    // The stock brush and pen go back into the DC before the local objects are destroyed.
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);

    const std::string path = std::string(TestOutputDir()) + "/sample-drawing.png";
    ASSERT_TRUE(bm.GetImage()->save(QString::fromStdString(path)));
    // The XOR cursor crossed the trace colour: the dotted line alternates there.
    EXPECT_NE(dc.GetPixel(120, 12), dc.GetPixel(120, 13));
}

}  // namespace
