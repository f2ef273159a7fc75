// An edit box's hidden caret and a control's background by its enabled state, for both
// kinds of edit box.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>

#include "UiTestSupport.h"
#include "platform/base/Colour.h"
#include "platform/ui/CEdit.h"
#include "platform/ui/StateBackground.h"

// Each kind of edit box must keep the caret hidden through focus and new text, show it again on
// one ShowCaret, and switch between the two background colours as it is disabled and enabled
// again.
TEST(EditCaretState, CaretHiddenAndShownAgainInBothKindsOfBox) {
    EnsureApplication();
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr, 0));
    // The loop runs once with style 0 for a single-line box and once with ES_MULTILINE; streaming
    // the style into each expectation names the kind of box in a failure.
    for (DWORD multi : {0u, DWORD(ES_MULTILINE)}) {
        CEdit edit;
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | multi, CRect(10, 10, 110, 60), &top, 1300));
        EXPECT_FALSE(edit.IsCaretHidden()) << multi;
        edit.HideCaret();
        edit.HideCaret();  // twice changes nothing
        EXPECT_TRUE(edit.IsCaretHidden()) << multi;
        // Focus and new text are the usual moments a caret appears, so hiding must outlast both.
        edit.SetFocus();
        edit.SetWindowText("12");
        EXPECT_TRUE(edit.IsCaretHidden()) << multi;
        // The zero cursor width is checked only when the box's widget is a QLineEdit; for any
        // other widget the cast gives null and the check is skipped.
        if (auto* line = qobject_cast<QLineEdit*>(edit.GetWidget())) {
            EXPECT_EQ(line->style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, line), 0);
        }
        // One ShowCaret after two HideCaret calls shows the caret again, so hides are not counted.
        edit.ShowCaret();
        EXPECT_FALSE(edit.IsCaretHidden()) << multi;

        // The background follows the enabled state.
        SetStateBackground(&edit, RGB(250, 250, 250), RGB(10, 20, 30));
        EXPECT_EQ(GetStateBackground(&edit), RGB(250, 250, 250));
        edit.EnableWindow(FALSE);
        EXPECT_EQ(GetStateBackground(&edit), RGB(10, 20, 30));
        edit.EnableWindow(TRUE);
        EXPECT_EQ(GetStateBackground(&edit), RGB(250, 250, 250));
        edit.DestroyWindow();
    }
    top.DestroyWindow();
}
