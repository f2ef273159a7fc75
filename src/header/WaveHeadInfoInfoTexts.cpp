// Waveform information texts: the function and shot lines, the time base read from the
// header text (points and time per division, data length) and the smaller texts of the
// information list. Every text is built afresh from the kept header blocks.
#include "header/WaveHeadInfo.h"

#include <cmath>

#include "common/Formatting.h"
#include "header/HeaderTextAccess.h"
#include "header/WaveHeadInfoRangeTables.h"
#include "platform/base/StringTable.h"

using namespace lm::header;

namespace {
constexpr UINT kIdPartial = 15280;
constexpr UINT kIdLoggerIntervalFirst = 25200;

bool IsBlockCode(int code, std::initializer_list<int> codes) {
    for (int c : codes)
        if (c == code)
            return true;
    return false;
}
} // namespace

// Picks the function name per format. Format 0 returns field 4 of block 0. The second group
// returns field 4 as well, but when GetFunctionCode() is 2 and field 15 is not empty it appends
// field 15: field 4 "A" and field 15 "B" give "A (B)". Format 8 reads 3 bytes at offset 17 of the
// 2048-byte header. Any other format gets "-".
CString CWaveHeadInfo::GetFunctionSubText() const {
    switch (m_nDataFormat) {
    case 0:
        return FieldTrim(m_HeaderBlock0, 4);
    case 1: case 2: case 9: case 10: case 11: case 13: case 14: case 15: {
        const CString f4 = FieldTrim(m_HeaderBlock0, 4);
        const CString f15 = FieldTrim(m_HeaderBlock0, 15);
        if (GetFunctionCode() == 2 && !f15.IsEmpty())
            return f4 + " (" + f15 + ")";
        return f4;
    }
    case 8:
        return BytesTrim(m_Header2048, kHeader2048Size, 17, 3);
    default:
        return "-";
    }
}

// Formats 3 and 5 return fixed words without reading the header. Format 0 is not listed, so it
// gets an empty string here even though GetFunctionSubText handles it. Unknown formats also get an
// empty string, not the "-" that GetFunctionSubText returns.
CString CWaveHeadInfo::GetFunctionText(bool detail) const {
    switch (m_nDataFormat) {
    case 5:
        return "real";
    case 3:
        return "normal";
    case 1: case 2: case 8: case 9: case 10: case 11: case 15:
        return GetFunctionSubText();
    case 14: {
        const CString mode = FieldTrim(m_HeaderBlockW0, 11);
        // Format 14 takes its mode from field 11 of the W0 block rather than block 0, and falls
        // back to the sub text for anything but "REALTIME".
        return mode == "REALTIME" ? mode : GetFunctionSubText();
    }
    case 13: {
        CString text = GetFunctionSubText();
        const CString f15 = FieldTrim(m_HeaderBlock0, 15);
        // With detail set the suffix is added with no space, giving "REALTIME(ENVELOPE)".
        // GetFunctionSubText puts a space before its parenthesis.
        if (detail && text == "REALTIME" && f15 == "ENVELOPE")
            text += "(" + f15 + ")";
        return text;
    }
    default:
        return CString();
    }
}

// Formats 3 and 5 look the interval up in kLoggerIntervals by m_nSampleIntervalIndex, with 1.0 as
// the fallback. The block formats defer to GetSampleInterval. Every other format uses 1.0, so the
// shot length becomes count - 1 in sample units.
double CWaveHeadInfo::GetShotSampleInterval() const {
    const int code = m_nDataFormat;
    if (code == 3 || code == 5)
        return TableValue(kLoggerIntervals, m_nSampleIntervalIndex, 1.0);
    if (IsBlockCode(code, {0, 1, 2, 8, 9, 10, 11, 13, 14, 15}))
        return GetSampleInterval();
    return 1.0;
}

