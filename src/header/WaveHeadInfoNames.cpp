// Channel names, units and comments.
#include "header/WaveHeadInfo.h"

#include <cstring>

#include "common/RawFields.h"
#include "header/HeaderFields.h"
#include "header/UnitEscapes.h"

using namespace lm::header;

namespace {
// Two overloads so that callers can pass one or two integers to CString::Formatted.
CString Fmt(const char* f, int a) { return CString::Formatted(f, a); }
CString Fmt(const char* f, int a, int b) { return CString::Formatted(f, a, b); }

// Indexed by channel minus 240 for format 14 channels 240 to 255. The last three entries are empty
// texts.
const char* const kGpsNames[16] = {"LAT",  "LON",  "ALT", "DIR",  "SPD",   "DST", "PDOP", "HDOP",
                                   "VDOP", "SAT",  "MODE", "GEOID", "TBIT", "",    "",     ""};
// Fixed names for format 2 with function 7, channels 0 to 15.
const char* const kPowerNames[16] = {"U1", "U2", "U3", "U4", "I1", "I2", "I3", "I4",
                                     "Z1", "Z2", "Z3", "Z4", "Z5", "Z6", "Z7", "Z8"};

// Case-sensitive prefix test on the first strlen(prefix) characters.
bool BeginsWith(const CString& s, const char* prefix) { return s.Left(static_cast<int>(std::strlen(prefix))) == prefix; }
} // namespace

// The unit argument is not used here. Only the format and the channel number choose the name.
CString CWaveHeadInfo::GetChannelName(int unit, int ch, int style) const {
    const int n = ch;
    switch (m_nDataFormat) {
    case 9:
        if (n >= 256)
            return Fmt("Z%d", n - 255);
        // Format 9 has 16 channels per unit. For example, n = 17 gives "2-2" or "CH2-2", and n =
        // 256 gives "Z1".
        return Fmt(style == 0 ? "%d-%d" : "CH%d-%d", n / 16 + 1, n % 16 + 1);
    case 15:
        if (IsCalcChannel(n))
            return Fmt("Z%d", n - 271);
        if (n >= 256 && n <= 271)
            return Fmt("W%d", n - 255);
        return Fmt(style == 0 ? "%d-%d" : "CH%d-%d", n / 8 + 1, n % 8 + 1);
    case 14:
        if (n >= 240 && n <= 255)
            return kGpsNames[n - 240];
        // Two channels per W group. For example, 256 gives "W1-1" and 257 gives "W1-2".
        if (n >= 256 && n <= 263)
            return Fmt("W%d-%d", (n - 256) / 2 + 1, n % 2 + 1);
        if (IsCalcChannel(n))
            return Fmt("Z%d", n - 263);
        // Format 14 has 15 channels per unit, so n = 15 gives "2-1". Style 2 shares the plain form
        // with style 0 here.
        return Fmt((style == 0 || style == 2) ? "%d-%d" : "CH%d-%d", n / 15 + 1, n % 15 + 1);
    default:
        break;
    }
    if (m_nDataFormat == 2 && m_nFunction == 7 && n >= 0 && n < 16)
        return kPowerNames[n];
    if (m_bAppFile) {
        // A zero channel count per unit falls back to 16. For example, n = 20 gives "2-5".
        const int k = m_nAppChPerUnit ? static_cast<int>(m_nAppChPerUnit) : 16;
        return Fmt(style == 0 ? "%d-%d" : "CH%d-%d", n / k + 1, n % k + 1);
    }
    if (n >= 256)
        return Fmt("Z%d", n - 255);
    // Unlike the formats above, style 0 gives the "CH" prefix here. For example, channel 0 gives
    // "CH1", while any other style gives "1".
    return Fmt(style == 0 ? "CH%d" : "%d", n + 1);
}

CString CWaveHeadInfo::GetLogicChannelName(int unit, int ch, int style) const {
    const int c = ch;
    // The double modulo keeps the letter between 'A' and 'D' even for a negative channel.
    const char letter = static_cast<char>('A' + ((c % 4) + 4) % 4);
    switch (m_nDataFormat) {
    case 3:
        // The logger has one logic input named "LI". Every other channel is "ALM".
        return c == 0 ? "LI" : "ALM";
    case 11: {
        const DWORD u = LogicCh(unit, c).m_nUnitNo;
        if (u == 0)
            return CString::Formatted(style == 0 ? "L%c" : "%c", letter);
        return CString::Formatted(style == 0 ? "L%d%c" : "%d%c", static_cast<int>(u), letter);
    }
    case 14:
        if (c < 4)
            return CString::Formatted(style == 0 ? "L%c" : "%c", static_cast<char>('A' + c));
        // Channels 4 and up are named by group only. For example, 4 to 7 all give "L1".
        return Fmt(style == 0 ? "L%d" : "%d", c / 4);
    case 15:
        return CString::Formatted(style == 0 ? "L%d%c" : "%d%c", c / 4 + 1, letter);
    default:
        break;
    }
    if (m_bAppFile) {
        // A zero count per unit falls back to 1. With k = 1 each channel is its own unit and
        // always gets 'A', so channel 2 gives "L3A".
        const int k = m_nAppLogicPerUnit ? static_cast<int>(m_nAppLogicPerUnit) : 1;
        return CString::Formatted(style == 0 ? "L%d%c" : "%d%c", c / k + 1, static_cast<char>('A' + c % k));
    }
    return CString::Formatted(style == 0 ? "L%c" : "%c", static_cast<char>('A' + c));
}

