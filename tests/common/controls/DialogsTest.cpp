/*
 * Drives the program's dialogs through the test window layer. The wait dialog and the two-bar
 * progress dialog are created modeless over a RecordingParent owner and read back through their
 * item texts. The input-number, input-box and density dialogs run under DoModal, where a
 * ModalAnswer callback types, clicks and inspects while the dialog is open. MessageBoxRecorder
 * collects the refusal boxes that an invalid entry raises. Several tests check that a progress
 * dialog disables its owner while it shows and leaves the owner in the state it found it in once
 * it closes.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ControlsTestSupport.h"
#include "FreedMemoryPattern.h"
#include "common/controls/CDensityDlg.h"
#include "common/controls/CInputBoxDlg.h"
#include "common/controls/CInputNumberDlg.h"
#include "common/controls/CProgressDlg.h"
#include "common/controls/CWaitProgressDlg.h"
#include "platform/ui/CEdit.h"
#include "platform/ui/CSpinButtonCtrl.h"

namespace {

class DialogsTest : public ::testing::Test {
protected:
    // Every test needs the single offscreen application before any window is made.
    void SetUp() override { EnsureApplication(); }
};

TEST_F(DialogsTest, WaitDialogShowsClampedPercentAndStatusLines) {
    RecordingParent owner(0, 0);
    CWaitProgressDlg dlg;
    ASSERT_TRUE(dlg.Create(&owner));
    // Creating the dialog disables its owner; the end of the test checks that Destroy enables it
    // again.
    EXPECT_FALSE(owner.IsWindowEnabled());
    CString caption = dlg.GetWindowText();
    EXPECT_EQ(caption, "Please wait...");

    auto percent = [&] {
        CString s;
        dlg.GetDlgItemText(CWaitProgressDlg::IDC_PERCENT, s);
        return std::string(s.GetString());
    };
    dlg.SetPos(0);
    EXPECT_EQ(percent(), "0%");
    dlg.SetPos(50);
    EXPECT_EQ(percent(), "50%");
    dlg.SetPos(100);
    EXPECT_EQ(percent(), "100%");
    dlg.SetPos(150); // past the end: full, not wrapped round to 50
    EXPECT_EQ(percent(), "100%");
    // A range of zero width still shows 0%.
    dlg.SetRange(0, 0);
    dlg.SetPos(0);
    EXPECT_EQ(percent(), "0%");
    dlg.SetRange(0, 10);
    dlg.SetPos(2);
    // OffsetPos answers the position before the move, 2; the new position 2 + 3 = 5 of 0..10 shows
    // 50%.
    EXPECT_EQ(dlg.OffsetPos(3), 2);
    EXPECT_EQ(percent(), "50%");
    dlg.SetStep(2);
    // StepIt likewise answers the old position 5 and moves by the step of 2 to 7, so the percent
    // is 70%.
    EXPECT_EQ(dlg.StepIt(), 5);
    EXPECT_EQ(percent(), "70%");

    dlg.SetStatus("Converting WAVE0001.MEM");
    dlg.SetSubStatus("Channel 3");
    CString s;
    dlg.GetDlgItemText(CWaitProgressDlg::IDC_STATUS, s);
    EXPECT_EQ(s, "Converting WAVE0001.MEM");
    // After SetStatusId the sub-status line no longer shows "Channel 3"; the read below expects
    // the loaded text there.
    dlg.SetStatusId(27000);
    dlg.GetDlgItemText(CWaitProgressDlg::IDC_SUBSTATUS, s);
    EXPECT_EQ(s, "Please wait...");

    dlg.Destroy();
    EXPECT_FALSE(dlg.IsWindow());
    EXPECT_TRUE(owner.IsWindowEnabled());
}

TEST_F(DialogsTest, WaitDialogEnterKeepsItOpenAndCancelIsReadOnce) {
    CWaitProgressDlg dlg;
    ASSERT_TRUE(dlg.Create(nullptr));
    dlg.ClickButton(IDOK); // what Enter does
    // Neither button closes the dialog. Cancel only raises a flag, which CheckCancelButton reports
    // once and then clears.
    EXPECT_TRUE(dlg.IsWindowVisible());
    EXPECT_FALSE(dlg.CheckCancelButton());
    dlg.ClickButton(IDCANCEL);
    EXPECT_TRUE(dlg.IsWindowVisible());
    EXPECT_TRUE(dlg.CheckCancelButton());
    EXPECT_FALSE(dlg.CheckCancelButton());
    // A click that arrives while the operation runs is delivered by the next step.
    dlg.PostMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    // SetPos handles pending messages, so the posted click is seen by the check that follows.
    dlg.SetPos(10);
    EXPECT_TRUE(dlg.CheckCancelButton());
    dlg.Destroy();
}

TEST_F(DialogsTest, WaitDialogLeavesAnAlreadyDisabledOwnerDisabled) {
    RecordingParent owner(0, 0);
    // An owner that was disabled before the dialog was created must stay disabled after the dialog
    // closes.
    owner.EnableWindow(FALSE);
    {
        CWaitProgressDlg dlg;
        ASSERT_TRUE(dlg.Create(&owner));
        dlg.Destroy();
    }
    EXPECT_FALSE(owner.IsWindowEnabled());
    owner.EnableWindow(TRUE);
    {
        // In this round there is no explicit Destroy, so the destructor at the end of the block
        // has to re-enable the owner.
        CWaitProgressDlg dlg;
        ASSERT_TRUE(dlg.Create(&owner));
        // Destroyed with its object: the owner comes back too.
    }
    EXPECT_TRUE(owner.IsWindowEnabled());
}

// One wait dialog serves every run of the program: shown again without a parent, it is made
// for the main window, never for the window it was last shown over, which may have gone.
TEST_F(DialogsTest, AWaitDialogShownWithoutAParentLeavesTheParentOfItsLastShowing) {
    CWaitProgressDlg dlg;
    {
        // The owner is deleted at the end of this block, while the dialog object lives on for the
        // next Create.
        const FreedMemoryPattern pattern;
        auto owner = std::make_unique<RecordingParent>(0, 0);
        ASSERT_TRUE(dlg.Create(owner.get()));
        dlg.Destroy();
    }
    ASSERT_TRUE(dlg.Create(nullptr));
    // With no parent given, the dialog is owned by the main window rather than by the deleted one.
    EXPECT_EQ(dlg.GetOwner(), AfxGetMainWnd());
    dlg.Destroy();
}

// An owner that goes while the box shows (the main window deleted as the run of the program
// ends) is not touched when the box closes.
TEST_F(DialogsTest, AWaitDialogWhoseOwnerGoesFirstClosesWithoutIt) {
    const FreedMemoryPattern pattern;
    CWaitProgressDlg dlg;
    auto owner = std::make_unique<Ballasted<RecordingParent>>(0, 0);
    ASSERT_TRUE(dlg.Create(owner.get()));
    EXPECT_FALSE(owner->IsWindowEnabled());
    // The owner is deleted while the dialog is still up. After events are pumped, the dialog
    // reports IsLost, and Destroy must still take the window down.
    owner.reset();
    PumpFor(5);
    EXPECT_TRUE(dlg.IsLost());
    dlg.Destroy();
    EXPECT_FALSE(dlg.IsWindow());
}

TEST_F(DialogsTest, TwoBarDialogKeepsBarsApartAndCancelOnce) {
    RecordingParent owner(0, 0);
    CProgressDlg dlg;
    // In every call the bar index comes first; bar 1 gets the range 0..10 before the window
    // exists.
    dlg.SetRange(1, 0, 10);
    ASSERT_TRUE(dlg.Create(&owner));
    EXPECT_FALSE(owner.IsWindowEnabled());
    dlg.SetPos(0, 40);
    dlg.SetStep(1, 3);
    // On bar 1 a step of 3 from 0 gives 3, and the offset of 2 then gives 5, the value read back
    // below.
    dlg.StepIt(1);
    dlg.OffsetPos(1, 2);
    dlg.SetPos(7, 1); // no such bar: ignored
    dlg.SetText(0, "Reading");
    dlg.SetTextRes(1, 27000);
    CString s;
    dlg.GetDlgItemText(CProgressDlg::IDC_TEXT0, s);
    EXPECT_EQ(s, "Reading");
    dlg.GetDlgItemText(CProgressDlg::IDC_TEXT1, s);
    EXPECT_EQ(s, "Please wait...");
    CProgressCtrl bar0, bar1;
    // Each bar is read through a CProgressCtrl that is attached only for the read and detached
    // right after.
    bar0.Attach(dlg.GetDlgItem(CProgressDlg::IDC_BAR0)->GetWidget(), WndKind::Progress);
    EXPECT_EQ(bar0.GetPos(), 40);
    bar0.Detach();
    bar1.Attach(dlg.GetDlgItem(CProgressDlg::IDC_BAR1)->GetWidget(), WndKind::Progress);
    EXPECT_EQ(bar1.GetPos(), 5);
    bar1.Detach();

    EXPECT_FALSE(dlg.IsCancelled());
    // IsCancelled reports a click once, like the wait dialog's check.
    dlg.ClickButton(IDCANCEL);
    EXPECT_TRUE(dlg.IsCancelled());
    EXPECT_FALSE(dlg.IsCancelled());
    dlg.Close();
    EXPECT_TRUE(owner.IsWindowEnabled());
}

TEST_F(DialogsTest, InputNumberRefusesOutOfRangeAndTakes32BitValues) {
    MessageBoxRecorder boxes;
    CInputNumberDlg dlg;
    // The range is 1..16 with 5 preset; the answer below tries 0 first.
    dlg.m_nMin = 1;
    dlg.m_nMax = 16;
    dlg.m_nValue = 5;
    dlg.m_strCaption = "Thinning";
    std::vector<std::string> seen;
    ModalAnswer answer([&](CDialog& d) {
        seen.push_back(d.GetWindowText().GetString());
        CString text;
        d.GetDlgItemText(CInputNumberDlg::IDC_NUMBER, text);
        seen.push_back(text.GetString());
        d.SetDlgItemText(CInputNumberDlg::IDC_NUMBER, "0");
        // The refused 0 raises one box and leaves the dialog open, which GetModalResult shows as
        // -1.
        d.ClickButton(IDOK);
        seen.push_back(d.GetModalResult() == -1 ? "open" : "closed");
        d.SetDlgItemText(CInputNumberDlg::IDC_NUMBER, "12");
        // 12 is in range, so this OK closes the dialog; DoModal answers IDOK although the callback
        // returns IDCANCEL.
        d.ClickButton(IDOK);
        return IDCANCEL;
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nValue, 12);
    EXPECT_EQ(seen, (std::vector<std::string>{"Thinning", "5", "open"}));
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Enter a numeric value from 1 to 16.");

    // A value beyond 16 bits reaches the up-down whole.
    CInputNumberDlg big;
    big.m_nMin = 0;
    big.m_nMax = 1000000;
    big.m_nValue = 70000;
    int spinPos = 0;
    ModalAnswer answer2([&](CDialog& d) {
        // 70000 needs more than 16 bits; GetPos32 reads the up-down's full position.
        spinPos = static_cast<CInputNumberDlg&>(d).m_spin.GetPos32();
        d.ClickButton(IDOK);
        return IDCANCEL;
    });
    EXPECT_EQ(big.DoModal(), IDOK);
    EXPECT_EQ(spinPos, 70000);
    EXPECT_EQ(big.m_nValue, 70000);
}

TEST_F(DialogsTest, InputBoxSelectsThePresetTextWhole) {
    CInputBoxDlg dlg;
    dlg.m_strCaption = "Title Comment";
    dlg.m_strLabel = "Comment :";
    dlg.m_strText = "first run";
    ModalAnswer answer([&](CDialog& d) {
        auto& box = static_cast<CInputBoxDlg&>(d);
        // The preset "first run" has 9 characters, so selecting it whole gives 0..9, and the edit
        // holds the focus.
        int start = -1, end = -1;
        box.m_edit.GetSel(start, end);
        EXPECT_EQ(start, 0);
        EXPECT_EQ(end, 9);
        EXPECT_EQ(CWnd::GetFocus(), &box.m_edit);
        CString label;
        d.GetDlgItemText(CInputBoxDlg::IDC_LABEL, label);
        EXPECT_EQ(label, "Comment :");
        EXPECT_EQ(d.GetWindowText(), "Title Comment");
        // ReplaceSel overwrites the whole selection, so GetText answers only the new text.
        box.m_edit.ReplaceSel("second run");
        d.ClickButton(IDOK);
        return IDCANCEL;
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetText(), "second run");
}

TEST_F(DialogsTest, DensityRefusesValuesOutside10To100) {
    MessageBoxRecorder boxes;
    CDensityDlg dlg;
    dlg.m_nActive = 80;
    dlg.m_nInactive = 40;
    std::vector<int> results;
    ModalAnswer answer([&](CDialog& d) {
        auto& density = static_cast<CDensityDlg&>(d);
        int lo = 0, hi = 0;
        // The active entry's up-down is bounded to 10..100 as well.
        density.m_activeSpin.GetRange32(lo, hi);
        EXPECT_EQ(lo, 10);
        EXPECT_EQ(hi, 100);
        // 5 and 101 each fall just outside 10..100. Each OK is refused with a box and leaves the
        // dialog open (-1).
        for (const char* text : {"5", "101"}) {
            d.SetDlgItemText(CDensityDlg::IDC_ACTIVE, text);
            d.ClickButton(IDOK);
            results.push_back(d.GetModalResult());
        }
        // Both bounds themselves are accepted.
        d.SetDlgItemText(CDensityDlg::IDC_ACTIVE, "100");
        d.SetDlgItemText(CDensityDlg::IDC_INACTIVE, "10");
        d.ClickButton(IDOK);
        return IDCANCEL;
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(results, (std::vector<int>{-1, -1}));
    EXPECT_EQ(boxes.texts.size(), 2u);
    // The fields are unsigned, hence the u literals.
    EXPECT_EQ(dlg.m_nActive, 100u);
    EXPECT_EQ(dlg.m_nInactive, 10u);
}

} // namespace
