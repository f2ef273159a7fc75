// CWaveBaseView: colour modes, pens, value texts and labels, arrow heads, the remark frame,
// the image size, the background command, Esc during drawing and the print mapping.
#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include "host/AppHost.h"
#include "host/AppSettings.h"
#include "platform/base/CommonDialogs.h"

#include "TestWaveView.h"
#include "common/FontColorFunctions.h"
#include "platform/gdi/CRecordingDC.h"
#include "platform/gdi/SysColor.h"
#include "platform/ui/CCmdUI.h"
#include "platform/ui/CPrintInfo.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/UiTestSupport.h"

namespace {

// Reads a pen's logical description so the tests can compare its colour and width.
LOGPEN PenOf(const CPen& pen) {
    LOGPEN lp{};
    pen.GetLogPen(&lp);
    return lp;
}

} // namespace

TEST(WaveBaseView, ConvertColorOverTheThreeModes) {
    EnsureApplication();
    TestWaveView v;
    const COLORREF c = RGB(200, 100, 50);
    const COLORREF grey = ColorToGray(c);
    struct Case {
        int mode;
        bool foreground;
        COLORREF expected;
    } cases[] = {{0, true, c}, {0, false, c}, {1, true, grey}, {1, false, grey},
                 {2, true, RGB(1, 2, 3)}, {2, false, RGB(255, 255, 255)}};
    // Mode 0 passes the colour unchanged and mode 1 makes it grey. Mode 2 gives the third argument
    // for a foreground and white for a background.
    for (const Case& k : cases) {
        v.SetColourMode(k.mode);
        EXPECT_EQ(v.ConvertColor(c, k.foreground, RGB(1, 2, 3)), k.expected) << k.mode << k.foreground;
    }
}

TEST(WaveBaseView, ItemPensAndCursorPensFollowModeAndStyle) {
    EnsureApplication();
    TestWaveView v;
    v.AddItem(kAnaKind, 0, 0, 1);
    v.SetAnaItemColorAt(0, RGB(255, 0, 0));
    v.SetAnaItemWidthAt(0, 3);
    // Mono turns the red item pen black but keeps its width of 3; grey mode gives the grey of red.
    v.SetColourMode(kColourModeMono);
    v.RecreateItemPens(0);
    EXPECT_EQ(PenOf(v.GetItem(kAnaKind, 0, 0)->pen).lopnColor, RGB(0, 0, 0));
    EXPECT_EQ(PenOf(v.GetItem(kAnaKind, 0, 0)->pen).lopnWidth.x, 3);
    v.SetColourMode(kColourModeGrey);
    v.RecreateItemPens(0);
    EXPECT_EQ(PenOf(v.GetItem(kAnaKind, 0, 0)->pen).lopnColor, ColorToGray(RGB(255, 0, 0)));
    v.SetColourMode(kColourModeMono);
    // Built in mono, the background brush comes out white.
    v.CreateBkBrush();
    LOGBRUSH lb{};
    v.m_bkBrush.GetLogBrush(&lb);
    EXPECT_EQ(lb.lbColor, RGB(255, 255, 255));

    // The style flag XORs the cursor colour with the background: itself on black, the
    // complement on white; without it the pen is one pixel wide.
    v.SetColourMode(kColourModeColour);
    struct Case {
        COLORREF background;
        int style;
        COLORREF colour;
        int width;
    } cases[] = {{RGB(0, 0, 0), 1, RGB(255, 255, 0), 3},
                 {RGB(255, 255, 255), 1, RGB(0, 0, 255), 3},
                 {RGB(255, 255, 255), 0, RGB(255, 255, 0), 1}};
    for (const Case& k : cases) {
        // Worked XOR: on black, RGB(255, 255, 0) stays itself. On white each channel flips, 255 to
        // 0 and 0 to 255, giving RGB(0, 0, 255). With style 0 the colour is kept and the width
        // drops to 1.
        v.m_style.waveBkgColor = k.background;
        // the A/B line's values are the profile's, read after the base was built
        v.m_style.csrLineStyle = k.style, v.m_style.csrLineType = 2, v.m_style.csrLineWidth = 3;
        v.m_style.abCsrLineColor = RGB(255, 255, 0);
        v.CreatePens();
        EXPECT_EQ(v.m_cursorLines[0].type, 2);
        EXPECT_EQ(v.m_cursorLines[0].colour, RGB(255, 255, 0));
        EXPECT_EQ(PenOf(v.m_cursorPens[0]).lopnColor, k.colour);
        EXPECT_EQ(PenOf(v.m_cursorPens[0]).lopnWidth.x, k.width);
        EXPECT_EQ(PenOf(v.m_cursorThinPens[0]).lopnWidth.x, 1);
        EXPECT_EQ(v.m_auxPens[0][1].Data().userStyle, (std::vector<DWORD>{2, 1, 1}));
    }
}

