/*
 * Checks colour-to-gray conversion, colour scaling clamped to 0..255, points-to-pixel-height
 * conversion and LOGFONT initialisation.
 */
#include "common/FontColorFunctions.h"

#include <cstring>

#include <gtest/gtest.h>

TEST(FontColorFunctions, ColoursAndFontHeights) {
    // Pure red maps to 76, not the 85 a plain average would give, so the channels are weighted.
    EXPECT_EQ(ColorToGray(RGB(255, 0, 0)), RGB(76, 76, 76));
    EXPECT_EQ(ColorToGray(RGB(255, 255, 255)), RGB(255, 255, 255));
    EXPECT_EQ(ScaleColor(RGB(255, 0, 0), 2), RGB(255, 0, 0));
    // The halves 25.5 and 1.5 become 25 and 1, so fractions are truncated.
    EXPECT_EQ(ScaleColor(RGB(100, 51, 3), 0.5), RGB(50, 25, 1));
    EXPECT_EQ(ScaleColor(RGB(100, 51, 3), -1), RGB(0, 0, 0));
    // At 96 dpi, 9 points is 12 pixels. The result is negative, which is the LOGFONT convention
    // for character height.
    EXPECT_EQ(PointsToPixels(9, 96), -12);
    EXPECT_EQ(PointsToPixels(10, 96), -13); // 13.33 + 0.5 truncates to 13

    LOGFONT lf;
    lf.lfItalic = 1;
    InitLogFont(&lf, -13, FW_BOLD);
    EXPECT_EQ(lf.lfHeight, -13);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_EQ(lf.lfItalic, 0);
    EXPECT_STREQ(lf.lfFaceName, "Times New Roman");
    InitLogFont(nullptr, 1, 1); // tolerated
}
