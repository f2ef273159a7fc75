// The time-axis view's pointer work against the file's length, in a real child frame split
// 2 x 2 at 1600 x 900 under the offscreen platform: 1000 mouse moves of a cursor-A drag
// across the graph at 1:1, the tooltip text of a graph point with 16 analog channels shown,
// and 100 pan steps of 100 pixels. The large file may cost at most 1.2x the small one.
#include <QByteArray>
#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "document/LmtrDoc.h"
#include "fixtures/WaveFileWriter.h"
#include "platform/base/Profile.h"
#include "platform/ui/CMDIFrameWnd.h"
#include "platform/ui/CMultiDocTemplate.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/Messages.h"
#include "platform/ui/UiTestSupport.h"
#include "views/wave/WaveChildFrame.h"
#include "views/wave/WaveView.h"
#include "WaveBenchShell.h"

namespace {

namespace fs = std::filesystem;


using wavebench::FrameOf;
using wavebench::Recording;


constexpr std::uint32_t kLarge = 100000000u;
constexpr std::uint32_t kSmall = 100000;
constexpr std::uint32_t kLarge16 = 8000000u;  // 16 channels: 256 MB of samples

short NoKeys(int) { return 0; }
// 0x8000 is the high bit GetKeyState sets for a key held down, so the view sees left Shift pressed
// and no other key.
short LeftShift(int vk) { return vk == VK_LSHIFT ? static_cast<short>(0x8000) : 0; }

// The finest step whose ratio is 1:1, else the default.
void OneToOne(CWaveView* v) {
    const auto& z = v->GetZoomTable();
    for (int k = z.lower; k <= z.upper; ++k)
        if (z.At(k).n == 1 && z.At(k).d == 1) return v->SetTimeZoom(k, -1, true);
    v->SetTimeZoom(z.defaultIndex, -1, true);
}

// Frames are shared through FrameOf, keyed by file, size and split, so each benchmark argument
// reuses its own frame across calls.
CWaveView* SplitView(std::uint32_t count, int channels, benchmark::State& state) {
    CWaveChildFrame* f = FrameOf(Recording(count, channels), 1600, 900, true);
    CWaveView* v = f ? f->GetWaveView(0) : nullptr;
    // A split was asked for, so anything other than four panes means the frame cannot be measured;
    // callers must return on null before their loop.
    if (!v || f->GetPaneCount() != 4) {
        state.SkipWithError("no split frame");
        return nullptr;
    }
    // Reapplied on every call because a reused frame keeps whatever zoom an earlier run left.
    OneToOne(v);
    return v;
}

void BM_CursorDragMoves(benchmark::State& state) {
    CWaveView* v = SplitView(state.range(0) ? kLarge : kSmall, 1, state);
    if (!v) return;
    const CRect g = v->Layout().graph[0];
    const int y = g.CenterPoint().y;
    for (auto _ : state) {
        // Shift is reported only for the press; the moves and the release see no keys.
        CWaveView::s_keyState = &LeftShift;
        v->OnLButtonDown(0, CPoint(g.left + 1, y));
        CWaveView::s_keyState = &NoKeys;
        // x stays within g.left+1 to g.right-2; with a width of 1500, i = 300 gives 2100 % 1498 =
        // 602, so x is g.left+603.
        for (int i = 0; i < 1000; ++i) v->OnMouseMove(MK_LBUTTON, CPoint(g.left + 1 + (i * 7) % (g.Width() - 2), y));
        v->OnLButtonUp(0, CPoint(g.left + 2, y));
    }
    // Restores the real key state for the benchmarks that follow in this process.
    CWaveView::s_keyState = &GetKeyState;
    // An inverted rate of 1000 moves per iteration gives the elapsed time of one move.
    state.counters["us_per_move"] =
        benchmark::Counter(1000.0 * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CursorDragMoves)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GraphTooltip16(benchmark::State& state) {
    CWaveView* v = SplitView(state.range(0) ? kLarge16 : kSmall, 16, state);
    if (!v) return;
    v->m_style.enableWaveToolTip = true;
    const CRect g = v->Layout().graph[0];
    CWaveView::HitInfo hit;
    // Fills hit once at a point 40 pixels into the graph; the loop then changes only hit.x.
    v->HitTestPart(CPoint(g.left + 40, g.CenterPoint().y), &hit);
    std::size_t length = 0;
    for (auto _ : state)
        for (int i = 0; i < 100; ++i) {
            hit.x = g.left + 1 + (i * 13) % (g.Width() - 2);
            length += static_cast<std::size_t>(v->GetToolTipText(hit).GetLength());
        }
    // Keeps the summed lengths alive so the tooltip calls cannot be optimised away.
    benchmark::DoNotOptimize(length);
    state.counters["us_per_text"] =
        benchmark::Counter(100.0 * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GraphTooltip16)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PanSteps(benchmark::State& state) {
    CWaveView* v = SplitView(state.range(0) ? kLarge : kSmall, 1, state);
    if (!v) return;
    for (auto _ : state) {
        // Each iteration starts from the beginning, so every run pans the same 10,000 pixels.
        v->SetTimeScrollPos(0, -1, 0);
        for (int i = 0; i < 100; ++i) v->ScrollByPixels(100);
    }
    state.counters["us_per_step"] =
        benchmark::Counter(100.0 * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PanSteps)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
