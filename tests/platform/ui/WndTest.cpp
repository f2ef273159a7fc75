/*
 * Tests the window layer's message model over Qt widgets: sent and posted messages, mouse and key
 * events turned into handler calls with flags and virtual keys, left and right modifier state,
 * timers, child ids and notifications, focus, painting through paint and client contexts, enable
 * and show results, tracking sizes and lent memory images. RecordingWnd logs what reaches its
 * overridden handlers; each test sends events straight to the widget with
 * QCoreApplication::sendEvent, which delivers them before it returns, and then reads the log or
 * the recorded fields.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWidget>

#include "UiTestSupport.h"
#include "platform/gdi/CBrush.h"
#include "platform/ui/CClientDC.h"
#include "platform/ui/CEdit.h"
#include "platform/ui/CPaintDC.h"
#include "platform/ui/CWnd.h"

namespace {

// A custom window that records what reaches its handlers.
class RecordingWnd : public CWnd {
public:
    // Handler names in call order; tests read its last entry or count entries of one name.
    std::vector<std::string> log;
    // Flags and client point of the last press or move, overwritten by each.
    UINT lastFlags = 0;
    CPoint lastPoint;
    std::vector<UINT> keys;
    std::vector<UINT_PTR> timers;
    CWnd* focusFrom = nullptr;
    // The colour OnPaint fills the whole client area with; a test changes it before Invalidate to
    // see the repaint take it.
    COLORREF fill = RGB(0, 0, 255);

    void OnLButtonDown(UINT flags, CPoint pt) override {
        log.push_back("ldown");
        lastFlags = flags;
        lastPoint = pt;
    }
    void OnLButtonDblClk(UINT, CPoint) override { log.push_back("ldbl"); }
    void OnMouseMove(UINT flags, CPoint pt) override {
        lastFlags = flags;
        lastPoint = pt;
    }
    void OnKeyDown(UINT vk, UINT, UINT) override { keys.push_back(vk); }
    void OnTimer(UINT_PTR id) override { timers.push_back(id); }
    void OnSetFocus(CWnd* old) override {
        log.push_back("setfocus");
        focusFrom = old;
    }
    void OnKillFocus(CWnd*) override { log.push_back("killfocus"); }
    void OnSize(UINT, int cx, int cy) override { log.push_back("size " + std::to_string(cx) + "x" + std::to_string(cy)); }
    void OnPaint() override {
        // Whatever is filled through this paint context makes up the client area that the grabs
        // read.
        CPaintDC dc(this);
        CRect r;
        GetClientRect(&r);
        dc.FillSolidRect(&r, fill);
        log.push_back("paint");
    }
    void OnDestroy() override { log.push_back("destroy"); }
};

class WndTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureApplication(); }
};

// The same button is given both as the event's button and as the buttons held, and the global
// position comes from the widget's own mapping.
void SendMouse(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton b, Qt::KeyboardModifiers mods) {
    QMouseEvent ev(type, QPointF(p), w->mapToGlobal(QPointF(p)), b, b, mods);
    QCoreApplication::sendEvent(w, &ev);
}

// A key press followed by its release, both delivered before the call returns.
void SendKey(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
    QKeyEvent down(QEvent::KeyPress, key, mods, text);
    QCoreApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, key, mods, text);
    QCoreApplication::sendEvent(w, &up);
}

} // namespace

TEST_F(WndTest, SendMessageIsSynchronousAndPostMessageIsQueued) {
    RecordingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "top", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100), nullptr, 0));
    std::vector<LPARAM> seen;
    wnd.MapMessage(WM_USER + 7, [&](WPARAM w, LPARAM l) {
        seen.push_back(l);
        return static_cast<LRESULT>(w * 2);
    });
    // SendMessage returns the handler's result at once, 21 * 2 = 42, with lParam 1 recorded;
    // PostMessage only queues, so seen keeps one entry until events are pumped.
    EXPECT_EQ(wnd.SendMessage(WM_USER + 7, 21, 1), 42);
    EXPECT_TRUE(wnd.PostMessage(WM_USER + 7, 0, 2));
    EXPECT_EQ(seen.size(), 1u);
    PumpFor(1);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], 2);
    // A message posted to a window destroyed before delivery is dropped.
    wnd.PostMessage(WM_USER + 7, 0, 3);
    wnd.DestroyWindow();
    PumpFor(1);
    EXPECT_EQ(seen.size(), 2u);
    // OnDestroy was the last handler logged, and the posted lParam 3 never arrived.
    EXPECT_EQ(wnd.log.back(), "destroy");
}

TEST_F(WndTest, AHandlerMayDeleteItsOwnWindow) {
    // A frame that closes itself goes inside its own message handler; nothing of the
    // window may be touched once the handler returns (AddressSanitizer build catches it).
    auto* wnd = new RecordingWnd;
    ASSERT_TRUE(wnd->CreateEx(0, nullptr, "self", WS_OVERLAPPEDWINDOW, CRect(0, 0, 50, 50), nullptr, 0));
    wnd->MapMessage(WM_USER + 8, [wnd](WPARAM, LPARAM) {
        delete wnd;
        return static_cast<LRESULT>(5);
    });
    // The result 5 must come back through SendMessage although the window is gone when the handler
    // returns.
    EXPECT_EQ(wnd->SendMessage(WM_USER + 8, 0, 0), 5);
}

TEST_F(WndTest, MouseAndKeyEventsArriveAsMessagesWithFlags) {
    RecordingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "top", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100), nullptr, 0));
    QWidget* w = wnd.GetWidget();
    SendMouse(w, QEvent::MouseButtonPress, QPoint(12, 34), Qt::LeftButton, Qt::ShiftModifier);
    // Shift held with the left button gives both MK_ flags, and the point arrives as given to the
    // widget.
    EXPECT_EQ(wnd.lastFlags, MK_LBUTTON | MK_SHIFT);
    EXPECT_EQ(wnd.lastPoint, CPoint(12, 34));
    SendMouse(w, QEvent::MouseButtonDblClick, QPoint(12, 34), Qt::LeftButton, Qt::NoModifier);
    EXPECT_EQ(wnd.log.back(), "ldbl");
    // Messages sent by code reach the same handlers.
    wnd.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, MAKELPARAM(-5, 7));
    EXPECT_EQ(wnd.lastFlags, MK_LBUTTON | MK_CONTROL);
    EXPECT_EQ(wnd.lastPoint, CPoint(-5, 7));

    SendKey(w, Qt::Key_F6);
    SendKey(w, Qt::Key_F12);
    SendKey(w, Qt::Key_Escape);
    SendKey(w, Qt::Key_A, Qt::NoModifier, "a");
    SendKey(w, Qt::Key_Delete);
    // Qt keys become virtual keys: the letter key A becomes 'A', and F6, F12, Escape and Delete
    // their VK_ codes.
    EXPECT_EQ(wnd.keys, (std::vector<UINT>{VK_F6, VK_F12, VK_ESCAPE, 'A', VK_DELETE}));
}

TEST_F(WndTest, LeftAndRightShiftAreToldApartByTheNativeKey) {
    RecordingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "top", WS_OVERLAPPEDWINDOW, CRect(0, 0, 50, 50), nullptr, 0));
    // The press names only Shift; which side is held comes from the native values the event
    // carries, and the checks below expect the right side.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, 62, 0xffe2, 0);
    QCoreApplication::sendEvent(wnd.GetWidget(), &down);
    // The high bit 0x8000 of GetKeyState means the key is held.
    EXPECT_TRUE(GetKeyState(VK_RSHIFT) & 0x8000);
    EXPECT_FALSE(GetKeyState(VK_LSHIFT) & 0x8000);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier, 62, 0xffe2, 0);
    QCoreApplication::sendEvent(wnd.GetWidget(), &up);
    EXPECT_FALSE(GetKeyState(VK_RSHIFT) & 0x8000);
}

// A Shift or Ctrl pressed before the window had the focus reaches it only as a modifier of
// other events: its side is unknown and counts as the left one. A side whose release went
// elsewhere is not held once the modifier is gone.
TEST_F(WndTest, AModifierOfUnknownSideCountsAsTheLeftOne) {
    RecordingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "top", WS_OVERLAPPEDWINDOW, CRect(0, 0, 50, 50), nullptr, 0));
    QWidget* w = wnd.GetWidget();
    const auto send = [w](QEvent::Type type, int key, Qt::KeyboardModifiers mods, quint32 native) {
        QKeyEvent e(type, key, mods, 0, native, 0);
        QCoreApplication::sendEvent(w, &e);
    };
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifier mod;
        quint32 leftNative;
        int left, right;
    } cases[] = {
        {Qt::Key_Shift, Qt::ShiftModifier, 0xffe1, VK_LSHIFT, VK_RSHIFT},
        {Qt::Key_Control, Qt::ControlModifier, 0xffe3, VK_LCONTROL, VK_RCONTROL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        // Releases with the left native value and with the value after it start each case with no
        // side held.
        send(QEvent::KeyRelease, c.key, Qt::NoModifier, c.leftNative);
        send(QEvent::KeyRelease, c.key, Qt::NoModifier, c.leftNative + 1);
        // Held from before: only a letter arrives, carrying the modifier.
        send(QEvent::KeyPress, Qt::Key_A, c.mod, 0x61);
        // A letter carrying the modifier, with no press of the modifier seen: the left side counts
        // as held, the right does not.
        EXPECT_TRUE(GetKeyState(c.left) & 0x8000);
        EXPECT_FALSE(GetKeyState(c.right) & 0x8000);
        send(QEvent::KeyRelease, Qt::Key_A, c.mod, 0x61);
        // The modifier let go: the next key comes without it.
        send(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, 0x61);
        // Once a key arrives without the modifier, the side that was held only by inference is
        // dropped.
        EXPECT_FALSE(GetKeyState(c.left) & 0x8000);
        send(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, 0x61);
        // The left key seen going down, its release lost: gone with the modifier.
        send(QEvent::KeyPress, c.key, c.mod, c.leftNative);
        EXPECT_TRUE(GetKeyState(c.left) & 0x8000);
        send(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, 0x61);
        // The left press was seen but not its release; the next key without the modifier drops it
        // all the same.
        EXPECT_FALSE(GetKeyState(c.left) & 0x8000);
        send(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, 0x61);
    }
}

TEST_F(WndTest, TimersDeliverUntilKilled) {
    RecordingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "top", WS_OVERLAPPEDWINDOW, CRect(0, 0, 50, 50), nullptr, 0));
    // SetTimer answers the id it was given; at a 1 ms interval a 30 ms pump brings at least one
    // tick.
    EXPECT_EQ(wnd.SetTimer(5, 1), 5u);
    PumpFor(30);
    ASSERT_FALSE(wnd.timers.empty());
    EXPECT_EQ(wnd.timers.front(), 5u);
    EXPECT_TRUE(wnd.KillTimer(5));
    // The second KillTimer finds no timer and answers false, and no ticks arrive after the kill.
    EXPECT_FALSE(wnd.KillTimer(5));
    const size_t n = wnd.timers.size();
    PumpFor(20);
    EXPECT_EQ(wnd.timers.size(), n);
}

TEST_F(WndTest, ChildrenHaveIdsParentsAndNotifyTheirParent) {
    RecordingWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr, 0));
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 110, 30), &top, 1234));
    // The parent finds the child by its id 1234, and an unknown id gives nullptr.
    EXPECT_EQ(top.GetDlgItem(1234), &edit);
    EXPECT_EQ(edit.GetDlgCtrlID(), 1234);
    EXPECT_EQ(edit.GetParent(), &top);
    EXPECT_EQ(edit.GetTopLevelParent(), &top);
    EXPECT_EQ(top.GetDlgItem(99), nullptr);

    int changes = 0;
    // The parent maps EN_CHANGE from id 1234; setting the text from code counts as one change.
    top.MapControl(EN_CHANGE, 1234, [&] { ++changes; });
    edit.SetWindowText("abc");
    EXPECT_EQ(changes, 1);
    EXPECT_STREQ(edit.GetWindowText(), "abc");
    // A reflected notification that the control keeps never reaches the parent.
    edit.MapReflectCommand(EN_CHANGE, [] { return true; });
    edit.SetWindowText("def");
    // The reflected handler answers true, so the parent's count stays at 1.
    EXPECT_EQ(changes, 1);

    CRect r;
    edit.GetClientRect(&r);
    // The client rectangle starts at 0,0 and has the 100 by 20 of the rectangle the edit was
    // created with.
    EXPECT_EQ(r, CRect(0, 0, 100, 20));
    CPoint p(0, 0);
    // Client origin to screen and back into the parent's client coordinates gives the control's
    // position, 10,10.
    edit.ClientToScreen(&p);
    top.ScreenToClient(&p);
    EXPECT_EQ(p, CPoint(10, 10));
    top.DestroyWindow();
    // Destroying the parent destroys its child edit as well.
    EXPECT_FALSE(edit.IsWindow());
}

TEST_F(WndTest, ScrollCaretKeepsTheSelection) {
    RecordingWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr, 0));
    for (DWORD multi : {0u, DWORD(ES_MULTILINE)}) {
        CEdit edit;
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | multi, CRect(10, 10, 110, 60), &top, 1235));
        edit.SetWindowText("abcdefgh");
        // For single- and multi-line edits alike, ScrollCaret must leave the selection 2..5 as it
        // was.
        edit.SetSel(2, 5);
        edit.ScrollCaret();
        int start = -1, end = -1;
        edit.GetSel(start, end);
        EXPECT_EQ(start, 2) << multi;
        EXPECT_EQ(end, 5) << multi;
        edit.DestroyWindow();
    }
}

TEST_F(WndTest, FocusChangesTellTheOtherWindow) {
    RecordingWnd top, a, b;
    ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr, 0));
    ASSERT_TRUE(a.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &top, 1));
    ASSERT_TRUE(b.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(60, 0, 110, 50), &top, 2));
    a.SetFocus();
    EXPECT_EQ(CWnd::GetFocus(), &a);
    b.SetFocus();
    EXPECT_EQ(CWnd::GetFocus(), &b);
    // b's OnSetFocus gets the window that lost the focus, and a's last logged call is its
    // killfocus.
    EXPECT_EQ(b.focusFrom, &a);
    EXPECT_EQ(a.log.back(), "killfocus");
}

TEST_F(WndTest, PaintDrawsIntoTheSurfaceAndClientDcDrawsWithoutRepainting) {
    RecordingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "paint", WS_OVERLAPPEDWINDOW, CRect(0, 0, 40, 30), nullptr, 0));
    wnd.ShowWindow(SW_SHOW);
    // The grab runs OnPaint, which fills the client area blue.
    QImage shot = wnd.GetWidget()->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(5, 5)), QColor(0, 0, 255));
    const size_t paints = std::count(wnd.log.begin(), wnd.log.end(), "paint");
    {
        // The client context draws straight onto the window's surface; the grab after it shows the
        // red corner and blue elsewhere with no further OnPaint.
        CClientDC dc(&wnd);
        const CRect red(0, 0, 10, 10);
        dc.FillSolidRect(&red, RGB(255, 0, 0));
    }
    shot = wnd.GetWidget()->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(2, 2)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(shot.pixel(20, 20)), QColor(0, 0, 255));
    // The paint count is the same as before the client-context drawing.
    EXPECT_EQ(std::count(wnd.log.begin(), wnd.log.end(), "paint"), static_cast<long>(paints));
    // Invalidate runs OnPaint again.
    wnd.fill = RGB(0, 255, 0);
    // The grab after Invalidate runs OnPaint again, now with the green fill.
    wnd.Invalidate();
    shot = wnd.GetWidget()->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(2, 2)), QColor(0, 255, 0));
}

TEST_F(WndTest, OpacityEnableAndVisibility) {
    RecordingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "w", WS_OVERLAPPEDWINDOW, CRect(0, 0, 40, 30), nullptr, 0));
    // The opacity reads back as set, 76.
    wnd.SetWindowOpacity(76);
    EXPECT_EQ(wnd.GetWindowOpacity(), 76);
    // EnableWindow answers whether the window was disabled before: false when an enabled window is
    // disabled, true when it is enabled again.
    EXPECT_FALSE(wnd.EnableWindow(FALSE));
    EXPECT_FALSE(wnd.IsWindowEnabled());
    EXPECT_TRUE(wnd.EnableWindow(TRUE));
    // ShowWindow answers whether the window was visible before: false on showing a hidden window,
    // true on hiding a shown one.
    EXPECT_FALSE(wnd.ShowWindow(SW_SHOW));
    EXPECT_TRUE(wnd.IsWindowVisible());
    EXPECT_TRUE(wnd.ShowWindow(SW_HIDE));
}

TEST_F(WndTest, TrackingSizesOfGetMinMaxInfoBoundTopLevelWindowsOnly) {
    struct Tracked : CWnd {
        int asked = 0;
        // The tracking sizes given here are outer sizes, frame included.
        void OnGetMinMaxInfo(MINMAXINFO* mmi) override {
            ++asked;
            mmi->ptMinTrackSize = {360, 300};
            mmi->ptMaxTrackSize = {800, 700};
        }
    };
    Tracked top, child;
    ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100), nullptr, 0));
    ASSERT_TRUE(child.Create(nullptr, "child", WS_CHILD, CRect(0, 0, 20, 20), &top, 5));
    top.ShowWindow(SW_SHOW);
    child.ShowWindow(SW_SHOW);
    // Showing asks the top-level window once and the child never.
    EXPECT_EQ(top.asked, 1);
    EXPECT_EQ(child.asked, 0);
    // Outer sizes, frame included.
    QWidget* w = top.GetWidget();
    // The widget's limits are client sizes; adding the frame's extra size must give back 360 by
    // 300 and 800 by 700.
    const QSize frame = w->frameGeometry().size() - w->geometry().size();
    EXPECT_EQ(w->minimumSize() + frame, QSize(360, 300));
    EXPECT_EQ(w->maximumSize() + frame, QSize(800, 700));
    EXPECT_GE(w->frameGeometry().width(), 360);
    // The child keeps no minimum size.
    EXPECT_EQ(child.GetWidget()->minimumSize(), QSize(0, 0));
}

// A window lent parts of a memory image paints them from the image, so what is drawn there
// shows; once anything draws on the window, the lent pixels are its own and the image no
// longer shows through. Ending a loan without taking the pixels leaves the surface as it was.
TEST_F(WndTest, LentImagePartsArePaintedFromTheImageUntilTheWindowIsDrawnOn) {
    RecordingWnd wnd;
    ASSERT_TRUE(
        wnd.CreateEx(0, nullptr, "lent", WS_OVERLAPPEDWINDOW, CRect(0, 0, 40, 30), nullptr, 0));
    wnd.ShowWindow(SW_SHOW);
    CRect client;
    wnd.GetClientRect(&client);
    const CPoint origin = wnd.GetClientOrigin();
    const auto shown = [&] {
        return wnd.GetWidget()->grab().toImage().copy(origin.x, origin.y, client.Width(),
                                                      client.Height());
    };
    // A first grab paints the window before the paint count is taken.
    shown();
    const std::size_t paints =
        static_cast<std::size_t>(std::count(wnd.log.begin(), wnd.log.end(), "paint"));
    CDC mem;
    CBitmap bitmap;
    ASSERT_TRUE(mem.CreateCompatibleDC(nullptr));
    // A 40 by 30 image, the size of the window's creation rectangle.
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&mem, 40, 30));
    mem.SelectObject(&bitmap);
    QImage& img = *bitmap.GetImage();
    const auto value = [](int x, int y) {
        // Each pixel's colour is computed from its coordinates, so the expected pixel at any point
        // of the image can be worked out again.
        return QColor::fromRgb(0xFF000000u | (x * 7919u + y * 104729u));
    };
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, value(x, y).rgb());
    // Two rectangles in image coordinates, lent at offset (1,2): client pixel (x,y) shows image
    // pixel (x-1,y-2), so client (3,5) shows image (2,3), inside the first rectangle.
    const std::vector<CRect> lent{CRect(2, 3, 12, 9), CRect(20, 3, 30, 9)};
    const CPoint at(1, 2);
    const auto inLent = [&](int x, int y) {
        for (const CRect& r : lent)
            if (r.PtInRect(CPoint(x - at.x, y - at.y)))
                return true;
        return false;
    };
    wnd.LendImage(&mem, lent, at);
    ASSERT_TRUE(wnd.IsImageLent());
    // What the image shows and what is drawn there while lent.
    const CRect red(4, 4, 7, 6);
    // Before and after red is drawn into the image, the lent parts show the image as it is now,
    // drawing included, and the rest keeps the OnPaint blue.
    for (const bool drawn : {false, true}) {
        if (drawn)
            mem.FillSolidRect(&red, RGB(255, 0, 0));
        const QImage s = shown();
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x) {
                const CPoint p(x - at.x, y - at.y);
                const QColor want = !inLent(x, y)              ? QColor(0, 0, 255)
                                    : drawn && red.PtInRect(p) ? QColor(255, 0, 0)
                                                               : value(p.x, p.y);
                ASSERT_EQ(QColor(s.pixel(x, y)), want) << x << "," << y << (drawn ? " drawn" : "");
            }
    }
    EXPECT_TRUE(wnd.IsImageLent());
    // A client context over part of a lent rectangle: the rest of it keeps the image's pixels.
    const CRect green(3, 6, 9, 8);
    {
        // Drawing through a client context ends the loan: the lent pixels that were shown become
        // the window's own.
        CClientDC dc(&wnd);
        dc.FillSolidRect(&green, RGB(0, 255, 0));
    }
    EXPECT_FALSE(wnd.IsImageLent());
    const QImage before = shown();
    const CRect all(0, 0, 40, 30);
    // Painting the whole image black after the loan no longer changes what is shown.
    mem.FillSolidRect(&all, RGB(0, 0, 0));
    EXPECT_EQ(shown(), before);
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x) {
            const CPoint p(x - at.x, y - at.y);
            // Green is in client coordinates, while red is in image coordinates.
            const QColor want = green.PtInRect(CPoint(x, y)) ? QColor(0, 255, 0)
                                : !inLent(x, y)              ? QColor(0, 0, 255)
                                : red.PtInRect(p)            ? QColor(255, 0, 0)
                                                             : value(p.x, p.y);
            ASSERT_EQ(QColor(before.pixel(x, y)), want) << x << "," << y;
        }
    // Lent and given back untaken: the black image never shows.
    wnd.LendImage(&mem, lent, at);
    // A loan ended with false takes nothing: the black image never reaches the surface and no
    // OnPaint runs.
    wnd.EndImageLoan(false);
    EXPECT_EQ(shown(), before);
    EXPECT_EQ(static_cast<std::size_t>(std::count(wnd.log.begin(), wnd.log.end(), "paint")),
              paints);
}
