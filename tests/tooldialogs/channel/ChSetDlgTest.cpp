// The Waveform Control dialog over a real time-axis view: rows and cells, ON/OFF, selection
// and the pages, magnification and variable mode against numbers computed from the
// fixture's header, the deferred redraw, Reset, Invert, the logic page and the blank state.
#include <cstring>
#include <string>
#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <functional>
#include <utility>

#include "ChannelScene.h"
#include "TestPaths.h"
#include "host/RecordingAppHost.h"
#include "common/controls/CColorListCtrl.h"
#include "common/controls/ControlsTestSupport.h"
#include "document/LmtrDoc.h"
#include "fixtures/WaveFileWriter.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/CommonDialogs.h"
#include "platform/base/Profile.h"
#include "platform/ui/CButton.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/ModalHooks.h"
#include "platform/ui/UiTestSupport.h"
#include "tooldialogs/channel/ChSetDlg.h"
#include "tooldialogs/channel/ChSetFormat.h"
#include "views/wave/WaveView.h"
#include "views/xy/XyView.h"

namespace {

using channeltest::WriteFixture;

// A code-1 file: analog channels 0 and 2 ("V" and "A"), the four bits of logic channel 0.
struct Scene : channeltest::ChSetScene {
    Scene() { Open(WriteFixture("chset.mem", channeltest::TwoChannels(200))); }
    explicit Scene(const std::string& path) { Open(path); }
    // The value per division of an analog channel as the view draws it.
    double Kr(int ch) const {
        const double perDiv = Head().GetCountsPerDiv(ch);
        return (perDiv > 0 ? perDiv : 65536.0 / Divisions()) * Head().GetResolution(0, ch);
    }
    int Divisions() const { return lm::wave::MakeVoltDivTable()[view->GetVoltMag()].divisions; }
    CString Cell(int row, int column) { return dlg.WaveList().GetItemText(row, column); }
    size_t Draws() const { return view->m_drawLog.size(); }
    CString Text(CWnd& page, int id) {
        CString t;
        page.GetDlgItemText(id, t);
        return t;
    }
};

}  // namespace

TEST(ChSetDlg, WaveListRowsCellsAndCaption) {
    Scene s;
    CColorListCtrl& list = s.dlg.WaveList();
    const int logic = s.view->GetLogItemCount();
    ASSERT_EQ(list.GetItemCount(), 2 + logic);
    EXPECT_EQ(s.dlg.GetWaveRowCount(), 2 + logic);
    EXPECT_EQ(list.GetItemKind(0), kColorListAnalog);
    EXPECT_EQ(list.GetItemChannel(1), 2);
    for (int r = 2; r < 2 + logic; ++r) EXPECT_EQ(list.GetItemKind(r), kColorListLogic);
    const CWaveHeadInfo& h = s.Head();
    CString ch;
    ch.Format("%s[%s]:%s", h.GetChannelName(0, 2, 0).GetString(), h.GetChannelUnit(0, 2).GetString(),
              h.GetChannelComment(0, 2, false).GetString());
    EXPECT_EQ(s.Cell(1, CChSetDlg::kColCh), ch);
    EXPECT_STREQ(s.Cell(1, CChSetDlg::kColGraph).GetString(), "G1");
    EXPECT_STREQ(s.Cell(2, CChSetDlg::kColZero).GetString(), "Posn1");
    // Row 0 is selected at first: the wave page shows it, the caption button names it.
    EXPECT_EQ(list.GetSelectedItem(0), 0);
    EXPECT_TRUE(s.dlg.WavePage().IsWindowVisible());
    EXPECT_FALSE(s.dlg.LogicPage().IsWindowVisible());
    EXPECT_EQ(s.dlg.GetDlgItem(CChSetDlg::IDC_CAPTION)->GetWindowText(),
              h.GetChannelName(0, 0, 0) + "[" + h.GetChannelUnit(0, 0) + "]");
    SaveScreenshot(s.dlg, "chset-wave-list-magnification");
}

// Without stored widths the list's columns widen to their texts as it fills (a long
// comment in the channel column included); stored widths are kept.
TEST(ChSetDlg, ListWithoutStoredWidthsShowsItsTextsWhole) {
    wavefix::Code1Options o;
    o.dataCount = 200;
    o.channels = {{0, "Pressure at the inlet valve", "V"}, {2, "Outlet", "A"}};
    WriteProfileString("ChSetDlg", "ColWidth", "");
    {
        Scene s(WriteFixture("chset_fit.mem", wavefix::WriteCode1File(o)));
        ASSERT_GT(s.dlg.WaveList().GetItemCount(), 0);
        ExpectColumnTextsFit(s.dlg.WaveList(), 0);
        SaveScreenshot(s.dlg, "chset-wave-list-fitted");
    }
    WriteProfileString("ChSetDlg", "ColWidth", "70 60 60 60 60 60 60");
    Scene s(WriteFixture("chset_fit.mem", wavefix::WriteCode1File(o)));
    EXPECT_EQ(s.dlg.WaveList().GetColumnWidth(0), 70);
}

