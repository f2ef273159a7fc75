/*
 * Turns spans of seconds, date-times relative to a base and range-dialog samples into display
 * text. Both span formatters choose one of three forms by the resolution: whole seconds (with a
 * small slack upward), tenths rounded to the nearest, or a value settled at the nanosecond with
 * the leftover seconds printed with nine decimals. SplitWholeSeconds breaks the whole seconds of
 * each form into days, hours, minutes and seconds. A span that is not finite or longer than
 * kLongestSpan gives "-". The date-time functions add the seconds to the base as a fraction of a
 * day and join the locale date and time, and the range functions add the origin to the position
 * with saturation before formatting.
 */
#include "common/TimeFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "common/LocaleFormats.h"
#include "common/NumberFormat.h"
#include "common/NumberParse.h"

namespace {

// Spans computed by subtraction land a few ulps below a whole second (120 s as
// 119.99999999999997); this much is taken as the whole second.
constexpr double kSecondSlack = 1e-9;

// Fields of a non-negative whole-second count: hours 0..23, minutes and seconds 0..59, days
// unbounded.
struct SpanParts {
    std::int64_t days = 0;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
};

// Expects total >= 0, since every caller passes the floor or rounding of an absolute value.
// Example: 90061 gives 1 day, leaving 3661, then 1 h, 1 min and 1 s.
SpanParts SplitWholeSeconds(std::int64_t total) {
    SpanParts p;
    p.days = total / 86400;
    total -= p.days * 86400;
    p.hours = static_cast<int>(total / 3600);
    p.minutes = static_cast<int>(total / 60 % 60);
    p.seconds = static_cast<int>(total % 60);
    return p;
}

// Spans beyond this many seconds (about 300 million years) are not split into fields.
constexpr double kLongestSpan = 1e16;

} // namespace

// The sign is written first and the magnitude is formatted after it. A negative span that writes
// nothing after the "-" ends as "0s", so -0.2 s at resolution 1 never shows as "-".
CString FormatTimeSpan(double seconds, double resolution) {
    if (!std::isfinite(seconds) || std::fabs(seconds) > kLongestSpan)
        return CString("-");
    CString text;
    if (seconds < 0)
        text = "-";
    const double a = std::fabs(seconds);
    const char point = GetLocaleDecimalChar();

    // Writes only the non-zero day, hour and minute fields, so 3600 s at resolution 1 gives "1h"
    // alone.
    auto appendLarge = [&text](const SpanParts& p) {
        if (p.days > 0)
            text.AppendFormat("%lldd", static_cast<long long>(p.days));
        if (p.hours > 0)
            text.AppendFormat("%dh", p.hours);
        if (p.minutes > 0)
            text.AppendFormat("%dmin", p.minutes);
    };

    if (resolution >= 1) {
        // The slack lifts 119.99999999999997 to 120, which gives "2min" instead of "1min59s".
        SpanParts p = SplitWholeSeconds(static_cast<std::int64_t>(std::floor(a + kSecondSlack)));
        appendLarge(p);
        // Zero seconds are left out except for an exact zero span, which writes "0s".
        if (p.seconds > 0 || a == 0)
            text.AppendFormat("%ds", p.seconds);
    } else if (resolution >= 0.1) {
        // Example: 1.25 s gives llround(12.5) = 13 tenths, which writes "1.3s" with the locale
        // decimal character. Also, 59.96 gives 600 tenths, which writes "1min".
        auto tenths = static_cast<std::int64_t>(std::llround(a * 10));
        SpanParts p = SplitWholeSeconds(tenths / 10);
        int t = static_cast<int>(tenths % 10);
        appendLarge(p);
        // The "tenths < 600" case writes "0s" for a span under a minute that rounds to nothing,
        // such as 0.04 s.
        if (t > 0)
            text.AppendFormat("%d%c%ds", p.seconds, point, t);
        else if (p.seconds > 0 || tenths < 600)
            text.AppendFormat("%ds", p.seconds);
    } else {
        // Settle the value at the nanosecond the text shows, so that the split and the
        // printed remainder agree (no "1min60s").
        double v = a < 1e6 ? std::round(a * 1e9) / 1e9 : a;
        SpanParts p = SplitWholeSeconds(static_cast<std::int64_t>(std::floor(v)));
        appendLarge(p);
        // This is what is left after the days, hours and minutes are taken off, and it includes
        // the fraction. For example, v = 61.0000000004 settles to 61 and leaves r = 1 after
        // "1min".
        double r = v - static_cast<double>(p.days * 86400 + p.hours * 3600 + p.minutes * 60);
        if (r >= 0)
            text += FormatSiFixed(r, false, true, 9) + "s";
    }
    // Less than one unit of the resolution: still a span, not an empty cell.
    if (text.IsEmpty() || text == "-")
        text = "0s";
    return text;
}

