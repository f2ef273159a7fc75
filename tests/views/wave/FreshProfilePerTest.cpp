// Every test of this binary starts from an empty profile: a view writes its styles when it is
// destroyed, and what one test leaves there must not open the next test's views differently.
#include <gtest/gtest.h>

#include <memory>

#include "platform/base/Profile.h"

namespace {
class FreshProfilePerTest : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        SetProfileStore(std::make_unique<CMemoryProfileStore>());
    }
};

const bool kInstalled = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new FreshProfilePerTest);
    return true;
}();
}  // namespace
