// The main frame in a started application: "Main" restored and written back, the exit
// question, the frame type taken from the active child, the bars' View commands, dropped
// files, the keyboard's context menu, and the tool dialogs' slots (Ctrl+F12, translucency).
#include <filesystem>
#include <map>
#include <memory>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QWidget>
#include <gtest/gtest.h>

#include "TestPaths.h"
#include "app/AppIds.h"
#include "app/FrameChoice.h"
#include "document/LmtrDoc.h"
#include "host/RecordingAppHost.h"
#include "app/StartedApp.h"
#include "host/ToolDlgBase.h"
#include "fixtures/WaveFileWriter.h"
#include "platform/base/FileDialog.h"
#include "platform/ui/CFileDialog.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/FrameworkIds.h"
#include "platform/ui/ModalHooks.h"
#include "views/wave/WaveChildFrame.h"
#include "views/wave/WaveView.h"

namespace fs = std::filesystem;

namespace {

std::string Recording(const char* name, const char* function = "MEM") {
    const fs::path d = fs::path(TestOutputDir()) / "mainframe";
    fs::create_directories(d);
    wavefix::Code1Options o;
    o.function = function;
    const std::string p = (d / name).string();
    wavefix::WriteBytesToFile(p, wavefix::WriteCode1File(o));
    return p;
}

// Holds modifier keys down as the window layer's key state sees them.
class HeldKeys {
public:
    HeldKeys(QWidget* w, std::vector<int> keys) : m_w(w), m_keys(std::move(keys)) {
        for (int k : m_keys) {
            QKeyEvent down(QEvent::KeyPress, k, Mods());
            QCoreApplication::sendEvent(m_w, &down);
        }
    }
    ~HeldKeys() {
        for (int k : m_keys) {
            QKeyEvent up(QEvent::KeyRelease, k, Qt::NoModifier);
            QCoreApplication::sendEvent(m_w, &up);
        }
    }

private:
    Qt::KeyboardModifiers Mods() const {
        Qt::KeyboardModifiers m;
        for (int k : m_keys)
            m |= k == Qt::Key_Control ? Qt::ControlModifier : k == Qt::Key_Alt ? Qt::AltModifier : Qt::ShiftModifier;
        return m;
    }
    QWidget* m_w;
    std::vector<int> m_keys;
};

std::string Value(const CRecordingProfileStore& s, const char* key) {
    auto it = s.values.find(std::string("Main/") + key);
    return it == s.values.end() ? "" : it->second;
}

TEST(MainFrame, MainSectionIsRestoredClampedAndWrittenBack) {
    StartedApp s({}, {{"Main/WindowRect", "10 20 810 620"},
                      {"Main/ShowToolBar", "0"},
                      {"Main/ShowStatusBar", "0"},
                      {"Main/ConfirmExit", "0"},
                      {"Main/Layered", "1"},
                      {"Main/LayeredBlendActive", "0"},
                      {"Main/LayeredBlendInactive", "250"}});
    ASSERT_TRUE(s.started);
    CMainFrame* f = s.Frame();
    EXPECT_FALSE(f->m_wndToolBar.IsWindowVisible());
    EXPECT_FALSE(f->m_wndSlideBar.IsWindowVisible());
    EXPECT_FALSE(f->m_wndStatusBar.IsWindowVisible());
    EXPECT_EQ(f->m_nAlphaActive, 10) << "0 % would hide a tool dialog";
    EXPECT_EQ(f->m_nAlphaInactive, 100);
    EXPECT_TRUE(s.app.IsToolDlgTranslucent());
    f->SendMessage(WM_CLOSE); // no question: ConfirmExit 0
    EXPECT_EQ(s.app.GetMainFrame(), nullptr);
    EXPECT_EQ(Value(*s.store, "WindowRect"), "10 20 810 620");
    EXPECT_EQ(Value(*s.store, "ShowToolBar"), "0");
    EXPECT_EQ(Value(*s.store, "ShowStatusBar"), "0");
    EXPECT_EQ(Value(*s.store, "LayeredBlendActive"), "10");
    EXPECT_EQ(Value(*s.store, "LayeredBlendInactive"), "100");
    EXPECT_EQ(Value(*s.store, "ConfirmExit"), "0");
}

TEST(MainFrame, AnswerNoToTheExitQuestionChangesNothingAndCtrlAltFlipsTheQuestion) {
    StartedApp s({}, {{"Main/ConfirmExit", "1"}});
    CMainFrame* f = s.Frame();
    {
        MessageBoxRecorder no(IDNO);
        MessageBoxRecorder cancel(IDCANCEL);
        f->SendMessage(WM_CLOSE);
        ASSERT_EQ(s.app.GetMainFrame(), f);
        EXPECT_EQ(cancel.texts.size(), 1u);
    }
    EXPECT_TRUE(s.store->writes.empty());
    // Ctrl+Alt at closing turns the question off (and closes without it).
    HeldKeys keys(f->GetWidget(), {Qt::Key_Control, Qt::Key_Alt});
    MessageBoxRecorder asked(IDCANCEL);
    f->SendMessage(WM_CLOSE);
    EXPECT_TRUE(asked.texts.empty());
    EXPECT_EQ(Value(*s.store, "ConfirmExit"), "0");
}

TEST(MainFrame, FrameTypeFollowsTheActiveChildAtExitAndTheKindsAreTold) {
    const std::string mem = Recording("kind.MEM");
    struct Case {
        int openAs;       // FrameType while opening; -2: nothing opened
        int frameKind;    // the main frame's numbering
        int templateKind; // FrameKind
        int stored;       // FrameType after closing, from -5
    } const cases[] = {
        {-1, 0, kWaveFrame, kWaveFrame},
        {3, -1, kFftFrame, kFftFrame},
        {-2, -1, -1, -5},
    };
    for (const Case& c : cases) {
        StartedApp s({}, {{"Main/ConfirmExit", "0"}});
        if (c.openAs != -2) {
            s.app.m_settings.nFrameType = c.openAs;
            ASSERT_NE(s.app.OpenDocumentFile(mem.c_str()), nullptr);
        }
        EXPECT_EQ(s.Frame()->GetActiveFrameKind(), c.frameKind) << c.openAs;
        EXPECT_EQ(s.app.GetActiveFrameTemplateKind(), c.templateKind) << c.openAs;
        s.app.m_settings.nFrameType = -5;
        s.Frame()->SendMessage(WM_CLOSE);
        EXPECT_EQ(s.app.m_settings.nFrameType, c.stored) << c.openAs;
    }
}

// File > Exit keeps what every child shows, not only the active one's: each document's
// settings file takes its view's time zoom (a new start shows it again), and the X-Y and
// logging children that are not active store their sizes.
TEST(MainFrame, ExitStoresEveryChildsViewAndSize) {
    const fs::path d = fs::path(TestOutputDir()) / "mainframe_exit";
    fs::remove_all(d);
    fs::create_directories(d);
    auto write = [&](const char* name) {
        wavefix::Code1Options o;
        o.usedAnalog = "1100000000000000";
        o.dataCount = 20000;
        const std::string p = (d / name).string();
        wavefix::WriteBytesToFile(p, wavefix::WriteCode1File(o));
        return p;
    };
    const std::string first = write("EXIT_A.MEM"), second = write("EXIT_B.MEM"), xy = write("EXIT_XY.MEM"),
                      logging = write("EXIT_LOG.MEM");
    const std::map<std::string, std::string> profile = {
        {"Main/ConfirmExit", "0"}, {"Main/AutoSaveSetting", "1"}, {"Main/AutoLoadSetting", "1"}};
    std::map<std::string, int> zoom;  // by file: the zoom the test gives its view
    std::map<std::string, std::string> stored;
    const CRect xyRect(30, 40, 430, 440), loggingRect(50, 20, 550, 420);
    {
        StartedApp s({}, profile);
        ASSERT_TRUE(s.started);
        CMainFrame* f = s.Frame();
        auto open = [&](const std::string& path, int kind) {
            s.app.m_settings.nFrameType = kind;
            EXPECT_NE(s.app.OpenDocumentFile(path.c_str()), nullptr) << path;
            return f->MDIGetActive();
        };
        auto place = [](CMDIChildWnd* child, const CRect& r) {
            WINDOWPLACEMENT wp{};
            wp.showCmd = SW_SHOWNORMAL;
            wp.rcNormalPosition = r;
            child->SetWindowPlacement(&wp);
        };
        place(open(xy, kXyFrame), xyRect);
        place(open(logging, kLoggingFrame), loggingRect);
        for (const std::string& path : {first, second}) {
            CMDIChildWnd* child = open(path, kWaveFrame);
            auto* frame = dynamic_cast<CWaveChildFrame*>(child);
            ASSERT_NE(frame, nullptr);
            CWaveView* v = frame->GetActiveWaveView();
            ASSERT_NE(v, nullptr);
            // Two steps in, as Ctrl+E twice; each file its own.
            const int z = std::max(v->GetZoomTable().lower, v->GetTimeMag() - (path == first ? 2 : 3));
            ASSERT_NE(z, v->GetTimeMag());
            v->SetTimeZoom(z, -1, false);
            ASSERT_EQ(v->GetTimeMag(), z);
            zoom[path] = z;
            // The focus is elsewhere (the menu, the exit question), as when the command comes.
            v->OnKillFocus(nullptr);
        }
        f->SendMessage(WM_COMMAND, ID_APP_EXIT);
        ASSERT_EQ(s.app.GetMainFrame(), nullptr);
        stored = s.store->values;
    }
    EXPECT_EQ(stored["Xy/WindowRect"], "30 40 430 440");
    EXPECT_EQ(stored["Logging/WindowRect"], "50 20 550 420");
    for (const std::string& path : {first, second}) {
        EXPECT_TRUE(fs::exists(CLmtrDoc::MakeSettingFilePath(path.c_str()).GetString())) << path;
        // A new start opens the file at the zoom it was left at.
        StartedApp again({path}, stored);
        auto* frame = dynamic_cast<CWaveChildFrame*>(again.Frame()->MDIGetActive());
        ASSERT_NE(frame, nullptr) << path;
        ASSERT_NE(frame->GetActiveWaveView(), nullptr) << path;
        EXPECT_EQ(frame->GetActiveWaveView()->GetTimeMag(), zoom[path]) << path;
    }
}

TEST(MainFrame, ToolbarCommandFlipsEachBarAgainstItsOwnStateAndDroppedFilesOpen) {
    StartedApp s;
    CMainFrame* f = s.Frame();
    f->ShowControlBar(&f->m_wndSlideBar, FALSE, FALSE);
    f->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR);
    EXPECT_FALSE(f->m_wndToolBar.IsWindowVisible());
    EXPECT_TRUE(f->m_wndSlideBar.IsWindowVisible());
    f->SendMessage(WM_COMMAND, ID_VIEW_STATUS_BAR);
    EXPECT_FALSE(f->m_wndStatusBar.IsWindowVisible());

