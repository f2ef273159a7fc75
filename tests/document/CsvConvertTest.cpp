// Text conversions of every family, read back by Python's csv module: every row has as
// many cells as the title row, every value is a number and equals the document's own
// physical value of that sample within the printed precision.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "ConvertTestSupport.h"
#include "DocTestSupport.h"
#include "common/AppServices.h"
#include "common/TimeFormat.h"
#include "document/ConvertDrivers.h"
#include "document/CsvColumns.h"
#include "document/OutputBuffer.h"
#include "fixtures/BlockFamilyWriters.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/File.h"

using namespace convtest;

namespace {
// One parameterized case: name names both the fixture file and the output, make builds the fixture
// bytes, start and end bound the converted samples (start below zero means the whole recording),
// thin is the step between written samples, and notation goes both to the converter and to
// csv_check.py.
struct CsvCase {
    const char* name;
    wavefix::Bytes (*make)();
    int start, end, thin, notation;
};

// Each maker writes a fixture of one family with the writer's default options.
wavefix::Bytes Code1() { return wavefix::WriteCode1File({}); }
// Setting the function to "REC" makes the code-1 writer produce the variant whose titles come in
// (Max)/(Min) pairs, as PairTitlesFollowTheFamilyVariant checks.
wavefix::Bytes Code1Pairs() {
    wavefix::Code1Options o;
    o.function = "REC";
    return wavefix::WriteCode1File(o);
}
wavefix::Bytes Code2() { return wavefix::WriteCode2File({}); }
wavefix::Bytes Code8() { return wavefix::WriteCode8File({}); }
wavefix::Bytes Code9() { return wavefix::WriteCode9File({}); }
wavefix::Bytes Code11() { return wavefix::WriteCode11File({}); }
wavefix::Bytes Code13() { return wavefix::WriteCode13File({}); }
wavefix::Bytes Code14() { return wavefix::WriteCode14File({}); }
wavefix::Bytes Code15() { return wavefix::WriteCode15File({}); }

// The row count follows from start, end and thin. For example, code1_range_thin converts samples
// 5, 8, ..., 38, which is (40 - 5) / 3 + 1 = 12 rows, provided the recording holds more than 40
// samples. Code14 covers the whole recording at every fifth sample.
const CsvCase kCases[] = {
    {"code1", Code1, -1, -1, 1, 0},        {"code1_range_thin", Code1, 5, 40, 3, 3},
    {"code1_pairs", Code1Pairs, -1, -1, 2, 0}, {"code1_date", Code1, 0, 9, 1, 1},
    {"code1_trigtime", Code1, 0, 9, 1, 2}, {"code2", Code2, -1, -1, 1, 0},
    {"code8", Code8, 3, 30, 4, 0},         {"code9", Code9, -1, -1, 1, 3},
    {"code11", Code11, -1, -1, 1, 0},      {"code13", Code13, 1, 15, 2, 0},
    {"code14", Code14, -1, -1, 5, 0},      {"code15", Code15, -1, -1, 1, 0},
};

// outputPath takes only the character pointer of out, so out must outlive every use of the
// returned options. CheckAll(true) checks every entry, and a test that wants fewer unchecks them
// afterwards.
ConvertOptions AllChannels(const std::string& out) {
    ConvertOptions o;
    o.outputPath = out.c_str();
    o.CheckAll(true);
    return o;
}

// Reads what csv_check.py prints. A line starting with "titles " gives the title count, taken from
// the characters after that 7-character prefix. Every other line becomes one row of
// blank-separated numbers, and an empty line gives an empty row. titles stays -1 when no such line
// appears.
std::vector<std::vector<double>> ParseValues(const std::string& text, int& titles) {
    std::istringstream in(text);
    std::string line;
    std::vector<std::vector<double>> rows;
    titles = -1;
    while (std::getline(in, line)) {
        // rfind with position 0 only matches at the start, so this is a prefix test.
        if (line.rfind("titles ", 0) == 0) {
            titles = std::stoi(line.substr(7));
            continue;
        }
        std::istringstream cells(line);
        std::vector<double> row;
        double v;
        // Extraction stops at the first cell that is not a number, so a malformed row comes out
        // short and fails the per-row size check.
        while (cells >> v)
            row.push_back(v);
        rows.push_back(row);
    }
    return rows;
}
} // namespace

