/*
 * Shares date, zoom, unit-block and per-channel display steps among the family parsers, all
 * writing into a CWaveHeadInfo. MakeDate stores six parts and sets valid through IsValidDateTime.
 * BinaryDate and RecoverTriggerDates build their dates through it. The analog and logic display
 * defaults run over every slot. They fill the channel records from values the record's own
 * accessors derive, so they rely on the header fields the record already holds.
 */
#include "formats/ParserCommon.h"

#include <cstdlib>

#include "header/HeaderFields.h"
#include "header/WaveHeadInfo.h"

namespace parsercommon {

bool IsValidDateTime(const WaveDateTime& d) {
    static const int days[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is checked before it indexes the day table, so a month of 0 or 13 never reads
    // outside it.
    if (d.year < 100 || d.year > 9999 || d.month < 1 || d.month > 12 || d.day < 1) return false;
    int dim = days[d.month - 1];
    if (d.month == 2) {
        // 2000 is a leap year and 1900 is not, so February 29 is valid only in the first.
        const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
        dim = leap ? 29 : 28;
    }
    // Seconds run 0 to 59 only; a leap second makes the date invalid.
    return d.day <= dim && d.hour >= 0 && d.hour < 24 && d.minute >= 0 && d.minute < 60 &&
           d.second >= 0 && d.second < 60;
}

WaveDateTime MakeDate(int year, int month, int day, int hour, int minute, int second) {
    WaveDateTime d;
    d.year = year;
    d.month = month;
    d.day = day;
    d.hour = hour;
    d.minute = minute;
    d.second = second;
    d.valid = IsValidDateTime(d);
    return d;
}

// The first byte goes through TwoDigitYear: 5 gives 2005 and 95 gives 1995.
WaveDateTime BinaryDate(const BYTE* b) { return MakeDate(TwoDigitYear(b[0]), b[1], b[2], b[3], b[4], b[5]); }

double ZoomFactor(DWORD index) {
    static const double zoom[12] = {0.5, 1, 2, 5, 10, 20, 50, 100, 0.1, 0.2, 0.05, 0.02};
    // DWORD is unsigned, so only the upper bound needs checking: index 3 gives 5 and index 12
    // falls back to 1.
    return index < 12 ? zoom[index] : 1.0;
}

void SetUnitBlockDefaults(CWaveHeadInfo& r, DWORD memoryWords) {
    UnitBlockRecord& u = r.m_Unit;
    u.m_nUnitAnalogCount = r.m_nAnalogCount;
    u.m_nUnitPulseCount = 0;
    u.m_nUnitLogicCount = r.m_nLogicCount;
    // Four bits per logic channel: three logic channels give 12 bits.
    u.m_nUnitLogicBitCount = 4 * r.m_nLogicCount;
    u.m_nReserved[0] = u.m_nReserved[1] = 0;
    u.m_bFlag = 0;
    u.m_nUnitMemoryWords = memoryWords;
    const BYTE opts[6] = {1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 6; ++i) u.m_bUnitOptions[i] = opts[i];
}

// Three numbers at characters 0, 3 and 6 of a text (leading digits each).
static void ThreeNumbers(const CString& s, int v[3]) {
    // For "12/05/07" the reads start at characters 0, 3 and 6 and give 12, 5 and 7. A start past
    // the end gives 0, so "12/05" gives 12, 5, 0.
    for (int i = 0; i < 3; ++i) {
        const int at = 3 * i;
        v[i] = at < s.GetLength() ? TextAtoi(s.Mid(at)) : 0;
    }
}

void RecoverTriggerDates(CWaveHeadInfo& r) {
    // Nothing is parsed when both dates are already valid.
    if (r.m_dtTrigger.valid && r.m_dtTrigger2.valid) return;
    int d[3], t[3];
    ThreeNumbers(r.GetTriggerDateText(), d);
    ThreeNumbers(r.GetTriggerDateText2(), t);
    // One date is built from both texts: "24/03/15" with "10:20:30" gives 2024-03-15 10:20:30. It
    // replaces only the invalid dates, and it may itself come out invalid.
    const WaveDateTime x = MakeDate(TwoDigitYear(d[0]), d[1], d[2], t[0], t[1], t[2]);
    if (!r.m_dtTrigger.valid) r.m_dtTrigger = x;
    if (!r.m_dtTrigger2.valid) r.m_dtTrigger2 = x;
}

void SetAnalogDisplayDefaults(CWaveHeadInfo& r) {
    const DWORD d = r.GetWaveDivideNum(0);
    const bool family15 = r.m_nModelFamily == 15;
    for (int ch = 0; ch < lm::header::kAnalogSlots; ++ch) {
        AnalogChannelRecord& c = r.m_AnalogCh[ch];
        const bool s = r.IsChannelUsed(ch);
        c.m_strName = c.m_strName2 = r.GetChannelName(0, ch, 0);
        c.m_bStored = c.m_bUsed2 = c.m_bUsedCopy = s ? 1 : 0;
        c.m_nGraph = 0;
        // Only a divide count from 2 to 16 records the channel number field, in slot d - 1; a
        // count of 1 leaves every slot as it was.
        if (d > 1 && d <= 16) c.m_nGraphOfDivide[d - 1] = static_cast<DWORD>(r.GetChannelNumberField(ch));
        const int displayWord = r.m_AnalogExtra[ch].m_nDisplayWord;
        // In family 15 the display word decides: zero means a fixed colour by channel index and an
        // unset colour, nonzero the record's colour.
        if (family15) {
            c.m_bColorSet = displayWord != 0;
            c.m_crColor = displayWord == 0 ? Family15Colour(ch) : r.GetChannelColor(ch);
        } else {
            c.m_bColorSet = s ? 1 : 0;
            c.m_crColor = r.GetChannelColor(ch);
        }
        c.m_nReserved8[0] = 1;
        c.m_nReserved8[1] = 0;
        // A channel of type 2 is never shown with a variable range.
        if (c.m_nChType == 2) c.m_bVariable = 0;
        if (c.m_bVariable) {
            r.CalcDisplayGainOffset(0, ch, c.m_dVariableUpper, c.m_dVariableLower, c.m_dVarGain, c.m_dVarOffset);
            c.m_dZoom = c.m_dVarGain;
            c.m_dDisplayOffset = c.m_dVarOffset;
        } else {
            c.m_dVarGain = 1.0;
            c.m_dVarOffset = 0.0;
            c.m_dZoom = ZoomFactor(c.m_nZoomIndex);
            // On a 24-division screen the zero position is scaled by 0.8333…, so 12 becomes 10.
            c.m_dDisplayOffset = r.GetZeroPosition(ch) * (r.m_bDivision24 ? 0.8333333333333334 : 1.0);
        }
        c.m_nZeroPositionPercent = static_cast<DWORD>(r.GetZeroPositionPercent(ch));
        c.m_dResolution = r.CalcChannelResolution(ch);
        c.m_dZeroOffset = r.CalcZeroOffset(ch);
        // A channel without stored values gets 1 count per division and base code 0.
        if (r.m_bChStored[ch]) {
            c.m_dCountsPerDiv = r.GetCountsPerDiv(ch);
            c.m_nBaseCode = static_cast<DWORD>(r.GetChannelBaseCode(ch));
        } else {
            c.m_dCountsPerDiv = 1.0;
            c.m_nBaseCode = 0;
        }
    }
}

void SetLogicDisplayDefaults(CWaveHeadInfo& r) {
    const bool family15 = r.m_nModelFamily == 15;
    for (int l = 0; l < lm::header::kLogicSlots; ++l) {
        LogicChannelRecord& lc = r.m_LogicCh[l];
        const bool s = r.IsLogicChannelUsed(l, true);
        lc.m_bStored = s ? 1 : 0;
        lc.m_nGraph = 0;
        lc.m_strText = r.GetLogicChannelName(0, l, 0);
        for (int k = 0; k < 4; ++k) {
            LogicBitEntry& e = lc.m_Bits[k];
            e.m_strBitName = r.GetLogicBitName(0, l, k, 0);
            e.m_bUsed = s ? 1 : 0;
            const int flag = r.m_LogicExtra[l].m_nBitColorFlag[k];
            if (family15) {
                e.m_bEnabled = flag != 0;
                // Logic colours are indexed per bit: channel 2, bit 1 uses colour 4 * 2 + 1 = 9.
                e.m_crColor = flag == 0 ? Family15Colour(l) : r.GetLogicColor(4 * l + k);
            } else {
                e.m_bEnabled = s ? 1 : 0;
                e.m_crColor = r.GetLogicColor(4 * l + k);
            }
        }
    }
}

} // namespace parsercommon
