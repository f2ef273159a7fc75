// Raw-to-physical scaling: resolution and zero offset, polarity, the user's scaling (gain
// and offset, or two points), the value of a division and the display gain and position.
//
// Every division here guards its divisor: a header or a user entry of 0 gives the neutral
// result (gain 1.0, offset 0.0), so no infinity or NaN reaches a caller.
#include "header/WaveHeadInfo.h"

#include <cmath>

#include "common/ByteOrder.h"
#include "common/RawFields.h"
#include "header/HeaderFields.h"

using namespace lm::header;

namespace {
// Sink records handed out by AnalogChW and PulseChW when the unit or channel is out of range. Each
// bad call resets the sink to a default record first, so a value written through one bad address
// is gone by the next bad access.
AnalogChannelRecord g_sinkAnalog;
PulseChannelRecord g_sinkPulse;

// Mean of Y - gain * X over the two points; 0.0 when the points share their X.
double TwoPointOffset(double x1, double x2, double y1, double y2) {
    // A zero, infinite or NaN X span gives the neutral offset. Example: points (0,10) and (10,30)
    // give dx 10.
    const double dx = x2 - x1;
    if (dx == 0.0 || !std::isfinite(dx))
        return 0.0;
    // This is the average of y1 - g*x1 and y2 - g*x2, with g the slope, folded into one
    // expression. Example: (40 - 20*10/10) / 2 = 10, which matches 10 - 2*0 and 30 - 2*10. An
    // overflow to a non-finite value also yields 0.0.
    const double v = (y1 + y2 - (y2 - y1) * (x1 + x2) / dx) / 2.0;
    return std::isfinite(v) ? v : 0.0;
}
// The slope of the two points, or the neutral gain 1.0 when the X span is zero or not finite.
// Example: (0,10) and (10,30) give 20/10 = 2.
double TwoPointGain(double x1, double x2, double y1, double y2) {
    const double dx = x2 - x1;
    if (dx == 0.0 || !std::isfinite(dx))
        return 1.0;
    const double g = (y2 - y1) / dx;
    return std::isfinite(g) ? g : 1.0;
}
// A finite quotient, or the fallback.
double SafeDiv(double a, double b, double fallback) {
    // A NaN divisor passes the zero test but makes the quotient NaN, so it also ends in the
    // fallback. Each caller passes the neutral value for its result (1.0 for a gain, 0.0 for an
    // offset).
    if (b == 0.0)
        return fallback;
    const double v = a / b;
    return std::isfinite(v) ? v : fallback;
}
} // namespace

// Only unit 0 owns channel slots. Any other unit, or a channel outside 0..kAnalogSlots-1, gets the
// shared sink, so a setter with a bad address stores nothing that a getter can read back.
AnalogChannelRecord& CWaveHeadInfo::AnalogChW(int unit, int ch) {
    if (unit == 0 && ch >= 0 && ch < kAnalogSlots)
        return m_AnalogCh[ch];
    g_sinkAnalog = AnalogChannelRecord{}; // writes to a bad address go nowhere
    return g_sinkAnalog;
}

PulseChannelRecord& CWaveHeadInfo::PulseChW(int unit, int ch) {
    if (unit == 0 && ch >= 0 && ch < kPulseSlots)
        return m_PulseCh[ch];
    g_sinkPulse = PulseChannelRecord{};
    return g_sinkPulse;
}