class CsvConvertTest : public ::testing::TestWithParam<CsvCase> {};

// Converts the fixture, lets Python's csv module re-read the file, then compares every written
// cell with the value the document itself gives for that sample and column.
TEST_P(CsvConvertTest, RowsMatchTitlesAndValuesMatchTheDocument) {
    const CsvCase& c = GetParam();
    doctest::TestHost host;
    host.autoLoad = false;
    Services services;
    doctest::MessageRecorder messages;
    auto doc = OpenFixture(std::string(c.name) + ".bin", c.make());
    // The first recorded message box, if any, becomes the failure text, because that is where the
    // document reports why it could not open.
    ASSERT_TRUE(doc) << (messages.texts.empty() ? std::string("no message") : messages.texts[0]);
    const std::string out = doctest::OutPath(std::string(c.name) + ".csv");
    ConvertOptions o = AllChannels(out);
    o.start = c.start;
    o.end = c.end;
    o.thinOut = c.thin;
    o.timeNotation = c.notation;
    // The last argument asks the driver to show its errors, so a failure leaves a message in the
    // recorder for the failure text.
    ASSERT_TRUE(DoCsvConvert(*doc, o, 0, nullptr, true)) << (messages.texts.empty() ? "" : messages.texts[0]);

    std::string text;
    ASSERT_EQ(RunPython("csv_check.py", {out, "comma", std::to_string(c.notation)}, text), 0) << text;
    int titles = 0;
    const auto rows = ParseValues(text, titles);
    const CWaveHeadInfo& h = doc->GetHead(0);
    const std::vector<CsvColumn> cols = BuildCsvColumns(h);
    // Python reports one more title than there are value columns, the extra one being the time or
    // point column. BatchConvertsEveryStoredChannel spells this out as 1 + 2 + 4.
    ASSERT_EQ(titles, static_cast<int>(cols.size()) + 1);
    ASSERT_FALSE(cols.empty()) << c.name;

    const std::int64_t count = h.m_nSampleCount;
    // A negative start selects the whole recording. Otherwise end is clipped to the last sample,
    // so an end past the recording does not ask for rows that do not exist.
    const std::int64_t first = c.start < 0 ? 0 : c.start;
    const std::int64_t last = c.start < 0 ? count - 1 : std::min<std::int64_t>(c.end, count - 1);
    // The first and the last sample are both written. For code8 (3 to 30, step 4) with more than
    // 30 samples, this gives 27 / 4 + 1 = 7 rows, for samples 3, 7, ..., 27.
    const std::size_t expectedRows = static_cast<std::size_t>((last - first) / c.thin + 1);
    ASSERT_EQ(rows.size(), expectedRows);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // The sample index of row r steps by thin from first, mirroring the converter's thinning.
        const std::int64_t i = first + static_cast<std::int64_t>(r) * c.thin;
        ASSERT_EQ(rows[r].size(), cols.size());
        for (std::size_t k = 0; k < cols.size(); ++k) {
            const CsvColumn& col = cols[k];
            double expected = 0;
            // The column kind chooses the document accessor: logic columns read one bit of a word,
            // pulse columns read the pulse value, and all others read the physical value of
            // col.word.
            if (col.kind == CsvColumn::kLogic)
                expected = doc->GetLogicBit(0, col.ch, col.bit, i, col.word, 0);
            else if (col.kind == CsvColumn::kPulse)
                expected = doc->GetPulseValue(0, col.ch, i, 0, 0);
            else
                expected = doc->GetValue(0, col.ch, i, col.word, 0);
            // The tolerance is relative to the value, plus a tiny absolute part so that an
            // expected 0 still passes. For example, an expected 2.0 allows a difference of 2e-5.
            EXPECT_NEAR(rows[r][k], expected, std::fabs(expected) * 1e-5 + 1e-12)
                << c.name << " row " << r << " column " << k;
        }
    }
}

