// X-Y synthesis on a large recording, in a 1600 x 900 X-Y view under the offscreen platform.
//
// Bound: composing the graphs part of one graph over the whole record in line style costs
// at most a plain single-threaded line loop that reads the same pairs with the same readers,
// maps them to pixels, clamps them onto the same graph square and joins them with lines of
// the same pen width (Bresenham; a thick line a run of that width across each step) in a
// 32-bit image of that square, for pens of 1, 2 and 5 pixels. Dot style is reported beside a loop
// that maps the pairs and sets their pixels. The recording is a code-1 file of 20,000,000
// samples whose two 16-bit channels hold white noise (every pair a long line) or a slow sine
// and cosine (a circle of a few turns). Each case runs once untimed first (the mapping is
// paged in, the threads and caches are warm).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "document/LmtrDoc.h"
#include "platform/ui/UiTestSupport.h"
#include "views/xy/XyView.h"

#include "BenchData.h"
#include "XyBenchView.h"

namespace {

namespace fs = std::filesystem;
constexpr std::uint32_t kSamples = 20000000;

fs::path Dir() {
    static const fs::path d = benchdata::Folder("lm_bench_xyview");
    return d;
}

struct Fixture : benchdata::XyBenchView {
    explicit Fixture(bool noise) : XyBenchView(Dir(), noise, kSamples) {}
};

Fixture& Get(bool noise) {
    static Fixture circle(false);
    static Fixture white(true);
    return noise ? white : circle;
}

// The plain loops: join the pairs with lines of `width` pixels, or set the pairs' pixels, in
// a 32-bit image of the graph square. A thick line is the simplest sound one: every pixel of
// the one-pixel walk gets a run of `width` pixels across its major axis.
std::int64_t PlainLoop(const lm::xy::XyChannel& x, const lm::xy::XyChannel& y, const lm::xy::XyGraphGeometry& g,
                       std::int64_t first, std::int64_t last, bool lines, int width, std::vector<std::uint32_t>& image) {
    const int w = g.right - g.left, h = g.bottom - g.top;
    image.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    auto px = [&](std::int64_t i) { return static_cast<int>(std::clamp<std::int64_t>(g.PixelX(lm::xy::ReadValue(x, i)) - g.left, 0, w - 1)); };
    auto py = [&](std::int64_t i) { return static_cast<int>(std::clamp<std::int64_t>(g.PixelY(lm::xy::ReadValue(y, i)) - g.top, 0, h - 1)); };
    int x0 = px(first), y0 = py(first);
    for (std::int64_t i = first + 1; i <= last; ++i) {
        const int x1 = px(i), y1 = py(i);
        if (!lines) {
            image[static_cast<std::size_t>(y1) * w + x1] = 0xFFFFFF00u;
            continue;
        }
        const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0), sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        int err = dx + dy, cx = x0, cy = y0;
        const bool xMajor = dx >= -dy;
        while (cx != x1 || cy != y1) {
            if (width <= 1) {
                image[static_cast<std::size_t>(cy) * w + cx] = 0xFFFFFF00u;
            } else if (xMajor) {
                const int a = std::max(0, cy - (width - 1) / 2), b = std::min(h - 1, cy + width / 2);
                for (int k = a; k <= b; ++k) image[static_cast<std::size_t>(k) * w + cx] = 0xFFFFFF00u;
            } else {
                const int a = std::max(0, cx - (width - 1) / 2), b = std::min(w - 1, cx + width / 2);
                std::fill(&image[static_cast<std::size_t>(cy) * w + a], &image[static_cast<std::size_t>(cy) * w + b] + 1,
                          0xFFFFFF00u);
            }
            const int e2 = 2 * err;
            if (e2 >= dy) err += dy, cx += sx;
            if (e2 <= dx) err += dx, cy += sy;
        }
        x0 = x1, y0 = y1;
    }
    return static_cast<std::int64_t>(image[image.size() / 2]);
}

// 0 plain line loop, 1 line, 2 dots, 3 plain dot loop; range(2) the pen width of the lines.
void BM_XySynthesis(benchmark::State& state) {
    const bool noise = state.range(0) != 0;
    const int what = static_cast<int>(state.range(1));
    const int width = static_cast<int>(state.range(2));
    Fixture& f = Get(noise);
    CXyView& v = f.view;
    if (what == 1 || what == 2) v.SetGraphStyle(0, what == 1 ? 1 : 0);
    v.SetGraphLineWidth(0, width);
    const XyGraphSetting* g = v.XyGraphAt(0);
    lm::xy::XyChannel x, y;
    const BYTE* data = f.doc.GetDataBase(0, 1);
    v.MakeXyChannel(*g, 0, data, &x);
    v.MakeXyChannel(*g, 1, data, &y);
    const lm::xy::XyGraphGeometry geo = v.GraphGeometry(0);
    std::vector<std::uint32_t> image;
    auto once = [&] {
        if (what == 0 || what == 3)
            benchmark::DoNotOptimize(PlainLoop(x, y, geo, v.GetRangeStart(), v.GetRangeEnd(), what == 0, width, image));
        else
            v.DrawParts(kXyPartGraphs, 0);
    };
    once();
    for (auto _ : state) once();
    state.counters["pairs"] = static_cast<double>(v.GetRangeEnd() - v.GetRangeStart() + 1);
}

}  // namespace

BENCHMARK(BM_XySynthesis)
    ->ArgNames({"noise", "plainline0_line1_dots2_plaindots3", "width"})
    ->Args({0, 0, 1})->Args({0, 1, 1})->Args({0, 3, 1})->Args({0, 2, 1})
    ->Args({0, 0, 2})->Args({0, 1, 2})->Args({0, 0, 5})->Args({0, 1, 5})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
// Noise draws every pair as its own long line: one pass is enough.
BENCHMARK(BM_XySynthesis)
    ->ArgNames({"noise", "plainline0_line1_dots2_plaindots3", "width"})
    ->Args({1, 0, 1})->Args({1, 1, 1})->Args({1, 3, 1})->Args({1, 2, 1})
    ->Args({1, 0, 2})->Args({1, 1, 2})->Args({1, 0, 5})->Args({1, 1, 5})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

BENCHMARK_MAIN();