    f->OnDropFiles({Recording("drop1.MEM").c_str(), Recording("drop2.MEM").c_str()});
    EXPECT_EQ(s.app.GetOpenDocumentCount(), 2);
    EXPECT_EQ(f->GetChildFrames().size(), 2u);
}

TEST(MainFrame, KeyboardContextMenuOpensAtTheClientOriginPlusFive) {
    StartedApp s;
    CMainFrame* f = s.Frame();
    int x = 0, y = 0;
    auto old = SetPopupMenuHandler([&](CMenu&, int px, int py) {
        x = px, y = py;
        return 0u;
    });
    f->OnContextMenu(f, CPoint(-1, -1));
    CPoint origin(0, 0);
    f->ClientToScreen(&origin);
    EXPECT_EQ(x, origin.x + 5);
    EXPECT_EQ(y, origin.y + 5);

    // The two hidden menus: Ctrl, and Ctrl with Shift, at a right click on the client area.
    int shot = 0;
    SetPopupMenuHandler([&](CMenu& menu, int, int) {
        if (QMenu* q = menu.GetQMenu()) {
            q->adjustSize();
            EXPECT_GT(q->actions().size(), 0);
            q->grab().toImage().save(QString(TestOutputDir()) + QString("/app_hidden_context_menu_%1.png").arg(++shot));
        }
        return 0u;
    });
    {
        HeldKeys ctrl(f->GetWidget(), {Qt::Key_Control});
        f->OnContextMenu(f, CPoint(100, 100));
    }
    {
        HeldKeys ctrlShift(f->GetWidget(), {Qt::Key_Control, Qt::Key_Shift});
        f->OnContextMenu(f, CPoint(100, 100));
    }
    SetPopupMenuHandler(old);
    EXPECT_EQ(shot, 2);
}

