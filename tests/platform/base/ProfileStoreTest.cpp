#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <QByteArray>
#include <QCoreApplication>
#include <QEventLoop>
#include <QLockFile>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QVariant>

#include "FolderContents.h"
#include "OtherUser.h"
#include "ScopedMount.h"
#include "SettingsReference.h"
#include "TempDir.h"
#include "WriteLimit.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Profile.h"
#include "platform/base/QtProfileStore.h"
#include "platform/base/ReplaceFile.h"

namespace {

// The message boxes shown while it lives, each answered with its default button.
class RecordedBoxes {
public:
    RecordedBoxes()
        : m_previous(SetMessageBoxHandler([this](const MessageBoxRequest& req) {
              texts.push_back(std::string(req.text.GetString()));
              return DefaultMessageBoxAnswer(req.type);
          })) {}
    ~RecordedBoxes() { SetMessageBoxHandler(std::move(m_previous)); }
    RecordedBoxes(const RecordedBoxes&) = delete;
    RecordedBoxes& operator=(const RecordedBoxes&) = delete;

    std::vector<std::string> texts;

private:
    MessageBoxHandler m_previous;
};

// The application object that runs queued calls, for a test that has none.
class EventLoopScope {
public:
    EventLoopScope() {
        if (!QCoreApplication::instance())
            m_app.emplace(m_argc, m_argv);
    }
    void Run() { QCoreApplication::processEvents(); }

private:
    int m_argc = 1;
    char m_name[5] = "test";
    char* m_argv[2] = {m_name, nullptr};
    std::optional<QCoreApplication> m_app;
};

// An earlier settings file, written by QSettings as the program's earlier runs wrote it.
void WriteEarlierSettings(const std::string& path) {
    QSettings earlier(QString::fromStdString(path), QSettings::IniFormat);
    earlier.setValue("Settings/CaptureMethod", 0);
    earlier.setValue("Settings/WindowPlacement", QByteArray(44, '\x7f'));
    for (int i = 1; i <= 8; ++i)
        earlier.setValue(QStringLiteral("Recent File List/File%1").arg(i),
                         QStringLiteral("/home/user/recordings/run %1, channel A.MEM").arg(i));
    earlier.sync();
    ASSERT_EQ(earlier.status(), QSettings::NoError);
}

// The same round trips through both stores.
void ExerciseStore() {
    EXPECT_EQ(GetProfileInt("Main", "Missing", -7), static_cast<UINT>(-7));
    EXPECT_EQ(GetProfileString("Main", "Missing", "dflt"), "dflt");
    WriteProfileInt("Main", "FrameType", 2);
    EXPECT_EQ(GetProfileInt("Main", "FrameType", 0), 2u);
    WriteProfileInt("Main", "Negative", -3);
    EXPECT_EQ(static_cast<int>(GetProfileInt("Main", "Negative", 0)), -3);
    WriteProfileString("Main", "Path", "/home/u/data/A.MEM");
    EXPECT_EQ(GetProfileString("Main", "Path"), "/home/u/data/A.MEM");
    const char sjis[] = "\x83\x65\x83\x58\x83\x67 ch1"; // Shift-JIS bytes, not UTF-8
    WriteProfileString("History", "Comment0", sjis);
    EXPECT_EQ(GetProfileString("History", "Comment0"), sjis);
    WriteProfileString("Main", "Number", "42");
    EXPECT_EQ(GetProfileInt("Main", "Number", 0), 42u);
    WriteProfileString("Main", "NotNumber", "42x");
    EXPECT_EQ(GetProfileInt("Main", "NotNumber", 5), 5u);
    // Whether a key is stored, told apart from any default: an integer or a decimal text
    // counts, even the least integer; an absent key or another text leaves the value as it is.
    WriteProfileInt("Main", "Least", INT_MIN);
    const struct {
        const char* key;
        bool stored;
        int value;
    } reads[] = {{"Missing", false, 77},
                 {"FrameType", true, 2},
                 {"Number", true, 42},
                 {"NotNumber", false, 77},
                 {"Least", true, INT_MIN}};
    for (const auto& r : reads) {
        SCOPED_TRACE(r.key);
        int v = 77;
        EXPECT_EQ(ReadProfileInt("Main", r.key, v), r.stored);
        EXPECT_EQ(v, r.value);
    }
    const BYTE bin[] = {0, 1, 2, 0xFF, 0};
    WriteProfileBinary("Print", "Font", bin, sizeof bin);
    std::vector<BYTE> back;
    ASSERT_TRUE(GetProfileBinary("Print", "Font", back));
    EXPECT_EQ(back, std::vector<BYTE>(bin, bin + sizeof bin));
    EXPECT_FALSE(GetProfileBinary("Print", "Missing", back));
    EXPECT_TRUE(back.empty());
    // Deleting a key and a section.
    WriteProfileString("Main", "Path", nullptr);
    EXPECT_EQ(GetProfileString("Main", "Path", "gone"), "gone");
    WriteProfileString("Main", nullptr, nullptr);
    EXPECT_EQ(GetProfileInt("Main", "FrameType", 9), 9u);
    EXPECT_EQ(GetProfileString("History", "Comment0"), sjis);
}

TEST(ProfileStore, InMemoryStore) {
    SetProfileStore(nullptr);
    ExerciseStore();
    SetProfileStore(nullptr);
}

TEST(ProfileStore, QSettingsStoreKeepsValuesAcrossInstances) {
    TempDir dir;
    const std::string ini = dir.File("profile.ini");
    SetProfileStore(std::make_unique<CQtProfileStore>(ini.c_str()));
    ExerciseStore();
    WriteProfileInt("Wave", "Zoom", 12);
    WriteProfileString("Wave", "Scheme", "\x82\xA0 bytes");
    const BYTE rec[3] = {9, 8, 7};
    WriteProfileBinary("Wave", "Rec", rec, 3);
    // A new store on the same file reads what the first one wrote (a store reads the file
    // when it is made).
    ASSERT_TRUE(GetProfileStore().Sync());
    SetProfileStore(std::make_unique<CQtProfileStore>(ini.c_str()));
    EXPECT_EQ(GetProfileInt("Wave", "Zoom", 0), 12u);
    EXPECT_EQ(GetProfileString("Wave", "Scheme"), "\x82\xA0 bytes");
    std::vector<BYTE> back;
    ASSERT_TRUE(GetProfileBinary("Wave", "Rec", back));
    EXPECT_EQ(back, std::vector<BYTE>(rec, rec + 3));
    SetProfileStore(nullptr);
}

// A settings file that cannot be written on a full file system: the earlier file stays byte
// for byte, and the failure is told with the file's name and cause, once (the store's end
// tries again and says nothing more).
TEST(ProfileStore, AFullFileSystemKeepsTheEarlierSettingsFileAndSaysSo) {
    enum Fill { kBlocks, kInodes };
    for (const Fill fill : {kBlocks, kInodes}) {
        SCOPED_TRACE(fill == kBlocks ? "no free block" : "no free inode");
        SmallFileSystem fs(64 * 1024, 16);
        if (fs.Path().empty())
            GTEST_SKIP() << fs.Why();
        const std::string path = fs.File("Lumetra.conf");
        WriteEarlierSettings(path);
        const std::string earlier = testfiles::Read(path);
        ASSERT_FALSE(earlier.empty());
        ASSERT_TRUE(fill == kBlocks ? fs.FillBlocks() : fs.FillInodes());
        const auto names = testfiles::Names(fs.Path());

        RecordedBoxes boxes;
        SetProfileStore(std::make_unique<CQtProfileStore>(path.c_str()));
        WriteProfileInt("Settings", "CaptureMethod", 1);
        WriteProfileString("Settings", "Frame", "120 80 1024 700");
        GetProfileStore().Sync();
        SetProfileStore(nullptr);

        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_NE(boxes.texts[0].find("The disk is full while writing " + path + "."),
                  std::string::npos)
            << boxes.texts[0];
        EXPECT_EQ(testfiles::Read(path), earlier);
        EXPECT_EQ(testfiles::Names(fs.Path()), names) << "no temporary is left";
    }
}

// A change reaches the file from the event loop, without a Sync, as QSettings wrote it. Where
// the file cannot be written, neither those writes nor the Syncs after them tell the user more
// than once.
TEST(ProfileStore, ChangesAreWrittenFromTheEventLoopAndAFailureIsToldOnce) {
    EventLoopScope loop;
    TempDir dir;
    RecordedBoxes boxes;

    const std::string good = dir.File("good.conf");
    SetProfileStore(std::make_unique<CQtProfileStore>(good.c_str()));
    WriteProfileInt("Wave", "Zoom", 12);
    loop.Run();
    EXPECT_EQ(
        QSettings(QString::fromStdString(good), QSettings::IniFormat).value("Wave/Zoom").toInt(),
        12);

    // A folder where the file should be: every write of it fails.
    const std::string bad = dir.File("bad.conf");
    ASSERT_TRUE(std::filesystem::create_directory(bad));
    SetProfileStore(std::make_unique<CQtProfileStore>(bad.c_str()));
    for (int round = 0; round < 3; ++round) {
        WriteProfileInt("Wave", "Zoom", round);
        loop.Run();
        GetProfileStore().Sync();
    }
    SetProfileStore(nullptr);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find(bad), std::string::npos) << boxes.texts[0];
    EXPECT_TRUE(std::filesystem::is_empty(bad));
}

