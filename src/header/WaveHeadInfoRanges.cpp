// Input modes, ranges and value per count: the mode and range texts of a channel, the
// physical value of one range division, the A/D counts per division and the code of zero,
// and the value per count and additive offset that the readers store in each channel.
//
// Table indices and byte offsets that come from the file are checked: an index outside
// its table gives "-" for a text and 1.0 for a number, and a division by a header value
// of 0 gives the neutral result (1.0 for a value per count, 0.0 for an offset) instead of
// an infinity.
#include "header/WaveHeadInfo.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "common/ByteOrder.h"
#include "header/HeaderTextAccess.h"
#include "header/WaveHeadInfoRangeTables.h"

using namespace lm::header;

namespace {

constexpr int kUnitGroupBlocks = 15;
// 15 blocks of 512 bytes make up one unit's group.
constexpr int kUnitGroupSize = kUnitGroupBlocks * kBlockSize; // 7680 bytes per unit of 8 channels
constexpr int kUnitGroups = 32;
constexpr int kCode8Channels = 16;

// a / b, or the fallback when b is 0 or the quotient is not finite.
double Quotient(double a, double b, double fallback) {
    // Example: Quotient(1, 0, 1.0) gives 1.0, and Quotient(1e308, 1e-10, 0.0) gives 0.0 because
    // the quotient overflows.
    if (b == 0.0 || !std::isfinite(b))
        return fallback;
    const double v = a / b;
    return std::isfinite(v) ? v : fallback;
}

double Finite(double v, double fallback) { return std::isfinite(v) ? v : fallback; }

} // namespace

// Byte n of the unit group of the given unit (its 15 "HPV"/"HOV" blocks in file order);
// 0 outside the group or for a unit beyond the table.
BYTE CWaveHeadInfo::UnitGroupByte(int unit, int n) const {
    // Example: unit 2, byte 600 is block 30 + 600/512 = 31, offset 88. Any invalid unit or byte
    // reads as 0.
    if (unit < 0 || unit >= kUnitGroups || n < 0 || n >= kUnitGroupSize)
        return 0;
    return VBlock(kUnitGroupBlocks * unit + n / kBlockSize)[n % kBlockSize];
}

std::int32_t CWaveHeadInfo::UnitGroupBE32(int unit, int n) const {
    std::uint32_t v = 0;
    // Big-endian: the bytes 12 34 56 78 give 0x12345678. Bytes outside the group count as 0.
    for (int k = 0; k < 4; ++k)
        v = (v << 8) | UnitGroupByte(unit, n + k);
    return static_cast<std::int32_t>(v);
}

std::int16_t CWaveHeadInfo::UnitGroupBE16(int unit, int n) const {
    return static_cast<std::int16_t>((UnitGroupByte(unit, n) << 8) | UnitGroupByte(unit, n + 1));
}

// The unit's "HPV" values are present (its first group block was placed).
bool CWaveHeadInfo::IsUnitGroupPresent(int unit) const {
    return unit >= 0 && unit < kUnitGroups && IsVBlockPresent(kUnitGroupBlocks * unit);
}

// Big-endian double at pos of the first "HPV" block when it is present and the double
// lies inside it.
bool CWaveHeadInfo::ReadFirstVBlockDouble(int pos, double& value) const {
    // A double must fit wholly inside one 512-byte block. A non-finite value also gives false,
    // although value has already been overwritten.
    if (!IsVBlockPresent(0) || pos < 0 || pos + 8 > kBlockSize)
        return false;
    value = GetBEDouble(VBlock(0) + pos);
    return std::isfinite(value);
}

bool CWaveHeadInfo::IsCalcOrWaveCalc15(int ch) const {
    return IsCalcChannel(ch) || (m_nDataFormat == 15 && InRange(ch, 256, 271));
}