CString CWaveHeadInfo::GetLogicBitName(int unit, int ch, int bit, int style) const {
    const int c = ch, b = bit;
    const char letter = static_cast<char>('A' + ((c % 4) + 4) % 4);
    switch (m_nDataFormat) {
    case 3:
        // Bits 0 to 15 are LI1 to LI16. Higher bits count again from ALM1, so bit 17 gives "ALM2".
        return b < 16 ? Fmt("LI%d", b + 1) : Fmt("ALM%d", b % 16 + 1);
    case 11: {
        const DWORD u = LogicCh(unit, c).m_nUnitNo;
        if (u == 0)
            return CString::Formatted(style == 0 ? "L%c%d" : "%c%d", static_cast<char>('A' + c), b + 1);
        return CString::Formatted(style == 0 ? "L%d%c%d" : "%d%c%d", static_cast<int>(u), letter, b + 1);
    }
    case 14:
        if (c >= 4)
            return Fmt(style == 0 ? "L%d-%d" : "%d-%d", c / 4, b + 4 * (c % 4) + 1);
        return CString::Formatted(style == 0 ? "L%c%d" : "%c%d", static_cast<char>('A' + c), b % 4 + 1);
    case 15:
        // Only the bit's lowest two bits count. For example, c = 5 and b = 6 give "L2B3".
        return CString::Formatted(style == 0 ? "L%d%c%d" : "%d%c%d", c / 4 + 1, letter, b % 4 + 1);
    default:
        break;
    }
    if (m_bAppFile) {
        const int k = m_nAppLogicPerUnit ? static_cast<int>(m_nAppLogicPerUnit) : 1;
        return CString::Formatted(style == 0 ? "L%d%c%d" : "%d%c%d", c / k + 1,
                                  static_cast<char>('A' + c % k), b + 1);
    }
    return CString::Formatted(style == 0 ? "L%c%d" : "%c%d", static_cast<char>('A' + c), b + 1);
}

CString CWaveHeadInfo::GetPulseChannelName(int, int ch, int style) const {
    // Only format 14 has pulse channels. Every other format gives an empty name.
    if (m_nDataFormat != 14)
        return CString();
    return Fmt((style == 0 || style == 2) ? "P%d" : "%d", ch + 1);
}

