// External tools: the Tool menu's entries, launching through the ShellOpen hook with its
// failures, RecentTool (also a hostile stored value), and the Set Tools dialog driven
// headless through the modal hook; the About box's icon cycle.
#include <QApplication>
#include <QDir>
#include <QWidget>
#include <QTimer>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestPaths.h"
#include "app/AboutDlg.h"
#include "app/ExternalTools.h"
#include "app/ToolSetDlg.h"
#include "common/controls/ShellFunctions.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Profile.h"
#include "platform/ui/ModalHooks.h"

namespace {
// A picture of a dialog as it stands, in the test output folder.
void Shot(CDialog& d, const char* name) {
    // Sizes the widget to its size hint and runs pending events so layout and painting are done
    // before the grab; the folder is created if missing, and a failed save fails the test without
    // stopping it.
    QWidget* w = d.GetWidget();
    w->adjustSize();
    QCoreApplication::processEvents();
    QDir().mkpath(TestOutputDir());
    EXPECT_TRUE(w->grab().toImage().save(QString(TestOutputDir()) + "/" + name));
}

// Creates the one QApplication these widget tests need, only if none exists yet, so every test may
// call it; offscreen is chosen only when QT_QPA_PLATFORM is unset, so a platform set from outside
// still wins.
void EnsureApp() {
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static because QApplication keeps argc by reference and uses argv after construction; the
    // application is never deleted and lasts until the process ends.
    static int argc = 1;
    static char name[] = "lumetra_test";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

// Records ShellOpen calls instead of starting anything: the constructor installs a handler that
// keeps the file and returns answer, and the destructor reinstalls the handler found before, so
// the capture lasts exactly as long as the object's scope.
struct Starts {
    std::vector<std::string> files;
    bool answer = true;
    ShellOpenHandler previous;
    Starts() {
        previous = SetShellOpenHandler([this](const char* f, const char*, const char*, int) {
            files.emplace_back(f);
            return answer;
        });
    }
    ~Starts() { SetShellOpenHandler(previous); }
};

// The same pattern for message boxes: each request's text is kept and answered with IDOK without
// any window.
struct Messages {
    std::vector<std::string> texts;
    MessageBoxHandler previous;
    Messages() {
        previous = SetMessageBoxHandler([this](const MessageBoxRequest& r) {
            texts.emplace_back(r.text.GetString());
            return IDOK;
        });
    }
    ~Messages() { SetMessageBoxHandler(previous); }
};
} // namespace

// A tool without a path gives no entry; an entry's id is ID_TOOL_LAUNCH_FIRST plus the index and
// its text carries the one-based number, so index 2 becomes "&3. calc". Entries follow index
// order, so tool 0 becomes entries[0] once it has a path.
TEST(ExternalTools, MenuHasOneEntryPerToolWithAPath) {
    CExternalTools tools;
    EXPECT_TRUE(tools.MenuEntries().empty());
    tools.paths[2] = "/opt/tools/calc";
    auto entries = tools.MenuEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].first, ID_TOOL_LAUNCH_FIRST + 2);
    EXPECT_STREQ(entries[0].second.GetString(), "&3. calc");
    tools.paths[0] = "/usr/bin/view.sh";
    entries = tools.MenuEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_STREQ(entries[0].second.GetString(), "&1. view"); // no name: the file title
    tools.names[0] = "Viewer";
    EXPECT_STREQ(tools.MenuEntries()[0].second.GetString(), "&1. Viewer");
    // CanLaunch holds only for a tool with a path: index 1 has none, and index 5 is past index 4,
    // the highest used here.
    EXPECT_TRUE(tools.CanLaunch(2));
    EXPECT_FALSE(tools.CanLaunch(1));
    EXPECT_FALSE(tools.CanLaunch(5));
}

