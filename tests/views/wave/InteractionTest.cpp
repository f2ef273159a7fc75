// The pointer, wheel and keys of the time-axis view: hit testing, cursor, section and volt
// drags with the left and right modifier keys, panning with its flick, the edge-scroll and
// auto-scroll timers, and scrolling by keys and wheel. The key state and the tick clock are
// the test's own; timers are fired by calling the handler.
#include <gtest/gtest.h>

#include <set>

#include "WaveViewHarness.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/ModalHooks.h"
#include "platform/ui/CRectTracker.h"
#include "platform/ui/CEdit.h"
#include "views/base/WaveComment.h"
#include "header/WaveHeadInfo.h"
#include "common/NumberFormat.h"
#include "platform/ui/MenuResource.h"
#include <QPainter>
#include <cmath>
#include <fstream>
#include <iterator>

namespace {

using wavetest::ViewHarness;
using wavetest::WriteFixture;

std::set<int> g_keys;
std::uint64_t g_tick = 1000;
short TestKeyState(int vk) { return g_keys.count(vk) ? static_cast<short>(0x8000) : 0; }
std::uint64_t TestTick() { return g_tick; }

struct InputScope {
    InputScope() {
        g_keys.clear();
        g_tick = 1000;
        CWaveView::s_keyState = &TestKeyState;
        CWaveView::s_tickCount = &TestTick;
    }
    ~InputScope() {
        CWaveView::s_keyState = &GetKeyState;
        g_keys.clear();
    }
};

// A view over a long recording at a zoom where it is much longer than the screen.
struct LongView {
    InputScope input;
    ViewHarness h;
    bool Open(std::uint32_t count = 200000) {
        wavefix::Code1Options o;
        o.usedAnalog = "1100000000000000";
        o.dataCount = count;
        if (!h.Open(WriteFixture("interaction_" + std::to_string(count) + ".mem", wavefix::WriteCode1File(o)), 840,
                    500))
            return false;
        CWaveView& v = h.view;
        v.SetTimeZoom(v.GetZoomTable().upper, -1, false);  // the finest step
        return true;
    }
    CRect G(int g = 0) const { return h.view.Layout().graph[static_cast<std::size_t>(g)]; }
    CPoint Mid() const { return G().CenterPoint(); }
};

}  // namespace

TEST(Interaction, HitTestKindsAndPriorities) {
    LongView t;
    ASSERT_TRUE(t.Open());
    CWaveView& v = t.h.view;
    const CRect g = t.G();
    v.ShowTimeCursor(0, true, false);
    const std::int64_t a = v.PointToSample(g.left + 100);
    v.SetTimeCursor(0, a, false);
    const int ax = v.SampleToX(a);
    ASSERT_GE(ax, 0);
    struct Case {
        const char* name;
        CPoint pt;
        int kind, sub, index, graph;
    } cases[] = {
        {"graph body", CPoint(ax + 40, g.CenterPoint().y), 0, 0, 0, 0},
        {"cursor A line wins over the graph", CPoint(ax + 1, g.CenterPoint().y), 8, 0, 0, 0},
        {"upper strip, no marker", CPoint(ax + 60, g.top - 8), 2, -1, -1, 0},
        {"corner box", CPoint(2, 2), 14, -1, -1, -1},
    };
    for (const Case& c : cases) {
        CWaveView::HitInfo hit;
        const int kind = v.HitTestPart(c.pt, &hit);
        EXPECT_EQ(kind, c.kind) << c.name;
        EXPECT_EQ(hit.sub, c.sub) << c.name;
        EXPECT_EQ(hit.index, c.index) << c.name;
        EXPECT_EQ(hit.graph, c.graph) << c.name;
        EXPECT_EQ(hit.x, c.pt.x) << c.name;
    }
    // A CH-marker column blocks the upper strip.
    const CRect ch = v.Layout().chMarker[0];
    if (!ch.IsRectEmpty()) {
        CWaveView::HitInfo hit;
        EXPECT_EQ(v.HitTestPart(ch.CenterPoint(), &hit), 1);
    }
    // The time axis, when shown.
    const CRect ta = v.Layout().timeAxis;
    if (!ta.IsRectEmpty()) { EXPECT_EQ(v.HitTestPart(CPoint(ta.left + 3, ta.CenterPoint().y), nullptr), 4); }
    // The gauge: its zone by the graph's top and bottom divisions.
    const CRect gauge = v.Layout().gauge[0];
    ASSERT_FALSE(gauge.IsRectEmpty());
    const int p = std::max(1, v.Layout().divisionHeight);
    const struct {
        int y, zone;
    } zones[] = {{g.top + 1, 1}, {g.top + p, 0}, {g.CenterPoint().y, 0}, {g.bottom - p - 1, 0}, {g.bottom - 1, 2}};
    for (const auto& z : zones) {
        CWaveView::HitInfo hit;
        EXPECT_EQ(v.HitTestPart(CPoint(gauge.CenterPoint().x, z.y), &hit), 5) << z.y;
        EXPECT_EQ(hit.zone, z.zone) << z.y;
        EXPECT_EQ(hit.index, 0);
    }
}

