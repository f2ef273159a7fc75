#pragma once
// The Time page's conversions between its time position (seconds from the trigger) and
// the fields it shows: trigger-time fields (sign, hours, minutes, seconds), date fields
// (calendar date and time of day) and a sample index. Dates are reckoned in whole
// seconds exactly (no floating day counts); a date that does not exist is refused.
#include <cstdint>

#include "platform/base/CString.h"

namespace timepos {

struct TriggerFields {
    bool negative = false;
    std::int64_t hours = 0;
    std::int64_t minutes = 0;
    double seconds = 0.0;
};
TriggerFields ToTriggerFields(double timePos);
// Seconds are taken as their absolute value; 60 or more carry into the minutes.
double FromTriggerFields(TriggerFields f);

struct DateFields {
    std::int64_t year = 2000, month = 1, day = 1, hour = 0, minute = 0;
    double second = 0.0;
};
// A calendar instant in whole seconds (the trigger's date and time) plus the trigger's
// sub-second part.
struct Trigger {
    std::int64_t year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    double subSecond = 0.0;
};
DateFields ToDateFields(double timePos, const Trigger& t);
// False when a field is out of its range or the date does not exist after normalising.
bool FromDateFields(DateFields f, const Trigger& t, double& timePos);

// trunc(time / interval +- 1e-7) samples after the trigger, clamped to [0, count - 1].
std::int64_t TimeToSample(double timePos, double interval, std::int64_t triggerPos, std::int64_t count);
// "%s%02d:%02d:%s" with the seconds "%012.9f" less trailing zeros.
CString FormatSampleTime(std::int64_t sample, std::int64_t triggerPos, double interval);

// Days from 1970-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d);
void CivilFromDays(std::int64_t z, std::int64_t& y, std::int64_t& m, std::int64_t& d);

} // namespace timepos