// A settings file that QSettings wrote reads back the same, a run that changes nothing leaves
// it untouched, and a run that changes one value rewrites it so that QSettings reads every
// other value as before.
TEST(ProfileStore, AnEarlierSettingsFileReadsBackTheSame) {
    TempDir dir;
    const std::string path = dir.File("earlier.conf");
    const QByteArray sjis("\x83\x65\x83\x58\x83\x67 ch1");
    const QByteArray binary("\0\x01\xff,;=\\\"", 8);
    {
        QSettings earlier(QString::fromStdString(path), QSettings::IniFormat);
        earlier.setValue("Main/Path", "/home/u/a b, c; d=e.MEM");
        earlier.setValue("Main/Lead", "  spaced  ");
        earlier.setValue("Main/At", "@sign");
        earlier.setValue("Main/Negative", -3);
        earlier.setValue(QString::fromUtf8("Main/Unicode \xc3\xa9"),
                         QString::fromUtf8("\xe6\x97\xa5\xf0\x9f\x98\x80 \t\"q\""));
        earlier.setValue("History/Comment0", sjis);
        earlier.setValue("Print/Font", binary);
        earlier.setValue("Top", 7);
        earlier.setValue("Deep/a/b", "nested");
        earlier.sync();
    }
    const std::string bytes = testfiles::Read(path);
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);

    SetProfileStore(std::make_unique<CQtProfileStore>(path.c_str()));
    EXPECT_EQ(GetProfileString("Main", "Path"), "/home/u/a b, c; d=e.MEM");
    EXPECT_EQ(GetProfileString("Main", "Lead"), "  spaced  ");
    EXPECT_EQ(GetProfileString("Main", "At"), "@sign");
    EXPECT_EQ(static_cast<int>(GetProfileInt("Main", "Negative", 0)), -3);
    EXPECT_EQ(GetProfileString("Main", "Unicode \xc3\xa9"), "\xe6\x97\xa5\xf0\x9f\x98\x80 \t\"q\"");
    EXPECT_EQ(GetProfileString("History", "Comment0"), CString(sjis.constData()));
    std::vector<BYTE> font;
    ASSERT_TRUE(GetProfileBinary("Print", "Font", font));
    EXPECT_EQ(
        QByteArray(reinterpret_cast<const char*>(font.data()), static_cast<qsizetype>(font.size())),
        binary);
    EXPECT_EQ(GetProfileInt(nullptr, "Top", 0), 7u);
    EXPECT_EQ(GetProfileString("Deep", "a/b"), "nested");

    // The same values written again are no change.
    WriteProfileInt("Main", "Negative", -3);
    WriteProfileString("History", "Comment0", sjis.constData());
    GetProfileStore().Sync();
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the file was written again";
    EXPECT_EQ(testfiles::Read(path), bytes);

    // A value of another length: QSettings in this process takes a file of the size and
    // time (to the millisecond) that it read before for the same, and reads it no more.
    WriteProfileInt("Main", "Negative", -40);
    SetProfileStore(nullptr);
    QSettings reread(QString::fromStdString(path), QSettings::IniFormat);
    EXPECT_EQ(reread.value("Main/Negative").toInt(), -40);
    EXPECT_EQ(reread.value("Main/Path").toString(), QStringLiteral("/home/u/a b, c; d=e.MEM"));
    EXPECT_EQ(reread.value("Main/Lead").toString(), QStringLiteral("  spaced  "));
    EXPECT_EQ(reread.value("Main/At").toString(), QStringLiteral("@sign"));
    EXPECT_EQ(reread.value(QString::fromUtf8("Main/Unicode \xc3\xa9")).toString(),
              QString::fromUtf8("\xe6\x97\xa5\xf0\x9f\x98\x80 \t\"q\""));
    EXPECT_EQ(reread.value("History/Comment0").toByteArray(), sjis);
    EXPECT_EQ(reread.value("Print/Font").toByteArray(), binary);
    EXPECT_EQ(reread.value("Top").toInt(), 7);
    EXPECT_EQ(reread.value("Deep/a/b").toString(), QStringLiteral("nested"));
}

