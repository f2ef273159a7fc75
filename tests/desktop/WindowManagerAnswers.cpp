/*
 * Reads what the X server and the window manager have done to a widget's window and waits for the
 * manager's answers. Queries and atoms go over Qt's own connection, while a second connection held
 * here selects property-change events on the window, so Qt never consumes the notifications these
 * functions wait for. Framed climbs the window tree to the frame under the root, and
 * MaximizedOnServer reads _NET_WM_STATE. Settle repeats frame wait, manager round trip and Qt
 * catch-up until two rounds find the same frame. SettleMaximized first waits for the server and
 * the program to agree on the maximised state.
 */
#include "WindowManagerAnswers.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include <poll.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include "UiTestSupport.h"

namespace {

// Null when Qt does not run on the xcb platform; callers check for that before querying.
xcb_connection_t* Connection() {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// A connection of the cases' own, for the window manager's answers: its events are not Qt's
// to take.
xcb_connection_t* Own() {
    // Opened once on the display the environment names and kept for the whole process; a
    // connection that failed yields null at every call.
    static xcb_connection_t* const own = xcb_connect(nullptr, nullptr);
    return own && !xcb_connection_has_error(own) ? own : nullptr;
}

// Creates the atom if the server lacks it and blocks for the reply; gives XCB_ATOM_NONE when no
// reply comes.
xcb_atom_t Atom(const char* name) {
    xcb_connection_t* c = Connection();
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(r);
    return atom;
}

// Sends the window manager a request to remove two states of a window (_NET_WM_STATE), as
// the program (source 1) or the user (source 2) asks.
void RemoveStates(xcb_connection_t* c, const QWidget* w, const char* first, const char* second,
                  std::uint32_t source) {
    // Zeroed so the unused fifth data word and padding go out as 0.
    xcb_client_message_event_t e;
    std::memset(&e, 0, sizeof e);
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = static_cast<xcb_window_t>(w->winId());
    e.type = Atom("_NET_WM_STATE");
    e.data.data32[0] = 0; // remove
    e.data.data32[1] = Atom(first);
    e.data.data32[2] = second ? Atom(second) : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    e.data.data32[3] = source;
    // EWMH requires these client messages to go to the root window with both substructure masks,
    // which is where the window manager listens; the root of the connection's first screen is
    // used.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&e));
    xcb_flush(c);
}

// The widget's own window (inside the frame) as the X server has it.
std::optional<QRect> InnerOnServer(const QWidget* w) {
    // The position comes from translating the window's origin to root coordinates and the size
    // from its geometry; none if either reply is missing.
    xcb_connection_t* c = Connection();
    const auto win = static_cast<xcb_window_t>(w->winId());
    xcb_get_geometry_reply_t* geo = xcb_get_geometry_reply(c, xcb_get_geometry(c, win), nullptr);
    xcb_translate_coordinates_reply_t* at =
        geo ? xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, win, geo->root, 0, 0), nullptr)
            : nullptr;
    std::optional<QRect> out;
    if (geo && at)
        out = QRect(at->dst_x, at->dst_y, geo->width, geo->height);
    std::free(geo);
    std::free(at);
    return out;
}

} // namespace

// Qt's readings are not used: a widget's frame rectangle is only brought up to date by a move
// or a resize, and a window shown again where it already stood gets neither.
std::optional<QRect> Framed(const QWidget* w) {
    xcb_connection_t* c = Connection();
    if (!c || !w->windowHandle())
        return std::nullopt;
    xcb_window_t win = static_cast<xcb_window_t>(w->winId());
    xcb_get_window_attributes_reply_t* attrs =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, win), nullptr);
    const bool viewable = attrs && attrs->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(attrs);
    // A window that is unmapped, or whose ancestor is unmapped, has no frame to report.
    if (!viewable)
        return std::nullopt;
    const xcb_window_t own = win;
    xcb_window_t root = XCB_WINDOW_NONE;
    // Climbs parents until the parent is the root. For a widget window W reparented into a frame F
    // on the root, the first pass sets win to F, and the second finds the root and stops, leaving
    // F.
    for (;;) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, win), nullptr);
        if (!tree)
            return std::nullopt;
        root = tree->root;
        const xcb_window_t parent = tree->parent;
        std::free(tree);
        if (parent == root || parent == XCB_WINDOW_NONE)
            break;
        win = parent;
    }
    // A window that is still a direct child of the root was never reparented, so the manager has
    // not framed it.
    if (win == own)
        return std::nullopt;
    xcb_get_geometry_reply_t* geo = xcb_get_geometry_reply(c, xcb_get_geometry(c, win), nullptr);
    xcb_translate_coordinates_reply_t* at =
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, win, root, 0, 0), nullptr);
    std::optional<QRect> out;
    // Geometry and the translated origin both leave out the border, so it is added back on every
    // side: a border of 1 at 100,50 with size 400x300 gives 99,49 402x302.
    if (geo && at)
        out = QRect(at->dst_x - geo->border_width, at->dst_y - geo->border_width, geo->width + 2 * geo->border_width,
                    geo->height + 2 * geo->border_width);
    std::free(geo);
    std::free(at);
    return out;
}

