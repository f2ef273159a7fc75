// The logic page's positions and trace heights over real time-axis views: the row layout of
// a code-1 file, the percentage layout of a code-11 file and the three heights of a code-9
// file; the bands the view gives a unit follow the place and height chosen in the dialog.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "host/RecordingAppHost.h"
#include "common/controls/CColorListCtrl.h"
#include "common/controls/ControlsTestSupport.h"
#include "document/LmtrDoc.h"
#include "fixtures/BlockFamilyWriters.h"
#include "fixtures/WaveFileWriter.h"
#include "platform/base/Profile.h"
#include "ChannelScene.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/UiTestSupport.h"
#include "tooldialogs/channel/ChSetDlg.h"
#include "views/wave/WaveView.h"

namespace {

struct LogicScene : channeltest::ChSetScene {
    LogicScene(const std::string& name, const wavefix::Bytes& bytes) {
        SetProfileStore(nullptr);
        Open(channeltest::WriteFixture(name, bytes));
    }
    const DisplayItem& Bit(int bit) const { return *view->GetItem(kLogKind, view->GetCurrentSheet(), view->FindLogItem(0, bit)); }
    int Row(int bit) { return dlg.FindRow(kColorListLogic, bit); }
    CString ZeroCell(int bit) { return dlg.WaveList().GetItemText(Row(bit), CChSetDlg::kColZero); }
    // The bottom of bit b's trace for a band of `rows` bands per graph whose top is `top`
    // (in half-heights of the graph, +1 at its top).
    static double TraceBottom(double top, int rows, int b) {
        const double slot = 2.0 / rows / 4;
        return top - slot * (b + 1) + 0.2 * slot;
    }
};

wavefix::Bytes Code1Logic() {
    wavefix::Code1Options o;
    o.dataCount = 100;
    o.usedLogic = "1111";  // four units of four bits
    return wavefix::WriteCode1File(o);
}

wavefix::Bytes Code11Logic() {
    wavefix::Code11Options o;
    o.usedLogic = "C";  // units 0 and 1
    return wavefix::WriteCode11File(o);
}

}  // namespace

TEST(ChSetLogicLayout, RowLayoutPlacesUnitsInBandsByIndex) {
    LogicScene s("rows.mem", Code1Logic());
    ASSERT_FALSE(s.view->IsLogicPercentLayout());
    ASSERT_EQ(s.view->GetLogicHeightCount(), 2);
    const int rows = s.view->GetLogicPositionCount();
    ASSERT_GE(rows, 4);
    // Units the header leaves in one place go down the graph in order, each in its band.
    std::set<int> places;
    for (int unit = 0; unit < 4; ++unit) places.insert(s.Bit(4 * unit).position);
    EXPECT_EQ(places.size(), 4u);
    for (int b = 0; b < 16; ++b) {
        const double top = 1.0 - 2.0 / rows * s.Bit(b).position;
        EXPECT_NEAR(s.Bit(b).displayOffset, LogicScene::TraceBottom(top, rows, b % 4), 1e-12) << b;
        EXPECT_EQ(s.Bit(b).position, s.Bit(b / 4 * 4).position);
    }
    // Index 2 for bit 5: bits 4 to 7 move to band 2 and their cells read "Posn3".
    s.dlg.SetLogicPosByIndex(5, 2);
    for (int b = 4; b < 8; ++b) {
        EXPECT_EQ(s.Bit(b).position, 2);
        EXPECT_STREQ(s.ZeroCell(b).GetString(), "Posn3");
        EXPECT_NEAR(s.Bit(b).displayOffset, LogicScene::TraceBottom(1.0 - 2.0 / rows * 2, rows, b % 4), 1e-12);
    }
    // An index past the positions changes nothing.
    s.dlg.SetLogicPosByIndex(5, rows);
    EXPECT_EQ(s.Bit(5).position, 2);
    // "Wide" halves the positions of a graph; the page lists both heights.
    s.dlg.SelectLogicChannel(5);
    auto* width = static_cast<CComboBox*>(s.dlg.LogicPage().GetDlgItem(CChSetLogicPage::IDC_WIDTH));
    ASSERT_EQ(width->GetCount(), 2);
    EXPECT_EQ(width->GetCurSel(), 0);
    s.dlg.SetLogicHeight(1);
    EXPECT_EQ(s.view->GetLogicHeight(), 1);
    EXPECT_EQ(s.view->GetLogicPositionCount(), rows / 2);
    s.dlg.SetLogicHeight(2);  // no third height for this file
    EXPECT_EQ(s.view->GetLogicHeight(), 1);
    SaveScreenshot(s.dlg, "chset-logic-page-rows");
}

