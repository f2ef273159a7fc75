// Channel setting texts: filters, coupling, probe, vernier, inversion and the scaling the
// instrument applied, read per family from the kept channel blocks, the unit groups, the
// sections of the chunked family and the 2048-byte header.
//
// Derived flags. Where a family's reader keeps a status byte beside a unit or channel, the
// accessors read the same fact from the kept slots: a unit's values are "present" when its
// first "HPV"/"HOV" group block was placed, a format-14 channel carries hexadecimal
// numbers when its second block ("HC02"/"HJ02") was placed, and a text in the "HPV" area
// exists when the block holding it was placed.
#include "header/WaveHeadInfo.h"

#include <cmath>

#include "common/ByteOrder.h"
#include "common/Formatting.h"
#include "header/HeaderTextAccess.h"
#include "header/LwbbSections.h"
#include "header/UnitEscapes.h"
#include "header/WaveHeadInfoRangeTables.h"

using namespace lm::header;

namespace {
// Turns a channel's stored setting fields into display texts and numbers, choosing the store to
// read from m_nDataFormat. The stores are the trimmed fields of the channel or pulse blocks, bytes
// of a format-11 unit group, a byte of the first "HPV" block, a format-9 section, or fixed offsets
// of the 2048-byte header for format 8. Text accessors mostly answer "-" for a family or channel
// kind they do not cover. The numeric ones fall back to neutral values: 1 for gains, ratios and
// signs, 0 for offsets. Several accessors chain: the scaling values and unit depend on
// IsScalingOnFromHeader, which reads GetScalingTextFromHeader, and the probe texts and format-14
// ratio depend on HasProbeSetting.
constexpr int kCode8Channels = 16;
// Format 8 keeps per-channel records for channels 0 to 15 only; every format-8 header offset in
// this file is guarded by this test, so that 890 + ch, 906 + 7 * ch and the like stay inside the
// header.
bool IsCode8Ch(int ch) { return ch >= 0 && ch < kCode8Channels; }
// An empty field reads as "-", the mark used throughout for no value.
CString DashIfEmpty(const CString& t) { return t.IsEmpty() ? CString("-") : t; }

// The UTF-16 (little-endian) unit text at pos of a block, as a multibyte text of at most
// maxBytes bytes. Its symbols (micro, superscripts, ...) come back as the unit escapes,
// not as the code page's '?', so a rewrite turns them into the same symbols again.
CString Utf16UnitAt(const BYTE* block, int pos, int maxBytes) {
    // The source length handed on is the rest of the block after pos (kBlockSize - pos bytes),
    // while maxBytes bounds only the converted text.
    return Utf16LeUnitToMbcs(block + pos, static_cast<std::size_t>(kBlockSize - pos), maxBytes);
}
} // namespace

// True only for format 14 when the channel's second block was placed; ScalingValueFromHeader then
// reads the gain and offset as hexadecimal numbers from that block instead of the decimal fields.
bool CWaveHeadInfo::HasHexValues(int ch) const {
    return m_nDataFormat == 14 && IsChBlock2Present(ch);
}

// The same test for pulse channels, based on the second pulse block.
bool CWaveHeadInfo::HasPulseHexValues(int ch) const {
    return m_nDataFormat == 14 && IsPulseBlock2Present(ch);
}

// Reads a text at absolute byte pos of the "HPV" area, which spans 480 blocks: pos / kBlockSize
// picks the block and pos % kBlockSize the offset inside it. Out-of-range positions and absent
// blocks both give an empty text with present false, so callers must test present, not the text,
// to tell a missing block from an empty one.
CString CWaveHeadInfo::VAreaText(std::int64_t pos, int maxLen, bool& present) const {
    present = false;
    if (pos < 0 || pos >= static_cast<std::int64_t>(480) * kBlockSize)
        return CString();
    const int block = static_cast<int>(pos / kBlockSize);
    present = IsVBlockPresent(block);
    return present ? CStringAt(VBlock(block), static_cast<int>(pos % kBlockSize), maxLen)
                   : CString();
}

// ---------------------------------------------------------------------------------------
// Filters and coupling
// ---------------------------------------------------------------------------------------

