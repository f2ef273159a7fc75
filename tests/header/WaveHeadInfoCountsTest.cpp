/*
 * Tests slot counts, graph-group searches, storage positions and logic bit positions. Format codes
 * 14 and 15 have fixed slot counts. The other codes take their counts from header text, capped at
 * 288 analog and 128 logic slots, with bad text giving 0. Group searches walk m_AnalogCh and
 * m_LogicCh over m_nUnitBlocks unit blocks, and position readers index the position arrays with
 * range checks that return 0.
 */
#include <gtest/gtest.h>

#include <memory>

#include "fixtures/HeaderBlockBuilder.h"
#include "fixtures/HeadRecord.h"
#include "header/WaveHeadInfo.h"

namespace {

TEST(WaveHeadInfoCounts, ChannelSlotsPerFamilyAndClampedHeaderCounts) {
    EXPECT_EQ(NewHeadRecord(15)->GetAnalogChannelCount(0), 288);
    EXPECT_EQ(NewHeadRecord(15)->GetLogicChannelCount(), 128);
    EXPECT_EQ(NewHeadRecord(14)->GetAnalogChannelCount(0), 272);
    EXPECT_EQ(NewHeadRecord(14)->GetAnalogChannelCount(1), 60);
    EXPECT_EQ(NewHeadRecord(14)->GetPulseChannelCount(), 2);

    struct Case { const char* analog; const char* logic; int expectA, expectL; };
    // Fields 26 and 27 of header block 0 give the analog and logic counts. Values above the tables
    // are cut to 288 and 128, and negative or non-numeric text gives 0.
    for (Case c : {Case{"16", "2", 16, 2}, Case{"9999", "9999", 288, 128}, Case{"-5", "x", 0, 0}}) {
        auto h = NewHeadRecord(1);
        CHeaderBlockBuilder::Tagged("HW").Field(26, c.analog).Field(27, c.logic).CopyTo(h->m_HeaderBlock0);
        EXPECT_EQ(h->GetAnalogChannelCount(0), c.expectA) << c.analog;
        EXPECT_EQ(h->GetLogicChannelCount(), c.expectL) << c.logic;
    }
    auto e = NewHeadRecord(8);
    CHeaderBlockBuilder b(2048);
    // Code 8 reads both counts as text at fixed offsets 110 and 113 of m_Header2048, capped the
    // same way.
    b.Text(110, "9999").Text(113, "999").CopyTo(e->m_Header2048, 2048);
    EXPECT_EQ(e->GetAnalogChannelCount(0), 288);
    EXPECT_EQ(e->GetLogicChannelCount(), 128);
}

TEST(WaveHeadInfoCounts, GraphMembership) {
    auto h = NewHeadRecord(1);
    h->m_nUnitBlocks = 1;
    for (int ch : {1, 4, 7}) {
        h->m_AnalogCh[ch].m_bStored = 1;
        h->m_AnalogCh[ch].m_nGraph = 2;
    }
    h->m_AnalogCh[4].m_bShown[0] = 0;
    // Channels 1, 4 and 7 are stored in graph 2, so 3 are counted. The second count skips channel
    // 4, whose m_bShown[0] is 0. Searches take a 0-based match index, so index 1 finds channel 4
    // and index 3 finds nothing (-1).
    EXPECT_EQ(h->CountChannelsOfGroup(2), 3);
    EXPECT_EQ(h->CountChannelsOfGroup2(2), 2);
    EXPECT_EQ(h->FindChannelOfGroup(2, 1), 4);
    EXPECT_EQ(h->FindChannelOfGroup(2, 3), -1);
    EXPECT_EQ(h->FindChannelOfGroup(5, 0), -1);
    h->m_LogicCh[3].m_bStored = 1;
    h->m_LogicCh[3].m_nGraph = 2;
    h->m_LogicCh[3].m_Bits[1].m_bEnabled = 0;
    // Logic channel 3 puts its 4 bits in graph 2, but only 3 remain once disabled bit 1 is
    // skipped. Match 2 is bit 2, numbered 3 × 4 + 2 = 14. Among the enabled bits 0, 2 and 3, match
    // 1 is also bit 2.
    EXPECT_EQ(h->CountLogicChannelsOfGroup(2), 4);
    EXPECT_EQ(h->CountLogicBitsOfGroup(2), 3);
    EXPECT_EQ(h->FindLogicOfGroup(2, 2), 3 * 4 + 2);
    EXPECT_EQ(h->FindEnabledLogicBitOfGroup(2, 1), 3 * 4 + 2);
    // With no unit blocks nothing is found.
    h->m_nUnitBlocks = 0;
    EXPECT_EQ(h->FindChannelOfGroup(2, 0), -1);
    // A unit block's slot count from a header beyond the tables is cut to them.
    h->m_nUnitBlocks = 5;
    h->m_Unit.m_nUnitAnalogCount = 100000;
    // A slot count far past the tables is cut to them, so the count stays 3 with no read beyond
    // m_AnalogCh.
    EXPECT_EQ(h->CountChannelsOfGroup(2), 3);
}

TEST(WaveHeadInfoCounts, StoragePositionsAre64BitAndChecked) {
    auto h = NewHeadRecord(1);
    h->m_nDataPos[5][0] = 3'000'000'000LL;
    h->m_bEnvelope = 1;
    // The envelope second word is twice the stored 3,000,000,000, and the result stays exact in 64
    // bits.
    EXPECT_EQ(h->GetChannelDataPos(0, 5, 1), 6'000'000'000LL);
    EXPECT_EQ(h->GetChannelDataPos(0, -1, 0), 0);
    EXPECT_EQ(h->GetChannelDataPos(0, 100000, 0), 0);
    auto q = NewHeadRecord(14);
    // For code 14, channel 300 reads row 468 (300 + 168) and channel 420 reads row 436 (420 + 16).
    q->m_nDataPos[300 + 168][1] = 77;
    q->m_nDataPos[420 + 16][0] = 88;
    EXPECT_EQ(q->GetChannelDataPos(0, 300, 1), 77);
    EXPECT_EQ(q->GetChannelDataPos(0, 420, 0), 88);
    EXPECT_EQ(q->GetChannelDataPos(0, 300, 2), 0); // no third word
    auto t = NewHeadRecord(2);
    t->m_nDataPos28[3] = 12;
    t->m_nDataPosLogic28[1] = 34;
    // Code 2 keeps separate arrays: analog channel 3 reads m_nDataPos28[3], and channel 289 reads
    // m_nDataPosLogic28[1], so logic starts at 288.
    EXPECT_EQ(t->GetChannelDataPos(0, 3, 0), 12);
    EXPECT_EQ(t->GetChannelDataPos(0, 289, 0), 34);
    EXPECT_EQ(t->GetChannelDataPos(0, 288 + 500, 0), 0);
}

TEST(WaveHeadInfoCounts, LogicBitPositions) {
    auto e = NewHeadRecord(8);
    // Each code places a logic bit differently; code 11 wraps a negative channel onto the table
    // instead of reading outside it.
    EXPECT_EQ(e->GetLogicBitPos(0, 1, 2), 10);
    EXPECT_EQ(NewHeadRecord(2)->GetLogicBitPos(0, 1, 2), 9);
    EXPECT_EQ(NewHeadRecord(9)->GetLogicBitPos(0, 5, 3), 7);
    EXPECT_EQ(NewHeadRecord(14)->GetLogicBitPos(0, 2, 1), 1);
    EXPECT_EQ(NewHeadRecord(11)->GetLogicBitPos(0, -3, 1), NewHeadRecord(11)->GetLogicBitPos(0, 1, 1)); // wraps, no read outside
}

} // namespace
