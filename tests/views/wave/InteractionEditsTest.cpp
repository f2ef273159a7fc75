// The time-axis view's in-place edits (title, time-axis label, gauge scale values), the
// remark list's scroll buttons, clicks and drags on CH markers, logic and pulse channel
// drags, what cursor moves tell the logging views, and the tool-tip texts of the parts
// other than the graph body. Key state, pointer warping and timers are the test's own.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "WaveViewHarness.h"
#include "common/NumberFormat.h"
#include "common/controls/CTabCtrlEx.h"
#include "document/ui/DocViewHints.h"
#include "header/WaveHeadInfo.h"
#include "host/AppHost.h"
#include "platform/base/Profile.h"
#include "platform/ui/CEdit.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/CRectTracker.h"
#include "platform/ui/CScrollBar.h"
#include "platform/ui/ModalHooks.h"
#include "platform/ui/MouseCursor.h"
#include "platform/ui/Pointer.h"
#include "platform/ui/UiTestSupport.h"
#include "views/base/WaveComment.h"
#include "views/wave/MarkerGeometry.h"

namespace {

using wavetest::ViewHarness;
using wavetest::WriteFixture;

std::set<int> g_keys;
short TestKeyState(int vk) { return g_keys.count(vk) ? static_cast<short>(0x8000) : 0; }
std::uint64_t TestTick() { return 1000; }

struct View {
    ViewHarness h;
    View() {
        g_keys.clear();
        CWaveView::s_keyState = &TestKeyState;
        CWaveView::s_tickCount = &TestTick;
    }
    ~View() {
        CWaveView::s_keyState = &GetKeyState;
        g_keys.clear();
    }
    bool Open(const std::string& name, wavefix::Code1Options o, int width = 800, int height = 500) {
        return h.Open(WriteFixture(name, wavefix::WriteCode1File(o)), width, height);
    }
    CWaveView& v() { return h.view; }
    CRect G(int g = 0) { return h.view.Layout().graph[static_cast<std::size_t>(g)]; }
    BOOL Key(UINT vk) {
        MSG msg{};
        msg.message = WM_KEYDOWN;
        msg.wParam = vk;
        return h.view.PreTranslateMessage(&msg);
    }
};

wavefix::Code1Options TwoChannels(std::uint32_t count = 20000) {
    wavefix::Code1Options o;
    o.usedAnalog = "1100000000000000";
    o.dataCount = count;
    return o;
}

struct RecordingHost : IAppHost {
    struct ChSet {
        int kind, number;
    };
    std::vector<ChSet> chSet;
    void ShowChSetDlg(bool, int rowKind, int number, const POINT*) override { chSet.push_back({rowKind, number}); }
};

// The hints the document hands its views.
struct HintSpy : CView {
    std::vector<LPARAM> hints;
    void OnUpdate(CView*, LPARAM hint, CObject*) override { hints.push_back(hint); }
};

}  // namespace

TEST(InPlaceEdits, TitleWritesThroughOnEnterAndOnResizeEscDrops) {
    View t;
    ASSERT_TRUE(t.Open("edits_title.mem", TwoChannels()));
    CWaveView& v = t.v();
    const CRect title = v.Layout().titleRect;
    ASSERT_FALSE(title.IsRectEmpty());
    const auto open = [&](const char* text) {
        v.OnLButtonDblClk(0, title.CenterPoint());
        ASSERT_NE(v.GetTitleEdit(), nullptr);
        v.GetTitleEdit()->SetWindowText(text);
    };
    open("Typed title");
    EXPECT_TRUE(t.Key(VK_RETURN));
    EXPECT_EQ(v.GetTitleEdit(), nullptr);
    EXPECT_EQ(t.h.doc.GetHead(0).GetTitleComment(), CString("Typed title"));
    EXPECT_EQ(v.m_caption.Find("<Typed title> "), 0) << v.m_caption.GetString();
    CWaveView::HitInfo hit;
    v.HitTestPart(title.CenterPoint(), &hit);
    EXPECT_EQ(v.GetToolTipText(hit), CString("Typed title"));

    open("Dropped");
    EXPECT_TRUE(t.Key(VK_ESCAPE));
    EXPECT_EQ(v.GetTitleEdit(), nullptr);
    EXPECT_EQ(t.h.doc.GetHead(0).GetTitleComment(), CString("Typed title"));

    // A resize takes the open edit's text and hides a shown resize tracker.
    open("Resized");
    v.ShowResizeTracker(2);
    ASSERT_TRUE(v.m_resize[2].shown);
    CRect client;
    v.GetClientRect(&client);
    v.SendMessage(WM_SIZE, 0, MAKELPARAM(client.Width(), client.Height()));
    EXPECT_EQ(v.GetTitleEdit(), nullptr);
    EXPECT_EQ(t.h.doc.GetHead(0).GetTitleComment(), CString("Resized"));
    EXPECT_FALSE(v.m_resize[2].shown);
}

TEST(InPlaceEdits, TimeAxisLabelOpensOnlyOnTheTypeTwoLabelAndAPressConfirms) {
    View t;
    ASSERT_TRUE(t.Open("edits_label.mem", TwoChannels()));
    CWaveView& v = t.v();
    const CRect axis = v.Layout().timeAxis;
    ASSERT_FALSE(axis.IsRectEmpty());
    const CPoint middle(t.G().CenterPoint().x, axis.CenterPoint().y);
    // Type 1 (labels at the grid lines): no label edit.
    v.m_style.timeType = 1;
    t.h.Composed();
    v.OnLButtonDblClk(0, middle);
    EXPECT_EQ(v.GetTimeAxisLabelEdit(), nullptr);

    v.m_style.timeType = 2;
    v.UpdateTimeLabelFlag(false);
    t.h.Composed();
    CWaveView::HitInfo hit;
    ASSERT_EQ(v.HitTestPart(middle, &hit), 4);
    ASSERT_EQ(hit.sub, 0);
    v.OnLButtonDblClk(0, middle);
    ASSERT_NE(v.GetTimeAxisLabelEdit(), nullptr);
    v.GetTimeAxisLabelEdit()->SetWindowText("Elapsed");
    // The press that confirms the edit does nothing else: no pan starts.
    ASSERT_TRUE(v.IsTimeScrollActive());
    v.OnLButtonDown(0, t.G().CenterPoint());
    EXPECT_EQ(v.GetTimeAxisLabelEdit(), nullptr);
    EXPECT_EQ(v.GetDragMode(), 16);
    EXPECT_EQ(t.h.doc.GetHead(0).GetTimeAxisLabel(), CString("Elapsed"));
    // Esc drops the text.
    v.OnLButtonDblClk(0, middle);
    ASSERT_NE(v.GetTimeAxisLabelEdit(), nullptr);
    v.GetTimeAxisLabelEdit()->SetWindowText("Other");
    EXPECT_TRUE(t.Key(VK_ESCAPE));
    EXPECT_EQ(v.GetTimeAxisLabelEdit(), nullptr);
    EXPECT_EQ(t.h.doc.GetHead(0).GetTimeAxisLabel(), CString("Elapsed"));
}

