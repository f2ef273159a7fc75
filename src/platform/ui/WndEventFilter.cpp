#include "platform/ui/WndEventFilter.h"

#include <array>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include "platform/ui/Accelerators.h"
#include "platform/ui/CMDIFrameWnd.h"
#include "platform/ui/CWnd.h"

namespace {
CWnd* g_focus = nullptr;        // the focus as the windows know it (Qt's, or set by code)
bool g_delivering = false;      // a synthesised event is on its way to Qt's own handling
// The key event last pre-translated and its receiver: Qt offers an unaccepted key event to
// the receiver's parents too, and those offers must not be translated again.
const QEvent* g_lastKey = nullptr;
QPointer<QObject> g_lastKeyTarget;
std::array<bool, 256> g_keyDown{};

// The window a key event belongs to: the nearest wrapped widget at or above the receiver
// in the receiver's own top-level window. A window of its own that nothing wraps (a
// message box, a colour dialog, a popup) keeps its keys: the windows behind it must not
// take them (Enter answering a message box must not also press the dialog under it).
CWnd* Exact(QObject* o) {
    auto* w = qobject_cast<QWidget*>(o);
    CWnd* wnd = CWnd::FromWidget(w);
    if (!wnd || !wnd->GetWidget() || wnd->GetWidget()->window() != w->window())
        return nullptr;
    return wnd;
}

void TrackKey(const QKeyEvent* key, bool down) {
    // The modifiers as the event has them (events sent by code carry no platform state).
    const Qt::KeyboardModifiers mods = key->modifiers();
    g_keyDown[VK_SHIFT] = mods & Qt::ShiftModifier;
    g_keyDown[VK_CONTROL] = mods & Qt::ControlModifier;
    g_keyDown[VK_MENU] = mods & Qt::AltModifier;
    const UINT vk = VirtualKeyFromQt(key->key(), key->modifiers(), key->nativeVirtualKey());
    if (vk < 256)
        g_keyDown[vk] = down;
    // X11 key symbols tell the left and right modifier keys apart.
    switch (key->nativeVirtualKey()) {
    case 0xffe1: g_keyDown[VK_LSHIFT] = down; break;
    case 0xffe2: g_keyDown[VK_RSHIFT] = down; break;
    case 0xffe3: g_keyDown[VK_LCONTROL] = down; break;
    case 0xffe4: g_keyDown[VK_RCONTROL] = down; break;
    case 0xffe9: g_keyDown[VK_LMENU] = down; break;
    case 0xffea: g_keyDown[VK_RMENU] = down; break;
    default:
        if (vk == VK_SHIFT) g_keyDown[VK_LSHIFT] = down;
        if (vk == VK_CONTROL) g_keyDown[VK_LCONTROL] = down;
        if (vk == VK_MENU) g_keyDown[VK_LMENU] = down;
        break;
    }
}
} // namespace

// An Alt key held by the accelerator table of the main window or of its active child: the
// accelerators are translated before the menu bar looks for a mnemonic, so such a key must
// not open a menu (Alt+H is a command of the waveform frame, not the Help menu).
bool AcceleratorTakesAltKey(const QKeyEvent* key) {
    const Qt::KeyboardModifiers mods = key->modifiers();
    if (!(mods & Qt::AltModifier))
        return false;
    const UINT vk = VirtualKeyFromQt(key->key(), mods, key->nativeVirtualKey());
    const bool ctrl = mods & Qt::ControlModifier, shift = mods & Qt::ShiftModifier;
    const auto holds = [&](HACCEL table) {
        if (table)
            for (const ACCEL& a : table->entries)
                if (a.key == vk && (a.fVirt & FALT) && ((a.fVirt & FCONTROL) != 0) == ctrl &&
                    ((a.fVirt & FSHIFT) != 0) == shift)
                    return true;
        return false;
    };
    auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    if (!frame)
        return false;
    if (holds(frame->m_hAccelTable))
        return true;
    auto* mdi = dynamic_cast<CMDIFrameWnd*>(frame);
    CMDIChildWnd* child = mdi ? mdi->MDIGetActive() : nullptr;
    return child && holds(child->m_hAccelTable);
}

