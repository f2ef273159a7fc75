// The parameter calculation dialog driven headless: Calc per range slot, the columns and
// cells, the value formats, Copy All, the label, double-click jumps, and the stored results
// surviving a closed window and another file's view.
#include <sstream>

#include <gtest/gtest.h>

#include "DialogScene.h"
#include "analysis/ui/AnalysisUi.h"
#include "analysis/ui/CalcDlg.h"
#include "common/controls/CColorListCtrl.h"
#include "platform/base/Profile.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ModalHooks.h"
#include "platform/ui/UiTestSupport.h"
#include "common/controls/ControlsTestSupport.h"

namespace {

// A square wave: period 10, 5 samples at 100 then 5 at -100.
std::vector<std::int16_t> Square(int n) {
    std::vector<std::int16_t> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = (i % 10) < 5 ? 100 : -100;
    return v;
}

std::vector<std::string> Lines(const CString& text) {
    std::vector<std::string> lines;
    std::stringstream in(text.GetString());
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

int ColumnOf(CCalcDlg& dlg, const char* caption) {
    for (int c = 0; c < dlg.List().GetColumnCount(); ++c) {
        LVCOLUMN col;
        char buf[64] = {};
        col.mask = LVCF_TEXT;
        col.pszText = buf;
        col.cchTextMax = sizeof buf;
        if (dlg.List().GetColumn(c, &col) && std::string(buf) == caption)
            return c;
    }
    return -1;
}

// A click on one of the range radios (their ids are not in order).
void ChooseRange(CCalcDlg& dlg, int id) {
    for (int r : {CCalcDlg::IDC_ALL, CCalcDlg::IDC_SELECTION, CCalcDlg::IDC_AB_CURSOR})
        dlg.CheckDlgButton(r, r == id ? 1 : 0);
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}

TEST(CalcDlg, CalcPerRangeSlotCopyAllAndJumps) {
    EnsureApplication();
    WriteProfileString("CalcDlg", "ColWidth", "");  // no stored widths: the defaults' look
    CDialogScene scene("calc.dat", Square(200));
    ASSERT_TRUE(scene.Ok());
    scene.State().selStart = 20;
    scene.State().selEnd = 39;
    CCalcDlg dlg;
    ASSERT_TRUE(dlg.Create(nullptr));
    EXPECT_FALSE(dlg.Create(nullptr));  // it exists already
    CString label;
    dlg.GetDlgItemText(CCalcDlg::IDC_LABEL, label);
    EXPECT_STREQ(label.GetString(), " No calculation results");

    dlg.ClickButton(CCalcDlg::IDC_CALC);
    // The analog channel and the four bits of logic channel 0.
    ASSERT_EQ(dlg.List().GetItemCount(), 5);
    // Every item is on: the channel column and 25 item columns for a single-value file.
    EXPECT_EQ(dlg.List().GetColumnCount(), 26);
    dlg.GetDlgItemText(CCalcDlg::IDC_LABEL, label);
    EXPECT_NE(std::string(label.GetString()).find("(0) to "), std::string::npos) << label.GetString();
    const CString all = dlg.CopyText(CCalcDlg::ID_COPY_ALL);
    const auto lines = Lines(all);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], label.GetString());
    EXPECT_EQ(lines[1].substr(0, 3), "CH\t");
    for (std::size_t i = 2; i < lines.size(); ++i)
        EXPECT_EQ(std::count(lines[i].begin(), lines[i].end(), '\t'), 25) << lines[i];
    // Every title and value shows whole by the list's own text measure.
    CColorListCtrl& list = dlg.List();
    for (int c = 1; c < list.GetColumnCount(); ++c) {
        char title[64] = {};
        LVCOLUMN col;
        col.mask = LVCF_TEXT;
        col.pszText = title;
        col.cchTextMax = sizeof title;
        ASSERT_TRUE(list.GetColumn(c, &col));
        EXPECT_LE(list.GetStringWidth(title) + 12, list.GetColumnWidth(c)) << title;
        for (int r = 0; r < list.GetItemCount(); ++r)
            EXPECT_LE(list.GetStringWidth(list.GetItemText(r, c)) + 12, list.GetColumnWidth(c))
                << title << " " << list.GetItemText(r, c).GetString();
    }
    SaveScreenshot(dlg, "analysis-calc-dialog");

