#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "DocTestSupport.h"
#include "common/ByteOrder.h"
#include "document/LmtrDoc.h"
#include "document/SampleReader.h"
#include "header/WaveHeadInfo.h"
#include "header/WaveHeadLoadRecords.h"

using doctest::TestHost;
using namespace wavefix;

namespace {
WORD U(std::int16_t v) { return static_cast<WORD>(v); }

std::unique_ptr<CLmtrDoc> Open(const std::string& name, const Bytes& bytes) {
    auto doc = std::make_unique<CLmtrDoc>();
    const std::string path = doctest::WriteTemp(name, bytes);
    EXPECT_TRUE(doc->OnOpenDocument(path.c_str()));
    return doc;
}
} // namespace

TEST(SampleReaders, Code1SingleValuesAndLogicNibbles) {
    TestHost host;
    host.autoSave = false;
    Code1Options o;
    o.usedLogic = "1100";
    auto doc = Open("c1.MEM", WriteCode1File(o));
    const std::int64_t n = o.dataCount;
    ASSERT_EQ(doc->GetReader(0).GetSampleCount(), n);
    for (std::int64_t i : {std::int64_t{0}, std::int64_t{1}, n - 1}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(doc->GetAnalogRaw(0, 0, i, 0, 0, false, true), U(PatternValue(Pattern::Ramp, 0, i)));
        EXPECT_EQ(doc->GetAnalogRaw(0, 2, i, 0, 0, false, true), U(PatternValue(Pattern::Ramp, 2, i)));
        EXPECT_EQ(doc->GetAnalogRaw(0, 1, i, 0, 0, false, true), 0); // not stored
        for (int l = 0; l < 2; ++l)
            for (int b = 0; b < 4; ++b)
                EXPECT_EQ(doc->GetLogicBit(0, l, b, i, 0, 0), (LogicNibble(l, i) >> (3 - b)) & 1);
        EXPECT_EQ(doc->GetLogicChannelBit(4 + 2, i, 0), (LogicNibble(1, i) >> 1) & 1);
        // Physical: resolution and zero of the channel's record.
        const CWaveHeadInfo& h = doc->GetHead();
        const double raw = PatternValue(Pattern::Ramp, 0, i);
        const double expect = h.GetResolution(0, 0) * h.GetScalingGain(0, 0) * raw +
                              h.GetZeroOffset(0, 0) * h.GetScalingGain(0, 0) + h.GetScalingOffset(0, 0);
        EXPECT_DOUBLE_EQ(doc->GetValue(0, 0, i, 0, 0), expect);
        EXPECT_DOUBLE_EQ(doc->GetChannelValue(0, i, 2), expect); // no pairs: mode 2 is word 0
    }
    EXPECT_FALSE(doc->HasPairedSamples());
}

TEST(SampleReaders, Code1PairsSwapForInvertedChannels) {
    TestHost host;
    host.autoSave = false;
    Code1Options o;
    o.function = "REC";
    o.usedLogic = "1100";
    auto doc = Open("c1rec.MEM", WriteCode1File(o));
    ASSERT_TRUE(doc->HasPairedSamples());
    const std::int64_t i = o.dataCount - 1;
    const WORD upper = U(PatternValue(Pattern::Ramp, 2, i));
    const WORD lower = U(static_cast<std::int16_t>(PatternValue(Pattern::Ramp, 2, i) - 100));
    EXPECT_EQ(doc->GetAnalogRaw(0, 2, i, 0, 0, false, true), upper);
    EXPECT_EQ(doc->GetAnalogRaw(0, 2, i, 1, 0, false, true), lower);
    // Logic bytes of an envelope: word 0 the high nibble, word 1 the low nibble.
    for (int b = 0; b < 4; ++b) {
        EXPECT_EQ(doc->GetLogicBit(0, 1, b, i, 0, 0), 0);
        EXPECT_EQ(doc->GetLogicBit(0, 1, b, i, 1, 0), (LogicNibble(1, i) >> (3 - b)) & 1);
    }
    doc->GetHead().m_AnalogCh[2].m_bInverted = 1;
    doc->GetHead().m_nDataFormat = doc->GetHead().m_nDataFormat; // header unchanged otherwise
    // The reader copies the layout at open: reopen the slot's reader through a new open.
    CWaveHeadInfo& h = doc->GetHead();
    CSampleReader r;
    r.Attach(h, doc->GetMapView(0), doc->GetMappedSize(), h.GetHeaderSize());
    EXPECT_EQ(r.AnalogRaw(2, i, 0, false, true), lower);
    EXPECT_EQ(r.AnalogRaw(2, i, 1, false, true), upper);
    EXPECT_EQ(r.AnalogRaw(2, i, 0, false, false), upper);
    const double mean = (doc->GetValue(0, 2, i, 0, 0) + doc->GetValue(0, 2, i, 1, 0)) / 2;
    EXPECT_DOUBLE_EQ(doc->GetChannelValue(2, i, 2), mean);
}