CString CWaveHeadInfo::GetLpfText(int ch) const {
    // The source depends on the family: format 0 a code in the model block, the channel-block
    // formats field 6, format 9 also a filter index for unit type 3, and format 8 the 2048-byte
    // header.
    switch (m_nDataFormat) {
    case 0: {
        if (ch < 0 || 14 + ch >= kBlockSize)
            return "-";
        // The byte is read as signed char, so stored codes 128 to 255 reach the table lookup as
        // negative values; the bound check above keeps 14 + ch inside the model block.
        return TableText(kCode0LpfTable, static_cast<signed char>(m_PModelBlock[14 + ch]));
    }
    case 1: case 10: case 2: case 11: case 13: case 15:
        if (IsCalcChannel(ch) || IsWaveCalcChannel(ch))
            return "-";
        return DashIfEmpty(FieldTrim(ChBlock(ch), 6));
    case 14:
        // Besides calculation channels, format 14 answers "-" for unit type 36 and for GPS
        // channels.
        if (GetUnitType(ch) == 36 || IsCalcChannel(ch) || IsWaveCalcChannel(ch) || IsGpsChannel(ch))
            return "-";
        return DashIfEmpty(FieldTrim(ChBlock(ch), 6));
    case 9: {
        if (IsCalcChannel(ch))
            return "-";
        const int t = GetUnitType(ch);
        // Unit type 21 keeps its filter in field 37 instead of field 6, and here an empty field
        // stays empty instead of becoming "-".
        if (t == 21)
            return FieldTrim(ChBlock(ch), 37);
        if (t == 3) {
            // For unit type 3 the analog channel's filter index picks one of the five
            // kCode9LpfTable entries (0 to 4); any larger index falls through to field 6.
            const DWORD i = AnalogCh(0, ch).m_nFilterIndex;
            if (i <= 4)
                return kCode9LpfTable[i];
        }
        return FieldTrim(ChBlock(ch), 6);
    }
    case 8:
        if (!IsCode8Ch(ch))
            return "-";
        // Each format-8 channel has a 28-byte record in the header; the filter text is its 6 bytes
        // at 153 + 28 * ch, e.g. channel 2 at bytes 209 to 214.
        return BytesTrim(m_Header2048, kHeader2048Size, 153 + 28 * ch, 6);
    default:
        return "-";
    }
}

// Format 0 keeps this text in field 6 and answers for every channel, while the other listed
// families use field 7 and blank out calculation channels.
CString CWaveHeadInfo::GetAafText(int ch) const {
    switch (m_nDataFormat) {
    case 0:
        return FieldTrim(ChBlock(ch), 6);
    case 1: case 10: case 2: case 9: case 11: case 15:
        if (IsCalcChannel(ch) || IsWaveCalcChannel(ch))
            return "-";
        return DashIfEmpty(FieldTrim(ChBlock(ch), 7));
    default:
        return "-";
    }
}

CString CWaveHeadInfo::GetDigitalFilterText(int ch) const {
    // Only format 15 has a digital filter text, kept in field 9.
    if (m_nDataFormat != 15 || IsCalcOrWaveCalc15(ch))
        return "-";
    return DashIfEmpty(FieldTrim(ChBlock(ch), 9));
}

CString CWaveHeadInfo::GetCouplingText(int ch) const {
    // In model family 1 a channel whose input mode is "CLAMP" reports "CLAMP" before any format
    // rule, so even families that otherwise answer "-" show it.
    if (m_nModelFamily == 1 && GetInputModeName(ch) == "CLAMP")
        return "CLAMP";
    switch (m_nDataFormat) {
    case 0:
        return FieldTrim(ChBlock(ch), 7);
    case 1: case 10: case 2: case 9: case 11: case 13: case 15: {
        if (IsCalcChannel(ch) || IsWaveCalcChannel(ch))
            return "-";
        const int t = GetUnitType(ch);
        // These unit types carry no coupling text; unit type 1 shows field 8 only in "VOLTAGE"
        // input mode.
        if (t == 3 || t == 21 || t == 23 || t == 26 || t == 28 || t == 44)
            return "-";
        if (t == 1 && GetInputModeName(ch) != "VOLTAGE")
            return "-";
        return FieldTrim(ChBlock(ch), 8);
    }
    case 14: {
        const int t = GetUnitType(ch);
        return t == 33 || t == 37 ? FieldTrim(ChBlock(ch), 8) : CString("-");
    }
    case 8:
        if (!IsCode8Ch(ch))
            return "-";
        // The coupling text is the 3 bytes right after the 6-byte filter text in the same 28-byte
        // record, e.g. channel 2 at bytes 215 to 217.
        return BytesTrim(m_Header2048, kHeader2048Size, 159 + 28 * ch, 3);
    default:
        return "-";
    }
}

