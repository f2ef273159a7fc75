// Qt events turned into the messages of CWnd.
#include "platform/ui/CWnd.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QWheelEvent>
#include <QWidget>

#include "platform/ui/CImageDC.h"
#include "platform/ui/ModalHooks.h"
#include "platform/ui/MouseCursor.h"
#include "platform/ui/OwnerDraw.h"
#include "platform/ui/WndEventFilter.h"

namespace {

// Builds the MK_ key-state flags that mouse and wheel messages carry. Alt has no MK_ bit, so it is
// dropped.
UINT MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
    UINT f = 0;
    if (buttons & Qt::LeftButton) f |= MK_LBUTTON;
    if (buttons & Qt::RightButton) f |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton) f |= MK_MBUTTON;
    if (mods & Qt::ShiftModifier) f |= MK_SHIFT;
    if (mods & Qt::ControlModifier) f |= MK_CONTROL;
    return f;
}

// Relies on each button's up and double-click messages following its down message, so a
// right-button release is WM_RBUTTONDOWN + 1. Any other event type, a move included, gives
// WM_MOUSEMOVE.
UINT MouseMessage(QEvent::Type type, Qt::MouseButton button) {
    const UINT base = button == Qt::RightButton ? WM_RBUTTONDOWN
                      : button == Qt::MiddleButton ? WM_MBUTTONDOWN
                                                   : WM_LBUTTONDOWN;
    switch (type) {
    case QEvent::MouseButtonPress: return base;
    case QEvent::MouseButtonRelease: return base + 1;
    case QEvent::MouseButtonDblClick: return base + 2;
    default: return WM_MOUSEMOVE;
    }
}

// These are the events a disabled window must not see. The context menu counts among them, so a
// right click on a disabled window opens nothing.
bool IsUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

} // namespace

// Draws nothing here. The Paint case of HandleQtEvent calls DrawItem for owner-draw buttons after
// filling the button colour.
void CWnd::DrawItem(DRAWITEMSTRUCT*) {}
void CWnd::MeasureItem(MEASUREITEMSTRUCT*) {}