TEST(InPlaceEdits, GaugeScaleValueEditsTheUpperAndLowerEnds) {
    View t;
    ASSERT_TRUE(t.Open("edits_scale.mem", TwoChannels()));
    CWaveView& v = t.v();
    v.m_style.gageType = 1;
    v.CalcGaugeWidth(false);
    v.RecalcLayout(true, false);
    t.h.Composed();
    const CRect gauge = v.Layout().gauge[0], graph = t.G();
    ASSERT_FALSE(gauge.IsRectEmpty());
    const int key = v.m_gaugeKeys[0][0];
    ASSERT_GE(key, 0);
    const int index = v.FindAnaItem(0, key & 0xFFFF);
    DisplayItem* it = v.GetItem(kAnaKind, v.GetCurrentSheet(), index);
    ASSERT_NE(it, nullptr);
    const int p = v.Layout().divisionHeight;
    const CPoint top(gauge.CenterPoint().x, graph.top + p / 2), bottom(gauge.CenterPoint().x, graph.bottom - p / 2);

    // A channel in the magnification mode has no end values to edit.
    it->scaleMode = 0;
    v.OnLButtonDblClk(0, top);
    EXPECT_EQ(v.GetValueEdit(), nullptr);

    struct Case {
        const char* name;
        bool upperEnd;
        const char* typed;
        double upper, lower;  // afterwards
    } cases[] = {
        {"upper end lowered", true, "4", 4.0, -10.0},
        {"lower end above the upper: the two swap", false, "20", 20.0, 10.0},
        {"an end equal to the other: no span, nothing changes", true, "-10", 10.0, -10.0},
    };
    for (const Case& c : cases) {
        it->scaleMode = 1;
        it->upper = 10.0;
        it->lower = -10.0;
        const double magnification = it->magnification;
        v.OnLButtonDblClk(0, c.upperEnd ? top : bottom);
        ASSERT_NE(v.GetValueEdit(), nullptr) << c.name;
        EXPECT_EQ(v.GetValueEdit()->GetWindowText(), FormatSiFixed(c.upperEnd ? 10.0 : -10.0, false, true, 6)) << c.name;
        v.GetValueEdit()->SetWindowText(c.typed);
        EXPECT_TRUE(t.Key(VK_RETURN)) << c.name;
        EXPECT_EQ(v.GetValueEdit(), nullptr) << c.name;
        EXPECT_DOUBLE_EQ(it->upper, c.upper) << c.name;
        EXPECT_DOUBLE_EQ(it->lower, c.lower) << c.name;
        if (c.upper == 10.0 && c.lower == -10.0) { EXPECT_EQ(it->magnification, magnification) << c.name; }
    }
    // A press elsewhere applies the open edit too, and does nothing else.
    it->upper = 10.0, it->lower = -10.0;
    v.OnLButtonDblClk(0, top);
    ASSERT_NE(v.GetValueEdit(), nullptr);
    v.GetValueEdit()->SetWindowText("2");
    v.OnLButtonDown(0, graph.CenterPoint());
    EXPECT_EQ(v.GetValueEdit(), nullptr);
    EXPECT_DOUBLE_EQ(it->upper, 2.0);
    EXPECT_EQ(v.GetDragMode(), 16);
}

TEST(RemarkList, ScrollButtonsStepAtOnceThenRepeatOnTheTimer) {
    View t;
    wavefix::Code1Options o = TwoChannels();
    o.usedAnalog = "1111111111111111";
    ASSERT_TRUE(t.Open("remark_scroll.mem", o, 800, 240));
    CWaveView& v = t.v();
    const CRect r = v.Layout().remarkRect;
    ASSERT_TRUE(v.Layout().remarkOverflow) << "the fixture's channels must not fit";
    const CPoint down(r.left + 20, r.bottom - 3), up(r.left + 20, r.top + 3);
    CWaveView::HitInfo hit;
    ASSERT_EQ(v.HitTestPart(down, &hit), 9);
    ASSERT_EQ(hit.sub, 2);
    v.OnLButtonDown(0, down);
    EXPECT_EQ(v.Layout().remarkScroll, 1);
    v.OnTimer(1004);
    v.OnTimer(1004);
    EXPECT_EQ(v.Layout().remarkScroll, 3);
    v.OnLButtonUp(0, down);
    v.OnTimer(1004);  // released: no more rows
    EXPECT_EQ(v.Layout().remarkScroll, 3);
    // A relayout keeps the first row.
    v.RecalcLayout(true, false);
    EXPECT_EQ(v.Layout().remarkScroll, 3);
    // Shift steps a page, Ctrl goes to the end.
    g_keys = {VK_SHIFT};
    v.OnLButtonDown(0, up);
    v.OnLButtonUp(0, up);
    EXPECT_EQ(v.Layout().remarkScroll, std::max(0, 3 - v.Layout().remarkLines));
    g_keys = {VK_CONTROL};
    v.OnLButtonDown(0, down);
    v.OnLButtonUp(0, down);
    EXPECT_EQ(v.Layout().remarkScroll, v.Layout().remarkScrollMax);
}