// ---------------------------------------------------------------------------------------
// Probe, vernier and inversion
// ---------------------------------------------------------------------------------------

bool CWaveHeadInfo::HasProbeSetting(int ch) const {
    // Decides per family and unit type whether a channel has a probe ratio at all; GetProbeText
    // and the format-14 branch of GetProbeRatio depend on it, and unlisted formats never have one.
    const int t = GetUnitType(ch);
    switch (m_nDataFormat) {
    case 9:
        if (t == 3 || t == 21 || t == 23 || t == 24)
            return false;
        if (t == 1 || t == 6)
            return GetInputModeName(ch) == "VOLTAGE";
        // Unit type 4 has a probe in every mode except "CURRENT", while types 1 and 6 have one
        // only in "VOLTAGE" mode.
        if (t == 4)
            return GetInputModeName(ch) != "CURRENT";
        return true;
    case 11: case 15:
        return t == 25 || t == 27 || t == 31 || t == 40 || t == 41 || t == 42 || t == 46 ||
               t == 47;
    case 2:
        if (t == 11 || t == 14)
            return GetInputModeName(ch) == "VOLTAGE";
        // In format 2 every unit type but 15 has a probe, types 11 and 14 only in "VOLTAGE" mode.
        return t != 15;
    case 14:
        return (t == 33 || t == 37) && !IsCalcChannel(ch) && !IsWaveCalcChannel(ch);
    default:
        return false;
    }
}

double CWaveHeadInfo::GetProbeRatio(int ch) const {
    switch (m_nDataFormat) {
    case 11:
        // Format 11 keeps one probe code per channel in the channel's unit group, eight channels
        // per group, so channel 11 reads byte 835 of group 1; the code goes through kProbeRatios
        // with 1 passed as the fallback, and an absent group or a calculation channel gives 1.0.
        if (ch >= 0 && IsUnitGroupPresent(ch / 8) && !IsCalcChannel(ch))
            return TableValue(kProbeRatios, UnitGroupByte(ch / 8, 832 + ch % 8), 1);
        return 1.0;
    case 14:
        // Format 14 stores the ratio as a decimal text in field 38, e.g. "10" gives 10.0.
        return HasProbeSetting(ch) ? TextAtoi(FieldTrim(ChBlock(ch), 38)) : 1.0;
    case 15: {
        const CString f = FieldTrim(ChBlock(ch), 38);
        if (f.IsEmpty())
            return 1.0;
        // Format 15 may store "1:10" or just "10"; both give 10.0, because a leading "1:" is
        // dropped before conversion.
        if (StartsWith(f, "1:"))
            return TextAtoi(f.Mid(2));
        return TextAtoi(f);
    }
    default:
        return 1.0;
    }
}

CString CWaveHeadInfo::GetProbeText(int ch) const {
    CString t;
    switch (m_nDataFormat) {
    case 9:
        if (HasProbeSetting(ch)) {
            // Format 9 reads the ratio as a word of the channel's section; 0 leaves the text
            // empty, shown as "-", and 10 shows "10:1".
            const std::int32_t ratio = GetSectionChannelWord(ch);
            if (ratio != 0)
                t.Format("%d:1", static_cast<int>(ratio));
        }
        break;
    case 11:
        if (ch >= 0 && !IsCalcChannel(ch) && IsUnitGroupPresent(ch / 8) && HasProbeSetting(ch)) {
            const int b = UnitGroupByte(ch / 8, 832 + ch % 8);
            // Only codes 0 to 3 have an entry in kProbeRatios; any other code leaves the text
            // empty.
            if (b <= 3)
                t.Format("%d:1", kProbeRatios[b]);
        }
        break;
    case 2:
        // Format 2 keeps the probe codes in the first "HPV" block at byte 120 + ch; the bound
        // check keeps that byte inside the block.
        if (ch >= 0 && 120 + ch < kBlockSize && !IsCalcChannel(ch) && IsVBlockPresent(0) &&
            HasProbeSetting(ch)) {
            const int b = VBlock(0)[120 + ch];
            if (b <= 3)
                t.Format("%d:1", kProbeRatios[b]);
        }
        break;
    case 14:
        if (HasProbeSetting(ch))
            t = FieldTrim(ChBlock(ch), 38) + ":1";
        break;
    case 15:
        if (HasProbeSetting(ch))
            t = FieldTrim(ChBlock(ch), 38);
        break;
    default:
        break;
    }
    return DashIfEmpty(t);
}

