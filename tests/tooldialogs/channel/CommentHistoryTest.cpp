// The comment and unit history: word-list files, the recent list in the profile, the menu
// model and what a pick does to the edit.
#include <string>
#include <unistd.h>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/base/Profile.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/ModalHooks.h"
#include "platform/ui/UiTestSupport.h"
#include "tooldialogs/channel/CommentManager.h"
#include "tooldialogs/channel/HistoryEdit.h"

namespace {
// The trailing slash lets callers append file names directly and use the string as a search
// folder.
std::string Folder() {
    const auto dir = std::filesystem::temp_directory_path() / ("lm_chset_history_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir.string() + "/";
}
// Binary mode writes the text byte for byte, so the crlf case keeps its carriage returns.
CString WriteList(const std::string& name, const std::string& text) {
    const std::string path = Folder() + name;
    std::ofstream(path, std::ios::binary) << text;
    return CString(path.c_str());
}
// Lines(3, "w") gives "w1\nw2\nw3\n".
std::string Lines(int n, const char* prefix) {
    std::string s;
    for (int i = 1; i <= n; ++i) s.append(prefix).append(std::to_string(i)).append("\n");
    return s;
}
CString MenuText(CMenu& m, int pos) {
    CString t;
    m.GetMenuString(static_cast<UINT>(pos), t, MF_BYPOSITION);
    return t;
}
}  // namespace

// A line starting with ';' opens a group named by the rest of the line. Each group but the last
// takes 20 slots, so "named" has 20 + 20 + 1 = 41 slots. A blank line keeps its slot, and lines
// past 20 in a group are dropped.
TEST(CommentHistory, WordListFiles) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> groups;
        size_t nslots;
        std::vector<std::pair<size_t, std::string>> entries;
    } cases[] = {
        {"plain", Lines(25, "w"), {""}, 20, {{0, "w1"}, {19, "w20"}}},
        {"named", ";Power\nW\nkW\n\n;\nPa\n;Sensors\nx\n", {"Power", "", "Sensors"}, 41, {{1, "kW"}, {2, ""}, {20, "Pa"}, {40, "x"}}},
        {"headers", ";A\n;B\n", {"A", "B"}, 20, {{0, ""}}},
        {"crlf", "V\r\nmV\r\n", {""}, 2, {{1, "mV"}}},
        {"sjis", "\x83\x65\x83\x58\n", {""}, 1, {{0, "\x83\x65\x83\x58"}}},
    };
    // In the sjis case, bytes above 0x7F come through unchanged.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCommentManager m;
        EXPECT_TRUE(m.LoadFix(WriteList(std::string(c.name) + ".txt", c.text)));
        ASSERT_EQ(m.GroupNames().size(), c.groups.size());
        for (size_t g = 0; g < c.groups.size(); ++g) EXPECT_STREQ(m.GroupNames()[g].GetString(), c.groups[g].c_str());
        EXPECT_EQ(m.Fixed().size(), c.nslots);
        for (const auto& [at, text] : c.entries) EXPECT_STREQ(m.Fixed()[at].GetString(), text.c_str());
    }
    // A 17th group is named but holds nothing.
    std::string many;
    // Sixteen groups hold words, 15 full groups plus one word in the 16th, giving 15 * 20 + 1 =
    // 301 slots; the 17th holds nothing.
    for (int g = 1; g <= 17; ++g) many += ";G" + std::to_string(g) + "\nw" + std::to_string(g) + "\n";
    CCommentManager m;
    EXPECT_TRUE(m.LoadFix(WriteList("many.txt", many)));
    EXPECT_EQ(m.GroupNames().size(), 17u);
    EXPECT_EQ(m.Fixed().size(), 15u * 20 + 1);
    // A missing file gives the defaults of the kind.
    EnsureApplication();
    CCommentManager units, comments;
    // Neither folder holds the file, so each manager gets its own kind's defaults.
    units.Load(CCommentManager::kUnit, "History", "Eu", {CString("/nonexistent/")}, "Unit.txt");
    comments.Load(CCommentManager::kComment, "History", "Comment", {CString()}, "Comment.txt");
    ASSERT_EQ(units.Fixed().size(), 20u);
    EXPECT_STREQ(units.Fixed()[0].GetString(), "mV");
    EXPECT_STREQ(units.Fixed()[19].GetString(), "MPa");
    EXPECT_STREQ(comments.Fixed()[0].GetString(), "voltage");
    // The first folder that has the file wins.
    WriteList("Unit.txt", "Nm\n");
    // The first folder lacks the file; the second has it, and its one line replaces the defaults.
    units.Load(CCommentManager::kUnit, "History", "Eu", {CString("/nonexistent/"), CString(Folder().c_str())}, "Unit.txt");
    ASSERT_EQ(units.Fixed().size(), 1u);
    EXPECT_STREQ(units.Fixed()[0].GetString(), "Nm");
}

