// Calculation and search over large recordings, against the bound they are meant to meet:
// a bare scan of the same mapped bytes (byte-order read, one multiply-add to the physical
// value, then a sum or a running maximum). The basic calculation pass, the maximum search
// and a one-condition level search should run at no less than half the bare scan's rate;
// the filtered searches must not grow with the filter on busy signals, and a backward
// search must stay within twice one forward scan. The ratios are printed as counters.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "analysis/CalcThread.h"
#include "analysis/SrchThread.h"
#include "common/ByteOrder.h"
#include "document/DocumentHost.h"
#include "document/LmtrDoc.h"
#include "fixtures/WaveFileWriter.h"
#include "header/WaveHeadInfo.h"

namespace {
class QuietHost : public IDocumentHost {
public:
    bool GetAutoLoadSetting() const override { return false; }
    bool GetAutoSaveSetting() const override { return false; }
};
QuietHost g_host;

// A one-channel code-1 recording of `count` samples, sample i = f(i); kept in the build
// tree between runs (named by its content).
std::string MakeFile(const std::string& name, std::int64_t count, const std::function<std::int16_t(std::int64_t)>& f) {
    // Beside the build, never in the folder the program is started from (the checkout).
    const std::filesystem::path folder = LM_BENCH_DATA_DIR;
    std::filesystem::create_directories(folder);
    const std::string path = (folder / (name + ".MEM")).string();
    if (std::filesystem::exists(path))
        return path;
    wavefix::Code1Options o;
    o.usedAnalog = "1000000000000000";
    o.usedLogic = "0000";
    o.dataCount = 1;
    wavefix::Bytes file = wavefix::WriteCode1File(o);
    file.resize(file.size() - 2);
    const std::string text = std::to_string(count);
    for (int field : {6, 17}) {
        std::fill(file.begin() + 12 * field, file.begin() + 12 * field + 12, 0);
        std::copy(text.begin(), text.end(), file.begin() + 12 * field);
    }
    std::ofstream out(path + ".part", std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    std::vector<char> buf(1 << 20);
    for (std::int64_t i = 0; i < count;) {
        std::size_t k = 0;
        for (; k + 1 < buf.size() && i < count; k += 2, ++i) {
            const auto v = static_cast<std::uint16_t>(f(i));
            buf[k] = static_cast<char>(v >> 8);
            buf[k + 1] = static_cast<char>(v);
        }
        out.write(buf.data(), static_cast<std::streamsize>(k));
    }
    out.close();
    std::filesystem::rename(path + ".part", path);
    return path;
}

struct Fixture {
    std::unique_ptr<CLmtrDoc> doc;
    std::int64_t n = 0;
};

Fixture& Open(const std::string& name, std::int64_t count, const std::function<std::int16_t(std::int64_t)>& f) {
    static std::map<std::string, Fixture> cache;
    Fixture& fx = cache[name];
    if (!fx.doc) {
        SetDocumentHost(&g_host);
        const std::string path = MakeFile(name, count, f);
        fx.doc = std::make_unique<CLmtrDoc>();
        if (!fx.doc->OnOpenDocument(path.c_str()))
            fx.doc.reset();
        else
            fx.n = fx.doc->GetReader(0).GetSampleCount();
    }
    return fx;
}

template <bool Max> double BareScan(const CLmtrDoc& doc, std::int64_t n);

// Opened and read once, so that no measurement pays the mapping's first page faults.
Fixture& Warm(const std::string& name, std::int64_t count, const std::function<std::int16_t(std::int64_t)>& f) {
    static std::map<std::string, bool> warm;
    Fixture& fx = Open(name, count, f);
    if (fx.doc && !warm[name]) {
        benchmark::DoNotOptimize(BareScan<false>(*fx.doc, fx.n));
        warm[name] = true;
    }
    return fx;
}

constexpr std::int64_t kBig = 100'000'000;
// Quiet: a small slow wave, then a step to 1000 over the last 1000 samples.
std::int16_t Quiet(std::int64_t i) {
    if (i >= kBig - 1000)
        return 1000;
    return static_cast<std::int16_t>(std::lround(100.0 * std::sin(static_cast<double>(i) / 5000.0)));
}
Fixture& Big() { return Warm("quiet100M", kBig, Quiet); }

// The bare scan: the mapped bytes of channel 0, the byte-order read and the multiply-add.
template <bool Max> double BareScan(const CLmtrDoc& doc, std::int64_t n) {
    const CSampleReader& r = doc.GetReader(0);
    const BYTE* p = r.GetData();
    const std::uint32_t rec = r.GetRecordSize(0);
    const CWaveHeadInfo& h = doc.GetHead(0);
    const double mul = h.GetResolution(0, 0) * h.GetScalingGain(0, 0);
    const double add = h.GetZeroOffset(0, 0) * h.GetScalingGain(0, 0) + h.GetScalingOffset(0, 0);
    double acc = Max ? -1e300 : 0.0;
    for (std::int64_t i = 0; i < n; ++i) {
        const double v = mul * static_cast<std::int16_t>(GetBE16(p + static_cast<std::uint64_t>(i) * rec)) + add;
        if constexpr (Max)
            acc = v > acc ? v : acc;
        else
            acc += v;
    }
    return acc;
}

void BM_BareScanSum(benchmark::State& state) {
    Fixture& fx = Big();
    for (auto _ : state) benchmark::DoNotOptimize(BareScan<false>(*fx.doc, fx.n));
    state.SetItemsProcessed(state.iterations() * fx.n);
}
void BM_BareScanMax(benchmark::State& state) {
    Fixture& fx = Big();
    for (auto _ : state) benchmark::DoNotOptimize(BareScan<true>(*fx.doc, fx.n));
    state.SetItemsProcessed(state.iterations() * fx.n);
}

// groups: 0 the basic pass only, 1 all 25 items (every group).
void BM_Calc(benchmark::State& state) {
    Fixture& fx = Big();
    for (auto _ : state) {
        CCalcThread t;
        t.m_pDoc = fx.doc.get();
        t.m_nFirst = 0;
        t.m_nLast = fx.n - 1;
        t.m_dLevel = 0.5;
        t.m_nMinRun = 100;
        const bool all = state.range(0) == 1;
        t.m_bLevelTimes = t.m_bRise = t.m_bFall = all;
        t.Calculate();
        double avg;
        benchmark::DoNotOptimize(t.GetAverage(avg));
    }
    state.SetItemsProcessed(state.iterations() * fx.n);
}

void BM_SearchMax(benchmark::State& state) {
    Fixture& fx = Big();
    for (auto _ : state) {
        CSrchThread t(fx.doc.get(), nullptr);
        t.SetSearch(0, 0, fx.n - 1);
        benchmark::DoNotOptimize(t.Scan());
    }
    state.SetItemsProcessed(state.iterations() * fx.n);
}

std::int64_t RunLevel(const CLmtrDoc& doc, std::int64_t start, std::int64_t end, double level, std::uint32_t filter,
                      std::int64_t back = -1) {
    SearchCondition c;
    c.channel = 0;
    c.enabled = true;
    c.method = 0;
    c.level = level;
    c.filter = filter;
    CSrchThread t(&doc, nullptr);
    t.SetSearchLevel(start, end, false);
    t.AddAnalogCondition(&c);
    if (back >= 0)
        t.SetBackward(back);
    return t.Scan();
}

// Level Up, one condition with a 1 DIV filter, on the quiet signal whose hit is at the end.
void BM_SearchLevelQuiet(benchmark::State& state) {
    Fixture& fx = Big();
    const double level = fx.doc->GetValue(0, 0, 0, 0, 0) + 500 * fx.doc->GetHead(0).GetResolution(0, 0);
    const auto div = static_cast<std::uint32_t>(fx.doc->GetHead(0).GetSamplesPerDiv());
    for (auto _ : state) benchmark::DoNotOptimize(RunLevel(*fx.doc, 0, fx.n - 1, level, div));
    state.SetItemsProcessed(state.iterations() * fx.n);
}

// A busy signal: in the condition for d - 1 samples, out of it for one, again and again.
constexpr std::int64_t kBusy = 20'000'000;
void BM_SearchLevelBusy(benchmark::State& state) {
    const std::int64_t d = state.range(0);
    Fixture& fx = Warm("busy" + std::to_string(d), kBusy, [d](std::int64_t i) {
        return static_cast<std::int16_t>(i % d == d - 1 ? -100 : 100);
    });
    const double level = (fx.doc->GetValue(0, 0, 0, 0, 0) + fx.doc->GetValue(0, 0, d - 1, 0, 0)) / 2;
    for (auto _ : state) benchmark::DoNotOptimize(RunLevel(*fx.doc, 0, fx.n - 1, level, static_cast<std::uint32_t>(d)));
    state.SetItemsProcessed(state.iterations() * fx.n);
}

// Peaks with a filter window on a busy signal: a slow ramp (one code per 300 samples)
// with every other sample raised by 2, so that every other sample rises and is tested,
// while no window of 1,000 or more samples has its top inside; w = 1,000 and 100,000.
void BM_SearchPeakBusy(benchmark::State& state) {
    const std::int64_t w = state.range(0);
    Fixture& fx = Warm("ramp9M", 9'000'000, [](std::int64_t i) { return static_cast<std::int16_t>(i / 300 + 2 * (i & 1)); });
    for (auto _ : state) {
        CSrchThread t(fx.doc.get(), nullptr);
        t.SetSearchPeak(0, 0, fx.n - 1, w);
        benchmark::DoNotOptimize(t.Scan());
    }
    state.SetItemsProcessed(state.iterations() * fx.n);
}

// Back with 100,000 hits before the mark (a square wave of period 200 over 20 M samples)
// against one forward scan of the same range that finds nothing.
void BM_SearchBack(benchmark::State& state) {
    Fixture& fx = Warm("square200", kBusy, [](std::int64_t i) { return static_cast<std::int16_t>(i % 200 < 100 ? 100 : -100); });
    const double level = (fx.doc->GetValue(0, 0, 0, 0, 0) + fx.doc->GetValue(0, 0, 150, 0, 0)) / 2;
    const bool back = state.range(0) == 1;
    for (auto _ : state) {
        if (back)
            benchmark::DoNotOptimize(RunLevel(*fx.doc, 0, fx.n - 1, level, 0, fx.n - 1));
        else
            benchmark::DoNotOptimize(RunLevel(*fx.doc, 0, fx.n - 1, 1e30, 0));
    }
    state.SetItemsProcessed(state.iterations() * fx.n);
}

BENCHMARK(BM_BareScanSum)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);
BENCHMARK(BM_BareScanMax)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);
BENCHMARK(BM_Calc)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);
BENCHMARK(BM_SearchMax)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);
BENCHMARK(BM_SearchLevelQuiet)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);
BENCHMARK(BM_SearchLevelBusy)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);
BENCHMARK(BM_SearchPeakBusy)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);
BENCHMARK(BM_SearchBack)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);
} // namespace

BENCHMARK_MAIN();
