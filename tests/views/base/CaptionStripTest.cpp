// The caption strip of CScrollViewEx: the non-client margins it reserves, its colours on
// activation, its text, and the mouse on the strip arriving as client input.
#include <QMouseEvent>
#include <QApplication>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

#include "TestPaths.h"
#include "TestWaveView.h"
#include "platform/gdi/SysColor.h"
#include "platform/ui/UiTestSupport.h"

namespace {

// A COLORREF is converted channel by channel into Qt's QRgb. The grabbed pixels are masked with
// 0xFFFFFF, so alpha plays no part in the comparisons.
QRgb Rgb(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }

// The press and the release are delivered straight to the widget, carrying the global position
// mapped from the widget point.
void Click(QWidget* w, QPoint p) {
    const QPointF g = w->mapToGlobal(QPointF(p));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(p), g, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(p), g, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

} // namespace

TEST(CaptionStrip, MarginsClientAreaAndHitTest) {
    EnsureApplication();
    struct Case {
        int captionHeight;
        int top, side;
    } cases[] = {{15, 15, 2}, {20, 20, 2}, {0, 0, 0}, {-3, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.captionHeight);
        TestWaveView view;
        view.m_captionHeight = c.captionHeight;
        ASSERT_TRUE(view.CreateShown(300, 200));
        PumpFor(20);
        CRect client, window;
        view.GetClientRect(&client);
        view.GetWindowRect(&window);
        // If the widget is 300 by 200 and the height is 15, the client area is 296 by 183 with its
        // origin at (2, 15).
        EXPECT_EQ(client.Width(), view.GetWidget()->width() - 2 * c.side);
        EXPECT_EQ(client.Height(), view.GetWidget()->height() - c.top - c.side);
        EXPECT_EQ(view.GetClientOrigin(), CPoint(c.side, c.top));
        // 5 pixels above the client area: on the strip the view answers client; without a
        // strip the point is outside the window and the default answer (nowhere) stands
        CPoint above(40, -5), inside(10, 10);
        view.ClientToScreen(&above);
        view.ClientToScreen(&inside);
        EXPECT_EQ(view.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(above.x, above.y)),
                  c.captionHeight > 0 ? HTCLIENT : HTNOWHERE);
        // A point inside the client area answers client whatever the caption height.
        EXPECT_EQ(view.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(inside.x, inside.y)), HTCLIENT);
        view.DestroyWindow();
    }
}

TEST(CaptionStrip, ActivationRepaintsTheStripInItsColours) {
    EnsureApplication();
    TestWaveView view;
    ASSERT_TRUE(view.CreateShown(300, 200));
    PumpFor(20);
    // After activation the strip and the frame are painted in the active colour.
    view.OnActivateView(TRUE, &view, nullptr);
    QImage active = view.Grab();
    EXPECT_EQ(active.pixel(3, 2) & 0xFFFFFF, Rgb(GetSysColor(2)) & 0xFFFFFF);     // strip
    EXPECT_EQ(active.pixel(0, 100) & 0xFFFFFF, Rgb(GetSysColor(2)) & 0xFFFFFF);   // left frame
    EXPECT_EQ(active.pixel(150, 199) & 0xFFFFFF, Rgb(GetSysColor(2)) & 0xFFFFFF); // bottom frame
    // After deactivation the strip and the frame, here the right edge at x 299, take the inactive
    // colour.
    view.OnActivateFrame(WA_INACTIVE, nullptr);
    QImage inactive = view.Grab();
    EXPECT_EQ(inactive.pixel(3, 2) & 0xFFFFFF, Rgb(GetSysColor(3)) & 0xFFFFFF);
    EXPECT_EQ(inactive.pixel(299, 100) & 0xFFFFFF, Rgb(GetSysColor(3)) & 0xFFFFFF);
    view.DestroyWindow();
}