// Sees every event of the application before the widgets do: the key pre-translation.
class AppKeyFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        // Only where the key press is pre-translated: a window that nothing wraps (the colour
        // dialog) never reaches the accelerators and keeps the key for its own mnemonic.
        if (type == QEvent::ShortcutOverride && Exact(watched) &&
            AcceleratorTakesAltKey(static_cast<QKeyEvent*>(event))) {
            event->accept(); // delivered as a key press, which the accelerators translate
            return true;
        }
        if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || g_delivering ||
            !watched->isWidgetType())
            return false;
        return WndEventFilter::PreTranslateKey(watched, event);
    }
};

WndEventFilter* WndEventFilter::Instance() {
    static WndEventFilter* filter = [] {
        auto* f = new WndEventFilter;
        if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
            f->setParent(app);
            auto* keys = new AppKeyFilter;
            keys->setParent(app);
            app->installEventFilter(keys);
            QObject::connect(app, &QApplication::focusChanged, f, [](QWidget* oldW, QWidget* newW) {
                CWnd* o = CWnd::FromWidget(oldW);
                CWnd* n = CWnd::FromWidget(newW);
                if (o == n)
                    return;
                CWnd* before = g_focus;
                g_focus = n;
                if (before && before != n && before->IsWindow())
                    before->SendMessage(WM_KILLFOCUS, reinterpret_cast<WPARAM>(n));
                if (n)
                    n->SendMessage(WM_SETFOCUS, reinterpret_cast<WPARAM>(before));
            });
        }
        return f;
    }();
    return filter;
}

void WndEventFilter::Install(CWnd*, QWidget* widget) {
    WndEventFilter* f = Instance();
    widget->installEventFilter(f);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget))
        area->viewport()->installEventFilter(f);
}

void WndEventFilter::Remove(CWnd*, QWidget* widget) {
    WndEventFilter* f = Instance();
    widget->removeEventFilter(f);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget))
        area->viewport()->removeEventFilter(f);
}

void WndEventFilter::Forget(CWnd* wnd) {
    if (g_focus == wnd)
        g_focus = nullptr;
}

CWnd* WndEventFilter::FocusWindow() {
    if (QWidget* w = QApplication::focusWidget())
        if (CWnd* wnd = CWnd::FromWidget(w))
            return wnd;
    return g_focus && g_focus->IsWindow() ? g_focus : nullptr;
}

void WndEventFilter::SetFocusWindow(CWnd* wnd) {
    Instance();
    QWidget* w = wnd->GetWidget();
    w->setFocus(Qt::OtherFocusReason);
    if (QApplication::focusWidget() && CWnd::FromWidget(QApplication::focusWidget()) == wnd)
        return; // Qt moved the focus and focusChanged told everyone
    // The window is not active (hidden, or no display): keep the windows' own focus.
    CWnd* before = FocusWindow();
    if (before == wnd)
        return;
    g_focus = wnd;
    if (before)
        before->SendMessage(WM_KILLFOCUS, reinterpret_cast<WPARAM>(wnd));
    wnd->SendMessage(WM_SETFOCUS, reinterpret_cast<WPARAM>(before));
}

short WndEventFilter::KeyState(int vk) {
    if (vk < 0 || vk > 255)
        return 0;
    bool down = g_keyDown[static_cast<size_t>(vk)];
    const Qt::KeyboardModifiers mods = QGuiApplication::keyboardModifiers();
    const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
    switch (vk) {
    case VK_SHIFT: down = down || (mods & Qt::ShiftModifier); break;
    case VK_CONTROL: down = down || (mods & Qt::ControlModifier); break;
    case VK_MENU: down = down || (mods & Qt::AltModifier); break;
    case VK_LBUTTON: down = buttons & Qt::LeftButton; break;
    case VK_RBUTTON: down = buttons & Qt::RightButton; break;
    case VK_MBUTTON: down = buttons & Qt::MiddleButton; break;
    case VK_LSHIFT: case VK_RSHIFT: case VK_LCONTROL: case VK_RCONTROL: {
        const bool shiftKey = vk == VK_LSHIFT || vk == VK_RSHIFT;
        const UINT left = shiftKey ? VK_LSHIFT : VK_LCONTROL, right = shiftKey ? VK_RSHIFT : VK_RCONTROL;
        // A side whose release went to another application is not held any more.
        if (KeyState(static_cast<int>(shiftKey ? VK_SHIFT : VK_CONTROL)) >= 0)
            down = false;
        // Held since before the window had the focus, no side seen: the left one.
        else if (!g_keyDown[left] && !g_keyDown[right])
            down = static_cast<UINT>(vk) == left;
        break;
    }
    default: break;
    }
    return down ? static_cast<short>(0x8000) : 0;
}

