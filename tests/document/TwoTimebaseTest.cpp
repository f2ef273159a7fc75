#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>

#include "DocTestSupport.h"
#include "common/ByteOrder.h"
#include "document/ConvertDrivers.h"
#include "document/LmtrDoc.h"
#include "fixtures/TwoTimebaseWriter.h"
#include "platform/base/FileDialog.h"
#include "platform/base/ReplaceFile.h"

using doctest::MessageRecorder;
using wavefix::Bytes;

namespace {
using Sub = wavefix::TimebaseSection;
constexpr std::uint32_t kChunk = wavefix::kTwoTimebaseChunk;

void Le32(Bytes& b, size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<BYTE>(v >> (8 * i));
}

Bytes ChunkedFile(const std::vector<Sub>& subs, int dataEntries = 1) {
    return wavefix::WriteTwoTimebaseFile(subs, dataEntries);
}

Bytes OverlappingHeads(int heads, std::uint16_t records, size_t tail) {
    return wavefix::WriteOverlappingHeadsFile(heads, records, tail);
}

// Answers the save dialog with a fixed name (or Cancel) and records the request.
struct DialogAnswer {
    explicit DialogAnswer(std::string name) : answer(std::move(name)) {
        previous = SetFileDialogHandler([this](FileDialogRequest& r) {
            seen = r;
            ++calls;
            if (answer.empty())
                return false;
            r.fileName = answer.c_str();
            return true;
        });
    }
    ~DialogAnswer() { SetFileDialogHandler(previous); }
    std::string answer;
    FileDialogRequest seen;
    int calls = 0;
    FileDialogHandler previous;
};
} // namespace

TEST(TwoTimebase, TimebaseCountFindsAGroupTwice) {
    const auto once = doctest::WriteTemp("once.MEM", ChunkedFile({{0, 0, 4, 3, 0xA1}, {1, 0, 2, 3, 0xB1}}));
    const auto twice = doctest::WriteTemp("twice.MEM", ChunkedFile({{0, 0, 4, 3, 0xA1}, {1, 0, 2, 3, 0xB1},
                                                                    {0, 0, 4, 2, 0xA2}}));
    EXPECT_EQ(CLmtrDoc::GetTimebaseCount(once.c_str()), 1);
    EXPECT_EQ(CLmtrDoc::GetTimebaseCount(twice.c_str()), 2);
    MessageRecorder rec;
    EXPECT_EQ(CLmtrDoc::CheckFile(once.c_str(), true, false), kWaveFile);
    EXPECT_EQ(CLmtrDoc::CheckFile(twice.c_str(), true, true), kTwoTimebaseFile);
    EXPECT_TRUE(rec.texts.empty()); // quiet: nothing shown
    EXPECT_EQ(CLmtrDoc::CheckFile(twice.c_str(), true, false), kTwoTimebaseFile);
    EXPECT_TRUE(rec.Saw("This file is the 2 timebase waveform file."));
    // A zero sub-section length ends the walk instead of finding the same head forever.
    const auto zero = doctest::WriteTemp("zero.MEM", ChunkedFile({{0, 0, 4, 3, 0xA1, 64, 0}}));
    EXPECT_EQ(CLmtrDoc::GetTimebaseCount(zero.c_str()), 1);
}

