// Marker positions and hit rectangles.
#include <gtest/gtest.h>

#include "views/wave/MarkerGeometry.h"

using namespace lm::wave;

TEST(MarkerGeometry, UpperMarkersOnTheScreenOnly) {
    TimeFrame t;
    t.n = 10;
    t.scroll = 1000;
    t.sampleCount = 100000;
    t.divisions = 10;
    t.divisionWidth = 20;  // last on screen: 1000 + 2010
    // A marker at the scroll sample sits on the graph's left edge; its hit box spans x 46 to 54
    // and runs from y 24 up to just below the top argument 40, with the icon drawn from x 42.
    const MarkerPlace atScroll = PlaceUpperMarker(t, 50, 40, 1000, kMarkCursor);
    ASSERT_TRUE(atScroll.drawn);
    EXPECT_EQ(atScroll.x, 50);  // the graph's left edge
    EXPECT_EQ(atScroll.hit, CRect(46, 24, 54, 39));
    EXPECT_EQ(atScroll.icon, CPoint(42, 24));
    // The screen bound is inclusive: sample 3010 is still drawn, while 3011 is not and leaves an
    // empty hit box.
    EXPECT_TRUE(PlaceUpperMarker(t, 50, 40, 3010, kMarkSearch).drawn);
    const MarkerPlace beyond = PlaceUpperMarker(t, 50, 40, 3011, kMarkSearch);
    EXPECT_FALSE(beyond.drawn);
    EXPECT_TRUE(beyond.hit.IsRectEmpty());
    EXPECT_EQ(PlaceUpperMarker(t, 50, 40, 1500, kMarkTrigger).hit, CRect(100, 24, 108, 39));
    // With 1200 samples the last one is 1199, so sample 1200 lies past the data although it is
    // within the screen's span.
    t.sampleCount = 1200;  // the last sample limits the screen
    EXPECT_FALSE(PlaceUpperMarker(t, 50, 40, 1200, kMarkEvent).drawn);
}

TEST(MarkerGeometry, SideMarkersWithinTheGraph) {
    const CRect graph(50, 100, 251, 201), side(39, 96, 48, 205);
    const MarkerPlace top = PlaceSideMarker(graph, side, 10, 10, 5.0, kMarkVoltCursor);
    ASSERT_TRUE(top.drawn);
    // Value 5.0 falls on the graph's top edge, so the icon is clamped there.
    EXPECT_EQ(top.icon.y, 100);  // y - 8 clamped to the top
    EXPECT_FALSE(PlaceSideMarker(graph, side, 10, 10, 5.01, kMarkVoltCursor).drawn);
    const MarkerPlace zero = PlaceSideMarker(graph, side, 10, 10, 0.0, kMarkZero);
    // Zero lands at y 150, the graph's middle, with a hit box 4 pixels either side.
    EXPECT_EQ(zero.hit, CRect(40, 146, 44, 154));
}

TEST(MarkerGeometry, ChMarkerVariants) {
    const CRect r(300, 100, 350, 201);
    ChMarkerShape s;
    // The variant follows where the trace y sits: 0 on the rectangle's top edge, 1 inside with the
    // box starting 7 pixels above it, 2 on the bottom edge.
    ASSERT_TRUE(PlaceChMarker(r, 100, 48, 15, &s));
    EXPECT_EQ(s.variant, 0);
    EXPECT_EQ(s.box.top, 100);
    ASSERT_TRUE(PlaceChMarker(r, 150, 48, 15, &s));
    EXPECT_EQ(s.variant, 1);
    EXPECT_EQ(s.box.top, 150 - 7);
    EXPECT_EQ(s.points[2], CPoint(300 + 47, 150 - 7));
    ASSERT_TRUE(PlaceChMarker(r, 201, 48, 15, &s));
    EXPECT_EQ(s.variant, 2);
    EXPECT_FALSE(PlaceChMarker(r, 97, 48, 15, &s));  // a trace far above: no marker
    EXPECT_FALSE(PlaceChMarker(r, 204, 48, 15, &s));
    EXPECT_EQ(ClampChMarkerOffset(1000, 50, 10, 10), 52);
    EXPECT_EQ(ClampChMarkerOffset(-1000, 50, 11, 9), -51);
}
