/*
 * Checks how CWaveHeadInfo derives its time base and sizes from header fields in each data format:
 * sample interval and samples per division, graphs per screen, data counts, header size, file
 * category and trigger fraction. Records come from NewHeadRecord with a format code, and several
 * tests change m_nDataFormat on the same record to compare families. Zero divisors, indices past a
 * table and stops below starts are expected to give a neutral or zero answer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "fixtures/HeaderBlockBuilder.h"
#include "fixtures/HeadRecord.h"
#include "header/WaveHeadInfo.h"

namespace {

// Format 1 divides time per division by points per division, so 0.01 / 100 gives 0.0001 s. Format
// 3 looks up index 9 as 60 s with 20 samples a division, and format 7 gives 1 s.
TEST(WaveHeadInfoTimeBase, SampleIntervalPerFamily) {
    auto h = NewHeadRecord(1);
    h->m_dTimePerDiv = 0.01;
    h->m_nPointsPerDiv = 100;
    EXPECT_DOUBLE_EQ(h->GetSampleInterval(), 0.0001);
    h->m_nDataFormat = 3;
    h->m_nSampleIntervalIndex = 9;
    EXPECT_DOUBLE_EQ(h->GetSampleInterval(), 60.0);
    EXPECT_EQ(h->GetSamplesPerDiv(), 20);
    h->m_nDataFormat = 7;
    EXPECT_DOUBLE_EQ(h->GetSampleInterval(), 1.0);
}

TEST(WaveHeadInfoTimeBase, HostileDivisorsAndIndicesGiveNeutralAnswers) {
    auto h = NewHeadRecord(1);
    h->m_dTimePerDiv = 0.01;
    h->m_nPointsPerDiv = 0; // no division by zero
    EXPECT_EQ(h->GetSampleInterval(), 0.0);
    // Format 5 uses the logger table, and index 16 falls back to 1 s.
    h->m_nDataFormat = 5;
    h->m_nSampleIntervalIndex = 16; // one past the logger table
    EXPECT_EQ(h->GetSampleInterval(), 1.0);
    // Even an all-ones time base index must give a finite time per division.
    h->m_nTimeBaseIndex[0] = 0xFFFFFFFF;
    EXPECT_TRUE(std::isfinite(h->GetStoredTimePerDiv()));
}

// For format 14 a stored divide count of 5 is used as it is and 20 is capped at 16. Cases that
// fall outside the tables give 1.
TEST(WaveHeadInfoTimeBase, GraphsPerScreen) {
    struct Case { int code; DWORD family, format, screen, stored, expect; };
    const Case cases[] = {
        {1, 1, 2, 0, 0, 4}, {1, 1, 2, 1, 0, 1}, {1, 1, 6, 0, 0, 1}, {1, 1, 6, 1, 0, 8},
        {1, 3, 4, 0, 0, 16},
        {1, 17, 0, 2, 0, 1},    // group 3 on screen 2 would point past the table
        {1, 3, 39, 3, 0, 1},    // a display format of 10 and more reads on: still inside or 1
        {1, 1, 41, 0, 0, 1},
        {14, 1, 0, 1, 0, 1}, {14, 1, 0, 1, 20, 16}, {14, 1, 0, 1, 5, 5},
        {1, 1, 2, 4, 0, 1},
    };
    for (const Case& c : cases) {
        auto h = NewHeadRecord(c.code);
        h->m_nModelFamily = c.family;
        h->m_nDisplayFormat = c.format;
        // The modulo keeps the stored count inside the four screen entries, while GetWaveDivideNum
        // still receives screen 4.
        h->m_nScreenDivideNum[c.screen % 4] = c.stored;
        EXPECT_EQ(h->GetWaveDivideNum(c.screen), c.expect)
            << "code " << c.code << " family " << c.family << " format " << c.format << " screen " << c.screen;
    }
}

TEST(WaveHeadInfoTimeBase, DataCountPerFamily) {
    auto h = NewHeadRecord(1);
    CHeaderBlockBuilder::Tagged("HW").FieldInt(17, 5000).CopyTo(h->m_HeaderBlock0);
    EXPECT_EQ(h->GetDataCount(), 5000);
    h->m_nDataFormat = 11;
    EXPECT_EQ(h->GetDataCount(), 5000);

    // The combined file's count is field 8 of its first block.
    h->m_nDataFormat = 1;
    // For a combined file the header size is field 3 of its first block times 512, so 12 gives
    // 6144.
    h->m_bAppFile = 1;
    CHeaderBlockBuilder::Tagged("TPW").FieldInt(8, 777).FieldInt(3, 12).CopyTo(h->m_AppBlock0);
    EXPECT_EQ(h->GetDataCount(), 777);
    EXPECT_EQ(h->GetHeaderSize(), 12u * 512u);

    // Code 3: a stop below the start is no data, not four billion samples.
    auto l = NewHeadRecord(3);
    // The count is field 17 minus field 11: 100 - 40 gives 60.
    CHeaderBlockBuilder::Tagged("HW").FieldInt(17, 100).FieldInt(11, 40).CopyTo(l->m_HeaderBlock0);
    EXPECT_EQ(l->GetDataCount(), 60);
    CHeaderBlockBuilder::Tagged("HW").FieldInt(17, 40).FieldInt(11, 100).CopyTo(l->m_HeaderBlock0);
    EXPECT_EQ(l->GetDataCount(), 0);

    // Code 14/15: 64-bit differences, clamped at 0.
    auto q = NewHeadRecord(14);
    // The value 6000000000 does not fit in 32 bits; minus HW-001 field 16 (1000) it gives
    // 5999999000.
    CHeaderBlockBuilder::Tagged("HW").Field(17, "6000000000").CopyTo(q->m_HeaderBlock0);
    CHeaderBlockBuilder::Tagged("HW-001").FieldInt(16, 1000).FieldInt(15, 3000).CopyTo(q->m_HeaderBlockW0);
    EXPECT_EQ(q->GetDataCount(), 5999999000LL);
    EXPECT_EQ(q->GetDataCountDifference(), 2000); // field 15 - field 16
    CHeaderBlockBuilder::Tagged("HW-001").FieldInt(15, 3000).FieldInt(16, 7000000000LL).CopyTo(q->m_HeaderBlockW0);
    EXPECT_EQ(q->GetDataCount(), 0);            // negative difference: no data
    EXPECT_EQ(q->GetDataCountDifference(), 0);
    EXPECT_TRUE(q->IsHeaderSwitchOn());         // field 15 (3000) above 0

    // Code 8: the 32-bit count at byte 1910, 0 for recordings other than function 0.
    auto e = NewHeadRecord(8);
    // The count at byte 1910 is written big-endian, and format 8's header size is the whole
    // 2048-byte image.
    CHeaderBlockBuilder b(2048);
    b.BE32(1910, 123456).CopyTo(e->m_Header2048, 2048);
    EXPECT_EQ(e->GetDataCount(), 123456);
    EXPECT_EQ(e->GetHeaderSize(), 2048u);
    e->m_nFunction = 1;
    EXPECT_EQ(e->GetDataCount(), 0);
}

TEST(WaveHeadInfoTimeBase, RealtimeCountLimitOfCode13) {
    // With "REALTIME" in field 4, the count in HPF bytes 22 decides loading: 2^31 - 1 still loads
    // and returns field 17's 42, while 2^31 makes IsSizeLoadable false and the count 0.
    for (std::uint64_t count : {(std::uint64_t{1} << 31), (std::uint64_t{1} << 31) - 1}) {
        auto h = NewHeadRecord(13);
        CHeaderBlockBuilder::Tagged("HW").Field(4, "REALTIME").FieldInt(17, 42).CopyTo(h->m_HeaderBlock0);
        CHeaderBlockBuilder::Tagged("HPF").BE64(22, count).PlaceIn(h->m_FBlock[0], h->m_bFBlock[0]);
        const bool tooLong = count >= (std::uint64_t{1} << 31);
        EXPECT_EQ(h->IsSizeLoadable(), !tooLong);
        EXPECT_EQ(h->GetDataCount(), tooLong ? 0 : 42);
    }
}

TEST(WaveHeadInfoTimeBase, HeaderSizeAndCategory) {
    auto h = NewHeadRecord(0);
    EXPECT_EQ(h->GetHeaderSize(), 0u);
    // Format 2's header size is field 1 times 512, so 6 gives 3072 and -4 gives 0.
    h->m_nDataFormat = 2;
    CHeaderBlockBuilder::Tagged("HW").FieldInt(1, 6).CopyTo(h->m_HeaderBlock0);
    EXPECT_EQ(h->GetHeaderSize(), 3072u);
    CHeaderBlockBuilder::Tagged("HW").FieldInt(1, -4).CopyTo(h->m_HeaderBlock0);
    EXPECT_EQ(h->GetHeaderSize(), 0u);
    struct Case { int code; DWORD function; int category; };
    // Category depends on format and function together; for example, format 2 gives 2 with
    // function 7 but 3 with function 1.
    for (Case c : {Case{1, 0, 0}, Case{1, 1, 1}, Case{2, 7, 2}, Case{2, 1, 3}, Case{8, 0, 5}, Case{9, 2, 8},
                   Case{11, 3, 11}, Case{13, 1, 10}, Case{14, 5, 9}, Case{15, 2, 12}, Case{6, 0, 0}}) {
        auto r = NewHeadRecord(c.code);
        r->m_nFunction = c.function;
        EXPECT_EQ(r->GetFileCategory(), c.category) << c.code << "/" << c.function;
    }
}

TEST(WaveHeadInfoTimeBase, TriggerFraction) {
    auto h = NewHeadRecord(1);
    h->m_nTriggerFraction = 5000;
    h->m_nTriggerFraction2 = 2500;
    // 5000 yields 0.5 and 2500 from the second field 0.25, both divided by 10000; format 13
    // divides the same 5000 by a million, giving 0.005.
    EXPECT_DOUBLE_EQ(h->GetTriggerFraction(), 0.5);
    h->m_bTriggerFraction2 = 1;
    EXPECT_DOUBLE_EQ(h->GetTriggerFraction(), 0.25);
    h->m_nDataFormat = 13;
    EXPECT_DOUBLE_EQ(h->GetTriggerFraction(), 0.005);
}

} // namespace