TEST(CommentHistory, RecentListAndProfile) {
    EnsureApplication();
    CCommentManager m;
    m.Load(CCommentManager::kUnit, "History", "Eu", {}, "Unit.txt");
    m.ClearHistory();
    m.AddHistory("a");
    m.AddHistory("b");
    m.AddHistory("c");
    // A repeated text moves to the front without being duplicated: a, b, c, a gives a, c, b.
    m.AddHistory("a");
    ASSERT_EQ(m.History().size(), 3u);
    EXPECT_STREQ(m.History()[0].GetString(), "a");
    EXPECT_STREQ(m.History()[1].GetString(), "c");
    // i % 10 fills only Eu10..Eu19 with "old". Eu20 is never written, so reading it back as ""
    // rather than "x" shows SaveHistory wrote it.
    for (int i = 0; i < 20; ++i) WriteProfileString("History", ("Eu" + std::to_string(10 + i % 10)).c_str(), "old");
    EXPECT_TRUE(m.SaveHistory());
    // Keys carry two-digit numbers from 01, with the newest entry first.
    EXPECT_STREQ(GetProfileString("History", "Eu01", "x").GetString(), "a");
    EXPECT_STREQ(GetProfileString("History", "Eu03", "x").GetString(), "b");
    for (const char* key : {"Eu04", "Eu12", "Eu20"}) EXPECT_STREQ(GetProfileString("History", key, "x").GetString(), "");
    CCommentManager again;
    again.Load(CCommentManager::kUnit, "History", "Eu", {}, "Unit.txt");
    EXPECT_EQ(again.History().size(), 3u);
    // The 21st distinct text drops the oldest.
    for (int i = 0; i < 21; ++i) again.AddHistory(CString(std::to_string(i).c_str()));
    ASSERT_EQ(again.History().size(), 20u);
    EXPECT_STREQ(again.History()[0].GetString(), "20");
    EXPECT_STREQ(again.History()[19].GetString(), "1");
}

TEST(CommentHistory, MenuModelAndPicks) {
    EnsureApplication();
    CWnd parent;
    parent.CreateEx(0, nullptr, "p", WS_OVERLAPPED, CRect(0, 0, 200, 100), nullptr, 0);
    CHistoryEdit edit;
    edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), &parent, 100);
    std::vector<CString> history = {"h1", "h2"}, names, fixed = {"V", "", "mV"};
    // The last argument true selects the unit behaviour checked below, where a pick replaces the
    // whole text.
    edit.SetLists(&history, &names, &fixed, true);
    {
        CMenu root;
        std::vector<std::unique_ptr<CMenu>> subs;
        ASSERT_TRUE(edit.BuildMenu(root, subs));
        ASSERT_EQ(root.GetMenuItemCount(), 2u);
        EXPECT_STREQ(MenuText(root, 0).GetString(), "&History");
        EXPECT_STREQ(MenuText(root, 1).GetString(), "&Fix");
        CMenu* fix = root.GetSubMenu(1);
        ASSERT_NE(fix, nullptr);
        ASSERT_EQ(fix->GetMenuItemCount(), 2u);  // the empty slot is no item
        // The empty slot takes no item, but IDs keep slot numbers, so mV at slot 2 is kFixFirst +
        // 2.
        EXPECT_EQ(fix->GetMenuItemID(1), CHistoryEdit::kFixFirst + 2);
    }
    names = {"Power", ""};
    fixed.resize(20);
    // "Pa" lands at slot 20, the first slot of the second group. That group has no name, so its
    // submenu is labelled by position.
    fixed.push_back("Pa");
    {
        CMenu root;
        std::vector<std::unique_ptr<CMenu>> subs;
        ASSERT_TRUE(edit.BuildMenu(root, subs));
        CMenu* fix = root.GetSubMenu(1);
        ASSERT_EQ(fix->GetMenuItemCount(), 2u);
        EXPECT_STREQ(MenuText(*fix, 0).GetString(), "Power");
        EXPECT_STREQ(MenuText(*fix, 1).GetString(), "Group2");
        EXPECT_EQ(fix->GetSubMenu(1)->GetMenuItemID(0), CHistoryEdit::kFixFirst + 20);
    }
    // Units: a pick replaces the whole text, undoably.
    edit.SetWindowText("old");
    edit.SetSel(1, 1);
    // In unit mode the pick ignores the caret at 1 and replaces all of "old", as one undoable
    // step.
    edit.OnFix(CHistoryEdit::kFixFirst + 20);
    EXPECT_STREQ(edit.GetWindowText().GetString(), "Pa");
    edit.Undo();
    EXPECT_STREQ(edit.GetWindowText().GetString(), "old");
    // Comments: a pick replaces the selection.
    edit.SetLists(&history, &names, &fixed, false);
    // With false, comment mode replaces only the selected "l" of "old" with history[1]: "o" + "h2"
    // + "d".
    edit.SetSel(1, 2);
    edit.OnHistory(CHistoryEdit::kHistoryFirst + 1, false);
    EXPECT_STREQ(edit.GetWindowText().GetString(), "oh2d");
    // A pick through the menu hook.
    const PopupMenuHandler old = SetPopupMenuHandler([](CMenu&, int, int) { return CHistoryEdit::kHistoryFirst; });
    edit.SetWindowText("");
    edit.ShowHistoryMenu(CPoint(-1, -1));
    SetPopupMenuHandler(old);
    EXPECT_STREQ(edit.GetWindowText().GetString(), "h1");
    // Shift with a History pick empties the history; with nothing to offer the edit's own
    // menu shows.
    edit.OnHistory(CHistoryEdit::kHistoryFirst, true);
    EXPECT_TRUE(history.empty());
    // With the history emptied and no fixed words, there is nothing to offer, so the edit's own
    // menu is counted instead.
    fixed.clear();
    edit.OnContextMenu(&edit, CPoint(-1, -1));
    EXPECT_EQ(edit.m_nOwnMenus, 1);
    edit.DestroyWindow();
    parent.DestroyWindow();
}
