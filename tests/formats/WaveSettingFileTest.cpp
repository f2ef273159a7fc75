// The settings file (TPS) and the display-condition template (TPT): round trips, the
// older revisions, and damaged images that must leave the record as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "formats/SettingsCursor.h"
#include "formats/WaveSettingLayout.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ReplaceFile.h"
#include "TestPaths.h"

using namespace settingsfile;

namespace {
std::string OutPath(const char* name) { return std::string(TestOutputDir()) + "/" + name; }

// Each value sits in a different kind of channel or buffer: analog channel 5, the last analog
// channel 287, pulse channel 3, bit 2 of logic channel 100, and comment buffer 2. The round trips
// can therefore tell which blocks were applied. The buffer length is sizeof note, so it includes
// the NUL: 18 characters + 1 = 19.
std::unique_ptr<CWaveHeadInfo> SampleRecord() {
    auto r = std::make_unique<CWaveHeadInfo>();
    r->m_nDataFormat = 1;
    r->m_nModelFamily = 4;
    r->m_strTitleComment = "Line 3 test";
    AnalogChannelRecord& c = r->m_AnalogCh[5];
    c.m_nScalingMode = 2;
    c.m_nScalingKind = 1;
    c.m_dScalingGain = 2.5;
    c.m_dScalingOffset = -1.25;
    c.m_strScalingUnit = "kPa";
    c.m_strComment = "Inlet pressure";
    c.m_nGraphOfDivide[3] = 2;
    r->m_AnalogCh[287].m_strComment = "last";
    r->m_PulseCh[3].m_dScalingGain = 7.0;
    r->m_PulseCh[3].m_strComment = "Pulse 4";
    r->m_LogicCh[100].m_Bits[2].m_strBitComment = "Door";
    char note[] = "annotation objects";
    r->SetWaveCommentBuf(2, note, sizeof note, true);
    return r;
}

// PrepareFileBuffer returns the number of bytes it wrote, or a value not above zero on failure.
// The vector is cut to that count, or emptied, so callers see only the written image.
std::vector<BYTE> Image(const CWaveHeadInfo& r, bool tpt) {
    std::vector<BYTE> buf(kImageSize);
    const int n = r.PrepareFileBuffer(buf.data(), kImageSize, tpt);
    EXPECT_GT(n, 0);
    buf.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return buf;
}

// The walk starts at offset 4, past the identifier. Each head holds a type byte, a revision byte
// and a 32-bit length that counts the head plus its content. It stops at the end block, or at a
// length shorter than a head, because such a length would never move pos forward.
std::vector<int> BlockTypes(const std::vector<BYTE>& img) {
    std::vector<int> types;
    size_t pos = 4;
    // A block is read only while a whole head still fits in the image.
    while (pos + kHeadSize <= img.size()) {
        CSettingsReader rd(img.data() + pos, kHeadSize);
        const int type = rd.U8();
        // The revision byte is read only to step over it.
        rd.U8();
        const std::uint32_t len = rd.U32();
        types.push_back(type);
        if (type == kBlockEnd || len < kHeadSize) break;
        pos += len;
    }
    return types;
}

// Appends one block with the given head to an image (before its end block).
void PutBlock(std::vector<BYTE>& img, int type, int rev, const std::vector<BYTE>& content, int index = 0) {
    // The head is written as type, revision, length and index, so the length always covers the
    // head plus the content. The index is what a comment block uses to pick its buffer. Any head
    // bytes past these fields stay zero from the vector's construction.
    std::vector<BYTE> head(kHeadSize);
    CSettingsWriter w(head.data(), kHeadSize);
    w.U8(static_cast<unsigned>(type));
    w.U8(static_cast<unsigned>(rev));
    w.U32(static_cast<std::uint32_t>(kHeadSize + content.size()));
    w.U32(static_cast<std::uint32_t>(index));
    img.insert(img.end(), head.begin(), head.end());
    img.insert(img.end(), content.begin(), content.end());
}
} // namespace

