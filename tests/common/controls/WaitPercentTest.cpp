/*
 * Checks that WaitPercent turns a position within lower..upper into 0 to 100, clamping positions
 * outside the span, counting a zero span as one, and giving 100 at the top of a span wider than
 * int.
 */
#include "common/controls/WaitPercent.h"

#include <gtest/gtest.h>

TEST(WaitPercent, ClampsInsteadOfWrapping) {
    struct Case {
        int pos, lower, upper, pct;
    } cases[] = {
        {0, 0, 100, 0},     {50, 0, 100, 50},
        {100, 0, 100, 100}, {99, 0, 100, 99},
        {150, 0, 100, 100}, // past the end: full, never 50
        {-20, 0, 100, 0},   {0, 0, 0, 0},
        {1, 0, 0, 100}, // a span of 0 counts as 1
        {15, 10, 20, 50},   {2000000000, -2000000000, 2000000000, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pos);
        EXPECT_EQ(WaitPercent(c.pos, c.lower, c.upper), c.pct);
    }
    EXPECT_EQ(WaitPercentText(50, 0, 100), "50%");
}
