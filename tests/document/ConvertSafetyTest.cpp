// Conversions that must not lose or damage data: an output that is the source itself
// (by any spelling or link) is refused before anything is opened for writing; a range
// past 2^32 samples is not cut to 32 bits; every stored logic bit of a combined file is
// converted whatever its colour flag; COMTRADE channel ids stay within 64 characters
// without splitting a double-byte character, and the time lines keep the trigger's
// fraction of a second.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "ConvertTestSupport.h"
#include "DocTestSupport.h"
#include "common/AppServices.h"
#include "document/ConvertDrivers.h"
#include "document/CsvColumns.h"
#include "document/SameFile.h"
#include "header/WaveHeadInfo.h"

using namespace convtest;

namespace {
std::string Text(const std::string& path) {
    const auto b = doctest::ReadAll(path);
    return std::string(b.begin(), b.end());
}

std::vector<std::string> Lines(const std::string& path) {
    const std::string text = Text(path);
    std::vector<std::string> lines;
    for (std::size_t p = 0, q; (q = text.find("\r\n", p)) != std::string::npos; p = q + 2)
        lines.push_back(text.substr(p, q - p));
    return lines;
}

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

std::string Folder(const std::string& path) { return path.substr(0, path.rfind('/')); }
std::string Stem(const std::string& path) {
    const std::string name = path.substr(path.rfind('/') + 1);
    return name.substr(0, name.rfind('.'));
}
} // namespace

TEST(ConvertSafety, AnOutputThatIsTheSourceIsRefusedOnEveryRoad) {
    using Driver = std::function<bool(CLmtrDoc&, ConvertOptions&)>;
    const Driver csv = [](CLmtrDoc& d, ConvertOptions& o) { return DoCsvConvert(d, o); };
    const Driver comtrade = [](CLmtrDoc& d, ConvertOptions& o) { return DoComtradeConvert(d, o); };
    const Driver binary = [](CLmtrDoc& d, ConvertOptions& o) { return DoExtractBinaryFile(d, o); };
    const Driver batch = [](CLmtrDoc&, ConvertOptions& o) {
        CLmtrDoc fresh;
        return BatchConvertFile(fresh, o, true);
    };
    // How the output names the source.
    enum Spelling { kSame, kDotted, kSymlink, kHardLink, kDataFile };
    struct Case {
        const char* name;
        const Driver* driver;
        Spelling spelling;
    };
    const Case cases[] = {
        {"text, same path", &csv, kSame},
        {"text, folder spelled with ./", &csv, kDotted},
        {"text through a symlink", &csv, kSymlink},
        {"text through a hard link", &csv, kHardLink},
        {"COMTRADE configuration", &comtrade, kSymlink},
        {"COMTRADE data file beside it", &comtrade, kDataFile},
        {"binary extract ($_$ replaced by the family's extension)", &binary, kSame},
        {"binary extract through a hard link", &binary, kHardLink},
        {"batch through a symlink", &batch, kSymlink},
        {"batch through a hard link", &batch, kHardLink},
    };
    for (const Case& c : cases) {
        doctest::TestHost host;
        host.autoLoad = false;
        Services services;
        doctest::MessageRecorder messages;
        FakeProgress progress;
        const std::string source = doctest::WriteTemp("REC.dat", wavefix::WriteCode1File({}));
        const auto before = doctest::ReadAll(source);
        std::string output = source;
        switch (c.spelling) {
        case kSame:
        case kDataFile:
            break;
        case kDotted:
            output = Folder(source) + "/./" + source.substr(source.rfind('/') + 1);
            break;
        case kSymlink:
            output = Folder(source) + "/link.cfg";
            ::unlink(output.c_str());
            ASSERT_EQ(::symlink(source.c_str(), output.c_str()), 0);
            break;
        case kHardLink:
            output = Folder(source) + "/hard.cfg";
            ::unlink(output.c_str());
            ASSERT_EQ(::link(source.c_str(), output.c_str()), 0);
            break;
        }
        if (c.spelling == kDataFile)
            output = Folder(source) + "/" + Stem(source) + ".cfg"; // its data file is the source
        auto doc = OpenFixture("unused.bin", wavefix::WriteCode1File({}));
        ASSERT_TRUE(doc);
        CLmtrDoc opened;
        ASSERT_TRUE(opened.OnOpenDocument(source.c_str())) << c.name;
        ConvertOptions o;
        o.sourcePath = source.c_str();
        o.outputPath = output.c_str();
        o.CheckAll(true);
        EXPECT_FALSE((*c.driver)(opened, o)) << c.name;
        EXPECT_TRUE(messages.Saw("Cannot specify a file name to be the same as the former file.")) << c.name;
        EXPECT_EQ(doctest::ReadAll(source), before) << c.name << ": the source was written";
        if (c.spelling == kDataFile) {
            EXPECT_FALSE(doctest::FileExists(output)) << c.name << ": nothing is created before the check";
        }
    }
}

