// The ends of the run that skip the unwinding of the stack leave no hidden temporary of an
// output under way: exit() from inside the run (a lost display), a write past the
// file-size limit, an uncaught exception. Each end runs in a child process of its own (a
// death test), with an output half written beside an earlier file of its name; the earlier
// file stays byte for byte.
#include "app/AbruptEnds.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FolderContents.h"
#include "TestCaseDir.h"
#include "platform/base/FileException.h"
#include "platform/base/ReplaceFile.h"

namespace fs = std::filesystem;

namespace {

const std::string kEarlier = "an earlier output of this name";

using testfiles::Names;
using testfiles::Read;

// The test's folder holding only out.csv with the earlier text.
fs::path EarlierOutput() {
    const fs::path dir = TestCaseDir("app");
    for (const auto& e : fs::directory_iterator(dir))
        fs::remove_all(e.path());
    std::ofstream(dir / "out.csv", std::ios::binary) << kEarlier;
    return dir;
}

// The output under way: open over out.csv with its first rows written, never closed.
CReplaceFile* StartOutput(const fs::path& dir) {
    auto* f = new CReplaceFile; // left to the end of the process, as an output on the stack of a run that ends
    if (!f->Open((dir / "out.csv").c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary))
        std::_Exit(90);
    const std::vector<char> rows(8192, 'r');
    f->Write(rows.data(), static_cast<UINT>(rows.size()));
    return f;
}

// Death tests re-run the test program for the child (no fork of a process with threads).
class AbruptEnds : public ::testing::Test {
protected:
    void SetUp() override {
        m_style = GTEST_FLAG_GET(death_test_style);
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
    void TearDown() override { GTEST_FLAG_SET(death_test_style, m_style); }

private:
    std::string m_style;
};

fs::path g_writeBackMark;
void WriteBackMark() { std::ofstream(g_writeBackMark) << "written back"; }

// The child's work: an output over out.csv written past a file-size limit of 4 KB. Exits 0
// when the write failed as a full disk and the output was dropped.
[[noreturn]] void WriteBeyondTheFileSizeLimit(const fs::path& dir) {
    InstallAbruptEnds();
    struct rlimit limit {};
    limit.rlim_cur = limit.rlim_max = 4096;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
        std::_Exit(91);
    CReplaceFile f;
    if (!f.Open((dir / "out.csv").c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary))
        std::_Exit(90);
    const std::vector<char> rows(64 * 1024, 'r');
    try {
        f.Write(rows.data(), static_cast<UINT>(rows.size()));
    } catch (const CFileException& e) {
        f.Abort();
        std::_Exit(e.m_cause == CFileException::diskFull ? 0 : 92);
    }
    std::_Exit(93);
}

} // namespace

// exit() from inside the run: the temporary goes, the write-back runs, the code is 1.
TEST_F(AbruptEnds, AnExitFromInsideTheRunRemovesTheTemporaries) {
    const fs::path dir = EarlierOutput();
    g_writeBackMark = dir / "settings.mark";
    EXPECT_EXIT(
        {
            InstallAbruptEnds();
            std::atexit([] { EndRunAtExit(&WriteBackMark); });
            StartOutput(dir);
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(Names(dir), (std::set<std::string>{"out.csv", "settings.mark"})) << "no temporary";
    EXPECT_EQ(Read(dir / "out.csv"), kEarlier);
}

// A write past the file-size limit fails as a full disk fails, where SIGXFSZ would end the
// process: the writer drops the output (its temporary goes) and the run goes on.
TEST_F(AbruptEnds, AWritePastTheFileSizeLimitFailsAsAFullDisk) {
    const fs::path dir = EarlierOutput();
    EXPECT_EXIT(WriteBeyondTheFileSizeLimit(dir), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(Names(dir), std::set<std::string>{"out.csv"}) << "no temporary";
    EXPECT_EQ(Read(dir / "out.csv"), kEarlier);
}

// An uncaught exception: the temporaries go before the handler that was in place aborts.
TEST_F(AbruptEnds, AnUncaughtExceptionRemovesTheTemporaries) {
    const fs::path dir = EarlierOutput();
    EXPECT_EXIT(
        {
            InstallAbruptEnds();
            StartOutput(dir);
            std::terminate();
        },
        ::testing::KilledBySignal(SIGABRT), "");
    EXPECT_EQ(Names(dir), std::set<std::string>{"out.csv"}) << "no temporary";
    EXPECT_EQ(Read(dir / "out.csv"), kEarlier);
}

// A write into a pipe whose reader has gone fails with EPIPE, where SIGPIPE would end the
// process without a word; the signal is caught, not ignored, so that the programs the run
// starts get it back at its default.
TEST_F(AbruptEnds, AWriteIntoAPipeWithoutReaderFailsAndTheRunGoesOn) {
    EXPECT_EXIT(
        {
            InstallAbruptEnds();
            int ends[2];
            if (::pipe(ends) != 0)
                std::_Exit(90);
            ::close(ends[0]);
            const char byte = 'x';
            if (::write(ends[1], &byte, 1) != -1 || errno != EPIPE)
                std::_Exit(91);
            struct sigaction now {};
            if (::sigaction(SIGPIPE, nullptr, &now) != 0 || now.sa_handler == SIG_IGN || now.sa_handler == SIG_DFL)
                std::_Exit(92);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
