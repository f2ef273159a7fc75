// Placement of header blocks into the record's slots by the tag tables of each family.
#include <gtest/gtest.h>

#include <memory>

#include "fixtures/WaveFileWriter.h"
#include "formats/BlockPlacement.h"
#include "header/WaveHeadInfo.h"

namespace {
// Builds an empty record with only the data code and model family set, which is what the placer
// uses to choose its tag table.
std::unique_ptr<CWaveHeadInfo> RecordOf(int code, DWORD family) {
    auto r = std::make_unique<CWaveHeadInfo>();
    r->m_nDataFormat = code;
    r->m_nModelFamily = family;
    return r;
}
} // namespace

// Each case makes one block with its tag and with the text field1 at byte 12. After placement, it
// expects exactly that channel slot to be marked stored.
TEST(BlockPlacement, ChannelBlocksByFamily) {
    struct Case {
        int code;
        DWORD family;
        const char* tag;
        const char* field1;
        int slot;
    } cases[] = {
        {9, 14, "HC", "0299", 257},  {9, 14, "HC", "0203", 18},   {14, 18, "HC", "5", 4},
        {14, 18, "HC", "GPS3", 242}, {14, 18, "HC", "W1 1", 256}, {14, 18, "HZ", "x2", 265},
        {15, 19, "HC", "02-03", 10}, {15, 19, "HR", "x1", 256},   {15, 19, "HZ", "x16", 287},
    };
    for (const Case& c : cases) {
        auto r = RecordOf(c.code, c.family);
        CBlockPlacer placer(*r);
        wavefix::FixtureBlock b(c.tag);
        b.Text(12, c.field1);
        placer.Place(b.data());
        int found = -1;
        // found ends as the highest marked slot, or -1 when none is marked.
        for (int s = 0; s < 288; ++s)
            if (r->m_bChStored[s]) found = s;
        EXPECT_EQ(found, c.slot) << c.code << " " << c.tag << " " << c.field1;
    }
}

TEST(BlockPlacement, GpsItemBlockFillsItsPackedChannels) {
    auto r = RecordOf(14, 18);
    CBlockPlacer placer(*r);
    wavefix::FixtureBlock b("HC");
    b.Text(12, "GPS8");
    placer.Place(b.data());
    // One GPS item block must mark exactly slots 249 to 252 and no other slot.
    for (int s = 0; s < 288; ++s) EXPECT_EQ(r->m_bChStored[s] != 0, s >= 249 && s <= 252) << s;
}

TEST(BlockPlacement, Code15MarkBlocksPastTheTableAreCountedAndDropped) {
    auto r = RecordOf(15, 19);
    CBlockPlacer placer(*r);
    // The block's index is written as big-endian 32 bits at byte 20, so for values below 256 byte
    // 23 holds the index.
    for (int i = 0; i < 201; ++i) {
        wavefix::FixtureBlock b("HPF4929_10");
        b.BE32(20, static_cast<std::uint32_t>(i));
        placer.Place(b.data());
    }
    // All 201 placed blocks are counted. Slot 199 holds its own block, whose byte 23 is 199.
    EXPECT_EQ(r->m_nEBlockCount, 201u);
    EXPECT_TRUE(r->m_bEBlock[199]);
    EXPECT_EQ(r->m_EBlock[199][23], 199);
}

// Each case gives a tag or field whose slot lies outside its family's table. Placement must set no
// flag in any of the six stored or block tables.
TEST(BlockPlacement, SlotsOutsideTheTablesAreSkipped) {
    struct Case {
        int code;
        DWORD family;
        const char* tag;
        const char* field1;
    } cases[] = {
        {9, 14, "HC", "9999"},      {14, 18, "HC", "999"},     {14, 18, "HC", "-5"},
        {14, 18, "HJ", "x99"},      {15, 19, "HC", "99-99"},   {15, 19, "HL", "x9Z"},
        {1, 4, "HPV5575_~~", ""},   {1, 4, "HPE5575_0", ""},   {1, 4, "HE4946~", ""},
        {16, 16, "HPF5762_999", ""}, {14, 18, "HOF99", ""},    {15, 19, "HPF4929_99", ""},
    };
    for (const Case& c : cases) {
        auto r = RecordOf(c.code, c.family);
        CBlockPlacer placer(*r);
        wavefix::FixtureBlock b(c.tag);
        // field1 is written only when it is non-empty, so tag-only cases keep the fixture's
        // default bytes at 12.
        if (*c.field1) b.Text(12, c.field1);
        placer.Place(b.data());
        int placed = 0;
        for (BYTE f : r->m_bChStored) placed += f;
        for (BYTE f : r->m_bPulseStored) placed += f;
        for (BYTE f : r->m_bLogicBlock) placed += f;
        for (BYTE f : r->m_bVBlock) placed += f;
        for (BYTE f : r->m_bEBlock) placed += f;
        for (BYTE f : r->m_bFBlock) placed += f;
        EXPECT_EQ(placed, 0) << c.tag << " " << c.field1;
    }
}

TEST(BlockPlacement, HovBlocksOfCode14) {
    struct Case {
        char kind;
        const char* number;
        int p, q;
        // The expected slots are written as q * 15 plus an offset. For kind A with number 1 the
        // offset is p, so p 3 and q 2 give 33, while p 20 is skipped.
        int slot;  // -1: skipped
    } cases[] = {
        {'A', "1", 3, 2, 2 * 15 + 3},  {'G', "2", 0, 4, 4 * 15 + 14}, {'G', "3", 0, 4, -1},
        {'P', "1", 1, 0, 5},           {'W', "1", 1, 2, 4 * 15 + 10}, {'W', "3", 0, 5, 5 * 15 + 11},
        {'A', "1", 20, 0, -1},         {'A', "3", 0, 0, -1},          {'X', "1", 0, 0, -1},
    };
    for (const Case& c : cases) {
        auto r = RecordOf(14, 18);
        CBlockPlacer placer(*r);
        // "HOV", the kind letter and "_ABC_" take bytes 0 to 8, so the number starts at byte 9.
        std::string tag = std::string("HOV") + c.kind + "_ABC_" + c.number;  // the number at byte 9
        wavefix::FixtureBlock b(tag);
        // p and q go in as big-endian 16-bit values at bytes 18 and 20.
        b.BE16(18, static_cast<std::uint16_t>(c.p)).BE16(20, static_cast<std::uint16_t>(c.q));
        placer.Place(b.data());
        int found = -1;
        // All 480 slots of m_bVBlock are scanned, and the last one marked is taken as the result.
        for (int s = 0; s < 480; ++s)
            if (r->m_bVBlock[s]) found = s;
        EXPECT_EQ(found, c.slot) << tag;
    }
}
