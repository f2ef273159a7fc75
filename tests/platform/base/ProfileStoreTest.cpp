#include <gtest/gtest.h>

#include <climits>

#include "TempDir.h"
#include "platform/base/Profile.h"
#include "platform/base/QtProfileStore.h"

namespace {

// The same round trips through both stores.
void ExerciseStore() {
    EXPECT_EQ(GetProfileInt("Main", "Missing", -7), static_cast<UINT>(-7));
    EXPECT_EQ(GetProfileString("Main", "Missing", "dflt"), "dflt");
    WriteProfileInt("Main", "FrameType", 2);
    EXPECT_EQ(GetProfileInt("Main", "FrameType", 0), 2u);
    WriteProfileInt("Main", "Negative", -3);
    EXPECT_EQ(static_cast<int>(GetProfileInt("Main", "Negative", 0)), -3);
    WriteProfileString("Main", "Path", "/home/u/data/A.MEM");
    EXPECT_EQ(GetProfileString("Main", "Path"), "/home/u/data/A.MEM");
    const char sjis[] = "\x83\x65\x83\x58\x83\x67 ch1"; // Shift-JIS bytes, not UTF-8
    WriteProfileString("History", "Comment0", sjis);
    EXPECT_EQ(GetProfileString("History", "Comment0"), sjis);
    WriteProfileString("Main", "Number", "42");
    EXPECT_EQ(GetProfileInt("Main", "Number", 0), 42u);
    WriteProfileString("Main", "NotNumber", "42x");
    EXPECT_EQ(GetProfileInt("Main", "NotNumber", 5), 5u);
    // Whether a key is stored, told apart from any default: an integer or a decimal text
    // counts, even the least integer; an absent key or another text leaves the value as it is.
    WriteProfileInt("Main", "Least", INT_MIN);
    const struct {
        const char* key;
        bool stored;
        int value;
    } reads[] = {{"Missing", false, 77},
                 {"FrameType", true, 2},
                 {"Number", true, 42},
                 {"NotNumber", false, 77},
                 {"Least", true, INT_MIN}};
    for (const auto& r : reads) {
        SCOPED_TRACE(r.key);
        int v = 77;
        EXPECT_EQ(ReadProfileInt("Main", r.key, v), r.stored);
        EXPECT_EQ(v, r.value);
    }
    const BYTE bin[] = {0, 1, 2, 0xFF, 0};
    WriteProfileBinary("Print", "Font", bin, sizeof bin);
    std::vector<BYTE> back;
    ASSERT_TRUE(GetProfileBinary("Print", "Font", back));
    EXPECT_EQ(back, std::vector<BYTE>(bin, bin + sizeof bin));
    EXPECT_FALSE(GetProfileBinary("Print", "Missing", back));
    EXPECT_TRUE(back.empty());
    // Deleting a key and a section.
    WriteProfileString("Main", "Path", nullptr);
    EXPECT_EQ(GetProfileString("Main", "Path", "gone"), "gone");
    WriteProfileString("Main", nullptr, nullptr);
    EXPECT_EQ(GetProfileInt("Main", "FrameType", 9), 9u);
    EXPECT_EQ(GetProfileString("History", "Comment0"), sjis);
}

TEST(ProfileStore, InMemoryStore) {
    SetProfileStore(nullptr);
    ExerciseStore();
    SetProfileStore(nullptr);
}

TEST(ProfileStore, QSettingsStoreKeepsValuesAcrossInstances) {
    TempDir dir;
    const std::string ini = dir.File("profile.ini");
    SetProfileStore(std::make_unique<CQtProfileStore>(ini.c_str()));
    ExerciseStore();
    WriteProfileInt("Wave", "Zoom", 12);
    WriteProfileString("Wave", "Scheme", "\x82\xA0 bytes");
    const BYTE rec[3] = {9, 8, 7};
    WriteProfileBinary("Wave", "Rec", rec, 3);
    // A new store on the same file reads what the first one wrote.
    SetProfileStore(std::make_unique<CQtProfileStore>(ini.c_str()));
    EXPECT_EQ(GetProfileInt("Wave", "Zoom", 0), 12u);
    EXPECT_EQ(GetProfileString("Wave", "Scheme"), "\x82\xA0 bytes");
    std::vector<BYTE> back;
    ASSERT_TRUE(GetProfileBinary("Wave", "Rec", back));
    EXPECT_EQ(back, std::vector<BYTE>(rec, rec + 3));
    SetProfileStore(nullptr);
}

} // namespace
