// A window shown maximised first asks the window manager for the frame it would have in the
// normal state (_NET_REQUEST_FRAME_EXTENTS), and waits for no answer: run by desktop.py's
// session without a window manager, where the test stands in for one that offers the request
// and answers it late or never. The question goes to the X server the program shows on: with
// LM_SECOND_DISPLAY (desktop.py session --second-display) the program shows on that second
// server, named by -display as a user names it, while $DISPLAY names the first, on which it
// touches nothing.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <poll.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMargins>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include "UiTestSupport.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/WindowFrame.h"

namespace {

// How long the UI thread may be held by a maximised first show, whatever the window manager
// does.
constexpr qint64 kShowMs = 500;
// How long an answer may take to come, on a slow machine under load.
constexpr int kAnswerMs = 60000;

xcb_connection_t* ToolkitConnection() {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(r);
    return atom;
}

xcb_window_t RootOf(xcb_connection_t* c) { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }

std::vector<std::uint32_t> Cardinals(xcb_connection_t* c, xcb_window_t w, xcb_atom_t name) {
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, name, XCB_ATOM_CARDINAL, 0, 16), nullptr);
    std::vector<std::uint32_t> out;
    if (r && r->format == 32) {
        const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(r));
        out.assign(v, v + xcb_get_property_value_length(r) / 4);
    }
    std::free(r);
    return out;
}

// What the test stands in for on one X server: a window manager that offers the frame-extent
// request on the root (_NET_SUPPORTED) and hears every request sent there, and answers only
// when the test says so.
class StandInManager {
public:
    explicit StandInManager(const char* display) : m_c(xcb_connect(display, nullptr)) {
        if (xcb_connection_has_error(m_c))
            return;
        m_root = RootOf(m_c);
        m_request = Atom(m_c, "_NET_REQUEST_FRAME_EXTENTS");
        m_extents = Atom(m_c, "_NET_FRAME_EXTENTS");
        m_supported = Atom(m_c, "_NET_SUPPORTED");
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_root, m_supported, XCB_ATOM_ATOM, 32, 1, &m_request);
        // Hears what is sent to the root without taking the windows' mapping over.
        const std::uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_c, m_root, XCB_CW_EVENT_MASK, &events);
        std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
    }
    ~StandInManager() {
        if (!xcb_connection_has_error(m_c)) {
            xcb_delete_property(m_c, m_root, m_supported);
            std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
        }
        xcb_disconnect(m_c);
    }
    StandInManager(const StandInManager&) = delete;
    StandInManager& operator=(const StandInManager&) = delete;

    bool Connected() const { return !xcb_connection_has_error(m_c); }
    xcb_connection_t* Connection() const { return m_c; }

    // The window named by the next frame-extent request sent to the root (by the next message
    // of any type with anyType), awaited for up to deadlineMs; none when none came.
    std::optional<xcb_window_t> NextRequest(int deadlineMs, bool anyType = false) {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            while (xcb_generic_event_t* e = xcb_poll_for_event(m_c)) {
                const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(e);
                const bool asked =
                    (e->response_type & 0x7f) == XCB_CLIENT_MESSAGE && (anyType || m->type == m_request);
                const xcb_window_t window = m->window;
                std::free(e);
                if (asked)
                    return window;
            }
            const qint64 left = deadlineMs - clock.elapsed();
            if (left <= 0 || xcb_connection_has_error(m_c))
                return std::nullopt;
            pollfd fd{xcb_get_file_descriptor(m_c), POLLIN, 0};
            ::poll(&fd, 1, static_cast<int>(left));
        }
    }

    // Answers a request: the frame's left, right, top and bottom extents on the window it named.
    void Answer(xcb_window_t window, const std::vector<std::uint32_t>& extents) {
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, window, m_extents, XCB_ATOM_CARDINAL, 32,
                            static_cast<std::uint32_t>(extents.size()), extents.data());
        xcb_flush(m_c);
    }

private:
    xcb_connection_t* m_c;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    xcb_atom_t m_request = XCB_ATOM_NONE, m_extents = XCB_ATOM_NONE, m_supported = XCB_ATOM_NONE;
};

