// The Waveform Graph Settings dialog over a real time-axis view: the working copy, graph
// counts, Apply, the tabs, and the assignment formulas of combined documents.
#include <string>
#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "host/RecordingAppHost.h"
#include "common/FontColorFunctions.h"
#include "common/controls/ControlsTestSupport.h"
#include "document/LmtrDoc.h"
#include "fixtures/BlockFamilyWriters.h"
#include "fixtures/WaveFileWriter.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/CommonDialogs.h"
#include "platform/ui/CComboBox.h"
#include "ChannelScene.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ModalHooks.h"
#include "platform/ui/UiTestSupport.h"
#include "platform/ui/CSpinButtonCtrl.h"
#include "tooldialogs/channel/GraphSetDlg.h"
#include "views/wave/WaveView.h"

namespace {

struct Scene : channeltest::ViewScene {
    std::unique_ptr<CGraphSetDlg> dlg;
    Scene() : Scene(channeltest::TwoChannels(100)) {}
    explicit Scene(const wavefix::Bytes& bytes) { OpenView(channeltest::WriteFixture("graphs.mem", bytes)); }
    void Open() {
        dlg = std::make_unique<CGraphSetDlg>(view.get());
        dlg->Create(CGraphSetDlg::IDD, nullptr);
    }
    ~Scene() {
        if (dlg && dlg->IsWindow()) dlg->DestroyWindow();
    }
    CComboBox* Box(int id) { return static_cast<CComboBox*>(dlg->GetDlgItem(id)); }
};

}  // namespace

TEST(GraphSetDlg, WorkingCopyGraphCountsAndApply) {
    Scene s;
    s.view->SetGraphCount(3, true);
    s.Ana(2).graph = 6;  // stored beyond the sheet's graphs
    s.Open();
    EXPECT_EQ(s.Box(CGraphSetDlg::IDC_GRAPH)->GetCount(), 3);
    EXPECT_EQ(s.Box(CGraphSetDlg::IDC_GRAPH + 2)->GetCurSel(), 0);  // G1
    EXPECT_GE(s.dlg->Pages().size(), 2u);
    EXPECT_EQ(s.dlg->Pages()[0].kind, CGraphSetDlg::kPageAnalog);
    SaveScreenshot(*s.dlg, "chset-graph-settings-analog");
    s.dlg->SelectPage(static_cast<int>(s.dlg->Pages().size()) - 1);
    EXPECT_EQ(s.dlg->Pages()[static_cast<size_t>(s.dlg->GetCurrentPage())].kind, CGraphSetDlg::kPageLogic);
    EXPECT_FALSE(s.dlg->GetDlgItem(CGraphSetDlg::IDC_GRAPH)->IsWindowVisible());
    EXPECT_TRUE(s.dlg->GetDlgItem(CGraphSetDlg::IDC_PROBE_GRAPH)->IsWindowVisible());
    EXPECT_FALSE(s.dlg->GetDlgItem(CGraphSetDlg::IDC_PROBE_PERCENT_LABEL)->IsWindowVisible());  // row layout
    SaveScreenshot(*s.dlg, "chset-graph-settings-logic");
    s.dlg->SelectPage(0);
    // Nothing changed: Apply still updates the view and broadcasts, and writes no channel.
    const size_t calls = s.host.calls.size();
    const COLORREF colour = s.Ana(0).colour;
    EXPECT_TRUE(s.dlg->Apply());
    EXPECT_GT(s.host.calls.size(), calls);
    EXPECT_EQ(s.Ana(2).graph, 6);
    EXPECT_EQ(s.Ana(0).colour, colour);
    // A row's graph and the shown flag reach the view on Apply only.
    s.Box(CGraphSetDlg::IDC_GRAPH + 2)->SetCurSel(2);
    s.dlg->SendMessage(WM_COMMAND, MAKEWPARAM(CGraphSetDlg::IDC_GRAPH + 2, CBN_SELCHANGE), 0);
    EXPECT_TRUE(s.dlg->IsApplyEnabled());
    EXPECT_EQ(s.Ana(2).graph, 6);
    s.dlg->SendMessage(WM_COMMAND, MAKEWPARAM(CGraphSetDlg::IDC_APPLY, BN_CLICKED), 0);
    EXPECT_EQ(s.Ana(2).graph, 2);
    EXPECT_FALSE(s.dlg->IsApplyEnabled());
    // 3 -> 1 -> 3 graphs before Apply: each channel's graph for 3 graphs comes back.
    s.Box(CGraphSetDlg::IDC_GRAPHS)->SetCurSel(0);
    s.dlg->OnGraphCountChanged();
    EXPECT_EQ(s.dlg->Analog(2).graph, 0);
    s.Box(CGraphSetDlg::IDC_GRAPHS)->SetCurSel(2);
    s.dlg->OnGraphCountChanged();
    EXPECT_EQ(s.dlg->Analog(2).graph, s.Ana(2).layoutGraphs[2]);
    // A single-file document shows no assignment menu.
    int menus = 0;
    const PopupMenuHandler old = SetPopupMenuHandler([&](CMenu&, int, int) { return ++menus, 0u; });
    s.dlg->OnContextMenu(s.dlg.get(), CPoint(10, 10));
    SetPopupMenuHandler(old);
    EXPECT_EQ(menus, 0);
}