// Getters read through AnalogCh or PulseCh; setters write through the W variants, so they stay
// inside m_AnalogCh and m_PulseCh.
double CWaveHeadInfo::GetResolution(int unit, int ch) const { return AnalogCh(unit, ch).m_dResolution; }
double CWaveHeadInfo::GetZeroOffset(int unit, int ch) const { return AnalogCh(unit, ch).m_dZeroOffset; }
bool CWaveHeadInfo::IsInverted(int unit, int ch) const { return AnalogCh(unit, ch).m_bInverted != 0; }
// Any nonzero inverted flag counts as inverted.
double CWaveHeadInfo::GetPolaritySign(int unit, int ch) const { return IsInverted(unit, ch) ? -1.0 : 1.0; }
DWORD CWaveHeadInfo::GetScalingMode(int unit, int ch) const { return AnalogCh(unit, ch).m_nScalingMode; }
void CWaveHeadInfo::SetScalingMode(int unit, int ch, DWORD mode) { AnalogChW(unit, ch).m_nScalingMode = mode; }
DWORD CWaveHeadInfo::GetPulseScalingMode(int unit, int ch) const { return PulseCh(unit, ch).m_nScalingMode; }
void CWaveHeadInfo::SetPulseScalingMode(int unit, int ch, DWORD mode) { PulseChW(unit, ch).m_nScalingMode = mode; }
// The stored gain and offset and the two points are kept side by side. Which pair counts is
// decided when GetScalingGain and GetScalingOffset read them, so setting one pair leaves the other
// untouched.
void CWaveHeadInfo::SetScalingGain(int unit, int ch, double v) { AnalogChW(unit, ch).m_dScalingGain = v; }
void CWaveHeadInfo::SetScalingOffset(int unit, int ch, double v) { AnalogChW(unit, ch).m_dScalingOffset = v; }
void CWaveHeadInfo::SetScalingX1(int unit, int ch, double v) { AnalogChW(unit, ch).m_dScalingX1 = v; }
void CWaveHeadInfo::SetScalingX2(int unit, int ch, double v) { AnalogChW(unit, ch).m_dScalingX2 = v; }
void CWaveHeadInfo::SetScalingY1(int unit, int ch, double v) { AnalogChW(unit, ch).m_dScalingY1 = v; }
void CWaveHeadInfo::SetScalingY2(int unit, int ch, double v) { AnalogChW(unit, ch).m_dScalingY2 = v; }
double CWaveHeadInfo::GetScalingX1(int unit, int ch) const { return AnalogCh(unit, ch).m_dScalingX1; }
double CWaveHeadInfo::GetScalingX2(int unit, int ch) const { return AnalogCh(unit, ch).m_dScalingX2; }
double CWaveHeadInfo::GetScalingY1(int unit, int ch) const { return AnalogCh(unit, ch).m_dScalingY1; }
double CWaveHeadInfo::GetScalingY2(int unit, int ch) const { return AnalogCh(unit, ch).m_dScalingY2; }
void CWaveHeadInfo::SetPulseScalingGain(int unit, int ch, double v) { PulseChW(unit, ch).m_dScalingGain = v; }
void CWaveHeadInfo::SetPulseScalingOffset(int unit, int ch, double v) { PulseChW(unit, ch).m_dScalingOffset = v; }
void CWaveHeadInfo::SetPulseScalingX1(int unit, int ch, double v) { PulseChW(unit, ch).m_dScalingX1 = v; }
void CWaveHeadInfo::SetPulseScalingX2(int unit, int ch, double v) { PulseChW(unit, ch).m_dScalingX2 = v; }
void CWaveHeadInfo::SetPulseScalingY1(int unit, int ch, double v) { PulseChW(unit, ch).m_dScalingY1 = v; }
void CWaveHeadInfo::SetPulseScalingY2(int unit, int ch, double v) { PulseChW(unit, ch).m_dScalingY2 = v; }
double CWaveHeadInfo::GetPulseScalingX1(int unit, int ch) const { return PulseCh(unit, ch).m_dScalingX1; }
double CWaveHeadInfo::GetPulseScalingX2(int unit, int ch) const { return PulseCh(unit, ch).m_dScalingX2; }
double CWaveHeadInfo::GetPulseScalingY1(int unit, int ch) const { return PulseCh(unit, ch).m_dScalingY1; }
double CWaveHeadInfo::GetPulseScalingY2(int unit, int ch) const { return PulseCh(unit, ch).m_dScalingY2; }

// Scaling mode 0 means no user scaling: the result is 1.0 whatever is stored. Otherwise the
// header-wide m_bTwoPointScaling picks the slope of the points over the stored gain. The stored
// gain is returned as is, even 0.
double CWaveHeadInfo::GetScalingGain(int unit, int ch) const {
    const AnalogChannelRecord& r = AnalogCh(unit, ch);
    if (r.m_nScalingMode == 0)
        return 1.0;
    if (m_bTwoPointScaling)
        return TwoPointGain(r.m_dScalingX1, r.m_dScalingX2, r.m_dScalingY1, r.m_dScalingY2);
    return r.m_dScalingGain;
}

