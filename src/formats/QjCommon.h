#pragma once
// Steps the normalisers of the QJ families (codes 14 and 15) share: the display-format
// texts, the decimal and hexadecimal numbers of their text fields, and the event-mark
// count bound of a mark block.
#include "platform/base/CString.h"
#include "platform/base/Types.h"

class CWaveHeadInfo;

namespace qjcommon {
// Sets m_nDisplayFormat and m_nScreenDivideNum from the display-format text; code 15
// knows "TY8", "TY16" and "TY+XY2", code 14 the FFT layouts.
void ApplyDisplayFormat(CWaveHeadInfo& r, const CString& text, bool code15);
// A decimal field (12 characters at most, '.' read as the locale's decimal character).
double DecimalField(const CWaveHeadInfo& r, const BYTE* block, int field);
// Two digits of a text at position n (0 when missing or not digits).
int Digits2(const CString& s, int n);
int Digits3(const CString& s, int n);
// Marks of one mark block: at most the entries that fit after byte 24 of its 512 bytes.
constexpr int kMarksPerBlock = (512 - 24) / 8;
// Indices of the first and second used analog channels (0 / the first when missing).
void FirstUsedChannels(const CWaveHeadInfo& r, int& first, int& second);
} // namespace qjcommon
