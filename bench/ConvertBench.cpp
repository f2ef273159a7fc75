// Text conversion of a large recording (16 analog channels x 4,000,000 samples, code 1)
// to CSV in exponential form, against two bounds formatting the same values into the
// same kind of file: a bare std::to_chars loop (the conversion should reach at least half
// its rate) and a snprintf loop (the conversion should be at least 3x faster).
#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/ByteOrder.h"
#include "document/ConvertDrivers.h"
#include "document/LmtrDoc.h"
#include "fixtures/WaveFileWriter.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/File.h"

namespace {
constexpr int kChannels = 16;
constexpr std::uint32_t kSamples = 4000000;

std::string TempPath(const char* name) {
    return (std::filesystem::temp_directory_path() / name).string();
}

// The fixture file and the document on it, made once for all three measurements.
struct Fixture {
    std::unique_ptr<CLmtrDoc> doc;
    std::vector<double> gain, offset;
    int precision = 5;
    // The file is rewritten every time a Fixture is built. If opening fails, doc is reset and
    // every benchmark skips.
    Fixture() {
        wavefix::Code1Options o;
        o.analogSlots = kChannels;
        o.usedAnalog = std::string(kChannels, '1');
        o.logicSlots = 0;
        o.usedLogic = "";
        o.dataCount = kSamples;
        o.pattern = wavefix::Pattern::Sine;
        const std::string path = TempPath("lm_convert_bench.mem");
        wavefix::WriteBytesToFile(path, wavefix::WriteCode1File(o));
        doc = std::make_unique<CLmtrDoc>();
        if (!doc->OnOpenDocument(path.c_str()))
            doc.reset();
        if (doc) {
            const CWaveHeadInfo& h = doc->GetHead(0);
            for (int ch = 0; ch < kChannels; ++ch) {
                // value = raw · gain + offset. Inversion flips the resolution and zero-offset
                // terms but not the scaling offset. For example, resolution 0.001, scaling gain 2,
                // zero offset 10, scaling offset 1 and raw 500 give 500·0.002 + 21 = 22.
                const double s = h.IsInverted(0, ch) ? -1.0 : 1.0;
                gain.push_back(s * h.GetResolution(0, ch) * h.GetScalingGain(0, ch));
                offset.push_back(s * h.GetZeroOffset(0, ch) * h.GetScalingGain(0, ch) + h.GetScalingOffset(0, ch));
            }
            precision = h.GetValuePrecision(0);
        }
    }
};

// Function-static, so the 4,000,000-sample file is written and opened once for all three
// benchmarks.
Fixture& GetFixture() {
    static Fixture f;
    return f;
}

double ValueAt(const Fixture& f, const BYTE* data, std::uint32_t recordSize, std::uint32_t i, int ch) {
    // Record i starts at i · recordSize and channel ch sits 2 · ch bytes in. For example,
    // recordSize 32, i = 3 and ch = 2 give byte 100. The 64-bit product keeps offsets past 4 GiB
    // from wrapping.
    return static_cast<std::int16_t>(GetBE16(data + static_cast<std::uint64_t>(i) * recordSize + 2 * ch)) * f.gain[ch] +
           f.offset[ch];
}

void BM_CsvConvert(benchmark::State& state) {
    Fixture& f = GetFixture();
    if (!f.doc) {
        state.SkipWithError("fixture did not open");
        return;
    }
    const std::string out = TempPath("lm_convert_bench.csv");
    ConvertOptions o;
    o.outputPath = out.c_str();
    o.CheckAll(true);
    for (auto _ : state) {
        if (!DoCsvConvert(*f.doc, o, 0, nullptr, false))
            state.SkipWithError("conversion failed");
    }
    // Throughput comes from the output file's size, the same measure the two loops count.
    state.SetBytesProcessed(static_cast<std::int64_t>(std::filesystem::file_size(out)) * state.iterations());
    std::filesystem::remove(out);
}

template <bool UseSnprintf>
void FormatLoop(benchmark::State& state) {
    Fixture& f = GetFixture();
    if (!f.doc) {
        state.SkipWithError("fixture did not open");
        return;
    }
    const BYTE* data = f.doc->GetDataBase(0);
    const std::uint32_t rec = f.doc->GetReader(0).GetRecordSize(0);
    const double interval = f.doc->GetHead(0).GetSampleInterval();
    const std::string out = TempPath(UseSnprintf ? "lm_snprintf_bench.csv" : "lm_tochars_bench.csv");
    std::uint64_t bytes = 0;
    for (auto _ : state) {
        CFile file(out.c_str(), CFile::modeCreate | CFile::modeWrite);
        // A row must fit in the 1024 bytes kept free before each one. At precision 5 there are 17
        // fields of about 13 characters plus CRLF, so a row is well under that.
        std::vector<char> buf(1 << 18);
        std::size_t used = 0;
        bytes = 0;
        for (std::uint32_t i = 0; i < kSamples; ++i) {
            if (buf.size() - used < 1024) {
                file.Write(buf.data(), static_cast<UINT>(used));
                bytes += used;
                used = 0;
            }
            char* p = buf.data() + used;
            char* end = buf.data() + buf.size();
            const double t = i * interval;
            if (UseSnprintf) {
                // snprintf returns the count written without its terminator. The free room checked
                // above keeps it from truncating.
                p += std::snprintf(p, static_cast<std::size_t>(end - p), "%.*e", 6, t);
                for (int ch = 0; ch < kChannels; ++ch)
                    p += std::snprintf(p, static_cast<std::size_t>(end - p), ",%+.*e", f.precision,
                                       ValueAt(f, data, rec, i, ch));
            } else {
                // ptr points just past the last character. No terminator is written.
                p = std::to_chars(p, end, t, std::chars_format::scientific, 6).ptr;
                for (int ch = 0; ch < kChannels; ++ch) {
                    const double v = ValueAt(f, data, rec, i, ch);
                    *p++ = ',';
                    // The '+' is added by hand to match snprintf's %+. signbit leaves -0.0
                    // unsigned-marked, since it prints its own '-'.
                    if (!std::signbit(v))
                        *p++ = '+';
                    p = std::to_chars(p, end, v, std::chars_format::scientific, f.precision).ptr;
                }
            }
            *p++ = '\r';
            *p++ = '\n';
            used = static_cast<std::size_t>(p - buf.data());
        }
        // Flushes the last partial buffer after the final row.
        file.Write(buf.data(), static_cast<UINT>(used));
        bytes += used;
        file.Close();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
    std::filesystem::remove(out);
}

// The template argument fixes the formatter at compile time, so the UseSnprintf test inside the
// loop is a constant.
void BM_ToCharsLoop(benchmark::State& state) { FormatLoop<false>(state); }
void BM_SnprintfLoop(benchmark::State& state) { FormatLoop<true>(state); }
} // namespace

BENCHMARK(BM_CsvConvert)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);
BENCHMARK(BM_ToCharsLoop)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);
BENCHMARK(BM_SnprintfLoop)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);

BENCHMARK_MAIN();