TEST(TwoTimebase, ConversionRegroupsEachTimebaseGroup) {
    const auto src = doctest::WriteTemp("src.MEM", ChunkedFile({{0, 0, 4, 3, 0xA1}, {1, 0, 2, 5, 0xB1},
                                                                {0, 0, 4, 2, 0xA2}, {0, 'b', 2, 1, 0xC1}}));
    const auto dst = doctest::OutPath("dst.MEM");
    ASSERT_EQ(CLmtrDoc::ConvertTwoTimebaseFile(src.c_str(), dst.c_str()), 0);
    const Bytes in = doctest::ReadAll(src), out = doctest::ReadAll(dst);
    // Everything up to the data chunk's head is copied unchanged.
    ASSERT_GT(out.size(), kChunk + 32);
    EXPECT_TRUE(std::equal(in.begin(), in.begin() + kChunk + 12, out.begin()));
    // Group 0: the first head, 12 + 8 payload bytes, padded to 96 bytes in all.
    size_t at = kChunk + 32;
    EXPECT_EQ(std::memcmp(out.data() + at, "LWBBWDSC", 8), 0);
    EXPECT_EQ(GetLE32(out.data() + at + 12), 96u);
    EXPECT_EQ(GetLE32(out.data() + at + 54), 5u);
    EXPECT_EQ(GetLE32(out.data() + at + 58), 5u);
    EXPECT_EQ(out[at + 64], 0xA1);
    EXPECT_EQ(out[at + 64 + 11], 0xA1);
    EXPECT_EQ(out[at + 64 + 12], 0xA2);
    EXPECT_EQ(out[at + 64 + 19], 0xA2);
    EXPECT_EQ(out[at + 64 + 20], 0);
    // Group 1 follows, then the second axis of group 0 ('b').
    at += 96;
    EXPECT_EQ(out[at + 8], 1);
    EXPECT_EQ(GetLE32(out.data() + at + 12), 80u);
    EXPECT_EQ(out[at + 64], 0xB1);
    at += 80;
    EXPECT_EQ(out[at + 9], 'b');
    EXPECT_EQ(GetLE32(out.data() + at + 12), 80u);
    at += 80;
    EXPECT_EQ(out.size(), at);
    EXPECT_EQ(GetLE32(out.data() + kChunk + 12), 96u + 80u + 80u + 32u);
    EXPECT_EQ(CLmtrDoc::GetTimebaseCount(dst.c_str()), 1);
}

// The disk fills while the copy is written over a file the user chose to replace: that file
// stays byte for byte and no temporary is left beside it; with room the copy replaces it.
TEST(TwoTimebase, ACopyCutShortKeepsTheFileItWouldReplace) {
    const auto src = doctest::WriteTemp("full.MEM", ChunkedFile({{0, 0, 4, 3, 0xA1}, {1, 0, 2, 3, 0xB1},
                                                                  {0, 0, 4, 2, 0xA2}, {1, 0, 2, 2, 0xB2}}));
    const std::filesystem::path dir = std::filesystem::path(doctest::OutPath("full-copy"));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string dst = (dir / "full_0.MEM").string();
    const Bytes old = {'o', 'l', 'd'};
    wavefix::WriteBytesToFile(dst, old);
    {
        MessageRecorder rec;
        const std::int64_t room = CReplaceFile::SetWriteLimit(600);
        EXPECT_EQ(CLmtrDoc::ConvertTwoTimebaseFile(src.c_str(), dst.c_str()), 2);
        CReplaceFile::SetWriteLimit(room);
        EXPECT_EQ(rec.texts.size(), 1u);
    }
    EXPECT_EQ(doctest::ReadAll(dst), old);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
    ASSERT_EQ(CLmtrDoc::ConvertTwoTimebaseFile(src.c_str(), dst.c_str()), 0);
    EXPECT_EQ(CLmtrDoc::GetTimebaseCount(dst.c_str()), 1);
}

// A copy over a file with a second name elsewhere is written in place (a replace would part
// the names): the full disk leaves it cut short, and the message says so after its cause.
TEST(TwoTimebase, ACopyCutShortInPlaceIsToldCutShort) {
    const auto src = doctest::WriteTemp("full-in-place.MEM", ChunkedFile({{0, 0, 4, 3, 0xA1}, {1, 0, 2, 3, 0xB1},
                                                                           {0, 0, 4, 2, 0xA2}, {1, 0, 2, 2, 0xB2}}));
    const std::filesystem::path dir = std::filesystem::path(doctest::OutPath("full-copy-in-place"));
    const std::filesystem::path links = dir.string() + "-links";
    for (const std::filesystem::path& d : {dir, links}) {
        std::filesystem::remove_all(d);
        std::filesystem::create_directories(d);
    }
    const std::string dst = (dir / "full_0.MEM").string();
    wavefix::WriteBytesToFile(dst, {'o', 'l', 'd'});
    std::filesystem::create_hard_link(dst, links / "full_0.MEM");
    MessageRecorder rec;
    const std::int64_t room = CReplaceFile::SetWriteLimit(600);
    EXPECT_EQ(CLmtrDoc::ConvertTwoTimebaseFile(src.c_str(), dst.c_str()), 2);
    CReplaceFile::SetWriteLimit(room);
    ASSERT_EQ(rec.texts.size(), 1u);
    EXPECT_EQ(rec.texts[0], "The disk is full while writing " + dst + ".\n\n" + dst +
                                " was overwritten and is now cut short: what it held before is lost.");
    EXPECT_EQ(doctest::ReadAll(dst).size(), 600u) << "what fitted, in the file itself";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
    std::filesystem::remove_all(links);
}

