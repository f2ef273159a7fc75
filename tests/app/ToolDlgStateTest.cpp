/*
 * Checks the text that stores tool dialog positions. The text is a name followed by "#slot:x,y"
 * groups; it is parsed into per-slot optional points and built back in slot order. The tests also
 * cover a '#' in a name being stored as '_', the numbered Restore and Register menu entries, and
 * the slots kept under Main/DlgState1 to Main/DlgState5 in the profile store.
 */
#include "app/ToolDlgState.h"

#include <gtest/gtest.h>

#include "host/RecordingProfileStore.h"

namespace {

TEST(ToolDlgState, ParsesTheGroupsOfEachSlot) {
    // "Working status1" is the name; only slots 0 and 3 have groups, so every other slot stays
    // empty.
    const DlgStatePoints p = ParseDlgState("Working status1#0:120,80#3:600,80");
    ASSERT_TRUE(p[0]);
    EXPECT_EQ(p[0]->x, 120);
    EXPECT_EQ(p[0]->y, 80);
    ASSERT_TRUE(p[3]);
    EXPECT_EQ(p[3]->x, 600);
    for (int slot : {1, 2, 4, 5, 6, 7})
        EXPECT_FALSE(p[slot]) << slot;
}

TEST(ToolDlgState, GroupsThatDoNotParseLeaveTheirDialogClosed) {
    struct Case {
        const char* value;
        bool slot2;
    };
    // A group sets its slot only when two integers follow the colon; negative coordinates count,
    // and the name may be empty.
    const Case cases[] = {
        {"name#2:10", false},        // one number only
        {"name#2:x,5", false},       // not a number
        {"name#2:-10,-20", true},    // left of the primary screen is still a point
        {"name#2:10,20#5:1,2", true},
        {"", false},
        {"#2:3,4", true},            // no name
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseDlgState(c.value)[2].has_value(), c.slot2) << c.value;
}

TEST(ToolDlgState, BuildWritesOpenSlotsInOrderAndReadsBack) {
    DlgStatePoints points;
    points[6] = POINT{5, 6};
    points[1] = POINT{-3, 400};
    // Slots are written in ascending order whatever order they were set in, and the text parses
    // back to the same points.
    const CString text = BuildDlgStateText("Mine", points);
    EXPECT_STREQ(text, "Mine#1:-3,400#6:5,6");
    const DlgStatePoints back = ParseDlgState(text);
    EXPECT_EQ(back[1]->y, 400);
    EXPECT_EQ(back[6]->x, 5);
}

TEST(ToolDlgState, AHashInANameIsStoredAsUnderscoreAndStoredValuesReadAsBefore) {
    // Replacing '#' keeps the name from being read as a group: after the round trip only slot 0 is
    // set, with no slot 1 read from "1:5,5".
    const CString safe = SanitiseDlgStateName("A#1:5,5 layout");
    EXPECT_STREQ(safe, "A_1:5,5 layout");
    DlgStatePoints points;
    points[0] = POINT{1, 2};
    const DlgStatePoints back = ParseDlgState(BuildDlgStateText(safe, points));
    EXPECT_TRUE(back[0]);
    EXPECT_FALSE(back[1]);
    // The name is the text before the first '#', or the whole text when there is none.
    EXPECT_STREQ(DlgStateName("Old#0:1,2"), "Old");
    EXPECT_STREQ(DlgStateName("NoGroups"), "NoGroups");
}

TEST(ToolDlgState, RestoreEntriesAreNumberedOverUsedSlotsOnly) {
    std::array<CString, kDlgStateSlots> values;
    values[1] = "Second#0:1,1";
    values[4] = "Fifth";
    // Restore entries skip empty slots and number the rest from &1 in slot order. The command
    // follows the slot, so slot 1 gives 28065 and slot 4 gives 28068.
    const auto entries = DlgStateRestoreEntries(values);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_STREQ(entries[0].text, "&1: Second");
    EXPECT_EQ(entries[0].command, 28065u);
    EXPECT_STREQ(entries[1].text, "&2: Fifth");
    EXPECT_EQ(entries[1].command, 28068u);

    // With no slot in use, a single "Not registered." entry is given.
    const auto none = DlgStateRestoreEntries({});
    ASSERT_EQ(none.size(), 1u);
    EXPECT_STREQ(none[0].text, "Not registered.");
    EXPECT_EQ(none[0].command, 28074u);

    // Register entries cover five slots, with empty ones shown as "(Empty)", so the last entry
    // carries slot 4's command, 28073.
    const auto reg = DlgStateRegisterEntries(values);
    ASSERT_EQ(reg.size(), 5u);
    EXPECT_STREQ(reg[0].text, "&1: (Empty)");
    EXPECT_STREQ(reg[1].text, "&2: Second");
    EXPECT_EQ(reg[4].command, 28073u);
}

TEST(ToolDlgState, SlotsAreStoredUnderDlgStateOneToFive) {
    // Keys are the slot plus one. Slot 5 is out of range and writes nothing, and a negative slot
    // reads as empty.
    ScopedRecordingProfile profile;
    WriteDlgStateSlot(0, "A#0:1,1");
    WriteDlgStateSlot(4, "E");
    WriteDlgStateSlot(5, "ignored");
    EXPECT_EQ(profile->values["Main/DlgState1"], "A#0:1,1");
    EXPECT_EQ(profile->values["Main/DlgState5"], "E");
    EXPECT_EQ(profile->values.count("Main/DlgState6"), 0u);
    EXPECT_STREQ(ReadDlgStateSlot(4), "E");
    EXPECT_STREQ(ReadDlgStateSlot(-1), "");
}

} // namespace
