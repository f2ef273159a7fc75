/*
 * Converts the Time page's time position (seconds from the trigger) to and from trigger fields,
 * calendar date fields and sample indexes, and formats a sample's time. Calendar work runs on a
 * day count from 1970-01-01 and whole seconds held in 64-bit integers, with only the fraction of a
 * second kept in a double. FromDateFields catches impossible dates by converting the day count
 * back and comparing.
 */
#include "analysis/TimePosition.h"

#include <cmath>
#include <cstdio>

#include "analysis/FilterTable.h"
#include "common/NumberFormat.h"

namespace timepos {

// Years are counted from March, so the leap day falls at the end of a year, and era is a 400-year
// cycle of 146097 days, floored for negative years. Example: 1970-01-01 gives y 1969, era 4, yoe
// 369, doy 306, doe 135080, and 4*146097 + 135080 - 719468 = 0.
std::int64_t DaysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil, with the same March-based year, so mp 10 and 11 are January and
// February and y gains one for them.
void CivilFromDays(std::int64_t z, std::int64_t& y, std::int64_t& m, std::int64_t& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp + (mp < 10 ? 3 : -9);
    y = yoe + era * 400 + (m <= 2);
}

namespace {
std::int64_t TriggerSeconds(const Trigger& t) {
    return DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}
// Each limit once, in this order, as the page does.
void Normalise(DateFields& f) {
    if (f.second >= 60) {
        f.second -= 60;
        ++f.minute;
    }
    if (f.second < 0) {
        f.second += 60;
        --f.minute;
    }
    if (f.minute > 59) {
        f.minute -= 60;
        ++f.hour;
    }
    if (f.hour > 23) {
        f.hour -= 24;
        ++f.day;
    }
    // A day above 31 carries into the month whatever that month's length is. FromDateFields then
    // refuses a date that does not exist.
    if (f.day > 31) {
        f.day -= 31;
        ++f.month;
    }
    if (f.month > 12) {
        f.month -= 12;
        ++f.year;
    }
}
} // namespace

// Example: 3725.5 gives whole 3725, hours 1, minutes 2 and seconds 5.5. The clamp to 2^53 keeps
// whole exact in a double, and the carries cover seconds that reach 60 through floating rounding.
TriggerFields ToTriggerFields(double timePos) {
    TriggerFields f;
    f.negative = timePos < 0;
    const double t = std::fabs(timePos);
    const std::int64_t whole = analysis::ClampToPosition(std::trunc(t), 0, std::int64_t(1) << 53);
    f.hours = whole / 3600;
    f.minutes = (whole - 3600 * f.hours) / 60;
    f.seconds = t - 60.0 * static_cast<double>(f.minutes) - 3600.0 * static_cast<double>(f.hours);
    if (f.seconds >= 60) {
        f.seconds -= 60;
        ++f.minutes;
    }
    if (f.minutes > 59) {
        f.minutes -= 60;
        ++f.hours;
    }
    return f;
}

double FromTriggerFields(TriggerFields f) {
    f.seconds = std::fabs(f.seconds);
    if (f.seconds >= 60) {
        f.seconds -= 60;
        ++f.minutes;
    }
    if (f.minutes > 59) {
        f.minutes -= 60;
        ++f.hours;
    }
    const double t = static_cast<double>(f.hours) * 3600.0 + static_cast<double>(f.minutes) * 60.0 + f.seconds;
    return f.negative ? -t : t;
}

DateFields ToDateFields(double timePos, const Trigger& t) {
    const double wholeD = std::trunc(timePos);
    const double fraction = timePos - wholeD;
    const std::int64_t whole = analysis::ClampToPosition(wholeD, -(std::int64_t(1) << 50), std::int64_t(1) << 50);
    const std::int64_t at = TriggerSeconds(t) + whole;
    // Floor division here means at = -1 gives days -1 and secs 86399, not 0 and -1.
    std::int64_t days = at / 86400, secs = at % 86400;
    if (secs < 0) {
        secs += 86400;
        --days;
    }
    DateFields f;
    CivilFromDays(days, f.year, f.month, f.day);
    f.hour = secs / 3600;
    f.minute = secs % 3600 / 60;
    // The fraction and the sub-second part can push the second past 60: 59 + 0.7 + 0.5 gives 60.2,
    // which Normalise turns into 0.2 and one more minute.
    f.second = static_cast<double>(secs % 60) + fraction + t.subSecond;
    Normalise(f);
    return f;
}

bool FromDateFields(DateFields f, const Trigger& t, double& timePos) {
    // Bounds are checked before normalising, so hour 24 and minute 60 are accepted and then
    // carried. The seconds test also refuses NaN.
    if (f.year < 0 || f.month < 1 || f.month > 12 || f.day < 1 || f.day > 31 || f.hour < 0 || f.hour > 24 ||
        f.minute < 0 || f.minute > 60 || !(std::fabs(f.second) < 1e15))
        return false;
    f.second = std::fabs(f.second);
    Normalise(f);
    // A day that the month does not have (31 April, 30 February) is no date.
    std::int64_t y, m, d;
    CivilFromDays(DaysFromCivil(f.year, f.month, f.day), y, m, d);
    if (y != f.year || m != f.month || d != f.day)
        return false;
    const double wholeSec = std::trunc(f.second);
    const std::int64_t at = DaysFromCivil(f.year, f.month, f.day) * 86400 + f.hour * 3600 + f.minute * 60 +
                            static_cast<std::int64_t>(wholeSec);
    timePos = static_cast<double>(at - TriggerSeconds(t)) + (f.second - wholeSec) - t.subSecond;
    return true;
}

std::int64_t TimeToSample(double timePos, double interval, std::int64_t triggerPos, std::int64_t count) {
    if (count <= 0)
        return -1;
    const double q = interval != 0 ? timePos / interval : 0.0;
    // The 1e-7 bias away from zero keeps a quotient that falls just short of an integer from
    // losing a sample: 0.3 / 0.1 is 2.9999999999999996, which becomes 3. A zero interval gives
    // offset 0, the trigger sample.
    const double n = std::trunc(q + (timePos > 0 ? 1e-7 : -1e-7));
    const std::int64_t off = analysis::ClampToPosition(n, -(std::int64_t(1) << 62), std::int64_t(1) << 62);
    std::int64_t s = triggerPos + off;
    if (s < 0)
        s = 0;
    return s > count - 1 ? count - 1 : s;
}

CString FormatSampleTime(std::int64_t sample, std::int64_t triggerPos, double interval) {
    const double t = static_cast<double>(sample - triggerPos) * interval;
    const double a = std::fabs(t);
    const std::int64_t whole = analysis::ClampToPosition(std::trunc(a), 0, std::int64_t(1) << 53);
    const std::int64_t h = whole / 3600, m = (whole - 3600 * h) / 60;
    const double s = a - 3600.0 * static_cast<double>(h) - 60.0 * static_cast<double>(m);
    char sec[64];
    // %012.9f pads the seconds to two integer digits, so 3725.5 s prints as 01:02:05.5 once the
    // trailing zeros are stripped.
    std::snprintf(sec, sizeof sec, "%012.9f", s);
    char b[160];
    std::snprintf(b, sizeof b, "%s%02lld:%02lld:%s", t < 0 ? "-" : "", static_cast<long long>(h),
                  static_cast<long long>(m), StripTrailingZeros(sec).GetString());
    return b;
}

} // namespace timepos
