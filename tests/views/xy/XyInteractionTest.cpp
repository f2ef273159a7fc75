// The X-Y view under the mouse and the keyboard: pointer shapes by part, the side modifier
// keys that pick the dragged cursor, comment mode, the trackers, the title, and the display
// commands with their update states.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include "TrackerDrag.h"
#include "XyViewHarness.h"
#include "document/ui/DocViewHints.h"
#include "host/AppHost.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/CmdUI.h"
#include "platform/base/CommonDialogs.h"
#include "platform/ui/CEdit.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/CRectTracker.h"
#include "platform/ui/MenuResource.h"
#include "platform/ui/ModalHooks.h"
#include "platform/ui/MouseCursor.h"
#include "views/base/SideModifierKeys.h"

// The menu resource text that ParseUiResources reads; TheMenusParse checks that it parses with no
// errors.
extern const char kMenuText[];

using namespace xytest;

namespace {

// X11 key symbols of the side modifier keys, as the window layer reads them.
constexpr quint32 kLeftShift = 0xffe1, kRightShift = 0xffe2, kLeftCtrl = 0xffe3, kRightCtrl = 0xffe4;

// Holds side modifier keys down while it lives.
class SideKeys {
public:
    // Presses each key in the order given and releases them in that same order from the
    // destructor, so a scope holds the keys for exactly the calls inside it, also when an ASSERT
    // returns early.
    SideKeys(QWidget* w, std::vector<quint32> keys) : m_w(w), m_keys(std::move(keys)) {
        for (quint32 k : m_keys) Send(QEvent::KeyPress, k);
    }
    ~SideKeys() {
        for (quint32 k : m_keys) Send(QEvent::KeyRelease, k);
    }

private:
    // Each event carries the generic Shift or Control key with the side-specific X11 symbol as its
    // native virtual key, which is where left and right differ; any symbol that is not a Shift one
    // is sent as Control, and a release carries no modifier flags.
    void Send(QEvent::Type type, quint32 sym) {
        const bool shift = sym == kLeftShift || sym == kRightShift;
        const Qt::KeyboardModifiers mods =
            type == QEvent::KeyPress ? (shift ? Qt::ShiftModifier : Qt::ControlModifier) : Qt::NoModifier;
        QKeyEvent ev(type, shift ? Qt::Key_Shift : Qt::Key_Control, mods, 0, sym, 0);
        QCoreApplication::sendEvent(m_w, &ev);
    }
    QWidget* m_w;
    std::vector<quint32> m_keys;
};

struct XyView2 {
    XyHarness h;
    // The view writes its settings to the profile when it goes: the defaults, so that the
    // tests after this one start from them.
    ~XyView2() { DefaultXyProfile(h.view.m_style, h.view.Own()); }
    // Opens a code 1 sine fixture at 900 by 640 unless another size is given.
    bool Open(int w = 900, int hgt = 640) {
        return h.Open(WriteFixture("interaction.MEM", wavefix::WriteCode1File(SineOptions())), w, hgt);
    }
    CXyView& V() { return h.view; }
    // Dispatches a command id through OnCmdMsg as CN_COMMAND with no handler info.
    void Run(UINT id) { h.view.OnCmdMsg(id, CN_COMMAND, nullptr); }
    // Asks the view's update handler for a command's state; m_enabled and m_check are optionals,
    // so the tests pick value_or defaults that fail if the handler never set them, e.g.
    // EXPECT_FALSE on m_enabled.value_or(true).
    CCmdUI Update(UINT id) {
        CCmdUI ui;
        ui.m_nID = id;
        ui.DoUpdate(&h.view, FALSE);
        return ui;
    }
    // A real mouse move over the view: the window layer sends WM_SETCURSOR first.
    UINT PointerAt(CPoint pt) {
        QWidget* w = h.view.GetWidget();
        CPoint screen = pt;
        h.view.ClientToScreen(&screen);
        const QPointF global(screen.x, screen.y);
        // The current keyboard modifiers go into the event, so a Shift held by a SideKeys takes
        // part in the pointer the view picks.
        QMouseEvent ev(QEvent::MouseMove, w->mapFromGlobal(global), global, Qt::NoButton, Qt::NoButton,
                       QGuiApplication::keyboardModifiers());
        QCoreApplication::sendEvent(w, &ev);
        return CursorResourceId(GetCursor());
    }
    // The point is packed into lParam with MAKELPARAM, so coordinates are client coordinates of 16
    // bits each.
    void Press(CPoint pt) { h.view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y)); }
    void Release(CPoint pt) { h.view.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y)); }
};

// Answers every tracking with one rectangle.
struct TrackAnswer {
    CRect rect;
    int calls = 0;
    TrackerHandler old;
    // Installs a tracker handler that counts calls and writes rect as the tracked result,
    // accepting every time; the destructor puts the earlier handler back. The lambda holds this,
    // so the object must stay where it was built.
    TrackAnswer() {
        old = SetTrackerHandler([this](const TrackRequest&, CRect& out) {
            ++calls;
            out = rect;
            return true;
        });
    }
    ~TrackAnswer() { SetTrackerHandler(old); }
};

}  // namespace

