#include "common/controls/ListSortCompare.h"

#include <gtest/gtest.h>

TEST(ListSortCompare, SiMultiplierReadsOnlyThePrefixAfterTheNumber) {
    struct Case {
        const char* text;
        double factor;
    } cases[] = {
        {"1.5E", 1e18}, {"2P", 1e15},    {"3T", 1e12},       {"4G", 1e9},  {"5M", 1e6},
        {"6k", 1e3},    {"7m", 1e-3},    {"8u", 1e-6},       {"9n", 1e-9}, {"1p", 1e-12},
        {"2f", 1e-15},  {"3a", 1e-18},   {"-1.500mV", 1e-3}, {"12", 1},    {"12 V", 1},
        {"12V", 1},     {"Analog", 1}, // an 'a' in a word must not scale the value
        {"", 1},        {"1.5e3k", 1e3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(GetSiMultiplier(c.text), c.factor);
    }
    EXPECT_DOUBLE_EQ(GetSiMultiplier("1,5k", ','), 1e3);
}

TEST(ListSortCompare, ReadsTheLeadingNumberLikeAtof) {
    EXPECT_DOUBLE_EQ(ReadLeadingNumber("  -2.5e2x"), -250);
    EXPECT_DOUBLE_EQ(ReadLeadingNumber("+.5"), 0.5);
    EXPECT_DOUBLE_EQ(ReadLeadingNumber("abc"), 0);
    EXPECT_DOUBLE_EQ(ReadLeadingNumber("1,25", ','), 1.25);
}

TEST(ListSortCompare, DirectionsFollowTheColumnFlag) {
    // Text sorts descending first; numbers ascending first.
    EXPECT_GT(CompareListCells(ListSortKind::Text, "abc", "ABD", 0), 0);
    EXPECT_LT(CompareListCells(ListSortKind::Text, "abc", "ABD", 1), 0);
    EXPECT_EQ(CompareListCells(ListSortKind::Text, "Ch1", "CH1", 0), 0);
    EXPECT_LT(CompareListCells(ListSortKind::Number, "2", "10", 0), 0);
    EXPECT_GT(CompareListCells(ListSortKind::Number, "2", "10", 1), 0);
    EXPECT_LT(CompareListCells(ListSortKind::Number, "", "-5", 0), 0);
    EXPECT_GT(CompareListCells(ListSortKind::Number, "-5", "", 0), 0);
    EXPECT_EQ(CompareListCells(ListSortKind::Number, "", "", 0), 0);
    EXPECT_LT(CompareListCells(ListSortKind::SiValue, "900m", "2", 0), 0);
    EXPECT_GT(CompareListCells(ListSortKind::SiValue, "1.5k", "999", 0), 0);
    EXPECT_LT(CompareListCells(ListSortKind::Number, "1.5k", "999", 0), 0);
}

TEST(ListSortCompare, DoubleByteCharactersAreNotCaseFolded) {
    // 0x82 0x60 is a double-byte character whose trail byte is 'a'-like ('`' + 1 = 0x60 is '`'),
    // and 0x83 0x41 has the trail byte 'A': it must not equal 0x83 0x61.
    EXPECT_NE(CompareNoCaseMbcs("\x83\x41", "\x83\x61"), 0);
    EXPECT_EQ(CompareNoCaseMbcs("x\x83\x41Y", "X\x83\x41y"), 0);
}