TEST(SampleReaders, RealTimeKeepsTwelveBitsAndSubtractsTheZero) {
    TestHost host;
    host.autoSave = false;
    Code1Options o;
    o.realMem = true;
    auto doc = Open("rt.MEM", WriteCode1File(o));
    const CWaveHeadInfo& h = doc->GetHead();
    for (std::int64_t i : {std::int64_t{0}, std::int64_t{o.dataCount - 1}}) {
        // Channels 0 and 2 are the record's words 0 and 1.
        const WORD z0 = static_cast<WORD>(h.m_AnalogExtra[0].m_nChannelU16);
        EXPECT_EQ(doc->GetAnalogRaw(0, 0, i, 0, 0, false, true),
                  static_cast<WORD>((U(PatternValue(Pattern::Ramp, 0, i)) & 0x0FFF) - z0));
        const WORD z2 = static_cast<WORD>(h.m_AnalogExtra[2].m_nChannelU16);
        EXPECT_EQ(doc->GetAnalogRaw(0, 2, i, 0, 0, false, true),
                  static_cast<WORD>((U(PatternValue(Pattern::Ramp, 1, i)) & 0x0FFF) - z2));
        // Logic channel 0 reads the bits of word 0 from the top.
        for (int b = 0; b < 4; ++b)
            EXPECT_EQ(doc->GetLogicBit(0, 0, b, i, 0, 0), (U(PatternValue(Pattern::Ramp, 0, i)) >> (15 - b)) & 1);
    }
}

TEST(SampleReaders, Code9SamplesAreLittleEndian) {
    TestHost host;
    host.autoSave = false;
    Code9Options o;
    o.usedAnalog = "1010";
    // Two logic words: channels 0, 1 and 3 of the first group, channel 7 of the second.
    o.usedLogic = "11010001";
    o.dataCount = 200;
    auto doc = Open("c9.MEM", WriteCode9File(o));
    ASSERT_EQ(doc->GetHead().m_nDataFormat, 9);
    ASSERT_EQ(doc->GetReader(0).GetRecordSize(0), 8u);
    for (int l : {0, 1, 3, 7})
        for (std::int64_t i = 0; i < o.dataCount; ++i)
            for (int b = 0; b < 4; ++b)
                ASSERT_EQ(doc->GetLogicBit(0, l, b, i, 0, 0), BlockLogicBit(l, b, i))
                    << "logic " << l << " bit " << b << " sample " << i;
    EXPECT_FALSE(doc->GetReader(0).LogicSpot(2, 0).stored);
    for (std::int64_t i : {std::int64_t{0}, std::int64_t{o.dataCount - 1}}) {
        EXPECT_EQ(doc->GetAnalogRaw(0, 0, i, 0, 0, true, true), U(PatternValue(Pattern::Sine, 0, i)));
        EXPECT_EQ(doc->GetAnalogRaw(0, 16, i, 0, 0, true, true), U(PatternValue(Pattern::Sine, 16, i)));
        const WORD zero = doc->GetHead().m_AnalogCh[16].m_nLwbbBaseCode;
        EXPECT_EQ(doc->GetAnalogRaw(0, 16, i, 0, 0, false, true),
                  static_cast<WORD>(U(PatternValue(Pattern::Sine, 16, i)) - zero));
        const CWaveHeadInfo& h = doc->GetHead();
        const double raw = U(PatternValue(Pattern::Sine, 0, i));
        const double s = h.IsInverted(0, 0) ? -1.0 : 1.0;
        EXPECT_DOUBLE_EQ(doc->GetValue(0, 0, i, 0, 0),
                         s * h.GetScalingGain(0, 0) * h.GetZeroOffset(0, 0) + h.GetScalingOffset(0, 0) +
                             s * h.GetScalingGain(0, 0) * h.GetResolution(0, 0) * raw);
    }
}

