/*
 * Turns numbers into label text in the C locale, and into whole indices. Fixed writes fixed-point
 * digits with std::to_chars, and the whole-index and decimal-count helpers work on those digits.
 * FormatSiValue9f chooses an SI prefix, factor and decimal count for a set of axis values, which
 * FormatScaledValue then applies to each label. FormatExpValue is the exponent form.
 * FormatTimeGaugeText writes a time-axis label in one of four forms: seconds, a day-hour-minute
 * span, a calendar date from baseDate, or a count of divisions or points.
 */
#include "print/plot/PlotFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "common/LocaleFormats.h"
#include "platform/base/GccFalsePositive.h"

namespace {

// "%.*f" in the C locale, whatever the process locale.
std::string Fixed(double value, int decimals) {
    // NaN, +infinity and -infinity get fixed words, since to_chars has no decimal count for them;
    // a to_chars failure yields "0".
    if (!std::isfinite(value))
        return value != value ? "nan" : value < 0 ? "-inf" : "inf";
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    if (r.ec != std::errc())
        return "0";
    return std::string(buf, r.ptr);
}

int TrailingZeros(const std::string& s) {
    int n = 0;
    for (auto it = s.rbegin(); it != s.rend() && *it == '0'; ++it)
        ++n;
    return n;
}

// An out-of-range result becomes half the int64 limit of its sign. This keeps the ±1 of
// WholeIndexCeil/Floor, and k1 - k0 of two clamped indices, in range. Text from_chars cannot parse
// gives 0.
std::int64_t ClampToInt64(const std::string& digits) {
    std::int64_t v = 0;
    auto r = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    if (r.ec == std::errc::result_out_of_range)
        return digits.size() && digits[0] == '-' ? std::numeric_limits<std::int64_t>::min() / 2
                                                 : std::numeric_limits<std::int64_t>::max() / 2;
    return v;
}

struct WholeSplit {
    std::int64_t whole = 0;
    bool negative = false;
    bool fraction = false;
};

// Reads q at 12 decimals, so a quotient a rounding error away from a whole number counts as whole.
// For example, 2.0000000000001 reads "2.000000000000", with no fraction. negative comes from the
// text because -0.3 splits as "-0", which parses to 0. Non-finite q gives 0 with no fraction.
WholeSplit SplitWhole(double q) {
    WholeSplit w;
    if (!std::isfinite(q))
        return w;
    std::string s = Fixed(q, 12);
    const auto dot = s.find('.');
    std::string ip = s.substr(0, dot);
    w.negative = ip.find('-') != std::string::npos;
    w.whole = ClampToInt64(ip);
    if (dot != std::string::npos)
        w.fraction = s.find_first_not_of('0', dot + 1) != std::string::npos;
    return w;
}

const char* const kSiPrefixes[13] = {"a", "f", "p", "n", "u", "m", "", "k", "M", "G", "T", "P", "E"};

} // namespace

// Examples: 2.5 gives 3, -0.3 gives 0, -2.5 gives -2.
std::int64_t WholeIndexCeil(double q) {
    WholeSplit w = SplitWhole(q);
    return w.whole + ((w.fraction && !w.negative) ? 1 : 0);
}

// Examples: -0.3 gives -1, -2.5 gives -3, 2.5 gives 2.
std::int64_t WholeIndexFloor(double q) {
    WholeSplit w = SplitWhole(q);
    return w.whole - ((w.fraction && w.negative) ? 1 : 0);
}

CString FormatFixedLocale(double value, int decimals) {
    return ApplyDecimalChar(CString(Fixed(value, decimals < 0 ? 0 : decimals)));
}

// Returns one more than the count of significant decimals at 9 places. For example, 2.5 reads
// "2.500000000" and gives 2, while 3 gives 1. FormatScaledValue takes the 1 off again.
int CountDecimals9(double value) { return 10 - TrailingZeros(Fixed(value, 9)); }