// Mirrors GetScalingGain: mode 0 gives 0.0. Otherwise the header-wide flag chooses between the
// stored offset and the two-point offset.
double CWaveHeadInfo::GetScalingOffset(int unit, int ch) const {
    const AnalogChannelRecord& r = AnalogCh(unit, ch);
    if (r.m_nScalingMode == 0)
        return 0.0;
    if (!m_bTwoPointScaling)
        return r.m_dScalingOffset;
    return TwoPointOffset(r.m_dScalingX1, r.m_dScalingX2, r.m_dScalingY1, r.m_dScalingY2);
}

// The two-point choice is per channel: a nonzero pulse mode reads m_bTwoPoint1, mode 0 reads
// m_bTwoPoint0.
double CWaveHeadInfo::GetPulseScalingGain(int unit, int ch) const {
    const PulseChannelRecord& r = PulseCh(unit, ch);
    if (r.m_nScalingMode == 0)
        return 1.0;
    const DWORD twoPoint = r.m_nPulseMode != 0 ? r.m_bTwoPoint1 : r.m_bTwoPoint0;
    if (twoPoint)
        return TwoPointGain(r.m_dScalingX1, r.m_dScalingX2, r.m_dScalingY1, r.m_dScalingY2);
    return r.m_dScalingGain;
}

// Unlike GetPulseScalingGain, this chooses between the stored and the two-point offset by the
// header-wide m_bTwoPointScaling flag.
double CWaveHeadInfo::GetPulseScalingOffset(int unit, int ch) const {
    const PulseChannelRecord& r = PulseCh(unit, ch);
    if (r.m_nScalingMode == 0)
        return 0.0;
    if (!m_bTwoPointScaling)
        return r.m_dScalingOffset;
    return TwoPointOffset(r.m_dScalingX1, r.m_dScalingX2, r.m_dScalingY1, r.m_dScalingY2);
}

// Resolution and zero offset apply first, then polarity, then user gain, then user offset, so the
// user offset is never inverted. Example: resolution 0.01, zero offset 0.5, raw 100 give 1.5;
// inverted this is -1.5; gain 2 and offset 1 then give -2.0.
double CWaveHeadInfo::ToPhysical(int unit, int ch, double raw) const {
    const AnalogChannelRecord& r = AnalogCh(unit, ch);
    return (r.m_dResolution * raw + r.m_dZeroOffset) * GetPolaritySign(unit, ch) *
               GetScalingGain(unit, ch) +
           GetScalingOffset(unit, ch);
}

// The result is never zero, so callers may divide by it. Codes 3 and 5 choose by pulse mode: 0
// gives 5000, 1 gives 500, any other mode gives 1.
double CWaveHeadInfo::GetPulseDivisor(int unit, int ch) const {
    const PulseChannelRecord& r = PulseCh(unit, ch);
    switch (m_nDataFormat) {
    case 3: case 5:
        return r.m_nPulseMode == 0 ? 5000.0 : (r.m_nPulseMode == 1 ? 500.0 : 1.0);
    case 14: {
        // A divisor field of 0 (or garbage) divides by 1.
        const int d = FieldAtoi(PulseBlock(ch), 41);
        return d != 0 ? d : 1.0;
    }
    default:
        return 1.0;
    }
}

