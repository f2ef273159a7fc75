// Paste CH Settings on All CH of the Waveform Control dialog against one full redraw of the
// same view (what-changed code 8 on every pane), both timed in the same run on a file of
// many analog channels in a 2 x 2 split. The bound: the paste costs at most 2x the redraw
// (it copies the scale values, rewrites the list rows and redraws once).
#include <QByteArray>
#include <QCoreApplication>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "host/AppHost.h"
#include "common/controls/CColorListCtrl.h"
#include "document/LmtrDoc.h"
#include "fixtures/BlockFamilyWriters.h"
#include "fixtures/WaveFileWriter.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/Profile.h"
#include "platform/ui/CMDIFrameWnd.h"
#include "platform/ui/CMultiDocTemplate.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/UiTestSupport.h"
#include "tooldialogs/channel/ChSetDlg.h"
#include "views/wave/WaveChildFrame.h"
#include "views/wave/WaveView.h"

namespace {

namespace fs = std::filesystem;

fs::path Dir() {
    static const fs::path d = fs::temp_directory_path() / "lm_bench_chset";
    fs::create_directories(d);
    return d;
}

// A code-9 file of 256 analog channels (16 units of two 'S' halves) whose first 160 fill
// one sheet of the view, as many as a sheet holds. Analog channels beyond 255 are
// calculation channels no family writer here stores, and a code-1 header keeps its
// used-channel text in five fields (59 channels at most).
std::string Recording() {
    const fs::path p = Dir() / "rec_256_c9.mem";
    if (!fs::exists(p)) {
        wavefix::Code9Options o;
        o.usedAnalog.clear();
        for (int u = 0; u < 16; ++u) o.usedAnalog += "SS";
        o.usedAnalog += "00";
        o.dataCount = 20000;
        wavefix::WriteBytesToFile(p.string(), wavefix::WriteCode9File(o));
    }
    return p.string();
}

struct Host : IAppHost {
    CView* view = nullptr;
    CView* GetActiveWaveView() const override { return view; }
    int GetActiveFrameKind() const override { return view ? 0 : -1; }
};

struct Scene {
    std::unique_ptr<CWinApp> app;
    CMDIFrameWnd* main = nullptr;
    Host host;
    CWaveChildFrame* frame = nullptr;
    CWaveView* view = nullptr;
    CChSetDlg dlg;
    Scene() {
        const fs::path cfg = Dir() / "screen.json";
        std::ofstream(cfg) << R"({"screens":[{"name":"bench","x":0,"y":0,"width":2560,"height":1440,)"
                           << R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})";
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + cfg.string().c_str());
        EnsureApplication();
        SetProfileStore(nullptr);
        app = std::make_unique<CWinApp>("Bench");
        app->AddDocTemplate(new CMultiDocTemplate(91, RUNTIME_CLASS(CLmtrDoc), RUNTIME_CLASS(CWaveChildFrame),
                                                  RUNTIME_CLASS(CWaveView)));
        main = new CMDIFrameWnd;
        main->LoadFrame(90);
        app->m_pMainWnd = main;
        main->ShowWindow(SW_SHOW);
        main->MoveWindow(0, 0, 1660, 1040);
        SetAppHost(&host);
        if (!app->OpenDocumentFile(Recording().c_str()))
            return;
        frame = dynamic_cast<CWaveChildFrame*>(main->MDIGetActive());
        if (!frame)
            return;
        main->MDIMaximize(frame);
        PumpFor(20);
        frame->ToggleSplit();
        PumpFor(20);
        view = frame->GetWaveView(0);
        host.view = view;
        dlg.Create(nullptr);
        dlg.UpdateList(true);
        dlg.SelectAnalogChannel(0);
        dlg.CopyChSettings();
    }
};

Scene& TheScene() {
    static Scene* s = new Scene;  // lives to the end: Qt objects outlive the benchmarks
    return *s;
}

void BM_FullRedraw(benchmark::State& state) {
    Scene& s = TheScene();
    if (!s.view || s.frame->GetPaneCount() != 4) return state.SkipWithError("no split frame");
    for (auto _ : state) {
        s.view->UpdateView(8);
        s.view->UpdateSiblingPanes(8);
    }
    state.counters["channels"] = s.view->GetAnaItemCount();
    state.counters["fileChannels"] = s.view->GetLmtrDoc()->GetHead(0).CountChannelsOfGroup(0);
}
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);

void BM_PasteOnAll(benchmark::State& state) {
    Scene& s = TheScene();
    if (!s.view || s.frame->GetPaneCount() != 4) return state.SkipWithError("no split frame");
    for (auto _ : state) s.dlg.PasteChSettings(true);
    state.counters["channels"] = s.view->GetAnaItemCount();
}
BENCHMARK(BM_PasteOnAll)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);

}  // namespace

BENCHMARK_MAIN();