TEST(WaveBaseView, FormatValueByNumberStyle) {
    EnsureApplication();
    TestWaveView v;
    struct Case {
        int style;
        bool unit;
        double value;
        const char* expected;
    } cases[] = {
        {1, false, 1.5, "1.5"},
        {1, false, 2.0, "2"},
        {1, false, 1e13, "1.0000E+13"},          // fixed turns exponential
        {0, false, 1e21, nullptr},               // SI stays SI (checked below)
        {0, false, 1e22, "1.0000E+22"},          // turns exponential
        {2, false, 0.00123, "1.2300E-03"},
        {2, true, 0.00123, "1.2300E-03V"},       // the unit appended directly
        {1, true, 5.0, "5V"},
    };
    // Going by the cases, style 1 is fixed, 0 SI and 2 exponential. 1e13 in fixed and 1e22 in SI
    // both turn to four decimals and an exponent, and the unit follows the number with no blank.
    for (const Case& k : cases) {
        v.m_style.gageNumStyle = k.style;
        v.m_style.gageNumUnit = k.unit;
        CString out;
        v.FormatValue(out, k.value, "V");
        // A null expected marks the SI case, where the only check is that the first 'E' is the
        // last character.
        if (k.expected)
            EXPECT_EQ(out, k.expected) << k.value;
        else
            EXPECT_EQ(out.Find('E'), out.GetLength() - 1) << out; // "1000.0000E": the SI prefix
    }
}

TEST(WaveBaseView, BuildItemLabelJoinsTheChosenParts) {
    EnsureApplication();
    TestWaveView v;
    struct Case {
        int bits;
        const char *p1, *p2, *p3, *p4, *expected;
    } cases[] = {
        {8, "a", "", "c", "d", "d"},            // p2 empty, only bit 8: p4 without a blank
        {1 | 4 | 8, "a", "", "c", "d", "a c d"},
        {4 | 8, "a", "", "", "d", "d"},
        {2 | 1 | 4, "a", "B", "c", "d", "B (a)  c"},
        {2 | 8, "a", "B", "c", "d", "B d"},
        {1, "a", "B", "c", "d", "a"},           // bit 2 clear: p2 unused
        {0, "a", "B", "c", "d", ""},
    };
    // Going by the cases, bit 1 adds p1, and bit 2 adds p2 with p1 in parentheses after it when
    // bit 1 is also set. Bit 4 adds p3 and bit 8 adds p4. Bits 7 with a, B, c give "B (a)  c",
    // with two blanks before c.
    for (const Case& k : cases) {
        v.m_style.gageDrawInfo = k.bits;
        CString out;
        v.BuildItemLabel(out, 0, k.p1, k.p2, k.p3, k.p4);
        EXPECT_EQ(out, k.expected) << k.bits;
    }
}

