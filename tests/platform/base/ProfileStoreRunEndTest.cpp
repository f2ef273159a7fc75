// What the end of a run writes to a settings file that other programs share: the program
// writes all its settings again there, and only what the run changed may reach the file.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

#include <QSettings>
#include <QString>
#include <QVariant>

#include "SettingsReference.h"
#include "TempDir.h"
#include "platform/base/Profile.h"
#include "platform/base/QtProfileStore.h"

namespace {

// Settings of a run as the program keeps them: read with their defaults at the start, in
// memory while it runs, written again, every one, at its end.
struct Settings {
    int captureMethod = 0;
    CString toolName;
    int thinOut = 1;
    int grid = 5;
    int frame = 2;
};

const Settings kDefaults;

// One run of the program on the settings file: its own store, installed while it reads or
// writes through the program's profile functions.
class ProgramRun {
public:
    explicit ProgramRun(const std::string& path)
        : m_store(std::make_unique<CQtProfileStore>(path.c_str())) {
        With([this] {
            settings.captureMethod = static_cast<int>(
                GetProfileInt("Main", "CaptureMethod", kDefaults.captureMethod));
            settings.toolName = GetProfileString("Main", "ToolName1", kDefaults.toolName);
            settings.thinOut =
                static_cast<int>(GetProfileInt("Save", "CsvSaveThinOut", kDefaults.thinOut));
            settings.grid = static_cast<int>(GetProfileInt("Main", "Grid", kDefaults.grid));
            settings.frame = static_cast<int>(GetProfileInt("Main", "FrameType", kDefaults.frame));
        });
    }

    // A change the user makes while it runs, written at once (a window's place, say).
    void WriteNow(const char* key, int value) {
        With([&] { WriteProfileInt("Main", key, value); });
        ASSERT_TRUE(m_store->Sync());
    }

    // The end: every setting written again.
    void End() {
        With([this] {
            GetProfileStore().SetRunEnding(true);
            WriteProfileInt("Main", "CaptureMethod", settings.captureMethod);
            WriteProfileString("Main", "ToolName1", settings.toolName);
            WriteProfileInt("Save", "CsvSaveThinOut", settings.thinOut);
            WriteProfileInt("Main", "Grid", settings.grid);
            WriteProfileInt("Main", "FrameType", settings.frame);
            EXPECT_TRUE(GetProfileStore().SyncAtExit());
        });
        m_store.reset();
    }

    Settings settings;

private:
    template <class F> void With(F f) {
        auto previous = SetProfileStore(std::move(m_store));
        f();
        m_store.reset(static_cast<CQtProfileStore*>(SetProfileStore(std::move(previous)).release()));
    }

