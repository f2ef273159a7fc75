/*
 * Checks the strict parsers ParseDouble, ParseInt and ParseInt64. They accept only text that is
 * one complete number, with optional leading blanks and a sign, and they leave the output variable
 * untouched on failure. It also checks the lenient ParseSiValue, which scales by an SI suffix. The
 * fixture sets '.' as the decimal character because ParseDouble follows the locale cache.
 */
#include <gtest/gtest.h>

#include "common/LocaleFormats.h"
#include "common/NumberParse.h"

namespace {

class NumberParse : public ::testing::Test {
protected:
    void SetUp() override { SetLocaleFormats('.', ',', "HH:mm:ss"); }
};

TEST_F(NumberParse, DoubleAcceptsOnlyAWholeNumber) {
    const std::pair<const char*, double> good[] = {
        {"1.", 1.0}, {".5", 0.5}, {"-2.5E-3", -2.5e-3}, {"   7", 7.0}, {"+3e2", 300.0}, {"0", 0.0},
    };
    for (const auto& [text, want] : good) {
        double v = -99;
        EXPECT_TRUE(ParseDouble(text, v)) << text;
        EXPECT_DOUBLE_EQ(v, want) << text;
    }
    // Trailing blanks, a thousands separator, hex, a bare or unfinished exponent, the words inf
    // and nan, and 1e999, which is beyond double range, are all refused.
    for (const char* text : {"", "+", "-", ".", "1e", "1e+", "1,000", "5 ", "0x10", "e5", "1.2.3", "--1",
                             "inf", "nan", "1e999"}) {
        double v = 42;
        EXPECT_FALSE(ParseDouble(text, v)) << text;
        EXPECT_EQ(v, 42) << text; // untouched
    }
    double v = 1;
    EXPECT_FALSE(ParseDouble(nullptr, v));
}

TEST_F(NumberParse, Integers) {
    int v = 5;
    EXPECT_TRUE(ParseInt("  -12", v));
    EXPECT_EQ(v, -12);
    EXPECT_TRUE(ParseInt("+7", v));
    EXPECT_EQ(v, 7);
    // 99999999999 exceeds the int range, so it is refused rather than wrapped.
    for (const char* text : {"", "-", "+-5", "-+5", "12a", "1 ", "1.0", "99999999999"}) {
        v = 5;
        EXPECT_FALSE(ParseInt(text, v)) << text;
        EXPECT_EQ(v, 5);
    }
    std::int64_t w = 0;
    // INT64_MIN is accepted, while one more than INT64_MAX is refused.
    EXPECT_TRUE(ParseInt64("-9223372036854775808", w));
    EXPECT_EQ(w, INT64_MIN);
    EXPECT_FALSE(ParseInt64("9223372036854775808", w));
}

TEST_F(NumberParse, SiValueNumericTextHexAndSplit) {
    EXPECT_DOUBLE_EQ(ParseSiValue("2.5k"), 2500.0);
    EXPECT_DOUBLE_EQ(ParseSiValue("10m"), 0.01);
    // "3E" yields 3, so a trailing E is read neither as exa nor as an exponent. "1.5e3M" applies
    // both the exponent and mega.
    EXPECT_DOUBLE_EQ(ParseSiValue("3E"), 3.0);
    EXPECT_DOUBLE_EQ(ParseSiValue(" -4 u"), -4e-6);
    EXPECT_DOUBLE_EQ(ParseSiValue("1.5e3M"), 1.5e9);
    EXPECT_DOUBLE_EQ(ParseSiValue("7V"), 7.0);
    // Text with no leading number yields 0.
    EXPECT_DOUBLE_EQ(ParseSiValue("abc"), 0.0);
    EXPECT_DOUBLE_EQ(ParseSiValue(""), 0.0);

    // Only the start is checked: a digit, or a sign followed by a digit. That makes "5x" numeric
    // and ".5" not.
    EXPECT_TRUE(IsNumericText("5x"));
    EXPECT_TRUE(IsNumericText("-1"));
    EXPECT_FALSE(IsNumericText("-"));
    EXPECT_FALSE(IsNumericText(".5"));
    EXPECT_FALSE(IsNumericText(""));

    EXPECT_EQ(HexDigitValue('7'), 7);
    EXPECT_EQ(HexDigitValue('b'), 11);
    EXPECT_EQ(HexDigitValue('F'), 15);
    // A character that is not a hex digit gives 0.
    EXPECT_EQ(HexDigitValue('g'), 0);

    std::int16_t hi = 0, lo = 0;
    // The high half 0xFFFE is -2 and the low half 0x8001 is -32767, each read as a signed 16-bit
    // value.
    SplitLong(static_cast<std::int32_t>(0xFFFE8001u), hi, lo);
    EXPECT_EQ(hi, -2);
    EXPECT_EQ(lo, -32767);
}

} // namespace
