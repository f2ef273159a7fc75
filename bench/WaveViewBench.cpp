// The time-axis view on large recordings, in a real child frame under the offscreen
// platform (a 2560 x 1440 screen).
//
// Bounds (see the names):
// - cursor work does not depend on the file's length: SetTimeCursor with redraw and sync on a
//   2 x 2 split and JumpTo cost at most 1.2x on 128 Mi samples what they cost on 100,000;
// - a full redraw zoomed out (10,000 and 50,000 samples per column, one channel and 16
//   interleaved ones) reaches at least half the bytes per second of a vectorised min/max scan
//   of the same bytes into the same columns (BM_VectorMinMaxScan, built with the project's
//   own flags), drawn through the summaries once a first picture has made them; the first
//   picture (the summaries off) is measured beside it;
// - the second zoomed-out picture of a 64 GiB sparse recording takes at most 16 ms, the first
//   at most one vectorised scan of the screen's bytes into the same columns;
// - a scroll by one division costs at most a fifth of a full redraw at the same zoom, at 1,
//   100, 10,000 and 50,000 samples per column;
// - the heap after opening and drawing 256 MiB exceeds that for 2 MiB by at most 4 MiB.
// The first redraw after opening (first touch of the mapping) is reported on its own. Every
// measured benchmark draws a few times before it measures.
#include <malloc.h>

#include <QByteArray>
#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "document/LmtrDoc.h"
#include "document/SampleReader.h"
#include "document/ScanSummaryStore.h"
#include "fixtures/WaveFileWriter.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/Profile.h"
#include "platform/ui/CMDIFrameWnd.h"
#include "platform/ui/CMultiDocTemplate.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/UiTestSupport.h"
#include "views/wave/WaveChildFrame.h"
#include "views/wave/WaveView.h"
#include "WaveBenchShell.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kLarge = 128u << 20;  // 128 Mi samples: 256 MiB of one channel
constexpr std::uint32_t kSmall = 100000;
constexpr std::uint32_t kTwoMiB = 1u << 20;   // 2 MiB of one channel

using wavebench::FrameOf;
using wavebench::Recording;

// The zoom step whose screen holds the record on at most `columns` columns, as close as
// possible to it.
int StepForColumns(const CWaveView& v, std::int64_t columns) {
    const auto& z = v.GetZoomTable();
    int best = z.lower;
    for (int k = z.lower; k <= z.upper; ++k) {
        const auto s = z.At(k);
        if (v.GetSampleCount() / s.n * s.d <= columns) best = k;
    }
    return best;
}

// --- cursor work against the file's length ------------------------------------------------