CString CWaveHeadInfo::GetChannelUnit(int unit, int ch) const {
    const AnalogChannelRecord& r = AnalogCh(unit, ch);
    // An active scaling always wins over the unit derived from the input mode.
    if (r.m_nScalingMode != 0)
        return r.m_strScalingUnit;
    const int code = m_nDataFormat;
    if (code == 2) {
        const CString used = GetUsedChannelString();
        // A 'P' at the channel's position in the used-channel string makes the scaling unit apply
        // even with scaling off.
        if (ch >= 0 && ch < used.GetLength() && used[ch] == 'P')
            return r.m_strScalingUnit;
    }
    if (IsCalcChannel(ch) || (code == 14 && ch >= 256 && ch <= 263) ||
        (code == 15 && ch >= 256 && ch <= 271))
        return r.m_strScalingUnit;

    if (code == 1 || code == 2 || code == 9 || code == 10) {
        const int t = GetUnitType(ch);
        const CString m = GetInputModeName(ch);
        switch (t) {
        case 1: case 14: case 21:
            // Temperature modes are recognised by a "TMP-" or "TMP_" prefix. Any other mode is a
            // voltage.
            return (BeginsWith(m, "TMP-") || BeginsWith(m, "TMP_")) ? "C" : "V";
        case 3: case 23:
            return "ue";
        case 4: case 15:
            if (m == "FREQUENCY") {
                // Example: range "10kHz" leaves the suffix "kHz", which ends in "Hz". Any other
                // ending gives "r/min".
                CString u = SplitUnitSuffix(GetRangeName(ch, false));
                u.TrimRight(' ');
                return u.Right(2) == "Hz" ? "Hz" : "r/min";
            }
            if (m == "POWER CYCLE") return "Hz";
            if (m == "COUNT") return "counts";
            if (m == "DUTY") return "%";
            if (m == "REVOLUTION") return "r/min";
            if (m == "WIDTH") return "s";
            if (m == "CURRENT") return "A";
            return "V";
        case 6:
            if (m == "DUTY") return "%";
            if (m == "CHARGE" || m == "Pre AMP" || m == "PRE AMP") return "m/s2";
            return "V";
        case 11:
            if (BeginsWith(m, "TMP-") || BeginsWith(m, "TMP_")) return "C";
            return m == "VOLTAGE" ? "V" : "A";
        case 39:
            // Applies the same check as IsQj5881Variant, reading field 9 directly.
            if (m_nModelFamily == 15 && TrimString(CStringFromField(m_HeaderBlock0.data(), 9)) == "58810002") {
                if (m == "RMS_VOLT") return "Vr";
                if (m == "INST_VOLT") return "V";
                if (m == "RMS_CURR") return "Ar";
                if (m == "INST_CURR") return "A";
            }
            return "V";
        default:
            return "V";
        }
    }
    if (code == 11 || code == 15) {
        const int t = GetUnitType(ch);
        const CString m = GetInputModeName(ch);
        switch (t) {
        case 26: return "C";
        case 28: case 44: return "uE";
        case 29:
            if (m == "FREQUENCY" || m == "POWER") return "Hz";
            if (m == "REVOLUTION") return "r/min";
            if (m == "INT") return "counts";
            if (m == "DUTY") return "%";
            if (m == "PULSE") return "s";
            return "V";
        case 30: case 45: return "A";
        case 47:
            return (m == "CHARGE" || m == "PREAMP" || m == "PRE AMP") ? "m/s2" : "V";
        default: return "V";
        }
    }
    if (code == 13)
        return r.m_strScalingUnit;
    if (code == 14) {
        if (ch >= 246 && ch <= 252)
            return CString();
        if (ch >= 240 && ch <= 255)
            return ReplaceUnitCodes(CStringFromField(ChBlock(ch), 22));
        const int t = GetUnitType(ch);
        const CString m = GetInputModeName(ch);
        if (t == 34) return m == "TEMP" ? "C" : "V";
        if (t == 35) return m == "STRAIN" ? "uE" : "V";
        if (t == 36) return CString();
        return "V";
    }
    if (code == 8) {
        const CString model = GetUnitModelText(ch);
        // Format 8 chooses the unit from the model text alone, without the input mode.
        if (model == "6221" || model == "6136") return "C";
        if (model == "6255") return "ue";
        return "V";
    }
    return "V";
}

CString CWaveHeadInfo::GetPulseUnit(int unit, int ch) const {
    const PulseChannelRecord& r = PulseCh(unit, ch);
    if (r.m_nScalingMode != 0)
        return r.m_strScalingUnit;
    // With scaling off, pulse mode 1 reads "r/s" and every other mode reads "c".
    return r.m_nPulseMode == 1 ? "r/s" : "c";
}

void CWaveHeadInfo::SetChannelUnitText(int unit, int ch, const CString& text) {
    // Only unit 0 is stored. Any other unit or out-of-range channel is ignored without notice.
    if (unit == 0 && ch >= 0 && ch < kAnalogSlots)
        m_AnalogCh[ch].m_strScalingUnit = text;
}

void CWaveHeadInfo::SetPulseUnitText(int unit, int ch, const CString& text) {
    if (unit == 0 && ch >= 0 && ch < kPulseSlots)
        m_PulseCh[ch].m_strScalingUnit = text;
}

CString CWaveHeadInfo::GetChannelComment(int unit, int ch, bool fallback) const {
    const AnalogChannelRecord& r = AnalogCh(unit, ch);
    // The second comment is returned only when the first is empty and the caller asks for the
    // fallback.
    if (r.m_strComment.IsEmpty() && fallback)
        return r.m_strComment2;
    return r.m_strComment;
}

CString CWaveHeadInfo::GetPulseComment(int unit, int ch) const { return PulseCh(unit, ch).m_strComment; }

CString CWaveHeadInfo::GetLogicBitComment(int unit, int ch, int bit) const {
    // The bit index is checked here. The channel and unit are left to LogicCh.
    if (bit < 0 || bit >= kBitsPerLogicChannel)
        return CString();
    return LogicCh(unit, ch).m_Bits[bit].m_strBitComment;
}

int CWaveHeadInfo::GetMaxChCommentLen() const {
    // Families 1 and 2 are checked before the format, so they give 24 whatever their format is.
    if (m_nModelFamily == 1 || m_nModelFamily == 2)
        return 24;
    if (m_nDataFormat == 8)
        return 20;
    // Format 15 allows 80 for channel comments but only 40 in GetMaxCommentLen.
    if (m_nDataFormat == 9 || m_nDataFormat == 15)
        return 80;
    return 40;
}

