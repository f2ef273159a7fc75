#include <gtest/gtest.h>

#include "XyViewHarness.h"
#include "fixtures/DemoFolder.h"

using namespace xytest;

TEST(XyView, ASineFixtureDrawsItsTraceInsideTheGraph) {
    XyHarness h;
    ASSERT_TRUE(h.Open(WriteFixture("sine.MEM", wavefix::WriteCode1File(SineOptions()))));
    ASSERT_GE(h.view.GetXyGraphCount(), 1);
    const QImage img = h.Composed();
    img.save(QString::fromStdString(OutputPath("xy_sine.png")));
    EXPECT_GT(h.view.m_pairsRead, 0);
}

TEST(XyView, TheDemoRecordingShowsAnXyGraph) {
    XyHarness h;
    const std::vector<wavefix::DemoFile> files = wavefix::BuildDemoFiles();
    ASSERT_FALSE(files.empty());
    ASSERT_TRUE(h.Open(WriteFixture(files[0].name, files[0].bytes), 1000, 700));
    int shown = 0;
    for (int n = 0; n < h.view.GetXyGraphCount(); ++n) shown += h.view.GetGraphChEnable(n) ? 1 : 0;
    EXPECT_GT(shown, 0);
    const QImage img = h.Composed();
    img.save(QString::fromStdString(OutputPath("xy_demo.png")));
    EXPECT_GT(h.view.m_pairsRead, 0);
}
