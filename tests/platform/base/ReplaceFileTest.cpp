// An output takes its name only when it is whole: what a CReplaceFile writes lands in a
// hidden temporary beside the target, which replaces the target at Close; a write that fails,
// is dropped or never closed leaves the earlier file byte for byte and no temporary.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "OtherUser.h"
#include "TempDir.h"
#include "WriteLimit.h"
#include "platform/base/ReplaceFile.h"

namespace {

const std::string kEarlier = "the earlier output, byte for byte";

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<std::string> Names(const std::string& dir) {
    std::set<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        out.insert(e.path().filename().string());
    return out;
}

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

class Umask {
public:
    explicit Umask(mode_t mask) : m_old(::umask(mask)) {}
    ~Umask() { ::umask(m_old); }

private:
    mode_t m_old;
};

} // namespace

// A finished write replaces the file and keeps its permissions; a new file gets those of a
// plain create under the umask.
TEST(ReplaceFile, ACompletedWriteTakesTheNameWithTheModeOfWhatItReplaces) {
    struct Case {
        const char* name;
        bool earlier;
        mode_t earlierMode;
        mode_t expected; // under umask 027
    } cases[] = {
        {"new", false, 0, 0640},
        {"private", true, 0600, 0600},
        {"shared", true, 0664, 0664},
    };
    Umask mask(027);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.File("out.csv");
        if (c.earlier) {
            WriteBytes(path, kEarlier);
            ASSERT_EQ(::chmod(path.c_str(), c.earlierMode), 0);
        }
        CReplaceFile f;
        ASSERT_TRUE(f.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
        f.Write("new,rows\r\n", 10);
        EXPECT_EQ(Read(path), c.earlier ? kEarlier : "") << "the target is untouched until Close";
        f.Close();
        EXPECT_EQ(Read(path), "new,rows\r\n");
        EXPECT_EQ(ModeOf(path), c.expected);
        EXPECT_EQ(Names(dir.path()), std::set<std::string>{"out.csv"});
        EXPECT_TRUE(f.GetWritePath().IsEmpty());
    }
}

// While the file is written its bytes are in a hidden temporary of the same folder, which
// a listing can tell from an output.
TEST(ReplaceFile, TheTemporaryIsHiddenBesideTheTarget) {
    TempDir dir;
    const std::string path = dir.File("DEMO.csv");
    CReplaceFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    f.Write("x", 1);
    const std::string temp = f.GetWritePath().GetString();
    const std::string name = temp.substr(temp.rfind('/') + 1);
    EXPECT_EQ(temp.substr(0, temp.rfind('/')), dir.path());
    EXPECT_EQ(name.rfind(".DEMO.csv.", 0), 0u) << name;
    EXPECT_EQ(name.size(), std::string(".DEMO.csv.XXXXXX.part").size()) << name;
    EXPECT_TRUE(IsReplaceTemporaryName(name.c_str()));
    EXPECT_EQ(Names(dir.path()), std::set<std::string>{name});
    EXPECT_EQ(f.GetFilePath(), CString(path.c_str())) << "messages name the target";
    f.Close();
    EXPECT_EQ(Names(dir.path()), std::set<std::string>{"DEMO.csv"});
}

// However the write ends short of Close, the earlier file stays byte for byte and no
// temporary is left; with no earlier file there is no file at all.
TEST(ReplaceFile, AWriteThatDoesNotFinishLeavesTheEarlierFile) {
    using End = std::function<void(CReplaceFile&)>;
    const struct Case {
        const char* name;
        End end;
    } cases[] = {
        {"a full disk in the middle",
         [](CReplaceFile& f) {
             WriteLimit limit(5000);
             const std::string row(1000, 'r');
             for (int i = 0; i < 10; ++i)
                 f.Write(row.data(), static_cast<UINT>(row.size()));
         }},
        {"dropped", [](CReplaceFile& f) {
             f.Write("half a ro", 9);
             f.Abort();
         }},
        {"never closed", [](CReplaceFile& f) { f.Write("half a ro", 9); }},
    };
    for (const Case& c : cases) {
        for (bool earlier : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (earlier ? ", over a file" : ", a new file"));
            TempDir dir;
            const std::string path = dir.File("out.dat");
            if (earlier)
                WriteBytes(path, kEarlier);
            bool threw = false;
            {
                CReplaceFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
                try {
                    c.end(f);
                } catch (const CFileException& e) {
                    threw = true;
                    EXPECT_EQ(e.m_cause, CFileException::diskFull);
                    EXPECT_EQ(e.m_strFileName, CString(path.c_str()));
                }
            }
            EXPECT_EQ(threw, std::string(c.name) == "a full disk in the middle");
            if (earlier) {
                EXPECT_EQ(Read(path), kEarlier);
                EXPECT_EQ(Names(dir.path()), std::set<std::string>{"out.dat"});
            } else {
                EXPECT_TRUE(Names(dir.path()).empty());
            }
        }
    }
}

