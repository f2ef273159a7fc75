// Scrolling shifts the composed image and draws only the uncovered strip: the result equals
// a full composition at the new position, pixel for pixel, for both families and both
// drawing modes.
#include <gtest/gtest.h>

#include "WaveViewHarness.h"

namespace {

using wavetest::ViewHarness;
using wavetest::WriteFixture;

struct ScrollCase {
    const char* name;
    wavefix::Bytes bytes;
    bool hideLogic = false, hideAnalog = false;
};

std::vector<ScrollCase> Cases() {
    wavefix::Code1Options a;
    a.usedAnalog = "1111000000000000";
    a.dataCount = 200000;
    a.pattern = wavefix::Pattern::Sine;
    wavefix::Code14Options b;
    b.usedAnalog = "1100";
    b.dataCount = 200000;
    const wavefix::Bytes fileA = wavefix::WriteCode1File(a);
    return {{"scroll_a.mem", fileA, true, false},
            {"scroll_a_logic.mem", fileA, false, true},
            {"scroll_a_both.mem", fileA},
            {"scroll_b.mem", wavefix::WriteCode14File(b)}};
}

// The pixels of every graph of the composed image.
std::vector<QRgb> GraphPixels(ViewHarness& h) {
    const QImage img = h.view.GetOffscreenDC()->GetRasterImage()->copy();
    std::vector<QRgb> out;
    for (int g = 0; g < h.view.GetGraphCount(); ++g) {
        const CRect r = h.view.Layout().graph[static_cast<std::size_t>(g)];
        for (int y = r.top - 2; y < r.bottom + 2; ++y)
            for (int x = r.left; x < r.right; ++x) out.push_back(img.pixel(x, y));
    }
    return out;
}

}  // namespace

TEST(WaveScroll, ScrollDrawEqualsAFullComposition) {
    for (const ScrollCase& c : Cases()) {
        ViewHarness h;
        ASSERT_TRUE(h.Open(WriteFixture(c.name, c.bytes), 800, 500)) << c.name;
        // Traces inside the band: a trace that leaves it starts each redrawn strip from its
        // band-clamped first point, a pixel away from where the clipped line of a full
        // composition left it (the one difference the drawing rules themselves make).
        for (int i = 0; i < h.view.GetAnaItemCount(); ++i) h.view.GetItem(kAnaKind, 0, i)->magnification = 0.1;
        h.view.UpdateView(7);
        // Analog traces alone, logic traces alone, or both.
        if (c.hideLogic) h.view.ShowAllChannels(false, false, false, true, false);
        if (c.hideAnalog) h.view.ShowAllChannels(false, true, false, false, false);
        const auto& z = h.view.GetZoomTable();
        // Zoomed out (min/max columns) and zoomed in (point to point).
        for (int mag : {z.defaultIndex - 3, z.upper}) {
            SCOPED_TRACE(std::string(c.name) + " mag " + std::to_string(mag));
            h.view.SetTimeZoom(mag, -1, false);
            const std::int64_t n = z.At(mag).n;
            const std::int64_t start = 40 * n;
            h.view.SetTimeScrollPos(start, -1, 0);
            h.view.DrawParts(kPartAll, 0);
            for (std::int64_t step : {n, 7 * n, -3 * n}) {
                const std::int64_t to = h.view.GetScrollOrigin() + step;
                h.view.SetTimeScrollPos(to, -1, 0);
                ASSERT_EQ(h.view.GetScrollOrigin(), to);
                const std::vector<QRgb> scrolled = GraphPixels(h);
                h.view.DrawParts(kPartAll, 0);
                const std::vector<QRgb> full = GraphPixels(h);

                ASSERT_EQ(scrolled.size(), full.size());
                std::size_t diff = 0;
                for (std::size_t i = 0; i < full.size(); ++i) diff += scrolled[i] != full[i];
                EXPECT_EQ(diff, 0u) << "step " << step;
            }
        }
    }
}

