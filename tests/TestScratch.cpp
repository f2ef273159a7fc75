// Every test program keeps its scratch files in its own build tree (test-tmp) unless TMPDIR
// names a folder: names fixed below a shared /tmp would meet the files of another user's or
// another checkout's run, which may not be overwritten. googletest's TempDir() reads
// TEST_TMPDIR, everything else TMPDIR.
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "TestPaths.h"

namespace {

const bool kScratchChosen = [] {
    const char* given = std::getenv("TMPDIR");
    if (given && *given)
        return false;
    const std::filesystem::path dir = lm_test_paths::BuildDir() / "test-tmp";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec)
        return false;
    ::setenv("TMPDIR", dir.c_str(), 1);
    if (const char* t = std::getenv("TEST_TMPDIR"); !t || !*t)
        ::setenv("TEST_TMPDIR", (dir.string() + "/").c_str(), 1);
    return true;
}();

} // namespace
