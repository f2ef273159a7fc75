// The frame's bars and input: idle updates of tool bar, status panes and dialog bar; menus
// that tell the frame they open; dropped files; the mouse's back and forward buttons; the
// private message 0x540; placement; the start, steps and end of moves; the splitter; the
// recent-file list; and a picture of an MDI main window with all its bars.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include "FreedMemoryPattern.h"
#include "TestPaths.h"
#include "UiTestSupport.h"
#include "platform/base/DocTemplate.h"
#include "platform/base/Profile.h"
#include "platform/ui/CCmdUI.h"
#include "platform/ui/CDialogBar.h"
#include "platform/ui/CMDIFrameWnd.h"
#include "platform/ui/CMultiDocTemplate.h"
#include "platform/ui/CSplitterWnd.h"
#include "platform/ui/CStatusBar.h"
#include "platform/ui/CToolBar.h"
#include "platform/ui/CView.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/MenuResource.h"


namespace {
// Resource script read by ParseUiResources, once in OnCreate for the tool bar and again in SetUp
// for the menu. The View popup's entries 700 and 701 are the placeholders that OnInitMenuPopup
// expands. The grayed 57616 entry is what the Recent Files popup shows while the list is empty.
const char* kResources = R"(
menu 90
  popup "&File" {
    item 57601 "&Open..."
    popup "Recent &Files" {
      item 57616 "Recent File" grayed
    }
    separator
    item 57665 "E&xit"
  }
  popup "&View" {
    item 59392 "&Toolbar"
    item 59393 "&Status Bar"
    item 700 "Begin"
    item 701 "End"
  }
endmenu
toolbar 298
  button 57601 "Open" dropdown
  separator
  button 600 "Copy"
  button 601 "Zoom" dropdown
endtoolbar
)";

// Dialog template for the dialog bar, read by ParseDialogTemplates in OnCreate. The control IDs
// match the frame's maps: 1085 has an update and a command handler, 1578 has a command only, 1081
// has a combo notification, and 1090 has nothing, so the idle update disables it.
const char* kDialogBar = R"(
dialog 311 "Slide"
  static -1 "Folder:" at 0 0
  combo 1081 "" at 0 1 width=20
  button 1085 "<" at 0 2
  button 1578 ">" at 0 3
  button 1090 "Go" at 0 4
end
)";

// Every handler below appends one line here. Tests compare whole vectors, so both the order and
// the count of lines matter. SetUp clears the log before each test.
std::vector<std::string> g_log;

// A key as the user types it: to whichever widget has the focus (the splitter's tracking
// sees the application's events).
void TypeKey(QWidget* fallback, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : fallback;
    // Press and release both go through sendEvent, so the key has taken effect by the time TypeKey
    // returns, with no pumping needed.
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(to, &release);
}

// A mouse event at a point of `in`, sent to the widget there (the grabber while one holds
// the mouse).
void MouseAt(QWidget* in, QEvent::Type type, QPoint at, Qt::MouseButton button,
             Qt::MouseButtons held) {
    // The global point is computed from `in` before the target is chosen, so the event's local
    // position is correct for whichever widget receives it, the grabber included.
    const QPointF global = in->mapToGlobal(QPointF(at));
    QWidget* to = QWidget::mouseGrabber() ? QWidget::mouseGrabber() : in->childAt(at);
    // childAt gives null where no child covers the point; the event then goes to `in` itself.
    if (!to)
        to = in;
    QMouseEvent e(type, to->mapFromGlobal(global), global, button, held, Qt::NoModifier);
    QApplication::sendEvent(to, &e);
}

// A view that draws nothing. Its destructor calls the static onDelete hook, which lets the last
// test inspect the splitter while each pane is being destroyed.
class CBarsView : public CView {
    DECLARE_DYNCREATE(CBarsView)
public:
    // The hook runs before CView's destructor, so the view is still a CBarsView when the splitter
    // is queried.
    ~CBarsView() override {
        if (onDelete)
            onDelete(this);
    }
    void OnDraw(CDC*) override {}
    // Called by each view's destructor while set.
    static inline std::function<void(CBarsView*)> onDelete;
};
IMPLEMENT_DYNCREATE(CBarsView, CView)

class CBarsDoc : public CDocument {
    DECLARE_DYNCREATE(CBarsDoc)
public:
    // Succeeds without reading anything, so the tests can open made-up paths such as "/d/one.mem".
    BOOL OnOpenDocument(const char*) override { return TRUE; }
};
IMPLEMENT_DYNCREATE(CBarsDoc, CDocument)

// A child frame with a 2 x 2 dynamic splitter.
class CSplitChild : public CMDIChildWnd {
    DECLARE_DYNCREATE(CSplitChild)
public:
    BOOL OnCreateClient(CREATESTRUCT*, CCreateContext* context) override {
        // The splitter allows at most 2 rows and 2 columns, with a 280 x 150 minimum per pane, the
        // minimum the later splitter tests rely on. The creation context lets each new pane get a
        // view of the frame's document.
        return splitter.Create(this, 2, 2, CSize(280, 150), context);
    }
    LRESULT OnSaveFrameState(WPARAM w, LPARAM l) override {
        // Records both message parameters. Returning 1 lets the test check that SendMessage passed
        // the child's result back.
        g_log.push_back("save-state " + std::to_string(w) + " " + std::to_string(l));
        return 1;
    }
    // The "child-" prefix keeps this frame's start and end apart from the main frame's in the
    // moves test.
    void OnEnterSizeMove() override { g_log.push_back("child-enter"); }
    void OnExitSizeMove() override { g_log.push_back("child-exit"); }
    CSplitterWnd splitter;
};
IMPLEMENT_DYNCREATE(CSplitChild, CMDIChildWnd)

