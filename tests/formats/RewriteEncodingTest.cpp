// The field encodings of the header rewriters: exponent texts, padded texts, the unit
// escapes as one-byte codes and as UTF-16, and the decimal split of the chunked family.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "formats/RewriteFields.h"
#include "formats/UnitTextEncoding.h"
#include "header/UnitEscapes.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/GccFalsePositive.h"

using namespace rewritefields;

TEST(RewriteEncoding, ExponentTexts) {
    struct Case {
        double v;
        const char* text;
    };
    for (Case c : {Case{0.5, "5.0000E-01"}, Case{-12.5, "-1.2500E+01"}, Case{0.0, "0.0000E+00"}, Case{1.0, "1.0000E+00"},
                   Case{123456.0, "1.2346E+05"}, Case{-1e-100, "-1.0000E-100"}})
        EXPECT_EQ(ExpText(c.v), CString(c.text)) << c.v;

    BYTE field[12];
    std::memset(field, 'x', sizeof field);
    EXPECT_TRUE(PutExpField(field, 0.5));
    EXPECT_STREQ(reinterpret_cast<char*>(field), "5.0000E-01");
    EXPECT_EQ(field[11], 0);
    // Not finite, or too wide for the field with its NUL: the field keeps its bytes.
    for (double bad : {std::numeric_limits<double>::infinity(), std::nan(""), -1e-100}) {
        std::memset(field, 'x', sizeof field);
        EXPECT_FALSE(PutExpField(field, bad));
        EXPECT_EQ(field[0], 'x');
    }
}

TEST(RewriteEncoding, TextsAreCutPaddedAndBounded) {
    BYTE area[16];
    std::memset(area, 'x', sizeof area);
    PutText(area, 12, "abc", 7, Pad::Spaces);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(area), 12), std::string("abc    \0\0\0\0\0", 12));
    EXPECT_EQ(area[12], 'x');  // nothing past the area
    PutText(area, 12, "abcdefghijklmnop", 7, Pad::Nuls);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(area), 8), std::string("abcdefg\0", 8));
    // A width as wide as the area: no room for a NUL, none written past it.
    PutText(area, 7, "abcdefghij", 7, Pad::Spaces);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(area), 7), "abcdefg");
    // A Shift-JIS pair is never split by the cut.
    PutText(area, 12, "ab\x82\xa0", 3, Pad::Nuls);
    EXPECT_EQ(area[2], 0);

    EXPECT_STREQ(ScalingModeName(0), "OFF");
    EXPECT_STREQ(ScalingModeName(1), "ON(SCI)");
    EXPECT_STREQ(ScalingModeName(2), "ON(ENG)");
    EXPECT_STREQ(ScalingModeName(7), "OFF");
}

TEST(RewriteEncoding, NumbersOfByteCodedBlocks) {
    BYTE p[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_TRUE(PutBESingle(p, 1.0));
    EXPECT_EQ(p[0], 0x3F);
    EXPECT_EQ(p[1], 0x80);
    EXPECT_EQ(p[2], 0);
    // Not representable as a single: the old bytes stay.
    const BYTE before[8] = {0x3F, 0x80, 0, 0, 5, 6, 7, 8};
    EXPECT_FALSE(PutBESingle(p, 1e300));
    EXPECT_FALSE(PutBEDouble(p, std::numeric_limits<double>::infinity()));
    EXPECT_EQ(std::memcmp(p, before, 8), 0);
    EXPECT_TRUE(PutBEDouble(p, -2.0));
    EXPECT_EQ(p[0], 0xC0);
}

TEST(RewriteEncoding, UnitEscapesAsInstrumentCodes) {
    CWaveHeadInfo r;
    r.m_nDataFormat = 14;
    struct Case {
        const char* text;
        std::string bytes;
    };
    for (Case c : {Case{"m/s^2", std::string("m/s\x12")}, Case{"~uV", std::string("\x14V")}, Case{"~c~+~o~e^3", std::string("\x0c\x0b\x11\x06\x13")},
                   Case{"a^", std::string("a^")}, Case{"~x", std::string("~x")}}) {
        BYTE out[80] = {};
        r.EncodeUnitChars(c.text, out, 79);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out)), c.bytes) << c.text;
    }
    r.m_nDataFormat = 13;
    BYTE out[80] = {};
    r.EncodeUnitChars("~u", out, 79);
    EXPECT_EQ(out[0], 21);
    // Too long for the buffer: an empty text.
    std::memset(out, 'x', sizeof out);
    r.EncodeUnitChars(std::string(79, 'a').c_str(), out, 79);
    EXPECT_EQ(out[0], 0);
}

