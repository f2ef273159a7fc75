// The view's own time scroll bar: the origin each scroll code asks for, and the bar's
// place, values and visibility in a real view, driven through the bar itself.
#include <gtest/gtest.h>

#include "WaveViewHarness.h"
#include "platform/ui/CScrollBar.h"
#include "platform/ui/Messages.h"
#include "views/wave/WaveScrollBar.h"

namespace {

using lm::wave::TimeScrollInput;
using lm::wave::TimeScrollTarget;
using wavetest::ViewHarness;
using wavetest::WriteFixture;

TEST(WaveScrollBar, TargetPerCode) {
    // 10 divisions of 20 px: a page is 200 x n / d samples, a line 100 x n / d.
    struct Case {
        unsigned code;
        std::int64_t origin, track, count;
        lm::wave::ZoomStep z;
        std::int64_t expected;
    };
    const Case cases[] = {
        {SB_LINERIGHT, 0, 0, 10000, {1, 1}, 100},
        {SB_LINELEFT, 50, 0, 10000, {1, 1}, 0},          // clamped at the start
        {SB_PAGERIGHT, 0, 0, 10000, {1, 1}, 200},
        {SB_PAGELEFT, 500, 0, 10000, {1, 1}, 300},
        {SB_RIGHT, 0, 0, 10000, {1, 1}, 9799},           // max - page + 1
        {SB_LEFT, 700, 0, 10000, {1, 1}, 0},
        {SB_THUMBTRACK, 0, 1234, 10000, {1, 1}, 1234},
        {SB_THUMBTRACK, 0, 9999, 10000, {1, 1}, 9799},
        {SB_THUMBPOSITION, 0, 1234, 10000, {5, 1}, 1230},  // whole steps of n
        {SB_RIGHT, 0, 0, 10000, {5, 1}, 8995},           // (max / n) x n - page
        {SB_LINERIGHT, 0, 0, 10000, {1, 10}, 10},         // expanded: 100 / 10 samples
        {SB_ENDSCROLL, 77, 0, 10000, {1, 1}, 77},
        {SB_RIGHT, 0, 0, 150, {1, 1}, 0},                // shorter than a page: the start wins
        // 64-bit: a record of 3 x 10^9 samples at 500000 samples per pixel.
        {SB_RIGHT, 0, 0, 3000000000LL, {500000, 1}, 2999500000LL - 200LL * 500000},
    };
    for (const Case& c : cases) {
        TimeScrollInput in;
        in.code = c.code;
        in.origin = c.origin;
        in.track = c.track;
        in.count = c.count;
        in.divisions = 10;
        in.pixelsPerDivision = 20;
        in.zoom = c.z;
        EXPECT_EQ(TimeScrollTarget(in), c.expected) << "code " << c.code << " origin " << c.origin << " n " << c.z.n;
    }
}

TEST(WaveScrollBar, BarFollowsAndMovesTheView) {
    wavefix::Code1Options o;
    o.usedAnalog = "1000000000000000";
    o.dataCount = 100000;
    o.pattern = wavefix::Pattern::Sine;
    ViewHarness h;
    ASSERT_TRUE(h.Open(WriteFixture("scrollbar.mem", wavefix::WriteCode1File(o)), 800, 500));
    CScrollBar* bar = h.view.GetTimeScrollBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(h.view.TimeScrollBarValues().active);
    EXPECT_TRUE(bar->IsWindowVisible());

    // Below the time axis, as wide as the graph column, inside the client area.
    CRect r, client;
    bar->GetWindowRect(&r);
    h.view.ScreenToClient(&r);
    h.view.GetClientRect(&client);
    const CRect& g = h.view.Layout().graph[0];
    EXPECT_EQ(r.left, g.left);
    EXPECT_EQ(r.Width(), g.Width());
    EXPECT_GT(r.top, h.view.Layout().timeAxis.bottom);
    EXPECT_LE(r.bottom, client.bottom);
    int lo = -1, hi = -1;
    bar->GetScrollRange(&lo, &hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 100000 - 2);

    const lm::wave::ZoomStep z = h.view.GetZoomTable().At(h.view.GetTimeMag());
    // A click on the right arrow moves a line; the bar shows the view's origin.
    bar->Act(SB_LINEDOWN);
    EXPECT_EQ(h.view.GetScrollOrigin(), 100LL * z.n / z.d / z.n * z.n);
    EXPECT_EQ(bar->GetScrollPos(), h.view.GetScrollOrigin());
    // Dragging the thumb moves the view while it is dragged.
    bar->Act(SB_THUMBTRACK, 50000);
    EXPECT_EQ(h.view.GetScrollOrigin(), 50000 / z.n * z.n);
    EXPECT_EQ(bar->GetScrollPos(), h.view.GetScrollOrigin());
    // Scrolling by other means (a jump) moves the thumb.
    ASSERT_TRUE(h.view.JumpTo(90000, 0));
    EXPECT_EQ(bar->GetScrollPos(), h.view.GetScrollOrigin());
    bar->Act(SB_BOTTOM);
    EXPECT_EQ(h.view.GetLastVisibleSample(), 100000 - 1);

    // Zoomed out to one screen the range is inactive and the bar hides.
    h.view.SetTimeZoom(h.view.GetZoomTable().lower, -1, false);
    EXPECT_FALSE(h.view.TimeScrollBarValues().active);
    EXPECT_FALSE(bar->IsWindowVisible());
    // "ShowTimeScrollBar" off hides it while active and gives its strip to the graphs.
    h.view.SetTimeZoom(h.view.GetZoomTable().defaultIndex, -1, false);
    EXPECT_TRUE(bar->IsWindowVisible());
    const int graphBottom = h.view.Layout().graph[0].bottom;
    h.view.m_style.showTimeScrollBar = false;
    h.view.RecalcLayout(true, true);
    EXPECT_TRUE(h.view.TimeScrollBarValues().active);
    EXPECT_FALSE(bar->IsWindowVisible());
    EXPECT_GT(h.view.Layout().graph[0].bottom, graphBottom);
}

}  // namespace
