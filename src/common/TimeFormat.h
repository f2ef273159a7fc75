#pragma once
// Time spans and trigger-relative date-times as the views, dialogs and exports write them.
// Fractions use the cached locale decimal character; dates and times use the C library
// locale's "%x" and "%X".
#include <cstdint>

#include "platform/base/CString.h"
#include "platform/base/DateTime.h"

// Compact span: 1h2min3.5s. The resolution (seconds) picks the form: from 1 s whole
// seconds, from 0.1 s tenths, below that the seconds with SI prefixes (500us).
CString FormatTimeSpan(double seconds, double resolution);
// Span with days and hours always written: " 0d1h2:5", " 0d0h 1m1.5s". The first
// character is '-' or a blank; multiline puts a line break and a blank after the hours.
CString FormatTimeSpanMultiline(double seconds, double resolution, bool multiline);

// The date in the locale's short form ("%x") and the time in its time form ("%X"): the one
// formatting of every date and time whose form is left to the user's settings.
CString FormatLocaleDate(const COleDateTime& t);
CString FormatLocaleTime(const COleDateTime& t);

// The date and time of base + seconds: "%x", a blank (or CR LF when multiline), "%X".
CString FormatDateTimeAfter(const COleDateTime& base, double seconds, bool multiline);
// The same, followed by the fraction of the second with up to `digits` decimals when the
// locale's time format ends in seconds.
CString FormatDateTimeValue(const COleDateTime& base, double seconds, bool multiline, int digits);

void AddDateTimeSpan(COleDateTime& dateTime, const COleDateTimeSpan& span);

// A sample of the range dialogs shown from an origin (the trigger): " (n)" for a file whose
// positions are numbers only, else a blank and its time span at the sample interval.
CString FormatRangePoint(std::int64_t index, std::int64_t origin, bool numbersOnly, double interval);
// The limits line of the range dialogs: format takes the lower time text and number, then
// the upper ones (time texts empty for numbers only).
CString FormatRangeLimits(const char* format, std::int64_t minimum, std::int64_t maximum, std::int64_t origin,
                          bool numbersOnly, double interval);