TEST(ReplaceFile, WholeContentsAndAFullDisk) {
    TempDir dir;
    const std::string path = dir.File("page.emf");
    WriteBytes(path, kEarlier);
    const std::string bytes(3000, 'e');
    {
        WriteLimit limit(2999);
        int err = 0;
        EXPECT_FALSE(ReplaceFileContents(path.c_str(), bytes.data(), bytes.size(), &err));
        EXPECT_EQ(err, ENOSPC);
    }
    EXPECT_EQ(Read(path), kEarlier);
    EXPECT_EQ(Names(dir.path()), std::set<std::string>{"page.emf"});
    EXPECT_TRUE(ReplaceFileContents(path.c_str(), bytes.data(), bytes.size()));
    EXPECT_EQ(Read(path), bytes);
}

// The file a link names is replaced and the link stays a link.
TEST(ReplaceFile, ALinkKeepsPointingAtTheReplacedFile) {
    TempDir dir;
    std::filesystem::create_directories(dir.File("real"));
    const std::string real = dir.File("real/out.txt");
    WriteBytes(real, kEarlier);
    const std::string link = dir.File("link.txt");
    std::filesystem::create_symlink(real, link);
    ASSERT_TRUE(ReplaceFileContents(link.c_str(), "new", 3));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(Read(real), "new");
    EXPECT_EQ(Names(dir.File("real")), std::set<std::string>{"out.txt"});
}

// What cannot be replaced is refused as a plain open refuses it, and the file stays.
TEST(ReplaceFile, RefusalsLeaveTheTargetAlone) {
    TempDir dir;
    CReplaceFile f;
    CFileException e;
    EXPECT_FALSE(f.Open(dir.File("no/such/folder/x").c_str(), CFile::modeCreate | CFile::modeWrite, &e));
    EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    EXPECT_FALSE(f.Open(dir.path().c_str(), CFile::modeCreate | CFile::modeWrite, &e));
    EXPECT_EQ(e.m_cause, CFileException::accessDenied);

    OtherUserFolder shared;
    if (shared.Path().empty())
        GTEST_SKIP() << "no folder that another user reaches";
    ASSERT_EQ(::chmod(shared.Path().c_str(), 0777), 0);
    const std::string locked = shared.File("locked.csv");
    WriteBytes(locked, kEarlier);
    ASSERT_EQ(::chmod(locked.c_str(), 0444), 0);
    {
        ScopedOtherUser other;
        EXPECT_FALSE(f.Open(locked.c_str(), CFile::modeCreate | CFile::modeWrite, &e))
            << "a read-only file is not replaced behind its back";
    }
    EXPECT_EQ(e.m_cause, CFileException::accessDenied);
    EXPECT_EQ(Read(locked), kEarlier);
    EXPECT_EQ(Names(shared.Path()), std::set<std::string>{"locked.csv"});
}

// A replace would make a new file of the user's, of the group a new file gets, with one name.
// A file the user may write that a replace cannot be made for, or would not keep as it was,
// is written in place as a plain open writes it. Cases that need another user run as
// "nobody" where the tests run as root.
struct InPlaceCase {
    const char* name;
    bool asOtherUser;  // written as "nobody" where root
    mode_t folderMode; // of a folder "nobody" reaches; 0: a private folder
    uid_t owner;       // of the file; -1: whoever writes it
    gid_t group;       // -1: the group of whoever writes it
    bool secondName;
};