// The user's settings file is where QSettings keeps it and the only one written: the
// organisation's file below it answers for the keys the user's file lacks and stays as it is.
TEST(ProfileStore, TheUsersFileIsWrittenAndTheOrganisationsFileOnlyRead) {
    TempDir dir;
    struct UserPath {
        UserPath(const std::string& path) {
            QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                               QString::fromStdString(path));
        }
        ~UserPath() {
            QSettings::setPath(
                QSettings::NativeFormat, QSettings::UserScope,
                QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
        }
    } userPath(dir.path());
    const std::string organisation = dir.File("Tavro Corporation.conf");
    const std::string own = dir.File("Tavro Corporation/5849 Lumetra English.conf");
    std::filesystem::create_directory(dir.File("Tavro Corporation"));
    const std::string organisationText = "[Main]\nFromOrganisation=5\nShared=organisation\n";
    {
        std::ofstream(organisation) << organisationText;
        std::ofstream(own) << "[Main]\nShared=user\n";
    }
    {
        CQtProfileStore store;
        EXPECT_EQ(std::string(store.GetFilePath().GetString()), own);
        int value = 0;
        EXPECT_TRUE(store.ReadInt("Main", "FromOrganisation", value));
        EXPECT_EQ(value, 5);
        CString text;
        EXPECT_TRUE(store.ReadString("Main", "Shared", text));
        EXPECT_EQ(text, "user");
        store.WriteInt("Main", "Zoom", 3);
        EXPECT_TRUE(store.Sync());
        // Removed from the user's file, the key answers from the organisation's again.
        store.Remove("Main", "Shared");
        EXPECT_TRUE(store.ReadString("Main", "Shared", text));
        EXPECT_EQ(text, "organisation");
        EXPECT_TRUE(store.Sync());
        EXPECT_TRUE(store.ReadString("Main", "Shared", text));
        EXPECT_EQ(text, "organisation");
    }
    EXPECT_EQ(testfiles::Read(own), "[Main]\nZoom=3\n");
    EXPECT_EQ(testfiles::Read(organisation), organisationText);
}

