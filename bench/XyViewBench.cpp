// X-Y synthesis on a large recording, in a 1600 x 900 X-Y view under the offscreen platform.
//
// Bound: composing the graphs part of one graph over the whole record costs at most 3x (line
// style) and 2x (dot style) a bare loop that reads the same pairs with the same readers and
// maps them to pixels (summing the coordinates). The recording is a code-1 file of
// 20,000,000 samples whose two 16-bit channels hold a slow sine and cosine (a circle); the
// same ratios are reported for two white-noise channels, without a bound.
#include <QByteArray>
#include <QCoreApplication>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "common/ByteOrder.h"
#include "document/LmtrDoc.h"
#include "fixtures/WaveFileWriter.h"
#include "platform/base/Profile.h"
#include "platform/ui/UiTestSupport.h"
#include "views/xy/XyView.h"

namespace {

namespace fs = std::filesystem;
constexpr std::uint32_t kSamples = 20000000;

fs::path Dir() {
    static const fs::path d = fs::temp_directory_path() / "lm_bench_xyview";
    fs::create_directories(d);
    return d;
}

// A code-1 file of two channels; the fixture writer's samples are replaced by a circle of a
// few turns or by noise (the data are the file's last count x 4 bytes).
std::string Recording(bool noise) {
    const fs::path p = Dir() / (noise ? "noise.mem" : "circle.mem");
    if (fs::exists(p)) return p.string();
    wavefix::Code1Options o;
    o.usedAnalog = "1100000000000000";
    o.usedLogic = "0000";
    o.dataCount = kSamples;
    o.pattern = wavefix::Pattern::Constant;
    wavefix::Bytes b = wavefix::WriteCode1File(o);
    const std::size_t record = static_cast<std::size_t>(wavefix::Code1RecordSize(o));
    std::uint8_t* data = b.data() + b.size() - record * kSamples;
    std::uint32_t seed = 12345;
    for (std::uint32_t i = 0; i < kSamples; ++i) {
        std::int16_t x, y;
        if (noise) {
            seed = seed * 1664525u + 1013904223u;
            x = static_cast<std::int16_t>(seed >> 16);
            seed = seed * 1664525u + 1013904223u;
            y = static_cast<std::int16_t>(seed >> 16);
        } else {
            const double a = 2 * 3.14159265358979 * 3.0 * i / kSamples;
            x = static_cast<std::int16_t>(std::lround(24000 * std::sin(a)));
            y = static_cast<std::int16_t>(std::lround(24000 * std::cos(a)));
        }
        PutBE16(data + record * i, static_cast<std::uint16_t>(x));
        PutBE16(data + record * i + 2, static_cast<std::uint16_t>(y));
    }
    wavefix::WriteBytesToFile(p.string(), b);
    return p.string();
}

void EnsureScreen() {
    if (QCoreApplication::instance()) return;
    const fs::path cfg = Dir() / "screen.json";
    std::ofstream(cfg) << R"({"screens":[{"name":"bench","x":0,"y":0,"width":2560,"height":1440,)"
                       << R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})";
    const QByteArray platform = QByteArray("offscreen:configfile=") + cfg.string().c_str();
    qputenv("QT_QPA_PLATFORM", platform);
    EnsureApplication();
    SetProfileStore(nullptr);
}

struct Fixture {
    CLmtrDoc doc;
    CXyView view;
    explicit Fixture(bool noise) {
        EnsureScreen();
        doc.OnOpenDocument(Recording(noise).c_str());
        view.AttachDocument(&doc);
        view.Create(nullptr, "xy", WS_OVERLAPPED, CRect(0, 0, 1600, 900), nullptr, 0);
        view.ShowWindow(SW_SHOW);
        PumpFor(10);
        view.OnInitialUpdate();
        view.SetXyGraphCount(0, 1);
        view.ShowGraph(0, true, false);
        view.SetGraphPosition(0, 0);
    }
    ~Fixture() {
        if (view.GetSafeHwnd()) view.DestroyWindow();
    }
};

Fixture& Get(bool noise) {
    static Fixture circle(false);
    static Fixture white(true);
    return noise ? white : circle;
}

// 0 bare loop, 1 line, 2 dots.
void BM_XySynthesis(benchmark::State& state) {
    const bool noise = state.range(0) != 0;
    const int what = static_cast<int>(state.range(1));
    Fixture& f = Get(noise);
    CXyView& v = f.view;
    if (what > 0) v.SetGraphStyle(0, what == 1 ? 1 : 0);
    const XyGraphSetting* g = v.XyGraphAt(0);
    lm::xy::XyChannel x, y;
    const BYTE* data = f.doc.GetDataBase(0, 1);
    v.MakeXyChannel(*g, 0, data, &x);
    v.MakeXyChannel(*g, 1, data, &y);
    const lm::xy::XyGraphGeometry geo = v.GraphGeometry(0);
    for (auto _ : state) {
        if (what == 0) {
            std::int64_t sum = 0;
            const std::int64_t last = v.GetRangeEnd();
            for (std::int64_t i = v.GetRangeStart(); i <= last; ++i)
                sum += geo.PixelX(lm::xy::ReadValue(x, i)) + geo.PixelY(lm::xy::ReadValue(y, i));
            benchmark::DoNotOptimize(sum);
        } else {
            v.DrawParts(kXyPartGraphs, 0);
        }
    }
    state.counters["pairs"] = static_cast<double>(v.GetRangeEnd() - v.GetRangeStart() + 1);
}

}  // namespace

BENCHMARK(BM_XySynthesis)
    ->ArgNames({"noise", "bare0_line1_dots2"})
    ->Args({0, 0})->Args({0, 1})->Args({0, 2})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
// Noise draws every pair as its own long line: one pass is enough.
BENCHMARK(BM_XySynthesis)
    ->ArgNames({"noise", "bare0_line1_dots2"})
    ->Args({1, 0})->Args({1, 1})->Args({1, 2})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

BENCHMARK_MAIN();
