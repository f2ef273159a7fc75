// The cursor readouts following a dragged cursor, at two file lengths.
//
// Bound: with every channel of a 16-channel paired-sample recording shown, 1000 cursor moves
// each followed by CCsrDlg::Refresh and CVoltCsrDlg::UpdateValues cost on a file of
// 100,000,000 samples at most 1.2x what they cost on one of 100,000: a readout reads a few
// samples where the cursors are and never scans the file. The large file is sparse (its
// sample area a hole that reads as zeros), so it costs no disk.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "host/AppHost.h"
#include "common/controls/CColorListCtrl.h"
#include "document/LmtrDoc.h"
#include "fixtures/WaveFileWriter.h"
#include "platform/ui/UiTestSupport.h"
#include "tooldialogs/CsrDlg.h"
#include "tooldialogs/VoltCsrDlg.h"
#include "views/wave/WaveView.h"

namespace {

// A code-1 "REC" file of 16 analog channels and four logic bits with `count` samples: the
// writer's header, then a hole up to the samples' end.
std::string MakePairedFile(std::uint32_t count, const char* name) {
    wavefix::Code1Options o;
    o.function = "REC";
    o.usedAnalog = "1111111111111111";
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    if (!wavefix::WriteSparseCode1File(path, o, count))
        std::perror("truncate");
    return path;
}

class BenchHost : public IAppHost {
public:
    CView* view = nullptr;
    CDocument* doc = nullptr;
    CView* GetActiveWaveView() const override { return view; }
    int GetActiveFrameKind() const override { return view ? 0 : -1; }
    CDocument* GetActiveViewDocument() const override { return doc; }
};

void BM_CursorReadouts(benchmark::State& state) {
    EnsureApplication();
    const auto count = static_cast<std::uint32_t>(state.range(0));
    const std::string path = MakePairedFile(count, count > 1000000 ? "lm_bench_csr_big.MEM" : "lm_bench_csr_small.MEM");
    BenchHost host;
    IAppHost* previous = SetAppHost(&host);
    {
        CLmtrDoc doc;
        if (!doc.OnOpenDocument(path.c_str())) {
            state.SkipWithError("open failed");
            SetAppHost(previous);
            return;
        }
        CWaveView view;
        view.AttachDocument(&doc);
        view.Create(nullptr, "wave", WS_OVERLAPPED, CRect(0, 0, 1200, 800), nullptr, 0);
        view.OnInitialUpdate();
        view.ShowAllChannels(true, true, true, true, false);
        for (int ab = 0; ab < 2; ++ab) {
            view.ShowTimeCursor(ab, true, false);
            view.ShowVoltCursor(ab, true, false);
            view.SetVoltCursor(ab, ab ? -50 : 50, false);
        }
        host.view = &view;
        host.doc = &doc;
        CCsrDlg csr;
        CVoltCsrDlg volt;
        csr.Create(nullptr);
        volt.Create(nullptr);
        csr.UpdateFromActiveView(true);
        volt.Refresh();
        const std::int64_t last = view.GetSampleCount() - 1;
        std::int64_t pos = last / 3;
        for (auto _ : state) {
            for (int i = 0; i < 1000; ++i) {
                // A drag: steps of a few samples, back and forth.
                pos += (i % 200) < 100 ? 7 : -7;
                view.SetTimeCursor(0, pos, false);
                view.SetTimeCursor(1, pos + 1000 < last ? pos + 1000 : last, false);
                csr.Refresh();
                volt.UpdateValues();
            }
        }
        state.counters["rows"] = csr.List().GetItemCount();
        state.counters["s_per_refresh"] =
            benchmark::Counter(static_cast<double>(state.iterations()) * 1000, benchmark::Counter::kIsRate |
                                                                                  benchmark::Counter::kInvert);
        csr.DestroyWindow();
        volt.DestroyWindow();
        host.view = nullptr;
        view.DestroyWindow();
        doc.OnCloseDocument();
    }
    SetAppHost(previous);
    std::filesystem::remove(path);
    state.SetLabel(std::to_string(count) + " samples");
}
BENCHMARK(BM_CursorReadouts)->Arg(100000)->Arg(100000000)->Unit(benchmark::kMillisecond)->MinTime(2.0)->MinWarmUpTime(0.5);

}  // namespace

BENCHMARK_MAIN();
