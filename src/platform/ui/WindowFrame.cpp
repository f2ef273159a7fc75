#include "platform/ui/WindowFrame.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include <QAbstractNativeEventFilter>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

namespace {

constexpr const char* kKeeperProperty = "lmFrameKeeper";

// The margins of the window framed last in the normal state, for windows of a fixed size and
// for the others (a window manager gives a window that can be sized a broader border): the
// stand-in for a window that the window manager has not framed yet.
std::optional<QMargins> g_seen[2];

bool IsNormal(const QWidget* w) {
    return !(w->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

bool IsFixedSize(const QWidget* w) { return w->minimumSize() == w->maximumSize(); }

// Popups, tool tips and frameless windows get no frame: they tell nothing of the others'.
bool IsDecorated(const QWidget* w) {
    const Qt::WindowType type = w->windowType();
    return !(w->windowFlags() & Qt::FramelessWindowHint) &&
           (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool);
}

QSize Shrunk(const QSize& size, const QMargins& m) { return size.shrunkBy(m).expandedTo(QSize(0, 0)); }

xcb_connection_t* X11Connection() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    return c && !xcb_connection_has_error(c) ? c : nullptr;
}

// The atoms this file uses, interned once per connection.
struct Atoms {
    xcb_atom_t frameExtents = XCB_ATOM_NONE;   // _NET_FRAME_EXTENTS
    xcb_atom_t requestExtents = XCB_ATOM_NONE; // _NET_REQUEST_FRAME_EXTENTS
    xcb_atom_t supported = XCB_ATOM_NONE;      // _NET_SUPPORTED
    xcb_atom_t netState = XCB_ATOM_NONE;       // _NET_WM_STATE
    xcb_atom_t wmState = XCB_ATOM_NONE;        // WM_STATE
    xcb_atom_t icon = XCB_ATOM_NONE;           // _NET_WM_ICON
};

const Atoms& AtomsOf(xcb_connection_t* c) {
    static xcb_connection_t* atomsFor = nullptr;
    static Atoms atoms;
    if (atomsFor != c) {
        auto intern = [c](const char* name) {
            xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
                c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
            const xcb_atom_t atom = r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
            std::free(r);
            return atom;
        };
        atoms.frameExtents = intern("_NET_FRAME_EXTENTS");
        atoms.requestExtents = intern("_NET_REQUEST_FRAME_EXTENTS");
        atoms.supported = intern("_NET_SUPPORTED");
        atoms.netState = intern("_NET_WM_STATE");
        atoms.wmState = intern("WM_STATE");
        atoms.icon = intern("_NET_WM_ICON");
        atomsFor = c;
    }
    return atoms;
}

// The frame extents that the window manager announces on an X window (_NET_FRAME_EXTENTS).
std::optional<QMargins> ExtentsOn(xcb_connection_t* c, xcb_window_t id) {
    const xcb_atom_t atom = AtomsOf(c).frameExtents;
    if (atom == XCB_ATOM_NONE)
        return std::nullopt;
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, id, atom, XCB_ATOM_CARDINAL, 0, 4), nullptr);
    std::optional<QMargins> out;
    if (r && r->type == XCB_ATOM_CARDINAL && r->format == 32 && xcb_get_property_value_length(r) == 16) {
        const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(r));
        // Left, right, top, bottom; a frame is never wider than a screen.
        if (v[0] < 4096 && v[1] < 4096 && v[2] < 4096 && v[3] < 4096)
            out = QMargins(static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]),
                           static_cast<int>(v[3]));
    }
    std::free(r);
    return out;
}

// The frame extents that the window manager announces on the window, asked of the X server:
// Qt's own reading may come from a frame still being built when the window first shows. None
// without them (another platform, no such window manager).
std::optional<QMargins> AnnouncedMargins(const QWindow* window) {
    xcb_connection_t* c = window && window->handle() ? X11Connection() : nullptr;
    if (!c)
        return std::nullopt;
    return ExtentsOn(c, static_cast<xcb_window_t>(window->winId()));
}