TEST(ChSetDlg, MagnificationModeCellsAndDeferredRedraw) {
    Scene s;
    CChSetWavePage& page = s.dlg.WavePage();
    auto* zoom = static_cast<CComboBox*>(page.GetDlgItem(CChSetWavePage::IDC_ZOOM));
    ASSERT_NE(zoom, nullptr);
    // x2 chosen from the list: applied and drawn at once.
    size_t draws = s.Draws();
    zoom->SetCurSel(chset::kMagListPos[2]);
    page.ApplyMagnification(true);
    EXPECT_GT(s.Draws(), draws);
    EXPECT_EQ(s.Ana(0).magnification, 2.0);
    EXPECT_STREQ(s.Cell(0, CChSetDlg::kColZoom).GetString(), "x2");
    EXPECT_STREQ(s.Cell(0, CChSetDlg::kColRange).GetString(), "---");
    // Inverted: a minus before the magnification text.
    page.CheckDlgButton(CChSetWavePage::IDC_INVERT, BST_CHECKED);
    page.OnInvert();
    EXPECT_STREQ(s.Cell(0, CChSetDlg::kColZoom).GetString(), "-x2");
    EXPECT_EQ(s.Head().m_AnalogCh[0].m_bInverted, 1u);
    EXPECT_EQ(s.Ana(0).invert, 1);
    for (const char* call : {"refresh VoltUpdateValues 0", "refresh XyUpdateValues 0", "refresh CsrRefresh 0",
                             "refresh InfoUpdateFromActiveView 1"})
        EXPECT_NE(std::find(s.host.calls.begin(), s.host.calls.end(), call), s.host.calls.end()) << call;
    // The implied upper and lower values of factor 2 at the position, in the SI form.
    chset::ScaleQuantities q;
    ASSERT_TRUE(page.GetQuantities(q));
    EXPECT_EQ(q.divisions, s.Divisions());
    EXPECT_DOUBLE_EQ(q.kr, s.Kr(0));
    double up = 0, lo = 0;
    chset::MagToUpperLower(q, 2, (s.Ana(0).position - 50) / 50.0, up, lo);
    EXPECT_EQ(s.Text(page, CChSetWavePage::IDC_UPPER_TEXT), chset::FormatSiForm(up));
    EXPECT_EQ(s.Cell(0, CChSetDlg::kColLower), chset::FormatSiForm(lo));
    // Slider ranges for factors 2 and 0.5.
    EXPECT_EQ(page.GetSliderMin(), -150);
    EXPECT_EQ(page.GetSliderMax(), 250);
    zoom->SetCurSel(chset::kMagListPos[0]);
    page.ApplyMagnification(true);
    EXPECT_EQ(page.GetSliderMin(), 0);
    EXPECT_EQ(page.GetSliderMax(), 100);
    // A slider drag redraws only when the timer fires; the item changes at once.
    draws = s.Draws();
    page.OnSliderMoved(0);
    EXPECT_TRUE(page.IsRedrawPending());
    EXPECT_EQ(s.Draws(), draws);
    EXPECT_EQ(s.Ana(0).position, 100);
    EXPECT_DOUBLE_EQ(s.Ana(0).offset, 1.0);
    EXPECT_STREQ(s.Cell(0, CChSetDlg::kColZero).GetString(), "100%");
    page.OnTimer(CChSetWavePage::kRedrawTimer);
    EXPECT_FALSE(page.IsRedrawPending());
    EXPECT_GT(s.Draws(), draws);
    // A pending redraw runs when the dialog is left.
    page.OnSliderMoved(50);
    draws = s.Draws();
    s.dlg.OnActivate(WA_INACTIVE, nullptr, FALSE);
    EXPECT_FALSE(page.IsRedrawPending());
    EXPECT_GT(s.Draws(), draws);
    EXPECT_EQ(s.Ana(0).position, 50);
}

// A template loaded into the view: the row and the page show the channel as the template
// has it (the broadcasts reach the dialog as the main frame passes them on).
TEST(ChSetDlg, RowAndPageFollowATemplateLoad) {
    Scene s;
    s.host.onRefresh = [&s](ToolDlgRefresh what, bool arg) {
        if (what == ToolDlgRefresh::ChSetUpdateList) s.dlg.UpdateList(arg);
        if (what == ToolDlgRefresh::ChSetRefreshItems) s.dlg.RefreshItems();
        if (what == ToolDlgRefresh::ChSetUpdatePage) s.dlg.UpdatePage();
    };
    CChSetWavePage& page = s.dlg.WavePage();
    auto* zoom = static_cast<CComboBox*>(page.GetDlgItem(CChSetWavePage::IDC_ZOOM));
    ASSERT_NE(zoom, nullptr);
    auto set = [&](int index, const char* position) {
        zoom->SetCurSel(chset::kMagListPos[index]);
        page.SetDlgItemText(CChSetWavePage::IDC_POS, position);
        page.ApplyMagnification(true);
    };
    set(2, "30");  // x2
    const std::string path = WriteFixture("chset_page.tpt", {});
    ASSERT_TRUE(s.view->SaveTemplate(path.c_str()));
    set(1, "50");  // x1
    ASSERT_EQ(s.Ana(0).magnification, 1.0);
    ASSERT_TRUE(s.view->LoadTemplate(path.c_str()));
    EXPECT_EQ(s.Ana(0).magnification, 2.0);
    EXPECT_EQ(s.Ana(0).position, 30);
    EXPECT_STREQ(s.Cell(0, CChSetDlg::kColZoom).GetString(), "x2");
    EXPECT_STREQ(s.Cell(0, CChSetDlg::kColZero).GetString(), "30%");
    EXPECT_EQ(zoom->GetCurSel(), chset::kMagListPos[2]);
    EXPECT_STREQ(s.Text(page, CChSetWavePage::IDC_POS).GetString(), "30");
    s.host.onRefresh = nullptr;
}