TEST(ConvertSafety, IsSameFileByIdentity) {
    const std::string a = doctest::WriteTemp("A.MEM", {1, 2, 3});
    const std::string b = doctest::WriteTemp("B.MEM", {1, 2, 3});
    const std::string link = Folder(a) + "/A-link.MEM";
    ::unlink(link.c_str());
    ASSERT_EQ(::symlink(a.c_str(), link.c_str()), 0);
    EXPECT_TRUE(IsSameFile(a.c_str(), link.c_str()));
    EXPECT_TRUE(IsSameFile(a.c_str(), (Folder(a) + "/../" + Folder(a).substr(Folder(a).rfind('/') + 1) + "/A.MEM").c_str()));
    EXPECT_FALSE(IsSameFile(a.c_str(), b.c_str())); // equal bytes, another file
    EXPECT_FALSE(IsSameFile(a.c_str(), (Folder(a) + "/missing.csv").c_str()));
    EXPECT_FALSE(IsSameFile("", ""));
}

// A range given in 64 bits: a start past 2^32 lies after the record's end (no rows); cut
// to 32 bits it would have named samples 1..3.
TEST(ConvertSafety, RangeBeyondThirtyTwoBitsIsNotCut) {
    doctest::TestHost host;
    host.autoLoad = false;
    Services services;
    auto doc = OpenFixture("c1.bin", wavefix::WriteCode1File({}));
    ASSERT_TRUE(doc);
    const std::string out = doctest::OutPath("far.csv");
    ConvertOptions o;
    o.outputPath = out.c_str();
    o.CheckAll(true);
    o.timeNotation = kCsvPoint;
    o.start = (std::int64_t{1} << 32) + 1;
    o.end = (std::int64_t{1} << 32) + 3;
    ASSERT_TRUE(DoCsvConvert(*doc, o));
    const auto lines = Lines(out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind("\"Point\"", 0), 0u) << "rows were written: " << lines.back();
}


// A slot-described file whose slots describe no byte of a record (record size 0) holds no
// samples, whatever count its header announces: it opens with none and its conversion
// writes the header and no rows (it used to write rows of zeros until the disk was full).
TEST(ConvertSafety, ARecordOfNoBytesHoldsNoSamples) {
    doctest::TestHost host;
    host.autoLoad = false;
    host.autoSave = false;
    Services services;
    FakeProgress progress;
    constexpr long long kAnnounced = 300000;
    struct Case {
        const char* name;
        int code;
    };
    for (const Case& c : {Case{"code14", 14}, Case{"code15", 15}}) {
        SCOPED_TRACE(c.name);
        const wavefix::Bytes bytes = wavefix::WriteNoByteRecordFile(c.code, kAnnounced);
        ASSERT_LT(bytes.size(), 16384u);

        auto doc = OpenFixture(std::string(c.name) + ".MEM", bytes);
        ASSERT_TRUE(doc);
        EXPECT_EQ(doc->GetAnnouncedSampleCount(0), kAnnounced);
        EXPECT_EQ(doc->GetHead().m_nSampleCount, 0);
        EXPECT_EQ(doc->GetReader(0).GetSampleCount(), 0) << doc->GetReader(0).GetRecordSize(0);

        const std::string out = doctest::OutPath(std::string(c.name) + ".csv");
        ConvertOptions o;
        o.outputPath = out.c_str();
        o.CheckAll(true);
        o.timeNotation = kCsvPoint;
        ASSERT_TRUE(DoCsvConvert(*doc, o));
        const auto lines = Lines(out);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().rfind("\"Point\"", 0), 0u) << lines.size() << " lines, the last: " << lines.back();
    }
}