// Group 0 described but empty, every stored channel in group 2: the file holds the samples
// of group 2's records, read where that group's records lie.
TEST(SampleReaders, Code9WithAnEmptyFirstGroupHoldsTheSamplesOfItsOtherGroup) {
    TestHost host;
    host.autoSave = false;
    Code9Options o;
    o.usedAnalog = "1010";
    o.usedLogic = "1";
    o.dataCount = 120;
    o.dataGroup = 2;
    const Bytes bytes = WriteCode9File(o);
    auto doc = Open("c9g2.MEM", bytes);
    const CSampleReader& r = doc->GetReader(0);
    ASSERT_EQ(r.GetRecordSize(0), 0u);
    ASSERT_EQ(r.GetRecordSize(2), 6u); // channels 0 and 16, one logic word
    EXPECT_EQ(r.SamplesThatFit(), o.dataCount);
    EXPECT_EQ(doc->GetHead().m_nSampleCount, o.dataCount);
    for (std::int64_t i : {std::int64_t{0}, std::int64_t{1}, std::int64_t{o.dataCount - 1}}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(doc->GetAnalogRaw(0, 0, i, 0, 0, true, true),
                  U(PatternValue(Pattern::Sine, 0, i)));
        EXPECT_EQ(doc->GetAnalogRaw(0, 16, i, 0, 0, true, true),
                  U(PatternValue(Pattern::Sine, 16, i)));
        for (int b = 0; b < 4; ++b)
            EXPECT_EQ(doc->GetLogicBit(0, 0, b, i, 0, 0), BlockLogicBit(0, b, i));
    }
    // The last record cut short by a byte: one sample fewer.
    ASSERT_EQ((bytes.size() - doc->GetHead().GetHeaderSize() - 64) % 6, 0u);
    const Bytes cut(bytes.begin(), bytes.end() - 1);
    auto shorter = Open("c9g2cut.MEM", cut);
    EXPECT_EQ(shorter->GetHead().m_nSampleCount, o.dataCount - 1);
}

TEST(SampleReaders, Code14And15SlotRecords) {
    TestHost host;
    host.autoSave = false;
    auto d14 = Open("c14.MEM", WriteCode14File(Code14Options{}));
    ASSERT_EQ(d14->GetReader(0).GetRecordSize(0), 4u);
    auto d15 = Open("c15.MEM", WriteCode15File(Code15Options{}));
    ASSERT_EQ(d15->GetReader(0).GetRecordSize(0), 4u);
    for (std::int64_t i : {std::int64_t{0}, std::int64_t{49}}) {
        EXPECT_EQ(d14->GetAnalogRaw(0, 0, i, 0, 0, true, true), U(PatternValue(Pattern::Ramp, 0, i)));
        EXPECT_EQ(d14->GetAnalogRaw(0, 1, i, 0, 0, true, true), U(PatternValue(Pattern::Ramp, 1, i)));
        EXPECT_EQ(d15->GetAnalogRaw(0, 0, i, 0, 0, true, true), U(PatternValue(Pattern::Sine, 0, i)));
        EXPECT_EQ(d15->GetAnalogRaw(0, 8, i, 0, 0, true, true), U(PatternValue(Pattern::Sine, 8, i)));
    }
    EXPECT_EQ(d14->GetPulseRaw(0, 0, 0, 0, 0), 0); // no pulse slot in the record
}