bool MaximizedOnServer(const QWidget* w) {
    xcb_connection_t* c = Connection();
    if (!c || !w->windowHandle())
        return false;
    const xcb_atom_t vert = Atom("_NET_WM_STATE_MAXIMIZED_VERT"), horz = Atom("_NET_WM_STATE_MAXIMIZED_HORZ");
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, static_cast<xcb_window_t>(w->winId()), Atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 64),
        nullptr);
    int found = 0;
    if (r && r->type == XCB_ATOM_ATOM && r->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(r));
        // The value length is in bytes, hence four per 32-bit atom; found reaches 2 only when both
        // maximised atoms are listed.
        for (int i = 0; i < xcb_get_property_value_length(r) / 4; ++i)
            found += atoms[i] == vert || atoms[i] == horz;
    }
    std::free(r);
    return found == 2;
}

void RestoreByWindowManager(const QWidget* w) {
    // Source 2 tells the manager that the request comes from the user rather than from the
    // program.
    RemoveStates(Connection(), w, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ", 2);
}

// The question changes nothing: it removes a state the window does not have, and the window
// manager answers by writing the window's state anew.
bool WindowManagerAnswered(const QWidget* w, qint64 deadlineMs) {
    xcb_connection_t* c = Connection();
    xcb_connection_t* own = Own();
    if (!c || !own || !w->windowHandle())
        return false;
    const auto win = static_cast<xcb_window_t>(w->winId());
    // The program's requests reach the server before the question does.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // Event selections are held per client, so this selection on the second connection leaves Qt's
    // own selection untouched.
    xcb_change_window_attributes(own, win, XCB_CW_EVENT_MASK, &events);
    // Answers to earlier questions are not this one's.
    std::free(xcb_get_input_focus_reply(own, xcb_get_input_focus(own), nullptr));
    // The round trip above brings in any earlier notifications, which are discarded here so they
    // cannot count as this answer.
    while (xcb_generic_event_t* old = xcb_poll_for_event(own))
        std::free(old);
    const xcb_atom_t state = Atom("_NET_WM_STATE");
    RemoveStates(own, w, "_NET_WM_STATE_SHADED", nullptr, 1);
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        while (xcb_generic_event_t* e = xcb_poll_for_event(own)) {
            const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
            // The high bit only marks events sent by a client, so it is masked off before the type
            // is compared.
            const bool answer =
                (e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && p->window == win && p->atom == state;
            std::free(e);
            if (answer)
                return true;
        }
        const qint64 left = deadlineMs - clock.elapsed();
        if (left <= 0 || xcb_connection_has_error(own))
            return false;
        // Sleeps until the connection is readable or the time left runs out; the loop then drains
        // events again and checks the deadline.
        pollfd fd{xcb_get_file_descriptor(own), POLLIN, 0};
        ::poll(&fd, 1, static_cast<int>(left));
    }
}

namespace {

std::string Describe(const std::optional<QRect>& r) {
    if (!r)
        return "none";
    return std::to_string(r->x()) + "," + std::to_string(r->y()) + " " + std::to_string(r->width()) + "x" +
           std::to_string(r->height());
}

} // namespace

::testing::AssertionResult Settle(const QWidget* w) {
    QElapsedTimer clock;
    clock.start();
    // A single deadline of kAnswerMs covers every round together, not each step separately.
    const auto left = [&clock] { return kAnswerMs - clock.elapsed(); };
    const auto framed = [w] { return Framed(w).has_value() && w->windowHandle()->isExposed(); };
    // Qt's geometry matches the server's inner window only after Qt has processed the configure
    // events that the answers caused.
    const auto caughtUp = [w] { return InnerOnServer(w) == std::optional<QRect>(w->geometry()); };
    std::optional<QRect> last;
    for (int round = 0;; ++round) {
        if (!PumpUntil(framed, static_cast<int>(left())))
            return ::testing::AssertionFailure() << "the window was not framed and shown";
        if (!WindowManagerAnswered(w, left()))
            return ::testing::AssertionFailure() << "the window manager did not answer";
        QCoreApplication::processEvents();
        if (!PumpUntil(caughtUp, static_cast<int>(left())))
            return ::testing::AssertionFailure() << "the program's geometry " << Describe(w->geometry())
                                                 << " is not the server's " << Describe(InnerOnServer(w));
        const std::optional<QRect> now = Framed(w);
        // Round 0 never returns, so success always takes at least two round trips that leave the
        // frame unchanged.
        if (round > 0 && now == last)
            return ::testing::AssertionSuccess();
        last = now;
    }
}

::testing::AssertionResult SettleMaximized(const QWidget* w, bool maximized) {
    // Both must agree: the manager's property and Qt's window state, which changes only once Qt
    // has read the manager's answer.
    if (!PumpUntil([&] { return MaximizedOnServer(w) == maximized && w->isMaximized() == maximized; }, kAnswerMs))
        return ::testing::AssertionFailure() << (maximized ? "not maximised" : "still maximised") << ": the server says "
                                             << MaximizedOnServer(w) << ", the program " << w->isMaximized();
    return Settle(w);
}