TEST(ChMarkers, HitsClicksAndTheirTooltip) {
    View t;
    ASSERT_TRUE(t.Open("chmarker_clicks.mem", TwoChannels()));
    CWaveView& v = t.v();
    RecordingHost host;
    IAppHost* old = SetAppHost(&host);
    const CRect column = v.Layout().chMarker[0];
    ASSERT_FALSE(column.IsRectEmpty());
    // Two analog boxes overlapping: the later item wins; a logic box below.
    const CRect a0(column.left, column.top + 20, column.right, column.top + 40);
    const CRect a1(column.left, column.top + 30, column.right, column.top + 50);
    const CRect l0(column.left, column.top + 80, column.right, column.top + 100);
    v.m_chMarkerHits = {{kAnaKind, 0, a0}, {kAnaKind, 1, a1}, {kLogKind, 0, l0}};
    struct Case {
        CPoint pt;
        int sub, index;
    } hits[] = {
        {CPoint(a0.left + 2, a0.top + 2), 0, 0},
        {CPoint(a1.left + 2, a1.top + 2), 0, 1},
        {CPoint(l0.left + 2, l0.top + 2), 1, 0},
        {CPoint(column.left + 2, column.top + 60), -1, -1},
    };
    for (const Case& c : hits) {
        CWaveView::HitInfo hit;
        EXPECT_EQ(v.HitTestPart(c.pt, &hit), 1);
        EXPECT_EQ(hit.sub, c.sub) << c.pt.y;
        EXPECT_EQ(hit.index, c.index) << c.pt.y;
    }
    CWaveView::HitInfo hit;
    v.HitTestPart(CPoint(a1.left + 2, a1.top + 12), &hit);
    const CString tip = v.GetToolTipText(hit);
    CString name = t.h.doc.GetHead(0).GetChannelName(0, static_cast<int>(v.GetItem(kAnaKind, v.GetCurrentSheet(), 1)->channel), 0);
    name.Trim();
    EXPECT_EQ(tip.Find(name), 0) << tip.GetString();

    // Shift: the Waveform Control dialog on the channel's page; Ctrl: a drag; plain: nothing.
    const CPoint on(a0.left + 2, a0.top + 2);
    g_keys = {VK_SHIFT};
    v.OnLButtonDown(0, on);
    ASSERT_EQ(host.chSet.size(), 1u);
    EXPECT_EQ(host.chSet[0].kind, kAnaKind);
    EXPECT_EQ(host.chSet[0].number, static_cast<int>(v.GetItem(kAnaKind, v.GetCurrentSheet(), 0)->channel));
    g_keys.clear();
    v.OnLButtonDown(0, on);
    EXPECT_EQ(v.GetDragMode(), 16);
    g_keys = {VK_CONTROL, VK_SHIFT};  // graph only, with one graph: nothing
    v.OnLButtonDown(0, on);
    EXPECT_EQ(v.GetDragMode(), 16);
    g_keys = {VK_CONTROL};
    v.OnLButtonDown(0, on);
    EXPECT_EQ(v.GetDragMode(), 11);
    EXPECT_EQ(v.m_channelDrag.kind, 0);
    g_keys.clear();
    v.OnLButtonUp(0, on);
    EXPECT_EQ(v.GetDragMode(), 16);
    SetAppHost(old);
}

TEST(ChannelDrags, LogicPositionsPulseKindAndSixtiethSteps) {
    View t;
    ASSERT_TRUE(t.Open("channel_drags.mem", TwoChannels()));
    CWaveView& v = t.v();
    const CRect g = t.G();
    // Logic: the row under the point (row layout), or the per-cent height above the graph's
    // bottom, 0..95 (percentage layout).
    ASSERT_GT(v.GetLogItemCount(), 0);
    const int rows = std::max(1, v.GetLogicPositionCountFor(v.GetLogicHeight(), v.GetGraphCount()));
    const auto expected = [&](int y) {
        if (v.IsLogicPercentLayout()) return std::clamp((g.bottom - y) * 100 / g.Height(), 0, 95);
        return std::clamp((y - g.top) / std::max(1, g.Height() / rows), 0, rows - 1);
    };
    const int before = v.GetLogicPosAt(0);
    const int gaugeMode = v.m_gaugeMode;
    ASSERT_TRUE(v.BeginChannelDrag(kLogKind, 0, 3, g.CenterPoint()));
    EXPECT_EQ(v.m_channelDrag.kind, 1);
    EXPECT_EQ(v.m_gaugeMode, 2);  // only the dragged channel's gauge while it moves
    const int lowQuarter = g.bottom - g.Height() / 4;
    for (int y : {lowQuarter, static_cast<int>(g.top) - 5, static_cast<int>(g.bottom) + 1}) {
        v.OnMouseMove(MK_LBUTTON, CPoint(g.CenterPoint().x, y));
        EXPECT_EQ(v.GetLogicPosAt(0), expected(y)) << y;
    }
    v.OnMouseMove(MK_LBUTTON, CPoint(g.CenterPoint().x, -40));  // outside: back where it began
    EXPECT_EQ(v.GetLogicPosAt(0), before);
    v.OnMouseMove(MK_LBUTTON, CPoint(g.CenterPoint().x, lowQuarter));
    v.OnLButtonUp(0, CPoint(g.CenterPoint().x, lowQuarter));
    EXPECT_EQ(v.GetLogicPosAt(0), expected(lowQuarter));
    EXPECT_EQ(v.m_channelDrag.kind, -1);
    EXPECT_EQ(v.m_gaugeMode, gaugeMode);

    // Analog with the vertical division flag: steps of 1/60; the pointer is put onto the zero
    // line first, so a first move at the press point does not move the channel.
    POINT warpedTo{};
    PointerWarpHandler oldWarp = SetPointerWarpHandler([&](POINT p) {
        warpedTo = p;
        return true;
    });
    v.m_verticalMode = 1;
    DisplayItem* it = v.GetItem(kAnaKind, v.GetCurrentSheet(), 0);
    it->offset = 0.2;
    it->graph = 0;
    const CPoint press(g.left + 40, g.top + 10);
    ASSERT_TRUE(v.BeginChannelDrag(kAnaKind, 0, 3, press));
    CPoint zero(warpedTo.x, warpedTo.y);
    v.ScreenToClient(&zero);
    EXPECT_NEAR(zero.y, g.CenterPoint().y - 0.2 * g.Height() / 2, 1.0);
    v.OnMouseMove(MK_LBUTTON, zero);
    EXPECT_NEAR(it->offset, 0.2, 1.0 / 60);
    v.OnMouseMove(MK_LBUTTON, CPoint(zero.x, zero.y - g.Height() / 7));
    EXPECT_NEAR(it->offset * 60.0, std::round(it->offset * 60.0), 1e-9);
    EXPECT_GT(it->offset, 0.2);
    v.OnLButtonUp(0, CPoint(zero.x, zero.y - g.Height() / 7));
    v.m_verticalMode = 0;
    SetPointerWarpHandler(oldWarp);

    // A pulse drag keeps the pulse kind (2) for the drawing code.
    if (v.GetPlsItemCount() > 0) {
        ASSERT_TRUE(v.BeginChannelDrag(kPlsKind, 0, 3, press));
        EXPECT_EQ(v.m_channelDrag.kind, 2);
        v.OnLButtonUp(0, press);
    }
}

