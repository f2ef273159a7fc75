// The time-axis view on large recordings, in a real child frame under the offscreen
// platform (a 2560 x 1440 screen).
//
// Bounds (see the names):
// - cursor work does not depend on the file's length: SetTimeCursor with redraw and sync on a
//   2 x 2 split and JumpTo cost at most 1.2x on 128 Mi samples what they cost on 100,000;
// - a full redraw zoomed out (the whole record on about 2000 columns) reaches at least half
//   the throughput of a bare loop that reads the same words into 2000 min/max columns, for
//   one channel and for 16 interleaved channels;
// - a scroll by one division costs at most a fifth of a full redraw at the same zoom;
// - the heap after opening and drawing 256 MiB exceeds that for 2 MiB by at most 4 MiB.
// The first redraw after opening (first touch of the mapping) is reported on its own.
#include <malloc.h>

#include <QByteArray>
#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "common/ByteOrder.h"
#include "document/LmtrDoc.h"
#include "document/SampleReader.h"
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
    for (auto _ : state)
        for (int i = 0; i < 1000; ++i) v->JumpTo((static_cast<std::int64_t>(i) * 7919 * count / 1000 / 7919) % count, 0);
    state.counters["us_per_call"] =
        benchmark::Counter(1000.0 * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_JumpTo)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// --- full redraw zoomed out against a bare scan ------------------------------------------------

void BM_FullRedrawZoomedOut(benchmark::State& state) {
    const int channels = static_cast<int>(state.range(0));
    const std::string path = Recording(kLarge / static_cast<std::uint32_t>(channels), channels);
    CWaveChildFrame* f = FrameOf(path, 2200, 900, false);
    CWaveView* v = f ? f->GetWaveView(0) : nullptr;
    if (!v) return state.SkipWithError("no frame");
    v->SetTimeZoom(StepForColumns(*v, v->Layout().graph[0].Width() - 1), -1, false);
    v->DrawParts(kPartAll, 0);  // warm
    for (auto _ : state) v->DrawParts(kPartAll, 0);
    // The bytes the screen reads: a family whose widest step cannot hold the whole record
    // on the graph draws one screen of it.
    const auto z = v->GetZoomTable().At(v->GetTimeMag());
    const std::int64_t columns = v->Layout().graph[0].Width() - 1;
    const std::int64_t samples = std::min<std::int64_t>(v->GetSampleCount(), columns * z.n / z.d);
    state.SetBytesProcessed(state.iterations() * samples * 2 * channels);
    state.counters["columns"] = static_cast<double>(std::min<std::int64_t>(columns, v->GetSampleCount() / z.n * z.d));
    state.counters["samples_per_column"] = static_cast<double>(z.n) / z.d;
}
BENCHMARK(BM_FullRedrawZoomedOut)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The bare loop: the same words, one channel after another, into 2000 min/max columns.
void BM_BareMinMaxLoop(benchmark::State& state) {
    const int channels = static_cast<int>(state.range(0));
    const std::string path = Recording(kLarge / static_cast<std::uint32_t>(channels), channels);
    static std::map<std::string, std::unique_ptr<CLmtrDoc>> docs;
    auto& doc = docs[path];
    if (!doc) {
        doc = std::make_unique<CLmtrDoc>();
        if (!doc->OnOpenDocument(path.c_str())) return state.SkipWithError("open");
    }
    const std::uint8_t* base = doc->GetDataBase(0, 1);
    const std::int64_t stride = doc->GetReader(0).GetRecordSize(0);
    const std::int64_t count = kLarge / channels;
    const std::int64_t per = (count + 1999) / 2000;
    for (auto _ : state) {
        for (int c = 0; c < channels; ++c) {
            const std::uint8_t* p = base + 2 * c;
            for (std::int64_t s = 0; s < count; s += per) {
                std::int16_t mx = INT16_MIN, mn = INT16_MAX;
                const std::int64_t e = std::min(count, s + per);
                for (std::int64_t i = s; i < e; ++i) {
                    const std::int16_t x = GetBEInt16(p + i * stride);
                    mx = std::max(mx, x), mn = std::min(mn, x);
                }
                benchmark::DoNotOptimize(mx);
                benchmark::DoNotOptimize(mn);
            }
        }
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t{kLarge} * 2);
}
BENCHMARK(BM_BareMinMaxLoop)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond)->MinTime(2.0);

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

void BM_ScrollOneDivision(benchmark::State& state) {
    CWaveChildFrame* f = FrameOf(Recording(kLarge, 1), 2200, 900, false);
    CWaveView* v = f ? f->GetWaveView(0) : nullptr;
    if (!v) return state.SkipWithError("no frame");
    // Zoom steps above the widest one (range(1)); every one has at least 10 divisions.
    v->SetTimeZoom(v->GetZoomTable().lower + static_cast<int>(state.range(1)), -1, false);
    const auto z = v->GetZoomTable().At(v->GetTimeMag());
    const std::int64_t division = std::int64_t{20} * z.n / z.d;
    v->SetTimeScrollPos(v->GetSampleCount() / 3, -1, 0);
    bool full = state.range(0) != 0;
    int dir = 1;
    for (auto _ : state) {
        if (full) {
            v->DrawParts(kPartAll, kPartAll);  // composed and copied, as the scroll is
        } else {
            v->SetTimeScrollPos(v->GetScrollOrigin() + dir * division, -1, 0);
            dir = -dir;
        }
    }
    state.counters["divisions"] = v->Layout().horizontalDivisions;
    state.counters["samples_per_column"] = static_cast<double>(z.n) / z.d;
}
BENCHMARK(BM_ScrollOneDivision)
    ->Args({0, 0})->Args({1, 0})  // 10000 samples per column
    ->Args({0, 3})->Args({1, 3})  // 1000 samples per column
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
