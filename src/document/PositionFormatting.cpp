// Sample positions as text in every time notation, the time cell of text rows, logic
// level texts and the two progress texts of a conversion. UI thread.
#include "document/LmtrDoc.h"

#include <cmath>
#include <cstdint>

#include "common/NumberFormat.h"
#include "common/TimeFormat.h"
#include "document/DocumentHost.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/StringTable.h"

namespace {
// Trailing zeros of a "%f" text, and then a bare decimal character, go.
CString StripFraction(CString text) {
    // A text without '.' or ',' is returned unchanged, so the zeros of "100" stay; "2.500" gives
    // "2.5" and "3.000" gives "3".
    if (text.FindOneOf(".,") < 0)
        return text;
    text.TrimRight('0');
    if (!text.IsEmpty() && (text[text.GetLength() - 1] == '.' || text[text.GetLength() - 1] == ','))
        text.Delete(text.GetLength() - 1);
    return text;
}

// 86400 seconds make one day of the span.
COleDateTimeSpan Seconds(std::int64_t s) { return COleDateTimeSpan(static_cast<double>(s) / 86400.0); }

CString FormatDays(const COleDateTime& base, double seconds, bool multiline, bool withFraction) {
    return withFraction ? FormatDateTimeValue(base, seconds, multiline, 9)
                        : FormatDateTimeAfter(base, seconds, multiline);
}

// Position p in divisions of the record's time axis, three decimals at most.
CString DivisionsText(const CWaveHeadInfo& h, std::int64_t p) {
    const int perDiv = h.GetSamplesPerDiv();
    CString text;
    // Position 250 with 100 samples per division prints "2.500", stripped to "2.5"; a count of 0
    // per division gives "0".
    text.Format("%.3f", perDiv != 0 ? static_cast<double>(p) / perDiv : 0.0);
    return StripFraction(text);
}
} // namespace

COleDateTime CLmtrDoc::GetTriggerDateTime(int slot) const {
    const WaveDateTime& d = m_head[ValidSlot(slot) ? slot : 0]->m_dtTrigger;
    COleDateTime t;
    // SetDateTime answers nonzero when the fields do not form a date, so an out-of-range field
    // marks the time invalid, as an unset header does.
    if (!d.valid || t.SetDateTime(d.year, d.month, d.day, d.hour, d.minute, d.second) != 0)
        t.SetStatus(COleDateTime::invalid);
    return t;
}

double CLmtrDoc::GetSamplePeriod() const { return m_head[0]->GetTriggerFraction(); }

CString CLmtrDoc::FormatTimeAxisValue(std::int64_t index, int notation, bool fromFirstSample, bool multiline,
                                      int slot, bool precise) const {
    const int s = ValidSlot(slot) ? slot : 0;
    const CWaveHeadInfo& h = *m_head[s];
    // Index 1000, trigger sample 200 and an interval of 0.001 give p = 800 and t = 0.8 s.
    const std::int64_t p = fromFirstSample ? index : index - h.m_nTriggerSample;
    const double interval = h.GetSampleInterval();
    const double t = static_cast<double>(p) * interval;
    CString text;
    switch (notation) {
    case 0:
        // Only the absolute notation adds the trigger's fraction of a second to the offset.
        return FormatDays(GetTriggerDateTime(s), t + h.GetTriggerFraction(), multiline, precise);
    case 1:
        return FormatTimeSpanMultiline(t, interval, multiline);
    case 2:
        // Notation 2 ends the line after the unit, while 3 and 4 put the line break before their
        // unit.
        return FormatSiFixed(t, false, true, 9) + "s" + (multiline ? "\r\n" : "");
    case 3:
        return DivisionsText(h, p) + (multiline ? "\r\n" : "") + "DIV";
    case 4:
        text.Format("%lld%spoint", static_cast<long long>(p), multiline ? "\r\n" : "");
        return text;
    case 5:
        // Notation 5 is bare seconds with four decimals and ignores multiline; unknown notations
        // give an empty text.
        text.Format("%.4f", t);
        return text;
    default:
        return text;
    }
}

// Record 0 only, with no unit texts; notation 0 leaves out the trigger fraction, and notation 2
// strips trailing zeros.
CString CLmtrDoc::FormatTimeAxisValueEx(std::int64_t index, int notation, bool fromFirstSample,
                                        bool multiline) const {
    const CWaveHeadInfo& h = *m_head[0];
    const std::int64_t p = fromFirstSample ? index : index - h.m_nTriggerSample;
    const double interval = h.GetSampleInterval();
    const double t = static_cast<double>(p) * interval;
    CString text;
    switch (notation) {
    case 0:
        return FormatDateTimeAfter(GetTriggerDateTime(0), t, multiline);
    case 1:
        return FormatTimeSpanMultiline(t, interval, multiline);
    case 2:
        text.Format("%.9f", t);
        return StripFraction(text) + (multiline ? "\r\n" : "");
    case 3:
        return DivisionsText(h, p) + (multiline ? "\r\n" : "");
    case 4:
        text.Format("%lld%s", static_cast<long long>(p), multiline ? "\r\n" : "");
        return text;
    case 5:
        text.Format("%.4f", t);
        return text;
    default:
        return text;
    }
}

