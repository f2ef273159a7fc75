// The comment block: sizes and layout, the round trip of every field, a buffer that is too
// small, and hostile blocks (run this program under AddressSanitizer: LM_ASAN=ON).
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "views/base/WaveComment.h"

namespace {

std::unique_ptr<WaveComment> MakeComment(const char* text, const char* second) {
    auto c = std::make_unique<WaveComment>();
    c->text = text;
    c->secondText = second;
    return c;
}

// Reads a little-endian 32-bit value at byte offset at. The top byte is widened to DWORD before
// its shift because a BYTE promotes to int, and shifting a value of 0x80 or more left by 24 would
// overflow a signed int.
DWORD U32At(const std::vector<BYTE>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<DWORD>(b[at + 3]) << 24);
}

// Saves in two passes. A null buffer of size 0 asks for the size needed, and then the write into a
// vector of exactly that size must report the same count. A mismatch is recorded as a failure, but
// the block is still returned.
std::vector<BYTE> Save(const WaveCommentList& list) {
    std::vector<BYTE> block(static_cast<std::size_t>(SaveCommentBlock(list, nullptr, 0)));
    EXPECT_EQ(SaveCommentBlock(list, block.data(), static_cast<int>(block.size())),
              static_cast<int>(block.size()));
    return block;
}

} // namespace

TEST(WaveCommentBlock, EmptyTextsTake132BytesAndTheSecondFollowsTheFirst) {
    WaveCommentList list;
    // An empty list saves nothing at all, not even the 4-byte count.
    EXPECT_EQ(SaveCommentBlock(list, nullptr, 0), 0);
    list.push_back(MakeComment("", ""));
    // Each text costs its length plus a NUL, so a record is 130 fixed bytes plus both texts: 130 +
    // 1 + 1 = 132 here, and 130 + 3 + 4 = 137 for "ab" and "xyz" below.
    EXPECT_EQ(SaveCommentBlock(list, nullptr, 0), 4 + 132);
    list.push_back(MakeComment("ab", "xyz"));
    list[1]->flags = 0x1234;
    const auto block = Save(list);
    ASSERT_EQ(block.size(), 4u + 132 + 130 + 3 + 4);
    EXPECT_EQ(U32At(block, 0), 2u);
    EXPECT_EQ(block[4 + 131], 0);               // first comment's second-text NUL
    EXPECT_EQ(U32At(block, 4 + 132), 0x1234u);  // second comment's flags right after it
    EXPECT_EQ(U32At(block, 4 + 132 + 30), 3u);  // L1 of "ab"
}

TEST(WaveCommentBlock, TooSmallABufferGetsNothingAndTheSizeNeeded) {
    WaveCommentList list;
    // Builds a heap comment holding the two texts; every other field keeps the value a
    // default-constructed WaveComment has.
    list.push_back(MakeComment("text", ""));
    const int need = SaveCommentBlock(list, nullptr, 0);
    // The buffer really holds the full size but is announced as one byte short, so any write at
    // all would overwrite the 0xEE filler checked below.
    std::vector<BYTE> buffer(static_cast<std::size_t>(need), 0xEE);
    EXPECT_EQ(SaveCommentBlock(list, buffer.data(), need - 1), need);
    for (BYTE b : buffer) ASSERT_EQ(b, 0xEE);
}

