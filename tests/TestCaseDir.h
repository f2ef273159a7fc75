#pragma once
// A folder of the test output that only the running test writes into, so that tests
// running side by side never share a file.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "TestPaths.h"

// <output>/<area>/<Suite>.<Test>, created; <output>/<area> outside a test.
inline std::string TestCaseDir(const std::string& area) {
    std::string dir = std::string(TestOutputDir()) + "/" + area;
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
        dir += std::string("/") + info->test_suite_name() + "." + info->name();
    std::filesystem::create_directories(dir);
    return dir;
}