// A unit keeps a position per graph count, as a channel keeps a graph: a position chosen with
// one graph and another with two come back when the count switches back and forth.
TEST(ChSetLogicLayout, PositionsKeptPerGraphCount) {
    LogicScene s("kept.mem", Code1Logic());
    s.view->SetGraphCount(1, true);
    ASSERT_GE(s.view->GetLogicPositionCountFor(s.view->GetLogicHeight(), 1), 4);
    ASSERT_GE(s.view->GetLogicPositionCountFor(s.view->GetLogicHeight(), 2), 2);
    s.dlg.RefreshItems();
    const int unit1 = s.Bit(4).position;
    s.dlg.SetLogicPosByIndex(0, 3);
    s.view->SetGraphCount(2, true);
    s.dlg.RefreshItems();
    s.dlg.SetLogicPosByIndex(0, 1);
    EXPECT_EQ(s.view->GetLogicValue2(0, 0, 0), 3);
    EXPECT_EQ(s.view->GetLogicValue2(0, 0, 1), 1);
    for (int graphs : {1, 2, 1}) {
        s.view->SetGraphCount(graphs, true);
        for (int b = 0; b < 4; ++b) EXPECT_EQ(s.Bit(b).position, graphs == 1 ? 3 : 1) << graphs << " " << b;
    }
    EXPECT_EQ(s.Bit(4).position, unit1);  // another unit stays where it was
}

// A logic unit dragged in the row layout takes the row under the pointer (not a percent), the
// Waveform Control shows it as "Posn", and it is the position kept for that graph count.
TEST(ChSetLogicLayout, DragInRowLayoutStoresTheRow) {
    LogicScene s("drag.mem", Code1Logic());
    s.view->SetGraphCount(1, true);
    ASSERT_FALSE(s.view->IsLogicPercentLayout());
    ASSERT_EQ(s.view->GetLogicPositionCount(), 4);
    const CRect g = s.view->Layout().graph[0];
    ASSERT_GT(g.Height(), 40);
    const int n = s.view->FindLogItem(0, 0);
    const CPoint drop(g.CenterPoint().x, g.top + g.Height() * 7 / 8);  // inside the fourth row
    ASSERT_TRUE(s.view->BeginChannelDrag(kLogKind, n, 3, g.CenterPoint()));
    s.view->OnMouseMove(MK_LBUTTON, drop);
    s.view->OnLButtonUp(0, drop);
    EXPECT_EQ(s.Bit(0).position, 3);
    s.dlg.RefreshItems();
    EXPECT_STREQ(s.ZeroCell(0).GetString(), "Posn4");
    s.view->SetGraphCount(2, true);
    s.view->SetGraphCount(1, true);
    EXPECT_EQ(s.Bit(0).position, 3);
}

// A code-15 header's trace width is the height the view starts with (the fixture's "WIDE").
TEST(ChSetLogicLayout, Code15StartsAtTheHeadersHeight) {
    LogicScene s("qj.mem", wavefix::WriteCode15File(wavefix::Code15Options{}));
    ASSERT_EQ(s.view->GetLogicHeightCount(), 4);
    EXPECT_EQ(s.view->GetLogicHeight(), 2);  // "Narrow", "Normal", "Wide", "Narrow Narrow"
}