// The settings file as others leave it while the store lives: another program writing it
// through QSettings, the user in an editor, another store of this process. The store's write
// puts its own changes over the file as it is then, which is what QSettings writes for the
// same changes over the same file (a copy of it), also where the file holds keys that
// QSettings cannot be asked for by name; the store reads it all afterwards.
TEST(ProfileStore, AWriteKeepsWhatOthersWroteMeanwhileAsQSettingsDid) {
    const std::string earlier = "[Main]\nFrameType=2\nGone=1\nShared=earlier\n\n"
                                "[Save]\nCsvExecute=1\nCsvSaveFolder=/home/u/out\n";
    const struct Case {
        const char* name;
        std::string earlier;
        std::function<void(const std::string& path)> meanwhile;
    } cases[] = {
        {"another program through QSettings", earlier,
         [](const std::string& path) {
             QSettings other(QString::fromStdString(path), QSettings::IniFormat);
             other.setValue("Other/Key", 2);
             other.setValue("Main/Shared", "other"); // then this store's own write's value
             other.remove("Save/CsvSaveFolder");
             other.sync();
             ASSERT_EQ(other.status(), QSettings::NoError);
         }},
        {"the user in an editor", earlier,
         [](const std::string& path) {
             WriteSettingsBytes(path, "[Main]\nFrameType = 3 ; by hand\nGone=1\n\n[Save]\n"
                                      "CsvExecute=0\nCsvSaveFolder=\"/home/u/by hand, too\"\n");
         }},
        {"another store of this process", earlier,
         [](const std::string& path) {
             CQtProfileStore other(path.c_str());
             other.WriteString("Other", "Key", "from the other store");
             other.Remove("Save", nullptr);
             ASSERT_TRUE(other.Sync());
         }},
        {"keys QSettings cannot name",
         "a//b=1\n=top\n[Main/]\nx=2\n=3\n[Main]\nGone=1\n=4\nShared=earlier\n",
         [](const std::string&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.File("shared.conf");
        WriteSettingsBytes(path, c.earlier);
        CQtProfileStore store(path.c_str());
        store.WriteInt("Own", "Key", 1);
        store.WriteString("Main", "Shared", "own");
        store.Remove("Main", "Gone");
        c.meanwhile(path);
        const std::string found = testfiles::Read(path);
        ASSERT_TRUE(store.Sync());
        EXPECT_EQ(testfiles::Read(path), RewrittenByQSettings(path, found, [](QSettings& qt) {
                      qt.setValue("Own/Key", 1);
                      qt.setValue("Main/Shared", "own");
                      qt.remove("Main/Gone");
                  }));
        for (const auto& [key, value] : ReadByQSettings(path)) {
            const std::size_t slash = key.find('/');
            if (slash == std::string::npos || key.find('/', slash + 1) != std::string::npos ||
                !value.isValid())
                continue;
            CString text;
            EXPECT_TRUE(
                store.ReadString(key.substr(0, slash).c_str(), key.substr(slash + 1).c_str(), text))
                << key;
            EXPECT_EQ(text, CString(value.toString().toStdString())) << key;
        }
        // The next write too is QSettings' text of the file with the change.
        const std::string before = testfiles::Read(path);
        store.WriteInt("Own", "Again", 2);
        ASSERT_TRUE(store.Sync());
        EXPECT_EQ(testfiles::Read(path), RewrittenByQSettings(path, before, [](QSettings& qt) {
                      qt.setValue("Own/Again", 2);
                  }));
    }
}

// A store made after another wrote and went reads what that one wrote, every time, also
// where the file keeps its length and is written within one millisecond of the last.
TEST(ProfileStore, ASecondStoreReadsWhatTheFirstWrote) {
    TempDir dir;
    const std::string path = dir.File("again.conf");
    int read = 0;
    for (int round = 0; round < 1000; ++round) {
        const CString value = CString::Formatted("run %04d", round);
        {
            CQtProfileStore first(path.c_str());
            first.WriteString("Main", "Run", value);
            ASSERT_TRUE(first.Sync());
        }
        CQtProfileStore second(path.c_str());
        CString back;
        if (second.ReadString("Main", "Run", back) && back == value)
            ++read;
    }
    EXPECT_EQ(read, 1000);
}

// The lock is QSettings' own. One that its holder keeps past the bound fails the write, told
// once, and nothing is written; once it is let go, the next write goes through.
TEST(ProfileStore, ALockHeldPastTheBoundFailsTheWriteAndNothingIsWritten) {
    TempDir dir;
    const std::string path = dir.File("locked.conf");
    const std::string earlier = "[Main]\nFrameType=2\n";
    WriteSettingsBytes(path, earlier);
    std::vector<std::string> told;
    CQtProfileStore store(path.c_str());
    store.SetFailureHandler([&](const CString& m) { told.emplace_back(m.GetString()); });
    store.SetLockWait(std::chrono::milliseconds(300));
    store.WriteInt("Main", "FrameType", 3);
    {
        QLockFile held(QString::fromStdString(path + ".lock"));
        ASSERT_TRUE(held.tryLock(0));
        EXPECT_FALSE(store.Sync());
        EXPECT_FALSE(store.Sync());
    }
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find(path + " stays locked by another program (" + path + ".lock)"),
              std::string::npos)
        << told[0];
    EXPECT_EQ(testfiles::Read(path), earlier);
    EXPECT_TRUE(store.Sync());
    EXPECT_EQ(ReadByQSettings(path)["Main/FrameType"].toInt(), 3);
    EXPECT_EQ(testfiles::Names(dir.path()), std::set<std::string>{"locked.conf"});
}

// A settings file that can only be written in place: one with a second name is written
// through both, and a disk that fills midway leaves it cut short, which the message says; in
// a folder where the user may not create files the lock cannot be made, and the write is
// refused and told as QSettings refused it, the file as it was. Run as "nobody" where root.
TEST(ProfileStore, AFileWrittenOnlyInPlaceIsCutShortAndSaysSoOrIsRefused) {
    const std::string earlier = "[Main]\nFrameType=2\nNote=an earlier note of some length\n";
    {
        SCOPED_TRACE("a second name");
        TempDir dir;
        const std::string path = dir.File("linked.conf");
        WriteSettingsBytes(path, earlier);
        ASSERT_EQ(::link(path.c_str(), dir.File("second-name.conf").c_str()), 0);
        std::vector<std::string> told;
        {
            CQtProfileStore store(path.c_str());
            store.SetFailureHandler([&](const CString& m) { told.emplace_back(m.GetString()); });
            store.WriteInt("Main", "FrameType", 3);
            ASSERT_TRUE(store.Sync());
            EXPECT_EQ(testfiles::Read(dir.File("second-name.conf")), testfiles::Read(path));
            EXPECT_EQ(ReadByQSettings(path)["Main/FrameType"].toInt(), 3);
            WriteLimit full(10);
            store.WriteInt("Main", "FrameType", 4);
            EXPECT_FALSE(store.Sync());
        }
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find("The disk is full while writing " + path + "."), std::string::npos)
            << told[0];
        EXPECT_NE(told[0].find(path + " was overwritten and is now cut short"), std::string::npos)
            << told[0];
    }
    {
        SCOPED_TRACE("a folder without the right to create files");
        OtherUserFolder shared;
        if (shared.Path().empty())
            GTEST_SKIP() << "no folder that another user reaches";
        const std::string path = shared.File("settings.conf");
        WriteSettingsBytes(path, earlier);
        ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
        ASSERT_EQ(::chmod(shared.Path().c_str(), 0555), 0);
        std::vector<std::string> told;
        {
            ScopedOtherUser other;
            CQtProfileStore store(path.c_str());
            store.SetFailureHandler([&](const CString& m) { told.emplace_back(m.GetString()); });
            store.WriteInt("Main", "FrameType", 3);
            EXPECT_FALSE(store.Sync());
        }
        ASSERT_EQ(::chmod(shared.Path().c_str(), 0755), 0);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find("Access to " + path + " was denied."), std::string::npos) << told[0];
        EXPECT_EQ(testfiles::Read(path), earlier);
        EXPECT_EQ(testfiles::Names(shared.Path()), std::set<std::string>{"settings.conf"});
    }
}