CString CWaveHeadInfo::GetInputModeName(int ch) const {
    switch (m_nDataFormat) {
    case 2: case 9: case 11: case 13: case 14: case 15:
        if (IsCalcChannel(ch) || (m_nDataFormat == 14 && InRange(ch, 256, 263)) ||
            (m_nDataFormat == 15 && InRange(ch, 256, 271)))
            return "-";
        return FieldTrim(ChBlock(ch), 16);
    case 1: case 10:
        if (IsCalcChannel(ch))
            return "-";
        if (GetUnitType(ch) == 6) {
            static const char* const modes[3] = {"CHARGE", "Pre AMP", "VOLTAGE"};
            // Byte 1120 + ch%8 of the unit's group selects the mode. A byte of 3 or more, or a
            // negative index, gives "-".
            return TableText(modes, UnitGroupByte(ch / 8, 1120 + ch % 8));
        }
        return FieldTrim(ChBlock(ch), 16);
    case 3:
        return FieldTrim(ChBlock(ch), 16);
    default:
        return "-";
    }
}

CString CWaveHeadInfo::GetRangeName(int ch, bool removeBlanks) const {
    // Removes blanks only on request. Formats 1, 10, 3 and 8 never apply it.
    auto blanksOut = [removeBlanks](CString t) {
        if (removeBlanks)
            t.Remove(' ');
        return t;
    };
    switch (m_nDataFormat) {
    case 0: {
        if (ch < 0 || 12 + ch >= kBlockSize)
            return "-";
        // The cast makes bytes of 128 and above negative, so they give "-".
        const auto b = static_cast<signed char>(m_PModelBlock[12 + ch]);
        return TableText(kCode0RangeTable, b);
    }
    case 1: case 10:
        if (GetUnitType(ch) == 9) {
            if (ch < 0)
                return "-";
            // Reads bytes 344 + ch and 348 + ch of unit 0's group for every channel. Kind 0 and
            // kind 7 choose line ranges, and any other kind chooses a current range.
            const auto k = static_cast<signed char>(UnitGroupByte(0, 344 + ch));
            const auto i = static_cast<signed char>(UnitGroupByte(0, 348 + ch));
            if (k == 0)
                return TableText(kLineRangeKind0, i);
            if (k == 7)
                return TableText(kLineRangeKind7, i);
            return TableText(kCurrentRangeTable, i);
        }
        // Checked before the calculation test, so in family 15 with function 2 calculation
        // channels also get the RMS or bracketed range.
        if (m_nModelFamily == 15 && m_nFunction == 2) {
            const CString rms = FieldTrim(ChBlock(ch), 35);
            if (!rms.IsEmpty())
                return rms;
            return "(" + FieldTrim(ChBlock(ch), 4) + ")";
        }
        if (IsCalcChannel(ch))
            return "-";
        return FieldTrim(ChBlock(ch), 4);
    case 2: case 9: case 11: case 13:
        if (IsCalcChannel(ch))
            return "-";
        return blanksOut(Field12Trim(ChBlock(ch), 4));
    case 15:
        if (IsCalcOrWaveCalc15(ch))
            return "-";
        return ReplaceUnitCodes(blanksOut(Field12Trim(ChBlock(ch), 10)));
    case 14:
        if (GetUnitType(ch) == 36 || IsCalcChannel(ch) || InRange(ch, 256, 263) ||
            IsGpsChannel(ch))
            return "-";
        return blanksOut(FieldTrim(ChBlock(ch), 4));
    case 8:
        if (ch < 0 || ch >= kCode8Channels)
            return "-";
        // Each channel record starts at byte 138 + 28·ch and holds 9 bytes of range text.
        return BytesTrim(m_Header2048, kHeader2048Size, 138 + 28 * ch, 9);
    case 3:
        return FieldTrim(ChBlock(ch), 4);
    default:
        return "-";
    }
}

