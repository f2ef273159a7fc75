// The volt cursor dialog over a real time-axis view: channel lists, values and their
// formats, hidden cursors and channels, units, copy, spins and the level search hand-over.
#include <cmath>

#include <gtest/gtest.h>

#include "MeasureScene.h"
#include "analysis/ui/SrchDlg.h"
#include "analysis/ui/SrchLevelPage.h"
#include "common/NumberFormat.h"
#include "common/controls/ControlsTestSupport.h"
#include "platform/ui/CComboBox.h"
#include "tooldialogs/VoltCsrDlg.h"

using namespace measuretest;

namespace {
CString Text(CVoltCsrDlg& dlg, int id) {
    CString t;
    dlg.GetDlgItemText(id, t);
    return t;
}
void ShowVolt(Scene& s, int posA, int posB, std::uint32_t chA, std::uint32_t chB) {
    s.view->SetVoltCursorCh(0, chA);
    s.view->SetVoltCursorCh(1, chB);
    s.view->ShowVoltCursor(0, true, false);
    s.view->ShowVoltCursor(1, true, false);
    s.view->SetVoltCursor(0, posA, false);
    s.view->SetVoltCursor(1, posB, false);
}
}  // namespace

TEST(VoltCsrDlg, ValueTextsFollowTheFormatsAndTheirFallbacks) {
    struct Case { double v; int format; const char* expect; } cases[] = {
        {2e12, 1, nullptr},        // floating point from 1e12: exponential
        {5e21, 2, nullptr},        // SI below 1e22 stays SI
        {NAN, 0, "---"},
        {INFINITY, 2, "---"},
    };
    EXPECT_EQ(CVoltCsrDlg::FormatVoltValue(2e12, true, 1), FormatExp(2e12, true, 4));
    EXPECT_EQ(CVoltCsrDlg::FormatVoltValue(5e21, true, 2), FormatSiFixed(5e21, false, true, 5));
    EXPECT_EQ(CVoltCsrDlg::FormatVoltValue(1.5, true, 1), CString("1.50000000"));
    EXPECT_STREQ(CVoltCsrDlg::FormatVoltValue(1.5, false, 1).GetString(), "---");
    for (const Case& c : cases)
        if (c.expect) { EXPECT_STREQ(CVoltCsrDlg::FormatVoltValue(c.v, true, c.format).GetString(), c.expect); }
}

