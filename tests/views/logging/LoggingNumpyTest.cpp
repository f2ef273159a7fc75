// The copies of a logging view checked by an independent reader: tests/views/logging/
// logging_check.py draws the samples and scaling with numpy, this test wraps them into a
// code-1 waveform file, copies every notation, value format and thinning mode, and the
// script recomputes every cell.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "LoggingTestSupport.h"
#include "TestPaths.h"
#include "header/WaveHeadInfo.h"
#include "views/logging/LoggingListText.h"
#include "views/logging/LoggingRowModel.h"

using namespace logging;

namespace {

struct Arrays {
    int count = 0, trigger = 0, analog = 0, logic = 0, paired = 0;
    double dt = 0;
    struct Scale {
        double res, zero, gain, offset;
        int inverted, mode;
    };
    std::vector<Scale> scales;
    std::vector<std::vector<long>> rows;
};

std::string Script() { return std::string(TestSourceDir()) + "/tests/views/logging/logging_check.py"; }

int RunScript(const std::string& args) {
    const std::string cmd = "/usr/bin/python3 " + Script() + " " + args;
    return std::system(cmd.c_str());
}

bool ReadArrays(const std::string& path, Arrays& a) {
    std::ifstream in(path);
    std::string key;
    in >> key >> a.count >> key >> a.trigger >> key >> a.dt >> key >> a.analog >> key >> a.logic >> key >>
        a.paired;
    for (int ch = 0; ch < a.analog; ++ch) {
        Arrays::Scale s{};
        int index = 0;
        in >> key >> index >> s.res >> s.zero >> s.inverted >> s.mode >> s.gain >> s.offset;
        a.scales.push_back(s);
    }
    const int words = a.paired ? 2 : 1;
    for (int i = 0; i < a.count; ++i) {
        std::vector<long> row(static_cast<size_t>((a.analog + a.logic) * words));
        for (long& v : row)
            in >> v;
        a.rows.push_back(row);
    }
    return static_cast<bool>(in);
}

// The samples laid out as a code-1 file stores them behind its header: per sample the
// 16-bit big-endian words of the analog channels (two per channel for pairs), then the
// logic nibbles (two channels per byte, or one byte of both words per channel for pairs).
void PlaceSamples(wavefix::Bytes& file, const wavefix::Code1Options& o, const Arrays& a) {
    const size_t record = static_cast<size_t>(wavefix::Code1RecordSize(o));
    size_t at = file.size() - record * static_cast<size_t>(a.count);
    const int words = a.paired ? 2 : 1;
    for (const auto& row : a.rows) {
        size_t k = 0;
        for (int v = 0; v < a.analog * words; ++v, ++k) {
            const auto w = static_cast<std::uint16_t>(static_cast<std::int16_t>(row[k]));
            file[at++] = static_cast<std::uint8_t>(w >> 8);
            file[at++] = static_cast<std::uint8_t>(w & 0xFF);
        }
        if (a.paired) {
            for (int l = 0; l < a.logic; ++l, k += 2)
                file[at++] = static_cast<std::uint8_t>((row[k] << 4) | row[k + 1]);
        } else {
            for (int l = 0; l < a.logic; l += 2, k += 2) {
                const long second = l + 1 < a.logic ? row[k + 1] : 0;
                file[at++] = static_cast<std::uint8_t>((row[k] << 4) | second);
            }
        }
    }
}

class LoggingNumpy : public ::testing::TestWithParam<int> {};

} // namespace

