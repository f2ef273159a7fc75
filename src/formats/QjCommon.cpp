/*
 * Shares normalising steps between the QJ families (codes 14 and 15), all reading and writing a
 * CWaveHeadInfo. ApplyDisplayFormat maps a display-format text to the format and the screen divide
 * counts. DecimalField, Digits2 and Digits3 read numbers out of raw fields and texts. The analog
 * channel work is split into three readers. ReadAnalogVariableGain uses the variable flag and
 * limits that ReadAnalogSettings stores in the channel record, so the settings must be read first.
 */
#include "formats/QjCommon.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "formats/ParserCommon.h"
#include "header/HeaderFields.h"
#include "header/WaveHeadInfo.h"

namespace qjcommon {

void ApplyDisplayFormat(CWaveHeadInfo& r, const CString& t, bool code15) {
    // Reset first, so an unknown text leaves format 0 and every divide count at 1.
    r.m_nDisplayFormat = 0;
    for (DWORD& d : r.m_nScreenDivideNum) d = 1;
    auto is = [&](const char* s) { return t == s; };
    if (is("XY1") || is("XY2") || is("XY4")) {
        r.m_nDisplayFormat = 1;
        // The third character gives the count: "XY4" stores 4 in slot 1.
        r.m_nScreenDivideNum[1] = static_cast<DWORD>(t[2] - '0');
    } else if (is("TY2")) {
        r.m_nScreenDivideNum[0] = 2;
    } else if (is("TY4")) {
        r.m_nScreenDivideNum[0] = 4;
    } else if (code15 && is("TY8")) {
        r.m_nScreenDivideNum[0] = 8;
    } else if (code15 && is("TY16")) {
        r.m_nScreenDivideNum[0] = 16;
    } else if ((code15 && is("TY+XY2")) || (!code15 && is("TY_XY"))) {
        r.m_nScreenDivideNum[0] = 1;
    } else if (!code15 && (is("FFT1") || is("TY_FFT1") || is("RUN"))) {
        // The FFT layouts keep one time screen and put their own count in slot 3: "FFT2" and
        // "TY_FFT2" give 2.
        r.m_nScreenDivideNum[0] = 1;
        r.m_nScreenDivideNum[3] = 1;
    } else if (!code15 && (is("FFT2") || is("TY_FFT2"))) {
        r.m_nScreenDivideNum[0] = 1;
        r.m_nScreenDivideNum[3] = 2;
    } else if (!code15 && (is("FFT4") || is("TY_FFT4"))) {
        r.m_nScreenDivideNum[0] = 1;
        r.m_nScreenDivideNum[3] = 4;
    }
}

double DecimalField(const CWaveHeadInfo& r, const BYTE* block, int field) {
    // Field 41 ends at byte 12 * 42 = 504; other field numbers give 0.
    if (field < 0 || field >= 42) return 0.0;
    // Thirteen bytes, so a field of 12 characters with no NUL of its own still ends in one.
    char buf[13] = {};
    std::memcpy(buf, block + 12 * field, 12);
    // Converted independently of the process locale, as every other header number.
    return r.ParseDecimal(CString(buf));
}

static int Digit(const CString& s, int n) {
    if (n < 0 || n >= s.GetLength()) return 0;
    const char c = s[n];
    // A missing or non-digit character counts as 0: Digits2("0715", 2) gives 15 and "7x" gives 70.
    return std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : 0;
}

int Digits2(const CString& s, int n) { return 10 * Digit(s, n) + Digit(s, n + 1); }

int Digits3(const CString& s, int n) { return 100 * Digit(s, n) + 10 * Digit(s, n + 1) + Digit(s, n + 2); }

void FirstUsedChannels(const CWaveHeadInfo& r, int& first, int& second) {
    // Used channels 3 and 7 give 3 and 7. A single used channel 5 gives 5 and 5; none gives 0 and
    // 0.
    first = second = -1;
    for (int ch = 0; ch < lm::header::kAnalogSlots; ++ch)
        if (r.IsChannelUsed(ch)) {
            if (first < 0) first = ch;
            else if (second < 0) { second = ch; break; }
        }
    if (first < 0) first = 0;
    if (second < 0) second = first;
}

void CountUsedAnalogAndLogic(CWaveHeadInfo& r) {
    r.m_nUsedAnalogCount = 0;
    // Bounded by both the unit's channel count and the slot table; the logic count below is
    // bounded only by the table.
    for (int ch = 0; ch < std::min(r.GetAnalogChannelCount(0), lm::header::kAnalogSlots); ++ch)
        if (r.IsChannelUsed(ch)) ++r.m_nUsedAnalogCount;
    r.m_nUsedLogicCount = 0;
    for (int l = 0; l < lm::header::kLogicSlots; ++l)
        if (r.IsLogicChannelUsed(l, true)) ++r.m_nUsedLogicCount;
    r.m_nUsedAnalogCount2 = r.m_nUsedAnalogCount;
}

void ResetUnitAndLayout(CWaveHeadInfo& r) {
    // The shared defaults zero the pulse count and set option 0 to 1; the two lines after it
    // override both for this family.
    parsercommon::SetUnitBlockDefaults(r, 8388608);
    r.m_Unit.m_nUnitPulseCount = r.m_nPulseCount;
    r.m_Unit.m_bUnitOptions[0] = 0;
    r.m_Unit.m_nVertDivisions = r.m_Unit.m_nVertDivisions2 = 20;
    // Every slot gets the position -1, -1, so no channel is placed yet.
    for (int i = 0; i < lm::header::kAnalogSlots; ++i) parsercommon::SetAnalogPos(r, i, -1, -1);
    for (int i = 0; i < lm::header::kLogicSlots; ++i) parsercommon::SetLogicPos(r, i, -1, -1);
}

void ReadAnalogSettings(CWaveHeadInfo& r, int c, bool used) {
    AnalogChannelRecord& a = r.m_AnalogCh[c];
    a.m_bStored = a.m_bUsed2 = used;
    a.m_bColorSet = r.IsChannelDisplayOn(c);
    a.m_bUsedCopy = used;
    a.m_nGraph = 0;
    a.m_nReserved8[0] = 1;
    a.m_nReserved8[1] = 0;
    const int n = r.GetChannelNumberField(c);
    a.m_nGraphOfDivide[0] = 0;
    // Slot 1 takes the lowest bit and slot 3 the lowest two bits of the number field: 6 gives 0
    // and 2. Slot 2 is left as it was.
    a.m_nGraphOfDivide[1] = static_cast<DWORD>(n & 1);
    a.m_nGraphOfDivide[3] = static_cast<DWORD>(n & 3);
    a.m_bVariable = r.IsVariableOn(c);
    a.m_dVariableUpper = r.GetVariableUpper(c);
    a.m_dVariableLower = r.GetVariableLower(c);
    // Inverted when the sign read is zero or negative.
    a.m_bInverted = r.GetInvertSign(c) <= 0;
    a.m_dRangeValue = r.GetVernierFactor(c);
    a.m_dScalingGain = r.GetScalingValue1FromHeader(c);
    a.m_dScalingOffset = r.GetScalingValue2FromHeader(c);
    a.m_strScalingUnit = r.GetScalingUnitFromHeader(c);
}

void ReadAnalogVariableGain(CWaveHeadInfo& r, int c) {
    AnalogChannelRecord& a = r.m_AnalogCh[c];
    if (a.m_bVariable) {
        r.CalcDisplayGainOffset(0, c, a.m_dVariableUpper, a.m_dVariableLower, a.m_dVarGain, a.m_dVarOffset);
    } else {
        a.m_dVarGain = 1.0;
        a.m_dVarOffset = 0.0;
    }
}

void ReadAnalogResolution(CWaveHeadInfo& r, int c) {
    AnalogChannelRecord& a = r.m_AnalogCh[c];
    a.m_nZeroPositionPercent = static_cast<DWORD>(r.GetZeroPositionPercent(c));
    a.m_dResolution = r.CalcChannelResolution(c);
    a.m_dZeroOffset = r.CalcZeroOffset(c);
    if (r.m_bChStored[c]) {
        a.m_dCountsPerDiv = r.GetCountsPerDiv(c);
        a.m_nBaseCode = static_cast<DWORD>(r.GetChannelBaseCode(c));
    } else {
        // A channel without stored values gets 1600 counts per division here, not the 1 of the
        // block-header families.
        a.m_dCountsPerDiv = 1600.0;
        a.m_nBaseCode = 0;
    }
}

void ReadLogicBits(CWaveHeadInfo& r, int l, bool used) {
    for (int b = 0; b < 4; ++b) {
        LogicBitEntry& e = r.m_LogicCh[l].m_Bits[b];
        e.m_strBitComment = r.GetLogicCommentFromSection(4 * l + b);
        e.m_strBitName = r.GetLogicBitName(0, l, b, 0);
        const bool stored = r.IsLogicBitUsed(4 * l + b);
        e.m_bUsed = stored;
        // A bit is enabled only when it is stored and its channel is used; the display flag alone
        // goes to m_LogicExtra.
        e.m_bEnabled = stored && used;
        r.m_LogicExtra[l].m_nBitColorFlag[b] = r.IsLogicBitDisplayOn(4 * l + b);
        e.m_crColor = r.GetLogicColor(4 * l + b);
    }
}

} // namespace qjcommon