// Awkward keys and values, set on a file that the store made and on one written by hand
// (comments, CRLF, a byte order mark, a list): the file is byte for byte what QSettings
// writes for the same changes over a copy, and every value reads back as it was set, from
// the store and from QSettings' reading of the file.
TEST(ProfileStore, TheFileIsQSettingsOwnTextForAwkwardKeysAndValues) {
    enum Kind { kText, kBytes, kInt };
    const struct Value {
        const char* section;
        const char* key;
        Kind kind;
        std::string bytes;
        int number;
    } values[] = {
        {"Main", "a/b", kText, "a key with a slash", 0},
        {"Main", "100%", kText, "a key with a percent sign", 0},
        {"Main", "with spaces", kText, "  leading and trailing blanks  ", 0},
        {"Main", "\xc3\x9cnic\xc3\xb6" "de \xe6\x97\xa5\xe6\x9c\xac", kText, "non-Latin key", 0},
        {"Recent File List", "File1", kText, "/home/u/a b, c; d=e.MEM", 0},
        {"Values", "Lines", kText, "line one\nline two\r\nthree", 0},
        {"Values", "Quotes", kText, "\"quoted\" and 'single'", 0},
        {"Values", "Commas", kText, "a,b,c", 0},
        {"Values", "At", kText, "@sign first", 0},
        {"Values", "Unicode", kText, "\xe6\x97\xa5\xf0\x9f\x98\x80 \t\\back", 0},
        {"Values", "ShiftJis", kBytes, "\x83\x65\x83\x58\x83\x67 ch1", 0},
        {"Values", "Nul", kBytes, std::string("\0a\0b\xff", 5), 0},
        {"Values", "Binary", kBytes, std::string("\x01\x02,;=\\\"@ByteArray(", 17), 0},
        {"Values", "Negative", kInt, "", -123456},
        {"Values", "Least", kInt, "", INT_MIN},
    };
    const auto apply = [&](CQtProfileStore& store) {
        for (const Value& v : values) {
            if (v.kind == kInt)
                store.WriteInt(v.section, v.key, v.number);
            else if (v.kind == kText)
                store.WriteString(v.section, v.key, v.bytes.c_str());
            else
                store.WriteBinary(v.section, v.key, v.bytes.data(),
                                  static_cast<UINT>(v.bytes.size()));
        }
        store.Remove("Gone", nullptr);
        store.Remove("Main", "Old");
    };
    const auto applyQt = [&](QSettings& qt) {
        for (const Value& v : values) {
            const QString key = QString::fromUtf8(v.section) + u'/' + QString::fromUtf8(v.key);
            if (v.kind == kInt)
                qt.setValue(key, v.number);
            else if (v.kind == kText)
                qt.setValue(key, QString::fromStdString(v.bytes));
            else
                qt.setValue(key, QByteArray::fromStdString(v.bytes));
        }
        qt.remove("Gone");
        qt.remove("Main/Old");
    };
    const struct {
        const char* name;
        std::string earlier;
    } files[] = {
        {"no file", ""},
        {"written by hand",
         "\xef\xbb\xbf; a comment\r\n[Main]\r\nFrameType = 3 ; note\r\nOld=1\r\n"
         "List=a, b, \"c, d\"\r\n# another comment\r\n\r\n[Gone]\r\nx=1\r\ny=2\r\n"
         "[Save]\r\nCsvSaveFolder=\"/home/u/by hand, too\"\r\n"},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        TempDir dir;
        const std::string path = dir.File("awkward.conf");
        if (!f.earlier.empty())
            WriteSettingsBytes(path, f.earlier);
        {
            CQtProfileStore store(path.c_str());
            apply(store);
            ASSERT_TRUE(store.Sync());
            for (const Value& v : values) {
                SCOPED_TRACE(v.key);
                if (v.kind == kInt) {
                    int n = 0;
                    EXPECT_TRUE(store.ReadInt(v.section, v.key, n));
                    EXPECT_EQ(n, v.number);
                } else if (v.kind == kText) {
                    CString text;
                    EXPECT_TRUE(store.ReadString(v.section, v.key, text));
                    EXPECT_EQ(std::string(text.GetString()), v.bytes);
                } else {
                    std::vector<BYTE> bytes;
                    EXPECT_TRUE(store.ReadBinary(v.section, v.key, bytes));
                    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), v.bytes);
                }
            }
            int x = 0;
            EXPECT_FALSE(store.ReadInt("Gone", "x", x));
            EXPECT_FALSE(store.ReadInt("Main", "Old", x));
        }
        EXPECT_EQ(testfiles::Read(path), RewrittenByQSettings(path, f.earlier, applyQt));
        auto read = ReadByQSettings(path);
        for (const Value& v : values) {
            SCOPED_TRACE(v.key);
            const QVariant& got = read[std::string(v.section) + "/" + v.key];
            if (v.kind == kInt)
                EXPECT_EQ(got.toInt(), v.number);
            else if (v.kind == kText)
                EXPECT_EQ(got.toString().toStdString(), v.bytes);
            else
                EXPECT_EQ(got.toByteArray().toStdString(), v.bytes);
        }
        // The store reads a file it wrote the same as a fresh QSettings does.
        CQtProfileStore again(path.c_str());
        CString folder;
        if (!f.earlier.empty()) {
            EXPECT_TRUE(again.ReadString("Save", "CsvSaveFolder", folder));
            EXPECT_EQ(folder, "/home/u/by hand, too");
        }
    }
}

