#include "common/controls/TextFit.h"

#include <gtest/gtest.h>

namespace {
// Every byte is 5 pixels wide, so widths are easy to reason about.
int FiveEach(std::string_view s) {
    return static_cast<int>(s.size()) * 5;
}
} // namespace

TEST(TextFit, KeepsFittingTextAndShortensTheRest) {
    EXPECT_EQ(FitTextToWidth(FiveEach, "Channel", 39, 4), "Channel");
    // 40 - 4 - 15 leaves 21 pixels: four characters.
    EXPECT_EQ(FitTextToWidth(FiveEach, "Channel 1 comment", 40, 4), "Chan...");
    // Nothing fits: the first character is still kept.
    EXPECT_EQ(FitTextToWidth(FiveEach, "Channel", 10, 4), "C...");
    EXPECT_EQ(FitTextToWidth(FiveEach, "", 0, 4), "...");
}

TEST(TextFit, NeverSplitsADoubleBytePair) {
    const char text[] = "A\x82\xA0\x82\xA2\x82\xA4";
    // Room for 2 bytes after the ellipsis: "A" fits, the pair after it does not.
    EXPECT_EQ(FitTextToWidth(FiveEach, text, 4 + 15 + 10, 4), "A...");
    EXPECT_EQ(FitTextToWidth(FiveEach, text, 4 + 15 + 15, 4), "A\x82\xA0...");
    // A double-byte first character that does not fit gives the ellipsis alone.
    EXPECT_EQ(FitTextToWidth(FiveEach, "\x82\xA0xyz", 20, 4), "...");
}

TEST(TextFit, LongLabelsHaveNoLengthLimit) {
    std::string longText(5000, 'x');
    EXPECT_EQ(FitTextToWidth(FiveEach, longText.c_str(), 5 * 5000 + 4, 4).GetLength(), 5000);
    EXPECT_EQ(FitTextToWidth(FiveEach, longText.c_str(), 5 * 1000, 4).GetLength(), 996 + 3);
}
