/*
 * Bounded readers of the text fields and byte offsets of a header block. CStringAt is the one
 * place that touches the bytes, cutting at a NUL, at maxLen and at the block's end; every other
 * reader converts the text it returns. Number conversions go through strtoll and SaturateInt, so
 * an out-of-range text clamps instead of overflowing. Colours, hexadecimal doubles and
 * locale-independent decimals are parsed from the same bounded texts.
 */
#include "header/HeaderFields.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <limits>

#include "common/NumberParse.h"

using lm::header::kFieldSize;

CString CStringAt(const BYTE* block, int pos, int maxLen, int blockSize) {
    if (!block || pos < 0 || pos >= blockSize || maxLen <= 0)
        return CString();
    int n = blockSize - pos;
    if (n > maxLen)
        n = maxLen;
    const BYTE* p = block + pos;
    const void* nul = std::memchr(p, 0, static_cast<size_t>(n));
    if (nul)
        n = static_cast<int>(static_cast<const BYTE*>(nul) - p);
    return CString(reinterpret_cast<const char*>(p), n);
}

CString CStringFromField(const BYTE* block, int i, int blockSize) {
    if (i < 0)
        return CString();
    // maxLen is the block size, so field 3 starts at byte 36 and, lacking a NUL, runs on through
    // the later fields to the block's end.
    return CStringAt(block, kFieldSize * i, blockSize, blockSize);
}

int FieldAtoi(const BYTE* block, int i, int blockSize) {
    return TextAtoi(CStringFromField(block, i, blockSize));
}

std::int64_t FieldAtoi64(const BYTE* block, int i, int blockSize) {
    return std::strtoll(CStringFromField(block, i, blockSize).c_str(), nullptr, 10);
}

int AtoiAt(const BYTE* block, int pos, int blockSize) {
    return TextAtoi(CStringAt(block, pos, blockSize, blockSize));
}

int TextAtoi(const CString& text) {
    // strtoll saturates instead of overflowing as atoi may.
    return SaturateInt(std::strtoll(text.c_str(), nullptr, 10));
}

int SaturateInt(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

std::int64_t WrappingDifference(std::int64_t a, std::int64_t b) {
    // Subtracting as unsigned avoids signed overflow; the cast back keeps the same 64 bits.
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b));
}

bool ParseColorText(const CString& text, COLORREF& colour) {
    // As "%d %d %d" scans (blanks before each number, a sign, digits), but read in 64 bits:
    // sscanf's %d has no defined result for a number past int.
    const char* p = text.c_str();
    long long c[3];
    for (long long& v : c) {
        char* end = nullptr;
        v = std::strtoll(p, &end, 10);
        if (end == p)
            return false;
        p = end;
    }
    // Clamping each part keeps it to one byte, so "300 -5 128" gives 255 | 0 << 8 | 128 << 16.
    auto component = [](long long v) { return static_cast<COLORREF>(std::clamp<long long>(v, 0, 255)); };
    colour = component(c[0]) | component(c[1]) << 8 | component(c[2]) << 16;
    return true;
}

COLORREF ParseColorTriple(const BYTE* block, int i, int blockSize) {
    COLORREF colour = 255;
    ParseColorText(CStringFromField(block, i, blockSize), colour);
    return colour;
}

double HexDoubleAt(const BYTE* block, int pos, int blockSize) {
    // The 16 digits must lie inside the block, so in a 512-byte block a pos of 497 or more gives
    // 0.0.
    if (!block || pos < 0 || pos > blockSize - 16)
        return 0.0;
    std::uint64_t bits = 0;
    for (int k = 0; k < 16; ++k)
        bits = (bits << 4) | static_cast<std::uint64_t>(HexDigitValue(static_cast<char>(block[pos + k])));
    return std::bit_cast<double>(bits);
}

bool FieldEquals(const BYTE* block, int i, const char* text) {
    return CStringFromField(block, i) == text;
}

double ParseCDouble(const CString& text) {
    const char* p = text.c_str();
    const char* end = p + text.GetLength();
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f'))
        ++p;
    // from_chars accepts a '-' but neither blanks nor '+', so both are skipped here first.
    if (p < end && *p == '+')
        ++p;
    double v = 0.0;
    auto r = std::from_chars(p, end, v);
    if (r.ec == std::errc::result_out_of_range)
        return 0.0;
    return r.ec == std::errc() ? v : 0.0;
}