void ExpectWrittenInPlace(const InPlaceCase& c) {
    SCOPED_TRACE(c.name);
    constexpr uid_t kNobody = 65534;
    TempDir privateDir;
    OtherUserFolder shared;
    const bool sharedFolder = c.folderMode != 0;
    ASSERT_FALSE(sharedFolder && shared.Path().empty()) << "no folder that another user reaches";
    const std::string folder = sharedFolder ? shared.Path() : privateDir.path();
    const std::string path = folder + "/out.csv";
    WriteBytes(path, kEarlier);
    // The writer: nobody (with root's group) where root, else this user.
    const uid_t writer = c.asOtherUser && ::geteuid() == 0 ? kNobody : ::geteuid();
    ASSERT_EQ(::lchown(path.c_str(), c.owner == uid_t(-1) ? writer : c.owner, c.group), 0);
    ASSERT_EQ(::chmod(path.c_str(), c.owner != uid_t(-1) || c.asOtherUser ? 0666 : 0664), 0);
    if (c.secondName) {
        ASSERT_EQ(::link(path.c_str(), (folder + "/second-name.csv").c_str()), 0);
    }
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    if (sharedFolder) {
        ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
    }
    const std::set<std::string> names = Names(folder);
    {
        std::unique_ptr<ScopedOtherUser> other;
        if (c.asOtherUser)
            other = std::make_unique<ScopedOtherUser>();
        CReplaceFile f;
        CFileException e;
        ASSERT_TRUE(f.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite, &e)) << "errno " << e.m_lOsError;
        f.Write("new,rows\r\n", 10);
        EXPECT_NO_THROW(f.Close());
    }
    if (sharedFolder) {
        ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    }
    EXPECT_EQ(Read(path), "new,rows\r\n");
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the file itself is written";
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_nlink, before.st_nlink);
    if (c.secondName) {
        EXPECT_EQ(Read(folder + "/second-name.csv"), "new,rows\r\n");
    }
    EXPECT_EQ(Names(folder), names) << "no temporary is left";
}

TEST(ReplaceFile, AFileAReplaceCannotBeMadeForOrWouldChangeIsWrittenInPlace) {
    const InPlaceCase cases[] = {
        {"a folder without the right to create files", true, 0555, uid_t(-1), gid_t(-1), false},
        {"a file with a second name", false, 0, uid_t(-1), gid_t(-1), true},
    };
    for (const InPlaceCase& c : cases)
        ExpectWrittenInPlace(c);
}

// Another user's file that this user may write: a new file would have another owner or
// group, and in a sticky folder the rename over it is refused.
TEST(ReplaceFile, AnotherUsersFileIsWrittenInPlace) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root makes a file of another owner";
    const InPlaceCase cases[] = {
        {"a file of another owner", false, 0, 65534, gid_t(-1), false},
        {"a file of another group", false, 0, uid_t(-1), 65534, false},
        {"another owner's file in a sticky folder", true, 01777, 0, gid_t(-1), false},
    };
    for (const InPlaceCase& c : cases)
        ExpectWrittenInPlace(c);
}