TEST(WaveBaseView, ArrowHeadBelowInsideAndAboveItsRange) {
    struct Case {
        int direction, x, y;
        std::vector<long> points;
    } cases[] = {
        // the range 0..100 keeps the full head inside 3..97
        {0, 50, 2, {50, 2, 47, 2, 47, 5}},       // below: the inner half
        {0, 50, 3, {50, 3, 47, 0, 47, 6}},       // at the lower bound: full
        {0, 50, 50, {50, 50, 47, 47, 47, 53}},   // inside: full
        {0, 50, 97, {50, 97, 47, 94, 47, 100}},  // at the upper bound: full
        {0, 50, 98, {50, 98, 47, 95, 47, 98}},   // above: the other half
        {1, 50, 50, {50, 50, 53, 47, 53, 53}},
        {1, 50, 1, {50, 1, 53, 1, 53, 4}},
        {1, 50, 99, {50, 99, 53, 96, 53, 99}},
        {2, 1, 50, {1, 50, 1, 53, 4, 53}},
        {2, 50, 50, {50, 50, 47, 53, 53, 53}},
        {2, 98, 50, {98, 50, 95, 53, 98, 53}},
    };
    // With the range 0 to 100 the head reaches 3 pixels back from its tip. In direction 0, a tip
    // closer than 3 to a bound keeps only the half that stays in range, so a tip at y 2 gives
    // (50,2), (47,2), (47,5).
    for (const Case& k : cases) {
        CRecordingDC dc;
        CWaveBaseView::DrawArrowHead(&dc, k.direction, k.x, k.y, 0, 100);
        const auto calls = dc.CallsOf(DcOp::Polygon);
        ASSERT_EQ(calls.size(), 1u);
        std::vector<long> got(calls[0].args.begin(), calls[0].args.end());
        // The recorder may hold the point count first; dropping it leaves the six coordinates to
        // compare.
        if (got.size() == 7) got.erase(got.begin()); // a leading point count
        EXPECT_EQ(got, k.points) << k.direction << " " << k.x << "," << k.y;
    }
}

TEST(WaveBaseView, RemarkFrameArrowsLightAndDark) {
    EnsureApplication();
    TestWaveView v;
    v.m_remarkRect = CRect(10, 10, 60, 110);
    v.m_remarkScroll = 1;
    // The arrows sit on the box's centre line: left 10 plus half of its width of 50.
    const int c = 10 + 25;
    const COLORREF dark = GetSysColor(21), light = GetSysColor(20);
    struct Case {
        int first, lastFirst;
        COLORREF up, down;
    } cases[] = {{0, 3, light, dark}, {2, 3, dark, dark}, {3, 3, dark, light}};
    // The up arrow is light when the first row is 0, and the down arrow when the first row equals
    // lastFirst. Otherwise both are dark.
    for (const Case& k : cases) {
        v.m_remarkFirstRow = k.first;
        v.m_remarkLastFirstRow = k.lastFirst;
        CDC dc;
        CBitmap bm;
        dc.CreateCompatibleDC(nullptr);
        bm.CreateCompatibleBitmap(&dc, 80, 130);
        dc.SelectObject(&bm);
        dc.FillSolidRect(0, 0, 80, 130, RGB(1, 1, 1));
        v.DrawFrameText(&dc);
        EXPECT_EQ(dc.GetPixel(c, 12), k.up);
        EXPECT_EQ(dc.GetPixel(c - 2, 14), k.up);
        EXPECT_EQ(dc.GetPixel(c, 107), k.down);
        EXPECT_EQ(dc.GetPixel(c + 2, 105), k.down);
    }
    v.m_style.remark = 0; // hidden: nothing drawn
    CRecordingDC rec;
    // A recording DC shows that no drawing call at all is made, not only that nothing appears.
    v.DrawFrameText(&rec);
    EXPECT_TRUE(rec.Calls().empty());
}