// A failed start still makes that tool recent and opens its tab after the message; an empty path
// only opens its tab; a stored RecentTool outside 0 to 4 starts nothing, opens tab 0 and stays as
// it was.
TEST(ExternalTools, LaunchingAndTheRecentTool) {
    const struct {
        const char* name;
        int recent;
        int tool;
        bool path, starts;
        std::vector<std::string> started;
        int dialogTab; // -1: no dialog
        bool message;
        int recentAfter;
    } cases[] = {
        {"Ctrl+3 starts tool 3", 0, 2, true, true, {"/opt/tools/calc"}, -1, false, 2},
        {"a failed start: message, its tab, and still RecentTool", 0, 2, true, false, {"/opt/tools/calc"}, 2, true, 2},
        {"an empty path: its tab, no message", 1, 3, false, true, {}, 3, false, 1},
        {"RecentTool above 4: the first tab", 7, 2, true, true, {}, 0, false, 7},
        {"RecentTool negative: the first tab", -3, 2, true, true, {}, 0, false, -3},
    };
    for (const auto& c : cases) {
        // Fresh hooks for each row, so a row sees only its own starts and messages.
        Starts starts;
        starts.answer = c.starts;
        Messages messages;
        CExternalTools tools;
        tools.recentTool = c.recent;
        if (c.path)
            tools.paths[c.tool] = "/opt/tools/calc";
        int tab = -1;
        // The callback stands in for opening Set Tools on a tab; tab stays -1 when Launch never
        // calls it.
        tools.Launch(c.tool, [&](int t) { tab = t; });
        EXPECT_EQ(starts.files, c.started) << c.name;
        EXPECT_EQ(tab, c.dialogTab) << c.name;
        EXPECT_EQ(!messages.texts.empty(), c.message) << c.name;
        if (c.message) {
            EXPECT_EQ(messages.texts[0], "Unable to execute.") << c.name;
        }
        EXPECT_EQ(tools.recentTool, c.recentAfter) << c.name;
    }
    // Execute tool tries the failed one again.
    Starts starts;
    CExternalTools tools;
    tools.paths[4] = "/x/y";
    tools.recentTool = 4;
    // LaunchRecent starts the tool RecentTool names, here index 4; an empty callback is enough
    // because its path is set.
    tools.LaunchRecent({});
    EXPECT_EQ(starts.files, std::vector<std::string>{"/x/y"});
}

// Save writes the tools under section Main with one-based key numbers, so index 1's parameters
// land in ToolParam2 with quotes and spaces as written; Load on a new object reads them back.
TEST(ExternalTools, ProfileRoundTrip) {
    CExternalTools tools;
    // Temporaries: GCC 12 sees a false overlap in assigning short literals here.
    tools.names[1] = CString("N");
    tools.paths[1] = CString("/p");
    tools.params[1] = CString("a \"b c\"");
    tools.folders[1] = CString("/w");
    tools.recentTool = 1;
    tools.Save();
    EXPECT_STREQ(GetProfileString("Main", "ToolParam2", "").GetString(), "a \"b c\"");
    CExternalTools back;
    back.Load();
    EXPECT_STREQ(back.paths[1].GetString(), "/p");
    EXPECT_STREQ(back.folders[1].GetString(), "/w");
    EXPECT_EQ(back.recentTool, 1);
}