// Menu 233 is loaded from the parsed resources and must have 16 top-level items; on failure the
// message shows the first parse error.
TEST(XyInteraction, TheMenusParse) {
    EnsureApplication();
    std::vector<std::string> errors;
    const UiResources res = ParseUiResources(kMenuText, &errors);
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(233));
    EXPECT_EQ(menu.GetMenuItemCount(), 16u);
}

// Each case sets cursor mode, operation mode and sub mode, optionally holds left Shift, moves the
// mouse and compares the cursor resource id; the widget's Qt cursor must be a bitmap exactly when
// the expected id is nonzero.
TEST(XyInteraction, ThePointerFollowsThePartAndTheMode) {
    XyView2 t;
    ASSERT_TRUE(t.Open());
    CXyView& v = t.V();
    t.h.Composed();
    v.SetCursorMode(0, true);
    const CRect g = v.GetPanel(0).graph;
    const CRect lineX = v.GetCursorLineRect(0, 0, 0), lineY = v.GetCursorLineRect(1, 1, 0);
    ASSERT_FALSE(lineX.IsRectEmpty());
    ASSERT_FALSE(lineY.IsRectEmpty());
    // A graph point away from every cursor line.
    CPoint inGraph(g.left + 3, g.top + 3);
    ASSERT_EQ(v.HitTestPart(inGraph).part, kXyHitGraph);
    struct Case {
        const char* name;
        int opMode, sub, cursorMode;
        CPoint at;
        bool shift;
        UINT pointer;  // 0: the arrow
    } cases[] = {
        {"graph, no mode", 16, 0, 0, inGraph, false, 0},
        {"graph, cursor A", 0, 0, 0, inGraph, false, 389},
        {"graph, cursor A, Shift", 0, 0, 0, inGraph, true, 390},
        {"graph, cursor B", 1, 0, 0, inGraph, false, 391},
        {"graph, cursor B, Shift", 1, 0, 0, inGraph, true, 392},
        {"graph, cursor A, trace cursors", 0, 0, 1, inGraph, false, 0},
        {"vertical line", 16, 0, 0, lineX.CenterPoint(), false, 394},
        {"horizontal line", 16, 0, 0, CPoint(g.left + 5, lineY.CenterPoint().y), false, 395},
        {"comment mode", 4, 0, 0, inGraph, false, 235},
        {"arrow comment mode", 4, 0x10000, 0, inGraph, false, 236},
        {"comment mode over a strip", 4, 0, 0, CPoint(2, 2), false, 235},
        {"background", 0, 0, 0, CPoint(2, v.GetPanel(0).xGauge.bottom + 30), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        v.SetCursorMode(c.cursorMode, false);
        v.SetOperationMode(c.opMode, c.sub);
        std::unique_ptr<SideKeys> keys;
        // The unique_ptr ends with the iteration, so Shift is released before the next case.
        if (c.shift) keys = std::make_unique<SideKeys>(v.GetWidget(), std::vector<quint32>{kLeftShift});
        EXPECT_EQ(t.PointerAt(c.at), c.pointer);
        EXPECT_EQ(v.GetWidget()->cursor().shape() == Qt::BitmapCursor, c.pointer != 0);
    }
    // An active tracker shows its handles' shapes.
    v.SetOperationMode(16);
    v.SetGaugeType(1, 1, true);
    v.m_gaugeGraph = 0;
    v.BeginGaugeResize(1);
    ASSERT_TRUE(v.IsGaugeResizing());
    const CRect gauge = v.GetPanel(0).yGauge;
    t.PointerAt(gauge.CenterPoint());
    EXPECT_EQ(CursorStandardKind(GetCursor()), static_cast<int>(kCursorSizeAll));
    t.PointerAt(CPoint(gauge.left + 2, gauge.CenterPoint().y));  // the left edge's handle
    EXPECT_EQ(CursorStandardKind(GetCursor()), static_cast<int>(kCursorSizeWE));
}

// First HeldSideModifier alone against a fake key state, then clicks on the view. Bit k of mask
// marks key k down in the order named above; the expected answer is the lowest set bit, or
// kSideNone for mask 0, so mask 6 (left Ctrl and right Shift) gives 1.
TEST(XyInteraction, SideModifierKeysPickTheDraggedCursor) {
    // The order of the test: left Shift, left Ctrl, right Shift, right Ctrl.
    static short down = 0;
    // Static so the captureless lambda reaches them; down is what every other key reports, zero,
    // not held.
    static int held = 0;
    auto state = [](int vk) -> short {
        const int keys[4] = {VK_LSHIFT, VK_LCONTROL, VK_RSHIFT, VK_RCONTROL};
        for (int k = 0; k < 4; ++k)
            if (vk == keys[k] && (held & (1 << k))) return static_cast<short>(0x8000);
        return down;
    };
    for (int mask = 0; mask < 16; ++mask) {
        held = mask;
        int expected = kSideNone;
        for (int k = 3; k >= 0; --k)
            if (mask & (1 << k)) expected = k;
        EXPECT_EQ(HeldSideModifier(state), expected) << mask;
    }

    XyView2 t;
    ASSERT_TRUE(t.Open());
    CXyView& v = t.V();
    t.h.Composed();
    const CRect g = v.GetPanel(0).graph;
    const CPoint at(g.left + g.Width() / 4, g.top + g.Height() / 4);
    struct Case {
        const char* name;
        int opMode;
        std::vector<quint32> keys;
        int axis, cursor;  // -1: nothing moves
    } cases[] = {
        {"left Shift", 16, {kLeftShift}, 0, 0},  {"left Ctrl", 16, {kLeftCtrl}, 0, 1},
        {"right Shift", 16, {kRightShift}, 1, 0}, {"right Ctrl", 16, {kRightCtrl}, 1, 1},
        {"no key", 16, {}, -1, -1},               {"cursor B mode", 1, {}, 0, 1},
        {"cursor A mode, Shift", 0, {kRightShift}, 1, 0},
    };
    // Each case puts all four cursors at 0 and hidden, then clicks a quarter of the way into the
    // graph with its keys held. After the release the drag target is back at 16, and only the
    // cursor named by axis and cursor has moved, to PointToCursorPos of the click, and become
    // visible. Left keys pick axis 0 and right keys axis 1, Shift cursor 0 and Ctrl cursor 1; mode
    // 1 alone picks axis 0 cursor 1, and right Shift in mode 0 picks axis 1 cursor 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        v.SetCursorMode(0, false);
        for (int a = 0; a < 2; ++a)
            for (int k = 0; k < 2; ++k) {
                v.SetCursorPos(a, k, 0, false);
                v.SetCursorVisible(a, k, false, false);
            }
        v.SetOperationMode(c.opMode);
        t.h.Composed();  // the hit rectangles of the hidden cursors go
        {
            SideKeys keys(v.GetWidget(), c.keys);
            t.Press(at);
            t.Release(at);
        }
        EXPECT_EQ(v.GetDragTarget(), 16);
        for (int a = 0; a < 2; ++a)
            for (int k = 0; k < 2; ++k) {
                const bool moved = a == c.axis && k == c.cursor;
                const int expected = moved ? v.PointToCursorPos(a, at.x, at.y, 0) : 0;
                EXPECT_EQ(v.GetCursorPos(a, k), expected) << a << k;
                EXPECT_EQ(v.IsCursorVisible(a, k), moved) << a << k;  // a hidden cursor is shown first
            }
    }
    // Trace cursors: a click moves nothing.
    v.SetCursorMode(1, false);
    v.SetOperationMode(0);
    // Only a press is sent; the drag target must already be 16 without a release.
    t.Press(at);
    EXPECT_EQ(v.GetDragTarget(), 16);
}

