// The resolved channel reader answers exactly what the document's per-sample accessors
// answer, for every family the fixtures write.
#include "analysis/ChannelReader.h"

#include <cstring>
#include <functional>

#include <gtest/gtest.h>

#include "AnalysisTestSupport.h"
#include "fixtures/BlockFamilyWriters.h"
#include "header/WaveHeadInfo.h"

namespace {

// Compares bit patterns rather than using ==, so two NaNs match and -0 does not match +0.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void ExpectMatchesDocument(const CLmtrDoc& doc, const std::string& label) {
    const CWaveHeadInfo& h = doc.GetHead(0);
    const CSampleReader& r = doc.GetReader(0);
    const std::int64_t n = r.GetSampleCount();
    ASSERT_GT(n, 0) << label;
    // In an unpaired document both reader sides are checked against document side 0, so side 1
    // must echo side 0.
    const bool paired = doc.HasPairedSamples();
    int analogChecked = 0;
    // Sized once to the whole count; each Values or Raws call fills n entries from index 0.
    std::vector<double> vals(static_cast<std::size_t>(n)), raws(static_cast<std::size_t>(n));
    for (int ch = 0; ch < CSampleReader::kAnalog; ++ch) {
        if (!h.m_AnalogCh[ch].m_bStored)
            continue;
        // Counted so the check below can reject a fixture with no stored analog channel, which
        // would prove nothing.
        ++analogChecked;
        const CChannelReader rd(doc, kCalcAnalog, ch);
        for (int side = 0; side < 2; ++side) {
            const int w = paired ? side : 0;
            rd.Values(0, static_cast<int>(n), side, vals.data());
            rd.Raws(0, static_cast<int>(n), side, raws.data());
            for (std::int64_t i = 0; i < n; ++i) {
                ASSERT_TRUE(SameBits(vals[i], doc.GetValue(0, ch, i, w, 0)))
                    << label << " ch " << ch << " sample " << i << " side " << side;
                double raw = 0;
                // The reader's raw form picks the document accessor it must mirror. Signed16 casts
                // to int16 so that 0xFFFF compares as -1. Any other form leaves raw at 0.
                switch (rd.GetRawForm()) {
                case RawForm::Signed16: raw = static_cast<std::int16_t>(doc.GetAnalogRaw(0, ch, i, w, 0, false, false)); break;
                case RawForm::Unsigned16: raw = doc.GetAnalogRaw(0, ch, i, w, 0, true, false); break;
                case RawForm::Unsigned32: raw = doc.GetRaw32(0, ch, i, w, 0); break;
                case RawForm::Float: raw = doc.GetFloatRaw(0, ch, i, w, 0); break;
                default: break;
                }
                ASSERT_TRUE(SameBits(raws[i], raw)) << label << " raw ch " << ch << " sample " << i;
            }
        }
    }
    EXPECT_GT(analogChecked, 0) << label;
    for (int ch = 0; ch < CSampleReader::kPulse; ++ch) {
        if (!h.m_PulseCh[ch].m_bStored)
            continue;
        const CChannelReader rd(doc, kCalcPulse, ch);
        // Pulse channels are read on side 0 only.
        rd.Values(0, static_cast<int>(n), 0, vals.data());
        for (std::int64_t i = 0; i < n; ++i)
            ASSERT_TRUE(SameBits(vals[i], doc.GetPulseValue(0, ch, i, 0, 0))) << label << " pulse " << ch;
    }
    for (int lch = 0; lch < CSampleReader::kLogic; ++lch) {
        if (!h.m_LogicCh[lch].m_bStored)
            continue;
        for (int bit = 0; bit < 4; ++bit) {
            // Logic bits are addressed as lch * 4 + bit, so bit 2 of logic channel 3 is index 14.
            const CChannelReader rd(doc, kCalcLogic, lch * 4 + bit);
            for (int side = 0; side < 2; ++side) {
                rd.Values(0, static_cast<int>(n), side, vals.data());
                for (std::int64_t i = 0; i < n; ++i)
                    ASSERT_EQ(vals[i], doc.GetLogicBit(0, lch, bit, i, paired ? side : 0, 0))
                        << label << " logic " << lch << "." << bit;
            }
        }
    }
}

TEST(ChannelReader, AnswersAsTheDocumentForEveryFamily) {
    struct Case {
        const char* name;
        std::function<wavefix::Bytes()> make;
    };
    // One case per fixture family. The REC option gives the envelope (paired) layout, and codes 14
    // and 15 add wide channels.
    const std::vector<Case> cases = {
        {"code1", [] { wavefix::Code1Options o; o.pattern = wavefix::Pattern::Sine; return wavefix::WriteCode1File(o); }},
        {"code1env", [] { wavefix::Code1Options o; o.function = "REC"; return wavefix::WriteCode1File(o); }},
        {"code2", [] { return wavefix::WriteCode2File({}); }},
        {"code8", [] { return wavefix::WriteCode8File({}); }},
        {"code9", [] { return wavefix::WriteCode9File({}); }},
        {"code11", [] { return wavefix::WriteCode11File({}); }},
        {"code13", [] { return wavefix::WriteCode13File({}); }},
        {"code14", [] { wavefix::Code14Options o; o.wideChannels = {20, 256, 264}; return wavefix::WriteCode14File(o); }},
        {"code15", [] { wavefix::Code15Options o; o.wideChannels = {20, 256}; return wavefix::WriteCode15File(o); }},
    };
    for (const Case& c : cases) {
        // Each case gets its own file name, so no document opens another case's bytes.
        auto doc = antest::OpenDoc(std::string(c.name) + ".dat", c.make());
        ASSERT_TRUE(doc) << c.name;
        ExpectMatchesDocument(*doc, c.name);
    }
}

} // namespace