// Code 3, mode 0 looks up the table by the first range index, and an index of 6 or more gives 0.0.
// Mode 1 gives 5000 divided by pulses per revolution (100 pulses give 50), or 0.0 for a count of
// 0. Code 14 gives integer field 41 of the pulse block times the value per count. Every other code
// or mode gives 0.0.
double CWaveHeadInfo::GetPulseBaseResolution(int unit, int ch) const {
    const PulseChannelRecord& r = PulseCh(unit, ch);
    if (m_nDataFormat == 3) {
        static constexpr double kBase[6] = {50000, 500000, 5000000, 100000000, 2500000000.0, 5000};
        if (r.m_nPulseMode == 0)
            return r.m_nPulseRangeIndex[0] < 6 ? kBase[r.m_nPulseRangeIndex[0]] : 0.0;
        if (r.m_nPulseMode == 1)
            return r.m_nPulsesPerRev ? 5000.0 / r.m_nPulsesPerRev : 0.0;
        return 0.0;
    }
    if (m_nDataFormat == 14)
        return FieldAtoi(PulseBlock(ch), 41) * GetPulseValuePerCount(ch);
    return 0.0;
}

// For code 3, mode 0, range index 1, the result is 500000/5000 = 100. For code 14, field 41
// cancels against GetPulseDivisor, leaving the value per count; a field of 0 makes the base 0, so
// the result is 0.0.
double CWaveHeadInfo::GetPulseResolution(int unit, int ch) const {
    return SafeDiv(GetPulseBaseResolution(unit, ch), GetPulseDivisor(unit, ch), 0.0);
}

// Integer fields are returned as read, with 0 included. Code 2 without a channel block gives 1.
// Code 14 gives 1 for unit type 36, channels 240 to 255, calculation channels, or a missing block.
int CWaveHeadInfo::GetRangeDivisor(int unit, int ch) const {
    const BYTE* b0 = m_HeaderBlock0.data();
    switch (m_nDataFormat) {
    case 0: return FieldAtoi(b0, 12);
    case 1: case 13: return FieldAtoi(b0, 14);
    case 2: return IsChBlockPresent(ch) ? FieldAtoi(ChBlock(ch), 41) : 1;
    case 3: case 5: {
        const AnalogChannelRecord& r = AnalogCh(unit, ch);
        switch (r.m_nInputType) {
        case 0: case 4: return 2000;
        case 1: case 2: {
            // An index beyond the three table entries keeps the first.
            static constexpr int kDiv[3] = {1000, 500, 400};
            // The table index is the input-table entry at the position of the input type itself.
            // Example: type 2 with m_nInputTable[2] = 1 gives 500.
            const DWORD i = r.m_nInputTable[r.m_nInputType];
            return kDiv[i < 3 ? i : 0];
        }
        case 3: return 100;
        default: return 1;
        }
    }
    case 14:
        if (IsChBlockPresent(ch) && GetUnitType(ch) != 36 && !(ch >= 240 && ch <= 255) && !IsCalcChannel(ch))
            return FieldAtoi(ChBlock(ch), 41);
        return 1;
    default:
        return 1;
    }
}

// A frequency is produced only for code 2, unit type 15, input mode "POWER CYCLE", and range
// "P50Hz" or "P60Hz". Every other case gives 0.0, which leaves CalcDisplayGainOffset's centring
// unchanged.
double CWaveHeadInfo::GetPowerCycleFrequency(int unit, int ch) const {
    if (m_nDataFormat != 2 || GetUnitType(ch) != 15 || GetInputModeName(ch) != "POWER CYCLE")
        return 0.0;
    const CString range = GetRangeName(ch, false);
    if (range == "P50Hz")
        return 50.0;
    if (range == "P60Hz")
        return 60.0;
    return 0.0;
}