// The value of a range text such as "500mV": its number scaled by the prefix of the unit
// that follows. "m/" (per) and "uE" (microstrain) are units, not prefixes.
double CWaveHeadInfo::ParseRangeValue(const CString& text, bool refuseLowerE) const {
    const CString suffix = TrimString(SplitUnitSuffix(text).c_str());
    double value = text.IsEmpty() ? 0.0 : ParseDecimal(text);
    const int n = suffix.GetLength();
    const char c0 = CharAt(suffix, 0), c1 = CharAt(suffix, 1);
    // Example: "500mV" gives 500 × 0.001 = 0.5 and "5kHz" gives 5000. "2m/s2" and "10uE" are not
    // scaled. A lone "m" or "u" suffix is not scaled either, but a lone "k" is.
    if (c0 == 'm' && n >= 2 && c1 != '/')
        value *= 0.001;
    else if (c0 == 'k')
        value *= 1000.0;
    else if (c0 == 'u' && n >= 2 && c1 != 'E' && !(refuseLowerE && c1 == 'e'))
        value *= 0.000001;
    return value;
}

double CWaveHeadInfo::GetRangePerDiv(int ch) const {
    switch (m_nDataFormat) {
    case 0: {
        if (ch < 0 || 12 + ch >= kBlockSize)
            return 1.0;
        const auto b = static_cast<signed char>(m_PModelBlock[12 + ch]);
        // Indices 0 to 11 give the listed volts, 12 to 17 give 0, and any other index gives 1.0.
        return TableValue(kCode0VoltPerDiv, b, 1.0);
    }
    case 1: case 10: case 2: case 3: case 9: case 11: case 13: case 15: {
        if (m_nModelFamily == 1 && GetInputModeName(ch) == "CLAMP")
            return m_nFunction == 2 && FieldTrim(ChBlock(ch), 39) == "ON" ? 0.02 : 0.05;
        return Finite(ParseRangeValue(FieldTrim(ChBlock(ch), 4), false), 1.0);
    }
    case 8:
        // Format 8 refuses "ue" as a micro prefix, so "ue" ranges are not scaled.
        return Finite(ParseRangeValue(GetRangeName(ch, false), true), 1.0);
    default:
        return 1.0;
    }
}

CString CWaveHeadInfo::GetBitText(int ch) const {
    switch (m_nDataFormat) {
    case 0:
        // An empty field gives the bare text "bit".
        return FieldTrim(ChBlock(ch), 2) + "bit";
    case 1: case 10: case 2: case 9: case 11: case 13: case 15:
        if (IsCalcChannel(ch))
            return "-";
        return FieldTrim(ChBlock(ch), 3) + "bit";
    case 8:
        if (IsCalcChannel(ch))
            return "-";
        // Every format 8 channel shares bytes 91 and 92 of the header.
        return TrimString((CStringAt(m_Header2048, 91, 2, kHeader2048Size) + "bit").c_str());
    default:
        return "-";
    }
}

int CWaveHeadInfo::GetHeaderCountsPerDiv(int ch) const {
    switch (m_nDataFormat) {
    case 0:
        return FieldAtoi(m_HeaderBlock0.data(), 12);
    case 1: case 10:
        return FieldAtoi(m_HeaderBlock0.data(), 14);
    case 8:
        // The text ends where the channel count begins (byte 110).
        return TextAtoi(CStringAt(m_Header2048, 102, 8, kHeader2048Size));
    case 2: case 11: case 13:
        // A missing channel block gives 1 rather than 0, so callers never divide by zero.
        if (!IsChBlockPresent(ch))
            return 1;
        return FieldAtoi(ChBlock(ch), 41);
    case 14:
        if (!IsChBlockPresent(ch) || GetUnitType(ch) == 36 || IsCalcChannel(ch) ||
            IsGpsChannel(ch))
            return 1;
        return FieldAtoi(ChBlock(ch), 41);
    case 15:
        if (IsCalcOrWaveCalc15(ch))
            return 1;
        return FieldAtoi(ChBlock(ch), 41);
    default:
        return 1;
    }
}