class CBarsMainFrame : public CMDIFrameWnd {
public:
    // Maps are filled in the constructor, before any window exists. The update handlers read the
    // public fields below, so a test can change a field and rerun idle processing to see the bars
    // follow.
    CBarsMainFrame() {
        MapUpdateUI(600, [this](CCmdUI* ui) { ui->Enable(copyEnabled); });
        MapUpdateUI(601, [this](CCmdUI* ui) { ui->SetCheck(zoomChecked); });
        MapCommand(600, [] {});
        MapCommand(601, [] {});
        // Only the third status pane (20031) has an update handler. Pane 20030 keeps whatever
        // OnCreate wrote into it.
        MapUpdateUI(20031, [this](CCmdUI* ui) { ui->SetText(timeText.c_str()); });
        MapUpdateUI(1085, [this](CCmdUI* ui) { ui->Enable(backEnabled); });
        MapCommand(1085, [] { g_log.push_back("cmd 1085"); });
        MapCommand(1578, [] { g_log.push_back("cmd 1578"); });
        // Fires on the combo's selection-change notification, not on a plain command.
        MapControl(CBN_SELCHANGE, 1081, [] { g_log.push_back("folder changed"); });
        // The range covers the placeholders 700 and 701 and the entries 710 and 711 that replace
        // 701, so a pick from the expanded menu logs its ID.
        MapCommandRange(700, 799, [](UINT id) { g_log.push_back("cmd " + std::to_string(id)); });
    }
    int OnCreate() override {
        // Base creation comes first. Any failed step returns -1, which makes LoadFrame fail and
        // SetUp's assertion stop the test.
        if (CMDIFrameWnd::OnCreate() == -1)
            return -1;
        if (!toolBar.CreateEx(this, 0, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(), 80) ||
            !toolBar.LoadToolBarIndirect(ParseUiResources(kResources).toolBars.at(0)))
            return -1;
        const auto templates = ParseDialogTemplates(kDialogBar);
        if (!dialogBar.CreateIndirect(this, templates.at(0), WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE805))
            return -1;
        // Both bars become bands of the rebar, in order. Band index 1 is therefore the dialog bar,
        // which MaximizeBand then widens.
        if (!rebar.Create(this) || !rebar.AddBar(&toolBar) || !rebar.AddBar(&dialogBar))
            return -1;
        rebar.MaximizeBand(1);
        // Index 0 is the separator pane that receives "Ready". The other two panes are sized from
        // sample strings measured by the status bar, so each fits text of that length.
        const UINT panes[] = {ID_SEPARATOR, 20030, 20031};
        if (!statusBar.Create(this) || !statusBar.SetIndicators(panes, 3))
            return -1;
        statusBar.SetPaneInfo(1, 20030, SBPS_NORMAL, statusBar.GetTextWidth(" 00-00-00 "));
        statusBar.SetPaneInfo(2, 20031, SBPS_NORMAL, statusBar.GetTextWidth(" 00:00 "));
        statusBar.SetPaneText(0, "Ready");
        // Pane 1 has no update handler, so this text survives every idle pass; the first test
        // checks that.
        statusBar.SetPaneText(1, " 26-12-12 ");
        return 0;
    }
    void OnInitMenu(CMenu*) override { g_log.push_back("initmenu"); }
    void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sys) override {
        // The base class runs first, so the frame's own popup work, such as check marks for the
        // view commands, is already done when the log line is added.
        CMDIFrameWnd::OnInitMenuPopup(popup, index, sys);
        g_log.push_back("initmenupopup " + std::to_string(index));
        // Entries between the placeholders 700 and 701; the end one goes.
        if (popup->GetMenuState(701, MF_BYCOMMAND) != static_cast<UINT>(-1)) {
            popup->InsertMenu(701, MF_BYCOMMAND | MF_STRING, 710, "Graph &1");
            popup->InsertMenu(701, MF_BYCOMMAND | MF_STRING, 711, "Graph &2");
            popup->RemoveMenu(701, MF_BYCOMMAND);
        }
    }
    BOOL OnAppCommand(CWnd*, UINT cmd, UINT, UINT) override {
        // Returns TRUE for every command and logs its value; the test expects 1 for back and 2 for
        // forward.
        g_log.push_back("appcommand " + std::to_string(cmd));
        return TRUE;
    }
    void OnDropFiles(const std::vector<CString>& files) override {
        // One log line per file, in the order the frame hands them over.
        for (const CString& f : files)
            g_log.push_back("drop " + std::string(f.GetString()));
    }
    void OnEnterSizeMove() override { g_log.push_back("enter"); }
    void OnExitSizeMove() override { g_log.push_back("exit"); }
    void OnMove(int, int) override {
        // Only moves inside a move session are logged, so a move outside one leaves no line.
        if (m_inSizeMove)
            g_log.push_back("move");
    }
    BOOL PreCreateWindow(CREATESTRUCT& cs) override {
        // Fixed creation rectangle of 900 x 600 at (40, 30). The placement test checks that the
        // window is at least this big.
        cs.x = 40;
        cs.y = 30;
        cs.cx = 900;
        cs.cy = 600;
        return CMDIFrameWnd::PreCreateWindow(cs);
    }

    CToolBar toolBar;
    CDialogBar dialogBar;
    CReBar rebar;
    CStatusBar statusBar;
    CMenu menu;
    // The defaults are exactly what the first idle pass expects: Copy disabled, Zoom unchecked,
    // Back enabled, and the time text " 15:42 ".
    bool copyEnabled = false;
    int zoomChecked = 0;
    bool backEnabled = true;
    std::string timeText = " 15:42 ";
};

class FrameBars : public ::testing::Test {
protected:
    void SetUp() override {
        // SetUp order matters. The Qt application comes first, then the profile store is reset and
        // the log cleared, then the app and its template are created. The recent-file list of 8 is
        // loaded before the frame exists.
        EnsureApplication();
        SetProfileStore(nullptr);
        g_log.clear();
        app = std::make_unique<CWinApp>("Bars");
        // Resource 91 belongs to the template. Every OpenDocumentFile creates a CSplitChild
        // holding CBarsView panes over a CBarsDoc.
        tmpl = new CMultiDocTemplate(91, RUNTIME_CLASS(CBarsDoc), RUNTIME_CLASS(CSplitChild),
                                     RUNTIME_CLASS(CBarsView));
        app->AddDocTemplate(tmpl);
        app->LoadStdProfileSettings(8);
        main = new CBarsMainFrame;
        // LoadFrame runs PreCreateWindow and OnCreate, so the bars exist once this passes. The
        // menu is then built from the script and set as the menu bar separately.
        ASSERT_TRUE(main->LoadFrame(90));
        ASSERT_TRUE(main->menu.LoadMenuIndirect(ParseUiResources(kResources).menus.at(0)));
        main->SetMenuBar(&main->menu);
        // Set before the window is shown, so AfxGetMainWnd finds it, which TearDown relies on.
        app->m_pMainWnd = main;
        main->ShowWindow(SW_SHOW);
        PumpFor(5);
    }
    void TearDown() override {
        // The frame is destroyed only while the app still reports a main window. The pumping after
        // the app is reset lets deferred deletions run before the next test.
        if (AfxGetMainWnd())
            main->DestroyWindow();
        app.reset();
        PumpFor(5);
    }
    std::unique_ptr<CWinApp> app;
    CMultiDocTemplate* tmpl = nullptr;
    CBarsMainFrame* main = nullptr;
};
} // namespace

