// Channel settings column texts: one text per (unit block, channel) for each column of the
// channel lists (input, mode, range, filter, scaling, probe ...), chosen by family between
// the string tables and the per-family decoders, and the two whole-line texts built from
// them. A `dash` argument asks for "-" instead of an empty text.
#include "header/WaveHeadInfo.h"

#include "common/Formatting.h"
#include "header/HeaderTextAccess.h"
#include "platform/base/StringTable.h"

using namespace lm::header;

namespace {
// Builds the text shown in each column of the channel settings lists for one unit block and
// channel, plus whole-line summaries assembled from those column texts. Logger codes 3 and 5 read
// the unit's analog and pulse records and turn stored indices into string-table texts offset from
// the ids below. The other families pass the channel to per-family header decoders. Most getters
// return "-" for families without the column, and an empty text or "-" by the `dash` argument
// where a family has the column but no value.
constexpr UINT kIdInputType = 25000;
constexpr UINT kIdPulseMode = 25006;
constexpr UINT kIdVoltRange = 25010, kIdTcRange = 25020, kIdRtdRange = 25025;
constexpr UINT kIdHumidRange = 25030, kIdStrainRange = 25035;
constexpr UINT kIdCountRange = 25040, kIdRevolveRange = 25045;
constexpr UINT kIdThermocouple = 25080, kIdRtd = 25090;
constexpr UINT kIdFilter = 25240;
// Six groups of three texts start here, one text per shown scaling mode 0..2; the getters choose a
// group by offset 0, 3, 6, 9, 12 or 15.
constexpr UINT kIdScalingModes = 25300;

CString Empty(bool dash) { return dash ? CString("-") : CString(); }

// A string-table text by a stored index; indices outside the block of texts give "-".
CString TableString(UINT base, DWORD index, DWORD count) {
    // Range index 2 from base 25010 with 7 texts loads id 25012; index 7 gives "-".
    return index < count ? LoadStringResource(base + index) : CString("-");
}

bool IsLoggerCode(int code) { return code == 3 || code == 5; }

// A scaling mode above 2 is shown as off.
DWORD ModeShown(DWORD mode) { return mode > 2 ? 0 : mode; }

// The gain and offset columns: mode 1 in SI form, mode 2 in exponent form.
CString ScalingNumberText(DWORD mode, double value, bool stripZeros, bool dash) {
    switch (ModeShown(mode)) {
    case 1:
        return FormatSiFixed(value, false, stripZeros, 4);
    case 2: {
        CString t;
        // Exponent form with four decimals: 1234.5 gives "1.2345e+03".
        t.Format("%.4e", value);
        return t;
    }
    default:
        return Empty(dash);
    }
}
} // namespace

CString CWaveHeadInfo::GetCalcOrInputText(int unit, int ch, bool withCalcNo) const {
    switch (m_nDataFormat) {
    case 3: case 5:
        return TableString(kIdInputType, AnalogCh(unit, ch).m_nInputType, 5);
    case 1: case 2: case 8: case 9: case 10: case 11: case 13: case 15:
        return GetUnitModelText(ch);
    case 14: {
        CString t = GetUnitModelText(ch);
        // The calculation number is added only when asked for and when the second block exists. A
        // first byte of 255 leaves it out.
        if (withCalcNo && IsChBlock2Present(ch)) {
            const CString no = FieldTrim(ChBlock2(ch), 30);
            if (!no.IsEmpty() && static_cast<unsigned char>(no[0]) < 255)
                t += "(No." + no + ")";
        }
        return t;
    }
    default:
        return CString();
    }
}

CString CWaveHeadInfo::GetInputModeText(int unit, int ch, bool dash) const {
    const int code = m_nDataFormat;
    if (IsLoggerCode(code)) {
        const AnalogChannelRecord& r = AnalogCh(unit, ch);
        // Only thermocouple (type 1, 9 texts) and RTD (type 2, 2 texts) inputs have a sub-type;
        // other inputs show nothing or "-".
        if (r.m_nInputType == 1)
            return TableString(kIdThermocouple, r.m_nThermocoupleType, 9);
        if (r.m_nInputType == 2)
            return TableString(kIdRtd, r.m_nRtdType, 2);
        return Empty(dash);
    }
    switch (code) {
    case 1: case 2: case 8: case 9: case 10: case 11: case 13: case 14: case 15:
        return GetInputModeName(ch);
    default:
        return CString();
    }
}

