// The field copiers, TruncateMbcs and TrimString are given fields that fill their whole
// width with no NUL after them. The fixture puts such a field at the very end of a
// readable page with an unreadable page after it, so a read past the given length faults.
#include <cstring>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "common/RawFields.h"

namespace {

class GuardedField {
public:
    explicit GuardedField(const std::string& bytes) {
        page_ = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        void* p = mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        base_ = p == MAP_FAILED ? nullptr : static_cast<char*>(p);
        if (!base_)
            return;
        mprotect(base_ + page_, page_, PROT_NONE);
        data_ = base_ + page_ - bytes.size();
        std::memcpy(data_, bytes.data(), bytes.size());
    }
    ~GuardedField() {
        if (base_)
            munmap(base_, 2 * page_);
    }
    const char* data() const { return data_; }

private:
    size_t page_ = 0;
    char* base_ = nullptr;
    char* data_ = nullptr;
};

TEST(RawFieldsBounds, NothingReadsPastTheGivenLength) {
    GuardedField sjis("ab\x82\xA0\x82"); // ends in a lead byte whose partner is not ours
    ASSERT_NE(sjis.data(), nullptr);
    EXPECT_EQ(TruncateMbcs(sjis.data(), 5), "ab\x82\xA0");
    EXPECT_EQ(TruncateMbcs(sjis.data(), 4), "ab\x82\xA0");
    EXPECT_EQ(TruncateMbcs(sjis.data(), 3), "ab");

    GuardedField full("HELLO WORLD!"); // a 12-byte field with no NUL
    char dst[13];
    CopyStringToField(dst, full.data(), 12);
    EXPECT_STREQ(dst, "HELLO WORLD!");
    CopyStringToField(dst, full.data(), 5);
    EXPECT_STREQ(dst, "HELLO");
    EXPECT_EQ(MakeStringFromBytes(full.data(), 12), "HELLO WORLD!");
    CopyBytesTerminated(dst, full.data(), 12);
    EXPECT_STREQ(dst, "HELLO WORLD!");

    GuardedField padded("  A B   ");
    EXPECT_EQ(TrimString(padded.data(), 8), "A B");
    EXPECT_EQ(TrimString(padded.data(), 3), "A");
    EXPECT_EQ(TrimString(padded.data(), 0), "");
}

} // namespace
