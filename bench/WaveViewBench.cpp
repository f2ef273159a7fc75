// Trace drawing cost of the time-axis view. A full-width screen of a large recording must
// appear at once at every zoom step: zoomed out, each pixel column scans its n samples
// straight from the mapping; zoomed in, one clipped line per sample.
//
// Bounds: the column scans run at memory speed (compared with a plain loop that sums the
// same words: at most 2x); a whole screen of 2.2e8 samples (one column per 110000 samples,
// 2000 columns) draws in well under a second; a 1:1 screen costs about as much as the
// 2000-segment drawing it is (the per-sample overhead is the line drawing, not the scan).
#include <cstdint>
#include <vector>

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include "common/ByteOrder.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"
#include "views/base/WaveScans.h"
#include "views/wave/TracePlot.h"

using namespace lm::wave;

namespace {

constexpr std::int64_t kSamples = 220'000'000;  // 440 MB of 16-bit samples
constexpr int kColumns = 2000;

const std::vector<std::uint8_t>& Data() {
    static std::vector<std::uint8_t> d = [] {
        std::vector<std::uint8_t> v(static_cast<std::size_t>(kSamples) * 2);
        std::uint32_t seed = 1;
        for (std::int64_t i = 0; i < kSamples; ++i) {
            seed = seed * 1664525u + 1013904223u;
            PutBE16(&v[static_cast<std::size_t>(2 * i)], static_cast<std::uint16_t>(seed >> 16));
        }
        return v;
    }();
    return d;
}

void EnsureApp() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QGuiApplication(argc, argv);
}

// Reference: sum the same big-endian words as the scan reads.
void BM_PlainWordLoop(benchmark::State& state) {
    const std::uint8_t* p = Data().data();
    const std::int64_t n = state.range(0);
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (std::int64_t i = 0; i < n; ++i) sum += GetBEInt16(p + 2 * i);
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * n * 2);
}
BENCHMARK(BM_PlainWordLoop)->Arg(1 << 24);

void BM_ScanLayout0(benchmark::State& state) {
    ScanArgs a{Data().data(), 2, 2};
    const std::int64_t n = state.range(0);
    const auto scan = PickScanA(0);
    for (auto _ : state) {
        std::int16_t mx, mn;
        scan(a, 0, n, &mx, &mn);
        benchmark::DoNotOptimize(mx);
        benchmark::DoNotOptimize(mn);
    }
    state.SetBytesProcessed(state.iterations() * n * 2);
}
BENCHMARK(BM_ScanLayout0)->Arg(1 << 24);

// One screen of 2000 columns at n samples per column.
void BM_DrawScreen(benchmark::State& state) {
    EnsureApp();
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&dc, kColumns + 20, 420);
    dc.SelectObject(&bmp);
    CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
    TraceFrame f;
    f.graph = RECT{10, 10, 10 + kColumns + 1, 10 + 401};
    f.n = state.range(0);
    f.d = state.range(1);
    f.sampleCount = kSamples;
    f.screen = false;
    AnalogChannel ch;
    ch.layout = 2;
    ch.args.base = Data().data();
    ch.available = static_cast<std::int64_t>(Data().size());
    ch.scale = YScale::ForGraph(401, 40, 10);
    ch.scale.gain = 1.0 / 32768.0;
    ch.pen = &pen;
    for (auto _ : state) benchmark::DoNotOptimize(DrawAnalogTrace(&dc, f, ch));
    state.counters["samples"] = static_cast<double>(kColumns * f.n / f.d);
}
BENCHMARK(BM_DrawScreen)
    ->Args({110000, 1})  // the whole recording on one screen
    ->Args({500, 1})
    ->Args({1, 1})
    ->Args({1, 10})
    ->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