// Every value set is written, also the one that the file held when the store read it: where
// another writer changed it since, the later write stands, as between two QSettings. A read
// after the write gives the file as merged, the other writer's keys too.
TEST(ProfileStore, EverySetIsWrittenWhateverTheStoreReadBefore) {
    TempDir dir;
    const std::string path = dir.File("later.conf");
    WriteSettingsBytes(path, "[Main]\nK=1\n");
    CQtProfileStore store(path.c_str());
    int value = 0;
    ASSERT_TRUE(store.ReadInt("Main", "K", value));
    ASSERT_EQ(value, 1);
    {
        QSettings other(QString::fromStdString(path), QSettings::IniFormat);
        other.setValue("Main/K", 2);
        other.setValue("Main/Other", 5);
    }
    ASSERT_EQ(ReadByQSettings(path)["Main/K"].toInt(), 2);
    store.WriteInt("Main", "K", 1);
    ASSERT_TRUE(store.Sync());
    auto read = ReadByQSettings(path);
    EXPECT_EQ(read["Main/K"].toInt(), 1);
    EXPECT_EQ(read["Main/Other"].toInt(), 5);
    EXPECT_TRUE(store.ReadInt("Main", "K", value));
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(store.ReadInt("Main", "Other", value));
    EXPECT_EQ(value, 5);
}