// Where nothing of the file would change, the replace stays: a file of the user's own in a
// sticky folder of another owner is replaced whole, so a write broken off leaves it as it was.
TEST(ReplaceFile, TheUsersOwnFileInASharedStickyFolderIsStillReplaced) {
    OtherUserFolder shared;
    if (shared.Path().empty())
        GTEST_SKIP() << "no folder that another user reaches";
    ASSERT_EQ(::chmod(shared.Path().c_str(), 01777), 0);
    const std::string path = shared.File("out.csv");
    {
        ScopedOtherUser other;
        WriteBytes(path, kEarlier);
        CReplaceFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        EXPECT_NE(f.GetWritePath(), CString(path.c_str()));
        f.Write("half a ro", 9);
        f.Abort();
        EXPECT_EQ(Read(path), kEarlier);
        CReplaceFile g(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        g.Write("new", 3);
        g.Close();
        EXPECT_EQ(Read(path), "new");
    }
    EXPECT_EQ(Names(shared.Path()), std::set<std::string>{"out.csv"});
}

// Two outputs that belong together take their names together: when the second cannot take
// its name, the first is put back as it was (or removed when it is new), so the two never
// stand mismatched.
TEST(ReplaceFile, APairTakesItsNamesTogether) {
    struct RefusedRename {
        explicit RefusedRename(const std::string& path) { CReplaceFile::RefuseRenameTo(path.c_str()); }
        ~RefusedRename() { CReplaceFile::RefuseRenameTo(CString()); }
    };
    for (const char* refused : {"", "b.cfg", "a.dat"}) {
        for (bool earlier : {true, false}) {
            SCOPED_TRACE(std::string("refused: ") + refused + (earlier ? ", over earlier files" : ", new files"));
            TempDir dir;
            const std::string a = dir.File("a.dat"), b = dir.File("b.cfg");
            if (earlier) {
                WriteBytes(a, "earlier data");
                WriteBytes(b, "earlier configuration");
            }
            const std::set<std::string> names = Names(dir.path());
            CReplaceFile first(a.c_str(), CFile::modeCreate | CFile::modeWrite);
            CReplaceFile second(b.c_str(), CFile::modeCreate | CFile::modeWrite);
            first.Write("new data", 8);
            second.Write("new configuration", 17);
            bool threw = false;
            {
                RefusedRename refuse(*refused ? dir.File(refused) : std::string());
                try {
                    CReplaceFile::CloseTogether(first, second);
                } catch (const CFileException& e) {
                    threw = true;
                    EXPECT_EQ(e.m_cause, CFileException::accessDenied);
                    EXPECT_EQ(e.m_strFileName, CString(dir.File(refused).c_str()));
                }
            }
            EXPECT_EQ(threw, *refused != '\0');
            if (!threw) {
                EXPECT_EQ(Read(a), "new data");
                EXPECT_EQ(Read(b), "new configuration");
                EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"a.dat", "b.cfg"}));
                continue;
            }
            EXPECT_EQ(Names(dir.path()), names) << "both as they were, no temporary left";
            if (earlier) {
                EXPECT_EQ(Read(a), "earlier data");
                EXPECT_EQ(Read(b), "earlier configuration");
                struct stat st {};
                ASSERT_EQ(::stat(a.c_str(), &st), 0);
                EXPECT_EQ(st.st_nlink, 1u) << "the earlier file's second name is gone";
            }
        }
    }
}

// A device has no entry to replace: it takes the bytes directly.
TEST(ReplaceFile, ADeviceIsWrittenDirectly) {
    CReplaceFile f;
    ASSERT_TRUE(f.Open("/dev/null", CFile::modeCreate | CFile::modeWrite));
    EXPECT_EQ(f.GetWritePath(), CString("/dev/null"));
    f.Write("gone", 4);
    f.Close();
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

// A name at the file system's limit still gets its temporary beside it.
TEST(ReplaceFile, ALongNameFitsItsTemporary) {
    TempDir dir;
    const std::string path = dir.File((std::string(251, 'n') + ".csv").c_str());
    WriteBytes(path, kEarlier);
    ASSERT_EQ(Read(path), kEarlier);
    CReplaceFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    const std::string temp = f.GetWritePath().GetString();
    EXPECT_TRUE(IsReplaceTemporaryName(temp.substr(temp.rfind('/') + 1).c_str()));
    f.Write("new", 3);
    f.Close();
    EXPECT_EQ(Read(path), "new");
    EXPECT_EQ(Names(dir.path()).size(), 1u);
}

TEST(ReplaceFile, TemporaryNames) {
    const struct {
        const char* name;
        bool temporary;
    } cases[] = {
        {".DEMO.csv.a1B2c3.part", true}, {".x.AAAAAA.part", true},   {"DEMO.csv.a1B2c3.part", false},
        {".DEMO.csv.part", false},         {".DEMO.csv.a1B2c3", false}, {".a1B2c.part", false},
        {"DEMO.csv", false},               {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsReplaceTemporaryName(c.name), c.temporary) << c.name;
}