int CWaveHeadInfo::GetMaxCommentLen() const {
    if (m_nModelFamily == 1 || m_nModelFamily == 2)
        return 24;
    if (m_nDataFormat == 8)
        return 20;
    if (m_nDataFormat == 9)
        return 80;
    return 40;
}

int CWaveHeadInfo::GetMaxUnitLen() const {
    if (m_nModelFamily == 1 || m_nModelFamily == 2)
        return 7;
    return m_nDataFormat == 9 ? 14 : 7;
}

namespace {
CString CutToLimit(const CString& text, int limit) {
    // Only texts longer than the limit go through TruncateMbcs. Shorter texts come back unchanged.
    return text.GetLength() > limit ? TruncateMbcs(text.c_str(), limit) : text;
}
} // namespace

void CWaveHeadInfo::SetChannelComment(int unit, int ch, const CString& text) {
    // The limit depends on m_nModelFamily and m_nDataFormat, so both must be set before a comment
    // is stored.
    if (unit == 0 && ch >= 0 && ch < kAnalogSlots)
        m_AnalogCh[ch].m_strComment = CutToLimit(text, GetMaxChCommentLen());
}

void CWaveHeadInfo::SetPulseComment(int unit, int ch, const CString& text) {
    // Pulse comments are stored without any length limit.
    if (unit == 0 && ch >= 0 && ch < kPulseSlots)
        m_PulseCh[ch].m_strComment = text;
}

void CWaveHeadInfo::SetLogicBitComment(int unit, int ch, int bit, const CString& text) {
    if (unit == 0 && ch >= 0 && ch < kLogicSlots && bit >= 0 && bit < kBitsPerLogicChannel)
        m_LogicCh[ch].m_Bits[bit].m_strBitComment = CutToLimit(text, GetMaxChCommentLen());
}

CString CWaveHeadInfo::GetChannelRangeLabel(int ch) const {
    if (m_nDataFormat == 14) {
        if (IsCalcChannel(ch) && IsChBlockPresent(ch))
            return CStringFromField(ChBlock(ch), 9);
        if (ch >= 256 && ch <= 263 && IsChBlock2Present(ch))
            return CStringFromField(ChBlock2(ch), 10);
    } else if (m_nDataFormat == 15) {
        if (((ch >= 256 && ch <= 271) || IsCalcChannel(ch)) && IsChBlockPresent(ch))
            return CStringFromField(ChBlock(ch), 11);
    }
    return CString();
}

CString CWaveHeadInfo::SplitUnitSuffix(const CString& text) const {
    int i = 0;
    // Skips digits and dots only. For example, "500mV" gives "mV" and "1.5V" gives "V". A leading
    // sign is not skipped, so "-5V" comes back whole.
    while (i < text.GetLength() && ((text[i] >= '0' && text[i] <= '9') || text[i] == '.'))
        ++i;
    return text.Mid(i);
}

CString CWaveHeadInfo::GetLeadingDigits(const CString& text) const {
    int i = 0;
    while (i < text.GetLength() && text[i] >= '0' && text[i] <= '9')
        ++i;
    // A text is returned only when a digit run is followed by another character. An all-digit or
    // empty text gives an empty result.
    return i < text.GetLength() ? text.Left(i) : CString();
}

CString CWaveHeadInfo::ReplaceUnitCodes(const CString& text) const {
    switch (m_nDataFormat) {
    case 1: case 2: case 3: case 8: case 9: case 10: case 11: case 14: case 15: {
        CString t = text;
        // "~u~e" must be replaced before "~u". Otherwise it would become "u~e" and the "~e" would
        // be left.
        t.Replace("~u~e", "uE");
        t.Replace("~E", "uE");
        t.Replace("~cC", "C");
        t.Replace("~u", "u");
        return t;
    }
    default:
        return text;
    }
}

CString CWaveHeadInfo::ExpandUnitSymbols(const CString& text) const {
    switch (m_nDataFormat) {
    // Formats 9 and 15 are left unchanged here, although ReplaceUnitCodes does handle them.
    case 1: case 2: case 3: case 8: case 10: case 11: case 14:
        break;
    default:
        return text;
    }
    CString out;
    for (int i = 0; i < text.GetLength(); ++i) {
        // The cast keeps bytes of 128 and above positive for the lookup. A matched byte becomes
        // its lead and mark characters.
        if (const auto* e = lm::header::FindUnitEscapeOfCode(static_cast<unsigned char>(text[i]))) {
            out += e->lead;
            out += e->mark;
        } else {
            out += text[i];
        }
    }
    return out;
}
