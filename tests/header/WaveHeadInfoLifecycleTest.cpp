/*
 * Tests construction, Reset and the field readers of CWaveHeadInfo. A record must carry fixed
 * defaults and all-zero raw blocks whatever memory it is built in, and Reset must bring both back
 * after a file. The field readers end at a NUL or at the 512-byte block end. RawBlocksAreZero
 * scans every raw block and present flag byte by byte to check the zeroing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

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
        // Each analog slot is numbered by its own index.
        EXPECT_EQ(h->m_AnalogCh[ch].m_nChannel, static_cast<DWORD>(ch));
    }
    EXPECT_EQ(h->m_AnalogCh[7].m_nGraphOfDivide[2], 1u); // 7 mod 3
    EXPECT_EQ(h->m_XyGraph[5].m_nGraphOfDivide[5], 1u);  // 5 mod ((1 + 1) * (1 + 1))
    EXPECT_EQ(h->m_XyGraph[5].m_nXChannel, -1);
}

// Whether every raw block and its present flag is zero.
bool RawBlocksAreZero(const CWaveHeadInfo& h) {
    // Checks n bytes from p one by one, with no regard to the member's type.
    auto zero = [](const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        return std::all_of(b, b + n, [](unsigned char c) { return c == 0; });
    };
// sizeof of the member itself, so nested arrays are covered whole.
#define LM_ZERO(member) zero(&h.member, sizeof h.member)
    return LM_ZERO(m_HeaderBlock0) && LM_ZERO(m_HeaderBlockW0) && LM_ZERO(m_HeaderBlockW1) &&
           LM_ZERO(m_bHeaderBlockW1) && LM_ZERO(m_HeaderBlockS) && LM_ZERO(m_HeaderBlockQ) &&
           LM_ZERO(m_HeaderBlockT) && LM_ZERO(m_ChBlock) && LM_ZERO(m_bChStored) &&
           LM_ZERO(m_ChBlock2) && LM_ZERO(m_bChBlock2) && LM_ZERO(m_PulseBlock) &&
           LM_ZERO(m_bPulseStored) && LM_ZERO(m_PulseBlock2) && LM_ZERO(m_bPulseBlock2) &&
           LM_ZERO(m_LogicBlock) && LM_ZERO(m_bLogicBlock) && LM_ZERO(m_LogicBlock2) &&
           LM_ZERO(m_bLogicBlock2) && LM_ZERO(m_XBlock) && LM_ZERO(m_bXBlock) &&
           LM_ZERO(m_PModelBlock) && LM_ZERO(m_Header2048) && LM_ZERO(m_MBlock) &&
           LM_ZERO(m_bMBlock) && LM_ZERO(m_AppBlock0) && LM_ZERO(m_AppFileBlock) &&
           LM_ZERO(m_AppNameBlock) && LM_ZERO(m_FBlock) && LM_ZERO(m_bFBlock) &&
           LM_ZERO(m_VBlock) && LM_ZERO(m_bVBlock) && LM_ZERO(m_EBlock) && LM_ZERO(m_bEBlock) &&
           LM_ZERO(m_BaBlock) && LM_ZERO(m_BlBlock) && LM_ZERO(m_BpBlock) && LM_ZERO(m_bBaBlock) &&
           LM_ZERO(m_bBlBlock) && LM_ZERO(m_bBpBlock) && LM_ZERO(m_LwbbInfo);
#undef LM_ZERO
}

TEST(WaveHeadInfoLifecycle, ARecordStartsWithEmptyRawBlocksWhereverItIsMade) {
    // From new, where the allocator gives zeroed memory; again after a record there was
    // written and freed, so the memory may come back used.
    for (int round = 0; round < 2; ++round) {
        // The second round may get back the memory the first round dirtied below, so the zeros
        // must come from the constructor and not from the allocator.
        auto h = std::make_unique<CWaveHeadInfo>();
        EXPECT_TRUE(RawBlocksAreZero(*h)) << round;
        h->m_VBlock[100].fill(0x5A);
        h->m_LwbbInfo[1][77] = 0x5A;
        h->m_bChStored[0] = 1;
    }
    // In storage of someone else's that holds garbage, as a stack may.
    std::vector<unsigned char> storage(sizeof(CWaveHeadInfo) + alignof(CWaveHeadInfo), 0xA5);
    void* place = storage.data();
    std::size_t room = storage.size();
    // The extra alignof bytes give std::align room to move place to a suitable address inside
    // storage that is filled with 0xA5.
    ASSERT_NE(std::align(alignof(CWaveHeadInfo), sizeof(CWaveHeadInfo), place, room), nullptr);
    // Placement new on non-zero bytes: any zero byte seen afterwards was written by the
    // constructor.
    auto* placed = ::new (place) CWaveHeadInfo;
    EXPECT_TRUE(RawBlocksAreZero(*placed));
    EXPECT_EQ(placed->m_nDataFormat, 1);
    // The vector owns the bytes, so only the destructor is run and there is no delete.
    placed->~CWaveHeadInfo();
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
    // Reset clears the blocks, present flags and counts, and restores the constructor defaults.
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
    // Field 3 is filled with 12 characters and no NUL, so its text runs into field 4.
    auto b = CHeaderBlockBuilder::Tagged("HW").Field(2, "ABC").Field(3, "ABCDEFGHIJKL").Field(4, "MN");
    EXPECT_EQ(CStringFromField(b.data(), 2), "ABC");
    // CStringFromField reads on to the next NUL and takes in field 4's "MN". GetFieldString stops
    // at the 12-character field width.
    EXPECT_EQ(CStringFromField(b.data(), 3), "ABCDEFGHIJKLMN");
    CWaveHeadInfo* h = new CWaveHeadInfo;
    EXPECT_EQ(h->GetFieldString(b.data(), 3), "ABCDEFGHIJKL");
    delete h;
    // A block with no NUL at all: the read ends at byte 512.
    CHeaderBlockBuilder full;
    full.Fill(0, 512, 'x');
    // Fields are 12 bytes apart, so field 41 starts at byte 492 and reads 20 bytes, while field 42
    // starts at byte 504 and reads 8. Field 43 starts past the block, and -1 is before it, so both
    // read empty.
    EXPECT_EQ(CStringFromField(full.data(), 41).GetLength(), 512 - 492);
    EXPECT_EQ(CStringFromField(full.data(), 42), "xxxxxxxx"); // the 8 bytes after field 41
    EXPECT_EQ(CStringFromField(full.data(), 43), "");
    EXPECT_EQ(CStringFromField(full.data(), -1), "");
}

} // namespace