// A lock that another program keeps never holds up the event loop: the write of a change
// gives up at once and tries again later, by itself, once the lock is free. The end of the
// run waits the bound and tells when a change of the run is still not written, also where a
// failure was told before; nothing is written after such an end.
TEST(ProfileStore, ALockHeldElsewhereNeverHoldsUpTheLoopAndTheEndTellsWhatWasNotWritten) {
    using namespace std::chrono;
    EventLoopScope loop;
    TempDir dir;
    const std::string path = dir.File("held.conf");
    WriteSettingsBytes(path, "[Main]\nFrameType=2\n");
    const auto frameType = [&] { return ReadByQSettings(path)["Main/FrameType"].toInt(); };
    std::vector<std::string> told;
    auto store = std::make_unique<CQtProfileStore>(path.c_str());
    store->SetFailureHandler([&](const CString& m) { told.emplace_back(m.GetString()); });
    auto held = std::make_unique<QLockFile>(QString::fromStdString(path + ".lock"));
    ASSERT_TRUE(held->tryLock(0));

    // The bound is the full 10 s here: the loop's write must not come near it.
    store->WriteInt("Main", "FrameType", 3);
    const auto start = steady_clock::now();
    loop.Run();
    EXPECT_LT(steady_clock::now() - start, seconds(2));
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(frameType(), 2);

    // Sync waits (a bound of the test's) and tells.
    store->SetLockWait(milliseconds(300));
    EXPECT_FALSE(store->Sync());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find(path + " stays locked by another program"), std::string::npos)
        << told[0];

    // Let go, the change is written without another one.
    held.reset();
    const auto deadline = steady_clock::now() + seconds(60);
    while (frameType() != 3 && steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(frameType(), 3);

    held = std::make_unique<QLockFile>(QString::fromStdString(path + ".lock"));
    ASSERT_TRUE(held->tryLock(0));
    store->WriteInt("Main", "FrameType", 4);
    EXPECT_FALSE(store->SyncAtExit());
    ASSERT_EQ(told.size(), 2u) << "the end tells again";
    EXPECT_NE(told[1].find(path + " stays locked by another program"), std::string::npos)
        << told[1];
    held.reset();
    store->WriteInt("Main", "FrameType", 5);
    loop.Run();
    store.reset();
    EXPECT_EQ(told.size(), 2u);
    EXPECT_EQ(frameType(), 3);

    // An end that wrote all leaves later changes (windows that go after it) to the store's end.
    store = std::make_unique<CQtProfileStore>(path.c_str());
    store->WriteInt("Main", "FrameType", 6);
    EXPECT_TRUE(store->SyncAtExit());
    EXPECT_EQ(frameType(), 6);
    store->WriteInt("Main", "FrameType", 7);
    store.reset();
    EXPECT_EQ(frameType(), 7);
}