CString CWaveHeadInfo::GetVernierText(int ch) const {
    switch (m_nDataFormat) {
    case 1: case 10: case 2: case 9: case 11: case 14: case 15: {
        if (IsCalcChannel(ch) || IsWaveCalcChannel(ch))
            return "-";
        CString t;
        // The vernier factor is shown as a percentage with one decimal, e.g. 0.955 gives "95.5 %";
        // "%%" prints a literal percent sign.
        t.Format("%.1f %%", GetVernierFactor(ch) * 100.0);
        return t;
    }
    default:
        return "-";
    }
}

double CWaveHeadInfo::GetInvertSign(int ch) const {
    switch (m_nDataFormat) {
    case 11:
        // Format 11 keeps the inversion flag at byte 584 + ch % 8 of the channel's unit group;
        // only the value 1 inverts, and an absent group means not inverted.
        if (ch >= 0 && IsUnitGroupPresent(ch / 8))
            return UnitGroupByte(ch / 8, 584 + ch % 8) == 1 ? -1.0 : 1.0;
        return 1.0;
    case 14:
        // Formats 14 and 15 keep the inversion text in field 37, and only an exact "ON" gives -1.
        return FieldTrim(ChBlock(ch), 37) == "ON" ? -1.0 : 1.0;
    case 15:
        if (IsCalcOrWaveCalc15(ch))
            return 1.0;
        return FieldTrim(ChBlock(ch), 37) == "ON" ? -1.0 : 1.0;
    default:
        return 1.0;
    }
}

CString CWaveHeadInfo::GetInvertText(int ch) const {
    switch (m_nDataFormat) {
    case 11:
        if (ch >= 0 && IsUnitGroupPresent(ch / 8))
            return UnitGroupByte(ch / 8, 584 + ch % 8) == 1 ? "ON" : "OFF";
        return "-";
    case 14: case 15:
        if (IsCalcChannel(ch) || IsWaveCalcChannel(ch) || IsGpsChannel(ch))
            return "-";
        return FieldTrim(ChBlock(ch), 37);
    default:
        return "-";
    }
}

CString CWaveHeadInfo::GetInvertMark(int ch) const {
    // Gives a "-" prefix for an inverted channel and an empty text otherwise, matching the sign
    // from GetInvertSign.
    return GetInvertSign(ch) < 0.0 ? CString("-") : CString();
}

// ---------------------------------------------------------------------------------------
// Scaling applied by the instrument
// ---------------------------------------------------------------------------------------

CString CWaveHeadInfo::GetScalingTextFromHeader(int ch) const {
    switch (m_nDataFormat) {
    case 1: case 10: case 2: case 9: case 11: case 13: case 14: case 15:
        if (IsCalcChannel(ch))
            return "-";
        // The channel-block families keep the scaling state in field 21, which
        // IsScalingOnFromHeader tests for a leading "ON".
        return FieldTrim(ChBlock(ch), 21);
    case 8:
        if (IsCalcChannel(ch))
            return "-";
        if (!IsCode8Ch(ch))
            return CString();
        // Format 8 keeps one scaling code per channel at header bytes 890 to 905;
        // kCode8ScalingTexts turns it into text, with an empty text passed as the fallback.
        return TableText(kCode8ScalingTexts, m_Header2048[890 + ch], "");
    default:
        return CString();
    }
}