// Whether the window manager answers _NET_REQUEST_FRAME_EXTENTS: it lists it among the
// hints it supports on the root window.
bool ManagerTellsExtents(xcb_connection_t* c, xcb_window_t root) {
    const Atoms& a = AtomsOf(c);
    if (a.supported == XCB_ATOM_NONE || a.requestExtents == XCB_ATOM_NONE)
        return false;
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, a.supported, XCB_ATOM_ATOM, 0, 4096), nullptr);
    bool listed = false;
    if (r && r->type == XCB_ATOM_ATOM && r->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(r));
        const int n = xcb_get_property_value_length(r) / 4;
        for (int i = 0; i < n && !listed; ++i)
            listed = atoms[i] == a.requestExtents;
    }
    std::free(r);
    return listed;
}

// Asks the window manager what frame it would give a top-level window not mapped yet in the
// normal state (_NET_REQUEST_FRAME_EXTENTS), about a probe that stands in for it; the probe,
// or none where nothing could be asked (no X, a window without a frame, a window manager that
// does not offer the request). The window itself cannot be asked: it is mapped maximised
// before the answer comes, and the manager then announces the maximised frame's extents on
// it, over its answer. The probe carries the window's properties (type, decorations, size
// hints, class) but no state, and is never mapped, so its answer stays. Made and asked on the
// toolkit's own connection, of the server the window shows on; nothing waits for the answer.
std::optional<xcb_window_t> AskForExtents(QWidget* top) {
    xcb_connection_t* c = X11Connection();
    if (!c || !IsDecorated(top))
        return std::nullopt;
    const auto id = static_cast<xcb_window_t>(top->winId());
    xcb_get_geometry_reply_t* geo = xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr);
    if (!geo)
        return std::nullopt;
    const xcb_window_t root = geo->root;
    const std::uint16_t width = std::max<std::uint16_t>(geo->width, 1);
    const std::uint16_t height = std::max<std::uint16_t>(geo->height, 1);
    std::free(geo);
    if (!ManagerTellsExtents(c, root))
        return std::nullopt;
    const Atoms& a = AtomsOf(c);
    const xcb_window_t probe = xcb_generate_id(c);
    // Its answer comes as a property change, among the toolkit's events (ExtentAnswers).
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, root, 0, 0, width, height, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    xcb_list_properties_reply_t* list = xcb_list_properties_reply(c, xcb_list_properties(c, id), nullptr);
    std::vector<std::pair<xcb_atom_t, xcb_get_property_cookie_t>> asked;
    if (list) {
        const xcb_atom_t* names = xcb_list_properties_atoms(list);
        for (int i = 0; i < xcb_list_properties_atoms_length(list); ++i) {
            const xcb_atom_t name = names[i];
            // Not its state, nor the answer itself; nor its icon, large and of no frame's concern.
            if (name != a.frameExtents && name != a.netState && name != a.wmState && name != a.icon)
                asked.emplace_back(name, xcb_get_property(c, 0, id, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 1u << 16));
        }
        std::free(list);
    }
    for (const auto& [name, cookie] : asked) {
        xcb_get_property_reply_t* r = xcb_get_property_reply(c, cookie, nullptr);
        // A value longer than was asked for is left out rather than copied cut short.
        if (r && r->type != XCB_ATOM_NONE && r->bytes_after == 0 &&
            (r->format == 8 || r->format == 16 || r->format == 32)) {
            const auto units = static_cast<std::uint32_t>(xcb_get_property_value_length(r)) / (r->format / 8u);
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, probe, name, r->type, r->format, units,
                                xcb_get_property_value(r));
        }
        std::free(r);
    }
    xcb_client_message_event_t ask;
    std::memset(&ask, 0, sizeof ask);
    ask.response_type = XCB_CLIENT_MESSAGE;
    ask.format = 32;
    ask.window = probe;
    ask.type = a.requestExtents;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&ask));
    xcb_flush(c);
    return probe;
}

