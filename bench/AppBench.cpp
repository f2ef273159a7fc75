// The application's costs that users wait for or pay while waiting. Opening a file through
// the application (classify, map, parse, frame and view) must not grow with the file: a
// 2 MiB and a 2 GiB recording are opened in the same run. The idle main window with the
// demo open must cost next to nothing: the process's CPU time over 10 s of wall time is
// reported as cpu_percent (bound: below 1 % of one core).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include "app/LmtrApp.h"
#include "app/MainFrame.h"
#include "fixtures/DemoFolder.h"
#include "fixtures/WaveFileWriter.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Profile.h"

namespace {

void EnsureQt() {
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench_app";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    // No settings file beside the recordings is read or written while measuring.
    SetProfileStore(nullptr);
    WriteProfileInt("Main", "AutoLoadSetting", 0);
    WriteProfileInt("Main", "AutoSaveSetting", 0);
    SetMessageBoxHandler([](const MessageBoxRequest&) { return IDOK; });
}

// A code-1 recording of about `bytes` bytes: the fixture's header with its sample count
// raised, then a sparse run of records.
std::string MakeCode1File(std::uint64_t bytes, const char* name) {
    wavefix::Code1Options o;
    o.dataCount = 1;
    const auto record = static_cast<std::uint64_t>(wavefix::Code1RecordSize(o));
    const std::uint64_t header = wavefix::WriteCode1File(o).size() - record;
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    if (!wavefix::WriteSparseCode1File(path, o, (bytes - header) / record))
        std::perror("truncate");
    return path;
}

struct StartedApp {
    CLmtrApp app;
    bool started = false;
    explicit StartedApp(const std::vector<std::string>& files = {}) {
        EnsureQt();
        std::vector<char*> argv{const_cast<char*>("lumetra")};
        std::vector<std::string> copy = files;
        for (auto& f : copy)
            argv.push_back(f.data());
        app.SetCommandLine(static_cast<int>(argv.size()), argv.data());
        started = app.InitInstance() != FALSE;
    }
    ~StartedApp() {
        app.CloseAllDocuments(TRUE);
        // The child windows go before the frame whose area reports their activation.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (CMainFrame* f = app.GetMainFrame())
            f->DestroyWindow();
        app.ExitInstance();
    }
};

void BM_AppOpenDocumentFile(benchmark::State& state) {
    StartedApp s;
    const std::string path =
        MakeCode1File(static_cast<std::uint64_t>(state.range(0)) << 20,
                      state.range(0) > 100 ? "lm_bench_app_big.MEM" : "lm_bench_app_small.MEM");
    for (auto _ : state) {
        CDocument* doc = s.app.OpenDocumentFile(path.c_str());
        if (!doc)
            state.SkipWithError("open failed");
        QCoreApplication::processEvents();
        s.app.CloseAllDocuments(FALSE);
    }
    state.SetLabel(std::to_string(state.range(0)) + " MiB");
    std::filesystem::remove(path);
}
BENCHMARK(BM_AppOpenDocumentFile)->Arg(2)->Arg(2048)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);

double CpuSeconds() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void BM_IdleMainWindowWithDemo(benchmark::State& state) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "lm_bench_demo";
    wavefix::WriteDemoFolder(dir.string());
    StartedApp s({(dir / wavefix::kDemoMainFile).string()});
    if (!s.started) {
        state.SkipWithError("start failed");
        return;
    }
    // Let the first paint and the idle updates settle before measuring.
    QEventLoop settle;
    QTimer::singleShot(1000, &settle, &QEventLoop::quit);
    settle.exec();
    double percent = 0;
    for (auto _ : state) {
        const double before = CpuSeconds();
        QEventLoop loop;
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        percent = (CpuSeconds() - before) / 10.0 * 100.0;
    }
    state.counters["cpu_percent"] = percent;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_IdleMainWindowWithDemo)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
