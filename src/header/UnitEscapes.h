#pragma once
// The unit escapes of the system's unit texts ("^2", "~u", ...) and the symbol each stands
// for: the UTF-16 character the newest families store and the one-byte code of the QJ
// families. The one table serves the header readers (symbol to escape) and the formats'
// rewriters (escape to symbol), so a unit read from a file is written back as it was.
// Plain data and pure functions; any thread may call them.
#include <cstddef>
#include <cstdint>

#include "platform/base/CString.h"
#include "platform/base/Types.h"

namespace lm::header {

struct UnitEscape {
    char lead, mark;    // the escape: '^' or '~' and its letter
    std::uint16_t wide; // the symbol in UTF-16
    int code;           // the one-byte code of the QJ families; -1 when they have none
};

// "~u" is 21 here; code 14 writes it as 20 (the rewriter's special case).
inline constexpr UnitEscape kUnitEscapes[] = {
    {'^', '2', 0x00B2, 18}, // superscript two
    {'^', '3', 0x00B3, 19}, // superscript three
    {'^', 'n', 0x207F, -1}, // superscript n
    {'~', 'c', 0x00B0, 12}, // degree sign
    {'~', 'u', 0x00B5, 21}, // micro sign
    {'~', '+', 0x00B1, 11}, // plus-minus sign
    {'~', 'o', 0x03A9, 17}, // capital omega
    {'~', 'e', 0x03B5, 6},  // small epsilon
};

// The escape made of the two characters (or UTF-16 units), or null.
const UnitEscape* FindUnitEscape(unsigned lead, unsigned mark);
// The escape whose symbol is the UTF-16 unit, or null.
const UnitEscape* FindUnitEscapeOfSymbol(unsigned wide);
// The escape of a one-byte symbol code of the QJ families (20, code 14's micro, included),
// or null.
const UnitEscape* FindUnitEscapeOfCode(unsigned code);

// A UTF-16LE unit text as the system's multibyte text, read as Utf16LeToMbcs reads it (up
// to the first NUL unit or the end of the bytes, at most maxBytes bytes of whole
// characters), except that each symbol of the table becomes its two-character escape
// instead of a '?' of the code page. An escape that would not fit ends the text.
CString Utf16LeUnitToMbcs(const BYTE* bytes, std::size_t byteCount, int maxBytes);

} // namespace lm::header