CString CWaveHeadInfo::GetRangeText(int unit, int ch, bool dash) const {
    const int code = m_nDataFormat;
    if (IsLoggerCode(code)) {
        const AnalogChannelRecord& r = AnalogCh(unit, ch);
        // Per input type: the first text id and the number of range texts.
        static const UINT bases[5] = {kIdVoltRange, kIdTcRange, kIdRtdRange, kIdHumidRange,
                                      kIdStrainRange};
        static const DWORD counts[5] = {7, 3, 3, 1, 5};
        // Input types 0..4 each have their own range texts; any higher type has none.
        if (r.m_nInputType >= 5)
            return "-";
        const DWORD t = r.m_nInputType;
        // Each input type keeps its own stored range index, so switching the type shows that
        // type's last range. Type 1 with index 2 loads 25022.
        const DWORD index = t < 10 ? r.m_nInputTable[t] : 0;
        return TableString(bases[t], index, counts[t]);
    }
    switch (code) {
    case 1: case 2: case 8: case 9: case 10: case 11: case 13: case 14: case 15:
        return GetRangeName(ch, false);
    default:
        return CString();
    }
}

CString CWaveHeadInfo::GetScalingModeText(int unit, int ch, bool alt) const {
    const DWORD mode = ModeShown(AnalogCh(unit, ch).m_nScalingMode);
    UINT base = 0;
    switch (m_nDataFormat) {
    case 0: case 1: case 8: case 10:
        base = kIdScalingModes;
        break;
    case 2: case 9:
        // The `alt` switch moves to the next group of three texts; family 13 alt, mode 2 loads
        // 25317.
        base = alt ? kIdScalingModes + 3 : kIdScalingModes;
        break;
    case 11: case 14: case 15:
        base = alt ? kIdScalingModes + 9 : kIdScalingModes + 6;
        break;
    case 13:
        base = alt ? kIdScalingModes + 15 : kIdScalingModes + 12;
        break;
    default:
        return "-";
    }
    return LoadStringResource(base + mode);
}

CString CWaveHeadInfo::GetScalingGainText(int unit, int ch, bool dash) const {
    const AnalogChannelRecord& r = AnalogCh(unit, ch);
    return ScalingNumberText(r.m_nScalingMode, r.m_dScalingGain, true, dash);
}

CString CWaveHeadInfo::GetScalingOffsetText(int unit, int ch, bool dash) const {
    // Gain and offset columns strip trailing zeros for analog channels.
    const AnalogChannelRecord& r = AnalogCh(unit, ch);
    return ScalingNumberText(r.m_nScalingMode, r.m_dScalingOffset, true, dash);
}

CString CWaveHeadInfo::GetPulseModeText(int unit, int ch) const {
    if (m_nDataFormat == 3)
        return TableString(kIdPulseMode, PulseCh(unit, ch).m_nPulseMode, 2);
    if (m_nDataFormat == 14)
        return GetPulseModeTextFromHeader(ch);
    return CString();
}

CString CWaveHeadInfo::GetPulseSettingText(int unit, int ch, bool dash) const {
    if (m_nDataFormat == 14)
        return GetPulseSettingTextFromHeader(ch);
    return Empty(dash);
}

CString CWaveHeadInfo::GetPulseRangeColumnText(int unit, int ch, bool dash) const {
    if (m_nDataFormat == 3) {
        const PulseChannelRecord& p = PulseCh(unit, ch);
        if (p.m_nPulseMode == 0)
            return TableString(kIdCountRange, p.m_nPulseRangeIndex[0], 5);
        if (p.m_nPulseMode == 1) {
            // 5000 counts per second over the pulses per revolution; 0 pulses reads as 1.
            const DWORD per = p.m_nPulsesPerRev;
            CString t;
            // The loaded text is a format taking one int: 4 pulses per revolution gives 5000 / 4 =
            // 1250 with integer division.
            t.Format(LoadStringResource(kIdRevolveRange).c_str(),
                     static_cast<int>(per == 0 ? 5000 : 5000 / per));
            return t;
        }
        return Empty(dash);
    }
    if (m_nDataFormat == 14)
        return GetPulseRangeText(ch, false);
    return CString();
}

CString CWaveHeadInfo::GetSettingText1(int, int ch) const {
    return m_nDataFormat == 14 ? GetPulseField6Text(ch) : CString("-");
}
CString CWaveHeadInfo::GetSettingText2(int, int ch) const {
    return m_nDataFormat == 14 ? GetPulseBlock2Field37Text(ch) : CString("-");
}
CString CWaveHeadInfo::GetSettingText3(int, int ch) const {
    return m_nDataFormat == 14 ? GetPulseBlock2Field36Text(ch) : CString("-");
}
CString CWaveHeadInfo::GetSettingText4(int, int) const { return "-"; }
CString CWaveHeadInfo::GetSettingText5(int, int) const { return "-"; }
CString CWaveHeadInfo::GetSettingText6(int, int) const { return "-"; }

CString CWaveHeadInfo::GetPulseScalingModeText(int unit, int ch, bool alt) const {
    if (m_nDataFormat != 14)
        return CString();
    const DWORD mode = ModeShown(PulseCh(unit, ch).m_nScalingMode);
    return LoadStringResource((alt ? kIdScalingModes + 9 : kIdScalingModes + 6) + mode);
}