TEST_P(LoggingNumpy, CopiesMatchTheScriptInEveryNotationFormatAndMode) {
    std::setlocale(LC_ALL, "C");
    const int paired = GetParam();
    const std::string dir = logtest::OutDir();
    ASSERT_EQ(RunScript("make " + dir + " " + std::to_string(paired)), 0);
    Arrays a;
    ASSERT_TRUE(ReadArrays(dir + "/arrays.txt", a));

    wavefix::Code1Options o;
    o.dataCount = static_cast<std::uint32_t>(a.count);
    o.usedAnalog = std::string(static_cast<size_t>(a.analog), '1') + std::string(16 - static_cast<size_t>(a.analog), '0');
    o.usedLogic = std::string(static_cast<size_t>(a.logic), '1') + std::string(4 - static_cast<size_t>(a.logic), '0');
    o.function = a.paired ? "REC" : "MEM";
    wavefix::Bytes bytes = wavefix::WriteCode1File(o);
    PlaceSamples(bytes, o, a);
    const std::string path = dir + "/numpy.MEM";
    ASSERT_TRUE(wavefix::WriteBytesToFile(path, bytes));

    logtest::Host host;
    CLmtrDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
    CWaveHeadInfo& h = doc.GetHead();
    ASSERT_EQ(doc.HasPairedSamples(), a.paired != 0);
    ASSERT_EQ(h.m_nSampleCount, a.count);
    ASSERT_DOUBLE_EQ(h.GetSampleInterval(), a.dt);
    h.m_nTriggerSample = a.trigger;
    h.m_dtTrigger = WaveDateTime{2024, 3, 15, 12, 34, 56, true};
    h.m_nTriggerFraction = 0;
    h.m_bTriggerFraction2 = 0;
    for (int ch = 0; ch < a.analog; ++ch) {
        AnalogChannelRecord& r = h.m_AnalogCh[ch];
        const Arrays::Scale& s = a.scales[static_cast<size_t>(ch)];
        r.m_dResolution = s.res;
        r.m_dZeroOffset = s.zero;
        r.m_bInverted = static_cast<DWORD>(s.inverted);
        r.m_nScalingMode = static_cast<DWORD>(s.mode);
        r.m_dScalingGain = s.gain;
        r.m_dScalingOffset = s.offset;
    }

    struct Range {
        int n;
        bool mean;
        int first, last; // -1: no reference
    };
    const Range ranges[] = {{0, false, -1, -1}, {5, false, -1, -1}, {5, true, -1, -1}, {10, true, 3, 41},
                            {7, false, 2, 44}};
    const int choices = a.paired ? 4 : 1;
    logtest::FakeReference ref;
    int files = 0;
    for (int t = 0; t < 4; ++t)
        for (int f = 0; f < 3; ++f)
            for (const Range& range : ranges)
                for (int choice = 0; choice < choices; ++choice) {
                    host.logicNotation = (t + f + choice) % 4;
                    CLoggingRowModel model(&doc);
                    model.timeNotation = t;
                    model.valueFormat = f;
                    model.thinFactor = range.n;
                    model.displayMode = range.n == 0 ? 0 : 6;
                    model.meanValue = range.mean;
                    model.pairedChoice = choice;
                    if (range.first >= 0) {
                        ref.first = range.first;
                        ref.last = range.last;
                        model.SetReference(&ref);
                    }
                    model.UpdateRowCount();
                    model.BuildColumnPlan();
                    ListTextSource src;
                    src.columns = model.GetColumnCount();
                    src.title = [&](int c) { return model.GetColumnTitle(c); };
                    src.cell = [&](std::int64_t r, int c) { return model.GetCellText(r, c); };
                    src.forEachRow = [&](const std::function<void(std::int64_t)>& row) {
                        for (std::int64_t r = 0; r < model.GetRowCount(); ++r)
                            row(r);
                    };
                    std::ostringstream name;
                    name << dir << "/copy_t" << t << "_f" << f << "_n" << range.n << "_mean" << range.mean
                         << "_c" << choice << "_first" << model.GetFirstSample() << "_last"
                         << model.GetLastSample() << "_l" << host.logicNotation << ".tsv";
                    std::ofstream out(name.str(), std::ios::binary);
                    const CString text = BuildListText(src, 0);
                    out.write(text.GetString(), text.GetLength());
                    ++files;
                }
    ASSERT_GT(files, 0);
    EXPECT_EQ(RunScript("check " + dir), 0);
}

INSTANTIATE_TEST_SUITE_P(SingleAndPaired, LoggingNumpy, ::testing::Values(0, 1));
