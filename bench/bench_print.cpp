// Print layout and plotting costs.
// 1. A column-mode trace of 100,000,000 samples into an A4-wide graph on a 600-dpi printer,
//    the range callback reading 16-bit big-endian samples from a file mapping. Bound: a bare
//    min/max scan of the same bytes in the same run; the trace must reach at least half its
//    sample rate (compare the items_per_second of the two).
// 2. ParseTemplate plus CountPages of a 100,000-line template file against a 10,000-line
//    one: the work is linear in the text, so the larger takes at most 12 times as long.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include "platform/base/MappedFile.h"
#include "platform/base/Profile.h"
#include "platform/gdi/CRecordingDC.h"
#include "print/engine/PrtGraph.h"
#include "print/plot/GraphPlotter.h"

namespace {

constexpr std::int64_t kSamples = 100000000;

void EnsureApp() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 0);  // no display is needed to measure
    if (!QCoreApplication::instance())
        new QGuiApplication(argc, argv);
}

const CMappedFile& Samples() {
    static CMappedFile file = [] {
        const std::string path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                                 "/lumetra-bench-print-samples.bin";
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::vector<unsigned char> chunk(1 << 20);
        unsigned seed = 7;
        for (std::int64_t written = 0; f && written < kSamples * 2; written += chunk.size()) {
            for (size_t i = 0; i < chunk.size(); i += 2) {
                seed = seed * 1103515245u + 12345u;
                chunk[i] = static_cast<unsigned char>(seed >> 24);
                chunk[i + 1] = static_cast<unsigned char>(seed >> 16);
            }
            std::fwrite(chunk.data(), 1, chunk.size(), f);
        }
        if (f)
            std::fclose(f);
        CMappedFile m;
        m.Open(path.c_str());
        std::remove(path.c_str());  // the mapping keeps the data
        return m;
    }();
    return file;
}

inline int Sample(const BYTE* d, std::int64_t i) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(d[2 * i] << 8 | d[2 * i + 1]));
}

void RangeOfMapping(void* context, std::int64_t first, std::int64_t last, double* minimum, double* maximum) {
    const BYTE* d = static_cast<const BYTE*>(context);
    int lo = Sample(d, first), hi = lo;
    for (std::int64_t i = first + 1; i <= last; ++i) {
        const int v = Sample(d, i);
        lo = v < lo ? v : lo;
        hi = v > hi ? v : hi;
    }
    *minimum = lo;
    *maximum = hi;
}

void BM_BareMinMaxScan(benchmark::State& state) {
    const BYTE* d = Samples().GetData();
    for (auto _ : state) {
        double lo, hi;
        RangeOfMapping(const_cast<BYTE*>(d), 0, kSamples - 1, &lo, &hi);
        benchmark::DoNotOptimize(lo);
        benchmark::DoNotOptimize(hi);
    }
    state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(BM_BareMinMaxScan)->Unit(benchmark::kMillisecond);

void BM_ColumnTrace600dpi(benchmark::State& state) {
    EnsureApp();
    const BYTE* d = Samples().GetData();
    CRecordingDC dc;
    dc.SetPrinter(600, 4960, 7016);
    CGraphPlotter plotter;
    PlotTrace t;
    t.area.left = 1000, t.area.right = 20000, t.area.top = 5000, t.area.bottom = 15000;  // A4 wide
    t.area.x0 = 0, t.area.x1 = static_cast<double>(kSamples);
    t.area.y0 = -32768, t.area.y1 = 32767;
    t.origin = 0, t.step = 1, t.end = static_cast<double>(kSamples - 1);
    for (auto _ : state) {
        dc.ClearCalls();
        plotter.Attach(&dc, nullptr);
        plotter.SetArea(RECT{0, 0, 21000, 29700});
        benchmark::DoNotOptimize(plotter.DrawTraceRange(t, RangeOfMapping, const_cast<BYTE*>(d)));
        plotter.RestoreDC();
    }
    state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(BM_ColumnTrace600dpi)->Unit(benchmark::kMillisecond);

struct NoView : IPrintView {
    PrintViewState state;
    const PrintViewState* GetActivePrintView() const override { return &state; }
};

// A template of `lines` lines: a header and eight VTGRAPH blocks whose bodies are mostly
// comment lines, with their items at the end of each body.
std::string LongTemplate(int lines) {
    std::string t = "ORIENTATION\tLANDSCAPE\nHEADER\nBEGIN\nFRAME\t2000,100,27000,600\nEND\n";
    const int blocks = 8, body = (lines - 5) / blocks - 8;
    for (int b = 0; b < blocks; ++b) {
        t += "VTGRAPH\nBEGIN\n";
        for (int i = 0; i < body; ++i)
            t += "remark line of the layout\n";
        t += b == 0 ? "FRAME\t2000,700,27000,2000\n"
                    : "COMBINE\tVTGRAPH" + std::to_string(b - 1) + "\nFRAME\tVTGRAPH0,X," +
                          std::to_string(700 + 1400 * b) + "," + std::to_string(2000 + 1400 * b) + "\n";
        t += "GRAPH\tALL\nGRID\t1000,1000,1.0,1.0,10,10\nLOGIC\tALL\nEND\n";
    }
    return t;
}

void BM_ParseAndCountPages(benchmark::State& state) {
    SetProfileStore(nullptr);
    NoView view;
    view.state.dataEnd = view.state.lastVisible = 999999;
    const std::string text = LongTemplate(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CPrtGraph engine;
        engine.SetViewSource(&view);
        engine.SetTemplateText(text);
        benchmark::DoNotOptimize(engine.ParseTemplate());
        engine.BeginJob();
        benchmark::DoNotOptimize(engine.CountPages());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParseAndCountPages)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
