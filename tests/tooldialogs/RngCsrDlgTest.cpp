// The section cursor dialog over a real time-axis view: the texts, the spins at the ends of
// the data and of the displayed range, the moves to fixed points, and no view.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QTimer>
#include <QWidget>

#include "MeasureScene.h"
#include "common/controls/ControlsTestSupport.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/ModalHooks.h"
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

// A right click on either end's field opens the dialog's section menu with that end as the
// target, not the field's own Copy / Select All menu.
TEST(RngCsrDlg, RightClickOnAnEndsFieldOpensTheSectionMenu) {
    Scene s(PairedOptions(false));
    CRngCsrDlg dlg;
    ASSERT_TRUE(dlg.Create(nullptr));
    dlg.ShowWindow(SW_SHOW);
    dlg.UpdateFromView();
    for (int id : {CRngCsrDlg::IDC_START, CRngCsrDlg::IDC_END}) {
        QWidget* field = dlg.GetDlgItem(id)->GetWidget();
        ASSERT_NE(field, nullptr);
        int shown = 0;
        bool sectionMenu = false;
        const PopupMenuHandler old = SetPopupMenuHandler([&](CMenu& m, int, int) {
            ++shown;
            sectionMenu = m.GetMenuState(CRngCsrDlg::ID_TO_CURSOR_A, MF_BYCOMMAND) != static_cast<UINT>(-1);
            return CRngCsrDlg::ID_TO_START;
        });
        // Should the field's own menu open, it is closed again rather than left waiting.
        QTimer::singleShot(300, [] {
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
        });
        const QPoint at(4, 4);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, field->mapToGlobal(at));
        QApplication::sendEvent(field, &event);
        SetPopupMenuHandler(old);
        EXPECT_EQ(shown, 1) << id;
        EXPECT_TRUE(sectionMenu) << id;
        // The chosen move went to the end under the pointer.
        EXPECT_EQ(id == CRngCsrDlg::IDC_START ? s.view->Marks().sectionStart : s.view->Marks().sectionEnd, 0) << id;
    }
}
