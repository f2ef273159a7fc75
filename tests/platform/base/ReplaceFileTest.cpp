// An output takes its name only when it is whole: what a CReplaceFile writes lands in a
// hidden temporary beside the target, which replaces the target at Close; a write that fails,
// is dropped or never closed leaves the earlier file byte for byte and no temporary.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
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
