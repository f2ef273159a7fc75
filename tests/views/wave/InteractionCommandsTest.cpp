// The view's commands from menus, tool bars and accelerators: each id changes its piece of
// state, its update handler enables and checks the item, and a choice equal to the current
// value changes nothing.
#include <gtest/gtest.h>

#include <memory>

#include "TrackerDrag.h"
#include "WaveViewHarness.h"
#include "host/AppHost.h"
#include "host/AppSettings.h"
#include "platform/base/CmdUI.h"
#include "platform/base/Profile.h"
#include "platform/ui/CRectTracker.h"

namespace {

using wavetest::ViewHarness;
using wavetest::WriteFixture;

struct CommandView {
    ViewHarness h;
    bool Open(std::uint32_t count = 200000) {
        wavefix::Code1Options o;
        o.usedAnalog = "1100000000000000";
        o.dataCount = count;
        return h.Open(WriteFixture("commands_" + std::to_string(count) + ".mem", wavefix::WriteCode1File(o)), 800, 500);
    }
    void Run(UINT id) { h.view.OnCmdMsg(id, CN_COMMAND, nullptr); }
    CCmdUI Update(UINT id) {
        CCmdUI ui;
        ui.m_nID = id;
        ui.DoUpdate(&h.view, FALSE);
        return ui;
    }
};

}  // namespace

TEST(InteractionCommands, OperationModes) {
    CommandView t;
    ASSERT_TRUE(t.Open());
    CWaveView& v = t.h.view;
    struct Case {
        UINT id;
        int mode, sub;
    } cases[] = {{32826, 0, 0}, {32827, 1, 0}, {32828, 2, 0}, {32829, 3, 0}, {32830, 4, 0}, {32831, 5, 0},
                 {32832, 6, 0}, {32833, 7, 0}, {32834, 5, 0x10000}, {32835, 9, 0}};
    for (const Case& c : cases) {
        v.m_operationMode = 16;
        t.Run(c.id);
        EXPECT_EQ(v.m_operationMode, c.mode) << c.id;
        EXPECT_EQ(v.m_commentSubKind, c.sub) << c.id;
        EXPECT_EQ(t.Update(c.id).m_check.value_or(-1), 1) << c.id;
        t.Run(c.id);  // the same mode again: none
        EXPECT_EQ(v.m_operationMode, 16) << c.id;
    }
    // The text comment while the arrow comment is active ends the comment mode.
    t.Run(32834);
    t.Run(32831);
    EXPECT_EQ(v.m_operationMode, 16);
}

TEST(InteractionCommands, ZoomAndGraphs) {
    CommandView t;
    ASSERT_TRUE(t.Open());
    CWaveView& v = t.h.view;
    const auto& z = v.GetZoomTable();
    v.SetTimeZoom(z.upper, -1, false);
    EXPECT_FALSE(t.Update(33107).m_enabled.value_or(true));  // Zoom In at the maximum
    EXPECT_TRUE(t.Update(33108).m_enabled.value_or(false));
    t.Run(33108);
    EXPECT_EQ(v.GetTimeMag(), z.upper - 1);
    t.Run(33107);
    EXPECT_EQ(v.GetTimeMag(), z.upper);
    t.Run(33128 + z.lower);
    EXPECT_EQ(v.GetTimeMag(), z.lower);
    EXPECT_EQ(t.Update(33128 + z.lower).m_check.value_or(0), 1);
    EXPECT_FALSE(t.Update(33108).m_enabled.value_or(true));

    t.Run(33475);  // 3 Graphs
    EXPECT_EQ(v.GetGraphCount(), 3);
    EXPECT_EQ(t.Update(33475).m_check.value_or(0), 1);
    const auto before = v.m_drawLog.size();
    t.Run(33475);  // already 3: nothing
    EXPECT_EQ(v.m_drawLog.size(), before);

    t.Run(32881 + 3);
    EXPECT_EQ(v.GetVoltMag(), 3);
}

TEST(InteractionCommands, JumpsAndAutoScroll) {
    CommandView t;
    ASSERT_TRUE(t.Open());
    CWaveView& v = t.h.view;
    v.SetTimeZoom(v.GetZoomTable().upper, -1, false);
    t.Run(33764);  // 100%
    EXPECT_TRUE(v.IsSampleOnScreen(static_cast<DWORD>(v.GetSampleCount() - 1), 0, 0));
    t.Run(33760);  // 0%
    EXPECT_EQ(v.GetScrollOrigin(), 0);
    t.Run(33767);
    EXPECT_TRUE(v.m_autoScroll);
    EXPECT_EQ(v.m_autoSpeed, 9);
    v.m_autoScroll = false;
}

