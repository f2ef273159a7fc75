/*
 * Finds the largest and smallest sample of a channel stored in a byte buffer, for layouts 0 to 12
 * and for 16-bit, 32-bit, bit-field and float samples. PickScanA, PickScanB16, PickScanB32 and
 * PickScanFloat map a layout, and for wide values a type, to one scan function. Each scan sets
 * empty sentinels through Init, then runs a loop specialised by a reader that turns a byte address
 * into the compared value. ScanRowWords is a separate path that scans rows of 1, 2, 4, 8 or 16
 * words lane by lane across blocks. SampleExtent and ChannelFitsMapping give the bytes a scan
 * needs, so a caller can check a mapping before scanning.
 */
#include "views/base/WaveScans.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "common/ByteOrder.h"
#include "platform/base/VectorState.h"

namespace lm::wave {
namespace {

// A long run first clears the vector state that would slow its loop down; a short one
// would spend more on that than it saves.
void BeforeLongRun(std::int64_t count) {
    if (count >= 256) ClearUpperVectorState();
}

// One specialised loop per (reader, single or pair): the reader turns a byte address into
// the value the family compares, the loop walks the rows with a fixed step.
template <typename V, typename Read>
void ScanSingle(const ScanArgs& a, std::int64_t first, std::int64_t count, std::int64_t step, V* max, V* min,
                Read read) {
    BeforeLongRun(count);
    V hi = *max, lo = *min;
    // Samples are rows of step bytes, and the scan starts first rows in: first 10 with step 4
    // starts 40 bytes past base.
    const std::uint8_t* p = a.base + first * step;
    // Contiguous words, or a channel of two interleaved ones: a constant stride lets the
    // compiler vectorise the loop.
    const auto fixed = [&](auto stride) {
        // Both 16-bit families reach this path; only unsigned words take the flip, while signed
        // words are compared as read.
        if constexpr (std::is_same_v<V, std::uint16_t>) {
            // Unsigned words are compared as signed ones with the top bit flipped (the same
            // order): the base instruction set has a signed 16-bit min/max, no unsigned one.
            const auto flip = [](std::uint16_t v) { return static_cast<std::int16_t>(v ^ 0x8000u); };
            // The starting values are flipped too, so the sentinels from Init keep their place in
            // that order.
            std::int16_t h = flip(hi), l = flip(lo);
            for (std::int64_t i = 0; i < count; ++i) {
                const std::int16_t v = flip(read(p + stride * i));
                h = std::max(h, v);
                l = std::min(l, v);
            }
            hi = static_cast<std::uint16_t>(static_cast<std::uint16_t>(h) ^ 0x8000u);
            lo = static_cast<std::uint16_t>(static_cast<std::uint16_t>(l) ^ 0x8000u);
        } else {
            for (std::int64_t i = 0; i < count; ++i) {
                const V v = read(p + stride * i);
                hi = std::max(hi, v);
                lo = std::min(lo, v);
            }
        }
    };
    if (sizeof(V) == 2 && step == 2) {
        fixed(std::integral_constant<std::int64_t, 2>{});
    } else if (sizeof(V) == 2 && step == 4) {
        fixed(std::integral_constant<std::int64_t, 4>{});
    } else {
        // Any other step, and every 32-bit or float value, walks the rows with a running pointer.
        for (std::int64_t i = 0; i < count; ++i, p += step) {
            const V v = read(p);
            hi = std::max(hi, v);
            lo = std::min(lo, v);
        }
    }
    *max = hi;
    *min = lo;
}

template <typename V, typename Read>
void ScanPair(const ScanArgs& a, std::int64_t first, std::int64_t count, std::int64_t step, std::int64_t distance,
              V* max, V* min, Read read) {
    BeforeLongRun(count);
    V hi = *max, lo = *min;
    const std::uint8_t* p = a.base + first * step;
    // The word at the row's start feeds only the maximum, and the word distance bytes later feeds
    // only the minimum.
    for (std::int64_t i = 0; i < count; ++i, p += step) {
        const V vmax = read(p);
        const V vmin = read(p + distance);
        if (vmax > hi) hi = vmax;
        if (vmin < lo) lo = vmin;
    }
    *max = hi;
    *min = lo;
}

// --- family A: big-endian signed words --------------------------------------------------
struct WordA {
    std::int16_t operator()(const std::uint8_t* p) const { return GetBEInt16(p); }
};
struct Word12A {  // real-time words: 12 bits, then the raw offset
    std::uint16_t off;
    std::int16_t operator()(const std::uint8_t* p) const {
        // Only the low 12 bits count, less the offset: 0x1ABC with offset 0x800 gives 0xABC -
        // 0x800 = 700.
        return static_cast<std::int16_t>((GetBE16(p) & 0x0FFF) - off);
    }
};
struct WordOffA {
    std::uint16_t off;
    std::int16_t operator()(const std::uint8_t* p) const { return static_cast<std::int16_t>(GetBE16(p) - off); }
};

// Each value type has its own empty pair, and a count below 1 leaves exactly that pair as the
// result.
void Init(std::int16_t* max, std::int16_t* min) { *max = kEmptyMaxA, *min = kEmptyMinA; }
void Init(std::uint16_t* max, std::uint16_t* min) { *max = kEmptyMaxB16, *min = kEmptyMinB16; }
void Init(std::uint32_t* max, std::uint32_t* min) { *max = kEmptyMax32, *min = kEmptyMin32; }
void Init(float* max, float* min) { *max = kEmptyMaxFloat, *min = kEmptyMinFloat; }

template <typename V, typename Read>
void RunSingle(const ScanArgs& a, std::int64_t first, std::int64_t count, std::int64_t step, V* max, V* min,
               Read read) {
    Init(max, min);
    if (count >= 1) ScanSingle(a, first, count, step, max, min, read);
}
template <typename V, typename Read>
void RunPair(const ScanArgs& a, std::int64_t first, std::int64_t count, std::int64_t step, std::int64_t distance,
             V* max, V* min, Read read) {
    Init(max, min);
    if (count >= 1) ScanPair(a, first, count, step, distance, max, min, read);
}

// Layouts 0 and 4 step by the channel's stride, 2 and 5 by one word, and 3 and 6 by a pair of
// words; layouts 1, 3 and 6 read their maximum and minimum words 2 bytes apart.
void ScanA0(const ScanArgs& a, std::int64_t f, std::int64_t n, std::int16_t* mx, std::int16_t* mn) {
    RunSingle(a, f, n, a.stride, mx, mn, WordA{});
}
void ScanA1(const ScanArgs& a, std::int64_t f, std::int64_t n, std::int16_t* mx, std::int16_t* mn) {
    RunPair(a, f, n, a.stride, 2, mx, mn, WordA{});
}
void ScanA2(const ScanArgs& a, std::int64_t f, std::int64_t n, std::int16_t* mx, std::int16_t* mn) {
    RunSingle(a, f, n, 2, mx, mn, WordA{});
}
void ScanA3(const ScanArgs& a, std::int64_t f, std::int64_t n, std::int16_t* mx, std::int16_t* mn) {
    RunPair(a, f, n, 4, 2, mx, mn, WordA{});
}
void ScanA4(const ScanArgs& a, std::int64_t f, std::int64_t n, std::int16_t* mx, std::int16_t* mn) {
    RunSingle(a, f, n, a.stride, mx, mn, Word12A{a.rawOffset});
}
void ScanA5(const ScanArgs& a, std::int64_t f, std::int64_t n, std::int16_t* mx, std::int16_t* mn) {
    RunSingle(a, f, n, 2, mx, mn, WordOffA{a.rawOffset});
}
void ScanA6(const ScanArgs& a, std::int64_t f, std::int64_t n, std::int16_t* mx, std::int16_t* mn) {
    RunPair(a, f, n, 4, 2, mx, mn, WordOffA{a.rawOffset});
}

// --- family B 16-bit: unsigned words ----------------------------------------------------
struct LeWord {
    std::uint16_t operator()(const std::uint8_t* p) const { return GetLE16(p); }
};
struct BeWord {
    std::uint16_t operator()(const std::uint8_t* p) const { return GetBE16(p); }
};
void ScanB7(const ScanArgs& a, std::int64_t f, std::int64_t n, std::uint16_t* mx, std::uint16_t* mn) {
    RunSingle(a, f, n, a.stride, mx, mn, LeWord{});
}
void ScanB8(const ScanArgs& a, std::int64_t f, std::int64_t n, std::uint16_t* mx, std::uint16_t* mn) {
    // Family B's pair layouts take their distance from the arguments rather than a fixed 2.
    RunPair(a, f, n, a.stride, a.pairDistance, mx, mn, LeWord{});
}
void ScanB9(const ScanArgs& a, std::int64_t f, std::int64_t n, std::uint16_t* mx, std::uint16_t* mn) {
    RunSingle(a, f, n, a.stride, mx, mn, BeWord{});
}
void ScanB10(const ScanArgs& a, std::int64_t f, std::int64_t n, std::uint16_t* mx, std::uint16_t* mn) {
    RunPair(a, f, n, a.stride, a.pairDistance, mx, mn, BeWord{});
}

// --- family B 32-bit ----------------------------------------------------------------------
struct BeLong {
    std::uint32_t operator()(const std::uint8_t* p) const { return GetBEUInt32(p); }
};
struct BitField {
    std::uint32_t mask;
    int shift;
    // The mask comes before the shift: mask 0xF0 with shift 4 turns 0xA5 into 0xA.
    std::uint32_t operator()(const std::uint8_t* p) const { return (GetBEUInt32(p) & mask) >> shift; }
};
void ScanI9(const ScanArgs& a, std::int64_t f, std::int64_t n, std::uint32_t* mx, std::uint32_t* mn) {
    RunSingle(a, f, n, a.stride, mx, mn, BeLong{});
}
void ScanBits9(const ScanArgs& a, std::int64_t f, std::int64_t n, std::uint32_t* mx, std::uint32_t* mn) {
    // Masking the shift with 31 keeps it within 0 to 31, so shifting a 32-bit value stays defined.
    RunSingle(a, f, n, a.stride, mx, mn, BitField{a.mask, a.shift & 31});
}
// Two rows per value: the high word in the even row, the low word in the odd row after
// it; either row reads the same value.
void ScanI11(const ScanArgs& a, std::int64_t f, std::int64_t n, std::uint32_t* mx, std::uint32_t* mn) {
    BeforeLongRun(n);
    Init(mx, mn);
    std::uint32_t hi = *mx, lo = *mn;
    for (std::int64_t i = f; i < f + n; ++i) {
        // Clearing the low bit sends an odd row back to the even row that starts its value:
        // scanning rows 3 and 4 reads the pair at rows 2 and 3, then the pair at rows 4 and 5.
        const std::uint8_t* p = a.base + (i & ~std::int64_t{1}) * a.stride;
        const std::uint32_t v = (std::uint32_t{GetBE16(p)} << 16) | GetBE16(p + a.stride);
        if (v > hi) hi = v;
        if (v < lo) lo = v;
    }
    *mx = hi;
    *mn = lo;
}
// The minimum member enters the maximum too.
void ScanI12(const ScanArgs& a, std::int64_t f, std::int64_t n, std::uint32_t* mx, std::uint32_t* mn) {
    BeforeLongRun(n);
    Init(mx, mn);
    std::uint32_t hi = *mx, lo = *mn;
    const std::uint8_t* p = a.base + f * a.stride;
    for (std::int64_t i = 0; i < n; ++i, p += a.stride) {
        const std::uint32_t vmax = GetBEUInt32(p);
        const std::uint32_t vmin = GetBEUInt32(p + a.pairDistance);
        if (vmax > hi) hi = vmax;
        // This keeps hi at least as large as the largest minimum, even where every maximum member
        // is smaller.
        if (vmin > hi) hi = vmin;
        if (vmin < lo) lo = vmin;
    }
    *mx = hi;
    *mn = lo;
}

// --- floats: NaN members never enter a result ---------------------------------------------
float BeFloat(const std::uint8_t* p) { return static_cast<float>(GetBEFloat(p)); }
void ScanF9(const ScanArgs& a, std::int64_t f, std::int64_t n, float* mx, float* mn) {
    BeforeLongRun(n);
    Init(mx, mn);
    // If every member is NaN, the sentinels from Init are the result.
    float hi = *mx, lo = *mn;
    const std::uint8_t* p = a.base + f * a.stride;
    for (std::int64_t i = 0; i < n; ++i, p += a.stride) {
        const float v = BeFloat(p);
        // NaN compares false both ways, so it changes nothing.
        if (v > hi) hi = v;
        if (v < lo) lo = v;
    }
    *mx = hi;
    *mn = lo;
}
void ScanF12(const ScanArgs& a, std::int64_t f, std::int64_t n, float* mx, float* mn) {
    BeforeLongRun(n);
    Init(mx, mn);
    float hi = *mx, lo = *mn;
    const std::uint8_t* p = a.base + f * a.stride;
    for (std::int64_t i = 0; i < n; ++i, p += a.stride) {
        const float vmax = BeFloat(p);
        const float vmin = BeFloat(p + a.pairDistance);
        if (vmax > hi) hi = vmax;
        if (vmin < lo) lo = vmin;
    }
    *mx = hi;
    *mn = lo;
}

// The rows' words as signed values in the scan's order.
struct FlipBE {
    // Results of these two readers stay in flipped form, and XOR with 0x8000 turns one back into
    // the unsigned word.
    std::int16_t operator()(const std::uint8_t* p) const { return static_cast<std::int16_t>(GetBE16(p) ^ 0x8000u); }
};
struct FlipLE {
    std::int16_t operator()(const std::uint8_t* p) const { return static_cast<std::int16_t>(GetLE16(p) ^ 0x8000u); }
};

// One accumulator per word position with a constant row length: the compiler keeps them
// in vector lanes and compares whole rows at a time.
template <int W, typename Read>
[[gnu::always_inline]] inline void ScanRows(const std::uint8_t* p, std::int64_t rows, std::int16_t* max,
                                            std::int16_t* min, Read read) {
    std::int16_t hi[W], lo[W];
    // Starting at the int16 extremes lets the first row set every lane; ScanRowWords makes sure
    // there is at least one row.
    for (int k = 0; k < W; ++k) hi[k] = INT16_MIN, lo[k] = INT16_MAX;
    // A row is W words, so the pointer moves 2*W bytes and lane k sees word k of every row.
    for (std::int64_t i = 0; i < rows; ++i, p += 2 * W)
        for (int k = 0; k < W; ++k) {
            const std::int16_t v = read(p + 2 * k);
            hi[k] = std::max(hi[k], v);
            lo[k] = std::min(lo[k], v);
        }
    for (int k = 0; k < W; ++k) max[k] = hi[k], min[k] = lo[k];
}

template <typename Read>
[[gnu::always_inline]] inline bool ScanRowsOf(int words, const std::uint8_t* p, std::int64_t rows,
                                              std::int64_t blocks, std::int16_t* max, std::int16_t* min, Read read) {
    const auto each = [&](auto w) {
        constexpr int W = decltype(w)::value;
        // Blocks lie one after another, each rows rows long, and block j writes entries j*W up to
        // j*W+W-1: 3 blocks of 100 rows of 4 words read 2400 bytes and fill 12 entries each of max
        // and min.
        for (std::int64_t j = 0; j < blocks; ++j, p += rows * 2 * W) ScanRows<W>(p, rows, max + j * W, min + j * W, read);
        return true;
    };
    switch (words) {
    case 1: return each(std::integral_constant<int, 1>{});
    case 2: return each(std::integral_constant<int, 2>{});
    case 4: return each(std::integral_constant<int, 4>{});
    case 8: return each(std::integral_constant<int, 8>{});
    case 16: return each(std::integral_constant<int, 16>{});
    // Any other width returns false with nothing written.
    default: return false;
    }
}

[[gnu::always_inline]] inline bool ScanRowKinds(RowWord kind, int words, const std::uint8_t* p, std::int64_t rows,
                                                std::int64_t blocks, std::int16_t* max, std::int16_t* min) {
    switch (kind) {
    // Signed words are compared as read, while the unsigned kinds go through the flip.
    case RowWord::SignedBE: return ScanRowsOf(words, p, rows, blocks, max, min, WordA{});
    case RowWord::UnsignedBE: return ScanRowsOf(words, p, rows, blocks, max, min, FlipBE{});
    case RowWord::UnsignedLE: return ScanRowsOf(words, p, rows, blocks, max, min, FlipLE{});
    default: return false;
    }
}

}  // namespace

RowWord RowWordOf(int layout, int type) {
    // Layout 0 rows are signed words whatever the type; layouts 7, 9 and 11 give word rows only
    // when the type is none of the 32-bit, float and bit-field types.
    const bool wide = type == kSampleInt32 || type == kSampleFloat || type == kSampleBitField;
    switch (layout) {
    case 0: return RowWord::SignedBE;
    case 7: return wide ? RowWord::None : RowWord::UnsignedLE;
    case 9: case 11: return wide ? RowWord::None : RowWord::UnsignedBE;
    default: return RowWord::None;  // pairs, and layouts whose rows are not the stride
    }
}

// The same loops at twice the width where the processor has it.
LM_WIDE_VECTORS bool ScanRowKindsWide(RowWord kind, int words, const std::uint8_t* p, std::int64_t rows,
                                      std::int64_t blocks, std::int16_t* max, std::int16_t* min) {
    return ScanRowKinds(kind, words, p, rows, blocks, max, min);
}

bool ScanRowWords(RowWord kind, int words, const std::uint8_t* p, std::int64_t rows, std::int64_t blocks,
                  std::int16_t* max, std::int16_t* min, bool baseOnly) {
    // A null pointer, no rows or no blocks returns false before anything is written.
    if (!p || rows < 1 || blocks < 1) return false;
    // baseOnly forces the base loops even where wide vectors exist.
    if (!baseOnly && HasWideVectors()) return ScanRowKindsWide(kind, words, p, rows, blocks, max, min);
    BeforeLongRun(rows * blocks);
    return ScanRowKinds(kind, words, p, rows, blocks, max, min);
}

bool IsFamilyBLayout(int layout) { return layout >= 7 && layout <= 12; }
bool IsPairLayout(int layout) {
    return layout == 1 || layout == 3 || layout == 6 || layout == 8 || layout == 10 || layout == 12;
}

ScanFn<std::int16_t> PickScanA(int layout) {
    switch (layout) {
    case 0: return ScanA0;
    case 1: return ScanA1;
    case 2: return ScanA2;
    case 3: return ScanA3;
    case 4: return ScanA4;
    case 5: return ScanA5;
    case 6: return ScanA6;
    default: return nullptr;
    }
}

ScanFn<std::uint16_t> PickScanB16(int layout) {
    switch (layout) {
    case 7: return ScanB7;
    case 8: return ScanB8;
    case 9: case 11: return ScanB9;
    case 10: case 12: return ScanB10;
    default: return nullptr;
    }
}

ScanFn<std::uint32_t> PickScanB32(int layout, int type) {
    // A bit field has a scan only in layout 9, and any type other than a 32-bit integer gets none
    // here.
    if (type == kSampleBitField) return layout == 9 ? ScanBits9 : nullptr;
    if (type != kSampleInt32) return nullptr;
    switch (layout) {
    case 9: return ScanI9;
    case 11: return ScanI11;
    case 12: return ScanI12;
    default: return nullptr;
    }
}

ScanFn<float> PickScanFloat(int layout) {
    switch (layout) {
    // Layout 11 floats are read one per row, as in layout 9, unlike 32-bit integers, whose layout
    // 11 spreads a value over two rows.
    case 9: case 11: return ScanF9;
    case 12: return ScanF12;
    default: return nullptr;
    }
}

void ScanMinMax(const ScanArgs& a, int layout, std::int64_t first, std::int64_t count, std::int16_t* max,
                std::int16_t* min) {
    // An unknown layout writes nothing, not even the sentinels, so the outputs keep what the
    // caller put in them.
    if (const auto scan = PickScanA(layout)) scan(a, first, count, max, min);
}

void ScanMinMaxB(const ScanArgs& a, int layout, std::int64_t first, std::int64_t count, std::uint16_t* max,
                 std::uint16_t* min) {
    if (const auto scan = PickScanB16(layout)) scan(a, first, count, max, min);
}

// Returns the byte just past the last one that reading sample i touches, which is the size the
// buffer needs, or -1 where no scan exists: layout 1 with stride 8 gives 9*8 + 4 = 76 for sample
// 9.
std::int64_t SampleExtent(int layout, int type, const ScanArgs& a, std::int64_t i) {
    const bool wide = IsFamilyBLayout(layout) && (type == kSampleInt32 || type == kSampleFloat ||
                                                  type == kSampleBitField);
    if (wide) {
        const bool has = type == kSampleFloat ? PickScanFloat(layout) != nullptr
                                              : PickScanB32(layout, type) != nullptr;
        if (!has) return -1;
        if (type == kSampleInt32 && layout == 11)
            return ((i & ~std::int64_t{1}) + 1) * a.stride + 2;
        if (layout == 12) return i * a.stride + a.pairDistance + 4;
        return i * a.stride + 4;
    }
    switch (layout) {
    case 0: case 4: return i * a.stride + 2;
    case 1: return i * a.stride + 4;
    // These layouts ignore the stride because their words or word pairs are packed tight.
    case 2: case 5: return 2 * i + 2;
    case 3: case 6: return 4 * i + 4;
    case 7: case 9: case 11: return i * a.stride + 2;
    case 8: case 10: case 12: return i * a.stride + a.pairDistance + 2;
    default: return -1;
    }
}

bool ChannelFitsMapping(int layout, int type, const ScanArgs& a, std::int64_t count, std::int64_t available) {
    if (!a.base || count <= 0 || available <= 0 || a.stride < 0 || a.pairDistance < 0) return false;
    // Guard the products before they are formed: no row may lie past the mapping anyway.
    constexpr std::int64_t kLimit = std::int64_t{1} << 62;
    // With stride 4, a count up to 2^62/8 passes, so count*stride stays within 2^61; with
    // pairDistance at most 2^60, a stride-based extent stays below 2^63.
    if (a.stride > 0 && count > kLimit / (a.stride + 4)) return false;
    if (a.pairDistance > kLimit / 4) return false;
    // No extent shrinks as i grows, because stride and pairDistance are not negative, so the last
    // sample's extent covers samples 0 to count-1.
    const std::int64_t last = SampleExtent(layout, type, a, count - 1);
    return last > 0 && last <= available;
}

}  // namespace lm::wave
