#include <csignal>
#include <fstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "TempDir.h"
#include "platform/base/File.h"
#include "platform/base/MappedFile.h"

namespace {

TEST(MappedFile, MapsTheWholeFileAndSeesInPlaceRewrites) {
    TempDir dir;
    const std::string path = dir.File("wave.MEM");
    std::ofstream(path, std::ios::binary) << std::string("HEADER") << std::string(100000, '\x7F');
    CMappedFile map;
    ASSERT_TRUE(map.Open(path.c_str()));
    ASSERT_EQ(map.GetSize(), 100006u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(map.GetData()), 6), "HEADER");
    EXPECT_EQ(map.GetData()[100005], 0x7F);
    {
        // The header rewrite opens the mapped file for writing with no share restriction.
        CFile f(path.c_str(), CFile::modeReadWrite | CFile::shareDenyNone);
        f.Write("header", 6);
    }
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(map.GetData()), 6), "header");
    CMappedFile moved(std::move(map));
    EXPECT_FALSE(map.IsOpen());
    EXPECT_TRUE(moved.IsOpen());
    moved.Close();
    EXPECT_EQ(moved.GetData(), nullptr);
}

TEST(MappedFile, EmptyMissingAndLargeFiles) {
    TempDir dir;
    const std::string empty = dir.File("empty.MEM");
    std::ofstream(empty, std::ios::binary).flush();
    CMappedFile map;
    ASSERT_TRUE(map.Open(empty.c_str()));
    EXPECT_EQ(map.GetSize(), 0u);
    EXPECT_NE(map.GetData(), nullptr);
    CFileException e;
    EXPECT_FALSE(map.Open(dir.File("missing.MEM").c_str(), &e));
    EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    EXPECT_FALSE(map.IsOpen());
    EXPECT_FALSE(map.Open(dir.path().c_str(), &e));
    // Sizes past 4 GiB: a sparse file, mapped without reading it.
    const std::string big = dir.File("big.MEM");
    {
        CFile f(big.c_str(), CFile::modeCreate | CFile::modeWrite);
        f.SetLength((5ull << 30) + 3);
        f.Seek(-1, CFile::end);
        f.Write("\x5A", 1);
    }
    ASSERT_TRUE(map.Open(big.c_str()));
    EXPECT_EQ(map.GetSize(), (5ull << 30) + 3);
    EXPECT_EQ(map.GetData()[map.GetSize() - 1], 0x5A);
}

TEST(MappedFile, AFileCutShortOnDiskReadsAsZerosPastTheCut) {
    TempDir dir;
    const std::string path = dir.File("cut.MEM");
    const long page = ::sysconf(_SC_PAGESIZE);
    std::ofstream(path, std::ios::binary) << std::string(static_cast<size_t>(page) * 4, '\x5A');
    CMappedFile map, other;
    ASSERT_TRUE(map.Open(path.c_str()));
    ASSERT_TRUE(other.Open(dir.File("cut.MEM").c_str()));
    TakeMappingCutNotice();
    // Another program cuts the file to a page and a half through its own descriptor.
    const int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, page + page / 2), 0);
    ::close(fd);
    EXPECT_FALSE(map.IsCut());
    const volatile BYTE* data = map.GetData();
    EXPECT_EQ(data[0], 0x5A);
    EXPECT_EQ(data[page + page / 2 - 1], 0x5A); // before the cut
    EXPECT_EQ(data[page + page / 2], 0);        // the rest of the last page
    EXPECT_FALSE(map.IsCut());
    // Past the last page: every read answers 0, from any thread.
    int fromWorker = -1;
    std::thread([&] { fromWorker = data[3 * page + 7]; }).join();
    EXPECT_EQ(fromWorker, 0);
    EXPECT_EQ(data[2 * page], 0);
    EXPECT_EQ(data[4 * page - 1], 0);
    EXPECT_TRUE(map.IsCut());
    EXPECT_FALSE(other.IsCut()); // the other mapping was not read past the cut
    EXPECT_TRUE(WasMappingOfPathCut(path.c_str()));
    EXPECT_TRUE(TakeMappingCutNotice());
    EXPECT_FALSE(TakeMappingCutNotice());
    map.Close();
    EXPECT_FALSE(WasMappingOfPathCut(path.c_str()));
    // Nothing was written to the file.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    EXPECT_EQ(static_cast<long>(in.tellg()), page + page / 2);
}

