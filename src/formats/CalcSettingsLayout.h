#pragma once
// The calculation settings of a time-axis view (CalcSettings) and the one description of
// the calculation-settings file ("LMCALCSET"): its block table per version and the byte
// form of each block. Two readers use it, each with its own error handling: the
// calculation settings dialog (analysis) and the view's automatic loader. Neither reader
// nor any writer keeps its own copy of the offsets or sizes below.
//
// File: magic (9 bytes, no NUL), u32 version, then the blocks in file order (item flags
// 0-18, item flags 19-24, analog records, logic records, pulse records), little-endian,
// no padding. Versions 0 to 2 are older files with shorter or absent blocks; a block of a
// version is read into the START of the record's block and leaves the rest as it was.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// One analog or pulse channel's calculation setting (40 bytes in the file).
struct CalcChannelSetting {
    std::uint32_t channel = 0;  // the record's own index
    double level = 0.0;         // physical unit of the channel
    std::uint32_t slope = 0;    // 0 Up, 1 Down
    std::uint32_t minRun = 0;   // minimum run in samples (the filter), 0 = OFF
    double riseFallPercent = 10.0;
    std::uint32_t enabled = 1;
    bool operator==(const CalcChannelSetting&) const = default;
};

// One logic bit's calculation setting (16 bytes in the file).
struct CalcLogicSetting {
    std::uint32_t bit = 0;  // logic channel x 4 + bit
    std::uint32_t slope = 0;
    std::uint32_t minRun = 0;
    std::uint32_t enabled = 1;
    bool operator==(const CalcLogicSetting&) const = default;
};

constexpr int kCalcItemCount = 25;
constexpr int kCalcAnalogCount = 288;
constexpr int kCalcPulseCount = 16;
constexpr int kCalcLogicCount = 512;

struct CalcSettings {
    std::array<std::uint32_t, kCalcItemCount> items{};  // item flags, index 0 AVERAGE .. 24
    std::array<CalcChannelSetting, kCalcAnalogCount> analog{};
    std::array<CalcChannelSetting, kCalcPulseCount> pulse{};
    std::array<CalcLogicSetting, kCalcLogicCount> logic{};
    bool operator==(const CalcSettings&) const = default;
};

// All items on, every channel record at its defaults numbered by its own index.
CalcSettings MakeDefaultCalcSettings();

namespace calcsetfile {

constexpr char kMagic[] = "LMCALCSET";
constexpr int kMagicSize = 9;
constexpr int kHeadSize = kMagicSize + 4;  // magic and u32 version
constexpr std::uint32_t kWrittenVersion = 3;
constexpr std::uint32_t kMaxVersion = 3;
constexpr int kChannelRecordSize = 40;
constexpr int kLogicRecordSize = 16;

// Blocks in file order (the logic block comes before the pulse block).
enum Block : int { kItemsLow = 0, kItemsHigh, kAnalog, kLogic, kPulse, kBlockCount };

// Size in bytes of a block in a file of the version (0 when the version has no such
// block, also for a version above kMaxVersion).
int BlockSize(Block block, std::uint32_t version);
// Size of the whole block in the record (the version-3 size).
inline int FullBlockSize(Block block) { return BlockSize(block, kWrittenVersion); }
// Offset of a block in a file of the version; the file size for kBlockCount.
int BlockOffset(Block block, std::uint32_t version);
inline int FileSize(std::uint32_t version) { return BlockOffset(kBlockCount, version); }

// The record's block in its file form (FullBlockSize bytes).
std::vector<std::uint8_t> EncodeBlock(const CalcSettings& s, Block block);
// Lays n bytes (at most the full block size) over the start of the record's block; the
// rest of the block, and reserved bytes, keep what the record held.
void ApplyBlockBytes(CalcSettings& s, Block block, const std::uint8_t* p, std::size_t n);

// A whole version-3 file image.
std::vector<std::uint8_t> EncodeFile(const CalcSettings& s);
// Reads magic and version from a head of kHeadSize bytes; false on a bad magic.
bool ReadHead(const std::uint8_t* head, std::uint32_t& version);

} // namespace calcsetfile
