// Where the profile store works on the settings file: wherever the file can be read and its
// folder written, whatever the temporary folder is, and never saying written what was not.
// The file systems at their edges are small tmpfs mounts of the test's own (root only; the
// cases skip elsewhere); the user's runtime folder is unset and the shared memory folder none,
// so that the copies lie where the settings file and the temporary folder decide.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QSettings>
#include <QString>
#include <QVariant>

#include "FolderContents.h"
#include "OtherUser.h"
#include "ScopedEnv.h"
#include "ScopedMount.h"
#include "SettingsReference.h"
#include "TempDir.h"
#include "platform/base/QtProfileStore.h"
#include "platform/base/SettingsCopies.h"

namespace {

constexpr uid_t kNobody = 65534;

// No folder in memory for the copies: they lie beside the file or in the temporary folder.
class CopiesOnDisk {
public:
    CopiesOnDisk() : m_runtime("XDG_RUNTIME_DIR", nullptr) { CSettingsCopies::SetMemoryFolder(""); }
    ~CopiesOnDisk() { CSettingsCopies::SetMemoryFolder("/dev/shm"); }
    CopiesOnDisk(const CopiesOnDisk&) = delete;
    CopiesOnDisk& operator=(const CopiesOnDisk&) = delete;

private:
    ScopedEnv m_runtime;
};

// Takes all but `pages` pages of the file system's free room with one file, "filler".
void LeaveFree(const std::string& folder, unsigned pages) {
    struct statvfs st {};
    ASSERT_EQ(::statvfs(folder.c_str(), &st), 0);
    const off_t free = static_cast<off_t>(st.f_bavail) * static_cast<off_t>(st.f_frsize);
    const off_t keep = static_cast<off_t>(pages) * 4096;
    ASSERT_GE(free, keep);
    if (free == keep)
        return;
    const int fd = ::open((folder + "/filler").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                          0600);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::posix_fallocate(fd, 0, free - keep), 0);
    ::close(fd);
}

// An earlier settings file of about 8 KB, as QSettings wrote it; with the lines that QSettings
// calls format errors (a comment of another program's style, a line without "=").
std::string EarlierText(bool formatErrors) {
    std::string text = "[Main]\n";
    if (formatErrors)
        text += "# a note\na line without an equals sign\n";
    text += "CaptureMethod=5\n";
    for (int i = 0; i < 120; ++i)
        text += "Note" + std::to_string(i) + "=an earlier note that makes the file larger, " +
                std::to_string(i * 7) + "\n";
    return text;
}

// What QSettings reads from the bytes, by key, read from a copy on the test's own disk.
std::map<std::string, std::string> ReadElsewhere(const std::string& bytes) {
    TempDir dir;
    const std::string copy = dir.File("read.conf");
    WriteSettingsBytes(copy, bytes);
    std::map<std::string, std::string> out;
    for (const auto& [key, value] : ReadByQSettings(copy))
        out[key] = value.toString().toStdString();
    return out;
}