TEST_F(FrameBars, IdleProcessingUpdatesToolBarStatusPanesAndDialogBarWithoutPolling) {
    // No bar keeps a timer of its own.
    EXPECT_TRUE(main->toolBar.GetWidget()->findChildren<QTimer*>().isEmpty());
    // Idle processing is run by hand here. Whatever state the bars show comes from the update
    // handlers during this call.
    app->RunIdleProcessing();
    EXPECT_FALSE(main->toolBar.IsButtonEnabled(600));
    EXPECT_FALSE(main->toolBar.IsButtonChecked(601));
    EXPECT_EQ(main->statusBar.GetPaneText(2), CString(" 15:42 "));
    EXPECT_EQ(main->statusBar.GetPaneText(1), CString(" 26-12-12 ")); // no handler: kept
    CWnd* back = main->dialogBar.GetDlgItem(1085);
    CWnd* go = main->dialogBar.GetDlgItem(1090);
    ASSERT_TRUE(back && go);
    EXPECT_TRUE(back->IsWindowEnabled());
    EXPECT_FALSE(go->IsWindowEnabled()); // a push button nobody handles

    // All four fields change before one pass. The second pass shows that each RunIdleProcessing
    // call picks up the current state.
    main->copyEnabled = true;
    main->zoomChecked = 1;
    main->backEnabled = false;
    main->timeText = " 15:43 ";
    app->RunIdleProcessing();
    EXPECT_TRUE(main->toolBar.IsButtonEnabled(600));
    EXPECT_TRUE(main->toolBar.IsButtonChecked(601));
    EXPECT_FALSE(back->IsWindowEnabled());
    EXPECT_EQ(main->statusBar.GetPaneText(2), CString(" 15:43 "));
}

// The tool bar's tips show while another window (a floating tool dialog) has the focus:
// Qt shows a tip of an inactive window only where the window asks for it.
TEST_F(FrameBars, ToolBarTipsShowWhileAnotherWindowIsActive) {
    // window() climbs from the tool bar to its top-level widget, which must be the frame's own
    // widget for the attribute check to mean anything.
    QWidget* window = main->toolBar.GetWidget()->window();
    EXPECT_EQ(window, main->GetWidget());
    EXPECT_TRUE(window->testAttribute(Qt::WA_AlwaysShowToolTips));
}

TEST_F(FrameBars, DialogBarControlsReachTheFrame) {
    // Each message goes to the dialog bar, not the frame, with the notification code in the high
    // word. The log shows both reached the frame's maps in the order sent.
    main->dialogBar.SendMessage(WM_COMMAND, MAKEWPARAM(1085, BN_CLICKED),
                                reinterpret_cast<LPARAM>(main->dialogBar.GetDlgItem(1085)));
    main->dialogBar.SendMessage(WM_COMMAND, MAKEWPARAM(1081, CBN_SELCHANGE),
                                reinterpret_cast<LPARAM>(main->dialogBar.GetDlgItem(1081)));
    EXPECT_EQ(g_log, (std::vector<std::string>{"cmd 1085", "folder changed"}));
}

TEST_F(FrameBars, ShowControlBarAndTheViewCommandsFlipEachBar) {
    EXPECT_TRUE(main->statusBar.IsWindowVisible());
    // The view command toggles the bar it names; ShowControlBar sets visibility directly.
    main->SendMessage(WM_COMMAND, MAKEWPARAM(ID_VIEW_STATUS_BAR, 0), 0);
    EXPECT_FALSE(main->statusBar.IsWindowVisible());
    main->ShowControlBar(&main->toolBar, FALSE, FALSE);
    EXPECT_FALSE(main->toolBar.IsWindowVisible());
    EXPECT_TRUE(main->dialogBar.IsWindowVisible());
    main->ShowControlBar(&main->dialogBar, FALSE, FALSE);
    // Once the tool bar and the dialog bar are both hidden, no rebar band is visible.
    EXPECT_FALSE(main->rebar.AnyBandVisible());
    main->ShowControlBar(&main->toolBar, TRUE, FALSE);
    main->ShowControlBar(&main->statusBar, TRUE, FALSE);
    EXPECT_TRUE(main->toolBar.IsWindowVisible());
    EXPECT_TRUE(main->statusBar.IsWindowVisible());
}