CString CLmtrDoc::FormatAbsoluteTime(std::int64_t index) const {
    const CWaveHeadInfo& h = *m_head[0];
    // The trigger fraction is inside t here, so the whole seconds go into the date-time and only
    // the rest into the seconds field: t = 2.25 adds 2 s and 0.25.
    const double t = static_cast<double>(static_cast<std::int64_t>(index) - h.m_nTriggerSample) *
                         h.GetSampleInterval() + h.GetTriggerFraction();
    const double tw = std::trunc(t);
    // A non-finite time adds no whole seconds.
    const std::int64_t w = std::isfinite(tw) ? static_cast<std::int64_t>(tw) : 0;
    const COleDateTime d = GetTriggerDateTime(0) + Seconds(w);
    CString seconds;
    // Zero padding to 12 characters keeps two integer digits: 5.25 prints "05.250000000" and
    // strips to "05.25".
    seconds.Format("%012.9f", d.GetSecond() + (t - static_cast<double>(w)));
    CString text;
    text.Format("%s %d:%d:%s", FormatLocaleDate(d).GetString(), d.GetHour(), d.GetMinute(),
                StripFraction(seconds).GetString());
    return text;
}

CString CLmtrDoc::FormatElapsedTime(std::int64_t index, int style) const {
    const CWaveHeadInfo& h = *m_head[0];
    const double t = static_cast<double>(index - h.m_nTriggerSample) *
                     h.GetSampleInterval();
    const double tw = std::trunc(t);
    const std::int64_t w = std::isfinite(tw) ? static_cast<std::int64_t>(tw) : 0;
    COleDateTime d = GetTriggerDateTime(0) + Seconds(w);
    // The trigger fraction is added after the whole-second split, so s can pass 60.
    double s = d.GetSecond() + h.GetTriggerFraction() + (t - static_cast<double>(w));
    // The fractions may carry into the next minute (12:00:00.3, not 11:59:60.3), or, before
    // the trigger, borrow from the previous one.
    for (int guard = 0; s >= 60.0 && guard < 4; ++guard) {
        s -= 60.0;
        d += COleDateTimeSpan(0, 0, 0, 1);
    }
    // A negative s needs a seconds field of 0; one minute back and s + 60 lands in that minute's
    // last second.
    for (int guard = 0; s < 0.0 && guard < 4; ++guard) {
        s += 60.0;
        d -= COleDateTimeSpan(0, 0, 1, 0);
    }
    // Whatever the bounded loops could not bring into 0..60 prints as 0.
    if (s >= 60.0 || s < 0.0)
        s = 0.0;
    CString seconds;
    seconds.Format("%012.9f", s);
    seconds = StripFraction(seconds);
    const UINT ids[3] = {15161, 15250, 15251};
    CString text;
    // Styles outside 0..2 use the first format.
    text.Format(LoadStringResource(ids[style >= 0 && style < 3 ? style : 0]), d.GetYear(), d.GetMonth(),
                d.GetDay(), d.GetHour(), d.GetMinute(), seconds.GetString());
    return text;
}

CString CLmtrDoc::FormatCsvTimeCell(int csvNotation, const COleDateTime* triggerTime, const double* resolution,
                                    double* seconds, std::int64_t point, int digits) {
    double zero = 0.0;
    // The reference writes the zeroing back to the caller's variable; without one it lands in a
    // local.
    double& sec = seconds ? *seconds : zero;
    if (std::fabs(sec) < 1e-10)
        sec = 0.0;
    CString text;
    switch (csvNotation) {
    case 1:
        // A missing trigger time or resolution falls back to a default COleDateTime and 1.0.
        return FormatDateTimeAfter(triggerTime ? *triggerTime : COleDateTime(), sec, false);
    case 2:
        return FormatTimeSpanMultiline(sec, resolution ? *resolution : 1.0, false);
    case 3:
        text.Format("%lld", static_cast<long long>(point));
        return text;
    default:
        // Any notation other than 1..3 prints the seconds in exponent form with `digits` decimals.
        text.Format("%.*e", digits, sec);
        return text;
    }
}

CString CLmtrDoc::GetLogicStateText(int level) {
    static const UINT kLow[4] = {15033, 15031, 15035, 15037};
    static const UINT kHigh[4] = {15032, 15030, 15034, 15036};
    int notation = GetDocumentHost().GetLogicWaveNotation();
    // A notation outside 0..3 uses the first pair of texts; any nonzero level counts as high.
    if (notation < 0 || notation > 3)
        notation = 0;
    return LoadStringResource(level ? kHigh[notation] : kLow[notation]);
}

CString CLmtrDoc::ConvertMessageText(const CString& target) const {
    const CString& path = m_slot[0].wavePath;
    const int slash = path.ReverseFind('/');
    CString text;
    // Only the file name after the last '/' of record 0's path is shown.
    text.Format("%s -> %s", (slash >= 0 ? path.Mid(slash + 1) : path).GetString(), target.GetString());
    return text;
}

CString CLmtrDoc::ProgressText() const {
    CString text = LoadStringResource(27002);
    // The counter appears only for two or more files and counts from 1: index 2 of 5 shows
    // "(3/5)".
    if (m_convertCount >= 2)
        text.AppendFormat("(%d/%d)", m_convertIndex + 1, static_cast<int>(m_convertCount));
    return text;
}
