// The X-Y view's jump, search and zero-position markers, and what it takes from and stores
// into the header record: event marks, graph records, gauge settings, cursor mode and
// cursors, through a template file written and read back.
#include <gtest/gtest.h>

#include <filesystem>

#include "XyViewHarness.h"
#include "host/AppHost.h"
#include "host/AppSettings.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/Profile.h"

using namespace xytest;

namespace {

class XyRecordTest : public xytest::FreshProfileTest {
protected:
    void SetUp() override {
        FreshProfileTest::SetUp();
        restore = GetAppHost().Settings().bRestoreWaveGageSetting;
    }
    void TearDown() override {
        GetAppHost().Settings().bRestoreWaveGageSetting = restore;
        FreshProfileTest::TearDown();
    }
    bool restore = false;
};

std::string SineFile(const char* name) { return WriteFixture(name, wavefix::WriteCode1File(SineOptions(400))); }

}  // namespace

TEST_F(XyRecordTest, JumpAndSearchMarkersStandOnPanelZeroClampedToTheGraph) {
    XyHarness h;
    ASSERT_TRUE(h.Open(SineFile("markers.MEM")));
    CXyView& v = h.view;
    // Positions are sample indexes of the file; -1, the count and beyond are refused.
    for (int marker : {1, 2}) {
        EXPECT_FALSE(v.SetMarkerPos(marker, -1, false));
        EXPECT_FALSE(v.SetMarkerPos(marker, v.GetTotalSamples(), false));
    }
    EXPECT_FALSE(v.SetMarkerPos(0, 5, false));  // the zero position has none
    struct Case {
        int marker, command, sub;
        std::int64_t pos;
    };
    for (const Case& c : {Case{1, 32969, 4, 30}, Case{2, 32970, 5, 30}, Case{1, 32969, 4, 399}}) {
        // Shown but without a position: nothing to stand on.
        h.Composed();
        ASSERT_TRUE(v.GetMarkerHitRect(c.marker).IsRectEmpty());
        v.SendMessage(WM_COMMAND, c.command, 0);
        ASSERT_TRUE(v.IsMarkerShown(c.marker));
        h.Composed();
        if (v.GetMarkerPos(c.marker) < 0) { EXPECT_TRUE(v.GetMarkerHitRect(c.marker).IsRectEmpty()); }
        ASSERT_TRUE(v.SetMarkerPos(c.marker, c.pos, false));
        EXPECT_EQ(v.GetMarkerPos(c.marker), c.pos);
        h.Composed();
        const CXyView::Panel& p = v.GetPanel(0);
        const int centre = p.graph.left + p.graph.Width() / 2 + static_cast<int>(c.pos);
        const int left = std::clamp<int>(centre - 4, p.graph.left, p.graph.right - 4);
        const CRect hit = v.GetMarkerHitRect(c.marker);
        EXPECT_EQ(hit, CRect(left, p.upper.bottom - 16, left + 12, p.upper.bottom - 1)) << c.command;
        EXPECT_EQ(v.MarkerAt(hit.CenterPoint()), c.sub);
        const XyHitInfo at = v.HitTestPart(hit.CenterPoint());
        EXPECT_EQ(at.part, kXyHitUpperStrip);
        EXPECT_EQ(at.sub, c.sub);
        // Hidden again: the hit rectangle is emptied.
        v.SendMessage(WM_COMMAND, c.command, 0);
        h.Composed();
        EXPECT_TRUE(v.GetMarkerHitRect(c.marker).IsRectEmpty());
    }
    // The zero-position marker on the side strip at the origin row.
    v.SendMessage(WM_COMMAND, 32968, 0);
    h.Composed();
    const CXyView::Panel& p = v.GetPanel(0);
    const int top = std::max<int>(p.graph.top, std::min<int>(p.graph.bottom - 8, p.graph.top + p.graph.Height() / 2 - 4));
    EXPECT_EQ(v.GetMarkerHitRect(0), CRect(p.side.left + 1, top, p.side.left + 5, top + 8));
    EXPECT_EQ(v.MarkerAt(CPoint(p.side.left + 2, top + 4)), 3);
    EXPECT_EQ(v.HitTestPart(CPoint(p.side.left + 2, top + 4)).sub, 3);
}

