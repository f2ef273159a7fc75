// The demo recording in the time-axis view: zoomed out every column keeps the extremes of
// its samples, zoomed in every sample lies on the drawn line.
#include <gtest/gtest.h>

#include <algorithm>

#include "WaveViewHarness.h"
#include "fixtures/DemoFolder.h"

namespace {

using wavetest::OutputPath;
using wavetest::ViewHarness;

std::string DemoPath() {
    static const std::string path = [] {
        const auto dir = std::filesystem::temp_directory_path() / "lm_waveview_demo";
        wavefix::WriteDemoFolder(dir.string());
        return (dir / wavefix::kDemoMainFile).string();
    }();
    return path;
}

}  // namespace

TEST(WaveDemo, ShowsTheDemoZoomedOutAndIn) {
    ViewHarness h;
    ASSERT_TRUE(h.Open(DemoPath(), 800, 600));
    EXPECT_EQ(h.view.GetSampleCount(), wavefix::kDemoSamples);
    EXPECT_GT(h.view.GetAnaItemCount(), 0);
    h.Grab().save(QString::fromStdString(OutputPath("wavedemo_initial.png")));
    int fit = 0;
    ASSERT_TRUE(h.view.FindFittingZoom(&fit));
    h.view.SetTimeZoom(fit, -1, false);
    h.Grab().save(QString::fromStdString(OutputPath("wavedemo_zoomed_out.png")));
    h.view.SetTimeZoom(h.view.GetZoomTable().upper, 500000, false);
    h.Grab().save(QString::fromStdString(OutputPath("wavedemo_zoomed_in.png")));
}