void BM_SetTimeCursorSplit(benchmark::State& state) {
    const std::uint32_t count = state.range(0) ? kLarge : kSmall;
    CWaveChildFrame* f = FrameOf(Recording(count, 1), 1600, 900, true);
    CWaveView* v = f ? f->GetWaveView(0) : nullptr;
    if (!v || f->GetPaneCount() != 4) return state.SkipWithError("no split frame");
    v->SetTimeZoom(v->GetZoomTable().defaultIndex, -1, true);
    v->ShowTimeCursor(0, true, true, true);
    const std::int64_t w = v->ScreenWidthInSamples();
    for (int i = 0; i < 100; ++i) v->SetTimeCursor(0, (i * 37) % w, true, true);  // warm
    for (auto _ : state)
        for (int i = 0; i < 1000; ++i) v->SetTimeCursor(0, (i * 37) % w, true, true);
    state.counters["us_per_call"] =
        benchmark::Counter(1000.0 * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SetTimeCursorSplit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_JumpTo(benchmark::State& state) {
    const std::uint32_t count = state.range(0) ? kLarge : kSmall;
    CWaveChildFrame* f = FrameOf(Recording(count, 1), 1600, 900, false);
    CWaveView* v = f ? f->GetWaveView(0) : nullptr;
    if (!v) return state.SkipWithError("no frame");
    v->SetTimeZoom(v->GetZoomTable().defaultIndex, -1, false);
    for (int i = 0; i < 100; ++i) v->JumpTo((static_cast<std::int64_t>(i) * count / 100) % count, 0);  // warm
    for (auto _ : state)
        for (int i = 0; i < 1000; ++i) v->JumpTo((static_cast<std::int64_t>(i) * 7919 * count / 1000 / 7919) % count, 0);
    state.counters["us_per_call"] =
        benchmark::Counter(1000.0 * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_JumpTo)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// --- the machine's best at the same work: a vectorised min/max scan -----------------------

// The zoom step of n samples on one pixel.
int StepOfN(const CWaveView& v, std::int64_t n) {
    const auto& z = v.GetZoomTable();
    for (int k = z.lower; k <= z.upper; ++k)
        if (z.At(k).n == n && z.At(k).d == 1) return k;
    return -1;
}

// The columns a zoomed-out screen of the view fills at n samples per column.
std::int64_t ScreenColumns(const CWaveView& v, std::int64_t n) {
    return std::min<std::int64_t>(v.Layout().graph[0].Width() - 1, v.GetSampleCount() / n);
}

// The extremes of `per` rows of C interleaved big-endian channels from p, written plainly so
// that the compiler vectorises it under the project's own flags (no -march).
template <int C>
void ScanColumn(const std::uint8_t* p, std::int64_t per, std::int16_t* mx, std::int16_t* mn) {
    std::int16_t hi[C], lo[C];
    for (int c = 0; c < C; ++c) hi[c] = INT16_MIN, lo[c] = INT16_MAX;
    for (std::int64_t i = 0; i < per; ++i, p += 2 * C)
        for (int c = 0; c < C; ++c) {
            const auto v = static_cast<std::int16_t>(p[2 * c] << 8 | p[2 * c + 1]);
            hi[c] = std::max(hi[c], v);
            lo[c] = std::min(lo[c], v);
        }
    for (int c = 0; c < C; ++c) mx[c] = hi[c], mn[c] = lo[c];
}

// The same bytes as a zoomed-out screen (range(1) samples per column, the view's columns)
// into the same columns, every channel.
template <int C> void BM_VectorMinMaxScan(benchmark::State& state) {
    const std::int64_t per = state.range(0);
    const std::string path = Recording(kLarge / C, C, "5422");
    CWaveChildFrame* f = FrameOf(path, 2200, 900, false);
    CWaveView* v = f ? f->GetWaveView(0) : nullptr;
    if (!v || !v->GetLmtrDoc()) return state.SkipWithError("no frame");
    const std::uint8_t* base = v->GetLmtrDoc()->GetDataBase(0, 1);
    const std::int64_t columns = ScreenColumns(*v, per);
    std::vector<std::int16_t> mx(static_cast<std::size_t>(columns * C)), mn(mx.size());
    auto scan = [&] {
        for (std::int64_t col = 0; col < columns; ++col)
            ScanColumn<C>(base + col * per * 2 * C, per, &mx[static_cast<std::size_t>(col * C)],
                          &mn[static_cast<std::size_t>(col * C)]);
        benchmark::DoNotOptimize(mx.data());
        benchmark::DoNotOptimize(mn.data());
    };
    for (int i = 0; i < 3; ++i) scan();  // warm: the pages and the caches
    for (auto _ : state) scan();
    state.SetBytesProcessed(state.iterations() * columns * per * 2 * C);
    state.counters["columns"] = static_cast<double>(columns);
}
BENCHMARK(BM_VectorMinMaxScan<1>)->Name("BM_VectorMinMaxScan/1")->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_VectorMinMaxScan<16>)->Name("BM_VectorMinMaxScan/16")->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// --- full redraw zoomed out against that scan ------------------------------------------------

// A full redraw (composed and copied to the window) of a zoomed-out screen: range(0) channels,
// range(1) samples per column; range(2) 0 draws through the summaries once they are made, 1
// reads every sample as a first picture does (the summaries off). Bound: at least half the
// bytes per second of BM_VectorMinMaxScan with the same channels and samples per column.
void BM_FullRedrawZoomedOut(benchmark::State& state) {
    const int channels = static_cast<int>(state.range(0));
    const std::int64_t per = state.range(1);
    const bool direct = state.range(2) != 0;
    const std::string path = Recording(kLarge / static_cast<std::uint32_t>(channels), channels, "5422");
    CWaveChildFrame* f = FrameOf(path, 2200, 900, false);
    CWaveView* v = f ? f->GetWaveView(0) : nullptr;
    if (!v || !v->GetLmtrDoc() || StepOfN(*v, per) < 0) return state.SkipWithError("no frame or zoom");
    CScanSummaryStore& store = v->GetLmtrDoc()->GetScanSummaries();
    const std::uint64_t budget = store.GetBudget();
    store.SetBudget(direct ? 0 : budget);
    v->SetTimeZoom(StepOfN(*v, per), -1, false);
    v->SetTimeScrollPos(0, -1, 0);
    for (int i = 0; i < 3; ++i) v->DrawParts(kPartAll, kPartAll);  // warm
    for (auto _ : state) v->DrawParts(kPartAll, kPartAll);
    store.SetBudget(budget);
    const std::int64_t columns = ScreenColumns(*v, per);
    state.SetBytesProcessed(state.iterations() * columns * per * 2 * channels);
    state.counters["columns"] = static_cast<double>(columns);
}
BENCHMARK(BM_FullRedrawZoomedOut)
    ->Args({1, 10000, 0})->Args({1, 50000, 0})->Args({16, 10000, 0})->Args({16, 50000, 0})
    ->Args({1, 10000, 1})->Args({1, 50000, 1})->Args({16, 10000, 1})->Args({16, 50000, 1})
    ->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The 64 GiB sparse recording (two channels of 16 Gi samples) at its widest zoom: range(0) 0
// is the first picture (no summaries yet: it reads every sample of the screen once, and makes
// them as it goes), 1 the second (bound: 16 ms), 2 a vectorised min/max scan of the screen's
// bytes into the same columns (ScanColumn over both channels), the first picture's bound:
// one scan. The first picture also reports its time over that scan's (scan_ratio, bound 1).
void BM_SparseZoomedOut(benchmark::State& state) {
    const fs::path path = fs::temp_directory_path() / "lm_bench_wave" / "sparse_64g.mem";
    fs::create_directories(path.parent_path());
    if (!fs::exists(path) &&
        !wavefix::WriteSparseCode14File(path.string(), wavefix::Code14Options{}, (std::uint64_t{64} << 30) / 4))
        return state.SkipWithError("no sparse file");
    CWaveChildFrame* f = FrameOf(path.string(), 2200, 900, false);
    CWaveView* v = f ? f->GetWaveView(0) : nullptr;
    if (!v || !v->GetLmtrDoc()) return state.SkipWithError("no frame");
    const CLmtrDoc& doc = *v->GetLmtrDoc();
    if (doc.GetReader(0).GetRecordSize(0) != 4) return state.SkipWithError("not two 16-bit channels a row");
    CScanSummaryStore& store = v->GetLmtrDoc()->GetScanSummaries();
    v->SetTimeZoom(v->GetZoomTable().lower, -1, false);
    v->SetTimeScrollPos(v->GetSampleCount() / 3, -1, 0);
    const auto z = v->GetZoomTable().At(v->GetTimeMag());
    const std::int64_t per = z.n / z.d;
    const std::int64_t columns = ScreenColumns(*v, per);
    const std::uint8_t* rows = doc.GetDataBase(0, 1) + v->GetFirstVisibleSample() * 4;
    std::vector<std::int16_t> mx(static_cast<std::size_t>(columns * 2)), mn(mx.size());
    auto scan = [&] {
        for (std::int64_t col = 0; col < columns; ++col)
            ScanColumn<2>(rows + col * per * 4, per, &mx[static_cast<std::size_t>(col * 2)],
                          &mn[static_cast<std::size_t>(col * 2)]);
        benchmark::DoNotOptimize(mx.data());
        benchmark::DoNotOptimize(mn.data());
    };
    const int what = static_cast<int>(state.range(0));
    v->DrawParts(kPartAll, kPartAll);  // warm: the pages of the screen are in memory
    scan();
    double pictureSeconds = 0;
    for (auto _ : state) {
        if (what == 2) {
            scan();
            continue;
        }
        if (what == 0) {
            state.PauseTiming();
            store.Clear();
            state.ResumeTiming();
        }
        const auto t0 = std::chrono::steady_clock::now();
        v->DrawParts(kPartAll, kPartAll);
        pictureSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    if (what == 0) {
        double best = 1e9;
        for (int i = 0; i < 3; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            scan();
            best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        }
        state.counters["scan_ratio"] = pictureSeconds / static_cast<double>(state.iterations()) / best;
    }
    state.counters["samples_per_column"] = static_cast<double>(z.n) / z.d;
    state.counters["columns"] = static_cast<double>(columns);
    if (what != 2) state.counters["summary_KiB"] = static_cast<double>(store.GetUsedBytes()) / 1024.0;
}
BENCHMARK(BM_SparseZoomedOut)->Arg(0)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SparseZoomedOut)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_SparseZoomedOut)->Arg(2)->Iterations(2)->Unit(benchmark::kMillisecond);

// The first zoomed-out redraw of a newly opened file: the mapping is touched for the first
// time (the file itself is in the page cache).
void BM_FirstRedrawAfterOpen(benchmark::State& state) {
    const std::string path = Recording(kLarge, 1);
    for (auto _ : state) {
        state.PauseTiming();
        CWaveChildFrame* f = wavebench::OpenFrame(path, 2200, 900);
        if (!f) return state.SkipWithError("open");
        CWaveView* v = f->GetWaveView(0);
        const int step = StepForColumns(*v, v->Layout().graph[0].Width() - 1);
        state.ResumeTiming();
        v->SetTimeZoom(step, -1, false);
    }
}
BENCHMARK(BM_FirstRedrawAfterOpen)->Unit(benchmark::kMillisecond)->Iterations(1);

// --- scrolling against a full redraw at the same zoom ---------------------------------------

// range(0) 1: a full redraw, 0: a scroll by one division, at range(1) samples per column.
// Bound: the scroll costs at most a fifth of the full redraw at every zoom.
void BM_ScrollOneDivision(benchmark::State& state) {
    CWaveChildFrame* f = FrameOf(Recording(kLarge, 1, "5422"), 2200, 900, false);
    CWaveView* v = f ? f->GetWaveView(0) : nullptr;
    if (!v || StepOfN(*v, state.range(1)) < 0) return state.SkipWithError("no frame or zoom");
    v->SetTimeZoom(StepOfN(*v, state.range(1)), -1, false);
    const auto z = v->GetZoomTable().At(v->GetTimeMag());
    const std::int64_t division = std::int64_t{20} * z.n / z.d;
    v->SetTimeScrollPos(v->GetSampleCount() / 3, -1, 0);
    const bool full = state.range(0) != 0;
    int dir = 1;
    auto once = [&] {
        if (full) {
            // Composed and copied into the window: a composition leaves the window its own
            // picture while it draws (its Esc polls may paint); the scroll lends the window
            // the image's graphs instead.
            v->DrawParts(kPartAll, kPartAll);
        } else {
            v->SetTimeScrollPos(v->GetScrollOrigin() + dir * division, -1, 0);
            dir = -dir;
        }
    };
    for (int i = 0; i < 4; ++i) once();  // warm
    for (auto _ : state) once();
    state.counters["divisions"] = v->Layout().horizontalDivisions;
    state.counters["samples_per_column"] = static_cast<double>(z.n) / z.d;
}
BENCHMARK(BM_ScrollOneDivision)
    ->ArgsProduct({{0, 1}, {1, 100, 10000, 50000}})
    ->Unit(benchmark::kMillisecond)->MinTime(1.0);

// --- heap after opening and drawing ---------------------------------------------------------

void BM_HeapAfterOpenAndDraw(benchmark::State& state) {
    const std::uint32_t count = state.range(0) ? kLarge : kTwoMiB;
    const std::string path = Recording(count, 1);
    const std::string warmUp = Recording(kTwoMiB, 1);
    double delta = 0;
    auto openAndDraw = [](const std::string& file) {
        CWaveChildFrame* f = wavebench::OpenFrame(file, 1600, 900);
        if (!f) return f;
        CWaveView* v = f->GetWaveView(0);
        v->SetTimeZoom(StepForColumns(*v, v->Layout().graph[0].Width() - 1), -1, false);
        v->DrawParts(kPartAll, 0);
        return f;
    };
    for (auto _ : state) {
        wavebench::StartShell();
        // What the first frame of a run allocates once (fonts, icons, caches) is not counted:
        // a frame opened and closed before, so both sizes are measured from the same state.
        if (CWaveChildFrame* w = openAndDraw(warmUp)) w->SendMessage(WM_CLOSE);
        malloc_trim(0);
        const std::size_t before = mallinfo2().uordblks;
        CWaveChildFrame* f = openAndDraw(path);
        if (!f) return state.SkipWithError("open");
        delta = static_cast<double>(mallinfo2().uordblks) - static_cast<double>(before);
        f->SendMessage(WM_CLOSE);
    }
    state.counters["heap_MiB"] = delta / (1024.0 * 1024.0);
}
BENCHMARK(BM_HeapAfterOpenAndDraw)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
