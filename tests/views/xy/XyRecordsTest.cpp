// Graph records and their accessors, the division, and the "Xy" profile section.
#include <gtest/gtest.h>

#include <memory>

#include "XyViewHarness.h"
#include "common/ProfileValues.h"
#include "platform/base/Profile.h"

using namespace xytest;

TEST(XyRecords, AccessorsDefaultsDivisionAndColourModes) {
    XyHarness h;
    ASSERT_TRUE(h.Open(WriteFixture("records.MEM", wavefix::WriteCode1File(SineOptions()))));
    CXyView& v = h.view;
    const int n = v.GetXyGraphCount();
    ASSERT_GE(n, 2);
    // A graph index equal to the count reads the defaults and writes nothing.
    EXPECT_FALSE(v.GetGraphChEnable(n));
    EXPECT_EQ(v.GetGraphColor(n), 0u);
    EXPECT_EQ(v.GetGraphLineWidth(n), 1);
    EXPECT_TRUE(v.GetGraphGaugeShow(n, 0));
    EXPECT_TRUE(v.GetGraphGaugeShow(0, 2));
    EXPECT_EQ(v.GetGraphPosition(n), 0);
    EXPECT_EQ(v.GetGraphStyle(n), 0);
    v.SetGraphColor(n, 0x123456);
    EXPECT_EQ(v.GetGraphColor(n), 0u);
    // Style 10 is ignored; the common style takes only 0..2.
    v.SetGraphStyle(0, 1);
    v.SetGraphStyle(0, 10);
    EXPECT_EQ(v.GetGraphStyle(0), 1);
    v.SetAllGraphStyle(3, false, true);
    EXPECT_EQ(v.GetGraphStyle(1), v.XyGraphAt(1)->style);
    v.SetAllGraphStyle(0, false, true);
    EXPECT_EQ(v.GetGraphStyle(1), 0);
    // Division: 4 x 4 is index 15 with 16 panels; 0 or 5 rows change nothing.
    v.SetGraphDivision(4, 4, false);
    EXPECT_EQ(v.m_xyDivisionIndex, 15);
    EXPECT_EQ(v.GetPanelCount(), 16);
    v.SetGraphDivision(0, 2, false);
    v.SetGraphDivision(5, 1, false);
    EXPECT_EQ(v.GetPanelCount(), 16);
    // A channel without a display item stores -1.
    v.SetGraphChannel(0, 0, 0, 200, 0);
    EXPECT_EQ(v.XyGraphAt(0)->item[0], -1);
    EXPECT_EQ(v.GetGraphChannel(0, 0), MakeXyChannelId(0, 0, 200));
    // Grey converts the pens, not the records.
    v.SetGraphColor(1, RGB(255, 0, 0));
    v.SetColourMode(kColourModeGrey);
    v.CreateTracePens(v.GetCurrentSheet());
    EXPECT_EQ(v.GetGraphColor(1), RGB(255, 0, 0));
    EXPECT_EQ(v.XyGraphAt(1)->pen.Data().colour, v.ConvertColor(RGB(255, 0, 0), true, 0));
    v.DeleteTracePens(v.GetCurrentSheet());
    v.SetColourMode(kColourModeColour);
    // Top: the trace's key becomes the smallest, so it is drawn last.
    v.ResetGraphOrder(0, false);
    EXPECT_EQ(v.GetGraphOrderAt(v.GetGraphOrderCount() - 1), 0);
}

TEST(XyProfile, DefaultsCorrectionsAndTheWriterRoundTrip) {
    EnsureApplication();
    auto old = SetProfileStore(std::make_unique<CMemoryProfileStore>());
    WaveProfile shared;
    XyOwnProfile own;
    ReadXyProfile(shared, own);
    WaveProfile defShared;
    XyOwnProfile defOwn;
    DefaultXyProfile(defShared, defOwn);
    EXPECT_EQ(shared.gageRegionWidth, 68);
    EXPECT_EQ(own.gageRegionHeight, 50);
    EXPECT_EQ(shared.gridType, 15);
    EXPECT_FALSE(own.penChange);
    EXPECT_TRUE(own.penChangeOffset);
    EXPECT_EQ(shared.gageVertFont.lfEscapement, 900);
    EXPECT_EQ(shared.graphNameBorderColor1, shared.graphNameBorderColor2);
    WriteProfileInt("Xy", "GageRegionWidth", 5);
    WriteProfileInt("Xy", "GageRegionHeight", 9);
    WriteProfileInt("Wave", "GraphNamePos", 3);
    LOGFONT flat = shared.gageVertFont;
    flat.lfEscapement = 0;
    WriteProfileLogFont("Xy", "GageVertFont", flat);
    ReadXyProfile(shared, own);
    EXPECT_EQ(shared.gageRegionWidth, 68);
    EXPECT_EQ(own.gageRegionHeight, 50);
    EXPECT_EQ(shared.gageVertFont.lfEscapement, 900);
    EXPECT_EQ(shared.graphNamePos, 3);  // from "Wave" until "Xy" has one
    WriteProfileInt("Xy", "GageRegionWidth", 10);
    ReadXyProfile(shared, own);
    EXPECT_EQ(shared.gageRegionWidth, 10);
    // Writer, then reader: the same settings; the read-only keys are not written.
    shared.gridType = 5;
    own.gageTypeX = 3;
    own.penChange = true;
    shared.remarkTextColor = RGB(1, 2, 3);
    WriteXyProfile(shared, own);
    WaveProfile again;
    XyOwnProfile againOwn;
    ReadXyProfile(again, againOwn);
    EXPECT_EQ(again.gridType, 5);
    EXPECT_EQ(againOwn.gageTypeX, 3);
    EXPECT_TRUE(againOwn.penChange);
    EXPECT_EQ(again.remarkTextColor, RGB(1, 2, 3));
    EXPECT_EQ(again.graphNamePos, 3);
    EXPECT_EQ(static_cast<int>(GetProfileInt("Xy", "CsrLineType", -9)), -9);
    EXPECT_EQ(static_cast<int>(GetProfileInt("Xy", "TitleHeight", -9)), -9);
    SetProfileStore(std::move(old));
}