// The name generator makes each instance's test name its case name, so a failure names the family.
INSTANTIATE_TEST_SUITE_P(Families, CsvConvertTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Builds a code-1 file with channels 0 and 2, one comment holding quotes, and checks the fixed
// layout of the header lines.
TEST(CsvConvert, HeaderOfCode1StartsWithTitleShotAndChannelTable) {
    doctest::TestHost host;
    host.autoLoad = false;
    Services services;
    wavefix::Code1Options opt;
    opt.channels = {{0, "first \"quoted\"", "V"}, {2, "third", "V"}};
    auto doc = OpenFixture("c1.bin", wavefix::WriteCode1File(opt));
    ASSERT_TRUE(doc);
    const std::string out = doctest::OutPath("c1.csv");
    ConvertOptions o = AllChannels(out);
    for (int e = 0; e < ConvertOptions::kLogicEntries; ++e)
        o.Logic(e).checked = false;
    ASSERT_TRUE(DoCsvConvert(*doc, o));
    const auto bytes = doctest::ReadAll(out);
    const std::string text(bytes.begin(), bytes.end());
    std::vector<std::string> lines;
    // Splits on CRLF. Text after the last CRLF is not kept, which is why the test needs more than
    // ten full lines.
    for (std::size_t p = 0, q; (q = text.find("\r\n", p)) != std::string::npos; p = q + 2)
        lines.push_back(text.substr(p, q - p));
    ASSERT_GT(lines.size(), 10u);
    EXPECT_EQ(lines[1], "\"Shot\",\"(Data Num)\",\"Trig Date\",\"Trig Time\"");
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4], "\"CH\",\"Unit\",\"Mode\",\"Range\",\"Comment\",\"Scaling\",\"Ratio\",\"Offset\",\"EU\",\"Filter\"");
    // A quote inside a cell is doubled, so the cell stays one cell.
    EXPECT_NE(lines[5].find("\"first \"\"quoted\"\"\""), std::string::npos) << lines[5];
    EXPECT_EQ(lines[7], "");
    EXPECT_EQ(lines[8], "");
    EXPECT_EQ(lines[9].rfind("\"Time[s]\",", 0), 0u) << lines[9];
    EXPECT_EQ(std::count(lines[9].begin(), lines[9].end(), ','), 2);
    // The first data row: the time cell in exponential form without a sign, then values
    // with one.
    EXPECT_EQ(lines[10].find(",+") != std::string::npos || lines[10].find(",-") != std::string::npos, true);
}

TEST(CsvConvert, PairTitlesFollowTheFamilyVariant) {
    doctest::TestHost host;
    host.autoLoad = false;
    Services services;
    wavefix::Code1Options opt;
    opt.function = "REC";
    auto doc = OpenFixture("pairs.bin", wavefix::WriteCode1File(opt));
    ASSERT_TRUE(doc);
    const std::string out = doctest::OutPath("pairs.csv");
    ASSERT_TRUE(DoCsvConvert(*doc, AllChannels(out)));
    const auto bytes = doctest::ReadAll(out);
    const std::string text(bytes.begin(), bytes.end());
    // The pair variant names each channel twice, with (Max) and (Min) before the bracketed unit.
    EXPECT_NE(text.find("(Max)["), std::string::npos);
    EXPECT_NE(text.find("(Min)["), std::string::npos);
}

