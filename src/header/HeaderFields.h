#pragma once
// Readers of the 12-byte text fields of a header block. Every reader is bounded by the
// block: a text without a NUL runs on into the following fields, as the instruments
// expect, but stops at the block's last byte. A field index outside the block reads as
// the empty text.
#include <cstdint>

#include "header/WaveHeadRecords.h"
#include "platform/base/CString.h"
#include "platform/base/Colour.h"
#include "platform/base/Types.h"

// The text from the start of field i up to the first NUL or the end of the block.
CString CStringFromField(const BYTE* block, int i, int blockSize = lm::header::kBlockSize);
// The text at byte offset pos up to the first NUL, at most maxLen bytes, never past blockSize.
CString CStringAt(const BYTE* block, int pos, int maxLen, int blockSize = lm::header::kBlockSize);
// Field i read as the C library's atoi does (leading blanks, sign, digits), bounded.
int FieldAtoi(const BYTE* block, int i, int blockSize = lm::header::kBlockSize);
// Field i as a 64-bit decimal number.
std::int64_t FieldAtoi64(const BYTE* block, int i, int blockSize = lm::header::kBlockSize);
// atoi of the text starting at byte pos.
int AtoiAt(const BYTE* block, int pos, int blockSize = lm::header::kBlockSize);
// "%d %d %d" (red, green, blue) in field i; 255 (pure red) when the field does not hold three numbers.
// A component outside 0..255 counts as its nearest end, so it never spills into the next one.
COLORREF ParseColorTriple(const BYTE* block, int i, int blockSize = lm::header::kBlockSize);
// The same for a text already read: false (colour untouched) when it does not begin with three
// numbers.
bool ParseColorText(const CString& text, COLORREF& colour);
// 16 hexadecimal digits at byte pos, most significant byte first, as an IEEE double;
// 0.0 when the digits do not fit in the block. A non-hex digit counts as 0.
double HexDoubleAt(const BYTE* block, int pos, int blockSize = lm::header::kBlockSize);
// atoi of a whole text (leading digits; 0 for a non-number), saturated at the ends of int.
int TextAtoi(const CString& text);
// v within the range of int: the 1-based numbers of the header less 1, and their like, are
// computed in 64 bits and brought back here, so that a hostile text cannot overflow them.
int SaturateInt(std::int64_t v);
// a - b modulo 2^64: where only the low bits of a difference are kept (a 32-bit position),
// the same bits as the true difference, without its overflow.
std::int64_t WrappingDifference(std::int64_t a, std::int64_t b);
// The field equals the text exactly (whole NUL-terminated text compared).
bool FieldEquals(const BYTE* block, int i, const char* text);
// A decimal text with '.' as its decimal point, converted independently of the process
// locale (leading blanks and sign allowed, trailing text ignored); 0.0 for a non-number.
double ParseCDouble(const CString& text);
