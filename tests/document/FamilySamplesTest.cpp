// The block-header families 2, 8, 11 and 13 opened as documents from their fixture files:
// first and last sample, raw and physical, envelope pairs and logic bits, each checked
// against the bytes the fixture wrote where the family's layout puts them. The fixture
// writers fill the sample area with one ramp over 16-bit words, so a value is named by
// its word index from the start of the samples.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>

#include "DocTestSupport.h"
#include "common/NumberFormat.h"
#include "document/LmtrDoc.h"
#include "document/SampleReader.h"
#include "fixtures/BlockFamilyWriters.h"
#include "header/WaveHeadInfo.h"

using doctest::TestHost;
using namespace wavefix;

namespace {
// The fixtures' sample word k (big-endian as stored).
WORD Word(std::int64_t k) { return static_cast<WORD>(PatternValue(Pattern::Ramp, 0, k)); }
// The same word read in the processor's little-endian order.
WORD WordLE(std::int64_t k) { return static_cast<WORD>((Word(k) >> 8) | (Word(k) << 8)); }

std::unique_ptr<CLmtrDoc> Open(const std::string& name, const Bytes& bytes) {
    auto doc = std::make_unique<CLmtrDoc>();
    const std::string path = doctest::WriteTemp(name, bytes);
    doctest::MessageRecorder rec;
    EXPECT_TRUE(doc->OnOpenDocument(path.c_str())) << (rec.texts.empty() ? "" : rec.texts[0]);
    return doc;
}

// The physical value of the families whose raw values are signed.
double PhysicalA(const CWaveHeadInfo& h, int ch, double raw) {
    const double s = h.IsInverted(0, ch) ? -1.0 : 1.0;
    const double k = h.GetScalingGain(0, ch);
    return s * h.GetResolution(0, ch) * k * raw + s * h.GetZeroOffset(0, ch) * k + h.GetScalingOffset(0, ch);
}
double PhysicalB(const CWaveHeadInfo& h, int ch, double raw) {
    const double s = h.IsInverted(0, ch) ? -1.0 : 1.0;
    const double k = h.GetScalingGain(0, ch);
    return s * k * h.GetZeroOffset(0, ch) + h.GetScalingOffset(0, ch) + s * k * h.GetResolution(0, ch) * raw;
}

} // namespace

// Each stored channel's run and the shared logic run lie where the data tables put them:
// whole blocks in channel order, the logic run last. The second file needs two blocks a
// run and has channel 8 in the second analog table ("HBP").
TEST(FamilySamples, Code2ReadsEachChannelsRun) {
    TestHost host;
    host.autoSave = false;
    Code2Options small;
    small.scaling = {{2, 1, 2.0, 0.5}};
    Code2Options wide = small;
    wide.usedAnalog = "101000001";
    wide.dataCount = 300;
    for (const Code2Options& o : {small, wide}) {
        SCOPED_TRACE(o.usedAnalog);
        auto doc = Open("c2.MEM", WriteCode2File(o));
        const CWaveHeadInfo& h = doc->GetHead();
        ASSERT_EQ(h.m_nDataFormat, 2);
        const std::int64_t n = o.dataCount, run = 256 * static_cast<std::int64_t>(Code2RunBlocks(o));
        ASSERT_EQ(doc->GetReader(0).GetSampleCount(), n);
        std::vector<int> stored;
        for (int ch = 0; ch < static_cast<int>(o.usedAnalog.size()); ++ch)
            if (o.usedAnalog[static_cast<std::size_t>(ch)] == '1')
                stored.push_back(ch);
        for (std::int64_t i : {std::int64_t{0}, n - 1}) {
            SCOPED_TRACE(i);
            for (std::size_t r = 0; r < stored.size(); ++r)
                EXPECT_EQ(doc->GetAnalogRaw(0, stored[r], i, 0, 0, false, true), Word(static_cast<std::int64_t>(r) * run + i));
            EXPECT_EQ(doc->GetAnalogRaw(0, 1, i, 0, 0, false, true), 0); // not stored
            const double raw = static_cast<std::int16_t>(Word(run + i));
            EXPECT_DOUBLE_EQ(doc->GetValue(0, 2, i, 0, 0), PhysicalA(h, 2, raw));
            // Logic channel 0 is the top nibble of its run's word.
            const std::int64_t logic = static_cast<std::int64_t>(stored.size()) * run + i;
            for (int b = 0; b < 4; ++b)
                EXPECT_EQ(doc->GetLogicBit(0, 0, b, i, 0, 0), (Word(logic) >> (15 - b)) & 1);
        }
        EXPECT_EQ(h.GetScalingGain(0, 2), 2.0);
        EXPECT_NE(doc->GetValue(0, 2, 3, 0, 0), doc->GetValue(0, 2, 4, 0, 0));
    }
}