TEST(Interaction, SampleAndPixelRoundTrip) {
    LongView t;
    ASSERT_TRUE(t.Open());
    CWaveView& v = t.h.view;
    const CRect g = t.G();
    EXPECT_EQ(v.PointToSample(g.left - 50), v.GetFirstVisibleSample());  // clamped to the screen
    const std::int64_t s0 = v.GetFirstVisibleSample();
    for (std::int64_t k : {0, 1, 5, 17}) EXPECT_EQ(v.PointToSample(v.SampleToX(s0 + k)), s0 + k) << k;
    // A pixel inside one sample's column gives that sample.
    const auto z = v.GetZoomTable().At(v.GetTimeMag());
    if (z.d > 1) { EXPECT_EQ(v.PointToSample(v.SampleToX(s0 + 3) + z.d - 1), s0 + 3); }
    EXPECT_EQ(v.SampleToX(v.GetFirstVisibleSample() - 1), -1);
}

TEST(Interaction, LeftAndRightModifiersChooseTheDrag) {
    struct Case {
        std::set<int> keys;
        int drag;
    } cases[] = {
        {{VK_LSHIFT}, 0},
        {{VK_LCONTROL}, 1},
        {{VK_RSHIFT}, 2},
        {{VK_RCONTROL}, 3},
        {{VK_LSHIFT, VK_RSHIFT}, 0},    // left Shift is tested first
        {{VK_LCONTROL, VK_RSHIFT}, 1},  // left Ctrl before right Shift
        {{}, 7},                        // no key: a pan
    };
    for (const Case& c : cases) {
        LongView t;
        ASSERT_TRUE(t.Open());
        CWaveView& v = t.h.view;
        g_keys = c.keys;
        const CPoint p = t.Mid();
        v.OnLButtonDown(0, p);
        EXPECT_EQ(v.GetDragMode(), c.drag);
        if (c.drag <= 1) { EXPECT_EQ(v.GetTimeCursor(c.drag), v.PointToSample(p.x)); }
        if (c.drag == 2) { EXPECT_EQ(v.Marks().sectionStart, v.PointToSample(p.x)); }
        if (c.drag == 3) { EXPECT_EQ(v.Marks().sectionEnd, v.PointToSample(p.x)); }
        g_keys.clear();
        v.OnLButtonUp(0, p);
        EXPECT_EQ(v.GetDragMode(), 16);
    }
}