// Model family 15 keeps each logic bit's colour flag where the others keep the bit-used
// flag; the default palette (flag 0) must not drop the bit from a conversion.
TEST(ConvertSafety, CombinedFileLogicBitsAreConvertedWhateverTheirColourFlag) {
    doctest::TestHost host;
    host.autoLoad = false;
    Services services;
    auto doc = OpenFixture("comb.tpw", wavefix::WriteCombinedFile({}));
    ASSERT_TRUE(doc);
    const CWaveHeadInfo& h = doc->GetHead(0);
    ASSERT_EQ(h.m_nModelFamily, 15u);
    ASSERT_TRUE(h.m_LogicCh[0].m_bStored);
    ASSERT_FALSE(h.m_LogicCh[0].m_Bits[0].m_bEnabled) << "the fixture's bits carry colour flag 0";

    const std::string csv = doctest::OutPath("comb.csv");
    ConvertOptions o;
    o.outputPath = csv.c_str();
    o.CheckAll(true);
    ASSERT_TRUE(DoCsvConvert(*doc, o));
    const auto lines = Lines(csv);
    std::size_t title = 0;
    while (title < lines.size() && lines[title].rfind("\"Time[s]\"", 0) != 0)
        ++title;
    ASSERT_LT(title + 1, lines.size());
    const auto titles = Split(lines[title], ',');
    int logicTitles = 0;
    for (const CsvColumn& c : BuildCsvColumns(h))
        logicTitles += c.kind == CsvColumn::kLogic ? 1 : 0;
    EXPECT_EQ(logicTitles, 4);
    for (std::size_t r = title + 1; r < lines.size(); ++r)
        ASSERT_EQ(Split(lines[r], ',').size(), titles.size()) << lines[r];
    std::string script;
    ASSERT_EQ(RunPython("csv_check.py", {csv, "comma", "0"}, script), 0) << script;

    const std::string cfg = doctest::OutPath("comb.cfg");
    o.outputPath = cfg.c_str();
    ASSERT_TRUE(DoComtradeConvert(*doc, o));
    const auto counts = Split(Lines(cfg)[1], ',');
    EXPECT_EQ(counts[2], "4D");
}

TEST(ConvertSafety, ComtradeIdsAreCutWholeAndTimesKeepTheTriggerFraction) {
    doctest::TestHost host;
    host.autoLoad = false;
    Services services;
    auto doc = OpenFixture("c1.bin", wavefix::WriteCode1File({}));
    ASSERT_TRUE(doc);
    CWaveHeadInfo& h = doc->GetHead(0);
    const std::string cfg = doctest::OutPath("frac.cfg");
    ConvertOptions o;
    o.outputPath = cfg.c_str();
    o.CheckAll(true);
    o.start = 0;
    o.end = 9;
    ASSERT_TRUE(DoComtradeConvert(*doc, o));
    const auto plain = Lines(cfg);
    ASSERT_GE(plain.size(), 6u);
    const std::string plainTrigger = plain[plain.size() - 3];
    EXPECT_NE(plainTrigger.find(".000000"), std::string::npos) << plainTrigger;

    // 63 ASCII characters and a double-byte character over the 64th: the id ends before
    // it. A second channel's 80 ASCII characters are cut at 64.
    std::string comment(63, 'a');
    comment += "\x93\xfa";
    comment += "tail";
    std::vector<int> stored;
    for (int ch = 0; ch < 16; ++ch)
        if (h.m_AnalogCh[ch].m_bStored)
            stored.push_back(ch);
    ASSERT_GE(stored.size(), 2u);
    const int first = stored[0], second = stored[1];
    h.m_AnalogCh[first].m_strComment = comment.c_str();
    h.m_AnalogCh[second].m_strComment = CString(std::string(80, 'b').c_str());
    h.m_nTriggerFraction = 9990; // hh:mm:ss.999
    h.m_bTriggerFraction2 = 0;
    ASSERT_TRUE(DoComtradeConvert(*doc, o));
    const auto c = Lines(cfg);
    ASSERT_EQ(c.size(), plain.size());
    const auto a1 = Split(c[2], ',');
    const auto a2 = Split(c[3], ',');
    ASSERT_EQ(a1.size(), 13u);
    EXPECT_EQ(a1[1], std::string(63, 'a'));
    EXPECT_EQ(a2[1], std::string(64, 'b'));
    // The first sample's stamp and the trigger's: the fraction follows the whole second.
    const std::string trigger = c[c.size() - 3];
    EXPECT_EQ(trigger.substr(0, trigger.size() - 7), plainTrigger.substr(0, plainTrigger.size() - 7));
    EXPECT_EQ(trigger.substr(trigger.size() - 7), ".999000") << trigger;
    const double before = std::stod(Split(plain[plain.size() - 4], ':').back());
    const double after = std::stod(Split(c[c.size() - 4], ':').back());
    EXPECT_NEAR(std::fmod(after - before + 60.0, 60.0), 0.999, 1e-6) << c[c.size() - 4];
}