TEST(InteractionCommands, TogglesAndChoices) {
    CommandView t;
    ASSERT_TRUE(t.Open());
    CWaveView& v = t.h.view;
    const bool status = t.Update(33406).m_check.value_or(-1) == 1;
    t.Run(33406);
    EXPECT_EQ(t.Update(33406).m_check.value_or(-1), status ? 0 : 1);
    const int grid = t.Update(33844).m_check.value_or(-1);
    t.Run(33844);
    EXPECT_EQ(t.Update(33844).m_check.value_or(-1), 1 - grid);
    t.Run(32838);  // Time notation: trigger time
    EXPECT_EQ(t.Update(32838).m_check.value_or(0), 1);
    t.Run(33713);  // Numeric format: floating point
    EXPECT_EQ(t.Update(33713).m_check.value_or(0), 1);
    const int zoomMode = t.Update(33769).m_check.value_or(-1);
    t.Run(33769);
    EXPECT_EQ(t.Update(33769).m_check.value_or(-1), 1 - zoomMode);
    // Zoom Mode is not offered while the views scroll in step.
    EXPECT_TRUE(t.Update(33769).m_enabled.value_or(false));
    GetAppHost().Settings().bScrollSyncMode = true;
    EXPECT_FALSE(t.Update(33769).m_enabled.value_or(true));
    GetAppHost().Settings().bScrollSyncMode = false;
    t.Run(32954);  // Gauge type none: the gauge channel items are disabled
    EXPECT_EQ(t.Update(32954).m_check.value_or(0), 1);
    EXPECT_FALSE(t.Update(33731).m_enabled.value_or(true));
    // Cursor A: shown, then Between AB Cursor with only A shown runs to the file's end.
    v.SetTimeCursor(0, 1000, false);
    t.Run(32962);
    EXPECT_EQ(t.Update(32962).m_check.value_or(0), 1);
    t.Run(33751);
    EXPECT_EQ(v.Marks().dataStart, 1000);
    EXPECT_EQ(v.Marks().dataEnd, v.GetSampleCount() - 1);
    EXPECT_TRUE(t.Update(33753).m_enabled.value_or(false));
    t.Run(33753);
    EXPECT_EQ(v.Marks().dataStart, 0);
    EXPECT_FALSE(t.Update(33753).m_enabled.value_or(true));
}

TEST(InteractionCommands, ChannelPopupActsOnTheContextChannel) {
    CommandView t;
    ASSERT_TRUE(t.Open());
    CWaveView& v = t.h.view;
    const int sheet = v.GetCurrentSheet();
    // Out of range: nothing, and the items are disabled.
    v.m_contextChannel[0] = kAnaKind;
    v.m_contextChannel[1] = 99;
    EXPECT_FALSE(t.Update(33575).m_enabled.value_or(true));
    t.Run(33575);
    v.m_contextChannel[1] = 0;
    DisplayItem* it = v.GetItem(kAnaKind, sheet, 0);
    const BYTE shown = it->shown;
    t.Run(33575);
    EXPECT_NE(it->shown, shown);
    t.Run(33572);  // Line Width 3
    EXPECT_EQ(it->width, 3);
    EXPECT_EQ(t.Update(33572).m_check.value_or(0), 1);
    t.Run(33474);  // 2 graphs, then Graph 2
    t.Run(33555);
    EXPECT_EQ(it->graph, 1);
    EXPECT_EQ(t.Update(33555).m_check.value_or(0), 1);
    t.Run(33554 + 5);  // past the graph count: nothing
    EXPECT_EQ(it->graph, 1);
}

TEST(InteractionCommands, LogicPositionTableStaysInside) {
    struct Case {
        int i, p, percent;
    } cases[] = {{0, 1, 0}, {0, 17, 95}, {16, 17, 0}, {3, 4, 5}, {0, 18, -1}, {0, 0, -1}, {15, 16, 5}};
    for (const Case& c : cases) EXPECT_EQ(CWaveView::LogicPositionPercent(c.i, c.p), c.percent) << c.i << " " << c.p;
}