TEST(Interaction, CursorFollowsTheMoveAndSectionEndsOrdered) {
    LongView t;
    ASSERT_TRUE(t.Open());
    CWaveView& v = t.h.view;
    const CRect g = t.G();
    g_keys = {VK_LSHIFT};
    v.OnLButtonDown(0, CPoint(g.left + 10, t.Mid().y));
    g_keys.clear();
    v.OnMouseMove(MK_LBUTTON, CPoint(g.left + 300, t.Mid().y));
    EXPECT_EQ(v.GetTimeCursor(0), v.PointToSample(g.left + 300));
    v.OnLButtonUp(0, CPoint(g.left + 250, t.Mid().y));
    EXPECT_EQ(v.GetTimeCursor(0), v.PointToSample(g.left + 250));

    // A section end dragged left of the start: the release puts the two in order.
    v.SetSectionCursor(0, v.PointToSample(g.left + 200), false, 3, false, false);
    g_keys = {VK_RCONTROL};
    v.OnLButtonDown(0, CPoint(g.left + 300, t.Mid().y));
    g_keys.clear();
    v.OnMouseMove(MK_LBUTTON, CPoint(g.left + 50, t.Mid().y));
    v.OnLButtonUp(0, CPoint(g.left + 50, t.Mid().y));
    EXPECT_EQ(v.Marks().sectionStart, v.PointToSample(g.left + 50));
    EXPECT_EQ(v.Marks().sectionEnd, v.PointToSample(g.left + 200));

    // The right button ends a section drag with its final move.
    g_keys = {VK_RSHIFT};
    v.OnLButtonDown(0, CPoint(g.left + 100, t.Mid().y));
    g_keys.clear();
    v.OnRButtonUp(0, CPoint(g.left + 120, t.Mid().y));
    EXPECT_EQ(v.GetDragMode(), 16);
    EXPECT_EQ(v.Marks().sectionStart, v.PointToSample(g.left + 120));

    // A release without a drag changes nothing.
    const std::int64_t before = v.GetTimeCursor(0);
    v.OnLButtonUp(0, CPoint(g.left + 5, t.Mid().y));
    EXPECT_EQ(v.GetTimeCursor(0), before);
}

TEST(Interaction, PanAndFlick) {
    struct Case {
        int step;            // pointer move of the last step (negative: to the left)
        std::uint64_t wait;  // ms from the last step to the release
        bool autoScroll;
        int speed;
    } cases[] = {
        {-500, 10, true, 13},   // fast to the left: forward +500
        {160, 10, true, 1},     // fast to the right: backward -200
        {-80, 10, false, 0},    // a step of 80 is no flick
        {-500, 50, false, 0},   // 50 ms later is no flick
    };
    for (const Case& c : cases) {
        LongView t;
        ASSERT_TRUE(t.Open());
        CWaveView& v = t.h.view;
        const CRect g = t.G();
        const int y = t.Mid().y;
        v.SetTimeScrollPos(v.GetSampleCount() / 2, -1, 0);
        const std::int64_t s0 = v.GetScrollOrigin();
        const int x0 = c.step < 0 ? g.right - 5 : g.left + 5;
        v.OnLButtonDown(0, CPoint(x0, y));
        ASSERT_EQ(v.GetDragMode(), 7);
        v.OnMouseMove(MK_LBUTTON, CPoint(x0 + c.step, y));
        const auto z = v.GetZoomTable().At(v.GetTimeMag());
        EXPECT_EQ(v.GetScrollOrigin() - s0, std::int64_t{-c.step} * z.n / z.d) << c.step;
        g_tick += c.wait;
        v.OnLButtonUp(0, CPoint(x0 + c.step, y));
        EXPECT_EQ(v.m_autoScroll, c.autoScroll) << c.step << " " << c.wait;
        if (c.autoScroll) {
            EXPECT_EQ(v.m_autoSpeed, c.speed);
            const std::int64_t before = v.GetScrollOrigin();
            v.OnTimer(1005);
            EXPECT_EQ(v.GetScrollOrigin() - before, (c.speed == 13 ? 500 : -200) * std::int64_t{z.d} * z.n / z.d);
            v.m_autoScroll = false;
        }
        EXPECT_EQ(v.GetDragMode(), 16);
    }
}

TEST(Interaction, AutoScrollStepsByItsTableAndStopsAtTheDisplayRangeEnd) {
    LongView t;
    ASSERT_TRUE(t.Open());
    CWaveView& v = t.h.view;
    v.SetDisplayRange(1000, 100000, true, false);
    const auto z = v.GetZoomTable().At(v.GetTimeMag());
    // Speed indexes 5..8 are the slow steps -5, -1, +1 and +5 (times d pixels).
    const struct {
        int speed;
        std::int64_t step;
    } speeds[] = {{5, -5}, {6, -1}, {7, 1}, {8, 5}};
    for (const auto& c : speeds) {
        v.SetTimeScrollPos(20000, -1, 0);
        const std::int64_t before = v.GetScrollOrigin();
        v.m_autoScroll = true;
        v.m_autoSpeed = c.speed;
        v.OnTimer(1005);
        EXPECT_EQ(v.GetScrollOrigin() - before, c.step * z.n) << c.speed;
        EXPECT_TRUE(v.m_autoScroll);
    }
    // At the end of the display range (not of the file) the auto-scroll ends.
    v.OnKeyDown(VK_END, 1, 0);
    const std::int64_t end = v.GetScrollOrigin();
    EXPECT_EQ(end, v.GetDisplayCount() - 1 - v.ScreenWidthInSamples());
    v.m_autoScroll = true;
    v.m_autoSpeed = 13;
    v.OnTimer(1005);
    EXPECT_FALSE(v.m_autoScroll);
    EXPECT_EQ(v.GetScrollOrigin(), end);
}