// While a marker is dragged only it is drawn; once the button is up, the window shows every
// channel's marker again, where a full redraw puts it.
TEST(ChannelDrags, TheOtherMarkersShowAgainWhenTheDragEnds) {
    wavefix::Code1Options o = TwoChannels();
    o.usedAnalog = "1110000000000000";
    View t;
    ASSERT_TRUE(t.Open("marker_drag_others.mem", o));
    CWaveView& v = t.v();
    PointerWarpHandler oldWarp = SetPointerWarpHandler([](POINT) { return false; });
    // Three markers well apart: the channels' traces at different heights.
    const double offsets[3] = {0.6, 0.0, -0.6};
    ASSERT_EQ(v.GetAnaItemCount(), 3);
    for (int i = 0; i < 3; ++i) v.GetItem(kAnaKind, v.GetCurrentSheet(), i)->offset = offsets[i];
    v.UpdateView(8);  // the channels' scales follow the offsets
    t.h.Grab();
    std::map<int, CRect> boxes;
    for (const auto& hit : v.m_chMarkerHits)
        if (hit.kind == kAnaKind) boxes[hit.index] = hit.box;
    ASSERT_EQ(boxes.size(), 3u);
    // The image lies one pixel into the client area.
    auto shown = [](const QImage& window, CRect box) {
        box.OffsetRect(1, 1);
        return window.copy(box.left, box.top, box.Width(), box.Height());
    };
    const QImage before = t.h.Shown();
    const QColor background = before.pixelColor(boxes[1].left - 3, boxes[1].CenterPoint().y);
    for (int i : {1, 2}) {
        const QImage box = shown(before, boxes[i]);
        int filled = 0;
        for (int y = 0; y < box.height(); ++y)
            for (int x = 0; x < box.width(); ++x) filled += box.pixelColor(x, y) != background;
        ASSERT_GT(filled, box.width() * box.height() / 3) << "marker " << i << " is drawn";
    }
    // Ctrl+drag channel 0's marker a little up, away from the others, and release.
    const CPoint press = boxes[0].CenterPoint();
    g_keys = {VK_CONTROL};
    v.OnLButtonDown(MK_LBUTTON | MK_CONTROL, press);
    ASSERT_EQ(v.GetDragMode(), 11);
    g_keys.clear();
    const CPoint to(press.x, press.y - 15);
    v.OnMouseMove(MK_LBUTTON, to);
    v.OnLButtonUp(0, to);
    EXPECT_EQ(v.GetDragMode(), 16);
    EXPECT_NE(v.GetItem(kAnaKind, v.GetCurrentSheet(), 0)->offset, offsets[0]);
    const QImage after = t.h.Shown();
    for (int i : {1, 2})
        EXPECT_TRUE(shown(after, boxes[i]) == shown(before, boxes[i])) << "marker " << i << " after the drag";
    after.save(QString::fromStdString(wavetest::OutputPath("marker_drag_after.png")));
    // What the window shows is what a full redraw shows.
    t.h.Grab();
    const QImage full = t.h.Shown();
    for (int i : {1, 2}) EXPECT_TRUE(shown(after, boxes[i]) == shown(full, boxes[i])) << "marker " << i;
    SetPointerWarpHandler(oldWarp);
}

TEST(LoggingViews, FollowTimeCursorAndSectionMovesNotVoltCursors) {
    View t;
    ASSERT_TRUE(t.Open("logging_follow.mem", TwoChannels()));
    CWaveView& v = t.v();
    HintSpy spy;
    spy.AttachDocument(&t.h.doc);
    const CPoint p = t.G().CenterPoint();
    struct Case {
        const char* name;
        std::set<int> keys;
        int mode;
        LPARAM hint;  // 0: none expected
    } cases[] = {
        {"left Ctrl moves cursor B", {VK_LCONTROL}, 16, kHintFollowCursor + 1},
        {"right Shift moves the section start", {VK_RSHIFT}, 16, kHintFollowCursorsAB},
        {"Shift in mode 0 moves volt cursor A", {VK_SHIFT}, 0, 0},
    };
    int dx = 0;
    for (const Case& c : cases) {
        spy.hints.clear();
        v.m_operationMode = c.mode;
        g_keys = c.keys;
        dx += 13;
        v.OnLButtonDown(0, CPoint(p.x + dx, p.y + dx));
        g_keys.clear();
        v.OnMouseMove(MK_LBUTTON, CPoint(p.x + dx + 7, p.y + dx + 9));
        v.OnLButtonUp(0, CPoint(p.x + dx + 7, p.y + dx + 9));
        if (c.hint) {
            EXPECT_NE(std::find(spy.hints.begin(), spy.hints.end(), c.hint), spy.hints.end()) << c.name;
        } else {
            for (LPARAM h : spy.hints)
                EXPECT_FALSE(h >= kHintFollowCursor && h < kHintFollowCursorsAB + 16) << c.name << " " << h;
        }
    }
    v.m_operationMode = 16;
    spy.AttachDocument(nullptr);
}

