// The big-endian 16-bit reader is the inner loop of drawing, search, calculation and
// export. Bound: a plain native-order sum over the same bytes (memory bandwidth).
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "common/ByteOrder.h"

namespace {
// 64 MiB, read as 32 Mi two-byte values per iteration by each loop.
constexpr size_t kBytes = 64u << 20;

const std::vector<unsigned char>& Samples() {
    // Built on the first call and shared, so both loops read identical bytes.
    static std::vector<unsigned char> buf = [] {
        std::vector<unsigned char> b(kBytes);
        for (size_t i = 0; i < b.size(); ++i)
            b[i] = static_cast<unsigned char>(i * 131 + 7);
        return b;
    }();
    return buf;
}

void BM_BigEndianSum(benchmark::State& state) {
    const auto& b = Samples();
    for (auto _ : state) {
        long long sum = 0;
        // i + 1 < size keeps the two-byte read in bounds. With an even size, every byte is read.
        for (size_t i = 0; i + 1 < b.size(); i += 2)
            sum += GetBEInt16(b.data() + i);
        // Keeps the sum live so the loop is not removed.
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBytes);
}

void BM_NativeSum(benchmark::State& state) {
    const auto& b = Samples();
    for (auto _ : state) {
        long long sum = 0;
        for (size_t i = 0; i + 1 < b.size(); i += 2) {
            short v;
            // memcpy reads host order with no alignment demand on the odd-free offsets.
            std::memcpy(&v, b.data() + i, 2);
            sum += v;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBytes);
}
} // namespace

BENCHMARK(BM_NativeSum)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);
BENCHMARK(BM_BigEndianSum)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);
BENCHMARK_MAIN();