TEST(MainFrame, CtrlF12TwiceReopensTheSameDialogsAndTranslucencyFollowsLayered) {
    StartedApp s;
    CMainFrame* f = s.Frame();
    f->ShowToolDlg(kCsrDlgSlot, true);
    f->ShowToolDlg(kInfoDlgSlot, true);
    auto openSet = [&] {
        std::vector<int> open;
        for (int i = 0; i < kToolDialogSlots; ++i)
            if (f->ToolDlgFromIndex(i)->IsWindow() && f->ToolDlgFromIndex(i)->IsWindowVisible())
                open.push_back(i);
        return open;
    };
    const std::vector<int> before = openSet();
    ASSERT_EQ(before, (std::vector<int>{kCsrDlgSlot, kInfoDlgSlot}));
    {
        HeldKeys ctrl(f->GetWidget(), {Qt::Key_Control});
        MSG msg{};
        msg.message = WM_KEYDOWN;
        msg.wParam = VK_F12;
        f->PreTranslateMessage(&msg);
        EXPECT_TRUE(openSet().empty());
        f->PreTranslateMessage(&msg);
    }
    EXPECT_EQ(openSet(), before);

    CToolDlgBase* csr = f->ToolDlgFromIndex(kCsrDlgSlot);
    f->m_bLayered = true;
    f->ApplyTranslucency();
    const double on = csr->GetWidget()->windowOpacity();
    EXPECT_TRUE(on == 0.8 || on == 0.6) << on;
    f->m_bLayered = false;
    f->ApplyTranslucency();
    EXPECT_EQ(csr->GetWidget()->windowOpacity(), 1.0);
}

TEST(MainFrame, ToolDialogCommandsAreEnabledByTheActiveChildsKind) {
    const std::string mem = Recording("enable.MEM");
    // Slots 0..7: Csr, VoltCsr, RngCsr, Info, Srch, Calc, ChSet, XyCsr.
    struct Case {
        int templateKind; // -1: no child
        const char* enabled;
    } const cases[] = {
        {-1, "00000000"},
        {kWaveFrame, "11111110"},
        {kLoggingFrame, "00010010"},
        {kXyFrame, "00011011"},
        {kFftFrame, "00010000"},
    };
    for (const Case& c : cases) {
        StartedApp s;
        if (c.templateKind >= 0) {
            s.app.m_settings.nFrameType = c.templateKind;
            ASSERT_NE(s.app.OpenDocumentFile(mem.c_str()), nullptr);
        }
        std::string got;
        for (int slot = 0; slot < kToolDialogSlots; ++slot)
            got += s.Frame()->ToolDlgCommandEnabled(slot) ? '1' : '0';
        EXPECT_EQ(got, c.enabled) << c.templateKind;
        s.Frame()->m_bRestoreDlgState = true;
        for (int slot = 0; slot < kToolDialogSlots; ++slot)
            EXPECT_TRUE(s.Frame()->ToolDlgCommandEnabled(slot)) << c.templateKind << " " << slot;
    }
}