double CWaveHeadInfo::GetCountsPerDiv(int ch) const {
    switch (m_nDataFormat) {
    case 2: {
        const int t = GetUnitType(ch);
        if (t == 11) {
            const AnalogChannelRecord& r = AnalogCh(0, ch);
            return r.m_nInputSel == 9 && r.m_nInputTable[9] % 3 != 0 ? 1280.0 : 1600.0;
        }
        if (t == 14)
            return StartsWith(GetInputModeName(ch), "TMP_") ? 1000.0 : 1600.0;
        if (t == 15)
            return GetInputModeName(ch) == "COUNT" ? 2000.0 : 3200.0;
        return 1600.0;
    }
    case 1: case 10: {
        // 64 bits so that the 10/8 scaling below cannot overflow. For example, 1600 becomes 2000.
        std::int64_t c = GetHeaderCountsPerDiv(ch);
        const int t = GetUnitType(ch);
        if (t == 4 && GetInputModeName(ch) == "FREQUENCY" &&
            CharAt(GetRangeName(ch, false), 0) == 'P')
            c = c * 10 / 8;
        if (t == 6) {
            // Range per division over value per count; a zero resolution keeps the header's count.
            const double q = Quotient(GetRangePerDiv(ch), CalcChannelResolution(ch), -1.0);
            if (q >= 0.0 && q < 4294967295.0)
                c = static_cast<std::int64_t>(q + 0.5);
        }
        // The count is passed through a 32-bit unsigned value before it becomes a double.
        return static_cast<double>(static_cast<DWORD>(c));
    }
    case 9:
        return GetSectionCountsPerDiv(ch);
    case 11: case 15:
        // Channels 256 and up have no header count and use 1.0.
        return ch < 256 ? GetHeaderCountsPerDiv(ch) : 1.0;
    case 14:
        if (GetUnitType(ch) == 36 || IsCalcChannel(ch) || IsGpsChannel(ch))
            return 1.0;
        return GetHeaderCountsPerDiv(ch);
    default:
        return GetHeaderCountsPerDiv(ch);
    }
}

int CWaveHeadInfo::GetChannelBaseCode(int ch) const {
    // INT32_MIN, used as the base code of the GPS position channels and of channels 256 to 263.
    constexpr int kTopBit = std::numeric_limits<std::int32_t>::min();
    switch (m_nDataFormat) {
    case 2: {
        const int t = GetUnitType(ch);
        if (t == 14 && StartsWith(GetInputModeName(ch), "TMP_"))
            return 17040;
        if (t == 15)
            return GetInputModeName(ch) == "POWER CYCLE" ? 752 : 32752;
        return 0;
    }
    case 9:
        return static_cast<int>(GetSectionBaseCode(ch));
    case 11:
        if (ch >= 256 || ch < 0)
            return 0;
        // With the unit's values present the base code is the unit's own word.
        if (IsUnitGroupPresent(ch / 8))
            return UnitGroupBE32(ch / 8, 1680 + 4 * (ch % 8));
        return -32768;
    case 13:
        return 8192;
    case 14:
        if (GetUnitType(ch) == 36 || IsCalcChannel(ch))
            return 0;
        if (IsGpsChannel(ch)) {
            if (InRange(ch, 240, 242))
                return kTopBit;
            return ch == 251 ? 131072 : 0;
        }
        if (InRange(ch, 256, 263))
            return kTopBit;
        return 32768;
    case 15: {
        if (ch >= 256)
            return 0;
        const CString field = FieldTrim(ChBlock(ch), 12);
        // A non-empty field 12 overrides every default that follows.
        if (!field.IsEmpty())
            return TextAtoi(field);
        const int t = GetUnitType(ch);
        if (t == 26)
            return 25559;
        if (t == 29)
            return 0;
        const int bits = TextAtoi(GetBitText(ch));
        if (bits == 16)
            return 32768;
        // 24 bits give 1 << 23 = 8388608, and 16 bits give 32768. Any other bit count gives 2048.
        if (bits == 24)
            return 1 << 23;
        return 2048;
    }
    default:
        return 0;
    }
}

double CWaveHeadInfo::GetSectionResolution(int ch) const {
    if (m_nDataFormat != 9 || !IsCalcChannel(ch))
        return 0.0;
    // A zero or non-finite scale A makes the ratio 0, so the result becomes -32768.
    const double ratio = Quotient(GetSectionScaleB(ch), GetSectionScaleA(ch), 0.0);
    return -ratio - 32768.0;
}

