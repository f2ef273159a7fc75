#pragma once
// Sample scans of the trace drawing: the minimum and maximum of a run of samples of one
// channel, read in place from the mapped file for each sample layout code (0 to 6 family A,
// 7 to 12 family B) and sample type. The trace loops pick one specialised scan per channel
// (PickScan...) and call it once per pixel column, so no layout switch runs per sample.
// ScanMinMax and ScanMinMaxB are the switch-per-call entries the X-Y view uses.
//
// Sentinels (the result of a run of count 0): family A maximum -32768 and minimum 32767;
// family B 16-bit 0 and 65535; 32-bit integer and bit field 0 and 0xFFFFFFFF; float
// -3.4e38 and +3.4e38. A NaN float never enters a result.
//
// No scan tests a bound: the caller checks the channel once with ChannelFitsMapping.
// Stateless and thread-safe.
#include <cstdint>

namespace lm::wave {

// Sample type of a family-B channel; any value other than 3, 4 and 6 is a 16-bit count.
enum SampleType : int { kSample16 = 0, kSampleInt32 = 3, kSampleFloat = 4, kSampleBitField = 6 };

constexpr std::int16_t kEmptyMaxA = -32768;
constexpr std::int16_t kEmptyMinA = 32767;
constexpr std::uint16_t kEmptyMaxB16 = 0;
constexpr std::uint16_t kEmptyMinB16 = 0xFFFF;
constexpr std::uint32_t kEmptyMax32 = 0;
constexpr std::uint32_t kEmptyMin32 = 0xFFFFFFFFu;
constexpr float kEmptyMaxFloat = -3.4e38f;
constexpr float kEmptyMinFloat = 3.4e38f;

// Where the samples of one channel lie, relative to its channel base (the first byte of
// sample 0: family A data base + 2 x word position, family B data base + byte position).
struct ScanArgs {
    const std::uint8_t* base = nullptr;
    std::int64_t stride = 0;        // bytes per row (family A: the first row stride)
    std::int64_t pairDistance = 2;  // bytes from a pair's maximum member to its minimum
    std::uint16_t rawOffset = 0;    // subtracted by layouts 4 to 6
    std::uint32_t mask = 0xFFFFFFFFu;  // bit field (type 6)
    int shift = 0;
};

template <typename V> using ScanFn = void (*)(const ScanArgs&, std::int64_t first, std::int64_t count, V* max,
                                              V* min);

// Null when the layout (or the layout and type) has no scan: nothing is drawn then.
ScanFn<std::int16_t> PickScanA(int layout);
ScanFn<std::uint16_t> PickScanB16(int layout);
// Type 3 (layouts 9, 11, 12) or type 6 (layout 9).
ScanFn<std::uint32_t> PickScanB32(int layout, int type);
ScanFn<float> PickScanFloat(int layout);

bool IsFamilyBLayout(int layout);
// Pair layouts: a maximum and a minimum member per stored sample.
bool IsPairLayout(int layout);

// Family A: layouts 0 to 6; other layouts leave the outputs untouched.
void ScanMinMax(const ScanArgs& a, int layout, std::int64_t first, std::int64_t count, std::int16_t* max,
                std::int16_t* min);
// Family B 16-bit: layouts 7 to 12; other layouts leave the outputs untouched.
void ScanMinMaxB(const ScanArgs& a, int layout, std::int64_t first, std::int64_t count, std::uint16_t* max,
                 std::uint16_t* min);

// Channels whose scan reads one 16-bit word a row, as a scan of whole rows reads them: the
// words of a row compared in one pass for every channel stored in it.
enum class RowWord { None, SignedBE, UnsignedBE, UnsignedLE };
// The word kind of a channel's scan (None for pairs, other widths and other types).
RowWord RowWordOf(int layout, int type);
// The extremes of every word position 0 .. words - 1 over each of `blocks` consecutive
// runs of `rows` rows of `words` 16-bit words from p (rows, blocks >= 1): max[j * words + k]
// and min[j * words + k] of word k over run j, each word read as `kind` reads it, in the
// order the channel's scan compares them (unsigned words with the top bit flipped, so that
// the signed order is theirs). False, and nothing written, for a number of words other than
// 1, 2, 4, 8 and 16. Runs at the widest vectors the processor has; `baseOnly` keeps to
// the base instruction set (what a processor without wider vectors runs).
bool ScanRowWords(RowWord kind, int words, const std::uint8_t* p, std::int64_t rows, std::int64_t blocks,
                  std::int16_t* max, std::int16_t* min, bool baseOnly = false);

// Bytes past the channel base that sample `index` of the layout and type touches (the
// last byte read + 1), for index >= 0; -1 for a layout and type without a scan.
std::int64_t SampleExtent(int layout, int type, const ScanArgs& a, std::int64_t index);
// True when every sample 0 .. count - 1 of the channel lies in the `available` bytes that
// follow its channel base (and the position, stride and pair distance are not negative).
// A channel that fails is not drawn.
bool ChannelFitsMapping(int layout, int type, const ScanArgs& a, std::int64_t count, std::int64_t available);

}  // namespace lm::wave
