/*
 * Wraps a Qt widget in a window object that handles numbered messages. Qt events arrive through
 * DispatchFromQt and direct calls through SendMessage; both run WindowProc, which tries the
 * message map first, then the virtual handlers, then DefWindowProc. Each object keeps a parent
 * link and a child list beside Qt's own widget tree, and creation, SubclassDlgItem and destruction
 * keep the two in step. Painting goes into an off-screen RGB32 surface: PaintFromQt fills it
 * through the paint messages and copies it to the widget, with non-client insets from
 * WM_NCCALCSIZE shifting the client area. Capture, the main window and held posts are file-level
 * state shared by every window.
 */
#include "platform/ui/CWnd.h"

#include <functional>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QLayout>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include "platform/gdi/CDC.h"
#include "platform/ui/ControlFactory.h"
#include "platform/ui/ModalHooks.h"
#include "platform/ui/NestedLoop.h"
#include "platform/ui/UiText.h"
#include "platform/ui/WindowFrame.h"
#include "platform/ui/WndEventFilter.h"

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

const CWnd wndTop;
// Like wndTop above, these objects are compared only by address in SetWindowPos to choose a
// stacking order; none of them gets a widget.
const CWnd wndBottom;
const CWnd wndTopMost;
const CWnd wndNoTopMost;

namespace {
// Widget property holding a pointer back to the wrapping object; Attach sets it, Detach clears it,
// FromWidget reads it.
constexpr const char* kWndProperty = "lmCWnd";
// The single window holding mouse capture, shared by all windows; cleared when that window is
// destroyed or loses its widget.
CWnd* g_capture = nullptr;
// Set by AfxSetMainWnd; AfxGetMainWnd reports null once this window has no widget, and the
// destructor clears it.
CWnd* g_mainWnd = nullptr;

// The widget that places a window on screen: its own, or the frame Qt keeps around it (the
// sub-window of an MDI child frame), named by the widget's "lmOuterWidget" property.
QWidget* OuterOf(QWidget* w) {
    if (!w)
        return nullptr;
    // If the property is missing or holds no widget, the widget itself is the outer one.
    const QVariant v = w->property("lmOuterWidget");
    if (v.isValid())
        if (auto* o = qobject_cast<QWidget*>(v.value<QObject*>()))
            return o;
    return w;
}
} // namespace

CWnd* AfxGetMainWnd() { return g_mainWnd && g_mainWnd->IsWindow() ? g_mainWnd : nullptr; }
void AfxSetMainWnd(CWnd* wnd) { g_mainWnd = wnd; }

CWnd::CWnd() = default;

// The shared alive flag goes false first, so SendMessage, DispatchFromQt and queued posts still
// holding it stop touching this object. Children are orphaned, not destroyed, and this window
// leaves its parent's list.
CWnd::~CWnd() {
    *m_alive = false;
    CNestedLoop::WindowGone(this);
    if (g_mainWnd == this)
        g_mainWnd = nullptr;
    if (g_capture == this)
        g_capture = nullptr;
    WndEventFilter::Forget(this);
    for (CWnd* child : m_children)
        child->m_pParent = nullptr;
    m_children.clear();
    if (m_pParent)
        m_pParent->RemoveChild(this);
    // The destroyed-signal connection is cut before anything else, so its lambda cannot write into
    // this freed object when Qt later deletes the widget from the event loop.
    if (m_widget) {
        QObject::disconnect(m_destroyedConn);
        QWidget* w = m_widget;
        DetachTree();
        w->hide();
        w->deleteLater();
    }
}

// ---- creation and destruction -------------------------------------------------------------

QWidget* CWnd::CreateWidget(QWidget* qtParent) {
    // Builds a Custom-kind widget from the current style, which CreateEx sets just before calling.
    return CreateControlWidget(WndKind::Custom, m_style, qtParent);
}

BOOL CWnd::Create(const char* className, const char* windowName, DWORD style, const RECT& rect,
                  CWnd* parent, UINT id) {
    return CreateEx(0, className, windowName, style, rect, parent, id);
}

// The class name is ignored: every window made here is of Custom kind. Fails if this object
// already wraps a widget.
BOOL CWnd::CreateEx(DWORD exStyle, const char*, const char* windowName, DWORD style,
                    const RECT& rect, CWnd* parent, UINT id) {
    if (m_widget)
        return FALSE;
    m_style = style;
    // The widget is given a Qt parent only if the parent already has a widget; otherwise it is
    // created parentless and FinishCreate places it by its style.
    const bool child = (style & WS_CHILD) && parent && parent->GetWidget();
    QWidget* w = CreateWidget(child ? parent->GetWidget() : nullptr);
    if (!w)
        return FALSE;
    return FinishCreate(w, WndKind::Custom, style, exStyle, rect, parent, id, windowName);
}

BOOL CWnd::CreateControl(WndKind kind, const char* text, DWORD style, const RECT& rect,
                         CWnd* parent, UINT id) {
    // A control needs a parent with a widget; WS_CHILD is forced so FinishCreate always links it
    // as a child, never as an owned top-level window.
    if (m_widget || !parent || !parent->GetWidget())
        return FALSE;
    style |= WS_CHILD;
    QWidget* w = CreateControlWidget(kind, style, parent->GetWidget());
    if (!w)
        return FALSE;
    return FinishCreate(w, kind, style, 0, rect, parent, id, text);
}

// Shared tail of CreateEx and CreateControl. The parent link and Attach come before the move and
// text so coordinates map through the parent, and WM_CREATE is sent only once the widget is fully
// set up; a reply of -1 destroys the window and reports failure.
BOOL CWnd::FinishCreate(QWidget* w, WndKind kind, DWORD style, DWORD exStyle, const RECT& rect,
                        CWnd* parent, UINT id, const char* text) {
    m_kind = kind;
    m_style = style;
    m_exStyle = exStyle;
    m_id = id;
    // Without WS_CHILD the parent argument becomes the owner and the widget turns into its own Qt
    // window, with tool and stay-on-top flags taken from the extended style.
    const bool child = (style & WS_CHILD) && parent;
    if (child) {
        m_pParent = parent;
        parent->AddChild(this);
        if (!w->parentWidget() && parent->GetWidget())
            w->setParent(parent->GetWidget());
    } else {
        m_pOwner = parent;
        w->setWindowFlag(Qt::Window, true);
        if (exStyle & WS_EX_TOOLWINDOW)
            w->setWindowFlag(Qt::Tool, true);
        if (exStyle & WS_EX_TOPMOST)
            w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    }
    Attach(w, kind);
    const CRect r(rect);
    // An empty rect leaves Qt's default geometry as it is.
    if (!r.IsRectEmpty())
        MoveWindow(r, FALSE);
    if (text && *text)
        SetNativeText(CString(text));
    if (style & WS_DISABLED)
        w->setEnabled(false);
    if (SendMessage(WM_CREATE) == -1) {
        DestroyWindow();
        return FALSE;
    }
    // Children without WS_VISIBLE are hidden explicitly so that showing their parent later does
    // not show them too.
    if (style & WS_VISIBLE)
        w->show();
    else if (child)
        w->hide();
    return TRUE;
}

// Binds this object to a widget: stores the back pointer, routes the widget's events through
// WndEventFilter and watches its frame. Fails if the widget is null or this object is already
// bound.
BOOL CWnd::Attach(QWidget* widget, WndKind kind) {
    if (!widget || m_widget)
        return FALSE;
    m_widget = widget;
    m_kind = kind;
    widget->setProperty(kWndProperty, QVariant::fromValue(static_cast<void*>(this)));
    WndEventFilter::Install(this, widget);
    WatchWindowFrame(widget);
    // Qt can delete the widget on its own, for example with its Qt parent. The lambda then clears
    // the pointer and capture, forgets the timers (Qt deleted them as the widget's children) and
    // leaves the parent's list unless the parent is itself mid-destruction and walking that list.
    m_destroyedConn = QObject::connect(widget, &QObject::destroyed, [this]() {
        // Qt destroyed the widget under us (its parent went away): detach quietly.
        m_widget = nullptr;
        if (g_capture == this)
            g_capture = nullptr;
        m_timers.clear();
        if (m_pParent && !m_pParent->m_destroying) {
            m_pParent->RemoveChild(this);
            m_pParent = nullptr;
        }
    });
    return TRUE;
}