double CWaveHeadInfo::GetVernierFactor(int ch) const {
    auto fromPercentField = [this](int c) {
        const CString t = FieldTrim(ChBlock(c), 28);
        if (t.IsEmpty())
            return 1.0;
        // The field is a percentage: "98.5" gives 0.985. An empty, zero or non-finite value gives
        // 1.0.
        const double v = ParseDecimal(t) / 100.0;
        return v == 0.0 || !std::isfinite(v) ? 1.0 : v;
    };
    switch (m_nDataFormat) {
    case 1: case 10: case 9:
        return IsCalcChannel(ch) ? 1.0 : fromPercentField(ch);
    case 2: case 11: {
        if (IsCalcChannel(ch))
            return 1.0;
        const double v = AnalogCh(0, ch).m_dRangeValue;
        return v == 0.0 || !std::isfinite(v) ? 1.0 : v;
    }
    case 14: {
        const CString t = FieldTrim(ChBlock2(ch), 12);
        if (t.IsEmpty())
            return 1.0;
        // Field 12 counts thousandths away from 1: "-5" gives 0.995.
        const double v = (ParseDecimal(t) + 1000.0) / 1000.0;
        return v == 0.0 || !std::isfinite(v) ? 1.0 : v;
    }
    case 15:
        return IsCalcOrWaveCalc15(ch) ? 1.0 : fromPercentField(ch);
    default:
        return 1.0;
    }
}

// Code 1/10 charge unit: the class of the sensor sensitivity s (pC per unit).
static bool ChargeRangeClass(double s, double& f) {
    // Closed bands. A value between two bands, such as 0.255, or outside every band gives false.
    struct Band {
        double lo, hi, f;
    };
    static const Band bands[] = {{0.1, 0.25, 0.25}, {0.26, 0.5, 0.5},  {0.51, 1.0, 1.0},
                                 {1.01, 2.5, 2.5},  {2.51, 5.0, 5.0}, {5.01, 10.0, 10.0}};
    for (const Band& b : bands)
        if (s >= b.lo && s <= b.hi) {
            f = b.f;
            return true;
        }
    return false;
}