// Apply makes its view calls in order: graph count, gauge type and number, the changed
// channels, the logic bits with their probe, the update; and the view takes each.
TEST(GraphSetDlg, ApplyCallsTheViewInOrder) {
    struct Recorder : CGraphSetDlg::ApplyCalls {
        std::vector<std::string> log;
        void SetGraphCount(CWaveView& v, int n) override {
            log.push_back("graphs " + std::to_string(n));
            ApplyCalls::SetGraphCount(v, n);
        }
        void SetGaugeType(CWaveView& v, int t) override {
            log.push_back("gauge type " + std::to_string(t));
            ApplyCalls::SetGaugeType(v, t);
        }
        void SetGaugeNumber(CWaveView& v, int n) override {
            log.push_back("gauge number " + std::to_string(n));
            ApplyCalls::SetGaugeNumber(v, n);
        }
        void SetChannel(CWaveView& v, int kind, int ch, const CGraphSetDlg::Record& r, int g) override {
            log.push_back("channel " + std::to_string(kind) + " " + std::to_string(ch));
            ApplyCalls::SetChannel(v, kind, ch, r, g);
        }
        void SetLogicBit(CWaveView& v, int bit, const CGraphSetDlg::Record& r) override {
            log.push_back("bit " + std::to_string(bit));
            ApplyCalls::SetLogicBit(v, bit, r);
        }
        void SetLogicProbe(CWaveView& v, int probe, int graph, int position) override {
            log.push_back("probe " + std::to_string(probe) + " G" + std::to_string(graph + 1));
            ApplyCalls::SetLogicProbe(v, probe, graph, position);
        }
        void Update(CWaveView& v) override {
            log.push_back("update");
            ApplyCalls::Update(v);
        }
    };
    Scene s;
    s.Open();
    Recorder rec;
    s.dlg->SetApplyCalls(&rec);
    EXPECT_TRUE(s.dlg->Apply());
    EXPECT_EQ(rec.log, std::vector<std::string>{"update"});  // nothing changed

    rec.log.clear();
    s.Box(CGraphSetDlg::IDC_GRAPHS)->SetCurSel(1);  // 2 graphs: every record changes
    s.dlg->OnGraphCountChanged();
    s.Box(CGraphSetDlg::IDC_GAUGE_TYPE)->SetCurSel(3);
    s.dlg->SetDlgItemInt(CGraphSetDlg::IDC_GAUGE_NUM, 5, FALSE);
    {
        const ColorDialogHandler old = SetColorDialogHandler([](ColorDialogRequest& r) {
            r.colour = RGB(9, 8, 7);
            return true;
        });
        s.dlg->SendMessage(WM_COMMAND, MAKEWPARAM(CGraphSetDlg::IDC_COLOUR + 2, BN_CLICKED), 0);
        SetColorDialogHandler(old);
    }
    s.dlg->Logic(0).graph = 1;
    EXPECT_TRUE(s.dlg->Apply());
    const std::vector<std::string> want = {"graphs 2", "gauge type 3", "gauge number 5", "channel 0 0", "channel 0 2",
                                           "bit 0",    "probe 0 G2",   "bit 1",          "bit 2",       "bit 3",
                                           "update"};
    EXPECT_EQ(rec.log, want);
    EXPECT_EQ(s.view->GetGraphCount(), 2);
    EXPECT_EQ(s.view->m_style.gageType, 3);
    EXPECT_EQ(s.view->m_style.gageMultiNum, 5);
    EXPECT_EQ(s.Ana(2).colour, RGB(9, 8, 7));
    EXPECT_EQ(s.view->GetLogicGraph(0, 0), 1);
}