// Unbinds the widget and hands it to the caller without hiding or deleting it; timers and children
// are left as they are, which DetachTree handles.
QWidget* CWnd::Detach() {
    QWidget* w = m_widget;
    if (!w)
        return nullptr;
    QObject::disconnect(m_destroyedConn);
    w->setProperty(kWndProperty, QVariant());
    WndEventFilter::Remove(this, w);
    m_widget = nullptr;
    return w;
}

void CWnd::DetachTree() {
    // Walks a copy of the child list: children are detached depth-first and orphaned, and this
    // window's timers deleted, before its own widget is let go.
    for (CWnd* child : std::vector<CWnd*>(m_children)) {
        child->DetachTree();
        child->m_pParent = nullptr;
    }
    m_children.clear();
    for (auto& [id, timer] : m_timers)
        delete timer;
    m_timers.clear();
    Detach();
}

// Takes over the widget of the dialog control with this id, replacing the placeholder object the
// dialog made: kind and style come from the placeholder, and this object takes its slot in the
// parent's child list. Returns TRUE with no change if this object already is that control, FALSE
// if the id is unknown or this object already has a widget.
BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    if (!parent || m_widget)
        return FALSE;
    CWnd* existing = parent->GetDlgItem(static_cast<int>(id));
    if (!existing || existing == this)
        return existing == this;
    const WndKind kind = existing->m_kind;
    const DWORD style = existing->m_style;
    QWidget* w = existing->Detach();
    // The control keeps its place among the children: the template's order is the order in
    // which a dialog looks for the control that takes the focus first.
    auto& siblings = parent->m_children;
    const auto place = std::find(siblings.begin(), siblings.end(), existing);
    // -1 when the placeholder was not in the list; this object is then appended instead.
    const std::ptrdiff_t index = place == siblings.end() ? -1 : place - siblings.begin();
    parent->RemoveChild(existing);
    existing->m_pParent = nullptr;
    // Drop the placeholder wrapper the dialog made for this control.
    auto& owned = parent->m_ownedChildren;
    // This comes after the widget was detached and the parent link cut, so if erasing the entry
    // ends the placeholder, its destructor finds no widget to delete and no child list to edit.
    for (auto it = owned.begin(); it != owned.end(); ++it) {
        if (it->get() == existing) {
            owned.erase(it);
            break;
        }
    }
    m_style = style;
    m_id = id;
    m_pParent = parent;
    if (index >= 0 && index <= static_cast<std::ptrdiff_t>(siblings.size()))
        siblings.insert(siblings.begin() + index, this);
    else
        parent->AddChild(this);
    return Attach(w, kind);
}

// Guarded by m_destroying, so a reentrant call from a handler returns FALSE. WM_DESTROY reaches
// this window before its children, which are destroyed recursively while their widgets are still
// attached; only then is the tree detached and the widget scheduled for deletion.
BOOL CWnd::DestroyWindow() {
    if (!m_widget || m_destroying)
        return FALSE;
    m_destroying = true;
    SendMessage(WM_DESTROY);
    // A copy, because each child's DestroyWindow removes that child from this list.
    for (CWnd* child : std::vector<CWnd*>(m_children))
        child->DestroyWindow();
    if (g_capture == this)
        ReleaseCapture();
    WndEventFilter::Forget(this);
    QWidget* w = m_widget;
    DetachTree();
    if (m_pParent) {
        m_pParent->RemoveChild(this);
        m_pParent = nullptr;
    }
    // Owned children are released after detaching, so their destructors find no widget and no
    // parent to touch.
    m_ownedChildren.clear();
    m_loan = {};
    m_surface = QImage();
    if (w) {
        w->hide();
        // Later, because the call may come from one of the widget's own event handlers.
        w->deleteLater();
    }
    // Reset before PostNcDestroy, because nothing after that call may touch members.
    m_destroying = false;
    PostNcDestroy(); // may delete this
    return TRUE;
}

// Keeps the child list free of duplicates and in insertion order, the order a dialog searches for
// the control that takes the focus first.
void CWnd::AddChild(CWnd* child) {
    if (std::find(m_children.begin(), m_children.end(), child) == m_children.end())
        m_children.push_back(child);
}

// Removes every occurrence, then calls OnChildRemoved even if the child was not in the list.
void CWnd::RemoveChild(CWnd* child) {
    m_children.erase(std::remove(m_children.begin(), m_children.end(), child), m_children.end());
    OnChildRemoved(child);
}

void CWnd::OnChildRemoved(CWnd*) {}

// Walks up Qt parents until one carries the back-pointer property, so an inner Qt widget of a
// control maps to the control's object; null if none does.
CWnd* CWnd::FromWidget(const QWidget* w) {
    for (; w; w = w->parentWidget()) {
        QVariant v = w->property(kWndProperty);
        if (v.isValid())
            return static_cast<CWnd*>(v.value<void*>());
    }
    return nullptr;
}

// Only WS_VISIBLE and WS_DISABLED changes are pushed straight to the widget; StyleChanged gets the
// old style for anything else. Example: removing WS_VISIBLE from a visible window leaves that bit
// in old^new, so the widget is hidden and TRUE is returned.
BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT) {
    const DWORD old = m_style;
    m_style = (m_style & ~remove) | add;
    if (m_widget && ((old ^ m_style) & WS_VISIBLE))
        m_widget->setVisible(m_style & WS_VISIBLE);
    if (m_widget && ((old ^ m_style) & WS_DISABLED))
        m_widget->setEnabled(!(m_style & WS_DISABLED));
    if (m_widget)
        StyleChanged(this, old);
    return old != m_style;
}

// Only the stored bits change; the tool and topmost flags applied at creation stay as they were.
BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT) {
    const DWORD old = m_exStyle;
    m_exStyle = (m_exStyle & ~remove) | add;
    return old != m_exStyle;
}

// ---- messages ------------------------------------------------------------------------------

LRESULT CWnd::SendMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!m_widget && msg != WM_NCDESTROY)
        return 0;
    // Runs WindowProc at once. This record on the stack lets Default find the message in hand; the
    // previous one is restored so nested sends work, except when the handler deleted this object,
    // which the shared alive flag reveals. Without a widget only WM_NCDESTROY gets through,
    // anything else returns 0.
    Current cur{nullptr, msg, wParam, lParam, false};
    Current* saved = m_current;
    m_current = &cur;
    const std::shared_ptr<bool> alive = m_alive;
    const CHandlingScope handling(this);
    LRESULT r = WindowProc(msg, wParam, lParam);
    if (*alive)
        m_current = saved;
    return r;
}

namespace {
// While set, PostMessage keeps its posts here instead of handing them to Qt;
// AfxHoldPostedMessages(false) releases them in posting order.
bool g_holdPosted = false;
std::vector<std::function<void()>> g_heldPosts;
} // namespace

void AfxHoldPostedMessages(bool hold) {
    g_holdPosted = hold;
    if (hold)
        return;
    // Swapped out first so the list being walked cannot grow under the loop.
    std::vector<std::function<void()>> held;
    held.swap(g_heldPosts);
    for (auto& post : held)
        post();
}

// TRUE means queued or held, not delivered: the message may still be dropped.
BOOL CWnd::PostMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!m_widget)
        return FALSE;
    // Delivered only while this object lives and still wraps the same widget: a window
    // destroyed (and its object deleted) in between drops the message.
    QPointer<QWidget> guard(m_widget);
    std::weak_ptr<bool> alive = m_alive;
    auto post = [guard, alive, this, msg, wParam, lParam]() {
        if (!guard)
            return;
        QMetaObject::invokeMethod(
            guard.data(),
            [guard, alive, this, msg, wParam, lParam]() {
                const std::shared_ptr<bool> living = alive.lock();
                // Besides the object being alive, this object must still wrap that very widget, so
                // a window recreated with a new widget never gets a message posted to the old one.
                if (living && *living && guard && m_widget == guard)
                    SendMessage(msg, wParam, lParam);
            },
            Qt::QueuedConnection);
    };
    if (g_holdPosted)
        g_heldPosts.push_back(post);
    else
        post();
    return TRUE;
}

