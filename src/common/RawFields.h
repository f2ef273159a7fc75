#pragma once
// Fixed-width text fields, multibyte-safe truncation, trimming, checked allocation and
// value swaps. Header texts are single-byte or Shift-JIS; no function here reads past the
// length it is given.
#include <cstddef>
#include <cstdint>

#include "platform/base/CString.h"

// Exactly n bytes of buf, ended early by a NUL inside them; buf need not be terminated.
CString MakeStringFromBytes(const void* buf, int n);
// Copies n bytes and a NUL after them (dst holds n + 1 bytes).
void CopyBytesTerminated(char* dst, const void* src, int n);
// Copies the whole text and its NUL.
void CopyStringToBuffer(char* dst, const char* text);
// Copies the text's first n bytes and writes a NUL at dst[n]; n is clamped to the text,
// and the text is read no further than n bytes.
void CopyStringToField(char* dst, const char* text, int n);
// The eight bytes of value as 16 upper-case hex digits, most significant first, and a NUL.
void FormatHex64(char* dst, std::uint64_t value);
CString FormatHex64(std::uint64_t value);

// The longest prefix of at most maxBytes bytes that does not split a Shift-JIS pair.
CString TruncateMbcs(const char* text, int maxBytes);
// The text without white space at its right and then its left end.
CString TrimString(const char* text);
// The same for a field of `length` bytes that need not be terminated.
CString TrimString(const char* text, int length);

// Allocation that reports failure by the "Memory error" box and a null result.
// Release with FreeChecked.
void* AllocChecked(std::size_t n);
void* AllocChecked16(std::size_t n);
void* AllocChecked32(std::size_t n);
void* AllocChecked64(std::size_t n);
void FreeChecked(void* p);

void SwapChar(char* a, char* b);
void SwapShort(std::int16_t* a, std::int16_t* b);
void SwapInt(int* a, int* b);
void SwapInt2(int* a, int* b);
void* SwapLong(std::int32_t* a, std::int32_t* b);
void SwapDouble(double* a, double* b);
