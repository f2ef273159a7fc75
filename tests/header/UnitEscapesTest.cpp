// UTF-16 unit texts read back with their symbols as the unit escapes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "header/UnitEscapes.h"

using lm::header::Utf16LeUnitToMbcs;

namespace {

std::vector<BYTE> Le(const std::u16string& text) {
    std::vector<BYTE> b;
    for (char16_t c : text) {
        b.push_back(static_cast<BYTE>(c));
        b.push_back(static_cast<BYTE>(c >> 8));
    }
    return b;
}

CString Read(const std::u16string& text, int maxBytes = 159) {
    const auto b = Le(text);
    return Utf16LeUnitToMbcs(b.data(), b.size(), maxBytes);
}

TEST(UnitEscapes, SymbolsComeBackAsEscapes) {
    struct Case {
        std::u16string wide;
        const char* text;
    } cases[] = {
        {u"m/s\u00B2", "m/s^2"},
        {u"m\u00B3", "m^3"},
        {u"s\u207F", "s^n"},
        {u"\u00B0C", "~cC"},
        {u"\u00B5m", "~um"},
        {u"\u00B5\u03B5", "~u~e"},
        {u"\u00B1", "~+"},
        {u"k\u03A9", "k~o"},
        // Japanese keeps its code-932 bytes around a symbol.
        {u"\u56DE/\u00B5s", "\x89\xF1/~us"},
        // A character that is neither in the table nor in the code page stays '?'.
        {u"\u00E9\u00B2", "?^2"},
        {u"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Read(c.wide), CString(c.text)) << c.text;
}

TEST(UnitEscapes, LimitsEndTheTextBetweenWholeCharacters) {
    EXPECT_EQ(Read(u"m/s\u00B2", 5), CString("m/s^2"));
    EXPECT_EQ(Read(u"m/s\u00B2", 4), CString("m/s"));  // half an escape is never written
    EXPECT_EQ(Read(u"m/s\u00B2x", 4), CString("m/s")); // and nothing after it either
    // A double-byte character that does not fit ends the text before the symbol.
    EXPECT_EQ(Read(u"\u56DE\u56DE\u00B5", 3), CString("\x89\xF1"));
    EXPECT_EQ(Read(std::u16string(u"m\0\u00B2", 3)), CString("m"));

    auto odd = Le(u"\u00B5V");
    odd.push_back('x'); // an odd last byte is no unit
    EXPECT_EQ(Utf16LeUnitToMbcs(odd.data(), odd.size(), 10), CString("~uV"));
    EXPECT_EQ(Utf16LeUnitToMbcs(nullptr, 8, 10), CString());
    EXPECT_EQ(Utf16LeUnitToMbcs(odd.data(), odd.size(), 0), CString());
}

} // namespace