CString CWaveHeadInfo::GetPulseScalingGainText(int unit, int ch, bool dash) const {
    const PulseChannelRecord& p = PulseCh(unit, ch);
    // Pulse modes above 1 have no scaling columns at all, while scaling off always shows "-",
    // ignoring `dash`.
    if (p.m_nPulseMode > 1)
        return CString();
    if (ModeShown(p.m_nScalingMode) == 0)
        return "-";
    return ScalingNumberText(p.m_nScalingMode, p.m_dScalingGain, false, dash);
}

CString CWaveHeadInfo::GetPulseScalingOffsetText(int unit, int ch, bool dash) const {
    const PulseChannelRecord& p = PulseCh(unit, ch);
    if (p.m_nPulseMode > 1)
        return CString();
    if (ModeShown(p.m_nScalingMode) == 0)
        return "-";
    // A mode-0 pulse always shows its offset as 0, whatever is stored.
    const double value = p.m_nPulseMode == 0 ? 0.0 : p.m_dScalingOffset;
    return ScalingNumberText(p.m_nScalingMode, value, false, dash);
}

CString CWaveHeadInfo::GetFilterText(int unit, int ch) const {
    switch (m_nDataFormat) {
    case 3: case 5:
        // Loggers have one filter setting for the whole unit, so every channel shows the same
        // text.
        return TableString(kIdFilter, m_Unit.m_nFilterSetting, 3);
    case 1: case 2: case 8: case 9: case 10: case 11: case 13: case 14: case 15:
        return GetLpfText(ch);
    default:
        return CString();
    }
}

CString CWaveHeadInfo::GetSettingText7(int, int ch) const {
    switch (m_nDataFormat) {
    case 1: case 2: case 8: case 9: case 10: case 11: case 13: case 14: case 15:
        return GetAafText(ch);
    default:
        return CString();
    }
}

CString CWaveHeadInfo::GetSettingText8(int, int ch) const {
    return m_nDataFormat == 15 ? GetDigitalFilterText(ch) : CString();
}

CString CWaveHeadInfo::GetClampText(int, int ch) const {
    switch (m_nDataFormat) {
    case 1: case 2: case 8: case 9: case 10: case 11: case 13: case 14: case 15:
        return GetCouplingText(ch);
    default:
        return "-";
    }
}

CString CWaveHeadInfo::GetPercentText(int, int ch) const {
    switch (m_nDataFormat) {
    case 14:
        if (IsCalcChannel(ch))
            return "-";
        [[fallthrough]];
    case 1: case 2: case 8: case 9: case 10: case 11: case 13: case 15:
        // The vernier text is shown only when its factor differs from 1.0; a factor of exactly 1.0
        // shows "-".
        return GetVernierFactor(ch) != 1.0 ? GetVernierText(ch) : CString("-");
    default:
        return "-";
    }
}

CString CWaveHeadInfo::GetRatioText(int, int ch) const {
    switch (m_nDataFormat) {
    case 1: case 2: case 8: case 9: case 10: case 11: case 13: case 14: case 15:
        return GetProbeText(ch);
    default:
        return "-";
    }
}

CString CWaveHeadInfo::GetOnOffText(int, int ch) const {
    switch (m_nDataFormat) {
    case 1: case 2: case 8: case 9: case 10: case 11: case 13: case 14: case 15:
        return GetInvertText(ch);
    default:
        return CString();
    }
}

CString CWaveHeadInfo::GetChannelSettingLine(int unit, int ch) const {
    const int code = m_nDataFormat;
    const CString input = GetCalcOrInputText(unit, ch, false);
    // Code 3 lists range before input mode and trims the trailing spaces left by empty parts; code
    // 5 has no setting line.
    if (code == 3) {
        CString line = input + " " + GetRangeText(unit, ch, false) + " " + GetInputModeText(unit, ch, false);
        line.TrimRight();
        return line;
    }
    switch (code) {
    case 1: case 2: case 9: case 10: case 11: case 13: case 14: case 15: {
        // Channels from 256 show their calculation text with a trailing space that is not trimmed.
        if (ch >= 256)
            return input + " " + GetChannelCalcText(unit, ch) + " ";
        if (IsCalcChannel(ch))
            return input;
        CString line = input + " " + GetInputModeText(unit, ch, false) + " " + GetRangeText(unit, ch, false);
        const CString probe = GetRatioText(unit, ch);
        // The probe is added only when the family gives a value other than "-".
        if (probe != "-")
            line += " " + probe;
        line.TrimRight();
        return line;
    }
    default:
        return CString();
    }
}

CString CWaveHeadInfo::GetPulseSettingLine(int unit, int ch) const {
    // Both parts are asked without a dash, so families lacking them give just the separating
    // space.
    return GetPulseSettingText(unit, ch, false) + " " + GetPulseRangeColumnText(unit, ch, false);
}