// Every field is always written, even when it is zero, with no padding. For example, 3725 s at
// resolution 1 gives " 0d1h2:5". The separator after the hours is "\r\n " when multiline.
// Otherwise it is nothing in the first two forms and a blank in the third.
CString FormatTimeSpanMultiline(double seconds, double resolution, bool multiline) {
    if (!std::isfinite(seconds) || std::fabs(seconds) > kLongestSpan)
        return CString("-");
    const char sign = seconds < 0 ? '-' : ' ';
    const double a = std::fabs(seconds);
    const char point = GetLocaleDecimalChar();
    CString text;
    if (resolution >= 1) {
        SpanParts p = SplitWholeSeconds(static_cast<std::int64_t>(std::floor(a + kSecondSlack)));
        text.Format("%c%lldd%dh%s%d:%d", sign, static_cast<long long>(p.days), p.hours,
                    multiline ? "\r\n " : "", p.minutes, p.seconds);
    } else if (resolution >= 0.1) {
        // Example: 61.5 s gives 615 tenths, which writes " 0d0h1m1.5s" when the decimal character
        // is a point.
        auto tenths = static_cast<std::int64_t>(std::llround(a * 10));
        SpanParts p = SplitWholeSeconds(tenths / 10);
        text.Format("%c%lldd%dh%s%dm%d%c%ds", sign, static_cast<long long>(p.days), p.hours,
                    multiline ? "\r\n " : "", p.minutes, p.seconds, point, static_cast<int>(tenths % 10));
    } else {
        double v = a < 1e6 ? std::round(a * 1e9) / 1e9 : a;
        SpanParts p = SplitWholeSeconds(static_cast<std::int64_t>(std::floor(v)));
        double rest = v - static_cast<double>(p.days * 86400 + p.hours * 3600 + p.minutes * 60);
        // The rest is clamped at 0 and printed with nine decimals. It then goes through
        // ApplyDecimalChar and StripTrailingZeros.
        CString secs = StripTrailingZeros(ApplyDecimalChar(CString::Formatted("%.9f", std::max(rest, 0.0))));
        text.Format("%c%lldd%dh%s%dm%ss", sign, static_cast<long long>(p.days), p.hours,
                    multiline ? "\r\n " : " ", p.minutes, secs.GetString());
    }
    return text;
}

CString FormatLocaleDate(const COleDateTime& t) { return t.Format("%x"); }
CString FormatLocaleTime(const COleDateTime& t) { return t.Format("%X"); }

CString FormatDateTimeAfter(const COleDateTime& base, double seconds, bool multiline) {
    // The seconds become a fraction of a day for the span, so 43200 s adds 0.5 day.
    COleDateTime t = base + COleDateTimeSpan(seconds / 86400.0);
    return FormatLocaleDate(t) + (multiline ? "\r\n" : " ") + FormatLocaleTime(t);
}

CString FormatDateTimeValue(const COleDateTime& base, double seconds, bool multiline, int digits) {
    // A span that is not finite shows the base date-time itself.
    if (!std::isfinite(seconds))
        return FormatDateTimeAfter(base, 0.0, multiline);
    double whole = std::floor(seconds);
    double frac = seconds - whole; // in [0, 1): a negative value keeps a positive fraction
    // A fraction below 1e-12 counts as a whole second with no fraction.
    if (frac < 1e-12)
        frac = 0;
    digits = std::clamp(digits, 0, 15);
    CString fraction;
    if (frac != 0) {
        // "%.*f" of a value in (0, 1) starts with "0" or, when it rounds up, with "1". With digits
        // 0, a fraction of 0.4 gives "0", and Mid(1) then leaves nothing.
        fraction = StripTrailingZeros(ApplyDecimalChar(CString::Formatted("%.*f", digits, frac)));
        if (fraction[0] == '1') {
            // 0.9996 at three decimals is the next whole second, not "1" after the seconds.
            whole += 1;
            fraction.Empty();
        } else {
            fraction = fraction.Mid(1); // the decimal character and the digits, or nothing
        }
    }
    COleDateTime t = base + COleDateTimeSpan(whole / 86400.0);
    CString text = FormatLocaleDate(t) + (multiline ? "\r\n" : " ") + FormatLocaleTime(t);
    // The fraction is appended after the locale time only when that time format shows seconds.
    if (!fraction.IsEmpty() && GetLocaleTimeShowsSeconds())
        text += fraction;
    return text;
}

void AddDateTimeSpan(COleDateTime& dateTime, const COleDateTimeSpan& span) { dateTime += span; }

CString FormatRangePoint(std::int64_t index, std::int64_t origin, bool numbersOnly, double interval) {
    const std::int64_t shown = AddSaturating(index, origin);
    CString t;
    if (numbersOnly) t.Format(" (%lld)", static_cast<long long>(shown));
    else t = " " + FormatTimeSpan(static_cast<double>(shown) * interval, interval);
    return t;
}

CString FormatRangeLimits(const char* format, std::int64_t minimum, std::int64_t maximum, std::int64_t origin,
                          bool numbersOnly, double interval) {
    // The format must take its four arguments in this order and of these types: lower time text,
    // lower number (long long), upper time text, upper number. Both time texts are empty for
    // numbers only.
    const std::int64_t lo = AddSaturating(minimum, origin), hi = AddSaturating(maximum, origin);
    const CString a = numbersOnly ? CString() : FormatTimeSpan(static_cast<double>(lo) * interval, interval);
    const CString b = numbersOnly ? CString() : FormatTimeSpan(static_cast<double>(hi) * interval, interval);
    CString t;
    t.Format(format, a.GetString(), static_cast<long long>(lo), b.GetString(), static_cast<long long>(hi));
    return t;
}
