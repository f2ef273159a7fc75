// A recording's settings file that cannot be written back when the document closes is not
// dropped without a word: the user is told with the path, and the file of that name stays
// as it was, byte for byte.
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DocTestSupport.h"
#include "FolderContents.h"
#include "WriteLimit.h"
#include "document/LmtrDoc.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/ReplaceFile.h"

namespace fs = std::filesystem;

namespace {

using testfiles::Names;

} // namespace

TEST(SettingsFileSave, AFileThatCannotBeWrittenIsToldAtClose) {
    struct Case {
        const char* name;
        std::function<void(CLmtrDoc&)> prepare; // what makes the write fail
        std::int64_t limit;                     // the disk's room (-1: plenty)
    } cases[] = {
        // Annotation comments of about 900 KB: the image does not fit the 1 MB buffer.
        {"comments past the buffer",
         [](CLmtrDoc& doc) {
             std::vector<char> comments(900 * 1024, 'c');
             ASSERT_TRUE(doc.GetHead(0).SetWaveCommentBuf(1, comments.data(),
                                                          static_cast<DWORD>(comments.size()), true));
             std::vector<char> more(150 * 1024, 'm');
             ASSERT_TRUE(doc.GetHead(0).SetWaveCommentBuf(2, more.data(), static_cast<DWORD>(more.size()), true));
         },
         -1},
        {"a full disk", [](CLmtrDoc&) {}, 1000},
    };
    doctest::TestHost host;
    host.autoLoad = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = fs::path(doctest::OutPath(std::string("tps-") + c.name));
        fs::remove_all(dir);
        fs::create_directories(dir);
        const std::string path = (dir / "REC.MEM").string();
        wavefix::WriteBytesToFile(path, wavefix::WriteCode1File(wavefix::Code1Options{}));
        const std::string tps = (dir / "REC_MEM.TPS").string();
        const wavefix::Bytes earlier = {'T', 'P', 'S', 0, 'e', 'a', 'r', 'l', 'i', 'e', 'r'};
        wavefix::WriteBytesToFile(tps, earlier);
        doctest::MessageRecorder messages;
        {
            CLmtrDoc doc;
            ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
            ASSERT_EQ(doc.GetSettingFilePath(), CString(tps.c_str()));
            c.prepare(doc);
            WriteLimit limit(c.limit);
            doc.OnCloseDocument();
        }
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_EQ(messages.texts[0], "Failed to save.\n\n" + tps);
        EXPECT_EQ(doctest::ReadAll(tps), earlier);
        EXPECT_EQ(Names(dir), (std::set<std::string>{"REC.MEM", "REC_MEM.TPS"}));
    }
}

// With room, the same close writes the file and says nothing; Shift held writes nothing and
// says nothing.
TEST(SettingsFileSave, AWrittenOrSkippedFileIsNotTold) {
    doctest::TestHost host;
    host.autoLoad = false;
    const fs::path dir = fs::path(doctest::OutPath("tps-ok"));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "REC.MEM").string();
    wavefix::WriteBytesToFile(path, wavefix::WriteCode1File(wavefix::Code1Options{}));
    const std::string tps = (dir / "REC_MEM.TPS").string();
    doctest::MessageRecorder messages;
    for (bool shift : {true, false}) {
        host.shift = shift;
        CLmtrDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
        std::vector<char> comments(100 * 1024, 'c');
        ASSERT_TRUE(doc.GetHead(0).SetWaveCommentBuf(1, comments.data(), static_cast<DWORD>(comments.size()), true));
        doc.OnCloseDocument();
        EXPECT_EQ(doctest::FileExists(tps), !shift);
    }
    host.shift = false;
    EXPECT_TRUE(messages.texts.empty()) << messages.texts[0];
    const wavefix::Bytes written = doctest::ReadAll(tps);
    ASSERT_GT(written.size(), 100u * 1024);
    EXPECT_EQ(std::string(written.begin(), written.begin() + 3), "TPS");
}

// A settings file with a second name elsewhere is written in place (a replace would part
// the names). The disk fills part way: the message says the save failed and that the file
// is now cut short, as the caller could not know.
TEST(SettingsFileSave, AFileWrittenInPlaceThatTheDiskCutIsToldCutShort) {
    doctest::TestHost host;
    host.autoLoad = false;
    const fs::path dir = fs::path(doctest::OutPath("tps-in-place"));
    const fs::path links = dir.string() + "-links";
    for (const fs::path& d : {dir, links}) {
        fs::remove_all(d);
        fs::create_directories(d);
    }
    const std::string path = (dir / "REC.MEM").string();
    wavefix::WriteBytesToFile(path, wavefix::WriteCode1File(wavefix::Code1Options{}));
    const std::string tps = (dir / "REC_MEM.TPS").string();
    wavefix::WriteBytesToFile(tps, {'T', 'P', 'S', 0, 'e', 'a', 'r', 'l', 'i', 'e', 'r'});
    fs::create_hard_link(tps, links / "REC_MEM.TPS");
    doctest::MessageRecorder messages;
    {
        CLmtrDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
        WriteLimit limit(1000);
        doc.OnCloseDocument();
    }
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], "Failed to save.\n\n" + tps + "\n\n" + tps +
                                     " was overwritten and is now cut short: what it held before is lost.");
    EXPECT_EQ(doctest::ReadAll(tps).size(), 1000u) << "what fitted, in the file itself";
    EXPECT_EQ(Names(dir), (std::set<std::string>{"REC.MEM", "REC_MEM.TPS"}));
    fs::remove_all(links);
}
