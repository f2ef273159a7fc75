#include "header/HeaderFields.h"

#include <bit>
#include <charconv>
#include <cstdlib>
#include <cstdio>
#include <cstring>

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
    // strtol saturates instead of overflowing as atoi may.
    long v = std::strtol(text.c_str(), nullptr, 10);
    if (v > 2147483647L)
        return 2147483647;
    if (v < -2147483647L - 1)
        return -2147483647 - 1;
    return static_cast<int>(v);
}

COLORREF ParseColorTriple(const BYTE* block, int i, int blockSize) {
    CString text = CStringFromField(block, i, blockSize);
    int r = 0, g = 0, b = 0;
    if (text.IsEmpty() || std::sscanf(text.c_str(), "%d %d %d", &r, &g, &b) != 3)
        return 255;
    return static_cast<COLORREF>(r + 256 * g + 65536 * b);
}

double HexDoubleAt(const BYTE* block, int pos, int blockSize) {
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
    if (p < end && *p == '+')
        ++p;
    double v = 0.0;
    auto r = std::from_chars(p, end, v);
    if (r.ec == std::errc::result_out_of_range)
        return 0.0;
    return r.ec == std::errc() ? v : 0.0;
}