// Families whose parsers arrive later: a header record filled by hand over a buffer.
namespace {
struct Synthetic {
    std::unique_ptr<CWaveHeadInfo> head = std::make_unique<CWaveHeadInfo>();
    Bytes data;
    CSampleReader reader;
    void Attach() { reader.Attach(*head, data.data(), data.size(), 0); }
};
void PutBE(Bytes& b, size_t at, std::uint16_t v) {
    b[at] = static_cast<BYTE>(v >> 8);
    b[at + 1] = static_cast<BYTE>(v);
}
} // namespace

TEST(SampleReaders, RealTimePairsAreReadWhole) {
    // Only a single value of a real-time file is cut to 12 bits; a pair keeps its words and
    // its zero.
    Synthetic s;
    CWaveHeadInfo& h = *s.head;
    h.m_nDataFormat = 1;
    h.m_bRealMem = 1;
    h.m_bEnvelope = 1;
    h.m_nSampleCount = 2;
    h.m_nSampleRecordSize = 8;
    h.m_nDataPos[1][0] = h.m_nDataPos[1][1] = 1; // the second pair of the record
    h.m_AnalogExtra[1].m_nChannelU16 = 5;
    s.data.assign(16, 0);
    PutBE(s.data, 12, 0xF123);
    PutBE(s.data, 14, 0x0456);
    s.Attach();
    EXPECT_EQ(s.reader.AnalogRaw(1, 1, 0, false, true), 0xF123);
    EXPECT_EQ(s.reader.AnalogRaw(1, 1, 1, false, true), 0x0456);
}

TEST(SampleReaders, ChannelMajorCodes2And8) {
    for (int code : {2, 8}) {
        SCOPED_TRACE(code);
        Synthetic s;
        CWaveHeadInfo& h = *s.head;
        h.m_nDataFormat = code;
        h.m_nSampleCount = 4;
        h.m_nDataPos28[3] = 8;        // channel 3's run starts at word 8
        h.m_nDataPosLogic28[1] = 16;  // logic channel 1's run at word 16
        h.m_AnalogExtra[3].m_nChannelU16 = 5; // the raw base
        h.m_AnalogCh[3].m_bStored = 1;
        h.m_LogicCh[1].m_bStored = 1;
        s.data.assign(48, 0);
        for (int i = 0; i < 4; ++i) {
            PutBE(s.data, 2 * (8 + i), static_cast<std::uint16_t>(1000 + i));
            PutBE(s.data, 2 * (16 + i), static_cast<std::uint16_t>(0x8421 << (i & 1)));
        }
        s.Attach();
        const WORD z = code == 8 ? 5 : 0;
        EXPECT_EQ(s.reader.AnalogRaw(3, 0, 0, false, true), 1000 - z);
        EXPECT_EQ(s.reader.AnalogRaw(3, 3, 0, false, true), 1003 - z);
        EXPECT_EQ(s.reader.AnalogRaw(3, 100, 0, false, true), 0); // outside the mapping
        // Logic channel 1: code 2 takes bit 15 - 4 - b, code 8 its shift table.
        for (int b = 0; b < 4; ++b) {
            const int shift = h.GetLogicBitPos(0, 1, b) & 15;
            EXPECT_EQ(s.reader.LogicBit(1, b, 0, 0), (0x8421 >> shift) & 1);
            // Word 1 of single values is the next word of the run.
            EXPECT_EQ(s.reader.LogicBit(1, b, 0, 1), ((0x8421 << 1) >> shift) & 1);
        }
        EXPECT_EQ(s.reader.SamplesThatFit(), 8); // the logic run starts at word 16 of 24
    }
}

