// The rectangle tracker of the title, legend and comments: hit testing of its handles,
// its drawing, and tracking answered through the tracker hook or by the mouse itself.
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <functional>

#include <gtest/gtest.h>

#include "TestWaveView.h"
#include "platform/ui/CImageDC.h"
#include "platform/ui/CRectTracker.h"
#include "platform/ui/NestedLoop.h"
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

void SendKey(QObject* to, int key) {
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent e(type, key, Qt::NoModifier);
        QApplication::sendEvent(to, &e);
    }
}

// A click of the left button in the middle of a widget.
void Click(QWidget* w) {
    const QPoint at = w->rect().center();
    SendMouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton);
    SendMouse(w, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

// Runs `during` once the tracking's loop runs, after a move of the mouse with the button held
// (the frame shows). A tracking that goes on regardless is ended by Esc after a while, so that
// a failing test does not hang; `overran` tells.
struct DuringTracking {
    QObject context;
    bool overran = false;
    DuringTracking(QWidget* w, QPoint moveTo, std::function<void()> during) {
        QTimer::singleShot(0, &context, [=] {
            SendMouse(w, QEvent::MouseMove, moveTo, Qt::LeftButton);
            during();
        });
        QTimer::singleShot(8000, &context, [this] {
            overran = true;
            SendKey(&context, Qt::Key_Escape);
        });
    }
};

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

TEST(RectTracker, TheWindowClosedDuringTrackingEndsItAsCancelled) {
    EnsureApplication();
    auto* v = new TestWaveView;
    v->m_bAutoDelete = true;
    ASSERT_TRUE(v->CreateShown(300, 250));
    const CWndWatch alive(v);
    const CPoint o = v->GetClientOrigin();
    CRectTracker t = Tracker();
    DuringTracking closing(v->GetWidget(), QPoint(150 + o.x + 30, 130 + o.y + 10), [v] { v->DestroyWindow(); });
    EXPECT_FALSE(t.Track(v, CPoint(150, 130), FALSE));
    EXPECT_FALSE(closing.overran);
    EXPECT_FALSE(alive.Lives());
    EXPECT_EQ(t.m_rect, CRect(100, 100, 200, 160));
    EXPECT_FALSE(CNestedLoop::AnyOpen());
}

// A message box that opens while the button still holds the frame (the exit question of a
// close by the window manager): the box answers to its keys and clicks, and the tracking
// ends as cancelled with its frame gone from the window.
TEST(RectTracker, ABoxOpenedDuringTrackingAnswersAndEndsItAsCancelled) {
    EnsureApplication();
    struct Case {
        const char* name;
        std::function<void(QMessageBox&)> answer;
        int expected;
    } const cases[] = {
        {"Return", [](QMessageBox& box) { SendKey(&box, Qt::Key_Return); }, QMessageBox::Yes},
        {"Esc", [](QMessageBox& box) { SendKey(&box, Qt::Key_Escape); }, QMessageBox::No},
        {"a click on No", [](QMessageBox& box) { Click(box.button(QMessageBox::No)); }, QMessageBox::No},
    };
    for (const Case& c : cases) {
        TestWaveView v;
        ASSERT_TRUE(v.CreateShown(300, 250));
        QWidget* w = v.GetWidget();
        const CPoint o = v.GetClientOrigin();
        CRectTracker t = Tracker();
        const QImage before = v.GetSurface().copy();
        int answer = 0;
        bool boxStuck = false;
        DuringTracking asking(w, QPoint(150 + o.x + 30, 130 + o.y + 10), [&] {
            QMessageBox box(QMessageBox::Question, "Lumetra", "Quit?", QMessageBox::Yes | QMessageBox::No, w);
            box.setDefaultButton(QMessageBox::Yes);
            box.setEscapeButton(QMessageBox::No);
            QTimer::singleShot(0, &box, [&] { c.answer(box); });
            QTimer::singleShot(4000, &box, [&] {
                boxStuck = true;
                box.done(0);
            });
            answer = box.exec();
        });
        EXPECT_FALSE(t.Track(&v, CPoint(150, 130), FALSE)) << c.name;
        EXPECT_FALSE(boxStuck) << c.name << ": the box did not get its answer";
        EXPECT_EQ(answer, c.expected) << c.name;
        EXPECT_FALSE(asking.overran) << c.name << ": the tracking went on after the box";
        EXPECT_EQ(t.m_rect, CRect(100, 100, 200, 160)) << c.name;
        EXPECT_EQ(v.GetSurface(), before) << c.name << ": the frame stayed";
        v.DestroyWindow();
    }
}

// A menu that opens while the button holds the frame (Alt+W, a context key) takes its keys,
// and the tracking ends as cancelled.
TEST(RectTracker, AMenuOpenedDuringTrackingTakesItsKeysAndEndsIt) {
    EnsureApplication();
    TestWaveView v;
    ASSERT_TRUE(v.CreateShown(300, 250));
    QWidget* w = v.GetWidget();
    const CPoint o = v.GetClientOrigin();
    CRectTracker t = Tracker();
    QMenu menu;
    menu.addAction("Close");
    QAction* closeAll = menu.addAction("Close All");
    QAction* chosen = nullptr;
    QObject::connect(&menu, &QMenu::triggered, [&chosen](QAction* a) { chosen = a; });
    DuringTracking choosing(w, QPoint(150 + o.x + 30, 130 + o.y + 10), [&] {
        menu.popup(w->mapToGlobal(QPoint(10, 10)));
        QTimer::singleShot(0, &menu, [&menu] {
            for (int key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}) SendKey(&menu, key);
        });
        QTimer::singleShot(4000, &menu, [&menu] { menu.close(); });
    });
    EXPECT_FALSE(t.Track(&v, CPoint(150, 130), FALSE));
    EXPECT_FALSE(choosing.overran);
    PumpUntil([&] { return chosen != nullptr || !menu.isVisible(); }, 5000);
    EXPECT_EQ(chosen, closeAll);
    EXPECT_EQ(t.m_rect, CRect(100, 100, 200, 160));
    menu.close();
    v.DestroyWindow();
}
