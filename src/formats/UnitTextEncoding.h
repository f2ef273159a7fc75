#pragma once
// Encodings of texts and numbers that the rewriters put into byte-coded header blocks
// and information sections: the unit escapes as UTF-16 characters (chunked family), and
// the decimal split of a number into a 32-bit mantissa and a power of ten. The one-byte
// codes of the QJ families are CWaveHeadInfo::EncodeUnitChars, since they depend on the
// file's family.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/base/CString.h"

namespace unittext {

// The text as UTF-16 code units with the unit escapes turned into their symbols (the
// table lm::header::kUnitEscapes: "^2" U+00B2, "~u" U+00B5, ...; the header readers turn
// them back). An escape character in the last position is kept. The text is a multibyte
// (code-932) text, cut to its first maxUnits UTF-16 units before the escapes are turned;
// texts of 260 units or more are only widened.
std::vector<std::uint16_t> ConvertUnitToWide(const CString& text, std::size_t maxUnits = SIZE_MAX);

// `digits` significant digits of value as mantissa * 10^exponent with trailing zeros of
// the mantissa removed (0.0025 -> 25, -4; 1200 -> 12, 2; 0 keeps mantissa 0). False for
// a value that is not finite or whose exponent does not fit a signed byte.
bool SplitDecimalExponent(double value, int digits, std::int32_t& mantissa, int& exponent);

} // namespace unittext