TEST_F(FrameBars, OpeningAMenuSendsInitMessagesAndTakesEntriesBetweenPlaceholders) {
    CMenu* view = main->menu.GetSubMenu(1);
    ASSERT_NE(view, nullptr);
    // Emitting aboutToShow stands in for the user opening the View popup, which is index 1 in the
    // menu bar.
    Q_EMIT view->GetQMenu()->aboutToShow();
    EXPECT_EQ(g_log, (std::vector<std::string>{"initmenu", "initmenupopup 1"}));
    // Five items: 700 stays at position 2, followed by the two inserted entries.
    ASSERT_EQ(view->GetMenuItemCount(), 5u);
    EXPECT_EQ(view->GetMenuItemID(2), 700u);
    EXPECT_EQ(view->GetMenuItemID(3), 710u);
    EXPECT_EQ(view->GetMenuItemID(4), 711u);
    // The view commands' check marks came from the bars' own state.
    EXPECT_EQ(view->GetMenuState(ID_VIEW_STATUS_BAR, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    // The popup is closed again before the tracked-popup case below.
    Q_EMIT view->GetQMenu()->aboutToHide();

    // A popup tracked by code tells its owner too.
    g_log.clear();
    CMenu popup;
    popup.CreatePopupMenu();
    popup.AppendMenu(MF_STRING, 700, "Begin");
    popup.AppendMenu(MF_STRING, 701, "End");
    // The stub picks whatever sits at position 1 after init has run. Init has turned Begin, End
    // into Begin, 710, 711, so the command is 710.
    PopupMenuHandler old = SetPopupMenuHandler([](CMenu& m, int, int) { return m.GetMenuItemID(1); });
    popup.TrackPopupMenu(TPM_RIGHTBUTTON, 10, 10, main);
    // The previous handler is put back right away, so other menus are unaffected.
    SetPopupMenuHandler(old);
    EXPECT_EQ(g_log, (std::vector<std::string>{"initmenu", "initmenupopup 0", "cmd 710"}));
}

TEST_F(FrameBars, RecentFileSubmenuFollowsTheListAndTheProfile) {
    CMenu* recent = main->menu.GetSubMenu(0)->GetSubMenu(1);
    ASSERT_NE(recent, nullptr);
    // With an empty list, only the grayed placeholder remains.
    main->OnInitMenuPopup(recent, 1, FALSE);
    ASSERT_EQ(recent->GetMenuItemCount(), 1u);
    EXPECT_EQ(recent->GetMenuState(57616, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
    CRecentFileList* list = app->GetRecentFileList();
    ASSERT_NE(list, nullptr);
    // GetSize is the list's capacity, set by LoadStdProfileSettings(8); it is already 8 while the
    // list is empty.
    EXPECT_EQ(list->GetSize(), 8);
    // Adding "/a/1.mem" a second time moves it to the front instead of duplicating it. The list
    // ends as &3, 1, 2, so the menu has 3 items.
    for (const char* f : {"/a/1.mem", "/a/2.mem", "/a/1.mem", "/a/&3.mem"})
        app->AddToRecentFileList(f);
    main->OnInitMenuPopup(recent, 1, FALSE);
    ASSERT_EQ(recent->GetMenuItemCount(), 3u);
    CString text;
    recent->GetMenuString(0, text, MF_BYPOSITION);
    // The leading "&1 " is the number mnemonic, and the path's own & is doubled so it shows as a
    // literal ampersand.
    EXPECT_EQ(text, CString("&1 /a/&&3.mem"));
    recent->GetMenuString(2, text, MF_BYPOSITION);
    EXPECT_EQ(text, CString("&3 /a/2.mem"));
    // Entries take consecutive IDs from the placeholder's: position 2 gives 57616 + 2 = 57618.
    EXPECT_EQ(recent->GetMenuItemID(2), 57618u);
    // Removing "/a/&3.mem" leaves two entries. WriteList stores them as File1 and File2 and writes
    // no File3.
    list->Remove(0);
    list->WriteList();
    EXPECT_EQ(GetProfileString("Recent File List", "File1"), CString("/a/1.mem"));
    EXPECT_EQ(GetProfileString("Recent File List", "File2"), CString("/a/2.mem"));
    EXPECT_EQ(GetProfileString("Recent File List", "File3", "none"), CString("none"));
    // Twelve more adds against a capacity of 8: the count stays at 8 and the newest, "/b/11.mem",
    // comes first.
    for (int i = 0; i < 12; ++i)
        app->AddToRecentFileList(CString::Formatted("/b/%d.mem", i));
    EXPECT_EQ(list->GetCount(), 8);
    EXPECT_EQ((*list)[0], CString("/b/11.mem"));
}

TEST_F(FrameBars, DroppedFilesAndBackForwardButtonsAnywhereInTheWindow) {
    // The drag enter must be accepted before the drop is sent; otherwise no drop reaches
    // OnDropFiles.
    main->DragAcceptFiles(TRUE);
    QMimeData data;
    // A non-ASCII name keeps the file system's bytes (UTF-8), not a window text's.
    // A Shift-JIS name arrives percent-encoded; its bytes are no UTF-8 and must not be replaced.
    data.setUrls({QUrl::fromLocalFile("/d/one.mem"), QUrl::fromLocalFile("/d/two.rec"),
                  QUrl::fromLocalFile(QString::fromUtf8("/d/\xe6\xb3\xa2.mem")),
                  QUrl::fromEncoded("file:///d/%83%65%83%58%83%67.mem")});
    QWidget* w = main->GetWidget();
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &enter);
    EXPECT_TRUE(enter.isAccepted());
    // The log order follows the URL order set in the mime data.
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &drop);
    EXPECT_EQ(g_log, (std::vector<std::string>{"drop /d/one.mem", "drop /d/two.rec",
                                                "drop /d/\xe6\xb3\xa2.mem", "drop /d/\x83\x65\x83\x58\x83\x67.mem"}));

    // So does one from the command line.
    char prog[] = "lumetra", arg[] = "/d/\xe6\xb3\xa2.mem";
    char* argv[] = {prog, arg};
    // argv[0] is the program; only the one argument after it counts as a file.
    app->SetCommandLine(2, argv);
    ASSERT_EQ(app->GetCommandLineFiles().size(), 1u);
    EXPECT_EQ(app->GetCommandLineFiles()[0], CString("/d/\xe6\xb3\xa2.mem"));
    g_log.clear();

    // Back and forward pressed over a view inside a child frame.
    ASSERT_NE(app->OpenDocumentFile("/d/one.mem"), nullptr);
    CWnd* view = main->MDIGetActive()->GetActiveView();
    ASSERT_NE(view, nullptr);
    // Cleared after opening, since opening the document may add lines of its own.
    g_log.clear();
    // Left is pressed too: it must add no line, so the log holds only the two app commands.
    for (Qt::MouseButton b : {Qt::BackButton, Qt::ForwardButton, Qt::LeftButton}) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), b, b, Qt::NoModifier);
        QApplication::sendEvent(view->GetWidget(), &press);
    }
    EXPECT_EQ(g_log, (std::vector<std::string>{"appcommand 1", "appcommand 2"}));
}