// Any change of the mapped file from outside shows, read or not: the path must still name
// the file that was mapped, with its size and modification time. The program's own header
// rewrite is taken as the file's new state.
TEST(MappedFile, AChangeOnDiskShowsWithoutARead) {
    TempDir dir;
    const std::string path = dir.File("changed.MEM");
    const std::string bytes(10000, '\x5A');
    enum Change { kNone, kCut, kRewritten, kGrown, kDeleted, kReplaced, kOwnRewrite };
    const struct {
        const char* name;
        Change change;
        bool changed;
    } cases[] = {
        {"untouched", kNone, false},
        {"cut short through another descriptor", kCut, true},
        {"rewritten in place with other bytes of the same size", kRewritten, true},
        {"grown", kGrown, true},
        {"deleted", kDeleted, true},
        {"replaced by another file of the same bytes", kReplaced, true},
        {"rewritten by the program itself", kOwnRewrite, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        // An old time: the change below cannot fall in the same tick of the file clock.
        const struct timespec old[2] = {{1600000000, 0}, {1600000000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), old, 0), 0);
        CMappedFile map;
        ASSERT_TRUE(map.Open(path.c_str()));
        EXPECT_FALSE(map.HasChangedOnDisk());
        const int fd = c.change == kDeleted || c.change == kReplaced ? -1 : ::open(path.c_str(), O_WRONLY);
        switch (c.change) {
        case kNone: break;
        case kCut: ASSERT_EQ(::ftruncate(fd, 4000), 0); break;
        case kRewritten:
        case kOwnRewrite: ASSERT_EQ(::pwrite(fd, "other", 5, 100), 5); break;
        case kGrown: ASSERT_EQ(::pwrite(fd, "more", 4, 10000), 4); break;
        case kDeleted: ASSERT_EQ(::unlink(path.c_str()), 0); break;
        case kReplaced: {
            const std::string copy = dir.File("copy.MEM");
            std::ofstream(copy, std::ios::binary) << bytes;
            ASSERT_EQ(::utimensat(AT_FDCWD, copy.c_str(), old, 0), 0);
            ASSERT_EQ(::rename(copy.c_str(), path.c_str()), 0);
            break;
        }
        }
        if (fd >= 0)
            ::close(fd);
        if (c.change == kOwnRewrite)
            map.AcceptOwnRewrite();
        EXPECT_EQ(map.HasChangedOnDisk(), c.changed);
        EXPECT_FALSE(map.IsCut()) << "nothing was read past an end";
        map.Close();
        EXPECT_FALSE(map.HasChangedOnDisk()) << "a closed mapping has no file";
    }
}

// A FIFO, a device and a folder are not opened for reading, and nothing waits for a writer.
TEST(File, OnlyRegularFilesAreOpenedForReadingAndNoneBlocks) {
    TempDir dir;
    const std::string fifo = dir.File("wave.MEM");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, std::string("/dev/zero"), dir.path()}) {
        SCOPED_TRACE(path);
        CFile f;
        CFileException e;
        EXPECT_FALSE(f.Open(path.c_str(), CFile::modeRead | CFile::shareDenyNone, &e));
        EXPECT_FALSE(f.IsOpen());
        CMappedFile map;
        EXPECT_FALSE(map.Open(path.c_str(), &e));
    }
    // Writing to a device is still allowed (a full disk is tested on /dev/full).
    CFile out;
    EXPECT_TRUE(out.Open("/dev/null", CFile::modeWrite));
}

TEST(MappedFileDeathTest, ASigbusOutsideTheMappingsKeepsItsDefaultAction) {
    TempDir dir;
    const std::string path = dir.File("any.MEM");
    std::ofstream(path, std::ios::binary) << "data";
    CMappedFile map;
    ASSERT_TRUE(map.Open(path.c_str())); // the handler is in place
    EXPECT_EXIT(::raise(SIGBUS), ::testing::KilledBySignal(SIGBUS), "");
    // A fault in a mapping of someone else's.
    const long page = ::sysconf(_SC_PAGESIZE);
    const std::string foreign = dir.File("foreign.bin");
    std::ofstream(foreign, std::ios::binary) << std::string(static_cast<size_t>(page) * 2, 'x');
    EXPECT_EXIT(
        {
            const int fd = ::open(foreign.c_str(), O_RDWR);
            auto* p = static_cast<volatile char*>(
                ::mmap(nullptr, static_cast<size_t>(page) * 2, PROT_READ, MAP_SHARED, fd, 0));
            (void)::ftruncate(fd, 0);
            std::exit(p[page] == 0 ? 0 : 1);
        },
        ::testing::KilledBySignal(SIGBUS), "");
}

} // namespace
