// An output takes its name only when it is whole: what a CReplaceFile writes lands in a
// hidden temporary beside the target, which replaces the target at Close; a write that fails,
// is dropped or never closed leaves the earlier file byte for byte and no temporary.
#include <fcntl.h>
#include <sys/stat.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <iostream>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "FolderContents.h"
#include "OtherUser.h"
#include "ScopedMount.h"
#include "TempDir.h"
#include "WriteLimit.h"
#include "platform/base/ReplaceFile.h"
#include "platform/base/ReplacePathWalk.h"

namespace {

const std::string kEarlier = "the earlier output, byte for byte";

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

using testfiles::Names;
using testfiles::Read;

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
    EXPECT_EQ(e.m_cause, CFileException::folderNotFound);
    EXPECT_EQ(e.m_strFileName, CString(dir.File("no").c_str())) << "the first folder that is missing";
    EXPECT_EQ(e.GetErrorMessage(), CString(("The folder " + dir.File("no") + " does not exist.").c_str()));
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
    EXPECT_EQ(e.m_cause, CFileException::readOnly);
    EXPECT_NE(e.GetErrorMessage().Find("read-only"), -1) << e.GetErrorMessage().GetString();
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
        EXPECT_TRUE(f.IsInPlace());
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

// A name at the file system's limit still gets its temporary beside it.
TEST(ReplaceFile, ALongNameFitsItsTemporary) {
    TempDir dir;
    const std::string path = dir.File((std::string(251, 'n') + ".csv").c_str());
    WriteBytes(path, kEarlier);
    ASSERT_EQ(Read(path), kEarlier);
    CReplaceFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    const std::string temp = f.GetWritePath().GetString();
    const std::string tempName = temp.substr(temp.rfind('/') + 1);
    EXPECT_TRUE(IsReplaceTemporaryName(tempName.c_str()));
    EXPECT_TRUE(IsReplaceTemporaryOf(tempName.c_str(), path.substr(path.rfind('/') + 1).c_str()));
    EXPECT_FALSE(IsReplaceTemporaryOf(tempName.c_str(), (std::string(250, 'm') + ".csv").c_str()));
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
    // Whose temporary it is: the whole name between the dot and the letters.
    const struct {
        const char* name;
        const char* target;
        bool its;
    } owners[] = {{".DEMO.csv.a1B2c3.part", "DEMO.csv", true},
                  {".DEMO.csv.a1B2c3.part", "DEMO.cs", false},
                  {".DEMO.csv.a1B2c3.part", "EMO.csv", false},
                  {".DEMO.csv.a1B2c3.part", "DEMO.csvx", false},
                  {".DEMO.csv.part", "DEMO", false}};
    for (const auto& o : owners)
        EXPECT_EQ(IsReplaceTemporaryOf(o.name, o.target), o.its) << o.name << " of " << o.target;
}

// ---------------------------------------------------------------------------------------------
// Where the file system itself says no: a full one, access lists, shared sticky folders,
// mounts, the end of the run.

namespace {

constexpr uid_t kNobody = 65534;

struct RenameRefusals {
    RenameRefusals() = default;
    ~RenameRefusals() { CReplaceFile::RefuseRenameTo(CString()); }
    void Refuse(const std::string& path, int fromAttempt = 1) { CReplaceFile::RefuseRenameTo(path.c_str(), fromAttempt); }
};

struct NoHardLinks {
    explicit NoHardLinks(bool on) { CReplaceFile::RefuseHardLinks(on); }
    ~NoHardLinks() { CReplaceFile::RefuseHardLinks(false); }
};

bool IsHidden(const std::string& name) { return !name.empty() && name[0] == '.'; }

std::set<std::string> HiddenNames(const std::string& dir) {
    std::set<std::string> out;
    for (const std::string& name : Names(dir))
        if (IsHidden(name))
            out.insert(name);
    return out;
}

struct stat StatOf(const std::string& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st;
}

// An extended attribute's bytes; nullopt where the file has none of that name.
std::optional<std::string> Attribute(const std::string& path, const char* name) {
    const ssize_t size = ::lgetxattr(path.c_str(), name, nullptr, 0);
    if (size < 0)
        return std::nullopt;
    std::string value(static_cast<std::size_t>(size), '\0');
    const ssize_t got = ::lgetxattr(path.c_str(), name, value.data(), value.size());
    if (got < 0)
        return std::nullopt;
    value.resize(static_cast<std::size_t>(got));
    return value;
}

bool SetAttribute(const std::string& path, const char* name, const std::string& value) {
    return ::lsetxattr(path.c_str(), name, value.data(), value.size(), 0) == 0;
}

// An access list in the kernel's own extended-attribute layout (version 2, then per entry
// its tag, permissions and id, little-endian), built here so that the tests need neither the
// acl tools nor the code under test.
constexpr const char* kAccessAcl = "system.posix_acl_access";
constexpr const char* kDefaultAcl = "system.posix_acl_default";
enum AclTag : std::uint16_t { kUserObj = 0x01, kUser = 0x02, kGroupObj = 0x04, kMask = 0x10, kOther = 0x20 };
constexpr std::uint32_t kNoId = 0xFFFFFFFFu;
struct AclEntry {
    std::uint16_t tag;
    std::uint16_t perm; // 4 read, 2 write, 1 execute
    std::uint32_t id;
};

std::string AclBytes(std::initializer_list<AclEntry> entries) {
    std::string out;
    const auto put = [&](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    put(2, 4);
    for (const AclEntry& e : entries) {
        put(e.tag, 2);
        put(e.perm, 2);
        put(e.id, 4);
    }
    return out;
}

// user::rw- user:nobody:rw- group::r-- mask::rw- other::r--: the file's mode reads 0664.
const std::string kSharedWithNobody = AclBytes(
    {{kUserObj, 6, kNoId}, {kUser, 6, kNobody}, {kGroupObj, 4, kNoId}, {kMask, 6, kNoId}, {kOther, 4, kNoId}});
// What a folder passes on: user::rwx user:nobody:rw- group::r-x mask::rwx other::r-x.
const std::string kFolderDefault = AclBytes(
    {{kUserObj, 7, kNoId}, {kUser, 6, kNobody}, {kGroupObj, 5, kNoId}, {kMask, 7, kNoId}, {kOther, 5, kNoId}});

// Empty when the folder's file system keeps user attributes and access lists; else why not.
std::string AttributesUnsupported(const std::string& folder) {
    const std::string probe = folder + "/probe";
    WriteBytes(probe, "p");
    std::string why;
    if (!SetAttribute(probe, "user.probe", "1"))
        why = "user extended attributes are not supported here";
    else if (!SetAttribute(probe, kAccessAcl, kSharedWithNobody))
        why = "access lists are not supported here";
    ::unlink(probe.c_str());
    return why;
}

// Writes "new" through a CReplaceFile and closes it.
void ReplaceWithNew(const std::string& path) {
    CReplaceFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    f.Write("new", 3);
    f.Close();
}

} // namespace

// Where the disk has no room for the temporary (no free inode) the write is refused and
// told, and the earlier file stays; where the disk fills while writing, likewise; and a file
// written in place beside one that fails is not cut, as none of its new bytes exist.
TEST(ReplaceFile, AFileSystemThatFillsTellsTheFailureAndKeepsTheEarlierFile) {
    enum Fill { kInodes, kBlocks };
    const struct Case {
        const char* name;
        Fill fill;
        bool besideInPlace; // a pair whose first is written in place (a second name)
    } cases[] = {
        {"no free inode", kInodes, false},
        {"no free block", kBlocks, false},
        {"no free inode, the pair's first written in place", kInodes, true},
        {"no free block, the pair's first written in place", kBlocks, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmallFileSystem fs(256 * 1024, 16);
        if (fs.Path().empty())
            GTEST_SKIP() << fs.Why();
        const std::string out = fs.File("out.csv"), cfg = fs.File("out.cfg");
        WriteBytes(out, kEarlier);
        if (c.besideInPlace) {
            WriteBytes(cfg, "earlier configuration");
            ASSERT_EQ(::link(cfg.c_str(), fs.File("second-name.cfg").c_str()), 0);
        }
        ASSERT_TRUE(c.fill == kInodes ? fs.FillInodes() : fs.FillBlocks());
        const std::set<std::string> names = Names(fs.Path());

        CReplaceFile first;
        if (c.besideInPlace) {
            ASSERT_TRUE(first.Open(cfg.c_str(), CFile::modeCreate | CFile::modeWrite));
            EXPECT_TRUE(first.IsInPlace());
        }
        CReplaceFile f;
        CFileException e;
        bool told = false;
        if (!f.Open(out.c_str(), CFile::modeCreate | CFile::modeWrite, &e)) {
            told = true;
        } else {
            EXPECT_FALSE(f.IsInPlace()) << "a file of the user's own is replaced";
            try {
                const std::string rows(64 * 1024, 'r');
                for (int i = 0; i < 8; ++i)
                    f.Write(rows.data(), static_cast<UINT>(rows.size()));
                f.Close();
            } catch (const CFileException& thrown) {
                told = true;
                e = thrown;
            }
            f.Abort();
        }
        EXPECT_TRUE(told);
        EXPECT_EQ(e.m_cause, CFileException::diskFull);
        EXPECT_EQ(e.m_lOsError, ENOSPC);
        EXPECT_EQ(e.m_strFileName, CString(out.c_str()));
        first.Abort();
        EXPECT_FALSE(first.IsTargetCut());
        EXPECT_EQ(Read(out), kEarlier);
        if (c.besideInPlace) {
            EXPECT_EQ(Read(cfg), "earlier configuration");
        }
        EXPECT_EQ(Names(fs.Path()), names) << "no temporary is left";
    }
}

// A file written in place loses its earlier bytes only when its new bytes start: one
// dropped before any write stays byte for byte.
TEST(ReplaceFile, AFileWrittenInPlaceIsCutOnlyWhenItsNewBytesStart) {
    const struct Case {
        const char* name;
        std::function<void(CReplaceFile&)> end;
        std::string expected;
        bool cut;
    } cases[] = {
        {"dropped before any write", [](CReplaceFile& f) { f.Abort(); }, kEarlier, false},
        {"never closed", [](CReplaceFile&) {}, kEarlier, false},
        {"asked its length", [](CReplaceFile& f) {
             EXPECT_EQ(f.GetLength(), 0u) << "the new file has no bytes yet";
             f.Abort();
         }, kEarlier, false},
        {"closed with nothing written", [](CReplaceFile& f) { f.Close(); }, "", false},
        {"closed whole", [](CReplaceFile& f) {
             f.Write("new", 3);
             f.Close();
         }, "new", false},
        {"broken off after a write", [](CReplaceFile& f) {
             f.Write("new", 3);
             f.Abort();
         }, "new", true},
        {"a full disk at the first write", [](CReplaceFile& f) {
             WriteLimit limit(2);
             EXPECT_THROW(f.Write("new", 3), CFileException);
         }, "ne", true},
        {"held, and a full disk found at its close", [](CReplaceFile& f) {
             f.HoldUntilClose();
             f.Write("new", 3);
             EXPECT_EQ(Read(f.GetFilePath().GetString()), kEarlier) << "held: nothing is cut yet";
             WriteLimit limit(2);
             EXPECT_THROW(f.Close(), CFileException);
             EXPECT_FALSE(f.IsOpen());
         }, "ne", true},
        {"held, then dropped", [](CReplaceFile& f) {
             f.HoldUntilClose();
             f.Write("new", 3);
             f.Abort();
         }, kEarlier, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.File("out.cfg");
        WriteBytes(path, kEarlier);
        ASSERT_EQ(::link(path.c_str(), dir.File("second-name.cfg").c_str()), 0);
        bool cut = false;
        {
            CReplaceFile f;
            ASSERT_TRUE(f.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
            ASSERT_TRUE(f.IsInPlace());
            EXPECT_FALSE(f.IsTargetCut());
            EXPECT_EQ(Read(path), kEarlier) << "nothing is cut at Open";
            c.end(f);
            cut = f.IsTargetCut();
        }
        EXPECT_EQ(Read(path), c.expected);
        EXPECT_EQ(cut, c.cut);
        EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"out.cfg", "second-name.cfg"}));
    }
}

// The pair in a folder without create rights: its first file is the user's own and is
// written in place, its second cannot be created. Dropping the pair then leaves the first
// as it was.
TEST(ReplaceFile, APairWhoseSecondCannotBeOpenedLeavesTheFirstAsItWas) {
    OtherUserFolder shared;
    if (shared.Path().empty())
        GTEST_SKIP() << "no folder that another user reaches";
    const std::string cfg = shared.File("x.cfg"), dat = shared.File("x.dat");
    WriteBytes(cfg, "earlier configuration");
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(cfg.c_str(), kNobody, kNobody), 0);
    }
    ASSERT_EQ(::chmod(shared.Path().c_str(), 0555), 0);
    CFileException e;
    bool firstInPlace = false, secondOpened = true;
    {
        ScopedOtherUser other;
        CReplaceFile first, second;
        ASSERT_TRUE(first.Open(cfg.c_str(), CFile::modeCreate | CFile::modeWrite));
        firstInPlace = first.IsInPlace();
        secondOpened = second.Open(dat.c_str(), CFile::modeCreate | CFile::modeWrite, &e);
        first.Abort();
    }
    ASSERT_EQ(::chmod(shared.Path().c_str(), 0755), 0);
    EXPECT_TRUE(firstInPlace);
    EXPECT_FALSE(secondOpened);
    EXPECT_EQ(e.m_cause, CFileException::accessDenied);
    EXPECT_EQ(Read(cfg), "earlier configuration");
    EXPECT_EQ(Names(shared.Path()), std::set<std::string>{"x.cfg"});
}

