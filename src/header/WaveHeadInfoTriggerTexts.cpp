// Trigger, timer and date texts of the waveform information list, and the yes/no
// questions built on them. The 2048-byte header stores these settings as index bytes;
// an index outside its text table gives "-".
#include "header/WaveHeadInfo.h"

#include <cmath>

#include "common/Formatting.h"
#include "common/TimeFormat.h"
#include "header/HeaderTextAccess.h"
#include "header/WaveHeadInfoRangeTables.h"
#include "platform/base/DateTime.h"

using namespace lm::header;

namespace {
// A linear scan of the brace list, so the order of the codes does not matter.
bool IsOneCode(int code, std::initializer_list<int> codes) {
    for (int c : codes)
        if (c == code)
            return true;
    return false;
}
} // namespace

// The byte is read as signed, so stored values 128 to 255 become negative and give "-". An offset
// outside the header gives "-" too. With three texts, byte 2 gives texts[2] and byte 3 gives "-".
CString CWaveHeadInfo::Code8IndexText(int offset, const char* const* texts, int n) const {
    if (offset < 0 || offset >= kHeader2048Size)
        return "-";
    const int i = static_cast<signed char>(m_Header2048[offset]);
    return i >= 0 && i < n ? CString(texts[i]) : CString("-");
}

bool CWaveHeadInfo::IsContRoundFamily15() const {
    // The 12 bytes at offset 480 of the first block are compared, and only for family 15.
    return m_nModelFamily == 15 && CStringAt(m_HeaderBlock0.data(), 12 * 40, 12) == "CONT_ROUND";
}

// Under CONT_ROUND on family 15 the date comes from field 22 instead of field 7. Code 8 reads
// eight bytes at byte 24. Other codes give an empty text, not "-".
CString CWaveHeadInfo::GetTriggerDateText() const {
    const int code = m_nDataFormat;
    if (IsOneCode(code, {0, 1, 2, 3, 9, 10, 11, 13, 14, 15}))
        return FieldTrim(m_HeaderBlock0, IsContRoundFamily15() ? 22 : 7);
    if (code == 8)
        return BytesTrim(m_Header2048, kHeader2048Size, 24, 8);
    return CString();
}

// Code 2 always reads field 8, even under CONT_ROUND. Codes 11, 13, 14 and 15 use the 12-byte
// field access. An empty result becomes "-", unlike GetTriggerDateText.
CString CWaveHeadInfo::GetTriggerDateText2() const {
    const int code = m_nDataFormat;
    CString t;
    if (IsOneCode(code, {0, 1, 3, 9, 10}))
        t = FieldTrim(m_HeaderBlock0, IsContRoundFamily15() ? 23 : 8);
    else if (IsOneCode(code, {11, 13, 14, 15}))
        t = Field12Trim(m_HeaderBlock0.data(), 8);
    else if (code == 2)
        t = FieldTrim(m_HeaderBlock0, 8);
    else if (code == 8)
        t = BytesTrim(m_Header2048, kHeader2048Size, 33, 8);
    return t.IsEmpty() ? CString("-") : t;
}

// The block codes join the stored date and time texts. Codes 3 and 5 format m_dtTrigger in the
// locale instead. With neither flag set, both give an empty text.
CString CWaveHeadInfo::GetTriggerTimeText(bool withDate, bool withTime, bool withPrefix) const {
    const int code = m_nDataFormat;
    if (IsOneCode(code, {1, 2, 8, 9, 10, 11, 13, 14, 15})) {
        const CString date = GetTriggerDateText(), time = GetTriggerDateText2();
        CString out;
        if (withPrefix && code == 9)
            out = FieldTrim(m_HeaderBlock0, 15) + " ";
        if (withDate && withTime)
            out += date + " " + time;
        else if (withDate)
            out += date;
        else if (withTime)
            out += time;
        return out;
    }
    if (code == 3 || code == 5) {
        const WaveDateTime& d = m_dtTrigger;
        const COleDateTime dt(d.year, d.month, d.day, d.hour, d.minute, d.second);
        if (withDate && withTime)
            return FormatLocaleDate(dt) + " " + FormatLocaleTime(dt);
        if (withDate)
            return FormatLocaleDate(dt);
        if (withTime)
            return FormatLocaleTime(dt);
    }
    return CString();
}