// Assembles the shot text, the time length and the sample count. For example, with shot "10", time
// mode, 1001 samples and dt 0.001, the length is 1000 × 0.001 = 1.0 and the result is "10 : " plus
// FormatTimeSpan(1.0, dt), then " 1001" or " (1001)". When withShot is false only the count part
// comes back, which is empty if withCount is false too.
CString CWaveHeadInfo::GetShotText(bool withShot, bool withCount, bool countInParens) const {
    const int code = m_nDataFormat;
    const double dt = GetShotSampleInterval();
    // No samples means no length (and no unsigned wrap-around of count - 1).
    const double length = m_nDataCount > 0 ? (static_cast<double>(m_nDataCount) - 1.0) * dt : 0.0;

    CString shot;
    if (IsBlockCode(code, {1, 2, 9, 10, 11, 13, 15})) {
        shot = FieldTrim(m_HeaderBlock0, 5);
        // "---" means the header gives no shot value. In sample mode the real count replaces it,
        // so 5000 samples give "5000S". Otherwise the shot stays empty, and the length part then
        // drops its " : " separator.
        if (shot == "---") {
            shot.Empty();
            if (m_bLengthInSamples)
                shot.Format("%uS", static_cast<unsigned>(m_nDataCount));
        } else if (m_bLengthInSamples || code == 15) {
            shot += "S";
        }
    } else if (code == 14) {
        // Realtime recordings of format 14 show the span computed from the count instead of a
        // header field.
        if (FieldTrim(m_HeaderBlockW0, 11) == "REALTIME")
            shot = FormatTimeSpan(length, dt);
        else
            shot = Field12Trim(m_HeaderBlock0.data(), 5);
    } else if (code == 8) {
        // These are the same 8 bytes at offset 75 that GetShotDivText reads for format 8.
        shot = BytesTrim(m_Header2048, kHeader2048Size, 75, 8);
        if (m_bLengthInSamples)
            shot += "S";
    }

    CString lengthPart;
    if (!m_bLengthInSamples)
        lengthPart = CString(shot.IsEmpty() ? "" : " : ") + FormatTimeSpan(length, dt);

    CString countPart;
    if (withCount)
        countPart.Format(countInParens ? "(%u)" : "%u", static_cast<unsigned>(m_nDataCount));

    if (!withShot)
        return countPart;
    CString out = shot + lengthPart;
    if (withCount)
        out += " " + countPart;
    return out;
}

// The standard form is field 11 followed by a bracket. In sample mode the bracket holds field 10
// plus "/DIV"; otherwise it holds field 12. The bracket is dropped when its field is empty. For
// example, t11 "X" and t12 "Y" give "X (Y)".
CString CWaveHeadInfo::GetTimePerDivText() const {
    const int code = m_nDataFormat;
    const CString t11 = FieldTrim(m_HeaderBlock0, 11);
    const CString t12 = FieldTrim(m_HeaderBlock0, 12);
    const CString t10 = FieldTrim(m_HeaderBlock0, 10);
    auto standard = [&]() {
        if (m_bLengthInSamples)
            return t10.IsEmpty() ? t11 : t11 + " (" + t10 + "/DIV)";
        return t12.IsEmpty() ? t11 : t11 + " (" + t12 + ")";
    };
    switch (code) {
    case 0:
        return t11;
    case 1: case 2: case 9: case 10: case 11: case 15:
        // Format 11 with function 3 shows only field 12, as a per-second rate "(Y/S)".
        if (code == 11 && m_nFunction == 3)
            return "(" + t12 + "/S)";
        return standard();
    case 13: {
        const CString f4 = FieldTrim(m_HeaderBlock0, 4);
        // HISPEED always brackets field 12, even in sample mode. REALTIME returns only the
        // bracket, or an empty string when field 12 is empty.
        if (f4 == "HISPEED")
            return t12.IsEmpty() ? t11 : t11 + " (" + t12 + ")";
        if (f4 == "REALTIME")
            return t12.IsEmpty() ? CString() : "(" + t12 + ")";
        return t11;
    }
    case 14:
        return standard();
    case 8:
        return BytesTrim(m_Header2048, kHeader2048Size, 93, 9);
    default:
        return "-";
    }
}

// ---------------------------------------------------------------------------------------
// Time base from the header text
// ---------------------------------------------------------------------------------------

DWORD CWaveHeadInfo::GetPointsPerDiv() const {
    // Reads field 10 of block 0 as an integer. HISPEED recordings of format 13 and all of format
    // 15 are fixed at 100. A negative or zero value gives 0, and GetSampleIntervalFromText treats
    // 0 as "no interval".
    int n = 0;
    if (m_nDataFormat == 13) {
        const CString f4 = FieldTrim(m_HeaderBlock0, 4);
        if (f4 == "HISPEED")
            return 100;
        n = FieldAtoi(m_HeaderBlock0.data(), 10);
    } else if (m_nDataFormat == 15) {
        return 100;
    } else {
        n = FieldAtoi(m_HeaderBlock0.data(), 10);
    }
    return n > 0 ? static_cast<DWORD>(n) : 0u;
}

// The block formats read field 6 and clamp negatives to 0. Format 8 reads 8 bytes at offset 83 and
// halves the value for functions 1 and 2, so "2000" gives 1000. Other formats report 1.
DWORD CWaveHeadInfo::GetDataLength() const {
    const int code = m_nDataFormat;
    if (IsBlockCode(code, {0, 1, 2, 3, 9, 10, 11, 13, 14, 15})) {
        const int n = FieldAtoi(m_HeaderBlock0.data(), 6);
        return n > 0 ? static_cast<DWORD>(n) : 0u;
    }
    if (code == 8) {
        // The length text ends where the bit text begins (byte 91).
        int n = TextAtoi(CStringAt(m_Header2048, 83, 8, kHeader2048Size));
        if (n < 0)
            n = 0;
        if (m_nFunction == 1 || m_nFunction == 2)
            n /= 2;
        return static_cast<DWORD>(n);
    }
    return 1;
}