// Entry from the event filter, with the same bookkeeping as SendMessage but recording the Qt
// event. Returns true when the handler did not call Default; false lets the Qt event go on to the
// widget.
bool CWnd::DispatchFromQt(QEvent* event, UINT msg, WPARAM wParam, LPARAM lParam) {
    Current cur{event, msg, wParam, lParam, false};
    Current* saved = m_current;
    m_current = &cur;
    const std::shared_ptr<bool> alive = m_alive;
    const CHandlingScope handling(this);
    WindowProc(msg, wParam, lParam);
    if (*alive)
        m_current = saved;
    return !cur.defaultCalled;
}

// Three routes for the message in hand: a Qt-originated one only marks defaultCalled; a mouse or
// key message sent to a built-in control is replayed to Qt; anything else goes to DefWindowProc.
// Outside any handling it returns 0.
LRESULT CWnd::Default() {
    Current* cur = m_current;
    if (!cur)
        return 0;
    cur->defaultCalled = true;
    if (cur->event)
        return 0; // the Qt event goes on to the widget after the handler
    if (WantsQtDefault()) {
        SynthesizeDefault(cur->msg, cur->wParam, cur->lParam);
        return 0;
    }
    return DefWindowProc(cur->msg, cur->wParam, cur->lParam);
}

// The ranges rely on the standard message numbering: the first covers mouse moves and left, right
// and middle button messages, the second key, char and system-key messages. Custom windows have no
// Qt behaviour to replay.
bool CWnd::WantsQtDefault() const {
    if (!m_current || m_kind == WndKind::Custom)
        return false;
    const UINT msg = m_current->msg;
    return (msg >= WM_MOUSEMOVE && msg <= WM_MBUTTONDBLCLK) ||
           (msg >= WM_KEYDOWN && msg <= WM_SYSKEYUP);
}

void CWnd::SynthesizeDefault(UINT msg, WPARAM wParam, LPARAM lParam) {
    WndEventFilter::Deliver(this, msg, wParam, lParam);
}

