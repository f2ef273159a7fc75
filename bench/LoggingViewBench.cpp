// The logging view over a recording of 10^8 samples of 16 channels against one of 10^4:
// open the view, paint the first screen, go to the last row, select it and paint again.
// The list holds no data, so nothing of this may grow with the file: the large file may
// take at most 1.5x the time of the small one.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "document/DocumentHost.h"
#include "document/LmtrDoc.h"
#include "fixtures/WaveFileWriter.h"
#include "platform/base/Profile.h"
#include "platform/ui/CMDIFrameWnd.h"
#include "platform/ui/CMultiDocTemplate.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/ListCtrlTypes.h"
#include "views/logging/LoggingChildFrame.h"
#include "views/logging/LoggingView.h"

namespace {
// Settings files are neither read nor written while measuring.
class QuietHost : public IDocumentHost {
public:
    bool GetAutoLoadSetting() const override { return false; }
    bool GetAutoSaveSetting() const override { return false; }
};
QuietHost g_host;

// A code-1 recording of 16 analog channels and `count` samples: the fixture's header with
// its count raised, then a sparse run of records (the mapping reads zeros there).
std::string MakeFile(std::uint64_t count, const char* name) {
    wavefix::Code1Options o;
    o.usedAnalog = "1111111111111111";
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    if (!wavefix::WriteSparseCode1File(path, o, count))
        std::perror("truncate");
    return path;
}

struct Shell {
    Shell() {
        SetDocumentHost(&g_host);
        SetProfileStore(nullptr);
        app = std::make_unique<CWinApp>("Bench");
        tmpl = new CMultiDocTemplate(92, RUNTIME_CLASS(CLmtrDoc), RUNTIME_CLASS(CLoggingChildFrame),
                                     RUNTIME_CLASS(CLoggingView));
        app->AddDocTemplate(tmpl);
        main = new CMDIFrameWnd;
        main->LoadFrame(90);
        app->m_pMainWnd = main;
        main->MoveWindow(0, 0, 1280, 900);
        main->ShowWindow(SW_SHOW);
    }
    std::unique_ptr<CWinApp> app;
    CMultiDocTemplate* tmpl = nullptr;
    CMDIFrameWnd* main = nullptr;
};

Shell& TheShell() {
    static Shell shell;
    return shell;
}

void BM_LoggingOpenPaintEnd(benchmark::State& state) {
    const std::uint64_t count = static_cast<std::uint64_t>(state.range(0));
    const std::string path = MakeFile(count, count > 1000000 ? "lm_bench_logging_big.MEM" : "lm_bench_logging_small.MEM");
    Shell& shell = TheShell();
    for (auto _ : state) {
        CDocument* doc = shell.tmpl->OpenDocumentFile(path.c_str());
        auto* frame = dynamic_cast<CLoggingChildFrame*>(shell.main->MDIGetActive());
        CLoggingView* view = frame ? frame->GetLoggingView() : nullptr;
        if (!doc || !view) {
            state.SkipWithError("open failed");
            break;
        }
        shell.main->MDIMaximize(frame);
        CLoggingListCtrl& list = view->List();
        benchmark::DoNotOptimize(frame->GetWidget()->grab());
        const int last = list.GetItemCount() - 1;
        list.EnsureVisible(last, FALSE);
        list.SetItemState(last, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        benchmark::DoNotOptimize(frame->GetWidget()->grab());
        if (list.GetTopIndex() + list.GetCountPerPage() < last)
            state.SkipWithError("the last row is not on screen");
        doc->OnCloseDocument();
    }
    state.SetLabel(std::to_string(count) + " samples");
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoggingOpenPaintEnd)->Arg(10000)->Arg(100000000)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
