// A recording or a folder that the user may not write: Overwrite names the cause with the
// path, writes nothing, and the record goes back to what the file holds; the settings file
// that cannot be written beside such a recording at close is reported with its cause too.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "DocTestSupport.h"
#include "OtherUser.h"
#include "document/ConvertDrivers.h"
#include "document/LmtrDoc.h"
#include "fixtures/WaveFileWriter.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/StringTable.h"

namespace {
std::string WithPath(UINT id, const std::string& path) {
    return std::string(LoadStringResource(id).GetString()) + "\n\n" + path;
}
} // namespace

TEST(OverwriteFailure, AReadOnlyRecordingIsNamedAsSuchAndTheRecordShowsTheFileAgain) {
    doctest::TestHost host;
    host.autoLoad = false;
    host.autoSave = false;
    wavefix::Code1Options o;
    o.title = "Bench run";
    o.channels = {{0, "Pressure", "kPa"}, {2, "Flow", "l/s"}};
    o.logic = {{0, {"Valve", "Pump", "Door", "Lamp"}}};
    const OtherUserFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    const std::string path = folder.File("readonly.MEM");
    ASSERT_TRUE(wavefix::WriteBytesToFile(path, wavefix::WriteCode1File(o)));
    CLmtrDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
    CWaveHeadInfo& h = doc.GetHead(0);
    // What a second, untouched open reads from the same bytes.
    CLmtrDoc file;
    ASSERT_TRUE(file.OnOpenDocument(path.c_str()));
    const CWaveHeadInfo& f = file.GetHead(0);

    h.SetTitleComment("Edited title");
    h.SetChannelComment(0, 0, "Edited comment");
    h.SetChannelUnitText(0, 0, "bar");
    h.SetScalingMode(0, 2, f.GetScalingMode(0, 2) == 0 ? 1 : 0);
    h.SetScalingGain(0, 2, 7.5);
    h.SetLogicBitComment(0, 0, 1, "Edited bit");
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    const wavefix::Bytes before = doctest::ReadAll(path);
    doctest::MessageRecorder messages;
    {
        ScopedOtherUser user;
        EXPECT_FALSE(OverwriteWaveHeader(doc, 0, false));
    }
    ::chmod(path.c_str(), 0644);
    // The cause first, then the command's own failure, each with the path.
    ASSERT_EQ(messages.texts.size(), 2u);
    EXPECT_EQ(messages.texts[0], WithPath(20163, path));
    EXPECT_EQ(messages.texts[1], WithPath(20120, path));
    EXPECT_EQ(doctest::ReadAll(path), before);

    EXPECT_STREQ(h.GetTitleComment().GetString(), "Bench run");
    EXPECT_STREQ(h.GetChannelComment(0, 0, false).GetString(), "Pressure");
    EXPECT_STREQ(h.m_AnalogCh[0].m_strScalingUnit.GetString(), "kPa");
    EXPECT_EQ(h.GetScalingMode(0, 2), f.GetScalingMode(0, 2));
    EXPECT_EQ(h.GetScalingGain(0, 2), f.GetScalingGain(0, 2));
    EXPECT_STREQ(h.GetLogicBitComment(0, 0, 1).GetString(),
                 f.GetLogicBitComment(0, 0, 1).GetString());
    EXPECT_FALSE(doc.IsFileCutOnDisk());
}

// The values a settings file gave at open (a channel's comment and scaling, a logic bit's
// comment) are what the record goes back to after a failed Overwrite, not the header's: the
// close writes the record into that settings file, which would otherwise lose them.
TEST(OverwriteFailure, ValuesFromTheSettingsFileSurviveAFailedOverwriteAndTheClose) {
    doctest::TestHost host;
    host.autoLoad = true;
    host.autoSave = true;
    wavefix::Code1Options o;
    o.channels = {{0, "Pressure", "kPa"}, {2, "Flow", "l/s"}};
    o.logic = {{0, {"Valve", "Pump", "Door", "Lamp"}}};
    const OtherUserFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    const std::string path = folder.File("settings.MEM");
    ASSERT_TRUE(wavefix::WriteBytesToFile(path, wavefix::WriteCode1File(o)));
    std::string settings;
    {
        // A settings file with values of its own, written by an earlier session.
        host.autoLoad = false;
        CLmtrDoc earlier;
        ASSERT_TRUE(earlier.OnOpenDocument(path.c_str()));
        CWaveHeadInfo& e = earlier.GetHead(0);
        e.SetChannelComment(0, 0, "Comment of the settings");
        e.SetScalingMode(0, 2, 1);
        e.SetScalingGain(0, 2, 2.5);
        e.SetLogicBitComment(0, 0, 1, "Bit of the settings");
        earlier.OnCloseDocument();
        settings = earlier.GetSettingFilePath().GetString();
        host.autoLoad = true;
    }
    const auto expectSettingsValues = [](const CWaveHeadInfo& head) {
        EXPECT_STREQ(head.GetChannelComment(0, 0, false).GetString(), "Comment of the settings");
        EXPECT_EQ(head.GetScalingGain(0, 2), 2.5);
        EXPECT_STREQ(head.GetLogicBitComment(0, 0, 1).GetString(), "Bit of the settings");
    };
    CLmtrDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
    ASSERT_TRUE(doc.IsSettingLoaded());
    CWaveHeadInfo& h = doc.GetHead(0);
    expectSettingsValues(h);
    h.SetChannelComment(0, 0, "Edited comment");
    h.SetScalingGain(0, 2, 7.5);
    h.SetLogicBitComment(0, 0, 1, "Edited bit");
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    doctest::MessageRecorder messages;
    {
        ScopedOtherUser user;
        EXPECT_FALSE(OverwriteWaveHeader(doc, 0, false));
    }
    ::chmod(path.c_str(), 0644);
    EXPECT_EQ(messages.texts.size(), 2u);
    expectSettingsValues(h);
    doc.OnCloseDocument();

    CLmtrDoc again;
    ASSERT_TRUE(again.OnOpenDocument(path.c_str()));
    ASSERT_TRUE(again.IsSettingLoaded());
    expectSettingsValues(again.GetHead(0));
    // The recording itself still holds its own values.
    host.autoLoad = false;
    CLmtrDoc plain;
    ASSERT_TRUE(plain.OnOpenDocument(path.c_str()));
    EXPECT_STREQ(plain.GetHead(0).GetChannelComment(0, 0, false).GetString(), "Pressure");
}

// The settings file beside a recording in a folder where no file may be created: one
// message at close, naming the folder that refuses it and the settings file (not "read-only":
// there is no file yet).
TEST(OverwriteFailure, ASettingsFileThatCannotBeWrittenAtCloseIsNamedWithItsCause) {
    doctest::TestHost host;
    host.autoLoad = false;
    host.autoSave = true;
    const OtherUserFolder other;
    ASSERT_FALSE(other.Path().empty());
    const std::string path = other.File("REC.MEM");
    ASSERT_TRUE(wavefix::WriteBytesToFile(path, wavefix::WriteCode1File({})));
    const std::string& folder = other.Path();
    CLmtrDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
    const std::string settings = doc.GetSettingFilePath().GetString();
    ::unlink(settings.c_str());
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    doctest::MessageRecorder messages;
    {
        ScopedOtherUser user;
        doc.OnCloseDocument();
    }
    ::chmod(folder.c_str(), 0755);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0],
              "The file cannot be created: you have no permission to create files in the folder " + folder + ".\n\n" +
                  settings);
    EXPECT_FALSE(doctest::FileExists(settings));
}
