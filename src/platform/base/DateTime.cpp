/*
 * Converts between calendar fields and a double day number counted from 1899-12-30, whose fraction
 * is the time of day, using integer civil-date arithmetic based on 1970. SetDateTime validates the
 * fields and builds the double. Split rounds it to whole seconds and recovers every field; each
 * getter, GetAsTm and Format call Split afresh. Invalid, non-finite or out-of-range values give -1
 * or empty results, and arithmetic marks a result invalid when either operand is.
 */
#include "platform/base/DateTime.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// Days from 1970-01-01 to a proleptic Gregorian date (H. Hinnant's civil algorithms).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // The year is shifted to begin in March, so the leap day falls last. Trace for 1970-01-01: y
    // 1969, era 4, yoe 369, doy 306, doe 135080, and 4*146097 + 135080 - 719468 = 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

// Subtracting this value turns a 1970-based day count into the stored day number, where 1899-12-30
// is day 0.
const std::int64_t kEpochDays = DaysFromCivil(1899, 12, 30);

// The representable calendar: years 100 to 9999.
const double kMinDays = static_cast<double>(DaysFromCivil(100, 1, 1) - kEpochDays);
// The upper bound is exclusive, ending at the first day of year 10000.
const double kMaxDays = static_cast<double>(DaysFromCivil(10000, 1, 1) - kEpochDays);

struct Fields {
    int year, month, day, hour, minute, second, dayOfWeek, dayOfYear;
};

bool Split(const COleDateTime& t, Fields& f) {
    if (t.m_status != COleDateTime::valid || !std::isfinite(t.m_dt) || t.m_dt < kMinDays ||
        t.m_dt >= kMaxDays)
        return false;
    auto total = static_cast<std::int64_t>(std::floor(t.m_dt * kSecondsPerDay + 0.5));
    // Floor division, so times before day 0 land on the previous day: -0.25 gives total -21600,
    // days -1 and secs 64800, which is 18:00 on 1899-12-29.
    std::int64_t days = total >= 0 ? total / kSecondsPerDay : -((-total + kSecondsPerDay - 1) / kSecondsPerDay);
    std::int64_t secs = total - days * kSecondsPerDay;
    std::int64_t abs = days + kEpochDays;
    CivilFromDays(abs, f.year, f.month, f.day);
    f.hour = static_cast<int>(secs / 3600);
    f.minute = static_cast<int>(secs / 60 % 60);
    f.second = static_cast<int>(secs % 60);
    // 1970-01-01 was a Thursday (day 5 counting Sunday as 1).
    f.dayOfWeek = static_cast<int>(((abs % 7) + 7 + 4) % 7) + 1;
    f.dayOfYear = static_cast<int>(abs - DaysFromCivil(f.year, 1, 1)) + 1;
    return true;
}

CString Strftime(const char* format, const std::tm& tm) {
    if (!format || !*format)
        return CString();
    // strftime answers 0 both for "too small" and for an empty result: grow a few times.
    for (size_t size = 128; size <= 65536; size *= 4) {
        std::vector<char> buf(size);
        size_t n = std::strftime(buf.data(), buf.size(), format, &tm);
        if (n > 0)
            return CString(buf.data(), static_cast<int>(n));
    }
    return CString();
}

} // namespace

// --- COleDateTimeSpan ---

void COleDateTimeSpan::SetDateTimeSpan(long days, int hours, int minutes, int seconds) {
    // No range check is done: (1, 12, 0, 0) gives 1.5, and negative parts subtract.
    m_span = days + hours / 24.0 + minutes / 1440.0 + seconds / 86400.0;
    m_status = valid;
}

std::int64_t COleDateTimeSpan::TotalWholeSeconds() const {
    double s = m_span * kSecondsPerDay;
    // Rounds half away from zero in both directions, so opposite spans give opposite second
    // counts.
    return static_cast<std::int64_t>(s < 0 ? -std::floor(-s + 0.5) : std::floor(s + 0.5));
}

// Integer division truncates toward zero, so every part keeps the span's sign: -1.5 days is
// -129600 s, giving -1 day and -12 hours.
long COleDateTimeSpan::GetDays() const { return static_cast<long>(TotalWholeSeconds() / kSecondsPerDay); }
int COleDateTimeSpan::GetHours() const { return static_cast<int>(TotalWholeSeconds() / 3600 % 24); }
int COleDateTimeSpan::GetMinutes() const { return static_cast<int>(TotalWholeSeconds() / 60 % 60); }
int COleDateTimeSpan::GetSeconds() const { return static_cast<int>(TotalWholeSeconds() % 60); }

COleDateTimeSpan COleDateTimeSpan::operator+(const COleDateTimeSpan& o) const {
    COleDateTimeSpan r(m_span + o.m_span);
    if (m_status != valid || o.m_status != valid)
        r.m_status = invalid;
    return r;
}

