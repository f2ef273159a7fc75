// Pulse channels in the measurement dialogs: a code-14 file with one analog channel and both
// pulse channels, values checked against the fixture's counts through the resolution and
// zero offset the fixture wrote into the pulse blocks.
#include <gtest/gtest.h>

#include "MeasureScene.h"
#include "common/NumberFormat.h"
#include "common/controls/CColorListCtrl.h"
#include "common/controls/ControlsTestSupport.h"
#include "platform/ui/CComboBox.h"
#include "tooldialogs/CsrDlg.h"
#include "tooldialogs/InfoDlg.h"
#include "tooldialogs/VoltCsrDlg.h"

using namespace measuretest;

namespace {

// One analog channel and 120 samples, with both pulse channels: P1 has resolution 0.5 and no
// offset, P2 has resolution 0.25, offset 10 and mode "REVOLVE". The numbers must stay in step with
// the constants in PulsePhysical.
wavefix::Code14Options PulseOptions() {
    wavefix::Code14Options o;
    o.usedAnalog = "1";
    o.dataCount = 120;
    wavefix::Code14Options::Pulse flow;
    flow.channel = 0;
    flow.resolution = "0.5";
    flow.comment = "Flow";
    wavefix::Code14Options::Pulse turns;
    turns.channel = 1;
    turns.resolution = "0.25";
    turns.offset = "10";
    turns.comment = "Turns";
    turns.mode = "REVOLVE";
    o.pulses = {flow, turns};
    return o;
}

// The physical value the fixture's choices give: zero offset + resolution x count.
double PulsePhysical(int ch, std::int64_t i) {
    // For example, a count of 4 gives 0.5 x 4 = 2.0 on channel 0, and 10 + 0.25 x 4 = 11.0 on
    // channel 1.
    const double count = wavefix::Code14PulseCount(ch, i);
    return ch == 0 ? 0.5 * count : 10.0 + 0.25 * count;
}

struct PulseScene : Scene {
    // Uses the path constructor, so the scene's own options stay default and Scene::Physical does
    // not describe this fixture.
    PulseScene() : Scene(WriteFixture("pulse14.mem", wavefix::WriteCode14File(PulseOptions()))) {}
};

// Returns the first row whose stored kind and channel both match, or -1 when none does.
int RowOfKind(CColorListCtrl& list, int kind, int ch) {
    for (int r = 0; r < list.GetItemCount(); ++r)
        if (list.GetItemKind(r) == kind && list.GetItemChannel(r) == ch) return r;
    return -1;
}

}  // namespace

TEST(PulseChannels, CursorDialogRowsAndValuesAgreeWithTheCounts) {
    PulseScene s;
    ASSERT_TRUE(s.view);
    ASSERT_EQ(s.view->GetPlsItemCount(), 2);
    // A, B and the search mark all lie inside the 120 samples, so every cell has a value.
    const std::int64_t a = 7, b = 93, mark = 40;
    s.ShowCursors(a, b);
    s.view->SetSearchMark(mark, false);
    s.view->Marks().searchShown = true;
    CCsrDlg dlg;
    ASSERT_TRUE(dlg.Create(nullptr));
    dlg.SendMessage(WM_COMMAND, CCsrDlg::ID_FLOATING, 0);
    dlg.UpdateFromActiveView(true);
    CColorListCtrl& list = dlg.List();
    ASSERT_EQ(list.GetItemCount(), 3);  // the analog channel, then P1 and P2
    for (int ch : {0, 1}) {
        const int row = RowOfKind(list, 2, ch);
        // The pulse rows follow the single analog row in channel order: P1 at row 1, P2 at row 2.
        ASSERT_EQ(row, 1 + ch);
        const std::string label = list.GetItemText(row, 0).GetString();
        // rfind at position 0 checks that the label starts with "P1" or "P2".
        EXPECT_EQ(label.rfind("P" + std::to_string(ch + 1), 0), 0u) << label;
        EXPECT_NE(label.find(ch ? ":Turns" : ":Flow"), std::string::npos) << label;
        EXPECT_EQ(list.GetItemRecord(row)->colour, s.view->GetPlsItemColor(0, ch));
        EXPECT_EQ(list.GetItemText(row, 1).GetString(), Text(PulsePhysical(ch, a), "%.8f"));
        EXPECT_EQ(list.GetItemText(row, 2).GetString(), Text(PulsePhysical(ch, b), "%.8f"));
        // The B-A column is the difference of the two physical values, so P2's offset of 10
        // cancels out.
        EXPECT_EQ(list.GetItemText(row, 3).GetString(), Text(PulsePhysical(ch, b) - PulsePhysical(ch, a), "%.8f"));
        EXPECT_EQ(list.GetItemText(row, 4).GetString(), Text(PulsePhysical(ch, mark), "%.8f"));
    }
    // A pulse channel the view hides leaves the list; cursor B hidden blanks its cells.
    s.view->SetPlsItemShown(0, 0, false);
    s.view->ShowTimeCursor(1, false, false);
    dlg.UpdateFromActiveView(true);
    // With P1 hidden, only the analog row and P2 are left, so row 1 is now P2.
    ASSERT_EQ(list.GetItemCount(), 2);
    EXPECT_STREQ(list.GetItemText(1, 2).GetString(), "---");
    EXPECT_STREQ(list.GetItemText(1, 3).GetString(), "---");
    // Cursor A is still shown, so P2's A cell keeps its value.
    EXPECT_EQ(list.GetItemText(1, 1).GetString(), Text(PulsePhysical(1, a), "%.8f"));
    dlg.Close();
}