bool WndEventFilter::PreTranslateKey(QObject* watched, QEvent* event) {
    if (event == g_lastKey && g_lastKeyTarget && g_lastKeyTarget != watched &&
        static_cast<QWidget*>(watched)->isAncestorOf(static_cast<QWidget*>(g_lastKeyTarget.data())))
        return false;
    g_lastKey = event;
    g_lastKeyTarget = watched;
    auto* key = static_cast<QKeyEvent*>(event);
    const bool down = event->type() == QEvent::KeyPress;
    TrackKey(key, down);
    CWnd* target = Exact(watched);
    if (!target)
        return false;
    // A disabled window takes no keys, nor do the accelerators of the windows it sits in
    // (Ctrl+F4 in a main window that a wait box disabled would close what the work reads).
    if (!TakesInput(target))
        return true;
    MSG msg;
    msg.hwnd = target;
    const bool alt = key->modifiers() & Qt::AltModifier;
    msg.message = down ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
    msg.wParam = VirtualKeyFromQt(key->key(), key->modifiers(), key->nativeVirtualKey());
    msg.lParam = MAKELPARAM(1, (key->isAutoRepeat() ? 0x4000 : 0) | (down ? 0 : 0xC000));
    for (CWnd* w = target; w; w = w->IsTopLevel() ? nullptr : w->GetParent()) {
        if (w->PreTranslateMessage(&msg))
            return true;
        if (!target->IsWindow())
            return true; // the handler destroyed the window
    }
    return false;
}

