#pragma once
// Where tests write their output and find their helper scripts. Both are found at run time
// from the test program's own place in the build tree, rather than compiled in as absolute
// paths, so the compiler cache serves every checkout of the project alike.
#include <filesystem>
#include <fstream>
#include <string>

namespace lm_test_paths {

// The build tree: the nearest folder above the test program that holds CMakeCache.txt.
inline const std::filesystem::path& BuildDir() {
    static const std::filesystem::path dir = [] {
        std::error_code ec;
        auto p = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
        for (; !p.empty() && p != p.root_path(); p = p.parent_path())
            if (std::filesystem::exists(p / "CMakeCache.txt"))
                return p;
        return std::filesystem::current_path();
    }();
    return dir;
}

inline std::string SourceDirFromCache() {
    std::ifstream cache(BuildDir() / "CMakeCache.txt");
    const std::string key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
    for (std::string line; std::getline(cache, line);)
        if (line.compare(0, key.size(), key) == 0)
            return line.substr(key.size());
    return ".";
}

} // namespace lm_test_paths

inline const char* TestOutputDir() {
    static const std::string dir = [] {
        auto d = lm_test_paths::BuildDir() / "test-output";
        std::error_code ec;
        std::filesystem::create_directories(d, ec);
        return d.string();
    }();
    return dir.c_str();
}

inline const char* TestSourceDir() {
    static const std::string dir = lm_test_paths::SourceDirFromCache();
    return dir.c_str();
}
