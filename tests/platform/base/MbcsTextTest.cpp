/*
 * Tests the two conversions between UTF-16 and code page 932 text: Utf16LeToMbcs takes
 * little-endian UTF-16 bytes, a byte count and an output bound, and MbcsToUtf16 takes a CString.
 * Table cases check that a character with no code-932 form becomes '?', that a NUL unit ends the
 * input, and that the bound leaves out a double-byte character whole rather than splitting it. A
 * round trip checks that the text comes back unchanged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/MbcsText.h"

namespace {

// The little-endian bytes of UTF-16 units.
std::vector<BYTE> Le(const std::u16string& units) {
    std::vector<BYTE> b;
    for (char16_t u : units) {
        b.push_back(static_cast<BYTE>(u & 0xFF));
        b.push_back(static_cast<BYTE>(u >> 8));
    }
    return b;
}

TEST(MbcsText, Utf16LeToCodePage932) {
    struct Case {
        const char* name;
        std::u16string units;
        // Bounds the output bytes, not the input units.
        int maxBytes;
        const char* expected;
    } cases[] = {
        {"ascii", u"CH1 [V]", 80, "CH1 [V]"},
        {"stops at the NUL unit", std::u16string(u"ab\0cd", 5), 80, "ab"},
        {"kana and kanji", u"\u30C6\u30B9\u30C8\u8868", 80, "\x83\x65\x83\x58\x83\x67\x95\x5C"},
        {"half-width katakana", u"\uFF71\uFF72", 80, "\xB1\xB2"},
        {"degree sign and omega", u"\u00B0C \u03A9", 80,
         "\x81\x8B"
         "C \x83\xB6"},
        {"no code-932 form", u"x\u00E9y\u20AC", 80, "x?y?"},
        {"a pair is one character", u"a\U0001F600b", 80, "a?b"},
        {"lone surrogates",
         u"a\xD800"
         u"b\xDC00",
         80, "a?b?"},
        {"lone high surrogate at the end", u"a\xD800", 80, "a?"},
        {"bound within ascii", u"abcdef", 4, "abcd"},
        // A double-byte character that would straddle the bound is left out whole.
        {"bound inside a double-byte character", u"a\u30C6\u30B9", 4, "a\x83\x65"},
        {"bound zero", u"abc", 0, ""},
    };
    for (const Case& c : cases) {
        const std::vector<BYTE> b = Le(c.units);
        EXPECT_EQ(Utf16LeToMbcs(b.data(), b.size(), c.maxBytes), CString(c.expected)) << c.name;
    }
}

TEST(MbcsText, InputBoundsAreKept) {
    // No terminator: the text ends with the bytes given.
    const std::vector<BYTE> full = Le(u"\u65E5\u672C"
                                      u"xyz");
    // Six bytes are three units, two double-byte characters and 'x', which give five output bytes;
    // 'y' and 'z' lie past the count.
    EXPECT_EQ(Utf16LeToMbcs(full.data(), 6, 80), CString("\x93\xFA\x96\x7Bx"));
    // An odd byte count: the last byte is half a unit and is ignored.
    EXPECT_EQ(Utf16LeToMbcs(full.data(), 7, 80), CString("\x93\xFA\x96\x7Bx"));
    // One byte is less than a whole unit, so nothing is read.
    EXPECT_EQ(Utf16LeToMbcs(full.data(), 1, 80), CString());
    EXPECT_EQ(Utf16LeToMbcs(nullptr, 10, 80), CString());
    // A long text without a NUL costs no more than its bound.
    const std::vector<BYTE> longText = Le(std::u16string(100000, u'\u30C6'));
    // With a bound of 5, two double-byte characters fit in 4 bytes, and a third would straddle the
    // bound.
    EXPECT_EQ(Utf16LeToMbcs(longText.data(), longText.size(), 5).GetLength(), 4);
}

TEST(MbcsText, CodePage932ToUtf16) {
    struct Case {
        const char* name;
        const char* bytes;
        std::u16string units;
    } cases[] = {
        {"ascii", "m/s", u"m/s"},
        {"empty", "", u""},
        {"kana and kanji, 0x5C as a trail byte", "\x83\x65\x95\x5C\\", u"\u30C6\u8868\\"},
        {"half-width katakana", "\xB1", u"\uFF71"},
        {"lead byte cut off at the end", "ab\x82", u"ab?"},
        {"no character",
         "\xFF"
         "x",
         u"?x"},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint16_t> w = MbcsToUtf16(c.bytes);
        EXPECT_EQ(std::u16string(w.begin(), w.end()), c.units) << c.name;
    }
}

TEST(MbcsText, RoundTripOfJapaneseText) {
    const CString text("\x8E\xC0\x8C\xB1 No.1 \x83\x65\x83\x58\x83\x67"); // 実験 No.1 テスト
    const std::vector<std::uint16_t> w = MbcsToUtf16(text);
    std::vector<BYTE> b;
    for (std::uint16_t u : w) {
        b.push_back(static_cast<BYTE>(u & 0xFF));
        b.push_back(static_cast<BYTE>(u >> 8));
    }
    // 159 is larger than the text's 16 bytes, so the bound cuts nothing.
    EXPECT_EQ(Utf16LeToMbcs(b.data(), b.size(), 159), text);
}

} // namespace
