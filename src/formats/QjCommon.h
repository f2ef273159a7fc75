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

// The used analog and logic channel counts of the record (m_nUsedAnalogCount, its copy
// m_nUsedAnalogCount2, m_nUsedLogicCount).
void CountUsedAnalogAndLogic(CWaveHeadInfo& r);
// The family's single unit block (20 vertical divisions) and a sample layout with no
// analog or logic channel placed yet.
void ResetUnitAndLayout(CWaveHeadInfo& r);
// The settings of analog channel c that both families read alike from the header texts:
// stored and display flags, graph of the first divides, variable range, inversion,
// vernier and scaling texts.
void ReadAnalogSettings(CWaveHeadInfo& r, int c, bool used);
// Display gain and offset of a used analog channel's variable range (1 and 0 when off).
void ReadAnalogVariableGain(CWaveHeadInfo& r, int c);
// Zero position, resolution, zero offset and the counts of a division of a used analog
// channel; a channel whose values are not stored gets 1600 counts and base code 0.
void ReadAnalogResolution(CWaveHeadInfo& r, int c);
// The four bits of logic channel l: comments, names, use and colours.
void ReadLogicBits(CWaveHeadInfo& r, int l, bool used);
} // namespace qjcommon