TEST(CsvConvert, TabSeparatorAndPointNotation) {
    doctest::TestHost host;
    host.autoLoad = false;
    Services services;
    // The separator comes from the services object, not from the options, so it is set before the
    // conversion.
    services.sep = '\t';
    auto doc = OpenFixture("tab.bin", wavefix::WriteCode1File({}));
    ASSERT_TRUE(doc);
    const std::string out = doctest::OutPath("tab.txt");
    ConvertOptions o = AllChannels(out);
    o.timeNotation = 3;
    ASSERT_TRUE(DoCsvConvert(*doc, o));
    std::string text;
    ASSERT_EQ(RunPython("csv_check.py", {out, "tab", "3"}, text), 0) << text;
    const auto bytes = doctest::ReadAll(out);
    const std::string all(bytes.begin(), bytes.end());
    // Notation 3 titles the first column "Point" instead of "Time[s]".
    EXPECT_NE(all.find("\"Point\"\t"), std::string::npos);
}

// The event rows give each mark's time from the trigger as a span with days and hours,
// whatever notation the time column of the rows has; a span that holds the separator (a
// blank) is quoted so that the row keeps its three cells.
TEST(CsvConvert, EventRowsGiveTheSpanFromTheTriggerInEveryNotation) {
    doctest::TestHost host;
    host.autoLoad = false;
    Services services;
    wavefix::Code1Options opt;
    opt.dataCount = 200;
    opt.eventMarks = {20, 150};
    auto doc = OpenFixture("events.bin", wavefix::WriteCode1File(opt));
    ASSERT_TRUE(doc);
    // The writer's 10 ms per division at its points per division; it writes no trigger
    // position, so the trigger is the first sample.
    ASSERT_EQ(opt.timePerDiv, "10ms");
    // The trigger is sample 0, so mark n's time is mark * interval. For example, if pointsPerDiv
    // were 100, the interval would be 1e-4 s and mark 20 would be 2 ms.
    const double interval = 10e-3 / opt.pointsPerDiv;
    for (const char sep : {',', ' '}) {
        for (const int notation : {0, 1, 2, 3}) {
            SCOPED_TRACE(std::string("separator '") + sep + "', notation " +
                         std::to_string(notation));
            // Every round writes the same output path, so each read sees only the conversion just
            // made.
            services.sep = sep;
            const std::string out = doctest::OutPath("events.csv");
            ConvertOptions o = AllChannels(out);
            o.timeNotation = notation;
            ASSERT_TRUE(DoCsvConvert(*doc, o));
            const auto bytes = doctest::ReadAll(out);
            const std::string text(bytes.begin(), bytes.end());
            for (int n = 0; n < 2; ++n) {
                const double t = static_cast<double>(opt.eventMarks[static_cast<std::size_t>(n)]) * interval;
                std::string span = FormatTimeSpanMultiline(t, interval, false).GetString();
                // Quoting is expected only with the blank separator, because the span itself
                // contains blanks.
                if (sep == ' ')
                    span = "\"" + span + "\"";
                // An event row is its 1-based number, the span, and an empty third cell, bounded
                // by CRLFs on both sides.
                const std::string row = "\r\n" + std::to_string(n + 1) + sep + span + sep + "\r\n";
                EXPECT_NE(text.find(row), std::string::npos) << row;
            }
        }
    }
}

TEST(CsvConvert, EmptyRangeWritesHeaderOnly) {
    doctest::TestHost host;
    host.autoLoad = false;
    Services services;
    auto doc = OpenFixture("empty.bin", wavefix::WriteCode1File({}));
    ASSERT_TRUE(doc);
    const std::string out = doctest::OutPath("empty.csv");
    ConvertOptions o = AllChannels(out);
    o.start = 50;
    // With start after end, no sample is selected, so Python prints no value rows.
    o.end = 10; // after its end
    ASSERT_TRUE(DoCsvConvert(*doc, o));
    std::string text;
    ASSERT_EQ(RunPython("csv_check.py", {out, "comma", "0"}, text), 0) << text;
    int titles = 0;
    EXPECT_TRUE(ParseValues(text, titles).empty());
}