TEST(MainFrame, TranslucentToolDialogAndTemplateDialogScreenshots) {
    StartedApp s;
    CMainFrame* f = s.Frame();
    f->m_bLayered = true;
    f->ShowToolDlg(kInfoDlgSlot, true);
    f->ApplyTranslucency();
    QWidget* dlg = f->ToolDlgFromIndex(kInfoDlgSlot)->GetWidget();
    ASSERT_NE(dlg, nullptr);
    EXPECT_LT(dlg->windowOpacity(), 1.0);
    EXPECT_TRUE(dlg->grab().toImage().save(QString(TestOutputDir()) + "/app_tool_dialog_standin.png"));

    // The template dialog as the program shows it, grabbed from inside the file-dialog hook.
    bool grabbed = false;
    auto old = SetFileDialogHandler([&](FileDialogRequest& r) {
        if (auto* prepared = static_cast<CFileDialog*>(r.preparedDialog))
            if (QWidget* w = prepared->GetWidget()) {
                w->resize(720, 480);
                grabbed = w->grab().toImage().save(QString(TestOutputDir()) + "/app_template_dialog.png");
            }
        return false;
    });
    BOOL autoLoad = TRUE;
    EXPECT_EQ(s.app.LoadTemplateDialog("", &autoLoad), CString());
    SetFileDialogHandler(old);
    EXPECT_TRUE(grabbed);
}

// The caption names the active document by its full path, so that two files of one name in
// two folders are told apart; a path longer than the title bar does not widen the dialog
// (the window manager shortens the title).
TEST(ToolDlgBase, CaptionTakesTheActiveDocumentsPathAndF6AsksForTheNextOrPreviousDialog) {
    const fs::path near = fs::path(TestOutputDir()) / "mainframe" / "near";
    const fs::path far = fs::path(TestOutputDir()) / "mainframe" /
                         ("a folder whose name is far longer than any title bar of a tool dialog " +
                          std::string(120, 'x'));
    std::vector<std::string> mems;
    for (const fs::path& d : {near, far}) {
        fs::create_directories(d);
        mems.push_back((d / "caption.MEM").string());
        wavefix::WriteBytesToFile(mems.back(), wavefix::WriteCode1File(wavefix::Code1Options()));
    }
    StartedApp s;
    CMainFrame* f = s.Frame();
    f->ShowToolDlg(kCsrDlgSlot, true);
    f->ShowToolDlg(kInfoDlgSlot, true);
    f->ShowToolDlg(kXyCsrDlgSlot, true);
    CToolDlgBase* info = f->ToolDlgFromIndex(kInfoDlgSlot);
    CToolDlgBase* csr = f->ToolDlgFromIndex(kCsrDlgSlot);
    const CString base = info->GetBaseCaption();
    ASSERT_FALSE(base.IsEmpty());
    CString text;
    info->UpdateCaption(true);
    info->GetWindowText(text);
    EXPECT_EQ(text, base) << "no document: the plain caption";
    PumpFor(20);
    auto width = [](CWnd* w) {
        CRect r;
        w->GetWindowRect(&r);
        return r.Width();
    };
    const int infoWidth = width(info), csrWidth = width(csr);
    for (const std::string& mem : mems) {
        SCOPED_TRACE(mem);
        ASSERT_NE(s.app.OpenDocumentFile(mem.c_str()), nullptr);
        for (CToolDlgBase* dlg : {info, csr}) {
            dlg->UpdateCaption(true);
            dlg->GetWindowText(text);
            EXPECT_EQ(text, dlg->GetBaseCaption() + " <" + mem.c_str() + ">");
        }
        PumpFor(20);
        EXPECT_EQ(width(info), infoWidth);
        EXPECT_EQ(width(csr), csrWidth);
    }
    info->UpdateCaption(false);
    info->GetWindowText(text);
    EXPECT_EQ(text, base);

    // F6 asks the frame for the next dialog, Shift+F6 for the previous one; both are consumed.
    CRecordingAppHost recorder;
    ScopedAppHost scoped(&recorder);
    for (bool shift : {false, true}) {
        std::unique_ptr<HeldKeys> held;
        if (shift)
            held = std::make_unique<HeldKeys>(info->GetWidget(), std::vector<int>{Qt::Key_Shift});
        MSG msg{};
        msg.message = WM_KEYDOWN;
        msg.wParam = VK_F6;
        EXPECT_TRUE(info->PreTranslateMessage(&msg));
    }
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"cycle forward", "cycle backward"}));
}