bool CWaveHeadInfo::IsScalingOnFromHeader(int ch) const {
    switch (m_nDataFormat) {
    case 0: case 1: case 10: case 2: case 3: case 9: case 11: case 13: case 14:
        return StartsWith(GetScalingTextFromHeader(ch), "ON");
    case 15:
        if (IsCalcOrWaveCalc15(ch))
            return false;
        return StartsWith(GetScalingTextFromHeader(ch), "ON");
    case 8:
        // Format 8 needs no text: any nonzero scaling byte of the channel counts as on.
        return !IsCalcChannel(ch) && IsCode8Ch(ch) && m_Header2048[890 + ch] != 0;
    default:
        return false;
    }
}

// Scaling value k (1 or 2) of a channel; the fallback is 1.0 for the gain, 0.0 for the offset.
double CWaveHeadInfo::ScalingValueFromHeader(int ch, int k) const {
    // k selects the gain (1) or the offset (2); 1.0 and 0.0 are the neutral gain and offset
    // returned whenever no value applies.
    const double fallback = k == 1 ? 1.0 : 0.0;
    double v = fallback;
    switch (m_nDataFormat) {
    case 14:
        // Format 14 reads the values whether or not scaling is on; with a second block they are
        // hexadecimal doubles at bytes 264 and 288 of it, otherwise decimal fields 23 and 24.
        v = HasHexValues(ch) ? HexDoubleAt(ChBlock2(ch), k == 1 ? 264 : 288)
                             : GetFieldDouble(ChBlock(ch), k == 1 ? 23 : 24);
        break;
    case 15:
        if (IsCalcOrWaveCalc15(ch) || !IsScalingOnFromHeader(ch))
            return fallback;
        v = GetFieldDouble(ChBlock(ch), k == 1 ? 23 : 24);
        break;
    case 0:
        if (!IsScalingOnFromHeader(ch))
            return fallback;
        // Format 0 keeps gain and offset in fields 39 and 40 instead of 23 and 24.
        v = GetFieldDouble(ChBlock(ch), k == 1 ? 39 : 40);
        break;
    default:
        if (!IsScalingOnFromHeader(ch))
            return fallback;
        v = GetFieldDouble(ChBlock(ch), k == 1 ? 23 : 24);
        break;
    }
    // Infinite or NaN values are also replaced by the fallback.
    return std::isfinite(v) ? v : fallback;
}

double CWaveHeadInfo::GetScalingValue1FromHeader(int ch) const { return ScalingValueFromHeader(ch, 1); }
double CWaveHeadInfo::GetScalingValue2FromHeader(int ch) const { return ScalingValueFromHeader(ch, 2); }

CString CWaveHeadInfo::ScalingValueText(int ch, int k) const {
    switch (m_nDataFormat) {
    case 8: {
        if (!IsCode8Ch(ch))
            return CString();
        CString t;
        // Format 8 keeps the gains as 16 big-endian floats at bytes 1018 to 1081 and the offsets
        // right after them from 1082, so channel 3's gain is at 1030. Both are printed in exponent
        // form with four decimals, e.g. 1.25 gives "1.2500e+00".
        t.Format("%.4e", GetBEFloat(m_Header2048 + (k == 1 ? 1018 : 1082) + 4 * ch));
        return t;
    }
    case 0:
        return FieldTrim(ChBlock(ch), k == 1 ? 39 : 40);
    case 1: case 10: case 2: case 9: case 11: case 13: case 14: case 15:
        return FieldTrim(ChBlock(ch), k == 1 ? 23 : 24);
    default:
        return CString();
    }
}

CString CWaveHeadInfo::GetScalingValue1Text(int ch) const { return ScalingValueText(ch, 1); }
CString CWaveHeadInfo::GetScalingValue2Text(int ch) const { return ScalingValueText(ch, 2); }