TEST(ChSetDlg, VariableModeUpperLowerRangeAndReset) {
    WriteProfileInt("ChSetDlg", "Exp", 1);  // cells in exponent form (another test may have left fixed)
    Scene s;
    CChSetWavePage& page = s.dlg.WavePage();
    page.CheckRadioButton(CChSetWavePage::IDC_MODE_MAG, CChSetWavePage::IDC_MODE_VAR, CChSetWavePage::IDC_MODE_VAR);
    page.OnModeClicked(CChSetWavePage::IDC_MODE_VAR);
    ASSERT_EQ(s.Ana(0).scaleMode, 1);
    EXPECT_STREQ(s.Cell(0, CChSetDlg::kColZoom).GetString(), "---");
    EXPECT_TRUE(page.GetDlgItem(CChSetWavePage::IDC_VUPPER)->IsWindowVisible());
    EXPECT_FALSE(page.GetDlgItem(CChSetWavePage::IDC_ZOOM)->IsWindowVisible());
    const double kr = s.Kr(0), v = s.Divisions(), b = s.Head().GetZeroOffset(0, 0);
    page.Spin(CChSetWavePage::IDC_VUPPER_SPIN).SetValue(5, false);
    page.Spin(CChSetWavePage::IDC_VLOWER_SPIN).SetValue(-3, false);
    page.ApplyUpperLower(true);
    const double u = 5 - b, l = -3 - b;
    EXPECT_NEAR(s.Ana(0).magnification, kr * v / (u - l), 1e-9);
    EXPECT_NEAR(s.Ana(0).offset, (l + u) / (l - u), 1e-9);
    EXPECT_EQ(s.Cell(0, CChSetDlg::kColUpper), chset::FormatExpForm(5));
    EXPECT_EQ(s.Cell(0, CChSetDlg::kColRange), chset::FormatExpForm(0.8));
    SaveScreenshot(s.dlg, "chset-wave-list-variable");
    // Equal upper and lower: ratio, offset and Range/DIV 0.
    page.Spin(CChSetWavePage::IDC_VLOWER_SPIN).SetValue(5, false);
    page.ApplyUpperLower(true);
    EXPECT_EQ(s.Ana(0).magnification, 0.0);
    EXPECT_EQ(s.Ana(0).offset, 0.0);
    EXPECT_EQ(page.Spin(CChSetWavePage::IDC_RANGE_SPIN).GetValue(), 0.0);
    // Reset of a voltage channel: zero at 50 %, ratio 1.
    page.OnReset();
    EXPECT_NEAR(s.Ana(0).magnification, 1.0, 1e-9);
    EXPECT_NEAR(page.Spin(CChSetWavePage::IDC_ZERO_SPIN).GetValue(), 50.0, 1e-9);
    EXPECT_NEAR(page.Spin(CChSetWavePage::IDC_RANGE_SPIN).GetValue(), kr, 1e-6);
    // Back to magnification: the item's mode follows.
    page.CheckRadioButton(CChSetWavePage::IDC_MODE_MAG, CChSetWavePage::IDC_MODE_VAR, CChSetWavePage::IDC_MODE_MAG);
    page.OnModeClicked(CChSetWavePage::IDC_MODE_MAG);
    EXPECT_EQ(s.Ana(0).scaleMode, 0);
}

TEST(ChSetDlg, ResetPutsAFrequencyChannelsZeroAtTheBottom) {
    // Channel 0 becomes a frequency input: its "HC" block (the second block) names the
    // frequency unit in field 2 and the mode in field 16.
    wavefix::Bytes bytes = channeltest::TwoChannels(200);
    auto put = [&](int field, const char* text) {
        std::fill_n(bytes.begin() + 512 + 12 * field, 12, 0);
        std::copy_n(text, std::strlen(text), bytes.begin() + 512 + 12 * field);
    };
    put(2, "6425 F_V");
    put(16, "FREQUENCY");
    Scene s(WriteFixture("chset-freq.mem", bytes));
    ASSERT_TRUE(s.doc->IsFrequencyChannel(0));
    ASSERT_FALSE(s.doc->IsFrequencyChannel(2));
    CChSetWavePage& page = s.dlg.WavePage();
    for (const auto& [ch, zero] : {std::pair{0, 0.0}, std::pair{2, 50.0}}) {
        s.dlg.SelectAnalogChannel(ch);
        page.CheckRadioButton(CChSetWavePage::IDC_MODE_MAG, CChSetWavePage::IDC_MODE_VAR, CChSetWavePage::IDC_MODE_VAR);
        page.OnModeClicked(CChSetWavePage::IDC_MODE_VAR);
        page.OnReset();
        EXPECT_NEAR(page.Spin(CChSetWavePage::IDC_ZERO_SPIN).GetValue(), zero, 1e-9) << ch;
    }
}

TEST(ChSetDlg, OnOffSelectionAndRefreshersLeaveTheViewAlone) {
    Scene s;
    CColorListCtrl& list = s.dlg.WaveList();
    list.SetCheck(1, FALSE);
    const size_t calls = s.host.calls.size();
    s.dlg.OnCheckChanged(&list, 1);
    EXPECT_FALSE(s.view->IsAnaItemShown(0, 2));
    EXPECT_GT(s.host.calls.size(), calls);  // the tool dialogs' broadcast
    // A refresher sets check boxes from the view without switching anything.
    s.view->SetAnaItemShown(0, 0, false);
    s.dlg.RefreshItems();
    EXPECT_FALSE(list.GetCheck(0));
    EXPECT_FALSE(s.view->IsAnaItemShown(0, 0));
    s.view->SetAnaItemShown(0, 0, true);
    s.dlg.RefreshAnalogRow(0);
    EXPECT_TRUE(list.GetCheck(0));
    EXPECT_TRUE(s.view->IsAnaItemShown(0, 0));
    // A logic row shows the logic page; the view keeps the row across re-activation.
    const int logicRow = list.GetItemCount() - 1;
    s.dlg.SelectLogicChannel(list.GetItemChannel(logicRow));
    EXPECT_EQ(list.GetSelectedItem(0), logicRow);
    EXPECT_TRUE(s.dlg.LogicPage().IsWindowVisible());
    EXPECT_FALSE(s.dlg.WavePage().IsWindowVisible());
    SaveScreenshot(s.dlg, "chset-logic-page");
    s.dlg.UpdateList(false);
    EXPECT_EQ(list.GetSelectedItem(0), logicRow);
    s.dlg.UpdateList(true);
    EXPECT_EQ(list.GetSelectedItem(0), logicRow);
}

TEST(ChSetDlg, LogicGraphMovesTheWholeUnit) {
    Scene s;
    s.view->SetGraphCount(2, true);
    s.dlg.UpdateList(true);
    const int bit = s.dlg.WaveList().GetItemChannel(s.dlg.WaveList().GetItemCount() - 1);
    s.dlg.SetLogicGraph(bit, 1);
    for (int b = 0; b < 4; ++b) {
        const int row = s.dlg.FindRow(kColorListLogic, (bit / 4) * 4 + b);
        if (row >= 0) {
            EXPECT_STREQ(s.Cell(row, CChSetDlg::kColGraph).GetString(), "G2");
        }
    }
    EXPECT_EQ(s.view->GetLogicGraph(0, bit / 4), 1);
    // A graph at or above the count changes nothing.
    s.dlg.SetLogicGraph(bit, 2);
    EXPECT_EQ(s.view->GetLogicGraph(0, bit / 4), 1);
    // A position by index stays after the redraw and shows in the cells.
    s.dlg.SetLogicPosByIndex(bit, 0);
    s.dlg.SetLogicPercent(bit, 1);
    EXPECT_EQ(s.view->GetItem(kLogKind, 0, s.view->FindLogItem(0, bit))->position, 1);
    s.dlg.SetLogicPercent(bit, 0);
    // 96 % or more changes nothing.
    s.dlg.SetLogicPercent(bit, 96);
    EXPECT_EQ(s.view->GetItem(kLogKind, 0, s.view->FindLogItem(0, bit))->position, 0);
}