TEST(SampleReaders, Code11ThirtyTwoBitValuesSpanARecordPair) {
    Synthetic s;
    CWaveHeadInfo& h = *s.head;
    h.m_nDataFormat = 11;
    h.m_nSampleCount = 4;
    h.m_nSampleRecordSize = 6; // frame bytes
    h.m_nDataPos[0][0] = h.m_nDataPos[0][1] = 0;
    h.m_nDataPos[1][0] = h.m_nDataPos[1][1] = 2;
    h.m_nChDataCode[1] = 3; // a 32-bit value over a record pair
    h.m_AnalogExtra[0].m_nChannelU16 = 100;
    s.data.assign(24, 0);
    for (int i = 0; i < 4; ++i) PutBE(s.data, 6 * i, static_cast<std::uint16_t>(500 + i));
    PutBE(s.data, 2, 0x1234);
    PutBE(s.data, 8, 0x5678);
    PutBE(s.data, 14, 0x9ABC);
    PutBE(s.data, 20, 0xDEF0);
    s.Attach();
    EXPECT_EQ(s.reader.AnalogRaw(0, 2, 0, false, true), 402);
    EXPECT_EQ(s.reader.AnalogRaw(0, 2, 0, true, true), 502);
    EXPECT_EQ(s.reader.Raw32(1, 0, 0), 0x12345678u);
    EXPECT_EQ(s.reader.Raw32(1, 1, 0), 0x12345678u);
    EXPECT_EQ(s.reader.Raw32(1, 2, 0), 0x9ABCDEF0u);
    EXPECT_EQ(s.reader.Raw32(1, 3, 0), 0x9ABCDEF0u);
    EXPECT_EQ(s.reader.Raw32(1, 4, 0), 0u); // the pair lies outside
}

TEST(SampleReaders, Code14FloatsBitFieldsAndPulses) {
    Synthetic s;
    CWaveHeadInfo& h = *s.head;
    h.m_nDataFormat = 14;
    h.m_nSampleCount = 2;
    // Slots: word 0 a float (kind 6), word 2 a packed GPS value (kind 8), word 4 a pulse.
    h.m_nSampleRecordSize = 12;
    h.m_nDataPos[264][0] = h.m_nDataPos[264][1] = 0;
    h.m_AnalogExtra[264].m_nStreamKind = 4;
    h.m_nDataPos[246][0] = h.m_nDataPos[246][1] = 4;
    h.m_AnalogExtra[246].m_nStreamKind = 6;
    h.m_AnalogCh[246].m_nGpsMask = 0x00FF0000;
    h.m_AnalogCh[246].m_nGpsShift = 16;
    h.m_nDataPos[kDataPosPulseBase + 1][0] = 8;
    h.m_PulseCh[1].m_bStored = 1;
    h.m_nDataPos[kDataPosLogicBase + 2][0] = 10;
    s.data.assign(24, 0);
    PutBEFloat(s.data.data(), 1.5f);
    PutBE32(s.data.data() + 4, 0x12AB3456);
    PutBE(s.data, 8, 777);
    s.data[10] = 0x01; // logic word read in the processor's order
    s.data[11] = 0x80;
    PutBEFloat(s.data.data() + 12, -2.25f);
    s.Attach();
    EXPECT_EQ(s.reader.GetRecordSize(0), 12u);
    EXPECT_EQ(s.reader.FloatRaw(264, 0, 0), 1.5);
    EXPECT_EQ(s.reader.FloatRaw(264, 1, 0), -2.25);
    EXPECT_EQ(s.reader.FloatRaw(264, 2, 0), 0.0);
    EXPECT_EQ(s.reader.Raw32(246, 0, 0), 0xABu);
    EXPECT_EQ(s.reader.PulseRaw(1, 0), 777);
    EXPECT_EQ(s.reader.PulseRaw(0, 0), 0); // pulse 0 is not stored
    for (int b = 0; b < 4; ++b)
        EXPECT_EQ(s.reader.LogicBit(2, b, 0, 0), ((0x8001 >> (h.GetLogicBitPos(0, 2, b) & 15)) & 1)) << b;
}

