// Graph Settings from the time-axis view: the command reaches the host with this view (the
// dialog lives above the views), and its item is always enabled.
#include <gtest/gtest.h>

#include "WaveViewHarness.h"
#include "host/AppHost.h"
#include "platform/base/CmdUI.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/MenuResource.h"
#include "platform/ui/UiTestSupport.h"

namespace {

struct GraphSetHost : IAppHost {
    std::vector<CView*> runs;
    void RunGraphSetDlg(CView* view) override { runs.push_back(view); }
};

}  // namespace

TEST(GraphSettingsCommand, GoesThroughTheHostWithTheView) {
    wavetest::ViewHarness h;
    wavefix::Code1Options o;
    o.usedAnalog = "1000000000000000";
    o.dataCount = 1000;
    ASSERT_TRUE(h.Open(wavetest::WriteFixture("graph_settings_cmd.mem", wavefix::WriteCode1File(o)), 800, 500));
    GraphSetHost host;
    IAppHost* old = SetAppHost(&host);
    h.view.OnCmdMsg(33579, CN_COMMAND, nullptr);
    CCmdUI ui;
    ui.m_nID = 33579;
    ui.DoUpdate(&h.view, FALSE);
    SetAppHost(old);
    ASSERT_EQ(host.runs.size(), 1u);
    EXPECT_EQ(host.runs[0], &h.view);
    EXPECT_TRUE(ui.m_enabled.value_or(false));
}

// The frame's menu 91 carries the frame's own bar toggles, and Ctrl+G of the main table
// reaches the command.
TEST(GraphSettingsCommand, MenuAndAcceleratorResources) {
    EnsureApplication();
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(91));
    for (UINT id : {33112u, 33113u}) {
        CString text;
        EXPECT_GT(menu.GetMenuString(id, text, MF_BYCOMMAND), 0) << id;
    }
    const AcceleratorRes* table = FindAcceleratorResource(90);
    ASSERT_NE(table, nullptr);
    int ctrlG = 0;
    for (const ACCEL& a : table->entries)
        if (a.key == 'G' && (a.fVirt & (FCONTROL | FSHIFT | FALT)) == FCONTROL) {
            ++ctrlG;
            EXPECT_EQ(a.cmd, 33579);
        }
    EXPECT_EQ(ctrlG, 1);
}
