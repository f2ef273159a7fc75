// Zoom tables, vertical divisions, scroll limits and the part layout.
#include <gtest/gtest.h>

#include "views/wave/TimeZoom.h"
#include "views/wave/WaveLayout.h"

using namespace lm::wave;

TEST(TimeZoom, FamilyTablesWithAndWithoutExpansion) {
    // For each family: the index of the 1:1 step, the upper bound without the flag, and the
    // table's first and last steps.
    struct Row {
        int family;
        int oneToOne, upperClear;
        ZoomStep first, last;
    };
    const Row rows[] = {
        {0, 7, 10, {200, 1}, {1, 10}},      {1, 9, 13, {1000, 1}, {1, 16}},
        {2, 9, 13, {1000, 1}, {1, 16}},     {3, 14, 18, {50000, 1}, {1, 20}},
        {5, 14, 18, {50000, 1}, {1, 20}},   {4, 12, 16, {10000, 1}, {1, 20}},
        {7, 12, 16, {10000, 1}, {1, 20}},   {13, 12, 16, {10000, 1}, {1, 20}},
        {15, 11, 15, {5000, 1}, {1, 20}},   {6, 17, 21, {500000, 1}, {1, 20}},
        {14, 17, 21, {500000, 1}, {1, 20}}, {19, 17, 21, {500000, 1}, {1, 20}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.family);
        for (bool flag : {false, true}) {
            // With the flag, the upper bound stops at the 1:1 index; without it, the bound reaches
            // upperClear, e.g. 7 or 10 for family 0. The default is 1:1 either way.
            const TimeZoomTable t = MakeTimeZoomTable(r.family, flag);
            EXPECT_EQ(t.lower, 0);
            EXPECT_EQ(t.upper, flag ? r.oneToOne : r.upperClear);
            EXPECT_EQ(t.defaultIndex, r.oneToOne);
            EXPECT_EQ(t.At(r.oneToOne).n, 1);
            EXPECT_EQ(t.At(r.oneToOne).d, 1);
            // Slot 0 holds the first step (200:1 for family 0), and slot upperClear holds the last
            // one even when the flag sets the bound below it.
            EXPECT_EQ(t.At(0).n, r.first.n);
            EXPECT_EQ(t.At(r.upperClear).d, r.last.d);
        }
    }
    EXPECT_EQ(PixelsPerDivision(2), 16);
    EXPECT_EQ(PixelsPerDivision(3), 20);
    // Slots beyond the table, or holding 0, read as 1:1: nothing divides by 0.
    TimeZoomTable broken;
    broken.slot[3] = {0, 0};
    EXPECT_EQ(broken.At(3).n, 1);
    EXPECT_EQ(broken.At(40).d, 1);
}

TEST(TimeZoom, InitialMagnification) {
    // A 1/1 ratio starts at the family's 1:1 index: 7 for family 0.
    EXPECT_EQ(InitialTimeMag(0, 1, 1, MakeTimeZoomTable(0, false)), 7);
    EXPECT_EQ(InitialTimeMag(3, 1, 1, MakeTimeZoomTable(3, false)), 12);
    EXPECT_EQ(InitialTimeMag(4, 100000, 1, MakeTimeZoomTable(4, false)), 12);  // -5 falls back
    // For family 6, 1000 lands 11 steps below its 1:1 index of 17.
    EXPECT_EQ(InitialTimeMag(6, 1000, 1, MakeTimeZoomTable(6, false)), 6);
    EXPECT_EQ(InitialTimeMag(6, 3, 7, MakeTimeZoomTable(6, false)), 17);      // not a known ratio
}

TEST(TimeZoom, StepAtTheBounds) {
    // With the fourth argument true the step goes up: 5 gives 6. With the fifth argument true, a
    // step at the upper bound 10 is refused and keeps 10; with it false, the same step reports a
    // zoom.
    EXPECT_EQ(StepTimeZoom(5, 0, 10, true, true).index, 6);
    const ZoomStepResult atTop = StepTimeZoom(10, 0, 10, true, true);
    EXPECT_FALSE(atTop.zoomed);
    EXPECT_EQ(atTop.index, 10);
    EXPECT_TRUE(StepTimeZoom(10, 0, 10, true, false).zoomed);
    // Going down, index 0 at the lower bound is refused, and 1 steps to 0.
    EXPECT_FALSE(StepTimeZoom(0, 0, 10, false, true).zoomed);
    EXPECT_EQ(StepTimeZoom(1, 0, 10, false, true).index, 0);
}

