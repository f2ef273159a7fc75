#include "common/controls/ValueSpinText.h"

#include <gtest/gtest.h>

TEST(ValueSpinText, FormatsBothForms) {
    EXPECT_EQ(FormatSpinFixed(0, 6), "0.000000");
    EXPECT_EQ(FormatSpinFixed(-12.3456, 3), "-12.346");
    EXPECT_EQ(FormatSpinExponent(123.456, 4, 2), "+1.2346E+02");
    EXPECT_EQ(FormatSpinExponent(-0.00012, 2, 3), "-1.20E-004");
    EXPECT_EQ(FormatSpinExponent(0, 4, 2), "+0.0000E+00");
    // A wider exponent keeps its digits rather than showing a wrong power.
    EXPECT_EQ(FormatSpinExponent(1e123, 1, 2), "+1.0E+123");
    EXPECT_EQ(SpinExponentOf(9.99996, 4), 1);
}

TEST(ValueSpinText, DigitPositionAndCaretMapBothWays) {
    struct Case {
        int index;
        int digit;
    } cases[] = {{0, 1}, {1, 0}, {2, -1}, {3, -1}, {4, -2}, {5, -3}, {9, -3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(SpinIndexToDigit("12.345", '.', c.index), c.digit);
    }
    EXPECT_EQ(SpinIndexToDigit("-12.345", '.', 0), 1); // the sign counts as the first digit
    EXPECT_EQ(SpinIndexToDigit("1234", '.', 3), 0);    // no decimal character
    EXPECT_EQ(SpinIndexToDigit("1,5", ',', 1), -1);
    EXPECT_EQ(SpinDigitToIndex("12.345", '.', 1), 0);
    EXPECT_EQ(SpinDigitToIndex("12.345", '.', 0), 1);
    EXPECT_EQ(SpinDigitToIndex("12.345", '.', -1), 3);
    EXPECT_EQ(SpinDigitToIndex("12.345", '.', 5), 0);
    EXPECT_EQ(SpinDigitToIndex("1234", '.', -2), 6);
}

TEST(ValueSpinText, ExponentStepsMantissaAndExponentDigits) {
    const char* text = "+1.2346E+02"; // m = 4
    auto step = [&](int dir, int caret) {
        return ComputeSpinExponentStep(text, 123.46, dir, caret, 4, -1e30, 1e30, 1e-12);
    };
    SpinExponentStep s = step(+1, 1); // first digit: 10^2
    EXPECT_TRUE(s.changed);
    EXPECT_DOUBLE_EQ(s.value, 223.46);
    EXPECT_EQ(s.caret, 1);
    s = step(+1, 0); // on the sign: moved to the first digit
    EXPECT_DOUBLE_EQ(s.value, 223.46);
    s = step(-1, 4); // second decimal: 10^0
    EXPECT_DOUBLE_EQ(s.value, 122.46);
    s = step(+1, 7); // on the 'E': the last mantissa digit, 10^-2
    EXPECT_NEAR(s.value, 123.47, 1e-9);
    EXPECT_EQ(s.caret, 6);
    s = step(+1, 10); // last exponent digit: x10
    EXPECT_NEAR(s.value, 1234.6, 1e-9);
    EXPECT_EQ(s.caret, 10);
    s = step(-1, 9); // tens digit of the exponent: x1e-10
    EXPECT_NEAR(s.value, 123.46e-10, 1e-20);
    s = step(+1, 8); // on the exponent sign: moved to its first digit
    EXPECT_NEAR(s.value, 123.46e10, 1);
    EXPECT_EQ(s.caret, 9);
}

TEST(ValueSpinText, ExponentStepRefusesOutOfRangeAndMovesTheCaretWithTheExponent) {
    // Out of range and below the smallest step: refused.
    EXPECT_FALSE(ComputeSpinExponentStep("+9.0000E+01", 90, +1, 10, 4, -100, 100, 1e-6).changed);
    EXPECT_FALSE(ComputeSpinExponentStep("+2.0000E-06", 2e-6, -1, 10, 4, -1, 1, 1e-6).changed);
    // 9.5 + 1 = 10.5: the exponent grows, the caret follows the digit to the right.
    SpinExponentStep s = ComputeSpinExponentStep("+9.5000E+00", 9.5, +1, 1, 4, -100, 100, 1e-6);
    EXPECT_DOUBLE_EQ(s.value, 10.5);
    EXPECT_EQ(s.caret, 3);
    // 10.5 - 10 = 0.5: the exponent shrinks, the caret moves left past the point.
    s = ComputeSpinExponentStep("+1.0500E+01", 10.5, -1, 1, 4, -100, 100, 1e-6);
    EXPECT_DOUBLE_EQ(s.value, 0.5);
    EXPECT_EQ(s.caret, 1);
    // Stepping 0.01 down to 0 keeps the caret on the hundredths' weight.
    s = ComputeSpinExponentStep("+1.0000E-02", 0.01, -1, 1, 4, -100, 100, 1e-6);
    EXPECT_TRUE(s.changed);
    EXPECT_EQ(s.value, 0);
    EXPECT_EQ(s.caret, 4);
}
