// Loading through the document's archive: the block families read forward, the chunked
// family seeks the archive's file for its chunks.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fixtures/WaveFileWriter.h"
#include "formats/WaveFileLoader.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "TestPaths.h"

namespace {
// The archive is declared after the file, so it is destroyed first and never outlives the file it
// reads. The record is returned whatever Serialize found, and callers judge success by m_bLoaded.
std::unique_ptr<CWaveHeadInfo> SerializeFile(const std::string& path) {
    auto rec = std::make_unique<CWaveHeadInfo>();
    CFile f(path.c_str(), CFile::modeRead | CFile::typeBinary);
    CArchive ar(&f, CArchive::load);
    rec->Serialize(ar);
    return rec;
}
} // namespace

// Each family's fixture is written to disk and loaded through the archive. The test checks the
// loaded flag, the format code and a path name equal to the file's path, then expects the header
// size to match a direct load of the same bytes from memory.
TEST(Serialize, LoadsEveryFamilyThroughAnArchive) {
    struct Case {
        const char* name;
        wavefix::Bytes bytes;
        int format;
    };
    wavefix::Code9Options c9;
    c9.comments = {{0, "via archive"}};
    Case cases[] = {
        {"code1.MEM", wavefix::WriteCode1File({}), 1},
        {"combined.TPW", wavefix::WriteCombinedFile({}), 1},
        {"code9.MEM", wavefix::WriteCode9File(c9), 9},
        {"code14.MEM", wavefix::WriteCode14File({}), 14},
        {"code15.MEM", wavefix::WriteCode15File({}), 15},
    };
    for (const Case& c : cases) {
        const std::string path = std::string(TestOutputDir()) + "/" + c.name;
        ASSERT_TRUE(wavefix::WriteBytesToFile(path, c.bytes));
        auto r = SerializeFile(path);
        EXPECT_EQ(r->m_bLoaded, 1) << c.name;
        EXPECT_EQ(r->m_nDataFormat, c.format) << c.name;
        EXPECT_EQ(r->m_strPathName, CString(path.c_str())) << c.name;
        // The direct load of the same bytes agrees.
        CWaveHeadInfo* direct = new CWaveHeadInfo;
        // The same path is passed, so the two loads differ only in where the bytes come from.
        LoadWaveHeaderFromMemory(*direct, c.bytes.data(), c.bytes.size(), path.c_str());
        EXPECT_EQ(direct->GetHeaderSize(), r->GetHeaderSize()) << c.name;
        delete direct;
    }
    // code9.MEM is still on disk from the loop; this second load reads back the comment that c9
    // gave to section 0.
    auto r9 = SerializeFile(std::string(TestOutputDir()) + "/code9.MEM");
    EXPECT_EQ(r9->GetAnalogCommentFromSection(0), CString("via archive"));
}

TEST(Serialize, TruncatedFileIsRefusedWithoutThrowing) {
    wavefix::Bytes b = wavefix::WriteCode1File({});
    // 1024 + 100 = 1124 bytes are kept. Serialize must return normally, leave the record unloaded
    // and give the open failure as its error.
    b.resize(1024 + 100);
    const std::string path = std::string(TestOutputDir()) + "/truncated.MEM";
    ASSERT_TRUE(wavefix::WriteBytesToFile(path, b));
    auto r = SerializeFile(path);
    EXPECT_EQ(r->m_bLoaded, 0);
    EXPECT_EQ(r->m_nLoadErrorId, kIdsFileOpenFailed);
}

TEST(Serialize, LoadedCode1AnswersThroughItsAccessors) {
    wavefix::Code1Options o;
    o.channels = {{0, "Pressure", "kPa"}};
    o.timePerDiv = "10ms";
    o.pointsPerDiv = 100;
    auto rec = std::make_unique<CWaveHeadInfo>();
    const wavefix::Bytes b = wavefix::WriteCode1File(o);
    ASSERT_TRUE(LoadWaveHeaderFromMemory(*rec, b.data(), b.size(), "x.MEM"));
    // 10ms per division over 100 points per division gives 0.01 / 100 = 0.0001 seconds between
    // samples.
    EXPECT_DOUBLE_EQ(rec->GetSampleInterval(), 0.01 / 100);
    EXPECT_EQ(rec->GetDataCount(), 64);
    EXPECT_EQ(rec->m_AnalogCh[0].m_strScalingUnit, CString("kPa"));
    EXPECT_EQ(rec->GetTitleComment(), CString("Fixture title"));
    EXPECT_EQ(rec->GetHeaderSize(), 512u * static_cast<unsigned>(rec->GetHeaderBlockCount()));
    EXPECT_TRUE(rec->IsChannelUsed(2));
    EXPECT_FALSE(rec->IsChannelUsed(1));
}