TEST(ChSetLogicLayout, PercentLayoutTableAndTypedPercent) {
    LogicScene s("percent.mem", Code11Logic());
    ASSERT_TRUE(s.view->IsLogicPercentLayout());
    ASSERT_EQ(s.view->GetLogicHeightCount(), 4);
    ASSERT_GE(s.view->GetLogItemCount(), 4);
    // (height, graphs) giving 16, 4 and 1 positions; the percents of each index.
    struct Case { int height, graphs; std::vector<int> percents; } cases[] = {
        {3, 1, {95, 89, 83, 77, 71, 65, 59, 53, 47, 41, 35, 29, 23, 17, 11, 5}},
        {1, 1, {77, 53, 29, 5}},
        {2, 2, {0}},
    };
    for (const Case& c : cases) {
        s.view->SetGraphCount(c.graphs, true);
        s.view->SetLogicHeight(c.height);
        s.dlg.RefreshItems();  // the view's broadcast, which these direct calls skip
        ASSERT_EQ(s.view->GetLogicPositionCount(), static_cast<int>(c.percents.size()));
        for (std::size_t i = c.percents.size(); i-- > 0;) {
            s.dlg.SetLogicPosByIndex(1, static_cast<int>(i));
            EXPECT_EQ(s.Bit(1).position, c.percents[i]) << c.height << " " << i;
        }
        CString want;
        want.Format("%d%%", c.percents[0]);
        EXPECT_EQ(s.ZeroCell(3), want);
    }
    // The page shows the percent edit and the four heights; a typed 40 places the unit's
    // band bottom at 40 % of the graph, 96 changes nothing.
    s.view->SetGraphCount(1, true);
    s.dlg.SelectLogicChannel(2);
    CChSetLogicPage& page = s.dlg.LogicPage();
    EXPECT_TRUE(page.GetDlgItem(CChSetLogicPage::IDC_PERCENT)->IsWindowVisible());
    EXPECT_FALSE(page.GetDlgItem(CChSetLogicPage::IDC_POSITION)->IsWindowVisible());
    EXPECT_EQ(static_cast<CComboBox*>(page.GetDlgItem(CChSetLogicPage::IDC_WIDTH))->GetCount(), 4);
    page.SetDlgItemText(CChSetLogicPage::IDC_PERCENT, "40");
    page.SendMessage(WM_COMMAND, MAKEWPARAM(CChSetLogicPage::IDC_PERCENT, EN_CHANGE),
                     reinterpret_cast<LPARAM>(page.GetDlgItem(CChSetLogicPage::IDC_PERCENT)->GetSafeHwnd()));
    EXPECT_EQ(s.Bit(0).position, 40);
    EXPECT_STREQ(s.ZeroCell(0).GetString(), "40%");
    const int rows = s.view->GetLogicPositionCount();
    const double top = std::min(1.0, -1.0 + 0.8 + 2.0 / rows);
    EXPECT_NEAR(s.Bit(2).displayOffset, LogicScene::TraceBottom(top, rows, 2), 1e-12);
    s.dlg.SetLogicPercent(2, 96);
    EXPECT_EQ(s.Bit(0).position, 40);
    SaveScreenshot(s.dlg, "chset-logic-page-percent");
}

TEST(ChSetLogicLayout, ChunkedFileOffersThreeHeights) {
    wavefix::Code9Options o;
    o.usedLogic = "1";
    LogicScene s("chunked.mem", wavefix::WriteCode9File(o));
    EXPECT_EQ(s.view->GetLogicHeightCount(), 3);
    EXPECT_EQ(s.view->GetLogicHeight(), 1);  // "Normal"
    s.dlg.SetLogicHeight(3);
    EXPECT_EQ(s.view->GetLogicHeight(), 1);
    s.dlg.SetLogicHeight(0);
    EXPECT_EQ(s.view->GetLogicHeight(), 0);
}