// The exponent form is byte-identical to the C library's "%+.*e".
TEST(OutputBuffer, ExponentMatchesTheCLibrary) {
    const std::string path = doctest::OutPath("exp.txt");
    // The values include signed zero, exponents of three digits and values near a rounding step,
    // at several precisions. Each PutExp output is followed by a '|' so the cells can be told
    // apart.
    const double values[] = {0.0, -0.0, 123.45, -1e-300, 9.999995, 0.5, 1e300, -2.5e-7, 65535.0, 1.0 / 3.0};
    std::string expected;
    {
        CFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        COutputBuffer out(&f, '.');
        for (int prec : {0, 3, 5, 6, 9}) {
            for (double v : values) {
                out.PutExp(v, prec, true);
                out.Put('|');
                char b[64];
                std::snprintf(b, sizeof b, "%+.*e|", prec, v);
                expected += b;
            }
        }
        // Flushing and closing the file at the end of the block are both needed before reading;
        // otherwise the buffered tail would be missing from the comparison.
        out.Flush();
    }
    const auto bytes = doctest::ReadAll(path);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);
}

// A batch conversion writes every stored channel, whatever the request's lists held.
TEST(CsvConvert, BatchConvertsEveryStoredChannel) {
    doctest::TestHost host;
    host.autoLoad = false;
    Services services;
    const std::string src = doctest::WriteTemp("batch.mem", wavefix::WriteCode1File({}));
    const std::string out = doctest::OutPath("batch.csv");
    CLmtrDoc doc;
    ConvertOptions o;
    o.sourcePath = src.c_str();
    o.outputPath = out.c_str();
    // CheckAll(false) leaves every list unchecked, yet the batch still writes every stored
    // channel.
    o.CheckAll(false);
    ASSERT_TRUE(BatchConvertFile(doc, o, true));
    std::string text;
    ASSERT_EQ(RunPython("csv_check.py", {out, "comma", "0"}, text), 0) << text;
    int titles = 0;
    const auto rows = ParseValues(text, titles);
    EXPECT_EQ(titles, 1 + 2 + 4); // two stored channels and the four bits of one logic unit
    EXPECT_EQ(rows.size(), 64u);
    // After the batch, the document is expected to hold no mapping for index 0.
    EXPECT_FALSE(doc.IsMapped(0));
}

namespace {
// The data rows of a text conversion (after the column title line), split into cells.
std::vector<std::vector<std::string>> DataRows(const std::string& path, char sep) {
    const auto bytes = doctest::ReadAll(path);
    const std::string text(bytes.begin(), bytes.end());
    std::vector<std::vector<std::string>> rows;
    bool inRows = false;
    for (std::size_t p = 0, q; (q = text.find("\r\n", p)) != std::string::npos; p = q + 2) {
        const std::string line = text.substr(p, q - p);
        if (!inRows) {
            inRows = line.rfind("\"Point\"", 0) == 0 || line.rfind("\"Time[s]\"", 0) == 0;
            continue;
        }
        std::vector<std::string> cells;
        std::size_t a = 0;
        for (std::size_t b; (b = line.find(sep, a)) != std::string::npos; a = b + 1)
            cells.push_back(line.substr(a, b - a));
        cells.push_back(line.substr(a));
        rows.push_back(cells);
    }
    return rows;
}
} // namespace