// Most branches multiply CalcChannelResolutionEx by the counts per division. Codes 1 and 10 use it
// only when the channel has resolution text, and otherwise use CalcChannelResolution. Code 8 uses
// the range per division directly for non-calculation channels. Unknown codes give 1.0.
double CWaveHeadInfo::GetValuePerDiv(int unit, int ch) const {
    auto pc = [&] { return CalcChannelResolutionEx(ch) * GetCountsPerDiv(ch); };
    switch (m_nDataFormat) {
    case 1: case 10:
        if (!GetChannelResolutionText(ch).IsEmpty())
            return pc();
        return CalcChannelResolution(ch) * GetCountsPerDiv(ch);
    case 2: case 9: case 14:
        return pc();
    case 11:
        if (ch >= 256) {
            const AnalogChannelRecord& r = AnalogCh(unit, ch);
            // Code 11 channels from 256 divide their variable span by m_nVertDivisions2. Example:
            // upper 10, lower -10, 10 divisions give 2.0; 0 divisions give 1.0.
            return SafeDiv(r.m_dVariableUpper - r.m_dVariableLower, m_Unit.m_nVertDivisions2, 1.0);
        }
        return pc();
    case 15:
        if (IsCalcChannel(ch) || (ch >= 256 && ch <= 271))
            return 1.0;
        return pc();
    case 8:
        return IsCalcChannel(ch) ? pc() : GetRangePerDiv(ch);
    case 13:
        // The first value block holds one f64 per channel from byte 322; channels whose
        // value would lie past the block use the channel's own resolution.
        if (m_bVBlock[0] && ch >= 0 && 322 + 8 * ch + 8 <= kBlockSize)
            return GetBEDouble(m_VBlock[0].data() + 322 + 8 * ch) * GetCountsPerDiv(ch);
        return pc();
    default:
        return 1.0;
    }
}

// There are 24 divisions only with m_bDivision24, and then only for model family 3, or for code 11
// with one of the two listed model numbers. Everything else takes m_Unit.m_nVertDivisions.
DWORD CWaveHeadInfo::GetAxisDivNum() const {
    if (m_bDivision24 && m_nModelFamily == 3)
        return 24;
    if (m_nDataFormat == 11) {
        const CString model = GetModelNumber();
        if (m_bDivision24 && (model == "5541" || model == "QJ5541"))
            return 24;
    }
    return m_Unit.m_nVertDivisions;
}

// Scaled limits are mapped back through the stored gain and offset (not the two-point values) only
// when scaling is on and that gain is nonzero. Then gain = divisions * valuePerDiv / span and
// position = -(upper + lower - 2f) / span. Example: 10 divisions, d 1, limits 10 and 0 give gain
// 1, position -1. Equal limits give gain 1, position 0.
void CWaveHeadInfo::CalcDisplayGainOffset(int unit, int ch, double upper, double lower, double& gain,
                                          double& position) const {
    const AnalogChannelRecord& r = AnalogCh(unit, ch);
    if (r.m_nScalingMode != 0 && r.m_dScalingGain != 0.0) {
        upper = (upper - r.m_dScalingOffset) / r.m_dScalingGain;
        lower = (lower - r.m_dScalingOffset) / r.m_dScalingGain;
    }
    double d = GetValuePerDiv(unit, ch);
    const double f = GetPowerCycleFrequency(unit, ch);
    // For input type 7 with selection 2 in codes 11 and 15, both limits shift by the base code
    // over 100, using integer division (32768 gives 327). The value per division becomes 1.
    if ((m_nDataFormat == 11 || m_nDataFormat == 15) && r.m_nInputType == 7 && r.m_nInputSel == 2) {
        const int k = GetChannelBaseCode(ch) / 100;
        upper -= k;
        lower -= k;
        d = 1.0;
    }
    const double span = upper - lower;
    const double g = SafeDiv(m_Unit.m_nVertDivisions * d, span, 1.0);
    const double p = SafeDiv(-(upper + lower - 2.0 * f), span, 0.0);
    gain = g;
    position = p;
}

// Same as CalcDisplayGainOffset, but the base resolution serves as the value per division and
// there is no frequency term. A zero span gives gain 1.0 and position 0.0.
void CWaveHeadInfo::CalcPulseDisplayGainOffset(int unit, int ch, double upper, double lower,
                                               double& gain, double& position) const {
    const PulseChannelRecord& r = PulseCh(unit, ch);
    if (r.m_nScalingMode != 0 && r.m_dScalingGain != 0.0) {
        upper = (upper - r.m_dScalingOffset) / r.m_dScalingGain;
        lower = (lower - r.m_dScalingOffset) / r.m_dScalingGain;
    }
    const double d = GetPulseBaseResolution(unit, ch);
    const double span = upper - lower;
    gain = SafeDiv(m_Unit.m_nVertDivisions * d, span, 1.0);
    position = SafeDiv(-(upper + lower), span, 0.0);
}

