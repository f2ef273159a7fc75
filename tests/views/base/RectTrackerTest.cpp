// The rectangle tracker of the title, legend and comments: hit testing of its handles,
// its drawing, and tracking answered through the tracker hook or by the mouse itself.
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include "TestWaveView.h"
#include "platform/ui/CImageDC.h"
#include "platform/ui/CRectTracker.h"
#include "platform/ui/UiTestSupport.h"

namespace {

CRectTracker Tracker() {
    CRect r(100, 100, 200, 160);
    CRectTracker t(&r, CRectTracker::hatchedBorder | CRectTracker::resizeInside);
    t.m_sizeMin = CSize(20, 20);
    return t;
}

class TrackAnswer {
public:
    explicit TrackAnswer(TrackerHandler fn) : m_old(SetTrackerHandler(std::move(fn))) {}
    ~TrackAnswer() { SetTrackerHandler(m_old); }

private:
    TrackerHandler m_old;
};

void SendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace

TEST(RectTracker, HandlesEdgesMiddleAndOutside) {
    const CRectTracker t = Tracker();
    struct Case {
        CPoint at;
        int hit;
    } cases[] = {
        {{101, 101}, CRectTracker::hitTopLeft},   {{198, 101}, CRectTracker::hitTopRight},
        {{198, 158}, CRectTracker::hitBottomRight}, {{101, 158}, CRectTracker::hitBottomLeft},
        {{150, 101}, CRectTracker::hitTop},       {{198, 130}, CRectTracker::hitRight},
        {{150, 158}, CRectTracker::hitBottom},    {{101, 130}, CRectTracker::hitLeft},
        {{150, 130}, CRectTracker::hitMiddle},    {{97, 130}, CRectTracker::hitMiddle}, // on the hatched border
        {{90, 130}, CRectTracker::hitNothing},    {{150, 170}, CRectTracker::hitNothing},
    };
    for (const Case& c : cases) EXPECT_EQ(t.HitTest(c.at), c.hit) << c.at.x << "," << c.at.y;
    CRect trueRect;
    t.GetTrueRect(&trueRect);
    EXPECT_EQ(trueRect, CRect(94, 94, 206, 166));
}

TEST(RectTracker, DrawsItsHatchedBorderAndHandles) {
    QImage image(300, 250, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        CImageDC dc(&image);
        Tracker().Draw(&dc);
    }
    auto dark = [&image](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    EXPECT_TRUE(dark(100, 100) && dark(199, 159) && dark(150, 100)); // handles inside
    EXPECT_FALSE(dark(150, 130));                                   // the inside stays
    int hatch = 0;                                                   // the border band is hatched
    for (int x = 100; x < 200; ++x) hatch += dark(x, 96);
    EXPECT_GT(hatch, 10);
    EXPECT_LT(hatch, 90);
    EXPECT_FALSE(dark(90, 130));
}

TEST(RectTracker, TrackingThroughTheHookKeepsTheMinimumSize) {
    EnsureApplication();
    TestWaveView v;
    ASSERT_TRUE(v.CreateShown(300, 250));
    CRectTracker t = Tracker();
    std::vector<TrackRequest> seen;
    CRect answer;
    TrackAnswer hook([&](const TrackRequest& r, CRect& out) {
        seen.push_back(r);
        out = answer;
        return !answer.IsRectNull();
    });
    answer = CRect(100, 100, 105, 190); // narrower than the minimum
    EXPECT_TRUE(t.Track(&v, CPoint(198, 130), FALSE));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].hit, CRectTracker::hitRight);
    EXPECT_FALSE(seen[0].rubberBand);
    EXPECT_EQ(t.m_rect, CRect(100, 100, 120, 190));
    answer = CRect(); // cancelled: nothing changes
    EXPECT_FALSE(t.Track(&v, CPoint(110, 150), FALSE));
    EXPECT_EQ(t.m_rect, CRect(100, 100, 120, 190));
    EXPECT_FALSE(t.Track(&v, CPoint(10, 10), FALSE)); // outside: no tracking at all
    EXPECT_EQ(seen.size(), 2u);
    answer = CRect(50, 60, 20, 30); // a rubber band drawn up and left, normalised
    EXPECT_TRUE(t.TrackRubberBand(&v, CPoint(50, 60), FALSE));
    EXPECT_TRUE(seen.back().rubberBand);
    EXPECT_EQ(t.m_rect, CRect(20, 30, 50, 60));
    v.DestroyWindow();
}

TEST(RectTracker, TheMouseMovesTheRectangleUntilReleasedAndEscCancels) {
    EnsureApplication();
    TestWaveView v;
    ASSERT_TRUE(v.CreateShown(300, 250));
    QWidget* w = v.GetWidget();
    const CPoint o = v.GetClientOrigin();
    CRectTracker t = Tracker();
    const QImage before = v.GetSurface().copy();
    QImage during;
    QTimer::singleShot(0, [&] {
        SendMouse(w, QEvent::MouseMove, QPoint(150 + o.x + 30, 130 + o.y + 10), Qt::LeftButton);
        during = v.GetSurface().copy();
        SendMouse(w, QEvent::MouseButtonRelease, QPoint(150 + o.x + 40, 130 + o.y + 20), Qt::NoButton);
    });
    EXPECT_TRUE(t.Track(&v, CPoint(150, 130), FALSE));
    EXPECT_EQ(t.m_rect, CRect(140, 120, 240, 180));
    // the moving frame showed at the mouse's rectangle and left nothing behind
    EXPECT_NE(during.pixel(130, 140), before.pixel(130, 140));
    EXPECT_EQ(v.GetSurface(), before);
    QTimer::singleShot(0, [&] {
        SendMouse(w, QEvent::MouseMove, QPoint(10, 10), Qt::LeftButton);
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(w, &esc);
    });
    EXPECT_FALSE(t.Track(&v, CPoint(150, 130), FALSE));
    EXPECT_EQ(t.m_rect, CRect(140, 120, 240, 180));
    v.DestroyWindow();
}
