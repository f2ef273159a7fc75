/*
 * Tests the UI layer's text resources and bars. The resource format is parsed into menus,
 * accelerator tables and toolbars. Menus are driven through a replaceable popup handler.
 * Accelerator translation is checked against edit boxes and update handlers. Tab, status bar and
 * toolbar controls are exercised, and Qt menus are shown to outlive the command that destroys
 * them. Resources() parses kResources once for the whole file. Each BarsTest gets a fresh frame
 * window that receives commands, update queries and notifications through its Map calls.
 * PopupChoice answers popup menus with a chosen command, without showing them, for the length of
 * one scope.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>

#include "TestPaths.h"
#include "UiTestSupport.h"
#include "platform/gdi/CIcon.h"
#include "platform/ui/Accelerators.h"
#include "platform/ui/CCmdUI.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CEdit.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/CStatusBar.h"
#include "platform/ui/CTabCtrl.h"
#include "platform/ui/CToolBar.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/MenuResource.h"
#include "platform/ui/StatusBarWidget.h"

namespace {

// The File popup has three children: an item, a separator and a nested popup. In View, item 200
// starts checked and no test maps a handler for 201. Ctrl+F12 is the fourth accelerator (index 3).
// The toolbar's separator counts as an entry, so Copy is at index 2 and Zoom at index 3.
const char* kResources = R"(
menu 300
  popup "&File" {
    item 100 "&Open...\tCtrl+O"
    separator
    popup "Recent" {
      item 110 "one"
    }
  }
  popup "&View" {
    item 200 "Grid" checked
    item 201 "Never handled"
  }
endmenu
accelerators 90
  "Ctrl+O" 100
  "Ctrl+C" 120
  "F6" 130
  "Ctrl+F12" 131
  "Del" 132
endaccelerators
toolbar 400
  button 100 "Open" icon=open
  separator
  button 120 "Copy"
  button 140 "Zoom" dropdown
endtoolbar
)";

const UiResources& Resources() {
    // A function-local static: it is parsed on first use and shared by every test. HACCEL values
    // below point into it and stay valid for the whole run.
    static const UiResources res = ParseUiResources(kResources);
    return res;
}

class BarsTest : public ::testing::Test {
protected:
    // Runs before each test. A failed ASSERT in SetUp keeps the test body from running against a
    // frame that does not exist.
    void SetUp() override {
        EnsureApplication();
        ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 500, 300), nullptr, 0));
    }
    CWnd frame;
};

// Installs fn as the popup handler and keeps the handler it replaced. The destructor reinstalls
// that handler, so later tests never see this scope's choice.
class PopupChoice {
public:
    explicit PopupChoice(std::function<UINT(CMenu&, int, int)> fn) { m_old = SetPopupMenuHandler(std::move(fn)); }
    ~PopupChoice() { SetPopupMenuHandler(m_old); }

private:
    PopupMenuHandler m_old;
};

} // namespace

TEST(UiResources, ParsesMenusAcceleratorsAndToolBars) {
    std::vector<std::string> errors;
    const UiResources res = ParseUiResources(kResources, &errors);
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(res.menus.size(), 1u);
    ASSERT_EQ(res.menus[0].items.size(), 2u);
    EXPECT_EQ(res.menus[0].items[0].children.size(), 3u);
    ASSERT_EQ(res.accelerators.size(), 1u);
    const ACCEL& ctrlF12 = res.accelerators[0].entries[3];
    EXPECT_EQ(ctrlF12.key, VK_F12);
    EXPECT_EQ(ctrlF12.fVirt, FVIRTKEY | FCONTROL);
    ASSERT_EQ(res.toolBars.size(), 1u);
    EXPECT_TRUE(res.toolBars[0].buttons[3].dropDown);

    // Each string has one defect the parser must report: an id that is not a number, an item id
    // that is not a number, an unknown modifier, F13, a popup left unclosed, and a button line
    // that carries only an id.
    for (const char* bad : {"menu x", "menu 1\n item y \"t\"\nendmenu", "accelerators 1\n \"Hyper+Q\" 5\nendaccelerators",
                            "accelerators 1\n \"F13\" 5\nendaccelerators", "menu 1\n popup \"p\" {\nendmenu", "toolbar 2\n button 0\nendtoolbar"}) {
        errors.clear();
        ParseUiResources(bad, &errors);
        EXPECT_FALSE(errors.empty()) << bad;
    }
}

// Lines that are not of their exact shape are refused: a popup line with texts run into
// each other loads neither itself nor its items, and what follows keeps its place.
TEST(UiResources, MalformedMenuLinesAreRefused) {
    const char* const bad[] = {
        R"(popup "Cursor     popup "cursor &Style" {Style" {)", // texts run together
        R"(popup "Style" { extra)", R"(popup Style {)", R"(popup "Style")",
        R"(item 5 "Five" "grayed")", R"(item 5 "Five" bold)", R"(item 5 Five)", R"(item 5 "Fi"ve")",
        R"(separator "x")", R"(} })",
    };
    for (const char* line : bad) {
        // Each bad line is put inside the Display popup, followed by an item and the closing
        // braces, then a Window popup. This shows whether a refused line takes what follows along
        // with it.
        const std::string text = std::string("menu 1\n  popup \"&Display\" {\n    ") + line +
                                 "\n      item 7 \"&Normal\"\n    }\n  }\n  popup \"&Window\" {\n  }\nendmenu\n";
        std::vector<std::string> errors;
        const UiResources res = ParseUiResources(text, &errors);
        EXPECT_FALSE(errors.empty()) << line;
        ASSERT_EQ(res.menus.size(), 1u) << line;
        const auto& items = res.menus[0].items;
        // Only lines ending in a brace would open a popup. For those, the refused popup's body,
        // item 7, must not load, and its closing brace must still be matched so that Window stays
        // second at the top level.
        if (std::string(line).back() != '{')
            continue; // the nesting of a refused one-line entry is not the question here
        ASSERT_EQ(items.size(), 2u) << line;
        EXPECT_TRUE(items[0].children.empty()) << line; // neither the popup nor its item
        EXPECT_EQ(items[1].text, "&Window") << line;
    }
}

// Every menu file of the program reads without an error, and no entry's text carries the
// remains of a broken line (quotes, braces, keywords, runs of blanks).
TEST(UiResources, EveryMenuFileReadsCleanlyWithWholeTexts) {
    // Reads every .menu file under resources/menus in the source folder. Each parser error becomes
    // a separate failure that names its file.
    const std::filesystem::path folder = std::filesystem::path(TestSourceDir()) / "resources/menus";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".menu")
            continue;
        ++files;
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::string> errors;
        const UiResources res = ParseUiResources(text, &errors);
        for (const std::string& e : errors)
            ADD_FAILURE() << entry.path().filename().string() << " " << e;
        // A std::function, captured by reference, lets the lambda call itself on each popup's
        // children; separators have no text and are skipped.
        std::function<void(const std::vector<MenuItemRes>&)> walk = [&](const std::vector<MenuItemRes>& items) {
            for (const MenuItemRes& item : items) {
                if (item.separator)
                    continue;
                const std::string t = item.text.GetString();
                const std::string where = entry.path().filename().string() + ": \"" + t + "\"";
                EXPECT_FALSE(t.empty()) << where;
                EXPECT_EQ(t.find_first_of("\"{}"), std::string::npos) << where;
                EXPECT_EQ(t.find("  "), std::string::npos) << where;
                EXPECT_EQ(t.find("popup"), std::string::npos) << where;
                walk(item.children);
            }
        };
        for (const MenuRes& m : res.menus)
            walk(m.items);
    }
    // Requiring at least 7 files keeps a wrong or empty folder from passing with nothing checked.
    EXPECT_GE(files, 7);
}

TEST_F(BarsTest, PopupMenuRunsUpdateHandlersAndSendsTheChoice) {
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenuIndirect(Resources().menus[0]));
    CMenu* view = menu.GetSubMenu(1);
    ASSERT_NE(view, nullptr);
    // In File, position 1 is the separator, which gives ID 0, and position 2 is a popup, which
    // gives -1.
    EXPECT_EQ(menu.GetSubMenu(0)->GetMenuItemID(1), 0u);                  // separator
    EXPECT_EQ(menu.GetSubMenu(0)->GetMenuItemID(2), static_cast<UINT>(-1)); // popup
    EXPECT_EQ(view->GetMenuState(200, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);

    // With gridOn false, the update handler unchecks 200 before the popup handler sees the menu,
    // even though the resource marked it checked.
    bool gridOn = false;
    std::vector<UINT> commands;
    frame.MapCommand(200, [&] { commands.push_back(200); });
    frame.MapUpdateUI(200, [&](CCmdUI* ui) { ui->SetCheck(gridOn); });
    UINT offered = 0;
    PopupChoice choose([&](CMenu& m, int, int) {
        offered = m.GetMenuItemCount();
        // The update handlers ran before the menu showed.
        EXPECT_EQ(m.GetMenuState(200, MF_BYCOMMAND) & MF_CHECKED, 0u);
        EXPECT_EQ(m.GetMenuState(201, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED); // no handler
        return 200u;
    });
    // Without TPM_RETURNCMD the chosen 200 is sent to the frame as a command. With TPM_RETURNCMD
    // it is returned and not sent, so commands keeps its single entry.
    EXPECT_TRUE(view->TrackPopupMenu(TPM_LEFTALIGN, 10, 10, &frame));
    EXPECT_EQ(offered, 2u);
    EXPECT_EQ(commands, std::vector<UINT>{200});
    EXPECT_EQ(view->TrackPopupMenu(TPM_RETURNCMD, 10, 10, &frame), 200);
    EXPECT_EQ(commands.size(), 1u);

    // Run-time insertion and removal.
    EXPECT_TRUE(view->InsertMenu(0, MF_BYPOSITION | MF_STRING, 250, "Inserted"));
    EXPECT_EQ(view->GetMenuItemID(0), 250u);
    EXPECT_TRUE(view->RemoveMenu(250, MF_BYCOMMAND));
    EXPECT_FALSE(view->RemoveMenu(250, MF_BYCOMMAND));
    CString text;
    // GetMenuString on the top menu finds 110 two levels down, in File > Recent.
    menu.GetMenuString(110, text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "one");
}

TEST_F(BarsTest, AcceleratorsBecomeCommandsButEditKeysStayInEditBoxes) {
    HACCEL table = &Resources().accelerators[0];
    std::vector<UINT> commands;
    frame.MapCommandRange(100, 140, [&](UINT id) { commands.push_back(id); });
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), &frame, 5));

    // Sending the Qt key event first updates the Ctrl state that the table lookup reads. F keys
    // map to VK_F1 by their offset, and Delete maps to VK_DELETE. Letter keys pass as Qt codes,
    // which equal the capital ASCII letters the VK codes use. A nonzero return means the key was
    // taken as an accelerator.
    auto press = [&](int key, Qt::KeyboardModifiers mods) {
        QKeyEvent ev(QEvent::KeyPress, key, mods);
        QCoreApplication::sendEvent(edit.GetWidget(), &ev); // updates the key states
        MSG msg;
        msg.hwnd = &edit;
        msg.message = WM_KEYDOWN;
        msg.wParam = key >= Qt::Key_F1 && key <= Qt::Key_F12 ? VK_F1 + (key - Qt::Key_F1)
                     : key == Qt::Key_Delete                 ? VK_DELETE
                                                             : static_cast<WPARAM>(key);
        return TranslateAccelerator(&frame, table, &msg);
    };
    edit.SetFocus();
    EXPECT_EQ(press(Qt::Key_C, Qt::ControlModifier), 0);  // copy stays in the edit box
    EXPECT_EQ(press(Qt::Key_Delete, Qt::NoModifier), 0);  // so does Delete
    EXPECT_EQ(press(Qt::Key_O, Qt::ControlModifier), 1);
    EXPECT_EQ(press(Qt::Key_F6, Qt::NoModifier), 1);
    EXPECT_EQ(press(Qt::Key_F12, Qt::ControlModifier), 1);
    EXPECT_EQ(press(Qt::Key_F12, Qt::NoModifier), 0);     // Ctrl is part of the key
    frame.SetFocus();
    EXPECT_EQ(press(Qt::Key_C, Qt::ControlModifier), 1);  // elsewhere Ctrl+C is the command
    // Ctrl+O, F6, Ctrl+F12, then Ctrl+C once the focus has left the edit box.
    EXPECT_EQ(commands, (std::vector<UINT>{100, 130, 131, 120}));
}

// A key of the table runs its command only while the command's update handlers, asked along
// the way the command itself goes, leave it enabled: from the window that holds the table,
// and from a dialog that passes the owner's commands on (a tool dialog forwarding the main
// window's keys). The key stays the table's either way.
TEST_F(BarsTest, AcceleratorOfACommandItsUpdateHandlerDisablesDoesNotRunIt) {
    HACCEL table = &Resources().accelerators[0];
    std::vector<UINT> commands;
    frame.MapCommandRange(100, 140, [&](UINT id) { commands.push_back(id); });
    bool openEnabled = false;
    // Open's state follows openEnabled. 130 is enabled and 131 disabled on the frame; 120 has no
    // update handler.
    frame.MapUpdateUI(100, [&](CCmdUI* ui) { ui->Enable(openEnabled); });
    frame.MapUpdateUI(130, [](CCmdUI* ui) { ui->Enable(TRUE); });
    frame.MapUpdateUI(131, [](CCmdUI* ui) { ui->Enable(FALSE); });
    // 120 has no update handler: nothing disables it.

    static const DialogTemplate tmpl = ParseDialogTemplates(R"(
dialog 710 "Forwarding"
  static -1 "keys" at 0 0
end
)")
                                           .at(0);
    // The frame is the dialog's owner, and it is the owner whose commands the dialog passes on.
    CDialog dialog(0, &frame);
    ASSERT_TRUE(dialog.CreateIndirect(tmpl, &frame));
    // The dialog's own answer comes before the owner's.
    dialog.MapUpdateUI(131, [](CCmdUI* ui) { ui->Enable(TRUE); });

    auto press = [&](CWnd* wnd, int key, Qt::KeyboardModifiers mods) {
        QKeyEvent ev(QEvent::KeyPress, key, mods);
        // The event goes to the frame only to update the key states; the message itself is
        // addressed to the window under test.
        QCoreApplication::sendEvent(frame.GetWidget(), &ev); // updates the key states
        MSG msg;
        msg.hwnd = wnd;
        msg.message = WM_KEYDOWN;
        msg.wParam = key == Qt::Key_F6    ? VK_F6
                     : key == Qt::Key_F12 ? VK_F12
                                          : static_cast<WPARAM>(key);
        return TranslateAccelerator(wnd, table, &msg);
    };
    struct Case {
        const char* where;
        CWnd* wnd;
        std::vector<UINT> expected; // Ctrl+O, F6, Ctrl+F12, Ctrl+C with Open disabled
    } cases[] = {
        {"frame", &frame, {130, 120}},
        {"dialog", &dialog, {130, 131, 120}},
    };
    for (const Case& c : cases) {
        commands.clear();
        openEnabled = false;
        // A disabled command still returns 1, since the key is the table's, but it does not run.
        // In the frame that leaves {130, 120}; the dialog's own handler enables 131, which gives
        // {130, 131, 120}.
        EXPECT_EQ(press(c.wnd, Qt::Key_O, Qt::ControlModifier), 1) << c.where;
        EXPECT_EQ(press(c.wnd, Qt::Key_F6, Qt::NoModifier), 1) << c.where;
        EXPECT_EQ(press(c.wnd, Qt::Key_F12, Qt::ControlModifier), 1) << c.where;
        EXPECT_EQ(press(c.wnd, Qt::Key_C, Qt::ControlModifier), 1) << c.where;
        EXPECT_EQ(commands, c.expected) << c.where;
        commands.clear();
        openEnabled = true;
        EXPECT_EQ(press(c.wnd, Qt::Key_O, Qt::ControlModifier), 1) << c.where;
        EXPECT_EQ(commands, std::vector<UINT>{100}) << c.where;
    }
    // The dialog is destroyed before the fixture's frame, its owner, goes away.
    dialog.DestroyWindow();
}

TEST_F(BarsTest, TabControlAsksBeforeChangingAndKeepsItemData) {
    CTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 30), &frame, 9));
    EXPECT_EQ(tabs.InsertItem(TCIF_TEXT | TCIF_PARAM, 0, "One", -1, 11), 0);
    EXPECT_EQ(tabs.InsertItem(TCIF_TEXT | TCIF_PARAM, 1, "Two", -1, 22), 1);
    TCITEM item;
    item.mask = TCIF_PARAM;
    ASSERT_TRUE(tabs.GetItem(1, &item));
    EXPECT_EQ(item.lParam, 22);
    std::vector<UINT> codes;
    bool refuse = true;
    // The SELCHANGING handler's result vetoes the change while it is nonzero. The first click
    // gives only SELCHANGING and the selection stays at 0; the second gives SELCHANGING then
    // SELCHANGE.
    frame.MapNotify(TCN_SELCHANGING, 9, [&](NMHDR*, LRESULT* r) {
        codes.push_back(TCN_SELCHANGING);
        *r = refuse;
    });
    frame.MapNotify(TCN_SELCHANGE, 9, [&](NMHDR*, LRESULT*) { codes.push_back(TCN_SELCHANGE); });
    EXPECT_FALSE(tabs.ClickTab(1));
    EXPECT_EQ(tabs.GetCurSel(), 0);
    refuse = false;
    EXPECT_TRUE(tabs.ClickTab(1));
    EXPECT_EQ(tabs.GetCurSel(), 1);
    EXPECT_EQ(codes, (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGING, TCN_SELCHANGE}));
    codes.clear();
    tabs.SetCurSel(0); // by code: no notification
    EXPECT_TRUE(codes.empty());
}

// A pane sized to its text (and a 16-pixel icon before it) shows the text whole, whatever
// fraction of a pixel the text's width has.
TEST_F(BarsTest, StatusBarPaneSizedToItsTextShowsItWhole) {
    CStatusBar bar;
    ASSERT_TRUE(bar.Create(&frame));
    const UINT ids[] = {ID_SEPARATOR, 61700};
    ASSERT_TRUE(bar.SetIndicators(ids, 2));
    bar.MoveWindow(0, 270, 500, 24);
    auto* w = dynamic_cast<StatusBarWidget*>(bar.GetWidget());
    ASSERT_NE(w, nullptr);
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::red);
    const CIcon icon(image);
    for (const char* t : {"abc", "MEM", "10ms", "MAX/MIN", "0s to 1min39.9999s ", "24/03/15 12:34:56"})
        for (bool withIcon : {false, true}) {
            SCOPED_TRACE(std::string(t) + (withIcon ? " with icon" : ""));
            bar.SetPaneText(1, t);
            bar.SetPaneIcon(1, withIcon ? &icon : nullptr);
            // The pane width is the text width, plus 16 for the icon. The text rectangle must
            // still be at least that wide, and eliding at its width must leave the text unchanged.
            bar.SetPaneInfo(1, 61700, SBPS_NORMAL, bar.GetTextWidth(t) + (withIcon ? 16 : 0));
            const QRect text = w->TextRect(1, w->PaneRects()[1]);
            EXPECT_GE(text.width(), bar.GetTextWidth(t));
            EXPECT_EQ(w->fontMetrics().elidedText(t, Qt::ElideRight, text.width()), QString(t));
            CRect pane;
            ASSERT_TRUE(bar.GetItemRect(1, &pane));
            EXPECT_GT(pane.Width(), text.width());  // padding and borders on top of the text
        }
}

TEST_F(BarsTest, StatusBarPanesAndToolBarButtons) {
    CStatusBar bar;
    ASSERT_TRUE(bar.Create(&frame));
    const UINT ids[] = {ID_SEPARATOR, 61700, 61701};
    ASSERT_TRUE(bar.SetIndicators(ids, 3));
    bar.MoveWindow(0, 270, 500, 24);
    EXPECT_STREQ(bar.GetPaneText(1), "Enter an integer.");
    bar.SetPaneInfo(1, 61700, SBPS_NORMAL, 80);
    EXPECT_TRUE(bar.SetPaneText(2, "ready"));
    EXPECT_EQ(bar.CommandToIndex(61701), 2);
    CRect p1, p2;
    ASSERT_TRUE(bar.GetItemRect(1, &p1));
    ASSERT_TRUE(bar.GetItemRect(2, &p2));
    // Panes are laid out left to right inside the bar's 500 pixels; index 3 is past the three
    // panes, so GetItemRect fails.
    EXPECT_LT(p1.right, p2.left);
    EXPECT_GE(p1.Width(), 80);
    EXPECT_LE(p2.right, 500);
    EXPECT_FALSE(bar.GetItemRect(3, &p1));

    CToolBar tools;
    ASSERT_TRUE(tools.CreateEx(&frame));
    ASSERT_TRUE(tools.LoadToolBarIndirect(Resources().toolBars[0]));
    EXPECT_EQ(tools.GetCount(), 4);
    EXPECT_EQ(tools.GetItemID(2), 120u);
    EXPECT_EQ(tools.CommandToIndex(140), 3);
    std::vector<UINT> commands;
    frame.MapCommand(100, [&] { commands.push_back(100); });
    frame.MapUpdateUI(120, [](CCmdUI* ui) { ui->SetCheck(1); });
    // UpdateButtons asks the update handlers. 100 is enabled by its command handler and 120 is
    // checked by its update handler. 140 has neither, so it is disabled and clicking it fails;
    // only 100 runs.
    tools.UpdateButtons();
    EXPECT_TRUE(tools.IsButtonEnabled(100));
    EXPECT_TRUE(tools.IsButtonChecked(120));
    EXPECT_FALSE(tools.IsButtonEnabled(140)); // no handler anywhere
    EXPECT_TRUE(tools.ClickButton(100));
    EXPECT_FALSE(tools.ClickButton(140));
    EXPECT_EQ(commands, std::vector<UINT>{100});
}

// A command that destroys the menu it was chosen from (File > Exit closes the frame that owns
// the menu) runs while Qt still delivers that menu's signal: the Qt menus stay until the
// delivery is over and go with the next pass of the event loop.
TEST(MenuLifetime, MenuDestroyedByItsOwnCommandOutlivesTheDelivery) {
    EnsureApplication();
    auto menu = std::make_unique<CMenu>();
    ASSERT_TRUE(menu->LoadMenuIndirect(Resources().menus[0]));
    QPointer<QMenu> top = menu->GetQMenu();
    QPointer<QMenu> file = menu->GetSubMenu(0)->GetQMenu();
    QPointer<QMenu> recent = menu->GetSubMenu(0)->GetSubMenu(2)->GetQMenu();
    ASSERT_TRUE(top && file && recent);
    QAction* open = nullptr;
    // The Qt action for command 100 is found through its "lmId" property.
    for (QAction* a : file->actions())
        if (a->property("lmId").toUInt() == 100)
            open = a;
    ASSERT_NE(open, nullptr);
    bool aliveInDelivery = false;
    // Resetting the CMenu inside its own menu's signal must leave all three Qt menus alive until
    // the delivery ends. Their deletion is deferred, and sending the DeferredDelete events
    // afterwards clears every QPointer.
    QObject::connect(file, &QMenu::triggered, file, [&](QAction*) {
        menu.reset();
        aliveInDelivery = top && file && recent;
    });
    open->trigger();
    EXPECT_TRUE(aliveInDelivery);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(top);
    EXPECT_FALSE(file);
    EXPECT_FALSE(recent);
}
