#pragma once
// Number texts of the views, tool dialogs, printouts and exports: SI-prefixed fixed-point
// values (1.25m, -3.1k), exponent values, byte sizes and bit strings. Every text uses the
// cached locale decimal character (LocaleFormats.h). None of these fails: values outside
// what a form can show get a neutral text, never a crash.
#include <cstdint>

#include "platform/base/CString.h"

// The formatter every caller uses: value / 1000^k with `digits` decimals followed by one of
// E P T G M k (none) m u n p f a, chosen before rounding (999.9996 with 3 digits gives
// 1000.000). Magnitudes below 1e-13 and NaN give 0 with `digits` decimals and no sign.
// The caller appends the unit.
CString FormatSiFixed(double value, bool showPlus, bool stripZeros, int digits);
// The same, after (when preRound) rounding the value to `digits` decimals.
CString FormatSiFixedRounded(double value, bool showPlus, bool stripZeros, int digits, bool preRound);

// Mantissa with `digits` decimals, then 'E', the exponent's sign and two digits (1.500E-03).
CString FormatExp(double value, bool showPlus, int digits);
CString FormatExpRounded(double value, bool showPlus, int digits, bool preRound);

// A cursor reading of the cursor tool dialogs by value format 0 exponential (FormatExp, sign,
// 4 decimals), 1
// floating point ("%.8f") or 2 SI prefix (5 digits, zeros stripped); floating point from
// 1e12 and SI prefix from 1e22 in magnitude fall back to exponential. NaN gives "---".
CString FormatCursorValue(double value, int format);

// A reading of the time-axis cursor dialog and of the printed cursor value boxes by value
// format: 0 the string table's exponent form (15128), 1 its fixed form (15129), 2 SI prefix
// (5 digits, zeros stripped).
CString FormatCursorReading(double value, int format);

// Removes trailing zeros after the decimal character, and the decimal character when
// nothing is left after it; a text without the decimal character is returned unchanged.
CString StripTrailingZeros(const CString& text);

// Fixed-width engineering text of `digits` significant digits (at least 3), digits + 3
// characters wide: sign position, mantissa, then a prefix of "yzafpnum kMGTPEZY" (a blank
// for none) or, with exponentForm, "E%+03d". Magnitudes from 1e24 (and NaN) give "OVER "
// right-aligned. *status, when given, receives 0, 1 when the decimal point fell off the
// end of the mantissa (the text then starts with an extra blank), or -1 for OVER.
CString FormatSiValue(float value, int digits, bool exponentForm, int* status = nullptr);

// 1023 -> "1023", then whole K, M, G or T (binary multiples, rounded).
CString FormatByteSize(std::int64_t bytes);
// n characters '1'/'0', most significant first (n clamped to 0..32).
CString FormatBits(std::uint32_t value, int n);

// The value rounded to `digits` decimals of its mantissa ("%.*e"): 1.23456 with 3 gives
// 1.235. NaN is returned unchanged by both.
double RoundToDigits(float value, int digits);
double RoundToDigitsDouble(double value, int digits);