// Externally sampled data returns the points-per-division count instead of seconds. Otherwise the
// leading integer of field 11 is scaled by its unit suffix: "50ms" gives 50 × 0.001 = 0.05. A
// missing or unknown suffix leaves the factor at 1. The number is an int, so no fractional part
// can survive.
double CWaveHeadInfo::GetTimePerDiv() const {
    if (IsExternalSampling())
        return GetPointsPerDiv();
    const int code = m_nDataFormat;
    if (IsBlockCode(code, {0, 1, 2, 3, 9, 10, 11, 13, 14, 15})) {
        const CString text = FieldTrim(m_HeaderBlock0, 11);
        const int number = TextAtoi(text);
        // A zero or unparsable number returns 0 before the suffix is looked at.
        if (number == 0)
            return 0.0;
        const CString suffix = TrimString(SplitUnitSuffix(text).c_str());
        double factor = 1.0;
        if (suffix == "ms")
            factor = 0.001;
        else if (suffix == "us")
            factor = 1e-6;
        else if (suffix == "ns")
            factor = 1e-9;
        else if (suffix == "min")
            factor = 60.0;
        else if (suffix == "h" || suffix == "hour")
            factor = 3600.0;
        else if (suffix == "d")
            factor = 86400.0;
        double t = number * factor;
        // For model family 15 with function 2 the value is scaled by the points per division:
        // 0.001 × 100 = 0.1.
        if (m_nModelFamily == 15 && m_nFunction == 2)
            t *= GetPointsPerDiv();
        return t;
    }
    if (code == 8) {
        // Format 8 parses the text that GetTimePerDivText returns, whose suffixes carry "/DIV". No
        // "ns" or day factor exists here, and a zero number simply multiplies to 0.
        const CString text = GetTimePerDivText();
        const int number = TextAtoi(text);
        const CString suffix = TrimString(SplitUnitSuffix(text).c_str());
        double factor = 1.0;
        if (suffix == "ms/DIV")
            factor = 0.001;
        else if (suffix == "us/DIV")
            factor = 1e-6;
        else if (suffix == "min/DIV")
            factor = 60.0;
        else if (suffix == "h/DIV" || suffix == "hour/DIV")
            factor = 3600.0;
        return number * factor;
    }
    return 1.0;
}

// For example, 0.05 s per division over 100 points gives 0.0005 s. Under external sampling
// GetTimePerDiv returns the point count itself, so the result is 1.0.
double CWaveHeadInfo::GetSampleIntervalFromText() const {
    const DWORD points = GetPointsPerDiv();
    // No points per division: no interval can be derived.
    return points == 0 ? 0.0 : GetTimePerDiv() / points;
}

// ---------------------------------------------------------------------------------------
// Further texts
// ---------------------------------------------------------------------------------------

CString CWaveHeadInfo::GetMagnificationText() const {
    switch (m_nDataFormat) {
    case 1: case 2: case 9: case 10: case 11: case 13: case 14:
        return FieldTrim(m_HeaderBlock0, 13);
    case 8: case 15:
        return "x1";
    default:
        return "-";
    }
}

CString CWaveHeadInfo::GetTriggerTimePrefix() const {
    return m_nDataFormat == 9 ? FieldTrim(m_HeaderBlock0, 15) : CString();
}

// Formats 9 and 11 use the analog record's second comment; a unit other than 0 gets the reset
// record. Format 15 answers only for channels 256–271 or calculation channels, reading field 11 of
// the channel block. Everything else gets "-".
CString CWaveHeadInfo::GetChannelCalcText(int unit, int ch) const {
    switch (m_nDataFormat) {
    case 9: case 11:
        return AnalogCh(unit, ch).m_strComment2;
    case 15:
        if (InRange(ch, 256, 271) || IsCalcChannel(ch))
            return FieldTrim(ChBlock(ch), 11);
        return "-";
    default:
        return "-";
    }
}

// Returns 1 only for format 14 when field 16 of the pulse block reads "REVOLVE" in any letter
// case. Every other case returns 0.
int CWaveHeadInfo::GetPulseModeCode(int ch) const {
    if (m_nDataFormat != 14)
        return 0;
    const CString mode = FieldTrim(PulseBlock(ch), 16);
    if (mode.CompareNoCase("REVOLVE") == 0)
        return 1;
    return 0;
}