// A window on another X server that has the number of a window of the program's: a client of
// that server whose numbers begin where the toolkit's connection's do makes it, with frame
// extents of its own on it, and watches what happens to it.
class Twin {
public:
    Twin(const char* display, xcb_window_t number, std::uint32_t base) {
        // The server gives each new client the lowest free range of numbers.
        for (int i = 0; i < 16 && !m_c; ++i) {
            xcb_connection_t* c = xcb_connect(display, nullptr);
            if (xcb_connection_has_error(c)) {
                xcb_disconnect(c);
                break;
            }
            const std::uint32_t got = xcb_get_setup(c)->resource_id_base;
            if (got == base)
                m_c = c;
            else
                m_others.push_back(c);
            if (got > base)
                break;
        }
        if (!m_c)
            return;
        m_extents = Atom(m_c, "_NET_FRAME_EXTENTS");
        const xcb_window_t root = RootOf(m_c);
        const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        m_window = number;
        xcb_void_cookie_t made = xcb_create_window_checked(m_c, XCB_COPY_FROM_PARENT, m_window, root, 0, 0, 200, 100,
                                                           0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                                                           XCB_CW_EVENT_MASK, &events);
        if (xcb_generic_error_t* error = xcb_request_check(m_c, made)) {
            std::free(error);
            m_window = XCB_WINDOW_NONE;
            return;
        }
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_window, m_extents, XCB_ATOM_CARDINAL, 32, 4, kExtents);
        std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
        while (xcb_generic_event_t* e = xcb_poll_for_event(m_c))
            std::free(e); // its own property's first value
    }
    ~Twin() {
        if (m_c)
            xcb_disconnect(m_c);
        for (xcb_connection_t* c : m_others)
            xcb_disconnect(c);
    }
    Twin(const Twin&) = delete;
    Twin& operator=(const Twin&) = delete;

    bool Made() const { return m_window != XCB_WINDOW_NONE; }

    // What was done to the window since it was made: its property's changes, and its property
    // as it is now, once the server has dealt with all that came before.
    std::string Touched() {
        std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
        std::string what;
        while (xcb_generic_event_t* e = xcb_poll_for_event(m_c)) {
            if ((e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY)
                what += "a property changed; ";
            std::free(e);
        }
        if (Cardinals(m_c, m_window, m_extents) != std::vector<std::uint32_t>(kExtents, kExtents + 4))
            what += "its frame extents are not as they were";
        return what;
    }

private:
    static constexpr std::uint32_t kExtents[4] = {2, 3, 11, 4};
    xcb_connection_t* m_c = nullptr;
    std::vector<xcb_connection_t*> m_others;
    xcb_window_t m_window = XCB_WINDOW_NONE;
    xcb_atom_t m_extents = XCB_ATOM_NONE;
};

const char* ShownDisplay() {
    const char* second = std::getenv("LM_SECOND_DISPLAY");
    return second && *second ? second : std::getenv("DISPLAY");
}

CFrameWnd* MakeFrame(const char* title) {
    auto* frame = new CFrameWnd; // deletes itself with its window
    CREATESTRUCT cs;
    cs.x = 230;
    cs.y = 140;
    cs.cx = 1100;
    cs.cy = 700;
    cs.style = WS_OVERLAPPEDWINDOW;
    cs.lpszName = title;
    return frame->CreateFrame(cs, nullptr, nullptr) ? frame : nullptr;
}

bool Viewable(const QWidget* w) {
    xcb_connection_t* c = ToolkitConnection();
    xcb_get_window_attributes_reply_t* a = xcb_get_window_attributes_reply(
        c, xcb_get_window_attributes(c, static_cast<xcb_window_t>(w->winId())), nullptr);
    const bool viewable = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(a);
    return viewable;
}

// Shows the frame maximised and delivers events until the server shows it: the longest that
// the show or one pass of events held the UI thread, in milliseconds.
qint64 ShowMaximisedFirst(CFrameWnd& frame) {
    QElapsedTimer clock, pass;
    clock.start();
    pass.start();
    frame.ShowWindow(SW_SHOWMAXIMIZED);
    qint64 longest = pass.elapsed();
    while (!(Viewable(frame.GetWidget()) && frame.GetWidget()->windowHandle()->isExposed()) &&
           clock.elapsed() < kAnswerMs) {
        pass.restart();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        longest = std::max(longest, pass.elapsed());
    }
    return longest;
}

