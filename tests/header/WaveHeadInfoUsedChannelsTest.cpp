#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fixtures/HeaderBlockBuilder.h"
#include "fixtures/HeadRecord.h"
#include "header/WaveHeadInfo.h"

namespace {

TEST(WaveHeadInfoUsedChannels, UsedTextsPerFamily) {
    struct Case {
        int format;
        int field;
        const char* used;
        int ch;
        bool stored;
    };
    const Case cases[] = {
        {1, 34, "1010", 0, true},  {1, 34, "1010", 1, false}, {1, 34, "1010", 4, false},
        {1, 34, "", 0, false},     {2, 34, "0P1", 1, true},   {0, 28, "0312", 1, true},
        {0, 28, "0312", 3, false}, {11, 34, "01", 1, true},   {13, 34, "2", 0, false},
        {4, 34, "1111", 0, false}, {1, 34, "1111", -1, false}, {1, 34, "1111", 288, false},
    };
    for (const Case& c : cases) {
        auto h = NewHeadRecord(c.format, CHeaderBlockBuilder::Tagged("HW").Field(c.field, c.used));
        EXPECT_EQ(h->IsChannelUsed(c.ch), c.stored) << c.format << " " << c.used << " " << c.ch;
    }
}

TEST(WaveHeadInfoUsedChannels, Code14PacksItsFlagsIntoField39) {
    //                       pulse logic calc     wave     gps
    const std::string flags = "10" "01000" "00100000" "01000000" "1";
    auto h = NewHeadRecord(14, CHeaderBlockBuilder::Tagged("HW").Field(26, "272").Field(34, "12000")
                            .Field(39, flags));
    EXPECT_TRUE(h->IsChannelUsed(0));
    EXPECT_TRUE(h->IsChannelUsed(1)); // '2': stored result of a calculation
    EXPECT_FALSE(h->IsChannelUsed(2));
    for (int ch = 240; ch <= 252; ++ch)
        EXPECT_TRUE(h->IsChannelUsed(ch)) << ch;
    for (int ch = 253; ch <= 255; ++ch)
        EXPECT_FALSE(h->IsChannelUsed(ch)) << ch;
    EXPECT_TRUE(h->IsChannelUsed(257));  // wave calc 1
    EXPECT_FALSE(h->IsChannelUsed(256));
    EXPECT_TRUE(h->IsChannelUsed(266));  // calc 2
    EXPECT_TRUE(h->IsPulseChannelUsed(0));
    EXPECT_FALSE(h->IsPulseChannelUsed(1));
    EXPECT_TRUE(h->IsLogicChannelUsed(4, true)); // flag 1 covers channels 4..7
    EXPECT_FALSE(h->IsLogicChannelUsed(3, true));
    EXPECT_EQ(h->GetSavedPulseText(), "P1");
    EXPECT_EQ(h->GetSavedCalcText(), "Z3");
    EXPECT_EQ(h->GetSavedLogicText(), "L1");
    EXPECT_EQ(h->IsCalcResultChannel(1), 1);
    EXPECT_EQ(h->IsCalcResultChannel(0), 0);
}

TEST(WaveHeadInfoUsedChannels, Code9UnitPairs) {
    // Units 0..2: "S" + "S", "1" + "S", then a last pair "3" + "1" at the end of the text.
    auto h = NewHeadRecord(9, CHeaderBlockBuilder::Tagged("HW").Field(34, "SS1S31").Field(38, "8000"));
    for (int ch = 0; ch < 16; ++ch)
        EXPECT_TRUE(h->IsChannelUsed(ch)) << ch;
    EXPECT_TRUE(h->IsChannelUsed(16));
    EXPECT_FALSE(h->IsChannelUsed(17));
    EXPECT_TRUE(h->IsChannelUsed(24));
    // The last unit pair is read although no character follows it.
    EXPECT_TRUE(h->IsChannelUsed(32));  // c1 '3', k 0
    EXPECT_TRUE(h->IsChannelUsed(33));  // c2 '1', k 1
    EXPECT_TRUE(h->IsChannelUsed(34));  // c1 '3', k 2
    EXPECT_FALSE(h->IsChannelUsed(35)); // c2 '1', k 3 needs '2' or '3'
    EXPECT_FALSE(h->IsChannelUsed(48)); // beyond the text
    // Calculation mask "8000": bit 15 is calculation channel 4 (digit 1 holds 1-4).
    EXPECT_TRUE(h->IsChannelUsed(256 + 3));
    EXPECT_FALSE(h->IsChannelUsed(256));
    EXPECT_FALSE(h->IsChannelUsed(256 + 20)); // beyond the 16-bit mask
    EXPECT_EQ(h->GetSavedAnalogText(0), "S1 S2-9 3-1 3-2 3-3");
    EXPECT_EQ(h->GetSavedCalcText(), "Z4");

    // With the layout read, a channel on an axis without data is not stored.
    h->m_bLwbbLayoutRead = 1;
    h->m_bLwbbAxisData[0] = 1;
    h->m_nLwbbChAxis[16] = 1;
    EXPECT_TRUE(h->IsChannelUsed(0));
    EXPECT_FALSE(h->IsChannelUsed(16));
    h->m_bLwbbAxisData[1] = 1;
    EXPECT_TRUE(h->IsChannelUsed(16));
}

TEST(WaveHeadInfoUsedChannels, Code15ThroughItsHxDataSlots) {
    auto h = NewHeadRecord(15, CHeaderBlockBuilder::Tagged("HW").Field(34, "1L"));
    CHeaderBlockBuilder::Tagged("HX01").Field(2, "A0103").Field(3, "A0201 2").Field(41, "Z0103")
        .PlaceIn(h->m_XBlock[0], h->m_bXBlock[0]);
    CHeaderBlockBuilder::Tagged("HX04").Field(2, "W0105").PlaceIn(h->m_XBlock[3], h->m_bXBlock[3]);
    EXPECT_TRUE(h->IsChannelUsed(2));     // unit 0, channel 2
    EXPECT_TRUE(h->IsChannelUsed(8));     // unit 1, channel 0 (kind 2)
    EXPECT_TRUE(h->IsChannelUsed(274));   // calculation 2 (slot 39, last of block 0)
    EXPECT_TRUE(h->IsChannelUsed(260));   // waveform calculation 4 (slot 120, block 3)
    EXPECT_FALSE(h->IsChannelUsed(3));
    // A block whose present flag is clear does not count.
    h->m_bXBlock[3] = 0;
    EXPECT_FALSE(h->IsChannelUsed(260));
    // Logic units are the 'L' positions of the analog used text.
    EXPECT_TRUE(h->IsLogicChannelUsed(4, false));
    EXPECT_TRUE(h->IsLogicChannelUsed(7, false));
    EXPECT_FALSE(h->IsLogicChannelUsed(0, false));
    EXPECT_TRUE(h->IsLogicBitUsed(16));
    EXPECT_EQ(h->GetSavedAnalogText(0), "U1");
    EXPECT_EQ(h->GetSavedLogicText(), "L2");
}

TEST(WaveHeadInfoUsedChannels, Code11MasksAndLogicDigits) {
    auto h = NewHeadRecord(11, CHeaderBlockBuilder::Tagged("HW").Field(34, "1").Field(39, "A")
                            .Field(41, "C000"));
    EXPECT_TRUE(h->IsChannelUsed(256));
    EXPECT_TRUE(h->IsChannelUsed(257));
    EXPECT_FALSE(h->IsChannelUsed(258));
    EXPECT_FALSE(h->IsChannelUsed(272)); // beyond the mask
    EXPECT_TRUE(h->IsLogicChannelUsed(0, true));  // bit 3 of 0xA
    EXPECT_FALSE(h->IsLogicChannelUsed(1, true));
    EXPECT_TRUE(h->IsLogicChannelUsed(2, true));
    EXPECT_FALSE(h->IsLogicChannelUsed(4, true)); // beyond 4 x length
    h->m_nLogicCount = 16;
    h->m_LogicCh[2].m_nUnitNo = 3;
    EXPECT_EQ(h->GetSavedLogicText(), "LA L3C");
    EXPECT_EQ(h->GetSavedCalcText(), "Z1 Z2");
}

TEST(WaveHeadInfoUsedChannels, CombinedFileAnswersFromItsNameBlocks) {
    auto h = NewHeadRecord(1, CHeaderBlockBuilder::Tagged("HW").Field(34, "0000"));
    h->m_bAppFile = 1;
    h->m_nAppChPerUnit = 2;
    h->m_nAnalogCount = 32;
    CHeaderBlockBuilder::Tagged("TPWFN").Field(34, "01").Field(39, "1").CopyTo(h->m_AppNameBlock[0]);
    CHeaderBlockBuilder::Tagged("TPWFN").Field(34, "10").CopyTo(h->m_AppNameBlock[1]);
    EXPECT_FALSE(h->IsChannelUsed(0));
    EXPECT_TRUE(h->IsChannelUsed(1));
    EXPECT_TRUE(h->IsChannelUsed(2));
    EXPECT_FALSE(h->IsChannelUsed(17)); // source file 8 does not exist
    EXPECT_TRUE(h->IsLogicChannelUsed(0, true));
    EXPECT_FALSE(h->IsLogicChannelUsed(1, true));
    EXPECT_EQ(h->GetSavedAnalogText(0), "1-2 2-1 ");
}

TEST(WaveHeadInfoUsedChannels, Code8FixedLayout) {
    auto h = std::make_unique<CWaveHeadInfo>();
    h->m_nDataFormat = 8;
    h->m_nAnalogCount = 4;
    h->m_nLogicCount = 4;
    h->m_nDataCount = 1000;
    CHeaderBlockBuilder img(2048);
    img.Text(116, "1021").Text(132, "1").Byte(1493 + 6 * 2, 2);
    img.CopyTo(h->m_Header2048, 2048);
    EXPECT_TRUE(h->IsChannelUsed(0));
    EXPECT_FALSE(h->IsChannelUsed(1));
    EXPECT_TRUE(h->IsChannelUsed(2));
    EXPECT_FALSE(h->IsChannelUsed(4)); // beyond the analog count
    EXPECT_TRUE(h->IsCalcChannel(2));
    EXPECT_FALSE(h->IsCalcChannel(100)); // no record beyond the channels
    EXPECT_TRUE(h->IsLogicChannelUsed(3, true));
    EXPECT_EQ(h->ChannelToDataIndex(0), 2048);
    EXPECT_EQ(h->ChannelToDataIndex(3), 2048 + 1000 * 2 * 2); // channels 0 and 2 before it
    EXPECT_EQ(h->LogicToDataIndex(0), 2048 + (3 + 1) * 1000 * 2);
    // Byte positions are 64-bit: two envelope channels of 2^30 samples end beyond 4 GiB.
    h->m_nDataCount = 1u << 30;
    h->m_nFunction = 1; // envelope: two words a sample
    EXPECT_EQ(h->ChannelToDataIndex(3), 2048 + (std::int64_t{1} << 30) * 2 * 2 * 2);
}

TEST(WaveHeadInfoUsedChannels, Code2DataTablesReadTheEntrysOwnChannel) {
    auto h = NewHeadRecord(2, CHeaderBlockBuilder::Tagged("HW").Field(34, "11P").Field(39, "11"));
    auto ba = CHeaderBlockBuilder::Tagged("HBA");
    // Entries of 48 bytes from byte 12: channel (1-based), count, first block, width.
    ba.Field(1, "2").Field(2, "500").Field(3, "7").Field(4, "2");
    ba.Field(5, "1").Field(6, "300").Field(7, "3").Field(8, "1");
    ba.PlaceIn(h->m_BaBlock[0], h->m_bBaBlock[0]);
    auto bl = CHeaderBlockBuilder::Tagged("HBL");
    bl.Field(1, "2").Field(2, "64").Field(3, "9").Field(4, "4");
    bl.PlaceIn(h->m_BlBlock[0], h->m_bBlBlock[0]);
    EXPECT_EQ(h->GetChannelDataCount(1), 500u);
    EXPECT_EQ(h->GetChannelDataCount(0), 300u);
    EXPECT_EQ(h->ChannelToDataIndex(1), 7 * 512);
    EXPECT_EQ(h->GetChannelDataWidth(1), 2);
    EXPECT_EQ(h->GetChannelDataCount(5), 0u);   // no entry
    EXPECT_EQ(h->GetChannelDataWidth(5), 1);
    EXPECT_EQ(h->GetChannelDataCount(2), 0u);   // pulse-slot channel
    EXPECT_EQ(h->GetLogicDataCount(1), 64u);
    EXPECT_EQ(h->GetLogicDataWidth(1), 4);
    EXPECT_EQ(h->LogicToDataIndex(1), 9 * 512);
    EXPECT_EQ(h->GetLogicDataCount(0), 0u);
    EXPECT_TRUE(h->IsPulseSlotChannel(2));
    // A table whose first block is absent is not searched.
    h->m_bBaBlock[0] = 0;
    EXPECT_EQ(h->GetChannelDataCount(1), 0u);
}

TEST(WaveHeadInfoUsedChannels, SavedAnalogLinesOfPlainFiles) {
    auto h = NewHeadRecord(1, CHeaderBlockBuilder::Tagged("HW").Field(34, "101"));
    h->m_nAnalogCount = 3;
    EXPECT_EQ(h->GetSavedAnalogText(0), "1 - 3");
    EXPECT_EQ(h->GetSavedAnalogText(1), "");
    EXPECT_EQ(h->GetSavedAnalogText(-1), "-");
}

TEST(WaveHeadInfoUsedChannels, CountsFromTheHeaderAreClampedToTheTables) {
    auto h = NewHeadRecord(1, CHeaderBlockBuilder::Tagged("HW").Field(34, "01"));
    h->m_nAnalogCount = 4000000000u;
    h->m_nLogicCount = 4000000000u;
    EXPECT_TRUE(h->HasUsedChannel());
    EXPECT_EQ(h->GetNthUsedChannel(0), 1);
    EXPECT_EQ(h->GetNthUsedChannel(5), 0);
    EXPECT_FALSE(h->HasUsedLogicChannel());
}

} // namespace