// A run killed while it wrote the settings file leaves the write layer's temporary beside it;
// the next write removes it, and nothing else of the folder.
TEST(ProfileStore, AWriteRemovesTheTemporariesThatAKilledRunLeftBehind) {
    TempDir dir;
    const std::string path = dir.File("5849 Lumetra English.conf");
    WriteSettingsBytes(path, "[Main]\nFrameType=2\n");
    WriteSettingsBytes(dir.File("other.conf"), "[Main]\nFrameType=2\n");
    const auto killedWriting = [](const std::string& target) {
        const pid_t child = ::fork();
        if (child == 0) {
            CReplaceFile f(target.c_str(), CFile::modeCreate | CFile::modeWrite);
            f.Write("[Main]\nFrame", 12);
            ::kill(::getpid(), SIGKILL);
            ::_exit(1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
    };
    killedWriting(path);
    killedWriting(path);
    killedWriting(dir.File("other.conf"));
    const auto names = testfiles::Names(dir.path());
    ASSERT_EQ(names.size(), 5u);

    CQtProfileStore store(path.c_str());
    store.WriteInt("Main", "FrameType", 3);
    ASSERT_TRUE(store.Sync());
    std::set<std::string> left;
    for (const std::string& name : names)
        if (name.find("5849 Lumetra English.conf.") == std::string::npos)
            left.insert(name);
    EXPECT_EQ(testfiles::Names(dir.path()), left);
    EXPECT_EQ(left.size(), 3u);
    EXPECT_EQ(ReadByQSettings(path)["Main/FrameType"].toInt(), 3);
}

// A holder that keeps its lock fresh, as QLockFile and a `touch` do, holds the end of the run
// no longer than the bound, and the end tells.
TEST(ProfileStore, ALockKeptFreshHoldsTheEndNoLongerThanTheBound) {
    using namespace std::chrono;
    TempDir dir;
    const std::string path = dir.File("fresh.conf");
    WriteSettingsBytes(path, "[Main]\nFrameType=2\n");
    const std::string lockPath = path + ".lock";
    QLockFile held(QString::fromStdString(lockPath));
    ASSERT_TRUE(held.tryLock(0));
    std::atomic<bool> stop{false};
    std::thread toucher([&] {
        while (!stop) {
            ::utimensat(AT_FDCWD, lockPath.c_str(), nullptr, 0);
            std::this_thread::sleep_for(milliseconds(10));
        }
    });
    std::vector<std::string> told;
    CQtProfileStore store(path.c_str());
    store.SetFailureHandler([&](const CString& m) { told.emplace_back(m.GetString()); });
    store.SetLockWait(milliseconds(1000));
    store.WriteInt("Main", "FrameType", 3);
    const auto start = steady_clock::now();
    auto end = std::async(std::launch::async, [&] { return store.SyncAtExit(); });
    // Far past the bound, also on a loaded machine: the end must be over by then.
    const bool ended = end.wait_for(seconds(30)) == std::future_status::ready;
    const auto took = steady_clock::now() - start;
    stop = true;
    toucher.join();
    EXPECT_TRUE(ended) << "the end still waits for the lock";
    EXPECT_FALSE(end.get());
    EXPECT_GE(took, milliseconds(1000));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find(path + " stays locked by another program"), std::string::npos)
        << told[0];
    EXPECT_EQ(ReadByQSettings(path)["Main/FrameType"].toInt(), 2);
}

// A lock file that holds nothing, left by a run killed between making it and writing who it
// is: once it is a few seconds old it no longer holds writes up (QLockFile alone would wait
// 30 s); one just made is a lock like any other.
TEST(ProfileStore, AnEmptyLockFileLeftBehindHoldsNoWriteUp) {
    using namespace std::chrono;
    for (const int age : {60, 0}) {
        SCOPED_TRACE("an empty lock file " + std::to_string(age) + " s old");
        TempDir dir;
        const std::string path = dir.File("empty-lock.conf");
        WriteSettingsBytes(path, "[Main]\nFrameType=2\n");
        const std::string lockPath = path + ".lock";
        WriteSettingsBytes(lockPath, "");
        const timespec then[2] = {{::time(nullptr) - age, 0}, {::time(nullptr) - age, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, lockPath.c_str(), then, 0), 0);
        std::vector<std::string> told;
        CQtProfileStore store(path.c_str());
        store.SetFailureHandler([&](const CString& m) { told.emplace_back(m.GetString()); });
        store.SetLockWait(milliseconds(300));
        store.WriteInt("Main", "FrameType", 3);
        EXPECT_EQ(store.Sync(), age > 0);
        EXPECT_EQ(ReadByQSettings(path)["Main/FrameType"].toInt(), age > 0 ? 3 : 2);
        EXPECT_EQ(told.size(), age > 0 ? 0u : 1u);
        EXPECT_EQ(std::filesystem::exists(lockPath), age == 0);
    }
}

} // namespace