// F6 and Shift+F6 in a tool dialog and F12 in it or in the main window lead to another
// top-level window: that window becomes the active one (the keys go there), with the focus
// on the control it had when it was left, or on the active view in the main window.
TEST(ToolDlgBase, F6AndF12MakeTheWindowTheyLeadToActiveWithItsFocus) {
    const std::string mem = Recording("f6.MEM");
    StartedApp s({mem});
    CMainFrame* f = s.Frame();
    f->ShowToolDlg(kCsrDlgSlot, true);
    f->ShowToolDlg(kInfoDlgSlot, true);
    CToolDlgBase* csr = f->ToolDlgFromIndex(kCsrDlgSlot);
    CToolDlgBase* info = f->ToolDlgFromIndex(kInfoDlgSlot);
    auto active = [] {
        PumpFor(20);
        return CWnd::FromWidget(QApplication::activeWindow());
    };
    auto press = [](CWnd* target, UINT key, std::vector<int> held = {}) {
        HeldKeys keys(target->GetWidget(), std::move(held));
        MSG msg{};
        msg.message = WM_KEYDOWN;
        msg.wParam = key;
        EXPECT_TRUE(target->PreTranslateMessage(&msg));
    };
    csr->SetForegroundWindow();
    ASSERT_EQ(active(), csr);
    // A control of the cursor dialog holds the focus when the dialog is left.
    QWidget* control = nullptr;
    for (QWidget* w : csr->GetWidget()->findChildren<QWidget*>()) {
        CWnd* c = CWnd::FromWidget(w);
        if (!control && c && c->GetDlgCtrlID() > 0 && (w->focusPolicy() & Qt::TabFocus) &&
            w->isVisible() && w->isEnabled())
            control = w;
    }
    ASSERT_NE(control, nullptr);
    control->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), control);

    press(csr, VK_F6); // forward from slot 0: the information dialog
    EXPECT_EQ(active(), info);
    press(info, VK_F12); // to the main window, its view holding the focus
    EXPECT_EQ(active(), f);
    CView* view = f->GetActiveFrame()->GetActiveView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), view->GetWidget());
    press(f, VK_F12); // back to the dialog that was active last
    EXPECT_EQ(active(), info);
    press(info, VK_F6, {Qt::Key_Shift}); // backward: the cursor dialog, its control again
    EXPECT_EQ(active(), csr);
    EXPECT_EQ(QApplication::focusWidget(), control);
}

TEST(MainFrame, BackAndForwardButtonsPostTheSlideBarsCommands) {
    StartedApp s;
    CMainFrame* f = s.Frame();
    std::vector<UINT> seen;
    f->MapMessage(WM_COMMAND, [&](WPARAM w, LPARAM) -> LRESULT {
        seen.push_back(static_cast<UINT>(w & 0xFFFF));
        return 0;
    });
    EXPECT_TRUE(f->OnAppCommand(f, APPCOMMAND_BROWSER_BACKWARD, 0, 0));
    EXPECT_TRUE(f->OnAppCommand(f, APPCOMMAND_BROWSER_FORWARD, 0, 0));
    EXPECT_TRUE(seen.empty()) << "posted, not sent";
    AfxPumpMessages();
    EXPECT_EQ(seen, (std::vector<UINT>{ID_SLIDE_PREV, ID_SLIDE_NEXT}));
}