    // ON COUNT is an integer; the floating-point format writes 8 decimals.
    const int onCount = ColumnOf(dlg, "ON COUNT[count]");
    const int average = ColumnOf(dlg, "AVERAGE");
    ASSERT_GT(onCount, 0);
    ASSERT_GT(average, 0);
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CCalcDlg::ID_FLOATING, 0), 0);
    EXPECT_STREQ(dlg.List().GetItemText(0, average).GetString(), "0.00000000");
    EXPECT_EQ(dlg.List().GetItemText(0, onCount).Find('.'), -1);
    // The list's menu (from the keyboard) checks the current format; "&Auxiliary Unit"
    // switches to SI prefixes.
    UINT floatingState = 0;
    const PopupMenuHandler old = SetPopupMenuHandler([&](CMenu& m, int, int) {
        floatingState = m.GetMenuState(CCalcDlg::ID_FLOATING, MF_BYCOMMAND);
        return static_cast<UINT>(CCalcDlg::ID_AUX_UNIT);
    });
    dlg.OnContextMenu(&dlg, CPoint(-1, -1));
    SetPopupMenuHandler(old);
    EXPECT_TRUE(floatingState & MF_CHECKED);
    EXPECT_EQ(dlg.Model().valueFormat, CCalcModel::kSiPrefix);

    // Double-click on MAXIMUM jumps to the first maximum with mark 2.
    NMITEMACTIVATE nm;
    nm.hdr.idFrom = CCalcDlg::IDC_LIST;
    nm.hdr.code = NM_DBLCLK;
    nm.iItem = 0;
    nm.iSubItem = ColumnOf(dlg, "MAXIMUM");
    LRESULT r = 0;
    dlg.OnNotify(0, reinterpret_cast<LPARAM>(&nm), &r);
    ASSERT_EQ(scene.State().jumps.size(), 1u);
    EXPECT_EQ(scene.State().jumps[0], 0);
    EXPECT_EQ(scene.State().jumpModes[0], 2);
    nm.iSubItem = average;  // no target
    dlg.OnNotify(0, reinterpret_cast<LPARAM>(&nm), &r);
    EXPECT_EQ(scene.State().jumps.size(), 1u);

    // The Selection slot has no results until its own Calc; All keeps its own.
    ChooseRange(dlg, CCalcDlg::IDC_SELECTION);
    EXPECT_EQ(dlg.List().GetItemCount(), 0);
    dlg.ClickButton(CCalcDlg::IDC_CALC);
    ASSERT_EQ(dlg.List().GetItemCount(), 5);
    EXPECT_EQ(dlg.Model().Current().startOffset, 20 - scene.TriggerSample());
    ChooseRange(dlg, CCalcDlg::IDC_ALL);
    EXPECT_EQ(dlg.Model().Current().endOffset, 199 - scene.TriggerSample());

    // Closing and reopening shows the stored results; another file's view shows none.
    dlg.Close();
    EXPECT_FALSE(dlg.IsWindow());
    ASSERT_TRUE(dlg.Create(nullptr));
    EXPECT_EQ(dlg.List().GetItemCount(), 5);
    scene.SwitchTo("other.dat", Square(50));
    dlg.UpdateFromActiveView();
    EXPECT_EQ(dlg.List().GetItemCount(), 0);
    dlg.GetDlgItemText(CCalcDlg::IDC_LABEL, label);
    EXPECT_STREQ(label.GetString(), " No calculation results");
    // Without a view Calc and Set are disabled.
    scene.NoView();
    dlg.UpdateFromActiveView();
    EXPECT_FALSE(dlg.GetDlgItem(CCalcDlg::IDC_CALC)->IsWindowEnabled());
    dlg.Close();
}

TEST(CalcDlg, NoEnabledChannelAndABCursorsInOrder) {
    EnsureApplication();
    CDialogScene scene("none.dat", Square(100));
    ASSERT_TRUE(scene.Ok());
    for (auto& a : scene.State().settings.analog) a.enabled = 0;
    for (auto& l : scene.State().settings.logic) l.enabled = 0;
    CCalcDlg dlg;
    ASSERT_TRUE(dlg.Create(nullptr));
    dlg.ClickButton(CCalcDlg::IDC_CALC);
    EXPECT_EQ(dlg.List().GetItemCount(), 0);
    // Without computed values only the columns without the values condition remain.
    EXPECT_EQ(ColumnOf(dlg, "AVERAGE"), -1);
    EXPECT_GT(ColumnOf(dlg, "LEVEL TIME[Sec]"), 0);
    // AB Cursor: A after B is put in order; a hidden B ends at the data end.
    scene.State().cursor[0] = 70;
    scene.State().cursor[1] = 30;
    scene.State().cursorShown[0] = scene.State().cursorShown[1] = true;
    std::int64_t first = 0, last = 0;
    dlg.Model().range = 2;
    dlg.Model().GetCalcRange(*scene.View(), first, last);
    EXPECT_EQ(first, 30);
    EXPECT_EQ(last, 70);
    scene.State().cursorShown[1] = false;
    dlg.Model().GetCalcRange(*scene.View(), first, last);
    EXPECT_EQ(first, 70);
    EXPECT_EQ(last, 99);
    dlg.Close();
}

} // namespace

namespace {
// While a worker runs, the main window takes no input and its close waits for the run:
// the close stops the run (the wait box reports Cancel) and is made again afterwards.
TEST(AnalysisRun, TheMainWindowsCloseWaitsForTheWorker) {
    EnsureApplication();
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, "main", WS_POPUP | WS_CAPTION, CRect(0, 0, 100, 100), nullptr, 0));
    AfxSetMainWnd(&main);
    CWaitProgressDlg wait;
    {
        analysisui::CInertWindows inert(nullptr);
        EXPECT_FALSE(main.IsWindowEnabled());
        analysisui::CWaitBox box(wait, &inert);
        EXPECT_FALSE(box.CheckCancelButton());
        main.SendMessage(WM_CLOSE);
        EXPECT_TRUE(main.IsWindow());
        EXPECT_TRUE(inert.CloseRequested());
        EXPECT_TRUE(box.CheckCancelButton());
    }
    EXPECT_TRUE(main.IsWindowEnabled());
    PumpFor(50);
    EXPECT_FALSE(main.IsWindow());
    // Without a run the close is the window's own at once.
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, nullptr, "other", WS_POPUP | WS_CAPTION, CRect(0, 0, 100, 100), nullptr, 0));
    AfxSetMainWnd(&other);
    { analysisui::CInertWindows inert(nullptr); }
    other.SendMessage(WM_CLOSE);
    EXPECT_FALSE(other.IsWindow());
    AfxSetMainWnd(nullptr);
}
} // namespace