TEST(WaveBaseView, ImageSizeForScreenSets) {
    struct Case {
        CSize primary, virtualScreen, largest, expected;
    } cases[] = {
        {{1920, 1080}, {1920, 1080}, {1920, 1080}, {1920, 1080}},   // one screen: bounded by it
        {{1920, 1080}, {3840, 1080}, {1920, 1080}, {3840, 1080}},   // two side by side
        {{1280, 1024}, {5120, 2880}, {2560, 1440}, {5120, 2880}},
        {{1920, 1080}, {8000, 1080}, {1920, 1080}, {3840, 1080}},   // twice the largest
        {{1920, 1080}, {1920, 1080}, {0, 0}, {1920, 1080}},         // no monitor list
    };
    // The result is the virtual screen, but in the fourth case its width of 8000 is cut to 3840,
    // twice the largest monitor's 1920. With no monitor list, (0, 0), it is the virtual screen
    // unchanged.
    for (const Case& k : cases)
        EXPECT_EQ(CWaveBaseView::ComputeImageSize(k.primary, k.virtualScreen, k.largest), k.expected);
}

TEST(WaveBaseView, OffscreenImageIsMadeOnceAndFilled) {
    EnsureApplication();
    TestWaveView v;
    ASSERT_TRUE(v.CreateShown(200, 150));
    ASSERT_TRUE(v.CreateOffscreen());
    CDC* mem = v.GetOffscreenDC();
    ASSERT_NE(mem, nullptr);
    EXPECT_EQ(mem->GetPixel(5, 5), v.m_style.wndBkgColor);
    // A second call succeeds and keeps the same DC, so the image is made once.
    EXPECT_TRUE(v.CreateOffscreen());
    EXPECT_EQ(v.GetOffscreenDC(), mem);
    v.DestroyWindow();
}

TEST(WaveBaseView, BackgroundWithShiftTakesTheButtonFaceWithoutADialog) {
    EnsureApplication();
    TestWaveView v;
    int dialogs = 0;
    const ColorDialogHandler old = SetColorDialogHandler([&dialogs](ColorDialogRequest& r) {
        ++dialogs;
        EXPECT_EQ(r.customColours, GetAppHost().Settings().customColors); // the application's
        return false;
    });
    ASSERT_TRUE(v.CreateShown(200, 100));
    v.m_style.wndBkgColor = RGB(1, 2, 3);
    // The key state follows the key events that reach a window.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, 50, 0xffe1, 0);
    QApplication::sendEvent(v.GetWidget(), &down);
    ASSERT_LT(GetKeyState(VK_SHIFT), 0);
    // With Shift held, the command takes the button-face colour at once, shows no dialog and saves
    // the profile once.
    v.OnCmdMsg(ID_WAVE_BKG_COLOR, CN_COMMAND, nullptr);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier, 50, 0xffe1, 0);
    QApplication::sendEvent(v.GetWidget(), &up);
    EXPECT_EQ(v.m_style.wndBkgColor, GetSysColor(15));
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(v.profileSaves, 1);
    // without Shift the dialog asks; cancelled, nothing changes and nothing is saved
    ASSERT_GE(GetKeyState(VK_SHIFT), 0);
    v.OnCmdMsg(ID_WAVE_BKG_COLOR, CN_COMMAND, nullptr);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(v.m_style.wndBkgColor, GetSysColor(15));
    EXPECT_EQ(v.profileSaves, 1);
    SetColorDialogHandler(old);
    v.DestroyWindow();
}

TEST(WaveBaseView, CopyFileNameAndPath) {
    EnsureApplication();
    CDocument doc;  // outlives the view, which leaves it when destroyed
    TestWaveView v;
    doc.SetPathName("/data/wave/RUN01.MEM");
    v.AttachDocument(&doc);
    // The name command copies only the last part of the document's path to the clipboard; the path
    // command copies it whole.
    v.OnCmdMsg(ID_WAVE_COPY_FILENAME, CN_COMMAND, nullptr);
    EXPECT_EQ(GetClipboardText(), "RUN01.MEM");
    v.OnCmdMsg(ID_WAVE_COPY_FILEPATH, CN_COMMAND, nullptr);
    EXPECT_EQ(GetClipboardText(), "/data/wave/RUN01.MEM");
}