TEST(WaveCommentBlock, EveryFieldRoundTripsAndSheetBindingTakesTheCurrentSheet) {
    WaveCommentList list;
    auto c = MakeComment("Hello\r\nworld", "second");
    // The value 2 in bits 16 and up reads back through Type() as kCommentHidden, and the whole
    // flags word must also survive unchanged.
    c->flags = kCommentBorder | kCommentMultiLine | kCommentSheetBound | (2u << 16);
    c->format = 0x25;
    c->rect = CRect(30, 40, 10, 20); // stored as given, normalised when read
    c->anchorUnit = 3;
    c->anchorChannel = 250;
    c->anchorSample = 0xFEDCBA98;
    c->logFont.lfHeight = -13;
    c->logFont.lfWeight = 700;
    std::strcpy(c->logFont.lfFaceName, "Sans");
    c->textColour = RGB(1, 2, 3);
    c->bkColour = RGB(4, 5, 6);
    c->borderColour1 = RGB(7, 8, 9);
    c->borderColour2 = RGB(10, 11, 12);
    // High 16 bits 40 and low 16 bits 7, read back through ParamHigh() and ParamLow().
    c->figureParams = (40u << 16) | 7u;
    c->figureKind = kFigureStar;
    c->figureWidth = 3;
    c->figureColour = RGB(13, 14, 15);
    // Saved as 9, but a sheet-bound comment is given the sheet passed to ExtractCommentBlock, here
    // 5.
    c->sheet = 9;
    list.push_back(std::move(c));
    list.push_back(MakeComment("free", ""));
    const auto block = Save(list);

    WaveCommentList back;
    back.push_back(MakeComment("kept", "")); // loading appends
    // 5 is the current sheet. The two loaded comments land at indexes 1 and 2, after the one
    // already in the list.
    ASSERT_TRUE(ExtractCommentBlock(block.data(), block.size(), 5, back));
    ASSERT_EQ(back.size(), 3u);
    const WaveComment& r = *back[1];
    EXPECT_EQ(r.flags, list[0]->flags);
    EXPECT_EQ(r.Type(), kCommentHidden);
    EXPECT_EQ(r.format, 0x25u);
    EXPECT_EQ(r.rect, CRect(10, 20, 30, 40));
    EXPECT_EQ(r.anchorUnit, 3);
    EXPECT_EQ(r.anchorChannel, 250);
    EXPECT_EQ(r.anchorSample, 0xFEDCBA98u);
    EXPECT_EQ(r.text, "Hello\r\nworld");
    EXPECT_EQ(r.secondText, "second");
    EXPECT_EQ(std::memcmp(&r.logFont, &list[0]->logFont, sizeof(LOGFONT)), 0);
    EXPECT_EQ(r.textColour, RGB(1, 2, 3));
    EXPECT_EQ(r.bkColour, RGB(4, 5, 6));
    EXPECT_EQ(r.borderColour1, RGB(7, 8, 9));
    EXPECT_EQ(r.borderColour2, RGB(10, 11, 12));
    EXPECT_EQ(r.ParamLow(), 7);
    EXPECT_EQ(r.ParamHigh(), 40);
    EXPECT_EQ(r.figureKind, kFigureStar);
    EXPECT_EQ(r.figureWidth, 3);
    EXPECT_EQ(r.figureColour, RGB(13, 14, 15));
    EXPECT_EQ(r.sheet, 5);         // bound to the sheet current at load time, never -1
    EXPECT_EQ(back[2]->sheet, -1); // not bound
    // The loaded comment already carries a created font object, not only its LOGFONT.
    EXPECT_TRUE(r.font.GetSafeHandle() != nullptr);
}

