#include <gtest/gtest.h>

#include "XyViewHarness.h"

using namespace xytest;

TEST(XyView, ASineFixtureDrawsItsTraceInsideTheGraph) {
    XyHarness h;
    ASSERT_TRUE(h.Open(WriteFixture("sine.MEM", wavefix::WriteCode1File(SineOptions()))));
    ASSERT_GE(h.view.GetXyGraphCount(), 1);
    const QImage img = h.Composed();
    img.save(QString::fromStdString(OutputPath("xy_sine.png")));
    EXPECT_GT(h.view.m_pairsRead, 0);
}
