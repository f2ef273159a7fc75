// The search dialog and its pages driven headless: Ctrl+Next walking every level hit,
// Back, the extremes, the time search, the buttons' enabling per tab and method, the Level
// page's rows, edits and filters, and Ctrl+Tab.
#include <memory>

#include <gtest/gtest.h>

#include "DialogScene.h"
#include "analysis/ui/AnalysisUi.h"
#include "analysis/ui/SrchDlg.h"
#include "analysis/ui/SrchLevelPage.h"
#include "analysis/ui/SrchMaxPage.h"
#include "analysis/ui/SrchTimePage.h"
#include "common/controls/ControlsTestSupport.h"
#include "fixtures/WaveFileWriter.h"
#include "platform/base/Profile.h"
#include "platform/ui/CEdit.h"
#include "platform/ui/Messages.h"
#include "platform/ui/UiTestSupport.h"

namespace {

// Period 10: five samples high, five low; the rising edges are at 10, 20, ...
std::vector<std::int16_t> Square(int n) {
    std::vector<std::int16_t> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = (i % 10) < 5 ? 100 : -100;
    return v;
}

bool NeverEsc() { return false; }

class SrchDlgTest : public ::testing::Test {
protected:
    // The dialog keeps its conditions, pages and columns in the profile: each test starts
    // from an empty one of its own, whatever ran before it.
    void SetUp() override {
        EnsureApplication();
        m_profile = SetProfileStore(nullptr);
    }
    void TearDown() override { SetProfileStore(std::move(m_profile)); }
    void Open(CSrchDlg& dlg) {
        ASSERT_TRUE(dlg.Create(nullptr));
        dlg.m_pEscHeld = &NeverEsc;
    }

private:
    std::unique_ptr<CProfileStore> m_profile;
};

TEST_F(SrchDlgTest, CtrlNextWalksEveryLevelHitAndBackStepsBefore) {
    CDialogScene scene("level.dat", Square(200));
    ASSERT_TRUE(scene.Ok());
    MessageBoxRecorder msgs;
    CSrchDlg dlg;
    Open(dlg);
    dlg.SetPage(CSrchDlg::kLevelTab);
    CSrchLevelPage& page = dlg.LevelPage();
    // The analog channel and the four bits of logic channel 0.
    EXPECT_EQ(page.List().GetItemCount(), 5);
    // Nothing checked: Next and Back are off.
    EXPECT_FALSE(dlg.GetDlgItem(CSrchDlg::IDC_NEXT)->IsWindowEnabled());
    page.SetChannelCondition(0, 0, 0, 0.0, 0.0, 0.0, true);
    EXPECT_TRUE(page.List().GetCheck(0));
    dlg.UpdateButtons();
    EXPECT_TRUE(dlg.GetDlgItem(CSrchDlg::IDC_NEXT)->IsWindowEnabled());
    EXPECT_TRUE(dlg.GetDlgItem(CSrchDlg::IDC_BACK)->IsWindowEnabled());
    SaveScreenshot(dlg, "analysis-search-level");

    ASSERT_TRUE(dlg.Search(false, true));
    std::vector<std::int64_t> want;
    for (int i = 10; i < 200; i += 10) want.push_back(i);
    EXPECT_EQ(scene.State().marks, want);
    EXPECT_TRUE(msgs.texts.empty());  // hits were found: no message at the end
    EXPECT_EQ(scene.State().jumpModes.back(), 1);

    // Back from the mark at 100 finds 90; a Back without a shown mark finds nothing.
    scene.State().mark = 100;
    ASSERT_TRUE(dlg.Search(true, false));
    EXPECT_EQ(scene.State().mark, 90);
    scene.State().markShown = false;
    EXPECT_FALSE(dlg.Search(true, false));
    ASSERT_EQ(msgs.texts.size(), 1u);
    EXPECT_EQ(msgs.texts[0], "No search results were found.");

    // "Re&set" clears the marks.
    dlg.ClickButton(CSrchDlg::IDC_RESET);
    EXPECT_TRUE(scene.State().marks.empty());

    // Unchecking the last checked row disables Next and Back.
    page.List().SetCheck(0, FALSE);
    EXPECT_FALSE(dlg.GetDlgItem(CSrchDlg::IDC_NEXT)->IsWindowEnabled());
    EXPECT_FALSE(dlg.GetDlgItem(CSrchDlg::IDC_BACK)->IsWindowEnabled());
    dlg.SavePlacement();
}

TEST_F(SrchDlgTest, LevelPageEditsFiltersAndBadLevels) {
    CDialogScene scene("edits.dat", Square(100));
    ASSERT_TRUE(scene.Ok());
    const int spd = scene.SamplesPerDiv();
    ASSERT_GT(spd, 0);
    CSrchDlg dlg;
    Open(dlg);
    dlg.SetPage(CSrchDlg::kLevelTab);
    CSrchLevelPage& page = dlg.LevelPage();
    // A filter of 49 % of a division shows 0.5DIV (0.49 + 0.05 reaches 0.5).
    page.SetChannelCondition(2, static_cast<std::uint32_t>(spd * 49 / 100), 0, 0.0, 1.5, -1.5, true);
    char want[32];
    std::snprintf(want, sizeof want, "%3.1fDIV", static_cast<double>(spd * 49 / 100) / spd);
    EXPECT_STREQ(page.List().GetItemText(0, 5).GetString(), want);
    auto* filterCombo = static_cast<CComboBox*>(page.GetDlgItem(CSrchLevelPage::IDC_FILTER));
    if (spd == 100) {
        EXPECT_STREQ(want, "0.5DIV");
        EXPECT_EQ(filterCombo->GetCurSel(), 3);  // "0.5": 0.49 + 0.05 reaches it
    }
    EXPECT_STREQ(page.List().GetItemText(0, 2).GetString(), "---");
    EXPECT_STREQ(page.List().GetItemText(0, 3).GetString(), "1.50000000");
    // Filter "1.0" gives one division of samples; "OFF" none.
    auto* filter = static_cast<CComboBox*>(page.GetDlgItem(CSrchLevelPage::IDC_FILTER));
    filter->SetCurSel(4);
    page.SendMessage(WM_COMMAND, MAKEWPARAM(CSrchLevelPage::IDC_FILTER, CBN_SELCHANGE), 0);
    EXPECT_EQ(page.GetAnalogCondition(0)->filter, static_cast<std::uint32_t>(spd));
    filter->SetCurSel(0);
    page.SendMessage(WM_COMMAND, MAKEWPARAM(CSrchLevelPage::IDC_FILTER, CBN_SELCHANGE), 0);
    EXPECT_EQ(page.GetAnalogCondition(0)->filter, 0u);
    // A level that is no number comes back as the last accepted one, and the record keeps it.
    page.SetChannelCondition(0, 0, 0, 2.5, 0.0, 0.0, true);
    page.SetDlgItemText(CSrchLevelPage::IDC_LEVEL, "abc");
    page.SendMessage(WM_COMMAND, MAKEWPARAM(CSrchLevelPage::IDC_LEVEL, EN_KILLFOCUS), 0);
    CString text;
    page.GetDlgItemText(CSrchLevelPage::IDC_LEVEL, text);
    EXPECT_STREQ(text.GetString(), "2.5");
    EXPECT_EQ(page.GetAnalogCondition(0)->level, 2.5);
    page.SetDlgItemText(CSrchLevelPage::IDC_LEVEL, "-3.25");
    page.SendMessage(WM_COMMAND, MAKEWPARAM(CSrchLevelPage::IDC_LEVEL, EN_KILLFOCUS), 0);
    EXPECT_EQ(page.GetAnalogCondition(0)->level, -3.25);
    EXPECT_EQ(page.GetAnalogCondition(288), nullptr);
    dlg.SavePlacement();
}

// Without stored widths the Level page's columns widen to their texts as its list fills (the
// channel column with a long comment included); stored widths are kept.
TEST_F(SrchDlgTest, LevelListWithoutStoredWidthsShowsItsTextsWhole) {
    wavefix::Code1Options o;
    o.dataCount = 100;
    o.channels = {{0, "Pressure at the inlet valve", "V"}, {1, "Square", "A"}};
    CDialogScene scene("levelfit.mem", SceneFile{wavefix::WriteCode1File(o)});
    ASSERT_TRUE(scene.Ok());
    for (const char* stored : {"", "70 60 60 60 60 60"}) {
        SCOPED_TRACE(stored);
        WriteProfileString("SrchDlg", "ColWidth", stored);
        CSrchDlg dlg;
        Open(dlg);
        dlg.SetPage(CSrchDlg::kLevelTab);
        CColorListCtrl& list = dlg.LevelPage().List();
        ASSERT_GT(list.GetItemCount(), 1);
        if (*stored) {
            EXPECT_EQ(list.GetColumnWidth(0), 70);
        } else {
            ExpectColumnTextsFit(list, 0);
            SaveScreenshot(dlg, "search-level-page-fitted");
        }
        dlg.SavePlacement();
    }
}

TEST_F(SrchDlgTest, ExtremesTimeSearchAndTabs) {
    std::vector<std::int16_t> v = Square(100);
    v[37] = 500;
    v[64] = -500;
    CDialogScene scene("max.dat", v);
    ASSERT_TRUE(scene.Ok());
    MessageBoxRecorder msgs;
    CSrchDlg dlg;
    Open(dlg);
    dlg.SetPage(CSrchDlg::kMaxTab);
    CSrchMaxPage& page = dlg.MaxPage();
    ASSERT_EQ(page.ChannelCombo().GetCount(), 1);
    EXPECT_EQ(page.GetChannelKey(), 0u);
    // "Max Value": Back is off, the filter too; a repeat stands on the one maximum.
    EXPECT_FALSE(dlg.GetDlgItem(CSrchDlg::IDC_BACK)->IsWindowEnabled());
    EXPECT_FALSE(page.FilterCombo().IsWindowEnabled());
    ASSERT_TRUE(dlg.Search(false, true));
    EXPECT_EQ(scene.State().marks, std::vector<std::int64_t>{37});
    page.MethodCombo().SetCurSel(1);
    page.SendMessage(WM_COMMAND, MAKEWPARAM(CSrchMaxPage::IDC_METHOD, CBN_SELCHANGE), 0);
    ASSERT_TRUE(dlg.Search(false, false));
    EXPECT_EQ(scene.State().mark, 64);
    // "Maximal Value": Back and the filter come on; the window is divisions x samples/div.
    page.MethodCombo().SetCurSel(2);
    page.SendMessage(WM_COMMAND, MAKEWPARAM(CSrchMaxPage::IDC_METHOD, CBN_SELCHANGE), 0);
    EXPECT_TRUE(dlg.GetDlgItem(CSrchDlg::IDC_BACK)->IsWindowEnabled());
    EXPECT_TRUE(page.FilterCombo().IsWindowEnabled());
    page.FilterCombo().SetCurSel(4);
    EXPECT_EQ(page.GetWindowSamples(), scene.SamplesPerDiv());

    // DATE/TIME: Back is off; a time inside the displayed range becomes the mark.
    dlg.SetPage(CSrchDlg::kTimeTab);
    EXPECT_FALSE(dlg.GetDlgItem(CSrchDlg::IDC_BACK)->IsWindowEnabled());
    CSrchTimePage& time = dlg.TimePage();
    time.m_dTimePos = 0.0;
    const std::int64_t trigger = scene.TriggerSample();
    ASSERT_TRUE(dlg.Search(false, false));
    EXPECT_EQ(scene.State().mark, trigger);
    // Entering 75 seconds in the trigger fields gives 1 minute 15 seconds.
    time.SetDlgItemText(CSrchTimePage::IDC_TRIG_SECONDS, "75");
    time.CommitTriggerFields();
    EXPECT_DOUBLE_EQ(time.m_dTimePos, 75.0);
    CString text;
    time.GetDlgItemText(CSrchTimePage::IDC_TRIG_MINUTES, text);
    EXPECT_STREQ(text.GetString(), "1");
    // A bad field is refused and given back.
    time.SetDlgItemText(CSrchTimePage::IDC_MONTH, "13");
    EXPECT_FALSE(time.ValidateFields());
    time.GetDlgItemText(CSrchTimePage::IDC_MONTH, text);
    EXPECT_STRNE(text.GetString(), "13");
    // A time far beyond the data clamps to the last sample, outside a narrower display.
    time.m_dTimePos = 1e9;
    scene.State().dataEnd = 50;
    msgs.texts.clear();
    EXPECT_FALSE(dlg.Search(false, false));
    EXPECT_EQ(msgs.texts.size(), 1u);
    time.ClickButton(CSrchTimePage::IDC_RESET);
    EXPECT_EQ(time.m_dTimePos, 0.0);
    SaveScreenshot(dlg, "analysis-search-time");

    // Ctrl+Tab steps through the tabs, wrapping.
    EXPECT_EQ(dlg.GetTab(), CSrchDlg::kTimeTab);
    dlg.SetPage(CSrchDlg::kLevelTab);
    dlg.SetPage((dlg.GetTab() + 1) % CSrchDlg::kTabCount);
    EXPECT_EQ(dlg.GetTab(), CSrchDlg::kTimeTab);

    // Without a view everything is off and the DATE/TIME page is shown.
    scene.NoView();
    dlg.UpdateControls(true);
    EXPECT_FALSE(dlg.GetDlgItem(CSrchDlg::IDC_NEXT)->IsWindowEnabled());
    EXPECT_FALSE(dlg.GetDlgItem(CSrchDlg::IDC_RESET)->IsWindowEnabled());
    dlg.SavePlacement();
}

TEST_F(SrchDlgTest, EventMarksSelectScrollAndDate) {
    CDialogScene scene("marks.dat", Square(100));
    ASSERT_TRUE(scene.Ok());
    scene.AddEventMark(30, "first");
    scene.AddEventMark(70, "second");
    CSrchDlg dlg;
    Open(dlg);
    CSrchTimePage& time = dlg.TimePage();
    CString text;
    time.GetDlgItemText(CSrchTimePage::IDC_EVENT_RANGE, text);
    EXPECT_STREQ(text.GetString(), "[1] - [2]");
    time.CheckDlgButton(CSrchTimePage::IDC_EVENT_SCROLL, 1);
    time.CheckDlgButton(CSrchTimePage::IDC_EVENT_DATE, 1);
    time.CheckDlgButton(CSrchTimePage::IDC_EVENT, 1);
    time.SetDlgItemText(CSrchTimePage::IDC_EVENT_NUMBER, "0");
    time.SendMessage(WM_COMMAND, MAKEWPARAM(CSrchTimePage::IDC_EVENT, BN_CLICKED), 0);
    // Number 0 is refused by the field check (at least 1): the last accepted number, 1.
    time.GetDlgItemText(CSrchTimePage::IDC_EVENT_NUMBER, text);
    EXPECT_STREQ(text.GetString(), "1");
    time.SelectEventMark(0);  // 0 selects the first mark
    EXPECT_EQ(scene.State().selectedEvent, 0);
    time.SelectEventMark(99);  // past the count: the last one
    EXPECT_EQ(scene.State().selectedEvent, 1);
    time.GetDlgItemText(CSrchTimePage::IDC_EVENT_TEXT, text);
    EXPECT_STREQ(text.GetString(), "second");
    ASSERT_FALSE(scene.State().jumps.empty());
    EXPECT_EQ(scene.State().jumps.back(), 70);
    EXPECT_EQ(scene.State().jumpModes.back(), 0);
    EXPECT_DOUBLE_EQ(time.m_dTimePos, static_cast<double>(70 - scene.TriggerSample()) * scene.SampleInterval());
    // Unchecking "&Event marker" tells the view that no mark is selected.
    time.CheckDlgButton(CSrchTimePage::IDC_EVENT, 0);
    time.SendMessage(WM_COMMAND, MAKEWPARAM(CSrchTimePage::IDC_EVENT, BN_CLICKED), 0);
    EXPECT_EQ(scene.State().selectedEvent, -1);
    dlg.SavePlacement();
}

// DATE/TIME against the fixture's own time stamps: its trigger "24/03/15 12:34:56" and its
// 10 ms per division of 100 samples. Sample k's stamp, entered in the date fields, finds k.
TEST_F(SrchDlgTest, DateFieldsFindTheSampleOfTheirTimeStamp) {
    const int n = 300;
    CDialogScene scene("stamps.dat", Square(n));
    ASSERT_TRUE(scene.Ok());
    const double dt = 0.010 / 100;
    ASSERT_DOUBLE_EQ(scene.SampleInterval(), dt);
    const std::int64_t trigger = scene.TriggerSample();
    MessageBoxRecorder msgs;
    CSrchDlg dlg;
    Open(dlg);
    dlg.SetPage(CSrchDlg::kTimeTab);
    CSrchTimePage& time = dlg.TimePage();
    // Within this minute the stamps differ only in the seconds.
    auto enter = [&](double sample) {
        const double second = 56.0 + (sample - static_cast<double>(trigger)) * dt;
        ASSERT_GE(second, 0.0);
        ASSERT_LT(second, 60.0);
        const std::pair<int, const char*> fields[] = {{CSrchTimePage::IDC_YEAR, "2024"}, {CSrchTimePage::IDC_MONTH, "3"},
                                                      {CSrchTimePage::IDC_DAY, "15"},    {CSrchTimePage::IDC_HOUR, "12"},
                                                      {CSrchTimePage::IDC_MINUTE, "34"}};
        for (const auto& [id, text] : fields) time.SetDlgItemText(id, text);
        char b[32];
        std::snprintf(b, sizeof b, "%.6f", second);
        time.SetDlgItemText(CSrchTimePage::IDC_SECOND, b);
        time.CommitDateFields();
    };
    struct Case {
        const char* what;
        double stamp;            // the sample whose time stamp is entered
        std::int64_t shownFrom;  // the view's displayed range starts here
        std::int64_t mark;       // -1: no hit
    };
    const Case cases[] = {
        {"a hit", 137, 0, 137},
        {"half a sample later: still that sample", 137.5, 0, 137},
        {"the first sample", 0, 0, 0},
        {"the last sample", n - 1, 0, n - 1},
        {"before the displayed range: no hit", 40, 100, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene.State().dataStart = c.shownFrom;
        scene.State().marks.clear();
        msgs.texts.clear();
        enter(c.stamp);
        if (c.mark < 0) {
            EXPECT_FALSE(dlg.Search(false, false));
            EXPECT_EQ(msgs.texts, std::vector<std::string>{"No search results were found."});
            EXPECT_TRUE(scene.State().marks.empty());
        } else {
            ASSERT_TRUE(dlg.Search(false, false));
            EXPECT_EQ(scene.State().mark, c.mark);
            EXPECT_TRUE(msgs.texts.empty());
        }
    }
    dlg.SavePlacement();
}

} // namespace

// Where the cursor dialog goes when it came up over the Search dialog: right of it, else
// left, else below, else above, always inside the work area; where nothing fits it stays.
TEST(PlaceClearOf, BesideTheKeptWindowWhereTheAreaHasRoom) {
    const CRect area(0, 0, 1000, 800);
    const CRect keep(300, 200, 600, 500); // 300 x 300
    const struct {
        const char* name;
        CRect moving, area, expected;
    } cases[] = {
        {"right", CRect(350, 250, 550, 450), area, CRect(600, 250, 800, 450)},
        {"left, no room right", CRect(350, 250, 650, 450), CRect(0, 0, 850, 800),
         CRect(0, 250, 300, 450)},
        {"below, no room beside", CRect(250, 250, 600, 450), CRect(0, 0, 900, 800),
         CRect(250, 500, 600, 700)},
        {"above, slid inside", CRect(250, 250, 600, 450), CRect(0, 0, 900, 650),
         CRect(250, 0, 600, 200)},
        {"nowhere", CRect(100, 100, 900, 700), area, CRect(100, 100, 900, 700)},
        {"slid down into the area", CRect(350, -50, 550, 150), area, CRect(600, 0, 800, 200)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(analysisui::PlaceClearOf(c.moving, keep, c.area), c.expected) << c.name;
}

// Levels set after the list was filled (typed, or taken from a cursor) show whole in the
// Level, Upper and Lower columns at the page's default size.
TEST_F(SrchDlgTest, LevelColumnsShowLevelsSetLater) {
    WriteProfileString("SrchDlg", "ColWidth", "");
    wavefix::Code1Options o;
    o.dataCount = 100;
    o.channels = {{0, "In", "V"}, {1, "Out", "A"}};
    CDialogScene scene("levelwidths.mem", SceneFile{wavefix::WriteCode1File(o)});
    ASSERT_TRUE(scene.Ok());
    CSrchDlg dlg;
    Open(dlg);
    dlg.SetPage(CSrchDlg::kLevelTab);
    CSrchLevelPage& page = dlg.LevelPage();
    CColorListCtrl& list = page.List();
    ASSERT_GT(list.GetItemCount(), 1);
    page.SetDlgItemText(CSrchLevelPage::IDC_LEVEL, "-1234.5678");
    page.SendMessage(WM_COMMAND, MAKEWPARAM(CSrchLevelPage::IDC_LEVEL, EN_KILLFOCUS), 0);
    ASSERT_EQ(page.GetAnalogCondition(0)->level, -1234.5678);
    ExpectCellsShownWhole(list, 1, "a typed level");
    // A window condition on the second channel, as the cursor commands set it.
    page.SetChannelCondition(2, 0, 1, 0.0, 1234.5678, -250.0625, false);
    ExpectCellsShownWhole(list, 1, "a window taken from the cursors");
    SaveScreenshot(dlg, "search-level-page-levels");
    dlg.SavePlacement();
}