bool WndEventFilter::eventFilter(QObject* watched, QEvent* event) {
    if (g_delivering)
        return false;
    if (!watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    // Only the wrapped widget itself and a scroll area's viewport carry this filter.
    CWnd* wnd = CWnd::FromWidget(widget);
    if (!wnd || !wnd->GetWidget())
        return false;
    if (widget != wnd->GetWidget()) {
        auto* area = qobject_cast<QAbstractScrollArea*>(wnd->GetWidget());
        if (!area || area->viewport() != widget)
            return false;
    }
    return wnd->HandleQtEvent(widget, event);
}

void WndEventFilter::Deliver(CWnd* wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    QWidget* target = wnd->GetWidget();
    if (!target)
        return;
    QPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    if (auto* area = qobject_cast<QAbstractScrollArea*>(target)) {
        pt = area->viewport()->mapFrom(target, pt);
        target = area->viewport();
    }
    Qt::KeyboardModifiers mods;
    if (wParam & MK_SHIFT) mods |= Qt::ShiftModifier;
    if (wParam & MK_CONTROL) mods |= Qt::ControlModifier;
    Qt::MouseButtons buttons;
    if (wParam & MK_LBUTTON) buttons |= Qt::LeftButton;
    if (wParam & MK_RBUTTON) buttons |= Qt::RightButton;
    if (wParam & MK_MBUTTON) buttons |= Qt::MiddleButton;
    const QPointF global = target->mapToGlobal(QPointF(pt));
    g_delivering = true;
    switch (msg) {
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
    case WM_LBUTTONUP: case WM_RBUTTONUP: case WM_MBUTTONUP:
    case WM_LBUTTONDBLCLK: case WM_RBUTTONDBLCLK: case WM_MBUTTONDBLCLK: {
        const int kind = (msg - WM_LBUTTONDOWN) % 3; // 0 down, 1 up, 2 double click
        const Qt::MouseButton button = msg <= WM_LBUTTONDBLCLK   ? Qt::LeftButton
                                       : msg <= WM_RBUTTONDBLCLK ? Qt::RightButton
                                                                 : Qt::MiddleButton;
        const QEvent::Type t = kind == 0 ? QEvent::MouseButtonPress
                               : kind == 1 ? QEvent::MouseButtonRelease
                                           : QEvent::MouseButtonDblClick;
        if (kind != 1)
            buttons |= button;
        QMouseEvent ev(t, QPointF(pt), global, button, buttons, mods);
        QCoreApplication::sendEvent(target, &ev);
        break;
    }
    case WM_MOUSEMOVE: {
        QMouseEvent ev(QEvent::MouseMove, QPointF(pt), global, Qt::NoButton, buttons, mods);
        QCoreApplication::sendEvent(target, &ev);
        break;
    }
    case WM_KEYDOWN: case WM_KEYUP: case WM_SYSKEYDOWN: case WM_SYSKEYUP: {
        const bool down = msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN;
        QKeyEvent ev(down ? QEvent::KeyPress : QEvent::KeyRelease,
                     QtKeyFromVirtualKey(static_cast<UINT>(wParam)), QGuiApplication::keyboardModifiers());
        QCoreApplication::sendEvent(wnd->GetWidget(), &ev);
        break;
    }
    case WM_CHAR: {
        const QString text(QChar(static_cast<char16_t>(wParam)));
        QKeyEvent ev(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QCoreApplication::sendEvent(wnd->GetWidget(), &ev);
        break;
    }
    default:
        break;
    }
    g_delivering = false;
}

short GetKeyState(int vk) { return WndEventFilter::KeyState(vk); }

bool TakesInput(const CWnd* wnd) { return wnd && wnd->GetWidget() && wnd->GetWidget()->isEnabled(); }

UINT VirtualKeyFromQt(int key, Qt::KeyboardModifiers mods, quint32 native) {
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) {
        if ((mods & Qt::KeypadModifier) && key >= Qt::Key_0 && key <= Qt::Key_9)
            return VK_NUMPAD0 + static_cast<UINT>(key - Qt::Key_0);
        return static_cast<UINT>(key);
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return VK_F1 + static_cast<UINT>(key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab: case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return: case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Print: return VK_SNAPSHOT;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Help: return VK_HELP;
    case Qt::Key_NumLock: return VK_NUMLOCK;
    case Qt::Key_ScrollLock: return VK_SCROLL;
    case Qt::Key_Asterisk: return (mods & Qt::KeypadModifier) ? VK_MULTIPLY : 0;
    case Qt::Key_Plus: return (mods & Qt::KeypadModifier) ? VK_ADD : VK_OEM_PLUS;
    case Qt::Key_Minus: return (mods & Qt::KeypadModifier) ? VK_SUBTRACT : VK_OEM_MINUS;
    case Qt::Key_Slash: return (mods & Qt::KeypadModifier) ? VK_DIVIDE : 0xBF;
    case Qt::Key_Period: return (mods & Qt::KeypadModifier) ? VK_DECIMAL : VK_OEM_PERIOD;
    case Qt::Key_Comma: return VK_OEM_COMMA;
    default: break;
    }
    (void)native;
    return 0;
}

int QtKeyFromVirtualKey(UINT vk) {
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        return static_cast<int>(vk);
    if (vk >= VK_F1 && vk <= VK_F12)
        return Qt::Key_F1 + static_cast<int>(vk - VK_F1);
    for (int key : {Qt::Key_Backspace, Qt::Key_Tab, Qt::Key_Return, Qt::Key_Shift, Qt::Key_Control,
                    Qt::Key_Alt, Qt::Key_Escape, Qt::Key_Space, Qt::Key_PageUp, Qt::Key_PageDown,
                    Qt::Key_End, Qt::Key_Home, Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down,
                    Qt::Key_Insert, Qt::Key_Delete})
        if (VirtualKeyFromQt(key, Qt::NoModifier, 0) == vk)
            return key;
    return 0;
}