TEST(TimeZoom, ScrollOriginLimits) {
    // Screen of 100 samples, n = 10.
    EXPECT_EQ(ClampScrollOrigin(50, 80, 100, 10, false), 0);    // count below the screen
    EXPECT_EQ(ClampScrollOrigin(50, 100, 100, 10, false), 0);   // equal: never -n
    EXPECT_EQ(ClampScrollOrigin(0, 100, 100, 10, false), 0);
    EXPECT_EQ(ClampScrollOrigin(500, 1000, 100, 10, false), 500);
    // The limit is count minus screen, 1000 - 100 = 900. An origin past it, or a negative one,
    // comes back as 900 - n = 890.
    EXPECT_EQ(ClampScrollOrigin(950, 1000, 100, 10, false), 890);  // beyond limit 900
    EXPECT_EQ(ClampScrollOrigin(-5, 1000, 100, 10, false), 890);
    // With the last flag true, the limit is count minus screen minus 1, which is 899. A count
    // under the screen still gives 0.
    EXPECT_EQ(ClampScrollOrigin(0, 1000, 100, 10, true), 899);
    EXPECT_EQ(ClampScrollOrigin(0, 50, 100, 10, true), 0);
    // Keeping a sample centred: -1 keeps the origin; the lower limit wins.
    EXPECT_EQ(OriginKeeping(-1, 300, 1000, 100), 300);
    // The origin is the sample minus half the screen, then clamped: 10 - 50 falls below 0, 999 -
    // 50 = 949 is above 899, and 500 - 50 = 450 stays.
    EXPECT_EQ(OriginKeeping(10, 300, 1000, 100), 0);
    EXPECT_EQ(OriginKeeping(999, 300, 1000, 100), 899);
    EXPECT_EQ(OriginKeeping(500, 300, 1000, 100), 450);
}

// 500000 samples per pixel on a 4300-pixel window overflows 32 bits.
TEST(TimeZoom, WideProductsAre64Bit) {
    // 4301 * 500000 = 2150500000, which is above INT32_MAX (2147483647).
    EXPECT_EQ(ScreenSamples(215, 20, {500000, 1}), std::int64_t{4301} * 500000);
    const std::int64_t count = std::int64_t{5} << 32;  // more samples than an int holds
    // 5 << 32 samples do not fit an int range, so the bar counts in units above 1 and keeps
    // rangeMax within INT32_MAX. Reading the position back lands within one unit of the origin.
    const TimeScrollBarState s = MakeTimeScrollBar(count, count / 2, 10, 20, {1, 1});
    ASSERT_TRUE(s.active);
    EXPECT_GT(s.unit, 1);
    EXPECT_LE(s.rangeMax, INT32_MAX);
    EXPECT_NEAR(static_cast<double>(ScrollBarToOrigin(s, s.pos)), static_cast<double>(count / 2),
                static_cast<double>(s.unit));
    // A screen here spans 200 samples, the page below. 100 samples leave the bar inactive. 1000
    // samples make it active, with the position equal to the origin, 30, at unit 1.
    EXPECT_FALSE(MakeTimeScrollBar(100, 0, 10, 20, {1, 1}).active);  // shorter than a screen
    const TimeScrollBarState small = MakeTimeScrollBar(1000, 30, 10, 20, {1, 1});
    EXPECT_TRUE(small.active);
    EXPECT_EQ(small.rangeMax, 998);
    EXPECT_EQ(small.page, 200);
    EXPECT_EQ(small.pos, 30);
}

TEST(VoltDiv, TableOverwriteAndDefaults) {
    VoltDivTable t = MakeVoltDivTable();
    EXPECT_EQ(t[0].divisions, 200);
    EXPECT_EQ(t[7].divisions, 10);
    // Overwriting from index 7 with 12 halves each following entry: 12, 6, 3. The emphasis offset
    // follows the new count: (6 % 5) / 2 = 0.
    OverwriteVoltDivTable(t, 7, 12);
    EXPECT_EQ(t[7].divisions, 12);
    EXPECT_EQ(t[8].divisions, 6);
    EXPECT_EQ(t[9].divisions, 3);
    EXPECT_EQ(t[8].emphasisOffset, (6 % 5) / 2);
    VoltDivTable s = MakeVoltDivTable();
    // Halving 2 gives 1, and 1 then stays 1.
    OverwriteVoltDivTable(s, 8, 2);  // below 4: no division count of 0
    EXPECT_EQ(s[8].divisions, 2);
    EXPECT_EQ(s[9].divisions, 1);
    EXPECT_EQ(s[10].divisions, 1);
    EXPECT_EQ(DefaultVoltMag(0, 1), 7);
    EXPECT_EQ(DefaultVoltMag(3, 8), 8);
    EXPECT_EQ(DefaultVoltMag(16, 12), 10);
    EXPECT_EQ(DefaultVoltMag(14, 1), 6);
    EXPECT_EQ(DefaultVoltMag(0, 40), 10);
}

