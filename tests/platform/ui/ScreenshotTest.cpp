/*
 * Builds a dialog from a text template of nearly every control kind, fills each control with
 * sample data, then grabs the widget and saves it as a PNG in the test output folder so the layout
 * can be checked by eye.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QWidget>

#include "UiTestSupport.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CListCtrl.h"
#include "platform/ui/CProgressCtrl.h"
#include "platform/ui/CSpinButtonCtrl.h"
#include "platform/ui/DialogTemplate.h"
#include "TestPaths.h"

// Renders a dialog with most kinds of control to a PNG, to look at the layout by eye.
TEST(Screenshot, DialogWithSeveralControls) {
    EnsureApplication();
    const auto templates = ParseDialogTemplates(R"(
dialog 800 "Channel Settings" minwidth=60
  static -1 "Title :" at 0 0
  edit 801 "Recorder 1" at 0 1 1 3
  static -1 "Range :" at 1 0
  combo 802 at 1 1
  static -1 "Points :" at 1 2 right
  edit 803 "1000" at 1 3 width=6
  updown 804 at 1 4 buddy=803 setbuddyint
  groupbox -1 "Display" at 2 0 1 5 {
    radio 810 "Waveform" at 0 0 group
    radio 811 "Envelope" at 0 1
    check 812 "Show grid" at 1 0
    check 813 "Show cursor values" at 1 1
  }
  listctrl 820 at 3 0 1 5 height=6
  progress 821 at 4 0 1 5
  colstretch 1 1
  buttons {
    defbutton 1 "OK"
    button 2 "Cancel"
  }
end
)");
    // The template text holds exactly one dialog block.
    ASSERT_EQ(templates.size(), 1u);
    CDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(templates[0], nullptr));
    // These casts assume the template made each id the control type named in it: 802 a combo, 820
    // a list, 821 a progress bar, 804 an updown.
    auto* combo = static_cast<CComboBox*>(dlg.GetDlgItem(802));
    combo->AddString("1 V/div");
    combo->AddString("2 V/div");
    combo->SetCurSel(0);
    // Checks 810 and clears 811 in the range 810 to 811.
    dlg.CheckRadioButton(810, 811, 810);
    dlg.CheckDlgButton(812, 1);
    auto* list = static_cast<CListCtrl*>(dlg.GetDlgItem(820));
    list->SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    list->InsertColumn(0, "Channel", LVCFMT_LEFT, 110);
    list->InsertColumn(1, "Unit", LVCFMT_LEFT, 60);
    list->InsertColumn(2, "Value", LVCFMT_RIGHT, 90);
    const char* rows[][3] = {{"CH1 Voltage", "V", "1.2500"}, {"CH2 Current", "A", "0.0031"}, {"CH3 Temp", "degC", "24.7"}};
    for (int i = 0; i < 3; ++i) {
        list->InsertItem(i, rows[i][0]);
        list->SetItemText(i, 1, rows[i][1]);
        list->SetItemText(i, 2, rows[i][2]);
    }
    list->SetCheck(0, TRUE);
    // The state and its mask name the same bits, so row 1 becomes both selected and focused.
    list->SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    auto* progress = static_cast<CProgressCtrl*>(dlg.GetDlgItem(821));
    progress->SetRange32(0, 100);
    progress->SetPos(40);
    static_cast<CSpinButtonCtrl*>(dlg.GetDlgItem(804))->SetRange32(1, 100000);

    QWidget* w = dlg.GetWidget();
    // Sizes the widget to its layout's hint before the grab, so the image is not taken at a
    // default size.
    w->adjustSize();
    PumpFor(10);
    const QImage shot = w->grab().toImage();
    // These bounds only catch a collapsed or empty render, not a wrong layout.
    EXPECT_GT(shot.width(), 300);
    EXPECT_GT(shot.height(), 200);
    // The save below fails if the folder is missing, so it is created first.
    QDir().mkpath(TestOutputDir());
    EXPECT_TRUE(shot.save(QString(TestOutputDir()) + "/ui_dialog.png"));
    dlg.DestroyWindow();
}