TEST(ChSetDlg, BlankWithoutViewAndStoredState) {
    {
        Scene s;
        s.host.frameKind = 2;  // a logging view
        s.host.waveView = nullptr;
        s.dlg.UpdateList(false);
        EXPECT_TRUE(s.dlg.IsCleared());
        EXPECT_EQ(s.dlg.WaveList().GetItemCount(), 0);
        EXPECT_FALSE(s.dlg.WaveList().IsWindowEnabled());
        EXPECT_STREQ(s.dlg.GetDlgItem(CChSetDlg::IDC_CAPTION)->GetWindowText().GetString(), "");
        EXPECT_FALSE(s.dlg.WavePage().GetDlgItem(CChSetWavePage::IDC_ZOOM)->IsWindowEnabled());
        SaveScreenshot(s.dlg, "chset-blank");
        // The view returns: the rows come back.
        s.host.frameKind = 0;
        s.host.waveView = s.view.get();
        s.dlg.UpdateList(false);
        EXPECT_FALSE(s.dlg.IsCleared());
        EXPECT_GT(s.dlg.WaveList().GetItemCount(), 0);
    }
    // A width stored as 3 is shown as 10.
    WriteProfileString("ChSetDlg", "ColWidth", "3 60 60 60 60 60 60");
    Scene s;
    EXPECT_EQ(s.dlg.GetWaveWidths()[0], 10);
    EXPECT_EQ(s.dlg.GetWaveWidths()[1], 60);
}

TEST(ChSetDlg, CopyPasteAndAllocations) {
    Scene s;
    CChSetWavePage& page = s.dlg.WavePage();
    auto* zoom = static_cast<CComboBox*>(page.GetDlgItem(CChSetWavePage::IDC_ZOOM));
    zoom->SetCurSel(chset::kMagListPos[3]);  // x5
    page.ApplyMagnification(true);
    s.dlg.SendMessage(WM_COMMAND, CChSetDlg::ID_COPY_SETTINGS, 0);
    EXPECT_EQ(s.dlg.GetCopiedChannel(), 0);
    // Paste onto the selected row.
    s.dlg.SelectAnalogChannel(2);
    s.dlg.SendMessage(WM_COMMAND, CChSetDlg::ID_PASTE_SETTINGS, 0);
    EXPECT_EQ(s.Ana(2).magIndex, 3);
    EXPECT_EQ(s.Ana(2).magnification, 5.0);
    EXPECT_STREQ(s.Cell(1, CChSetDlg::kColZoom).GetString(), "x5");
    // Paste on all: one redraw; logic rows untouched.
    s.Ana(2).magIndex = 1;
    s.Ana(2).magnification = 1;
    const int logicItem = s.view->FindLogItem(0, s.dlg.WaveList().GetItemChannel(2));
    const double logicOffset = s.view->GetItem(kLogKind, 0, logicItem)->offset;
    const size_t draws = s.Draws();
    s.dlg.SendMessage(WM_COMMAND, CChSetDlg::ID_PASTE_ALL, 0);
    EXPECT_EQ(s.Draws(), draws + 1);
    EXPECT_EQ(s.Ana(2).magIndex, 3);
    EXPECT_EQ(s.view->GetItem(kLogKind, 0, logicItem)->offset, logicOffset);
    // Positions: two channels in one graph at 67 % and 34 %; Shift centres them.
    s.dlg.AutoPositionAllocation(false);
    EXPECT_EQ(s.Ana(0).position, 67);
    EXPECT_EQ(s.Ana(2).position, 34);
    EXPECT_DOUBLE_EQ(s.Ana(2).offset, (34 - 50) / 50.0);
    s.dlg.AutoPositionAllocation(true);
    EXPECT_EQ(s.Ana(0).position, 50);
    EXPECT_EQ(s.Ana(2).position, 50);
    // Graphs: 4 graphs, two ordinary channels and a logic unit: G1, G2 and G1.
    s.view->SetGraphCount(4, true);
    s.dlg.SetRowGraph(3);
    s.dlg.AutoGraphAllocation();
    EXPECT_EQ(s.Ana(0).graph, 0);
    EXPECT_EQ(s.Ana(2).graph, 1);
    EXPECT_STREQ(s.Cell(1, CChSetDlg::kColGraph).GetString(), "G2");
    // The selected row moved to graph 3 and back by the menu's graph command.
    s.dlg.SelectAnalogChannel(0);
    s.dlg.SendMessage(WM_COMMAND, CChSetDlg::ID_GRAPH_FIRST + 2, 0);
    EXPECT_EQ(s.Ana(0).graph, 2);
    s.dlg.SendMessage(WM_COMMAND, CChSetDlg::ID_GRAPH_FIRST + 9, 0);  // beyond the count
    EXPECT_EQ(s.Ana(0).graph, 2);
    // The number format: fixed form in the cells.
    s.dlg.SendMessage(WM_COMMAND, CChSetDlg::ID_FORMAT_FIXED, 0);
    EXPECT_FALSE(s.dlg.IsExpForm());
    // The commands no control sends: ON/OFF and colour of the selected rows.
    s.dlg.SelectAnalogChannel(2);
    const bool shown = s.view->IsAnaItemShown(0, 2);
    s.dlg.SendMessage(WM_COMMAND, CChSetDlg::ID_TOGGLE_SELECTED, 0);
    EXPECT_EQ(s.view->IsAnaItemShown(0, 2), !shown);
    {
        const ColorDialogHandler old = SetColorDialogHandler([](ColorDialogRequest& r) {
            r.colour = RGB(1, 2, 3);
            return true;
        });
        s.dlg.SendMessage(WM_COMMAND, CChSetDlg::ID_COLOUR_SELECTED, 0);
        SetColorDialogHandler(old);
    }
    EXPECT_EQ(s.Ana(2).colour, RGB(1, 2, 3));
    // A rebuild for another view forgets the copied channel.
    s.dlg.UpdateList(true);
    EXPECT_EQ(s.dlg.GetCopiedChannel(), -1);
}

