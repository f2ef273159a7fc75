// A display range that does not start at the file's first sample: the traces, the grid and
// the marks all count from the range's start, and scrolling stays inside the range.
#include <gtest/gtest.h>

#include "WaveViewHarness.h"

using wavetest::ViewHarness;

namespace {

std::string Fixture() {
    wavefix::Code1Options o;
    o.eventMarks = {1100, 1500};
    o.usedAnalog = "1100000000000000";
    o.usedLogic = "1000";
    o.dataCount = 20000;
    o.pattern = wavefix::Pattern::Sine;
    return wavetest::WriteFixture("display_range.mem", wavefix::WriteCode1File(o));
}

int OneToOne(const CWaveView& v) {
    const auto& z = v.GetZoomTable();
    for (int k = z.lower; k <= z.upper; ++k)
        if (z.At(k).n == 1 && z.At(k).d == 1) return k;
    return z.lower;
}

QImage GraphPixels(ViewHarness& h) {
    const QImage image = h.Composed();
    const CRect g = h.view.Layout().graph[0];
    return image.copy(g.left, g.top, g.Width(), g.Height());
}

}  // namespace

TEST(WaveDisplayRange, ScreenAtTheRangeStartEqualsTheWholeFileScrolledThere) {
    // Per zoom (1:1 and compressed), sample S shown first: once as the start of a display
    // range, once by scrolling the whole file to it; the graph must look the same.
    for (int compress : {0, 3}) {
        ViewHarness whole, range;
        ASSERT_TRUE(whole.Open(Fixture(), 900, 500));
        ASSERT_TRUE(range.Open(Fixture(), 900, 500));
        const int k = OneToOne(whole.view) - compress;
        whole.view.SetTimeZoom(k, -1, false);
        range.view.SetTimeZoom(k, -1, false);
        const std::int64_t n = whole.view.GetZoomTable().At(k).n;
        // A whole step, and a multiple of the dotted grid lines' 4-pixel phase, which counts
        // from the first sample on screen's offset into the range.
        const std::int64_t s = 4 * n * (753 / n + 1);
        whole.view.SetTimeScrollPos(s, -1, 0);
        ASSERT_EQ(whole.view.GetFirstVisibleSample(), s);
        range.view.SetDisplayRange(s, 19999, true, false);
        ASSERT_EQ(range.view.GetFirstVisibleSample(), s);
        const QImage a = GraphPixels(whole), b = GraphPixels(range);
        int firstX = -1, diffs = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y)) {
                    ++diffs;
                    if (firstX < 0 || x < firstX) firstX = x;
                }
        EXPECT_EQ(diffs, 0) << "zoom " << k << ", first differing column " << firstX;
    }
}

TEST(WaveDisplayRange, ScrollingAndJumpsStayInsideTheRange) {
    ViewHarness h;
    ASSERT_TRUE(h.Open(Fixture(), 900, 500));
    CWaveView& v = h.view;
    v.SetTimeZoom(OneToOne(v), -1, false);
    v.SetDisplayRange(1000, 2999, true, false);
    const std::int64_t w = v.GetLastVisibleSample() - v.GetFirstVisibleSample();
    ASSERT_LT(w, 2000);
    v.SetTimeScrollPos(50000, -1, 0);  // far past the end: the range's last screen
    EXPECT_LE(v.GetFirstVisibleSample() + w, 2999 + 1);
    EXPECT_GE(v.GetLastVisibleSample(), 2999 - 1);
    EXPECT_TRUE(v.JumpTo(2990, 0));
    EXPECT_LE(v.GetFirstVisibleSample() + w, 2999 + 1);
    EXPECT_TRUE(v.JumpTo(1000, 0));
    EXPECT_EQ(v.GetFirstVisibleSample(), 1000);
    v.SetTimeZoom(OneToOne(v) - 1, 1999 - 1000, false);
    EXPECT_GE(v.GetFirstVisibleSample(), 1000);
    EXPECT_LE(v.GetLastVisibleSample(), 2999);
}

TEST(WaveDisplayRange, MarksPastTheRangeEndAreNotDrawn) {
    // A range shorter than the screen: an event mark inside it is picked, one past its end,
    // though within the screen's width, is not.
    ViewHarness h;
    ASSERT_TRUE(h.Open(Fixture(), 900, 500));
    CWaveView& v = h.view;
    v.SetTimeZoom(OneToOne(v), -1, false);
    v.SetDisplayRange(1000, 1200, true, false);
    ASSERT_EQ(v.GetFirstVisibleSample(), 1000);
    h.Composed();
    const CRect g = v.Layout().graph[0];
    const int y = v.Layout().upperMarkers.bottom - 8;
    CWaveView::HitInfo hit;
    v.HitTestPart(CPoint(g.left + 100, y), &hit);
    EXPECT_EQ(hit.index, 0);
    ASSERT_LT(500, g.Width());
    hit = {};
    v.HitTestPart(CPoint(g.left + 500, y), &hit);
    EXPECT_EQ(hit.index, -1);
}
