#include "platform/ui/CRectTracker.h"

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <algorithm>

#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"
#include "platform/ui/CClientDC.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/ModalHooks.h"
#include "platform/ui/NestedLoop.h"

namespace {

TrackerHandler& Handler() {
    static TrackerHandler handler;
    return handler;
}

// Ends the tracking loop on button release or Esc, recording the last mouse point. While it
// runs it takes the mouse's moves and releases and every key from the whole application; a
// window that takes the input meanwhile (a modal box, a menu or another popup, opened by a
// key, a timer or a close) ends the tracking as cancelled and gets its input from then on.
class TrackFilter : public QObject {
public:
    TrackFilter(CWnd* wnd, QEventLoop* loop, const CNestedLoop& nested, std::function<void(CPoint)> moved,
                std::function<void()> yielded)
        : m_wnd(wnd), m_loop(loop), m_nested(nested), m_moved(std::move(moved)), m_yielded(std::move(yielded)),
          m_modal(QApplication::activeModalWidget()), m_popup(QApplication::activePopupWidget()) {}
    bool eventFilter(QObject*, QEvent* e) override {
        // The window went: the loop is ending, and nothing reaches the window.
        if (m_nested.Lost() || yielded) return false;
        if (QApplication::activeModalWidget() != m_modal || QApplication::activePopupWidget() != m_popup) {
            yielded = cancelled = true;
            if (m_yielded) m_yielded();
            m_loop->quit();
            return false;
        }
        switch (e->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease: {
            const QPoint g = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
            CPoint p(g.x(), g.y());
            m_wnd->ScreenToClient(&p);
            last = p;
            if (m_moved) m_moved(p);
            if (e->type() == QEvent::MouseButtonRelease) {
                done = true;
                m_loop->quit();
            }
            return true;
        }
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
                cancelled = true;
                m_loop->quit();
            }
            return true;
        default:
            return false;
        }
    }
    CPoint last;
    bool done = false;
    bool cancelled = false;
    // Another window took the input: from then on every event goes its own way.
    bool yielded = false;

private:
    CWnd* m_wnd;
    QEventLoop* m_loop;
    const CNestedLoop& m_nested;
    std::function<void(CPoint)> m_moved;
    std::function<void()> m_yielded;
    // The modal window and the popup open when the tracking began (usually none).
    QPointer<QWidget> m_modal;
    QPointer<QWidget> m_popup;
};

} // namespace

TrackerHandler SetTrackerHandler(TrackerHandler handler) {
    TrackerHandler old = std::move(Handler());
    Handler() = std::move(handler);
    return old;
}

CRect CRectTracker::HandleRect(int i) const {
    CRect r = m_rect;
    r.NormalizeRect();
    const int s = m_nHandleSize;
    // Inside handles sit within the rectangle, outside ones around it.
    const int o = (m_nStyle & resizeOutside) ? -s : 0;
    const int l = r.left + o, t = r.top + o, rr = r.right - o - s, b = r.bottom - o - s;
    const int cx = (r.left + r.right - s) / 2, cy = (r.top + r.bottom - s) / 2;
    const CPoint at[8] = {{l, t}, {rr, t}, {rr, b}, {l, b}, {cx, t}, {rr, cy}, {cx, b}, {l, cy}};
    return CRect(at[i].x, at[i].y, at[i].x + s, at[i].y + s);
}

void CRectTracker::GetTrueRect(RECT* rect) const {
    CRect r = m_rect;
    r.NormalizeRect();
    const int grow = (m_nStyle & (resizeOutside | hatchedBorder)) ? m_nHandleSize : 0;
    r.InflateRect(grow, grow);
    *rect = r;
}

void CRectTracker::Draw(CDC* dc) const {
    if (!dc) return;
    CRect r = m_rect;
    r.NormalizeRect();
    const int saved = dc->SaveDC();
    dc->SetBkMode(TRANSPARENT);
    if (m_nStyle & (solidLine | dottedLine)) {
        CPen pen((m_nStyle & dottedLine) ? PS_DOT : PS_SOLID, 0, RGB(0, 0, 0));
        dc->SelectObject(&pen);
        dc->SelectStockObject(NULL_BRUSH);
        dc->Rectangle(r.left, r.top, r.right, r.bottom);
    }
    if (m_nStyle & hatchedBorder) {
        CBrush hatch(HS_BDIAGONAL, RGB(0, 0, 0));
        CRect outer;
        GetTrueRect(&outer);
        const int s = m_nHandleSize;
        const CRect bands[4] = {{outer.left, outer.top, outer.right, r.top},
                                {outer.left, r.bottom, outer.right, outer.bottom},
                                {outer.left, r.top, r.left, r.bottom},
                                {r.right, r.top, outer.right, r.bottom}};
        (void)s;
        for (const CRect& band : bands) dc->FillRect(&band, &hatch);
    }
    if (m_nStyle & hatchInside) {
        CBrush hatch(HS_BDIAGONAL, RGB(0, 0, 0));
        dc->FillRect(&r, &hatch);
    }
    if (m_nStyle & (resizeInside | resizeOutside))
        for (int i = 0; i < 8; ++i) {
            const CRect h = HandleRect(i);
            dc->FillSolidRect(&h, RGB(0, 0, 0));
        }
    dc->RestoreDC(saved);
}

