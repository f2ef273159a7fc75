// The calculation-settings files: round trip, hostile files that change nothing, the name
// rules and a save that never overwrites.
#include "analysis/CalcSettingsFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>

#include "AnalysisTestSupport.h"
#include "platform/base/ReplaceFile.h"

namespace {

// Fills most fields with values that differ from the defaults, so a round trip that drops any
// field breaks the equality. Because 7 leaves remainder 1 modulo 3, the item flags are set exactly
// where i is a multiple of 3 (0, 3, 6 and so on). riseFallPercent cycles through 5 to 30.
CalcSettings Sample() {
    CalcSettings s = MakeDefaultCalcSettings();
    for (int i = 0; i < kCalcItemCount; ++i) s.items[i] = (i * 7) % 3 == 0;
    for (int i = 0; i < kCalcAnalogCount; ++i) {
        s.analog[i].level = i * 0.25 - 3;
        s.analog[i].slope = i % 2;
        s.analog[i].minRun = static_cast<std::uint32_t>(i * 11);
        s.analog[i].riseFallPercent = 5 + i % 26;
        s.analog[i].enabled = i % 3 != 0;
    }
    for (int i = 0; i < kCalcPulseCount; ++i) s.pulse[i] = {static_cast<std::uint32_t>(i), -i * 1.5, 1, 9, 20.0, 0};
    for (int i = 0; i < kCalcLogicCount; ++i) s.logic[i] = {static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(i % 2), static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(i % 5 != 0)};
    return s;
}

// Creates or truncates the file and writes the raw bytes. No error is checked, so each caller's
// assertions find out what happened.
void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& b) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

TEST(CalcSettingsFile, SaveThenLoadGivesBackTheRecord) {
    antest::MessageRecorder msgs;
    const std::string folder = antest::OutDir() + "/CalcSet";
    // Starts each run from a missing folder, so MakeSettingsPath must create it.
    std::filesystem::remove_all(folder);
    CString name = "Run 1";
    // On success (0) the bare name is rewritten in place to the full path inside the folder. Save
    // and Load are then called with that path.
    ASSERT_EQ(calcsetfile::MakeSettingsPath(folder.c_str(), name), 0);
    EXPECT_EQ(std::string(name.GetString()), folder + "/Run 1");
    const CalcSettings s = Sample();
    ASSERT_TRUE(calcsetfile::SaveSettingsFile(name, s));
    // 20465 equals FileSize(3) in the layout test, so a save writes the version-3 layout.
    EXPECT_EQ(std::filesystem::file_size(name.GetString()), 20465u);
    CalcSettings back = MakeDefaultCalcSettings();
    ASSERT_TRUE(calcsetfile::LoadSettingsFile(name, back));
    EXPECT_TRUE(back == s);
    EXPECT_TRUE(msgs.texts.empty());
    // The listing shows the name and no temporary file.
    const auto names = calcsetfile::ListSettingsNames(folder.c_str());
    ASSERT_EQ(names.size(), 1u);
    EXPECT_STREQ(names[0].GetString(), "Run 1");
}

TEST(CalcSettingsFile, HostileFilesLeaveTheRecordUntouched) {
    antest::MessageRecorder msgs;
    // Each bad input is a good encoding cut short (empty, 12 bytes, 2000 bytes, one byte short) or
    // a good encoding with one byte changed.
    const std::vector<std::uint8_t> good = calcsetfile::EncodeFile(Sample());
    std::vector<std::vector<std::uint8_t>> bad = {
        {},
        std::vector<std::uint8_t>(good.begin(), good.begin() + 12),
        std::vector<std::uint8_t>(good.begin(), good.end() - 1),
        std::vector<std::uint8_t>(good.begin(), good.begin() + 2000),
    };
    auto magic = good;
    magic[3] = 'X';
    bad.push_back(magic);
    auto v4 = good;
    v4[9] = 4;
    bad.push_back(v4);
    auto huge = good;
    huge[12] = 0x80;
    bad.push_back(huge);
    const std::string path = antest::OutDir() + "/bad";
    // For every bad file the load must fail, leave the record equal to the defaults and post
    // exactly one message. The streamed k tells which input broke the expectation.
    for (std::size_t k = 0; k < bad.size(); ++k) {
        WriteBytes(path, bad[k]);
        CalcSettings s = MakeDefaultCalcSettings();
        msgs.texts.clear();
        EXPECT_FALSE(calcsetfile::LoadSettingsFile(path.c_str(), s)) << k;
        EXPECT_TRUE(s == MakeDefaultCalcSettings()) << k;
        ASSERT_EQ(msgs.texts.size(), 1u) << k;
        EXPECT_EQ(msgs.texts[0], "Failed to load calculation settings file.");
    }
    CalcSettings s = MakeDefaultCalcSettings();
    // A missing file also fails; its message is not checked, and msgs still holds the last loop's
    // text.
    EXPECT_FALSE(calcsetfile::LoadSettingsFile((path + "-missing").c_str(), s));
}