// In the percentage layout (a code-11 file) the probe rows take 0..95 % edits instead of the
// "Posn" lists, and a typed percent reaches the view on Apply; the up arrows raise numbers.
TEST(GraphSetDlg, PercentProbeRowsAndUpArrows) {
    Scene s([] {
        wavefix::Code11Options o;
        o.usedLogic = "8";
        return wavefix::WriteCode11File(o);
    }());
    ASSERT_TRUE(s.view->IsLogicPercentLayout());
    s.Open();
    auto* gaugeSpin = static_cast<CSpinButtonCtrl*>(s.dlg->GetDlgItem(CGraphSetDlg::IDC_GAUGE_SPIN));
    int lo = 0, hi = 0;
    gaugeSpin->GetRange32(lo, hi);
    EXPECT_LT(lo, hi);
    gaugeSpin->SetPos32(5);
    EXPECT_TRUE(gaugeSpin->ClickArrow(+1));
    EXPECT_EQ(s.dlg->GetDlgItemInt(CGraphSetDlg::IDC_GAUGE_NUM), 6u);

    s.dlg->SelectPage(static_cast<int>(s.dlg->Pages().size()) - 1);
    ASSERT_EQ(s.dlg->Pages()[static_cast<size_t>(s.dlg->GetCurrentPage())].kind, CGraphSetDlg::kPageLogic);
    EXPECT_TRUE(s.dlg->GetDlgItem(CGraphSetDlg::IDC_PROBE_PERCENT)->IsWindowVisible());
    EXPECT_TRUE(s.dlg->GetDlgItem(CGraphSetDlg::IDC_PROBE_PERCENT_LABEL)->IsWindowVisible());
    EXPECT_FALSE(s.dlg->GetDlgItem(CGraphSetDlg::IDC_PROBE_POS)->IsWindowVisible());
    auto* spin = static_cast<CSpinButtonCtrl*>(s.dlg->GetDlgItem(CGraphSetDlg::IDC_PROBE_PERCENT_SPIN));
    spin->SetPos32(40);
    EXPECT_TRUE(spin->ClickArrow(+1));  // 41, marks the probe changed
    EXPECT_TRUE(s.dlg->IsApplyEnabled());
    SaveScreenshot(*s.dlg, "chset-graph-settings-percent");
    EXPECT_TRUE(s.dlg->Apply());
    EXPECT_EQ(s.view->GetLogicPos(0, 0), 41);
}

wavefix::Bytes EightLogicChannels() {
    wavefix::Code1Options o;
    o.dataCount = 100;
    o.channels = {{0, "Inlet", "V"}};
    o.logicSlots = 8;
    o.usedLogic = "11111111";  // bits 0..31
    return wavefix::WriteCode1File(o);
}

// Switching the graph count in the dialog brings back each probe's graph and position that
// the view keeps for that count, with a "Posn" list as long as that layout has positions.
TEST(GraphSetDlg, GraphCountBringsBackKeptProbePositions) {
    Scene s(EightLogicChannels());
    s.view->SetGraphCount(1, true);
    s.view->SetLogicPos(0, 0, 3);
    s.view->SetGraphCount(2, true);  // stores the one-graph position, takes the two-graph one
    s.view->SetLogicGraph(0, 0, 1);
    s.view->SetLogicPos(0, 0, 1);
    s.view->BuildLogicTraceScales();
    s.Open();
    EXPECT_EQ(s.dlg->Logic(0).position, 1);
    const int height = s.view->GetLogicHeight();
    for (int graphs : {1, 2}) {
        s.Box(CGraphSetDlg::IDC_GRAPHS)->SetCurSel(graphs - 1);
        s.dlg->OnGraphCountChanged();
        EXPECT_EQ(s.dlg->Logic(0).position, graphs == 1 ? 3 : 1) << graphs;
        EXPECT_EQ(s.dlg->Logic(0).graph, graphs == 1 ? 0 : 1) << graphs;
        EXPECT_EQ(s.Box(CGraphSetDlg::IDC_PROBE_POS)->GetCount(), s.view->GetLogicPositionCountFor(height, graphs));
    }
}

