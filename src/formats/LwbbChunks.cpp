/*
 * Decodes the chunked family's contents directory and its chunk and section heads from raw bytes,
 * and keeps no state between calls. ParseSectionDirectory finds an entry on one of four directory
 * pages, then reads its name and four hexadecimal groups. Retrieve5813ChunkInfo reads a head's
 * tag, two index bytes, a little-endian status, a rounded length and a payload offset. Both copy
 * names through CopyName and return false without reading fields when the entry or head is empty.
 */
#include "formats/LwbbChunks.h"

#include <cstring>

#include "common/ByteOrder.h"

namespace {
// Hexadecimal value of n digits, read as "%X" reads them: it stops at the first character
// that is not a hex digit.
std::uint32_t HexGroup(const BYTE* p, int n) {
    // Each digit shifts the value left four bits, so "1F" gives 0x1F = 31 and "1 " stops at the
    // space and gives 1; eight digits fill 32 bits exactly.
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) {
        const char c = static_cast<char>(p[i]);
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else
            break;
        v = (v << 4) | static_cast<std::uint32_t>(d);
    }
    return v;
}

void CopyName(char* dst, int dstSize, const BYTE* src) {
    if (!dst || dstSize <= 0)
        return;
    std::memset(dst, 0, static_cast<size_t>(dstSize));
    // Leaves the last byte of dst as the NUL: a 5-byte buffer takes at most 4 characters, a 9-byte
    // or larger one 8. Copying stops early at a zero byte.
    const int n = dstSize - 1 < 8 ? dstSize - 1 : 8;
    for (int i = 0; i < n && src[i] != 0; ++i)
        dst[i] = static_cast<char>(src[i]);
}
} // namespace

bool ParseSectionDirectory(const BYTE* const pages[4], int entry, char* name, int nameSize,
                           int& index, int& subIndex, int& number, std::uint32_t& fileOffset) {
    // Cleared before any check, so every false return leaves an empty name.
    if (name && nameSize > 0)
        std::memset(name, 0, static_cast<size_t>(nameSize));
    if (!pages || entry < 0 || entry >= kLwbbDirectoryEntries)
        return false;
    // Entry 45 lies on page 45 / 20 = 2 at byte 12 + 24 * 5 = 132.
    const BYTE* page = pages[entry / 20];
    if (!page)
        return false;
    const BYTE* e = page + 12 + 24 * (entry % 20);
    if (e[0] == 0)
        return false;
    CopyName(name, nameSize, e);
    // The groups fill the rest of the 24-byte entry back to back: 8 name bytes, then 2 + 2 + 4 + 8
    // digits.
    index = static_cast<int>(HexGroup(e + 8, 2));
    subIndex = static_cast<int>(HexGroup(e + 10, 2));
    number = static_cast<int>(HexGroup(e + 12, 4));
    fileOffset = HexGroup(e + 16, 8);
    return true;
}

bool Retrieve5813ChunkInfo(bool longHead, const BYTE* head, char* tag, int tagSize, int& index,
                           int& subIndex, int& status, std::uint32_t& length,
                           std::uint32_t& payloadOffset) {
    // A zero first byte is an empty tag; a first byte of 128 or above is rejected as well.
    if (!head || head[0] == 0 || head[0] >= 128)
        return false;
    CopyName(tag, tagSize, head);
    index = head[8];
    subIndex = head[9];
    status = GetLE16(head + 10);
    const std::uint64_t len = longHead ? GetLE32(head + 12) : GetLE16(head + 12);
    // Done in 64 bits so a 32-bit length near the top cannot wrap: 17 becomes 32 and 0 stays 0.
    // Anything above 0xFFFFFFF0, the largest multiple of 16 in 32 bits, is clamped to it.
    const std::uint64_t rounded = (len + 15) & ~std::uint64_t{15};
    length = rounded > 0xFFFFFFF0u ? 0xFFFFFFF0u : static_cast<std::uint32_t>(rounded);
    payloadOffset = longHead ? GetLE32(head + 16) : GetLE16(head + 14);
    return true;
}