int CRectTracker::HitTest(POINT pt) const {
    if (m_nStyle & (resizeInside | resizeOutside))
        for (int i = 0; i < 8; ++i)
            if (HandleRect(i).PtInRect(pt)) return i;
    CRect r;
    GetTrueRect(&r);
    return r.PtInRect(pt) ? hitMiddle : hitNothing;
}

CRect CRectTracker::Dragged(const CRect& from, int hit, int dx, int dy) const {
    CRect r = from;
    const bool left = hit == hitTopLeft || hit == hitBottomLeft || hit == hitLeft;
    const bool right = hit == hitTopRight || hit == hitBottomRight || hit == hitRight;
    const bool top = hit == hitTopLeft || hit == hitTopRight || hit == hitTop;
    const bool bottom = hit == hitBottomLeft || hit == hitBottomRight || hit == hitBottom;
    if (hit == hitMiddle) {
        r.OffsetRect(dx, dy);
        return r;
    }
    if (left) r.left = std::min<LONG>(r.left + dx, r.right - m_sizeMin.cx);
    if (right) r.right = std::max<LONG>(r.right + dx, r.left + m_sizeMin.cx);
    if (top) r.top = std::min<LONG>(r.top + dy, r.bottom - m_sizeMin.cy);
    if (bottom) r.bottom = std::max<LONG>(r.bottom + dy, r.top + m_sizeMin.cy);
    return r;
}

BOOL CRectTracker::RunTracking(CWnd* wnd, POINT pt, int hit, bool rubberBand, bool allowInvert) {
    if (!wnd || !wnd->IsWindow()) return FALSE;
    // The window may be deleted while the mouse is tracked (and the tracker with it, when it
    // is the window's): then nothing more is touched, and the answer is "no change".
    CNestedLoop nested(wnd);
    if (nested.Lost()) return FALSE;
    const CRect before = m_rect;
    CRect result;
    if (Handler()) {
        TrackRequest req{this, wnd, CPoint(pt), hit, rubberBand};
        const bool answered = Handler()(req, result);
        if (nested.Lost() || !answered) return FALSE;
    } else {
        auto candidate = [&](CPoint at) {
            CRect r = rubberBand ? CRect(pt.x, pt.y, at.x, at.y) : Dragged(before, hit, at.x - pt.x, at.y - pt.y);
            r.NormalizeRect();
            return r;
        };
        // The rectangle follows the mouse as an inverted dotted frame, drawn twice to erase.
        CRect shown;
        auto showFrame = [&](const CRect& next) {
            if (!wnd->IsWindow()) return;
            CClientDC dc(wnd);
            if (!shown.IsRectEmpty()) dc.DrawFocusRect(&shown);
            shown = next;
            if (!shown.IsRectEmpty()) dc.DrawFocusRect(&shown);
        };
        QEventLoop loop;
        // The frame goes at once when another window takes the input: that window's drawing
        // must not meet it.
        TrackFilter filter(wnd, &loop, nested, [&](CPoint at) { showFrame(candidate(at)); },
                           [&] { showFrame(CRect()); });
        filter.last = CPoint(pt);
        nested.SetEnd([&loop] { loop.quit(); });
        qApp->installEventFilter(&filter);
        AfxEnterModalLoop();
        loop.exec();
        AfxLeaveModalLoop();
        qApp->removeEventFilter(&filter);
        nested.SetEnd({});
        if (nested.Lost()) return FALSE;
        showFrame(CRect());
        if (filter.cancelled) return FALSE;
        result = rubberBand ? CRect(pt.x, pt.y, filter.last.x, filter.last.y)
                            : Dragged(before, hit, filter.last.x - pt.x, filter.last.y - pt.y);
    }
    if (!allowInvert) result.NormalizeRect();
    if (!rubberBand && hit != hitMiddle) {
        // The minimum size holds whatever the answer was.
        result.NormalizeRect();
        if (result.Width() < m_sizeMin.cx) result.right = result.left + m_sizeMin.cx;
        if (result.Height() < m_sizeMin.cy) result.bottom = result.top + m_sizeMin.cy;
    }
    m_rect = result;
    if (rubberBand) return !m_rect.IsRectEmpty();
    return m_rect != before;
}

BOOL CRectTracker::Track(CWnd* wnd, POINT pt, BOOL allowInvert, CWnd*) {
    const int hit = HitTest(pt);
    if (hit == hitNothing) return FALSE;
    return RunTracking(wnd, pt, hit, false, allowInvert != FALSE);
}

BOOL CRectTracker::TrackRubberBand(CWnd* wnd, POINT pt, BOOL allowInvert) {
    return RunTracking(wnd, pt, hitBottomRight, true, allowInvert != FALSE);
}
