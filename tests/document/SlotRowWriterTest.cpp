// Text rows of the slot-described families (codes 14 and 15) for the channels kept in
// 32-bit slots: floats are written as stored, 32-bit inputs and GPS fields are scaled
// linearly (also with the counting-input codes), and the waveform-calculation integers of
// code 14 are their word less the base code in 32-bit two's complement, with the scaling
// offset alone. On the words around 0 and 2^31 every 32-bit writer gives the document's
// own physical value.
#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ConvertTestSupport.h"
#include "DocTestSupport.h"
#include "common/AppServices.h"
#include "document/ConvertDrivers.h"
#include "document/CsvColumns.h"
#include "header/WaveHeadInfo.h"

using namespace convtest;

namespace {
// The data rows (after the column title line), split into cells.
std::vector<std::vector<std::string>> DataRows(const std::string& path) {
    // Reads the whole CSV and splits it on CRLF, so a last line with no CRLF after it is not
    // returned.
    const auto bytes = doctest::ReadAll(path);
    const std::string text(bytes.begin(), bytes.end());
    std::vector<std::vector<std::string>> rows;
    bool inRows = false;
    for (std::size_t p = 0, q; (q = text.find("\r\n", p)) != std::string::npos; p = q + 2) {
        const std::string line = text.substr(p, q - p);
        if (!inRows) {
            // rfind with position 0 tests for a prefix. The title line only switches inRows on and
            // is skipped by the continue, so rows hold data lines alone.
            inRows = line.rfind("\"Point\"", 0) == 0 || line.rfind("\"Time[s]\"", 0) == 0;
            continue;
        }
        std::vector<std::string> cells;
        std::size_t a = 0;
        for (std::size_t b; (b = line.find(',', a)) != std::string::npos; a = b + 1)
            cells.push_back(line.substr(a, b - a));
        cells.push_back(line.substr(a));
        rows.push_back(cells);
    }
    return rows;
}

// Gives a channel settings under which the wrong formula shows: inverted, a counting
// input (codes 4 and 3), a zero offset, and a stored scaling.
void Unsettle(CWaveHeadInfo& h, int ch) {
    // Each field changes the value in a different way. Inversion goes through the polarity sign,
    // the zero offset appears only in the Linear formula, and the gain and offset differ from a
    // neutral 1 and 0. A writer using the wrong formula therefore gives a different cell.
    AnalogChannelRecord& r = h.m_AnalogCh[ch];
    r.m_bInverted = 1;
    r.m_nInputType = 4;
    r.m_nInputSel = 3;
    r.m_dResolution = 0.001;
    r.m_dZeroOffset = 3.0;
    r.m_nScalingMode = 1;
    r.m_dScalingGain = 2.0;
    r.m_dScalingOffset = 0.5;
}

enum class Expect { Float, Linear, LessBase };

struct WideCase {
    const char* name;
    int code;
    int ch;
    Expect expect;
};

// Builds the expected cell from the same 32-bit word the fixture writer stored for this channel
// and sample, using the head's getters after Unsettle.
double Expected(const CWaveHeadInfo& h, const WideCase& c, std::int64_t i) {
    const std::uint32_t bits = c.code == 14 ? wavefix::Code14WideValue(c.ch, i) : wavefix::Code15WideValue(c.ch, i);
    const double s = h.GetPolaritySign(0, c.ch);
    const double gain = s * h.GetResolution(0, c.ch) * h.GetScalingGain(0, c.ch);
    switch (c.expect) {
    case Expect::Float:
        return std::bit_cast<float>(bits);
    case Expect::Linear:
        return static_cast<double>(bits) * gain + s * h.GetZeroOffset(0, c.ch) * h.GetScalingGain(0, c.ch) +
               h.GetScalingOffset(0, c.ch);
    // The subtraction wraps in uint32 before the signed cast. A word of 5 with base code 10 gives
    // 0xFFFFFFFB, which reads as -5 rather than about 4.29e9. The zero offset is not added here.
    case Expect::LessBase:
        // The word less the base code in 32-bit two's complement.
        return static_cast<double>(static_cast<std::int32_t>(
                   bits - static_cast<std::uint32_t>(h.GetChannelBaseCode(c.ch)))) *
                   gain +
               h.GetScalingOffset(0, c.ch);
    }
    // Reached only for a value outside the three enumerators.
    return 0.0;
}
} // namespace

