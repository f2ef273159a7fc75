/*
 * Tests the parsers for the section directory of chunked files and for chunk heads. A directory
 * page holds named entries followed by hex digits; the parser fills name, index, sub, number and
 * offset for one entry number and refuses entries that are empty or out of range. Chunk heads come
 * in a long and a short form, and both report a length rounded up to 16.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "fixtures/HeaderBlockBuilder.h"
#include "formats/LwbbChunks.h"

namespace {

// A page tagged HM01 with two 24-byte entries, each a name at +0 followed by 16 hex digits at +8.
// The third entry's name is empty, which ends the directory.
CHeaderBlockBuilder DirectoryPage() {
    auto page = CHeaderBlockBuilder::Tagged("HM01");
    page.Text(12, "LWBBWINF").Text(20, "0100000A00001200");   // entry 0
    page.Text(36, "LWBBWDAT").Text(44, "000000000000ABCD");   // entry 1
    return page;
}

TEST(LwbbChunks, DirectoryEntriesParseAndAnEmptyNameEndsTheDirectory) {
    const auto page = DirectoryPage();
    const BYTE* pages[4] = {page.data(), nullptr, nullptr, nullptr};
    char name[16];
    int index = -1, sub = -1, number = -1;
    std::uint32_t offset = 0;
    ASSERT_TRUE(ParseSectionDirectory(pages, 0, name, sizeof name, index, sub, number, offset));
    EXPECT_STREQ(name, "LWBBWINF");
    EXPECT_EQ(index, 1);
    EXPECT_EQ(sub, 0);
    EXPECT_EQ(number, 0x000A);
    EXPECT_EQ(offset, 0x1200u);
    ASSERT_TRUE(ParseSectionDirectory(pages, 1, name, sizeof name, index, sub, number, offset));
    EXPECT_EQ(offset, 0xABCDu);
    // Entry 2 has an empty name, so the call fails and leaves name as an empty string.
    EXPECT_FALSE(ParseSectionDirectory(pages, 2, name, sizeof name, index, sub, number, offset));
    EXPECT_STREQ(name, "");
    // Entry 20 lies on the absent second page; numbers outside 0..79 are refused.
    EXPECT_FALSE(ParseSectionDirectory(pages, 20, name, sizeof name, index, sub, number, offset));
    EXPECT_FALSE(ParseSectionDirectory(pages, 80, name, sizeof name, index, sub, number, offset));
    EXPECT_FALSE(ParseSectionDirectory(pages, -1, name, sizeof name, index, sub, number, offset));
    // A small name buffer is never overrun.
    char small[4];
    // The name is cut to fit the buffer with its NUL, so four bytes hold "LWB".
    ASSERT_TRUE(ParseSectionDirectory(pages, 0, small, sizeof small, index, sub, number, offset));
    EXPECT_STREQ(small, "LWB");
}

TEST(LwbbChunks, ChunkHeadsInLongAndShortForm) {
    CHeaderBlockBuilder head(32);
    head.Text(0, "LWBBWINF").Byte(8, 1).Byte(9, 2).LE16(10, 0x0101).LE32(12, 0x1001).LE32(16, 32);
    char tag[9];
    int index, sub, status;
    std::uint32_t length, payload;
    ASSERT_TRUE(Retrieve5813ChunkInfo(true, head.data(), tag, sizeof tag, index, sub, status, length, payload));
    EXPECT_STREQ(tag, "LWBBWINF");
    EXPECT_EQ(index, 1);
    EXPECT_EQ(sub, 2);
    // 0x1001 is rounded up to the next multiple of 16, giving 0x1010.
    EXPECT_EQ(length, 0x1010u); // rounded up to 16
    EXPECT_EQ(payload, 32u);
    CHeaderBlockBuilder shortHead(16);
    shortHead.Text(0, "SX__SYS ").LE16(12, 130).LE16(14, 16);
    ASSERT_TRUE(Retrieve5813ChunkInfo(false, shortHead.data(), tag, sizeof tag, index, sub, status, length, payload));
    // In the short form, 130 is rounded up to the next multiple of 16, giving 144.
    EXPECT_EQ(length, 144u);
    EXPECT_EQ(payload, 16u);

    struct Bad { const char* why; int first; };
    // A head whose first tag byte is 0, 0x80 or 0xFF is refused.
    for (Bad bad : {Bad{"empty tag", 0}, Bad{"high first byte", 0x80}, Bad{"high first byte", 0xFF}}) {
        CHeaderBlockBuilder b(32);
        b.Byte(0, bad.first);
        EXPECT_FALSE(Retrieve5813ChunkInfo(true, b.data(), tag, sizeof tag, index, sub, status, length, payload)) << bad.why;
    }
    EXPECT_FALSE(Retrieve5813ChunkInfo(true, nullptr, tag, sizeof tag, index, sub, status, length, payload));
}

} // namespace
