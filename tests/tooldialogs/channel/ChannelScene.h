#pragma once
// The scene of the channel dialogs' tests: a recording written into a folder of this test
// process, opened in a real time-axis view that the recording host reports as active, and
// taken down in the right order.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "host/RecordingAppHost.h"
#include "document/LmtrDoc.h"
#include "fixtures/WaveFileWriter.h"
#include "platform/ui/UiTestSupport.h"
#include "tooldialogs/channel/ChSetDlg.h"
#include "views/wave/WaveView.h"

namespace channeltest {

// Parallel test processes never rewrite a file another one has mapped.
inline std::string WriteFixture(const std::string& name, const wavefix::Bytes& bytes) {
    const auto dir = std::filesystem::temp_directory_path() / ("lm_channel_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / name).string();
    wavefix::WriteBytesToFile(path, bytes);
    return path;
}

// A code-1 file of `count` samples: analog channels 0 and 2 ("Inlet" in V, "Outlet" in A)
// and the four bits of logic channel 0.
inline wavefix::Bytes TwoChannels(std::uint32_t count) {
    wavefix::Code1Options o;
    o.dataCount = count;
    o.channels = {{0, "Inlet", "V"}, {2, "Outlet", "A"}};
    return wavefix::WriteCode1File(o);
}

struct ViewScene {
    int app = (EnsureApplication(), 0);
    CRecordingAppHost host;
    IAppHost* previous = SetAppHost(&host);
    std::unique_ptr<CLmtrDoc> doc = std::make_unique<CLmtrDoc>();
    std::unique_ptr<CWaveView> view = std::make_unique<CWaveView>();

    ViewScene() = default;
    ViewScene(const ViewScene&) = delete;
    ViewScene& operator=(const ViewScene&) = delete;
    ~ViewScene() {
        if (view->GetSafeHwnd()) view->DestroyWindow();
        view.reset();
        doc.reset();
        SetAppHost(previous);
    }
    void OpenView(const std::string& path) {
        EXPECT_TRUE(doc->OnOpenDocument(path.c_str()));
        doc->SetPathName(path.c_str(), FALSE);
        view->AttachDocument(doc.get());
        view->Create(nullptr, "wave", WS_OVERLAPPED, CRect(0, 0, 800, 500), nullptr, 0);
        view->ShowWindow(SW_SHOW);
        PumpFor(5);
        view->OnInitialUpdate();
        host.mainWindow = true;
        host.frameKind = 0;
        host.waveView = view.get();
        host.viewDocument = doc.get();
    }
    CWaveHeadInfo& Head() const { return doc->GetHead(0); }
    DisplayItem& Ana(int ch) { return *view->GetItem(kAnaKind, view->GetCurrentSheet(), view->FindAnaItem(0, ch)); }
};

// The view with the Waveform Control dialog over it.
struct ChSetScene : ViewScene {
    CChSetDlg dlg;

    ~ChSetScene() {
        if (dlg.IsWindow()) dlg.DestroyWindow();
    }
    void Open(const std::string& path) {
        OpenView(path);
        dlg.Create(nullptr);
        dlg.ShowWindow(SW_SHOW);
        dlg.UpdateList(true);
    }
};

}  // namespace channeltest
