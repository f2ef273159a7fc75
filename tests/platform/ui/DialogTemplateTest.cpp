/*
 * Tests for the dialog template text parser and for finding compiled-in templates by id. One test
 * parses a full template and checks the caption's escaped quotes, options, grid cells and spans,
 * group box children, radio groups, rows given to controls without a cell, column stretch and the
 * button row. Another puts one bad line at a time between a good header and a good control and
 * expects one error naming that line, with parsing going on after it. The others feed truncated or
 * byte-garbage text and look up templates by id.
 */
#include <gtest/gtest.h>

#include "platform/ui/DialogTemplate.h"

// In "at 0 1 1 2" the fourth number is the column span, so the edit covers two columns; the group
// box's "at 1 0 1 3" spans three.
TEST(DialogTemplate, ParsesCellsSpansGroupsAndButtons) {
    std::vector<std::string> errors;
    const auto dialogs = ParseDialogTemplates(R"(
# comment
dialog 500 "Caption with \"quotes\"" minwidth=30
  static -1 "Label :" at 0 0
  edit 501 "" at 0 1 1 2 readonly width=8
  groupbox -1 "Mode" at 1 0 1 3 {
    radio 510 "A" at 0 0 group
    radio 511 "B" at 0 1
  }
  radio 520 "C" group
  check 530 "Check"
  colstretch 1 2
  buttons {
    defbutton 1 "OK"
    button 2 "Cancel"
  }
end
)",
                                              &errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(dialogs.size(), 1u);
    const DialogTemplate& d = dialogs[0];
    EXPECT_EQ(d.id, 500u);
    EXPECT_STREQ(d.caption, "Caption with \"quotes\"");
    EXPECT_EQ(d.options.at("minwidth"), "30");
    // Five items are the static, the edit, the group box, radio 520 and check 530; the box's
    // radios sit in its children and the buttons block in d.buttons.
    ASSERT_EQ(d.grid.items.size(), 5u);
    const DlgItem& edit = d.grid.items[1];
    EXPECT_EQ(edit.kind, WndKind::Edit);
    EXPECT_EQ(edit.id, 501);
    EXPECT_EQ(edit.colSpan, 2);
    EXPECT_TRUE(edit.style & ES_READONLY);
    EXPECT_EQ(edit.options.at("width"), "8");
    const DlgItem& group = d.grid.items[2];
    ASSERT_TRUE(group.children);
    ASSERT_EQ(group.children->items.size(), 2u);
    // The two radios in the box share a group; the one after the box starts another.
    EXPECT_EQ(group.children->items[0].radioGroup, group.children->items[1].radioGroup);
    EXPECT_NE(d.grid.items[3].radioGroup, group.children->items[0].radioGroup);
    // A control without a cell goes to the next free row.
    EXPECT_EQ(d.grid.items[3].row, 2);
    // The group box holds row 1, so radio 520 takes row 2 and the check after it the next free
    // row, 3.
    EXPECT_EQ(d.grid.items[4].row, 3);
    EXPECT_EQ(d.grid.colStretch.at(1), 2);
    ASSERT_EQ(d.buttons.size(), 2u);
    // The default button is known by the id of its defbutton line.
    EXPECT_EQ(d.defaultButton, 1);
}

TEST(DialogTemplate, MalformedLinesAreReportedAndSkipped) {
    struct Case {
        const char* line;
        const char* error;
    } cases[] = {
        {"blob 5 \"x\"", "unknown control kind"},
        {"edit", "control without an id"},
        {"edit x", "control without an id"},
        {"edit 5 \"unterminated", "unterminated text"},
        {"edit 5 at 1", "'at' needs row and column"},
        {"edit 5 at -1 0", "grid cell out of range"},
        {"edit 5 at 0 0 0 1", "grid cell out of range"},
        {"edit 5 at 99999 0", "grid cell out of range"},
        {"edit 5 bogusflag", "unknown flag"},
        {"edit 5 {", "only a group box opens a block"},
        {"}", "'}' without a block"},
        {"colstretch 1", "bad colstretch"},
        {"edit 99999999999999999999", "control without an id"},
    };
    // A span of 0, a negative row and a row of 99999 all count as out of range; an id too large
    // for its type counts as missing.
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        const std::string text = std::string("dialog 7 \"T\"\n") + c.line + "\nstatic 8 \"ok\"\nend\n";
        const auto dialogs = ParseDialogTemplates(text, &errors);
        ASSERT_EQ(errors.size(), 1u) << c.line;
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << c.line << " -> " << errors[0];
        EXPECT_NE(errors[0].find("line 2"), std::string::npos) << errors[0];
        ASSERT_EQ(dialogs.size(), 1u);
        // the good line after the bad one is kept
        ASSERT_FALSE(dialogs[0].grid.items.empty()) << c.line;
        EXPECT_EQ(dialogs[0].grid.items.back().id, 8);
    }
}

// Text ending inside an open group box block without "end" still gives its dialog, with errors.
TEST(DialogTemplate, TruncatedAndGarbageInputNeverCrashes) {
    std::vector<std::string> errors;
    auto d = ParseDialogTemplates("dialog 9 \"x\"\n groupbox -1 \"g\" {\n edit 3", &errors);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_FALSE(errors.empty());
    errors.clear();
    // The explicit length keeps the leading NUL byte in the string, where the const char*
    // constructor would stop at it.
    EXPECT_TRUE(ParseDialogTemplates(std::string("\0\xff\"\n}}}{{{\nend\n", 16), &errors).empty());
    EXPECT_FALSE(errors.empty());
    // A dialog with id 0 is not returned at all.
    EXPECT_TRUE(ParseDialogTemplates("dialog 0 \"zero id\"\nend\n", &errors).empty());
}

TEST(DialogTemplate, CompiledInTemplatesAreFound) {
    const DialogTemplate* t = FindDialogTemplate(395);
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(t->caption, "Input Number");
    // An id with no compiled-in template gives nullptr.
    EXPECT_EQ(FindDialogTemplate(4242424), nullptr);
}