TEST_F(FrameBars, SaveStateMessagePlacementAndCreationRectangle) {
    CRect r;
    main->GetWindowRect(&r);
    // The window may come out larger than the requested rectangle, but never smaller.
    EXPECT_EQ(r.Width() >= 900 && r.Height() >= 600, true);
    ASSERT_NE(app->OpenDocumentFile("/d/one.mem"), nullptr);
    CMDIChildWnd* child = main->MDIGetActive();
    ASSERT_NE(child, nullptr);
    // The child's OnSaveFrameState answers with 1 and logs "save-state 0 0".
    EXPECT_EQ(child->SendMessage(WM_SAVE_FRAME_STATE, 0, 0), 1);
    EXPECT_EQ(g_log.back(), "save-state 0 0");

    WINDOWPLACEMENT wp;
    wp.showCmd = SW_SHOWNORMAL;
    wp.rcNormalPosition = CRect(20, 10, 420, 310);
    // The normal rectangle is set first, then the child is maximized. Placement must report
    // maximized while keeping (20, 10, 420, 310) as the normal rectangle.
    ASSERT_TRUE(child->SetWindowPlacement(&wp));
    child->ShowWindow(SW_SHOWMAXIMIZED);
    WINDOWPLACEMENT got;
    ASSERT_TRUE(child->GetWindowPlacement(&got));
    EXPECT_EQ(got.showCmd, SW_SHOWMAXIMIZED);
    EXPECT_EQ(CRect(got.rcNormalPosition), CRect(20, 10, 420, 310));

    WINDOWPLACEMENT mainWp;
    ASSERT_TRUE(main->GetWindowPlacement(&mainWp));
    EXPECT_EQ(mainWp.showCmd, SW_SHOWNORMAL);
    EXPECT_GE(CRect(mainWp.rcNormalPosition).Width(), 900);
}

TEST_F(FrameBars, MovesReportStartStepsAndEnd) {
    // A top-level frame: the steps as they come, the end after a pause.
    QWidget* w = main->GetWidget();
    // Two moves by code in a row. After 20 ms, one session has started with at least one step and
    // has not ended yet.
    w->move(w->x() + 10, w->y());
    w->move(w->x() + 10, w->y());
    PumpFor(20);
    ASSERT_FALSE(g_log.empty());
    EXPECT_EQ(g_log.front(), "enter");
    EXPECT_NE(std::find(g_log.begin(), g_log.end(), "move"), g_log.end());
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "exit"), 0);
    // The end comes only after kSizeMovePauseMs has passed without a move. One "enter" for both
    // moves shows they formed a single session.
    PumpFor(CFrameWnd::kSizeMovePauseMs + 200);
    EXPECT_EQ(g_log.back(), "exit");
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "enter"), 1);

    // A child frame: the mouse press and release around the moves.
    ASSERT_NE(app->OpenDocumentFile("/d/one.mem"), nullptr);
    auto* child = main->MDIGetActive();
    QMdiSubWindow* sub = child->GetSubWindow();
    g_log.clear();
    // A sub-window moved by code with no mouse press starts no session.
    sub->move(sub->x() + 5, sub->y()); // by code: no start
    EXPECT_TRUE(g_log.empty());
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(sub, &press);
    sub->move(sub->x() + 5, sub->y());
    sub->move(sub->x() + 5, sub->y());
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(sub, &release);
    // No "move" line appears, because only the main frame's OnMove logs and CSplitChild does not
    // override it.
    EXPECT_EQ(g_log, (std::vector<std::string>{"child-enter", "child-exit"}));
}

TEST_F(FrameBars, SplitterPanesShowTheFramesDocument) {
    CDocument* doc = app->OpenDocumentFile("/d/one.mem");
    ASSERT_NE(doc, nullptr);
    auto* child = dynamic_cast<CSplitChild*>(main->MDIGetActive());
    ASSERT_NE(child, nullptr);
    CSplitterWnd& s = child->splitter;
    // A new child starts with one pane at (0, 0); row * 10 + col being 0 checks that both are 0.
    EXPECT_EQ(s.GetRowCount() * s.GetColumnCount(), 1);
    CWnd* first = s.GetPane(0, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(child->GetActiveView(), first);
    int row = -1, col = -1;
    EXPECT_EQ(s.GetActivePane(&row, &col), first);
    EXPECT_EQ(row * 10 + col, 0);

    // 860 x 520 leaves room for two panes each way: 2 x 280 = 560 < 860 and 2 x 150 = 300 < 520.
    child->GetSubWindow()->resize(860, 520);
    PumpFor(5);
    ASSERT_TRUE(s.DoKeyboardSplit());
    // Return ends the keyboard split at its starting outline in the middle, giving 2 x 2 and four
    // views of the one document.
    TypeKey(s.GetWidget(), Qt::Key_Return);
    EXPECT_EQ(s.GetRowCount(), 2);
    EXPECT_EQ(s.GetColumnCount(), 2);
    EXPECT_EQ(doc->GetViewCount(), 4);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) {
            auto* v = dynamic_cast<CBarsView*>(s.GetPane(r, c));
            ASSERT_NE(v, nullptr);
            EXPECT_EQ(v->GetDocument(), doc);
            // Each pane's control ID comes from IdFromRowCol, so the ID follows the pane's row and
            // column.
            EXPECT_EQ(v->GetDlgCtrlID(), s.IdFromRowCol(r, c));
            EXPECT_EQ(v->GetParentFrame(), child);
        }
    EXPECT_EQ(s.GetPane(2, 0), nullptr);
    s.SetActivePane(1, 1);
    EXPECT_EQ(child->GetActiveView(), s.GetPane(1, 1));
    // Fails because the splitter was created with a limit of two rows.
    EXPECT_FALSE(s.SplitRow(0)); // at most two rows

    // After row 0 goes, the old row 1 becomes row 0 and its panes are renumbered; the ID check on
    // (0, 1) confirms this.
    s.DeleteRow(0);
    EXPECT_EQ(s.GetRowCount(), 1);
    EXPECT_EQ(doc->GetViewCount(), 2);
    EXPECT_EQ(s.GetPane(0, 1)->GetDlgCtrlID(), s.IdFromRowCol(0, 1));
    // The active view is still a pane (the focus may have moved on to another one).
    EXPECT_TRUE(s.IsChildPane(child->GetActiveView(), nullptr, nullptr));
    // Deleting the last extra column leaves one view, and the child still has an active view.
    s.DeleteColumn(1);
    EXPECT_EQ(doc->GetViewCount(), 1);
    EXPECT_NE(child->GetActiveView(), nullptr);
}