TEST(ToolTips, VoltCursorGaugeRemarkAndCombinedFileList) {
    View t;
    ASSERT_TRUE(t.Open("tooltips_parts.mem", TwoChannels()));
    CWaveView& v = t.v();
    CLmtrDoc& doc = t.h.doc;
    const CWaveHeadInfo& head = doc.GetHead(0);
    const DisplayItem* first = v.GetItem(kAnaKind, v.GetCurrentSheet(), 0);
    CString name0 = head.GetChannelName(0, static_cast<int>(first->channel), 0);
    name0.Trim();

    // The volt cursor's marker: "CursorA : " and its channel's line.
    v.SetVoltCursorCh(0, first->channel);
    CWaveView::HitInfo volt;
    volt.kind = 3, volt.sub = 7, volt.index = 0, volt.graph = 0;
    const CString vt = v.GetToolTipText(volt);
    EXPECT_EQ(vt.Find("CursorA :  " + name0 + " : "), 0) << vt.GetString();
    EXPECT_NE(vt.Find(" ["), -1) << vt.GetString();

    // A remark row: the row channel's text; a row past the last channel: nothing.
    CWaveView::HitInfo row;
    row.kind = 9, row.sub = 0, row.index = 0;
    EXPECT_EQ(v.GetToolTipText(row).Find(name0), 0);
    row.index = 500;
    EXPECT_TRUE(v.GetToolTipText(row).IsEmpty());

    // A gauge column without a channel: nothing.
    CWaveView::HitInfo gauge;
    gauge.kind = 5, gauge.index = 0, gauge.graph = 15;
    v.m_gaugeKeys[0][15] = -1;
    EXPECT_TRUE(v.GetToolTipText(gauge).IsEmpty());
    v.m_gaugeKeys[0][15] = static_cast<int>(first->channel);
    EXPECT_EQ(v.GetToolTipText(gauge).Find(name0), 0);

    // The corner box of a combined document: its member files numbered from 1.
    doc.m_bCombined = 1;
    doc.m_memberPaths = {"/data/first.mem", "/data/second.mem"};
    CWaveView::HitInfo corner;
    corner.kind = 14;
    EXPECT_EQ(v.GetToolTipText(corner), CString("1 : /data/first.mem\n2 : /data/second.mem"));
    EXPECT_EQ(v.GetFileListText(false), CString("1 : first.mem\n2 : second.mem"));
    const CString caption = v.MakeCaption();
    EXPECT_EQ(caption.Right(16), CString(" [Total 2 files]")) << caption.GetString();
    doc.m_bCombined = 0;
    EXPECT_EQ(v.GetFileListText(false).Find(" : "), -1);
}

TEST(Pointers, ByDragModeOperationModeAndPart) {
    View t;
    ASSERT_TRUE(t.Open("pointers.mem", TwoChannels()));
    CWaveView& v = t.v();
    const CPoint mid = t.G().CenterPoint();
    struct Case {
        const char* name;
        int mode, sub;
        std::set<int> keys;
        UINT id;
    } cases[] = {
        {"cursor A", 0, 0, {}, 237},        {"cursor A with Shift", 0, 0, {VK_SHIFT}, 241},
        {"cursor B", 1, 0, {}, 239},        {"cursor B with Shift", 1, 0, {VK_SHIFT}, 242},
        {"section start", 2, 0, {}, 240},   {"section end", 3, 0, {}, 387},
        {"event mark", 4, 0, {}, 388},      {"zoom", 6, 0, {}, 396},
        {"pan", 7, 0, {}, 243},             {"none: the class's", 16, 0, {}, 0},
        {"figure: none", 9, 0, {}, 0},      {"text comment", 5, 0, {}, 235},
        {"arrow comment", 5, 0x10000, {}, 236},
    };
    for (const Case& c : cases) {
        v.m_operationMode = c.mode;
        v.m_commentSubKind = c.sub;
        g_keys = c.keys;
        EXPECT_EQ(v.PointerShapeAt(mid), c.id) << c.name;
        if (c.id) { EXPECT_NE(LoadCursorResource(c.id), nullptr) << c.name; }
    }
    g_keys.clear();
    v.m_operationMode = 16;
    v.m_commentSubKind = 0;
    // A drag shows its own pointer wherever the pointer is.
    for (const auto& [drag, id] : std::vector<std::pair<int, UINT>>{
             {0, 386}, {1, 239}, {2, 240}, {3, 387}, {7, 243}, {9, 391}, {10, 392}, {11, 393}}) {
        v.SetDragMode(drag, 0);
        EXPECT_EQ(v.PointerShapeAt(CPoint(2, 2)), id) << drag;
        EXPECT_NE(LoadCursorResource(id), nullptr) << drag;
        v.SetDragMode(16, 0);
    }
    // A time cursor's line: the vertical-line pointer, in any operation mode.
    v.ShowTimeCursor(0, true, false);
    v.SetTimeCursor(0, v.PointToSample(mid.x), false);
    EXPECT_EQ(v.PointerShapeAt(CPoint(v.SampleToX(v.GetTimeCursor(0)), mid.y)), 394u);
}

TEST(ContextMenus, CtrlOnAChannelOpensTheColourSwatches) {
    View t;
    ASSERT_TRUE(t.Open("colour_menu.mem", TwoChannels()));
    CWaveView& v = t.v();
    const CRect r = v.Layout().remarkRect;
    ASSERT_FALSE(r.IsRectEmpty());
    UINT first = 0;
    int items = 0;
    PopupMenuHandler old = SetPopupMenuHandler([&](CMenu& m, int, int) -> UINT {
        first = m.GetMenuItemID(0);
        items = m.GetMenuItemCount();
        return 0;
    });
    CPoint p(r.left + 30, r.top + 4);
    v.ClientToScreen(&p);
    g_keys = {VK_CONTROL};
    v.OnContextMenu(&v, p);
    EXPECT_EQ(first, 33519u);
    EXPECT_GE(items, 20);
    EXPECT_EQ(v.m_contextChannel[0], kAnaKind);
    EXPECT_EQ(v.m_contextChannel[1], 0);
    g_keys.clear();
    SetPopupMenuHandler(old);
}

