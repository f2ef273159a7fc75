#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "fixtures/HeaderBlockBuilder.h"
#include "header/LwbbSections.h"
#include "header/WaveHeadInfo.h"

namespace {

// A short section: 16-byte head, payload from byte 16.
CHeaderBlockBuilder ShortSection(const char* tag, int index, int sub, int length) {
    CHeaderBlockBuilder s(length);
    char padded[9] = "        ";
    std::memcpy(padded, tag, std::strlen(tag));
    s.Text(0, std::string(padded, 8)).Byte(8, index).Byte(9, sub).LE16(12, static_cast<std::uint16_t>(length)).LE16(14, 16);
    return s;
}

// An information chunk: 32-byte head, then the sections in order.
void PutInfoChunk(CWaveHeadInfo& h, const std::vector<CHeaderBlockBuilder>& sections) {
    int total = 32;
    for (const auto& s : sections)
        total += (s.size() + 15) & ~15;
    CHeaderBlockBuilder chunk(total);
    chunk.Text(0, "LWBBWINF").LE32(12, static_cast<std::uint32_t>(total)).LE32(16, 32);
    int pos = 32;
    for (const auto& s : sections) {
        chunk.Bytes(pos, s.bytes());
        pos += (s.size() + 15) & ~15;
    }
    // The walk's limit is the first section's 32-bit word at byte 12: make it cover the chain.
    chunk.CopyTo(h.m_LwbbInfo[0], lm::header::kLwbbInfoSize);
    h.m_nLwbbInfoCount = 1;
}

TEST(WaveHeadInfoSections, WalkFindsPaddedTagsAndReadsScaledValues) {
    auto h = std::make_unique<CWaveHeadInfo>();
    h->m_nDataFormat = 9;
    auto sys = ShortSection("SX__SYS", 0, 0, 128);
    auto ch = ShortSection("SXACAWMN", 1, 2, 300);
    ch.LE32(16 + 49, static_cast<std::uint32_t>(15)).Byte(16 + 53, static_cast<BYTE>(-4)); // 15e-4
    ch.LE32(16 + 54, static_cast<std::uint32_t>(-3)).Byte(16 + 58, 0);
    ch.Byte(10, 1).Byte(11, 1).LE16(16 + 259, 30000);
    ch.LE32(16 + 265, 2000).Byte(16 + 269, 0).LE32(16 + 261, 0x12345678);
    PutInfoChunk(*h, {sys, ch});
    // The first section's limit word (u16 length + u16 payload offset) spans the chain.
    EXPECT_NE(h->FindSectionInFirstBlock("SX__SYS", 0, 0), nullptr);
    EXPECT_EQ(h->FindSectionInFirstBlock("SX__SYS ", 0, 1), nullptr);
    EXPECT_EQ(h->FindSectionInFirstBlock("SXACAWMN", 1, 256), nullptr); // index above 255 never matches
    const int channel = 1 * 16 + 2;
    EXPECT_DOUBLE_EQ(h->GetSectionScaleA(channel), 15e-4);
    EXPECT_DOUBLE_EQ(h->GetSectionScaleB(channel), -3.0);
    EXPECT_EQ(h->GetSectionBaseCode(channel), 30000u);
    EXPECT_DOUBLE_EQ(h->GetSectionCountsPerDiv(channel), 2000.0);
    EXPECT_EQ(h->GetSectionChannelWord(channel), 0x12345678);
    // Absent sections and calculation channels take the fixed values.
    EXPECT_DOUBLE_EQ(h->GetSectionScaleA(0), 1.0);
    EXPECT_DOUBLE_EQ(h->GetSectionScaleB(0), 0.0);
    EXPECT_DOUBLE_EQ(h->GetSectionCountsPerDiv(0), 1600.0);
    EXPECT_DOUBLE_EQ(h->GetSectionCountsPerDiv(300), 3200.0);
    EXPECT_EQ(h->GetSectionBaseCode(300), 32768u);
    // The header's count of copied chunks limits the search.
    h->m_nLwbbInfoCount = 0;
    EXPECT_DOUBLE_EQ(h->GetSectionScaleA(channel), 1.0);
}

TEST(WaveHeadInfoSections, ShortSectionReadsItsRawBlockForCountsPerDiv) {
    auto h = std::make_unique<CWaveHeadInfo>();
    auto ch = ShortSection("SXACAWMN", 0, 3, 200); // shorter than 286 bytes
    PutInfoChunk(*h, {ch});
    CHeaderBlockBuilder::Tagged("HC").FieldInt(41, 2500).PlaceIn(h->m_ChBlock[3], h->m_bChStored[3]);
    EXPECT_DOUBLE_EQ(h->GetSectionCountsPerDiv(3), 2500.0);
    EXPECT_EQ(h->GetSectionChannelWord(3), 0);
    // A payload field beyond the section's length is not read.
    EXPECT_EQ(h->GetSectionBaseCode(3), 32768u);
}

TEST(WaveHeadInfoSections, HostileChainsEndTheWalk) {
    // A zero length after the first section ends the walk even if the wanted one follows.
    std::vector<BYTE> area(256, 0);
    auto first = ShortSection("SXFIRST", 0, 0, 32);
    first.LE16(12, 0); // rounded length 0
    std::memcpy(area.data(), first.data(), 32);
    area[12] = 0;
    area[13] = 0;
    area[14] = 0x00;
    area[15] = 0x01; // limit word 0x01000000: the walk's own limit, cut to the area
    auto target = ShortSection("SXTARGET", 0, 0, 32);
    std::memcpy(area.data() + 32, target.data(), 32);
    EXPECT_EQ(FindLwbbSection(area.data(), area.data() + area.size(), "SXTARGET", 0, 0), nullptr);

    // A length that runs past the area ends the walk, never reading beyond it.
    std::vector<BYTE> tail(64, 0);
    auto big = ShortSection("SXBIG", 0, 0, 48);
    big.LE16(12, 0xFFF0);
    std::memcpy(tail.data(), big.data(), 48);
    EXPECT_EQ(FindLwbbSection(tail.data(), tail.data() + tail.size(), "SXNONE", 0, 0), nullptr);
    EXPECT_EQ(LwbbPayloadField(tail.data(), tail.data() + tail.size(), 100, 4), nullptr);

    // A limit of 0 gives null at once; no area gives null.
    std::vector<BYTE> zero(32, 0);
    zero[0] = 'S';
    EXPECT_EQ(FindLwbbSection(zero.data(), zero.data() + zero.size(), "S", 0, 0), nullptr);
    EXPECT_EQ(FindLwbbSection(nullptr, nullptr, "S", 0, 0), nullptr);
}

TEST(WaveHeadInfoSections, DataBlockChainStopsOnAZeroStep) {
    std::vector<BYTE> area(256, 0);
    auto block = [&](int pos, std::uint16_t id, std::uint32_t step) {
        std::memcpy(area.data() + pos, "LXIIWBLK", 8);
        area[pos + 8] = static_cast<BYTE>(id);
        area[pos + 9] = static_cast<BYTE>(id >> 8);
        std::memcpy(area.data() + pos + 12, &step, 4);
        std::memcpy(area.data() + pos + 32, "SX__BLKP", 8);
    };
    block(0, 5, 64);
    block(64, 7, 64);
    block(128, 5, 0);
    EXPECT_EQ(FindLwbbDataBlock(area.data(), 7, area.data(), area.size(), 0), area.data() + 64);
    EXPECT_EQ(FindLwbbDataBlock(area.data(), 5, area.data(), area.size(), 0), area.data() + 128);
    EXPECT_EQ(FindLwbbDataBlock(area.data(), 9, area.data(), area.size(), 0), nullptr); // zero step at 128
    EXPECT_EQ(FindLwbbDataBlock(area.data(), 9, area.data(), 0, 0), nullptr);
}

TEST(WaveHeadInfoSections, RecordTimesAndTheirRatio) {
    auto h = std::make_unique<CWaveHeadInfo>();
    h->m_nDataFormat = 9;
    auto rec0 = ShortSection("SXIIWFMN", 0, 0, 160);
    rec0.LE16(16 + 2, 5).Byte(16 + 4, 0).Text(16 + 5, "Hour");
    rec0.LE32(16 + 113, 100);
    auto rec1 = ShortSection("SXIIWFMN", 1, 0, 160);
    rec1.LE16(16 + 2, 0).Byte(16 + 4, 0).Text(16 + 5, "sec");
    rec1.LE32(16 + 117, 50);
    PutInfoChunk(*h, {rec0, rec1});
    EXPECT_DOUBLE_EQ(h->GetRecordTimeSeconds(0), 18000.0);
    EXPECT_DOUBLE_EQ(h->GetRecordTimeSeconds(5), 1.0); // absent
    EXPECT_EQ(h->GetSampleCountFromSection(), 0u);     // 50 - 100 would underflow
    h->m_nLwbbChAxis[3] = 1;
    EXPECT_EQ(h->GetRecordTimeRatio(), 1);             // ratio 0 / 18000: neutral 1
}

TEST(WaveHeadInfoSections, ContinuousRoundStartTime) {
    auto h = std::make_unique<CWaveHeadInfo>();
    h->m_nDataFormat = 9;
    h->m_nFunction = 1;
    CHeaderBlockBuilder::Tagged("HW").Field(40, "CONT_ROUND").CopyTo(h->m_HeaderBlock0);
    auto rec0 = ShortSection("SXIIWFMN", 0, 0, 160);
    rec0.Text(16 + 73, "80022912345607");
    PutInfoChunk(*h, {rec0});
    ASSERT_TRUE(h->GetTriggerDateTime());
    EXPECT_EQ(h->m_dtTrigger.year, 2080);
    EXPECT_EQ(h->m_dtTrigger.day, 29);
    EXPECT_EQ(h->m_nTriggerFraction, 700u);
    rec0.Text(16 + 73, "81022912345607"); // 1981 has no 29 February
    PutInfoChunk(*h, {rec0});
    EXPECT_FALSE(h->GetTriggerDateTime());
}

TEST(WaveHeadInfoDataSlots, Code14AndCode15Descriptors) {
    auto q = std::make_unique<CWaveHeadInfo>();
    q->m_nDataFormat = 14;
    CHeaderBlockBuilder::Tagged("HX01").Field(2, "1G 004   07").Field(3, "0A2101").Field(4, "1A2102    12")
        .PlaceIn(q->m_XBlock[0], q->m_bXBlock[0]);
    int kind = -1, unit = -1, channel = -1, extra = -1;
    ASSERT_TRUE(q->GetDataSlot(0, kind, unit, channel, extra));
    EXPECT_EQ(kind, 8);
    EXPECT_EQ(channel, 2);
    EXPECT_EQ(extra, 7);
    EXPECT_FALSE(q->GetDataSlot(1, kind, unit, channel, extra)); // not in use
    ASSERT_TRUE(q->GetDataSlot(2, kind, unit, channel, extra));
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(unit, 1);
    EXPECT_EQ(channel, 2);
    EXPECT_FALSE(q->GetDataSlot(30, kind, unit, channel, extra)); // block 1 absent
    EXPECT_FALSE(q->GetDataSlot(-1, kind, unit, channel, extra));
    EXPECT_FALSE(q->GetDataSlot(100000, kind, unit, channel, extra));

    // Code 15: "HX01" to "HX04" in slots 0 to 3, 40 descriptors each.
    auto f = std::make_unique<CWaveHeadInfo>();
    f->m_nDataFormat = 15;
    CHeaderBlockBuilder::Tagged("HX04").Field(2, "A0101 2").Field(41, "Z0203   123").PlaceIn(f->m_XBlock[3], f->m_bXBlock[3]);
    ASSERT_TRUE(f->GetDataSlotInfo(120, kind, unit, channel, extra));
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(unit, 0);
    EXPECT_EQ(channel, 0);
    ASSERT_TRUE(f->GetDataSlotInfo(159, kind, unit, channel, extra));
    EXPECT_EQ(kind, 4);
    EXPECT_EQ(unit, 1);
    EXPECT_EQ(channel, 2);
    EXPECT_EQ(extra, 123);
    EXPECT_FALSE(f->GetDataSlotInfo(0, kind, unit, channel, extra));   // HX01 absent
    EXPECT_FALSE(f->GetDataSlotInfo(160, kind, unit, channel, extra)); // past the four blocks
}

} // namespace
