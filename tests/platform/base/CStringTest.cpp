/*
 * Tests CString's extraction with out-of-range counts, the counts that search, replace and remove
 * return, trimming and case-blind comparing, upper-casing that keeps Shift-JIS pairs whole, Format
 * output past a small buffer, Tokenize's skipping of empty tokens, and writing through GetBuffer.
 */
#include "platform/base/CString.h"

#include <gtest/gtest.h>

TEST(CString, ExtractionClampsCounts) {
    CString s("ABCDEF");
    EXPECT_EQ(s.Left(2), "AB");
    EXPECT_EQ(s.Left(99), "ABCDEF");
    // A negative count gives an empty string; a count past the end stops at the end.
    EXPECT_EQ(s.Left(-1), "");
    EXPECT_EQ(s.Right(2), "EF");
    EXPECT_EQ(s.Mid(4), "EF");
    EXPECT_EQ(s.Mid(2, 2), "CD");
    // Starting at 5 with a count of 10, only the one character left is taken.
    EXPECT_EQ(s.Mid(5, 10), "F");
    EXPECT_EQ(s.Mid(10), "");
}

TEST(CString, SearchAndReplace) {
    CString s("a,b,,c");
    EXPECT_EQ(s.Find(','), 1);
    EXPECT_EQ(s.Find(',', 2), 3);
    EXPECT_EQ(s.Find(",,"), 3);
    EXPECT_EQ(s.ReverseFind(','), 4);
    EXPECT_EQ(s.Find('x'), -1);
    // Replace returns how many matches it replaced (three commas), and Remove returns how many
    // characters it removed (six semicolons).
    EXPECT_EQ(s.Replace(",", ";;"), 3);
    EXPECT_EQ(s, "a;;b;;;;c");
    EXPECT_EQ(s.Remove(';'), 6);
    EXPECT_EQ(s, "abc");
}

TEST(CString, TrimAndCase) {
    CString s("  x y \t");
    s.Trim();
    EXPECT_EQ(s, "x y");
    CString t("--a--");
    t.Trim('-');
    EXPECT_EQ(t, "a");
    EXPECT_EQ(CString("Mem").CompareNoCase("MEM"), 0);
    EXPECT_LT(CString("ABC").CompareNoCase("abd"), 0);
}

TEST(CString, CaseMappingLeavesShiftJisTrailBytesAlone) {
    // 0x82 0x61 is a full-width letter whose trail byte is an ASCII 'a'.
    CString s("\x82" "a" "b");
    // MakeUpper skips the byte after the lead byte 0x82, so the 'a' there stays lower case while
    // the free 'b' becomes 'B'.
    s.MakeUpper();
    EXPECT_EQ(s, "\x82" "a" "B");
}

TEST(CString, FormatGrowsPastSmallBuffer) {
    CString s;
    s.Format("%d-%s", 42, "x");
    EXPECT_EQ(s, "42-x");
    std::string big(1000, 'z');
    s.Format("%s!", big.c_str());
    EXPECT_EQ(s.GetLength(), 1001);
    s.AppendFormat("%c", '?');
    EXPECT_EQ(s.Right(2), "!?");
}

TEST(CString, TokenizeSkipsEmptyTokens) {
    CString s("a, b,,c");
    int pos = 0;
    std::vector<std::string> tokens;
    // Tokenize sets pos to -1 when no token is left, and the loop tests pos after each call. The
    // empty token between ",," is never returned.
    for (CString t = s.Tokenize(", ", pos); pos != -1; t = s.Tokenize(", ", pos))
        tokens.push_back(t.str());
    EXPECT_EQ(tokens, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(CString, BufferRelease) {
    CString s;
    char* p = s.GetBuffer(10);
    std::snprintf(p, 10, "abc");
    // ReleaseBuffer with no length takes the length from the terminating NUL that snprintf wrote:
    // 3 here.
    s.ReleaseBuffer();
    EXPECT_EQ(s, "abc");
    EXPECT_EQ(s.GetLength(), 3);
}
