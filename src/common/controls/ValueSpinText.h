#pragma once
// The text arithmetic of the numeric spin control (CValueSpin): its two number forms, the
// mapping between the stepped decimal digit and the caret, and the exponent-form step.
// Pure functions, so the stepping rules are testable without an edit box.
#include "platform/base/CString.h"

// Fixed form: value with digits decimals ("%.*f").
CString FormatSpinFixed(double value, int digits);
// Exponent form: sign, digit, point, mantissaDigits digits, 'E', exponent sign and at least
// exponentDigits exponent digits (+1.2346E+02). An exponent wider than exponentDigits keeps
// all its digits rather than showing a wrong power.
CString FormatSpinExponent(double value, int mantissaDigits, int exponentDigits);
// The decimal exponent shown by the exponent form of value (0 for 0).
int SpinExponentOf(double value, int mantissaDigits);

// Fixed form: character index of the digit of power digitPos (0 units, 1 tens, -1 tenths).
int SpinDigitToIndex(const char* text, char decimalChar, int digitPos);
// Fixed form: the power of the digit at character index (a sign or the decimal character
// count as the digit after them).
int SpinIndexToDigit(const char* text, char decimalChar, int index);

// One exponent-form arrow step from the shown text and value; caret is the caret index.
struct SpinExponentStep {
    bool changed = false; // false: the step is refused and nothing changes
    double value = 0;     // the new value
    int caret = 0;        // where the caret goes after the new value is shown
};
SpinExponentStep ComputeSpinExponentStep(const char* text, double value, int direction, int caret,
                                         int mantissaDigits, double minimum, double maximum,
                                         double smallestStep);