// The pair's put-back: the earlier first file keeps a hidden second name (or, where the file
// system has no hard links, moves to it) until both took their names. Where it cannot be put
// back, that name stays and the failure says where; it is never removed while it holds the
// only copy of the earlier file.
TEST(ReplaceFile, APutBackThatFailsKeepsTheEarlierFirstFile) {
    const struct Case {
        const char* name;
        bool hardLinks;
        int firstRefusedFrom; // 1: the first never takes its name; 2: only its put-back is refused
        const char* firstAfter; // what a.dat holds after; nullptr: no such file
        bool keptAside;         // the earlier first stays under a hidden name, told
    } cases[] = {
        {"the put-back refused", true, 2, "new data", true},
        {"the put-back refused, no hard links", false, 2, "new data", true},
        {"the first never took its name", true, 1, "earlier data", false},
        {"the first never took its name, no hard links", false, 1, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string a = dir.File("a.dat"), b = dir.File("b.cfg");
        WriteBytes(a, "earlier data");
        WriteBytes(b, "earlier configuration");
        NoHardLinks noLinks(!c.hardLinks);
        CReplaceFile first(a.c_str(), CFile::modeCreate | CFile::modeWrite);
        CReplaceFile second(b.c_str(), CFile::modeCreate | CFile::modeWrite);
        first.Write("new data", 8);
        second.Write("new configuration", 17);
        CFileException e;
        bool threw = false;
        {
            RenameRefusals refusals;
            refusals.Refuse(b);
            refusals.Refuse(a, c.firstRefusedFrom);
            try {
                CReplaceFile::CloseTogether(first, second);
            } catch (const CFileException& thrown) {
                threw = true;
                e = thrown;
            }
        }
        ASSERT_TRUE(threw);
        EXPECT_EQ(Read(b), "earlier configuration");
        if (c.firstAfter) {
            EXPECT_EQ(Read(a), c.firstAfter);
        } else {
            EXPECT_FALSE(std::filesystem::exists(a));
        }
        const std::set<std::string> hidden = HiddenNames(dir.path());
        if (!c.keptAside) {
            EXPECT_TRUE(hidden.empty());
            EXPECT_TRUE(e.m_strKeptName.IsEmpty());
            EXPECT_EQ(StatOf(a).st_nlink, 1u);
            continue;
        }
        ASSERT_EQ(hidden.size(), 1u) << "the earlier first file is kept";
        const std::string kept = dir.File(hidden.begin()->c_str());
        EXPECT_EQ(Read(kept), "earlier data");
        EXPECT_EQ(e.m_strKeptName, CString(kept.c_str()));
        const std::string message = e.GetErrorMessage().GetString();
        EXPECT_NE(message.find(kept), std::string::npos) << message;
        EXPECT_NE(message.find(a), std::string::npos) << message;
    }
}

// A replace carries the file's extended attributes and access list, and a temporary that
// inherited a folder's default list loses what the file did not have: the new file is the
// earlier one but for its bytes.
TEST(ReplaceFile, AReplaceKeepsTheAttributesAndAccessListOfWhatItReplaces) {
    const struct Case {
        const char* name;
        bool folderDefault; // the folder passes an access list on to new files
        bool acl;           // the file has an entry for another user
        bool attribute;     // the file has a user attribute
    } cases[] = {
        {"a user attribute", false, false, true},
        {"another user's access entry", false, true, false},
        {"both, in a folder with a default access list", true, true, true},
        {"neither, in a folder with a default access list", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OtherUserFolder folder;
        if (folder.Path().empty())
            GTEST_SKIP() << "no folder that another user reaches";
        if (const std::string why = AttributesUnsupported(folder.Path()); !why.empty())
            GTEST_SKIP() << why;
        if (c.folderDefault) {
            ASSERT_TRUE(SetAttribute(folder.Path(), kDefaultAcl, kFolderDefault));
        }
        const std::string path = folder.File("out.csv");
        WriteBytes(path, kEarlier);
        ::lremovexattr(path.c_str(), kAccessAcl); // one inherited from the folder
        ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
        if (c.acl) {
            ASSERT_TRUE(SetAttribute(path, kAccessAcl, kSharedWithNobody));
        }
        if (c.attribute) {
            ASSERT_TRUE(SetAttribute(path, "user.origin", "instrument 7"));
        }
        const struct stat before = StatOf(path);
        const std::optional<std::string> aclBefore = Attribute(path, kAccessAcl);
        const std::optional<std::string> attributeBefore = Attribute(path, "user.origin");
        ASSERT_EQ(aclBefore.has_value(), c.acl);

        ReplaceWithNew(path);

        EXPECT_EQ(Read(path), "new");
        const struct stat after = StatOf(path);
        EXPECT_NE(after.st_ino, before.st_ino) << "replaced, not written in place";
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(Attribute(path, kAccessAcl), aclBefore);
        EXPECT_EQ(Attribute(path, "user.origin"), attributeBefore);
        EXPECT_EQ(Names(folder.Path()), std::set<std::string>{"out.csv"});
        if (c.acl && ::geteuid() == 0) {
            ScopedOtherUser other;
            const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
            EXPECT_GE(fd, 0) << "the other user's entry still lets it append";
            if (fd >= 0)
                ::close(fd);
        }
    }
}

// A new file is made as a plain create makes it: compared with a file made by a plain open
// in the same folder under the same umask.
TEST(ReplaceFile, ANewFileIsMadeAsAPlainCreateMakesIt) {
    const struct Case {
        const char* name;
        bool folderDefault;
        bool setGroupId; // of a group that is not the writer's, where root
    } cases[] = {
        {"a folder with a default access list", true, false},
        {"a set-group-id folder", false, true},
        {"a plain folder", false, false},
    };
    Umask mask(027);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        if (c.folderDefault) {
            if (const std::string why = AttributesUnsupported(dir.path()); !why.empty())
                GTEST_SKIP() << why;
            ASSERT_TRUE(SetAttribute(dir.path(), kDefaultAcl, kFolderDefault));
        }
        if (c.setGroupId) {
            if (::geteuid() == 0) {
                ASSERT_EQ(::chown(dir.path().c_str(), 0, kNobody), 0);
            }
            ASSERT_EQ(::chmod(dir.path().c_str(), 02775), 0);
        }
        const std::string plain = dir.File("plain.csv"), out = dir.File("out.csv");
        const int fd = ::open(plain.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        ASSERT_GE(fd, 0);
        ::close(fd);
        ReplaceWithNew(out);
        const struct stat p = StatOf(plain), o = StatOf(out);
        EXPECT_EQ(o.st_mode, p.st_mode);
        EXPECT_EQ(o.st_uid, p.st_uid);
        EXPECT_EQ(o.st_gid, p.st_gid);
        EXPECT_EQ(Attribute(out, kAccessAcl), Attribute(plain, kAccessAcl));
        EXPECT_EQ(Read(out), "new");
    }
}

// In a sticky folder that everyone may write, another user's link is followed, and another
// user's file written over, only where that user owns the folder: the kernel's own rule
// (fs.protected_symlinks, fs.protected_regular), kept whatever the machine's setting.
TEST(ReplaceFile, TheStickyFolderRuleHoldsWhateverTheMachinesSetting) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root makes a link or a file of another user";
    enum Kind { kLinkToFile, kLinkToFolder, kDanglingLink, kFile };
    const struct Case {
        const char* name;
        Kind kind;
        uid_t folderOwner;
        uid_t owner; // of the link or the file
        int refusedAs; // the cause; -1: written
    } cases[] = {
        {"another user's link naming the user's own file", kLinkToFile, 0, kNobody, CFileException::linkRefused},
        {"another user's link to a folder on the way", kLinkToFolder, 0, kNobody, CFileException::linkRefused},
        {"another user's link naming no file yet", kDanglingLink, 0, kNobody, CFileException::linkRefused},
        {"another user's file", kFile, 0, kNobody, CFileException::protectedFile},
        {"the user's own link", kLinkToFile, 0, 0, -1},
        {"a link of the folder's owner", kLinkToFile, kNobody, kNobody, -1},
        {"a file of the folder's owner", kFile, kNobody, kNobody, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OtherUserFolder shared;
        ASSERT_FALSE(shared.Path().empty());
        TempDir own;
        const std::string notes = own.File("notes.txt");
        WriteBytes(notes, kEarlier);
        std::string open = shared.File("out.csv"), target = notes;
        switch (c.kind) {
        case kLinkToFile: ASSERT_EQ(::symlink(notes.c_str(), open.c_str()), 0); break;
        case kLinkToFolder:
            ASSERT_EQ(::symlink(own.path().c_str(), shared.File("dir").c_str()), 0);
            ASSERT_EQ(::lchown(shared.File("dir").c_str(), c.owner, c.owner), 0);
            open = shared.File("dir/notes.txt");
            break;
        case kDanglingLink:
            target = own.File("new.txt");
            ASSERT_EQ(::symlink(target.c_str(), open.c_str()), 0);
            break;
        case kFile:
            target = open;
            WriteBytes(open, kEarlier);
            ASSERT_EQ(::chmod(open.c_str(), 0666), 0);
            break;
        }
        if (c.kind != kLinkToFolder) {
            ASSERT_EQ(::lchown(shared.File("out.csv").c_str(), c.owner, c.owner), 0);
        }
        ASSERT_EQ(::chown(shared.Path().c_str(), c.folderOwner, c.folderOwner), 0);
        ASSERT_EQ(::chmod(shared.Path().c_str(), 01777), 0);
        const std::set<std::string> ownNames = Names(own.path()), sharedNames = Names(shared.Path());

        CReplaceFile f;
        CFileException e;
        const bool opened = f.Open(open.c_str(), CFile::modeCreate | CFile::modeWrite, &e);
        if (opened) {
            f.Write("new", 3);
            f.Close();
        }
        ASSERT_EQ(::chown(shared.Path().c_str(), 0, 0), 0);
        if (c.refusedAs >= 0) {
            EXPECT_FALSE(opened);
            EXPECT_EQ(e.m_cause, c.refusedAs);
            // The message names the link refused (on the way, or the name itself), or the file.
            const std::string named = c.kind == kLinkToFolder ? shared.File("dir") : open;
            EXPECT_EQ(e.m_strFileName, CString(named.c_str()));
            if (c.kind == kDanglingLink) {
                EXPECT_FALSE(std::filesystem::exists(target));
            } else {
                EXPECT_EQ(Read(target), kEarlier);
            }
        } else {
            EXPECT_TRUE(opened) << "cause " << e.m_cause;
            EXPECT_EQ(Read(target), "new");
        }
        if (c.kind != kFile) {
            EXPECT_TRUE(std::filesystem::is_symlink(c.kind == kLinkToFolder ? shared.File("dir") : shared.File("out.csv")));
        }
        EXPECT_EQ(Names(own.path()).size(), ownNames.size() + (c.kind == kDanglingLink && opened ? 1 : 0));
        EXPECT_EQ(Names(shared.Path()), sharedNames) << "no temporary is left";
    }
}

// A bind-mounted file has no folder entry that a rename may replace: it is written in
// place, from the same file system or another.
TEST(ReplaceFile, AMountedTargetIsWrittenInPlace) {
    for (bool otherFileSystem : {false, true}) {
        SCOPED_TRACE(otherFileSystem ? "from another file system" : "from the same file system");
        TempDir dir;
        SmallFileSystem fs(64 * 1024, 16);
        if (otherFileSystem && fs.Path().empty())
            GTEST_SKIP() << fs.Why();
        const std::string source = otherFileSystem ? fs.File("source.csv") : dir.File("source.csv");
        const std::string path = dir.File("out.csv");
        WriteBytes(source, kEarlier);
        WriteBytes(path, "the file under the mount");
        std::set<std::string> names;
        {
            BindMountedFile mount(source, path);
            if (!mount.IsMounted())
                GTEST_SKIP() << mount.Why();
            names = Names(dir.path());
            CReplaceFile f;
            ASSERT_TRUE(f.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
            EXPECT_TRUE(f.IsInPlace());
            f.Write("new", 3);
            EXPECT_NO_THROW(f.Close());
            EXPECT_EQ(Read(path), "new");
            EXPECT_EQ(Names(dir.path()), names) << "no temporary is left";
        }
        EXPECT_EQ(Read(source), "new") << "the mounted file itself was written";
        EXPECT_EQ(Read(path), "the file under the mount");
    }
}

// At an end that does not unwind (a lost display), every open output's temporary is removed
// and the earlier files stay; a file written in place stays as far as it was written.
TEST(ReplaceFile, RemoveAllTemporariesRemovesTheTemporaryOfEveryOpenOutput) {
    TempDir dir;
    // Outputs opened and finished before leave nothing behind them in the process.
    for (int i = 0; i < 100; ++i) {
        CReplaceFile done(dir.File("done.csv").c_str(), CFile::modeCreate | CFile::modeWrite);
        done.Write("x", 1);
        if (i % 10 == 0)
            done.Close();
        else
            done.Abort();
    }
    const std::string out = dir.File("out.csv"), linked = dir.File("linked.cfg");
    WriteBytes(out, kEarlier);
    WriteBytes(linked, kEarlier);
    ASSERT_EQ(::link(linked.c_str(), dir.File("second-name.cfg").c_str()), 0);
    const std::set<std::string> names = Names(dir.path());

    CReplaceFile fresh(dir.File("new.csv").c_str(), CFile::modeCreate | CFile::modeWrite);
    CReplaceFile over(out.c_str(), CFile::modeCreate | CFile::modeWrite);
    CReplaceFile inPlace(linked.c_str(), CFile::modeCreate | CFile::modeWrite);
    for (CReplaceFile* f : {&fresh, &over, &inPlace})
        f->Write("half a ro", 9);
    ASSERT_EQ(HiddenNames(dir.path()).size(), 2u);

    CReplaceFile::RemoveAllTemporaries();

    EXPECT_EQ(Names(dir.path()), names);
    EXPECT_EQ(Read(out), kEarlier);
    EXPECT_EQ(Read(linked), "half a ro");
    EXPECT_THROW(over.Close(), CFileException) << "its temporary is gone";
    EXPECT_EQ(Read(out), kEarlier);
    fresh.Abort();
    inPlace.Abort();
    EXPECT_EQ(Names(dir.path()), names);
}

// The removal runs beside writers on other threads: it waits for none of them, and what
// remains after both is no temporary.
TEST(ReplaceFile, RemoveAllTemporariesRunsBesideWritersOnOtherThreads) {
    TempDir dir;
    std::atomic<bool> stop{false};
    std::atomic<int> written{0};
    std::vector<std::thread> writers;
    // One writer holds its output between a write and the close while the removal runs.
    std::atomic<int> held{0}; // 1: written, its temporary named; 2: removal done
    std::string heldTemporary;
    writers.emplace_back([&] {
        CReplaceFile f(dir.File("held.csv").c_str(), CFile::modeCreate | CFile::modeWrite);
        f.Write("row\n", 4);
        const CString writePath = f.GetWritePath();
        heldTemporary = std::filesystem::path(writePath.GetString()).filename().string();
        held = 1;
        while (held.load() != 2)
            std::this_thread::yield();
        EXPECT_THROW(f.Close(), CFileException) << "its temporary is gone";
    });
    for (int t = 0; t < 3; ++t)
        writers.emplace_back([&, t] {
            const std::string path = dir.File(("out" + std::to_string(t) + ".csv").c_str());
            while (!stop.load()) {
                CReplaceFile f;
                if (!f.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite))
                    continue;
                try {
                    f.Write("row\n", 4);
                    f.Close();
                    ++written;
                } catch (const CFileException&) {
                    // its temporary was removed under it
                }
            }
        });
    while (held.load() != 1)
        std::this_thread::yield();
    ASSERT_TRUE(HiddenNames(dir.path()).count(heldTemporary));
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (std::chrono::steady_clock::now() < until || written.load() < 10)
        CReplaceFile::RemoveAllTemporaries();
    EXPECT_FALSE(HiddenNames(dir.path()).count(heldTemporary)) << "the held writer's temporary is removed";
    held = 2;
    stop = true;
    for (std::thread& w : writers)
        w.join();
    EXPECT_TRUE(HiddenNames(dir.path()).empty());
}

// An output is a regular file. A pipe, a socket or a device (or a link to one) is refused
// before it is opened: a pipe's reader gets no byte (another user's pipe in a shared folder
// included), and nothing waits on a reader that never reads.
TEST(ReplaceFile, ATargetThatIsNotARegularFileIsRefusedBeforeItIsOpened) {
    enum Kind { kPipe, kOtherUsersPipe, kSocket, kDevice, kLinkToDevice };
    const struct Case {
        const char* name;
        Kind kind;
        unsigned type;
        const char* said;
    } cases[] = {
        {"a pipe with a reader", kPipe, S_IFIFO, "(a pipe)"},
        {"another user's pipe in a sticky shared folder", kOtherUsersPipe, S_IFIFO, "(a pipe)"},
        {"a socket", kSocket, S_IFSOCK, "(a socket)"},
        {"a device", kDevice, S_IFCHR, "(a device)"},
        {"a link to a device", kLinkToDevice, S_IFCHR, "(a device)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        OtherUserFolder shared;
        std::string path = dir.File("out.csv");
        int reader = -1, socketFd = -1;
        switch (c.kind) {
        case kPipe:
        case kOtherUsersPipe:
            if (c.kind == kOtherUsersPipe) {
                if (::geteuid() != 0 || shared.Path().empty()) {
                    std::cout << "skipped: only root makes another user's pipe\n";
                    continue;
                }
                path = shared.File("fifo.csv");
            }
            ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0);
            if (c.kind == kOtherUsersPipe) {
                ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
                ASSERT_EQ(::lchown(path.c_str(), kNobody, kNobody), 0);
                ASSERT_EQ(::chmod(shared.Path().c_str(), 01777), 0);
            }
            // A reader that keeps the pipe open and never reads: a write would block on it.
            reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            ASSERT_GE(reader, 0);
            break;
        case kSocket: {
            socketFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un address {};
            address.sun_family = AF_UNIX;
            ASSERT_LT(path.size(), sizeof address.sun_path);
            std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
            ASSERT_EQ(::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
            ASSERT_EQ(::listen(socketFd, 1), 0);
            break;
        }
        case kDevice: path = "/dev/null"; break;
        case kLinkToDevice: ASSERT_EQ(::symlink("/dev/null", path.c_str()), 0); break;
        }
        CReplaceFile f;
        CFileException e;
        EXPECT_FALSE(f.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite, &e));
        EXPECT_FALSE(f.IsOpen());
        EXPECT_EQ(e.m_cause, CFileException::notRegular);
        EXPECT_EQ(e.m_nFileType, c.type);
        EXPECT_EQ(e.GetErrorMessage(),
                  CString((path + " is not a regular file " + c.said + "; nothing was written.").c_str()));
        if (reader >= 0) {
            char byte = 0;
            EXPECT_LE(::read(reader, &byte, 1), 0) << "the reader got nothing";
            ::close(reader);
        }
        if (socketFd >= 0) {
            pollfd waiting {socketFd, POLLIN, 0};
            EXPECT_EQ(::poll(&waiting, 1, 0), 0) << "nobody connected";
            ::close(socketFd);
        }
        if (c.kind == kOtherUsersPipe) {
            ASSERT_EQ(::chmod(shared.Path().c_str(), 0755), 0);
        }
    }
}

// Giving the temporary the target's mode or attributes can fail as a file system fails it
// (here through the layer's test hook: a FAT driver answers fchmod with ENOSYS, a nearly full
// disk fsetxattr with ENOSPC). A call that would change nothing is not made; a refusal to give
// the new file what the earlier one had writes the file in place; any other failure is told,
// and the earlier file stays byte for byte.
TEST(ReplaceFile, AModeOrAttributeCallThatFailsIsToldOrWritesInPlaceButNeverCutsForNothing) {
    enum Outcome { kReplaced, kInPlace, kRefused };
    const struct Case {
        const char* name;
        CReplaceFile::IdentityCall call;
        int osError;
        mode_t mode;    // of the earlier file; the temporary gets 0644 under umask 022
        bool attribute; // the earlier file has a user attribute
        Outcome outcome;
        int cause;      // of a refusal
    } cases[] = {
        {"fchmod unsupported, the mode already equal", CReplaceFile::IdentityCall::changeMode, ENOSYS, 0644, false,
         kReplaced, 0},
        {"fchmod refused where the mode differs", CReplaceFile::IdentityCall::changeMode, EPERM, 0600, false,
         kInPlace, 0},
        {"fchmod failing with an I/O error", CReplaceFile::IdentityCall::changeMode, EIO, 0600, false, kRefused,
         CFileException::hardIO},
        {"fsetxattr on a full disk", CReplaceFile::IdentityCall::setAttribute, ENOSPC, 0644, true, kRefused,
         CFileException::diskFull},
        {"fsetxattr over the quota", CReplaceFile::IdentityCall::setAttribute, EDQUOT, 0644, true, kRefused,
         CFileException::diskFull},
        {"fsetxattr failing with an I/O error", CReplaceFile::IdentityCall::setAttribute, EIO, 0644, true, kRefused,
         CFileException::hardIO},
        {"an attribute the file system cannot hold", CReplaceFile::IdentityCall::setAttribute, ENOTSUP, 0644, true,
         kInPlace, 0},
        {"fsetxattr failing, but no attribute to give", CReplaceFile::IdentityCall::setAttribute, EIO, 0644, false,
         kReplaced, 0},
    };
    const Umask mask(022);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        if (c.attribute) {
            if (const std::string why = AttributesUnsupported(dir.path()); !why.empty())
                GTEST_SKIP() << why;
        }
        const std::string path = dir.File("out.csv");
        WriteBytes(path, kEarlier);
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        if (c.attribute) {
            ASSERT_TRUE(SetAttribute(path, "user.origin", "instrument 7"));
        }
        const struct stat before = StatOf(path);
        CReplaceFile::FailIdentityCall(c.call, c.osError);
        CReplaceFile f;
        CFileException e;
        const bool opened = f.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite, &e);
        CReplaceFile::FailIdentityCall(c.call, 0);
        if (c.outcome == kRefused) {
            EXPECT_FALSE(opened);
            EXPECT_EQ(e.m_cause, c.cause);
            EXPECT_EQ(e.m_lOsError, c.osError);
            if (c.osError == EDQUOT) {
                EXPECT_EQ(e.GetErrorMessage(), CString(("The disk quota is exceeded while writing " + path + ".").c_str()));
            }
            EXPECT_EQ(Read(path), kEarlier);
            EXPECT_EQ(StatOf(path).st_ino, before.st_ino);
        } else {
            ASSERT_TRUE(opened) << "errno " << e.m_lOsError;
            EXPECT_EQ(f.IsInPlace(), c.outcome == kInPlace);
            f.Write("new", 3);
            f.Close();
            EXPECT_EQ(Read(path), "new");
            EXPECT_EQ(StatOf(path).st_ino == before.st_ino, c.outcome == kInPlace);
            EXPECT_EQ(StatOf(path).st_mode, before.st_mode);
        }
        EXPECT_EQ(Names(dir.path()), std::set<std::string>{"out.csv"}) << "no temporary is left";
    }
}

