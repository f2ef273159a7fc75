/*
 * Checks the path helpers on '/'-separated paths: splitting a path into folder, file, title and
 * extension, renaming, shortening for display, and drive letters. The existence checks touch a
 * real file in the test output folder and remove it again.
 */
#include "common/controls/PathFunctions.h"

#include <cstdio>
#include <fstream>

#include <gtest/gtest.h>
#include "TestPaths.h"

TEST(PathFunctions, SplitsAtTheLastSeparatorAndDot) {
    struct Case {
        const char* path;
        const char* dir;
        const char* file;
        const char* title;
        const char* ext;
    } cases[] = {
        {"/data/run.1/wave.mem", "/data/run.1", "wave.mem", "wave", "mem"},
        {"wave.mem", "", "", "wave", "mem"}, // no separator: no file part either
        {"/data/run.1/wave", "/data/run.1", "wave", "wave", "1/wave"}, // dot in a folder
        {"noext", "", "", "noext", ""},
        {"/trailing/", "/trailing", "", "", ""},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(GetDirPart(c.path), c.dir);
        EXPECT_EQ(GetFilePart(c.path), c.file);
        EXPECT_EQ(GetFileTitlePart(c.path), c.title);
        // GetExtPart takes whatever follows the last dot, even across a separator, which is why
        // the third case answers "1/wave".
        EXPECT_EQ(GetExtPart(c.path), c.ext);
    }
    char small[3];
    // A 3-byte buffer holds two characters and the terminator, so the extension is cut to "lo".
    EXPECT_STREQ(GetExtPart("a.long", small, sizeof small), "lo");
}

TEST(PathFunctions, ChangesAndExtendsNames) {
    EXPECT_EQ(ChangeExtension("/d/DATA.MEM", "TPS"), "/d/DATA.TPS");
    EXPECT_EQ(ChangeExtension("/d/DATA", "TPS"), "/d/DATA.TPS");
    // The suffix goes before the dot; when there is no extension it is simply appended.
    EXPECT_EQ(InsertBeforeExtension("/d/DATA.MEM", "_MEM"), "/d/DATA_MEM.MEM");
    EXPECT_EQ(InsertBeforeExtension("/d/DATA", "_1"), "/d/DATA_1");
    EXPECT_EQ(RemoveInvalidFileChars("a\\b/c:d*e?f\"g<h>i|j"), "abcdefghij");
    // The result is upper-cased and no longer than 8 characters in these cases; the space in "wave
    // file" is dropped.
    EXPECT_EQ(MakeShortFileName("wave file.mem"), "WAVEFIL");
    EXPECT_EQ(MakeShortFileName("a_b~(1)xyz"), "A_B~(1)X");
}

TEST(PathFunctions, TrailingSeparatorIgnoresDoubleByteTrail) {
    EXPECT_TRUE(EndsWithBackslash("/tmp/"));
    EXPECT_FALSE(EndsWithBackslash("/tmp"));
    EXPECT_FALSE(EndsWithBackslash(""));
    // 0x2F is never a Shift-JIS trail byte, but the walk must still pair lead bytes.
    EXPECT_TRUE(EndsWithBackslash("\x82\xA0/"));
}

TEST(PathFunctions, AbbreviatesFromTheFirstFolderAndNeverGrows) {
    const char* path = "/home/user/measurements/2024/line-a/WAVE0001.MEM";
    EXPECT_EQ(AbbreviatePath(path, 200), path);
    // The full path has 48 characters. Dropping "user" gives 47, and dropping "measurements" as
    // well gives 34, which fits 36.
    EXPECT_EQ(AbbreviatePath(path, 36), "/home/.../2024/line-a/WAVE0001.MEM");
    // At 10, even the shortest form (the first folder plus the file name, 22 characters) is too
    // long, and it is still answered.
    EXPECT_EQ(AbbreviatePath(path, 10), "/home/.../WAVE0001.MEM");
    for (int n = 0; n < 60; ++n)
        EXPECT_LE(AbbreviatePath(path, n).GetLength(), static_cast<int>(strlen(path)));
    // An abbreviated form of "/ab/c" could not be shorter, so the path is kept as it is.
    EXPECT_EQ(AbbreviatePath("/ab/c", 2), "/ab/c");
    EXPECT_EQ(AbbreviatePath("no-separator-here", 3), "no-separator-here");
}

TEST(PathFunctions, DriveLettersAndExistence) {
    // Letters count from 0 regardless of case (C is 2, z is 25); 26 means there is no drive
    // letter.
    EXPECT_EQ(DriveLetterIndex("C:/x"), 2);
    EXPECT_EQ(DriveLetterIndex("z"), 25);
    EXPECT_EQ(DriveLetterIndex("/x"), 26);
    EXPECT_EQ(DriveLetterIndex(""), 26);

    const std::string file = std::string(TestOutputDir()) + "/path-exists.tmp";
    std::ofstream(file) << "x";
    EXPECT_TRUE(FileExists(file.c_str()));
    // PathExists accepts a wildcard pattern that matches the file.
    EXPECT_TRUE(PathExists((std::string(TestOutputDir()) + "/path-exist*.tmp").c_str()));
    std::remove(file.c_str());
    EXPECT_FALSE(FileExists(file.c_str()));
    EXPECT_FALSE(PathExists(file.c_str()));
    // The application folder is answered with its trailing separator.
    EXPECT_TRUE(EndsWithBackslash(GetAppDirectory()));
}