// The settings file and the temporary folder on one file system with `pages` free pages, the
// earlier file clean or with format errors: Sync says written and the file holds every key of
// before and the change, or it says not written, the failure is told and the file is byte for
// byte as before. Nothing is left on the file system either way.
TEST(ProfileStorePlaces, OnANearlyFullFileSystemAWriteIsWholeOrToldAndTheFileStays) {
    CopiesOnDisk onDisk;
    unsigned written = 0;
    for (const bool formatErrors : {false, true}) {
        const std::string earlier = EarlierText(formatErrors);
        std::map<std::string, std::string> expected = ReadElsewhere(earlier);
        ASSERT_EQ(expected["Main/CaptureMethod"], "5");
        expected["Main/CaptureMethod"] = "6";
        for (unsigned pages = 0; pages <= 16; ++pages) {
            SCOPED_TRACE((formatErrors ? "format errors, " : "clean, ") + std::to_string(pages) +
                         " pages free");
            SmallFileSystem fs(256 * 1024, 64);
            if (fs.Path().empty())
                GTEST_SKIP() << fs.Why();
            ASSERT_EQ(::mkdir(fs.File("tmp").c_str(), 0700), 0);
            ScopedEnv tmp("TMPDIR", fs.File("tmp").c_str());
            const std::string path = fs.File("settings.conf");
            WriteSettingsBytes(path, earlier);
            LeaveFree(fs.Path(), pages);
            const auto names = testfiles::Names(fs.Path());

            std::vector<std::string> told;
            bool ok = false;
            {
                CQtProfileStore store(path.c_str());
                store.SetFailureHandler([&](const CString& m) { told.emplace_back(m.GetString()); });
                store.WriteInt("Main", "CaptureMethod", 6);
                ok = store.Sync();
            }
            if (ok) {
                ++written;
                EXPECT_TRUE(told.empty()) << told.front();
                EXPECT_EQ(ReadElsewhere(testfiles::Read(path)), expected);
            } else {
                // Told once: where the file could not even be read, that is what is told.
                ASSERT_EQ(told.size(), 1u);
                EXPECT_TRUE(told[0].rfind("Failed to save settings.", 0) == 0 ||
                            told[0].rfind("The settings could not be read.", 0) == 0)
                    << told[0];
                EXPECT_EQ(testfiles::Read(path), earlier);
            }
            EXPECT_EQ(testfiles::Names(fs.Path()), names);
            EXPECT_TRUE(std::filesystem::is_empty(fs.File("tmp")));
        }
        // The check can pass: with room enough the write goes through.
        EXPECT_GT(written, 0u);
    }
}

// The settings folder with room, the temporary folder nearly full, missing, read-only or
// unset, as root and as an ordinary user: the file is read at the start and the change
// written, and nothing is made in the temporary folder's stead ("/", the working folder).
TEST(ProfileStorePlaces, TheTemporaryFolderDecidesNothing) {
    CopiesOnDisk onDisk;
    struct Case {
        std::string name;
        unsigned freePages; // for a nearly full one
    };
    std::vector<Case> cases = {{"missing", 0}, {"read-only", 0}, {"unset", 0}};
    for (unsigned pages = 0; pages <= 8; ++pages)
        cases.push_back({"nearly full", pages});
    const bool root = ::geteuid() == 0;
    for (const bool asNobody : {false, true}) {
        if (asNobody && !root)
            continue;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name + (c.name == "nearly full" ? " (" + std::to_string(c.freePages) +
                                                                 " pages)"
                                                           : "") +
                         (asNobody ? ", as nobody" : ""));
            OtherUserFolder home;
            if (home.Path().empty())
                GTEST_SKIP() << "no folder that another user reaches";
            const std::string path = home.File("settings.conf");
            WriteSettingsBytes(path, EarlierText(false));
            std::optional<SmallFileSystem> fs;
            std::string tmpdir;
            if (c.name == "missing") {
                tmpdir = home.File("gone/tmp");
            } else if (c.name == "read-only") {
                tmpdir = home.File("read-only");
                ASSERT_EQ(::mkdir(tmpdir.c_str(), 0555), 0);
                if (root && !asNobody) {
                    // Root writes any folder: a read-only mount it may not.
                    fs.emplace(64 * 1024, 16);
                    if (fs->Path().empty())
                        GTEST_SKIP() << fs->Why();
                    ASSERT_EQ(::mount(nullptr, fs->Path().c_str(), nullptr,
                                      MS_REMOUNT | MS_RDONLY, nullptr),
                              0);
                    tmpdir = fs->Path();
                }
            } else if (c.name == "nearly full") {
                fs.emplace(64 * 1024, 16);
                if (fs->Path().empty())
                    GTEST_SKIP() << fs->Why();
                tmpdir = fs->Path();
                ASSERT_EQ(::chmod(tmpdir.c_str(), 01777), 0);
                LeaveFree(tmpdir, c.freePages);
            }
            if (asNobody) {
                ASSERT_EQ(::chown(home.Path().c_str(), kNobody, kNobody), 0);
            }
            ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
            std::optional<ScopedEnv> tmp;
            if (c.name != "unset")
                tmp.emplace("TMPDIR", tmpdir.c_str());
            const auto rootNames = testfiles::Names("/");
            const auto workNames = testfiles::Names(std::filesystem::current_path());
            const auto tmpNames =
                tmpdir.empty() || !std::filesystem::exists(tmpdir) ? std::set<std::string>()
                                                                   : testfiles::Names(tmpdir);

            std::vector<std::string> told;
            int read = 0;
            bool ok = false;
            {
                std::optional<ScopedOtherUser> nobody;
                if (asNobody)
                    nobody.emplace();
                CQtProfileStore store(path.c_str());
                store.SetFailureHandler([&](const CString& m) { told.emplace_back(m.GetString()); });
                EXPECT_TRUE(store.ReadInt("Main", "CaptureMethod", read));
                store.WriteInt("Main", "CaptureMethod", read + 1);
                ok = store.Sync();
            }
            EXPECT_EQ(read, 5);
            EXPECT_TRUE(ok);
            EXPECT_TRUE(told.empty()) << told.front();
            auto expected = ReadElsewhere(EarlierText(false));
            expected["Main/CaptureMethod"] = "6";
            EXPECT_EQ(ReadElsewhere(testfiles::Read(path)), expected);
            EXPECT_EQ(testfiles::Names(home.Path()).count("settings.conf"), 1u);
            std::set<std::string> left = testfiles::Names(home.Path());
            left.erase("settings.conf");
            left.erase("gone");
            left.erase("read-only");
            EXPECT_TRUE(left.empty()) << *left.begin();
            EXPECT_EQ(testfiles::Names("/"), rootNames);
            EXPECT_EQ(testfiles::Names(std::filesystem::current_path()), workNames);
            if (!tmpdir.empty() && std::filesystem::exists(tmpdir)) {
                EXPECT_EQ(testfiles::Names(tmpdir), tmpNames);
            }
            EXPECT_FALSE(std::filesystem::exists(home.File("gone")));
        }
    }
}