TEST(WaveCommentBlock, HostileBlocksAreRefusedWithoutReadingPastTheEnd) {
    WaveCommentList two;
    two.push_back(MakeComment("first", "a"));
    two.push_back(MakeComment("second", "b"));
    const auto good = Save(two);
    // Offset of the second record: the 4-byte count plus the size of the first record.
    const std::size_t firstEnd = 4 + CommentBlockSize(*two[0]);

    // result is what ExtractCommentBlock must return, and kept is how many comments it must have
    // appended by then.
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
        bool result;
        std::size_t kept;
    };
    auto hugeCount = good;
    // The count bytes are little-endian, so this asks for 0x7FFFFFFF comments, far more than the
    // block can hold; nothing may be appended.
    hugeCount[0] = 0xFF, hugeCount[1] = 0xFF, hugeCount[2] = 0xFF, hugeCount[3] = 0x7F;
    auto longText = good; // second comment's L1 runs past the end
    // Bytes 30 and 31 of a record hold the low half of its first text's length. The value 0xFFF0
    // lies far beyond the end of the block, so the second record is refused while the first one
    // stays.
    longText[firstEnd + 30] = 0xF0, longText[firstEnd + 31] = 0xFF;
    auto zeroLength = good;
    std::memset(&zeroLength[firstEnd + 30], 0, 4);
    WaveCommentList one;
    one.push_back(MakeComment(std::string(300, 'x').c_str(), ""));
    auto cutFont = Save(one); // passes the count test, ends inside its font record
    // 4 count bytes, 34 record bytes up to the end of the first length, the 301 text bytes with
    // their NUL, then only 20 bytes of what follows.
    cutFont.resize(4 + 34 + 301 + 20);
    // Three bytes cannot even hold the count.
    auto cutCount = std::vector<BYTE>(good.begin(), good.begin() + 3);
    auto negative = good;
    // Setting the top bit of count byte 3 makes the count negative: nothing is read, yet the call
    // still succeeds.
    negative[3] = 0x80;
    const Case cases[] = {
        {"count 0x7FFFFFFF", hugeCount, false, 0},
        {"a length past the end", longText, false, 1},
        {"a zero length", zeroLength, false, 1},
        {"a cut font record", cutFont, false, 0},
        {"one byte short: the first is kept", std::vector<BYTE>(good.begin(), good.end() - 1), false, 1},
        {"a cut count", cutCount, false, 0},
        {"a negative count reads nothing", negative, true, 0},
        {"the whole block", good, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // exact-size heap copy, so AddressSanitizer sees any read past the end
        auto* heap = new BYTE[c.bytes.size() ? c.bytes.size() : 1];
        std::memcpy(heap, c.bytes.data(), c.bytes.size());
        WaveCommentList out;
        EXPECT_EQ(ExtractCommentBlock(heap, c.bytes.size(), 0, out), c.result);
        EXPECT_EQ(out.size(), c.kept);
        delete[] heap;
    }
    // every truncation of a good block: never a crash, never more than it holds
    for (std::size_t n = 0; n < good.size(); ++n) {
        auto* heap = new BYTE[n ? n : 1];
        std::memcpy(heap, good.data(), n);
        WaveCommentList out;
        // The result is ignored here. Only the number of comments appended and the absence of
        // out-of-bounds reads matter.
        ExtractCommentBlock(heap, n, 0, out);
        // A comment can only be complete once all of the first record's bytes are present. The
        // second record needs the whole block, which n never reaches.
        EXPECT_LE(out.size(), n >= firstEnd ? 1u : 0u);
        delete[] heap;
    }
}

TEST(WaveCommentBlock, SizesNoDialogMakesAreBroughtIntoRange) {
    WaveCommentList list;
    list.push_back(MakeComment("huge", ""));
    // These are values no font dialog would produce. Loading clamps them to the limits and keeps
    // the sign of the height.
    list[0]->logFont.lfHeight = -2000000000;
    list[0]->logFont.lfWidth = 2000000000;
    list[0]->figureWidth = 0x7FFFFFFF;
    list.push_back(MakeComment("fine", ""));
    list[1]->logFont.lfHeight = -13;
    list[1]->figureWidth = 3;
    const auto block = Save(list);
    WaveCommentList out;
    ASSERT_TRUE(ExtractCommentBlock(block.data(), block.size(), 0, out));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0]->logFont.lfHeight, -kMaxCommentFontHeight);
    EXPECT_EQ(out[0]->logFont.lfWidth, kMaxCommentFontHeight);
    EXPECT_EQ(out[0]->figureWidth, kMaxFigureWidth);
    // Values inside the limits pass through unchanged.
    EXPECT_EQ(out[1]->logFont.lfHeight, -13);
    EXPECT_EQ(out[1]->figureWidth, 3);
}