// A pair whose second is written in place and held (a configuration beside its data file):
// when the first cannot take its name, the second still holds its earlier bytes; when the
// first takes it, the second is written whole.
TEST(ReplaceFile, APairsHeldSecondIsCutOnlyOnceTheFirstHasItsName) {
    for (const bool refused : {true, false}) {
        SCOPED_TRACE(refused ? "the first's rename refused" : "both take their names");
        TempDir dir;
        const std::string dat = dir.File("x.dat"), cfg = dir.File("x.cfg");
        WriteBytes(dat, "earlier data");
        WriteBytes(cfg, "earlier configuration");
        ASSERT_EQ(::link(cfg.c_str(), dir.File("second-name.cfg").c_str()), 0);
        CReplaceFile first(dat.c_str(), CFile::modeCreate | CFile::modeWrite);
        CReplaceFile second(cfg.c_str(), CFile::modeCreate | CFile::modeWrite);
        ASSERT_TRUE(second.IsInPlace());
        second.HoldUntilClose();
        first.Write("new data", 8);
        second.Write("new configuration", 17);
        EXPECT_EQ(Read(cfg), "earlier configuration") << "held";
        EXPECT_EQ(second.GetLength(), 17u);
        if (refused) {
            CReplaceFile::RefuseRenameTo(dat.c_str());
            EXPECT_THROW(CReplaceFile::CloseTogether(first, second), CFileException);
            CReplaceFile::RefuseRenameTo("");
            EXPECT_EQ(Read(dat), "earlier data");
            EXPECT_EQ(Read(cfg), "earlier configuration");
            EXPECT_FALSE(second.IsTargetCut());
        } else {
            CReplaceFile::CloseTogether(first, second);
            EXPECT_EQ(Read(dat), "new data");
            EXPECT_EQ(Read(cfg), "new configuration");
            EXPECT_EQ(Read(dir.File("second-name.cfg")), "new configuration") << "written in place";
        }
        EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"second-name.cfg", "x.cfg", "x.dat"}));
    }
}

