// The column scan through a block summary gives exactly what the channel's own scan gives
// over the same run, for every scan: while the summary is being made, once it is made, for
// runs that start and end anywhere in a block, and across the coarser levels. The bytes
// are irregular runs of held values with single odd ones, so every block has extremes of
// its own (floats meet NaNs, infinities and both zeros).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "document/ScanSummaryStore.h"
#include "views/base/ScanSummary.h"
#include "views/base/WaveScans.h"

using namespace lm::wave;

namespace {

constexpr std::int64_t kSamples = 300000;
constexpr std::int64_t kStride = 10;

std::vector<std::uint8_t> IrregularBytes(std::size_t size) {
    std::vector<std::uint8_t> b(size);
    std::uint32_t h = 2166136261u, held = 0;
    std::size_t runEnd = 0;
    for (std::size_t p = 0; p < size; ++p) {
        h = (h ^ static_cast<std::uint32_t>(p)) * 16777619u;
        if (p >= runEnd) held = h >> 8, runEnd = p + 300 + h % 20000;
        b[p] = static_cast<std::uint8_t>((h & 0x1FF) < 2 ? h >> 16 : held >> (8 * (p % 3)));
    }
    return b;
}

// Runs that start and end inside blocks, on block edges, and span the coarser levels.
std::vector<std::pair<std::int64_t, std::int64_t>> Runs() {
    std::vector<std::pair<std::int64_t, std::int64_t>> runs;
    for (std::int64_t first : {0, 1, 2499, 2500, 4999, 7351, 24999, 25000, 123457})
        for (std::int64_t count : {1, 2499, 2500, 2501, 5000, 9999, 25000, 50001, 174000})
            if (first + count <= kSamples) runs.emplace_back(first, count);
    for (std::int64_t col = 0; col * 10000 + 3 <= kSamples - 10000; ++col) runs.emplace_back(col * 10000 + 3, 10000);
    return runs;
}

template <typename V> void ExpectSameAsScan(ScanFn<V> scan, const ScanArgs& a) {
    ASSERT_NE(scan, nullptr);
    CScanSummaryStore store;
    store.SetBudget(1 << 20);
    const CColumnScan<V> column(scan, a, kSamples, &store);
    ASSERT_TRUE(column.HasSummary());
    for (int pass = 0; pass < 2; ++pass)  // while the summary is made, then from it
        for (const auto& [first, count] : Runs()) {
            V mx{}, mn{}, wantMax{}, wantMin{};
            column(first, count, &mx, &mn);
            scan(a, first, count, &wantMax, &wantMin);
            // Bitwise: -0 and +0 and the sentinels must come out as the scan gives them.
            EXPECT_EQ(std::memcmp(&mx, &wantMax, sizeof(V)), 0) << "pass " << pass << " first " << first << " count " << count;
            EXPECT_EQ(std::memcmp(&mn, &wantMin, sizeof(V)), 0) << "pass " << pass << " first " << first << " count " << count;
        }
    EXPECT_GT(store.GetUsedBytes(), 0u);
}

}  // namespace

TEST(ScanSummary, EveryScanGivesTheSameExtremesThroughTheSummary) {
    const std::vector<std::uint8_t> bytes = IrregularBytes(static_cast<std::size_t>(kSamples * kStride + 64));
    ScanArgs a;
    a.base = bytes.data() + 2;
    a.stride = kStride;
    a.pairDistance = 4;
    a.rawOffset = 0x0123;
    a.mask = 0x00FFFF00u;
    a.shift = 5;
    for (int layout = 0; layout <= 6; ++layout) {
        SCOPED_TRACE(layout);
        ExpectSameAsScan(PickScanA(layout), a);
    }
    for (int layout = 7; layout <= 12; ++layout) {
        SCOPED_TRACE(layout);
        ExpectSameAsScan(PickScanB16(layout), a);
    }
    for (const auto& [layout, type] : {std::pair{9, kSampleInt32}, {11, kSampleInt32}, {12, kSampleInt32}, {9, kSampleBitField}}) {
        SCOPED_TRACE(layout * 100 + type);
        ExpectSameAsScan(PickScanB32(layout, type), a);
    }
    for (int layout : {9, 11, 12}) {
        SCOPED_TRACE(layout);
        ExpectSameAsScan(PickScanFloat(layout), a);
    }
}

// A store without room keeps no summary: the column reads its samples.
TEST(ScanSummary, AFullStoreLeavesTheColumnsToTheSamples) {
    const std::vector<std::uint8_t> bytes = IrregularBytes(static_cast<std::size_t>(kSamples * 2 + 8));
    ScanArgs a;
    a.base = bytes.data();
    a.stride = 2;
    CScanSummaryStore store;
    store.SetBudget(100);
    const CColumnScan<std::int16_t> column(PickScanA(0), a, kSamples, &store);
    EXPECT_FALSE(column.HasSummary());
    EXPECT_TRUE(store.IsEmpty());
    std::int16_t mx = 0, mn = 0, wantMax = 0, wantMin = 0;
    column(7, 100000, &mx, &mn);
    PickScanA(0)(a, 7, 100000, &wantMax, &wantMin);
    EXPECT_EQ(mx, wantMax);
    EXPECT_EQ(mn, wantMin);
}
