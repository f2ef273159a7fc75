// Recognition by the first block, and refusal of what is not a waveform file: the
// sibling application's files, unknown and short files, truncated headers.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "fixtures/WaveFileWriter.h"
#include "formats/FileRecognition.h"
#include "formats/WaveFileLoader.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/MessageBox.h"

namespace {
using wavefix::Bytes;

// The rest of the 512 bytes stays zero, so a lead such as "TPW\0" ends its tag exactly where the
// test wants.
Bytes FirstBlock(const char* lead, size_t n) {
    Bytes b(512, 0);
    std::memcpy(b.data(), lead, n);
    return b;
}

struct Load {
    std::unique_ptr<CWaveHeadInfo> rec = std::make_unique<CWaveHeadInfo>();
    bool ok = false;
    // The record stays reachable after a failed load, so the error id and format can be checked.
    explicit Load(const Bytes& bytes, const char* path = "/data/file.MEM") {
        ok = LoadWaveHeaderFromMemory(*rec, bytes.data(), bytes.size(), path);
    }
};
} // namespace

TEST(FileRecognition, FirstBlockDecidesTheFamily) {
    struct Case {
        const char* lead;
        size_t n;
        FileFamily want;
    } cases[] = {
        {"HW", 2, FileFamily::BlockHeader},      {"HWxyz", 5, FileFamily::BlockHeader},
        {"HF", 2, FileFamily::BlockHeader},      {"TAVRO5286", 9, FileFamily::Header2048},
        {"TPW\0", 4, FileFamily::Combined},      {"TPWX", 4, FileFamily::Unknown},
        {"TLW", 3, FileFamily::Sibling},         {"TLS", 3, FileFamily::Sibling},
        {"HX", 2, FileFamily::Unknown},          {"\x89PNG", 4, FileFamily::Unknown},
    };
    for (const Case& c : cases) {
        const Bytes b = FirstBlock(c.lead, c.n);
        EXPECT_EQ(RecognizeFirstBlock(b.data(), b.size()), c.want) << c.lead;
    }
    const Bytes b = FirstBlock("HW", 2);
    // The same block passed with only 100 bytes is too short to be recognised.
    EXPECT_EQ(RecognizeFirstBlock(b.data(), 100), FileFamily::Unknown);
}

TEST(FileRecognition, RefusedFilesSayWhy) {
    struct Case {
        const char* name;
        Bytes bytes;
        unsigned error;
        // Expected data format after the refusal: siblings report 5, all others stay at 1.
        int format;
    };
    wavefix::Code1Options one;
    Bytes truncated = wavefix::WriteCode1File(one);
    truncated.resize(3 * 512);  // the header says more blocks than the file holds
    Bytes cut = wavefix::WriteCode1File(one);
    // 700 bytes ends partway through the second block.
    cut.resize(700);
    wavefix::CombinedOptions v2;
    v2.version = 2;
    std::vector<Case> cases = {
        {"empty", {}, kIdsNotWaveFile, 1},
        {"shorter than a block", Bytes(100, 'H'), kIdsNotWaveFile, 1},
        {"unknown", FirstBlock("ZZTOP", 5), kIdsNotWaveFile, 1},
        {"sibling waveform", wavefix::WriteSiblingFile("TLW"), kIdsNotWaveFile, 5},
        {"sibling settings", wavefix::WriteSiblingFile("TLS"), kIdsNotWaveFile, 5},
        {"combined file of version 2", wavefix::WriteCombinedFile(v2), kIdsNotWaveFile, 1},
        {"tag TPW with more characters", FirstBlock("TPWFN", 5), kIdsNotWaveFile, 1},
        {"truncated header", truncated, kIdsFileOpenFailed, 1},
        {"cut inside a block", cut, kIdsFileOpenFailed, 1},
        {"2048-byte header cut short", FirstBlock("TAVRO5286", 9), kIdsFileOpenFailed, 1},
    };
    for (const Case& c : cases) {
        Load l(c.bytes);
        EXPECT_FALSE(l.ok) << c.name;
        EXPECT_EQ(l.rec->m_bLoaded, 0) << c.name;
        EXPECT_EQ(l.rec->m_nLoadErrorId, c.error) << c.name;
        EXPECT_EQ(l.rec->m_nDataFormat, c.format) << c.name;
    }
}

// The block count at offset 12 is decimal text. Two billion blocks must be refused by size, not
// read one by one.
TEST(FileRecognition, HostileBlockCountDoesNotLoop) {
    wavefix::Code1Options o;
    Bytes b = wavefix::WriteCode1File(o);
    std::memcpy(b.data() + 12, "2000000000\0", 11);
    Load l(b);
    EXPECT_FALSE(l.ok);
    EXPECT_EQ(l.rec->m_nLoadErrorId, kIdsFileOpenFailed);
}

TEST(FileRecognition, OnlyFirstBlockWithCountOneGoesStraightToTheFamilyTest) {
    wavefix::FixtureBlock hw("HW");
    hw.Field(1, 1).Field(2, "5881").Field(9, "58810001").Field(26, 16).Field(27, 1);
    wavefix::Bytes b;
    wavefix::AppendBlock(b, hw);
    std::vector<CString> shown;
    // Messages are captured instead of shown. The old handler is put back right after the load,
    // before any assertion can return early.
    auto old = SetMessageBoxHandler([&](const MessageBoxRequest& r) {
        shown.push_back(r.text);
        return IDOK;
    });
    Load l(b, "/data/ONE.MEM");
    SetMessageBoxHandler(old);
    // Model family 15 needs its accepted "HPF5881_1" block: a one-block file has none.
    EXPECT_FALSE(l.ok);
    ASSERT_EQ(shown.size(), 1u);
    // The refusal message ends with the file's path after a blank line.
    EXPECT_EQ(shown[0], CString("This file is not a waveform file.\n\n/data/ONE.MEM"));
}

TEST(FileRecognition, Family15NeedsTheAcceptanceBytes) {
    wavefix::Code1Options o;
    o.model = "5881";
    o.hpfTag = "HPF5881_1";
    o.analogSlots = 2;
    o.usedAnalog = "11";
    o.logicSlots = 1;
    o.usedLogic = std::string("1"); // a literal assigned here trips GCC 12's -Wrestrict at -O3
    int boxes = 0;
    // This counts message boxes across both loads.
    auto old = SetMessageBoxHandler([&](const MessageBoxRequest&) {
        ++boxes;
        return IDOK;
    });
    {
        Load l(wavefix::WriteCode1File(o));
        EXPECT_TRUE(l.ok);
    }
    o.acceptBytes = false;
    {
        Load l(wavefix::WriteCode1File(o));
        EXPECT_FALSE(l.ok);
        EXPECT_EQ(l.rec->m_nLoadErrorId, kIdsNotWaveFile);
    }
    SetMessageBoxHandler(old);
    // One box means only the load without the acceptance bytes was refused.
    EXPECT_EQ(boxes, 1);
}