// The tracker handler answers every band and move with track.rect, so the rectangles set below are
// what the view receives as the dragged rectangles.
TEST(XyInteraction, CommentModeBandsSelectsTracksAndDeletes) {
    XyView2 t;
    ASSERT_TRUE(t.Open());
    CXyView& v = t.V();
    t.h.Composed();
    const CRect g = v.GetPanel(0).graph;
    TrackAnswer track;
    t.Run(32831);  // comment mode
    ASSERT_EQ(v.GetOperationMode(), 4);
    // A band 19 pixels wide makes nothing; 40 wide makes a comment with its edit open.
    track.rect = CRect(g.left + 10, g.top + 10, g.left + 29, g.top + 80);
    t.Press(CPoint(g.left + 10, g.top + 10));
    EXPECT_EQ(v.GetCommentCount(), 0);
    track.rect = CRect(g.left + 10, g.top + 10, g.left + 50, g.top + 30);
    t.Press(CPoint(g.left + 10, g.top + 10));
    ASSERT_EQ(v.GetCommentCount(), 1);
    WaveComment* c = v.GetComment(0);
    EXPECT_EQ(v.GetSelectedComment(), c);
    ASSERT_NE(v.GetCommentEdit(), nullptr);
    // Ctrl+Enter takes the text.
    v.GetCommentEdit()->SetWindowText("note");
    {
        SideKeys ctrl(v.GetWidget(), {kLeftCtrl});
        MSG msg{};
        msg.message = WM_KEYDOWN;
        msg.wParam = VK_RETURN;
        // The Ctrl+Enter key-down is consumed, the edit closes, and the comment then hit-tests as
        // a comment part.
        EXPECT_TRUE(v.PreTranslateMessage(&msg));
    }
    EXPECT_EQ(v.GetCommentEdit(), nullptr);
    EXPECT_EQ(c->text, "note");
    EXPECT_EQ(v.HitTestPart(c->rect.CenterPoint()).part, kXyHitComment);
    // A press on a comment selects it and moves it at once.
    track.rect = c->rect;
    track.rect.OffsetRect(30, 20);
    // The answer is the comment's rectangle moved 30 right and 20 down; after the press the
    // comment must cover exactly it.
    const CRect moved = track.rect;
    t.Press(c->rect.CenterPoint());
    EXPECT_EQ(c->rect, moved);
    // Saves the window surface as a picture for inspection.
    v.GetWindowSurface().copy().save(QString::fromStdString(OutputPath("xy_comment_mode.png")));
    // A context menu over the selected comment keeps it selected and shows the comment popup.
    {
        // The popup handler returns 0, so no menu command runs, while m_lastContextMenu still
        // records which popup was picked.
        const PopupMenuHandler old = SetPopupMenuHandler([](CMenu&, int, int) -> UINT { return 0; });
        CPoint screen = moved.CenterPoint();
        v.ClientToScreen(&screen);
        v.OnContextMenu(&v, screen);
        SetPopupMenuHandler(old);
    }
    // Index 1 records the popup, which over a selected comment must be 10.
    EXPECT_EQ(v.m_lastContextMenu[1], 10);
    EXPECT_EQ(v.GetSelectedComment(), c);
    // A double click on the selected comment opens its edit.
    v.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(moved.CenterPoint().x, moved.CenterPoint().y));
    EXPECT_NE(v.GetCommentEdit(), nullptr);
    // Delete removes it; Esc leaves comment mode.
    v.SendMessage(WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_EQ(v.GetCommentCount(), 0);
    EXPECT_EQ(v.GetSelectedComment(), nullptr);
    v.SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(v.GetOperationMode(), 16);
}