// Every field that SampleRecord set must come back from the file. Comment buffer 0, which was
// never set, must stay empty.
TEST(WaveSettingFile, SettingsRoundTripThroughAFile) {
    auto a = SampleRecord();
    const std::string path = OutPath("roundtrip.TPS");
    ASSERT_TRUE(a->WriteWaveSettingFile(path.c_str(), false));
    auto b = std::make_unique<CWaveHeadInfo>();
    ASSERT_TRUE(b->ReadWaveSettingFile(path.c_str(), false));
    EXPECT_EQ(b->m_strTitleComment, CString("Line 3 test"));
    const AnalogChannelRecord& c = b->m_AnalogCh[5];
    EXPECT_EQ(c.m_nScalingMode, 2u);
    EXPECT_EQ(c.m_nScalingKind, 1u);
    EXPECT_DOUBLE_EQ(c.m_dScalingGain, 2.5);
    EXPECT_DOUBLE_EQ(c.m_dScalingOffset, -1.25);
    EXPECT_EQ(c.m_strScalingUnit, CString("kPa"));
    EXPECT_EQ(c.m_strComment, CString("Inlet pressure"));
    EXPECT_EQ(c.m_nGraphOfDivide[3], 2u);
    EXPECT_EQ(b->m_AnalogCh[287].m_strComment, CString("last"));
    EXPECT_DOUBLE_EQ(b->m_PulseCh[3].m_dScalingGain, 7.0);
    EXPECT_EQ(b->m_PulseCh[3].m_strComment, CString("Pulse 4"));
    EXPECT_EQ(b->m_LogicCh[100].m_Bits[2].m_strBitComment, CString("Door"));
    ASSERT_EQ(b->m_nCommentBufLen[2], sizeof "annotation objects");
    EXPECT_STREQ(b->m_pCommentBuf[2], "annotation objects");
    EXPECT_EQ(b->m_nCommentBufLen[0], 0u);
}

TEST(WaveSettingFile, TemplateHoldsOnlyDisplayConditions) {
    auto a = SampleRecord();
    const std::vector<BYTE> tpt = Image(*a, true);
    // Comparing 4 bytes takes in the literal's NUL, so the identifier is "TPT" followed by a zero
    // byte.
    EXPECT_EQ(std::memcmp(tpt.data(), "TPT", 4), 0);
    EXPECT_EQ(BlockTypes(tpt), (std::vector<int>{kBlockBase, kBlockWaveView, kBlockComment, kBlockEnd}));
    // The base block carries its two leading bytes only.
    const BYTE* base = tpt.data() + 4 + kHeadSize;
    EXPECT_EQ(base[0], 1);
    EXPECT_EQ(base[1], 1);
    // Bytes 2 to 301 of the base content must all be zero.
    for (int i = 2; i < 302; ++i) ASSERT_EQ(base[i], 0) << i;
    // The full settings file holds eight blocks, in this order, ending with the end block.
    const std::vector<BYTE> tps = Image(*a, false);
    EXPECT_EQ(BlockTypes(tps), (std::vector<int>{kBlockBase, kBlockFoundation, kBlockMachine, kBlockWaveView,
                                                 kBlockSearch, kBlockMeasure, kBlockComment, kBlockEnd}));
}

TEST(WaveSettingFile, TemplateFlagSkipsChannelBlocks) {
    // The flag, not the identifier, decides: a full settings file applied as a template
    // gives only its display conditions and comment buffers.
    auto a = SampleRecord();
    const std::vector<BYTE> tps = Image(*a, false);
    for (const char* id : {"TPS", "TPT"}) {
        auto b = std::make_unique<CWaveHeadInfo>();
        // Only the first 3 bytes are overwritten, so the image's own fourth identifier byte stays.
        std::vector<BYTE> image = tps;
        std::memcpy(image.data(), id, 3);
        // The true flag asks for template handling whatever the identifier says. A positive result
        // means the image was applied.
        ASSERT_GT(b->ExtractFileBuffer(image.data(), static_cast<int>(image.size()), true), 0) << id;
        EXPECT_TRUE(b->m_AnalogCh[5].m_strComment.IsEmpty()) << id;       // machine block skipped
        EXPECT_TRUE(b->m_strTitleComment.IsEmpty()) << id;                // foundation skipped
        EXPECT_EQ(b->m_AnalogCh[5].m_nGraphOfDivide[3], 2u) << id;         // wave view applied
        EXPECT_EQ(b->m_nCommentBufLen[2], sizeof "annotation objects") << id;  // comment applied
    }
}

