/*
 * Handles fixed-width byte fields of headers: it turns them into strings without reading past
 * their width, copies texts into them with a terminating NUL, formats 64-bit values as hex, cuts
 * Shift-JIS text on character boundaries and trims white space. Allocation goes through one
 * size-checked malloc wrapper that shows a message box on failure. The swap helpers exchange two
 * values in place.
 */
#include "common/RawFields.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

#include "platform/base/MessageBox.h"

CString MakeStringFromBytes(const void* buf, int n) {
    if (!buf || n <= 0)
        return CString();
    const char* p = static_cast<const char*>(buf);
    // memchr is bounded by n, so an unterminated field is never read past its width: the four
    // bytes "AB", NUL, "C" give "AB".
    const void* nul = std::memchr(p, 0, static_cast<size_t>(n));
    int len = nul ? static_cast<int>(static_cast<const char*>(nul) - p) : n;
    return CString(p, len);
}

void CopyBytesTerminated(char* dst, const void* src, int n) {
    // A negative count copies nothing and writes only the NUL at dst[0].
    if (n < 0)
        n = 0;
    std::memcpy(dst, src, static_cast<size_t>(n));
    dst[n] = '\0';
}

void CopyStringToBuffer(char* dst, const char* text) { std::strcpy(dst, text ? text : ""); }

void CopyStringToField(char* dst, const char* text, int n) {
    if (!text)
        text = "";
    if (n < 0)
        n = 0;
    // The text need not be terminated within n bytes: look no further than that.
    size_t len = strnlen(text, static_cast<size_t>(n));
    // Text "ABC" with n 5 copies 3 bytes and puts the NUL at dst[3]; with n 2 it copies "AB" and
    // puts the NUL at dst[2].
    if (static_cast<size_t>(n) > len)
        n = static_cast<int>(len);
    std::memcpy(dst, text, static_cast<size_t>(n));
    dst[n] = '\0';
}

void FormatHex64(char* dst, std::uint64_t value) {
    static const char digits[] = "0123456789ABCDEF";
    for (int i = 0; i < 16; ++i)
        dst[i] = digits[(value >> (60 - 4 * i)) & 0xF];
    dst[16] = '\0';
}

CString FormatHex64(std::uint64_t value) {
    char buf[17];
    FormatHex64(buf, value);
    return CString(buf, 16);
}

CString TruncateMbcs(const char* text, int maxBytes) {
    if (!text || maxBytes <= 0)
        return CString();
    // Never touches text[maxBytes] or beyond: the text may be a field that fills its width.
    int len = 0;
    while (len < maxBytes) {
        unsigned char c = static_cast<unsigned char>(text[len]);
        if (c == 0)
            break;
        int count = 1;
        // With maxBytes 3, "A" followed by a Shift-JIS pair keeps all three bytes, while "AB"
        // followed by a pair gives "AB".
        if (IsSjisLeadByte(c)) {
            if (len + 2 > maxBytes)
                break; // the pair would straddle the limit: dropped whole
            // A lead byte at the very end of the text has no partner: it counts alone.
            count = text[len + 1] != '\0' ? 2 : 1;
        }
        len += count;
    }
    return CString(text, len);
}

CString TrimString(const char* text) {
    CString s(text);
    s.TrimRight();
    s.TrimLeft();
    return s;
}

CString TrimString(const char* text, int length) {
    if (!text || length <= 0)
        return CString();
    CString s(text, static_cast<int>(strnlen(text, static_cast<size_t>(length))));
    s.TrimRight();
    s.TrimLeft();
    return s;
}

namespace {
void* AllocElements(std::size_t n, std::size_t size) {
    void* p = nullptr;
    // The division test refuses a product that would overflow size_t, and a zero-byte request asks
    // malloc for one byte, so a null result here means failure.
    if (size == 0 || n <= std::numeric_limits<std::size_t>::max() / size)
        p = std::malloc(n * size == 0 ? 1 : n * size);
    if (!p)
        AfxMessageBox("Memory error", MB_OK);
    return p;
}
} // namespace

void* AllocChecked(std::size_t n) { return AllocElements(n, 1); }
void* AllocChecked16(std::size_t n) { return AllocElements(n, 2); }
// The count is in elements of 1, 2, 4 or 8 bytes: AllocChecked32(3) asks for 12 bytes.
void* AllocChecked32(std::size_t n) { return AllocElements(n, 4); }
void* AllocChecked64(std::size_t n) { return AllocElements(n, 8); }
void FreeChecked(void* p) { std::free(p); }

void SwapChar(char* a, char* b) { std::swap(*a, *b); }
void SwapShort(std::int16_t* a, std::int16_t* b) { std::swap(*a, *b); }
void SwapInt(int* a, int* b) { std::swap(*a, *b); }
void SwapInt2(int* a, int* b) { std::swap(*a, *b); }
// Returns its first pointer, which after the swap holds what *b held.
void* SwapLong(std::int32_t* a, std::int32_t* b) {
    std::swap(*a, *b);
    return a;
}
void SwapDouble(double* a, double* b) { std::swap(*a, *b); }