TEST(MainFrame, MovingWithShiftTakesTheVisibleEnabledToolDialogsAlong) {
    StartedApp s;
    CMainFrame* f = s.Frame();
    for (int slot : {kCsrDlgSlot, kVoltCsrDlgSlot, kRngCsrDlgSlot})
        f->ShowToolDlg(slot, true);
    CToolDlgBase* moved = f->ToolDlgFromIndex(kCsrDlgSlot);
    CToolDlgBase* hidden = f->ToolDlgFromIndex(kVoltCsrDlgSlot);
    CToolDlgBase* disabled = f->ToolDlgFromIndex(kRngCsrDlgSlot);
    hidden->ShowWindow(SW_HIDE);
    disabled->EnableWindow(FALSE);
    QCoreApplication::processEvents();
    auto rectOf = [](CWnd* w) {
        CRect r;
        w->GetWindowRect(&r);
        return r;
    };
    // A first step without Shift: the dialogs stay where they are.
    CRect frame = rectOf(f);
    const CRect m0 = rectOf(moved), h0 = rectOf(hidden), d0 = rectOf(disabled);
    f->SetWindowPos(nullptr, frame.left + 10, frame.top + 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    QCoreApplication::processEvents();
    EXPECT_EQ(rectOf(moved), m0);
    frame = rectOf(f);
    {
        HeldKeys shift(f->GetWidget(), {Qt::Key_Shift});
        f->SetWindowPos(nullptr, frame.left + 40, frame.top + 25, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        QCoreApplication::processEvents();
    }
    const CRect m1 = rectOf(moved);
    EXPECT_EQ(m1.left - m0.left, rectOf(f).left - frame.left);
    EXPECT_EQ(m1.top - m0.top, rectOf(f).top - frame.top);
    EXPECT_NE(m1, m0);
    EXPECT_EQ(rectOf(hidden), h0);
    EXPECT_EQ(rectOf(disabled), d0);
}

// The end of a move or resize of the main window reaches the child told of its start, also
// when another child became active meanwhile (a file opened during the move): else that
// first child's panes would wait for it and draw no traces from then on.
TEST(MainFrame, MoveEndReachesTheChildToldOfItsStart) {
    StartedApp s({Recording("moved1.MEM")});
    CMainFrame* f = s.Frame();
    auto* first = dynamic_cast<CWaveChildFrame*>(f->MDIGetActive());
    ASSERT_NE(first, nullptr);
    CWaveView* v = first->GetWaveView(0);
    ASSERT_NE(v, nullptr);
    f->SendMessage(WM_ENTERSIZEMOVE);
    EXPECT_TRUE(v->m_frameSizing);
    ASSERT_NE(s.app.OpenDocumentFile(Recording("moved2.MEM").c_str()), nullptr);
    ASSERT_NE(f->MDIGetActive(), first);
    f->SendMessage(WM_EXITSIZEMOVE);
    EXPECT_FALSE(v->m_frameSizing);
    // A child closed during a move is not told of its end.
    f->SendMessage(WM_ENTERSIZEMOVE);
    f->MDIGetActive()->SendMessage(WM_CLOSE);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    f->SendMessage(WM_EXITSIZEMOVE);
    EXPECT_EQ(f->GetChildFrames().size(), 1u);
}

// A pane that composes while the main window is moved (its first paint as the window system
// places a new window, after a resize that came just before) leaves the traces out; the end
// of the move draws them, though the pane's size did not change during it.
TEST(MainFrame, PaneComposedDuringAMoveDrawsItsTracesWhenTheMoveEnds) {
    StartedApp s({Recording("placed.MEM")});
    CMainFrame* f = s.Frame();
    auto* child = dynamic_cast<CWaveChildFrame*>(f->MDIGetActive());
    ASSERT_NE(child, nullptr);
    CWaveView* v = child->GetWaveView(0);
    ASSERT_NE(v, nullptr);
    QCoreApplication::processEvents();
    auto picture = [v] { return v->GetWidget()->grab().toImage(); };
    f->SendMessage(WM_ENTERSIZEMOVE);
    v->UpdateView(1);
    const QImage bare = picture();
    f->SendMessage(WM_EXITSIZEMOVE);
    const QImage afterMove = picture();
    v->UpdateView(1);
    const QImage redrawn = picture();
    EXPECT_NE(bare, redrawn); // the recording has traces to leave out
    EXPECT_EQ(afterMove, redrawn);
}

} // namespace

// View > Logging opens a logging frame on the active document; that frame's View menu
// carries its own bars' toggles, which flip the bars.
TEST(MainFrame, LoggingCommandOpensALoggingFrameWithItsBarToggles) {
    StartedApp s({Recording("logging.MEM")});
    CMainFrame* f = s.Frame();
    ASSERT_EQ(f->GetActiveFrameKind(), 0);
    f->SendMessage(WM_COMMAND, 32776);
    ASSERT_EQ(f->GetChildFrames().size(), 2u);
    EXPECT_EQ(f->GetActiveFrameKind(), 2);
    EXPECT_EQ(s.app.GetOpenDocumentCount(), 1);
    auto* child = f->MDIGetActive();
    ASSERT_NE(child, nullptr);
    CMenu* menu = child->GetChildMenu();
    ASSERT_NE(menu, nullptr);
    for (UINT id : {33497u, 33496u}) {
        CString text;
        EXPECT_GT(menu->GetMenuString(id, text, MF_BYCOMMAND), 0) << id;
    }
    f->SendMessage(WM_COMMAND, 33497);
    f->SendMessage(WM_COMMAND, 33496);
    f->SendMessage(WM_CLOSE);
    EXPECT_EQ(s.store->values["Logging/ShowToolBar"], "0");
    EXPECT_EQ(s.store->values["Logging/ShowStatusBar"], "0");
}

// Child windows whose deletion is still pending when the main window goes: nothing may
// reach the gone frame when Qt deletes them afterwards, and the application forgets it.
TEST(MainFrame, ChildWindowsDeletedAfterTheFrameAreHarmless) {
    StartedApp s({Recording("late1.MEM"), Recording("late2.MEM")});
    CMainFrame* f = s.Frame();
    ASSERT_EQ(f->GetChildFrames().size(), 2u);
    s.app.CloseAllDocuments(TRUE);
    f->DestroyWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_EQ(s.app.m_pMainWnd.Get(), nullptr);
    EXPECT_EQ(s.Frame(), nullptr);
}

// The popup of menu that holds item id, searched through the submenus.
CMenu* PopupWith(CMenu* menu, UINT id) {
    if (!menu)
        return nullptr;
    for (UINT i = 0; i < menu->GetMenuItemCount(); ++i) {
        if (menu->GetMenuItemID(static_cast<int>(i)) == id)
            return menu;
        if (CMenu* found = PopupWith(menu->GetSubMenu(static_cast<int>(i)), id))
            return found;
    }
    return nullptr;
}

// Items of a popup as "id text" lines.
std::vector<std::string> Items(CMenu* popup) {
    std::vector<std::string> out;
    for (UINT i = 0; i < popup->GetMenuItemCount(); ++i) {
        const UINT id = popup->GetMenuItemID(static_cast<int>(i));
        CString text;
        popup->GetMenuString(id, text, MF_BYCOMMAND);
        out.push_back(std::to_string(id) + " " + text.GetString());
    }
    return out;
}

// The Display menu's time/DIV, Graph and Logic Position submenus follow the active view,
// and opening them again replaces the entries rather than adding to them.
TEST(MainFrame, ViewSubmenusFollowTheActiveWaveView) {
    StartedApp s({Recording("submenus.MEM")});
    CMainFrame* f = s.Frame();
    CWaveView* view = f->GetActiveWaveView();
    ASSERT_NE(view, nullptr);
    CMenu* menu = f->MDIGetActive()->GetChildMenu();
    CMenu* timeDiv = PopupWith(menu, 33127);
    CMenu* graph = PopupWith(menu, 33577);
    CMenu* posn = PopupWith(menu, 33639);
    ASSERT_TRUE(timeDiv && graph && posn);
    for (int graphs : {2, 3}) {
        view->SetGraphCount(graphs, true);
        for (CMenu* p : {timeDiv, graph, posn})
            f->OnInitMenuPopup(p, 0, FALSE);
        std::vector<std::string> want;
        const int base = view->m_nTimeBase ? 1 : 0;
        for (int i = view->m_ratioFirst[base]; i <= view->m_ratioLast[base]; ++i)
            want.push_back(std::to_string(33128 + i) + " " + view->GetRatioText(i).GetString() + "/DIV");
        ASSERT_FALSE(want.empty());
        EXPECT_EQ(Items(timeDiv), want);
        want.clear();
        for (int n = 1; n <= graphs; ++n)
            want.push_back(std::to_string(33554 + n - 1) + " Graph &" + std::to_string(n));
        EXPECT_EQ(Items(graph), want);
        want.clear();
        for (int n = 1; n <= view->GetLogicPositionCount(); ++n)
            want.push_back(std::to_string(33623 + n - 1) + " Posn &" + std::to_string(n));
        ASSERT_FALSE(want.empty());
        EXPECT_EQ(Items(posn), want);
    }
}

// With only DlgState2 and DlgState5 in use the hidden settings menu's restore submenu
// numbers its entries &1 and &2 (commands 28065 and 28068); the register submenu lists all five.
TEST(MainFrame, WorkingStatusSubmenusNumberOnlyTheUsedSlots) {
    StartedApp s({}, {{"Main/DlgState2", "Second#0:10,10"}, {"Main/DlgState5", "Fifth#3:20,20"}});
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_CONTEXT_MENUS));
    CMenu* restore = PopupWith(&menu, 33707);
    CMenu* reg = PopupWith(&menu, 33709);
    ASSERT_TRUE(restore && reg);
    s.Frame()->OnInitMenuPopup(restore, 0, FALSE);
    s.Frame()->OnInitMenuPopup(reg, 0, FALSE);
    EXPECT_EQ(Items(restore), (std::vector<std::string>{"28065 &1: Second", "28068 &2: Fifth"}));
    EXPECT_EQ(Items(reg), (std::vector<std::string>{"28069 &1: (Empty)", "28070 &2: Second", "28071 &3: (Empty)",
                                                    "28072 &4: (Empty)", "28073 &5: Fifth"}));
    // The entry restores its dialogs: slot 3 of "Fifth".
    s.Frame()->SendMessage(WM_COMMAND, 28068);
    EXPECT_TRUE(s.Frame()->ToolDlgFromIndex(kInfoDlgSlot)->IsWindow());
    EXPECT_FALSE(s.Frame()->ToolDlgFromIndex(kCsrDlgSlot)->IsWindow());
}