// Field 33 of the channel block holds the resolution text. The offset text is field 35 for codes
// 14 and 15 and field 34 otherwise; pulse blocks use 35 only for code 14.
CString CWaveHeadInfo::GetChannelResolutionText(int ch) const { return TrimString(CStringFromField(ChBlock(ch), 33)); }

CString CWaveHeadInfo::GetChannelOffsetText(int ch) const {
    const int field = (m_nDataFormat == 14 || m_nDataFormat == 15) ? 35 : 34;
    return TrimString(CStringFromField(ChBlock(ch), field));
}

CString CWaveHeadInfo::GetPulseResolutionText(int ch) const { return TrimString(CStringFromField(PulseBlock(ch), 33)); }

CString CWaveHeadInfo::GetPulseOffsetText(int ch) const {
    return TrimString(CStringFromField(PulseBlock(ch), m_nDataFormat == 14 ? 35 : 34));
}

namespace {
// GPS channels whose offset is fixed (251 has its own); 246 to 248 only fix their value
// per count and keep the offset of their second block.
bool IsGps14FixedOffset(int ch) { return ch >= 249 && ch <= 252; }

// Code 11: each unit of eight channels owns a row of 15 value blocks; the fourth holds
// every channel's value per count and zero offset (singles), which the parser keeps in
// the channel record. Calculation channels have none.
bool HasCode11RowResolution(const CWaveHeadInfo& h, int ch) {
    // Example: channel 17 belongs to unit row 2, so it needs value block 15*2 + 3 = 33.
    return ch >= 0 && ch < 256 && h.IsVBlockPresent(15 * (ch / 8) + 3);
}
} // namespace

// Empty resolution text falls back to the given value; otherwise ParseDecimal reads it. Code 2,
// unit type 11, selection 9 divides the range per division by 1280 when m_nInputTable[9] % 3 is
// nonzero, else by 1600. Example: an entry of 3 gives 1600.
double CWaveHeadInfo::CalcChannelResolutionEx(int ch) const {
    auto textValue = [&](double fallback) {
        const CString t = GetChannelResolutionText(ch);
        return t.IsEmpty() ? fallback : ParseDecimal(t);
    };
    switch (m_nDataFormat) {
    case 0:
        return 1.0;
    case 1: case 3: case 10: case 13:
        return textValue(1.0);
    case 2: {
        const AnalogChannelRecord& r = AnalogCh(0, ch);
        if (GetUnitType(ch) == 11 && r.m_nInputSel == 9)
            return GetRangePerDiv(ch) / ((r.m_nInputTable[9] % 3) > 0 ? 1280.0 : 1600.0);
        return textValue(1.0);
    }
    case 8: {
        // Channel 1 reads the big-endian float at bytes 1592 to 1595. That value times 0.05 is
        // divided by the header counts per division, and a zero count gives 1.0.
        if (ch < 0 || 1584 + 8 * ch + 4 > kHeader2048Size)
            return 1.0;
        const double counts = GetHeaderCountsPerDiv(ch);
        return SafeDiv(GetBEFloat(m_Header2048 + 1584 + 8 * ch) * 0.05, counts, 1.0);
    }
    case 9:
        return GetSectionScaleA(ch);
    case 11: {
        // The value per count of the unit row's fourth value block, as the parser read it;
        // a damaged single (not finite) counts as none.
        if (!HasCode11RowResolution(*this, ch) || !std::isfinite(AnalogCh(0, ch).m_dResolutionEx))
            return 1.0;
        // The stored value per count is scaled by the probe ratio.
        return AnalogCh(0, ch).m_dResolutionEx * GetProbeRatio(ch);
    }
    // GPS channels 246 to 252 have fixed values. A missing second block gives 0.0 here rather than
    // 1.0.
    case 14: {
        if (GetUnitType(ch) == 36 || IsCalcChannel(ch))
            return 1.0;
        if (ch == 246 || ch == 247 || ch == 248 || ch == 251)
            return 0.1;
        if (ch == 249 || ch == 250 || ch == 252)
            return 1.0;
        if (!IsChBlock2Present(ch))
            return 0.0;
        // The hex-coded double at field 169 is taken without the probe ratio for channels 240 to
        // 245 and 253 to 255.
        const double v = HexDoubleAt(ChBlock2(ch), 169);
        const bool plainGps = (ch >= 240 && ch <= 245) || (ch >= 253 && ch <= 255);
        return plainGps ? v : v * GetProbeRatio(ch);
    }
    case 15: {
        if (ch >= 256)
            return 1.0;
        if (IsChBlock2Present(ch))
            return GetProbeRatio(ch) * GetLEDouble(ChBlock2(ch) + 216);
        // Without a second block, the text value is divided by header scaling value 1 when scaling
        // is on. A zero or unusable divisor keeps the text value.
        double v = textValue(1.0);
        if (IsScalingOnFromHeader(ch))
            v = SafeDiv(v, GetScalingValue1FromHeader(ch), v);
        return v;
    }
    default:
        return 1.0;
    }
}