CString CWaveHeadInfo::GetSourceDateText(int i) const {
    // Only application files of formats 1 and 10 have source names, and only slots 0–7 are
    // accepted. Field 7 holds the date, and an empty field shows "-".
    if (!m_bAppFile || (m_nDataFormat != 1 && m_nDataFormat != 10) || i < 0 || i >= 8)
        return "-";
    const CString t = FieldTrim(m_AppNameBlock[i], 7);
    return t.IsEmpty() ? CString("-") : t;
}

CString CWaveHeadInfo::GetSourceTimeText(int i) const {
    // Same rules as the date, reading field 8 instead.
    if (!m_bAppFile || (m_nDataFormat != 1 && m_nDataFormat != 10) || i < 0 || i >= 8)
        return "-";
    const CString t = FieldTrim(m_AppNameBlock[i], 8);
    return t.IsEmpty() ? CString("-") : t;
}

int CWaveHeadInfo::CountUsedPulseChannels() const {
    // The number of pulse slots checked depends on the format: 4 for format 3 and 2 for format 14.
    // Every other format checks none and returns 0.
    const int n = m_nDataFormat == 3 ? 4 : m_nDataFormat == 14 ? 2 : 0;
    int used = 0;
    for (int ch = 0; ch < n; ++ch)
        if (IsPulseChannelUsed(ch))
            ++used;
    return used;
}

int CWaveHeadInfo::CountUsedLogicChannels() const {
    // The header count is clamped to kLogicSlots so that a larger stored count cannot index past
    // the logic tables.
    const int n = m_nLogicCount > static_cast<DWORD>(kLogicSlots) ? kLogicSlots
                                                                 : static_cast<int>(m_nLogicCount);
    int used = 0;
    for (int ch = 0; ch < n; ++ch)
        if (IsLogicChannelUsed(ch, true))
            ++used;
    return used;
}

CString CWaveHeadInfo::GetLoggerIntervalText() const {
    // Only sixteen consecutive resource ids follow kIdLoggerIntervalFirst, so index 16 or higher
    // shows "-".
    if (m_nSampleIntervalIndex >= 16)
        return "-";
    return LoadStringResource(kIdLoggerIntervalFirst + m_nSampleIntervalIndex) + "/S";
}

// Format 8 appends the count in parentheses to its 8-byte shot field. For the block formats, "---"
// becomes the kIdPartial resource text. Format 0 appends " DIV" to a non-zero number, so "20"
// gives "20 DIV"; zero or non-numeric text is returned as it stands.
CString CWaveHeadInfo::GetShotDivText() const {
    const int code = m_nDataFormat;
    if (code == 8) {
        CString count;
        count.Format("(%u)", static_cast<unsigned>(m_nDataCount));
        return BytesTrim(m_Header2048, kHeader2048Size, 75, 8) + count;
    }
    if (!IsBlockCode(code, {0, 1, 2, 9, 10, 11, 13, 14, 15}))
        return "-";
    const CString f5 = FieldTrim(m_HeaderBlock0, 5);
    if (f5 == "---")
        return LoadStringResource(kIdPartial);
    if (code == 0 && TextAtoi(f5) != 0)
        return f5 + " DIV";
    return f5;
}

CString CWaveHeadInfo::GetTriggerDateField() const {
    if (IsBlockCode(m_nDataFormat, {1, 2, 9, 10, 11, 15}))
        return FieldTrim(m_HeaderBlock0, 7);
    return "-";
}

CString CWaveHeadInfo::GetMemoryDivText() const {
    if (IsBlockCode(m_nDataFormat, {1, 2, 10}))
        return FieldTrim(m_HeaderBlock0, 15);
    return "-";
}

CString CWaveHeadInfo::GetFileNumberText() const {
    // Only format 11 with a non-zero header number has this text: 3 gives "No.3". Otherwise the
    // result is an empty string, not "-".
    if (m_nDataFormat != 11 || m_nHeaderNumber == 0)
        return CString();
    CString t;
    t.Format("No.%d", static_cast<int>(m_nHeaderNumber));
    return t;
}

// Only model family 12 is judged. Field 41 "OK" gives 2 and "NG" gives 1, in any letter case.
// Anything else, including other families, gives 0.
int CWaveHeadInfo::GetJudgement() const {
    if (m_nModelFamily != 12)
        return 0;
    const CString f = FieldTrim(m_HeaderBlock0, 41);
    if (f.CompareNoCase("OK") == 0)
        return 2;
    if (f.CompareNoCase("NG") == 0)
        return 1;
    return 0;
}

CString CWaveHeadInfo::GetJudgementText() const {
    // Families other than 12 get an empty string. Family 12 with an empty field 41 shows "-".
    if (m_nModelFamily != 12)
        return CString();
    const CString f = CStringFromField(m_HeaderBlock0.data(), 41);
    return f.IsEmpty() ? CString("-") : f;
}
