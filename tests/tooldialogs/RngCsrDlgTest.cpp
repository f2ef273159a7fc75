// The section cursor dialog over a real time-axis view: the texts, the spins at the ends of
// the data and of the displayed range, the moves to fixed points, and no view.
#include <gtest/gtest.h>

#include "MeasureScene.h"
#include "common/controls/ControlsTestSupport.h"
#include "tooldialogs/RngCsrDlg.h"

using namespace measuretest;

namespace {
CString Text(CRngCsrDlg& dlg, int id) {
    CString t;
    dlg.GetDlgItemText(id, t);
    return t;
}
}  // namespace

TEST(RngCsrDlg, ShowsStepsAndMovesTheSection) {
    Scene s(PairedOptions(false));
    const std::int64_t last = s.view->GetSampleCount() - 1;
    s.view->SetTimeNotation(4, false);
    s.view->SetSectionRange(10, 10, false);
    CRngCsrDlg dlg;
    ASSERT_TRUE(dlg.Create(nullptr));
    dlg.UpdateFromView();
    // A one-sample section.
    EXPECT_STREQ(Text(dlg, CRngCsrDlg::IDC_COUNT).GetString(), "1 data");
    EXPECT_EQ(Text(dlg, CRngCsrDlg::IDC_START), s.doc->FormatTimeAxisValue(10, 4, false, false, 0, false));
    EXPECT_EQ(Text(dlg, CRngCsrDlg::IDC_DIFF), s.doc->FormatTimeAxisValue(0, 4, true, false, 0, false));

    // The start steps below 0 to 0, the end past the last sample to the last.
    s.view->SetSectionRange(2, 20, false);
    dlg.OnSpin(CRngCsrDlg::IDC_SPIN_START, 5);
    EXPECT_EQ(s.view->Marks().sectionStart, 0);
    dlg.OnSpin(CRngCsrDlg::IDC_SPIN_END, -100000);
    EXPECT_EQ(s.view->Marks().sectionEnd, last);
    EXPECT_EQ(std::string(Text(dlg, CRngCsrDlg::IDC_COUNT).GetString()), std::to_string(last + 1) + " data");
    // The whole section stops at the first displayed sample with its span.
    const std::int64_t first = s.view->GetFirstVisibleSample();
    s.view->SetSectionRange(first + 3, first + 9, false);
    dlg.OnSpin(CRngCsrDlg::IDC_SPIN_BOTH, 10);
    EXPECT_EQ(s.view->Marks().sectionStart, first);
    EXPECT_EQ(s.view->Marks().sectionEnd, first + 6);

    // Moves of the target end to fixed points.
    dlg.SetMenuTarget(1);
    dlg.MoveTargetTo(CRngCsrDlg::ID_TO_END);
    EXPECT_EQ(s.view->Marks().sectionEnd, last);
    dlg.SetMenuTarget(0);
    s.ShowCursors(7, 30);
    dlg.MoveTargetTo(CRngCsrDlg::ID_TO_CURSOR_B);
    EXPECT_EQ(s.view->Marks().sectionStart, 30);
    s.doc->GetHead(0).m_nTriggerSample = -5;  // a trigger before the record: nothing
    dlg.MoveTargetTo(CRngCsrDlg::ID_TO_TRIGGER);
    EXPECT_EQ(s.view->Marks().sectionStart, 30);
    s.doc->GetHead(0).m_nTriggerSample = 12;
    dlg.MoveTargetTo(CRngCsrDlg::ID_TO_TRIGGER);
    EXPECT_EQ(s.view->Marks().sectionStart, 12);
    dlg.MoveTargetTo(CRngCsrDlg::ID_TO_CURSOR_A);
    EXPECT_EQ(s.view->Marks().sectionStart, 7);
    // The search point only while it is shown.
    s.view->SetSearchMark(25, false);
    s.view->Marks().searchShown = false;
    dlg.MoveTargetTo(CRngCsrDlg::ID_TO_SEARCH);
    EXPECT_EQ(s.view->Marks().sectionStart, 7);
    s.view->Marks().searchShown = true;
    dlg.MoveTargetTo(CRngCsrDlg::ID_TO_SEARCH);
    EXPECT_EQ(s.view->Marks().sectionStart, 25);
    dlg.MoveTargetTo(CRngCsrDlg::ID_TO_START);
    EXPECT_EQ(s.view->Marks().sectionStart, 0);
    dlg.MoveTargetTo(CRngCsrDlg::ID_TO_TRIGGER);
    EXPECT_EQ(s.view->Marks().sectionStart, 12);
    SaveScreenshot(dlg, "tooldialogs-rng-dialog");

    // A logging frame whose view follows no time-axis view: disabled and "---".
    s.NoView();
    s.host.frameKind = 2;
    dlg.UpdateFromView();
    EXPECT_TRUE(dlg.IsCleared());
    EXPECT_STREQ(Text(dlg, CRngCsrDlg::IDC_START).GetString(), "---");
    EXPECT_STREQ(Text(dlg, CRngCsrDlg::IDC_COUNT).GetString(), "---");
    EXPECT_FALSE(dlg.GetDlgItem(CRngCsrDlg::IDC_SPIN_BOTH)->IsWindowEnabled());
}