// Without X (the offscreen platform of the tests, another desktop) the platform window
// knows its frame as soon as it exists, and every decorated window has the same one: a
// window not created yet takes that of a probe.
QMargins PlatformMargins(const QWidget* top) {
    if (!IsDecorated(top))
        return QMargins();
    if (const QWindow* w = top->windowHandle(); w && w->handle())
        return w->frameMargins();
    static const QMargins probed = [] {
        QWidget probe;
        probe.winId();
        return probe.windowHandle() ? probe.windowHandle()->frameMargins() : QMargins();
    }();
    return probed;
}

// The frame's margins of a shown window: as the window manager announces them, else as Qt
// sees them when they make sense.
std::optional<QMargins> ShownMargins(const QWidget* top) {
    if (std::optional<QMargins> announced = AnnouncedMargins(top->windowHandle()))
        return announced;
    const QRect frame = top->frameGeometry(), inner = top->geometry();
    const QMargins m(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                     frame.bottom() - inner.bottom());
    if (m.left() < 0 || m.top() < 0 || m.right() < 0 || m.bottom() < 0)
        return std::nullopt;
    return m;
}

// The stand-in margins for a window of this kind not framed yet.
QMargins Estimate(const QWidget* top) {
    const bool fixed = IsFixedSize(top);
    return g_seen[fixed].value_or(g_seen[!fixed].value_or(QMargins()));
}

// What one top-level widget keeps: its own margins once the window manager has framed it in
// the normal state, and the frame position and size asked for before, with the inner
// geometry that was set for them then.
class FrameKeeper : public QObject {
public:
    explicit FrameKeeper(QWidget* top) : QObject(top), m_top(top) {
        top->setProperty(kKeeperProperty, QVariant::fromValue(static_cast<QObject*>(this)));
        top->installEventFilter(this);
        HookWindow();
    }
    ~FrameKeeper() override { DropProbe(); }

    static FrameKeeper* Of(const QWidget* w) {
        const QVariant v = w ? w->property(kKeeperProperty) : QVariant();
        return v.isValid() ? static_cast<FrameKeeper*>(v.value<QObject*>()) : nullptr;
    }

    bool Pending() const { return m_wantPos.has_value() || m_wantSize.has_value(); }
    // Whether what is set now is set for good: the window's margins are known, or it shows
    // with the stand-in's for good (it left the normal state before they were learnt).
    bool Settled() const {
        return m_known || (m_leftNormal && m_top && IsNormal(m_top) && m_window && m_window->isExposed());
    }

    // Asks for a frame position and size (each when given) and notes the inner geometry that
    // stands for them now. A window already framed has them at once: nothing waits.
    void Want(std::optional<QPoint> pos, std::optional<QSize> size, const QRect& inner) {
        m_setInner = inner;
        if (Settled()) {
            m_wantPos.reset();
            m_wantSize.reset();
            return;
        }
        if (pos)
            m_wantPos = pos;
        if (size)
            m_wantSize = size;
    }

    // The margins that stand for the frame: the window's own once learnt, else those the
    // window manager gave when asked before it was mapped, else the stand-in.
    QMargins Margins() const {
        if (m_known)
            return m_margins;
        if (m_requested)
            return *m_requested;
        return m_top ? Estimate(m_top) : QMargins();
    }

    // Asks the window manager for the margins it would give the window in the normal state;
    // they come to Answered whenever the manager answers.
    void Ask();
    bool Asked() const { return m_asked; }
    // The window that the answer is awaited on (AskForExtents), or none.
    xcb_window_t Probe() const { return m_probe; }
    // The window manager announced its answer on the probe.
    void Answered();
    // Puts a window in the normal state at the rectangle kept for it: what was asked for before
    // it was framed is part of that rectangle already, and the window's inner geometry may still
    // be the one the window manager gave it, around the stand-in margins or maximised.
    void PlaceNormal() {
        if (!m_top || !m_normal)
            return;
        m_wantPos.reset();
        m_wantSize.reset();
        const QRect normal = *m_normal;
        SetWindowFrameRect(m_top, normal);
    }

