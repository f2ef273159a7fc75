// The copy of a two-timebase file on 16 MB of sub-sections, beside its bound: a plain copy
// of the same file through one 64 KB buffer. The copy may cost at most ten plain copies
// whatever the file holds: one walk over the heads, then each group's records read in file
// order through a 64 KB window and written through a 64 KB buffer.
//   small_sections: 64-byte sub-sections (the smallest the copy takes) of the four groups in
//     turn, each with 2 bytes of records: every sub-section is walked and copied.
//   heads_16_apart: one-byte heads 16 bytes apart, every one of them group 0 (a damaged
//     file, refused).
// Measured on the 8-core build machine (shared): before the walk was bounded, 6,401 ms and
// 20,711 ms (a 1,118-byte copy made of the damaged file); after, 189 ms and 0.06 ms
// (refused), beside 36 ms for the plain copy.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "document/LmtrDoc.h"
#include "fixtures/TwoTimebaseWriter.h"
#include "platform/base/MessageBox.h"

namespace {
namespace fs = std::filesystem;
constexpr std::size_t kBytes = 16u << 20;

fs::path Dir() {
    static const fs::path d = fs::temp_directory_path() / "lm_bench_twotimebase";
    fs::create_directories(d);
    return d;
}

std::string SmallSections() {
    const fs::path p = Dir() / "small.MEM";
    if (fs::exists(p)) return p.string();
    std::vector<wavefix::TimebaseSection> subs;
    for (std::size_t k = 0; k < kBytes / 64; ++k) {
        wavefix::TimebaseSection s{static_cast<int>(k & 1), (k & 2) ? 'b' : 0, 2, 1, static_cast<std::uint8_t>(k)};
        s.headLength = 62;
        subs.push_back(s);
    }
    wavefix::WriteBytesToFile(p.string(), wavefix::WriteTwoTimebaseFile(subs));
    return p.string();
}

std::string HeadsSixteenApart() {
    const fs::path p = Dir() / "heads16.MEM";
    if (fs::exists(p)) return p.string();
    wavefix::WriteBytesToFile(p.string(), wavefix::WriteOverlappingHeadsFile(static_cast<int>(kBytes / 16), 0, 400));
    return p.string();
}

void Quiet() { SetMessageBoxHandler([](const MessageBoxRequest&) { return IDOK; }); }

void BM_TwoTimebaseCopy(benchmark::State& state) {
    Quiet();
    const std::string src = state.range(0) == 0 ? SmallSections() : HeadsSixteenApart();
    const std::string dst = (Dir() / "copy.MEM").string();
    int result = -1;
    for (auto _ : state) result = CLmtrDoc::ConvertTwoTimebaseFile(src.c_str(), dst.c_str());
    state.counters["result"] = result;
    std::error_code ec;
    state.counters["copy_bytes"] = static_cast<double>(fs::exists(dst) ? fs::file_size(dst, ec) : 0);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(src)));
    std::remove(dst.c_str());
}
BENCHMARK(BM_TwoTimebaseCopy)
    ->ArgName("small_sections0_heads_16_apart1")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinWarmUpTime(0.2);

// The bound: the same source copied whole through one 64 KB buffer.
void BM_PlainFileCopy(benchmark::State& state) {
    const std::string src = SmallSections();
    const std::string dst = (Dir() / "plain.bin").string();
    std::vector<char> buf(64 * 1024);
    for (auto _ : state) {
        std::FILE* in = std::fopen(src.c_str(), "rb");
        std::FILE* out = std::fopen(dst.c_str(), "wb");
        if (!in || !out) state.SkipWithError("cannot open");
        std::size_t n;
        while (in && out && (n = std::fread(buf.data(), 1, buf.size(), in)) > 0) std::fwrite(buf.data(), 1, n, out);
        if (in) std::fclose(in);
        if (out) std::fclose(out);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(src)));
    std::remove(dst.c_str());
}
BENCHMARK(BM_PlainFileCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.2);

} // namespace

BENCHMARK_MAIN();