// Only code 14 builds this text: the stored trigger time moved on by the samples before the
// trigger, with the fraction kept past whole seconds.
CString CWaveHeadInfo::GetTriggerTimeFullText(bool withDate, bool withTime) const {
    if (m_nDataFormat != 14)
        return CString();
    // Samples from the first stored sample to the trigger.
    const std::int64_t n = FieldAtoi64(m_HeaderBlockW0.data(), 15) -
                           FieldAtoi64(m_HeaderBlockW0.data(), 16) - GetFixedFieldInt64();
    const double f0 = (m_bTriggerFraction2 ? m_nTriggerFraction2 : m_nTriggerFraction) / 10000.0;
    double t = static_cast<double>(n) * GetShotSampleInterval();
    // A non-finite product counts as no offset, so the date arithmetic below stays defined.
    if (!std::isfinite(t))
        t = 0.0;
    const double w = std::floor(t);
    // For example, 1500 samples at 0.001 give t = 1.5, w = 1 and f = 0.5 + 0.25 = 0.75. With a
    // stored fraction of 0.6, f becomes 1.1, which carries one second and leaves 0.1.
    double f = std::fmod(t - w, 1.0) + f0;
    double carry = 0.0;
    if (f >= 1.0) {
        carry = 1.0;
        f = std::fmod(f, 1.0);
    }
    const WaveDateTime& d = m_dtTrigger;
    COleDateTime when(d.year, d.month, d.day, d.hour, d.minute, d.second);
    // The span is in days, so whole seconds plus the carry are divided by 86400.
    AddDateTimeSpan(when, COleDateTimeSpan((w + carry) / 86400.0));

    CString time = when.Format("%H:%M:%S");
    if (f != 0.0) {
        CString frac;
        // Six decimals are formatted, trailing zeros are stripped and the leading 0 is dropped, so
        // 0.75 is appended to the seconds as ".75".
        frac.Format("%.*f", 6, f);
        frac = StripTrailingZeros(frac);
        if (frac.GetLength() > 0 && frac[0] == '0')
            frac = frac.Mid(1);
        time += frac;
    }
    // The date uses a two-digit year and is built from the same adjusted time as the clock text.
    const CString date = when.Format("%y-%m-%d");
    if (withDate && withTime)
        return date + " " + time;
    if (withDate)
        return date;
    if (withTime)
        return time;
    return CString();
}

// Code 0 reads field 13. The block codes read field 16. Code 8 maps byte 835 over three texts.
CString CWaveHeadInfo::GetTriggerModeText() const {
    switch (m_nDataFormat) {
    case 0:
        return FieldTrim(m_HeaderBlock0, 13);
    case 1: case 2: case 9: case 10: case 11: case 13: case 14: case 15:
        return FieldTrim(m_HeaderBlock0, 16);
    case 8:
        return Code8IndexText(835, kCode8TriggerModes, 3);
    default:
        return "-";
    }
}

// Code 13 keeps its source in field 20, apart from the other block codes at field 18. Code 8 maps
// byte 771 over two texts.
CString CWaveHeadInfo::GetTriggerSourceText() const {
    switch (m_nDataFormat) {
    case 0:
        return FieldTrim(m_HeaderBlock0, 14);
    case 13:
        return FieldTrim(m_HeaderBlock0, 20);
    case 1: case 2: case 9: case 10: case 11: case 14: case 15:
        return FieldTrim(m_HeaderBlock0, 18);
    case 8:
        return Code8IndexText(771, kCode8TriggerSources, 2);
    default:
        return "-";
    }
}