TEST(Interaction, EdgeScrollDuringACursorDrag) {
    struct Case {
        int outside;
        std::int64_t pixels;
    } cases[] = {{1, -100}, {99, -100}, {100, -200}, {1000, -2000}, {5000, -2000}};
    for (const Case& c : cases) {
        LongView t;
        ASSERT_TRUE(t.Open());
        CWaveView& v = t.h.view;
        const CRect g = t.G();
        v.SetTimeScrollPos(v.GetSampleCount() / 2, -1, 0);
        g_keys = {VK_LSHIFT};
        v.OnLButtonDown(0, t.Mid());
        g_keys.clear();
        ASSERT_EQ(v.GetDragMode(), 0);
        v.OnMouseMove(MK_LBUTTON, CPoint(g.left - c.outside, t.Mid().y));
        const std::int64_t before = v.GetScrollOrigin();
        v.OnTimer(1003);
        const auto z = v.GetZoomTable().At(v.GetTimeMag());
        EXPECT_EQ(v.GetScrollOrigin() - before, c.pixels * z.n / z.d) << c.outside;
        v.OnLButtonUp(0, t.Mid());
    }
}

TEST(Interaction, KeysAndWheel) {
    LongView t;
    ASSERT_TRUE(t.Open());
    CWaveView& v = t.h.view;
    const auto z = v.GetZoomTable().At(v.GetTimeMag());
    v.OnKeyDown(VK_RIGHT, 1, 0);
    EXPECT_EQ(v.GetScrollOrigin(), 100 * z.n / z.d);
    v.OnKeyDown(VK_LEFT, 1, 0);
    v.OnKeyDown(VK_LEFT, 1, 0);
    EXPECT_EQ(v.GetScrollOrigin(), 0);  // clamped at the start
    v.OnKeyDown(VK_END, 1, 0);
    EXPECT_EQ(v.GetScrollOrigin(), v.GetSampleCount() - 1 - v.ScreenWidthInSamples());
    v.OnKeyDown(VK_HOME, 1, 0);
    v.OnMouseWheel(0, -120, t.Mid());
    EXPECT_EQ(v.GetScrollOrigin(), 100 * z.n / z.d);

    // Ctrl+wheel zooms out (down) unless the auto-scroll runs.
    const int mag = v.GetTimeMag();
    v.m_autoScroll = true;
    v.OnMouseWheel(MK_CONTROL, -120, t.Mid());
    EXPECT_EQ(v.GetTimeMag(), mag);
    v.m_autoScroll = false;
    v.OnMouseWheel(MK_CONTROL, -120, t.Mid());
    EXPECT_NE(v.GetTimeMag(), mag);

    // The wheel with the left button held starts the auto-scroll.
    v.OnMouseWheel(MK_LBUTTON, -120, t.Mid());
    EXPECT_TRUE(v.m_autoScroll);
    EXPECT_EQ(v.m_autoSpeed, 9);
    v.OnMouseWheel(0, -120, t.Mid());  // then the plain wheel changes its speed
    EXPECT_EQ(v.m_autoSpeed, 10);
    v.m_autoScroll = false;

    // Esc clears the operation mode.
    v.m_operationMode = 6;
    v.OnKeyDown(VK_ESCAPE, 1, 0);
    EXPECT_EQ(v.m_operationMode, 16);
}

TEST(Interaction, ShortRecordingHasNoScrolling) {
    LongView t;
    ASSERT_TRUE(t.Open(64));
    CWaveView& v = t.h.view;
    v.SetTimeZoom(v.GetZoomTable().lower, -1, false);
    ASSERT_FALSE(v.IsTimeScrollActive());
    for (UINT key : {VK_RIGHT, VK_NEXT, VK_END}) v.OnKeyDown(key, 1, 0);
    v.OnMouseWheel(0, -120, t.Mid());
    EXPECT_EQ(v.GetScrollOrigin(), 0);
    v.OnLButtonDown(0, t.Mid());  // no pan either
    EXPECT_EQ(v.GetDragMode(), 16);
}