TEST(SheetTab, ChoosingATabSwitchesTheSheetAndTheTabFollowsTheMenu) {
    View t;
    ASSERT_TRUE(t.Open("sheet_tab.mem", TwoChannels()));
    CWaveView& v = t.v();
    CTabCtrlEx* tab = v.GetSheetTab();
    ASSERT_NE(tab, nullptr);
    ASSERT_EQ(tab->GetItemCount(), 16);
    EXPECT_EQ(tab->GetCurSel(), 0);
    tab->ClickTab(2);
    EXPECT_EQ(v.GetCurrentSheet(), 2);
    EXPECT_EQ(v.m_caption, v.MakeCaption());
    // "Waveform Group > S1" from the menu: the tab follows.
    v.OnCmdMsg(32893, CN_COMMAND, nullptr);
    EXPECT_EQ(v.GetCurrentSheet(), 0);
    EXPECT_EQ(tab->GetCurSel(), 0);
    // The tab is part 13 of the view, with its own popup.
    CRect r;
    tab->GetWindowRect(&r);
    v.ScreenToClient(&r);
    ASSERT_FALSE(r.IsRectEmpty());
    EXPECT_EQ(v.HitTestPart(r.CenterPoint(), nullptr), 13);
    bool opened = false;
    PopupMenuHandler old = SetPopupMenuHandler([&](CMenu&, int, int) -> UINT {
        opened = true;
        return 0;
    });
    CPoint p = r.CenterPoint();
    v.ClientToScreen(&p);
    v.OnContextMenu(&v, p);
    EXPECT_TRUE(opened);
    EXPECT_EQ(v.m_contextPart, 13);
    SetPopupMenuHandler(old);
    // Its neighbour, the time scroll bar's strip, is part 12 (time: sub-kind 1).
    ASSERT_TRUE(v.GetTimeScrollBar() && v.GetTimeScrollBar()->IsWindowVisible());
    {
        CRect bar;
        v.GetTimeScrollBar()->GetWindowRect(&bar);
        v.ScreenToClient(&bar);
        CWaveView::HitInfo hit;
        EXPECT_EQ(v.HitTestPart(bar.CenterPoint(), &hit), 12);
        EXPECT_EQ(hit.sub, 1);
    }
}

TEST(ResizeTrackers, RemarkAndTitleThroughTheirCommands) {
    struct Case {
        const char* name;
        UINT command;
        int which;
        bool width;  // the tracker's width (else its height) is the new size
    } cases[] = {{"remark list", 33078, 0, true}, {"title", 33716, 4, false}};
    for (const Case& c : cases) {
        View t;
        ASSERT_TRUE(t.Open(std::string("resize_") + std::to_string(c.which) + ".mem", TwoChannels()));
        CWaveView& v = t.v();
        v.OnCmdMsg(c.command, CN_COMMAND, nullptr);
        ASSERT_TRUE(v.m_resize[c.which].shown) << c.name;
        const CRect start = v.ResizeTrackerRect(c.which);
        CRect tracked = start;
        TrackerHandler old = SetTrackerHandler([&](const TrackRequest&, CRect& out) {
            out = tracked;
            return true;
        });
        // The same size: the tracker stays.
        v.OnLButtonDown(0, start.CenterPoint());
        EXPECT_TRUE(v.m_resize[c.which].shown) << c.name;
        // A new size: stored, laid out, the tracker gone.
        if (c.width) tracked.right += 30;
        else tracked.bottom += 12;
        v.OnLButtonDown(0, start.CenterPoint());
        EXPECT_FALSE(v.m_resize[c.which].shown) << c.name;
        const int stored = c.width ? v.m_style.remarkRegionWidth : v.m_style.titleHeight;
        EXPECT_EQ(stored, c.width ? tracked.Width() : tracked.Height()) << c.name;
        SetTrackerHandler(old);
    }
}

// While the profile holds no remark width, labels longer than the default width widen the
// box (up to a third of the view) and the width shown is stored with the styles; a stored
// width, or one the user drags, is kept however long the labels.
TEST(ResizeTrackers, TheRemarkBoxFitsItsLabelsOnlyWhileNoWidthIsStored) {
    wavefix::Code1Options o = TwoChannels();
    o.channels = {{0, "Sine at the input stage", "V"}, {1, "Cosine at the output stage", "V"}};
    const int width = 780; // within the off-screen image
    // The box's width and its pixels; stored < 0 leaves the key out of the profile.
    auto box = [&](int stored, int* boxWidth) {
        SetProfileStore(std::make_unique<CMemoryProfileStore>());
        if (stored >= 0)
            WriteProfileInt("Wave", "RemarkRegionWidth", stored);
        View t;
        EXPECT_TRUE(t.Open("remark_fit.mem", o, width, 500));
        const QImage image = t.h.Composed();
        const CRect r = t.v().Layout().remarkRect;
        *boxWidth = r.Width();
        return image.copy(r.left, r.top, r.Width(), r.Height());
    };
    int fittedWidth = 0, wide = 0, kept = 0;
    const QImage fitted = box(-1, &fittedWidth);
    EXPECT_GT(fittedWidth, 120);
    EXPECT_LE(fittedWidth, width / 3);
    EXPECT_EQ(GetProfileInt("Wave", "RemarkRegionWidth", -1), fittedWidth);
    const QImage reference = box(260, &wide);
    EXPECT_EQ(wide, 260);
    fitted.save(QString::fromStdString(wavetest::OutputPath("remark-fitted.png")));
    reference.save(QString::fromStdString(wavetest::OutputPath("remark-reference.png")));
    box(120, &kept);
    EXPECT_EQ(kept, 120);
    EXPECT_EQ(GetProfileInt("Wave", "RemarkRegionWidth", -1), 120);
    // The fitted box shows each label whole, as the wide one does (the scroll arrows stand
    // apart: rows only).
    ASSERT_EQ(fitted.height(), reference.height());
    EXPECT_EQ(fitted.copy(0, 3, fittedWidth - 3, fitted.height() / 2),
              reference.copy(0, 3, fittedWidth - 3, fitted.height() / 2));

    // A width dragged narrower than the labels stays through the next layout and is stored.
    SetProfileStore(std::make_unique<CMemoryProfileStore>());
    View t;
    ASSERT_TRUE(t.Open("remark_drag.mem", o, width, 500));
    CWaveView& v = t.v();
    v.OnCmdMsg(33078, CN_COMMAND, nullptr);
    const CRect start = v.ResizeTrackerRect(0);
    ASSERT_GT(start.Width(), 120);
    CRect tracked(start.left, start.top, start.left + 100, start.bottom);
    TrackerHandler old = SetTrackerHandler([&](const TrackRequest&, CRect& out) {
        out = tracked;
        return true;
    });
    v.OnLButtonDown(0, start.CenterPoint());
    SetTrackerHandler(old);
    v.RecalcLayout(true, false);
    EXPECT_EQ(v.Layout().remarkRect.Width(), 100);
    EXPECT_EQ(GetProfileInt("Wave", "RemarkRegionWidth", -1), 100);
}