// Code 0 appends a percent sign. Code 14 gives "-" when field 11 of the W0 block reads REALTIME,
// and field 24 otherwise.
CString CWaveHeadInfo::GetPreTriggerValueText() const {
    switch (m_nDataFormat) {
    case 0:
        return FieldTrim(m_HeaderBlock0, 15) + " %";
    case 14:
        if (FieldTrim(m_HeaderBlockW0, 11) == "REALTIME")
            return "-";
        return FieldTrim(m_HeaderBlock0, 24);
    case 1: case 2: case 9: case 10: case 11: case 13: case 15:
        return FieldTrim(m_HeaderBlock0, 19);
    default:
        return "-";
    }
}

// Code 0 is not routed to GetPreTriggerValueText here, so it falls to the default and gives an
// empty text. Code 8 reads six bytes at byte 41.
CString CWaveHeadInfo::GetPreTriggerText() const {
    switch (m_nDataFormat) {
    case 3: case 5:
        return "-";
    case 1: case 2: case 9: case 10: case 11: case 13: case 14: case 15:
        return GetPreTriggerValueText();
    case 8:
        return BytesTrim(m_Header2048, kHeader2048Size, 41, 6);
    default:
        return CString();
    }
}

CString CWaveHeadInfo::GetTimerTriggerText() const {
    switch (m_nDataFormat) {
    case 0:
        return FieldTrim(m_HeaderBlock0, 16);
    case 1: case 2: case 9: case 10: case 11:
        // Family 15 has no timer text for these codes.
        return m_nModelFamily == 15 ? CString("-") : FieldTrim(m_HeaderBlock0, 20);
    case 13: case 14: case 15:
        return FieldTrim(m_HeaderBlock0, 22);
    case 8:
        return Code8IndexText(838, kCode8OnOff, 2);
    default:
        return "-";
    }
}

CString CWaveHeadInfo::GetManualTriggerText() const {
    switch (m_nDataFormat) {
    case 1: case 2: case 10:
        return FieldTrim(m_HeaderBlock0, 24);
    default:
        return "-";
    }
}

// The flag matters only for code 15, where it picks field 24 or field 25.
CString CWaveHeadInfo::GetExternalTriggerText(bool first) const {
    switch (m_nDataFormat) {
    case 0:
        return FieldTrim(m_HeaderBlock0, 20);
    case 1: case 2: case 9: case 10: case 11: case 14:
        return FieldTrim(m_HeaderBlock0, 25);
    case 15:
        return FieldTrim(m_HeaderBlock0, first ? 24 : 25);
    case 13:
        return FieldTrim(m_HeaderBlock0, 21);
    case 8:
        return Code8IndexText(837, kCode8OnOff, 2);
    default:
        return "-";
    }
}

CString CWaveHeadInfo::GetUseChannelText() const {
    switch (m_nDataFormat) {
    case 0:
        return FieldTrim(m_HeaderBlock0, 21);
    case 1: case 2: case 9: case 10: case 11: case 13: case 14: case 15:
        return FieldTrim(m_HeaderBlock0, 26);
    default:
        return "-";
    }
}

// Codes 14 and 15 are not listed, so they give "-", and HasTriggerSetting then answers true for
// them.
CString CWaveHeadInfo::GetTriggerSettingText() const {
    switch (m_nDataFormat) {
    case 1: case 2: case 9: case 10: case 11: case 13:
        return FieldTrim(m_HeaderBlock0, 28);
    case 8: {
        // The setting byte lies beyond the first 1536 bytes; the table has four texts.
        return Code8IndexText(1828, kCode8TriggerSettings, 4);
    }
    default:
        return "-";
    }
}

// ---------------------------------------------------------------------------------------
// Timer texts
// ---------------------------------------------------------------------------------------

