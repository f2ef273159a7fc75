#pragma once
// A rectangle tracker as the user meets it: where a handle shows on the window, and a drag
// with the mouse through the window's own event path. UI thread; the widget is shown.
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "FreedMemoryPattern.h"
#include "UiTestSupport.h"
#include "platform/base/Geometry.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/NestedLoop.h"

// What the window shows of its client area, asking for no repaint.
inline QImage ShownClientArea(CWnd& wnd) {
    CRect c;
    wnd.GetClientRect(&c);
    const CPoint o = wnd.GetClientOrigin();
    QImage all(wnd.GetWidget()->size(), QImage::Format_RGB32);
    wnd.GetWidget()->render(&all, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return all.copy(o.x, o.y, c.Width(), c.Height());
}

// The middle of the solid dark square of a handle's size nearest to `edge` (a client x when
// horizontal, else a client y) about the client row (or column) `line`; (-1, -1) when none
// shows there.
inline CPoint DrawnHandle(const QImage& client, bool horizontal, int line, int edge, int size) {
    auto dark = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < client.width() && y < client.height() && qGray(client.pixel(x, y)) < 40;
    };
    auto solid = [&](int x0, int y0) {
        for (int y = y0; y < y0 + size; ++y)
            for (int x = x0; x < x0 + size; ++x)
                if (!dark(x, y)) return false;
        return true;
    };
    CPoint best(-1, -1);
    int bestDistance = 0;
    for (int p = edge - 3 * size; p <= edge + 3 * size; ++p)
        for (int q = line - size; q <= line; ++q) {
            const int x = horizontal ? p : q, y = horizontal ? q : p;
            if (!solid(x, y)) continue;
            const int distance = std::abs(p + size / 2 - edge);
            if (best.x < 0 || distance < bestDistance) {
                best = CPoint(x + size / 2, y + size / 2);
                bestDistance = distance;
            }
        }
    return best;
}

// A left-button drag on the window as the mouse makes it: a press at `from` (client
// coordinates), then moves and the release `by` further, delivered while the press is being
// handled (a tracker's own loop takes them).
inline void DragOnWindow(CWnd& wnd, CPoint from, CSize by) {
    QWidget* w = wnd.GetWidget();
    const CPoint o = wnd.GetClientOrigin();
    auto send = [w](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    const QPoint start(from.x + o.x, from.y + o.y), end = start + QPoint(by.cx, by.cy);
    QTimer::singleShot(0, w, [=] {
        send(QEvent::MouseMove, (start + end) / 2, Qt::LeftButton);
        send(QEvent::MouseMove, end, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, end, Qt::NoButton);
    });
    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
}

// A left-button press at `from` (client coordinates) as the mouse makes it, and while the
// button is still held (a move made) the window is closed by `close`, as a key, the window
// manager or the end of the program closes it. Answers whether the close came while a nested
// loop of the window layer ran (a tracker's drag); a drag that the press left to the window's
// own capture has none. Moves and the release that come after the close go where the mouse
// then is (here: the window's widget, while Qt still has it).
inline bool CloseWhileButtonHeld(CWnd& wnd, CPoint from, const std::function<void()>& close) {
    QPointer<QWidget> w = wnd.GetWidget();
    const CPoint o = wnd.GetClientOrigin();
    const QPoint start(from.x + o.x, from.y + o.y), moved = start + QPoint(7, 5);
    auto send = [&w](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        if (!w) return;
        QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    bool inLoop = false, closed = false;
    QObject context;
    auto closeNow = [&] {
        if (closed) return;
        closed = true;
        send(QEvent::MouseMove, moved, Qt::LeftButton);
        inLoop = CNestedLoop::AnyOpen();
        close();
    };
    QTimer::singleShot(0, &context, closeNow);
    // A loop that outlives its window is ended as the user's Esc would, so that the test fails
    // rather than hangs.
    QTimer::singleShot(10000, &context, [&context] {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&context, &esc);
        ADD_FAILURE() << "a loop went on after its window closed";
    });
    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    closeNow(); // no loop ran: the close comes with the button held all the same
    send(QEvent::MouseMove, moved + QPoint(3, 3), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, moved + QPoint(3, 3), Qt::NoButton);
    return inLoop;
}

// A drag of a view that its window's close ends: `setup` makes the drag ready and answers the
// point to press; `tracker` says whether a tracker's loop runs the drag (else the view's
// capture).
template <class View>
struct DragCloseCase {
    const char* name;
    std::function<CPoint(View&)> setup;
    bool tracker;
};

// Each case's drag held while its view is destroyed (the view deletes itself with its window,
// as a frame makes it): the view goes, and nothing is left holding the pointer or a loop.
// `Closing` opens a fresh view (`Open()`) and watches it (`view`, `alive`).
template <class Closing, class View>
void ExpectDragsEndWithTheirView(const std::vector<DragCloseCase<View>>& cases) {
    for (const DragCloseCase<View>& c : cases) {
        Closing t;
        ASSERT_TRUE(t.Open()) << c.name;
        const CPoint press = c.setup(*t.view);
        // The view's memory, once freed, holds nothing that a use could take for its own.
        const FreedMemoryPattern pattern;
        const bool inLoop = CloseWhileButtonHeld(*t.view, press, [&] { t.view->DestroyWindow(); });
        EXPECT_EQ(inLoop, c.tracker) << c.name;
        EXPECT_FALSE(t.alive.Lives()) << c.name;
        EXPECT_EQ(CWnd::GetCapture(), nullptr) << c.name;
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr) << c.name;
        EXPECT_FALSE(CNestedLoop::AnyOpen()) << c.name;
        PumpFor(20);
    }
}