TEST(CalcSettingsFile, NamesThatLeaveOrBreakTheFolderAreRefused) {
    antest::MessageRecorder msgs;
    const std::string folder = antest::OutDir() + "/CalcSet";
    std::filesystem::remove_all(folder);
    // Covers the empty name, the dot names, both separators, a control character and a climb out
    // of the folder. Each is refused with 1, keeps its text unchanged and gives one message.
    for (const char* n : {"", ".", "..", "a/b", "a\\b", "tab\there", "../up"}) {
        CString name = n;
        msgs.texts.clear();
        EXPECT_EQ(calcsetfile::MakeSettingsPath(folder.c_str(), name), 1) << n;
        EXPECT_STREQ(name.GetString(), n);
        ASSERT_EQ(msgs.texts.size(), 1u);
        EXPECT_EQ(msgs.texts[0], "Settings name is invalid.");
    }
    // Nothing may be created by a refused name: the folder lists no names and nothing lands beside
    // the output folder.
    EXPECT_TRUE(calcsetfile::ListSettingsNames(folder.c_str()).empty());
    EXPECT_FALSE(std::filesystem::exists(antest::OutDir() + "/up"));
}

TEST(CalcSettingsFile, SaveNeverOverwritesAName) {
    antest::MessageRecorder msgs;
    const std::string folder = antest::OutDir() + "/CalcSet";
    std::filesystem::remove_all(folder);
    CString first = "Same";
    ASSERT_EQ(calcsetfile::MakeSettingsPath(folder.c_str(), first), 0);
    ASSERT_TRUE(calcsetfile::SaveSettingsFile(first, Sample()));
    CString again = "Same";
    // A second reservation of a saved name returns 1 and leaves the name bare. The expected text,
    // leading space included, is matched exactly.
    EXPECT_EQ(calcsetfile::MakeSettingsPath(folder.c_str(), again), 1);
    EXPECT_STREQ(again.GetString(), "Same");
    ASSERT_EQ(msgs.texts.size(), 1u);
    EXPECT_EQ(msgs.texts[0], " Settings with the same name exists. Change the name and resave.");
    CalcSettings back = MakeDefaultCalcSettings();
    // The first file still loads as Sample, so the refused name wrote nothing.
    ASSERT_TRUE(calcsetfile::LoadSettingsFile(first, back));
    EXPECT_TRUE(back == Sample());
}

TEST(CalcSettingsFile, AFolderThatCannotBeMadeEndsTheSave) {
    antest::MessageRecorder msgs;
    const std::string blocker = antest::OutDir() + "/file";
    // A regular file sits where the folder's parent should be, so making the folder fails and
    // MakeSettingsPath returns 2.
    WriteBytes(blocker, {1, 2, 3});
    CString name = "x";
    EXPECT_EQ(calcsetfile::MakeSettingsPath((blocker + "/CalcSet").c_str(), name), 2);
    ASSERT_EQ(msgs.texts.size(), 1u);
    EXPECT_EQ(msgs.texts[0], "Failed to save settings.");
}

