#pragma once
// Parsers of numbers typed by the user or read from header texts. Decimal numbers use the
// cached locale decimal character. A malformed text gives false (or 0) and leaves the
// output untouched; no parser reads past the text's terminating NUL.
#include <cstdint>

// Accepts exactly: leading blanks, an optional sign, then digits with an optional decimal
// character and digits, or the decimal character and at least one digit, then optionally
// e/E, an optional sign and at least one digit, and nothing after. Values beyond the range
// of a double are refused.
bool ParseDouble(const char* text, double& value);
// Leading blanks, an optional sign, at least one digit and nothing after; values beyond
// the type's range are refused.
bool ParseInt(const char* text, int& value);
bool ParseInt64(const char* text, std::int64_t& value);
// Leading blanks, an optional sign and at least one digit; what follows the digits is
// ignored and a number beyond the 64-bit range gives the nearer end (typed positions).
bool ParseInt64Saturating(const char* text, std::int64_t& value);
// a + b, or the nearer end of the 64-bit range when the sum does not fit.
std::int64_t AddSaturating(std::int64_t a, std::int64_t b);
// a - b, or the nearer end of the 64-bit range when the difference does not fit.
std::int64_t SubtractSaturating(std::int64_t a, std::int64_t b);
// v cut toward zero to an int, or the nearer end of the int range beyond it; 0 for NaN
// (device coordinates from scales that a hostile file or layout can make infinite).
int TruncateToIntSaturating(double v);
// True when the text starts like a number: a digit, or a sign and a digit.
bool IsNumericText(const char* text);
// The leading number of the text, scaled by the first letter after it that is not part of
// a number: G 1e9, M 1e6, k 1e3, m 1e-3, u 1e-6 (2.5k gives 2500, 3E gives 3).
double ParseSiValue(const char* text);
// '0'..'9', 'A'..'F', 'a'..'f' give 0..15; anything else 0.
int HexDigitValue(char c);
// The two signed 16-bit halves of a 32-bit value.
void SplitLong(std::int32_t value, std::int16_t& high, std::int16_t& low);
