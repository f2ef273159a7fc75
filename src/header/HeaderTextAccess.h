#pragma once
// Small bounded readers shared by the identification, text, range and used-channel topics
// of CWaveHeadInfo: trimmed field texts, texts at byte offsets of an area, single
// characters of used-channel strings and hexadecimal masks. None reads outside the area
// it is given; an index outside a text answers "no character" (0).
#include <cstdlib>

#include "common/RawFields.h"
#include "header/HeaderFields.h"
#include "header/WaveHeadRecords.h"
#include "platform/base/CString.h"
#include "platform/base/Types.h"

namespace lm::header {

// Field i of a 512-byte block, up to its NUL (running on into the next fields), trimmed.
inline CString FieldTrim(const BYTE* block, int i) {
    return TrimString(CStringFromField(block, i).c_str());
}
inline CString FieldTrim(const HeaderBlock& block, int i) { return FieldTrim(block.data(), i); }

// Field i cut at its 12 bytes, trimmed.
inline CString Field12Trim(const BYTE* block, int i) {
    if (i < 0 || i >= kFieldCount)
        return CString();
    return TrimString(CStringAt(block, kFieldSize * i, kFieldSize).c_str());
}

// At most n bytes at byte pos of an area of areaSize bytes, up to a NUL, trimmed.
inline CString BytesTrim(const BYTE* area, int areaSize, int pos, int n) {
    return TrimString(CStringAt(area, pos, n, areaSize).c_str());
}

// Character i of a text, or 0 outside it.
inline char CharAt(const CString& s, int i) {
    return i >= 0 && i < s.GetLength() ? s[i] : '\0';
}

inline bool StartsWith(const CString& s, const char* prefix) {
    return s.Find(prefix) == 0;
}

inline bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

// A hexadecimal mask text read as "%x" does: leading hex digits, 0 for none.
inline unsigned long HexMask(const CString& text) {
    return std::strtoul(text.c_str(), nullptr, 16);
}

// Bit b of a mask; false for a bit number outside 0..31.
inline bool MaskBit(unsigned long mask, int b) {
    return b >= 0 && b < 32 && ((mask >> b) & 1u) != 0;
}

} // namespace lm::header