// Translates one Qt event into the matching CWnd message and returns true when Qt must not handle
// the event further. source may be a child widget of m_widget, so positions are mapped and the
// window-level cases check source.
bool CWnd::HandleQtEvent(QWidget* source, QEvent* event) {
    // Custom windows and dialogs keep their mouse messages from Qt; only Custom also keeps
    // unhandled keys.
    const bool custom = m_kind == WndKind::Custom || m_kind == WndKind::Dialog;
    // A disabled window (or one inside a disabled window) takes no input: its handlers see
    // none of it, and Qt's own handling of a disabled widget drops it too.
    if (IsUserInput(event->type()) && !TakesInput(this))
        return true;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(event);
        QPoint p = me->position().toPoint();
        // Mouse positions arrive relative to source, but lParam wants them relative to this
        // window's widget.
        if (source != m_widget)
            p = source->mapTo(m_widget, p);
        if (!m_ncInsets.IsRectNull()) {
            // Client coordinates; a point in the margins goes on only as client input.
            p -= QPoint(m_ncInsets.left, m_ncInsets.top);
            CRect client;
            GetClientRect(&client);
            // Example: insets of left 2 and top 20 turn a press at (10,5) into (8,-15), which is
            // outside the client area. Only a WM_NCHITTEST answer of HTCLIENT lets such a point
            // through; any other answer eats the event.
            if (!client.PtInRect(CPoint(p.x(), p.y()))) {
                const QPoint g = me->globalPosition().toPoint();
                if (SendMessage(WM_NCHITTEST, 0, MAKELPARAM(g.x(), g.y())) != HTCLIENT)
                    return true;
            }
        }
        const UINT msg = MouseMessage(event->type(), me->button());
        // Controls keep Qt's own pointer shapes (the edit's I-beam).
        if (m_kind == WndKind::Custom && (msg == WM_MOUSEMOVE || event->type() == QEvent::MouseButtonPress)) {
            const QPoint g = me->globalPosition().toPoint();
            DeliverSetCursor(this, m_widget, POINT{g.x(), g.y()}, msg);
        }
        // wParam carries the buttons still held after the event, not the one that changed.
        const bool swallow =
            DispatchFromQt(event, msg, MouseFlags(me->buttons(), me->modifiers()), MAKELPARAM(p.x(), p.y()));
        // A custom window keeps its mouse messages: Qt would pass them on to the parent.
        return swallow || custom;
    }
    case QEvent::Wheel: {
        auto* we = static_cast<QWheelEvent*>(event);
        // Vertical travel wins; a purely sideways wheel reports its horizontal delta instead.
        int delta = we->angleDelta().y();
        if (delta == 0)
            delta = we->angleDelta().x();
        const QPoint g = we->globalPosition().toPoint();
        const UINT flags = MouseFlags(we->buttons(), we->modifiers());
        // The delta goes through short, so a downward notch of -120 fills the high word as 0xFF88.
        // The position stays in screen coordinates.
        const bool swallow = DispatchFromQt(event, WM_MOUSEWHEEL,
                                            MAKEWPARAM(flags, static_cast<unsigned>(static_cast<short>(delta))),
                                            MAKELPARAM(g.x(), g.y()));
        return swallow;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* ke = static_cast<QKeyEvent*>(event);
        const bool down = event->type() == QEvent::KeyPress;
        // Alt turns the key messages into their WM_SYS forms.
        const bool alt = ke->modifiers() & Qt::AltModifier;
        const UINT vk = VirtualKeyFromQt(ke->key(), ke->modifiers(), ke->nativeVirtualKey());
        const UINT msg = down ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
        // In the high word of lParam, 0x4000 marks a key that was already down (auto-repeat) and
        // 0xC000 adds the release transition. The low word is a repeat count of 1.
        UINT keyFlags = ke->isAutoRepeat() ? 0x4000 : 0;
        if (!down)
            keyFlags |= 0xC000;
        if (ke->nativeVirtualKey() == 0xffe4 || ke->nativeVirtualKey() == 0xffea)
            keyFlags |= 0x0100; // the right-hand Ctrl and Alt are extended keys
        const LPARAM lParam = MAKELPARAM(1, keyFlags);
        // A key with no virtual-key code sends no key message.
        bool swallow = vk != 0 && DispatchFromQt(event, msg, vk, lParam);
        if (vk == 0)
            swallow = false;
        const QString text = ke->text();
        // A printable character without Ctrl follows as WM_CHAR only when the key-down was not
        // swallowed. For example, Shift+A sends WM_KEYDOWN and then WM_CHAR 'A'.
        if (down && !swallow && !text.isEmpty() && text[0].unicode() >= 0x20 && !(ke->modifiers() & Qt::ControlModifier))
            swallow = DispatchFromQt(event, WM_CHAR, text[0].unicode(), lParam);
        return swallow || (custom && m_kind == WndKind::Custom);
    }
    case QEvent::Resize: {
        const CNoModalScope layout;
        const UINT type = m_widget->isMaximized() ? SIZE_MAXIMIZED
                          : m_widget->isMinimized() ? SIZE_MINIMIZED
                                                    : SIZE_RESTORED;
        // The non-client insets are recomputed first, so the client rectangle read next is the new
        // one. That rectangle marks the whole client area for painting and gives WM_SIZE its width
        // and height.
        RecalcNonClient();
        GetClientRect(&m_needsPaint);
        DispatchFromQt(event, WM_SIZE, type, MAKELPARAM(m_needsPaint.Width(), m_needsPaint.Height()));
        // Resize, move, show, hide and activation all return false, so Qt still does its own
        // handling.
        return false;
    }
    case QEvent::Move: {
        const CNoModalScope layout;
        // A top-level window reports its client area's screen position, since geometry excludes
        // the frame; a child reports its position in the parent.
        const QPoint p = m_widget->isWindow() ? m_widget->geometry().topLeft() : m_widget->pos();
        DispatchFromQt(event, WM_MOVE, 0, MAKELPARAM(p.x(), p.y()));
        return false;
    }
    case QEvent::Show:
    case QEvent::Hide: {
        // Show and hide events of child widgets passing through this filter do not belong to this
        // window.
        if (source != m_widget)
            return false;
        const CNoModalScope layout;
        if (event->type() == QEvent::Show) {
            // A window being shown repaints its whole client area and gets its tracking sizes
            // applied before WM_SHOWWINDOW.
            GetClientRect(&m_needsPaint);
            ApplyTrackingSizes();
        }
        DispatchFromQt(event, WM_SHOWWINDOW, event->type() == QEvent::Show, 0);
        return false;
    }
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate: {
        if (!m_widget->isWindow())
            return false;
        const bool active = event->type() == QEvent::WindowActivate;
        // On deactivation, lParam names the CWnd of Qt's newly active window; on activation it is
        // null. The high word of wParam holds the minimised state.
        CWnd* other = active ? nullptr : FromWidget(QApplication::activeWindow());
        DispatchFromQt(event, WM_ACTIVATE, MAKEWPARAM(active ? WA_ACTIVE : WA_INACTIVE, IsIconic()),
                       reinterpret_cast<LPARAM>(other));
        return false;
    }
    case QEvent::ContextMenu: {
        auto* ce = static_cast<QContextMenuEvent*>(event);
        CPoint g(ce->globalPos().x(), ce->globalPos().y());
        // A menu asked for from the keyboard gets (-1,-1) instead of a pointer position. The
        // window goes in wParam, and the handlers' result decides whether Qt sees the event.
        if (ce->reason() == QContextMenuEvent::Keyboard)
            g = CPoint(-1, -1);
        return DispatchFromQt(event, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(this),
                              MAKELPARAM(g.x, g.y));
    }
    case QEvent::Close:
        if (source != m_widget || !m_widget->isWindow())
            return false;
        // Qt's own close is always refused, so the window closes only through its WM_CLOSE
        // handling.
        event->ignore();
        // A disabled window refuses the close of the window manager or the task bar: the
        // work that disabled it (a wait box's) still uses what the window holds.
        if (!TakesInput(this))
            return true;
        // The window decides: OnClose destroys it by default, a dialog cancels.
        SendMessage(WM_CLOSE);
        return true;
    case QEvent::Paint: {
        // Only owner-draw buttons are painted here; every other widget paints itself.
        const bool ownerDraw = m_kind == WndKind::Button && (m_style & BS_TYPEMASK) == BS_OWNERDRAW;
        if (!ownerDraw || source != m_widget)
            return false;
        // The button is drawn off-screen over the palette's button colour. The image is at least
        // 1x1, so an empty widget still gets a valid image.
        QImage image(m_widget->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        image.fill(m_widget->palette().color(QPalette::Button));
        {
            // The device context ends with this block, before the finished image is put on the
            // widget.
            CImageDC dc(&image);
            DRAWITEMSTRUCT dis;
            dis.CtlType = ODT_BUTTON;
            dis.CtlID = m_id;
            dis.hwndItem = this;
            dis.pDC = &dc;
            dis.hDC = dc.GetSafeHdc();
            dis.rcItem = CRect(0, 0, m_widget->width(), m_widget->height());
            auto* b = qobject_cast<QAbstractButton*>(m_widget.data());
            // The state bits follow the widget: pressed, focused, disabled.
            if (b && b->isDown())
                dis.itemState |= ODS_SELECTED;
            if (m_widget->hasFocus())
                dis.itemState |= ODS_FOCUS;
            if (!m_widget->isEnabled())
                dis.itemState |= ODS_DISABLED;
            DrawItem(&dis);
        }
        QPainter p(m_widget);
        p.drawImage(0, 0, image);
        return true;
    }
    default:
        return false;
    }
}
