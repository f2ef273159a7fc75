/*
 * Answers locale questions from the C library's current locale. Separators come from localeconv.
 * Date and time pictures come from nl_langinfo's strftime formats, rewritten token by token into
 * picture letters such as dd, MM, yyyy, HH, mm and tt. The list separator is not asked of the
 * locale but derived from the decimal separator. QueryLocaleChar narrows any answer to its first
 * character, or the given fallback when the answer is empty.
 */
#include "platform/base/Locale.h"

#include <clocale>
#include <langinfo.h>

namespace {

// POSIX locales name no list separator. The usual rule of the regional settings: a comma,
// unless the comma is the decimal character, then a semicolon.
CString DerivedListSeparator() {
    CString dec = QueryLocaleInfo(LocaleInfo::DecimalSeparator);
    // A decimal "," gives ";", so a number such as 1,5 in a cell is not split in two; an empty
    // decimal separator gives ",".
    return CString(!dec.IsEmpty() && dec[0] == ',' ? ";" : ",");
}

// Conversions with no picture letter, such as %A, are dropped and other characters are copied as
// they are, so "%d.%m.%Y" gives "dd.MM.yyyy".
CString DatePictureFromStrftime(const char* format) {
    CString out;
    for (const char* p = format; *p; ++p) {
        if (*p != '%' || !p[1]) {
            out += *p;
            continue;
        }
        switch (*++p) {
        case 'd': out += "dd"; break;
        case 'e': out += "d"; break;
        case 'm': out += "MM"; break;
        case 'y': out += "yy"; break;
        case 'Y': out += "yyyy"; break;
        case 'b':
        case 'h': out += "MMM"; break;
        case 'D': out += "MM/dd/yy"; break;
        case 'F': out += "yyyy-MM-dd"; break;
        case '%': out += '%'; break;
        default: break;
        }
    }
    return out;
}

} // namespace

CString TimePictureFromStrftime(const char* format) {
    CString out;
    if (!format)
        return out;
    for (const char* p = format; *p; ++p) {
        if (*p != '%' || !p[1]) {
            out += *p;
            continue;
        }
        switch (*++p) {
        case 'H': out += "HH"; break;
        case 'k': out += "H"; break;
        case 'I': out += "hh"; break;
        case 'l': out += "h"; break;
        case 'M': out += "mm"; break;
        case 'S': out += "ss"; break;
        case 'p':
        case 'P': out += "tt"; break;
        case 'T': out += "HH:mm:ss"; break;
        case 'R': out += "HH:mm"; break;
        case 'r': out += "hh:mm:ss tt"; break;
        case 'Z':
        case 'z': break;
        case '%': out += '%'; break;
        default: break;
        }
    }
    // Dropping %Z or %z can leave a blank at an end: "%H:%M:%S %Z" becomes "HH:mm:ss " before this
    // trim.
    out.Trim();
    return out;
}

CString QueryLocaleInfo(LocaleInfo type) {
    switch (type) {
    case LocaleInfo::DecimalSeparator: {
        const lconv* lc = std::localeconv();
        return CString(lc && lc->decimal_point ? lc->decimal_point : "");
    }
    case LocaleInfo::ThousandSeparator: {
        const lconv* lc = std::localeconv();
        return CString(lc && lc->thousands_sep ? lc->thousands_sep : "");
    }
    case LocaleInfo::ListSeparator:
        return DerivedListSeparator();
    case LocaleInfo::ShortDate:
        return DatePictureFromStrftime(nl_langinfo(D_FMT));
    case LocaleInfo::TimeFormat:
        return TimePictureFromStrftime(nl_langinfo(T_FMT));
    }
    // Reached only for a value outside the listed enumerators, which gets an empty answer.
    return CString();
}

char QueryLocaleChar(LocaleInfo type, char fallback) {
    CString s = QueryLocaleInfo(type);
    return s.IsEmpty() ? fallback : s[0];
}
