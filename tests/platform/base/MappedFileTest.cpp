#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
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

// Waits until the file system's clock has passed the inode change time of `path`, so that
// a change made now cannot fall in the same tick as the mapping.
void WaitForNextChangeTime(const std::string& path, TempDir& dir) {
    struct stat mapped, probe;
    ASSERT_EQ(::stat(path.c_str(), &mapped), 0);
    const std::string scratch = dir.File("clock.tmp");
    for (int i = 0; i < 1000; ++i) {
        std::ofstream(scratch, std::ios::binary | std::ios::trunc) << i;
        ASSERT_EQ(::stat(scratch.c_str(), &probe), 0);
        if (probe.st_ctim.tv_sec != mapped.st_ctim.tv_sec || probe.st_ctim.tv_nsec != mapped.st_ctim.tv_nsec)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    FAIL() << "the file clock did not move";
}

// Any change of the mapped file from outside shows, read or not: the path must still name
// the file that was mapped, with its size and modification time; a rewrite that put the
// time back shows in the inode's change time and the kept header bytes, while a new mode
// or link (which move the change time too) leave the file as it was. The program's own
// header rewrite is taken as the file's new state.
TEST(MappedFile, AChangeOnDiskShowsWithoutARead) {
    TempDir dir;
    const std::string path = dir.File("changed.MEM");
    const std::string bytes(10000, '\x5A');
    constexpr std::uint64_t kHeader = 1000;
    enum Change { kNone, kCut, kRewritten, kGrown, kDeleted, kReplaced, kOwnRewrite, kTimeRestored, kModeChanged,
                  kLinked };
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
        {"header rewritten with the same size and the old time put back", kTimeRestored, true},
        {"mode changed", kModeChanged, false},
        {"linked under a second name", kLinked, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        // An old time: the change below cannot fall in the same tick of the file clock.
        const struct timespec old[2] = {{1600000000, 0}, {1600000000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), old, 0), 0);
        CMappedFile map;
        ASSERT_TRUE(map.Open(path.c_str()));
        map.KeepHeader(kHeader);
        EXPECT_FALSE(map.HasChangedOnDisk());
        if (c.change >= kTimeRestored)
            WaitForNextChangeTime(path, dir);
        const bool write = c.change != kDeleted && c.change != kReplaced && c.change != kLinked;
        const int fd = write ? ::open(path.c_str(), O_WRONLY) : -1;
        switch (c.change) {
        case kNone: break;
        case kCut: ASSERT_EQ(::ftruncate(fd, 4000), 0); break;
        case kRewritten:
        case kOwnRewrite: ASSERT_EQ(::pwrite(fd, "other", 5, 100), 5); break;
        case kGrown: ASSERT_EQ(::pwrite(fd, "more", 4, 10000), 4); break;
        case kTimeRestored:
            ASSERT_EQ(::pwrite(fd, "other", 5, kHeader - 5), 5);
            ASSERT_EQ(::futimens(fd, old), 0);
            break;
        case kModeChanged: ASSERT_EQ(::fchmod(fd, 0400), 0); break;
        case kLinked: ASSERT_EQ(::link(path.c_str(), dir.File("second.MEM").c_str()), 0); break;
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
        ::unlink(dir.File("second.MEM").c_str());
        ::chmod(path.c_str(), 0644);
    }
}

// A withdrawn mapping reads zeros at the addresses it had, from any thread, whatever the
// file now holds (other bytes, or fewer: nothing faults past the new end), and the file is
// left as it is.
TEST(MappedFile, AWithdrawnMappingReadsZerosAndNotTheFile) {
    TempDir dir;
    const std::string path = dir.File("withdrawn.MEM");
    const long page = ::sysconf(_SC_PAGESIZE);
    std::ofstream(path, std::ios::binary) << std::string(static_cast<size_t>(page) * 3, '\x5A');
    CMappedFile map;
    ASSERT_TRUE(map.Open(path.c_str()));
    const volatile BYTE* data = map.GetData();
    ASSERT_EQ(data[2 * page], 0x5A);
    // Rewritten with other bytes and cut to a page, through another descriptor.
    const int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, std::string(static_cast<size_t>(page), '\x33').data(), static_cast<size_t>(page), 0), page);
    ASSERT_EQ(::ftruncate(fd, page), 0);
    ::close(fd);
    EXPECT_EQ(data[5], 0x33) << "a shared mapping shows the new bytes until it is withdrawn";
    map.Withdraw();
    EXPECT_TRUE(map.IsWithdrawn());
    EXPECT_TRUE(map.HasChangedOnDisk());
    EXPECT_EQ(map.GetData(), data) << "the addresses stay valid";
    int fromWorker = -1;
    std::thread([&] { fromWorker = data[5] | data[page + 1] | data[3 * page - 1]; }).join();
    EXPECT_EQ(fromWorker, 0);
    EXPECT_EQ(data[0], 0);
    EXPECT_FALSE(map.IsCut()) << "nothing was read past the file's new end";
    map.Close();
    std::ifstream in(path, std::ios::binary);
    const std::string left((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(left, std::string(static_cast<size_t>(page), '\x33'));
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

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
constexpr bool kAddressSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool kAddressSanitizer = false;
#endif

TEST(MappedFileDeathTest, ASigbusOutsideTheMappingsKeepsItsDefaultAction) {
    if (kAddressSanitizer)
        GTEST_SKIP() << "AddressSanitizer puts its own SIGBUS handler first: a SIGBUS it does not "
                        "expect ends the process with its report, not by the signal";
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
