// The number forms, the magnification texts, the logic percent table and the scale
// conversions of the Waveform Control dialog.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "tooldialogs/channel/ChSetFormat.h"
#include "tooldialogs/channel/ChSetScale.h"
#include "views/wave/WaveView.h"

using namespace chset;

// Each row checks one value in all three forms. The fixed form is skipped where its entry is null,
// as for 1e100. 999.9999999996 rounds to five significant digits, so the carry reaches the next
// prefix and gives "1k". Values past the prefix range, 1e21 and -1.5e-120, come back in the
// exponent form.
TEST(ChSetFormat, NumberFormsInAllThreeForms) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double v;
        const char *exp, *fixed, *si;
    } cases[] = {
        {0, "+0.0000E+00", "0.000000", "0"},
        {1, "+1.0000E+00", "1.000000", "1"},
        {-1.5, "-1.5000E+00", "-1.500000", "-1.5"},
        {999.9999999996, "+1.0000E+03", "1000.000000", "1k"},
        {1234.5, "+1.2345E+03", "1234.500000", "1.2345k"},
        {0.00025, "+2.5000E-04", "0.000250", "250u"},
        {-123.456789, "-1.2346E+02", "-123.456789", "-123.46"},
        {1e21, "+1.0000E+21", "1000000000000000000000.000000", "+1.0000E+21"},
        {1e100, "+1.0000E+100", nullptr, "+1.0000E+100"},
        {-1.5e-120, "-1.5000E-120", "-0.000000", "-1.5000E-120"},
    };
    for (const Case& c : cases) {
        // Failures in the loop are labelled with the value of the row being checked.
        SCOPED_TRACE(c.v);
        EXPECT_STREQ(FormatExpForm(c.v).GetString(), c.exp);
        if (c.fixed) {
            EXPECT_STREQ(FormatFixedForm(c.v).GetString(), c.fixed);
        }
        EXPECT_STREQ(FormatSiForm(c.v).GetString(), c.si);
    }
    // Not finite: the SI form falls back to the exponent form, no prefix table is read.
    EXPECT_EQ(FormatSiForm(nan), FormatExpForm(nan));
    EXPECT_EQ(FormatSiForm(-INFINITY), FormatExpForm(-INFINITY));
    // A false flag picks the fixed form and a true flag picks the exponent form.
    EXPECT_STREQ(FormatByFlag(2, false).GetString(), "2.000000");
    EXPECT_STREQ(FormatByFlag(2, true).GetString(), "+2.0000E+00");
}

TEST(ChSetFormat, MagnificationTextsAndListOrder) {
    // The texts are in index order, which is not ascending by factor.
    const char* texts[kMagCount] = {"x1/2", "x1", "x2", "x5", "x10", "x20", "x50", "x100", "x1/10", "x1/5", "x1/20", "x1/50"};
    for (int i = 0; i < kMagCount; ++i) {
        EXPECT_STREQ(MagText(i).GetString(), texts[i]);
        // kMagListPos and kMagListIndex must be inverse permutations, so each index maps to a list
        // position and back to itself.
        EXPECT_EQ(kMagListIndex[kMagListPos[i]], i);
    }
    // Read through kMagListIndex, the list is strictly ascending by factor.
    for (int p = 1; p < kMagCount; ++p) EXPECT_LT(kMagFactor[kMagListIndex[p - 1]], kMagFactor[kMagListIndex[p]]);
    // Index 12 equals kMagCount, which is one past the last text, and gives an empty text.
    EXPECT_STREQ(MagText(12).GetString(), "");
}

TEST(ChSetFormat, LogicPercentTable) {
    // For 16 channels the first sits at 95 percent and the last at 5 percent.
    EXPECT_EQ(CWaveView::LogicPositionPercent(0, 16), 95);
    EXPECT_EQ(CWaveView::LogicPositionPercent(15, 16), 5);
    // With 4 channels the step is 24 percent: 77, 53, 29, 5.
    const int four[] = {77, 53, 29, 5};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(CWaveView::LogicPositionPercent(i, 4), four[i]);
    // A single channel, and index 16 of 17, both give 0.
    EXPECT_EQ(CWaveView::LogicPositionPercent(0, 1), 0);
    EXPECT_EQ(CWaveView::LogicPositionPercent(16, 17), 0);
    // Outside 1..17 the table would be read at -1: refused.
    EXPECT_EQ(CWaveView::LogicPositionPercent(0, 18), -1);
    EXPECT_EQ(CWaveView::LogicPositionPercent(0, 0), -1);
    // An index equal to the count is refused in the same way as a count outside the table.
    EXPECT_EQ(CWaveView::LogicPositionPercent(4, 4), -1);
}

namespace {
// The fixture uses 0.5 per division, 10 divisions and a full scale of 10, with base 0.25. Scaling
// adds a gain of 2 and an offset of 1.
ScaleQuantities Volts(bool scaling, bool grid24) {
    ScaleQuantities q;
    q.kr = 0.5;  // value per division
    q.fullScale = q.divisions = 10;
    q.grid24 = grid24;
    q.scaling = scaling;
    q.gain = scaling ? 2.0 : 1.0;
    q.offset = scaling ? 1.0 : 0.0;
    q.base = 0.25;
    return q;
}
}  // namespace

