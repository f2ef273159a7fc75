// Every run of a test program keeps its scratch files in a folder of its own, made afresh
// below the build tree's test-tmp (below TMPDIR when that names a folder) and removed when
// the program ends. A fixed name below a shared /tmp, or one that an earlier run left behind,
// meets a file that another user's run or another program made: it may not be overwritten,
// and a question about replacing it changes what the test sees. googletest's TempDir() reads
// TEST_TMPDIR, everything else TMPDIR; both name the fresh folder.
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "TestPaths.h"

namespace {

class Scratch {
public:
    Scratch() {
        std::error_code ec;
        const char* given = std::getenv("TMPDIR");
        const std::filesystem::path base = given && *given
                                               ? std::filesystem::path(given)
                                               : lm_test_paths::BuildDir() / "test-tmp";
        std::filesystem::create_directories(base, ec);
        const std::string program =
            std::filesystem::read_symlink("/proc/self/exe", ec).filename().string();
        std::string name = (base / ((program.empty() ? "test" : program) + "-XXXXXX")).string();
        if (!::mkdtemp(name.data()))
            return;
        m_dir = name;
        m_owner = ::getpid();
        ::setenv("TMPDIR", m_dir.c_str(), 1);
        ::setenv("TEST_TMPDIR", (m_dir + "/").c_str(), 1);
    }
    // Only by the process that made it: a death test's child that ends through exit() runs
    // this too, while its parent still works in the folder.
    ~Scratch() {
        if (m_dir.empty() || ::getpid() != m_owner)
            return;
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

private:
    std::string m_dir;
    pid_t m_owner = 0;
};

const Scratch kScratch;

} // namespace
