#pragma once
// A fresh folder under the build tree's test output, removed with everything in it.
#include <filesystem>
#include <string>

#include <cstdlib>
#include "TestPaths.h"

class TempDir {
public:
    TempDir() {
        std::string tmpl = std::string(TestOutputDir()) + "/base-XXXXXX";
        std::filesystem::create_directories(TestOutputDir());
        char* p = mkdtemp(tmpl.data());
        path_ = p ? p : tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string File(const char* name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};