// The temporary folder full when the store is made and free by the run's end: the file's
// settings were read at the start, and they are there after the end, with the run's change.
TEST(ProfileStorePlaces, ATemporaryFolderFullAtTheStartLosesNoSetting) {
    CopiesOnDisk onDisk;
    SmallFileSystem fs(64 * 1024, 16);
    if (fs.Path().empty())
        GTEST_SKIP() << fs.Why();
    ScopedEnv tmp("TMPDIR", fs.Path().c_str());
    TempDir home;
    const std::string path = home.File("settings.conf");
    WriteSettingsBytes(path, "[Main]\nConfirmExit=0\nCaptureMethod=1\nToolName1=Scope\n\n"
                             "[Save]\nCsvSaveThinOut=7\n");
    LeaveFree(fs.Path(), 0);
    std::vector<std::string> told;
    CQtProfileStore store(path.c_str());
    store.SetFailureHandler([&](const CString& m) { told.emplace_back(m.GetString()); });
    int confirm = 1, capture = 0, thinOut = 1;
    CString tool;
    EXPECT_TRUE(store.ReadInt("Main", "ConfirmExit", confirm));
    EXPECT_TRUE(store.ReadInt("Main", "CaptureMethod", capture));
    EXPECT_TRUE(store.ReadString("Main", "ToolName1", tool));
    EXPECT_TRUE(store.ReadInt("Save", "CsvSaveThinOut", thinOut));
    std::filesystem::remove(fs.File("filler"));
    // The end writes every setting as the run has it, and one more.
    store.SetRunEnding(true);
    store.WriteInt("Main", "ConfirmExit", confirm);
    store.WriteInt("Main", "CaptureMethod", capture);
    store.WriteString("Main", "ToolName1", tool);
    store.WriteInt("Save", "CsvSaveThinOut", thinOut);
    store.WriteInt("Main", "Grid", 10);
    EXPECT_TRUE(store.SyncAtExit());
    EXPECT_TRUE(told.empty()) << told.front();
    const std::map<std::string, std::string> expected = {
        {"Main/ConfirmExit", "0"},        {"Main/CaptureMethod", "1"}, {"Main/ToolName1", "Scope"},
        {"Save/CsvSaveThinOut", "7"}, {"Main/Grid", "10"}};
    EXPECT_EQ(ReadElsewhere(testfiles::Read(path)), expected);
}