TEST(XyInteraction, TrackersResizeAndEscSwitchesThemOffFirst) {
    XyView2 t;
    ASSERT_TRUE(t.Open());
    CXyView& v = t.V();
    t.h.Composed();
    TrackAnswer track;
    // The Y gauge of type 1 takes the tracked width as its region width.
    v.SetGaugeType(1, 1, true);
    v.m_gaugeGraph = 0;
    // With m_gaugeGraph at 0, command 33718 starts the Y gauge's resize tracker; one press takes
    // the tracked rectangle and ends it, 90 wide storing 90.
    t.Run(33718);
    ASSERT_TRUE(v.IsGaugeResizing());
    const CRect gauge = v.GetPanel(0).yGauge;
    track.rect = CRect(gauge.left, gauge.top, gauge.left + 90, gauge.bottom);
    t.Press(gauge.CenterPoint());
    EXPECT_FALSE(v.IsGaugeResizing());
    EXPECT_EQ(v.m_style.gageRegionWidth, 90);
    // The X gauge of type 3 takes the height of one row.
    v.SetGaugeType(0, 3, true);
    // Command 33717 does the same for the X gauge; a rectangle 24 tall at the gauge's bottom
    // stores 24 as gageMultiHeight in the view's own settings.
    t.Run(33717);
    const CRect xg = v.GetPanel(0).xGauge;
    track.rect = CRect(xg.left, xg.bottom - 24, xg.right, xg.bottom);
    t.Press(CPoint(xg.CenterPoint().x, xg.bottom - 5));
    EXPECT_EQ(v.Own().gageMultiHeight, 24);
    // Type 0: no tracker.
    v.SetGaugeType(0, 0, true);
    EXPECT_FALSE(t.Update(33717).m_enabled.value_or(true));
    // Esc: the tracker goes, the operation mode stays; the next Esc ends the mode.
    v.SetOperationMode(0);
    t.Run(33718);
    ASSERT_TRUE(v.IsGaugeResizing());
    v.SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(v.IsGaugeResizing());
    EXPECT_EQ(v.GetOperationMode(), 0);
    v.SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(v.GetOperationMode(), 16);
}

// The gauge Resize... commands show a hatched tracker with its handles on the gauge: the
// handle the window shows, dragged with the mouse, sizes the gauge, stored at once.
TEST(XyInteraction, GaugeTrackerHandlesLieOnTheGaugeAndDragWithTheMouse) {
    struct Case {
        const char* name;
        int axis;  // 0 the X gauge (its height), 1 the Y gauge (its width)
        UINT command;
        const char* key;
        int by;  // outward: the Y gauge's right edge to the right, the X gauge's top edge up
    } const cases[] = {{"Y gauge", 1, 33718, "GageRegionWidth", 20}, {"X gauge", 0, 33717, "GageRegionHeight", 12}};
    for (const Case& c : cases) {
        // Each case runs on a fresh in-memory profile store; the inner braces end the view, which
        // writes its defaults, before the old store is put back, so neither the stored value nor
        // the defaults reach the earlier store.
        auto oldProfile = SetProfileStore(std::make_unique<CMemoryProfileStore>());
        {
            XyView2 t;
            ASSERT_TRUE(t.Open());
            CXyView& v = t.V();
            v.SetGaugeType(c.axis, 1, true);
            v.m_gaugeGraph = 0;
            t.h.Composed();
            // Paints the window at once, so the client area captured after the command is current.
            v.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            t.Run(c.command);
            ASSERT_TRUE(v.IsGaugeResizing()) << c.name;
            const CRect gauge = c.axis == 1 ? v.GetPanel(0).yGauge : v.GetPanel(0).xGauge;
            const int before = c.axis == 1 ? gauge.Width() : gauge.Height();
            const QImage shown = ShownClientArea(v);
            // DrawnHandle searches the shown picture along the gauge's centre line at its outer
            // edge, the right edge for the Y gauge and the top for the X gauge; a negative x means
            // no handle was found.
            const CPoint drawn = c.axis == 1
                                     ? DrawnHandle(shown, true, gauge.CenterPoint().y, gauge.right, 6)
                                     : DrawnHandle(shown, false, gauge.CenterPoint().x, gauge.top, 6);
            ASSERT_GE(drawn.x, 0) << c.name << ": no handle drawn at the edge";
            EXPECT_TRUE(gauge.PtInRect(drawn)) << c.name << ": the handle lies on the gauge";
            // Drags outward by the case's amount, right for the Y gauge and up (negative y) for
            // the X gauge: a Y gauge 60 wide must then be 80 wide and GageRegionWidth must read 80
            // at once.
            DragOnWindow(v, drawn, c.axis == 1 ? CSize(c.by, 0) : CSize(0, -c.by));
            EXPECT_FALSE(v.IsGaugeResizing()) << c.name;
            const CRect now = c.axis == 1 ? v.GetPanel(0).yGauge : v.GetPanel(0).xGauge;
            EXPECT_EQ(c.axis == 1 ? now.Width() : now.Height(), before + c.by) << c.name;
            EXPECT_EQ(static_cast<int>(GetProfileInt("Xy", c.key, 0)), before + c.by) << c.name;
        }
        SetProfileStore(std::move(oldProfile));
    }
}

