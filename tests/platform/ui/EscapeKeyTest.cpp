// Esc during a drawing without an event loop: the watch and its poll (the event-filter path
// that runs offscreen), and the message box that a paint or a layout asks for.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <thread>
#include <utility>

#include "UiTestSupport.h"
#include "platform/base/CommonDialogs.h"
#include "platform/base/FileDialog.h"
#include "platform/base/MessageBox.h"
#include "platform/ui/CPaintDC.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/EscapeKey.h"
#include "platform/ui/ModalHooks.h"

namespace {

struct KeyCounter : QWidget {
    std::vector<int> keys;
    void keyPressEvent(QKeyEvent* e) override { keys.push_back(e->key()); }
};

void SendKey(QWidget* w, int key) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &up);
}

// Polls for longer than the query interval, as a drawing does once per column.
bool PollFor(int ms) {
    bool seen = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        seen = AfxEscapePressed() || seen;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return seen;
}

} // namespace

// Esc sent to the program during a watch ends the drawing and reaches no window; other keys
// do; an Esc before the outermost watch, or after it, is an ordinary key.
TEST(EscapeWatch, EscDuringTheWatchOnlyAndNeverDelivered) {
    EnsureApplication();
    KeyCounter w;
    w.show();
    EXPECT_FALSE(AfxEscapePressed()); // no watch
    SendKey(&w, Qt::Key_Escape);
    EXPECT_EQ(w.keys, std::vector<int>{Qt::Key_Escape});
    {
        CEscapeWatch outer;
        EXPECT_FALSE(PollFor(10)) << "an Esc from before the drawing ended it";
        SendKey(&w, Qt::Key_A);
        EXPECT_FALSE(PollFor(10));
        {
            CEscapeWatch inner;
            SendKey(&w, Qt::Key_Escape);
            EXPECT_TRUE(AfxEscapePressed());
        }
        EXPECT_TRUE(AfxEscapePressed()) << "the outer drawing goes on after an aborted inner one";
    }
    EXPECT_FALSE(AfxEscapePressed());
    EXPECT_EQ(w.keys, (std::vector<int>{Qt::Key_Escape, Qt::Key_A}));
    {
        CEscapeWatch next;
        EXPECT_FALSE(PollFor(10)) << "the last drawing's Esc ended the next one";
    }
    SendKey(&w, Qt::Key_Escape);
    EXPECT_EQ(w.keys.back(), Qt::Key_Escape);
}

// Polling dispatches nothing: a posted call, a timer, a repaint, a resize and a key queued
// before or during the watch all wait for the event loop.
TEST(EscapeWatch, PollingDeliversNothing) {
    EnsureApplication();
    KeyCounter w;
    w.resize(100, 80);
    w.show();
    PumpFor(20);
    std::vector<const char*> ran;
    {
        CEscapeWatch watch;
        QMetaObject::invokeMethod(
            qApp, [&] { ran.push_back("posted"); }, Qt::QueuedConnection);
        QTimer::singleShot(0, [&] { ran.push_back("timer"); });
        w.update();
        w.resize(120, 90);
        QCoreApplication::postEvent(
            &w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        EXPECT_FALSE(PollFor(30));
        EXPECT_TRUE(ran.empty());
        EXPECT_TRUE(w.keys.empty());
    }
    PumpFor(20);
    EXPECT_EQ(ran.size(), 2u);
    EXPECT_EQ(w.keys, std::vector<int>{Qt::Key_Escape}); // after the drawing, a key as any
}

namespace {
// Asks for a message box from its first paint.
struct BoxInPaint : CWnd {
    bool painting = false;
    int answer = -1;
    void OnPaint() override {
        CPaintDC dc(this);
        if (answer != -1)
            return;
        painting = true;
        answer = AfxMessageBox("Aborted drawing.", MB_OK);
        painting = false;
    }
};
} // namespace

// The program's message box asked for inside a paint runs no modal loop there: it shows
// once the paint has returned.
TEST(NoModalScope, MessageBoxOfAPaintShowsAfterIt) {
    EnsureApplication();
    // The program's own handlers for the test's time; the test's given back at its end.
    MessageBoxHandler old = SetMessageBoxHandler(nullptr);
    FileDialogHandler oldFile = SetFileDialogHandler(nullptr);
    ColorDialogHandler oldColour = SetColorDialogHandler(nullptr);
    FontDialogHandler oldFont = SetFontDialogHandler(nullptr);
    InstallQtModalHandlers();
    BoxInPaint wnd;
    ASSERT_TRUE(
        wnd.CreateEx(0, nullptr, "box", WS_OVERLAPPEDWINDOW, CRect(0, 0, 120, 80), nullptr, 0));
    wnd.ShowWindow(SW_SHOW);
    int shown = 0, shownInPaint = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ++shown;
            shownInPaint += wnd.painting;
            box->done(QMessageBox::Ok);
        }
    });
    closer.start(5);
    wnd.GetWidget()->grab(); // paints now
    EXPECT_EQ(wnd.answer, IDOK);
    EXPECT_EQ(shown, 0) << "the box ran inside the paint";
    for (int i = 0; i < 100 && shown == 0; ++i)
        PumpFor(10);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(shownInPaint, 0);
    EXPECT_FALSE(AfxIsModalForbidden());
    closer.stop();
    wnd.DestroyWindow();
    SetMessageBoxHandler(std::move(old));
    SetFileDialogHandler(std::move(oldFile));
    SetColorDialogHandler(std::move(oldColour));
    SetFontDialogHandler(std::move(oldFont));
}

namespace {
// Pumps messages from its first paint, as a progress box's Cancel poll would.
struct PumpInPaint : CWnd {
    int paints = 0;
    bool ranInPaint = false;
    bool painting = false;
    void OnPaint() override {
        CPaintDC dc(this);
        if (paints++ > 0)
            return;
        painting = true;
        AfxPumpMessages();
        painting = false;
    }
};
} // namespace

// Queued work asked for before a paint does not run inside it when the paint pumps messages.
TEST(NoModalScope, PumpingInsideAPaintRunsNothingThere) {
    EnsureApplication();
    PumpInPaint wnd;
    ASSERT_TRUE(
        wnd.CreateEx(0, nullptr, "pump", WS_OVERLAPPEDWINDOW, CRect(0, 0, 120, 80), nullptr, 0));
    wnd.ShowWindow(SW_SHOW);
    bool ran = false;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&] {
            ran = true;
            wnd.ranInPaint = wnd.painting;
        },
        Qt::QueuedConnection);
    wnd.GetWidget()->grab(); // paints now
    EXPECT_GE(wnd.paints, 1);
    EXPECT_FALSE(ran) << "the queued call ran inside the paint";
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(ran);
    EXPECT_FALSE(wnd.ranInPaint);
    wnd.DestroyWindow();
}
