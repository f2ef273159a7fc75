// The time-axis view on a real document of a fixture file, drawn in an offscreen window.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <string>

#include "TestPaths.h"
#include "document/LmtrDoc.h"
#include "fixtures/WaveFileWriter.h"
#include "platform/ui/UiTestSupport.h"
#include "views/wave/WaveView.h"
#include "WaveViewHarness.h"

namespace {

using wavetest::ViewHarness;
using wavetest::WriteFixture;

// Four of the sixteen analog flags are on, with 20000 samples of a sine; the tests below check
// counts and limits against that 20000.
wavefix::Code1Options FourChannels() {
    wavefix::Code1Options o;
    o.usedAnalog = "1111000000000000";
    o.dataCount = 20000;
    o.pattern = wavefix::Pattern::Sine;
    return o;
}

}  // namespace

TEST(WaveView, OpensAFixtureAndDrawsItsTraces) {
    const std::string path = WriteFixture("four.mem", wavefix::WriteCode1File(FourChannels()));
    ViewHarness h;
    ASSERT_TRUE(h.Open(path, 1000, 600));
    EXPECT_EQ(h.view.GetSampleCount(), 20000);
    EXPECT_GE(h.view.Layout().horizontalDivisions, 5);
    // Both time marks at index 1 are shown and the two cursors are set to samples 300 and 900. The
    // layout is recalculated after this, so the grab draws with them.
    h.view.Marks().timeShown[1][0] = true;
    h.view.Marks().timeShown[1][1] = true;
    h.view.Marks().SetTimeCursor(0, 300);
    h.view.Marks().SetTimeCursor(1, 900);
    h.view.RecalcLayout(true, true);
    const QImage img = h.Grab();
    ASSERT_FALSE(img.isNull());
    img.save(QString::fromStdString(std::string(TestOutputDir()) + "/waveview_code1.png"));
    // Something other than the backgrounds inside the first graph: a trace.
    const CRect g = h.view.Layout().graph[0];
    int colours = 0;
    // The background is read near the graph's top-left corner. The 3-by-2 sampling grid, shifted
    // one pixel, then counts every sample that differs from it.
    const QRgb bk = img.pixel(g.left + 5, g.top + 3);
    for (int x = g.left + 2; x < g.right - 2; x += 3)
        for (int y = g.top + 2; y < g.bottom - 2; y += 2)
            if (img.pixel(x + 1, y + 1) != bk) ++colours;
    EXPECT_GT(colours, 50);
}

TEST(WaveView, ZoomStepsAndJumps) {
    const std::string path = WriteFixture("zoom.mem", wavefix::WriteCode1File(FourChannels()));
    ViewHarness h;
    ASSERT_TRUE(h.Open(path, 800, 500));
    const int start = h.view.GetTimeMag();
    const auto& z = h.view.GetZoomTable();
    // Stepping down until a step is refused must end at the table's lowest index, and one more
    // step is still refused.
    while (h.view.StepTimeZoom(false, -1, true)) {
    }
    EXPECT_EQ(h.view.GetTimeMag(), z.lower);
    EXPECT_FALSE(h.view.StepTimeZoom(false, -1, true));
    h.view.SetTimeZoom(start, -1, false);
    EXPECT_TRUE(h.view.JumpTo(10, 0));
    // Sample 10 lies inside the first screen, so the origin stays at 0.
    EXPECT_EQ(h.view.GetScrollOrigin(), 0);
    EXPECT_TRUE(h.view.JumpTo(19999, 0));
    // The last sample, 19999, puts the origin at 20000 minus the screen width minus 1.
    EXPECT_EQ(h.view.GetScrollOrigin(), 20000 - h.view.ScreenWidthInSamples() - 1);
    // Samples outside 0..19999 are refused.
    EXPECT_FALSE(h.view.JumpTo(-1, 1));
    EXPECT_FALSE(h.view.JumpTo(20000, 1));
    // Every redraw went through DrawParts with the masks of its operation.
    ASSERT_FALSE(h.view.m_drawLog.empty());
    EXPECT_EQ(h.view.m_drawLog.back().compose, 0x34E);
}

TEST(WaveView, ProfileCorrections) {
    WaveProfile p = DefaultWaveProfile();
    p.gageRegionWidth = 9;
    p.timeNotation = 4;
    p.timeNotationBackup = 1;
    // A gauge width of 9 is raised to 68, while 10 is kept. A time notation of 4 becomes 1, and
    // its backup of 1 becomes -1.
    CWaveView::CorrectProfileValues(p);
    EXPECT_EQ(p.gageRegionWidth, 68);
    EXPECT_EQ(p.timeNotation, 1);
    EXPECT_EQ(p.timeNotationBackup, -1);
    p.gageRegionWidth = 10;
    CWaveView::CorrectProfileValues(p);
    EXPECT_EQ(p.gageRegionWidth, 10);
}
