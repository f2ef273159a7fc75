#pragma once
// The process-wide cache of the locale's number and time conventions that every formatter
// and parser of the system reads. It holds the defaults ('.', ',', "HH:mm:ss", seconds not
// shown) until InitLocaleFormats runs once at start-up (after setlocale), and is not
// refreshed while the program runs. Written on the UI thread before any worker starts;
// read from any thread afterwards.
#include "platform/base/CString.h"
#include "platform/base/Locale.h"

struct LocaleFormats {
    char decimalChar = '.';
    char listSeparator = ',';
    char timeFormat[80] = "HH:mm:ss"; // 79 characters and a NUL; longer texts are cut
    bool secondsShown = false;       // the time format ends in 's'
};

// Fills the cache from the user's locale.
void InitLocaleFormats();
// Replaces the whole cache: for a program option that overrides the locale, and for tests.
// The time format is cut to 79 characters and secondsShown is derived from it.
void SetLocaleFormats(char decimalChar, char listSeparator, const char* timeFormat);
const LocaleFormats& GetLocaleFormats();

char GetLocaleDecimalChar();
char GetLocaleListSeparator();
const char* GetLocaleTimeFormat();
bool GetLocaleTimeShowsSeconds();

// Direct queries of the locale, bypassing the cache: the first character of a value (the
// default when it is empty) and the whole text ("" when there is none).
char GetLocaleChar(LocaleInfo type, char defaultChar);
CString GetLocaleString(LocaleInfo type);

// The C library writes numbers with its own locale's decimal point; this puts the cached
// decimal character in its place, so that every number text of the system agrees with the
// parsers below whatever setlocale did.
CString ApplyDecimalChar(CString numberText);
