/*
 * Checks the number formatters: fixed-point with an SI prefix, exponent form, trailing-zero
 * stripping, fixed-width engineering values, byte sizes, bit strings and digit rounding, plus
 * parsing under a decimal comma. All of them take the decimal character from the process-wide
 * locale cache. The fixture therefore resets the cache before and after each test, and only the
 * decimal-comma test changes it.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "common/Formatting.h"

namespace {

// Each test starts from the '.' locale; the decimal-comma tests switch explicitly.
class Formatting : public ::testing::Test {
protected:
    void SetUp() override { SetLocaleFormats('.', ',', "HH:mm:ss"); }
    void TearDown() override { SetLocaleFormats('.', ',', "HH:mm:ss"); }
};

// digits is the number of places after the decimal character. strip asks for trailing zeros to be
// removed.
struct SiCase {
    double value;
    bool showPlus;
    bool strip;
    int digits;
    const char* text;
};

TEST_F(Formatting, SiFixedPicksThePrefixBeforeRounding) {
    // Exa is the largest prefix, so 1e21 prints as 1000E. NaN prints as a plain zero with no sign,
    // like values under 1e-13.
    const SiCase cases[] = {
        {0.0, true, false, 3, "0.000"},        // no plus sign on zero
        {-0.0, false, false, 2, "0.00"},       // nor a minus
        {-0.0015, false, false, 3, "-1.500m"},
        {2.5e-14, false, false, 3, "0.000"},   // below 1e-13 is zero
        {-9e-14, true, false, 1, "0.0"},
        {1e-13, false, true, 3, "100f"},
        {1e6, true, true, 3, "+1M"},
        {999.9996, false, false, 3, "1000.000"},   // prefix chosen before rounding
        {999.99999999, false, false, 3, "1.000k"}, // within 1e-10 of 1000
        {1.25e-3, false, true, 3, "1.25m"},
        {-3100, false, true, 2, "-3.1k"},
        {5e-7, false, true, 3, "500n"},
        {2.5e-6, false, true, 3, "2.5u"},
        {1e18, false, true, 1, "1E"},
        {1e21, false, true, 0, "1000E"},
        {std::nan(""), true, false, 2, "0.00"},
        {1.0, false, false, 0, "1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatSiFixed(c.value, c.showPlus, c.strip, c.digits), c.text) << c.value;
}

TEST_F(Formatting, SiFixedRoundedRoundsTheUnscaledValue) {
    // With the last flag true the unscaled value is rounded first. 999.9996 to 3 places gives
    // 1000.000, which then takes 'k'. With the flag false the result matches FormatSiFixed.
    EXPECT_EQ(FormatSiFixedRounded(999.9996, false, false, 3, true), "1.000k");
    EXPECT_EQ(FormatSiFixedRounded(999.9996, false, false, 3, false), "1000.000");
    // 0.00049 rounds to zero at 3 places before a prefix is picked, so it shows as 0.000 and not
    // 490u.
    EXPECT_EQ(FormatSiFixedRounded(0.00049, false, false, 3, true), "0.000");
}

TEST_F(Formatting, ExpHasTwoExponentDigits) {
    // The exponent always carries a sign and two digits.
    EXPECT_EQ(FormatExp(0.0015, false, 3), "1.500E-03");
    EXPECT_EQ(FormatExp(0.5, false, 4), "5.0000E-01");
    EXPECT_EQ(FormatExp(12345.0, true, 2), "+1.23E+04");
    EXPECT_EQ(FormatExp(0.0, false, 1), "0.0E+00");
    // 9.9996 rounds to 10.00 and is renormalised to one leading digit, giving 1.00E+01.
    EXPECT_EQ(FormatExpRounded(9.9996, false, 2, true), "1.00E+01");
}

TEST_F(Formatting, StripTrailingZeros) {
    // Only zeros after the decimal character are removed. The decimal character goes too when a
    // digit precedes it ("3.000" becomes "3"), but ".000" keeps its lone '.'. Text with no decimal
    // character is unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"12.500", "12.5"}, {"3.000", "3"}, {"0.0", "0"}, {"100", "100"},
        {"-0.000", "-0"},   {"0", "0"},     {"", ""},     {".000", "."},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(StripTrailingZeros(in), out) << in;
}

TEST_F(Formatting, DecimalCommaIsUsedAndStripped) {
    SetLocaleFormats(',', ';', "HH:mm:ss");
    EXPECT_EQ(FormatSiFixed(-0.0015, false, false, 3), "-1,500m");
    EXPECT_EQ(FormatSiFixed(12.5, false, true, 3), "12,5");
    EXPECT_EQ(FormatExp(0.5, false, 2), "5,00E-01");
    EXPECT_EQ(StripTrailingZeros("12.500"), "12.500"); // '.' is not the decimal char now
    EXPECT_EQ(FormatTimeSpan(5.3, 0.5), "5,3s");
    EXPECT_EQ(FormatSiValue(1234.6f, 4, false), " 1,235k");
    double v = 0;
    // Under the comma locale the parser takes ',' as the decimal character and rejects '.'.
    EXPECT_TRUE(ParseDouble("-2,5E-3", v));
    EXPECT_DOUBLE_EQ(v, -2.5e-3);
    EXPECT_FALSE(ParseDouble("1.5", v));
    EXPECT_DOUBLE_EQ(ParseSiValue("2,5k"), 2500.0);
}

// status is the third result of FormatSiValue, written through its pointer argument.
struct SiValueCase {
    float value;
    int digits;
    bool exponentForm;
    const char* text;
    int status;
};

TEST_F(Formatting, SiValueIsFixedWidthEngineering) {
    // Without an exponent the width is digits + 3, with a sign column first and a prefix column
    // last that is blank when there is no prefix. Status is 1 when the mantissa has three whole
    // digits and no decimal character (123k, 500E-03). It is -1 with the text OVER for 1e24 and
    // above, infinity and NaN, and 0 otherwise.
    const SiValueCase cases[] = {
        {1234.6f, 4, false, " 1.235k", 0},
        {12345.f, 3, false, " 12.3k", 0},
        {1.23e5f, 3, false, "  123k", 1},
        {0.f, 3, false, " 0.00 ", 0},
        {-0.000123f, 3, false, " -123u", 1},
        {1e24f, 3, false, " OVER ", -1},
        {-3e30f, 4, true, "  OVER ", -1},
        {1e-25f, 3, false, " 0.00 ", 0},
        {0.5f, 3, true, "  500E-03", 1},
        {0.05f, 3, true, " 50.0E-03", 0},
        {1.23e5f, 3, true, "  123E+03", 1},
        {2.0f, 3, false, " 2.00 ", 0},
        {std::numeric_limits<float>::infinity(), 3, false, " OVER ", -1},
        {std::nanf(""), 3, false, " OVER ", -1},
    };
    for (const auto& c : cases) {
        // Starts at 9 so that a call which never writes the status fails the check.
        int status = 9;
        CString text = FormatSiValue(c.value, c.digits, c.exponentForm, &status);
        EXPECT_EQ(text, c.text) << c.value;
        EXPECT_EQ(status, c.status) << c.value;
    }
    // The engineering form without exponent keeps a width of digits + 3.
    for (float v : {1e-24f, 3.3e-7f, 9.99e23f, -42.f, 1.f})
        EXPECT_EQ(FormatSiValue(v, 5, false).GetLength(), 8) << v;
}

TEST_F(Formatting, ByteSizeBitsAndRounding) {
    EXPECT_EQ(FormatByteSize(0), "0");
    EXPECT_EQ(FormatByteSize(1023), "1023");
    EXPECT_EQ(FormatByteSize(1024), "1K");
    EXPECT_EQ(FormatByteSize(1048575), "1024K"); // 1023.999 KiB rounds up
    EXPECT_EQ(FormatByteSize(5ll << 30), "5G");
    EXPECT_EQ(FormatByteSize(3ll << 40), "3T");
    EXPECT_EQ(FormatBits(0b1011, 4), "1011");
    // Width 0 gives an empty string, and a width above 32 is capped at 32.
    EXPECT_EQ(FormatBits(0xFFFFFFFFu, 0), "");
    EXPECT_EQ(FormatBits(0x80000000u, 40).GetLength(), 32);
    // digits counts the places after the leading digit in scientific form. 1.23456 keeps 1.235,
    // and -9.87654e4 keeps -9.88e4.
    EXPECT_DOUBLE_EQ(RoundToDigits(1.23456f, 3), 1.235);
    EXPECT_DOUBLE_EQ(RoundToDigitsDouble(-98765.4321, 2), -98800.0);
    EXPECT_TRUE(std::isnan(RoundToDigits(std::nanf(""), 3)));
    EXPECT_TRUE(std::isnan(RoundToDigitsDouble(std::nan(""), 3)));
}

} // namespace