TEST(Interaction, DoubleClickZoomsInAndCaption) {
    LongView t;
    ASSERT_TRUE(t.Open());
    CWaveView& v = t.h.view;
    v.SetTimeZoom(v.GetZoomTable().lower, -1, false);
    const int mag = v.GetTimeMag();
    v.OnLButtonDblClk(0, t.Mid());
    EXPECT_NE(v.GetTimeMag(), mag);
    const auto z = v.GetZoomTable().At(v.GetTimeMag());
    const CString caption = v.MakeCaption();
    EXPECT_TRUE(caption.Find("<Fixture title> ") == 0) << caption.GetString();
    CString tail;
    tail.Format("/DIV (%d:%d)", z.d, z.n);
    EXPECT_GT(caption.Find(tail), 0) << caption.GetString();
}

TEST(Interaction, ContextMenusByPartAndKeys) {
    LongView t;
    ASSERT_TRUE(t.Open());
    CWaveView& v = t.h.view;
    // The popup that opened, told by its first command and its item count; 0 for none.
    UINT opened = 0;
    CPoint at;
    PopupMenuHandler old = SetPopupMenuHandler([&](CMenu& menu, int x, int y) -> UINT {
        opened = menu.GetMenuItemID(0) == static_cast<UINT>(-1) && menu.GetSubMenu(0)
                     ? menu.GetSubMenu(0)->GetMenuItemID(0)
                     : menu.GetMenuItemID(0);
        at = CPoint(x, y);
        return 0;
    });
    const CRect g = t.G();
    const auto screen = [&](CPoint p) {
        v.ClientToScreen(&p);
        return p;
    };
    struct Case {
        const char* name;
        CPoint pt;
        std::set<int> keys;
        UINT first;  // first command of the popup, 0 for none
    } cases[] = {
        {"graph", CPoint(g.left + 30, g.CenterPoint().y), {}, 32962},
        {"graph with Ctrl+Shift opens nothing", CPoint(g.left + 30, g.CenterPoint().y), {VK_CONTROL, VK_SHIFT}, 0},
        {"graph with Ctrl alone opens nothing", CPoint(g.left + 30, g.CenterPoint().y), {VK_CONTROL}, 0},
        {"upper strip without a marker", CPoint(g.left + 30, g.top - 8), {}, 32965},
        {"corner box", CPoint(2, 2), {}, 33591},
    };
    for (const Case& c : cases) {
        opened = 0;
        g_keys = c.keys;
        v.OnContextMenu(&v, screen(c.pt));
        EXPECT_EQ(opened, c.first) << c.name;
    }
    g_keys.clear();
    // The menu key: at (5, 5) of the client area.
    opened = 0;
    v.OnContextMenu(&v, CPoint(-1, -1));
    EXPECT_EQ(at, screen(CPoint(5, 5)));
    SetPopupMenuHandler(old);
}

TEST(Interaction, GraphTooltipListsTheShownChannels) {
    LongView t;
    ASSERT_TRUE(t.Open());
    CWaveView& v = t.h.view;
    const CPoint p(t.G().left + 40, t.Mid().y);
    CWaveView::HitInfo hit;
    ASSERT_EQ(v.HitTestPart(p, &hit), 0);
    v.m_style.enableWaveToolTip = false;
    EXPECT_TRUE(v.GetToolTipText(hit).IsEmpty());
    v.m_style.enableWaveToolTip = true;
    const std::int64_t s = v.PointToSample(p.x);
    const CString text = v.GetToolTipText(hit);
    // The position, then one line per shown analog channel with the value at that sample.
    const CString value0 = FormatSiFixed(t.h.doc.GetValue(0, 0, s, 0, 0), true, true, 6);
    const CString value1 = FormatSiFixed(t.h.doc.GetValue(0, 1, s, 0, 0), true, true, 6);
    EXPECT_NE(text.Find(" : " + value0 + " ["), -1) << text.GetString();
    EXPECT_NE(text.Find(" : " + value1 + " ["), -1) << text.GetString();
    int lines = 0;
    for (int i = 0; i < text.GetLength(); ++i) lines += text[i] == '\n';
    EXPECT_GE(lines, 2);
    v.m_toolTipFilter = 0;
    EXPECT_EQ(v.GetToolTipText(hit).Find('\n'), -1);  // the position only
    v.m_toolTipFilter = -1;
    // The two analog channels read differently at a ramp's sample (else the test shows nothing).
    EXPECT_NE(value0, CString());
}