// Code 9 counting inputs (codes 4 and 3, input kind other than 2) are whole counts with
// the instrument's rounding before the stored scaling; every other channel is linear.
TEST(CsvConvert, Code9CountingInputsAreWholeCountsBeforeScaling) {
    struct Case {
        DWORD kind, type, sel;
        bool wholeCounts;
    };
    // Only kind 1 with type 4 and selection 3 gives whole counts; each other case changes one of
    // these three. Take raw 10: whole counts give 2 * trunc(3.7 + 0.2 + 0.9) + 0.5 = 8.5, while
    // linear gives 7.4 + 0.4 + 0.5 = 8.3.
    const Case cases[] = {{1, 4, 3, true}, {2, 4, 3, false}, {1, 4, 2, false}, {1, 3, 3, false}};
    for (const Case& k : cases) {
        doctest::TestHost host;
        host.autoLoad = false;
        Services services;
        // The header is edited in memory, so each case opens a fresh document to keep edits from
        // one case out of the next.
        auto doc = OpenFixture("count9.bin", wavefix::WriteCode9File({}));
        ASSERT_TRUE(doc);
        CWaveHeadInfo& h = doc->GetHead(0);
        AnalogChannelRecord& r = h.m_AnalogCh[0];
        r.m_nChType = k.kind;
        r.m_nInputType = k.type;
        r.m_nInputSel = k.sel;
        r.m_dResolution = 0.37;
        r.m_dZeroOffset = 0.2;
        r.m_nScalingMode = 1;
        r.m_dScalingGain = 2.0;
        r.m_dScalingOffset = 0.5;
        const std::string out = doctest::OutPath("count9.csv");
        ConvertOptions o = AllChannels(out);
        o.timeNotation = 3;
        ASSERT_TRUE(DoCsvConvert(*doc, o));
        const std::vector<CsvColumn> cols = BuildCsvColumns(h);
        ASSERT_FALSE(cols.empty());
        ASSERT_EQ(cols[0].ch, 0);
        const auto rows = DataRows(out, ',');
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(h.m_nSampleCount));
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const double raw = doc->GetReader(0).AnalogRaw(0, static_cast<std::int64_t>(i), cols[0].word, true, true);
            const double expected = k.wholeCounts ? 2.0 * std::trunc(raw * 0.37 + 0.2 + 0.9) + 0.5
                                                  : raw * 0.37 * 2.0 + 0.2 * 2.0 + 0.5;
            // Column 0 is the point number under notation 3, so channel 0 is cell 1.
            ASSERT_GE(rows[i].size(), 2u);
            EXPECT_NEAR(std::stod(rows[i][1]), expected, std::fabs(expected) * 1e-5 + 1e-9)
                << "kind " << k.kind << " type " << k.type << " sel " << k.sel << " row " << i;
        }
    }
}

// Each code-9 channel reads scale A x count + scale B of its own section, the counts being
// offset-binary around 32768: three channels (the second one of a unit's pair among them)
// with scales, exponents and ranges of their own, in the document's values and in the rows
// of a text conversion.
TEST(CsvConvert, Code9ChannelsReadTheirOwnScales) {
    doctest::TestHost host;
    host.autoLoad = false;
    Services services;
    struct Scale {
        int ch;
        std::int32_t a, b;
        int exponent;
    };
    // 0: 2 mV a count, 0 at 32768; 1: 50 uV a count, 0 at 32768 plus 1.25; 16: 0.5 a count
    // and 0 at 32000 (32768 reads 384).
    const Scale scales[] = {{0, 2, -65536, -3}, {1, 5, -163840 + 125000, -5}, {16, 5, -160000, -1}};
    const auto raw = [](int ch, std::int64_t i) {
        // Dividing the pattern by ch + 2 gives each channel its own amplitude around the
        // offset-binary zero of 32768.
        return static_cast<std::uint16_t>(32768 + wavefix::PatternValue(wavefix::Pattern::Sine, ch, i) / (ch + 2));
    };
    wavefix::Code9Options w;
    w.usedAnalog = "1110";
    w.value16 = raw;
    for (const Scale& c : scales)
        w.channelScales.push_back({c.ch, c.a, c.b, c.exponent});
    auto expected = [&](const Scale& c, std::int64_t i) {
        const double p = std::pow(10.0, c.exponent);
        return c.a * p * raw(c.ch, i) + c.b * p;
    };
    auto doc = OpenFixture("scales9.bin", wavefix::WriteCode9File(w));
    ASSERT_TRUE(doc);
    // First the document's own values are checked against a * 10^exponent * raw + b * 10^exponent
    // for every sample; then the converted rows are checked for the first, second and last
    // samples.
    const std::int64_t count = w.dataCount;
    for (const Scale& c : scales)
        for (std::int64_t i = 0; i < count; ++i)
            ASSERT_NEAR(doc->GetValue(0, c.ch, i, 0, 0), expected(c, i), 1e-9) << "channel " << c.ch << " sample " << i;

    const std::string out = doctest::OutPath("scales9.csv");
    ConvertOptions o = AllChannels(out);
    o.timeNotation = 3;
    ASSERT_TRUE(DoCsvConvert(*doc, o));
    const auto rows = DataRows(out, ',');
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(count));
    for (std::int64_t i : {std::int64_t{0}, std::int64_t{1}, count - 1}) {
        const auto& row = rows[static_cast<std::size_t>(i)];
        // With notation 3, a row holds the point number followed by channels 0, 1 and 16 in that
        // order, matching scales[k] at cell k + 1.
        ASSERT_EQ(row.size(), 4u) << "point, then channels 0, 1 and 16";
        for (std::size_t k = 0; k < 3; ++k) {
            const double want = expected(scales[k], i);
            EXPECT_NEAR(std::stod(row[k + 1]), want, std::fabs(want) * 1e-5) << "row " << i << " channel " << scales[k].ch;
        }
    }
}