    bool m_known = false;
    QMargins m_margins;
    std::optional<QMargins> m_requested;
    // The frame rectangle of the normal state as the program set it last; none once the
    // window manager moved or sized the window elsewhere in the normal state (the user did),
    // where the toolkit's own record serves.
    std::optional<QRect> m_normal;
    std::optional<QPoint> m_wantPos;
    std::optional<QSize> m_wantSize;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_top) {
            switch (event->type()) {
            case QEvent::PlatformSurface:
            case QEvent::WinIdChange:
            case QEvent::Show:
                HookWindow();
                break;
            case QEvent::WindowStateChange:
                if (!IsNormal(m_top))
                    m_leftNormal = true;
                else if (static_cast<QWindowStateChangeEvent*>(event)->oldState() &
                         (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
                    Restored();
                break;
            case QEvent::Move:
            case QEvent::Resize:
                // Shown before its frame made sense: the frame's next step may tell.
                if (!m_known && m_window && m_window->isExposed())
                    Learn();
                FollowNormal();
                break;
            default:
                break;
            }
        } else if (watched == m_window && event->type() == QEvent::Expose && m_window->isExposed()) {
            Learn();
        }
        return false;
    }

private:
    // Back in the normal state: the window takes the rectangle kept for it, wherever the
    // window manager's own record of its normal place would put it.
    void Restored() { PlaceNormal(); }

    // A shown window in the normal state that stands elsewhere than the rectangle kept for
    // it was moved or sized by the window manager.
    void FollowNormal() {
        if (m_top && m_normal && IsNormal(m_top) && m_top->isVisible() && GetWindowFrameRect(m_top) != *m_normal)
            m_normal.reset();
    }

    void HookWindow() {
        QWindow* window = m_top ? m_top->windowHandle() : nullptr;
        if (!window || window == m_window)
            return;
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = window;
        window->installEventFilter(this);
    }

    // The window shows, framed: its margins in the normal state are known from now on, and
    // what was asked for before is set again with them.
    void Learn() {
        if (!m_top)
            return;
        if (!IsNormal(m_top)) {
            // The frame of a maximised window is another, and one read on its way back may be
            // either: a window's own margins are learnt only before it first left the normal
            // state (else the stand-in serves it).
            m_leftNormal = true;
            return;
        }
        if (!m_known && !m_leftNormal) {
            const std::optional<QMargins> m = ShownMargins(m_top);
            if (!m)
                return; // the next exposure tells
            m_known = true;
            m_margins = *m;
            if (IsDecorated(m_top))
                g_seen[IsFixedSize(m_top)] = m_margins;
        }
        if (Pending() && !m_applyQueued) {
            // Not inside the platform's exposure: once it is done.
            m_applyQueued = true;
            QTimer::singleShot(0, this, [this] {
                m_applyQueued = false;
                Apply();
            });
        }
    }

    void Apply() {
        if (!m_top || !IsNormal(m_top))
            return;
        const QMargins margins = Margins();
        const QRect inner = m_top->geometry();
        // Code that placed or sized the widget itself since (or the window manager) wins.
        if (m_wantPos && inner.topLeft() != m_setInner.topLeft())
            m_wantPos.reset();
        if (m_wantSize && inner.size() != m_setInner.size())
            m_wantSize.reset();
        QRect target = inner;
        if (m_wantPos)
            target.moveTopLeft(*m_wantPos + QPoint(margins.left(), margins.top()));
        if (m_wantSize)
            target.setSize(Shrunk(*m_wantSize, margins));
        m_wantPos.reset();
        m_wantSize.reset();
        if (target != inner)
            m_top->setGeometry(target);
    }

    void DropProbe() {
        if (m_probe == XCB_WINDOW_NONE)
            return;
        if (xcb_connection_t* c = X11Connection()) {
            xcb_destroy_window(c, m_probe);
            xcb_flush(c);
        }
        m_probe = XCB_WINDOW_NONE;
    }

    QPointer<QWidget> m_top;
    QPointer<QWindow> m_window;
    QRect m_setInner;
    bool m_applyQueued = false;
    bool m_leftNormal = false;
    bool m_asked = false;
    xcb_window_t m_probe = XCB_WINDOW_NONE;
};