TEST(TwoTimebase, DamagedOrEmptyChunksFailAndLeaveNoFile) {
    struct Bad {
        const char* name;
        Bytes bytes;
        int result;
    };
    const std::vector<Bad> cases = {
        {"zero-length", ChunkedFile({{0, 0, 4, 3, 0xA1, 64, 0}}), 2},
        {"past-end", ChunkedFile({{0, 0, 4, 3, 0xA1, 64, 1u << 30}}), 2},
        {"count-past-end", ChunkedFile({{0, 0, 4, 3, 0xA1}, {0, 0, 4, 1, 0xA2}}), 2},
        {"no-directory", ChunkedFile({{0, 0, 4, 3, 0xA1}}, 0), 3},
        {"no-sections", ChunkedFile({}), 3},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = c.bytes;
        if (std::string(c.name) == "count-past-end") // the second head claims 1000 records
            Le32(bytes, bytes.size() - 80 + 54, 1000);
        const auto src = doctest::WriteTemp(std::string(c.name) + ".MEM", bytes);
        const auto dst = doctest::OutPath(std::string(c.name) + "_0.MEM");
        MessageRecorder rec;
        EXPECT_EQ(CLmtrDoc::ConvertTwoTimebaseFile(src.c_str(), dst.c_str()), c.result);
        EXPECT_FALSE(doctest::FileExists(dst));
        EXPECT_EQ(rec.texts.size(), 1u);
    }
    // A source that cannot be opened says why.
    MessageRecorder rec;
    const std::string none = doctest::OutPath("none.MEM");
    EXPECT_EQ(CLmtrDoc::ConvertTwoTimebaseFile(none.c_str(), doctest::OutPath("x.MEM").c_str()), 1);
    EXPECT_EQ(rec.texts.size(), 1u);
    EXPECT_TRUE(rec.Saw(none));
    EXPECT_FALSE(doctest::FileExists(doctest::OutPath("x.MEM")));
}

TEST(TwoTimebase, AskConvertedFileNameProposesAndRefusesTheSource) {
    const auto src = doctest::WriteTemp("DATA.MEM", ChunkedFile({{0, 0, 4, 3, 0xA1}}));
    doctest::WriteTemp("DATA_0.MEM", {});
    const std::string dir = src.substr(0, src.rfind('/'));
    {
        DialogAnswer answer(dir + "/NEW.MEM");
        EXPECT_EQ(CLmtrDoc::AskConvertedFileName(src.c_str()), (dir + "/NEW.MEM").c_str());
        EXPECT_FALSE(answer.seen.open);
        EXPECT_EQ(answer.seen.fileName, "DATA_1.MEM"); // DATA_0.MEM exists
        EXPECT_EQ(answer.seen.filter, "Waveform files(.mem)|*.mem||");
        EXPECT_EQ(answer.seen.initialFolder, dir.c_str());
        EXPECT_TRUE(answer.seen.flags & OFN_OVERWRITEPROMPT);
    }
    {
        DialogAnswer cancel("");
        EXPECT_EQ(CLmtrDoc::AskConvertedFileName(src.c_str()), "");
    }
    // The source by another spelling is still the source: refused, not truncated.
    for (const std::string& same : {src, dir + "/./DATA.MEM", dir + "/../" + dir.substr(dir.rfind('/') + 1) + "/DATA.MEM"}) {
        SCOPED_TRACE(same);
        DialogAnswer answer(same);
        MessageRecorder rec;
        EXPECT_EQ(CLmtrDoc::AskConvertedFileName(src.c_str()), "");
        EXPECT_TRUE(rec.Saw("Cannot specify a file name to be the same as the former file."));
        EXPECT_EQ(CLmtrDoc::ConvertTwoTimebaseFile(src.c_str(), same.c_str()), 1);
    }
    EXPECT_GT(doctest::ReadAll(src).size(), 1024u);
}

