#pragma once
// Direct queries of the user's locale, as the C library's locale (setlocale) has it. The
// program calls setlocale(LC_ALL, "") once at start-up; until then the answers are the
// "C" locale's. Formatting code reads the cached copy in common/LocaleFormats.h instead.
#include "platform/base/CString.h"

enum class LocaleInfo {
    DecimalSeparator, // "." or ","
    ListSeparator,    // the separator between list items (CSV cells)
    ThousandSeparator,
    ShortDate,        // date picture such as "M/d/yyyy"
    TimeFormat,       // time picture such as "HH:mm:ss" or "h:mm:ss tt"
};

// The whole text of the locale value, or "" when the locale has none.
CString QueryLocaleInfo(LocaleInfo type);

// The first character of the locale value, or fallback when the value is empty.
char QueryLocaleChar(LocaleInfo type, char fallback);

// Turns a strftime time format ("%H:%M:%S", "%I:%M:%S %p", "%T", "%r") into the picture
// form used by the rest of the system ("HH:mm:ss", "hh:mm:ss tt"). Exposed for tests.
CString TimePictureFromStrftime(const char* format);
