// COMTRADE read back by a small reader written from the standard's text, the binary
// extract opened again through our own parser, and the hostile cases of the drivers:
// refusals, a full disk, Cancel and a truncated source.
#include <algorithm>
#include <csignal>
#include <cstring>
#include <sstream>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include "ConvertTestSupport.h"
#include "DocTestSupport.h"
#include "common/ByteOrder.h"
#include "document/ConvertDrivers.h"
#include "fixtures/BlockFamilyWriters.h"
#include "header/WaveHeadInfo.h"

using namespace convtest;

namespace {
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string cell;
    std::istringstream in(s);
    while (std::getline(in, cell, sep))
        out.push_back(cell);
    if (!s.empty() && s.back() == sep)
        out.push_back("");
    return out;
}

std::vector<std::string> Lines(const std::string& path) {
    const auto b = doctest::ReadAll(path);
    const std::string text(b.begin(), b.end());
    std::vector<std::string> lines;
    for (std::size_t p = 0, q; (q = text.find("\r\n", p)) != std::string::npos; p = q + 2)
        lines.push_back(text.substr(p, q - p));
    return lines;
}

ConvertOptions Options(const std::string& out) {
    ConvertOptions o;
    o.outputPath = out.c_str();
    o.CheckAll(true);
    return o;
}

struct Opened {
    doctest::TestHost host;
    doctest::MessageRecorder messages;
    std::unique_ptr<CLmtrDoc> doc;
    Opened(const std::string& name, const wavefix::Bytes& bytes) {
        host.autoLoad = false;
        doc = OpenFixture(name, bytes);
    }
};

wavefix::Bytes Code1(std::uint32_t count) {
    wavefix::Code1Options o;
    o.dataCount = count;
    return wavefix::WriteCode1File(o);
}
} // namespace

// IEEE C37.111-1999 configuration: station line with the revision year, counts, analog
// lines of 13 fields, digital lines of 5, line frequency, rates, two time stamps, file
// type and time multiplier; the data rows match the declared counts and scaling.
TEST(Comtrade, ConfigurationAndDataAgreeWithTheStandardAndTheRecording) {
    Opened f("c1.bin", Code1(64));
    ASSERT_TRUE(f.doc);
    const std::string cfg = doctest::OutPath("rec.cfg");
    ConvertOptions o = Options(cfg);
    o.start = 5;
    o.end = 40;
    o.thinOut = 3;
    ASSERT_TRUE(DoComtradeConvert(*f.doc, o));
    const auto c = Lines(cfg);
    ASSERT_GE(c.size(), 2u);
    const auto station = Split(c[0], ',');
    ASSERT_EQ(station.size(), 3u);
    EXPECT_EQ(station[2], "1999");
    const auto counts = Split(c[1], ',');
    ASSERT_EQ(counts.size(), 3u);
    const int na = std::stoi(counts[1]), nd = std::stoi(counts[2]);
    EXPECT_EQ(counts[1].back(), 'A');
    EXPECT_EQ(counts[2].back(), 'D');
    EXPECT_EQ(std::stoi(counts[0]), na + nd);
    ASSERT_EQ(na, 2); // channels 1 and 3 of the fixture
    ASSERT_EQ(c.size(), static_cast<std::size_t>(2 + na + nd + 7));
    std::vector<double> a, b;
    for (int k = 0; k < na; ++k) {
        const auto f13 = Split(c[2 + k], ',');
        ASSERT_EQ(f13.size(), 13u) << c[2 + k];
        EXPECT_EQ(std::stoi(f13[0]), k + 1);
        a.push_back(std::stod(f13[5]));
        b.push_back(std::stod(f13[6]));
        EXPECT_EQ(f13[8], "-32768");
        EXPECT_EQ(f13[9], "32767");
        EXPECT_EQ(f13[12], "P");
    }
    for (int k = 0; k < nd; ++k)
        EXPECT_EQ(Split(c[2 + na + k], ',').size(), 5u) << c[2 + na + k];
    std::size_t line = 2 + na + nd;
    EXPECT_EQ(c[line++], "60");
    EXPECT_EQ(c[line++], "1");
    const auto rate = Split(c[line++], ',');
    const double interval = f.doc->GetHead(0).GetSampleInterval();
    EXPECT_NEAR(std::stod(rate[0]), 1.0 / (interval * 3), 1e-3);
    const int endSample = std::stoi(rate[1]);
    EXPECT_EQ(endSample, 12); // 5, 8, ..., 38
    for (int k = 0; k < 2; ++k) {
        const auto stamp = Split(c[line++], ',');
        ASSERT_EQ(stamp.size(), 2u);
        EXPECT_EQ(stamp[0].size(), 10u); // dd/mm/yyyy
        EXPECT_EQ(stamp[1].size(), 15u); // hh:mm:ss.ffffff
    }
    EXPECT_EQ(c[line++], "ASCII");
    EXPECT_EQ(c[line++], "1");

    const auto d = Lines(doctest::OutPath("rec.dat"));
    ASSERT_EQ(d.size(), static_cast<std::size_t>(endSample) + 1);
    EXPECT_EQ(d.back(), "\x1a");
    const int channels[2] = {0, 2};
    for (int r = 0; r < endSample; ++r) {
        const auto cells = Split(d[r], ',');
        ASSERT_EQ(cells.size(), static_cast<std::size_t>(2 + na + nd));
        EXPECT_EQ(std::stoi(cells[0]), r + 1);
        EXPECT_NEAR(std::stod(cells[1]), r * 3 * interval * 1e6, 1.0);
        const int i = 5 + 3 * r;
        for (int k = 0; k < na; ++k)
            EXPECT_NEAR(a[k] * std::stod(cells[2 + k]) + b[k], f.doc->GetValue(0, channels[k], i, 0, 0), 1e-6);
    }
}