bool CWaveHeadInfo::IsTimerTriggerOn() const {
    // The "-" that unlisted formats get is neither empty nor "OFF", so it counts as on. The timer
    // texts below filter by code themselves.
    const CString t = GetTimerTriggerText();
    return !t.IsEmpty() && t != "OFF";
}

// "YYMMDDhh" style start/stop text as "YY-MM DD:hh:00"; characters past the text are
// simply absent.
static CString TimerPointText(const CString& f) {
    // For example, "12345678" gives "12-34 56:78:00".
    return f.Mid(0, 2) + "-" + f.Mid(2, 2) + " " + f.Mid(4, 2) + ":" + f.Right(2) + ":00";
}

CString CWaveHeadInfo::TimerFieldText(int code0Field, int otherField) const {
    // A timer that is off, or family 15, gives "-". Code 0 reads its own field number, and other
    // codes read the second one.
    if (!IsTimerTriggerOn() || m_nModelFamily == 15)
        return "-";
    const CString f = FieldTrim(m_HeaderBlock0, m_nDataFormat == 0 ? code0Field : otherField);
    return f.IsEmpty() ? CString("-") : TimerPointText(f);
}

CString CWaveHeadInfo::GetTimerStartText() const {
    if (!IsOneCode(m_nDataFormat, {0, 1, 2, 9, 10, 11}))
        return "-";
    // The start time is in field 17 for code 0 and field 21 otherwise.
    return TimerFieldText(17, 21);
}

CString CWaveHeadInfo::GetTimerStopText() const {
    if (!IsOneCode(m_nDataFormat, {0, 1, 2, 9, 10, 11}))
        return "-";
    // The stop time is in field 18 for code 0 and field 22 otherwise.
    return TimerFieldText(18, 22);
}

CString CWaveHeadInfo::GetTimerIntervalText() const {
    const int code = m_nDataFormat;
    if (!IsTimerTriggerOn())
        return "-";
    // Code 15 returns field 23 as stored, with no reformatting and no family-15 check.
    if (code == 15) {
        const CString f = FieldTrim(m_HeaderBlock0, 23);
        return f.IsEmpty() ? CString("-") : f;
    }
    if (!IsOneCode(code, {0, 1, 2, 9, 10, 11, 13, 14}) || m_nModelFamily == 15)
        return "-";
    const CString f = FieldTrim(m_HeaderBlock0, code == 0 ? 19 : 23);
    if (f.IsEmpty())
        return "-";
    // For example, "01020304" gives "00-01 02:03:04".
    return "00-" + f.Mid(0, 2) + " " + f.Mid(2, 2) + ":" + f.Mid(4, 2) + ":" + f.Right(2);
}

// ---------------------------------------------------------------------------------------
// Yes/no questions
// ---------------------------------------------------------------------------------------

bool CWaveHeadInfo::HasTriggerSetting() const { return GetTriggerSettingText() != "OFF"; }

// Field 11 is compared as a whole word: "EXT" for most codes, "EXTERNAL" for codes 14 and 15. Code
// 11 with function 3 counts as external whatever the text says.
bool CWaveHeadInfo::IsExternalSampling() const {
    const CString f11 = FieldTrim(m_HeaderBlock0, 11);
    switch (m_nDataFormat) {
    case 1: case 2: case 9: case 10: case 13:
        return f11 == "EXT";
    case 14: case 15:
        return f11 == "EXTERNAL";
    case 11:
        return m_nFunction == 3 || f11 == "EXT";
    default:
        return false;
    }
}

bool CWaveHeadInfo::IsShotUnset() const { return FieldTrim(m_HeaderBlock0, 5) == "---"; }

bool CWaveHeadInfo::IsRecordFieldSet(int i) const {
    // Code 0 treats every record field as set. Other codes need a format text that is neither
    // empty nor "OFF".
    if (m_nDataFormat == 0)
        return true;
    const CString t = GetFormatText(i);
    return !t.IsEmpty() && t != "OFF";
}