// An output that cannot be created is reported only when the caller asks for messages, naming
// what stops it: a folder that is missing, a file taken as a folder, a link that leads to
// itself; the whole name follows.
TEST(CsvConvert, UncreatableOutputIsReportedOnlyWhenAsked) {
    using Driver = bool (*)(CLmtrDoc&, const ConvertOptions&, UINT, CWaveHeadInfo*, bool);
    // All three drivers share one signature, so each one is run against every output that cannot
    // be created.
    const struct {
        const char* name;
        Driver driver;
    } drivers[] = {{"text", DoCsvConvert}, {"comtrade", DoComtradeConvert}, {"binary", DoExtractBinaryFile}};
    // A regular file at plain.txt makes plain.txt/out.csv fail because its parent is not a folder.
    // The link named loop points to itself.
    std::ofstream(doctest::OutPath("plain.txt")) << "plain";
    ::symlink("loop", doctest::OutPath("loop").c_str()); // left by an earlier round of the run
    const struct {
        const char* output;
        std::string says;
    } outputs[] = {
        {"no-such-folder/sub/out.csv",
         "The folder " + doctest::OutPath("no-such-folder") + " does not exist."},
        {"plain.txt/out.csv", doctest::OutPath("plain.txt") + " is not a folder."},
        {"loop/out.csv", doctest::OutPath("loop") + " leads through too many levels of links."},
    };
    for (const auto& d : drivers) {
        for (const auto& out : outputs) {
            for (bool showErrors : {false, true}) {
                SCOPED_TRACE(std::string(d.name) + " into " + out.output);
                doctest::TestHost host;
                host.autoLoad = false;
                Services services;
                auto doc = OpenFixture("noout.bin", wavefix::WriteCode1File({}));
                ASSERT_TRUE(doc);
                doctest::MessageRecorder messages;
                ConvertOptions o = AllChannels(doctest::OutPath(out.output));
                // Every driver must return false. A message appears only when showErrors is true,
                // and then there is exactly one.
                EXPECT_FALSE(d.driver(*doc, o, 0, nullptr, showErrors));
                ASSERT_EQ(messages.texts.size(), showErrors ? 1u : 0u)
                    << "showErrors " << showErrors;
                if (showErrors) {
                    // The expected message is the cause, a blank line, and then the full output
                    // path as requested.
                    EXPECT_EQ(messages.texts[0], out.says + "\n\n" + doctest::OutPath(out.output));
                }
            }
        }
    }
}