// Ctrl plus a double click opens nothing, a plain double click opens the edit, and Enter through
// PreTranslateMessage closes it and writes the text into header 0's title comment.
TEST(XyInteraction, TitleDoubleClickEditsTheHeadersTitle) {
    XyView2 t;
    ASSERT_TRUE(t.Open());
    CXyView& v = t.V();
    t.h.Composed();
    const CRect title = v.m_titleRect;
    ASSERT_FALSE(title.IsRectEmpty());
    ASSERT_EQ(v.HitTestPart(title.CenterPoint()).part, kXyHitTitle);
    // Ctrl alone: nothing.
    {
        SideKeys ctrl(v.GetWidget(), {kLeftCtrl});
        v.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(title.CenterPoint().x, title.CenterPoint().y));
    }
    EXPECT_EQ(v.GetTitleEdit(), nullptr);
    v.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(title.CenterPoint().x, title.CenterPoint().y));
    ASSERT_NE(v.GetTitleEdit(), nullptr);
    v.GetTitleEdit()->SetWindowText("Lissajous");
    MSG msg{};
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_RETURN;
    EXPECT_TRUE(v.PreTranslateMessage(&msg));
    EXPECT_EQ(v.GetTitleEdit(), nullptr);
    EXPECT_EQ(t.h.doc.GetHead(0).GetTitleComment(), "Lissajous");
    // Esc drops an edit.
    t.Run(32972);
    ASSERT_NE(v.GetTitleEdit(), nullptr);
    v.GetTitleEdit()->SetWindowText("dropped");
    msg.wParam = VK_ESCAPE;
    EXPECT_TRUE(v.PreTranslateMessage(&msg));
    EXPECT_EQ(t.h.doc.GetHead(0).GetTitleComment(), "Lissajous");
}

// Scans the remark area top down for the first y whose hit is sub 0 and index 0, the row of graph
// 0; pressing it must flip graph 0's enable and leave a draw log entry with compose 0x1BE and
// transfer 0x13E.
TEST(XyInteraction, RemarkRowsToggleTheirTrace) {
    XyView2 t;
    ASSERT_TRUE(t.Open());
    CXyView& v = t.V();
    t.h.Composed();
    ASSERT_GE(v.GetXyGraphCount(), 1);
    const CRect r = v.GetRemarkRect();
    CPoint row(r.left + 20, r.top + 1);
    XyHitInfo hit = v.HitTestPart(row);
    for (int y = r.top; y < r.bottom && !(hit.sub == 0 && hit.index == 0); ++y) hit = v.HitTestPart(row = CPoint(row.x, y));
    ASSERT_EQ(hit.index, 0);
    const bool shown = v.GetGraphChEnable(0);
    // Cleared so the entry checked is the one the press caused.
    v.m_drawLog.clear();
    t.Press(row);
    EXPECT_EQ(v.GetGraphChEnable(0), !shown);
    ASSERT_FALSE(v.m_drawLog.empty());
    EXPECT_EQ(v.m_drawLog.back().compose, 0x1BE);
    EXPECT_EQ(v.m_drawLog.back().transfer, 0x13E);
}