CString CWaveHeadInfo::GetScalingUnitFromHeader(int ch) const {
    switch (m_nDataFormat) {
    case 1: case 10: case 2: case 13:
        return ReplaceUnitCodes(FieldTrim(ChBlock(ch), 22));
    case 8:
        if (!IsCode8Ch(ch))
            return CString();
        // Format-8 unit texts are 7 bytes per channel at 906 + 7 * ch, so channel 15's ends at
        // byte 1017, just before the gains.
        return ExpandUnitSymbols(BytesTrim(m_Header2048, kHeader2048Size, 906 + 7 * ch, 7));
    case 11:
        // Channels below 256 hold unit codes in field 22 that ReplaceUnitCodes turns into text.
        if (ch < 256)
            return ReplaceUnitCodes(FieldTrim(ChBlock(ch), 22));
        // Calculation channels: the reader's own unit record is not kept; the channel
        // block's field is the fallback.
        return ExpandUnitSymbols(FieldTrim(ChBlock(ch), 22));
    case 9: {
        const BYTE* section = nullptr;
        std::uint32_t offset = 0;
        // Format 9 takes the unit from a section. A calculation channel (256 up) uses its calc
        // section at payload offset 253. A scaled channel uses the "SXACAWMN" section of unit ch
        // >> 4 and index ch & 15 at offset 71, so channel 37 is unit 2, index 5. An unscaled
        // channel reads field 22 directly.
        if (ch >= 256) {
            section = FindCalcSection(ch - 256);
            offset = 253;
        } else if (IsScalingOnFromHeader(ch)) {
            section = FindSectionInFirstBlock("SXACAWMN", ch >> 4, ch & 15);
            offset = 71;
        } else {
            return Field12Trim(ChBlock(ch), 22);
        }
        if (!section)
            return CString();
        // The 16-byte text is read only if LwbbPayloadField finds it inside the section;
        // otherwise, as with a missing section, the unit is empty.
        const BYTE* text = LwbbPayloadField(section, LwbbInfoEnd(section), offset, 16);
        return text ? TrimString(CStringAt(text, 0, 16, 16).c_str()) : CString();
    }
    case 15:
        if (IsCalcOrWaveCalc15(ch))
            return ExpandUnitSymbols(FieldTrim(ChBlock(ch), 22));
        // A scaled format-15 channel with a second block takes its unit from the UTF-16 text at
        // byte 156 of that block, converted to at most 159 bytes; otherwise field 22 is shown as
        // stored.
        if (IsScalingOnFromHeader(ch) && IsChBlock2Present(ch))
            return ExpandUnitSymbols(TrimString(Utf16UnitAt(ChBlock2(ch), 156, 159).c_str()));
        return FieldTrim(ChBlock(ch), 22);
    case 14:
        // GPS and calculation channels hold plain symbols to expand, and the other format-14
        // channels unit codes to replace.
        if (IsGpsChannel(ch) || IsCalcChannel(ch) || IsWaveCalcChannel(ch))
            return ExpandUnitSymbols(FieldTrim(ChBlock(ch), 22));
        return ReplaceUnitCodes(FieldTrim(ChBlock(ch), 22));
    default:
        return CString();
    }
}

// ---------------------------------------------------------------------------------------
// Format-14 pulse channels
// ---------------------------------------------------------------------------------------