// The disk fills part way through the file: the reservation goes (an empty file is no
// settings), a file of the name that holds settings stays as it was, and no temporary is
// left beside either or listed as a name.
TEST(CalcSettingsFile, AFailedWriteRemovesTheReservationAndKeepsAFile) {
    antest::MessageRecorder msgs;
    const std::string folder = antest::OutDir() + "/CalcSet";
    std::filesystem::remove_all(folder);
    CString kept = "kept";
    ASSERT_EQ(calcsetfile::MakeSettingsPath(folder.c_str(), kept), 0);
    ASSERT_TRUE(calcsetfile::SaveSettingsFile(kept, Sample()));
    std::ifstream in(kept.GetString(), std::ios::binary);
    // Snapshots kept's bytes to prove later that the failed overwrite changed none of them.
    const std::vector<char> before((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CString name = "gone";
    ASSERT_EQ(calcsetfile::MakeSettingsPath(folder.c_str(), name), 0);
    // SetWriteLimit returns the previous limit, which is restored two calls later. Because EXPECT
    // does not return on failure, the restore is always reached.
    const std::int64_t room = CReplaceFile::SetWriteLimit(1000);
    EXPECT_FALSE(calcsetfile::SaveSettingsFile(name, Sample()));
    // 1000 bytes is well under the 20465 a save needs, so both saves stop part way.
    EXPECT_FALSE(calcsetfile::SaveSettingsFile(kept, MakeDefaultCalcSettings()));
    CReplaceFile::SetWriteLimit(room);
    EXPECT_FALSE(std::filesystem::exists(name.GetString()));
    std::ifstream again(kept.GetString(), std::ios::binary);
    EXPECT_EQ(std::vector<char>((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()), before);
    // One message for each failed save; only the first text is checked.
    ASSERT_EQ(msgs.texts.size(), 2u);
    EXPECT_EQ(msgs.texts[0], "Failed to save settings.");
    // Exactly one entry remains in the folder: kept, with no temporary and no "gone".
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
    EXPECT_EQ(calcsetfile::ListSettingsNames(folder.c_str()), std::vector<CString>{"kept"});
}

// A settings file with a second name elsewhere is written in place (a replace would part the
// names): the full disk leaves it cut short, which the message says after the save's failure.
TEST(CalcSettingsFile, AFileWrittenInPlaceThatTheDiskCutIsToldCutShort) {
    antest::MessageRecorder msgs;
    const std::string folder = antest::OutDir() + "/CalcSet";
    const std::string links = antest::OutDir() + "/CalcSetLinks";
    for (const std::string& d : {folder, links}) {
        std::filesystem::remove_all(d);
        std::filesystem::create_directories(d);
    }
    CString kept = "kept";
    ASSERT_EQ(calcsetfile::MakeSettingsPath(folder.c_str(), kept), 0);
    ASSERT_TRUE(calcsetfile::SaveSettingsFile(kept, Sample()));
    // The hard link gives kept a second name in a folder outside CalcSet, so the listing of
    // CalcSet is unaffected.
    std::filesystem::create_hard_link(kept.GetString(), links + "/kept");
    const std::int64_t room = CReplaceFile::SetWriteLimit(1000);
    EXPECT_FALSE(calcsetfile::SaveSettingsFile(kept, MakeDefaultCalcSettings()));
    CReplaceFile::SetWriteLimit(room);
    ASSERT_EQ(msgs.texts.size(), 1u);
    EXPECT_EQ(msgs.texts[0], std::string("Failed to save settings.\n\n") + kept.GetString() +
                                 " was overwritten and is now cut short: what it held before is lost.");
    // The file holds exactly the 1000 bytes the limit let through.
    EXPECT_EQ(std::filesystem::file_size(kept.GetString()), 1000u) << "what fitted, in the file itself";
    EXPECT_EQ(calcsetfile::ListSettingsNames(folder.c_str()), std::vector<CString>{"kept"});
    std::filesystem::remove_all(links);
}

// A temporary that a save broken off by the end of the process left is not a name.
TEST(CalcSettingsFile, ATemporaryLeftBehindIsNotListed) {
    const std::string folder = antest::OutDir() + "/CalcSet";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // Listing goes by name, not content. The three-byte "Mine" is listed although it holds no
    // valid settings, while the dot-led .part file is skipped.
    WriteBytes(folder + "/.Mine.a1b2c3.part", {1, 2, 3});
    WriteBytes(folder + "/Mine", {1, 2, 3});
    EXPECT_EQ(calcsetfile::ListSettingsNames(folder.c_str()), std::vector<CString>{"Mine"});
}

TEST(CalcSettingsLayout, BlockTableOfEveryVersion) {
    // Totals per version: 1881, 11993, 12633 (version 1 plus 640), then 20465.
    EXPECT_EQ(calcsetfile::FileSize(0), 13 + 76 + 1280 + 512);
    EXPECT_EQ(calcsetfile::FileSize(1), 13 + 76 + 10880 + 1024);
    EXPECT_EQ(calcsetfile::FileSize(2), 13 + 76 + 10880 + 1024 + 640);
    EXPECT_EQ(calcsetfile::FileSize(3), 20465);
    EXPECT_EQ(calcsetfile::BlockOffset(calcsetfile::kLogic, 3), 11633);
    // At version 3 the pulse block starts 640 bytes before the end (20465 - 19825), the size of
    // the block version 2 added.
    EXPECT_EQ(calcsetfile::BlockOffset(calcsetfile::kPulse, 3), 19825);
    // A block a version lacks, or any block of a version past 3, has size 0.
    EXPECT_EQ(calcsetfile::BlockSize(calcsetfile::kItemsHigh, 2), 0);
    EXPECT_EQ(calcsetfile::BlockSize(calcsetfile::kAnalog, 4), 0);
}

} // namespace
