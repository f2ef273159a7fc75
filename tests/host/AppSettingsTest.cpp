/*
 * Tests CAppSettings against a recording profile store. With no keys present, Load takes the
 * defaults, and stored values read back and survive a Save. Main/CmdShow and Main/HackMode are
 * read but never written. The 16 custom colours are filled in a set way, and the CSV separator is
 * chosen by the save format. Load itself writes nothing, while Save writes every other key in one
 * fixed order.
 */
#include "host/AppSettings.h"

#include <gtest/gtest.h>

#include "host/RecordingProfileStore.h"

namespace {

// Every key an empty profile writes back at exit, with its default.
const std::vector<std::string> kDefaultsWritten = {
    "Save/FileExistAction=0", "Save/CsvSaveThinOut=1", "Save/CsvSaveThinOutMethod=0",
    "Save/CsvSaveFilterIndex=0", "Save/CsvSaveFolder=", "Save/CsvSaveFormat=0",
    "Save/CsvSaveTimeNotation=0", "Save/CsvExecute=0", "Main/LogicWaveNotation=0",
    "Main/WaveToolTipFilter=-1", "Main/ColorType=1", "Main/PrintCenter=0",
    "Main/CaptureDevice=0", "Main/CaptureMethod=0", "Main/CaptureMetaColor=0",
    "Save/MetaSaveFolder=", "Save/MetaSaveFilterIndex=0", "Save/BitmapSaveFolder=",
    "Save/BitmapSaveFilterIndex=0", "Save/WaveTmplFolder=", "Save/WaveTmplFilterIndex=0",
    "Main/FrameType=-1", "Main/FramePriorityWave=0", "Load/WaveSettingFilterIndex=0",
    "Load/WaveSettingFolder=", "Save/ProjectFileFilterIndex=0", "Load/ProjectFileFolder=",
    "Save/ProjectFileFolder=", "Load/WaveComposeAppend=1", "Main/SlideMode=0",
    "Main/SlideSortKind=0", "Main/SlideSortDir=0", "Main/SlideMenuNum=30",
    "Load/AutoLoadWaveTemplateFile=0", "Load/WaveTemplateFile=", "Load/WaveLoadFilterIndex=0",
    "Load/WaveLoadFolder=", "Main/AutoLoadSetting=1", "Main/AutoSaveSetting=1",
    "Main/AutoLoadCalcSetting=0", "Main/AutoLoadCalcFile=", "Main/RestoreWaveGageSetting=0",
    "Main/ForceShowCsrOnLoad=0", "Main/WaveDispWideSize=0", "Main/WaveSaveWithVariable=0",
    "Main/ScrollSyncMode=0",
    "Main/CustomColor=16777215 16777215 16777215 16777215 16777215 16777215 16777215 16777215 "
    "16777215 16777215 16777215 16777215 16777215 16777215 16777215 16777215 ",
    "Main/Margin=0 0 0 0",
};

// The scoped profile starts empty, so Load finds no key and takes each default. writes is still
// empty after Load, so loading never writes. Save's writes must match kDefaultsWritten exactly and
// in order, and that list holds neither Main/CmdShow nor Main/HackMode.
TEST(AppSettings, EmptyProfileReadsTheDefaultsAndWritesEveryKeyBackButCmdShowAndHackMode) {
    ScopedRecordingProfile profile;
    CAppSettings s;
    s.Load();
    EXPECT_EQ(s.nCmdShow, 1);
    EXPECT_EQ(s.nFrameType, -1);
    EXPECT_TRUE(s.bAutoLoadSetting);
    EXPECT_TRUE(s.bAutoSaveSetting);
    EXPECT_FALSE(s.bHackMode);
    // 0xFFFFFF is 16777215, the value each of the 16 CustomColor entries is written as on Save.
    EXPECT_EQ(s.customColors[15], 0xFFFFFFu);
    EXPECT_TRUE(profile->writes.empty());
    s.Save();
    EXPECT_EQ(profile->writes, kDefaultsWritten);
}

TEST(AppSettings, StoredValuesReadBackAndRoundTrip) {
    ScopedRecordingProfile profile;
    // The Save/ and Load/ keys of the same name map to different fields: Save/ProjectFileFolder
    // goes to strProjectSaveFolder and Load/ProjectFileFolder to strProjectLoadFolder.
    profile->values = {{"Main/FrameType", "2"},      {"Main/FramePriorityWave", "1"},
                       {"Load/WaveLoadFolder", "/data"}, {"Save/ProjectFileFolder", "/out"},
                       {"Load/ProjectFileFolder", "/in"}, {"Main/CmdShow", "3"},
                       {"Main/HackMode", "1"},       {"Main/Margin", "12 10 12 10"},
                       {"Main/WaveDispWideSize", "1"}};
    CAppSettings s;
    s.Load();
    EXPECT_EQ(s.nFrameType, 2);
    EXPECT_TRUE(s.bFramePriorityWave);
    EXPECT_STREQ(s.strWaveLoadFolder, "/data");
    EXPECT_STREQ(s.strProjectSaveFolder, "/out");
    EXPECT_STREQ(s.strProjectLoadFolder, "/in");
    EXPECT_EQ(s.nCmdShow, 3);
    EXPECT_TRUE(s.bHackMode);
    EXPECT_TRUE(s.bWaveDispWideSize);
    // The four margin numbers become the CRect in their stored order. Save writes them back as "12
    // 10 12 10".
    EXPECT_EQ(s.rcMargin, CRect(12, 10, 12, 10));
    s.Save();
    EXPECT_EQ(profile->values["Main/FrameType"], "2");
    EXPECT_EQ(profile->values["Save/ProjectFileFolder"], "/out");
    EXPECT_EQ(profile->values["Load/ProjectFileFolder"], "/in");
    EXPECT_EQ(profile->values["Main/Margin"], "12 10 12 10");
    // Read-only keys keep what the user had.
    EXPECT_EQ(profile->values["Main/CmdShow"], "3");
    EXPECT_EQ(profile->values["Main/HackMode"], "1");
}

// An absent key makes all 16 entries white. A stored list of five numbers keeps entries 0 to 4 and
// sets every missing entry to 0, not white.
TEST(AppSettings, CustomColoursFillMissingEntriesAsTheListReaderDoes) {
    struct Case {
        const char* stored; // null: absent
        COLORREF first, sixth, last;
    };
    const Case cases[] = {
        {nullptr, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF},
        {"1 2 3 4 5", 1, 0, 0},
    };
    for (const Case& c : cases) {
        ScopedRecordingProfile profile;
        if (c.stored)
            profile->values["Main/CustomColor"] = c.stored;
        CAppSettings s;
        s.Load();
        EXPECT_EQ(s.customColors[0], c.first) << (c.stored ? c.stored : "absent");
        EXPECT_EQ(s.customColors[5], c.sixth);
        EXPECT_EQ(s.customColors[15], c.last);
    }
}

TEST(AppSettings, CsvSeparatorFollowsTheSaveFormat) {
    CAppSettings s;
    // Format 1 gives a space and format 2 a tab. Formats 0 and 3 both give ';', the same character
    // passed in.
    const std::pair<int, char> cases[] = {{0, ';'}, {1, ' '}, {2, '\t'}, {3, ';'}};
    for (auto [format, separator] : cases) {
        s.nCsvSaveFormat = format;
        EXPECT_EQ(s.CsvSeparator(';'), separator) << format;
    }
}

} // namespace