    std::unique_ptr<CQtProfileStore> m_store;
};

std::map<std::string, std::string> Texts(const std::string& path) {
    std::map<std::string, std::string> out;
    for (const auto& [key, value] : ReadByQSettings(path))
        out[key] = value.toString().toStdString();
    return out;
}

// Two runs on one file, from a first start (no file) and from a file that an earlier end
// wrote: one changes three dialog settings, the other none; both change the grid. After both
// ends, in either order, the one run's changes stand and the grid has the later end's value.
TEST(ProfileStoreRunEnd, TwoRunsKeepEachOthersChangesInEitherOrder) {
    for (const bool fresh : {true, false}) {
        for (const bool changerEndsFirst : {true, false}) {
            SCOPED_TRACE(std::string(fresh ? "no file at the start" : "an earlier file") +
                         (changerEndsFirst ? ", the changer ends first" : ", it ends last"));
            TempDir dir;
            const std::string path = dir.File("shared.conf");
            if (!fresh)
                WriteSettingsBytes(path, "[Main]\nCaptureMethod=0\nToolName1=\nGrid=5\n"
                                         "FrameType=2\n\n[Save]\nCsvSaveThinOut=1\n");
            ProgramRun changer(path), idle(path);
            changer.settings.captureMethod = 1;
            changer.settings.toolName = "Scope tool";
            changer.settings.thinOut = 7;
            changer.settings.grid = 10;
            idle.settings.grid = 20;
            ProgramRun& first = changerEndsFirst ? changer : idle;
            ProgramRun& last = changerEndsFirst ? idle : changer;
            first.End();
            last.End();

            const std::map<std::string, std::string> expected = {
                {"Main/CaptureMethod", "1"}, {"Main/ToolName1", "Scope tool"},
                {"Save/CsvSaveThinOut", "7"}, {"Main/Grid", changerEndsFirst ? "20" : "10"},
                {"Main/FrameType", "2"}};
            EXPECT_EQ(Texts(path), expected);
        }
    }
}

// A program that writes the file through QSettings while the run goes on: its three settings
// stay after the run's end, which writes the run's own change. So does its later change of a
// setting that the run wrote during the run and writes again at its end as it was.
TEST(ProfileStoreRunEnd, AnotherProgramsWritesWhileTheRunGoesOnStay) {
    TempDir dir;
    const std::string path = dir.File("shared.conf");
    WriteSettingsBytes(path, "[Main]\nCaptureMethod=0\nToolName1=\nGrid=5\nFrameType=2\n\n"
                             "[Save]\nCsvSaveThinOut=1\n");
    ProgramRun run(path);
    run.settings.frame = 3;
    run.WriteNow("FrameType", 3);
    {
        QSettings other(QString::fromStdString(path), QSettings::IniFormat);
        other.setValue("Main/CaptureMethod", 1);
        other.setValue("Main/ToolName1", "Other tool");
        other.setValue("Save/CsvSaveThinOut", 7);
        other.setValue("Main/FrameType", 4);
    }
    run.settings.grid = 6;
    run.End();

    const std::map<std::string, std::string> expected = {
        {"Main/CaptureMethod", "1"}, {"Main/ToolName1", "Other tool"},
        {"Save/CsvSaveThinOut", "7"}, {"Main/Grid", "6"}, {"Main/FrameType", "4"}};
    EXPECT_EQ(Texts(path), expected);
}

// A first run's end writes every setting, defaults included.
TEST(ProfileStoreRunEnd, AFirstRunsEndWritesEverySetting) {
    TempDir dir;
    const std::string path = dir.File("first.conf");
    ProgramRun run(path);
    run.settings.thinOut = 3;
    run.End();
    const std::map<std::string, std::string> expected = {
        {"Main/CaptureMethod", "0"}, {"Main/ToolName1", ""}, {"Save/CsvSaveThinOut", "3"},
        {"Main/Grid", "5"},          {"Main/FrameType", "2"}};
    EXPECT_EQ(Texts(path), expected);
}

// A key the run removed while it went on and writes again at its end, as it read it: the end
// writes it, for the file lacks it now by the run's own doing.
TEST(ProfileStoreRunEnd, AKeyTheRunRemovedIsWrittenAgainAtItsEnd) {
    TempDir dir;
    const std::string path = dir.File("removed.conf");
    WriteSettingsBytes(path, "[Main]\nGrid=5\nFrameType=3\n");
    CQtProfileStore store(path.c_str());
    int grid = 0;
    ASSERT_TRUE(store.ReadInt("Main", "Grid", grid));
    ASSERT_EQ(grid, 5);
    store.Remove("Main", "Grid");
    ASSERT_TRUE(store.Sync());
    ASSERT_EQ(Texts(path), (std::map<std::string, std::string>{{"Main/FrameType", "3"}}));
    store.SetRunEnding(true);
    store.WriteInt("Main", "Grid", grid);
    EXPECT_TRUE(store.SyncAtExit());
    EXPECT_EQ(Texts(path), (std::map<std::string, std::string>{{"Main/FrameType", "3"},
                                                               {"Main/Grid", "5"}}));
}

} // namespace