namespace {
struct ExtractCase {
    const char* name;
    wavefix::Bytes bytes;
    std::int64_t first, last;
};

std::int64_t FieldNumber(const wavefix::Bytes& b, int field) {
    return std::atoll(std::string(reinterpret_cast<const char*>(b.data()) + 12 * field, 12).c_str());
}

// The header block of a file whose tag is `tag`, or null.
const BYTE* FindBlock(const wavefix::Bytes& b, std::uint64_t header, const char* tag) {
    for (std::uint64_t at = 0; at + 512 <= header && at + 512 <= b.size(); at += 512)
        if (std::strcmp(reinterpret_cast<const char*>(b.data() + at), tag) == 0)
            return b.data() + at;
    return nullptr;
}

// The stored bytes [at, at + n) of a file, or empty when it is shorter.
wavefix::Bytes Slice(const wavefix::Bytes& b, std::uint64_t at, std::uint64_t n) {
    if (at + n > b.size())
        return {};
    return wavefix::Bytes(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + n));
}
} // namespace

// An extract that stops before the end of the recording: its header states the samples
// it holds, it opens through our parser with that count, its sample bytes are the
// source's slice, and every stored channel reads as the source does over the range.
TEST(BinaryExtract, ARangeBeforeTheEndOpensWithItsCountAndTheSourceBytes) {
    wavefix::Code2Options c2;
    c2.dataCount = 300;
    std::vector<ExtractCase> cases;
    cases.push_back({"code1", Code1(64), 10, 29});
    cases.push_back({"code2", wavefix::WriteCode2File(c2), 20, 279}); // 520 bytes a run: 2 blocks
    cases.push_back({"code11", wavefix::WriteCode11File({}), 4, 15});
    for (const ExtractCase& c : cases) {
        SCOPED_TRACE(c.name);
        Opened f(std::string(c.name) + ".mem", c.bytes);
        ASSERT_TRUE(f.doc);
        const CWaveHeadInfo& h = f.doc->GetHead(0);
        const std::string out = doctest::OutPath(std::string(c.name) + "_part.mem");
        ConvertOptions o = Options(out);
        o.start = c.first;
        o.end = c.last;
        ASSERT_TRUE(DoExtractBinaryFile(*f.doc, o)) << (f.messages.texts.empty() ? "" : f.messages.texts[0]);
        const std::int64_t count = c.last - c.first + 1;
        const auto ext = doctest::ReadAll(out);
        const std::uint64_t header = h.GetHeaderSize();
        ASSERT_GE(ext.size(), header);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(ext.data()) + 60), "---");
        EXPECT_EQ(FieldNumber(ext, 6), count);
        EXPECT_EQ(FieldNumber(ext, 17), count);

        const std::uint64_t first = static_cast<std::uint64_t>(c.first), n = static_cast<std::uint64_t>(count);
        if (h.m_nDataFormat == 2) {
            // One run of whole blocks per stored channel, then the logic run.
            const std::uint64_t runBytes = 512 * ((2 * n + 511) / 512);
            std::uint64_t at = header;
            for (int ch = 0; ch < 289; ++ch) {
                const bool logic = ch == 288;
                if (!(logic ? h.IsLogicChannelUsed(0, true) : h.IsChannelUsed(ch)))
                    continue;
                const std::uint64_t from = logic ? h.LogicToDataIndex(0) : h.ChannelToDataIndex(ch);
                EXPECT_EQ(Slice(ext, at, 2 * n), Slice(c.bytes, from + 2 * first, 2 * n)) << ch;
                at += runBytes;
            }
            EXPECT_EQ(ext.size(), at);
        } else {
            const std::uint64_t rec = h.m_nSampleRecordSize, calc = h.m_nCalcFrameBytes[0];
            ASSERT_GT(rec, 0u);
            EXPECT_EQ(ext.size(), header + n * (rec + calc));
            EXPECT_EQ(Slice(ext, header, n * rec), Slice(c.bytes, header + first * rec, n * rec));
            if (calc != 0) {
                const std::uint64_t calcStart = header + static_cast<std::uint64_t>(h.m_nDataCount) * rec;
                EXPECT_EQ(Slice(ext, header + n * rec, n * calc), Slice(c.bytes, calcStart + first * calc, n * calc));
            }
        }
        if (h.m_nDataFormat == 11) {
            // The recording's positions move on by `first`: start, end, twice the end, end.
            const BYTE* f3 = FindBlock(ext, header, "HPF5762_03");
            ASSERT_TRUE(f3);
            EXPECT_EQ(GetBEInt64(f3 + 480), 1000 + c.first);
            EXPECT_EQ(GetBEInt64(f3 + 432), 1000 + c.first + count);
            EXPECT_EQ(GetBEInt64(f3 + 440), 2 * (1000 + c.first + count));
            EXPECT_EQ(GetBEInt64(f3 + 448), 1000 + c.first + count);
        }

        CLmtrDoc again;
        ASSERT_TRUE(again.OnOpenDocument(out.c_str()));
        EXPECT_EQ(again.GetHead(0).GetDataCount(), count);
        ASSERT_EQ(again.GetReader(0).GetSampleCount(), count);
        for (std::int64_t i = 0; i < count; ++i) {
            for (int ch = 0; ch < 272; ++ch) {
                if (!h.IsChannelUsed(ch))
                    continue;
                ASSERT_EQ(again.GetAnalogRaw(0, ch, i, 0, 0, true, true),
                          f.doc->GetAnalogRaw(0, ch, c.first + i, 0, 0, true, true)) << ch << " " << i;
                ASSERT_EQ(again.GetFloatRaw(0, ch, i, 0, 0), f.doc->GetFloatRaw(0, ch, c.first + i, 0, 0)) << ch;
                ASSERT_EQ(again.GetValue(0, ch, i, 0, 0), f.doc->GetValue(0, ch, c.first + i, 0, 0)) << ch;
            }
            for (int b = 0; b < 4; ++b)
                ASSERT_EQ(again.GetLogicBit(0, 0, b, i, 0, 0), f.doc->GetLogicBit(0, 0, b, c.first + i, 0, 0));
        }
    }
}