// The colour dialog handler answers RGB(12, 34, 56), or returns false while cancel is set, which
// must leave the colour unchanged.
TEST(XyInteraction, DisplayCommandsChangeTheirStateAndUpdateStates) {
    XyView2 t;
    ASSERT_TRUE(t.Open());
    CXyView& v = t.V();
    t.h.Composed();
    COLORREF answer = RGB(12, 34, 56);
    bool cancel = false;
    const ColorDialogHandler oldColour = SetColorDialogHandler([&](ColorDialogRequest& r) {
        if (cancel) return false;
        r.colour = answer;
        return true;
    });
    // Colours of the graph area; a cancelled dialog changes nothing.
    t.Run(32871);
    EXPECT_EQ(v.m_style.waveBkgColor, answer);
    cancel = true;
    t.Run(32877);
    EXPECT_NE(v.m_style.gridEmpLineColor, answer);
    cancel = false;
    // The colour schemes.
    t.Run(33809);
    EXPECT_EQ(v.m_style.waveBkgColor, RGB(255, 255, 255));
    EXPECT_EQ(v.m_style.gridDotColor, RGB(0, 0, 0));
    t.Run(33808);
    EXPECT_EQ(v.m_style.waveBkgColor, RGB(0, 0, 0));
    // Cursor line style: type and width only in Custom.
    t.Run(33736);
    // After 33736, items 33739 and 33744 are disabled; after 33737, 33740 and 33745 the style,
    // type and width read 1, 2 and 3, 33740 shows checked and 33739 is enabled again.
    EXPECT_FALSE(t.Update(33739).m_enabled.value_or(true));
    EXPECT_FALSE(t.Update(33744).m_enabled.value_or(true));
    t.Run(33737);
    t.Run(33740);
    t.Run(33745);
    EXPECT_EQ(v.m_style.csrLineStyle, 1);
    EXPECT_EQ(v.m_style.csrLineType, 2);
    EXPECT_EQ(v.m_style.csrLineWidth, 3);
    EXPECT_EQ(t.Update(33740).m_check.value_or(-1), 1);
    EXPECT_TRUE(t.Update(33739).m_enabled.value_or(false));
    // Gauge labels, numbers and units.
    const int info = v.m_style.gageDrawInfo;
    t.Run(33732);
    // 33732 flips the bit of value 2 in gageDrawInfo and keeps the others: 5 becomes 7, 7 becomes
    // 5.
    EXPECT_EQ(v.m_style.gageDrawInfo, info ^ 2);
    t.Run(33714);
    EXPECT_EQ(v.m_style.gageNumStyle, 2);
    // After 33714 sets number style 2, its item shows checked and 33712 unchecked.
    EXPECT_EQ(t.Update(33714).m_check.value_or(-1), 1);
    EXPECT_EQ(t.Update(33712).m_check.value_or(-1), 0);
    // Gauge counts only for the multiple type.
    v.SetGaugeType(1, 1, true);
    // Gauge counts (33470) are disabled for type 1 on axis 1 and enabled for type 3.
    EXPECT_FALSE(t.Update(33470).m_enabled.value_or(true));
    v.SetGaugeType(1, 3, true);
    EXPECT_TRUE(t.Update(33470).m_enabled.value_or(false));
    // The left Y gauge can be taken away and given back.
    ASSERT_FALSE(v.GetPanel(0).yGauge.IsRectEmpty());
    t.Run(32960);
    EXPECT_TRUE(v.GetPanel(0).yGauge.IsRectEmpty());
    t.Run(32960);
    EXPECT_FALSE(v.GetPanel(0).yGauge.IsRectEmpty());
    // Markers toggle their flags.
    t.Run(32968);
    EXPECT_TRUE(v.IsMarkerShown(0));
    EXPECT_EQ(t.Update(32968).m_check.value_or(-1), 1);
    EXPECT_EQ(t.Update(32965).m_check.value_or(-1), 0);
    // The earlier handler is put back for the tests that follow.
    SetColorDialogHandler(oldColour);
}

TEST(XyInteraction, TraceCommandsActOnTheRememberedTrace) {
    XyView2 t;
    ASSERT_TRUE(t.Open());
    CXyView& v = t.V();
    t.h.Composed();
    ASSERT_GE(v.GetXyGraphCount(), 1);
    // Without a target the trace items are disabled and do nothing.
    v.m_targetTrace = -1;
    EXPECT_FALSE(t.Update(33571).m_enabled.value_or(true));
    EXPECT_FALSE(t.Update(33620).m_enabled.value_or(true));
    v.m_drawLog.clear();
    t.Run(33521);
    EXPECT_TRUE(v.m_drawLog.empty());
    v.m_targetTrace = 0;
    XyGraphSetting* g = v.TargetTrace();
    ASSERT_NE(g, nullptr);
    // The colour menu: a new colour redraws, the trace's own colour changes nothing.
    t.Run(33521);
    EXPECT_EQ(g->colour, RGB(255, 0, 0));
    v.m_drawLog.clear();
    // A second 33521 sets the colour the trace already has, so the cleared draw log must stay
    // empty.
    t.Run(33521);
    EXPECT_TRUE(v.m_drawLog.empty());
    // Width, style, graph.
    t.Run(33572);
    EXPECT_EQ(g->width, 3);
    EXPECT_EQ(t.Update(33572).m_check.value_or(-1), 1);
    t.Run(33612);
    EXPECT_EQ(g->style, 2);
    // With a 1 x 2 division, 33555 is enabled and 33556 not; running 33555 moves the trace to
    // position 1 and shows that item checked.
    v.SetGraphDivision(1, 2, true);
    EXPECT_TRUE(t.Update(33555).m_enabled.value_or(false));
    EXPECT_FALSE(t.Update(33556).m_enabled.value_or(true));
    t.Run(33555);
    EXPECT_EQ(g->position, 1);
    EXPECT_EQ(t.Update(33555).m_check.value_or(-1), 1);
}

