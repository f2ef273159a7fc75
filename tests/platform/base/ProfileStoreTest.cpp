#include <gtest/gtest.h>

#include <sys/stat.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <QByteArray>
#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QVariant>

#include "FolderContents.h"
#include "ScopedMount.h"
#include "TempDir.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Profile.h"
#include "platform/base/QtProfileStore.h"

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
    }
    EXPECT_EQ(testfiles::Read(own), "[Main]\nShared=user\nZoom=3\n");
    EXPECT_EQ(testfiles::Read(organisation), organisationText);
}

} // namespace