TEST(RewriteEncoding, DecimalSplitAndWideUnits) {
    struct Case {
        double v;
        std::int32_t m;
        int e;
    };
    for (Case c : {Case{0.0025, 25, -4}, Case{1200.0, 12, 2}, Case{1.0, 1, 0}, Case{-0.5, -5, -1}, Case{123.4567, 123457, -3}}) {
        std::int32_t m = 0;
        int e = 99;
        ASSERT_TRUE(unittext::SplitDecimalExponent(c.v, 6, m, e)) << c.v;
        EXPECT_EQ(m, c.m) << c.v;
        EXPECT_EQ(e, c.e) << c.v;
    }
    std::int32_t m = 7;
    int e = 0;
    ASSERT_TRUE(unittext::SplitDecimalExponent(0.0, 6, m, e));
    EXPECT_EQ(m, 0);
    EXPECT_FALSE(unittext::SplitDecimalExponent(std::numeric_limits<double>::infinity(), 6, m, e));
    EXPECT_FALSE(unittext::SplitDecimalExponent(1e300, 6, m, e));  // the power does not fit a byte

    const auto w = unittext::ConvertUnitToWide("m^2~u^");
    ASSERT_EQ(w.size(), 4u);
    EXPECT_EQ(w[1], 0x00B2);
    EXPECT_EQ(w[2], 0x00B5);
    EXPECT_EQ(w[3], '^');
    // GCC 12 sees an overlap or overflow in std::string's copy of a literal that cannot be.
    LM_GCC_STRING_COPY_FALSE_POSITIVE
    const std::string longText = std::string(300, 'a') + "^2";
    LM_GCC_FALSE_POSITIVE_END
    EXPECT_EQ(unittext::ConvertUnitToWide(longText.c_str()).size(), 302u);  // long texts keep their escapes
}

TEST(RewriteEncoding, WideTextsKeepJapanese) {
    auto units = [](const CString& text, std::size_t max = SIZE_MAX) {
        const auto w = unittext::ConvertUnitToWide(text, max);
        return std::u16string(w.begin(), w.end());
    };
    // "test" in kanji and a unit with an escape.
    EXPECT_EQ(units("\x8E\x8E\x8C\xB1 m^2"), u"\u8A66\u9A13 m\u00B2");
    // 0x7E and 0x5E end these characters; with the next letter they are no escape.
    EXPECT_EQ(units("\x8E~c"), u"\u6B62c");
    EXPECT_EQ(units("\x81^2"), u"\uFF0F2");
    // The cut counts characters, never halving a double-byte one.
    EXPECT_EQ(units("\x8E\x8E\x8C\xB1\x8E\x8E", 2), u"\u8A66\u9A13");
}

// A unit read from a UTF-16 field and written back gives the field's characters again,
// and a unit typed with escapes survives a write and a read.
TEST(RewriteEncoding, WideUnitsRoundTrip) {
    const auto read = [](const std::vector<std::uint16_t>& wide) {
        std::string bytes;
        for (std::uint16_t c : wide) {
            bytes += static_cast<char>(c & 0xFF);
            bytes += static_cast<char>(c >> 8);
        }
        const auto* p = reinterpret_cast<const BYTE*>(bytes.data());
        return lm::header::Utf16LeUnitToMbcs(p, bytes.size(), 159);
    };
    const std::u16string stored[] = {
        u"m/s\u00B2", u"m\u00B3", u"s\u207F", u"\u00B0C",        u"\u00B5m",
        u"\u00B5\u03B5", u"\u00B1",  u"k\u03A9", u"\u56DE/\u00B5s", u"V",
    };
    for (const std::u16string& wide : stored) {
        const CString text = read({wide.begin(), wide.end()});
        const auto written = unittext::ConvertUnitToWide(text, 159);
        EXPECT_EQ(std::u16string(written.begin(), written.end()), wide) << text.GetString();
    }
    for (const char* typed : {"m/s^2", "~u~e", "~cC", "k~o", "x^n", "\x89\xF1/~+"})
        EXPECT_EQ(read(unittext::ConvertUnitToWide(typed, 159)), CString(typed)) << typed;
}
