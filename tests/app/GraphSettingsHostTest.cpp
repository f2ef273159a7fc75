// Graph Settings in the started application: the time-axis view's command reaches the
// application, which runs the graph settings dialog on that view; another view gets none.
#include <filesystem>

#include <gtest/gtest.h>

#include "TestPaths.h"
#include "app/StartedApp.h"
#include "fixtures/WaveFileWriter.h"
#include "platform/ui/ModalHooks.h"
#include "tooldialogs/channel/GraphSetDlg.h"
#include "views/wave/WaveView.h"

namespace fs = std::filesystem;

TEST(GraphSettingsHost, TheWaveViewsCommandRunsTheDialog) {
    const fs::path d = fs::path(TestOutputDir()) / "graphsethost";
    fs::create_directories(d);
    const std::string path = (d / "graphset.MEM").string();
    wavefix::WriteBytesToFile(path, wavefix::WriteCode1File(wavefix::Code1Options{}));
    StartedApp s({path});
    ASSERT_TRUE(s.started);
    CMainFrame* f = s.Frame();
    ASSERT_NE(f, nullptr);
    CWaveView* view = f->GetActiveWaveView();
    ASSERT_NE(view, nullptr);
    int runs = 0;
    ModalAnswer answer([&](CDialog& dlg) {
        EXPECT_NE(dynamic_cast<CGraphSetDlg*>(&dlg), nullptr);
        ++runs;
        return IDCANCEL;
    });
    f->SendMessage(WM_COMMAND, 33579);
    EXPECT_EQ(runs, 1);
    s.app.RunGraphSetDlg(nullptr);
    EXPECT_EQ(runs, 1);
}