// The user's own link to another user's file in a sticky shared folder: the refusal names
// the file that is protected, not the link that led there.
TEST(ReplaceFile, TheUsersOwnLinkToAProtectedFileNamesTheFile) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root makes a file of another user";
    OtherUserFolder shared;
    ASSERT_FALSE(shared.Path().empty());
    TempDir own;
    const std::string protectedFile = shared.File("theirs.csv"), link = own.File("mine.csv");
    WriteBytes(protectedFile, kEarlier);
    ASSERT_EQ(::chmod(protectedFile.c_str(), 0666), 0);
    ASSERT_EQ(::lchown(protectedFile.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chmod(shared.Path().c_str(), 01777), 0);
    ASSERT_EQ(::symlink(protectedFile.c_str(), link.c_str()), 0);
    CReplaceFile f;
    CFileException e;
    EXPECT_FALSE(f.Open(link.c_str(), CFile::modeCreate | CFile::modeWrite, &e));
    ASSERT_EQ(::chmod(shared.Path().c_str(), 0755), 0);
    EXPECT_EQ(e.m_cause, CFileException::protectedFile);
    EXPECT_EQ(e.m_strFileName, CString(protectedFile.c_str()));
    EXPECT_EQ(Read(protectedFile), kEarlier);
}

// A folder on the way that is an automount point is mounted as a plain open of the name
// mounts it: the output is looked for, and made, in the file system mounted there, not under
// the empty point beneath it.
TEST(ReplacePathWalk, AnAutomountPointOnTheWayIsMounted) {
    DebugFileSystem debug;
    if (debug.Path().empty())
        GTEST_SKIP() << debug.Why();
    const std::string point = debug.AutomountPoint();
    struct stat bare {};
    if (::lstat(point.c_str(), &bare) != 0 || !S_ISDIR(bare.st_mode))
        GTEST_SKIP() << "the debug file system has no automount point here";
    replace::Walk walk;
    int cause = 0;
    ASSERT_EQ(replace::WalkPath(point + "/README", walk, &cause), 0);
    struct stat reached {}, mounted {};
    ASSERT_EQ(::fstat(walk.dirFd, &reached), 0);
    replace::CloseFd(walk.dirFd);
    ASSERT_EQ(::stat((point + "/").c_str(), &mounted), 0); // the trailing slash mounts it too
    ASSERT_NE(mounted.st_dev, bare.st_dev) << "nothing was mounted on the point";
    EXPECT_EQ(reached.st_dev, mounted.st_dev) << "the walk stopped at the empty point";
    EXPECT_EQ(walk.type, static_cast<unsigned>(S_IFREG)) << "the mounted file system's file was not found";
}