// Esc ends a slow drawing at its next poll, and the drawing dispatches nothing: keys, a
// click, a posted message, a view timer, a queued call and a deletion that arrive during it
// wait for the event loop, and reach the view afterwards.
TEST(WaveBaseView, EscEndsASlowDrawingThatDispatchesNothing) {
    EnsureApplication();
    TestWaveView v;
    ASSERT_TRUE(v.CreateShown(200, 150));
    PumpFor(20);
    int posted = 0, queued = 0;
    bool deleted = false;
    v.MapMessage(WM_USER + 5, [&](WPARAM, LPARAM) {
        ++posted;
        return 0;
    });
    auto* doomed = new QObject;
    QObject::connect(doomed, &QObject::destroyed, [&] { deleted = true; });
    // Esc arrives during step 30, so DrawSlowly must return at or after it but before the 2000
    // steps run out.
    constexpr int kEscAt = 30;
    int deliveredDuring = 0;
    v.onStep = [&](int step) {
        QWidget* w = v.GetWidget();
        // Everything is queued on the first step only, each through a different route: a view
        // timer, a posted key and click, a posted message, a queued call and a deferred delete.
        if (step == 0) {
            v.SetTimer(7, 1);
            QApplication::postEvent(
                w, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
            QApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonPress, QPointF(50, 50),
                                                       QPointF(50, 50), Qt::LeftButton,
                                                       Qt::LeftButton, Qt::NoModifier));
            v.PostMessage(WM_USER + 5, 1, 2);
            QTimer::singleShot(0, [&] { ++queued; });
            doomed->deleteLater();
        }
        // Sums, at every step, everything that has reached the view so far; any nonzero sum means
        // the drawing ran the event loop.
        deliveredDuring +=
            static_cast<int>(v.keysSeen.size() + v.clicks.size() + v.timerFired.size()) + posted +
            queued + deleted;
        if (step == kEscAt) {
            // Sent directly, not posted, since a posted key would wait for the very loop the
            // drawing does not run.
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(w, &esc);
        }
    };
    const int steps = v.DrawSlowly(2000);
    v.onStep = nullptr;
    EXPECT_GE(steps, kEscAt);
    EXPECT_LT(steps, 2000);
    EXPECT_TRUE(v.m_drawAborted);
    EXPECT_EQ(deliveredDuring, 0) << "the drawing ran the event loop";
    // Esc is taken by the drawing, so the view never sees it as a key.
    EXPECT_TRUE(v.keysSeen.empty()) << "Esc reached the view";
    // Only now do the queued events run, and each must have arrived exactly once.
    PumpFor(30);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // no loop runs here
    // The 1 ms timer has had the pumping to fire; killing it here keeps it from firing on after
    // the test.
    v.KillTimer(7);
    EXPECT_EQ(v.keysSeen, std::vector<UINT>{'A'});
    EXPECT_EQ(v.clicks.size(), 1u);
    EXPECT_FALSE(v.timerFired.empty());
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(queued, 1);
    EXPECT_TRUE(deleted);
    v.DestroyWindow();
}