TEST(WaveLayout, PartsDoNotOverlapAndStayInside) {
    struct Case {
        int w, h, graphs;
        bool title, remark, gauges, bar;
    };
    const Case cases[] = {{800, 600, 1, false, false, false, false},
                          {1200, 900, 4, true, true, true, true},
                          {805, 600, 1, true, true, true, true},
                          {300, 150, 16, true, true, true, true},
                          {100, 100, 2, false, true, false, false}};
    for (const Case& c : cases) {
        // Width times 100 plus the graph count tells the cases apart, e.g. 120004 for 1200 wide
        // with 4 graphs.
        SCOPED_TRACE(c.w * 100 + c.graphs);
        LayoutInput in;
        in.width = c.w;
        in.height = c.h;
        in.graphCount = c.graphs;
        in.title = c.title;
        in.titleHeight = 20;
        in.remark = c.remark;
        in.remarkWidth = 120;
        in.gauges = c.gauges;
        in.gaugeWidth = 68;
        in.timeScrollBar = c.bar;
        in.timeLabels = true;
        in.remarkChannels = 40;
        const LayoutResult r = CalcPartRects(in);
        EXPECT_GE(r.horizontalDivisions, 5);
        EXPECT_GE(r.divisionHeight, 1);
        // The graphs stack downwards: each ends at or above the next one's top.
        for (int i = 1; i < c.graphs; ++i) EXPECT_LE(r.graph[i - 1].bottom, r.graph[i].top);
        EXPECT_GE(r.remarkLines, 0);
        EXPECT_LE(r.remarkScrollMax, 40);
        // The 300- and 100-wide cases are checked only for divisions, graph order and remark
        // scroll, not for containment.
        if (c.w >= 800) {
            // Roomy windows: every part inside the client area.
            for (int i = 0; i < c.graphs; ++i) {
                EXPECT_GE(r.gauge[i].left, 0);
                EXPECT_LE(r.chMarker[i].right, c.w);
            }
            EXPECT_LE(r.timeAxis.bottom, c.h);
            EXPECT_GE(r.titleRect.top, 0);
            // The box keeps its whole width: the graphs leave it room before the edge.
            if (c.remark) {
                EXPECT_LE(r.remarkRect.right, c.w - 10);
                EXPECT_EQ(r.remarkRect.Width(), 120);
            }
        }
    }
}

TEST(WaveLayout, RemarkOverflowRows) {
    LayoutInput in;
    in.width = 1000;
    in.height = 300;
    in.remark = true;
    in.remarkWidth = 150;
    in.remarkLineHeight = 18;
    in.remarkChannels = 30;
    // A scroll of 99 is beyond what 30 channels allow, so it comes back as the maximum.
    in.remarkScroll = 99;
    const LayoutResult r = CalcPartRects(in);
    ASSERT_TRUE(r.remarkOverflow);
    // The box loses 20 pixels before being divided into 18-pixel rows; the channels left over give
    // the scroll maximum.
    EXPECT_EQ(r.remarkLines, (r.remarkRect.Height() - 20) / 18);
    EXPECT_EQ(r.remarkScrollMax, 30 - r.remarkLines);
    EXPECT_EQ(r.remarkScroll, r.remarkScrollMax);
    in.remarkChannels = 2;
    EXPECT_FALSE(CalcPartRects(in).remarkOverflow);
    in.height = 40;  // shorter than the margins: no negative line count
    in.remarkChannels = 5;
    const LayoutResult tiny = CalcPartRects(in);
    // With no row shown, all 5 channels count as scrollable.
    EXPECT_EQ(tiny.remarkLines, 0);
    EXPECT_EQ(tiny.remarkScrollMax, 5);
}
