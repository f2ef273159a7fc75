#include <gtest/gtest.h>

#include <memory>

#include "fixtures/HeaderBlockBuilder.h"
#include "header/HeaderFields.h"
#include "header/WaveHeadInfo.h"

namespace {

TEST(WaveHeadInfoLifecycle, FreshRecordAnswersTheDefaults) {
    auto h = std::make_unique<CWaveHeadInfo>();
    EXPECT_EQ(h->m_nDataFormat, 1);
    EXPECT_EQ(h->m_nModelFamily, 4u);
    EXPECT_EQ(h->m_nDataCount, 0u);
    EXPECT_EQ(h->m_Unit.m_nUnitAnalogCount, 288u);
    EXPECT_EQ(h->m_nPointsPerDiv, 100u);
    for (int ch : {0, 100, 287}) {
        EXPECT_EQ(h->m_AnalogCh[ch].m_dResolution, 1.0);
        EXPECT_EQ(h->m_AnalogCh[ch].m_dZeroOffset, 0.0);
        EXPECT_EQ(h->m_AnalogCh[ch].m_nScalingMode, 0u);
        EXPECT_EQ(h->m_AnalogCh[ch].m_dScalingGain, 1.0);
        EXPECT_EQ(h->m_AnalogCh[ch].m_nChannel, static_cast<DWORD>(ch));
    }
    EXPECT_EQ(h->m_AnalogCh[7].m_nGraphOfDivide[2], 1u); // 7 mod 3
    EXPECT_EQ(h->m_XyGraph[5].m_nGraphOfDivide[5], 1u);  // 5 mod ((1 + 1) * (1 + 1))
    EXPECT_EQ(h->m_XyGraph[5].m_nXChannel, -1);
}

TEST(WaveHeadInfoLifecycle, ResetEmptiesTheRawBlocksOfTheLastFile) {
    auto h = std::make_unique<CWaveHeadInfo>();
    h->m_ChBlock[3][0] = 'C';
    h->m_bChStored[3] = 1;
    h->m_VBlock[479][511] = 'V';
    h->m_bVBlock[479] = 1;
    h->m_Header2048[2047] = 'H';
    h->m_HeaderBlockQ[7] = 'Q';
    h->m_bHeaderBlockQ = 1;
    h->m_nEBlockCount = 5;
    h->m_bPModelBlock = 1;
    h->Reset();
    EXPECT_FALSE(h->IsChBlockPresent(3));
    EXPECT_EQ(h->ChBlock(3)[0], 0);
    EXPECT_FALSE(h->IsVBlockPresent(479));
    EXPECT_EQ(h->VBlock(479)[511], 0);
    EXPECT_EQ(h->m_Header2048[2047], 0);
    EXPECT_EQ(h->m_HeaderBlockQ[7], 0);
    EXPECT_EQ(h->m_bHeaderBlockQ, 0);
    EXPECT_EQ(h->m_nEBlockCount, 0u);
    EXPECT_EQ(h->m_bPModelBlock, 0);
    // The fresh record's defaults come back too.
    EXPECT_EQ(h->m_nDataFormat, 1);
    EXPECT_EQ(h->m_AnalogCh[7].m_nGraphOfDivide[2], 1u);
}

TEST(WaveHeadInfoLifecycle, FieldReadersStopAtNulAndAtTheBlockEnd) {
    auto b = CHeaderBlockBuilder::Tagged("HW").Field(2, "ABC").Field(3, "ABCDEFGHIJKL").Field(4, "MN");
    EXPECT_EQ(CStringFromField(b.data(), 2), "ABC");
    EXPECT_EQ(CStringFromField(b.data(), 3), "ABCDEFGHIJKLMN");
    CWaveHeadInfo* h = new CWaveHeadInfo;
    EXPECT_EQ(h->GetFieldString(b.data(), 3), "ABCDEFGHIJKL");
    delete h;
    // A block with no NUL at all: the read ends at byte 512.
    CHeaderBlockBuilder full;
    full.Fill(0, 512, 'x');
    EXPECT_EQ(CStringFromField(full.data(), 41).GetLength(), 512 - 492);
    EXPECT_EQ(CStringFromField(full.data(), 42), "xxxxxxxx"); // the 8 bytes after field 41
    EXPECT_EQ(CStringFromField(full.data(), 43), "");
    EXPECT_EQ(CStringFromField(full.data(), -1), "");
}

} // namespace