// Pulse rows of a code-14 file: their scale values use the pulse resolution and the counts
// per division the fixture wrote (0.5 and 250), in both modes; pasting an analog channel's
// settings leaves them alone, and a double click on them sorts nothing.
TEST(ChSetDlg, AllocationsSpreadTheChannels) {
    // Positions in one graph: 3 channels at 75, 50 and 25 %; 120 channels in steps of 1 %
    // down to 0 %.
    {
        wavefix::Code1Options o;
        o.usedAnalog = "1110000000000000";
        Scene s(WriteFixture("alloc3.mem", wavefix::WriteCode1File(o)));
        s.dlg.AutoPositionAllocation(false);
        const int expected[] = {75, 50, 25};
        for (int k = 0; k < 3; ++k) EXPECT_EQ(s.Ana(k).position, expected[k]) << k;
    }
    {
        wavefix::Code9Options o;
        o.usedAnalog.clear();
        for (int u = 0; u < 7; ++u) o.usedAnalog += "SS";
        o.usedAnalog += "S0";  // 15 halves of 8 channels
        o.dataCount = 100;
        Scene s(WriteFixture("alloc120.mem", wavefix::WriteCode9File(o)));
        ASSERT_EQ(s.view->GetAnaItemCount(), 120);
        s.dlg.AutoPositionAllocation(false);
        for (int r = 0; r < 120; ++r) {
            const DisplayItem& it = s.Ana(s.dlg.WaveList().GetItemChannel(r));
            EXPECT_EQ(it.position, std::max(0, 99 - r)) << r;
        }
    }
    // Graphs: 4 graphs and 6 ordinary channels go G1, G2, G3, G4, G1, G2.
    {
        wavefix::Code1Options o;
        o.usedAnalog = "1111110000000000";
        Scene s(WriteFixture("alloc6.mem", wavefix::WriteCode1File(o)));
        s.view->SetGraphCount(4, true);
        s.dlg.AutoGraphAllocation();
        const int expected[] = {0, 1, 2, 3, 0, 1};
        for (int k = 0; k < 6; ++k) EXPECT_EQ(s.Ana(k).graph, expected[k]) << k;
    }
}

TEST(ChSetDlg, PulseRowsScaleWithTheirResolution) {
    wavefix::Code14Options o;
    o.usedAnalog = "1";
    o.dataCount = 100;
    wavefix::Code14Options::Pulse p;
    p.channel = 1;
    p.resolution = "0.5";
    p.countsPerDiv = 250;
    p.comment = "Shaft";
    o.pulses = {p};
    Scene s(WriteFixture("chset14.mem", wavefix::WriteCode14File(o)));
    CColorListCtrl& list = s.dlg.WaveList();
    ASSERT_EQ(list.GetItemCount(), 2);
    ASSERT_EQ(list.GetItemKind(1), kColorListPulse);
    EXPECT_EQ(list.GetItemChannel(1), 1);
    EXPECT_NE(s.Cell(1, CChSetDlg::kColCh).Find("Shaft"), -1) << s.Cell(1, CChSetDlg::kColCh).GetString();
    auto pls = [&]() -> DisplayItem& { return *s.view->GetItem(kPlsKind, 0, s.view->FindPlsItem(0, 1)); };

    s.dlg.SelectPulseChannel(1);
    CChSetWavePage& page = s.dlg.WavePage();
    ASSERT_TRUE(page.IsWindowVisible());
    chset::ScaleQuantities q;
    ASSERT_TRUE(page.GetQuantities(q));
    EXPECT_DOUBLE_EQ(q.kr, 250 * 0.5);
    q.kr = 250 * 0.5;
    q.fullScale = q.divisions = s.Divisions();
    q.grid24 = s.Head().m_bDivision24 != 0;
    auto* zoom = static_cast<CComboBox*>(page.GetDlgItem(CChSetWavePage::IDC_ZOOM));
    zoom->SetCurSel(chset::kMagListPos[2]);  // x2
    page.ApplyMagnification(true);
    EXPECT_EQ(pls().magnification, 2.0);
    EXPECT_STREQ(s.Cell(1, CChSetDlg::kColZoom).GetString(), "x2");
    double up = 0, lo = 0;
    chset::MagToUpperLower(q, 2, (pls().position - 50) / 50.0, up, lo);
    EXPECT_EQ(s.Text(page, CChSetWavePage::IDC_UPPER_TEXT), chset::FormatSiForm(up));
    EXPECT_EQ(s.Cell(1, CChSetDlg::kColLower), chset::FormatSiForm(lo));

    page.CheckRadioButton(CChSetWavePage::IDC_MODE_MAG, CChSetWavePage::IDC_MODE_VAR, CChSetWavePage::IDC_MODE_VAR);
    page.OnModeClicked(CChSetWavePage::IDC_MODE_VAR);
    page.Spin(CChSetWavePage::IDC_VUPPER_SPIN).SetValue(500, false);
    page.Spin(CChSetWavePage::IDC_VLOWER_SPIN).SetValue(-300, false);
    page.ApplyUpperLower(true);
    EXPECT_NEAR(pls().magnification, 125.0 * s.Divisions() / 800.0, 1e-9);
    EXPECT_NEAR(pls().offset, (-300.0 + 500.0) / (-300.0 - 500.0), 1e-9);
    EXPECT_EQ(s.Cell(1, CChSetDlg::kColUpper), chset::FormatByFlag(500, s.dlg.IsExpForm()));

    // The analog channel's settings pasted on all rows leave the pulse row as it was.
    const double mag = pls().magnification, offset = pls().offset;
    s.dlg.SelectAnalogChannel(0);
    s.dlg.SendMessage(WM_COMMAND, CChSetDlg::ID_COPY_SETTINGS, 0);
    s.dlg.SendMessage(WM_COMMAND, CChSetDlg::ID_PASTE_ALL, 0);
    EXPECT_EQ(pls().magnification, mag);
    EXPECT_EQ(pls().offset, offset);
    const std::vector<int> order = s.view->GetChannelDrawOrder();
    s.dlg.SelectPulseChannel(1);
    s.dlg.SendMessage(WM_COMMAND, CChSetDlg::ID_SORT_ORDER, 0);
    EXPECT_EQ(s.view->GetChannelDrawOrder(), order);
}

