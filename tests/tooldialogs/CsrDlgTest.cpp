// The time-axis cursor dialog over a real time-axis view: rows by record state and shown
// channels, values against the fixture's formula, positions and frequency lines, moving the
// cursors by spins and typed numbers, copying, clearing and the broadcast entries.
#include <cstdio>
#include <cstring>
#include <fstream>

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTreeView>

#include "MeasureScene.h"
#include "common/NumberFormat.h"
#include "common/NumberParse.h"
#include "common/controls/CColorListCtrl.h"
#include "common/controls/ControlsTestSupport.h"
#include "fixtures/DemoFolder.h"
#include "platform/base/StringTable.h"
#include "platform/gdi/SysColor.h"
#include "platform/ui/CEdit.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/CSpinButtonCtrl.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ModalHooks.h"
#include "platform/ui/StateBackground.h"
#include "tooldialogs/CsrDlg.h"
#include "tooldialogs/MeasureViews.h"

using namespace measuretest;

namespace {

CString Field(CCsrDlg& dlg, int id) {
    CString t;
    dlg.GetDlgItemText(id, t);
    return t;
}

// Menu states of a popup item when the dialog's context menu opens from the keyboard.
std::vector<UINT> MenuStates(CCsrDlg& dlg, std::vector<UINT> ids, UINT answer = 0) {
    std::vector<UINT> states;
    const PopupMenuHandler old = SetPopupMenuHandler([&](CMenu& m, int, int) {
        for (UINT id : ids) states.push_back(m.GetMenuState(id, MF_BYCOMMAND));
        return answer;
    });
    dlg.OnContextMenu(&dlg, CPoint(-1, -1));
    SetPopupMenuHandler(old);
    return states;
}

std::string CsvParse(const CString& text) {
    const std::string path = std::string(TestOutputDir()) + "/csr-copy.txt";
    std::ofstream(path, std::ios::binary) << text.GetString();
    const std::string cmd = "python3 -c \"import csv,sys; r=list(csv.reader(open(sys.argv[1],newline=''),"
                            "delimiter='\\t')); print(';'.join('|'.join(x) for x in r))\" " + path;
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        while (fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

}  // namespace

TEST(CsrDlg, RowsFollowRecordStateShownChannelsAndPairs) {
    Scene s(PairedOptions(true));
    CCsrDlg dlg;
    ASSERT_TRUE(dlg.Create(nullptr));
    dlg.SendMessage(WM_COMMAND, CCsrDlg::ID_MAXMIN, 0);
    dlg.UpdateFromActiveView(true);
    // Max/Min: two rows per channel (2 analog, 4 logic bits), MAX then MIN.
    ASSERT_EQ(dlg.List().GetItemCount(), 12);
    EXPECT_STREQ(dlg.List().GetItemText(0, 0).GetString(), "CH1 MAX[V]:Inlet");
    EXPECT_STREQ(dlg.List().GetItemText(1, 0).GetString(), "CH1 MIN[V]:Inlet");
    EXPECT_EQ(dlg.List().GetItemSubKind(1), CCsrDlg::kSubMin);
    EXPECT_EQ(dlg.List().GetItemKind(4), 1);
    EXPECT_NE(dlg.List().GetItemText(4, 0).Find(" MAX:"), -1) << dlg.List().GetItemText(4, 0).GetString();
    EXPECT_EQ(dlg.List().GetItemRecord(0)->colour, s.view->GetAnaItemColor(0, 0));
    // Average: one row per channel.
    dlg.SendMessage(WM_COMMAND, CCsrDlg::ID_AVERAGE, 0);
    ASSERT_EQ(dlg.List().GetItemCount(), 6);
    EXPECT_EQ(std::string(dlg.List().GetItemText(1, 0).GetString()),
              "CH3 AVERAGE[" + std::string(s.Head().GetChannelUnit(0, 2).GetString()) + "]:Outlet");
    // A hidden channel leaves on the next rebuild.
    s.view->GetItem(kAnaKind, s.view->GetCurrentSheet(), 1)->shown = 0;
    dlg.UpdateFromActiveView(true);
    EXPECT_EQ(dlg.List().GetItemCount(), 5);
    // The menu checks Average and offers both states.
    auto st = MenuStates(dlg, {CCsrDlg::ID_AVERAGE, CCsrDlg::ID_MAXMIN, CCsrDlg::ID_EXPONENTIAL});
    EXPECT_TRUE(st[0] & MF_CHECKED);
    EXPECT_FALSE(st[1] & MF_GRAYED) << st[1];
    EXPECT_TRUE(st[2] & MF_CHECKED);
    dlg.Close();

    // Without pairs: plain rows, both record states greyed.
    Scene plain(PairedOptions(false), "plain.mem");
    CCsrDlg dlg2;
    ASSERT_TRUE(dlg2.Create(nullptr));
    dlg2.UpdateFromActiveView(true);
    ASSERT_EQ(dlg2.List().GetItemCount(), 6);
    EXPECT_STREQ(dlg2.List().GetItemText(0, 0).GetString(), "CH1[V]:Inlet");
    EXPECT_EQ(dlg2.List().GetItemSubKind(0), CCsrDlg::kSubPlain);
    st = MenuStates(dlg2, {CCsrDlg::ID_AVERAGE, CCsrDlg::ID_MAXMIN});
    EXPECT_TRUE(st[0] & MF_GRAYED);
    EXPECT_TRUE(st[1] & MF_GRAYED);
}

TEST(CsrDlg, ValuesPositionsAndFrequencyLinesAgreeWithTheFixture) {
    Scene s(PairedOptions(true));
    const std::int64_t a = 10, b = 37, mark = 55;
    s.ShowCursors(a, b);
    s.view->SetSearchMark(mark, false);
    s.view->Marks().searchShown = true;
    CCsrDlg dlg;
    ASSERT_TRUE(dlg.Create(nullptr));
    dlg.SendMessage(WM_COMMAND, CCsrDlg::ID_MAXMIN, 0);
    dlg.SendMessage(WM_COMMAND, CCsrDlg::ID_FLOATING, 0);
    dlg.UpdateFromActiveView(true);
    // Row 0 CH1 MAX (word 0), row 3 CH3 MIN (word 1).
    EXPECT_EQ(dlg.List().GetItemText(0, 1).GetString(), Text(s.Physical(0, a), "%.8f"));
    EXPECT_EQ(dlg.List().GetItemText(0, 2).GetString(), Text(s.Physical(0, b), "%.8f"));
    EXPECT_EQ(dlg.List().GetItemText(0, 3).GetString(), Text(s.Physical(0, b) - s.Physical(0, a), "%.8f"));
    EXPECT_EQ(dlg.List().GetItemText(0, 4).GetString(), Text(s.Physical(0, mark), "%.8f"));
    EXPECT_EQ(dlg.List().GetItemText(3, 1).GetString(), Text(s.Physical(2, a, 1), "%.8f"));
    // Logic bit 0 of channel 0 in its MIN row (the pair's second half, where the fixture
    // writes the nibble; bit 0 is the nibble's highest bit), B-A as XOR.
    const int bitA = (wavefix::LogicNibble(0, a) >> 3) & 1, bitB = (wavefix::LogicNibble(0, b) >> 3) & 1;
    EXPECT_STREQ(dlg.List().GetItemText(5, 1).GetString(), CLmtrDoc::GetLogicStateText(bitA).GetString());
    EXPECT_STREQ(dlg.List().GetItemText(5, 3).GetString(), CLmtrDoc::GetLogicStateText(bitA ^ bitB).GetString());

    // The value formats, with and without the unit.
    dlg.SendMessage(WM_COMMAND, CCsrDlg::ID_EXPONENTIAL, 0);
    EXPECT_EQ(dlg.List().GetItemText(0, 1).GetString(), Text(s.Physical(0, a), "%6e"));
    dlg.SendMessage(WM_COMMAND, CCsrDlg::ID_SHOW_UNIT, 0);
    EXPECT_EQ(dlg.List().GetItemText(0, 1).GetString(), Text(s.Physical(0, a), "%6e") + "V");
    dlg.SendMessage(WM_COMMAND, CCsrDlg::ID_AUX_UNIT, 0);
    EXPECT_EQ(s.host.calls.back(), "print 2 0 1");  // the print engine's cursor options follow
    EXPECT_STREQ(dlg.List().GetItemText(2, 2).GetString(),
                 (FormatSiFixed(s.Physical(2, b), false, true, 5) + s.Head().GetChannelUnit(0, 2)).GetString());

    // Positions in the view's notations, with the frequency of (position - trigger) x interval.
    const double dt = s.Head().GetSampleInterval();
    auto freq = [&](std::int64_t n) {
        return "[" + std::string(n == 0 ? "---" : FormatSiFixed(1.0 / (n * dt), false, true, 3).GetString()) + "Hz]";
    };
    for (int notation : {0, 2, 3, 4}) {
        s.view->SetTimeNotation(notation, false);
        dlg.Refresh();
        const std::string line1 =
            notation == 0 ? s.doc->FormatElapsedTime(a, 0).GetString()
                          : s.doc->FormatTimeAxisValue(a, notation, false, false, 0, false).GetString();
        EXPECT_EQ(std::string(Field(dlg, CCsrDlg::IDC_POS_A).GetString()), line1 + "\r\n" + freq(a - s.Trigger()))
            << notation;
    }
    EXPECT_EQ(std::string(Field(dlg, CCsrDlg::IDC_POS_BA).GetString()),
              std::string(s.doc->FormatTimeAxisValue(b - a, 4, true, false, 0, false).GetString()) + "\r\n" + freq(b - a));
    // On the trigger sample, and B on A, there is no frequency.
    s.view->SetTimeCursor(0, s.Trigger(), false);
    s.view->SetTimeCursor(1, s.Trigger(), false);
    dlg.Refresh();
    EXPECT_NE(Field(dlg, CCsrDlg::IDC_POS_A).Find("[---Hz]"), -1) << Field(dlg, CCsrDlg::IDC_POS_A).GetString();
    EXPECT_NE(Field(dlg, CCsrDlg::IDC_POS_BA).Find("[---Hz]"), -1);

    // Cursor B hidden: its cells and B-A show "---".
    s.view->ShowTimeCursor(1, false, false);
    dlg.Refresh();
    EXPECT_STREQ(dlg.List().GetItemText(0, 2).GetString(), "---");
    EXPECT_STREQ(dlg.List().GetItemText(0, 3).GetString(), "---");
    EXPECT_STREQ(Field(dlg, CCsrDlg::IDC_POS_B).GetString(), "---");
    SaveScreenshot(dlg, "tooldialogs-csr-dialog");
}

TEST(CsrDlg, SpinsAndTypedPointNumbersMoveTheCursors) {
    Scene s(PairedOptions(true));
    const std::int64_t last = s.view->GetSampleCount() - 1;
    s.ShowCursors(1, 5);
    CCsrDlg dlg;
    ASSERT_TRUE(dlg.Create(nullptr));
    dlg.UpdateFromActiveView(true);
    // The up arrow moves later; the down arrow stops at the first sample.
    auto* spinA = static_cast<CSpinButtonCtrl*>(dlg.GetDlgItem(CCsrDlg::IDC_SPIN_A));
    spinA->ClickArrow(+1);
    EXPECT_EQ(s.view->GetTimeCursor(0), 2);
    spinA->ClickArrow(-1);
    spinA->ClickArrow(-1);
    spinA->ClickArrow(-1);
    EXPECT_EQ(s.view->GetTimeCursor(0), 0);
    // B-A with Ctrl: both move by their span, and stop with the lower one on sample 0.
    s.ShowCursors(20, 26);
    dlg.OnSpin(CCsrDlg::IDC_SPIN_BA, +1, true);  // down arrow: earlier by the span
    EXPECT_EQ(s.view->GetTimeCursor(0), 14);
    EXPECT_EQ(s.view->GetTimeCursor(1), 20);
    dlg.OnSpin(CCsrDlg::IDC_SPIN_BA, +1, true);
    dlg.OnSpin(CCsrDlg::IDC_SPIN_BA, +1, true);
    dlg.OnSpin(CCsrDlg::IDC_SPIN_BA, +1, true);
    EXPECT_EQ(s.view->GetTimeCursor(0), 0);
    EXPECT_EQ(s.view->GetTimeCursor(1), 6);
    dlg.OnSpin(CCsrDlg::IDC_SPIN_BA, -1, false);
    EXPECT_EQ(s.view->GetTimeCursor(0), 1);
    EXPECT_EQ(s.view->GetTimeCursor(1), 7);

    // Points notation: typed numbers count from the trigger; other keys are swallowed.
    s.view->SetTimeNotation(4, false);
    dlg.Refresh();
    EXPECT_TRUE(dlg.FilterFieldKey(CCsrDlg::IDC_POS_A, '7', true));
    EXPECT_FALSE(dlg.FilterFieldKey(CCsrDlg::IDC_POS_A, 'X', true));
    EXPECT_FALSE(dlg.FilterFieldChar('x'));
    EXPECT_TRUE(dlg.FilterFieldChar('-'));
    struct Case { const char* text; std::int64_t expect; } cases[] = {
        {"100", std::min<std::int64_t>(last, s.Trigger() + 100)},
        {"-100000", 0},
        {"999999999999999999999999999999", last},  // saturates, then the last sample
    };
    for (const Case& c : cases) {
        s.view->ShowTimeCursor(0, false, false);
        dlg.SetDlgItemText(CCsrDlg::IDC_POS_A, c.text);
        EXPECT_FALSE(dlg.FilterFieldKey(CCsrDlg::IDC_POS_A, VK_RETURN, true));
        dlg.FilterFieldKey(CCsrDlg::IDC_POS_A, VK_RETURN, false);
        EXPECT_TRUE(measure::IsTimeCursorShown(*s.view, 0)) << c.text;
        EXPECT_EQ(s.view->GetTimeCursor(0), c.expect) << c.text;
    }
    // Another notation: the fields are read-only (only moving keys pass).
    s.view->SetTimeNotation(2, false);
    EXPECT_FALSE(dlg.FilterFieldKey(CCsrDlg::IDC_POS_A, '7', true));
    EXPECT_TRUE(dlg.FilterFieldKey(CCsrDlg::IDC_POS_A, VK_LEFT, true));

    // "Move to Search Position": greyed without a mark; with one the hidden cursor shows there.
    s.view->ClearSearchMarks(false);
    auto st = MenuStates(dlg, {CCsrDlg::ID_SEARCH_TO_B});
    EXPECT_TRUE(st[0] & MF_GRAYED);
    s.view->SetSearchMark(42, false);
    s.view->Marks().searchShown = true;
    s.view->ShowTimeCursor(1, false, false);
    MenuStates(dlg, {}, CCsrDlg::ID_SEARCH_TO_B);
    EXPECT_TRUE(measure::IsTimeCursorShown(*s.view, 1));
    EXPECT_EQ(s.view->GetTimeCursor(1), 42);
}

TEST(CsrDlg, CopiedTextsParseAsTabSeparatedRows) {
    Scene s(PairedOptions(false));
    s.ShowCursors(3, 9);
    CCsrDlg dlg;
    ASSERT_TRUE(dlg.Create(nullptr));
    dlg.UpdateFromActiveView(true);
    const std::string all = CsvParse(dlg.CopyText(CCsrDlg::ID_COPY_ALL));
    // Three position lines, the header line and one row per channel.
    std::vector<std::string> rows;
    std::stringstream in(all);
    for (std::string r; std::getline(in, r, ';');) rows.push_back(r);
    ASSERT_EQ(rows.size(), 3u + 1u + 6u) << all;
    EXPECT_EQ(rows[0], "Cursor Pos.|A cursor|B cursor|B-A|Search");
    const std::string a1 = FieldLine0(Field(dlg, CCsrDlg::IDC_POS_A));
    EXPECT_EQ(rows[1].substr(0, 2 + a1.size()), " |" + a1);
    EXPECT_EQ(rows[3], "CH|A|B|B-A|Search");
    EXPECT_EQ(rows[4], std::string("CH1[V]:Inlet|") + dlg.List().GetItemText(0, 1).GetString() + "|" +
                           dlg.List().GetItemText(0, 2).GetString() + "|" + dlg.List().GetItemText(0, 3).GetString() +
                           "|---");
    // Cursor B hidden: its cells in lines 2 and 3 of the time value are "---" and empty.
    s.view->ShowTimeCursor(1, false, false);
    dlg.Refresh();
    const std::string time = CsvParse(dlg.CopyText(CCsrDlg::ID_COPY_TIME));
    std::vector<std::string> t;
    std::stringstream tin(time);
    for (std::string r; std::getline(tin, r, ';');) t.push_back(r);
    ASSERT_EQ(t.size(), 3u);
    EXPECT_NE(t[1].find("|---|---|---"), std::string::npos) << t[1];
    EXPECT_NE(t[2].find("|||"), std::string::npos) << t[2];
    // "Copy Select CH": the header and the selected row.
    dlg.List().SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    const std::string sel = CsvParse(dlg.CopyText(CCsrDlg::ID_COPY_SELECT));
    EXPECT_EQ(sel.substr(0, sel.find(';')), "CH|A|B|B-A|Search");
    EXPECT_EQ(std::count(sel.begin(), sel.end(), ';'), 1);

    // The cell popup: the hit cell is copied; "Column Width" with column A at 30 changes nothing.
    CRect cell;
    dlg.List().GetSubItemRect(1, 1, LVIR_BOUNDS, &cell);
    CPoint pt = cell.CenterPoint();
    dlg.List().ClientToScreen(&pt);
    {
        HeldControl ctrl(dlg.GetWidget());
        UINT copyState = 0;
        const PopupMenuHandler old = SetPopupMenuHandler([&](CMenu& m, int, int) {
            copyState = m.GetMenuState(CCsrDlg::ID_COPY_CELL, MF_BYCOMMAND);
            return static_cast<UINT>(CCsrDlg::ID_COPY_CELL);
        });
        dlg.OnContextMenu(&dlg, pt);
        SetPopupMenuHandler(old);
        EXPECT_FALSE(copyState & MF_GRAYED);
        EXPECT_EQ(dlg.CopyText(CCsrDlg::ID_COPY_CELL), dlg.List().GetItemText(1, 1));
    }
    dlg.List().SetColumnWidth(1, 30);
    const int w2 = dlg.List().GetColumnWidth(2);
    dlg.SendMessage(WM_COMMAND, CCsrDlg::ID_COLUMN_WIDTH, 0);
    EXPECT_EQ(dlg.List().GetColumnWidth(2), w2);
    dlg.List().SetColumnWidth(1, 75);
    dlg.SendMessage(WM_COMMAND, CCsrDlg::ID_COLUMN_WIDTH, 0);
    EXPECT_EQ(dlg.List().GetColumnWidth(4), 75);
}

TEST(CsrDlg, ClearsWithoutAViewAndRefreshesOnlyWhatChanged) {
    Scene s(PairedOptions(true));
    s.ShowCursors(3, 9);
    CCsrDlg dlg;
    ASSERT_TRUE(dlg.Create(nullptr));
    dlg.UpdateFromActiveView(true);
    ASSERT_GT(dlg.List().GetItemCount(), 0);
    // Re-targeting the same view without force rebuilds nothing; an unchanged refresh writes
    // nothing; a moved cursor rewrites only its own texts.
    const int writes = dlg.GetWriteCount();
    dlg.UpdateFromActiveView(false);
    dlg.Refresh();
    EXPECT_EQ(dlg.GetWriteCount(), writes);
    s.view->SetTimeCursor(0, 4, false);
    dlg.Refresh();
    const int moved = dlg.GetWriteCount() - writes;
    EXPECT_GT(moved, 0);
    EXPECT_LE(moved, 1 + 1 + 2 * dlg.List().GetItemCount());  // field A, B-A, cells A and B-A

    // No view: every control disabled, "---" everywhere, no rows.
    s.NoView();
    dlg.UpdateFromActiveView(true);
    EXPECT_TRUE(dlg.IsCleared());
    EXPECT_EQ(dlg.List().GetItemCount(), 0);
    for (int id : {CCsrDlg::IDC_POS_A, CCsrDlg::IDC_POS_B, CCsrDlg::IDC_POS_BA, CCsrDlg::IDC_POS_SEARCH}) {
        EXPECT_STREQ(Field(dlg, id).GetString(), "---");
        EXPECT_FALSE(dlg.GetDlgItem(id)->IsWindowEnabled());
    }
    for (int id : {CCsrDlg::IDC_SPIN_A, CCsrDlg::IDC_LABEL_SEARCH})
        EXPECT_FALSE(dlg.GetDlgItem(id)->IsWindowEnabled());
    auto st = MenuStates(dlg, {CCsrDlg::ID_COPY_ALL, CCsrDlg::ID_EXPONENTIAL});
    EXPECT_TRUE(st[0] & MF_GRAYED);
    EXPECT_TRUE(st[1] & MF_GRAYED);
    SaveScreenshot(dlg, "tooldialogs-csr-no-view");
    // The view comes back: filled again.
    s.Activate();
    dlg.UpdateFromActiveView(false);
    EXPECT_FALSE(dlg.IsCleared());
    EXPECT_GT(dlg.List().GetItemCount(), 0);
}

TEST(CsrDlg, TypedNumbersSaturate) {
    std::int64_t v = 0;
    EXPECT_TRUE(ParseInt64Saturating("  -999999999999999999999999", v));
    EXPECT_EQ(v, INT64_MIN);
    EXPECT_TRUE(ParseInt64Saturating("12point", v));
    EXPECT_EQ(v, 12);
    EXPECT_FALSE(ParseInt64Saturating("point", v));
    EXPECT_TRUE(measure::ParseTypedPosition("9223372036854775807", 5, v));
    EXPECT_EQ(v, INT64_MAX);
}

TEST(CsrDlg, FrequencyChannelBelowItsRangeReadsUnder) {
    // Channel 0 becomes a frequency input: its "HC" block (the second block) names the
    // frequency unit in field 2 and the mode in field 16.
    wavefix::Code1Options o = PairedOptions(false);
    wavefix::Bytes bytes = wavefix::WriteCode1File(o);
    auto put = [&](int field, const char* text) {
        std::fill_n(bytes.begin() + 512 + 12 * field, 12, 0);
        std::copy_n(text, std::strlen(text), bytes.begin() + 512 + 12 * field);
    };
    put(2, "6425 F_V");
    put(16, "FREQUENCY");
    Scene s(WriteFixture("freq.mem", bytes));
    s.options = o;
    ASSERT_TRUE(s.doc->IsFrequencyChannel(0));
    s.ShowCursors(10, 150);  // the ramp is negative at 10, positive at 150
    ASSERT_LT(s.Physical(0, 10), 0.0);
    CCsrDlg dlg;
    ASSERT_TRUE(dlg.Create(nullptr));
    dlg.SendMessage(WM_COMMAND, CCsrDlg::ID_FLOATING, 0);
    dlg.UpdateFromActiveView(true);
    EXPECT_STREQ(dlg.List().GetItemText(0, 1).GetString(), "Under");
    EXPECT_EQ(dlg.List().GetItemText(0, 2).GetString(), Text(s.Physical(0, 150), "%.8f"));
    // B-A counts the side below the range as 0.
    EXPECT_EQ(dlg.List().GetItemText(0, 3).GetString(), Text(s.Physical(0, 150), "%.8f"));
}

// The position fields show no caret and take the window colour while enabled, the button
// face while disabled; a rebuild puts the list back at its exact scroll position; the
// smallest size keeps the search field and some rows below it.
TEST(CsrDlg, FieldsListScrollAndMinimumSize) {
    wavefix::Code1Options o = PairedOptions(false);
    o.usedAnalog = "1111111111111111";
    o.usedLogic = "1111";
    Scene s(o, "many.mem");
    CCsrDlg dlg;
    ASSERT_TRUE(dlg.Create(nullptr));
    dlg.ShowWindow(SW_SHOW);
    dlg.MoveWindow(0, 0, 420, 300);
    dlg.UpdateFromActiveView(true);
    CColorListCtrl& list = dlg.List();
    ASSERT_EQ(list.GetItemCount(), 32);
    list.SetColumnWidth(0, 900);
    PumpFor(5);
    list.EnsureVisible(31, FALSE);
    list.SetScrollPosition(CPoint(37, list.GetScrollPosition().y));
    const CPoint before = list.GetScrollPosition();
    ASSERT_GT(before.x, 0);
    ASSERT_GT(before.y, 0);
    const int top = list.GetTopIndex();
    dlg.UpdateFromActiveView(true);  // a rebuild of every row
    EXPECT_EQ(list.GetScrollPosition(), before);
    EXPECT_EQ(list.GetTopIndex(), top);

    for (int id : {CCsrDlg::IDC_POS_A, CCsrDlg::IDC_POS_B, CCsrDlg::IDC_POS_BA, CCsrDlg::IDC_POS_SEARCH}) {
        auto* field = static_cast<CEdit*>(dlg.GetDlgItem(id));
        EXPECT_TRUE(field->IsCaretHidden()) << id;
        EXPECT_EQ(GetStateBackground(field), GetSysColor(COLOR_WINDOW)) << id;
    }
    MINMAXINFO mmi{};
    dlg.SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    CRect field, window;
    dlg.GetDlgItem(CCsrDlg::IDC_POS_SEARCH)->GetWindowRect(&field);
    dlg.GetWindowRect(&window);
    EXPECT_EQ(mmi.ptMinTrackSize.x, field.left - window.left + 3);
    EXPECT_EQ(mmi.ptMinTrackSize.y, field.bottom - window.top + 63);

    s.NoView();
    dlg.UpdateFromActiveView(true);
    EXPECT_EQ(GetStateBackground(dlg.GetDlgItem(CCsrDlg::IDC_POS_A)), GetSysColor(COLOR_BTNFACE));
}

// At the default size and without stored column widths every reading shows whole: the
// widest value format with its unit, the row labels and the titles fit their columns by
// the list's own text measure.
TEST(CsrDlg, DefaultColumnsShowWholeReadings) {
    WriteProfileString("CsrDlg", "Col", "");
    Scene s(PairedOptions(false));
    s.ShowCursors(10, 137);
    s.view->SetSearchMark(55, false);
    s.view->Marks().searchShown = true;
    CCsrDlg dlg;
    ASSERT_TRUE(dlg.Create(nullptr));
    dlg.SendMessage(WM_COMMAND, CCsrDlg::ID_EXPONENTIAL, 0);
    dlg.SendMessage(WM_COMMAND, CCsrDlg::ID_SHOW_UNIT, 0);
    dlg.UpdateFromActiveView(true);
    CColorListCtrl& list = dlg.List();
    ASSERT_GT(list.GetItemCount(), 0);
    ExpectColumnTextsFit(list, 0);
    EXPECT_NE(list.GetItemText(0, 3).Find("e"), -1);  // the exponent format is the one shown
    SaveScreenshot(dlg, "csr_dialog_default_size");
}

// Every reading of the demo recording shows whole in each value format at the dialog's
// default size, also when an earlier session (cursors hidden, columns as narrow as "---")
// wrote the widths it had; a width the user gave a column by hand stays theirs.
TEST(CsrDlg, ValueColumnsShowEveryReadingWholeInEachFormat) {
    const std::vector<wavefix::DemoFile> demo = wavefix::BuildDemoFiles();
    const std::string path = WriteFixture(wavefix::kDemoMainFile, demo.front().bytes);
    struct Case {
        const char* name;
        UINT format;
        bool unit;
    };
    const Case cases[] = {{"exponential", CCsrDlg::ID_EXPONENTIAL, false},
                          {"floating point", CCsrDlg::ID_FLOATING, false},
                          {"SI prefix", CCsrDlg::ID_AUX_UNIT, false},
                          {"exponential with unit", CCsrDlg::ID_EXPONENTIAL, true}};
    for (const Case& c : cases) {
        Scene s(path);
        {
            // The earlier session: no cursor shown, every value cell "---".
            CCsrDlg dlg;
            ASSERT_TRUE(dlg.Create(nullptr));
            dlg.UpdateFromActiveView(true);
            dlg.Close();
        }
        s.ShowCursors(1250, 263750);
        s.view->SetSearchMark(512345, false);
        s.view->Marks().searchShown = true;
        CCsrDlg dlg;
        ASSERT_TRUE(dlg.Create(nullptr));
        dlg.SendMessage(WM_COMMAND, c.format, 0);
        if (c.unit != dlg.GetShowUnit())
            dlg.SendMessage(WM_COMMAND, CCsrDlg::ID_SHOW_UNIT, 0);
        dlg.UpdateFromActiveView(true);
        CColorListCtrl& list = dlg.List();
        ASSERT_EQ(list.GetItemCount(), 16) << c.name;
        ExpectCellsShownWhole(list, 1, c.name);
        SaveScreenshot(
            dlg, (std::string("csr_demo_") + std::to_string(c.format) + (c.unit ? "_unit" : ""))
                     .c_str());
        dlg.Close();
    }

    // The user narrows column B by its header edge: the next session keeps that width.
    Scene s(path);
    s.ShowCursors(1250, 263750);
    {
        CCsrDlg dlg;
        ASSERT_TRUE(dlg.Create(nullptr));
        dlg.UpdateFromActiveView(true);
        auto* header = static_cast<QTreeView*>(dlg.List().GetWidget())->header();
        header->resizeSection(CCsrDlg::kColB, 40);
        dlg.Refresh();
        EXPECT_EQ(dlg.List().GetColumnWidth(CCsrDlg::kColB), 40);
        dlg.Close();
    }
    CCsrDlg dlg;
    ASSERT_TRUE(dlg.Create(nullptr));
    dlg.UpdateFromActiveView(true);
    EXPECT_EQ(dlg.List().GetColumnWidth(CCsrDlg::kColB), 40);
    ExpectCellsShownWhole(dlg.List(), CCsrDlg::kColBA, "after the user narrowed column B");
}