// The prefix index i is the first k with 1000^k * 1e-15 >= m, and factor scales m into (1, 1000].
// For example, with m = 2500, i = 7 ("k") and factor = 1/1000. With m = 1000, i = 6 and factor =
// 1, but the text "1000…" moves it to i = 7, giving 1 k. Above 1e18, i stays 12 ("E") and cannot
// step up.
SiLabelScale FormatSiValue9f(const std::vector<double>& values, const CString& unit, bool exponent) {
    SiLabelScale s;
    if (exponent) {
        s.exponent = true;
        s.unitText = "[" + unit.str() + "]";
        return s;
    }
    double m = 0;
    for (size_t k = 0; k < values.size() && k < 2; ++k)
        m = std::max(m, std::fabs(values[k]));
    int i = 12;
    for (int k = 0; k <= 11; ++k) {
        if (std::pow(1000.0, k) * 1e-15 >= m) {
            i = k;
            break;
        }
    }
    double factor = 1.0 / (std::pow(1000.0, i - 1) * 1e-15);
    if (i < 12 && Fixed(m * factor, 9).rfind("1000", 0) == 0) {
        factor /= 1000;
        ++i;
    }
    s.factor = factor;
    s.prefix = kSiPrefixes[i];
    s.unitText = "[" + s.prefix.str() + unit.str() + "]";
    int d = 1;
    for (double v : values)
        d = std::max(d, CountDecimals9(v * factor));
    const double mf = m * factor;
    // The decimals are capped by the scaled magnitude. Under 10, a label shows up to 4 decimals;
    // under 100, up to 3; otherwise up to 2.
    d = std::min(d, mf < 10 ? 5 : mf < 100 ? 4 : 3);
    s.decimals = d;
    return s;
}

CString FormatScaledValue(const SiLabelScale& scale, double value) {
    if (scale.exponent)
        return FormatExpValue(value);
    return FormatFixedLocale(value * scale.factor, scale.decimals - 1);
}

// Formats with "%+.4E", then rebuilds the text as the 7-character mantissa, "E", the exponent sign
// and the exponent's last two digits. So +1.2345E+003 and +1.2345E+03 both come out as
// +1.2345E+03.
CString FormatExpValue(double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%+.4E", value);
    std::string s = buf;
    const auto e = s.find('E');
    if (e == std::string::npos || e + 2 >= s.size())
        return ApplyDecimalChar(CString(s));
    std::string out = s.substr(0, std::min<size_t>(7, e)) + "E" + s[e + 1] + s.substr(s.size() - 2);
    return ApplyDecimalChar(CString(out));
}

namespace {

// The sub-second text of a fraction: "500ms", "12.5us", or empty.
CString FractionText(double f, bool& carry) {
    // f is a fraction of a second in [0, 1), and i picks the unit: ps, ns, us or ms. For example,
    // 0.5 gives "500ms" and 1.25e-5 gives "12.5us". A value that rounds to "1000" ms sets carry
    // and returns empty text. A smaller unit that rounds to "1000" becomes "1" with the next
    // prefix up.
    carry = false;
    int i = 3;
    for (int k = 0; k <= 2; ++k) {
        if (std::pow(1000.0, k) * 1e-9 >= f) {
            i = k;
            break;
        }
    }
    static const char* const kPrefix[5] = {"p", "n", "u", "m", ""};
    const double v = f * (1.0 / (std::pow(1000.0, i - 1) * 1e-9));
    int decimals = 8 - TrailingZeros(Fixed(v, 7));
    std::string text = Fixed(v, std::max(0, decimals - 1));
    if (text == "1000") {
        if (i == 3) {
            carry = true;
            return CString();
        }
        return CString("1") + kPrefix[i + 1] + "s";
    }
    if (text == "0")
        return CString();
    return ApplyDecimalChar(CString(text)) + kPrefix[i] + "s";
}

} // namespace