TEST(WaveSettingFile, ImageWalkEdgeCases) {
    auto a = SampleRecord();
    // Every case that starts from this head must get past the identifier check, so only its blocks
    // decide the result.
    std::vector<BYTE> head = {'T', 'P', 'S', 'x'};  // a fourth byte other than NUL is accepted
    struct Case {
        const char* name;
        std::vector<BYTE> image;
        bool valid;
    };
    std::vector<Case> cases;
    {
        auto img = head;
        PutBlock(img, kBlockSkipped, 0, std::vector<BYTE>(20, 0xAA));
        PutBlock(img, kBlockEnd, 0, {});
        cases.push_back({"type 7 is skipped", img, true});
    }
    {
        auto img = head;
        PutBlock(img, 3, 0, std::vector<BYTE>(20, 0));
        cases.push_back({"type 3 is invalid", img, false});
    }
    {
        auto img = head;
        // Index 9 names a comment buffer that does not exist.
        PutBlock(img, kBlockComment, 0, {1, 2, 3}, 9);
        cases.push_back({"comment index past the buffers", img, false});
    }
    {
        auto img = head;
        // 100 bytes of content is less than a revision-5 machine block needs.
        PutBlock(img, kBlockMachine, 5, std::vector<BYTE>(100, 0));
        cases.push_back({"block shorter than its revision", img, false});
    }
    {
        auto img = head;
        // Revision 9 is one the reader does not know for the foundation block.
        PutBlock(img, kBlockFoundation, 9, std::vector<BYTE>(200, 0));
        cases.push_back({"unknown revision", img, false});
    }
    {
        auto img = head;
        PutBlock(img, kBlockSkipped, 0, std::vector<BYTE>(20, 0));
        // Byte 2 of the head is the first byte of the length field. Setting it to 0xFF makes the
        // block claim more bytes than the image has.
        img[4 + 2] = 0xFF;  // length past the image
        cases.push_back({"length past the end", img, false});
    }
    {
        auto img = head;
        PutBlock(img, kBlockSkipped, 0, {});
        // With empty content the length is the head size alone. Zeroing this byte leaves a length
        // of 0, which a walk that honoured it could never move past.
        img[4 + 2] = 0;  // length 0
        cases.push_back({"length 0", img, false});
    }
    {
        auto img = head;
        PutBlock(img, kBlockSkipped, 0, std::vector<BYTE>(4, 0));
        // After the skipped block only one byte remains, fewer than a head. The walk stops there
        // and still counts the image as valid.
        img.push_back(0);  // fewer than 10 bytes left: the walk ends without an end block
        cases.push_back({"no end block", img, true});
    }
    // Two bytes cannot even hold the identifier.
    cases.push_back({"too short", {'T', 'P'}, false});
    // 'L' stands where the identifier needs 'P'.
    cases.push_back({"wrong identifier", {'T', 'L', 'S', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false});
    for (const Case& c : cases) {
        auto b = std::make_unique<CWaveHeadInfo>();
        const int r = b->ExtractFileBuffer(c.image.data(), static_cast<int>(c.image.size()), false);
        // A result of 0 counts as valid here, so the check is r >= 0 rather than r > 0.
        EXPECT_EQ(r >= 0, c.valid) << c.name;
    }
}

TEST(WaveSettingFile, DamagedFileLeavesTheRecordAsItWas) {
    auto a = SampleRecord();
    std::vector<BYTE> img = Image(*a, false);
    // Damage the last block before the end block: the blocks before it must not be applied.
    img.resize(img.size() - kHeadSize);
    PutBlock(img, 3, 0, std::vector<BYTE>(12, 0));
    const std::string path = OutPath("damaged.TPS");
    {
        std::ofstream f(path, std::ios::binary);
        f.write(reinterpret_cast<const char*>(img.data()), static_cast<std::streamsize>(img.size()));
    }
    auto b = std::make_unique<CWaveHeadInfo>();
    b->m_AnalogCh[5].m_strComment = "kept";
    EXPECT_FALSE(b->ReadWaveSettingFile(path.c_str(), false));
    // The comment set before the read and the still-empty buffer 2 show that no block was applied.
    EXPECT_EQ(b->m_AnalogCh[5].m_strComment, CString("kept"));
    EXPECT_EQ(b->m_nCommentBufLen[2], 0u);
}

TEST(WaveSettingFile, OlderRevisionsAreRead) {
    auto a = SampleRecord();
    // For each revision from 0 to 6, the image holds only a machine block and a wave-view block
    // written in that revision, each prepared in a quarter of kImageSize.
    for (int rev = 0; rev <= 6; ++rev) {
        std::vector<BYTE> img = {'T', 'P', 'S', 0};
        std::vector<BYTE> content(kImageSize / 4);
        const int n = a->PrepareFileMachineBuffer(content.data(), static_cast<int>(content.size()), rev);
        // The prepared content must reach the minimum the reader demands for the revision;
        // otherwise the later read would be refused.
        ASSERT_GE(n, MinContentSize(kBlockMachine, rev)) << rev;
        content.resize(static_cast<size_t>(n));
        PutBlock(img, kBlockMachine, rev, content);
        std::vector<BYTE> view(kImageSize / 4);
        const int m = a->PrepareFileWaveViewBuffer(view.data(), static_cast<int>(view.size()), rev);
        ASSERT_GE(m, MinContentSize(kBlockWaveView, rev)) << rev;
        view.resize(static_cast<size_t>(m));
        PutBlock(img, kBlockWaveView, rev, view);
        PutBlock(img, kBlockEnd, 0, {});
        auto b = std::make_unique<CWaveHeadInfo>();
        ASSERT_GT(b->ExtractFileBuffer(img.data(), static_cast<int>(img.size()), false), 0) << rev;
        EXPECT_DOUBLE_EQ(b->m_AnalogCh[5].m_dScalingGain, 2.5) << rev;
        // Revisions before 2 hold 40-character comments and 7-character units.
        EXPECT_EQ(b->m_AnalogCh[5].m_strComment, CString("Inlet pressure")) << rev;
        EXPECT_EQ(b->m_AnalogCh[5].m_nGraphOfDivide[3], 2u) << rev;
        // The machine block holds channel 287 from revision 5, logic channel 100 as well.
        EXPECT_EQ(b->m_AnalogCh[287].m_strComment.IsEmpty(), rev < 5) << rev;
        EXPECT_EQ(b->m_LogicCh[100].m_Bits[2].m_strBitComment.IsEmpty(), rev < 5) << rev;
    }
}

// The search and measure blocks are written at exactly their minimum size. The machine and
// wave-view blocks are written at their layouts' written sizes.
TEST(WaveSettingFile, MinimumSizesMatchTheLayouts) {
    auto a = std::make_unique<CWaveHeadInfo>();
    std::vector<BYTE> buf(kImageSize / 4);
    for (int rev = 0; rev <= 6; ++rev) {
        const int room = static_cast<int>(buf.size());
        EXPECT_EQ(a->PrepareFileSearchBuffer(buf.data(), room, rev), MinContentSize(kBlockSearch, rev)) << rev;
        EXPECT_EQ(a->PrepareFileMeasureBuffer(buf.data(), room, rev), MinContentSize(kBlockMeasure, rev)) << rev;
        EXPECT_EQ(a->PrepareFileMachineBuffer(buf.data(), room, rev), WrittenMachineSize(rev)) << rev;
        EXPECT_EQ(a->PrepareFileWaveViewBuffer(buf.data(), room, rev), WrittenWaveViewSize(rev)) << rev;
    }
    // Too little room gives -1: a revision-5 machine block in 1000 bytes, or a whole image in 5000
    // bytes.
    EXPECT_EQ(a->PrepareFileMachineBuffer(buf.data(), 1000, 5), -1);
    std::vector<BYTE> small(5000);
    EXPECT_EQ(a->PrepareFileBuffer(small.data(), static_cast<int>(small.size()), false), -1);
}

TEST(WaveSettingFile, FailedWriteKeepsThePreviousFile) {
    auto a = SampleRecord();
    const std::string path = OutPath("keep.TPS");
    ASSERT_TRUE(a->WriteWaveSettingFile(path.c_str(), false));
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> before((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An image that cannot be built (a comment buffer larger than the work buffer).
    std::vector<char> huge(kImageSize, 'x');
    // A comment buffer of kImageSize bytes cannot fit in an image of that size together with its
    // heads, so the image cannot be built and the old file must stay unchanged.
    a->SetWaveCommentBuf(0, huge.data(), static_cast<DWORD>(huge.size()), true);
    EXPECT_FALSE(a->WriteWaveSettingFile(path.c_str(), false));
    std::ifstream again(path, std::ios::binary);
    const std::vector<char> after((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>());
    EXPECT_EQ(before, after);
    // A folder that does not exist: the message names it, then the path.
    std::vector<CString> shown;
    // The handler records each message text and answers IDOK, so no dialog is needed. The previous
    // handler is returned so it can be put back.
    auto old = SetMessageBoxHandler([&](const MessageBoxRequest& r) {
        shown.push_back(r.text);
        return IDOK;
    });
    // Freeing the huge buffer makes the next write fail only because the folder is missing.
    a->FreeWaveCommentBuf(0);
    EXPECT_FALSE(a->WriteWaveSettingFile("/nonexistent-folder/x.TPS", false));
    // The handler is restored before the ASSERT. A failing ASSERT would leave the test early, and
    // later tests would otherwise call a lambda that refers to this test's vector.
    SetMessageBoxHandler(old);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], CString("The folder /nonexistent-folder does not exist.\n\n/nonexistent-folder/x.TPS"));
}

// The disk fills part way through the image, of a settings file and of a template: the
// write answers false without a word of its own (the caller tells the user), the previous
// file stays byte for byte and nothing is left beside it. A folder it cannot write in is
// told by the writer itself.
TEST(WaveSettingFile, AWriteThatFailsPartWayKeepsThePreviousFile) {
    auto a = SampleRecord();
    const std::string dir = OutPath("settings-full");
    // Starting from an empty folder means the final listing sees only what these writes left.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    for (bool tpt : {false, true}) {
        SCOPED_TRACE(tpt ? "template" : "settings file");
        const std::string path = dir + (tpt ? "/keep.TPT" : "/keep.TPS");
        ASSERT_TRUE(a->WriteWaveSettingFile(path.c_str(), tpt));
        std::ifstream in(path, std::ios::binary);
        const std::vector<char> before((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<CString> shown;
        auto old = SetMessageBoxHandler([&](const MessageBoxRequest& r) {
            shown.push_back(r.text);
            return IDOK;
        });
        bool told = true;
        // SetWriteLimit returns the limit it replaces, which is restored right after the write.
        // Half the size of the file already on disk makes the disk fill part way through the new
        // image.
        const std::int64_t room = CReplaceFile::SetWriteLimit(static_cast<std::int64_t>(before.size() / 2));
        // told is set to true beforehand, so a false value afterwards shows the writer set it.
        EXPECT_FALSE(a->WriteWaveSettingFile(path.c_str(), tpt, &told));
        CReplaceFile::SetWriteLimit(room);
        EXPECT_FALSE(told);
        EXPECT_TRUE(shown.empty());
        std::ifstream again(path, std::ios::binary);
        const std::vector<char> after((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>());
        EXPECT_EQ(before, after);
        // A subfolder that does not exist is reported by the writer itself: it shows exactly one
        // message and sets told.
        EXPECT_FALSE(a->WriteWaveSettingFile((dir + "/no-folder/x.TPS").c_str(), tpt, &told));
        EXPECT_TRUE(told);
        EXPECT_EQ(shown.size(), 1u);
        SetMessageBoxHandler(old);
    }
    std::vector<std::string> names;
    // Only the two kept files may be listed. A failed write must leave no extra file beside them.
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"keep.TPS", "keep.TPT"}));
}

// The check reads the base block of the written file and compares it with the record. The data
// count, the file name in any letter case and the file size all match, so the check passes. Then a
// file size of 1 fails it, and a file that does not exist fails too.
TEST(WaveSettingFile, CheckComparesTheBaseBlock) {
    auto a = SampleRecord();
    a->m_nDataCount = 500;
    a->m_strFileName = "WAVE0001.MEM";
    a->m_nFileSize = 123456;
    const std::string path = OutPath("check.TPS");
    ASSERT_TRUE(a->WriteWaveSettingFile(path.c_str(), false));
    auto b = SampleRecord();
    b->m_nDataCount = 500;
    b->m_strFileName = "wave0001.mem";  // other letter case still matches
    b->m_nFileSize = 123456;
    EXPECT_TRUE(b->CheckWaveSettingFile(path.c_str()));
    b->m_nFileSize = 1;
    EXPECT_FALSE(b->CheckWaveSettingFile(path.c_str()));
    EXPECT_FALSE(b->CheckWaveSettingFile(OutPath("missing.TPS").c_str()));
}

TEST(WaveSettingFile, SearchFileBlock) {
    auto a = SampleRecord();
    const std::vector<BYTE> tps = Image(*a, false);
    const int n = static_cast<int>(tps.size());
    // The result is the offset of the block's content, past the 4-byte identifier and the head.
    // The base block comes first, so its content starts at 4 + kHeadSize.
    EXPECT_EQ(a->SearchFileBlock(tps.data(), n, kBlockBase), 4 + kHeadSize);
    EXPECT_GT(a->SearchFileBlock(tps.data(), n, kBlockMeasure), 0);
    // A block type that is not in the image gives 0, while an image shorter than its identifier
    // gives -1.
    EXPECT_EQ(a->SearchFileBlock(tps.data(), n, 9), 0);
    EXPECT_EQ(a->SearchFileBlock(tps.data(), 3, kBlockBase), -1);
    const std::vector<BYTE> tpt = Image(*a, true);
    // The template answers 0 for the base block, although BlockTypes finds one in it.
    EXPECT_EQ(a->SearchFileBlock(tpt.data(), static_cast<int>(tpt.size()), kBlockBase), 0);
}
