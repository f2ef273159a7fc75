/*
 * Turns the dialog's numbers into texts: magnification labels from the header's table, the
 * exponent or fixed form picked by the dialog's flag, and SI-prefixed values whose digit count
 * follows the value itself.
 */
#include "tooldialogs/channel/ChSetFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "common/NumberFormat.h"

namespace chset {

CString MagText(int index) {
    if (index < 0 || index >= kMagCount)
        return CString();
    CString s;
    // Factors of 1 or more print the factor, smaller ones the divisor, so index 0 (factor 0.5)
    // gives "x1/2".
    if (kMagFactor[index] >= 1)
        s.Format("x%d", static_cast<int>(kMagFactor[index]));
    else
        s.Format("x1/%d", kMagDivisor[index]);
    return s;
}

CString FormatExpForm(double value) { return FormatExp(value, true, 4); }

CString FormatFixedForm(double value) {
    char b[400];
    std::snprintf(b, sizeof b, "%.6f", value);
    return CString(b);
}

CString FormatByFlag(double value, bool exponent) {
    return exponent ? FormatExpForm(value) : FormatFixedForm(value);
}

CString FormatSiForm(double value) {
    static const char* const kPrefix[13] = {"a", "f", "p", "n", "u", "m", "", "k", "M", "G", "T", "P", "E"};
    if (value == 0)
        return CString("0");
    const double a = std::fabs(value);
    // The prefix table runs from a to E: magnitudes outside it ("-0a" below, past the
    // table above) and NaN/infinity take the exponent form.
    if (!std::isfinite(value) || a >= 1e21 || a < 1e-18)
        return FormatExpForm(value);
    // i ends as the first index with 1000^i * 1e-15 above a, so the divisor 1000^(i-1) * 1e-15 is
    // at most a. For a = 1500, i = 7, s = 1/1000, the scaled value is 1.5 and the prefix is "k".
    int i = 0;
    while (i < 12 && !(std::pow(1000.0, i) * 1e-15 > a)) ++i;
    double s = 1.0 / (std::pow(1000.0, i - 1) * 1e-15);
    char b[64];
    std::snprintf(b, sizeof b, "%.9f", a * s);
    // A scaled value that rounds to 1000 at nine decimals, such as 999.9999999996, moves up one
    // prefix so it never prints as "1000".
    if (std::strncmp(b, "1000", 4) == 0 && i < 12) {
        s /= 1000.0;
        ++i;
    }
    const double scaled = value * s;
    std::snprintf(b, sizeof b, "%.9f", scaled);
    int zeros = 0;
    for (int k = static_cast<int>(std::strlen(b)) - 1; k >= 0 && b[k] == '0'; --k) ++zeros;
    // d counts the digits left once trailing zeros are dropped, capped so at most five significant
    // digits remain. For example "1.500000000" has 8 zeros, d = 2, one decimal, "1.5k".
    int d = 10 - zeros;
    const double as = std::fabs(scaled);
    d = std::min(d, as >= 100 ? 3 : as >= 10 ? 4 : 5);
    d = std::max(d, 1);
    std::snprintf(b, sizeof b, "%.*f%s", d - 1, scaled, kPrefix[i]);
    return CString(b);
}

}  // namespace chset
