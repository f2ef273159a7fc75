// The active document window: the tool dialogs follow it however it becomes active, and the
// keys of a multi-window program go from one document window to the next or previous one and
// close it.
#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>

#include "TestPaths.h"
#include "app/StartedApp.h"
#include "fixtures/WaveFileWriter.h"
#include "host/ToolDlgBase.h"
#include "platform/ui/CTabCtrl.h"
#include "tooldialogs/InfoDlg.h"
#include "views/wave/WaveChildFrame.h"
#include "views/wave/WaveView.h"

namespace fs = std::filesystem;

namespace {

// Recordings of different names, one per document window.
std::vector<std::string> Recordings(const char* stem, int count) {
    const fs::path d = fs::path(TestOutputDir()) / "activechild";
    fs::create_directories(d);
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) {
        wavefix::Code1Options o;
        o.dataCount += static_cast<std::uint32_t>(16 * i); // told apart by their lengths too
        const std::string p = (d / (std::string(stem) + std::to_string(i + 1) + ".MEM")).string();
        wavefix::WriteBytesToFile(p, wavefix::WriteCode1File(o));
        out.push_back(p);
    }
    return out;
}

CWaveView* ViewOf(CMDIChildWnd* child) {
    auto* wave = dynamic_cast<CWaveChildFrame*>(child);
    return wave ? wave->GetWaveView(0) : nullptr;
}

std::string NameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// The main window active with the keyboard focus in it, as on a desktop; false where the
// platform gives no focus.
bool FocusMainWindow(CMainFrame* f) {
    QWidget* w = f->GetWidget();
    w->activateWindow();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    return QApplication::activeWindow() == w;
}

void Settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

} // namespace

// Window > n, a click into another window's view (the focus arrives there before the window
// is told it is the active one) and a window that becomes active without the focus (it is
// in a tool dialog): each time the Time-Axis Cursor and Waveform Information dialogs show
// the new active window's document, maximised windows or not.
TEST(ActiveChild, ToolDialogsFollowTheActiveWindowHoweverItBecomesActive) {
    const std::vector<std::string> files = Recordings("follow", 3);
    for (const bool maximized : {false, true}) {
        StartedApp s(files, {{"Main/ConfirmExit", "0"}, {"Wave/CmdShow", maximized ? "3" : "1"}});
        CMainFrame* f = s.Frame();
        const auto children = f->GetChildFrames();
        ASSERT_EQ(children.size(), files.size());
        if (!FocusMainWindow(f))
            GTEST_SKIP() << "no keyboard focus on this platform";
        f->ShowToolDlg(kCsrDlgSlot, true);
        f->ShowToolDlg(kInfoDlgSlot, true);
        CToolDlgBase* csr = f->ToolDlgFromIndex(kCsrDlgSlot);
        CToolDlgBase* info = f->ToolDlgFromIndex(kInfoDlgSlot);
        FocusMainWindow(f);
        const auto expectFollowing = [&](size_t i, const char* how) {
            ASSERT_EQ(f->MDIGetActive(), children[i]) << how;
            EXPECT_EQ(children[i]->IsZoomed() != FALSE, maximized) << how;
            for (CToolDlgBase* dlg : {csr, info}) {
                EXPECT_EQ(dlg->GetLinkedView(), ViewOf(children[i]))
                    << how << " " << i << ": " << dlg->GetBaseCaption().GetString();
                CString caption;
                dlg->GetWindowText(caption);
                EXPECT_NE(std::string(caption.GetString()).find(NameOf(files[i]) + ">"), std::string::npos)
                    << how << " " << i << ": " << caption.GetString();
            }
        };
        // Window > 1 .. 3, the first visit of each window included.
        for (size_t i = 0; i < children.size(); ++i) {
            f->SendMessage(WM_COMMAND, AFX_IDM_FIRST_MDICHILD + static_cast<UINT>(i));
            Settle();
            expectFollowing(i, "Window menu");
        }
        // A click: the view takes the focus first.
        for (size_t i : {1u, 0u, 2u}) {
            ViewOf(children[i])->GetWidget()->setFocus(Qt::MouseFocusReason);
            Settle();
            expectFollowing(i, "focus");
        }
        // The focus in a tool dialog while another window becomes active.
        csr->GetWidget()->activateWindow();
        Settle();
        f->MDIActivate(children[1]);
        Settle();
        expectFollowing(1, "activated from elsewhere");
        // The active window closed: the next one takes over.
        children[1]->SendMessage(WM_CLOSE);
        Settle();
        const size_t next = f->MDIGetActive() == children[0] ? 0 : 2;
        expectFollowing(next, "a window closed");
    }
}