// A MapMessage entry overrides everything, handlers and DefWindowProc included. Otherwise
// arguments are unpacked for the virtual handler; handlers returning void report 0. Unhandled
// WM_COMMAND and WM_NOTIFY, and unlisted messages, go on to DefWindowProc.
LRESULT CWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    auto mapped = m_msgMap.find(msg);
    if (mapped != m_msgMap.end())
        return mapped->second(wParam, lParam);
    // GET_X_LPARAM and GET_Y_LPARAM sign-extend, so points left of or above the origin stay
    // negative.
    const CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    const UINT flags = static_cast<UINT>(wParam);
    switch (msg) {
    case WM_CREATE: return OnCreate();
    case WM_DESTROY: OnDestroy(); return 0;
    case WM_CLOSE: OnClose(); return 0;
    case WM_PAINT: OnPaint(); return 0;
    case WM_ERASEBKGND: return OnEraseBkgnd(reinterpret_cast<CDC*>(wParam));
    case WM_SIZE: OnSize(flags, LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_MOVE: OnMove(pt.x, pt.y); return 0;
    case WM_SHOWWINDOW: OnShowWindow(static_cast<BOOL>(wParam), static_cast<UINT>(lParam)); return 0;
    case WM_GETMINMAXINFO: OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam)); return 0;
    case WM_ACTIVATE:
        OnActivate(LOWORD(wParam), reinterpret_cast<CWnd*>(lParam), HIWORD(wParam));
        return 0;
    case WM_LBUTTONDOWN: OnLButtonDown(flags, pt); return 0;
    case WM_LBUTTONUP: OnLButtonUp(flags, pt); return 0;
    case WM_LBUTTONDBLCLK: OnLButtonDblClk(flags, pt); return 0;
    case WM_RBUTTONDOWN: OnRButtonDown(flags, pt); return 0;
    case WM_RBUTTONUP: OnRButtonUp(flags, pt); return 0;
    case WM_RBUTTONDBLCLK: OnRButtonDblClk(flags, pt); return 0;
    case WM_MBUTTONDOWN: OnMButtonDown(flags, pt); return 0;
    case WM_MBUTTONUP: OnMButtonUp(flags, pt); return 0;
    case WM_MOUSEMOVE: OnMouseMove(flags, pt); return 0;
    case WM_MOUSEWHEEL:
        // The delta is the signed high word, e.g. 0xFF88 becomes -120.
        return OnMouseWheel(LOWORD(wParam), static_cast<short>(HIWORD(wParam)), pt);
    case WM_KEYDOWN: OnKeyDown(flags, LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_KEYUP: OnKeyUp(flags, LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_SYSKEYDOWN: OnSysKeyDown(flags, LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_SYSKEYUP: OnSysKeyUp(flags, LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_CHAR: OnChar(flags, LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_SETFOCUS: OnSetFocus(reinterpret_cast<CWnd*>(wParam)); return 0;
    case WM_KILLFOCUS: OnKillFocus(reinterpret_cast<CWnd*>(wParam)); return 0;
    case WM_TIMER: OnTimer(wParam); return 0;
    case WM_CONTEXTMENU: OnContextMenu(reinterpret_cast<CWnd*>(wParam), pt); return 0;
    case WM_HSCROLL:
        OnHScroll(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<CScrollBar*>(lParam));
        return 0;
    case WM_VSCROLL:
        OnVScroll(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<CScrollBar*>(lParam));
        return 0;
    case WM_CAPTURECHANGED: OnCaptureChanged(reinterpret_cast<CWnd*>(lParam)); return 0;
    case WM_COMMAND:
        if (OnCommand(wParam, lParam))
            return 0;
        break;
    case WM_NOTIFY: {
        LRESULT result = 0;
        if (OnNotify(wParam, lParam, &result))
            return result;
        break;
    }
    default:
        break;
    }
    return DefWindowProc(msg, wParam, lParam);
}

// Built-in behaviour for a few messages; anything else returns 0. WM_CLOSE destroys the window, so
// an OnClose that skips Default keeps the window open.
LRESULT CWnd::DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CLOSE:
        DestroyWindow();
        return 0;
    case WM_SETTEXT:
        SetNativeText(CString(reinterpret_cast<const char*>(lParam)));
        return TRUE;
    case WM_ERASEBKGND: {
        // Only custom windows are erased here; built-in controls paint their own background
        // through Qt.
        if (m_kind != WndKind::Custom || !m_widget)
            return 0;
        QImage& s = GetSurface();
        QPainter p(&s);
        // Erases just the rect being painted when PaintFromQt set one, else the whole client
        // surface.
        const CRect r = m_paintRect.IsRectEmpty() ? CRect(0, 0, s.width(), s.height()) : m_paintRect;
        // 0xFFFFFFFF means no colour was set, so the palette's window colour is used; other values
        // are read with red in the low byte, e.g. 0x00FF0000 gives red 0, green 0, blue 255.
        QColor c = m_background == 0xFFFFFFFF
                       ? m_widget->palette().color(QPalette::Window)
                       : QColor(m_background & 0xFF, (m_background >> 8) & 0xFF, (m_background >> 16) & 0xFF);
        p.fillRect(QRect(r.left, r.top, r.Width(), r.Height()), c);
        return 1;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        NativeFocusNotify(this, msg == WM_SETFOCUS);
        return 0;
    // Tells only client from nowhere: the screen point is mapped to client coordinates, insets
    // removed, and tested against the client rect; frame parts are never reported.
    case WM_NCHITTEST: {
        CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        ScreenToClient(&pt);
        CRect client;
        GetClientRect(&client);
        return client.PtInRect(pt) ? HTCLIENT : HTNOWHERE;
    }
    default:
        return 0;
    }
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

// One function per message; mapping the same message again replaces the earlier one.
void CWnd::MapMessage(UINT msg, std::function<LRESULT(WPARAM, LPARAM)> fn) {
    m_msgMap[msg] = std::move(fn);
}

// Stored as a one-id range so all entries share one signature; entries are appended and OnNotify
// searches newest first, so a later mapping for the same code and id wins.
void CWnd::MapNotify(UINT code, UINT id, std::function<void(NMHDR*, LRESULT*)> fn) {
    m_notifyMap.push_back({code, id, id, [f = std::move(fn)](UINT, NMHDR* h, LRESULT* r) { f(h, r); }});
}

void CWnd::MapNotifyRange(UINT code, UINT first, UINT last,
                          std::function<void(UINT, NMHDR*, LRESULT*)> fn) {
    m_notifyMap.push_back({code, first, last, std::move(fn)});
}

// Handlers a control registers for notifications its parent routes back to it; returning false
// lets the parent handle the message itself.
void CWnd::MapReflectNotify(UINT code, std::function<bool(NMHDR*, LRESULT*)> fn) {
    m_reflectNotify[code] = std::move(fn);
}

void CWnd::MapReflectCommand(UINT code, std::function<bool()> fn) {
    m_reflectCommand[code] = std::move(fn);
}

// The control id goes in the low word and the code in the high word, e.g. id 1001 and code 0 give
// wParam 1001. With no parent the control offers the command to its own reflection handlers
// instead.
LRESULT CWnd::NotifyParentCommand(UINT code) {
    const WPARAM w = MAKEWPARAM(m_id, code);
    const LPARAM l = reinterpret_cast<LPARAM>(this);
    if (CWnd* parent = GetParent())
        return parent->SendMessage(WM_COMMAND, w, l);
    LRESULT r = 0;
    OnChildNotify(WM_COMMAND, w, l, &r);
    return r;
}

// The sender fields are overwritten, whatever the caller put there.
LRESULT CWnd::NotifyParent(NMHDR* hdr, UINT code) {
    hdr->hwndFrom = this;
    hdr->idFrom = m_id;
    hdr->code = code;
    if (CWnd* parent = GetParent())
        return parent->SendMessage(WM_NOTIFY, m_id, reinterpret_cast<LPARAM>(hdr));
    LRESULT r = 0;
    OnChildNotify(WM_NOTIFY, m_id, reinterpret_cast<LPARAM>(hdr), &r);
    return r;
}

// The sending control gets the first chance through its reflection handlers; if none takes the
// command, its id and code go to command routing.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    auto* control = reinterpret_cast<CWnd*>(lParam);
    if (control && control != this) {
        LRESULT r = 0;
        if (control->OnChildNotify(WM_COMMAND, wParam, lParam, &r))
            return TRUE;
    }
    // Menus (code 0) and accelerators (code 1) are both plain commands.
    const int code = lParam == 0 ? CN_COMMAND : HIWORD(wParam);
    return OnCmdMsg(LOWORD(wParam), code, nullptr);
}

// Reflection first, then the notify map newest first: the first entry whose code matches and whose
// id range holds the sender's id handles it. FALSE for a null header or no match sends WindowProc
// on to DefWindowProc.
BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result) {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (!hdr)
        return FALSE;
    if (hdr->hwndFrom && hdr->hwndFrom != this &&
        hdr->hwndFrom->OnChildNotify(WM_NOTIFY, hdr->idFrom, lParam, result))
        return TRUE;
    const UINT id = static_cast<UINT>(hdr->idFrom);
    for (auto it = m_notifyMap.rbegin(); it != m_notifyMap.rend(); ++it) {
        if (it->code == hdr->code && id >= it->first && id <= it->last) {
            it->fn(id, hdr, result);
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CWnd::OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (msg == WM_COMMAND) {
        auto it = m_reflectCommand.find(HIWORD(wParam));
        return it != m_reflectCommand.end() && it->second();
    }
    if (msg == WM_NOTIFY) {
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        // Relies on a non-null header, which both callers in this file guarantee.
        auto it = m_reflectNotify.find(hdr->code);
        return it != m_reflectNotify.end() && it->second(hdr, result);
    }
    return FALSE;
}

// ---- hierarchy -----------------------------------------------------------------------------

CWnd* CWnd::SetParent(CWnd* newParent) {
    CWnd* old = m_pParent;
    if (old)
        old->RemoveChild(this);
    m_pParent = newParent;
    if (newParent) {
        newParent->AddChild(this);
        // Both trees are updated; Qt's is changed only when both sides have widgets, and Qt hides
        // a widget it reparents, so callers must show it again.
        if (m_widget && newParent->GetWidget())
            m_widget->setParent(newParent->GetWidget());
    }
    return old;
}

// Climbs only while the window is a child; an owned top-level window stops the climb at itself,
// since owners are kept apart from the parent link.
CWnd* CWnd::GetTopLevelParent() const {
    const CWnd* w = this;
    while (w->m_pParent && (w->m_style & WS_CHILD))
        w = w->m_pParent;
    return const_cast<CWnd*>(w);
}

// Direct children only, in list order, skipping entries whose widget is gone; with repeated ids
// the first match wins.
CWnd* CWnd::GetDlgItem(int id) const {
    for (CWnd* child : m_children)
        if (static_cast<int>(child->m_id) == id && child->m_widget)
            return child;
    return nullptr;
}

int CWnd::SetDlgCtrlID(int id) {
    const int old = static_cast<int>(m_id);
    m_id = static_cast<UINT>(id);
    return old;
}

// True for a descendant at any depth; a window is not its own child, and null gives FALSE.
BOOL CWnd::IsChild(const CWnd* wnd) const {
    for (const CWnd* w = wnd ? wnd->m_pParent : nullptr; w; w = w->m_pParent)
        if (w == this)
            return TRUE;
    return FALSE;
}

// ---- focus, capture, activation --------------------------------------------------------

CWnd* CWnd::GetFocus() { return WndEventFilter::FocusWindow(); }

// Returns the window that had focus before; without a widget the focus stays where it is.
CWnd* CWnd::SetFocus() {
    CWnd* old = GetFocus();
    if (m_widget)
        WndEventFilter::SetFocusWindow(this);
    return old;
}

CWnd* CWnd::GetCapture() { return g_capture; }

// Capture is recorded even for a hidden or widgetless window; Qt's mouse grab is taken only for a
// visible widget. A different previous holder gets WM_CAPTURECHANGED naming the new holder.
CWnd* CWnd::SetCapture() {
    CWnd* old = g_capture;
    g_capture = this;
    if (m_widget && m_widget->isVisible())
        m_widget->grabMouse();
    if (old && old != this)
        old->SendMessage(WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(this));
    return old;
}

// Releases whichever window holds capture, not only this one, and always returns TRUE; the old
// holder gets WM_CAPTURECHANGED with no new holder.
BOOL CWnd::ReleaseCapture() {
    CWnd* old = g_capture;
    if (!old)
        return TRUE;
    g_capture = nullptr;
    if (old->m_widget && QWidget::mouseGrabber() == old->m_widget)
        old->m_widget->releaseMouse();
    old->SendMessage(WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

CWnd* CWnd::GetActiveWindow() { return FromWidget(QApplication::activeWindow()); }

// Activation acts on the top-level window holding the widget, so a child activates its dialog or
// frame.
CWnd* CWnd::SetActiveWindow() {
    CWnd* old = GetActiveWindow();
    if (m_widget)
        m_widget->window()->activateWindow();
    return old;
}

BOOL CWnd::SetForegroundWindow() {
    if (!m_widget)
        return FALSE;
    m_widget->window()->raise();
    m_widget->window()->activateWindow();
    return TRUE;
}

// ---- text ----------------------------------------------------------------------------------

void CWnd::SetWindowText(const char* text) {
    // Goes through WM_SETTEXT so a mapped or overriding handler can intercept it; null becomes an
    // empty text.
    SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
}

void CWnd::GetWindowText(CString& text) const { text = GetNativeText(); }

CString CWnd::GetWindowText() const { return GetNativeText(); }

int CWnd::GetWindowTextLength() const { return GetNativeText().GetLength(); }

// m_text is what GetNativeText returns for widgets with no readable text of their own. Edits are
// written only on a difference, leaving the cursor and selection alone when the text is already
// current.
void CWnd::SetNativeText(const CString& text) {
    m_text = text;
    if (!m_widget)
        return;
    const QString q = ToQString(text);
    if (auto* e = qobject_cast<QLineEdit*>(m_widget)) {
        if (e->text() != q)
            e->setText(q);
    } else if (auto* pe = qobject_cast<QPlainTextEdit*>(m_widget)) {
        QString t = q;
        // The editor holds bare newlines; CRLF from callers is folded here and restored in
        // GetNativeText, so a round trip keeps CRLF.
        t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        if (pe->toPlainText() != t) {
            pe->setPlainText(t);
            FitFieldToLines(pe);
        }
    } else if (auto* b = qobject_cast<QAbstractButton*>(m_widget)) {
        b->setText(q);
    } else if (auto* g = qobject_cast<QGroupBox*>(m_widget)) {
        // An empty title keeps its line (a blank): a group whose title comes and goes would
        // move everything around it each time.
        g->setTitle(q.isEmpty() ? QStringLiteral(" ") : q);
    } else if (auto* l = qobject_cast<QLabel*>(m_widget)) {
        // An icon label shows a picture, so its text is only stored in m_text.
        if (m_kind != WndKind::Icon)
            l->setText(StripMnemonic(q));
    } else if (auto* c = qobject_cast<QComboBox*>(m_widget)) {
        if (c->isEditable())
            c->setEditText(q);
    } else if (m_widget->isWindow() || OuterOf(m_widget) != m_widget) {
        // A window in a frame Qt keeps around it (an MDI child) shows its title there.
        m_widget->setWindowTitle(q);
    }
}

// Reads live from the widget so user edits are seen. Labels fall through to m_text, so their text
// comes back with any mnemonic marker that SetNativeText stripped for display.
CString CWnd::GetNativeText() const {
    if (!m_widget)
        return CString();
    if (auto* e = qobject_cast<QLineEdit*>(m_widget))
        return FromQString(e->text());
    if (auto* pe = qobject_cast<QPlainTextEdit*>(m_widget)) {
        QString t = pe->toPlainText();
        t.replace(QLatin1String("\n"), QLatin1String("\r\n"));
        return FromQString(t);
    }
    if (auto* b = qobject_cast<QAbstractButton*>(m_widget))
        return FromQString(b->text());
    if (auto* g = qobject_cast<QGroupBox*>(m_widget))
        return g->title() == QStringLiteral(" ") ? CString() : FromQString(g->title());
    if (auto* c = qobject_cast<QComboBox*>(m_widget))
        return FromQString(c->currentText());
    if (m_widget->isWindow() || OuterOf(m_widget) != m_widget)
        return FromQString(m_widget->windowTitle());
    return m_text;
}

void CWnd::SetDlgItemText(int id, const char* text) {
    if (CWnd* w = GetDlgItem(id))
        w->SetWindowText(text);
}

int CWnd::GetDlgItemText(int id, CString& text) const {
    CWnd* w = GetDlgItem(id);
    text = w ? w->GetWindowText() : CString();
    return text.GetLength();
}

void CWnd::SetDlgItemInt(int id, UINT value, BOOL isSigned) {
    char buf[32];
    std::snprintf(buf, sizeof buf, isSigned ? "%d" : "%u", value);
    SetDlgItemText(id, buf);
}

// Accepts only a whole trimmed decimal in range; anything else returns 0 with *translated FALSE.
// Examples: " 42 " gives 42; "12a" fails because parsing stops at 'a'; unsigned "-1" fails on the
// minus check; signed "3000000000" fails the 32-bit range. A signed negative returns its bit
// pattern, -1 as 0xFFFFFFFF.
UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const {
    CString text;
    GetDlgItemText(id, text);
    text.Trim();
    const char* s = text.GetString();
    char* end = nullptr;
    errno = 0;
    long long v = isSigned ? std::strtoll(s, &end, 10) : static_cast<long long>(std::strtoull(s, &end, 10));
    const bool ok = end != s && *end == '\0' && errno == 0 &&
                    (isSigned ? (v >= INT32_MIN && v <= INT32_MAX) : (v >= 0 && v <= UINT32_MAX)) &&
                    (isSigned || text.Find('-') < 0);
    if (translated)
        *translated = ok;
    return ok ? static_cast<UINT>(v) : 0;
}

// Does nothing if the id is missing or the control is not a button.
void CWnd::CheckDlgButton(int id, UINT check) {
    if (CWnd* w = GetDlgItem(id))
        if (auto* b = qobject_cast<QAbstractButton*>(w->GetWidget()))
            SetButtonCheck(b, static_cast<int>(check));
}

UINT CWnd::IsDlgButtonChecked(int id) const {
    CWnd* w = GetDlgItem(id);
    auto* b = w ? qobject_cast<QAbstractButton*>(w->GetWidget()) : nullptr;
    return b ? static_cast<UINT>(GetButtonCheck(b)) : 0;
}

// Checks the one id and clears every other id in range, present or not; a check outside the range
// clears them all.
void CWnd::CheckRadioButton(int first, int last, int check) {
    for (int id = first; id <= last; ++id)
        CheckDlgButton(id, id == check ? 1 : 0);
}

// The lowest checked id wins; 0 means none, so a button with id 0 cannot be reported.
int CWnd::GetCheckedRadioButton(int first, int last) const {
    for (int id = first; id <= last; ++id)
        if (IsDlgButtonChecked(id))
            return id;
    return 0;
}

// ---- geometry ------------------------------------------------------------------------------

void CWnd::GetClientRect(RECT* rect) const {
    // The origin is always 0,0 and the size is the widget size minus the insets, clamped at zero.
    // Example: a 200x100 widget with insets 2,20,2,2 gives 196x78.
    if (!rect)
        return;
    if (!m_widget) {
        *rect = CRect();
        return;
    }
    const CRect& m = m_ncInsets;
    *rect = CRect(0, 0, std::max(0, m_widget->width() - m.left - m.right),
                  std::max(0, m_widget->height() - m.top - m.bottom));
}

BOOL CWnd::HasWindowFrame() const {
    // Only top-level widgets with a caption or thick frame count; for them GetWindowRect,
    // MoveWindow and SetWindowPos use the frame helpers rather than plain geometry.
    return m_widget && m_widget->isWindow() && (m_style & (WS_CAPTION | WS_THICKFRAME));
}

// Screen coordinates of the outer widget, so an MDI child reports its sub-window; non-window
// widgets are mapped from their own origin.
void CWnd::GetWindowRect(RECT* rect) const {
    QWidget* ow = OuterOf(m_widget);
    if (!rect)
        return;
    if (!ow) {
        *rect = CRect();
        return;
    }
    if (ow->isWindow()) {
        const QRect g = HasWindowFrame() ? GetWindowFrameRect(ow) : ow->geometry();
        *rect = CRect(g.left(), g.top(), g.left() + g.width(), g.top() + g.height());
        return;
    }
    const QPoint tl = ow->mapToGlobal(QPoint(0, 0));
    *rect = CRect(tl.x(), tl.y(), tl.x() + ow->width(), tl.y() + ow->height());
}

// Client 0,0 sits at the insets' top-left inside the widget, so the insets are added before
// mapping and ScreenToClient takes them off after.
void CWnd::ClientToScreen(POINT* pt) const {
    if (!pt || !m_widget)
        return;
    const QPoint p = m_widget->mapToGlobal(QPoint(pt->x + m_ncInsets.left, pt->y + m_ncInsets.top));
    pt->x = p.x();
    pt->y = p.y();
}

// The rect is shifted by the screen position of the client origin; its size is kept.
void CWnd::ClientToScreen(RECT* rect) const {
    if (!rect || !m_widget)
        return;
    const QPoint d = m_widget->mapToGlobal(QPoint(m_ncInsets.left, m_ncInsets.top));
    CRect r(*rect);
    r.OffsetRect(d.x(), d.y());
    *rect = r;
}

void CWnd::ScreenToClient(POINT* pt) const {
    if (!pt || !m_widget)
        return;
    const QPoint p = m_widget->mapFromGlobal(QPoint(pt->x, pt->y));
    pt->x = p.x() - m_ncInsets.left;
    pt->y = p.y() - m_ncInsets.top;
}

void CWnd::ScreenToClient(RECT* rect) const {
    if (!rect || !m_widget)
        return;
    const QPoint d = m_widget->mapToGlobal(QPoint(m_ncInsets.left, m_ncInsets.top));
    CRect r(*rect);
    r.OffsetRect(-d.x(), -d.y());
    *rect = r;
}

// Coordinates are screen-level for top-level windows and parent-client for children; negative
// sizes clamp to 0.
void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
    if (!m_widget)
        return;
    if (m_widget->isWindow()) {
        const QRect r(x, y, std::max(width, 0), std::max(height, 0));
        if (HasWindowFrame())
            SetWindowFrameRect(m_widget, r);
        else
            m_widget->setGeometry(r);
        if (repaint)
            m_widget->update();
        return;
    }
    QPoint pos(x, y);
    // Child positions are in the parent window's client coordinates, which differ from the
    // Qt parent's when the control sits inside a group box.
    if (!m_widget->isWindow() && m_pParent && m_pParent->GetWidget() &&
        m_widget->parentWidget() != m_pParent->GetWidget())
        pos = m_widget->parentWidget()->mapFrom(m_pParent->GetWidget(), pos);
    // For a widget inside an outer frame the frame is what moves, so the position is mapped into
    // the frame's parent instead, from the raw x and y.
    QWidget* ow = OuterOf(m_widget);
    if (ow != m_widget && ow->parentWidget() && m_pParent && m_pParent->GetWidget())
        pos = ow->parentWidget()->mapFrom(m_pParent->GetWidget(), QPoint(x, y));
    // Parent-client 0,0 lies inside the parent's insets. Example: parent insets left 2, top 20 and
    // a move to 10,10 place the widget at 12,30.
    if (!m_widget->isWindow() && m_pParent)
        pos += QPoint(m_pParent->m_ncInsets.left, m_pParent->m_ncInsets.top);
    ow->setGeometry(pos.x(), pos.y(), std::max(width, 0), std::max(height, 0));
    if (repaint)
        m_widget->update();
}

void CWnd::MoveWindow(const RECT& rect, BOOL repaint) {
    const CRect r(rect);
    MoveWindow(r.left, r.top, r.Width(), r.Height(), repaint);
}

// Moves and sizes start from the current rect, so SWP_NOMOVE keeps the position and SWP_NOSIZE the
// size. Z order, frame recalculation and showing or hiding follow in that order; with both show
// and hide set the window ends hidden.
BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
    if (!m_widget)
        return FALSE;
    if (HasWindowFrame()) {
        if (!(flags & SWP_NOMOVE) || !(flags & SWP_NOSIZE))
            SetWindowFrameRect(m_widget, QRect(x, y, std::max(cx, 0), std::max(cy, 0)), !(flags & SWP_NOMOVE),
                               !(flags & SWP_NOSIZE));
    } else if (!(flags & SWP_NOMOVE) || !(flags & SWP_NOSIZE)) {
        CRect r;
        GetWindowRect(&r);
        // GetWindowRect is in screen coordinates, while MoveWindow wants parent-client ones for a
        // child.
        if (!m_widget->isWindow() && m_pParent)
            m_pParent->ScreenToClient(&r);
        if (!(flags & SWP_NOMOVE))
            r.MoveToXY(x, y);
        if (!(flags & SWP_NOSIZE)) {
            r.right = r.left + cx;
            r.bottom = r.top + cy;
        }
        MoveWindow(r, !(flags & SWP_NOREDRAW));
    }
    if (!(flags & SWP_NOZORDER)) {
        if (insertAfter == &wndTop) {
            m_widget->raise();
        } else if (insertAfter == &wndBottom) {
            m_widget->lower();
        } else if (insertAfter == &wndTopMost || insertAfter == &wndNoTopMost) {
            // Changing window flags hides a Qt widget, so a visible one is shown again.
            const bool visible = m_widget->isVisible();
            m_widget->setWindowFlag(Qt::WindowStaysOnTopHint, insertAfter == &wndTopMost);
            if (visible)
                m_widget->show();
        } else if (insertAfter && insertAfter->m_widget) {
            m_widget->stackUnder(insertAfter->m_widget);
        }
    }
    if (flags & SWP_FRAMECHANGED) {
        RecalcNonClient();
        m_widget->update();
    }
    if (flags & SWP_SHOWWINDOW)
        ShowWindow((flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (flags & SWP_HIDEWINDOW)
        ShowWindow(SW_HIDE);
    return TRUE;
}

// With NoContextMenu, Qt hands context-menu events on to the parent widget.
void CWnd::PassContextMenuToParent() {
    if (m_widget)
        m_widget->setContextMenuPolicy(Qt::NoContextMenu);
}

// Acts on the outer widget and returns whether it was visible before. Only SW_HIDE clears
// WS_VISIBLE; every other command sets it, and unlisted commands just show.
BOOL CWnd::ShowWindow(int cmd) {
    QWidget* ow = OuterOf(m_widget);
    if (!ow)
        return FALSE;
    const BOOL wasVisible = ow->isVisible() ? TRUE : FALSE;
    switch (cmd) {
    case SW_HIDE:
        ow->hide();
        m_style &= ~WS_VISIBLE;
        return wasVisible;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
        if (ow->isWindow() && HasWindowFrame())
            KeepNormalFrame(ow);
        ow->showMinimized();
        break;
    case SW_SHOWMAXIMIZED:
        if (ow->isWindow() && HasWindowFrame())
            KeepNormalFrame(ow);
        ow->showMaximized();
        break;
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA:
        // The attribute is set only around this show, so later shows activate as usual.
        ow->setAttribute(Qt::WA_ShowWithoutActivating, true);
        ow->show();
        ow->setAttribute(Qt::WA_ShowWithoutActivating, false);
        break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
        // A top-level window, or an MDI child's sub-window that is maximised or minimised.
        if (ow->isWindow() || (ow->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)))
            ow->showNormal();
        else
            ow->show();
        break;
    default:
        ow->show();
        break;
    }
    m_style |= WS_VISIBLE;
    return wasVisible;
}

// Both the outer and the inner widget must be visible, since either can be hidden on its own.
BOOL CWnd::IsWindowVisible() const { return m_widget && OuterOf(m_widget)->isVisible() && m_widget->isVisible(); }

BOOL CWnd::EnableWindow(BOOL enable) {
    if (!m_widget)
        return FALSE;
    // The previous state comes back as TRUE when the window was disabled.
    const BOOL wasDisabled = IsWindowEnabled() ? FALSE : TRUE;
    m_widget->setEnabled(enable != 0);
    if (enable)
        m_style &= ~WS_DISABLED;
    else
        m_style |= WS_DISABLED;
    return wasDisabled;
}

// A window's own enabled state, not its widget's: a control inside a disabled dialog still
// counts as enabled.
BOOL CWnd::IsWindowEnabled() const {
    return m_widget && !m_widget->testAttribute(Qt::WA_ForceDisabled);
}

BOOL CWnd::IsIconic() const { return m_widget && OuterOf(m_widget)->isMinimized(); }

BOOL CWnd::IsZoomed() const { return m_widget && OuterOf(m_widget)->isMaximized(); }

// Centres over the given window, else the owner, when visible, otherwise over the primary screen's
// available area. Example: area 0,0 1920x1040 and size 400x300 put the top-left at 759,369, since
// QRect::center measures to the last pixel 1919,1039.
void CWnd::CenterWindow(CWnd* alternateOwner) {
    if (!m_widget)
        return;
    CWnd* over = alternateOwner ? alternateOwner : GetOwner();
    QRect area;
    if (over && over->GetWidget() && over->GetWidget()->isVisible()) {
        CRect r;
        over->GetWindowRect(&r);
        area = QRect(r.left, r.top, r.Width(), r.Height());
    } else if (QScreen* s = QGuiApplication::primaryScreen()) {
        area = s->availableGeometry();
    }
    // A layout that has not run yet (texts set after the window was built) would still
    // grow the window, to the right and down, when it is shown.
    if (QLayout* layout = m_widget->layout())
        layout->activate();
    const QSize size = HasWindowFrame() ? GetWindowFrameRect(m_widget).size() : m_widget->size();
    const QPoint at = area.center() - QPoint(size.width() / 2, size.height() / 2);
    if (HasWindowFrame())
        SetWindowFrameRect(m_widget, QRect(at, size), true, false);
    else if (m_widget->isWindow())
        m_widget->setGeometry(QRect(at, size));
    else
        m_widget->move(at);
}

void CWnd::BringWindowToTop() {
    QWidget* ow = OuterOf(m_widget);
    if (ow) {
        ow->raise();
        if (ow->isWindow())
            ow->activateWindow();
    }
}

// Applied to the top-level window holding the widget; 255 is opaque, 0 fully transparent.
void CWnd::SetWindowOpacity(BYTE alpha) {
    m_opacity = alpha;
    if (m_widget)
        m_widget->window()->setWindowOpacity(alpha / 255.0);
}

BYTE CWnd::GetWindowOpacity() const { return m_opacity; }

// ---- painting ------------------------------------------------------------------------------

void CWnd::Invalidate(BOOL erase) { InvalidateRect(nullptr, erase); }

// Clips to the client area and merges the result into m_updateRect, which GetUpdateRect reports,
// and m_needsPaint, which the next paint redraws; Qt is asked to repaint that area shifted by the
// insets. Rects merge into one bounding rect: 0,0,10,10 and 50,50,60,60 become 0,0,60,60. The
// erase request lasts until a paint sends WM_ERASEBKGND.
void CWnd::InvalidateRect(const RECT* rect, BOOL erase) {
    if (!m_widget)
        return;
    CRect all;
    GetClientRect(&all);
    CRect r = rect ? CRect(*rect) : all;
    r.NormalizeRect();
    r.IntersectRect(r, all);
    if (r.IsRectEmpty())
        return;
    if (erase)
        m_eraseNeeded = true;
    m_updateRect.UnionRect(m_updateRect, r);
    m_needsPaint.UnionRect(m_needsPaint, r);
    m_widget->update(QRect(r.left + m_ncInsets.left, r.top + m_ncInsets.top, r.Width(), r.Height()));
}

void CWnd::ValidateRect(const RECT* rect) {
    if (!rect) {
        m_updateRect.SetRectEmpty();
        m_needsPaint.SetRectEmpty();
    }
}

BOOL CWnd::GetUpdateRect(RECT* rect, BOOL) {
    if (rect)
        *rect = m_updateRect;
    return !m_updateRect.IsRectEmpty();
}

// Paints at once through repaint instead of waiting for the event loop; does nothing while hidden,
// while redraw is off, or with nothing invalid.
void CWnd::UpdateWindow() {
    if (!m_widget || !m_widget->isVisible() || !m_widget->updatesEnabled())
        return;
    if (!m_updateRect.IsRectEmpty())
        m_widget->repaint(QRect(m_updateRect.left + m_ncInsets.left, m_updateRect.top + m_ncInsets.top,
                                m_updateRect.Width(), m_updateRect.Height()));
}

// Flags apply in a set order: invalidate, frame, validate, children, then an immediate update.
// Children get the same flags without RDW_UPDATENOW, so only this window paints at once.
BOOL CWnd::RedrawWindow(const RECT* rect, const void*, UINT flags) {
    if (!m_widget)
        return FALSE;
    if (flags & RDW_INVALIDATE)
        InvalidateRect(rect, (flags & RDW_ERASE) != 0);
    if ((flags & RDW_FRAME) && !m_ncInsets.IsRectNull()) {
        m_ncPaintNeeded = true;
        m_widget->update();
    }
    if (flags & RDW_VALIDATE)
        ValidateRect(rect);
    if (flags & RDW_ALLCHILDREN)
        for (CWnd* child : m_children)
            child->RedrawWindow(nullptr, nullptr, flags & ~RDW_UPDATENOW);
    if (flags & RDW_UPDATENOW)
        UpdateWindow();
    return TRUE;
}

void CWnd::SetRedraw(BOOL redraw) {
    if (!m_widget)
        return;
    m_widget->setUpdatesEnabled(redraw != 0);
}

// The client-area image. Without insets it is the window surface itself; otherwise it is a QImage
// over the window surface's own memory, starting at the inset corner with the window's stride, so
// drawing through either shows in both. It is rebuilt when that memory moves or the client size
// changes, and an empty client area gets a separate 1x1 image so callers still have something to
// paint on.
QImage& CWnd::GetSurface() {
    QImage& whole = GetWindowSurface();
    if (m_ncInsets.IsRectNull())
        return whole;
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty()) {
        if (m_clientSurface.size() != QSize(1, 1) || m_clientSurface.constBits() == nullptr)
            m_clientSurface = QImage(1, 1, QImage::Format_RGB32);
        return m_clientSurface;
    }
    // A view into the window's surface, sharing its pixels, so that client and window
    // contexts draw on one image.
    const qsizetype bpl = whole.bytesPerLine();
    // Four bytes per RGB32 pixel. Example: insets left 2, top 20 on a 200-pixel-wide surface (800
    // bytes per line) start 20*800+2*4 = 16008 bytes in.
    uchar* start = whole.bits() + m_ncInsets.top * bpl + m_ncInsets.left * 4;
    if (m_clientSurface.constBits() != start || m_clientSurface.width() != client.Width() ||
        m_clientSurface.height() != client.Height())
        m_clientSurface = QImage(start, client.Width(), client.Height(), bpl, QImage::Format_RGB32);
    return m_clientSurface;
}

// Asks the window through WM_NCCALCSIZE which part of its widget is client area and turns the
// answer into four non-negative insets. Example: a 300x200 widget answered with 4,24,296,196 gives
// insets 4,24,4,4. Only custom windows take part.
void CWnd::RecalcNonClient() {
    if (!m_widget || m_kind != WndKind::Custom)
        return;
    const int w = m_widget->width(), h = m_widget->height();
    NCCALCSIZE_PARAMS params{};
    params.rgrc[0] = CRect(0, 0, w, h);
    SendMessage(WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
    const CRect c(params.rgrc[0]);
    const CRect insets(std::max(0, static_cast<int>(c.left)), std::max(0, static_cast<int>(c.top)),
                       std::max(0, static_cast<int>(w - c.right)), std::max(0, static_cast<int>(h - c.bottom)));
    if (insets != m_ncInsets) {
        m_loan = {};  // the whole client area is painted again
        m_ncInsets = insets;
        m_clientSurface = QImage();
        // On a change the whole new client area is marked for erasing and painting.
        GetClientRect(&m_needsPaint);
        m_eraseNeeded = true;
    }
    // Frame painting is asked for whenever there are insets, changed or not.
    m_ncPaintNeeded = !m_ncInsets.IsRectNull();
}

QImage& CWnd::GetWindowSurface() {
    // Any lent image is copied in first, so whoever draws next starts from what is on screen.
    EndImageLoan(true);
    return SizedWindowSurface();
}

// Keeps the surface the widget's size, at least 1x1. A resize makes a new image filled with the
// palette's window colour, copies the old pixels to its top-left and asks for an erase on the next
// paint.
QImage& CWnd::SizedWindowSurface() {
    const QSize want = m_widget ? m_widget->size().expandedTo(QSize(1, 1)) : QSize(1, 1);
    if (m_surface.size() != want) {
        // The lent pixels go into the old surface before it is copied, so they are not lost.
        EndImageLoan(true);
        QImage next(want, QImage::Format_RGB32);
        QColor bg = m_widget ? m_widget->palette().color(QPalette::Window) : QColor(Qt::white);
        next.fill(bg);
        if (!m_surface.isNull()) {
            QPainter p(&next);
            p.drawImage(0, 0, m_surface);
        }
        m_surface = std::move(next);
        m_eraseNeeded = true;
    }
    return m_surface;
}

// Serves a Qt paint request with rect in widget coordinates. WM_NCPAINT, WM_ERASEBKGND and
// WM_PAINT are sent in that order, all drawing into the surface; then the requested rect is copied
// to the widget with any lent image on top.
void CWnd::PaintFromQt(const CRect& rect) {
    if (!m_widget)
        return;
    const CNoModalScope painting;
    // Taken before SizedWindowSurface resizes, since afterwards the sizes always match.
    const bool fresh = m_surface.size() != m_widget->size().expandedTo(QSize(1, 1));
    SizedWindowSurface();
    CRect part;
    if (fresh) {
        // After a resize the whole client area is painted, whatever Qt asked for.
        GetClientRect(&part);
        m_ncPaintNeeded = !m_ncInsets.IsRectNull();
    } else {
        CRect clientRect(rect);
        clientRect.OffsetRect(-m_ncInsets.left, -m_ncInsets.top);
        // Only invalidated client area runs the handlers; parts Qt repaints for other reasons are
        // copied from the surface as they are.
        part.IntersectRect(clientRect, m_needsPaint);
    }
    if (m_ncPaintNeeded) {
        m_ncPaintNeeded = false;
        SendMessage(WM_NCPAINT, 0);
    }
    if (!part.IsRectEmpty()) {
        m_paintRect = part;
        // Cleared before the handlers run, so an invalidation made while painting is kept for a
        // later paint.
        m_needsPaint.SetRectEmpty();
        m_updateRect.SetRectEmpty();
        if (m_eraseNeeded) {
            m_eraseNeeded = false;
            SendMessage(WM_ERASEBKGND, 0);
        }
        SendMessage(WM_PAINT);
        m_paintRect.SetRectEmpty();
    }
    QPainter p(m_widget);
    const QRect q(rect.left, rect.top, rect.Width(), rect.Height());
    p.drawImage(q, m_surface, q);
    DrawLoan(p, q);
}

// Shows rects of another context's image at an offset over this window without copying them yet:
// DrawLoan draws them on each paint, and EndImageLoan(true) copies them in when the surface is
// next taken or resized. A source without an image ends any loan and lends nothing.
void CWnd::LendImage(CDC* source, std::vector<CRect> rects, CPoint at) {
    EndImageLoan(true);
    if (!source || !source->GetRasterImage())
        return;
    m_loan = {source, std::move(rects), at};
    for (CRect r : m_loan.rects) {
        r.OffsetRect(at.x, at.y);
        SurfaceChanged(r);
    }
}

// With take false the lent pixels are dropped; with take true they replace the surface pixels
// under Source composition instead of blending.
void CWnd::EndImageLoan(bool take) {
    if (!m_loan.source)
        return;
    if (take && !m_surface.isNull()) {
        QPainter p(&m_surface);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        DrawLoan(p, m_surface.rect());
    }
    m_loan = {};
}

// Source rects are clipped to the image, shifted by the offset plus the insets into widget
// coordinates, then clipped to clip. Example: rect 0,0,50,50 lent at 10,10 with insets 2,20 is
// drawn at 12,30, 50x50.
void CWnd::DrawLoan(QPainter& p, const QRect& clip) const {
    const QImage* image = m_loan.source ? m_loan.source->GetRasterImage() : nullptr;
    if (!image)
        return;
    const QPoint shift(m_loan.at.x + m_ncInsets.left, m_loan.at.y + m_ncInsets.top);
    for (const CRect& r : m_loan.rects) {
        const QRect from = QRect(r.left, r.top, r.Width(), r.Height()).intersected(image->rect());
        const QRect to = from.translated(shift).intersected(clip);
        if (!to.isEmpty())
            p.drawImage(to.topLeft(), *image, to.translated(-shift));
    }
}

// The client rect is shifted by the insets into widget coordinates before Qt is asked to repaint
// it.
void CWnd::SurfaceChanged(const CRect& rect) {
    if (m_widget && !rect.IsRectEmpty())
        m_widget->update(QRect(rect.left + m_ncInsets.left, rect.top + m_ncInsets.top, rect.Width(),
                               rect.Height()));
}

void CWnd::SetFont(CFont* font, BOOL redraw) {
    m_pFont = font;
    ApplyFont(this, font);
    if (redraw && m_widget)
        m_widget->update();
}

// ---- timers ---------------------------------------------------------------------------------

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs, void*) {
    // Id 0 is refused, since 0 is the failure result. Reusing an id restarts its timer with the
    // new interval instead of adding another; intervals under 1 ms become 1. Each timer is a child
    // of the widget, and its timeout is delivered as WM_TIMER through SendMessage.
    if (!m_widget || id == 0)
        return 0;
    auto it = m_timers.find(id);
    QTimer* timer = it != m_timers.end() ? static_cast<QTimer*>(it->second) : nullptr;
    if (!timer) {
        timer = new QTimer(m_widget);
        QObject::connect(timer, &QTimer::timeout, [this, id]() { SendMessage(WM_TIMER, id); });
        m_timers[id] = timer;
    }
    timer->start(static_cast<int>(std::max<UINT>(elapseMs, 1)));
    return id;
}

// Deleting the timer stops it; FALSE if the id was never set or was already killed.
BOOL CWnd::KillTimer(UINT_PTR id) {
    auto it = m_timers.find(id);
    if (it == m_timers.end())
        return FALSE;
    delete it->second;
    m_timers.erase(it);
    return TRUE;
}

BOOL CWnd::HasTimer(UINT_PTR id) const { return m_timers.count(id) != 0; }

// ---- default handlers -----------------------------------------------------------------------

int CWnd::OnCreate() { return 0; }
// These defaults pass the message on through Default, so OnClose ends in DestroyWindow and
// OnEraseBkgnd fills a custom window's background; the ones with an empty body do nothing.
void CWnd::OnDestroy() {}
void CWnd::PostNcDestroy() {}
void CWnd::OnClose() { Default(); }
void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) {}
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }

// Posted events are delivered first, then pending events processed once; it does not wait for new
// ones.
void AfxPumpMessages() {
    // Inside a paint, a layout or a page render the queued work waits for the event loop.
    if (AfxIsModalForbidden())
        return;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Asks the window for its tracking limits through WM_GETMINMAXINFO and sets them on the outer
// widget. The maximum starts at QWIDGETSIZE_MAX, meaning unlimited. Limits are whole-window sizes,
// so frame margins come off. Example: a minimum of 400x300 with 8+8 side and 30+8 top and bottom
// margins gives a Qt minimum of 384x262.
void CWnd::ApplyTrackingSizes() {
    QWidget* outer = OuterOf(m_widget);
    if (!outer || (!outer->isWindow() && outer == m_widget))
        return; // controls and panes have no tracking size of their own
    constexpr int kNone = QWIDGETSIZE_MAX;
    MINMAXINFO mmi;
    mmi.ptMaxTrackSize = {kNone, kNone};
    SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    // A top-level window's sizes are client sizes in Qt: take the window frame off.
    const QMargins margins = outer->isWindow() && HasWindowFrame() ? GetWindowFrameMargins(outer) : QMargins();
    const QSize frame(margins.left() + margins.right(), margins.top() + margins.bottom());
    if (mmi.ptMinTrackSize.x > 0 || mmi.ptMinTrackSize.y > 0)
        outer->setMinimumSize(std::max(0, static_cast<int>(mmi.ptMinTrackSize.x) - frame.width()),
                              std::max(0, static_cast<int>(mmi.ptMinTrackSize.y) - frame.height()));
    // An axis left at kNone stays unlimited; a limit smaller than the frame clamps to 1.
    if (mmi.ptMaxTrackSize.x < kNone || mmi.ptMaxTrackSize.y < kNone)
        outer->setMaximumSize(
            mmi.ptMaxTrackSize.x < kNone ? std::max(1, static_cast<int>(mmi.ptMaxTrackSize.x) - frame.width()) : kNone,
            mmi.ptMaxTrackSize.y < kNone ? std::max(1, static_cast<int>(mmi.ptMaxTrackSize.y) - frame.height()) : kNone);
}
