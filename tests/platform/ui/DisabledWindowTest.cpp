// A main window that is disabled (as a wait box disables it while work reads its documents)
// takes none of the user's input: no close of the window manager or of a child's caption, no
// key (the frame's Ctrl+F4, its accelerators, the main window's keys a dialog it owns passes
// on), no click, no mouse back button. Enabled again, each of them reaches the window as
// before.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QWindow>

#include "UiTestSupport.h"
#include "platform/base/DocTemplate.h"
#include "platform/base/Profile.h"
#include "platform/ui/Accelerators.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CMDIFrameWnd.h"
#include "platform/ui/CMultiDocTemplate.h"
#include "platform/ui/CView.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/FrameworkIds.h"
#include "platform/ui/MenuResource.h"
#include "platform/ui/NestedLoop.h"

namespace {

constexpr UINT kCloseActive = 601; // the main window's command that closes the active child

const AcceleratorRes& Keys() {
    static const UiResources res = ParseUiResources(R"(
accelerators 95
  "Ctrl+W" 601
endaccelerators
)");
    return res.accelerators.at(0);
}

int g_docs = 0;
std::vector<std::string> g_input; // what reached the handlers

class CInputDoc : public CDocument {
    DECLARE_DYNCREATE(CInputDoc)
public:
    CInputDoc() { ++g_docs; }
    ~CInputDoc() override { --g_docs; }
    BOOL OnOpenDocument(const char*) override { return TRUE; }
};
IMPLEMENT_DYNCREATE(CInputDoc, CDocument)

class CInputView : public CView {
    DECLARE_DYNCREATE(CInputView)
public:
    void OnDraw(CDC*) override {}
    void OnLButtonDown(UINT, CPoint) override { g_input.push_back("click"); }
};
IMPLEMENT_DYNCREATE(CInputView, CView)

class CInputChild : public CMDIChildWnd {
    DECLARE_DYNCREATE(CInputChild)
};
IMPLEMENT_DYNCREATE(CInputChild, CMDIChildWnd)

// The main window: a key that closes the active child (as Window > Close does), and the
// mouse's back button that closes it too (as the slide's previous file does).
class CInputMainFrame : public CMDIFrameWnd {
public:
    CInputMainFrame() {
        MapCommand(kCloseActive, [this] {
            if (CMDIChildWnd* child = MDIGetActive())
                child->SendMessage(WM_CLOSE);
        });
    }
    BOOL OnAppCommand(CWnd*, UINT, UINT, UINT) override {
        if (CMDIChildWnd* child = MDIGetActive())
            child->SendMessage(WM_CLOSE);
        return TRUE;
    }
};

// A dialog owned by the main window that passes the main window's keys on, as the tool
// dialogs do.
class CForwardingDlg : public CDialog {
public:
    CForwardingDlg() : CDialog(0) {}
    BOOL PreTranslateMessage(MSG* msg) override {
        if (msg->message == WM_KEYDOWN && TranslateAccelerator(this, &Keys(), msg))
            return TRUE;
        return CDialog::PreTranslateMessage(msg);
    }
};

void Key(QWidget* to, int key, Qt::KeyboardModifiers mods) {
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QCoreApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods);
    QCoreApplication::sendEvent(to, &release);
    // The modifiers let go last, so that no key counts as held afterwards.
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    QCoreApplication::sendEvent(to, &up);
}