TEST(VoltCsrDlg, ReadsMovesCopiesAndHandsTheLevelSearch) {
    Scene s(PairedOptions(false));
    ShowVolt(s, 120, -80, 0, 2);
    CVoltCsrDlg dlg;
    ASSERT_TRUE(dlg.Create(nullptr));
    dlg.Refresh();
    auto* listA = static_cast<CComboBox*>(dlg.GetDlgItem(CVoltCsrDlg::IDC_CH_A));
    ASSERT_EQ(listA->GetCount(), 2);
    EXPECT_EQ(listA->GetItemData(1), 2u);
    EXPECT_EQ(listA->GetCurSel(), 0);
    const double a = s.view->GetVoltCursorValue(0), b = s.view->GetVoltCursorValue(1);
    ASSERT_TRUE(std::isfinite(a));
    EXPECT_EQ(Text(dlg, CVoltCsrDlg::IDC_VALUE_A), FormatCursorValue(a, 0));
    EXPECT_EQ(Text(dlg, CVoltCsrDlg::IDC_VALUE_BA), FormatCursorValue(b - a, 0));

    // Units: on each value, not on B-A across different units; copies without line breaks.
    dlg.SendMessage(WM_COMMAND, CVoltCsrDlg::ID_SHOW_UNIT, 0);
    const CString unitA = s.Head().GetChannelUnit(0, 0), unitB = s.Head().GetChannelUnit(0, 2);
    EXPECT_EQ(Text(dlg, CVoltCsrDlg::IDC_VALUE_A), FormatCursorValue(a, 0) + "\r\n" + unitA);
    if (unitA != unitB) {
        EXPECT_EQ(Text(dlg, CVoltCsrDlg::IDC_VALUE_BA), FormatCursorValue(b - a, 0));
    }
    const auto lines = Lines(dlg.CopyText());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Voltage\tA cursor\tB cursor\tB-A");
    EXPECT_EQ(lines[1], std::string("Voltage\t") + (FormatCursorValue(a, 0) + unitA).GetString() + "\t" +
                            (FormatCursorValue(b, 0) + unitB).GetString() + "\t" +
                            (FormatCursorValue(b - a, 0) + (unitA == unitB ? unitA : CString())).GetString());
    EXPECT_EQ(lines[2].substr(0, 3), "CH\t");

    // The spin moves a shown cursor higher by the up arrow; B-A keeps the distance.
    dlg.OnSpin(CVoltCsrDlg::IDC_SPIN_A, -1);
    EXPECT_EQ(s.view->GetVoltCursor(0), 121);
    dlg.OnSpin(CVoltCsrDlg::IDC_SPIN_BA, 1);
    EXPECT_EQ(std::abs(s.view->GetVoltCursor(0) - s.view->GetVoltCursor(1)), 201);

    // A hidden channel or cursor: "---", and B-A with it.
    s.view->GetItem(kAnaKind, s.view->GetCurrentSheet(), 1)->shown = 0;
    dlg.UpdateValues();
    EXPECT_STREQ(Text(dlg, CVoltCsrDlg::IDC_VALUE_B).GetString(), "---");
    EXPECT_STREQ(Text(dlg, CVoltCsrDlg::IDC_VALUE_BA).GetString(), "---");
    s.view->GetItem(kAnaKind, s.view->GetCurrentSheet(), 1)->shown = 1;
    SaveScreenshot(dlg, "tooldialogs-volt-dialog");

    // The level search: AB on one channel hands one method-2 condition, on two channels two
    // method-0 conditions.
    CSrchDlg srch;
    ASSERT_TRUE(srch.Create(nullptr));
    s.host.toolDlgs[kSrchDlgSlot] = &srch;
    dlg.SendMessage(WM_COMMAND, CVoltCsrDlg::ID_SEARCH_AB, 0);
    const CLevelConditions& c = srch.LevelPage().Conditions();
    const double na = s.view->GetVoltCursorValue(0), nb = s.view->GetVoltCursorValue(1);
    EXPECT_TRUE(c.analog[0].enabled);
    EXPECT_EQ(c.analog[0].method, 0);
    EXPECT_NEAR(c.analog[0].level, na, 1e-9 + 1e-6 * std::fabs(na));
    EXPECT_TRUE(c.analog[2].enabled);  // the second one did not clear the first
    EXPECT_NEAR(c.analog[2].lower, -std::fabs(nb), 1e-9 + 1e-6 * std::fabs(nb));
    listA->SetCurSel(1);
    dlg.OnChannelChosen(CVoltCsrDlg::IDC_CH_A);
    EXPECT_EQ(s.view->GetVoltCursorCh(0) & 0xFFFFFF, 2u);
    dlg.SendMessage(WM_COMMAND, CVoltCsrDlg::ID_SEARCH_AB, 0);
    EXPECT_FALSE(c.analog[0].enabled);
    EXPECT_EQ(c.analog[2].method, 2);
    EXPECT_NEAR(c.analog[2].lower, s.view->GetVoltCursorValue(1), 1e-6 * (1 + std::fabs(nb)));
    // B hidden: "Search by AB Cursor" does nothing.
    s.view->ShowVoltCursor(1, false, false);
    srch.LevelPage().Conditions().Reset();
    dlg.SendMessage(WM_COMMAND, CVoltCsrDlg::ID_SEARCH_AB, 0);
    EXPECT_FALSE(c.analog[2].enabled);
    s.host.toolDlgs[kSrchDlgSlot] = nullptr;
    srch.DestroyWindow();

    // No time-axis view: cleared and disabled.
    s.NoView();
    dlg.Refresh();
    EXPECT_TRUE(dlg.IsCleared());
    EXPECT_STREQ(Text(dlg, CVoltCsrDlg::IDC_VALUE_A).GetString(), "---");
    EXPECT_FALSE(dlg.GetDlgItem(CVoltCsrDlg::IDC_CH_A)->IsWindowEnabled());
}

