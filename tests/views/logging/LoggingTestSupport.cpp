#include "LoggingTestSupport.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "TestPaths.h"

namespace logtest {

std::string OutDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string dir = std::string(TestOutputDir()) + "/logging";
    if (info)
        dir += std::string("/") + info->test_suite_name() + "." + info->name();
    std::filesystem::create_directories(dir);
    return dir;
}

std::unique_ptr<CLmtrDoc> OpenCode1(const wavefix::Code1Options& o, const std::string& name) {
    const std::string path = OutDir() + "/" + name;
    std::filesystem::remove(path);
    wavefix::WriteBytesToFile(path, wavefix::WriteCode1File(o));
    auto doc = std::make_unique<CLmtrDoc>();
    if (!doc->OnOpenDocument(path.c_str()))
        return nullptr;
    return doc;
}

} // namespace logtest