// The modal hook acts as the user: the dialog opens on the requested tab 2 showing that tool's
// path, an edit there survives a step forward, a step back from tab 0 wraps to index 4, and OK
// stores every tab's edits while untouched tools keep their values.
TEST(ExternalTools, SetToolsKeepsEachTabAndWrapsWithCtrlTab) {
    EnsureApp();
    CExternalTools tools;
    tools.paths[0] = "/first";
    tools.paths[2] = "/third";
    std::vector<int> shown;
    ModalDialogHandler previous = SetModalDialogHandler([&](CDialog& d) {
        auto& dlg = static_cast<CToolSetDlg&>(d);
        shown.push_back(dlg.GetCurTab());
        CString path;
        dlg.GetDlgItemText(CToolSetDlg::IDC_PATH, path);
        EXPECT_STREQ(path.GetString(), "/third");
        dlg.SetDlgItemText(CToolSetDlg::IDC_NAME, "Calculator");
        dlg.StepTab(false); // to tab 4: tab 3's edit is kept
        shown.push_back(dlg.GetCurTab());
        dlg.SelectTab(0);
        dlg.StepTab(true); // Ctrl+Shift+Tab on the first: the fifth
        shown.push_back(dlg.GetCurTab());
        dlg.SetDlgItemText(CToolSetDlg::IDC_PARAM, "-q");
        dlg.SetDlgItemText(CToolSetDlg::IDC_PATH, "/usr/local/bin/report");
        dlg.SetDlgItemText(CToolSetDlg::IDC_FOLDER, "/home/user/recordings");
        Shot(dlg, "set_tools.png");
        // The handler's return value is what RunSetTools takes as the modal result; IDOK makes it
        // return true.
        dlg.ClickButton(IDOK);
        return IDOK;
    });
    EXPECT_TRUE(tools.RunSetTools(2, nullptr));
    SetModalDialogHandler(previous);
    EXPECT_EQ(shown, (std::vector<int>{2, 3, 4}));
    EXPECT_STREQ(tools.names[2].GetString(), "Calculator");
    EXPECT_STREQ(tools.params[4].GetString(), "-q");
    EXPECT_STREQ(tools.paths[0].GetString(), "/first");

    // Cancel changes nothing; a tab out of range opens the first.
    previous = SetModalDialogHandler([&](CDialog& d) {
        auto& dlg = static_cast<CToolSetDlg&>(d);
        EXPECT_EQ(dlg.GetCurTab(), 0);
        dlg.SetDlgItemText(CToolSetDlg::IDC_PATH, "/changed");
        return IDCANCEL;
    });
    // Tab 9 is out of range, so tab 0 opens; Cancel drops the edit to its path and RunSetTools
    // returns false.
    EXPECT_FALSE(tools.RunSetTools(9, nullptr));
    SetModalDialogHandler(previous);
    EXPECT_STREQ(tools.paths[0].GetString(), "/first");
}

// SetIcons keeps at most 16 ids, so 20 give 16 and 0 give none; ids past the 14 real ones are
// dummies. Each OnTimer with the dialog's timer id moves to the next icon and wraps, so after kept
// ticks the index is 0 again.
TEST(AboutDlg, IconsCycleOnTheTimer) {
    EnsureApp();
    struct Case {
        int count;
        int kept;
    };
    for (const Case c : {Case{14, 14}, Case{20, 16}, Case{0, 0}}) {
        int ids[20];
        for (int i = 0; i < 20; ++i)
            ids[i] = i < 14 ? kAboutIconIds[i] : 500 + i;
        CAboutDlg dlg;
        dlg.SetIcons(c.count, ids);
        EXPECT_EQ(dlg.GetIconCount(), c.kept);
        dlg.m_nTextId1 = 5000;
        dlg.m_nTextId2 = 5001;
        dlg.m_nTimerId = 4096;
        std::vector<int> seen;
        ModalDialogHandler previous = SetModalDialogHandler([&](CDialog& d) {
            auto& about = static_cast<CAboutDlg&>(d);
            CString text;
            about.GetDlgItemText(CAboutDlg::IDC_TEXT1, text);
            EXPECT_STREQ(text.GetString(), "5849 Lumetra Version 1.28");
            seen.push_back(about.GetCurrentIcon());
            if (c.kept == 14)
                Shot(about, "about.png");
            // At least three ticks, so the case without icons still steps several times; otherwise
            // kept+1 ticks, one past a full cycle.
            for (int tick = 0; tick < c.kept + 1 || tick < 3; ++tick) {
                about.OnTimer(4096);
                seen.push_back(about.GetCurrentIcon());
            }
            return IDOK;
        });
        dlg.DoModal();
        SetModalDialogHandler(previous);
        if (c.kept == 0) {
            EXPECT_EQ(seen, std::vector<int>(seen.size(), 0)) << "nothing changes without icons";
        } else {
            EXPECT_EQ(seen[1], 1);
            EXPECT_EQ(seen[static_cast<std::size_t>(c.kept)], 0) << "back at the first after " << c.kept;
        }
    }
    // Every icon of the About command is a picture of its own.
    for (int i = 1; i < 14; ++i)
        EXPECT_NE(CAboutDlg::IconImage(kAboutIconIds[i]), CAboutDlg::IconImage(kAboutIconIds[0])) << i;
}