void FormatTimeGaugeText(CString& out, const GaugeTextFormat& f, double t) {
    out.Empty();
    const int flags = f.flags;
    if (flags & (kTimeSeconds | kTimeSpan | kTimeDate)) {
        // kTimeDate shifts t by timeOffset even when seconds or span formatting takes precedence.
        const bool date = (flags & kTimeDate) && !(flags & kTimeSpan) && !(flags & kTimeSeconds);
        if (flags & kTimeDate)
            t += f.timeOffset;
        if (!std::isfinite(t))
            t = 0;
        const bool negative = t < 0;
        const std::string text = Fixed(std::fabs(t), 12);
        const auto dot = text.find('.');
        std::int64_t s = ClampToInt64(text.substr(0, dot));
        // GCC 12 sees an overlap or overflow in std::string's copy of a literal that cannot be.
        LM_GCC_STRING_COPY_FALSE_POSITIVE
        double frac = dot == std::string::npos ? 0.0 : std::strtod(("0" + text.substr(dot)).c_str(), nullptr);
        LM_GCC_FALSE_POSITIVE_END
        if ((flags & kTimeDate) && negative && frac > 0) {
            ++s;
            frac = 1 - frac;
        }
        bool carry = false;
        CString fraction = FractionText(frac, carry);
        if (carry)
            ++s;
        const char* sign = negative ? "-" : "";
        // Example: t = 12.5 gives "12s500ms". Zero gives "0s", and the sign is written in front of
        // the body.
        if (flags & kTimeSeconds) {
            CString body;
            if (s != 0)
                body.Format("%llds", static_cast<long long>(s));
            body += fraction;
            if (body.IsEmpty())
                body = "0s";
            out = CString(sign) + body;
            return;
        }
        // Leading zero units are dropped, and every unit after the first shown one is kept. For
        // example, 3725 gives "1h2m5s" and 60 gives "1m0s". Seconds are left out only when no
        // larger unit shows, secs is 0 and a fraction exists, as in 0.5 giving "500ms".
        if (flags & kTimeSpan) {
            const std::int64_t days = s / 86400, hours = s / 3600 % 24, minutes = s / 60 % 60, secs = s % 60;
            CString body, part;
            bool before = false;
            if (days > 0) {
                part.Format("%lldd", static_cast<long long>(days));
                body += part;
                before = true;
            }
            if (days > 0 || hours >= 1) {
                part.Format("%lldh", static_cast<long long>(hours));
                body += part;
                before = true;
            }
            if (before || minutes > 0) {
                part.Format("%lldm", static_cast<long long>(minutes));
                body += part;
                before = true;
            }
            if (before || secs != 0 || fraction.IsEmpty()) {
                part.Format("%llds", static_cast<long long>(secs));
                body += part;
            }
            body += fraction;
            out = CString(sign) + body;
            return;
        }
        (void)date;
        // The date form shows no sign; a negative t simply counts back from baseDate.
        COleDateTimeSpan span(static_cast<double>(s) / 86400.0);
        COleDateTime when = negative ? f.baseDate - span : f.baseDate + span;
        out.Format("%d-%02d-%02d %02d:%02d:%02d", when.GetYear(), when.GetMonth(), when.GetDay(), when.GetHour(),
                   when.GetMinute(), when.GetSecond());
        if (!fraction.IsEmpty())
            out += CString(" ") + fraction;
        return;
    }
    // Example: t = 0.625 with 0.25 s per division gives 2.5 and "2.5DIV". A zero divisor or a
    // non-finite quotient gives 0.
    const bool divisions = (flags & kTimeDivisions) != 0;
    const double per = divisions ? f.secondsPerDivision : f.secondsPerPoint;
    double v = per != 0 ? t / per : 0;
    if (!std::isfinite(v))
        v = 0;
    const double mag = std::fabs(v);
    int d = CountDecimals9(mag);
    d = std::min(d, mag < 10 ? 5 : mag < 100 ? 4 : 3);
    out = FormatFixedLocale(v, d - 1) + (divisions ? "DIV" : "point");
}