// The event marks of an extract are the source's marks inside the range, at their places
// among the extract's samples; marks outside it are gone. Code 1 stores each mark less the
// file's sample count, code 2 as it is; the code-1 case moves marks from the second mark
// block into the first.
TEST(BinaryExtract, KeepsTheEventMarksInsideTheRangeAtTheirPlaces) {
    struct MarkCase {
        const char* name;
        wavefix::Bytes bytes;
        std::vector<std::int64_t> marks;
        std::int64_t first, last;
    };
    std::vector<MarkCase> cases;
    {
        wavefix::Code1Options o;
        o.dataCount = 2000;
        o.eventMarks = {100, 1500};
        cases.push_back({"code1 from the start", wavefix::WriteCode1File(o), {100, 1500}, 0, 1222});
        // Cut short after 1500 samples: the marks stay relative to the announced 2000.
        wavefix::Bytes cut = wavefix::WriteCode1File(o);
        cut.resize(cut.size() - 500 * static_cast<std::size_t>(wavefix::Code1RecordSize(o)));
        cases.push_back({"code1 cut short", cut, {100, 1500}, 0, 1222});
        o.eventMarks.clear();
        for (int i = 0; i < 130; ++i)
            o.eventMarks.push_back(10 * i + 5);
        cases.push_back({"code1 two blocks", wavefix::WriteCode1File(o), {}, 500, 1299});
        cases.back().marks.assign(o.eventMarks.begin(), o.eventMarks.end());
    }
    {
        wavefix::Code2Options o;
        o.dataCount = 300;
        o.eventMarks = {10, 20, 150, 279, 280};
        cases.push_back({"code2", wavefix::WriteCode2File(o), {10, 20, 150, 279, 280}, 20, 279});
    }
    for (const MarkCase& c : cases) {
        SCOPED_TRACE(c.name);
        Opened f(std::string("marks_") + c.name + ".mem", c.bytes);
        ASSERT_TRUE(f.doc);
        ASSERT_EQ(f.doc->GetHead(0).GetEventMarkCount(), static_cast<int>(c.marks.size()));
        const std::string out = doctest::OutPath(std::string("marks_") + c.name + "_part.mem");
        ConvertOptions o = Options(out);
        o.start = c.first;
        o.end = c.last;
        ASSERT_TRUE(DoExtractBinaryFile(*f.doc, o));
        std::vector<std::int64_t> expected;
        for (std::int64_t m : c.marks)
            if (m >= c.first && m <= c.last)
                expected.push_back(m - c.first);
        CLmtrDoc again;
        ASSERT_TRUE(again.OnOpenDocument(out.c_str()));
        std::vector<std::int64_t> read;
        for (const auto& m : again.GetHead(0).m_EventMarks)
            read.push_back(m->m_nPosition);
        EXPECT_EQ(read, expected);
    }
}