TEST(TwoTimebase, OpeningConvertsAndPostsTheNewFile) {
    doctest::TestHost host;
    const auto src = doctest::WriteTemp("TT.MEM", ChunkedFile({{0, 0, 4, 3, 0xA1}, {0, 0, 4, 2, 0xA2}}));
    const auto dst = doctest::OutPath("TT_conv.MEM");
    {
        DialogAnswer answer(dst);
        MessageRecorder rec;
        CLmtrDoc doc;
        EXPECT_FALSE(doc.OnOpenDocument(src.c_str()));
        EXPECT_TRUE(rec.Saw("2 timebase"));
        ASSERT_EQ(host.pending.size(), 1u);
        EXPECT_EQ(host.pending[0], dst);
        EXPECT_TRUE(doctest::FileExists(dst));
    }
    {
        DialogAnswer cancel("");
        MessageRecorder rec;
        CLmtrDoc doc;
        EXPECT_FALSE(doc.OnOpenDocument(src.c_str()));
        EXPECT_EQ(host.pending.size(), 1u); // nothing more to open
    }
}

// Heads that overlap, each declaring records past its own sub-section, would copy the rest
// of the file once per head: the copy fails instead, says so, and leaves no file behind.
TEST(TwoTimebase, RecordsPastTheirSubSectionFailTheCopy) {
    const Bytes bytes = OverlappingHeads(8, 300, 400);
    // The heads as the copy reads them: 16 bytes long, records of 1 byte, 300 of them.
    for (size_t at = kChunk + 32; at < kChunk + 32 + 5 * 16; at += 16) {
        ASSERT_EQ(GetLE32(bytes.data() + at + 12), 16u);
        ASSERT_EQ(GetLE16(bytes.data() + at + 48), 1u);
        ASSERT_EQ(GetLE32(bytes.data() + at + 54), 300u);
    }
    const auto src = doctest::WriteTemp("overlap.MEM", bytes);
    const auto dst = doctest::OutPath("overlap_0.MEM");
    MessageRecorder rec;
    EXPECT_EQ(CLmtrDoc::ConvertTwoTimebaseFile(src.c_str(), dst.c_str()), 2);
    EXPECT_FALSE(doctest::FileExists(dst));
    ASSERT_EQ(rec.texts.size(), 1u);
    EXPECT_TRUE(rec.Saw("Failed to load the file."));
    EXPECT_TRUE(rec.Saw(src));
}