COleDateTimeSpan COleDateTimeSpan::operator-(const COleDateTimeSpan& o) const { return *this + (-o); }

COleDateTimeSpan COleDateTimeSpan::operator-() const {
    COleDateTimeSpan r(-m_span);
    r.m_status = m_status;
    return r;
}

CString COleDateTimeSpan::Format(const char* format) const {
    CString out;
    if (!format || m_status != valid)
        return out;
    for (const char* p = format; *p; ++p) {
        // A lone '%' at the end of the format is copied as is.
        if (*p != '%' || !p[1]) {
            out += *p;
            continue;
        }
        switch (*++p) {
        case 'D': out.AppendFormat("%ld", GetDays()); break;
        case 'H': out.AppendFormat("%02d", GetHours()); break;
        case 'M': out.AppendFormat("%02d", GetMinutes()); break;
        case 'S': out.AppendFormat("%02d", GetSeconds()); break;
        case '%': out += '%'; break;
        // An unknown code is copied through with its '%'.
        default: out += '%'; out += *p; break;
        }
    }
    return out;
}

// --- COleDateTime ---

COleDateTime COleDateTime::FromTimeT(std::time_t t) {
    std::tm tm{};
    // The time is read as local time. If localtime_r fails, the result is invalid.
    if (!localtime_r(&t, &tm)) {
        COleDateTime r;
        r.m_status = invalid;
        return r;
    }
    return COleDateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

COleDateTime COleDateTime::GetCurrentTime() { return FromTimeT(std::time(nullptr)); }

int COleDateTime::SetDateTime(int year, int month, int day, int hour, int minute, int second) {
    // Returns 0 on success and 1 on failure, with a failure also zeroing the value; February 29 of
    // a non-leap year fails through DaysInMonth.
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59) {
        m_dt = 0.0;
        m_status = invalid;
        return 1;
    }
    std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kEpochDays;
    // For 1899-12-31 12:00:00, days is 1 and the fraction is 43200 / 86400, giving 1.5.
    m_dt = static_cast<double>(days) + (hour * 3600 + minute * 60 + second) / 86400.0;
    m_status = valid;
    return 0;
}

// Each getter splits the value again and answers -1 when Split rejects it.
int COleDateTime::GetYear() const { Fields f; return Split(*this, f) ? f.year : -1; }
int COleDateTime::GetMonth() const { Fields f; return Split(*this, f) ? f.month : -1; }
int COleDateTime::GetDay() const { Fields f; return Split(*this, f) ? f.day : -1; }
int COleDateTime::GetHour() const { Fields f; return Split(*this, f) ? f.hour : -1; }
int COleDateTime::GetMinute() const { Fields f; return Split(*this, f) ? f.minute : -1; }
int COleDateTime::GetSecond() const { Fields f; return Split(*this, f) ? f.second : -1; }
int COleDateTime::GetDayOfWeek() const { Fields f; return Split(*this, f) ? f.dayOfWeek : -1; }
int COleDateTime::GetDayOfYear() const { Fields f; return Split(*this, f) ? f.dayOfYear : -1; }

bool COleDateTime::GetAsTm(std::tm& out) const {
    Fields f;
    if (!Split(*this, f))
        return false;
    out = std::tm{};
    out.tm_year = f.year - 1900;
    out.tm_mon = f.month - 1;
    out.tm_mday = f.day;
    out.tm_hour = f.hour;
    out.tm_min = f.minute;
    out.tm_sec = f.second;
    out.tm_wday = f.dayOfWeek - 1;
    out.tm_yday = f.dayOfYear - 1;
    // Daylight saving is marked unknown.
    out.tm_isdst = -1;
    return true;
}

COleDateTime COleDateTime::operator+(const COleDateTimeSpan& s) const {
    COleDateTime r(m_dt + s.m_span);
    // A sum that leaves years 100 to 9999 is kept but marked invalid.
    if (m_status != valid || s.m_status != COleDateTimeSpan::valid || !std::isfinite(r.m_dt) ||
        r.m_dt < kMinDays || r.m_dt >= kMaxDays)
        r.m_status = invalid;
    return r;
}

COleDateTime COleDateTime::operator-(const COleDateTimeSpan& s) const { return *this + (-s); }

COleDateTimeSpan COleDateTime::operator-(const COleDateTime& o) const {
    // The difference is the plain difference of the day numbers.
    COleDateTimeSpan r(m_dt - o.m_dt);
    if (m_status != valid || o.m_status != valid)
        r.m_status = COleDateTimeSpan::invalid;
    return r;
}

CString COleDateTime::Format(const char* format) const {
    std::tm tm;
    if (!GetAsTm(tm))
        return CString();
    return Strftime(format, tm);
}