CString CWaveHeadInfo::GetPulseModeTextFromHeader(int ch) const {
    // Format-14 pulse channels have their own blocks; each of these accessors reads one field of
    // the first or second pulse block and answers "-" for other formats.
    return m_nDataFormat == 14 ? FieldTrim(PulseBlock(ch), 2) : CString("-");
}
CString CWaveHeadInfo::GetPulseSettingTextFromHeader(int ch) const {
    return m_nDataFormat == 14 ? FieldTrim(PulseBlock(ch), 16) : CString("-");
}
CString CWaveHeadInfo::GetPulseRangeText(int ch, bool removeBlanks) const {
    if (m_nDataFormat != 14)
        return "-";
    CString t = FieldTrim(PulseBlock(ch), 4);
    // With removeBlanks every space is dropped, e.g. "10 kHz" becomes "10kHz".
    if (removeBlanks)
        t.Remove(' ');
    return t;
}
CString CWaveHeadInfo::GetPulseField6Text(int ch) const {
    return m_nDataFormat == 14 ? FieldTrim(PulseBlock(ch), 6) : CString("-");
}
CString CWaveHeadInfo::GetPulseBlock2Field37Text(int ch) const {
    return m_nDataFormat == 14 ? FieldTrim(PulseBlock2(ch), 37) : CString("-");
}
CString CWaveHeadInfo::GetPulseBlock2Field36Text(int ch) const {
    return m_nDataFormat == 14 ? FieldTrim(PulseBlock2(ch), 36) : CString("-");
}
CString CWaveHeadInfo::GetPulseScalingText(int ch) const {
    // Unlike the neighbouring pulse texts, a non-format-14 file gives an empty text here, so
    // IsPulseScalingOnFromHeader then reads false.
    return m_nDataFormat == 14 ? FieldTrim(PulseBlock(ch), 21) : CString();
}
bool CWaveHeadInfo::IsPulseScalingOnFromHeader(int ch) const {
    return StartsWith(GetPulseScalingText(ch), "ON");
}
double CWaveHeadInfo::GetPulseScalingValue1FromHeader(int ch) const {
    if (!IsPulseScalingOnFromHeader(ch))
        return 1.0;
    // Gain from field 23 and offset from field 24, as for analog channels; scaling off or a
    // non-finite value gives 1.0 and 0.0.
    const double v = GetFieldDouble(PulseBlock(ch), 23);
    return std::isfinite(v) ? v : 1.0;
}
double CWaveHeadInfo::GetPulseScalingValue2FromHeader(int ch) const {
    if (!IsPulseScalingOnFromHeader(ch))
        return 0.0;
    const double v = GetFieldDouble(PulseBlock(ch), 24);
    return std::isfinite(v) ? v : 0.0;
}
CString CWaveHeadInfo::GetPulseScalingValue1Text(int ch) const {
    return m_nDataFormat == 14 ? FieldTrim(PulseBlock(ch), 23) : CString("-");
}
CString CWaveHeadInfo::GetPulseScalingValue2Text(int ch) const {
    return m_nDataFormat == 14 ? FieldTrim(PulseBlock(ch), 24) : CString("-");
}

// The pulse channel's text in the "HPV" area (7680 bytes per channel) when its block was
// placed; else the pulse block's field.
CString CWaveHeadInfo::PulseAreaOrField(int ch, int areaOffset, int field) const {
    // Only format-14 pulse slots 0 to kPulseSlots - 1 are covered.
    if (m_nDataFormat != 14 || ch < 0 || ch >= kPulseSlots)
        return "-";
    bool present = false;
    const CString area = VAreaText(areaOffset + 7680LL * ch, 16, present);
    // A placed block is used even when its text is empty; the pulse block's field is read only
    // when the block is absent.
    return ExpandUnitSymbols(present ? TrimString(area.c_str()) : FieldTrim(PulseBlock(ch), field));
}

// The scaling unit lies at area offset 2288 and the pulse unit at 2080, so pulse 1's scaling unit
// is read at byte 2288 + 7680 = 9968 of the area.
CString CWaveHeadInfo::GetPulseScalingUnit(int ch) const { return PulseAreaOrField(ch, 2288, 22); }
CString CWaveHeadInfo::GetPulseUnitTextFromHeader(int ch) const {
    return PulseAreaOrField(ch, 2080, 17);
}

double CWaveHeadInfo::GetPulseValuePerCountIf14(int ch) const {
    // Non-format-14 files get the neutral 1 per count and an offset of 0.
    return m_nDataFormat == 14 ? GetPulseValuePerCount(ch) : 1.0;
}
double CWaveHeadInfo::GetPulseZeroOffsetIf14(int ch) const {
    return m_nDataFormat == 14 ? GetPulseZeroOffset(ch) : 0.0;
}

// ---------------------------------------------------------------------------------------
// Other header texts
// ---------------------------------------------------------------------------------------

CString CWaveHeadInfo::GetHeaderField33Text() const {
    switch (m_nDataFormat) {
    case 1: case 10: case 2: case 3: case 9: case 11: case 13:
        // Only these families show field 33 of header block 0; the rest answer "-".
        return FieldTrim(m_HeaderBlock0, 33);
    default:
        return "-";
    }
}

CString CWaveHeadInfo::GetLoggerField34Text() const {
    return m_nDataFormat == 3 ? FieldTrim(m_HeaderBlock0, 34) : CString("-");
}