TEST(FamilySamples, Code8SubtractsTheRawBaseAndShufflesLogicBits) {
    TestHost host;
    host.autoSave = false;
    Code8Options o; // channels 0, 1 and 3 stored, one logic unit
    o.scaling = {{1, 1, 2.0, 0.5}};
    auto doc = Open("c8.MEM", WriteCode8File(o));
    const CWaveHeadInfo& h = doc->GetHead();
    ASSERT_EQ(h.m_nDataFormat, 8);
    const std::int64_t n = o.dataCount;
    ASSERT_EQ(doc->GetReader(0).GetSampleCount(), n);
    // Runs of n words in channel order; the logic run of channels 0 to 3 follows the run
    // of channels 4 to 7.
    static const int kShift[16] = {12, 13, 14, 15, 8, 9, 10, 11, 4, 5, 6, 7, 0, 1, 2, 3};
    for (std::int64_t i : {std::int64_t{0}, n - 1}) {
        SCOPED_TRACE(i);
        const int run[4] = {0, 1, -1, 2};
        for (int ch : {0, 1, 3}) {
            const WORD base = static_cast<WORD>(h.m_AnalogExtra[ch].m_nChannelU16);
            ASSERT_EQ(base, 2048);
            const WORD raw = static_cast<WORD>(Word(run[ch] * n + i) - base);
            EXPECT_EQ(doc->GetAnalogRaw(0, ch, i, 0, 0, false, true), raw);
            EXPECT_DOUBLE_EQ(doc->GetValue(0, ch, i, 0, 0), PhysicalA(h, ch, static_cast<std::int16_t>(raw)));
        }
        EXPECT_EQ(doc->GetAnalogRaw(0, 2, i, 0, 0, false, true), 0);
        for (int l = 0; l < 4; ++l)
            for (int b = 0; b < 4; ++b)
                EXPECT_EQ(doc->GetLogicBit(0, l, b, i, 0, 0), (Word(4 * n + i) >> kShift[4 * l + b]) & 1);
    }
    EXPECT_DOUBLE_EQ(h.GetScalingGain(0, 1), 2.0);
}

TEST(FamilySamples, Code11FramesLogicWordsAndCalculationFloats) {
    TestHost host;
    host.autoSave = false;
    Code11Options o; // channels 0 and 1, logic unit 0, calculation channel 256
    auto doc = Open("c11.MEM", WriteCode11File(o));
    const CWaveHeadInfo& h = doc->GetHead();
    ASSERT_EQ(h.m_nDataFormat, 11);
    const std::int64_t n = o.dataCount;
    ASSERT_EQ(doc->GetReader(0).GetSampleCount(), n);
    ASSERT_EQ(doc->GetReader(0).GetRecordSize(0), 6u);
    for (std::int64_t i : {std::int64_t{0}, n - 1}) {
        SCOPED_TRACE(i);
        for (int ch : {0, 1})
            EXPECT_EQ(doc->GetAnalogRaw(0, ch, i, 0, 0, true, true), Word(3 * i + ch));
        // Value per count and zero offset of the unit row's fourth block; the raw word is
        // unsigned.
        EXPECT_NEAR(doc->GetValue(0, 0, i, 0, 0), 0.00125 * Word(3 * i) - 20.48, 1e-9);
        EXPECT_NEAR(doc->GetValue(0, 1, i, 0, 0), 0.0025 * Word(3 * i + 1) + 1.5, 1e-9);
        // The logic word is read in the processor's order, bits by the header's positions.
        for (int b = 0; b < 4; ++b)
            EXPECT_EQ(doc->GetLogicBit(0, 0, b, i, 0, 0), (WordLE(3 * i + 2) >> h.GetLogicBitPos(0, 0, b)) & 1);
        // Calculation channel 256: a single per sample behind all main frames.
        const std::int64_t w = (6 * n + 4 * i) / 2;
        const float f = std::bit_cast<float>((static_cast<std::uint32_t>(Word(w)) << 16) | Word(w + 1));
        EXPECT_EQ(doc->GetFloatRaw(0, 256, i, 0, 0), static_cast<double>(f));
        EXPECT_DOUBLE_EQ(doc->GetValue(0, 256, i, 0, 0), RoundToDigits(f, 6));
    }
    EXPECT_EQ(CSampleReader::StorageKind(h, 256), CSampleReader::kindFloat);
    EXPECT_EQ(CSampleReader::StorageKind(h, 0), CSampleReader::kind16);
}