namespace {

// A key pressed and let go in a window through the application's key handling, as a user
// types it: the modifiers go down before it and come up after it (in the window's top-level
// window when the key closed the window).
void Press(QWidget* w, int key, Qt::KeyboardModifiers mods) {
    const std::pair<int, Qt::KeyboardModifier> modifierKeys[] = {
        {Qt::Key_Control, Qt::ControlModifier}, {Qt::Key_Shift, Qt::ShiftModifier}};
    QPointer<QWidget> target = w;
    QPointer<QWidget> top = w->window();
    Qt::KeyboardModifiers held;
    for (const auto& [modKey, mod] : modifierKeys)
        if (mods & mod) {
            held |= mod;
            QKeyEvent down(QEvent::KeyPress, modKey, held);
            QCoreApplication::sendEvent(w, &down);
        }
    QKeyEvent down(QEvent::KeyPress, key, mods);
    QCoreApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, key, mods);
    QCoreApplication::sendEvent(w, &up);
    for (const auto& [modKey, mod] : modifierKeys)
        if (held & mod) {
            held &= ~mod;
            QKeyEvent release(QEvent::KeyRelease, modKey, held);
            if (QWidget* to = target ? target.data() : top.data())
                QCoreApplication::sendEvent(to, &release);
        }
    Settle();
}

} // namespace

// In a document window Ctrl+F6 and Ctrl+Tab activate the next window, Ctrl+Shift+F6 and
// Ctrl+Shift+Tab the previous one, each time round them all; Ctrl+F4 closes the active one.
// In a tool dialog the keys stay the dialog's: Ctrl+Tab turns the Waveform Information
// dialog's page and the active window stays.
TEST(ActiveChild, KeysGoToTheNextOrPreviousWindowAndCloseIt) {
    const std::vector<std::string> files = Recordings("keys", 3);
    StartedApp s(files, {{"Main/ConfirmExit", "0"}});
    CMainFrame* f = s.Frame();
    const auto children = f->GetChildFrames();
    ASSERT_EQ(children.size(), 3u);
    const auto indexOf = [&](CMDIChildWnd* c) {
        return static_cast<int>(std::find(children.begin(), children.end(), c) - children.begin());
    };
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        int step;
    } cases[] = {{Qt::Key_F6, Qt::ControlModifier, 1},
                 {Qt::Key_Tab, Qt::ControlModifier, 1},
                 {Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier, -1},
                 {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, -1}};
    for (const Case& c : cases) {
        std::vector<int> seen{indexOf(f->MDIGetActive())};
        for (int i = 0; i < 3; ++i) {
            Press(ViewOf(f->MDIGetActive())->GetWidget(), c.key, c.mods);
            seen.push_back(indexOf(f->MDIGetActive()));
        }
        for (size_t i = 1; i < seen.size(); ++i)
            EXPECT_EQ(seen[i], (seen[i - 1] + c.step + 3) % 3) << c.key << " " << c.step << " step " << i;
    }
    // A tool dialog keeps the keys.
    f->ShowToolDlg(kInfoDlgSlot, true);
    CToolDlgBase* info = f->ToolDlgFromIndex(kInfoDlgSlot);
    CMDIChildWnd* active = f->MDIGetActive();
    auto* tab = static_cast<CTabCtrl*>(info->GetDlgItem(CInfoDlg::IDC_TAB));
    ASSERT_NE(tab, nullptr);
    const int page = tab->GetCurSel();
    for (int key : {Qt::Key_F6, Qt::Key_Tab, Qt::Key_F4})
        Press(tab->GetWidget(), key, Qt::ControlModifier);
    EXPECT_NE(tab->GetCurSel(), page) << "Ctrl+Tab turns the dialog's page";
    EXPECT_TRUE(info->IsWindow());
    EXPECT_EQ(f->MDIGetActive(), active);
    EXPECT_EQ(f->GetChildFrames().size(), 3u);
    // Ctrl+F4 in a document window closes the active one, the next takes over.
    for (size_t left = 2; left + 1 > 0; --left) {
        CMDIChildWnd* closing = f->MDIGetActive();
        ASSERT_NE(closing, nullptr);
        Press(ViewOf(closing)->GetWidget(), Qt::Key_F4, Qt::ControlModifier);
        const auto rest = f->GetChildFrames();
        ASSERT_EQ(rest.size(), left);
        EXPECT_EQ(std::find(rest.begin(), rest.end(), closing), rest.end());
        EXPECT_EQ(f->MDIGetActive() != nullptr, left > 0);
    }
}
