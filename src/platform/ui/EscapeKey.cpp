#include "platform/ui/EscapeKey.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <vector>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

namespace {

using Clock = std::chrono::steady_clock;

// The monotonic clock at its coarse resolution (a few ms): drawing loops poll once per
// column, and the precise clock costs more than a column's pixels.
Clock::time_point Now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    return Clock::time_point(std::chrono::seconds(ts.tv_sec) +
                             std::chrono::nanoseconds(ts.tv_nsec));
}

// A key map query is a round trip to the X server: a drawing that polls once per column
// asks at most this often.
constexpr auto kQueryInterval = std::chrono::milliseconds(5);
// The key press of an Esc seen in the key map is queued while the drawing runs and comes
// right after it; one that has not come by then is not waited for any longer.
constexpr auto kQueuedPressWindow = std::chrono::seconds(1);
constexpr xcb_keysym_t kEscapeKeysym = 0xff1b;

struct State {
    int depth = 0;
    bool pressed = false;     // Esc went down during the outermost watch
    bool sentEscape = false;  // an Esc key event was sent to the program during the watch
    bool heldAtStart = false; // down when the watch began and not let go since
    Clock::time_point lastQuery{};
    // The queued key events of an Esc that the key map showed.
    bool dropQueued = false;
    bool droppedAny = false;
    Clock::time_point dropUntil{};
};
State g_state;

// The X connection of the application, or null on another platform.
xcb_connection_t* X11Connection() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The key codes that carry the Esc key symbol, asked once per connection.
const std::vector<xcb_keycode_t>& EscapeKeycodes(xcb_connection_t* c) {
    static xcb_connection_t* cachedFor = nullptr;
    static std::vector<xcb_keycode_t> codes;
    if (cachedFor == c)
        return codes;
    cachedFor = c;
    codes.clear();
    const xcb_setup_t* setup = xcb_get_setup(c);
    const xcb_keycode_t first = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, first, static_cast<std::uint8_t>(count)), nullptr);
    if (!reply)
        return codes;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
    const int length = xcb_get_keyboard_mapping_keysyms_length(reply);
    const int perCode = reply->keysyms_per_keycode;
    for (int i = 0; perCode > 0 && i < length; ++i) {
        const auto code = static_cast<xcb_keycode_t>(first + i / perCode);
        if (syms[i] == kEscapeKeysym && (codes.empty() || codes.back() != code))
            codes.push_back(code);
    }
    std::free(reply);
    return codes;
}

// Asks the server whether an Esc key is down now; false when it cannot be asked (another
// platform, the program not the active one, no reply).
bool QueryEscapeDown(bool& down) {
    xcb_connection_t* c = X11Connection();
    if (!c || xcb_connection_has_error(c))
        return false;
    // The key map is the whole display's: a key pressed in another program is not ours.
    if (QGuiApplication::applicationState() != Qt::ApplicationActive)
        return false;
    const std::vector<xcb_keycode_t>& codes = EscapeKeycodes(c);
    if (codes.empty())
        return false;
    xcb_query_keymap_reply_t* reply = xcb_query_keymap_reply(c, xcb_query_keymap(c), nullptr);
    if (!reply)
        return false;
    down = false;
    for (xcb_keycode_t code : codes)
        down = down || ((reply->keys[code / 8] >> (code % 8)) & 1) != 0;
    std::free(reply);
    return true;
}

// Notes an Esc sent while a watch is on, and drops the queued key events of an Esc that
// the key map showed.
class EscapeFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        const QEvent::Type type = e->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease &&
            type != QEvent::ShortcutOverride)
            return false;
        auto* key = static_cast<QKeyEvent*>(e);
        if (key->key() != Qt::Key_Escape)
            return false;
        State& s = g_state;
        if (s.depth > 0) {
            // Nothing is dispatched during a drawing: this one was sent to the program from
            // inside it, and ends the drawing instead of reaching a window.
            if (type == QEvent::KeyPress)
                s.sentEscape = true;
            return true;
        }
        if (!s.dropQueued)
            return false;
        if (!s.droppedAny && Now() > s.dropUntil) {
            s.dropQueued = false;
            return false;
        }
        s.droppedAny = true;
        if (type == QEvent::ShortcutOverride) {
            e->accept(); // taken: no Esc shortcut fires for it
            return true;
        }
        if (type == QEvent::KeyRelease && !key->isAutoRepeat())
            s.dropQueued = false;
        return true;
    }
};

void InstallFilter() {
    static QPointer<QObject> filter;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || (filter && filter->parent() == app))
        return;
    auto* f = new EscapeFilter(app); // goes with the application
    app->installEventFilter(f);
    filter = f;
}

} // namespace

CEscapeWatch::CEscapeWatch() {
    State& s = g_state;
    if (s.depth++ > 0)
        return;
    InstallFilter();
    s.pressed = false;
    s.sentEscape = false;
    bool down = false;
    s.heldAtStart = QueryEscapeDown(down) && down;
    s.lastQuery = Now();
}

CEscapeWatch::~CEscapeWatch() {
    State& s = g_state;
    if (--s.depth > 0)
        return;
    if (s.dropQueued && !s.droppedAny)
        s.dropUntil = Now() + kQueuedPressWindow;
    s.pressed = false;
    s.sentEscape = false;
}

bool AfxEscapePressed() {
    State& s = g_state;
    if (s.depth == 0)
        return false;
    if (s.pressed)
        return true;
    if (s.sentEscape)
        return s.pressed = true;
    const Clock::time_point now = Now();
    if (now - s.lastQuery < kQueryInterval)
        return false;
    s.lastQuery = now;
    bool down = false;
    if (!QueryEscapeDown(down))
        return false;
    if (!down) {
        s.heldAtStart = false;
        return false;
    }
    if (s.heldAtStart)
        return false;
    s.dropQueued = true;
    s.droppedAny = false;
    return s.pressed = true;
}
