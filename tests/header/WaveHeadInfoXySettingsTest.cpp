// The X-Y view's gauge settings, cursor mode and cursors in the settings record.
#include <gtest/gtest.h>

#include "header/WaveHeadInfo.h"

// A fresh head has no settings record, so every getter gives its "none" answer: false with the
// output left as it was, -1 for the cursor mode and the marker flags, and a hidden cursor. The
// second half fills only what the time-axis view uses (screen 0's flag and words, cursors 0 to 4),
// and the X-Y getters still answer "none", so they do not take those values as their own.
TEST(WaveHeadInfoXySettings, ARecordWithoutThemAnswersNoneAndTheTimeAxisValuesAreNotThem) {
    CWaveHeadInfo head;
    CWaveHeadInfo::XyGaugeRecord g;
    g.numStyle = 7;
    EXPECT_FALSE(head.GetXyGaugeSettings(g));
    EXPECT_EQ(g.numStyle, 7);  // untouched
    EXPECT_EQ(head.GetXyCursorMode(), -1);
    EXPECT_FALSE(head.GetXyCursor(0, 0, 0).shown);
    EXPECT_EQ(head.GetXyMarkerFlags(), -1);

    // A record the time-axis view filled (its gauges in screen 0, its cursors 0 to 4).
    head.m_pSettings = std::make_unique<WaveSettingValues>();
    head.m_pSettings->view.screens[0].flag = 1;
    head.m_pSettings->view.screens[0].sub[0].words[0] = 3;
    for (int c = 0; c < 5; ++c) head.m_pSettings->view.cursors[c] = {1, 123, 456};
    EXPECT_FALSE(head.GetXyGaugeSettings(g));
    EXPECT_EQ(head.GetXyCursorMode(), -1);
    EXPECT_FALSE(head.GetXyCursor(0, 0, 0).shown);
}

// No record is assigned here, yet the record is written to later in this test, so the setters make
// the record themselves on a fresh head.
TEST(WaveHeadInfoXySettings, WhatIsStoredReadsBackAndHugeWordsReadAsOutOfRange) {
    CWaveHeadInfo head;
    CWaveHeadInfo::XyGaugeRecord in;
    // The fields in order are shown, type, count, width and height, as the checks below read them.
    // Gauge 2 is hidden but keeps its other values, so a hidden gauge still round-trips them.
    in.gauges[0] = {true, 3, 5, 40, 30};
    in.gauges[1] = {true, 2, 6, 30, 45};
    in.gauges[2] = {false, 3, 5, 40, 30};
    in.numStyle = 2;
    in.numUnit = true;
    in.textColour = RGB(1, 2, 3);
    in.lineColour = RGB(4, 5, 6);
    head.SetXyGaugeSettings(in);
    head.SetXyCursorMode(1);
    head.SetXyCursor(1, 2, 1, {true, -450, 7});
    // These indices differ from (0, 0, 0) in one place only, so the check below that (0, 0, 0)
    // stays hidden shows that each cursor has its own slot.
    head.SetXyCursor(0, 1, 0, {false, 123456, 3});

    CWaveHeadInfo::XyGaugeRecord out;
    ASSERT_TRUE(head.GetXyGaugeSettings(out));
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(out.gauges[k].shown, in.gauges[k].shown) << k;
        EXPECT_EQ(out.gauges[k].type, in.gauges[k].type) << k;
        EXPECT_EQ(out.gauges[k].count, in.gauges[k].count) << k;
        EXPECT_EQ(out.gauges[k].width, in.gauges[k].width) << k;
        EXPECT_EQ(out.gauges[k].height, in.gauges[k].height) << k;
    }
    EXPECT_EQ(out.numStyle, 2);
    EXPECT_TRUE(out.numUnit);
    EXPECT_EQ(out.textColour, RGB(1, 2, 3));
    EXPECT_EQ(out.lineColour, RGB(4, 5, 6));
    EXPECT_EQ(head.GetXyCursorMode(), 1);
    const auto y = head.GetXyCursor(1, 2, 1);
    EXPECT_TRUE(y.shown);
    EXPECT_EQ(y.position, -450);
    EXPECT_EQ(y.trace, 7);
    EXPECT_EQ(head.GetXyCursor(0, 1, 0).position, 123456);
    EXPECT_FALSE(head.GetXyCursor(0, 0, 0).shown);  // its neighbours untouched
    // 0 reads back as 0, not -1, so any stored flags, even none set, count as "stored".
    head.SetXyMarkerFlags(0);
    EXPECT_EQ(head.GetXyMarkerFlags(), 0);  // stored, none shown
    head.SetXyMarkerFlags(5);
    EXPECT_EQ(head.GetXyMarkerFlags(), 5);

    // Words written by another program: a count of 2^32 - 1 is out of range, not -1.
    head.m_pSettings->view.screens[1].sub[0].words[1] = 0xFFFFFFFFu;
    head.m_pSettings->view.viewValues[0] = 0xFFFFFFFFu;
    ASSERT_TRUE(head.GetXyGaugeSettings(out));
    EXPECT_GT(out.gauges[0].count, 16);
    EXPECT_EQ(head.GetXyCursorMode(), -1);
}

// The count is -1 before any store. Of 20 records given, only the first 16 are kept, and index 16
// is refused.
TEST(WaveHeadInfoXySettings, GraphRecordsReadBackAndAtMostSixteenAreKept) {
    CWaveHeadInfo head;
    EXPECT_EQ(head.GetXyGraphRecordCount(), -1);
    CWaveHeadInfo::XyGraphRecord r[20];
    for (int i = 0; i < 20; ++i) {
        r[i].shown = i % 2 == 0;
        r[i].xKind = i % 3 == 0 ? 1 : 0;
        r[i].xChannel = i;
        r[i].yChannel = 100 + i;
        r[i].style = i % 10;
        r[i].width = 1 + i % 5;
        r[i].sheet = i / 4;
        r[i].colour = RGB(i, 2 * i, 3 * i);
        r[i].panels[15] = static_cast<BYTE>(i % 16);
    }
    head.SetXyGraphRecords(r, 20);
    ASSERT_EQ(head.GetXyGraphRecordCount(), 16);
    for (int i = 0; i < 16; ++i) {
        CWaveHeadInfo::XyGraphRecord out;
        ASSERT_TRUE(head.GetXyGraphRecord(i, out));
        EXPECT_EQ(out.shown, r[i].shown);
        EXPECT_EQ(out.xKind, r[i].xKind);
        EXPECT_EQ(out.xChannel, i);
        EXPECT_EQ(out.yChannel, 100 + i);
        EXPECT_EQ(out.style, r[i].style);
        EXPECT_EQ(out.width, r[i].width);
        EXPECT_EQ(out.sheet, r[i].sheet);
        EXPECT_EQ(out.colour, r[i].colour);
        EXPECT_EQ(out.panels[15], r[i].panels[15]);
    }
    CWaveHeadInfo::XyGraphRecord none;
    EXPECT_FALSE(head.GetXyGraphRecord(16, none));
    // An empty store is a store: no graphs, not "none stored".
    head.SetXyGraphRecords(r, 0);
    EXPECT_EQ(head.GetXyGraphRecordCount(), 0);
}