TEST_F(XyRecordTest, ATemplateCarriesGraphsGaugesMarkersAndCursorsToAnotherView) {
    const std::string file = SineFile("record.MEM");
    const std::string tpt = (std::filesystem::path(file).parent_path() / "record.TPT").string();
    {
        XyHarness a;
        ASSERT_TRUE(a.Open(file));
        CXyView& v = a.view;
        v.SetGaugeType(0, 3, false);
        v.SetGaugeCount(0, 5, false);
        v.SetGaugeType(1, 2, false);
        v.SetGaugeDual(false, false);
        v.m_style.gageNumStyle = 1;
        v.SetCursorPos(0, 1, 250, false);
        v.SetCursorPos(1, 0, -150, false);
        v.SetCursorMode(1, false);
        v.SetCursorVisible(0, 0, true, false);
        v.SetCursorPos(0, 0, 77, false);
        // The first graph: Y against X, in marker 4, hidden, a colour of its own.
        v.SetGraphChannel(0, 0, 0, 1, 0);
        v.SetGraphChannel(0, 1, 0, 0, 0);
        v.SetGraphStyle(0, 5);
        v.SetGraphColor(0, RGB(1, 2, 3));
        v.SetGraphChEnable(0, false);
        v.SendMessage(WM_COMMAND, 32970, 0);  // the search marker shown
        v.SendMessage(WM_COMMAND, 32960, 0);  // the left Y gauge taken away
        CWaveHeadInfo& head = a.doc.GetHead(0);
        v.StoreTemplateGraphs(&head);
        v.StoreTemplate(&head);
        ASSERT_TRUE(head.WriteWaveSettingFile(tpt.c_str(), true));
    }
    for (bool restoreGauges : {true, false}) {
        // A view of the file with its profile's own gauges, then the template read.
        SetProfileStore(std::make_unique<CMemoryProfileStore>());
        GetAppHost().Settings().bRestoreWaveGageSetting = restoreGauges;
        XyHarness b;
        ASSERT_TRUE(b.Open(file));
        CXyView& v = b.view;
        ASSERT_EQ(v.GetGaugeType(0), 1);
        ASSERT_EQ(v.GetCursorMode(), 0);
        ASSERT_TRUE(b.doc.GetHead(0).ReadWaveSettingFile(tpt.c_str(), true));
        v.RebuildChannelTables(0, true);
        EXPECT_EQ(v.GetGaugeType(0), restoreGauges ? 3 : 1);
        EXPECT_EQ(v.GetGaugeCount(0), restoreGauges ? 5 : 4);
        EXPECT_EQ(v.GetGaugeType(1), restoreGauges ? 2 : 1);
        EXPECT_EQ(v.GetGaugeDual(), !restoreGauges);
        EXPECT_EQ(v.m_style.gageNumStyle, restoreGauges ? 1 : 0);
        EXPECT_EQ(v.IsFirstYGaugeShown(), !restoreGauges);
        // The cursors come back whatever the gauge switch says.
        EXPECT_EQ(v.GetCursorMode(), 1);
        EXPECT_TRUE(v.IsCursorVisible(0, 0));
        EXPECT_EQ(v.GetCursorPos(0, 0), 77);
        v.SetCursorMode(0, false);
        EXPECT_EQ(v.GetCursorPos(0, 1), 250);
        EXPECT_EQ(v.GetCursorPos(1, 0), -150);
        // The graph records too.
        EXPECT_EQ(v.GetGraphChannel(0, 0) & 0xFFFF, 1u);
        EXPECT_EQ(v.GetGraphChannel(0, 1) & 0xFFFF, 0u);
        EXPECT_EQ(v.GetGraphStyle(0), 5);
        EXPECT_EQ(v.GetGraphColor(0), RGB(1, 2, 3));
        EXPECT_FALSE(v.GetGraphChEnable(0));
        EXPECT_GE(v.XyGraphAt(0)->item[0], 0);  // the channel's item found again
        EXPECT_TRUE(v.IsMarkerShown(2));
        EXPECT_FALSE(v.IsMarkerShown(1));
    }
}

TEST_F(XyRecordTest, EventMarksAndOutOfRangeGaugeValuesFromTheRecord) {
    XyHarness h;
    ASSERT_TRUE(h.Open(SineFile("marks.MEM")));
    CXyView& v = h.view;
    CWaveHeadInfo& head = h.doc.GetHead(0);
    for (DWORD i = 0; i < 1200; ++i) head.AddEventMark(i * 3, 0, "m");
    CWaveHeadInfo::XyGaugeRecord r;
    r.gauges[0] = {true, 3, 1, 300, 30};   // count 1, width 300
    r.gauges[1] = {true, 9, 17, 30, 4};    // no such type, count 17, height 4
    head.SetXyGaugeSettings(r);
    GetAppHost().Settings().bRestoreWaveGageSetting = true;
    v.RebuildChannelTables(0, false);
    ASSERT_EQ(v.GetEventMarks().size(), 1000u);
    EXPECT_EQ(v.GetEventMarks()[0], 0);
    EXPECT_EQ(v.GetEventMarks()[999], 2997);
    EXPECT_EQ(v.GetGaugeCount(1), 2);
    EXPECT_EQ(v.m_style.gageMultiWidth, 30);
    EXPECT_EQ(v.GetGaugeType(0), 1);  // kept
    EXPECT_EQ(v.GetGaugeCount(0), 2);
    EXPECT_EQ(v.Own().gageMultiHeight, 30);
    // No cursors in the record: the view's mode stays.
    EXPECT_EQ(head.GetXyCursorMode(), -1);
    EXPECT_EQ(v.GetCursorMode(), 0);
}