CPoint TopLeft(CWnd* w) {
    CRect r;
    w->GetWindowRect(&r);
    return r.TopLeft();
}

// Reset Location brings back exactly the open dialogs, each where a first show puts it.
TEST(MainFrame, ResetLocationReopensTheOpenDialogsAtTheirDefaultPlaces) {
    CPoint first;
    {
        StartedApp s;
        s.Frame()->ShowToolDlg(kCsrDlgSlot, true);
        first = TopLeft(s.Frame()->ToolDlgFromIndex(kCsrDlgSlot));
    }
    StartedApp s;
    CMainFrame* f = s.Frame();
    f->ShowToolDlg(kCsrDlgSlot, true);
    f->ShowToolDlg(kInfoDlgSlot, true);
    CToolDlgBase* csr = f->ToolDlgFromIndex(kCsrDlgSlot);
    const CPoint moved(first.x + 137, first.y + 91);
    csr->SetWindowPos(nullptr, moved.x, moved.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ASSERT_EQ(TopLeft(csr), moved);
    s.store->writes.clear();
    f->SendMessage(WM_COMMAND, 33842);
    std::vector<int> open;
    for (int i = 0; i < kToolDialogSlots; ++i)
        if (f->ToolDlgFromIndex(i)->IsWindow() && f->ToolDlgFromIndex(i)->IsWindowVisible())
            open.push_back(i);
    EXPECT_EQ(open, (std::vector<int>{kCsrDlgSlot, kInfoDlgSlot}));
    EXPECT_EQ(TopLeft(csr), first);
    std::vector<std::string> zeroed;
    for (const auto& w : s.store->writes)
        if (w.size() > 8 && w.compare(w.size() - 8, 8, "=0 0 0 0") == 0)
            zeroed.push_back(w.substr(0, w.size() - 8));
    EXPECT_EQ(zeroed, (std::vector<std::string>{"CsrDlg/Placement", "Placement/RngCsrDlg", "Placement/VoltCsrDlg",
                                                "InfoDlg/Placement", "SrchDlg/Placement", "CalcDlg/Placement",
                                                "ChSetDlg/Placement", "XyCsrDlg/Placement"}));
}

// Reset Location clears the placement that each dialog itself reads: every one of the eight,
// moved and reopened where it was moved, comes back at its default place.
TEST(MainFrame, ResetLocationBringsEveryDialogBackToItsDefaultPlace) {
    CPoint defaults[kToolDialogSlots];
    {
        StartedApp s;
        for (int i = 0; i < kToolDialogSlots; ++i) {
            s.Frame()->ShowToolDlg(i, true);
            defaults[i] = TopLeft(s.Frame()->ToolDlgFromIndex(i));
        }
    }
    StartedApp s;
    CMainFrame* f = s.Frame();
    for (int i = 0; i < kToolDialogSlots; ++i) {
        f->ShowToolDlg(i, true);
        CToolDlgBase* dlg = f->ToolDlgFromIndex(i);
        ASSERT_EQ(TopLeft(dlg), defaults[i]) << i;
        dlg->SetWindowPos(nullptr, defaults[i].x + 31 + i, defaults[i].y + 17 + i, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    // Closed and opened again, each reads the place it stored.
    f->HideAllToolDlgs();
    f->RestoreToolDlgs(false, true);
    for (int i = 0; i < kToolDialogSlots; ++i)
        ASSERT_EQ(TopLeft(f->ToolDlgFromIndex(i)), CPoint(defaults[i].x + 31 + i, defaults[i].y + 17 + i)) << i;
    f->SendMessage(WM_COMMAND, 33842); // Reset Location
    for (int i = 0; i < kToolDialogSlots; ++i) {
        ASSERT_TRUE(f->ToolDlgFromIndex(i)->IsWindow()) << i;
        EXPECT_EQ(TopLeft(f->ToolDlgFromIndex(i)), defaults[i]) << i;
    }
}

// In a tool dialog's edit box a main-menu accelerator (Ctrl+I) still reaches the frame,
// while Ctrl+C and Ctrl+V copy and paste in the box.
TEST(MainFrame, MainMenuAcceleratorWorksInAToolDialogWhileEditKeysEdit) {
    StartedApp s({Recording("accel.MEM")});
    CMainFrame* f = s.Frame();
    f->ShowToolDlg(kCsrDlgSlot, true);
    CToolDlgBase* csr = f->ToolDlgFromIndex(kCsrDlgSlot);
    ASSERT_TRUE(csr->IsWindow());
    auto* edit = new QLineEdit(csr->GetWidget());
    edit->show();
    csr->GetWidget()->activateWindow();
    edit->setFocus();
    QCoreApplication::processEvents();
    if (QApplication::focusWidget() != edit)
        GTEST_SKIP() << "no keyboard focus on this platform";
    auto press = [&](int key, Qt::KeyboardModifiers mods, const QString& text = {}) {
        QKeyEvent down(QEvent::KeyPress, key, mods, text);
        QApplication::sendEvent(edit, &down);
        QKeyEvent up(QEvent::KeyRelease, key, mods, text);
        QApplication::sendEvent(edit, &up);
    };
    press(Qt::Key_A, Qt::NoModifier, "a");
    press(Qt::Key_B, Qt::NoModifier, "b");
    press(Qt::Key_A, Qt::ControlModifier);
    press(Qt::Key_C, Qt::ControlModifier);
    press(Qt::Key_End, Qt::NoModifier);
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("abab"));
    ASSERT_FALSE(f->ToolDlgFromIndex(kInfoDlgSlot)->IsWindow());
    press(Qt::Key_I, Qt::ControlModifier);
    EXPECT_TRUE(f->ToolDlgFromIndex(kInfoDlgSlot)->IsWindow());
    EXPECT_EQ(edit->text(), QStringLiteral("abab"));
}

// A search hit opens the time-axis cursor dialog; one that comes up over the Search dialog's
// Next and Back moves off them, so they stay free for the following search. A dialog
// already open stays where the user put it.
TEST(MainFrame, SearchHitOpensTheCursorDialogClearOfTheSearchDialog) {
    const std::string file = Recording("search_hit.MEM");
    StartedApp s({file}, {{"Main/ConfirmExit", "0"},
                          {"SrchDlg/Placement", "200 150 500 450"},
                          {"CsrDlg/Placement", "220 170 520 470"}});
    CMainFrame* f = s.Frame();
    ASSERT_NE(s.app.GetActiveWaveView(), nullptr);
    f->ShowToolDlg(kSrchDlgSlot, true);
    CToolDlgBase* search = s.app.GetToolDlg(kSrchDlgSlot);
    CToolDlgBase* cursor = s.app.GetToolDlg(kCsrDlgSlot);
    ASSERT_TRUE(search && search->IsWindow());
    ASSERT_FALSE(cursor && cursor->IsWindow());
    for (int round = 0; round < 2; ++round) {
        CRect before;
        if (round == 1)
            cursor->GetWindowRect(&before);
        search->SendMessage(WM_COMMAND, MAKEWPARAM(1017 /* Next */, BN_CLICKED), 0);
        ASSERT_TRUE(cursor && cursor->IsWindow()) << round;
        // The test screen is too small to put the dialogs side by side: the buttons count.
        CRect its, overlap;
        cursor->GetWindowRect(&its);
        for (int id : {1017 /* Next */, 1018 /* Back */}) {
            CRect button;
            search->GetDlgItem(id)->GetWindowRect(&button);
            EXPECT_FALSE(overlap.IntersectRect(button, its))
                << round << " " << id << ": " << its.left << "," << its.top << " over "
                << button.left << "," << button.top;
        }
        if (round == 1) {
            EXPECT_EQ(its, before);
        }
    }
    EXPECT_TRUE(s.boxes.texts.empty());
}
