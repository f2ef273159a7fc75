// The document's costs that users wait for. Opening (classify, map, parse the header) must
// not grow with the file: a 2 MiB and a 2 GiB recording are opened in the same run. Reading
// one channel through the document's reader is compared with a plain loop over the same
// bytes with the byte-order reader: the reader must stay within 2x of that loop.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "common/ByteOrder.h"
#include "document/DocumentHost.h"
#include "document/LmtrDoc.h"
#include "fixtures/WaveFileWriter.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/MessageBox.h"

namespace {
// Settings files are neither read nor written while measuring.
class QuietHost : public IDocumentHost {
public:
    bool GetAutoLoadSetting() const override { return false; }
    bool GetAutoSaveSetting() const override { return false; }
};
QuietHost g_host;

// A code-1 recording of about `bytes` bytes: the fixture's header with its sample count
// raised, then a sparse run of records (the mapping reads zeros where nothing was written).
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

void BM_OpenDocument(benchmark::State& state) {
    SetDocumentHost(&g_host);
    const std::uint64_t bytes = static_cast<std::uint64_t>(state.range(0)) << 20;
    const std::string path = MakeCode1File(bytes, state.range(0) > 100 ? "lm_bench_open_big.MEM" : "lm_bench_open_small.MEM");
    for (auto _ : state) {
        CLmtrDoc doc;
        if (!doc.OnOpenDocument(path.c_str()))
            state.SkipWithError("open failed");
        benchmark::DoNotOptimize(doc.GetReader(0).GetSampleCount());
        doc.OnCloseDocument();
    }
    state.SetLabel(std::to_string(state.range(0)) + " MiB");
    std::filesystem::remove(path);
}
BENCHMARK(BM_OpenDocument)->Arg(2)->Arg(2048)->Unit(benchmark::kMicrosecond)->MinWarmUpTime(0.5);

struct ReadFixture {
    ReadFixture() {
        SetDocumentHost(&g_host);
        path = MakeCode1File(std::uint64_t{256} << 20, "lm_bench_read.MEM");
        doc.OnOpenDocument(path.c_str());
        // Fault every page in once, so that neither loop pays for the first touch.
        const BYTE* data = doc.GetMapView(0);
        std::uint64_t sum = 0;
        for (std::uint64_t i = 0; i < doc.GetMappedSize(); i += 4096)
            sum += data[i];
        benchmark::DoNotOptimize(sum);
    }
    ~ReadFixture() {
        doc.OnCloseDocument();
        std::filesystem::remove(path);
    }
    std::string path;
    CLmtrDoc doc;
};
ReadFixture& Fixture() {
    static ReadFixture f;
    return f;
}

void BM_ReadChannelPlainLoop(benchmark::State& state) {
    CLmtrDoc& doc = Fixture().doc;
    const BYTE* data = doc.GetDataBase(0);
    const std::uint64_t record = doc.GetReader(0).GetRecordSize(0);
    const std::int64_t n = doc.GetReader(0).GetSampleCount();
    const std::uint64_t pos = 2 * static_cast<std::uint64_t>(doc.GetHead().GetChannelDataPos(0, 2, 0));
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (std::int64_t i = 0; i < n; ++i)
            sum += GetBEInt16(data + static_cast<std::uint64_t>(i) * record + pos);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ReadChannelPlainLoop)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);

void BM_ReadChannelDocumentReader(benchmark::State& state) {
    const CLmtrDoc& doc = Fixture().doc;
    const std::int64_t n = doc.GetReader(0).GetSampleCount();
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (std::int64_t i = 0; i < n; ++i)
            sum += static_cast<std::int16_t>(doc.GetAnalogRaw(0, 2, i, 0, 0, false, true));
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ReadChannelDocumentReader)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);
} // namespace

BENCHMARK_MAIN();