double CWaveHeadInfo::CalcChannelResolution(int ch) const {
    switch (m_nDataFormat) {
    case 0:
        return Quotient(GetValuePerDiv(0, ch), GetRangeDivisor(0, ch), 1.0);
    case 3: case 5:
        // A zero divisor makes the fallback 10, so the result is 1.0 after the division by 10.
        return Quotient(GetValuePerDiv(0, ch), GetRangeDivisor(0, ch), 10.0) / 10.0;
    case 8:
        if (IsCalcChannel(ch))
            return CalcChannelResolutionEx(ch);
        return Quotient(GetRangePerDiv(ch), GetHeaderCountsPerDiv(ch), 1.0);
    case 2: case 9: case 11:
        if (IsCalcChannel(ch))
            return CalcChannelResolutionEx(ch);
        return Finite(CalcChannelResolutionEx(ch) * GetVernierFactor(ch), 1.0);
    case 14:
        return Finite(CalcChannelResolutionEx(ch) * GetVernierFactor(ch), 1.0);
    case 15:
        if (IsCalcOrWaveCalc15(ch))
            return 1.0;
        return Finite(CalcChannelResolutionEx(ch) * GetVernierFactor(ch), 1.0);
    case 13: {
        double v = 0.0;
        // The double at 322 + 8·ch fits in block 0 only for channels 0 to 23. Higher channels fall
        // back.
        if (ch >= 0 && ReadFirstVBlockDouble(322 + 8 * ch, v))
            return v;
        return CalcChannelResolutionEx(ch);
    }
    case 1: case 10:
        break;
    default:
        return 1.0;
    }

    // Codes 1 and 10.
    if (IsCalcChannel(ch))
        return CalcChannelResolutionEx(ch);
    const double v = GetVernierFactor(ch);
    // A resolution text for the channel takes precedence over the range-based computation.
    if (!GetChannelResolutionText(ch).IsEmpty())
        return Finite(CalcChannelResolutionEx(ch) * v, 1.0);
    const double r = GetRangePerDiv(ch);
    const double d = GetRangeDivisor(0, ch);
    const int t = GetUnitType(ch);
    const int unit = ch / 8, k = ch % 8;
    if (t == 4) {
        const CString mode = GetInputModeName(ch);
        if (mode == "DUTY")
            return v * 100.0 / 1600.0;
        if (mode == "FREQUENCY" && CharAt(GetRangeName(ch, false), 0) == 'P')
            return v * 0.01;
        if (mode == "CURRENT") {
            const int low = UnitGroupByte(unit, 1072 + k) & 3;
            // The factor is 1.25 only when byte 1056 + k is 6 and the two low bits of byte 1072 +
            // k are 1 or 2.
            const double f = UnitGroupByte(unit, 1056 + k) == 6 && (low == 1 || low == 2) ? 1.25 : 1.0;
            return Quotient(f * r * v, d, 1.0);
        }
        return Quotient(r * v, d, 1.0);
    }
    if (t == 6) {
        // Byte value 2 is "VOLTAGE" in the mode table, which takes the plain path.
        if (UnitGroupByte(unit, 1120 + k) == 2)
            return Quotient(r * v, d, 1.0);
        // Sensitivity is in thousandths: 500 gives 0.5, in band 0.5, so the factors cancel. For
        // 0.3 the factor is 0.5/0.3.
        double s = UnitGroupBE16(unit, 1128 + 2 * k) / 1000.0;
        double f = 1.0;
        if (!ChargeRangeClass(s, f)) {
            // An unmatched sensitivity, including 0, is treated as 1 with factor 1, which avoids a
            // division by zero.
            s = 1.0;
            f = 1.0;
        }
        return Quotient(f * r * v / s, d, 1.0);
    }
    return Quotient(r * v, d, 1.0);
}

double CWaveHeadInfo::CalcZeroOffset(int ch) const {
    switch (m_nDataFormat) {
    case 2:
        return Finite(CalcChannelOffsetEx(ch), 0.0);
    case 9: case 11: case 14: case 15:
        return Finite(CalcChannelOffsetEx(ch) * GetVernierFactor(ch), 0.0);
    case 13: {
        double v = 0.0;
        // Offsets start at 354 and fit block 0 only for channels 0 to 19.
        if (ch >= 0 && ReadFirstVBlockDouble(354 + 8 * ch, v))
            return v;
        return Finite(CalcChannelOffsetEx(ch), 0.0);
    }
    case 1: case 10: {
        if (IsCalcChannel(ch) || !GetChannelOffsetText(ch).IsEmpty())
            return Finite(CalcChannelOffsetEx(ch), 0.0);
        const CString range = GetRangeName(ch, false);
        if (GetUnitType(ch) == 4 && GetInputModeName(ch) == "FREQUENCY" && CharAt(range, 0) == 'P')
            return CharAt(range, 1) == '5' ? 50.0 : 60.0;
        return 0.0;
    }
    case 8:
        return IsCalcChannel(ch) ? Finite(CalcChannelOffsetEx(ch), 0.0) : 0.0;
    default:
        return 0.0;
    }
}

int CWaveHeadInfo::GetCode8CountBase(int ch) const {
    if (m_nDataFormat != 8)
        return 0;
    if (IsCalcChannel(ch))
        return 2048;
    const CString unit = GetUnitModelText(ch);
    // These two unit models count from 727. Every other model and every calculation channel counts
    // from 2048.
    return unit == "6221" || unit == "6136" ? 727 : 2048;
}

int CWaveHeadInfo::GetPulseCountsPerDiv(int ch) const {
    if (m_nDataFormat != 14)
        return 1;
    // Only format 14 reads field 41 of the pulse block. Every other format gives 1.
    return FieldAtoi(PulseBlock(ch), 41);
}
