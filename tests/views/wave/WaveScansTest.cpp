// Scans of every sample layout and type, against the fixture generator's own values laid
// out as each family stores them (not through the document's readers).
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "common/ByteOrder.h"
#include "fixtures/WaveFileWriter.h"
#include "views/base/ClipLine.h"
#include "views/base/VerticalScale.h"
#include "views/base/WaveScans.h"

using namespace lm::wave;
using wavefix::Pattern;
using wavefix::PatternValue;

namespace {

constexpr int kRows = 300;
constexpr int kStride = 12;  // bytes per row in the row layouts
constexpr int kPos = 4;      // the channel's byte position in a row
constexpr int kPair = 2;     // pair distance of the family-B pair layouts (bytes)

struct Built {
    std::vector<std::uint8_t> bytes;
    ScanArgs args;
};

void Be16(std::vector<std::uint8_t>& b, std::size_t off, std::uint16_t v) { PutBE16(&b[off], v); }
void Le16(std::vector<std::uint8_t>& b, std::size_t off, std::uint16_t v) {
    b[off] = static_cast<std::uint8_t>(v);
    b[off + 1] = static_cast<std::uint8_t>(v >> 8);
}

// Maximum member of sample i (generator) and minimum member (100 counts lower).
std::int16_t Hi(std::int64_t i) { return PatternValue(Pattern::Sine, 3, i); }
std::int16_t Lo(std::int64_t i) { return static_cast<std::int16_t>(Hi(i) - 100); }

// Lays the generator's samples out for one 16-bit layout, rows of `stride` bytes.
Built Build16(int layout, int stride = kStride) {
    Built r;
    r.bytes.assign(static_cast<std::size_t>(kRows) * kStride * 2 + 64, 0xEE);
    r.args.base = r.bytes.data() + kPos;
    r.args.stride = stride;
    r.args.pairDistance = kPair;
    for (int i = 0; i < kRows; ++i) {
        const auto h = static_cast<std::uint16_t>(Hi(i)), l = static_cast<std::uint16_t>(Lo(i));
        const std::size_t row = kPos + static_cast<std::size_t>(i) * static_cast<std::size_t>(stride);
        switch (layout) {
        case 0: case 4: case 9: case 11: Be16(r.bytes, row, h); break;
        case 1: case 10: case 12: Be16(r.bytes, row, h), Be16(r.bytes, row + 2, l); break;
        case 2: case 5: Be16(r.bytes, kPos + 2 * i, h); break;
        case 3: case 6: Be16(r.bytes, kPos + 4 * i, h), Be16(r.bytes, kPos + 4 * i + 2, l); break;
        case 7: Le16(r.bytes, row, h); break;
        case 8: Le16(r.bytes, row, h), Le16(r.bytes, row + 2, l); break;
        }
    }
    return r;
}

}  // namespace

// One table over the 16-bit layouts: the extremes of runs of several lengths and starts, in
// wide rows and in rows of two words (a loop of its own).
TEST(WaveScans, SixteenBitLayoutsGiveTheGeneratorsExtremes) {
    const std::uint16_t rawOffset = 300;
    for (int layout = 0; layout <= 12; ++layout) {
        for (int stride : {kStride, 4}) {
            SCOPED_TRACE(testing::Message() << "layout " << layout << " stride " << stride);
            Built b = Build16(layout, stride);
            b.args.rawOffset = rawOffset;
            const bool pair = IsPairLayout(layout);
            for (auto [first, count] : {std::pair{0, 1}, {5, 17}, {40, 200}, {299, 1}}) {
                long long wantMax = LLONG_MIN, wantMin = LLONG_MAX;
                for (int i = first; i < first + count; ++i) {
                    long long h = Hi(i), l = pair ? Lo(i) : Hi(i);
                    if (layout == 4) h = l = static_cast<std::int16_t>((static_cast<std::uint16_t>(Hi(i)) & 0x0FFF) - rawOffset);
                    if (layout == 5 || layout == 6) {
                        h = static_cast<std::int16_t>(static_cast<std::uint16_t>(h) - rawOffset);
                        l = static_cast<std::int16_t>(static_cast<std::uint16_t>(l) - rawOffset);
                    }
                    if (layout >= 7) h = static_cast<std::uint16_t>(h), l = static_cast<std::uint16_t>(l);
                    wantMax = std::max(wantMax, h);
                    wantMin = std::min(wantMin, l);
                }
                if (layout <= 6) {
                    std::int16_t mx = 1, mn = 1;
                    ScanMinMax(b.args, layout, first, count, &mx, &mn);
                    EXPECT_EQ(mx, wantMax);
                    EXPECT_EQ(mn, wantMin);
                } else {
                    std::uint16_t mx = 1, mn = 1;
                    ScanMinMaxB(b.args, layout, first, count, &mx, &mn);
                    EXPECT_EQ(mx, wantMax);
                    EXPECT_EQ(mn, wantMin);
                }
            }
        }
    }
}

