#pragma once
// A rectangle tracker as the user meets it: where a handle shows on the window, and a drag
// with the mouse through the window's own event path. UI thread; the widget is shown.
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <cstdlib>

#include "platform/base/Geometry.h"
#include "platform/ui/CWnd.h"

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