// Values against the fixture's own scaling. With 3200 counts per division and a range of
// 10 V per division (0.5 V on the other channel) the value per count is range / 3200; a volt
// cursor p hundredths of a division above the zero line (50 %: the graph centre) stands for
// p / 100 x 3200 counts, so it reads p / 100 x range whatever the counts per division.
TEST(VoltCsrDlg, ValuesFollowTheFixturesRangeAndCountsPerDivision) {
    wavefix::Code1Options o = PairedOptions(false);
    o.countsPerDiv = 3200;
    o.looks = {{0, "10V", 50, "255 0 0"}, {2, "500mV", 50, "0 0 255"}};
    Scene s(o, "volt-scaled.mem");
    ShowVolt(s, 120, -80, 0, 2);
    const int sheet = s.view->GetCurrentSheet();
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(s.view->GetItem(kAnaKind, sheet, i)->offset, 0.0);
        ASSERT_EQ(s.view->GetItem(kAnaKind, sheet, i)->magnification, 1.0);
    }
    CVoltCsrDlg dlg;
    ASSERT_TRUE(dlg.Create(nullptr));
    dlg.Refresh();
    // A = 1.2 x 10 V, B = -0.8 x 0.5 V.
    struct Case { UINT command; const char *a, *b, *ba; } cases[] = {
        {CVoltCsrDlg::ID_EXPONENTIAL, "+1.2000E+01", "-4.0000E-01", "-1.2400E+01"},
        {CVoltCsrDlg::ID_FLOATING, "12.00000000", "-0.40000000", "-12.40000000"},
        {CVoltCsrDlg::ID_AUX_UNIT, "12", "-400m", "-12.4"},
    };
    for (const Case& c : cases) {
        dlg.SendMessage(WM_COMMAND, c.command, 0);
        EXPECT_STREQ(Text(dlg, CVoltCsrDlg::IDC_VALUE_A).GetString(), c.a);
        EXPECT_STREQ(Text(dlg, CVoltCsrDlg::IDC_VALUE_B).GetString(), c.b);
        EXPECT_STREQ(Text(dlg, CVoltCsrDlg::IDC_VALUE_BA).GetString(), c.ba);
    }
    dlg.SendMessage(WM_COMMAND, CVoltCsrDlg::ID_SHOW_UNIT, 0);
    EXPECT_STREQ(Text(dlg, CVoltCsrDlg::IDC_VALUE_A).GetString(), "12\r\nV");
    EXPECT_STREQ(Text(dlg, CVoltCsrDlg::IDC_VALUE_B).GetString(), "-400m\r\nV");
    EXPECT_STREQ(Text(dlg, CVoltCsrDlg::IDC_VALUE_BA).GetString(), "-12.4\r\nV");
    SaveScreenshot(dlg, "tooldialogs-volt-dialog-scaled");

    // The channel's own scaling (gain 2, offset 1, unit "A") applies on top; B-A across V
    // and A shows no unit.
    AnalogChannelRecord& r = s.doc->GetHead(0).m_AnalogCh[2];
    r.m_nScalingMode = 1;
    r.m_dScalingGain = 2.0;
    r.m_dScalingOffset = 1.0;
    r.m_strScalingUnit = "A";
    dlg.UpdateValues();
    EXPECT_STREQ(Text(dlg, CVoltCsrDlg::IDC_VALUE_B).GetString(), "200m\r\nA");
    EXPECT_STREQ(Text(dlg, CVoltCsrDlg::IDC_VALUE_BA).GetString(), "-11.8");
    // Cursor B moved to channel A's channel: -0.8 x 10 V.
    s.view->SetVoltCursorCh(1, 0);
    dlg.Refresh();
    EXPECT_STREQ(Text(dlg, CVoltCsrDlg::IDC_VALUE_B).GetString(), "-8\r\nV");
    EXPECT_STREQ(Text(dlg, CVoltCsrDlg::IDC_VALUE_BA).GetString(), "-20\r\nV");
}

// A channel whose header puts its zero at 30 % of the graph: the view starts the item there,
// and a cursor 1.2 divisions above the centre is 3.2 divisions above the zero line.
TEST(VoltCsrDlg, ValuesCountFromTheHeadersZeroPosition) {
    wavefix::Code1Options o = PairedOptions(false);
    o.countsPerDiv = 3200;
    o.looks = {{0, "10V", 30, "255 0 0"}, {2, "500mV", 50, "0 0 255"}};
    Scene s(o, "volt-zero30.mem");
    ShowVolt(s, 120, -80, 0, 2);
    ASSERT_NEAR(s.view->GetItem(kAnaKind, s.view->GetCurrentSheet(), 0)->offset, -0.4, 1e-12);
    CVoltCsrDlg dlg;
    ASSERT_TRUE(dlg.Create(nullptr));
    dlg.SendMessage(WM_COMMAND, CVoltCsrDlg::ID_AUX_UNIT, 0);
    dlg.Refresh();
    EXPECT_STREQ(Text(dlg, CVoltCsrDlg::IDC_VALUE_A).GetString(), "32");
    EXPECT_STREQ(Text(dlg, CVoltCsrDlg::IDC_VALUE_B).GetString(), "-400m");
    EXPECT_STREQ(Text(dlg, CVoltCsrDlg::IDC_VALUE_BA).GetString(), "-32.4");
}