// The checks run once for each of the four combinations of scaling and the 24-division grid.
TEST(ChSetScale, StepsOneToFiveAgainstTheFormulas) {
    for (bool scaling : {false, true})
        for (bool grid24 : {false, true}) {
            SCOPED_TRACE(std::to_string(scaling) + std::to_string(grid24));
            const ScaleQuantities q = Volts(scaling, grid24);
            const double g = scaling ? 2.0 : 1.0, o = scaling ? 1.0 : 0.0;
            // Step 1 from upper 4 and lower -2.
            double ratio = 0, offset = 0;
            UpperLowerToRatio(q, 4, -2, ratio, offset);
            // Without scaling, u is 3.75 and l is -2.25. That gives a ratio of 0.5/0.6, about
            // 0.833, and an offset of 15/-60, which is -0.25.
            const double u = (4 - o - 0.25) / g, l = (-2 - o - 0.25) / g;
            EXPECT_DOUBLE_EQ(ratio, 0.5 / ((u - l) / 10));
            EXPECT_DOUBLE_EQ(offset, 2 * 5 * (l + u) / ((l - u) * 10));
            // Step 2.
            double range = 0, zero = 0;
            RatioToRange(q, ratio, offset, range, zero);
            const double r = 0.5 * 10 / (ratio * 10) * g;
            EXPECT_DOUBLE_EQ(range, r);
            const double z = o / r / 10 * 100;
            // The zero position is a percentage. Each unit of offset moves it 60 points on the 24
            // grid and 50 points otherwise.
            EXPECT_NEAR(zero, offset * (grid24 ? 60 : 50) + 50 - z, 1e-9);
            // Step 3 back to ratio and offset.
            double ratio2 = 0, offset2 = 0;
            RangeToRatio(q, range, zero, ratio2, offset2);
            EXPECT_NEAR(ratio2, ratio, 1e-12);
            // The offset is only checked to come back unchanged off the 24 grid.
            if (!grid24) {
                EXPECT_NEAR(offset2, offset, 1e-12);
            }
            // Step 4: the upper and lower of range and offset.
            double up = 0, lo = 0;
            RangeToUpperLower(q, range, offset2, up, lo);
            // On the 24 grid the offset's share of the five half-screen divisions is scaled by
            // 20/24.
            const double m = 5 * offset2 * (grid24 ? 20.0 / 24 : 1);
            EXPECT_NEAR(up, (5 - m) * range + o + 0.25, 1e-12);
            EXPECT_NEAR(lo, (-5 - m) * range + o + 0.25, 1e-12);
            // Step 5: factor 2 at position 100.
            const double off100 = PositionToOffset(q, 100);
            // Position 100 maps to offset 1, or to 20/24 on the 24 grid.
            EXPECT_DOUBLE_EQ(off100, grid24 ? 0.8333333333333334 : 1.0);
            MagToUpperLower(q, 2, off100, up, lo);
            const double m5 = 5 * off100 * (grid24 ? 20.0 / 24 : 1);
            EXPECT_NEAR(up, g * (5 - m5) * 0.5 / 2 + o + 0.25, 1e-12);
            EXPECT_NEAR(lo, g * (-5 - m5) * 0.5 / 2 + o + 0.25, 1e-12);
        }
    // Position 50, the middle, maps exactly to offset 0.
    EXPECT_EQ(PositionToOffset(Volts(false, false), 50), 0.0);
}

TEST(ChSetScale, DegenerateInputsGiveZeroNeverInfinity) {
    ScaleQuantities q = Volts(false, false);
    // Every output starts at 9, so a step that writes nothing would fail its check.
    double ratio = 9, offset = 9, range = 9, zero = 9, up = 9, lo = 9;
    // Equal upper and lower.
    UpperLowerToRatio(q, 3, 3, ratio, offset);
    EXPECT_EQ(ratio, 0.0);
    EXPECT_EQ(offset, 0.0);
    RatioToRange(q, ratio, offset, range, zero);
    EXPECT_EQ(range, 0.0);
    // A hostile header: F and V of 0, a scaling gain of 0.
    q.fullScale = 0;
    q.divisions = 0;
    UpperLowerToRatio(q, 1, -1, ratio, offset);
    RatioToRange(q, ratio, offset, range, zero);
    RangeToRatio(q, range, zero, ratio, offset);
    RangeToUpperLower(q, range, offset, up, lo);
    MagToUpperLower(q, 1, offset, up, lo);
    for (double v : {ratio, offset, range, zero, up, lo}) EXPECT_TRUE(std::isfinite(v));
    q = Volts(true, false);
    // A zero gain must yield ratio 0 rather than a division by zero.
    q.gain = 0;
    UpperLowerToRatio(q, 1, -1, ratio, offset);
    EXPECT_EQ(ratio, 0.0);
    RangeToRatio(q, 1, 50, ratio, offset);
    EXPECT_EQ(ratio, 0.0);
    EXPECT_EQ(offset, 0.0);
    MagToUpperLower(q, 0, 0, up, lo);
    EXPECT_EQ(up, 0.0);
}
