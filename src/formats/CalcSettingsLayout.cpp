/*
 * Builds default calculation settings and converts them to and from a versioned file image: magic
 * bytes, a little-endian 32-bit version, then blocks whose sizes kSizes gives by version. Writing
 * always uses kWrittenVersion and full-size blocks. Reading goes block by block through
 * ApplyBlockBytes, which lays the stored bytes over an encoding of the current settings, so fields
 * that a shorter block lacks keep their values. Numbers are stored little-endian whatever the host
 * byte order.
 */
#include "formats/CalcSettingsLayout.h"

#include <algorithm>
#include <cstring>

CalcSettings MakeDefaultCalcSettings() {
    CalcSettings s;
    // Every item starts at 1 and each channel or bit record is numbered by its own index; other
    // fields keep the struct's defaults.
    s.items.fill(1);
    for (int i = 0; i < kCalcAnalogCount; ++i) s.analog[i].channel = static_cast<std::uint32_t>(i);
    for (int i = 0; i < kCalcPulseCount; ++i) s.pulse[i].channel = static_cast<std::uint32_t>(i);
    for (int i = 0; i < kCalcLogicCount; ++i) s.logic[i].bit = static_cast<std::uint32_t>(i);
    return s;
}

namespace calcsetfile {
namespace {

// Block sizes by version (rows) in file order (columns); the last row is the written one.
constexpr int kSizes[kMaxVersion + 1][kBlockCount] = {
    {19 * 4, 0, 32 * kChannelRecordSize, 32 * kLogicRecordSize, 0},
    {19 * 4, 0, 272 * kChannelRecordSize, 64 * kLogicRecordSize, 0},
    {19 * 4, 0, 272 * kChannelRecordSize, 64 * kLogicRecordSize, 16 * kChannelRecordSize},
    {19 * 4, 6 * 4, kCalcAnalogCount * kChannelRecordSize, kCalcLogicCount * kLogicRecordSize,
     kCalcPulseCount * kChannelRecordSize},
};

void PutU32(std::uint8_t* p, std::uint32_t v) {
    // The low byte is written first.
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void PutF64(std::uint8_t* p, double d) {
    std::uint64_t v;
    // memcpy takes the double's bit pattern, which is then written low byte first like an integer.
    std::memcpy(&v, &d, 8);
    for (int i = 0; i < 8; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::uint32_t GetU32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
double GetF64(const std::uint8_t* p) {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= std::uint64_t(p[i]) << (8 * i);
    double d;
    std::memcpy(&d, &v, 8);
    return d;
}

void PutChannel(std::uint8_t* p, const CalcChannelSetting& c) {
    // The record is zeroed first, so bytes 4..7 and any bytes from 36 on hold 0 rather than stale
    // data.
    std::memset(p, 0, kChannelRecordSize);
    PutU32(p + 0, c.channel);
    PutF64(p + 8, c.level);
    PutU32(p + 16, c.slope);
    PutU32(p + 20, c.minRun);
    PutF64(p + 24, c.riseFallPercent);
    PutU32(p + 32, c.enabled);
}
void GetChannel(const std::uint8_t* p, CalcChannelSetting& c) {
    c.channel = GetU32(p + 0);
    c.level = GetF64(p + 8);
    c.slope = GetU32(p + 16);
    c.minRun = GetU32(p + 20);
    c.riseFallPercent = GetF64(p + 24);
    c.enabled = GetU32(p + 32);
}
void PutLogic(std::uint8_t* p, const CalcLogicSetting& c) {
    PutU32(p + 0, c.bit);
    PutU32(p + 4, c.slope);
    PutU32(p + 8, c.minRun);
    PutU32(p + 12, c.enabled);
}
void GetLogic(const std::uint8_t* p, CalcLogicSetting& c) {
    c.bit = GetU32(p + 0);
    c.slope = GetU32(p + 4);
    c.minRun = GetU32(p + 8);
    c.enabled = GetU32(p + 12);
}

} // namespace

int BlockSize(Block block, std::uint32_t version) {
    // An unknown version or block gives size 0 instead of reading past kSizes.
    if (version > kMaxVersion || block < 0 || block >= kBlockCount) return 0;
    return kSizes[version][block];
}

int BlockOffset(Block block, std::uint32_t version) {
    int off = kHeadSize;
    // The offset is kHeadSize plus the sizes of all earlier blocks for that version. Column 1 is 0
    // in rows 0..2, so there it adds nothing.
    for (int b = 0; b < block && b < kBlockCount; ++b) off += BlockSize(static_cast<Block>(b), version);
    return off;
}

std::vector<std::uint8_t> EncodeBlock(const CalcSettings& s, Block block) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(FullBlockSize(block)), 0);
    std::uint8_t* p = out.data();
    switch (block) {
    case kItemsLow:
        // Items 0..18 fill this block and items from 19 on fill the next.
        for (int i = 0; i < 19; ++i) PutU32(p + 4 * i, s.items[i]);
        break;
    case kItemsHigh:
        for (int i = 19; i < kCalcItemCount; ++i) PutU32(p + 4 * (i - 19), s.items[i]);
        break;
    case kAnalog:
        for (int i = 0; i < kCalcAnalogCount; ++i) PutChannel(p + i * kChannelRecordSize, s.analog[i]);
        break;
    case kLogic:
        for (int i = 0; i < kCalcLogicCount; ++i) PutLogic(p + i * kLogicRecordSize, s.logic[i]);
        break;
    case kPulse:
        for (int i = 0; i < kCalcPulseCount; ++i) PutChannel(p + i * kChannelRecordSize, s.pulse[i]);
        break;
    default: break;
    }
    return out;
}

void ApplyBlockBytes(CalcSettings& s, Block block, const std::uint8_t* src, std::size_t n) {
    // The block is first encoded from the current settings, so where src supplies fewer bytes than
    // the full block the rest keeps its current values. For example, 32 records' worth of analog
    // bytes changes only records 0..31.
    std::vector<std::uint8_t> img = EncodeBlock(s, block);
    n = std::min(n, img.size());
    // An n of 0 leaves s unchanged.
    if (n == 0) return;
    std::memcpy(img.data(), src, n);
    const std::uint8_t* p = img.data();
    switch (block) {
    case kItemsLow:
        for (int i = 0; i < 19; ++i) s.items[i] = GetU32(p + 4 * i);
        break;
    case kItemsHigh:
        for (int i = 19; i < kCalcItemCount; ++i) s.items[i] = GetU32(p + 4 * (i - 19));
        break;
    case kAnalog:
        for (int i = 0; i < kCalcAnalogCount; ++i) GetChannel(p + i * kChannelRecordSize, s.analog[i]);
        break;
    case kLogic:
        for (int i = 0; i < kCalcLogicCount; ++i) GetLogic(p + i * kLogicRecordSize, s.logic[i]);
        break;
    case kPulse:
        for (int i = 0; i < kCalcPulseCount; ++i) GetChannel(p + i * kChannelRecordSize, s.pulse[i]);
        break;
    default: break;
    }
}

std::vector<std::uint8_t> EncodeFile(const CalcSettings& s) {
    std::vector<std::uint8_t> out;
    // The image is the magic, the version, then every block at full size in block order.
    out.reserve(static_cast<std::size_t>(FileSize(kWrittenVersion)));
    out.insert(out.end(), kMagic, kMagic + kMagicSize);
    std::uint8_t v[4];
    PutU32(v, kWrittenVersion);
    out.insert(out.end(), v, v + 4);
    for (int b = 0; b < kBlockCount; ++b) {
        const auto img = EncodeBlock(s, static_cast<Block>(b));
        out.insert(out.end(), img.begin(), img.end());
    }
    return out;
}

bool ReadHead(const std::uint8_t* head, std::uint32_t& version) {
    // Only the magic is checked and the version is returned as stored; BlockSize gives 0 for a
    // version above kMaxVersion.
    if (std::memcmp(head, kMagic, kMagicSize) != 0) return false;
    version = GetU32(head + kMagicSize);
    return true;
}

} // namespace calcsetfile
