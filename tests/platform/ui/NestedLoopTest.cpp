// The window layer's nested loops end as Cancel when a window they were opened for is deleted
// while they wait, or when the run ends; from then on no new one waits.
#include <gtest/gtest.h>

#include <new>

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include "UiTestSupport.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/NestedLoop.h"

namespace {

const DialogTemplate& LoopTemplate() {
    static const DialogTemplate t = ParseDialogTemplates(R"(
dialog 950 "Nested Loop"
  static -1 "Waiting" at 0 0
  buttons {
    defbutton 1 "OK"
    button 2 "Cancel"
  }
end
)")
                                        .at(0);
    return t;
}

struct LoopDialog : CDialog {
    explicit LoopDialog(CWnd* parent) : CDialog(0, parent) { InitModalIndirect(&LoopTemplate()); }
};

CWnd* NewWindow() {
    auto* w = new CWnd;
    EXPECT_TRUE(w->CreateEx(0, nullptr, "owner", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100), nullptr, 0));
    return w;
}

// A click of OK in whatever modal dialog runs after `ms`, as a user's a moment later: a loop
// that did not end before answers IDOK.
void ClickOkLater(QObject* context, int ms) {
    QTimer::singleShot(ms, context, [] {
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            modal->done(IDOK);
    });
}

} // namespace

TEST(NestedLoops, AModalDialogWhoseParentIsDeletedEndsAsCancel) {
    EnsureApplication();
    CWnd* parent = NewWindow();
    LoopDialog dlg(parent);
    QObject context;
    QTimer::singleShot(0, &context, [&] { delete parent; });
    ClickOkLater(&context, 400);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST(NestedLoops, AWatchSeesItsWindowGoAndNotAnotherAtItsAddress) {
    EnsureApplication();
    alignas(CWnd) unsigned char room[sizeof(CWnd)];
    auto* first = new (room) CWnd;
    const CWndWatch watch(first);
    EXPECT_TRUE(watch.Lives());
    EXPECT_EQ(watch.Get(), nullptr); // no window yet
    first->~CWnd();
    EXPECT_FALSE(watch.Lives());
    auto* second = new (room) CWnd;
    EXPECT_FALSE(watch.Lives());
    second->~CWnd();
}

TEST(NestedLoops, TheEndOfTheRunEndsAModalDialogAndAnswersTheNextAtOnce) {
    EnsureApplication();
    CWnd* parent = NewWindow();
    {
        LoopDialog dlg(parent);
        QObject context;
        QTimer::singleShot(0, &context, [] { AfxSetEnding(true); });
        ClickOkLater(&context, 400);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_FALSE(CNestedLoop::AnyOpen());
    }
    {
        LoopDialog next(parent);
        bool shown = false;
        QObject context;
        QTimer::singleShot(0, &context, [&] { shown = QApplication::activeModalWidget() != nullptr; });
        ClickOkLater(&context, 0);
        EXPECT_EQ(next.DoModal(), IDCANCEL);
        EXPECT_FALSE(shown);
    }
    AfxSetEnding(false);
    delete parent;
}