TEST(ZoomClicks, ThePointerFollowsTheSampleItWasOn) {
    View t;
    ASSERT_TRUE(t.Open("zoom_pointer.mem", TwoChannels(200000)));
    CWaveView& v = t.v();
    v.SetTimeZoom(v.GetZoomTable().lower + 1, -1, false);
    const CPoint at(t.G().left + 123, t.G().CenterPoint().y);
    struct Case {
        const char* name;
        int mode;
        UINT flags;
        bool warps;
        int step;  // zoom index change
    } cases[] = {
        {"double click, no mode", 16, 0, true, +1},
        {"zoom mode", 6, 0, true, +1},
        {"zoom mode with Shift", 6, MK_SHIFT, true, -1},
        {"the system refuses the move: the zoom still happens", 16, 0, false, +1},
    };
    for (const Case& c : cases) {
        bool moved = false;
        POINT to{};
        PointerWarpHandler old = SetPointerWarpHandler([&](POINT p) {
            moved = true;
            to = p;
            return c.warps;
        });
        v.m_operationMode = c.mode;
        const int mag = v.GetTimeMag();
        const std::int64_t s = v.PointToSample(at.x);
        if (c.mode == 16) v.OnLButtonDblClk(c.flags, at);
        else v.OnLButtonDown(c.flags, at);
        v.OnLButtonUp(0, at);
        EXPECT_EQ(v.GetTimeMag(), mag + c.step) << c.name;
        ASSERT_TRUE(moved) << c.name;
        CPoint client(to.x, to.y);
        v.ScreenToClient(&client);
        EXPECT_EQ(client.x, v.SampleToX(s) + 1) << c.name;
        EXPECT_EQ(client.y, at.y) << c.name;
        SetPointerWarpHandler(old);
        v.SetTimeZoom(v.GetZoomTable().lower + 1, -1, false);
    }
    v.m_operationMode = 16;
}

TEST(CommentMode, RightClickSelectsTheCommentAndEscAppliesItsEdit) {
    View t;
    ASSERT_TRUE(t.Open("comment_context.mem", TwoChannels()));
    CWaveView& v = t.v();
    const CRect g = t.G();
    WaveComment* a = v.AddCommentInfo(g.left + 20, g.top + 20, g.left + 120, g.top + 60);
    WaveComment* b = v.AddCommentInfo(g.left + 200, g.top + 20, g.left + 300, g.top + 60);
    ASSERT_TRUE(a && b);
    v.m_operationMode = 5;
    v.SelectComment(a);
    v.BeginCommentEdit(a);
    ASSERT_NE(v.GetCommentEdit(), nullptr);
    v.GetCommentEdit()->SetWindowText("kept");
    UINT first = 0;
    PopupMenuHandler old = SetPopupMenuHandler([&](CMenu& m, int, int) -> UINT {
        first = m.GetMenuItemID(0);
        return 0;
    });
    CPoint p = b->rect.CenterPoint();
    v.ClientToScreen(&p);
    v.OnContextMenu(&v, p);
    SetPopupMenuHandler(old);
    EXPECT_EQ(first, 32831u);  // the comment popup
    EXPECT_EQ(v.GetSelectedComment(), b);
    EXPECT_EQ(a->text, CString("kept"));  // the pending edit went into its comment
    EXPECT_EQ(v.GetCommentEdit(), nullptr);
    // The edit opens with its caret after the comment's text, where typing goes on.
    v.BeginCommentEdit(a);
    ASSERT_NE(v.GetCommentEdit(), nullptr);
    int start = -1, end = -1;
    v.GetCommentEdit()->GetSel(start, end);
    EXPECT_EQ(start, 4);
    EXPECT_EQ(end, 4);
    v.OnKeyDown(VK_ESCAPE, 1, 0);
    v.m_operationMode = 5;
    v.SelectComment(b);
    // Esc with the edit open: the text goes in and the mode ends.
    v.BeginCommentEdit(b);
    v.GetCommentEdit()->SetWindowText("second");
    v.OnKeyDown(VK_ESCAPE, 1, 0);
    EXPECT_EQ(b->text, CString("second"));
    EXPECT_EQ(v.GetCommentEdit(), nullptr);
    EXPECT_EQ(v.m_operationMode, 16);
}