class FrameRequest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApplication();
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run by desktop.py session";
        xcb_connection_t* c = ToolkitConnection();
        ASSERT_TRUE(c);
        xcb_get_property_reply_t* check = xcb_get_property_reply(
            c, xcb_get_property(c, 0, RootOf(c), Atom(c, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 0, 1),
            nullptr);
        const bool managed = check && xcb_get_property_value_length(check) > 0;
        std::free(check);
        ASSERT_FALSE(managed) << "run by desktop.py session --no-window-manager: the test stands in for the manager";
    }
};

} // namespace

// Whether the window manager never answers or answers after the show, the show holds the UI
// thread no longer than kShowMs; the answer's margins are the window's from when it comes,
// the stand-in's until then.
TEST_F(FrameRequest, AMaximisedFirstShowWaitsForNoAnswer) {
    StandInManager manager(ShownDisplay());
    ASSERT_TRUE(manager.Connected()) << ShownDisplay();
    const std::vector<std::uint32_t> answer = {7, 5, 23, 3}; // left, right, top, bottom
    for (const bool answers : {false, true}) {
        SCOPED_TRACE(answers ? "answered after the show" : "never answered");
        CFrameWnd* frame = MakeFrame("maximised first");
        ASSERT_TRUE(frame);
        QWidget* w = frame->GetWidget();
        const QMargins standIn = GetWindowFrameMargins(w);
        EXPECT_LE(ShowMaximisedFirst(*frame), kShowMs);
        const std::optional<xcb_window_t> asked = manager.NextRequest(kAnswerMs);
        EXPECT_TRUE(asked) << "the window manager of the server the program shows on was not asked";
        if (asked && answers) {
            manager.Answer(*asked, answer);
            const QMargins want(7, 23, 5, 3);
            EXPECT_TRUE(PumpUntil([&] { return GetWindowFrameMargins(w) == want; }, kAnswerMs))
                << "margins " << GetWindowFrameMargins(w).left() << "," << GetWindowFrameMargins(w).top() << ","
                << GetWindowFrameMargins(w).right() << "," << GetWindowFrameMargins(w).bottom();
        } else {
            EXPECT_EQ(GetWindowFrameMargins(w), standIn);
        }
        frame->DestroyWindow();
    }
}

// Shown on a second server, named by -display: the window of the same number on the first
// (the one $DISPLAY names) keeps its properties, and no message reaches the first's root.
TEST_F(FrameRequest, ShownOnAnotherServerItTouchesNoWindowOfTheFirst) {
    if (!std::getenv("LM_SECOND_DISPLAY"))
        GTEST_SKIP() << "shown on the server $DISPLAY names: run by desktop.py session --second-display";
    StandInManager shown(ShownDisplay());
    ASSERT_TRUE(shown.Connected()) << ShownDisplay();
    CFrameWnd* frame = MakeFrame("maximised first, on the second server");
    ASSERT_TRUE(frame);
    QWidget* w = frame->GetWidget();
    const auto number = static_cast<xcb_window_t>(w->winId());
    // Before any other client of the first server takes the range of numbers it needs.
    Twin twin(std::getenv("DISPLAY"), number, xcb_get_setup(ToolkitConnection())->resource_id_base);
    StandInManager first(std::getenv("DISPLAY"));
    ASSERT_TRUE(twin.Made()) << "no window " << number << " could be made on " << std::getenv("DISPLAY");
    ASSERT_TRUE(first.Connected()) << std::getenv("DISPLAY");

    EXPECT_LE(ShowMaximisedFirst(*frame), kShowMs);
    const std::optional<xcb_window_t> asked = shown.NextRequest(kAnswerMs);
    EXPECT_TRUE(asked) << "the window manager of the server the program shows on was not asked";
    if (asked) {
        shown.Answer(*asked, {4, 4, 17, 4});
        EXPECT_TRUE(PumpUntil([&] { return GetWindowFrameMargins(w) == QMargins(4, 17, 4, 4); }, kAnswerMs));
    }
    frame->DestroyWindow();

    EXPECT_EQ(twin.Touched(), "");
    EXPECT_FALSE(first.NextRequest(0, true)) << "a message reached the first server's window manager";
}

// The toolkit takes -display from the arguments it is made with.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    std::vector<char*> args = {argv[0]};
    static char displayOption[] = "-display";
    std::string second = std::getenv("LM_SECOND_DISPLAY") ? std::getenv("LM_SECOND_DISPLAY") : "";
    if (!second.empty()) {
        args.push_back(displayOption);
        args.push_back(second.data());
    }
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    QApplication app(count, args.data());
    return RUN_ALL_TESTS();
}