TEST(WaveScans, CountZeroGivesTheFamilySentinels) {
    Built b = Build16(0);
    std::int16_t mx = 0, mn = 0;
    ScanMinMax(b.args, 0, 3, 0, &mx, &mn);
    EXPECT_EQ(mx, -32768);
    EXPECT_EQ(mn, 32767);
    std::uint16_t ux = 7, un = 7;
    ScanMinMaxB(b.args, 9, 3, 0, &ux, &un);
    EXPECT_EQ(ux, 0);
    EXPECT_EQ(un, 0xFFFF);
    std::uint32_t lx = 7, ln = 7;
    PickScanB32(9, kSampleInt32)(b.args, 0, 0, &lx, &ln);
    EXPECT_EQ(lx, 0u);
    EXPECT_EQ(ln, 0xFFFFFFFFu);
    float fx = 0, fn = 0;
    PickScanFloat(12)(b.args, 0, -3, &fx, &fn);
    EXPECT_EQ(fx, kEmptyMaxFloat);
    EXPECT_EQ(fn, kEmptyMinFloat);
}

TEST(WaveScans, LayoutFourKeepsTwelveBitsBeforeTheRawOffset) {
    std::vector<std::uint8_t> bytes(8);
    PutBE16(&bytes[0], 0xF123);  // the top nibble is not part of the value
    ScanArgs a{bytes.data(), 2, 2, 0x100};
    std::int16_t mx, mn;
    ScanMinMax(a, 4, 0, 1, &mx, &mn);
    EXPECT_EQ(mx, 0x123 - 0x100);
    EXPECT_EQ(mn, 0x123 - 0x100);
}