// An edit ended by a click elsewhere in the graph: once the pending paints have run, the
// window shows the comment as a full repaint draws it, with its new text, not the blank
// comment the edit covered.
TEST(CommentMode, AnEditEndedByAClickElsewhereShowsItsNewText) {
    View t;
    ASSERT_TRUE(t.Open("comment_redraw.mem", TwoChannels()));
    CWaveView& v = t.v();
    const CRect g = t.G();
    WaveComment* a = v.AddCommentInfo(g.left + 20, g.top + 20, g.left + 160, g.top + 60);
    ASSERT_NE(a, nullptr);
    v.m_operationMode = 5;
    v.SelectComment(a);
    t.h.Grab();
    const CRect r = a->rect;
    const auto shown = [&] { return v.GetSurface().copy(r.left, r.top, r.Width(), r.Height()); };
    const QImage blank = shown();
    v.BeginCommentEdit(a);
    ASSERT_NE(v.GetCommentEdit(), nullptr);
    v.GetCommentEdit()->SetWindowText("shown");
    PumpFor(20);
    const CPoint elsewhere(g.left + 300, g.bottom - 10);
    v.OnLButtonDown(MK_LBUTTON, elsewhere);
    v.OnLButtonUp(0, elsewhere);
    PumpFor(20);
    ASSERT_EQ(v.GetCommentEdit(), nullptr);
    ASSERT_EQ(a->text, CString("shown"));
    const QImage after = shown();
    v.GetSurface().copy().save(QString::fromStdString(wavetest::OutputPath("wave_comment_edit_ended.png")));
    t.h.Grab();
    const QImage full = shown();
    EXPECT_NE(full, blank);  // the text is drawn
    EXPECT_EQ(after, full);
}

TEST(SideStrip, TheZeroPositionMarkIsSubKindEight) {
    View t;
    ASSERT_TRUE(t.Open("zero_mark.mem", TwoChannels()));
    CWaveView& v = t.v();
    const CRect g = t.G();
    // The mark sits on the first graph's centre line, at the side strip's left edge.
    const int dh = std::max(1, v.Layout().divisionHeight);
    const auto mark =
        lm::wave::PlaceSideMarker(g, v.Layout().sideMarker[0], g.Height() / dh, dh, 0.0, lm::wave::kMarkZero);
    ASSERT_TRUE(mark.drawn);
    CWaveView::HitInfo hit;
    v.m_zeroPosMarker = true;
    ASSERT_EQ(v.HitTestPart(mark.hit.CenterPoint(), &hit), 3);
    EXPECT_EQ(hit.sub, 8);
    v.m_zeroPosMarker = false;
    v.HitTestPart(mark.hit.CenterPoint(), &hit);
    EXPECT_EQ(hit.sub, -1);
}

TEST(UpperStrip, SearchHistoryEntriesHitTipAndMenu) {
    View t;
    ASSERT_TRUE(t.Open("history_marks.mem", TwoChannels()));
    CWaveView& v = t.v();
    const CRect g = t.G();
    const std::int64_t s = v.PointToSample(g.left + 200);
    v.m_historyMarker = true;
    v.Marks().history[0] = v.PointToSample(g.left + 60);
    v.Marks().history[1] = s;
    v.Marks().historyCount = 2;
    const CPoint at(v.SampleToX(s) + 2, g.top - 8);
    CWaveView::HitInfo hit;
    ASSERT_EQ(v.HitTestPart(at, &hit), 2);
    EXPECT_EQ(hit.sub, 10);
    EXPECT_EQ(hit.index, 1);
    // Its tip: the position and the channel lines at that sample.
    const CString tip = v.GetToolTipText(hit);
    EXPECT_EQ(tip.Find("Search  : "), 0) << tip.GetString();
    EXPECT_NE(tip.Find('\n'), -1) << tip.GetString();
    // Its popup names the entry for the commands.
    PopupMenuHandler old = SetPopupMenuHandler([](CMenu&, int, int) -> UINT { return 0; });
    CPoint p = at;
    v.ClientToScreen(&p);
    v.OnContextMenu(&v, p);
    SetPopupMenuHandler(old);
    EXPECT_EQ(v.m_contextMarker[0], 10);
    EXPECT_EQ(v.m_contextMarker[1], 1);
    // Hidden history marks are not hit.
    v.m_historyMarker = false;
    v.HitTestPart(at, &hit);
    EXPECT_NE(hit.sub, 10);
}

TEST(InPlaceEdits, DestroyDropsOpenEditsAndTheComments) {
    View t;
    ASSERT_TRUE(t.Open("destroy_edits.mem", TwoChannels()));
    CWaveView& v = t.v();
    const CString title = t.h.doc.GetHead(0).GetTitleComment();
    v.OnLButtonDblClk(0, v.Layout().titleRect.CenterPoint());
    ASSERT_NE(v.GetTitleEdit(), nullptr);
    v.GetTitleEdit()->SetWindowText("not taken");
    WaveComment* c = v.AddCommentInfo(t.G().left + 10, t.G().top + 10, t.G().left + 90, t.G().top + 50);
    v.SelectComment(c);
    v.BeginCommentEdit(c);
    ASSERT_NE(v.GetCommentEdit(), nullptr);
    v.DestroyWindow();
    EXPECT_EQ(v.GetTitleEdit(), nullptr);
    EXPECT_EQ(v.GetCommentEdit(), nullptr);
    EXPECT_EQ(v.GetCommentCount(), 0);
    EXPECT_EQ(v.GetSelectedComment(), nullptr);
    EXPECT_EQ(t.h.doc.GetHead(0).GetTitleComment(), title);
}

TEST(Focus, TheToolDialogsFollowThePaneThatTakesIt) {
    View t;
    ASSERT_TRUE(t.Open("focus_pane.mem", TwoChannels()));
    struct FocusHost : IAppHost {
        int refreshes = 0;
        bool HasMainWindow() const override { return true; }
        void RefreshToolDialog(ToolDlgRefresh, bool) override { ++refreshes; }
    } host;
    IAppHost* old = SetAppHost(&host);
    t.v().SendMessage(WM_SETFOCUS, 0, 0);
    SetAppHost(old);
    EXPECT_TRUE(t.v().m_bActivePane);
    EXPECT_GT(host.refreshes, 0);
}