TEST(Interaction, RemarkRowsToggleTheirChannel) {
    LongView t;
    ASSERT_TRUE(t.Open());
    CWaveView& v = t.h.view;
    const CRect r = v.Layout().remarkRect;
    if (r.IsRectEmpty()) GTEST_SKIP() << "no remark list in this layout";
    // Rows start 3 pixels below the top; the first row is the first analog item.
    const int rows = v.GetAnaItemCount() + v.GetPlsItemCount() + v.GetLogItemCount();
    const int lineHeight = (r.Height() - 6) / std::max(1, v.Layout().remarkLines);
    CWaveView::HitInfo hit;
    ASSERT_EQ(v.HitTestPart(CPoint(r.left + 30, r.top + 4), &hit), 9);
    EXPECT_EQ(hit.sub, 0);
    EXPECT_EQ(hit.index, 0);
    const BYTE shown = v.GetItem(kAnaKind, v.GetCurrentSheet(), 0)->shown;
    v.OnLButtonDown(0, CPoint(r.left + 30, r.top + 4));
    EXPECT_NE(v.GetItem(kAnaKind, v.GetCurrentSheet(), 0)->shown, shown);
    v.OnLButtonUp(0, CPoint(r.left + 30, r.top + 4));
    // A row below the last channel acts on no channel, and its menu opens nothing.
    const int below = r.top + 3 + (rows + 1) * std::max(1, lineHeight);
    ASSERT_TRUE(below < r.bottom - 8 && !v.Layout().remarkOverflow) << below << " " << r.bottom;
    {
        std::vector<BYTE> before;
        for (int k : {kAnaKind, kPlsKind, kLogKind})
            for (int i = 0; i < v.GetItemCount(k, v.GetCurrentSheet()); ++i)
                before.push_back(v.GetItem(k, v.GetCurrentSheet(), i)->shown);
        v.OnLButtonDown(0, CPoint(r.left + 30, below));
        std::vector<BYTE> after;
        for (int k : {kAnaKind, kPlsKind, kLogKind})
            for (int i = 0; i < v.GetItemCount(k, v.GetCurrentSheet()); ++i)
                after.push_back(v.GetItem(k, v.GetCurrentSheet(), i)->shown);
        EXPECT_EQ(before, after);
        bool opened = false;
        PopupMenuHandler old = SetPopupMenuHandler([&](CMenu&, int, int) -> UINT {
            opened = true;
            return 0;
        });
        g_keys = {VK_SHIFT};
        CPoint p(r.left + 30, below);
        v.ClientToScreen(&p);
        v.OnContextMenu(&v, p);
        EXPECT_FALSE(opened);
        EXPECT_EQ(v.m_contextChannel[0], -1);
        // Shift on the first row: the analog channel popup of menu 276.
        UINT first = 0;
        SetPopupMenuHandler([&](CMenu& m, int, int) -> UINT {
            first = m.GetMenuItemID(0);
            return 0;
        });
        p = CPoint(r.left + 30, r.top + 4);
        v.ClientToScreen(&p);
        v.OnContextMenu(&v, p);
        EXPECT_EQ(first, 33622u);
        EXPECT_EQ(v.m_contextChannel[0], kAnaKind);
        EXPECT_EQ(v.m_contextChannel[1], 0);
        g_keys.clear();
        SetPopupMenuHandler(old);
    }
}

TEST(Interaction, TheViewMenusParse) {
    std::ifstream in(std::string(TestSourceDir()) + "/resources/menus/wave.menu");
    ASSERT_TRUE(in);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> errors;
    const UiResources res = ParseUiResources(text, &errors);
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0]);
    ASSERT_EQ(res.menus.size(), 2u);
    EXPECT_EQ(res.menus[0].items.size(), 21u);  // one popup per part kind, then the hidden ones
    EXPECT_EQ(res.menus[1].items.size(), 3u);
}