// Code-14 style 32-bit words from the generator: integers (signed, negative at first),
// two-row values, pairs, bit fields and floats.
TEST(WaveScans, ThirtyTwoBitLayoutsAndFloats) {
    const int n = 40;
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(n) * kStride + 16, 0);
    std::vector<std::uint32_t> v(n);
    for (int i = 0; i < n; ++i) v[i] = wavefix::Code14WideValue(256, i);
    ScanArgs a{rows.data(), kStride, 4};
    // Single words (layout 9) and pairs (layout 12: the minimum member at +4 enters both).
    for (int i = 0; i < n; ++i) {
        PutBE32(&rows[i * kStride], v[i]);
        PutBE32(&rows[i * kStride + 4], v[i] ^ 0x80000000u);
    }
    std::uint32_t mx, mn;
    PickScanB32(9, kSampleInt32)(a, 2, 30, &mx, &mn);
    EXPECT_EQ(mx, *std::max_element(v.begin() + 2, v.begin() + 32));
    EXPECT_EQ(mn, *std::min_element(v.begin() + 2, v.begin() + 32));
    PickScanB32(12, kSampleInt32)(a, 0, n, &mx, &mn);
    std::uint32_t wantMax = 0, wantMin = 0xFFFFFFFFu;
    for (int i = 0; i < n; ++i) {
        wantMax = std::max({wantMax, v[i], v[i] ^ 0x80000000u});
        wantMin = std::min(wantMin, v[i] ^ 0x80000000u);
    }
    EXPECT_EQ(mx, wantMax);
    EXPECT_EQ(mn, wantMin);
    // Bit field: (word & mask) >> shift.
    a.mask = 0x00FF0000u;
    a.shift = 16;
    PickScanB32(9, kSampleBitField)(a, 0, 1, &mx, &mn);
    EXPECT_EQ(mx, (v[0] & 0x00FF0000u) >> 16);
    EXPECT_EQ(PickScanB32(11, kSampleBitField), nullptr);
    // Two rows: the odd row reads the value of the even row before it.
    for (int i = 0; i < n; i += 2) {
        PutBE16(&rows[i * kStride], static_cast<std::uint16_t>(v[i] >> 16));
        PutBE16(&rows[(i + 1) * kStride], static_cast<std::uint16_t>(v[i]));
    }
    std::uint32_t odd, unused, even;
    PickScanB32(11, kSampleInt32)(a, 7, 1, &odd, &unused);
    PickScanB32(11, kSampleInt32)(a, 6, 1, &even, &unused);
    EXPECT_EQ(odd, v[6]);
    EXPECT_EQ(even, v[6]);
    // Floats: NaN is skipped, single and pair; infinities count.
    for (int i = 0; i < n; ++i) {
        PutBEFloat(&rows[i * kStride], std::bit_cast<float>(wavefix::Code14WideValue(264, i)));
        PutBEFloat(&rows[i * kStride + 4], -1.0f * static_cast<float>(i));
    }
    PutBEFloat(&rows[3 * kStride], std::numeric_limits<float>::quiet_NaN());
    PutBEFloat(&rows[4 * kStride + 4], std::numeric_limits<float>::quiet_NaN());
    float fx, fn;
    PickScanFloat(9)(a, 3, 1, &fx, &fn);
    EXPECT_EQ(fx, kEmptyMaxFloat);  // a NaN-only run has no value
    PickScanFloat(9)(a, 2, 3, &fx, &fn);
    EXPECT_EQ(fx, std::bit_cast<float>(wavefix::Code14WideValue(264, 4)));
    EXPECT_EQ(fn, std::bit_cast<float>(wavefix::Code14WideValue(264, 2)));
    PickScanFloat(12)(a, 3, 2, &fx, &fn);
    EXPECT_EQ(fx, std::bit_cast<float>(wavefix::Code14WideValue(264, 4)));
    EXPECT_EQ(fn, -3.0f);
    PutBEFloat(&rows[5 * kStride], std::numeric_limits<float>::infinity());
    PickScanFloat(11)(a, 5, 1, &fx, &fn);
    EXPECT_TRUE(std::isinf(fx));
}

TEST(WaveScans, FamilyBCombinationsWithoutAScan) {
    EXPECT_EQ(PickScanFloat(7), nullptr);
    EXPECT_EQ(PickScanFloat(10), nullptr);
    EXPECT_EQ(PickScanB32(10, kSampleInt32), nullptr);
    EXPECT_EQ(PickScanB16(6), nullptr);
    EXPECT_EQ(PickScanA(7), nullptr);
}

// The last guard against hostile layout values: any sample past the mapping refuses the
// whole channel.
TEST(WaveScans, ChannelOutsideTheMappingIsRefused) {
    ScanArgs a{reinterpret_cast<const std::uint8_t*>(16), 10, 4};
    EXPECT_TRUE(ChannelFitsMapping(0, 0, a, 10, 92));    // 9 x 10 + 2
    EXPECT_FALSE(ChannelFitsMapping(0, 0, a, 10, 91));
    EXPECT_TRUE(ChannelFitsMapping(12, kSampleFloat, a, 10, 98));  // 90 + 4 + 4
    EXPECT_FALSE(ChannelFitsMapping(12, kSampleFloat, a, 10, 97));
    EXPECT_TRUE(ChannelFitsMapping(11, kSampleInt32, a, 9, 92));   // row 8 needs row 9
    EXPECT_FALSE(ChannelFitsMapping(11, kSampleInt32, a, 9, 91));
    ScanArgs neg = a;
    neg.stride = -10;
    EXPECT_FALSE(ChannelFitsMapping(0, 0, neg, 10, 1000));
    ScanArgs huge = a;
    huge.stride = std::int64_t{1} << 40;
    EXPECT_FALSE(ChannelFitsMapping(9, 0, huge, std::int64_t{1} << 30, INT64_MAX));
    EXPECT_FALSE(ChannelFitsMapping(10, kSampleFloat, a, 10, 1000));  // no scan
}

