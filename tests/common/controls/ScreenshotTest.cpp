// Pictures of the controls and dialogs as a user sees them, written to the build tree's
// test-output folder for a look by eye.
#include <QFileInfo>

#include <gtest/gtest.h>

#include "ControlsTestSupport.h"
#include "common/controls/CDensityDlg.h"
#include "common/controls/CInputBoxDlg.h"
#include "common/controls/CInputNumberDlg.h"
#include "common/controls/CValueSpin.h"
#include "common/controls/CWaitProgressDlg.h"
#include "platform/ui/CEdit.h"
#include "platform/ui/CStatic.h"

namespace {

// An empty path counts as a failed grab; otherwise the PNG must exist with a non-zero size.
bool Written(const std::string& path) {
    return !path.empty() && QFileInfo(QString::fromStdString(path)).size() > 0;
}

TEST(Screenshots, NumericSpin) {
    RecordingParent parent(0, 0);
    // The parent is sized to hold a label, an edit and the spin beside it, so the picture shows
    // the spin next to its buddy.
    parent.MoveWindow(0, 0, 240, 60);
    CStatic label;
    CEdit edit;
    CValueSpin spin;
    ASSERT_TRUE(label.Create("Level :", WS_CHILD | WS_VISIBLE, CRect(12, 18, 60, 38), &parent));
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL,
                            CRect(64, 14, 184, 40), &parent, 1200));
    ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE, CRect(184, 14, 202, 40), &parent, 1201));
    spin.SetBuddy(&edit);
    spin.SetDigits(3);
    // With three digits, 12.345 shows whole in the edit.
    spin.SetValue(12.345, true);
    EXPECT_TRUE(Written(SaveScreenshot(parent, "value-spin")));
}

TEST(Screenshots, WaitDialog) {
    // These tests use no fixture, so each one ensures the application itself.
    EnsureApplication();
    CWaitProgressDlg dlg;
    ASSERT_TRUE(dlg.Create(nullptr));
    dlg.SetRange(0, 200);
    dlg.SetStatus("Converting WAVE0001.MEM to text");
    dlg.SetSubStatus("Channel 3 of 8");
    dlg.SetPos(74);
    EXPECT_TRUE(Written(SaveScreenshot(dlg, "wait-dialog")));
    dlg.Destroy();
}

TEST(Screenshots, InputDialogs) {
    EnsureApplication();
    std::vector<std::string> paths;
    // One ModalAnswer serves all three DoModal calls below. It picks the file name by the dialog's
    // template id, grabs the open dialog and cancels it.
    ModalAnswer answer([&](CDialog& d) {
        const char* names[] = {"input-number", "input-box", "density"};
        const UINT ids[] = {CInputNumberDlg::IDD, CInputBoxDlg::IDD, CDensityDlg::IDD};
        for (int i = 0; i < 3; ++i)
            if (d.GetTemplateId() == ids[i])
                paths.push_back(SaveScreenshot(d, names[i]));
        return IDCANCEL;
    });
    CInputNumberDlg number;
    number.m_strCaption = "Input Number";
    number.m_nValue = 8;
    number.DoModal();
    CInputBoxDlg box;
    box.m_strCaption = "Title Comment";
    box.m_strLabel = "Comment :";
    box.m_strText = "Run 12, pump start";
    box.DoModal();
    CDensityDlg density;
    density.m_nActive = 100;
    density.m_nInactive = 60;
    density.DoModal();
    // Three paths prove that each dialog reached the callback while it was modal.
    ASSERT_EQ(paths.size(), 3u);
    for (const std::string& p : paths)
        EXPECT_TRUE(Written(p)) << p;
}

} // namespace