// Heads too short for the fields the copy reads (48, 54) and writes (12, 54, 58),
// sub-sections too short for the 64-byte head that is read of each, a directory whose copy
// would still hold two timebases: the file is damaged. The copy fails, says so once and
// leaves no file behind; what the walk finds leaves a file of the chosen name as it was.
TEST(TwoTimebase, HeadsOrSubSectionsTooShortFailTheCopy) {
    auto withHead = [](std::uint32_t headLength) {
        std::vector<Sub> subs = {{0, 0, 4, 8, 0xA1}, {1, 0, 4, 8, 0xB1}, {0, 0, 4, 8, 0xA2},
                                 {1, 0, 4, 8, 0xB2}, {0, 'b', 4, 8, 0xC1}};
        for (Sub& s : subs) s.headLength = headLength;
        return ChunkedFile(subs);
    };
    // A sub-section of another timebase that states 32 bytes: the next head read would
    // begin inside this one's.
    Sub shortOther{2, 0, 4, 2, 0xD1};
    shortOther.statedLength = 32;
    struct Bad {
        const char* name;
        Bytes bytes;
        bool foundByTheWalk;
    };
    const std::vector<Bad> cases = {
        {"head-16", withHead(16), true},
        {"head-61", withHead(61), true},
        {"heads-16-apart", OverlappingHeads(4096, 0, 0), true},
        {"other-subsection-32", ChunkedFile({{0, 0, 4, 3, 0xA1}, shortOther, {0, 0, 4, 2, 0xA2}}), true},
        // The data chunk named twice: each group is counted twice, in the copy too, which
        // would be offered for conversion again.
        {"chunk-named-twice", ChunkedFile({{0, 0, 4, 3, 0xA1}, {1, 0, 2, 5, 0xB1}}, 2), false},
    };
    ASSERT_EQ(cases[0].bytes.size(), 1376u);
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.name);
        const auto src = doctest::WriteTemp(std::string(c.name) + ".MEM", c.bytes);
        {
            MessageRecorder quiet;
            ASSERT_EQ(CLmtrDoc::CheckFile(src.c_str(), true, true), kTwoTimebaseFile);
        }
        const auto dst = doctest::OutPath(std::string(c.name) + "_0.MEM");
        std::remove(dst.c_str());
        MessageRecorder rec;
        EXPECT_EQ(CLmtrDoc::ConvertTwoTimebaseFile(src.c_str(), dst.c_str()), 2);
        EXPECT_FALSE(doctest::FileExists(dst));
        EXPECT_EQ(rec.texts.size(), 1u);
        EXPECT_TRUE(rec.Saw("Failed to load the file."));
        EXPECT_TRUE(rec.Saw(src));
        if (!c.foundByTheWalk) continue;
        // A file the user chose to replace is not lost to a copy that cannot be made.
        const Bytes old = {'o', 'l', 'd'};
        const auto existing = doctest::WriteTemp(std::string(c.name) + "_old.MEM", old);
        MessageRecorder again;
        EXPECT_EQ(CLmtrDoc::ConvertTwoTimebaseFile(src.c_str(), existing.c_str()), 2);
        EXPECT_EQ(doctest::ReadAll(existing), old);
    }
}

// The shortest head that holds every field the copy reads and writes: copied with them,
// the records behind it, and the copy is an ordinary file.
TEST(TwoTimebase, AHeadJustLongEnoughIsCopied) {
    std::vector<Sub> subs = {{0, 0, 4, 3, 0xA1}, {1, 0, 2, 5, 0xB1}, {0, 0, 4, 2, 0xA2}};
    for (Sub& s : subs) s.headLength = 62;
    const auto src = doctest::WriteTemp("head62.MEM", ChunkedFile(subs));
    const auto dst = doctest::OutPath("head62_0.MEM");
    ASSERT_EQ(CLmtrDoc::ConvertTwoTimebaseFile(src.c_str(), dst.c_str()), 0);
    const Bytes out = doctest::ReadAll(dst);
    // Group 0: 62 head bytes and 12 + 8 record bytes, padded to 96.
    const size_t at = kChunk + 32;
    ASSERT_GE(out.size(), at + 96 + 80);
    EXPECT_EQ(GetLE32(out.data() + at + 12), 96u);
    EXPECT_EQ(GetLE32(out.data() + at + 16), 62u);
    EXPECT_EQ(GetLE32(out.data() + at + 54), 5u);
    EXPECT_EQ(GetLE32(out.data() + at + 58), 5u);
    EXPECT_EQ(out[at + 61], 0); // the byte behind the record total
    EXPECT_EQ(out[at + 62], 0xA1);
    EXPECT_EQ(out[at + 62 + 11], 0xA1);
    EXPECT_EQ(out[at + 62 + 12], 0xA2);
    EXPECT_EQ(out[at + 62 + 19], 0xA2);
    EXPECT_EQ(out[at + 62 + 20], 0);
    // Group 1: 62 + 10 bytes, padded to 80.
    EXPECT_EQ(out[at + 96 + 8], 1);
    EXPECT_EQ(GetLE32(out.data() + at + 96 + 12), 80u);
    EXPECT_EQ(out[at + 96 + 62], 0xB1);
    EXPECT_EQ(out.size(), at + 96 + 80);
    EXPECT_EQ(GetLE32(out.data() + kChunk + 12), 96u + 80u + 32u);
    MessageRecorder rec;
    EXPECT_EQ(CLmtrDoc::CheckFile(dst.c_str(), true, false), kWaveFile);
    EXPECT_TRUE(rec.texts.empty());
}

