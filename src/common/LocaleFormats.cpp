/*
 * Keeps one LocaleFormats value for the process. InitLocaleFormats fills it from the locale
 * through SetLocaleFormats, and the getters read its fields. ApplyDecimalChar rewrites C library
 * number text to use the cached decimal character.
 */
#include "common/LocaleFormats.h"

#include <clocale>
#include <cstring>

namespace {
LocaleFormats g_formats;
} // namespace

void SetLocaleFormats(char decimalChar, char listSeparator, const char* timeFormat) {
    LocaleFormats f;
    // A NUL character falls back to the default, so an empty locale value never reaches the cache.
    f.decimalChar = decimalChar ? decimalChar : '.';
    f.listSeparator = listSeparator ? listSeparator : ',';
    if (timeFormat && *timeFormat) {
        std::strncpy(f.timeFormat, timeFormat, sizeof f.timeFormat - 1);
        f.timeFormat[sizeof f.timeFormat - 1] = '\0';
        size_t n = std::strlen(f.timeFormat);
        // Checked after the cut, so a 100-character format is judged by its 79th character.
        f.secondsShown = f.timeFormat[n - 1] == 's';
    }
    // The whole cache is replaced in one assignment, so a format that is not given returns to the
    // default.
    g_formats = f;
}

void InitLocaleFormats() {
    CString time = GetLocaleString(LocaleInfo::TimeFormat);
    SetLocaleFormats(GetLocaleChar(LocaleInfo::DecimalSeparator, '.'),
                     GetLocaleChar(LocaleInfo::ListSeparator, ','), time.GetString());
}

const LocaleFormats& GetLocaleFormats() { return g_formats; }
char GetLocaleDecimalChar() { return g_formats.decimalChar; }
char GetLocaleListSeparator() { return g_formats.listSeparator; }
const char* GetLocaleTimeFormat() { return g_formats.timeFormat; }
bool GetLocaleTimeShowsSeconds() { return g_formats.secondsShown; }

char GetLocaleChar(LocaleInfo type, char defaultChar) { return QueryLocaleChar(type, defaultChar); }
CString GetLocaleString(LocaleInfo type) { return QueryLocaleInfo(type); }

CString ApplyDecimalChar(CString text) {
    const lconv* lc = std::localeconv();
    char cPoint = lc && lc->decimal_point && lc->decimal_point[0] ? lc->decimal_point[0] : '.';
    char want = g_formats.decimalChar;
    // Every occurrence of the C point is replaced, so pass only a number's text.
    if (cPoint != want)
        text.Replace(cPoint, want);
    return text;
}