// A bar dragged with the mouse and released where a pane would be smaller than its minimum
// (280 x 150) takes that pane's row or column away; released at the minimum, all stay.
TEST_F(FrameBars, ABarReleasedBelowTheMinimumRemovesItsPane) {
    // For example, "top row below it" releases at 150 - 1 = 149 from the top. "bottom row below
    // it" releases at total - 149. Both leave a pane 1 pixel under the minimum.
    struct Case {
        const char* what;
        bool rowBar;
        bool nearEnd;  // towards the bottom or right edge, else the top or left one
        int gap;       // the pane's size where the bar is released, less its minimum
        int rows, cols;
    } cases[] = {
        {"top row at the minimum", true, false, 0, 2, 2},
        {"top row below it", true, false, -1, 1, 2},
        {"bottom row below it", true, true, -1, 1, 2},
        {"left column at the minimum", false, false, 0, 2, 2},
        {"left column below it", false, false, -1, 2, 1},
        {"right column below it", false, true, -1, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case opens its own child and closes it at the end, so no split state carries over
        // between cases.
        CDocument* doc = app->OpenDocumentFile("/d/one.mem");
        ASSERT_NE(doc, nullptr);
        auto* child = dynamic_cast<CSplitChild*>(main->MDIGetActive());
        ASSERT_NE(child, nullptr);
        child->GetSubWindow()->resize(860, 520);
        PumpFor(5);
        CSplitterWnd& s = child->splitter;
        ASSERT_TRUE(s.DoKeyboardSplit());
        TypeKey(s.GetWidget(), Qt::Key_Return);
        PumpFor(5);
        // The outer splitter holds the rows; its first widget is the inner splitter holding the
        // first row's columns. Row bars move in the outer one, column bars in the inner one.
        auto* outer = s.GetWidget()->findChild<QSplitter*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_NE(outer, nullptr);
        QSplitter* bars = c.rowBar ? outer : qobject_cast<QSplitter*>(outer->widget(0));
        ASSERT_NE(bars, nullptr);
        const int minimum = c.rowBar ? 150 : 280;
        const int total = bars->sizes().value(0) + bars->sizes().value(1);
        // Ten pixels of slack beyond two minimums, so positions at either end are reachable.
        ASSERT_GT(total, 2 * minimum + 10);
        // Where the bar's leading edge goes, in the splitter's own coordinates.
        const int size = minimum + c.gap;
        const int at = c.nearEnd ? total - size : size;
        QSplitterHandle* handle = bars->handle(1);
        ASSERT_NE(handle, nullptr);
        const QPoint grip(2, 2);
        // Moves the grip point along the bar's axis only, keeping the other coordinate at the
        // grip.
        const auto along = [&](int pos) { return c.rowBar ? QPoint(grip.x(), pos + grip.y()) : QPoint(pos + grip.x(), grip.y()); };
        const auto mouse = [&](QEvent::Type type, QPoint inSplitter, Qt::MouseButtons held) {
            const QPointF global = bars->mapToGlobal(inSplitter);
            const QPointF local = handle->mapFromGlobal(global.toPoint());
            QMouseEvent e(type, local, global, Qt::LeftButton, held, Qt::NoModifier);
            QApplication::sendEvent(handle, &e);
        };
        const QPoint start = handle->mapTo(bars, grip);
        mouse(QEvent::MouseButtonPress, start, Qt::LeftButton);
        // Over the limit and back while held: nothing goes.
        mouse(QEvent::MouseMove, along(minimum / 3), Qt::LeftButton);
        EXPECT_EQ(s.GetRowCount() * s.GetColumnCount(), 4);
        mouse(QEvent::MouseMove, along(at), Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, along(at), Qt::NoButton);
        PumpFor(5);
        EXPECT_EQ(s.GetRowCount(), c.rows);
        EXPECT_EQ(s.GetColumnCount(), c.cols);
        EXPECT_EQ(doc->GetViewCount(), c.rows * c.cols);
        if (c.gap == 0) {
            // At exactly the minimum, the pane keeps the size it was dragged to.
            EXPECT_EQ(bars->sizes().value(c.nearEnd ? 1 : 0), size);
        }
        child->SendMessage(WM_CLOSE);
        PumpFor(5);
    }
}

// A split box dragged out and let go splits there when both panes keep their minimum
// (280 x 150); let go nearer an edge, or after Esc, nothing splits. A box goes once its
// direction is split.
TEST_F(FrameBars, ASplitBoxSplitsWhereItIsLetGo) {
    struct Case {
        const char* what;
        bool rowBox;
        int at;      // where the pointer lets go, along the box's direction
        bool escape; // Esc while dragging
        int rows, cols;
    } cases[] = {
        {"row box in the middle", true, 250, false, 2, 1},
        {"row box near the top", true, 140, false, 1, 1},
        {"row box near the bottom", true, -140, false, 1, 1},
        {"column box in the middle", false, 400, false, 1, 2},
        {"column box near the left", false, 270, false, 1, 1},
        {"column box near the right", false, -270, false, 1, 1},
        {"row box with Esc", true, 250, true, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDocument* doc = app->OpenDocumentFile("/d/one.mem");
        ASSERT_NE(doc, nullptr);
        auto* child = dynamic_cast<CSplitChild*>(main->MDIGetActive());
        ASSERT_NE(child, nullptr);
        child->GetSubWindow()->resize(860, 520);
        PumpFor(5);
        CSplitterWnd& s = child->splitter;
        QWidget* w = s.GetWidget();
        const CRect box = s.GetSplitBoxRect(c.rowBox);
        ASSERT_FALSE(box.IsRectEmpty());
        // At the top right and the bottom right corner.
        EXPECT_EQ(box.right, w->width());
        // The row box touches the top edge and the column box the bottom edge; both sit at the
        // right edge.
        EXPECT_EQ(c.rowBox ? box.top : box.bottom, c.rowBox ? 0 : w->height());
        const int extent = c.rowBox ? w->height() : w->width();
        const int along = c.at < 0 ? extent + c.at : c.at;
        const QPoint grip = QPoint(box.CenterPoint().x, box.CenterPoint().y);
        const QPoint to = c.rowBox ? QPoint(w->width() / 2, along) : QPoint(along, w->height() / 2);
        MouseAt(w, QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
        // Pressing on the box alone starts tracking, before any move.
        EXPECT_TRUE(s.IsTracking());
        MouseAt(w, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        if (c.escape)
            TypeKey(w, Qt::Key_Escape);
        MouseAt(w, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        PumpFor(5);
        EXPECT_FALSE(s.IsTracking());
        EXPECT_EQ(s.GetRowCount(), c.rows);
        EXPECT_EQ(s.GetColumnCount(), c.cols);
        EXPECT_EQ(doc->GetViewCount(), c.rows * c.cols);
        if (c.rows * c.cols == 2) {
            // The new bar lies under the pointer; that box is gone, the other one stays.
            auto* outer = w->findChild<QSplitter*>(QString(), Qt::FindDirectChildrenOnly);
            QSplitter* bars = c.rowBox ? outer : qobject_cast<QSplitter*>(outer->widget(0));
            const int first = bars->sizes().value(0);
            // The first pane ends at or before the pointer and the bar's far side lies past it, so
            // the pointer is over the new bar.
            EXPECT_LE(first, along);
            EXPECT_GT(first + bars->handleWidth(), along);
            EXPECT_TRUE(s.GetSplitBoxRect(c.rowBox).IsRectEmpty());
            EXPECT_FALSE(s.GetSplitBoxRect(!c.rowBox).IsRectEmpty());
        }
        child->SendMessage(WM_CLOSE);
        PumpFor(5);
    }
}

// A split box dragged out while its frame closes (Ctrl+F4, the window manager's close) or a
// box opens (the exit question): the tracking ends without a split and gives the pointer its
// shape back; the input that follows reaches the box, and nothing of the closed frame.
TEST_F(FrameBars, ASplitBoxDragEndsWhenItsFrameClosesOrABoxOpens) {
    struct Tracked {
        CSplitChild* child;
        QWidget* w;
    };
    // Opens a new child, presses its row box and drags to y = 250, leaving the splitter tracking
    // when it returns.
    const auto trackRowBox = [&]() -> Tracked {
        EXPECT_NE(app->OpenDocumentFile("/d/one.mem"), nullptr);
        auto* child = dynamic_cast<CSplitChild*>(main->MDIGetActive());
        if (!child) return {nullptr, nullptr};
        child->GetSubWindow()->resize(860, 520);
        PumpFor(5);
        QWidget* w = child->splitter.GetWidget();
        const CRect box = child->splitter.GetSplitBoxRect(TRUE);
        MouseAt(w, QEvent::MouseButtonPress, QPoint(box.CenterPoint().x, box.CenterPoint().y), Qt::LeftButton,
                Qt::LeftButton);
        MouseAt(w, QEvent::MouseMove, QPoint(w->width() / 2, 250), Qt::NoButton, Qt::LeftButton);
        EXPECT_TRUE(child->splitter.IsTracking());
        return {child, w};
    };
    {
        SCOPED_TRACE("the frame closed");
        const Tracked t = trackRowBox();
        ASSERT_NE(t.child, nullptr);
        // The frame's memory, once freed, holds nothing that a use could take for its own.
        const FreedMemoryPattern pattern;
        t.child->SendMessage(WM_CLOSE);
        EXPECT_EQ(main->MDIGetActive(), nullptr);
        QWidget* m = main->GetWidget();
        // Input after the close goes to the main window. Release and Return must not act on the
        // closed child's splitter.
        MouseAt(m, QEvent::MouseMove, QPoint(300, 300), Qt::NoButton, Qt::LeftButton);
        TypeKey(m, Qt::Key_Return);
        MouseAt(m, QEvent::MouseButtonRelease, QPoint(300, 300), Qt::LeftButton, Qt::NoButton);
        PumpFor(5);
        // A null override cursor means the tracking's cursor was removed, not left stacked.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    {
        SCOPED_TRACE("a box opened");
        const Tracked t = trackRowBox();
        ASSERT_NE(t.child, nullptr);
        int answer = 0;
        bool stuck = false;
        // The box runs from the event loop, so exec's own loop is already running when the
        // zero-delay timer sends Return. The 3000 ms timer ends the box with 0 if that Return
        // never reaches it.
        QTimer::singleShot(0, main->GetWidget(), [&] {
            QMessageBox box(QMessageBox::Question, "Bars", "Quit?", QMessageBox::Yes | QMessageBox::No,
                            main->GetWidget());
            box.setDefaultButton(QMessageBox::Yes);
            QTimer::singleShot(0, &box, [&box] {
                for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                    QKeyEvent key(type, Qt::Key_Return, Qt::NoModifier);
                    QApplication::sendEvent(&box, &key);
                }
            });
            QTimer::singleShot(3000, &box, [&] {
                stuck = true;
                box.done(0);
            });
            answer = box.exec();
        });
        // Waits up to 10000 ms for exec to return. Yes is the default button, so Return answers
        // Yes.
        PumpUntil([&] { return answer != 0; }, 10000);
        EXPECT_FALSE(stuck) << "the box did not get its Return";
        EXPECT_EQ(answer, QMessageBox::Yes);
        EXPECT_FALSE(t.child->splitter.IsTracking());
        EXPECT_EQ(t.child->splitter.GetRowCount(), 1);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        // The release that would end the drag arrives after the box has closed; it must not split.
        MouseAt(t.w, QEvent::MouseButtonRelease, QPoint(t.w->width() / 2, 250), Qt::LeftButton, Qt::NoButton);
        PumpFor(5);
        EXPECT_EQ(t.child->splitter.GetRowCount(), 1);
        t.child->SendMessage(WM_CLOSE);
        PumpFor(5);
    }
}

// The keyboard split: the outline starts in the middle and moves 16 pixels a key (1 with
// Ctrl); Enter or a click splits where it stands, Esc leaves one pane, and an outline at an
// edge splits only the other way.
TEST_F(FrameBars, TheKeyboardSplitPlacesTheOutlineByKeysOrClick) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, Qt::KeyboardModifiers>> keys;
        // In the first case, Down twice gives dy = 2 x 16 = 32. Left moves -16 and Ctrl+Right
        // moves +1, so dx = -15.
        int dx, dy; // the outline's expected move from the middle
        bool click; // ends by a click at (300, 200) instead of the keys
        int rows, cols;
    } cases[] = {
        {"arrows, then Enter",
         {{Qt::Key_Down, {}},
          {Qt::Key_Down, {}},
          {Qt::Key_Left, {}},
          {Qt::Key_Right, Qt::ControlModifier},
          {Qt::Key_Return, {}}},
         -15,
         32,
         false,
         2,
         2},
        {"Esc",
         {{Qt::Key_Down, {}}, {Qt::Key_Escape, {}}, {Qt::Key_Return, {}}},
         0,
         0,
         false,
         1,
         1},
        {"up to the top edge, then Enter", {}, 0, 0, false, 1, 2},
        {"a click", {}, 0, 0, true, 2, 2},
    };
    // Twenty Up presses move 320 pixels, more than half of the 520 height, so the outline reaches
    // the top edge and Enter splits only the columns.
    cases[2].keys.assign(20, {Qt::Key_Up, {}});
    cases[2].keys.push_back({Qt::Key_Return, {}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDocument* doc = app->OpenDocumentFile("/d/one.mem");
        ASSERT_NE(doc, nullptr);
        auto* child = dynamic_cast<CSplitChild*>(main->MDIGetActive());
        ASSERT_NE(child, nullptr);
        child->GetSubWindow()->resize(860, 520);
        PumpFor(5);
        CSplitterWnd& s = child->splitter;
        QWidget* w = s.GetWidget();
        ASSERT_TRUE(s.DoKeyboardSplit());
        const CPoint start = s.GetTrackPos();
        // Within 3 pixels of the middle, to allow for rounding and bar width.
        EXPECT_NEAR(start.x, w->width() / 2, 3);
        EXPECT_NEAR(start.y, w->height() / 2, 3);
        for (const auto& [key, mods] : c.keys)
            TypeKey(w, key, mods);
        if (c.click) {
            // The pointer is moved before the click, so the outline sits at (300, 200) when the
            // press ends the split.
            MouseAt(w, QEvent::MouseMove, QPoint(300, 200), Qt::NoButton, Qt::NoButton);
            MouseAt(w, QEvent::MouseButtonPress, QPoint(300, 200), Qt::LeftButton, Qt::LeftButton);
            MouseAt(w, QEvent::MouseButtonRelease, QPoint(300, 200), Qt::LeftButton, Qt::NoButton);
        }
        PumpFor(5);
        EXPECT_FALSE(s.IsTracking());
        EXPECT_EQ(s.GetRowCount(), c.rows);
        EXPECT_EQ(s.GetColumnCount(), c.cols);
        EXPECT_EQ(doc->GetViewCount(), c.rows * c.cols);
        auto* outer = w->findChild<QSplitter*>(QString(), Qt::FindDirectChildrenOnly);
        // Top is the height of the top row and left the width of the first column; the expected
        // splits are checked against these sizes.
        const int top = outer->sizes().value(0);
        const int left = qobject_cast<QSplitter*>(outer->widget(0))->sizes().value(0);
        if (c.click) {
            EXPECT_LE(top, 200);
            EXPECT_GT(top + outer->handleWidth(), 200);
            EXPECT_LE(left, 300);
            EXPECT_GT(left + outer->handleWidth(), 300);
        } else if (c.rows == 2) {
            EXPECT_EQ(top, start.y + c.dy);
            EXPECT_EQ(left, start.x + c.dx);
        } else if (c.cols == 2) {
            EXPECT_EQ(left, start.x + c.dx);
        }
        child->SendMessage(WM_CLOSE);
        PumpFor(5);
    }
}

TEST_F(FrameBars, ScreenshotOfTheMainWindowWithAChild) {
    ASSERT_NE(app->OpenDocumentFile("/d/demo.mem"), nullptr);
    // The menu is set again after the child opens, and Copy is enabled, so the picture shows an
    // enabled button.
    main->SetMenuBar(&main->menu);
    main->copyEnabled = true;
    app->RunIdleProcessing();
    // Pumping lets idle updates and painting finish before grab.
    PumpFor(20);
    const QImage shot = main->GetWidget()->grab().toImage();
    EXPECT_GT(shot.width(), 600);
    // mkpath creates the output folder if it is missing; otherwise save would fail.
    QDir().mkpath(TestOutputDir());
    EXPECT_TRUE(shot.save(QString(TestOutputDir()) + "/ui_mdi_main_window.png"));
}

// While a frame is destroyed its splitter's panes go one by one: each slot is cleared as its
// pane goes, so a walk of the panes meanwhile (a view's destructor asking for its siblings)
// meets only panes that live, and the count says how many are left.
TEST_F(FrameBars, ASplitterClearsEachPaneSlotAsThePaneGoes) {
    ASSERT_NE(app->OpenDocumentFile("/d/one.mem"), nullptr);
    auto* child = dynamic_cast<CSplitChild*>(main->MDIGetActive());
    ASSERT_NE(child, nullptr);
    CSplitterWnd& s = child->splitter;
    child->GetSubWindow()->resize(860, 520);
    PumpFor(5);
    // Split to 2 x 2 before setting the hook, so only destruction is observed.
    ASSERT_TRUE(s.DoKeyboardSplit());
    TypeKey(s.GetWidget(), Qt::Key_Return);
    ASSERT_EQ(s.GetPaneCount(), 4);
    std::vector<CBarsView*> gone;
    std::vector<int> counts;
    // Each call records the view and the pane count at that moment, then walks every slot. A live
    // slot must not hold a view already in "gone" and must still be a CBarsView.
    CBarsView::onDelete = [&](CBarsView* view) {
        gone.push_back(view);
        counts.push_back(s.GetPaneCount());
        for (int r = 0; r < s.GetRowCount(); ++r)
            for (int c = 0; c < s.GetColumnCount(); ++c)
                if (CWnd* pane = s.GetPane(r, c)) {
                    EXPECT_EQ(std::count(gone.begin(), gone.end(), pane), 0) << r << " " << c;
                    EXPECT_TRUE(pane->IsKindOf(RUNTIME_CLASS(CBarsView)));
                }
    };
    child->SendMessage(WM_CLOSE);
    PumpFor(5);
    // Reset before the locals it captures by reference go out of scope, so views destroyed later
    // do not call into them.
    CBarsView::onDelete = nullptr;
    EXPECT_EQ(gone.size(), 4u);
    // Each view sees the count with its own slot already cleared: 3, then 2, 1, 0.
    EXPECT_EQ(counts, (std::vector<int>{3, 2, 1, 0}));
}