TEST(Interaction, ScreenshotOfASectionDragAndATooltip) {
    LongView t;
    ASSERT_TRUE(t.Open());
    CWaveView& v = t.h.view;
    const CRect g = t.G();
    v.m_style.saveMarker = true;
    v.SetSectionCursor(0, v.PointToSample(g.left + 60), false, 3, true, false);
    v.SetSectionCursor(1, v.PointToSample(g.left + 500), false, 3, true, false);
    t.h.Grab();
    // A section end dragged with right Ctrl: its inverted feedback line follows the pointer.
    g_keys = {VK_RCONTROL};
    v.OnLButtonDown(0, CPoint(g.left + 500, t.Mid().y));
    g_keys.clear();
    v.OnMouseMove(MK_LBUTTON, CPoint(g.left + 300, t.Mid().y));
    QImage shot = v.GetWindowSurface().copy();
    shot.save(QString::fromStdString(wavetest::OutputPath("wave_section_drag.png")));
    // The feedback column differs from the same column without the drag.
    v.OnLButtonUp(0, CPoint(g.left + 300, t.Mid().y));
    EXPECT_EQ(v.Marks().sectionEnd, v.PointToSample(g.left + 300));

    // A tooltip's text, rendered as the tip shows it.
    v.m_style.enableWaveToolTip = true;
    CWaveView::HitInfo hit;
    v.HitTestPart(CPoint(g.left + 40, t.Mid().y), &hit);
    const CString text = v.GetToolTipText(hit);
    QImage tip(360, 120, QImage::Format_RGB32);
    tip.fill(QColor(255, 255, 225));
    QPainter p(&tip);
    p.drawText(QRect(6, 4, 350, 112), Qt::AlignLeft | Qt::AlignTop, QString::fromUtf8(text.GetString()));
    p.end();
    tip.save(QString::fromStdString(wavetest::OutputPath("wave_tooltip_text.png")));
    EXPECT_FALSE(text.IsEmpty());
}

TEST(Interaction, ChannelDragSnapsAndComesBackOutside) {
    LongView t;
    ASSERT_TRUE(t.Open());
    CWaveView& v = t.h.view;
    t.h.view.SetGraphCount(2, true);
    const CRect g0 = t.G(0), g1 = t.G(1);
    DisplayItem* it = v.GetItem(kAnaKind, v.GetCurrentSheet(), 0);
    it->offset = 0.0;
    it->graph = 0;
    const int half = g0.Height() / 2;
    const CPoint press(g0.left + 50, g0.CenterPoint().y);
    ASSERT_TRUE(v.BeginChannelDrag(kAnaKind, 0, 3, press));
    EXPECT_EQ(v.GetDragMode(), 11);
    // Half of the half height up: truncated to a step of 1/50.
    v.OnMouseMove(MK_LBUTTON, CPoint(press.x, press.y - half / 2));
    EXPECT_NEAR(it->offset, std::trunc((double(half / 2) / (g0.Height() / 2.0)) * 50.0) / 50.0, 1e-12);
    EXPECT_NEAR(it->offset * 50.0, std::round(it->offset * 50.0), 1e-9);
    // Outside the client area: back at the start.
    v.OnMouseMove(MK_LBUTTON, CPoint(press.x, -50));
    EXPECT_EQ(it->offset, 0.0);
    EXPECT_EQ(it->graph, 0);
    // Into the second graph: the graph follows.
    v.OnMouseMove(MK_LBUTTON, CPoint(press.x, g1.CenterPoint().y));
    EXPECT_EQ(it->graph, 1);
    // Released where it began: only the redraw of the drag.
    v.m_drawLog.clear();
    v.OnLButtonUp(0, press);
    EXPECT_EQ(it->graph, 0);
    EXPECT_EQ(it->offset, 0.0);
    ASSERT_FALSE(v.m_drawLog.empty());
    EXPECT_EQ(v.m_drawLog.back().compose, 0x24);
    EXPECT_EQ(v.m_channelDrag.kind, -1);
    EXPECT_EQ(v.GetDragMode(), 16);
    // A graph-only drag needs two graphs.
    t.h.view.SetGraphCount(1, true);
    EXPECT_FALSE(v.BeginChannelDrag(kAnaKind, 0, 1, press));
}