// A double click on an analog row and command 33435 draw that channel's trace last (on top);
// the other traces keep their order, and the order holds when the sheet's list is rebuilt.
TEST(ChSetDlg, DoubleClickAndSortCommandRaiseTheTrace) {
    Scene s;
    const int i0 = s.view->FindAnaItem(0, 0), i2 = s.view->FindAnaItem(0, 2);
    ASSERT_EQ(s.view->GetChannelDrawOrder(), (std::vector<int>{i0, i2}));
    auto doubleClick = [&] {
        NMHDR hdr{};
        hdr.hwndFrom = s.dlg.WaveList().GetSafeHwnd();
        hdr.idFrom = CChSetDlg::IDC_WAVE_LIST;
        hdr.code = NM_DBLCLK;
        s.dlg.SendMessage(WM_NOTIFY, CChSetDlg::IDC_WAVE_LIST, reinterpret_cast<LPARAM>(&hdr));
    };
    const size_t draws = s.Draws();
    s.dlg.SelectAnalogChannel(0);
    doubleClick();
    EXPECT_EQ(s.view->GetChannelDrawOrder(), (std::vector<int>{i2, i0}));
    EXPECT_EQ(s.Ana(0).drawOrder, 0);
    EXPECT_EQ(s.Ana(2).drawOrder, 1);
    EXPECT_GT(s.Draws(), draws);  // relayout and redraw
    // A logic row changes nothing.
    s.dlg.SelectLogicChannel(s.dlg.WaveList().GetItemChannel(2));
    doubleClick();
    EXPECT_EQ(s.view->GetChannelDrawOrder(), (std::vector<int>{i2, i0}));
    s.dlg.SelectAnalogChannel(2);
    s.dlg.SendMessage(WM_COMMAND, CChSetDlg::ID_SORT_ORDER, 0);
    EXPECT_EQ(s.view->GetChannelDrawOrder(), (std::vector<int>{i0, i2}));
    s.view->SortChannelOrder(0, 0, false);
    s.view->SortChannelOrder(0, 77, false);  // no such channel
    s.view->SendMessage(WM_COMMAND, 32894, 0);
    s.view->SendMessage(WM_COMMAND, 32893, 0);
    EXPECT_EQ(s.view->GetCurrentSheet(), 0);
    EXPECT_EQ(s.view->GetChannelDrawOrder(), (std::vector<int>{i2, i0}));
}

// The list's menu as the user reaches it: a right click on a row (the press, then the
// context-menu request that the window system sends after it) opens the list menu at the
// pointer, once, for that row; the menu key and Shift+F10 open it at the selected row. The
// number-format menu belongs to the dialog itself.
TEST(ChSetDlg, ListMenuOpensWhereTheRightClickOrTheKeyAsks) {
    Scene s;
    CColorListCtrl& list = s.dlg.WaveList();
    QWidget* w = list.GetWidget();
    auto* area = qobject_cast<QAbstractScrollArea*>(w);
    ASSERT_NE(area, nullptr);
    QWidget* port = area->viewport();
    struct Shown {
        bool listMenu = false, formatMenu = false, logicPositions = false;
        QPoint at;
    };
    std::vector<Shown> shown;
    const PopupMenuHandler old = SetPopupMenuHandler([&](CMenu& m, int x, int y) {
        Shown one;
        one.listMenu = m.GetMenuState(CChSetDlg::ID_COPY_SETTINGS, MF_BYCOMMAND) != 0xFFFFFFFFu ||
                       m.GetMenuState(CChSetDlg::ID_AUTO_GRAPH, MF_BYCOMMAND) != 0xFFFFFFFFu;
        one.formatMenu = m.GetMenuState(CChSetDlg::ID_FORMAT_FIXED, MF_BYCOMMAND) != 0xFFFFFFFFu;
        for (UINT i = 0; i < m.GetMenuItemCount(); ++i) {
            CString t;
            m.GetMenuString(i, t, MF_BYPOSITION);
            one.logicPositions = one.logicPositions || t == "&Logic Position";
        }
        one.at = QPoint(x, y);
        shown.push_back(one);
        return 0u;
    });
    // The middle of a row, in the list viewport's coordinates.
    auto rowPoint = [&](int row) {
        CRect r;
        EXPECT_TRUE(list.GetItemRect(row, &r, LVIR_BOUNDS));
        return port->mapFrom(w, QPoint(r.left + 30, r.CenterPoint().y));
    };
    auto rightClick = [&](int row) {
        const QPoint at = rowPoint(row);
        const QPoint global = port->mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(global), Qt::RightButton, Qt::RightButton,
                          Qt::NoModifier);
        QApplication::sendEvent(port, &press);
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, global);
        QApplication::sendEvent(port, &request);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), QPointF(global), Qt::RightButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(port, &release);
        return global;
    };
    const int analogRow = s.dlg.FindRow(0, 0), logicRow = list.GetItemCount() - 1;
    ASSERT_GE(analogRow, 0);
    ASSERT_EQ(list.GetItemKind(logicRow), kColorListLogic);
    // Two right clicks, each on its row: one list menu each, at the pointer, for that row.
    for (int row : {analogRow, logicRow}) {
        shown.clear();
        const QPoint pointer = rightClick(row);
        ASSERT_EQ(shown.size(), 1u) << "row " << row;
        EXPECT_TRUE(shown[0].listMenu) << "row " << row;
        EXPECT_FALSE(shown[0].formatMenu) << "row " << row;
        EXPECT_EQ(shown[0].at, pointer) << "row " << row;
        EXPECT_EQ(shown[0].logicPositions, row == logicRow) << "row " << row;
    }
    // The keyboard: the selected row's menu, placed on that row.
    list.SetFocus();
    s.dlg.SelectAnalogChannel(2);
    const int selected = s.dlg.FindRow(0, 2);
    CRect rowRect;
    ASSERT_TRUE(list.GetItemRect(selected, &rowRect, LVIR_BOUNDS));
    const QRect onScreen(w->mapToGlobal(QPoint(rowRect.left, rowRect.top)),
                         QSize(rowRect.Width(), rowRect.Height() + 1));
    auto keyRequests = std::vector<std::function<void()>>{
        [&] {
            // Shift down, F10 down and up, Shift up: the keys as they come.
            const std::pair<QEvent::Type, int> keys[] = {{QEvent::KeyPress, Qt::Key_Shift},
                                                         {QEvent::KeyPress, Qt::Key_F10},
                                                         {QEvent::KeyRelease, Qt::Key_F10},
                                                         {QEvent::KeyRelease, Qt::Key_Shift}};
            for (const auto& [type, key] : keys) {
                const bool held = !(type == QEvent::KeyRelease && key == Qt::Key_Shift);
                QKeyEvent e(type, key, held ? Qt::ShiftModifier : Qt::NoModifier);
                QApplication::sendEvent(w, &e);
            }
            // Qt takes its own modifier state from sent presses: a press of no key without
            // modifiers puts it back for the tests after this one.
            QKeyEvent none(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier);
            QApplication::sendEvent(w, &none);
        },
        [&] {
            QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(0, 0), w->mapToGlobal(QPoint(0, 0)));
            QApplication::sendEvent(w, &request);
        },
    };
    for (size_t k = 0; k < keyRequests.size(); ++k) {
        shown.clear();
        keyRequests[k]();
        ASSERT_EQ(shown.size(), 1u) << (k == 0 ? "Shift+F10" : "the menu key");
        EXPECT_TRUE(shown[0].listMenu) << k;
        EXPECT_TRUE(onScreen.contains(shown[0].at)) << k << ": " << shown[0].at.x() << "," << shown[0].at.y();
    }
    // A request on the dialog itself: the number-format menu.
    shown.clear();
    s.dlg.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(&s.dlg), MAKELPARAM(-1, -1));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].formatMenu);
    SetPopupMenuHandler(old);
}

