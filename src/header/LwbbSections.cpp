/*
 * Walks chains of tagged sections in a byte area. Each section head gives its length, which
 * Round16 turns into the step to the next sibling. Walk compares the tag prefix and the index and
 * sub-index bytes at 8 and 9; FindLwbbSection and FindLwbbChild differ only in where the chain's
 * limit comes from. LwbbPayloadField locates data past a head's payload offset and LwbbScaledValue
 * decodes one value there. FindLwbbDataBlock follows a separate chain of fixed-tag blocks by their
 * own 32-bit steps.
 */
#include "header/LwbbSections.h"

#include <cmath>
#include <cstring>

#include "common/ByteOrder.h"

namespace {
// Rounds up to a multiple of 16: a length of 37 steps 48, while 48 stays 48.
std::uint64_t Round16(std::uint64_t v) { return (v + 15) & ~std::uint64_t{15}; }
bool IsShortHead(const BYTE* s) { return s[0] == 'S'; }
int HeadSize(const BYTE* s) { return IsShortHead(s) ? 16 : 32; }
bool Fits(const BYTE* p, std::size_t n, const BYTE* areaEnd) {
    return p && areaEnd && p <= areaEnd && static_cast<std::size_t>(areaEnd - p) >= n;
}
bool Matches(const BYTE* s, const char* tag, std::size_t tagLen, int index, int subIndex) {
    // Bytes 8 and 9 hold only 0..255, so an index outside that range never matches.
    return index >= 0 && index <= 255 && subIndex >= 0 && subIndex <= 255 &&
           std::memcmp(s, tag, tagLen) == 0 && s[8] == index && s[9] == subIndex;
}

// The common walk: candidates from first, within limit bytes.
const BYTE* Walk(const BYTE* first, std::uint64_t limit, const char* tag, int index, int subIndex,
                 const BYTE* areaEnd) {
    if (!tag)
        return nullptr;
    std::size_t tagLen = std::strlen(tag);
    if (tagLen > 8)
        tagLen = 8;
    std::uint64_t off = 0;
    while (true) {
        const BYTE* s = first + off;
        // Checking for 16 bytes before Matches keeps its reads of the tag and of bytes 8 and 9
        // inside the limit.
        if (off + 16 > limit)
            return nullptr;
        if (Matches(s, tag, tagLen, index, subIndex))
            return s;
        const std::uint64_t step = LwbbSectionStep(s, areaEnd);
        if (step == 0)
            return nullptr;
        off += step;
        // A zero byte where the next head would start ends the chain, as does reaching the limit.
        if (off >= limit || first[off] == 0)
            return nullptr;
    }
}
} // namespace

std::uint32_t LwbbSectionLength(const BYTE* s) {
    return IsShortHead(s) ? GetLE16(s + 12) : GetLE32(s + 12);
}

std::uint64_t LwbbSectionStep(const BYTE* s, const BYTE* areaEnd) {
    if (!Fits(s, 16, areaEnd))
        return 0;
    return Round16(LwbbSectionLength(s));
}

const BYTE* FindLwbbSection(const BYTE* first, const BYTE* areaEnd, const char* tag, int index,
                            int subIndex) {
    if (!Fits(first, 16, areaEnd))
        return nullptr;
    std::uint64_t limit = GetLE32(first + 12);
    if (limit == 0)
        return nullptr;
    const auto avail = static_cast<std::uint64_t>(areaEnd - first);
    if (limit > avail)
        limit = avail;
    return Walk(first, limit, tag, index, subIndex, areaEnd);
}

const BYTE* LwbbFirstChild(const BYTE* section) {
    return section ? section + HeadSize(section) : nullptr;
}

const BYTE* FindLwbbChild(const BYTE* parent, const BYTE* areaEnd, const char* tag, int index,
                          int subIndex) {
    if (!Fits(parent, 16, areaEnd))
        return nullptr;
    std::uint64_t extent = LwbbSectionLength(parent);
    const auto avail = static_cast<std::uint64_t>(areaEnd - parent);
    if (extent > avail)
        extent = avail;
    const std::uint64_t head = static_cast<std::uint64_t>(HeadSize(parent));
    // A parent no longer than its own head has no children.
    if (extent <= head)
        return nullptr;
    return Walk(parent + head, extent - head, tag, index, subIndex, areaEnd);
}

const BYTE* LwbbPayloadField(const BYTE* s, const BYTE* areaEnd, std::uint32_t offset,
                             std::uint32_t n) {
    if (!Fits(s, 16, areaEnd))
        return nullptr;
    const bool shortHead = IsShortHead(s);
    // The whole 32-byte long head must fit before its payload offset at byte 16 is read.
    if (!shortHead && !Fits(s, 32, areaEnd))
        return nullptr;
    const std::uint64_t length = LwbbSectionLength(s);
    const std::uint64_t payload = shortHead ? GetLE16(s + 14) : GetLE32(s + 16);
    const std::uint64_t start = payload + offset;
    // For example, payload offset 32, offset 8 and n 5 need a stated length of at least 45 and 45
    // bytes left in the area.
    if (start + n > length)
        return nullptr;
    if (!Fits(s + 0, static_cast<std::size_t>(start + n), areaEnd))
        return nullptr;
    return s + start;
}

double LwbbScaledValue(const BYTE* s, const BYTE* areaEnd, std::uint32_t offset, double fallback) {
    const BYTE* p = LwbbPayloadField(s, areaEnd, offset, 5);
    if (!p)
        return fallback;
    const auto mantissa = static_cast<std::int32_t>(GetLE32(p));
    const auto exponent = static_cast<std::int8_t>(p[4]);
    // A mantissa of 1234 with exponent -3 gives 1.234.
    return mantissa * std::pow(10.0, exponent);
}

const BYTE* FindLwbbDataBlock(const BYTE* first, std::uint16_t blockId, const BYTE* areaStart,
                              std::size_t areaSize, int startCount) {
    if (!first || !areaStart || areaSize == 0)
        return nullptr;
    const BYTE* areaEnd = areaStart + areaSize;
    if (first < areaStart)
        return nullptr;
    int counter = startCount;
    const BYTE* block = first;
    while (true) {
        if (!Fits(block, 40, areaEnd) || std::memcmp(block, "LXIIWBLK", 8) != 0 ||
            std::memcmp(block + 32, "SX__BLKP", 8) != 0)
            return nullptr;
        // The counter rises by one per step, so with startCount 0 the first block is passed over
        // even when its id matches.
        if (GetLE16(block + 8) == blockId && counter > 0)
            return block;
        const std::uint32_t step = GetLE32(block + 12);
        // A zero step would find the same block for ever.
        if (step == 0 || step >= static_cast<std::size_t>(areaEnd - block))
            return nullptr;
        block += step;
        ++counter;
    }
}
