// The waveform information dialog: status rows of several families, channel rows with the
// header's texts and the view's colours, widths from the profile, pages, clearing.
#include <gtest/gtest.h>

#include "MeasureScene.h"
#include "common/controls/CColorListCtrl.h"
#include "common/controls/ControlsTestSupport.h"
#include "platform/base/Profile.h"
#include "platform/ui/CTabCtrl.h"
#include "platform/ui/Messages.h"
#include "tooldialogs/InfoDlg.h"

using namespace measuretest;

namespace {
int RowOf(CColorListCtrl& list, const char* label) {
    for (int r = 0; r < list.GetItemCount(); ++r)
        if (list.GetItemText(r, 0) == label) return r;
    return -1;
}
}  // namespace

TEST(InfoDlg, StatusAndChannelPagesFromTheHeaderWithTheViewsColours) {
    Scene s(PairedOptions(false));
    WriteProfileString("InfoDlg", "AnalogWidth", "90 2000 -5");
    CInfoDlg dlg;
    ASSERT_TRUE(dlg.Create(nullptr));
    dlg.UpdateFromActiveView(true);
    CColorListCtrl& status = dlg.List(CInfoDlg::kPageStatus);
    ASSERT_GE(status.GetItemCount(), 18);
    EXPECT_STREQ(status.GetItemText(0, 0).GetString(), "Machine");
    EXPECT_STREQ(status.GetItemText(0, 1).GetString(), s.Head().GetModelName(true).GetString());
    EXPECT_GE(RowOf(status, "Time/DIV"), 0);
    // A "MEM" recording stores function code 0: the pre-trigger row reads "Timing".
    ASSERT_EQ(s.Head().m_nFunction, 0u);
    EXPECT_GE(RowOf(status, "Timing"), 0);
    EXPECT_EQ(RowOf(status, "Pre-Trigger"), -1);
    const int title = RowOf(status, "Title Comment");
    ASSERT_GE(title, 0);
    EXPECT_STREQ(status.GetItemText(title, 1).GetString(), "Fixture title");
    EXPECT_EQ(RowOf(status, "Saved Pulse CH"), -1);  // code 14 only

    CColorListCtrl& analog = dlg.List(CInfoDlg::kPageAnalog);
    ASSERT_EQ(analog.GetItemCount(), 2);
    EXPECT_STREQ(analog.GetItemText(1, 1).GetString(), "Outlet");
    EXPECT_STREQ(analog.GetItemText(0, 4).GetString(), s.Head().GetRangeText(0, 0, false).GetString());
    EXPECT_EQ(analog.GetItemRecord(1)->colour, s.view->GetAnaItemColor(0, 2));
    EXPECT_EQ(dlg.List(CInfoDlg::kPageLogic).GetItemCount(), 4);
    // Stored widths: out of range gives 100, missing values their defaults.
    EXPECT_EQ(analog.GetColumnWidth(0), 90);
    EXPECT_EQ(analog.GetColumnWidth(1), 100);
    EXPECT_EQ(analog.GetColumnWidth(2), 100);
    EXPECT_EQ(analog.GetColumnWidth(11), 100);
    // Pages: Ctrl+Tab wraps both ways.
    dlg.SelectPage(CInfoDlg::kPageLogic);
    dlg.StepPage(true);
    EXPECT_EQ(dlg.GetPage(), CInfoDlg::kPageStatus);
    dlg.StepPage(false);
    EXPECT_EQ(dlg.GetPage(), CInfoDlg::kPageLogic);
    dlg.SelectPage(CInfoDlg::kPageAnalog);
    SaveScreenshot(dlg, "tooldialogs-info-dialog");
    MINMAXINFO mmi{};
    dlg.SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    EXPECT_EQ(mmi.ptMinTrackSize.x, 150);
    EXPECT_EQ(mmi.ptMinTrackSize.y, 150);

    // An X-Y view of the document: rows take the list's background.
    s.host.frameKind = 1;
    s.host.waveView = nullptr;
    s.host.xyView = s.view.get();
    dlg.UpdateFromActiveView(true);
    EXPECT_EQ(analog.GetItemRecord(0)->colour, analog.GetBkColor());

    // No view: the first page with an empty status list, the tab disabled, no paging.
    s.NoView();
    s.host.xyView = nullptr;
    dlg.UpdateFromActiveView(true);
    EXPECT_TRUE(dlg.IsCleared());
    EXPECT_EQ(dlg.GetPage(), CInfoDlg::kPageStatus);
    EXPECT_EQ(status.GetItemCount(), 0);
    EXPECT_FALSE(dlg.GetDlgItem(CInfoDlg::IDC_TAB)->IsWindowEnabled());
    dlg.StepPage(true);
    EXPECT_EQ(dlg.GetPage(), CInfoDlg::kPageStatus);
}