TEST(ChSetDlg, ListMenuEditedForTheRow) {
    Scene s;
    struct Seen {
        std::vector<std::string> texts;
        UINT pasteState = 0, autoGraph = 0, graphItems = 0, graphCheck = 0;
    };
    auto record = [&](UINT answer) {
        Seen seen;
        const PopupMenuHandler old = SetPopupMenuHandler([&](CMenu& m, int, int) {
            for (UINT i = 0; i < m.GetMenuItemCount(); ++i) {
                CString t;
                m.GetMenuString(i, t, MF_BYPOSITION);
                seen.texts.push_back(t.GetString());
                if (t == "&Graph") {
                    seen.graphItems = m.GetSubMenu(static_cast<int>(i))->GetMenuItemCount();
                    seen.graphCheck = m.GetSubMenu(static_cast<int>(i))->GetMenuState(CChSetDlg::ID_GRAPH_FIRST, MF_BYCOMMAND);
                }
            }
            seen.pasteState = m.GetMenuState(CChSetDlg::ID_PASTE_SETTINGS, MF_BYCOMMAND);
            seen.autoGraph = m.GetMenuState(CChSetDlg::ID_AUTO_GRAPH, MF_BYCOMMAND);
            return answer;
        });
        s.dlg.ShowListMenu(CPoint(10, 10));
        SetPopupMenuHandler(old);
        return seen;
    };
    auto has = [](const Seen& seen, const char* t) {
        return std::find(seen.texts.begin(), seen.texts.end(), t) != seen.texts.end();
    };
    // Analog row, nothing copied: paste greyed, no logic positions, no channel choice; one graph.
    Seen a = record(CChSetDlg::ID_COPY_SETTINGS);
    EXPECT_TRUE(a.pasteState & MF_GRAYED);
    EXPECT_TRUE(a.autoGraph & MF_GRAYED);
    EXPECT_FALSE(has(a, "&Logic Position"));
    EXPECT_FALSE(has(a, "C&H Select"));
    EXPECT_EQ(a.graphItems, 1u);
    EXPECT_TRUE(a.graphCheck & MF_CHECKED);
    EXPECT_EQ(s.dlg.GetCopiedChannel(), 0);  // the answer ran the command
    // Another analog row after the copy: "<name> &Paste".
    s.dlg.SelectAnalogChannel(2);
    Seen b = record(0);
    EXPECT_TRUE(has(b, (s.Head().GetChannelName(0, 0, 0) + " &Paste").GetString()));
    EXPECT_FALSE(b.pasteState & MF_GRAYED);
    // A logic row: no copy and paste items, logic positions offered.
    s.dlg.SelectLogicChannel(s.dlg.WaveList().GetItemChannel(s.dlg.WaveList().GetItemCount() - 1));
    Seen c = record(0);
    EXPECT_FALSE(has(c, "&Copy CH Settings"));
    EXPECT_TRUE(has(c, "&Logic Position"));
    // The number-format menu switches the form.
    const PopupMenuHandler old = SetPopupMenuHandler([](CMenu&, int, int) { return UINT(CChSetDlg::ID_FORMAT_FIXED); });
    s.dlg.OnContextMenu(&s.dlg, CPoint(-1, -1));
    SetPopupMenuHandler(old);
    EXPECT_FALSE(s.dlg.IsExpForm());
}

