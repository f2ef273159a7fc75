// "Edit Title Comment": the enabling rules of its colour buttons, the 80-character limit,
// a colour and font chosen through the pickers, and the fields handed back on OK.
#include <gtest/gtest.h>

#include <QWidget>
#include <string>

#include "TestPaths.h"

#include "platform/base/CommonDialogs.h"
#include "platform/ui/CButton.h"
#include "platform/ui/CEdit.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ModalHooks.h"
#include "platform/ui/UiTestSupport.h"
#include "views/base/TitleCommentDlg.h"

namespace {
using D = CTitleCommentDlg;

// Sends the BN_CLICKED command a button would, with the control as lParam, so the dialog's handler
// runs. It changes no check state, which is why the test sets the check first.
void Click(CDialog& d, int id) {
    d.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(d.GetDlgItem(id)));
}
// A missing control counts as disabled, so a wrong id fails the checks instead of dereferencing
// null.
bool Enabled(CDialog& d, int id) { return d.GetDlgItem(id) && d.GetDlgItem(id)->IsWindowEnabled(); }
}  // namespace

TEST(TitleCommentDlg, EnablingLimitPickersAndResult) {
    EnsureApplication();
    // The pickers answer at once with fixed values, and the old handlers are kept to restore
    // afterwards.
    auto oldColour = SetColorDialogHandler([](ColorDialogRequest& r) {
        r.colour = RGB(1, 2, 3);
        return true;
    });
    auto oldFont = SetFontDialogHandler([](FontDialogRequest& r) {
        r.font.lfHeight = -31;
        return true;
    });
    D dlg;
    dlg.m_text = "Old";
    dlg.m_border = false;
    dlg.m_transparent = true;
    dlg.m_textColour = RGB(9, 9, 9);
    bool checked = false;
    // Runs in place of the dialog's own loop: it checks the controls, edits the fields and clicks
    // OK, and its IDOK is what DoModal returns.
    auto oldModal = SetModalDialogHandler([&](CDialog& d) {
        // Transparent without a border: no colour at all.
        for (int i = 0; i < 4; ++i) {
            EXPECT_FALSE(Enabled(d, D::IDC_COLOUR_FIRST + i)) << i;
            EXPECT_FALSE(Enabled(d, D::IDC_LABEL_FIRST + i)) << i;
        }
        // Each check re-applies the rules: opaque gives text and back, a border its two.
        d.CheckDlgButton(D::IDC_TRANSPARENT, 0);
        // The check is set before the click because the command handler re-applies the rules from
        // the current check state.
        Click(d, D::IDC_TRANSPARENT);
        EXPECT_TRUE(Enabled(d, D::IDC_COLOUR_FIRST));
        EXPECT_TRUE(Enabled(d, D::IDC_COLOUR_FIRST + 1));
        EXPECT_FALSE(Enabled(d, D::IDC_COLOUR_FIRST + 2));
        d.CheckDlgButton(D::IDC_BORDER, 1);
        Click(d, D::IDC_BORDER);
        EXPECT_TRUE(Enabled(d, D::IDC_COLOUR_FIRST + 3));
        EXPECT_TRUE(Enabled(d, D::IDC_LABEL_FIRST + 3));
        auto* edit = dynamic_cast<CEdit*>(d.GetDlgItem(D::IDC_TEXT));
        EXPECT_NE(edit, nullptr);
        if (edit) {
            EXPECT_EQ(edit->GetLimitText(), 80u);
            edit->SetWindowText("New title");
        }
        // The picker's RGB(1, 2, 3) lands in the first border colour, and the text colour stays
        // RGB(9, 9, 9).
        Click(d, D::IDC_COLOUR_FIRST + 2);  // border upper left
        d.GetWidget()->adjustSize();
        d.GetWidget()->grab().save(QString::fromStdString(std::string(TestOutputDir()) + "/title_comment_dlg.png"));
        Click(d, D::IDC_FONT);
        checked = true;
        Click(d, IDOK);
        return IDOK;
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // Restored before the asserts, so a failed ASSERT_TRUE cannot leave the test's handlers
    // installed.
    SetModalDialogHandler(oldModal);
    SetColorDialogHandler(oldColour);
    SetFontDialogHandler(oldFont);
    ASSERT_TRUE(checked);
    EXPECT_EQ(dlg.m_text, "New title");
    EXPECT_TRUE(dlg.m_border);
    EXPECT_FALSE(dlg.m_transparent);
    EXPECT_EQ(dlg.m_borderColour1, RGB(1, 2, 3));
    EXPECT_EQ(dlg.m_textColour, RGB(9, 9, 9));
    // The font picker's lfHeight of -31 comes back through m_font after OK.
    EXPECT_EQ(dlg.m_font.lfHeight, -31);
}