TEST(WaveBaseView, PrintMappingForPrinterResolutionsMarginsAndAspect) {
    EnsureApplication();
    struct Case {
        int dpi;
        bool keepAspect;
        double margin;
    } cases[] = {{300, false, 10}, {600, false, 0}, {300, true, 10}, {600, true, 5}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.dpi);
        TestWaveView v;
        v.m_graphArea = CRect(10, 40, 410, 240); // 400 x 200, remark box hidden
        v.m_style.remark = 0;
        v.m_keepAspect = k.keepAspect;
        for (double& m : v.m_printMargins) m = k.margin;
        CRecordingDC dc;
        const int pageW = k.dpi * 8, pageH = k.dpi * 11;
        dc.SetPrinter(k.dpi, pageW, pageH);
        CPrintInfo info;
        info.m_rectDraw = CRect(0, 0, pageW, pageH);
        v.PrintView(&dc, &info);
        const auto ext = dc.CallsOf(DcOp::SetWindowExt);
        const auto vext = dc.CallsOf(DcOp::SetViewportExt);
        const auto vorg = dc.CallsOf(DcOp::SetViewportOrg);
        ASSERT_EQ(ext.size(), 1u);
        EXPECT_EQ(ext[0].args, (std::vector<long>{400, 200}));
        const double mmPerPixel = 25.4 / k.dpi;
        // Worked case of 10 mm at 300 dpi: 25.4 / 300 is about 0.0847 mm per pixel. That makes the
        // margin 118 pixels and the drawing area 2164 x 3064 of a 2400 x 3300 page.
        const int margin = static_cast<int>(k.margin / mmPerPixel);
        const int drawW = pageW - 2 * margin, drawH = pageH - 2 * margin;
        if (!k.keepAspect) {
            // stretched over the whole printable area
            EXPECT_EQ(vext[0].args, (std::vector<long>{drawW, drawH}));
            EXPECT_EQ(vorg[0].args, (std::vector<long>{margin, margin}));
        } else {
            // width-bound (portrait page, 2:1 picture): full width, half of it high, centred
            EXPECT_NEAR(vext[0].args[0], drawW, 1);
            EXPECT_NEAR(vext[0].args[1], drawW / 2, 1);
            EXPECT_EQ(vorg[0].args[0], margin);
            // Continuing at 300 dpi with aspect kept: the height is 1082, half of 2164, and the
            // top is 118 plus (3064 - 1082) / 2, that is 1109.
            EXPECT_NEAR(vorg[0].args[1], margin + (drawH - drawW / 2) / 2, 1);
        }
    }
    // A source without extent prints nothing.
    TestWaveView empty;
    empty.m_graphArea = CRect(10, 10, 10, 100);
    empty.m_style.remark = 0;
    CRecordingDC dc;
    dc.SetPrinter(300, 2400, 3300);
    CPrintInfo info;
    info.m_rectDraw = CRect(0, 0, 2400, 3300);
    empty.PrintView(&dc, &info);
    EXPECT_EQ(dc.CountOf(DcOp::SetWindowExt), 0);
}

namespace {
// Counted outside the view, since the view is deleted before the last check.
int g_viewTips = 0;
class TipView : public TestWaveView {
public:
    using CWaveBaseView::InstallToolTipFilter;
    // Counts each tip that reaches the view instead of showing one.
    bool ShowToolTipAt(CPoint, CPoint) override {
        ++g_viewTips;
        return true;
    }
};
} // namespace

// The tool-tip filter sits on the view's widget, which outlives the view object until its
// deferred delete: a tip asked for in between reaches no view.
TEST(WaveBaseView, TheToolTipFilterLetsGoOfItsViewWithTheView) {
    EnsureApplication();
    g_viewTips = 0;
    auto* view = new TipView;
    ASSERT_TRUE(view->CreateShown(200, 120));
    view->InstallToolTipFilter();
    QPointer<QWidget> widget = view->GetWidget();
    const auto askTip = [&] {
        QHelpEvent tip(QEvent::ToolTip, QPoint(20, 20), widget->mapToGlobal(QPoint(20, 20)));
        QApplication::sendEvent(widget, &tip);
    };
    // While the view lives, the tip reaches it through the filter.
    askTip();
    EXPECT_EQ(g_viewTips, 1);
    delete view;
    ASSERT_TRUE(widget); // its delete waits for the event loop
    // The widget still lives but the view is gone, so the filter must pass the tip to no view.
    askTip();
    EXPECT_EQ(g_viewTips, 1);
    // Running the deferred delete removes the widget, which the QPointer then reports as null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(widget);
}