// Conversions that cannot give any output are refused before a file exists.
TEST(ConvertRefusal, NoFileForCodesWithoutAWriter) {
    Opened f("c13.bin", wavefix::WriteCode13File({}));
    ASSERT_TRUE(f.doc);
    const std::string bin = doctest::OutPath("x.bin");
    EXPECT_FALSE(DoExtractBinaryFile(*f.doc, Options(bin)));
    EXPECT_FALSE(doctest::FileExists(bin));
    f.doc->GetHead(0).m_nDataFormat = 3; // a family without rows
    const std::string csv = doctest::OutPath("x.csv");
    EXPECT_FALSE(DoCsvConvert(*f.doc, Options(csv)));
    EXPECT_FALSE(DoComtradeConvert(*f.doc, Options(doctest::OutPath("x.cfg"))));
    EXPECT_FALSE(doctest::FileExists(csv));
    EXPECT_FALSE(doctest::FileExists(doctest::OutPath("x.cfg")));
    EXPECT_FALSE(doctest::FileExists(doctest::OutPath("x.dat")));
    f.doc->GetHead(0).m_nDataFormat = 13;
    EXPECT_TRUE(f.messages.Saw("cannot be converted"));
}

// A write error (here a file-size limit, as a full disk) is reported and the incomplete
// output removed.
TEST(ConvertFailure, FileErrorIsReportedAndTheOutputRemoved) {
    Opened f("c1.bin", Code1(3000));
    ASSERT_TRUE(f.doc);
    const std::string out = doctest::OutPath("big.csv");
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 16384;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool csv = DoCsvConvert(*f.doc, Options(out));
    const bool comtrade = DoComtradeConvert(*f.doc, Options(doctest::OutPath("big.cfg")));
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(csv);
    EXPECT_FALSE(comtrade);
    EXPECT_FALSE(doctest::FileExists(out));
    EXPECT_FALSE(doctest::FileExists(doctest::OutPath("big.cfg")));
    EXPECT_FALSE(doctest::FileExists(doctest::OutPath("big.dat")));
    EXPECT_EQ(f.messages.texts.size(), 2u);
}

// Cancel is looked at after every 1000th row; confirming keeps 1001 rows in a
// well-formed file and the conversion counts as done.
TEST(ConvertCancel, KeepsTheRowsWrittenSoFar) {
    Opened f("c1.bin", Code1(3000));
    ASSERT_TRUE(f.doc);
    FakeProgress progress;
    progress.cancelAtCheck = 1;
    const std::string out = doctest::OutPath("cut.csv");
    ASSERT_TRUE(DoCsvConvert(*f.doc, Options(out)));
    EXPECT_TRUE(f.doc->m_bConvertCancelled);
    EXPECT_TRUE(f.messages.Saw("Interrupt processing?"));
    EXPECT_EQ(progress.begins, 1);
    EXPECT_EQ(progress.ends, 1);
    std::string text;
    ASSERT_EQ(RunPython("csv_check.py", {out, "comma", "0"}, text), 0) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1 + 1001);

    // COMTRADE declares exactly the rows it kept.
    progress.checks = 0;
    ASSERT_TRUE(DoComtradeConvert(*f.doc, Options(doctest::OutPath("cut.cfg"))));
    const auto cfg = Lines(doctest::OutPath("cut.cfg"));
    const auto dat = Lines(doctest::OutPath("cut.dat"));
    EXPECT_EQ(dat.size(), 1001u + 1);
    bool declared = false;
    for (const auto& l : cfg)
        declared = declared || (l.size() > 5 && l.substr(l.size() - 5) == ",1001");
    EXPECT_TRUE(declared);
}

// A source cut off in its samples converts the samples it holds.
TEST(ConvertFailure, TruncatedSourceConvertsWhatItHolds) {
    wavefix::Bytes bytes = Code1(100);
    bytes.resize(bytes.size() - 37 * 8 - 3);
    Opened f("cut.bin", bytes);
    ASSERT_TRUE(f.doc);
    const std::int64_t count = f.doc->GetHead(0).m_nSampleCount;
    ASSERT_LT(count, 100);
    const std::string out = doctest::OutPath("cut.csv");
    ASSERT_TRUE(DoCsvConvert(*f.doc, Options(out)));
    std::string text;
    ASSERT_EQ(RunPython("csv_check.py", {out, "comma", "0"}, text), 0) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1 + count);
}
