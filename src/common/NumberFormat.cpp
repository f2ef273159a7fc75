/*
 * Turns numbers into text: fixed-point with SI prefixes, exponent form with an upper-case signed
 * exponent, fixed-width SI values, byte sizes and bit strings, plus rounding through printf text.
 * FormatSiFixed, FormatExp and FormatSiValue pass their printf text through ApplyDecimalChar.
 */
#include "common/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/LocaleFormats.h"
#include "platform/base/StringTable.h"

namespace {

// Upper bound of decimals for the fixed and exponent forms; PreRound's 400-byte buffer holds %f of
// the largest double with this many decimals.
constexpr int kMaxDigits = 30;

int ClampDigits(int digits) { return std::clamp(digits, 0, kMaxDigits); }

// The C library's text of one number, with the cached decimal character.
CString NumberText(const char* fmt, int digits, double value) {
    return ApplyDecimalChar(CString::Formatted(fmt, digits, value));
}

// Rounds to `digits` decimals through the text form, so the value is what "%.*f" shows.
double PreRound(double value, int digits) {
    // Printed and read back in the C library's own locale, so the decimal points agree; the result
    // is the value that "%.*f" shows.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%+.*f", ClampDigits(digits), value);
    return std::strtod(buf, nullptr);
}

} // namespace

CString FormatSiFixed(double value, bool showPlus, bool stripZeros, int digits) {
    static const double kScale[] = {1e18, 1e15, 1e12, 1e9, 1e6, 1e3, 1, 1e-3, 1e-6, 1e-9, 1e-12, 1e-15, 1e-18};
    static const char* const kPrefix[] = {"E", "P", "T", "G", "M", "k", "", "m", "u", "n", "p", "f", "a"};
    digits = ClampDigits(digits);
    const double a = std::fabs(value);
    CString text;
    const char* prefix = "";
    // NaN and magnitudes below 1e-13 print as zero with no prefix.
    if (std::isnan(value) || a < 1e-13) {
        text = NumberText("%.*f", digits, 0.0);
    } else {
        int index = 0;
        if (std::isfinite(a)) {
            // The first scale not above the value picks the prefix: 1500 stops at 1e3 and prints
            // 1.500k with 3 digits. The 1e-10 slack lets 999.99999999995 take k; infinity skips
            // the search and gets no prefix.
            while (index < 12 && kScale[index] * (1 - 1e-10) > a)
                ++index;
            prefix = kPrefix[index];
        }
        text = NumberText(showPlus ? "%+.*f" : "%.*f", digits, value / kScale[index]);
    }
    if (stripZeros)
        text = StripTrailingZeros(text);
    text += prefix;
    return text;
}

CString FormatSiFixedRounded(double value, bool showPlus, bool stripZeros, int digits, bool preRound) {
    if (preRound && std::isfinite(value))
        value = PreRound(value, digits);
    return FormatSiFixed(value, showPlus, stripZeros, digits);
}