TEST(InteractionCommands, TimeAxisResizeTracker) {
    CommandView t;
    ASSERT_TRUE(t.Open());
    CWaveView& v = t.h.view;
    const CRect axis = v.Layout().timeAxis;
    if (axis.IsRectEmpty()) GTEST_SKIP() << "no time axis";
    CRect answer;
    TrackerHandler old = SetTrackerHandler([&](const TrackRequest&, CRect& out) {
        out = answer;
        return true;
    });
    t.Run(33494);
    ASSERT_TRUE(v.m_resize[2].shown);
    t.h.view.GetWindowSurface();  // drawn on the window
    t.h.Grab();
    v.ShowResizeTracker(2);
    v.GetWindowSurface().copy().save(QString::fromStdString(wavetest::OutputPath("wave_resize_tracker.png")));
    // A press elsewhere only hides it.
    const int mode = v.GetDragMode();
    v.OnLButtonDown(0, v.Layout().graph[0].CenterPoint());
    EXPECT_FALSE(v.m_resize[2].shown);
    EXPECT_EQ(v.GetDragMode(), mode);
    // The same height keeps it shown; a new height is stored and hides it.
    t.Run(33494);
    const int height = v.m_style.timeHeight;
    answer = CRect(axis.left, axis.top, axis.right, axis.top + height);
    v.OnLButtonDown(0, CPoint(axis.left + 5, axis.CenterPoint().y));
    EXPECT_TRUE(v.m_resize[2].shown);
    answer = CRect(axis.left, axis.top, axis.right, axis.top + height + 12);
    v.OnLButtonDown(0, CPoint(axis.left + 5, axis.CenterPoint().y));
    EXPECT_FALSE(v.m_resize[2].shown);
    EXPECT_EQ(v.m_style.timeHeight, height + 12);
    // Esc hides a tracker first, then clears the mode.
    v.m_operationMode = 6;
    t.Run(33494);
    v.OnKeyDown(VK_ESCAPE, 1, 0);
    EXPECT_FALSE(v.m_resize[2].shown);
    EXPECT_EQ(v.m_operationMode, 6);
    v.OnKeyDown(VK_ESCAPE, 1, 0);
    EXPECT_EQ(v.m_operationMode, 16);
    SetTrackerHandler(old);
}

// Each Resize... command shows its part's tracker with the handles on the part: the handle the
// window shows, dragged with the mouse, gives the part its new size, which is laid out, drawn
// and written to the profile at once.
TEST(ResizeTrackers, EachDrawnHandleDragsItsPartWithTheMouse) {
    struct Case {
        const char* name;
        UINT command;
        int which;
        const char* key;
        bool width;    // the part's width changes (else its height)
        bool lowEdge;  // the handle of the left (or top) edge, else the right (or bottom) one
        int by;        // the drag, outward from the part
    } const cases[] = {
        {"remark list", 33078, 0, "RemarkRegionWidth", true, true, 30},
        {"CH-marker strip", 33510, 1, "ChMarkerRegionWidth", true, false, 20},
        {"time-axis strip", 33494, 2, "TimeHeight", false, false, 10},
        {"gauge strip", 33715, 3, "GageRegionWidth", true, false, 24},
        {"title", 33716, 4, "TitleHeight", false, false, 8},
    };
    for (const Case& c : cases) {
        SetProfileStore(std::make_unique<CMemoryProfileStore>());
        CommandView t;
        ASSERT_TRUE(t.Open()) << c.name;
        CWaveView& v = t.h.view;
        v.m_style.gageType = 1;
        v.RecalcLayout(true, true);
        t.h.Grab();
        t.Run(c.command);
        ASSERT_TRUE(v.m_resize[c.which].shown) << c.name;
        const CRect part = v.ResizeTrackerRect(c.which);
        const int before = c.width ? part.Width() : part.Height();
        const QImage shown = t.h.Shown();
        // The tracker is drawn on the window in client coordinates, where the press comes.
        const int handle = v.m_resize[c.which].tracker.m_nHandleSize;
        const int edge = c.width ? (c.lowEdge ? part.left : part.right) : (c.lowEdge ? part.top : part.bottom);
        const int across = c.width ? part.CenterPoint().y : part.CenterPoint().x;
        const CPoint press = DrawnHandle(shown, c.width, across, edge, handle);
        ASSERT_GE(press.x, 0) << c.name << ": no handle drawn at the edge";
        EXPECT_TRUE(part.PtInRect(press)) << c.name << ": the handle lies on the part";
        const int sign = c.lowEdge ? -1 : 1;
        DragOnWindow(v, press, c.width ? CSize(sign * c.by, 0) : CSize(0, sign * c.by));
        EXPECT_FALSE(v.m_resize[c.which].shown) << c.name;
        const CRect now = v.ResizeTrackerRect(c.which);
        EXPECT_EQ(c.width ? now.Width() : now.Height(), before + c.by) << c.name;
        EXPECT_EQ(GetProfileInt("Wave", c.key, -1), before + c.by) << c.name;
        // Drawn at once: a full repaint changes nothing on the window.
        const QImage after = t.h.Shown();
        t.h.Grab();
        EXPECT_TRUE(after == t.h.Shown()) << c.name;
    }
}