// Without stored widths every page's columns widen to their texts (titles and cells, the
// longest comment included) as the lists fill; a page with stored widths keeps them.
TEST(InfoDlg, PagesWithoutStoredWidthsShowTheirTextsWhole) {
    wavefix::Code1Options o = PairedOptions(false);
    o.channels = {{0, "Pressure at the inlet valve", "V"}, {2, "Outlet", "A"}};
    Scene s(o);
    for (const char* key : {"WaveWidth", "AnalogWidth", "PulseWidth", "LogicWidth"})
        WriteProfileString("InfoDlg", key, "");
    WriteProfileString("InfoDlg", "LogicWidth", "60 120");
    CInfoDlg dlg;
    ASSERT_TRUE(dlg.Create(nullptr));
    dlg.UpdateFromActiveView(true);
    for (int page : {CInfoDlg::kPageStatus, CInfoDlg::kPageAnalog}) {
        SCOPED_TRACE(page);
        ASSERT_GT(dlg.List(page).GetItemCount(), 0);
        ExpectColumnTextsFit(dlg.List(page), 0);
    }
    EXPECT_EQ(dlg.List(CInfoDlg::kPageLogic).GetColumnWidth(0), 60);
    EXPECT_EQ(dlg.List(CInfoDlg::kPageLogic).GetColumnWidth(1), 120);
    dlg.SelectPage(CInfoDlg::kPageAnalog);
    SaveScreenshot(dlg, "tooldialogs-info-dialog-fitted");
}

TEST(InfoDlg, IntervalRowAndTheRealtimeCalculationRows) {
    // Model 5881 (model family 15) recording "RMS" (function code 2): "Interval".
    wavefix::Code1Options rms = PairedOptions(false);
    rms.model = "5881";
    rms.hpfTag = "HPF5881_1";
    rms.function = "RMS";
    {
        Scene s(rms, "rms5881.mem");
        ASSERT_EQ(s.Head().m_nModelFamily, 15u);
        ASSERT_EQ(s.Head().GetFunctionCode(), 2);
        CInfoDlg dlg;
        ASSERT_TRUE(dlg.Create(nullptr));
        dlg.UpdateFromActiveView(true);
        CColorListCtrl& status = dlg.List(CInfoDlg::kPageStatus);
        const int interval = RowOf(status, "Interval");
        ASSERT_GE(interval, 0);
        EXPECT_EQ(RowOf(status, "Time/DIV"), -1);
        EXPECT_STREQ(status.GetItemText(interval, 1).GetString(), s.Head().GetTimePerDivText().GetString());
        EXPECT_GE(RowOf(status, "Pre-Trigger"), 0);  // a stored function other than 0
    }
    // A code-15 file ends with the two realtime calculation rows.
    wavefix::Code15Options o;
    Scene s(WriteFixture("code15.mem", wavefix::WriteCode15File(o)));
    ASSERT_TRUE(s.view);
    CInfoDlg dlg;
    ASSERT_TRUE(dlg.Create(nullptr));
    dlg.UpdateFromActiveView(true);
    CColorListCtrl& status = dlg.List(CInfoDlg::kPageStatus);
    const int n = status.GetItemCount();
    ASSERT_GE(n, 2);
    EXPECT_STREQ(status.GetItemText(n - 2, 0).GetString(), "Saved Realtime Calc CH");
    EXPECT_STREQ(status.GetItemText(n - 1, 0).GetString(), "Saved Calc CH");
}

TEST(InfoDlg, QjFamilyListsItsSavedChannelRows) {
    wavefix::Code14Options o;
    Scene s(WriteFixture("code14.mem", wavefix::WriteCode14File(o)));
    ASSERT_TRUE(s.view);
    CInfoDlg dlg;
    ASSERT_TRUE(dlg.Create(nullptr));
    dlg.UpdateFromActiveView(true);
    CColorListCtrl& status = dlg.List(CInfoDlg::kPageStatus);
    for (const char* label : {"Saved Pulse CH", "Saved CH Calc", "Saved Calc CH", "Saved GPS CH"})
        EXPECT_GE(RowOf(status, label), 0) << label;
    EXPECT_EQ(RowOf(status, "Saved Realtime Calc CH"), -1);
    const int pulse = RowOf(status, "Saved Pulse CH");
    ASSERT_GE(pulse, 0);
    EXPECT_STREQ(status.GetItemText(pulse, 1).GetString(), s.Head().GetSavedPulseText().GetString());
}