// m_lastContextMenu records the menu a right click chose: index 1 is a popup of menu 233, index 2
// a position inside it and index 3 a position in that item's submenu; popupName reads a position
// only when it is not negative and returns the item's text, empty when the popup is missing.
TEST(XyInteraction, ContextMenusNarrowToTheirNestedPopups) {
    XyView2 t;
    ASSERT_TRUE(t.Open());
    CXyView& v = t.V();
    t.h.Composed();
    const PopupMenuHandler old = SetPopupMenuHandler([](CMenu&, int, int) -> UINT { return 0; });
    v.SetCursorMode(0, true);
    t.h.Composed();
    const CPoint markerA = v.GetCursorMarkerRect(0, 0, 0).CenterPoint();
    const CPoint lineB = v.GetCursorLineRect(1, 1, 0).CenterPoint();
    // The logo case runs only if (10, 10) hits the logo; otherwise logo is (-1, -1) and skipped.
    const CPoint logo = v.HitTestPart(CPoint(10, 10)).part == kXyHitLogo ? CPoint(10, 10) : CPoint(-1, -1);
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(233));
    auto popupName = [&](int popup, int nested, int second) {
        CMenu* m = menu.GetSubMenu(popup);
        CString name;
        if (m && nested >= 0) {
            m->GetMenuString(static_cast<UINT>(nested), name, MF_BYPOSITION);
            if (second >= 0)
                if (CMenu* n = m->GetSubMenu(nested)) n->GetMenuString(static_cast<UINT>(second), name, MF_BYPOSITION);
        }
        return std::string(name.GetString());
    };
    struct Case {
        const char* name;
        CPoint at;
        int popup;
        const char* nested;
    } cases[] = {
        {"X cursor A marker", markerA, 2, "__ACSR__"},
        {"Y cursor B line", lineB, 7, "__BCSR__"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPoint screen = c.at;
        v.ClientToScreen(&screen);
        v.OnContextMenu(&v, screen);
        EXPECT_EQ(v.m_lastContextMenu[1], c.popup);
        EXPECT_EQ(popupName(v.m_lastContextMenu[1], v.m_lastContextMenu[2], v.m_lastContextMenu[3]), c.nested);
    }
    if (logo.x >= 0) {
        CPoint screen = logo;
        v.ClientToScreen(&screen);
        v.OnContextMenu(&v, screen);
        EXPECT_EQ(popupName(6, v.m_lastContextMenu[2], -1), "__IDLE__");
    }
    // Ctrl over a remark row: the colour menu, and the row's trace is the target.
    const CRect r = v.GetRemarkRect();
    CPoint row;
    for (int y = r.top; y < r.bottom; ++y)
        if (XyHitInfo h = v.HitTestPart(CPoint(r.left + 20, y)); h.sub == 0 && h.index == 0) {
            row = CPoint(r.left + 20, y);
            break;
        }
    {
        SideKeys ctrl(v.GetWidget(), {kLeftCtrl});
        CPoint screen = row;
        v.ClientToScreen(&screen);
        v.OnContextMenu(&v, screen);
    }
    // Index 0 holds 33519 for this menu, and the row's trace, graph 0, becomes the target.
    EXPECT_EQ(v.m_lastContextMenu[0], 33519);
    EXPECT_EQ(v.m_targetTrace, 0);
    SetPopupMenuHandler(old);
}

// The view owns a tab control with 16 sheet tabs, starting at sheet 0. Clicking tab 3 makes sheet
// 3 current and redraws, and 32896's update shows checked; 32894 moves to sheet 1, the tab
// selection follows, and 32896 shows unchecked.
TEST(XyInteraction, SheetTabsAndTheGroupCommandsMakeASheetCurrent) {
    XyView2 t;
    ASSERT_TRUE(t.Open());
    CXyView& v = t.V();
    t.h.Composed();
    CTabCtrl& tabs = v.GetSheetTab();
    ASSERT_TRUE(tabs.IsWindow());
    ASSERT_EQ(tabs.GetItemCount(), 16);
    EXPECT_EQ(tabs.GetCurSel(), 0);
    // The tabs lie below every graph part.
    CRect tabRect;
    tabs.GetWindowRect(&tabRect);
    // The tab's screen rectangle is turned into client coordinates to compare with the panel.
    v.ScreenToClient(&tabRect);
    EXPECT_LE(v.GetPanel(0).xGauge.bottom, tabRect.top);
    // A click on a tab.
    v.m_drawLog.clear();
    EXPECT_TRUE(tabs.ClickTab(3));
    EXPECT_EQ(v.GetCurrentSheet(), 3);
    EXPECT_FALSE(v.m_drawLog.empty());
    EXPECT_EQ(t.Update(32896).m_check.value_or(-1), 1);
    // Waveform Group > S2 moves the tab too.
    t.Run(32894);
    EXPECT_EQ(v.GetCurrentSheet(), 1);
    EXPECT_EQ(tabs.GetCurSel(), 1);
    EXPECT_EQ(t.Update(32896).m_check.value_or(-1), 0);
}

// Saving with X cursor A at 123, moving it to -40 and loading must bring back 123; the file is
// removed first so the load reads what this save wrote. MessageBoxRecorder collects message box
// texts in boxes.texts.
TEST(XyInteraction, TemplatesRoundTripAndCaptureToTheClipboard) {
    XyView2 t;
    ASSERT_TRUE(t.Open());
    CXyView& v = t.V();
    t.h.Composed();
    v.SetCursorMode(0, false);
    v.SetCursorPos(0, 0, 123, false);
    v.SetGraphDivision(2, 2, true);
    const std::string path = OutputPath("xy_template.TPT");
    std::remove(path.c_str());
    MessageBoxRecorder boxes;
    ASSERT_TRUE(v.SaveTemplate(path.c_str()));
    v.SetCursorPos(0, 0, -40, false);
    ASSERT_TRUE(v.LoadTemplate(path.c_str()));
    EXPECT_EQ(v.GetCursorPos(0, 0), 123);
    // A file that is not a template: the reader's message, nothing else changes.
    const std::string junk = WriteFixture("junk.TPT", wavefix::Bytes{'n', 'o', 't'});
    boxes.texts.clear();
    EXPECT_FALSE(v.LoadTemplate(junk.c_str()));
    EXPECT_EQ(v.GetCursorPos(0, 0), 123);
    // Capture with the default settings: a metafile to the clipboard, no failure message.
    boxes.texts.clear();
    t.Run(32959);
    EXPECT_TRUE(boxes.texts.empty()) << (boxes.texts.empty() ? "" : boxes.texts.front());
}