// Whole-row scans: each word position's extremes over each run of rows, for every word
// kind and row width, at both vector widths. Words from the test's own hash cover the
// whole 16-bit range (a wrong sign or byte order, lane or run cannot match).
std::uint16_t RowWordValue(int k, std::int64_t i) {
    std::uint32_t h = static_cast<std::uint32_t>(k) * 0x9E3779B1u ^ static_cast<std::uint32_t>(i) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return static_cast<std::uint16_t>(h);
}

TEST(WaveScans, RowScansGiveEveryWordsExtremesPerRun) {
    constexpr std::int64_t kRunRows = 37, kRuns = 3;
    for (const RowWord kind : {RowWord::SignedBE, RowWord::UnsignedBE, RowWord::UnsignedLE}) {
        const bool sign = kind == RowWord::SignedBE;
        // Signed words as they are; unsigned ones in their own order, answered with the
        // top bit flipped.
        auto ordered = [&](std::uint16_t u) { return sign ? std::int32_t{static_cast<std::int16_t>(u)} : std::int32_t{u}; };
        auto answered = [&](std::int16_t v) {
            return sign ? std::int32_t{v} : std::int32_t{static_cast<std::uint16_t>(static_cast<std::uint16_t>(v) ^ 0x8000u)};
        };
        for (const int words : {1, 2, 4, 8, 16}) {
            std::vector<std::uint8_t> bytes(static_cast<std::size_t>(kRunRows * kRuns * words * 2));
            for (std::int64_t i = 0; i < kRunRows * kRuns; ++i)
                for (int k = 0; k < words; ++k) {
                    const auto at = static_cast<std::size_t>((i * words + k) * 2);
                    if (kind == RowWord::UnsignedLE) Le16(bytes, at, RowWordValue(k, i));
                    else Be16(bytes, at, RowWordValue(k, i));
                }
            for (const bool baseOnly : {false, true}) {
                SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(kind) << " words " << words << " base "
                                                << baseOnly);
                std::vector<std::int16_t> max(static_cast<std::size_t>(kRuns * words)), min(max.size());
                ASSERT_TRUE(ScanRowWords(kind, words, bytes.data(), kRunRows, kRuns, max.data(), min.data(), baseOnly));
                for (std::int64_t j = 0; j < kRuns; ++j)
                    for (int k = 0; k < words; ++k) {
                        std::int32_t hi = INT32_MIN, lo = INT32_MAX;
                        for (std::int64_t i = j * kRunRows; i < (j + 1) * kRunRows; ++i) {
                            hi = std::max(hi, ordered(RowWordValue(k, i)));
                            lo = std::min(lo, ordered(RowWordValue(k, i)));
                        }
                        const auto e = static_cast<std::size_t>(j * words + k);
                        EXPECT_EQ(answered(max[e]), hi) << "run " << j << " word " << k;
                        EXPECT_EQ(answered(min[e]), lo) << "run " << j << " word " << k;
                    }
            }
        }
    }
    std::int16_t max[3], min[3];
    const std::uint8_t row[6] = {};
    EXPECT_FALSE(ScanRowWords(RowWord::UnsignedBE, 3, row, 1, 1, max, min));
    EXPECT_FALSE(ScanRowWords(RowWord::None, 2, row, 1, 1, max, min));
    EXPECT_EQ(RowWordOf(9, kSampleFloat), RowWord::None);
    EXPECT_EQ(RowWordOf(10, kSample16), RowWord::None);  // pairs
}

// ---------------------------------------------------------------------------------------
// The vertical mapping