TEST(ChSetDlg, XyListRowsMenuAndChannelChoice) {
    EnsureApplication();
    CRecordingAppHost host;
    IAppHost* previous = SetAppHost(&host);
    {
        wavefix::Code1Options o;
        o.usedAnalog = "1110000000000000";
        o.dataCount = 200;
        const std::string path = WriteFixture("chset-xy.mem", wavefix::WriteCode1File(o));
        CLmtrDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
        CXyView view;
        view.AttachDocument(&doc);
        view.Create(nullptr, "xy", WS_OVERLAPPED, CRect(0, 0, 800, 600), nullptr, 0);
        view.ShowWindow(SW_SHOW);
        PumpFor(5);
        view.OnInitialUpdate();
        host.frameKind = 1;
        host.xyView = &view;
        CChSetDlg dlg;
        dlg.Create(nullptr);
        dlg.ShowWindow(SW_SHOW);
        dlg.UpdateList(true);
        ASSERT_EQ(dlg.XyList().GetItemCount(), 32);
        EXPECT_TRUE(dlg.XyList().IsWindowVisible());
        EXPECT_FALSE(dlg.WaveList().IsWindowVisible());
        EXPECT_STREQ(dlg.XyList().GetItemText(0, 0).GetString(), "XY1[X AXIS]");
        EXPECT_STREQ(dlg.XyList().GetItemText(31, 0).GetString(), "XY16[Y AXIS]");
        SaveScreenshot(dlg, "chset-xy-list");
        // The channel choice of the Y axis of graph 1: analog channels 35000 + n.
        dlg.SelectXyItem(1);
        std::vector<UINT> ids;
        const PopupMenuHandler old = SetPopupMenuHandler([&](CMenu& m, int, int) {
            for (UINT i = 0; i < m.GetMenuItemCount(); ++i) {
                CString t;
                m.GetMenuString(i, t, MF_BYPOSITION);
                if (t == "C&H Select")
                    for (UINT k = 0; k < m.GetSubMenu(static_cast<int>(i))->GetMenuItemCount(); ++k)
                        ids.push_back(m.GetSubMenu(static_cast<int>(i))->GetMenuItemID(static_cast<int>(k)));
            }
            return UINT(CChSetDlg::ID_XY_ANALOG_FIRST + 2);
        });
        dlg.ShowListMenu(CPoint(10, 10));
        SetPopupMenuHandler(old);
        EXPECT_NE(std::find(ids.begin(), ids.end(), CChSetDlg::ID_XY_ANALOG_FIRST + 2), ids.end());
        EXPECT_EQ(std::find(ids.begin(), ids.end(), CChSetDlg::ID_XY_PLACEHOLDER), ids.end());
        EXPECT_EQ(view.GetGraphChannel(0, 1) & 0xFFFF, 2u);
        // Copy the Y axis (channel 2) and paste onto the X axis (channel 0): the scale goes
        // over, the menu names the copied channel, Paste on All stays greyed, and Graph
        // offers the panels of a 2 x 2 division.
        view.SetGraphDivision(2, 2, false);
        DisplayItem& from = *view.GetItem(kAnaKind, view.GetCurrentSheet(), view.FindAnaItem(0, 2));
        from.magnification = 4.0;
        from.offset = 0.25;
        dlg.OnCommand(CChSetDlg::ID_COPY_SETTINGS, 0);
        ASSERT_EQ(dlg.GetCopiedChannel(), 2);
        dlg.SelectXyItem(0);
        ASSERT_EQ(view.GetGraphChannel(0, 0) & 0xFFFF, 0u);
        std::vector<std::string> texts;
        UINT pasteAll = 0, graphItems = 0;
        const PopupMenuHandler old2 = SetPopupMenuHandler([&](CMenu& m, int, int) {
            for (UINT i = 0; i < m.GetMenuItemCount(); ++i) {
                CString t;
                m.GetMenuString(i, t, MF_BYPOSITION);
                texts.push_back(t.GetString());
                if (t == "&Graph")
                    graphItems = m.GetSubMenu(static_cast<int>(i))->GetMenuItemCount();
            }
            pasteAll = m.GetMenuState(CChSetDlg::ID_PASTE_ALL, MF_BYCOMMAND);
            return UINT(CChSetDlg::ID_PASTE_SETTINGS);
        });
        dlg.ShowListMenu(CPoint(10, 10));
        SetPopupMenuHandler(old2);
        const CString paste = doc.GetHead(0).GetChannelName(0, 2, 0) + " &Paste";
        EXPECT_NE(std::find(texts.begin(), texts.end(), paste.GetString()), texts.end());
        EXPECT_TRUE(pasteAll & MF_GRAYED);
        EXPECT_EQ(graphItems, 4u);
        const DisplayItem& to = *view.GetItem(kAnaKind, view.GetCurrentSheet(), view.FindAnaItem(0, 0));
        EXPECT_EQ(to.magnification, 4.0);
        EXPECT_EQ(to.offset, 0.25);
        // Graph 3 moves graph 1 to the third panel; its two rows say G3.
        dlg.OnCommand(CChSetDlg::ID_GRAPH_FIRST + 2, 0);
        EXPECT_EQ(view.GetGraphPosition(0), 2);
        EXPECT_STREQ(dlg.XyList().GetItemText(0, 1).GetString(), "G3");
        EXPECT_STREQ(dlg.XyList().GetItemText(1, 1).GetString(), "G3");
        dlg.OnCommand(CChSetDlg::ID_GRAPH_FIRST + 4, 0);  // past the layout: nothing
        EXPECT_EQ(view.GetGraphPosition(0), 2);
        // OFF on the XY list switches the graph off.
        dlg.XyList().SetCheck(0, FALSE);
        dlg.OnCheckChanged(&dlg.XyList(), 0);
        EXPECT_FALSE(view.GetGraphChEnable(0));
        dlg.DestroyWindow();
        view.DestroyWindow();
    }
    SetAppHost(previous);
}

// The row the dialog keeps for a view goes with the view: a later view, here one that the
// allocator puts at the freed view's address, starts at the first row.
TEST(ChSetDlg, TheRowKeptForAViewGoesWithTheView) {
    const std::string path = WriteFixture("chset_row.mem", channeltest::TwoChannels(200));
    Scene s(path);
    CColorListCtrl& list = s.dlg.WaveList();
    const int logicRow = list.GetItemCount() - 1;
    ASSERT_GT(logicRow, 0);
    s.dlg.SelectLogicChannel(list.GetItemChannel(logicRow));
    ASSERT_EQ(list.GetSelectedItem(0), logicRow);
    const void* old = s.view.get();
    s.host.waveView = nullptr;
    s.view->DestroyWindow();
    s.view.reset();
    s.view = std::make_unique<CWaveView>();
    if (static_cast<const void*>(s.view.get()) != old)
        GTEST_SKIP() << "the allocator gave the new view another address (a sanitiser's quarantine)";
    s.doc = std::make_unique<CLmtrDoc>();
    s.OpenView(path);
    s.dlg.UpdateList(true);
    EXPECT_EQ(list.GetSelectedItem(0), 0);
}