// Hands the window manager's answers to the keepers that asked: they come among the toolkit's
// own events, which pass here before the toolkit takes them. One for the application, made
// with the first question and ended with the application object.
class ExtentAnswers : public QObject, public QAbstractNativeEventFilter {
public:
    static void Await(FrameKeeper* k) {
        static auto& answers = *new QPointer<ExtentAnswers>; // never destroyed with the statics
        if (!answers)
            answers = new ExtentAnswers;
        answers->m_waiting.erase(std::remove_if(answers->m_waiting.begin(), answers->m_waiting.end(),
                                                [](const QPointer<FrameKeeper>& w) {
                                                    return !w || w->Probe() == XCB_WINDOW_NONE;
                                                }),
                                 answers->m_waiting.end());
        answers->m_waiting.emplace_back(k);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        if ((e->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* p = static_cast<const xcb_property_notify_event_t*>(message);
        xcb_connection_t* c = X11Connection();
        if (p->state != XCB_PROPERTY_NEW_VALUE || !c || p->atom != AtomsOf(c).frameExtents)
            return false;
        for (const QPointer<FrameKeeper>& k : m_waiting) {
            // Taken once the toolkit is done with its event; dropped with a keeper gone by then.
            if (k && k->Probe() == p->window)
                QMetaObject::invokeMethod(k.data(), [k = k.data()] { k->Answered(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    ExtentAnswers() : QObject(QCoreApplication::instance()) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    std::vector<QPointer<FrameKeeper>> m_waiting;
};

void FrameKeeper::Ask() {
    if (std::optional<xcb_window_t> probe = AskForExtents(m_top)) {
        m_asked = true;
        m_probe = *probe;
        ExtentAnswers::Await(this);
    }
}

void FrameKeeper::Answered() {
    xcb_connection_t* c = X11Connection();
    const std::optional<QMargins> m = c && m_probe != XCB_WINDOW_NONE ? ExtentsOn(c, m_probe) : std::nullopt;
    if (!m)
        return;
    DropProbe();
    if (!m_top || m_known) {
        m_requested = m;
        return;
    }
    if (!m_top->isVisible()) {
        // Hidden again before the answer: the frame it reports stays, its inner geometry is
        // set inside it by the margins now known, for the window manager to take at its show.
        const QRect frame = GetWindowFrameRect(m_top);
        m_requested = m;
        if (IsNormal(m_top)) {
            const QRect inner(frame.topLeft() + QPoint(m->left(), m->top()), Shrunk(frame.size(), *m));
            if (inner != m_top->geometry())
                m_top->setGeometry(inner);
            Want(frame.topLeft(), frame.size(), m_top->geometry());
        }
        return;
    }
    m_requested = m;
    // Restored before the answer came: placed again with the margins now known. A window still
    // maximised or minimised takes them when it is restored.
    if (IsNormal(m_top))
        PlaceNormal();
}

FrameKeeper* Keeper(QWidget* top) {
    if (FrameKeeper* k = FrameKeeper::Of(top))
        return k;
    return new FrameKeeper(top);
}

// The frame around an inner rectangle, with a position and a size asked for and not yet set
// taking their place.
QRect FrameAround(const QRect& inner, const QMargins& m, const FrameKeeper* k) {
    const QPoint pos = k && k->m_wantPos ? *k->m_wantPos : inner.topLeft() - QPoint(m.left(), m.top());
    const QSize size = k && k->m_wantSize ? *k->m_wantSize : inner.size().grownBy(m);
    return QRect(pos, size);
}

} // namespace

void WatchWindowFrame(QWidget* top) {
    if (top && top->isWindow() && X11Connection())
        Keeper(top);
}

QMargins GetWindowFrameMargins(const QWidget* top) {
    if (!top)
        return QMargins();
    if (!X11Connection())
        return PlatformMargins(top);
    if (const FrameKeeper* k = FrameKeeper::Of(top))
        return k->Margins();
    return Estimate(top);
}

QRect GetWindowFrameRect(const QWidget* top) {
    if (!top)
        return QRect();
    const FrameKeeper* k = FrameKeeper::Of(top);
    if (!IsNormal(top) && top->isVisible() && X11Connection()) {
        // A maximised window's frame is the window manager's own for that state.
        if (std::optional<QMargins> m = ShownMargins(top))
            return top->geometry().marginsAdded(*m);
    }
    return FrameAround(top->geometry(), GetWindowFrameMargins(top), k);
}

QRect GetNormalFrameRect(const QWidget* top) {
    if (!top)
        return QRect();
    if (IsNormal(top))
        return GetWindowFrameRect(top);
    if (const FrameKeeper* k = FrameKeeper::Of(top); k && k->m_normal)
        return *k->m_normal;
    QRect normal = top->normalGeometry();
    if (!normal.isValid())
        normal = top->geometry();
    return FrameAround(normal, GetWindowFrameMargins(top), FrameKeeper::Of(top));
}

void SetWindowFrameRect(QWidget* top, const QRect& frame, bool move, bool size) {
    if (!top)
        return;
    // Only on X is a frame learnt late; elsewhere nothing waits for it.
    FrameKeeper* k = X11Connection() ? Keeper(top) : nullptr;
    const QRect now = GetWindowFrameRect(top);
    const bool sizing = size && frame.size() != now.size();
    const QPoint pos = move ? frame.topLeft() : now.topLeft();
    if (k && (IsNormal(top) || !top->isVisible()))
        k->m_normal = QRect(pos, sizing ? frame.size() : now.size());
    // A window not framed yet takes the position again once it is, even the one it has.
    const bool known = !k || k->Settled();
    if (!sizing && (!move || (known && frame.topLeft() == now.topLeft())))
        return;
    const QMargins m = GetWindowFrameMargins(top);
    const QRect inner = top->geometry();
    const QRect target(pos + QPoint(m.left(), m.top()), sizing ? Shrunk(frame.size(), m) : inner.size());
    if (target != inner)
        top->setGeometry(target);
    if (k)
        k->Want(move ? std::optional<QPoint>(pos) : std::nullopt,
                sizing ? std::optional<QSize>(frame.size()) : std::nullopt, top->geometry());
}

void KeepNormalFrame(QWidget* top) {
    FrameKeeper* k = top && top->isWindow() && X11Connection() ? Keeper(top) : nullptr;
    // Only a window not mapped yet asks: one shown has its frame, or has it on the way.
    if (!k || k->m_known || k->Asked() || !IsNormal(top) || top->isVisible())
        return;
    // Where a restore puts the window, with the stand-in margins until the answer comes.
    if (!k->m_normal)
        k->m_normal = GetWindowFrameRect(top);
    k->Ask();
}

bool SetNormalFrameRect(QWidget* top, const QRect& frame) {
    if (!top || !top->isWindow() || !X11Connection())
        return false;
    if (IsNormal(top) || !top->isVisible())
        SetWindowFrameRect(top, frame);
    else
        Keeper(top)->m_normal = frame;
    return true;
}