// A copy that cannot be created says why, and nothing is left to open.
TEST(TwoTimebase, ACopyThatCannotBeCreatedSaysSo) {
    doctest::TestHost host;
    const auto src = doctest::WriteTemp("nocopy.MEM", ChunkedFile({{0, 0, 4, 3, 0xA1}, {0, 0, 4, 2, 0xA2}}));
    const std::string dst = doctest::OutPath("no-such-folder") + "/nocopy_0.MEM";
    {
        MessageRecorder rec;
        EXPECT_EQ(CLmtrDoc::ConvertTwoTimebaseFile(src.c_str(), dst.c_str()), 1);
        ASSERT_EQ(rec.texts.size(), 1u);
        EXPECT_TRUE(rec.Saw(dst));
    }
    DialogAnswer answer(dst);
    MessageRecorder rec;
    CLmtrDoc doc;
    EXPECT_FALSE(doc.OnOpenDocument(src.c_str()));
    EXPECT_TRUE(host.pending.empty());
    EXPECT_TRUE(rec.Saw(dst));
}

// Record counts that fit their sub-sections but whose total does not fit the copy's 32-bit
// field: the copy fails rather than write a wrapped total.
TEST(TwoTimebase, ARecordTotalPastItsFieldFailsTheCopy) {
    // Records of no bytes: any count fits its sub-section.
    const Bytes bytes =
        ChunkedFile({{0, 0, 0, 0xF0000000u, 0}, {0, 0, 0, 0x20000000u, 0}, {0, 0, 4, 2, 0xA1}});
    const auto src = doctest::WriteTemp("wrap.MEM", bytes);
    const auto dst = doctest::OutPath("wrap_0.MEM");
    MessageRecorder rec;
    EXPECT_EQ(CLmtrDoc::ConvertTwoTimebaseFile(src.c_str(), dst.c_str()), 2);
    EXPECT_FALSE(doctest::FileExists(dst));
    EXPECT_EQ(rec.texts.size(), 1u);
    // The same counts within 32 bits are copied, their total written.
    const auto fits = doctest::WriteTemp(
        "nowrap.MEM",
        ChunkedFile({{0, 0, 0, 0xF0000000u, 0}, {0, 0, 0, 0x0FFFFFFDu, 0}, {0, 0, 4, 2, 0xA1}}));
    const auto out = doctest::OutPath("nowrap_0.MEM");
    ASSERT_EQ(CLmtrDoc::ConvertTwoTimebaseFile(fits.c_str(), out.c_str()), 0);
    EXPECT_EQ(GetLE32(doctest::ReadAll(out).data() + kChunk + 32 + 54), 0xFFFFFFFFu);
}

// The readers take each timebase group as one piece, so a batch conversion refuses a
// two-timebase file (saying so only when asked) and creates no output.
TEST(TwoTimebase, BatchConversionRefusesTheFile) {
    doctest::TestHost host;
    host.autoLoad = false;
    const auto twice = doctest::WriteTemp("batch2.MEM", ChunkedFile({{0, 0, 4, 3, 0xA1}, {1, 0, 2, 3, 0xB1},
                                                                     {0, 0, 4, 2, 0xA2}}));
    for (bool showErrors : {false, true}) {
        const std::string out = doctest::OutPath(showErrors ? "batch2-shown.csv" : "batch2-quiet.csv");
        std::remove(out.c_str());
        MessageRecorder rec;
        CLmtrDoc doc;
        ConvertOptions o;
        o.sourcePath = twice.c_str();
        o.outputPath = out.c_str();
        EXPECT_FALSE(BatchConvertFile(doc, o, showErrors));
        EXPECT_FALSE(doc.IsMapped(0));
        EXPECT_FALSE(doctest::FileExists(out));
        EXPECT_EQ(rec.texts.size(), showErrors ? 1u : 0u);
        if (showErrors) {
            EXPECT_TRUE(rec.Saw("This file is the 2 timebase waveform file."));
        }
    }
}