CString FormatExp(double value, bool showPlus, int digits) {
    // The C text "1.2340e+05" becomes "1.2340E+05"; a three-digit exponent keeps all three digits.
    CString text = NumberText(showPlus ? "%+.*e" : "%.*e", ClampDigits(digits), value);
    int e = text.Find('e');
    if (e < 0)
        return text; // inf or nan
    int exponent = std::atoi(text.GetString() + e + 1);
    CString out = text.Left(e);
    out.AppendFormat("E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return out;
}

CString FormatExpRounded(double value, bool showPlus, int digits, bool preRound) {
    if (preRound && std::isfinite(value))
        value = PreRound(value, digits);
    return FormatExp(value, showPlus, digits);
}

CString StripTrailingZeros(const CString& text) {
    const char point = GetLocaleDecimalChar();
    if (text.Find(point) < 0)
        return text;
    int len = text.GetLength();
    // 1.500 becomes 1.5 and 2.000 becomes 2; text without the decimal character, such as 100,
    // comes back unchanged.
    while (len > 1 && text[len - 1] == '0')
        --len;
    if (len > 1 && text[len - 1] == point)
        --len;
    return text.Left(len);
}

CString FormatSiValue(float value, int digits, bool exponentForm, int* status) {
    static const char kPrefix[] = "yzafpnum kMGTPEZY";
    digits = std::clamp(digits, 3, 17);
    // Width is the printed length: sign, digits, decimal character and prefix.
    const int width = digits + 3;
    double v = value;
    const double a = std::fabs(v);
    auto result = [&](int s, CString text) {
        if (status)
            *status = s;
        return text;
    };
    // NaN and magnitudes of 1e24 or more give "OVER " right-aligned in the width, with status -1.
    if (std::isnan(v) || a >= 1e24)
        return result(-1, CString::Formatted("%*s", width, "OVER "));
    if (a < 1e-24)
        v = 0.0;

    const char point = GetLocaleDecimalChar();
    std::string buf = NumberText("% .*E", digits - 1, v).str();
    // buf: sign position, one digit, the decimal character, digits - 1 digits, E, exponent.
    size_t ePos = buf.find('E');
    if (ePos == std::string::npos || ePos < 3)
        return result(-1, CString::Formatted("%*s", width, "OVER "));
    const int e = std::atoi(buf.c_str() + ePos + 1);
    // r is the exponent modulo 3 in 0..2, even for negative exponents. For 12345 with 4 digits, "
    // 1.235E+04" gives e = 4, r = 1 and q = 1, and the point moves one digit right to " 12.35".
    const int r = ((e % 3) + 3) % 3;
    const int q = (e - r) / 3;
    for (int i = 0; i < r; ++i)
        buf[2 + i] = buf[3 + i];
    buf[2 + r] = point;

    size_t pos = ePos;
    int s = 0;
    // When the point lands last, as in " 123.E+05" from 123456 with 3 digits, it is dropped,
    // status 1 is set, and a leading space keeps the width: "  123k".
    if (buf[ePos - 1] == point) {
        pos = ePos - 1;
        s = 1;
    }
    buf.resize(pos);
    if (exponentForm) {
        char exp[16];
        std::snprintf(exp, sizeof exp, "E%+03d", e - r);
        buf += exp;
    } else {
        // Index 8 of the prefix table is a space, for no prefix: q = 1 gives k, and q = -2 gives
        // u.
        buf += kPrefix[std::clamp(q + 8, 0, 16)];
    }
    if (s == 1)
        buf.insert(buf.begin(), ' ');
    return result(s, CString(std::move(buf)));
}

CString FormatByteSize(std::int64_t n) {
    const double d = static_cast<double>(n);
    // Below 1024, negatives included, the count prints as an integer; larger sizes are divided and
    // rounded to whole units, so 1100 gives 1K.
    if (n < 1024)
        return CString::Formatted("%lld", static_cast<long long>(n));
    if (n < (std::int64_t{1} << 20))
        return CString::Formatted("%.fK", d / 1024.0);
    if (n < (std::int64_t{1} << 30))
        return CString::Formatted("%.fM", d / (1024.0 * 1024.0));
    if (n < (std::int64_t{1} << 40))
        return CString::Formatted("%.fG", d / (1024.0 * 1024.0 * 1024.0));
    return CString::Formatted("%.fT", d / (1024.0 * 1024.0 * 1024.0 * 1024.0));
}

CString FormatBits(std::uint32_t value, int n) {
    n = std::clamp(n, 0, 32);
    CString out;
    // The most significant of the n bits comes first: value 5 with n = 4 gives "0101"; n = 0 gives
    // an empty text.
    for (int i = n - 1; i >= 0; --i)
        out += (value >> i) & 1u ? '1' : '0';
    return out;
}

double RoundToDigitsDouble(double value, int digits) {
    if (std::isnan(value))
        return value;
    char buf[64];
    // Exponent form with digits decimals keeps digits + 1 significant digits: 1234.5 with 2 gives
    // 1.23e+03, which is read back as 1230.
    std::snprintf(buf, sizeof buf, "%.*e", std::clamp(digits, 0, 40), value);
    return std::strtod(buf, nullptr);
}

double RoundToDigits(float value, int digits) { return RoundToDigitsDouble(value, digits); }

CString FormatCursorValue(double value, int format) {
    // NaN shows as "---". Form 1 at or above 1e12, form 2 at or above 1e22, and infinities fall
    // back to the exponent form.
    if (value != value) return CString("---");
    const double magnitude = value < 0 ? -value : value;
    if ((format == 2 && magnitude >= 1e22) || (format == 1 && magnitude >= 1e12)) format = 0;
    CString out;
    if (format == 1) out.Format("%.8f", value);
    else if (format == 2) out = FormatSiFixed(value, false, true, 5);
    else out = FormatExp(value, true, 4);
    return out;
}

CString FormatCursorReading(double value, int format) {
    constexpr UINT kExpFormat = 15128, kFloatFormat = 15129;
    CString text;
    // Forms 0 and 1 format the value with a string from the resource table; any other form uses
    // the SI form with 5 digits and trailing zeros stripped.
    if (format == 0)
        text.Format(LoadStringResource(kExpFormat), value);
    else if (format == 1)
        text.Format(LoadStringResource(kFloatFormat), value);
    else
        text = FormatSiFixed(value, false, true, 5);
    return text;
}