// Destroying the window with the title edit and a comment edit open: both edits go without taking
// their text, the comment list empties and nothing stays selected, and header 0 keeps its title,
// so the typed "not taken" is dropped.
TEST(XyInteraction, DestroyDropsOpenEditsAndTheComments) {
    XyView2 t;
    ASSERT_TRUE(t.Open());
    CXyView& v = t.V();
    t.h.Composed();
    const CString title = t.h.doc.GetHead(0).GetTitleComment();
    t.Run(32972);
    ASSERT_NE(v.GetTitleEdit(), nullptr);
    v.GetTitleEdit()->SetWindowText("not taken");
    // CreateComment leaves the new comment selected, which BeginCommentEdit then opens.
    ASSERT_TRUE(v.CreateComment(20, 20, 80, 40, kCommentFree, 0, 0, 0, 0, 0));
    v.BeginCommentEdit(v.GetSelectedComment());
    ASSERT_NE(v.GetCommentEdit(), nullptr);
    v.DestroyWindow();
    EXPECT_EQ(v.GetTitleEdit(), nullptr);
    EXPECT_EQ(v.GetCommentEdit(), nullptr);
    EXPECT_EQ(v.GetCommentCount(), 0);
    EXPECT_EQ(v.GetSelectedComment(), nullptr);
    EXPECT_EQ(t.h.doc.GetHead(0).GetTitleComment(), title);
}

namespace {
// Records what the view asks of the main frame.
struct DialogHost : IAppHost {
    std::vector<std::string> calls;
    bool HasMainWindow() const override { return true; }
    void ShowToolDlg(int slot, bool show, const POINT*) override {
        calls.push_back("tool " + std::to_string(slot) + (show ? "" : " hide"));
    }
    void ShowChSetDlg(bool, int kind, int number, const POINT*) override {
        calls.push_back("chset " + std::to_string(kind) + " " + std::to_string(number));
    }
    void RefreshToolDialog(ToolDlgRefresh, bool) override { calls.push_back("refresh"); }
};
}  // namespace

// With cursor mode 0 and X gauge type 1, each case clicks a part with one side key held; the host
// calls, refreshes removed, must be exactly the expected call or none. Shift on a cursor marker or
// line asks for tool 7, on a remark row for channel setting 3 0, on the X gauge for channel
// setting 0 with graph 0's X channel; Ctrl on a marker asks for nothing.
TEST(XyInteraction, ModifierClicksOpenTheirToolDialogs) {
    XyView2 t;
    ASSERT_TRUE(t.Open());
    CXyView& v = t.V();
    DialogHost host;
    IAppHost* old = SetAppHost(&host);
    v.SetCursorMode(0, true);
    v.SetGaugeType(0, 1, true);  // earlier tests may have left another type in the profile
    t.h.Composed();
    const CRect r = v.GetRemarkRect();
    CPoint row;
    // The same scan as in the remark test, for the row of graph 0.
    for (int y = r.top; y < r.bottom; ++y)
        if (XyHitInfo h = v.HitTestPart(CPoint(r.left + 20, y)); h.sub == 0 && h.index == 0) {
            row = CPoint(r.left + 20, y);
            break;
        }
    const XyGraphSetting* g = v.XyGraphAt(0);
    ASSERT_NE(g, nullptr);
    struct Case {
        const char* name;
        int cursorMode;
        CPoint at;
        quint32 key;
        std::string call;  // empty: none
    } cases[] = {
        {"Shift on the X cursor A marker", 0, v.GetCursorMarkerRect(0, 0, 0).CenterPoint(), kLeftShift, "tool 7"},
        {"Shift on a cursor line", 0, v.GetCursorLineRect(0, 1, 0).CenterPoint(), kLeftShift, "tool 7"},
        {"Ctrl on a marker with volt cursors", 0, v.GetCursorMarkerRect(0, 0, 0).CenterPoint(), kLeftCtrl, ""},
        {"Shift on a remark row", 0, row, kLeftShift, "chset 3 0"},
        {"Shift on the X gauge", 0, v.GetPanel(0).xGauge.CenterPoint(), kLeftShift,
         "chset 0 " + std::to_string(g->channel[0])},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.calls.clear();
        {
            SideKeys keys(v.GetWidget(), {c.key});
            t.Press(c.at);
            t.Release(c.at);
        }
        const std::vector<std::string> want = c.call.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.call};
        std::vector<std::string> shown;
        for (const std::string& s : host.calls)
            if (s != "refresh") shown.push_back(s);
        EXPECT_EQ(shown, want);
    }
    // The focus retargets the tool dialogs.
    host.calls.clear();
    v.SendMessage(WM_SETFOCUS, 0, 0);
    // Any host call counts here, refreshes included.
    EXPECT_FALSE(host.calls.empty());
    // The earlier host is put back so later tests do not call into this local, which ends with the
    // test.
    SetAppHost(old);
}