TEST(FamilySamples, Code13SingleFramesAndEnvelopeFramePairs) {
    TestHost host;
    host.autoSave = false;
    {
        Code13Options o; // channels 0 and 1 and one logic word per frame
        auto doc = Open("c13.MEM", WriteCode13File(o));
        const CWaveHeadInfo& h = doc->GetHead();
        ASSERT_EQ(h.m_nDataFormat, 13);
        const std::int64_t n = o.dataCount;
        ASSERT_EQ(doc->GetReader(0).GetSampleCount(), n);
        for (std::int64_t i : {std::int64_t{0}, n - 1}) {
            SCOPED_TRACE(i);
            for (int ch : {0, 1}) {
                EXPECT_EQ(doc->GetAnalogRaw(0, ch, i, 0, 0, true, true), Word(3 * i + ch));
                EXPECT_DOUBLE_EQ(doc->GetValue(0, ch, i, 0, 0), PhysicalB(h, ch, Word(3 * i + ch)));
            }
            for (int b = 0; b < 4; ++b)
                EXPECT_EQ(doc->GetLogicBit(0, 0, b, i, 0, 0), (WordLE(3 * i + 2) >> h.GetLogicBitPos(0, 0, b)) & 1);
        }
    }
    // An envelope sample is two frames: the lower values, then the upper ones.
    Code13Options o;
    o.mode = "REC";
    auto doc = Open("c13rec.MEM", WriteCode13File(o));
    CWaveHeadInfo& h = doc->GetHead();
    ASSERT_TRUE(doc->HasPairedSamples());
    const std::int64_t n = doc->GetReader(0).GetSampleCount();
    ASSERT_EQ(n, o.dataCount);
    EXPECT_EQ(doc->GetReader(0).GetRecordSize(0), 12u);
    const std::int64_t i = n - 1;
    EXPECT_EQ(doc->GetAnalogRaw(0, 1, i, 0, 0, true, true), Word(6 * i + 1));
    EXPECT_EQ(doc->GetAnalogRaw(0, 1, i, 1, 0, true, true), Word(6 * i + 4));
    for (int b = 0; b < 4; ++b)
        EXPECT_EQ(doc->GetLogicBit(0, 0, b, i, 1, 0), (WordLE(6 * i + 5) >> h.GetLogicBitPos(0, 0, b)) & 1);
    EXPECT_DOUBLE_EQ(doc->GetChannelValue(1, i, 2),
                     (PhysicalB(h, 1, Word(6 * i + 1)) + PhysicalB(h, 1, Word(6 * i + 4))) / 2);
    // An inverted channel gives its stored second value as its first.
    h.m_AnalogCh[1].m_bInverted = 1;
    CSampleReader r;
    r.Attach(h, doc->GetMapView(0), doc->GetMappedSize(), h.GetHeaderSize());
    r.SetSampleCount(n);
    EXPECT_EQ(r.AnalogRaw(1, i, 0, true, true), Word(6 * i + 4));
    EXPECT_EQ(r.AnalogRaw(1, i, 1, true, true), Word(6 * i + 1));
    EXPECT_EQ(r.AnalogRaw(1, i, 0, true, false), Word(6 * i + 1));
}

// The conversions of a value to physical units on a loaded code-11 record whose channel
// fields a test sets.
TEST(FamilySamples, RawToPhysicalCountingInputsAndScaleValue) {
    TestHost host;
    host.autoSave = false;
    auto doc = Open("c11phys.MEM", WriteCode11File(Code11Options{}));
    CWaveHeadInfo& h = doc->GetHead();
    AnalogChannelRecord& c = h.m_AnalogCh[0];
    c.m_dResolution = 0.5;
    c.m_dZeroOffset = 0.2;
    c.m_nScalingMode = 1;
    c.m_dScalingGain = 2.0;
    c.m_dScalingOffset = 1.0;
    h.m_bTwoPointScaling = 0;
    // Ordinary channel: s k z / d + o + s k r raw / d.
    EXPECT_DOUBLE_EQ(doc->RawToPhysical(0, 0, 7, 0, false, false, false), 2 * 0.2 + 1 + 2 * 0.5 * 7);
    EXPECT_DOUBLE_EQ(doc->RawToPhysical(0, 0, 7, 0, true, false, false), 1 + 2 * 0.5 * 7);
    // Counting input (mode fields 4 and 3): whole counts of (r raw + z) / d + 0.9.
    c.m_nInputType = 4;
    c.m_nInputSel = 3;
    EXPECT_DOUBLE_EQ(doc->RawToPhysical(0, 0, 7, 0, false, false, false), 2 * 4 + 1);  // 3.7 + 0.9
    EXPECT_DOUBLE_EQ(doc->RawToPhysical(0, 0, 6, 0, false, false, false), 2 * 4 + 1);  // 3.2 + 0.9
    EXPECT_DOUBLE_EQ(doc->RawToPhysical(0, 0, 5, 0, false, false, false), 2 * 3 + 1);  // 2.7 + 0.9
    c.m_bInverted = 1;
    EXPECT_DOUBLE_EQ(doc->RawToPhysical(0, 0, 7, 0, false, false, false), -2 * 4 + 1);
    EXPECT_DOUBLE_EQ(doc->RawToPhysical(0, 0, 7, 0, false, false, true), 2 * 4 + 1);
    c.m_nInputType = c.m_nInputSel = 0;
    c.m_bInverted = 0;
    // A scale position in divisions: counts per division times the position, plus the
    // count of zero, then the channel's scaling without polarity.
    c.m_dCountsPerDiv = 1600.0;
    c.m_nBaseCode = 32768;
    const double y = 1600.0 * 1.5 + 32768;
    EXPECT_DOUBLE_EQ(doc->ScaleValue(0, 0, 1.5, 0), 2 * 0.2 + 1 + 2 * 0.5 * y);
    c.m_nChType = 2; // a calculation channel has no zero
    EXPECT_DOUBLE_EQ(doc->ScaleValue(0, 0, 1.5, 0), 1 + 2 * 0.5 * 1600.0 * 1.5);
}