TEST(PulseChannels, InformationPulsePageAndVoltCursorChannels) {
    PulseScene s;
    ASSERT_TRUE(s.view);
    CInfoDlg info;
    ASSERT_TRUE(info.Create(nullptr));
    info.UpdateFromActiveView(true);
    CColorListCtrl& pulse = info.List(CInfoDlg::kPagePulse);
    ASSERT_EQ(pulse.GetItemCount(), 2);
    EXPECT_STREQ(pulse.GetItemText(0, 0).GetString(), "P1");
    EXPECT_STREQ(pulse.GetItemText(1, 0).GetString(), "P2");
    EXPECT_STREQ(pulse.GetItemText(0, 1).GetString(), "Flow");
    EXPECT_STREQ(pulse.GetItemText(1, 1).GetString(), "Turns");
    // Compared as CString equality rather than with STREQ.
    EXPECT_EQ(pulse.GetItemText(1, 2), s.Head().GetPulseSettingText(0, 1, false));
    EXPECT_EQ(pulse.GetItemRecord(1)->colour, s.view->GetPlsItemColor(0, 1));
    CColorListCtrl& status = info.List(CInfoDlg::kPageStatus);
    bool savedPulse = false;
    // Scans every status row, because the position of "Saved Pulse CH" depends on how many rows
    // come before it.
    for (int r = 0; r < status.GetItemCount(); ++r) savedPulse |= status.GetItemText(r, 0) == "Saved Pulse CH";
    EXPECT_TRUE(savedPulse);
    info.SelectPage(CInfoDlg::kPagePulse);
    SaveScreenshot(info, "tooldialogs-info-pulse-page");
    // The info dialog is destroyed before the volt dialog is made.
    info.DestroyWindow();

    // The volt cursor lists both pulse channels after the analog one and reads a pulse
    // cursor as the view does; a hidden pulse channel reads "---".
    s.view->SetVoltCursorCh(0, 0x10000u);
    // The second cursor's channel value must match the item data of the combo's third entry, which
    // the assertions below check.
    s.view->SetVoltCursorCh(1, 0x10001u);
    s.view->ShowVoltCursor(0, true, false);
    s.view->ShowVoltCursor(1, true, false);
    s.view->SetVoltCursor(0, 200, false);
    s.view->SetVoltCursor(1, -100, false);
    CVoltCsrDlg volt;
    ASSERT_TRUE(volt.Create(nullptr));
    volt.Refresh();
    auto* combo = static_cast<CComboBox*>(volt.GetDlgItem(CVoltCsrDlg::IDC_CH_B));
    // Three entries: the analog channel first, then both pulse channels.
    ASSERT_EQ(combo->GetCount(), 3);
    EXPECT_EQ(combo->GetItemData(2), 0x10001u);
    EXPECT_EQ(combo->GetCurSel(), 2);
    CString text;
    volt.GetDlgItemText(CVoltCsrDlg::IDC_VALUE_B, text);
    // Field B must show the view's own reading of cursor 1, formatted the way the dialog formats
    // it.
    EXPECT_EQ(text, FormatCursorValue(s.view->GetVoltCursorValue(1), 0));
    s.view->SetPlsItemShown(0, 1, false);
    // UpdateValues alone must notice the hidden P2. Because B cannot be read, both B and the B-A
    // difference read "---".
    volt.UpdateValues();
    volt.GetDlgItemText(CVoltCsrDlg::IDC_VALUE_B, text);
    EXPECT_STREQ(text.GetString(), "---");
    volt.GetDlgItemText(CVoltCsrDlg::IDC_VALUE_BA, text);
    EXPECT_STREQ(text.GetString(), "---");
}