// What the user sees after a scroll by one division, right and left, at several zooms: the
// whole picture (graphs, time axis, markers) equals that of a second view of the file drawn
// afresh at the same origin, as painted while the window shows the graphs lent from the image
// and, at the end of each run, once the window has taken them into its own surface.
TEST(WaveScroll, WindowAfterOneDivisionEqualsAFreshView) {
    // Four sine channels.
    const std::string path = WriteFixture("scroll_fresh.mem", Cases().front().bytes);
    // Bare: no remarks, gauges or title, so the graphs fill enough of the image that it
    // slides (else the bands are scrolled in place).
    for (const bool bare : {false, true}) {
        SCOPED_TRACE(bare ? "bare" : "remarks, gauges, title");
        auto open = [&](ViewHarness& h) {
            if (!h.Open(path, 800, 540))
                return false;
            for (int i = 0; i < h.view.GetAnaItemCount(); ++i)
                h.view.GetItem(kAnaKind, 0, i)->magnification = 0.1;
            if (bare)
                wavetest::MakeBare(h.view);
            h.view.UpdateView(7);
            return true;
        };
        ViewHarness scrolled;
        ASSERT_TRUE(open(scrolled));
        CWaveView& v = scrolled.view;
        const auto& z = v.GetZoomTable();
        const int pxPerDiv = (v.Layout().graph[0].Width() - 1) / v.Layout().horizontalDivisions;
        ASSERT_GT(pxPerDiv, 0);
        // Zoomed in (several pixels per sample), the default, and zoomed out to min/max columns.
        for (int mag : {z.upper, z.defaultIndex, z.defaultIndex - 3, z.defaultIndex - 6}) {
            if (mag < z.lower || mag > z.upper)
                continue;
            v.SetTimeZoom(mag, -1, false);
            const auto step = z.At(mag);
            const std::int64_t division = std::int64_t{pxPerDiv} * step.n / step.d;
            if (!v.IsTimeScrollActive() || division <= 0)
                continue;
            v.SetTimeScrollPos(40 * step.n, -1, 0);
            v.DrawParts(kPartAll, kPartAll);
            scrolled.Shown(); // the window's first paint
            // The composed picture inside its 3-D frame (the time scroll bar below it is a
            // control of its own).
            const CRect image = v.Layout().image;
            const auto differences = [&](const QImage& a, const QImage& b) {
                EXPECT_EQ(a.size(), b.size());
                std::size_t diff = 0;
                for (int y = 1 + image.top;
                     y < std::min(1 + image.bottom, std::min(a.height(), b.height())); ++y)
                    for (int x = 1 + image.left;
                         x < std::min(1 + image.right, std::min(a.width(), b.width())); ++x)
                        diff += a.pixel(x, y) != b.pixel(x, y);
                return diff;
            };
            // Far enough both ways that time labels leave and come in at the ends.
            const int dirs[] = {1, 1, 1, 1, 1, -1, -1};
            for (const int dir : dirs) {
                const std::int64_t to = v.GetScrollOrigin() + dir * division;
                SCOPED_TRACE("mag " + std::to_string(mag) + " to " + std::to_string(to));
                const uchar* bits = v.GetOffscreenDC()->GetRasterImage()->constBits();
                v.SetTimeScrollPos(to, -1, 0);
                ASSERT_EQ(v.GetScrollOrigin(), to);
                if (bare) {
                    EXPECT_NE(v.GetOffscreenDC()->GetRasterImage()->constBits(), bits) << "slid";
                }
                EXPECT_TRUE(v.IsImageLent());
                ViewHarness fresh;
                ASSERT_TRUE(open(fresh));
                fresh.view.SetTimeZoom(mag, -1, false);
                fresh.view.SetTimeScrollPos(to, -1, 0);
                fresh.view.DrawParts(kPartAll, kPartAll);
                EXPECT_EQ(differences(scrolled.Shown(), fresh.Shown()), 0u);
                EXPECT_TRUE(v.IsImageLent()); // the paint read the graphs from the image
                if (&dir == &dirs[std::size(dirs) - 1]) {
                    EXPECT_EQ(differences(v.GetSurface(), fresh.view.GetSurface()), 0u);
                    EXPECT_FALSE(v.IsImageLent());
                }
            }
        }
    }
}