// Mirrors CalcChannelResolutionEx with 0.0 as the neutral offset. Code 8 reads the float 4 bytes
// after the resolution float, without the 0.05 factor. Code 11 reads m_dPulseResolutionEx, and a
// non-finite value becomes 0.0.
double CWaveHeadInfo::CalcChannelOffsetEx(int ch) const {
    auto textValue = [&] {
        const CString t = GetChannelOffsetText(ch);
        return t.IsEmpty() ? 0.0 : ParseDecimal(t);
    };
    switch (m_nDataFormat) {
    case 0:
        return 0.0;
    case 1: case 2: case 10: case 13:
        return textValue();
    case 3:
        return textValue();
    case 8:
        if (ch < 0 || 1588 + 8 * ch + 4 > kHeader2048Size)
            return 0.0;
        return GetBEFloat(m_Header2048 + 1588 + 8 * ch);
    case 9:
        return GetSectionScaleB(ch);
    case 11: {
        const double v = HasCode11RowResolution(*this, ch) ? AnalogCh(0, ch).m_dPulseResolutionEx : 0.0;
        return std::isfinite(v) ? v : 0.0;
    }
    case 14:
        if (GetUnitType(ch) == 36 || IsCalcChannel(ch))
            return 0.0;
        if (ch == 251)
            return -13107.2;
        if (IsGps14FixedOffset(ch))
            return 0.0;
        if (!IsChBlock2Present(ch))
            return 0.0;
        // Field 193 of the second block is the hex-coded offset, the partner of the resolution at
        // field 169.
        return HexDoubleAt(ChBlock2(ch), 193);
    case 15: {
        if (ch >= 256)
            return 0.0;
        if (IsChBlock2Present(ch))
            return GetLEDouble(ChBlock2(ch) + 228);
        // With scaling on this is (text - value2) / value1. Example: text 5, value2 1, value1 2
        // give 2. A zero value1 keeps 5.
        double v = textValue();
        if (IsScalingOnFromHeader(ch))
            v = SafeDiv(v - GetScalingValue2FromHeader(ch), GetScalingValue1FromHeader(ch), v);
        return v;
    }
    default:
        return 0.0;
    }
}

// Only code 14 has a pulse value per count; GetPulseBaseResolution multiplies field 41 by it. The
// second pulse block wins over the resolution text, and empty text gives 1.0.
double CWaveHeadInfo::GetPulseValuePerCount(int ch) const {
    if (m_nDataFormat != 14)
        return 1.0;
    if (IsPulseBlock2Present(ch))
        return HexDoubleAt(PulseBlock2(ch), 169);
    const CString t = GetPulseResolutionText(ch);
    return t.IsEmpty() ? 1.0 : ParseDecimal(t);
}

// Same source order as GetPulseValuePerCount: field 193 of the second pulse block, then the offset
// text, then 0.0.
double CWaveHeadInfo::GetPulseZeroOffset(int ch) const {
    if (m_nDataFormat != 14)
        return 0.0;
    if (IsPulseBlock2Present(ch))
        return HexDoubleAt(PulseBlock2(ch), 193);
    const CString t = GetPulseOffsetText(ch);
    return t.IsEmpty() ? 0.0 : ParseDecimal(t);
}
