/*
 * Checks KindSymbolPoints, which turns a kind index into the points of a small symbol drawn inside
 * a swatch rectangle.
 */
#include "common/controls/KindSymbol.h"

#include <vector>

#include <gtest/gtest.h>

TEST(KindSymbol, ShapesFollowTheSwatch) {
    const CRect r(10, 20, 40, 40); // w 30, h 20
    std::vector<CPoint> analog = KindSymbolPoints(0, r);
    ASSERT_EQ(analog.size(), 6u);
    // r is 30 by 20. The analog shape starts and ends at the vertical middle, y 30, on the left
    // and right edges. Kinds outside 0..3 give no points.
    EXPECT_EQ(analog.front(), CPoint(10, 30));
    EXPECT_EQ(analog[3], CPoint(28, 35));
    EXPECT_EQ(analog.back(), CPoint(40, 30));
    std::vector<CPoint> pulse = KindSymbolPoints(2, r);
    ASSERT_EQ(pulse.size(), 10u);
    EXPECT_EQ(pulse[2], CPoint(16, 25)); // offsets from the swatch's corner
    std::vector<CPoint> xy = KindSymbolPoints(3, r);
    ASSERT_EQ(xy.size(), 5u);
    EXPECT_EQ(xy.front(), xy.back()); // closed
    EXPECT_TRUE(KindSymbolPoints(-1, r).empty());
    EXPECT_TRUE(KindSymbolPoints(4, r).empty());
}