// In a code-14 file the probes from bit 16 on go in groups of 16 bits: one probe row's new
// graph is shown in all four rows and applied to the four probes; other files move one probe.
TEST(GraphSetDlg, Code14ProbeRowsFromBit16MoveTogether) {
    for (const int format : {14, 1}) {
        Scene s(EightLogicChannels());
        s.view->SetGraphCount(2, true);
        s.doc->GetHead(0).m_nDataFormat = format;
        s.Open();
        int tab = -1;
        for (size_t i = 0; i < s.dlg->Pages().size(); ++i)
            if (s.dlg->Pages()[i].kind == CGraphSetDlg::kPageLogic && s.dlg->Pages()[i].first == 16) tab = static_cast<int>(i);
        ASSERT_GE(tab, 0);
        s.dlg->SelectPage(tab);
        int before[4];
        for (int p = 0; p < 4; ++p) before[p] = s.Box(CGraphSetDlg::IDC_PROBE_GRAPH + p)->GetCurSel();
        s.Box(CGraphSetDlg::IDC_PROBE_GRAPH + 2)->SetCurSel(1);
        s.dlg->SendMessage(WM_COMMAND, MAKEWPARAM(CGraphSetDlg::IDC_PROBE_GRAPH + 2, CBN_SELCHANGE), 0);
        for (int p = 0; p < 4; ++p) {
            const bool moved = format == 14 || p == 2;
            EXPECT_EQ(s.Box(CGraphSetDlg::IDC_PROBE_GRAPH + p)->GetCurSel(), moved ? 1 : before[p]) << format << " " << p;
        }
        EXPECT_TRUE(s.dlg->Apply());
        for (int p = 0; p < 4; ++p) {
            const bool moved = format == 14 || p == 2;
            EXPECT_EQ(s.view->GetLogicGraph(0, 4 + p), moved ? 1 : before[p]) << format << " " << p;
        }
    }
}

TEST(GraphSetDlg, AssignmentFormulas) {
    using D = CGraphSetDlg;
    // Graphs: by file, by channel (taken modulo the graph count), in order; U or G of 0.
    EXPECT_EQ(D::AssignGraph(D::kEachFile, 5, 2, 4), 2);
    EXPECT_EQ(D::AssignGraph(D::kEachChannel, 7, 8, 3), 1);
    EXPECT_EQ(D::AssignGraph(D::kInOrder, 9, 2, 4), 1);
    EXPECT_EQ(D::AssignGraph(D::kEachFile, 5, 0, 0), 0);
    for (int p = 0; p < 40; ++p) {
        int g = -1, pos = -1;
        D::AssignLogic(D::kEachChannel, p, 3, 4, 5, g, pos);
        EXPECT_TRUE(g >= 0 && g < 3 && pos >= 0 && pos < 4) << p;
        D::AssignLogic(D::kEachFile, p, 3, 4, 0, g, pos);
        EXPECT_EQ(g, p % 3);
        EXPECT_TRUE(pos >= 0 && pos < 4) << p;
    }
    // Colours: Light/Shade gives later files 80 %; the logic table index stays below 16.
    EXPECT_EQ(D::AssignColour(D::kLightShade, 1, 2, 0), RGB(0, 255, 0));
    EXPECT_EQ(D::AssignColour(D::kLightShade, 3, 2, 0), ScaleColor(RGB(0, 255, 0), 0.8));
    EXPECT_EQ(D::AssignColour(D::kEachFile, 4, 2, 0), RGB(0, 0, 255));
    EXPECT_EQ(D::AssignColour(D::kReset, 4, 2, RGB(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(D::AssignLogicColour(D::kEachChannel, 23, 5, 0), D::AssignColour(D::kInOrder, 3, 1, 0));
    EXPECT_EQ(D::AssignLogicColour(D::kLightShade, 9, 2, 0), ScaleColor(D::AssignColour(D::kInOrder, 1, 1, 0), 0.8));
}