TEST(VerticalScale, FullScaleStaysInTheBandInBothParities) {
    // Graph height = division height x divisions + 1.
    for (auto [divH, divs] : {std::pair{20, 8}, {21, 9}, {21, 8}, {7, 5}}) {
        SCOPED_TRACE(divH * 100 + divs);
        const int height = divH * divs + 1;
        YScale s = YScale::ForGraph(height, divH, divs);
        s.gain = 1.0 / 32767.0;
        const int top = ValueToY(s, 32767), bottom = ValueToY(s, -32768);
        EXPECT_GE(top, -2);
        EXPECT_LE(bottom, height + 1);  // the rectangle's bottom is top + height
        s.gain = 1000.0;  // far outside: the band edges
        EXPECT_EQ(ValueToY(s, 32767), -2);
        EXPECT_EQ(ValueToY(s, -32768), height + 1);  // 1 px below the bottom in either parity
        EXPECT_LT(RawToYSigned(s, 32767), -1000);  // the unclamped twin leaves the band
    }
}

TEST(VerticalScale, ExtremeScalesAndNaNNeverOverflow) {
    YScale s = YScale::ForGraph(101, 10, 10);
    s.gain = 1e300;
    EXPECT_EQ(RawToYSigned(s, 100), 50 - INT32_MAX);
    EXPECT_EQ(RawToYSigned(s, -100), INT32_MAX);  // 50 + 2^31 clamps to the 32-bit range
    s.gain = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(RawToYSigned(s, 100), 50);
    s.gain = 1.0;
    EXPECT_EQ(FloatToY(s, std::numeric_limits<float>::infinity()), 50 - 52);
}

// (raw - z) - b in 32-bit arithmetic: a base of -2^31 draws values on both sides of the
// wrap point continuously with the document's signed reading.
TEST(VerticalScale, ThirtyTwoBitValuesAreFormedInThirtyTwoBits) {
    YScale s = YScale::ForGraph(101, 10, 10);
    s.base = -2147483648.0;
    for (std::uint32_t raw : {0u, 1u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(raw);
        const double want = static_cast<double>(static_cast<std::int32_t>(raw + 0x80000000u));
        EXPECT_EQ(Value32(s, raw), want);
    }
    s.base = 0.0;
    s.zero = 10;
    EXPECT_EQ(Value32(s, 5), -5.0);
}

// ---------------------------------------------------------------------------------------
// The clipped line: band lo = -2 .. hi = 101

TEST(ClipLine, SegmentsAgainstTheBand) {
    struct Case {
        std::int64_t px, py, x, y;
        std::vector<std::pair<int, int>> want;
    };
    const Case cases[] = {
        {0, 10, 10, 50, {{10, 50}}},                           // inside
        {0, -50, 10, -80, {{10, -2}}},                         // both above: band edge
        {0, 150, 10, 200, {{10, 101}}},                        // both below
        {0, -1000, 10, 1000, {{0 + 4, -2}, {0 + 5, 101}, {10, 101}}},  // far above to far below
        {0, 1000, 10, -1000, {{4, 101}, {5, -2}, {10, -2}}},   // far below to far above
        {0, -10, 8, 30, {{1, -2}, {8, 30}}},                   // one end out, above
        {0, 130, 10, 30, {{2, 101}, {10, 30}}},                // one end out, below
        {0, 50, 10, -50, {{5, -2}, {10, -2}}},                 // inside to above
        {0, 50, 10, 150, {{5, 101}, {10, 101}}},               // inside to below
        {0, INT32_MIN, 100, INT32_MAX, {{49, -2}, {50, 101}, {100, 101}}},  // ends at +-2^31
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.py * 1000 + c.y);
        int out[3][2];
        const int n = ClipLinePoints(c.x, c.y, c.px, c.py, -2, 101, out);
        ASSERT_EQ(n, static_cast<int>(c.want.size()));
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(out[i][0], c.want[i].first) << i;
            EXPECT_EQ(out[i][1], c.want[i].second) << i;
        }
    }
}