TEST(SlotRowWriter, WideChannelsFollowTheRecordLayout) {
    const WideCase cases[] = {
        {"code14 32-bit input", 14, 3, Expect::Linear},
        {"code14 integer", 14, 257, Expect::LessBase},
        {"code14 float", 14, 265, Expect::Float},
        {"code15 32-bit input", 15, 1, Expect::Linear},
        {"code15 float", 15, 257, Expect::Float},
    };
    // Host, services and message recorder are rebuilt for each case, so messages or state from one
    // case cannot leak into the next.
    for (const WideCase& c : cases) {
        doctest::TestHost host;
        host.autoLoad = false;
        Services services;
        doctest::MessageRecorder messages;
        wavefix::Bytes bytes;
        if (c.code == 14) {
            wavefix::Code14Options o;
            o.dataCount = 12;
            o.wideChannels = {c.ch};
            bytes = wavefix::WriteCode14File(o);
        } else {
            wavefix::Code15Options o;
            o.dataCount = 12;
            o.wideChannels = {c.ch};
            bytes = wavefix::WriteCode15File(o);
        }
        auto doc = OpenFixture("wide.bin", bytes);
        ASSERT_TRUE(doc) << c.name;
        CWaveHeadInfo& h = doc->GetHead(0);
        // The head is changed after the file is opened and before conversion, so the CSV writer
        // sees these settings rather than the fixture's.
        Unsettle(h, c.ch);
        const std::string out = doctest::OutPath("wide.csv");
        ConvertOptions o;
        o.outputPath = out.c_str();
        o.CheckAll(true);
        o.timeNotation = 3;
        ASSERT_TRUE(DoCsvConvert(*doc, o)) << c.name;

        const std::vector<CsvColumn> cols = BuildCsvColumns(h);
        int column = -1;
        // Logic and pulse columns are skipped because their channel numbers can equal an analog
        // channel's. If several columns match, the last one wins.
        for (std::size_t k = 0; k < cols.size(); ++k)
            if (cols[k].kind != CsvColumn::kLogic && cols[k].kind != CsvColumn::kPulse && cols[k].ch == c.ch)
                column = static_cast<int>(k) + 1;
        ASSERT_GT(column, 0) << c.name << ": the channel has no column";
        const auto rows = DataRows(out);
        ASSERT_EQ(rows.size(), 12u) << c.name;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            ASSERT_EQ(rows[i].size(), cols.size() + 1) << c.name;
            const double expected = Expected(h, c, static_cast<std::int64_t>(i));
            // Uses a relative tolerance of 1e-5 plus a tiny absolute one, so an expected value of
            // 0 still has a finite margin.
            EXPECT_NEAR(std::stod(rows[i][static_cast<std::size_t>(column)]), expected,
                        std::fabs(expected) * 1e-5 + 1e-9)
                << c.name << " row " << i;
        }
        EXPECT_TRUE(messages.texts.empty()) << c.name << ": " << messages.texts[0];
    }
}

// The words where 64-bit arithmetic and the instrument's 32-bit arithmetic part: 0,
// 2^31 - 1, 2^31 and 2^32 - 1 (and their neighbours). Each 32-bit writer's cell is the
// document's physical value of the same sample.
TEST(SlotRowWriter, ThirtyTwoBitWordsAroundTheSignBitGiveTheDocumentsValues) {
    // Pairs such as 0x7FFFFFFF and 0x80000000, or 0xFFFFFFFF and 0, are the points where a signed
    // or unsigned reading of the same word differs.
    const std::uint32_t words[] = {0u,          1u,          0x7FFFFFFEu, 0x7FFFFFFFu, 0x80000000u,
                                   0x80000001u, 0xFFFFFFFEu, 0xFFFFFFFFu, 0x7FEDB080u};
    const int count = static_cast<int>(std::size(words));
    struct Case {
        const char* name;
        int code;
        int ch;
    };
    const Case cases[] = {
        {"code14 32-bit input", 14, 3},
        {"code14 integer 256", 14, 256},
        {"code14 integer 263", 14, 263},
        {"code15 32-bit input", 15, 1},
    };
    for (const Case& c : cases) {
        doctest::TestHost host;
        host.autoLoad = false;
        Services services;
        doctest::MessageRecorder messages;
        // Sample i holds words[i % count]. With dataCount equal to count, sample i is exactly
        // words[i].
        auto value = [&](int, std::int64_t i) { return words[i % count]; };
        wavefix::Bytes bytes;
        if (c.code == 14) {
            wavefix::Code14Options o;
            o.dataCount = static_cast<std::uint32_t>(count);
            o.wideChannels = {c.ch};
            o.wideValue = value;
            bytes = wavefix::WriteCode14File(o);
        } else {
            wavefix::Code15Options o;
            o.dataCount = static_cast<std::uint32_t>(count);
            o.wideChannels = {c.ch};
            o.wideValue = value;
            bytes = wavefix::WriteCode15File(o);
        }
        auto doc = OpenFixture("edge.bin", bytes);
        ASSERT_TRUE(doc) << c.name;
        CWaveHeadInfo& h = doc->GetHead(0);
        // Only scaling is set here: gain 0.25, offset 0. The expected step between neighbouring
        // words is therefore 0.25 times the resolution and polarity sign.
        h.m_AnalogCh[c.ch].m_nScalingMode = 1;
        h.m_AnalogCh[c.ch].m_dScalingGain = 0.25;
        h.m_AnalogCh[c.ch].m_dScalingOffset = 0.0;
        const std::string out = doctest::OutPath("edge.csv");
        ConvertOptions o;
        o.outputPath = out.c_str();
        o.CheckAll(true);
        o.timeNotation = 3;
        ASSERT_TRUE(DoCsvConvert(*doc, o)) << c.name;
        const std::vector<CsvColumn> cols = BuildCsvColumns(h);
        int column = -1;
        for (std::size_t k = 0; k < cols.size(); ++k)
            if (cols[k].kind == CsvColumn::kAnalogAny && cols[k].ch == c.ch)
                column = static_cast<int>(k) + 1;
        ASSERT_GT(column, 0) << c.name;
        const auto rows = DataRows(out);
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(count)) << c.name;
        double previous = 0.0;
        for (int i = 0; i < count; ++i) {
            // The reference is the document's own physical value for the same sample, so the
            // writer is checked against the reader rather than against a formula in the test.
            const double expected = doc->GetValue(0, c.ch, i, 0, 0);
            const double cell = std::stod(rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(column)]);
            EXPECT_NEAR(cell, expected, std::fabs(expected) * 1e-5 + 1e-6)
                << c.name << " word 0x" << std::hex << words[i];
            // Neighbouring words are neighbouring values: no jump of 2^32 x gain.
            if (i > 0 && words[i] == words[i - 1] + 1) {
                EXPECT_NEAR(cell - previous, 0.25 * h.GetResolution(0, c.ch) * h.GetPolaritySign(0, c.ch),
                            std::fabs(cell) * 1e-5 + 1e-3)
                    << c.name << " word 0x" << std::hex << words[i];
            }
            previous = cell;
        }
    }
}