TEST(SampleReaders, NoMappingAndEmptyRecordsAnswerZero) {
    CLmtrDoc doc;
    EXPECT_EQ(doc.GetAnalogRaw(0, 0, 0, 0, 0, false, true), 0);
    EXPECT_EQ(doc.GetValue(0, 0, 0, 0, 0), 0.0);
    EXPECT_EQ(doc.GetLogicBit(0, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(doc.GetDataBase(0), nullptr);
    EXPECT_EQ(doc.GetAnalogRaw(0, 0, 0, 0, 7, false, true), 0); // a slot that does not exist
    EXPECT_EQ(doc.GetAnalogRaw(0, -1, 0, 0, 0, false, true), 0);
    EXPECT_TRUE(doc.UnmappingWaveFile(0));
}

// The samples of a code-9 file are the fewest that fit over the groups its stored channels
// use, a slower group's rows counting from its start sample by its ratio; 0 only when no
// group they use has a record of any bytes.
TEST(SampleReaders, Code9SamplesThatFitOverTheGroupsInUse) {
    struct Case {
        const char* name;
        std::uint32_t record[4];
        std::int64_t base[4]; // data position of each group, 0 = none
        int groupOfCh[2];     // channels 0 and 1 (-1 not stored)
        std::int64_t start, ratio;
        std::int64_t expect;
    };
    // 1000 bytes of data behind the first group's position (1000).
    const Case cases[] = {
        {"group 0 only", {10, 0, 0, 0}, {1000, 0, 0, 0}, {0, -1}, 0, 1, 100},
        {"group 2 behind an empty group 0", {0, 0, 8, 0}, {1000, 0, 1200, 0}, {2, 2}, 0, 1, 100},
        {"fewest of groups 0 and 2", {4, 0, 8, 0}, {1000, 0, 1200, 0}, {0, 2}, 0, 1, 100},
        {"fewest of groups 0 and 2, group 0 shorter",
         {20, 0, 2, 0},
         {1000, 0, 1200, 0},
         {0, 2},
         0,
         1,
         50},
        {"slower group from its start by its ratio",
         {0, 40, 0, 0},
         {1000, 1200, 0, 0},
         {1, -1},
         30,
         4,
         30 + 20 * 4},
        {"group with records but no stored channel",
         {0, 0, 8, 0},
         {1000, 0, 1200, 0},
         {-1, -1},
         0,
         1,
         0},
        {"stored channels in groups of no bytes",
         {0, 0, 0, 0},
         {1000, 0, 1200, 0},
         {0, 2},
         0,
         1,
         0},
        {"group beyond the data", {0, 0, 8, 0}, {1000, 0, 5000, 0}, {2, -1}, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Synthetic s;
        CWaveHeadInfo& h = *s.head;
        h.m_nDataFormat = 9;
        h.m_nSampleCount = 1000000;
        h.m_nSectionSampleCount = static_cast<DWORD>(c.start);
        h.m_nRecordTimeRatio = static_cast<DWORD>(c.ratio);
        for (int g = 0; g < 4; ++g) {
            h.m_nLwbbAxisValueA[g] = c.record[g];
            h.m_nLwbbAxisDataPos[g] = c.base[g];
        }
        for (auto& pos : h.m_nDataPos)
            pos[0] = pos[1] = -1;
        for (int ch = 0; ch < 2; ++ch) {
            if (c.groupOfCh[ch] < 0)
                continue;
            h.m_nLwbbChAxis[ch] = static_cast<DWORD>(c.groupOfCh[ch]);
            const std::int64_t at = c.base[c.groupOfCh[ch]] - c.base[0];
            h.m_nDataPos[ch][0] = h.m_nDataPos[ch][1] = at;
        }
        s.data.assign(2000, 0);
        s.reader.Attach(h, s.data.data(), s.data.size(), 1000);
        EXPECT_EQ(s.reader.SamplesThatFit(), c.expect);
    }
}