TEST(CaptionStrip, TextIsDrawnOnlyWhenThere) {
    EnsureApplication();
    TestWaveView view;
    ASSERT_TRUE(view.CreateShown(300, 200));
    PumpFor(20);
    view.OnActivateView(TRUE, &view, nullptr);
    // Counts the pixels in the strip's rows that differ from the active fill, over a 300 pixel
    // width.
    auto textPixels = [&view] {
        const QImage img = view.Grab();
        const QRgb fill = Rgb(GetSysColor(2)) & 0xFFFFFF;
        int n = 0;
        for (int y = 0; y < view.m_captionHeight; ++y)
            for (int x = 0; x < 300; ++x) n += (img.pixel(x, y) & 0xFFFFFF) != fill;
        return n;
    };
    view.SetCaptionText("");
    // An empty caption leaves the strip a single colour.
    EXPECT_EQ(textPixels(), 0);
    view.SetCaptionText("S1: sheet title");
    // A real caption changes more than 20 pixels in the strip.
    EXPECT_GT(textPixels(), 20);
    view.DestroyWindow();
}

TEST(CaptionStrip, AClickOnTheStripArrivesAsClientInputWithNegativeY) {
    EnsureApplication();
    TestWaveView view;
    ASSERT_TRUE(view.CreateShown(300, 200));
    PumpFor(20);
    Click(view.GetWidget(), QPoint(40, 5));
    Click(view.GetWidget(), QPoint(40, 50));
    ASSERT_EQ(view.clicks.size(), 2u);
    // Client coordinates subtract the 2 pixel side and the caption height. With a height of 15,
    // the strip point (40, 5) arrives as (38, -10).
    EXPECT_EQ(view.clicks[0], CPoint(40 - 2, 5 - view.m_captionHeight));
    EXPECT_LT(view.clicks[0].y, 0);
    EXPECT_EQ(view.clicks[1], CPoint(38, 50 - view.m_captionHeight));
    view.DestroyWindow();
}

TEST(CaptionStrip, TwoByTwoPanesMarkTheActiveOne) {
    EnsureApplication();
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "split", WS_OVERLAPPED, CRect(0, 0, 640, 420), nullptr, 0));
    frame.ShowWindow(SW_SHOW);
    TestWaveView panes[4];
    for (int i = 0; i < 4; ++i) {
        // The panes fill the 640 by 420 frame in 320 by 210 quadrants. Pane 2 is the bottom-left
        // one, from (0, 210) to (320, 420).
        const CRect r((i % 2) * 320, (i / 2) * 210, (i % 2 + 1) * 320, (i / 2 + 1) * 210);
        ASSERT_TRUE(panes[i].Create(nullptr, "pane", WS_CHILD | WS_VISIBLE, r, &frame, 0xE900 + i));
        panes[i].Layout(i + 1);
        CString caption;
        caption.Format("S%d: pane %d", i + 1, i + 1);
        panes[i].SetCaptionText(caption);
    }
    PumpFor(30);
    // Each pane is told it is active only when it is pane 2.
    for (int i = 0; i < 4; ++i) panes[i].OnActivateView(i == 2, &panes[2], nullptr);
    for (TestWaveView& p : panes) p.Grab();
    const QImage shot = frame.GetWidget()->grab().toImage();
    ASSERT_TRUE(shot.save(QString::fromStdString(std::string(TestOutputDir()) + "/split_2x2.png")));
    const QRgb active = Rgb(GetSysColor(2)) & 0xFFFFFF, inactive = Rgb(GetSysColor(3)) & 0xFFFFFF;
    // The points sample, in turn, the strips of panes 0 and 1, the strip of pane 2, its left frame
    // and the strip of pane 3.
    EXPECT_EQ(shot.pixel(3, 2) & 0xFFFFFF, inactive);
    EXPECT_EQ(shot.pixel(323, 2) & 0xFFFFFF, inactive);
    EXPECT_EQ(shot.pixel(3, 212) & 0xFFFFFF, active);
    EXPECT_EQ(shot.pixel(0, 300) & 0xFFFFFF, active);  // its frame too
    EXPECT_EQ(shot.pixel(323, 212) & 0xFFFFFF, inactive);
    for (TestWaveView& p : panes) p.DestroyWindow();
    frame.DestroyWindow();
}