// A store that cannot read the file (no copy of it can be made anywhere) says so once, and
// none of the values it answered with goes over the file's: only a key the file lacks is
// written.
TEST(ProfileStorePlaces, AStoreThatCouldNotReadTheFileSaysSoAndWritesNothingOverIt) {
    CopiesOnDisk onDisk;
    SmallFileSystem fs(64 * 1024, 16);
    if (fs.Path().empty())
        GTEST_SKIP() << fs.Why();
    ASSERT_EQ(::mkdir(fs.File("tmp").c_str(), 0700), 0);
    ScopedEnv tmp("TMPDIR", fs.File("tmp").c_str());
    const std::string path = fs.File("settings.conf");
    const std::string earlier = "[Main]\nConfirmExit=0\nCaptureMethod=1\n";
    WriteSettingsBytes(path, earlier);
    LeaveFree(fs.Path(), 0);
    std::vector<std::string> told;
    CQtProfileStore store(path.c_str());
    store.SetFailureHandler([&](const CString& m) { told.emplace_back(m.GetString()); });
    int value = 0;
    EXPECT_FALSE(store.ReadInt("Main", "ConfirmExit", value));
    std::filesystem::remove(fs.File("filler"));
    store.WriteInt("Main", "ConfirmExit", 1);
    store.WriteInt("Main", "Grid", 10);
    EXPECT_TRUE(store.Sync());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].rfind("The settings could not be read.", 0), 0u) << told[0];
    const std::map<std::string, std::string> expected = {
        {"Main/ConfirmExit", "0"}, {"Main/CaptureMethod", "1"}, {"Main/Grid", "10"}};
    EXPECT_EQ(ReadElsewhere(testfiles::Read(path)), expected);
    // Read now: what the store answers is the file's.
    EXPECT_TRUE(store.ReadInt("Main", "ConfirmExit", value));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(store.Sync());
    EXPECT_EQ(told.size(), 1u);
}

// The shared memory folder holds copies only where nobody else may rename or remove them
// there: where its sticky bit is set, or where it is this user's own and closed to others.
TEST(ProfileStorePlaces, TheSharedMemoryFolderServesOnlyWhereOthersCannotTouchACopy) {
    TempDir dir;
    const std::string path = dir.File("settings.conf");
    ASSERT_EQ(::mkdir(dir.File("sticky").c_str(), 0700), 0);
    ASSERT_EQ(::chmod(dir.File("sticky").c_str(), 01777), 0);
    const struct {
        const char* name;
        mode_t mode; // of a folder made for the case; 0: none is made
        bool serves;
    } cases[] = {
        {"sticky", 0, true},
        {"private", 0700, true},
        {"own, read by all", 0755, true},
        {"written by all", 0777, false},
        {"written by the group", 0770, false},
        {"missing", 0, false},
        {"a file", 0, false},
        {"relative", 0, false},
        {"", 0, false},
    };
    WriteSettingsBytes(dir.File("a file"), "not a folder");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string folder = c.name[0] ? dir.File(c.name) : std::string();
        if (c.mode != 0) {
            ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
            ASSERT_EQ(::chmod(folder.c_str(), c.mode), 0);
        }
        if (std::string(c.name) == "relative")
            folder = "sticky";
        CSettingsCopies::SetMemoryFolder(folder.c_str());
        const CSettingsCopies copies(path.c_str());
        const auto places = copies.Places();
        const bool serves = std::find(places.begin(), places.end(),
                                      CSettingsCopies::Place::kMemory) != places.end();
        EXPECT_EQ(serves, c.serves);
        // Where it serves, it comes before the settings file's folder.
        if (serves) {
            EXPECT_EQ(copies.Folder(CSettingsCopies::Place::kMemory), CString(folder.c_str()));
            EXPECT_LT(std::find(places.begin(), places.end(), CSettingsCopies::Place::kMemory),
                      std::find(places.begin(), places.end(), CSettingsCopies::Place::kBeside));
        }
    }
    CSettingsCopies::SetMemoryFolder("/dev/shm");
}

} // namespace
