// A scroll lends the window the image's graphs where nothing is drawn over them, else copies
// them: the window must show exactly the composed image afterwards, with the cursors shown,
// over one and several graphs, with and without graph names.
#include <gtest/gtest.h>

#include "WaveViewHarness.h"

namespace {

using wavetest::ViewHarness;
using wavetest::WriteFixture;

// Pixels of the graph bands where the window differs from a plain copy of the composed
// image with what is drawn over it (graph names).
std::size_t WindowDifferences(ViewHarness& h) {
    const QImage scrolled = h.Shown();
    h.view.DrawParts(0, kPartAll);  // the image copied as it stands
    const QImage& copied = h.view.GetSurface();
    std::size_t diff = 0;
    for (int g = 0; g < h.view.GetGraphCount(); ++g) {
        const CRect r = h.view.Layout().graph[static_cast<std::size_t>(g)];
        for (int y = r.top - 2; y < r.bottom + 2; ++y)
            for (int x = r.left; x < r.right; ++x) diff += scrolled.pixel(x + 1, y + 1) != copied.pixel(x + 1, y + 1);
    }
    return diff;
}

}  // namespace

TEST(WaveScrollWindow, WindowEqualsTheImageAfterEveryScroll) {
    wavefix::Code1Options o;
    o.usedAnalog = "1111000000000000";
    o.dataCount = 200000;
    o.pattern = wavefix::Pattern::Sine;
    const std::string path = WriteFixture("scroll_window.mem", wavefix::WriteCode1File(o));
    // Bare: no remarks, gauges or title, so the graphs fill enough of the image that it
    // slides (else the bands are scrolled in place).
    struct Case {
        int graphs;
        bool names, bare;
    } cases[] = {
        {1, false, false}, {4, false, false}, {4, true, false}, {1, false, true}, {4, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.graphs) + (c.names ? " graphs, names" : " graphs") +
                     (c.bare ? ", bare" : ""));
        ViewHarness h;
        ASSERT_TRUE(h.Open(path, 800, 580));
        if (c.bare)
            wavetest::MakeBare(h.view);
        CWaveView& v = h.view;
        v.m_style.graphName = c.names;
        v.SetGraphCount(c.graphs, true);
        const auto& z = v.GetZoomTable();
        for (int mag : {z.defaultIndex - 3, z.upper}) {
            SCOPED_TRACE("mag " + std::to_string(mag));
            v.SetTimeZoom(mag, -1, false);
            const std::int64_t n = z.At(mag).n;
            v.SetTimeScrollPos(40 * n, -1, 0);
            const std::int64_t w = v.ScreenWidthInSamples();
            v.ShowTimeCursor(0, true, false);
            v.ShowTimeCursor(1, true, false);
            v.SetTimeCursor(0, v.GetScrollOrigin() + w / 3, false);
            v.SetTimeCursor(1, v.GetScrollOrigin() + w - 2 * n, false);
            v.SetVoltCursorCh(0, 0);
            v.ShowVoltCursor(0, true, false);
            v.SetVoltCursor(0, 150, false);
            v.DrawParts(kPartAll, kPartAll);
            for (std::int64_t step : {n, 7 * n, -3 * n, 20 * n, w / 2 / n * n}) {
                const uchar* bits = v.GetOffscreenDC()->GetRasterImage()->constBits();
                v.SetTimeScrollPos(v.GetScrollOrigin() + step, -1, 0);
                if (c.bare) {
                    EXPECT_NE(v.GetOffscreenDC()->GetRasterImage()->constBits(), bits) << "slid";
                }
                EXPECT_EQ(WindowDifferences(h), 0u) << "step " << step;
            }
        }
    }
}