void Press(QWidget* to, Qt::MouseButton button) {
    const QPointF at(5, 5);
    QMouseEvent press(QEvent::MouseButtonPress, at, to->mapToGlobal(at), button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(to, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, to->mapToGlobal(at), button, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(to, &release);
}

// An application, its main window shown and one document open in a child frame.
struct OpenDocument {
    OpenDocument() {
        EnsureApplication();
        SetProfileStore(nullptr);
        g_input.clear();
        app = std::make_unique<CWinApp>("Test");
        app->AddDocTemplate(new CMultiDocTemplate(96, RUNTIME_CLASS(CInputDoc), RUNTIME_CLASS(CInputChild),
                                                  RUNTIME_CLASS(CInputView)));
        main = new CInputMainFrame;
        if (!main->LoadFrame(95))
            return;
        watch = CWndWatch(main);
        main->m_hAccelTable = &Keys();
        app->m_pMainWnd = main;
        main->ShowWindow(SW_SHOW);
        app->OpenDocumentFile("/data/one.mem");
        PumpFor(5);
    }
    ~OpenDocument() {
        if (CWnd* still = watch.Get())
            still->DestroyWindow(); // deletes itself
        app.reset();
        PumpFor(10);
    }
    QWidget* View() const {
        CMDIChildWnd* child = main->MDIGetActive();
        CView* view = child ? child->GetActiveView() : nullptr;
        return view ? view->GetWidget() : nullptr;
    }

    std::unique_ptr<CWinApp> app;
    CInputMainFrame* main = nullptr;
    CWndWatch watch;
};

struct Input {
    const char* what;
    std::function<void(OpenDocument&)> give;
    // What the input did once it reached the window.
    std::function<bool(OpenDocument&)> took;
};

const Input kInputs[] = {
    {"the window manager's close of the main window",
     [](OpenDocument& d) {
         QCloseEvent close;
         QCoreApplication::sendEvent(d.main->GetWidget()->windowHandle(), &close);
     },
     [](OpenDocument& d) { return !d.watch.Get() && g_docs == 0; }},
    {"the close button of the child's caption",
     [](OpenDocument& d) { d.main->MDIGetActive()->GetSubWindow()->close(); },
     [](OpenDocument&) { return g_docs == 0; }},
    {"Ctrl+F4 in the view", [](OpenDocument& d) { Key(d.View(), Qt::Key_F4, Qt::ControlModifier); },
     [](OpenDocument&) { return g_docs == 0; }},
    {"an accelerator of the main window",
     [](OpenDocument& d) { Key(d.View(), Qt::Key_W, Qt::ControlModifier); },
     [](OpenDocument&) { return g_docs == 0; }},
    {"the main window's key in a dialog it owns",
     [](OpenDocument& d) {
         static const DialogTemplate tmpl = ParseDialogTemplates(R"(
dialog 711 "Forwarding"
  static -1 "keys" at 0 0
end
)")
                                                .at(0);
         CForwardingDlg dialog;
         ASSERT_TRUE(dialog.CreateIndirect(tmpl, d.main));
         Key(dialog.GetWidget(), Qt::Key_W, Qt::ControlModifier);
         dialog.DestroyWindow();
     },
     [](OpenDocument&) { return g_docs == 0; }},
    {"the mouse's back button", [](OpenDocument& d) { Press(d.View(), Qt::BackButton); },
     [](OpenDocument&) { return g_docs == 0; }},
    {"a click in the view", [](OpenDocument& d) { Press(d.View(), Qt::LeftButton); },
     [](OpenDocument&) { return g_input == std::vector<std::string>{"click"}; }},
};

} // namespace

TEST(DisabledWindow, TakesNoInputAndNoCloseUntilEnabledAgain) {
    for (const Input& input : kInputs) {
        SCOPED_TRACE(input.what);
        OpenDocument d;
        ASSERT_TRUE(d.watch.Get());
        ASSERT_EQ(g_docs, 1);
        ASSERT_NE(d.View(), nullptr);
        d.main->EnableWindow(FALSE);
        input.give(d);
        PumpFor(5);
        EXPECT_FALSE(input.took(d)) << "taken while the main window is disabled";
        EXPECT_TRUE(g_input.empty());
        if (g_docs != 1 || !d.watch.Get() || !d.View()) {
            ADD_FAILURE() << "the document or its window went while the main window was disabled";
            continue;
        }
        d.main->EnableWindow(TRUE);
        input.give(d);
        PumpFor(5);
        EXPECT_TRUE(input.took(d)) << "not taken once the main window is enabled again";
    }
}

// Qt can lose a window's activation when focus events come in a burst after a stall, while the
// window manager still gives the window the keys: a key typed into the main window then makes
// it the active one again, so that its menu keys and shortcuts work without a click. A
// disabled window stays as it is.
TEST(DisabledWindow, AKeyTypedIntoAMainWindowQtCountsInactiveMakesItActive) {
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "enabled" : "disabled");
        OpenDocument d;
        ASSERT_TRUE(d.watch.Get());
        ASSERT_NE(d.View(), nullptr);
        d.main->EnableWindow(enabled);
        // Another window takes the activation and goes: Qt then counts no window active.
        {
            QWidget other;
            other.show();
            other.activateWindow();
            PumpUntil([&] { return QApplication::activeWindow() == &other; }, 5000);
        }
        PumpFor(5);
        ASSERT_EQ(QApplication::activeWindow(), nullptr);
        QKeyEvent key(QEvent::ShortcutOverride, Qt::Key_F, Qt::AltModifier);
        QCoreApplication::sendEvent(d.View(), &key);
        // The window system answers an activation with an event of its own.
        QWidget* const expected = enabled ? d.main->GetWidget() : nullptr;
        if (expected)
            PumpUntil([&] { return QApplication::activeWindow() == expected; }, 5000);
        else
            PumpFor(50);
        EXPECT_EQ(QApplication::activeWindow(), expected);
        d.main->EnableWindow(TRUE);
    }
}