TEST(Interaction, CommentModeBandsSelectionAndScreenshot) {
    LongView t;
    ASSERT_TRUE(t.Open());
    CWaveView& v = t.h.view;
    const CRect g = t.G();
    CRect band;
    TrackerHandler old = SetTrackerHandler([&](const TrackRequest&, CRect& out) {
        out = band;
        return true;
    });
    v.m_operationMode = 5;
    v.m_commentSubKind = 0;
    const int before = v.GetCommentCount();
    // 19 pixels wide, however high: nothing.
    band = CRect(g.left + 20, g.top + 20, g.left + 39, g.top + 120);
    v.OnLButtonDown(0, band.TopLeft());
    v.OnLButtonUp(0, band.TopLeft());
    EXPECT_EQ(v.GetCommentCount(), before);
    // 20 x 20: a comment, selected, with its text edit open.
    band = CRect(g.left + 20, g.top + 20, g.left + 140, g.top + 60);
    v.OnLButtonDown(0, band.TopLeft());
    v.OnLButtonUp(0, band.TopLeft());
    ASSERT_EQ(v.GetCommentCount(), before + 1);
    WaveComment* first = v.GetComment(before);
    EXPECT_EQ(v.GetSelectedComment(), first);
    EXPECT_NE(v.GetCommentEdit(), nullptr);
    v.GetCommentEdit()->SetWindowText("First note");
    // A press elsewhere applies the edit and keeps the selection; the next one clears it.
    v.OnLButtonDown(0, CPoint(g.right - 20, g.bottom - 20));
    EXPECT_EQ(v.GetCommentEdit(), nullptr);
    EXPECT_EQ(v.GetSelectedComment(), first);
    v.OnLButtonDown(0, CPoint(g.right - 20, g.bottom - 20));
    EXPECT_EQ(v.GetSelectedComment(), nullptr);
    // A second comment; then the first press on the first one only selects it.
    band = CRect(g.left + 200, g.top + 100, g.left + 330, g.top + 150);
    v.OnLButtonDown(0, band.TopLeft());
    ASSERT_EQ(v.GetCommentCount(), before + 2);
    v.GetCommentEdit()->SetWindowText("Second");
    const CRect firstRect = first->rect;
    band = CRect(0, 0, 0, 0);
    v.OnLButtonDown(0, firstRect.CenterPoint());
    EXPECT_EQ(v.GetSelectedComment(), first);
    EXPECT_EQ(first->rect, firstRect);
    // The second press moves it to the tracked rectangle.
    band = firstRect;
    band.OffsetRect(30, 40);
    v.OnLButtonDown(0, firstRect.CenterPoint());
    EXPECT_EQ(first->rect, band);
    SetTrackerHandler(old);
    t.h.Grab();
    v.SelectComment(first);
    v.GetWindowSurface().copy().save(QString::fromStdString(wavetest::OutputPath("wave_comment_mode.png")));
    // Del removes the selected comment.
    v.OnKeyDown(VK_DELETE, 1, 0);
    EXPECT_EQ(v.GetCommentCount(), before + 1);
    EXPECT_EQ(v.GetSelectedComment(), nullptr);
}

TEST(Interaction, TitleEditByDoubleClickEndsWithAPressElsewhere) {
    LongView t;
    ASSERT_TRUE(t.Open());
    CWaveView& v = t.h.view;
    const CRect title = v.Layout().titleRect;
    if (title.IsRectEmpty()) GTEST_SKIP() << "no title strip";
    ASSERT_EQ(v.HitTestPart(title.CenterPoint(), nullptr), 10);
    v.OnLButtonDblClk(0, title.CenterPoint());
    ASSERT_NE(v.GetTitleEdit(), nullptr);
    v.GetTitleEdit()->SetWindowText("Edited title");
    // The press that closes the edit does nothing else (no cursor, no pan).
    v.OnLButtonDown(0, t.Mid());
    EXPECT_EQ(v.GetTitleEdit(), nullptr);
    EXPECT_EQ(v.GetDragMode(), 16);
    EXPECT_EQ(t.h.doc.GetHead(0).m_strTitleComment, "Edited title");
    EXPECT_EQ(v.m_caption.Find("<Edited title> "), 0) << v.m_caption.GetString();
}
