/*
 * Formats values for spin edits, in fixed-point and exponent form, and maps between caret
 * positions and digit places. ComputeSpinExponentStep uses these to step an exponent text by one
 * digit at the caret. SplitExponentText is the shared reader of the mantissa and exponent. The two
 * digit-index functions take the position of the decimal character as the reference.
 */
#include "common/controls/ValueSpinText.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

CString FormatSpinFixed(double value, int digits) {
    CString s;
    // A negative digit count is treated as 0.
    s.Format("%.*f", digits < 0 ? 0 : digits, value);
    return s;
}

namespace {

// The C library's "%+.*E" text split at its 'E'.
void SplitExponentText(double value, int mantissaDigits, CString& mantissa, int& exponent) {
    CString s;
    // The '+' flag always writes a sign; 37.5 with 2 digits gives "+3.75E+01", split into "+3.75"
    // and 1.
    s.Format("%+.*E", mantissaDigits < 0 ? 0 : mantissaDigits, value);
    int e = s.Find('E');
    if (e < 0) { // inf or nan
        mantissa = s;
        exponent = 0;
        return;
    }
    mantissa = s.Left(e);
    exponent = std::atoi(s.Mid(e + 1).GetString());
}

} // namespace

CString FormatSpinExponent(double value, int mantissaDigits, int exponentDigits) {
    CString mantissa;
    int exponent = 0;
    SplitExponentText(value, mantissaDigits, mantissa, exponent);
    CString s;
    // The exponent is zero-padded to exponentDigits: 37.5, 2, 3 gives "+3.75E+001".
    s.Format("%sE%c%0*d", mantissa.GetString(), exponent < 0 ? '-' : '+',
             exponentDigits < 1 ? 1 : exponentDigits, std::abs(exponent));
    return s;
}

int SpinExponentOf(double value, int mantissaDigits) {
    CString mantissa;
    int exponent = 0;
    SplitExponentText(value, mantissaDigits, mantissa, exponent);
    return exponent;
}

namespace {

int DecimalIndex(const char* text, char decimalChar) {
    const char* p = std::strchr(text, decimalChar);
    // With decimalChar NUL, strchr would find the terminator; the test makes the point index the
    // text's length instead.
    return p && decimalChar ? static_cast<int>(p - text) : static_cast<int>(std::strlen(text));
}

} // namespace

int SpinDigitToIndex(const char* text, char decimalChar, int digitPos) {
    text = text ? text : "";
    int p = DecimalIndex(text, decimalChar);
    // Non-negative places count leftward from the point, negative places rightward: in "123.45",
    // place 0 is index 2 and place -1 is index 4.
    return digitPos >= 0 ? std::max(p - digitPos - 1, 0) : p - digitPos;
}

int SpinIndexToDigit(const char* text, char decimalChar, int index) {
    text = text ? text : "";
    const int len = static_cast<int>(std::strlen(text));
    const int p = DecimalIndex(text, decimalChar);
    // The index is clamped into the text; a leading '-' and the point itself move it onto the next
    // digit, so "123.45" at index 3 gives place -1.
    int i = std::min(index, len - 1);
    if (i < 0)
        i = 0;
    if (i == 0 && text[0] == '-')
        i = 1;
    if (i < len && text[i] == decimalChar)
        ++i;
    return i < p ? p - i - 1 : p - i;
}

SpinExponentStep ComputeSpinExponentStep(const char* text, double value, int direction, int caret,
                                         int m, double minimum, double maximum,
                                         double smallestStep) {
    // Layout: 0 sign, 1 first digit, 2 point, 3..m+2 mantissa digits, m+3 'E', m+4 exponent
    // sign, m+5.. exponent digits.
    text = text ? text : "";
    const int len = static_cast<int>(std::strlen(text));
    // For m = 2, "+3.75E+01" has 'E' at index 5.
    const int ePos = m + 3;
    const int e = SpinExponentOf(value, m);
    SpinExponentStep r;
    r.caret = caret;

    double increment = 0;
    if (caret < ePos + 1) {
        if (caret <= 0)
            caret = 1;
        else if (caret == 2)
            caret = 3;
        else if (caret == ePos)
            caret = ePos - 1;
        // Caret 1 steps by 10^e and caret k ≥ 3 by 10^(e+2-k); for 37.5 (e = 1) caret 3 steps by
        // 1.
        increment = direction * std::pow(10.0, caret == 1 ? e : e + 2 - caret);
    }
    double factor = 1;
    if (increment == 0) {
        // On the exponent sign the caret moves to the first exponent digit.
        if (caret == ePos + 1)
            caret = ePos + 2;
        if (caret > len - 1)
            caret = len - 1;
        const int weight = len - 1 - caret; // 0 for the last exponent digit
        // The exponent digit at the caret is stepped: in "+3.75E+01" caret 8 multiplies by 10^±1
        // and caret 7 by 10^±10.
        factor = std::pow(10.0, direction * std::pow(10.0, weight));
    }

    const double next = (value + increment) * factor;
    // A rejected step returns with changed unset and the caret as it was passed in.
    if (next < minimum || next > maximum || (next != 0 && std::fabs(next) < smallestStep) ||
        !std::isfinite(next))
        return r;

    if (increment != 0) {
        const int ne = next == 0 ? 0 : SpinExponentOf(next, m);
        if (next == 0) {
            // After reaching zero, the caret is set so that the next step keeps the same size: 0.1
            // stepped down gives caret 3, which at exponent 0 steps by 0.1.
            caret = (value != 0 && e >= -m && e <= -1) ? 2 - e : 1;
        } else if (ne > e) {
            ++caret;
            if (caret == 2)
                caret = 3;
            if (caret >= ePos)
                caret = ePos - 1;
        } else if (ne < e) {
            --caret;
            if (caret == 2)
                caret = 1;
            if (caret < 1)
                caret = 1;
        }
    }
    r.changed = true;
    r.value = next;
    r.caret = caret;
    return r;
}
