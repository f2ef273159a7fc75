/*
 * Tests for CDialog on Qt: modal runs driven from inside by a ModalAnswer callback, data exchange
 * both ways, range validation, Enter and Esc, first focus, the up-down control's notifications,
 * modeless dialogs and list and combo item data. Most tests share TestDialog, whose members go
 * into the controls when it opens and come back when OK is pressed. Each ModalAnswer callback runs
 * while DoModal is going on, reads and changes the controls, then ends the dialog by a click, a
 * key or its return value. DoModal's result and the members after it are what the tests check.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>

#include "UiTestSupport.h"
#include "platform/ui/CButton.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CEdit.h"
#include "platform/ui/CListBox.h"
#include "platform/ui/CSpinButtonCtrl.h"
#include "platform/ui/DialogTemplate.h"

namespace {

// Parsed once into a function-local static; InitModalIndirect keeps its address, so the template
// must outlive every TestDialog. at(0) throws if parsing gives no dialog.
const DialogTemplate& TestTemplate() {
    static const DialogTemplate t = [] {
        auto all = ParseDialogTemplates(R"(
dialog 700 "Test Dialog"
  static -1 "Count :" at 0 0
  edit 701 "" at 0 1
  updown 702 at 0 2 buddy=701 setbuddyint
  static -1 "Name :" at 1 0
  edit 703 "" at 1 1 1 2
  combo 704 at 2 1 1 2
  check 705 "Enabled" at 3 1
  radio 706 "First" at 4 1 group
  radio 707 "Second" at 4 2
  listbox 708 at 5 1 1 2
  buttons {
    defbutton 1 "OK"
    button 2 "Cancel"
  }
end
)");
        return all.at(0);
    }();
    return t;
}

// Member values are what the controls show when the dialog opens ("5", "initial") and receive the
// control values again when OK is pressed. inits counts OnInitDialog calls; the first test expects
// one.
class TestDialog : public CDialog {
public:
    int count = 5;
    CString name = "initial";
    int enabled = 1;
    // 1 selects the second radio, 707; the first test sees 707 checked and 706 not.
    int mode = 1;
    int inits = 0;
    CSpinButtonCtrl spin;
    CComboBox combo;

    TestDialog() { InitModalIndirect(&TestTemplate()); }
    BOOL OnInitDialog() override {
        ++inits;
        // The base call comes first; spin and combo are used just after it, and DoDataExchange
        // binds them to controls 702 and 704.
        CDialog::OnInitDialog();
        // The same 1..16 as DDV_MinMaxInt; the up-down test sees the arrow stop at 16.
        spin.SetRange32(1, 16);
        combo.AddString("alpha");
        combo.AddString("beta");
        combo.SetCurSel(1);
        return TRUE;
    }
    // The range check follows the DDX_Text of 701 it checks. Text that is not an integer ("abc",
    // "3x", "") fails in DDX_Text with "Enter an integer." before the range is tried.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Control(pDX, 702, spin);
        DDX_Control(pDX, 704, combo);
        DDX_Text(pDX, 701, count);
        DDV_MinMaxInt(pDX, count, 1, 16);
        DDX_Text(pDX, 703, name);
        DDX_Check(pDX, 705, enabled);
        // mode is the index in the radio group that starts at 706: 0 for 706, 1 for 707.
        DDX_Radio(pDX, 706, mode);
    }
};

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureApplication(); }
};

// Sends a key press alone, with no release, straight to the control's widget.
void PressKey(CWnd* target, int key) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target->GetWidget(), &down);
}

} // namespace

TEST_F(DialogTest, ModalDialogRunsThroughTheHookWithDataExchange) {
    TestDialog dlg;
    bool checked = false;
    ModalAnswer answer([&](CDialog& d) {
        EXPECT_EQ(&d, &dlg);
        EXPECT_EQ(dlg.inits, 1);
        // Members reached the controls.
        EXPECT_STREQ(d.GetDlgItem(701)->GetWindowText(), "5");
        EXPECT_STREQ(d.GetDlgItem(703)->GetWindowText(), "initial");
        EXPECT_EQ(d.IsDlgButtonChecked(705), 1u);
        EXPECT_EQ(d.IsDlgButtonChecked(707), 1u);
        EXPECT_EQ(d.IsDlgButtonChecked(706), 0u);
        EXPECT_EQ(dlg.combo.GetCurSel(), 1);
        d.SetDlgItemText(701, "12");
        d.SetDlgItemText(703, "changed");
        d.CheckDlgButton(705, 0);
        // Checks 706 and clears 707, so mode comes back as 0.
        d.CheckRadioButton(706, 707, 706);
        checked = true;
        d.ClickButton(IDOK);
        return -5; // ignored: the dialog ended
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(checked);
    EXPECT_EQ(dlg.count, 12);
    EXPECT_STREQ(dlg.name, "changed");
    EXPECT_EQ(dlg.enabled, 0);
    EXPECT_EQ(dlg.mode, 0);
    EXPECT_FALSE(dlg.IsWindow());
    EXPECT_FALSE(dlg.spin.IsWindow());
}

// 0 and 17 lie just outside 1..16 and give the range message; the others give the integer message.
// In each case OK leaves the dialog open, focus goes to 701 and one message box is recorded;
// Cancel then ends it.
TEST_F(DialogTest, ValidationFailureShowsTheRangeMessageAndKeepsTheDialogOpen) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"0", "Enter an integer between 1 and 16."},
        {"17", "Enter an integer between 1 and 16."},
        {"abc", "Enter an integer."},
        {"3x", "Enter an integer."},
        {"", "Enter an integer."},
    };
    for (const Case& c : cases) {
        TestDialog dlg;
        MessageBoxRecorder boxes;
        ModalAnswer answer([&](CDialog& d) {
            d.SetDlgItemText(701, c.text);
            d.ClickButton(IDOK);
            // -1 is the modal result while the dialog still runs; the test of a window over a
            // dialog reads it too.
            EXPECT_EQ(d.GetModalResult(), -1) << c.text;
            EXPECT_TRUE(d.IsWindow());
            EXPECT_EQ(CWnd::GetFocus(), d.GetDlgItem(701));
            d.ClickButton(IDCANCEL);
            return 0;
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        ASSERT_EQ(boxes.texts.size(), 1u) << c.text;
        EXPECT_EQ(boxes.texts[0], c.message);
    }
}

// Esc in the edit ends the first dialog with IDCANCEL; Return in the same edit presses default
// button 1, so the second ends with IDOK. Each result is read in the callback right after the key,
// before its return value of 0.
TEST_F(DialogTest, EnterClicksTheDefaultButtonAndEscCancels) {
    TestDialog dlg;
    std::vector<int> results;
    ModalAnswer answer([&](CDialog& d) {
        d.GetDlgItem(703)->SetFocus();
        PressKey(d.GetDlgItem(703), Qt::Key_Escape);
        results.push_back(d.GetModalResult());
        return 0;
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);

    TestDialog dlg2;
    ModalAnswer answer2([&](CDialog& d) {
        PressKey(d.GetDlgItem(703), Qt::Key_Return);
        results.push_back(d.GetModalResult());
        return 0;
    });
    EXPECT_EQ(dlg2.DoModal(), IDOK);
    EXPECT_EQ(results, (std::vector<int>{IDCANCEL, IDOK}));
}

// A dialog that takes over its first control in OnInitDialog (data exchange) still opens
// with the focus on that control, not on a button further down; Enter there presses the
// default button, not the button that happened to get the focus.
TEST_F(DialogTest, TakenOverControlsKeepTheirPlaceForTheFirstFocusAndEnter) {
    // Static because the local struct Dlg below names it in its constructor, and a local class can
    // reach a static local of the enclosing function but not an automatic one.
    static const DialogTemplate tmpl = ParseDialogTemplates(R"(
dialog 720 "Taken over"
  static -1 "&Items" at 0 0
  listbox 721 at 1 0
  combo 722 at 1 1
  button 723 "&Load" at 2 0
  buttons {
    defbutton 1 "OK"
    button 2 "Cancel"
  }
end
)")
                                           .at(0);
    struct Dlg : CDialog {
        CListBox list;
        CComboBox combo;
        int loads = 0;
        Dlg() {
            InitModalIndirect(&tmpl);
            // loads counts presses of Load; it must stay 0 if Enter goes to OK.
            MapCommand(723, [this] { ++loads; });
        }
        void DoDataExchange(CDataExchange* pDX) override {
            DDX_Control(pDX, 721, list);
            DDX_Control(pDX, 722, combo);
        }
    } dlg;
    bool onList = false;
    // Return goes to whatever widget holds the focus, and the test expects it to be the list.
    ModalAnswer answer([&](CDialog& d) {
        QWidget* focus = d.GetWidget()->focusWidget();
        onList = focus && focus == dlg.list.GetWidget();
        if (focus)
            PressKey(CWnd::FromWidget(focus), Qt::Key_Return);
        return 0;
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(onList);
    EXPECT_EQ(dlg.loads, 0);
}

// A window of its own over a dialog (a message box, a toolkit dialog) keeps the keys pressed
// in it: Enter there presses its own button once and reaches nothing of the dialog behind
// it, and Esc closes it, not the dialog.
TEST_F(DialogTest, KeysInAWindowOverADialogStayThere) {
    TestDialog dlg;
    int boxClicks = 0, boxRejects = 0, stillOpen = 0;
    ModalAnswer answer([&](CDialog& d) {
        // A box of Qt's own with its own default button, made a child of the dialog's widget. The
        // keys go to its button directly; the dialog's result still being -1 shows neither reached
        // it.
        QDialog box(d.GetWidget());
        QObject::connect(&box, &QDialog::rejected, [&] { ++boxRejects; });
        auto* ok = new QPushButton("OK", &box);
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, [&] { ++boxClicks; });
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(ok, &enter);
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(ok, &esc);
        stillOpen = d.GetModalResult() == -1;
        d.ClickButton(IDCANCEL);
        return 0;
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(boxClicks, 1);
    EXPECT_EQ(boxRejects, 1);
    EXPECT_TRUE(stillOpen);
}

// Every step asked for reaches the UDN_DELTAPOS handler, also the one at the top of the range and
// the one it refuses, giving deltas 1, 1, -1.
TEST_F(DialogTest, UpDownAsksTheParentAndWritesTheBuddy) {
    TestDialog dlg;
    ModalAnswer answer([&](CDialog& d) {
        std::vector<int> deltas;
        bool refuse = false;
        d.MapNotify(UDN_DELTAPOS, 702, [&](NMHDR* h, LRESULT* r) {
            auto* nm = reinterpret_cast<NMUPDOWN*>(h);
            deltas.push_back(nm->iDelta);
            *r = refuse ? 1 : 0;
        });
        int scrolls = 0;
        d.MapMessage(WM_VSCROLL, [&](WPARAM w, LPARAM l) {
            EXPECT_EQ(LOWORD(w), SB_THUMBPOSITION);
            EXPECT_EQ(reinterpret_cast<CWnd*>(l), &dlg.spin);
            ++scrolls;
            return LRESULT(0);
        });
        // setbuddyint makes each position change the text of buddy 701.
        dlg.spin.SetPos32(15);
        EXPECT_STREQ(d.GetDlgItem(701)->GetWindowText(), "15");
        EXPECT_TRUE(dlg.spin.ClickArrow(+1));
        EXPECT_FALSE(dlg.spin.ClickArrow(+1)); // at the top of 1..16
        EXPECT_EQ(dlg.spin.GetPos32(), 16);
        refuse = true;
        // A nonzero *r from the handler refuses the step: ClickArrow gives false and the position
        // stays 16.
        EXPECT_FALSE(dlg.spin.ClickArrow(-1));
        EXPECT_EQ(dlg.spin.GetPos32(), 16);
        EXPECT_EQ(deltas, (std::vector<int>{1, 1, -1}));
        EXPECT_EQ(scrolls, 2);
        // Typed text is the position.
        d.SetDlgItemText(701, "3");
        EXPECT_EQ(dlg.spin.GetPos32(), 3);
        // No button is clicked; this return value ends the dialog, and DoModal returns it.
        return IDCANCEL;
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(DialogTest, ModelessDialogStaysEnabledWhileItsOwnerIsDisabled) {
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr, 0));
    CDialog dlg;
    // Template 102 is compiled in; the modeless dialog shows at once and reports owner as its
    // owner.
    ASSERT_TRUE(dlg.Create(102, &owner));
    EXPECT_TRUE(dlg.IsWindowVisible());
    EXPECT_EQ(dlg.GetOwner(), &owner);
    owner.EnableWindow(FALSE);
    EXPECT_TRUE(dlg.IsWindowEnabled());
    EXPECT_TRUE(dlg.GetDlgItem(2)->GetWidget()->isEnabled());
    // The control text comes from template 102.
    EXPECT_STREQ(dlg.GetDlgItem(3001)->GetWindowText(), " 0 %");
    EXPECT_TRUE(dlg.DestroyWindow());
    EXPECT_FALSE(dlg.IsWindow());
    EXPECT_FALSE(dlg.Create(4242424, &owner)); // no such template
}

// SetCurSel from code sends no LBN_SELCHANGE. FindStringExact ignores case, so "ONE" finds item 0.
// An index past the two items gives LB_ERR for item data; SetCurSel(5) on the combo gives CB_ERR
// and clears the selection of 1 set in OnInitDialog.
TEST_F(DialogTest, ListAndComboKeepItemDataAndNotifyOnlyForTheUser) {
    TestDialog dlg;
    ModalAnswer answer([&](CDialog& d) {
        CListBox* list = static_cast<CListBox*>(d.GetDlgItem(708));
        int selChanges = 0;
        d.MapControl(LBN_SELCHANGE, 708, [&] { ++selChanges; });
        EXPECT_EQ(list->AddString("one"), 0);
        EXPECT_EQ(list->AddString("two"), 1);
        EXPECT_EQ(list->SetItemData(1, 0xDEADBEEF), 0);
        EXPECT_EQ(list->GetItemData(1), 0xDEADBEEFu);
        EXPECT_EQ(list->SetCurSel(1), 1);
        EXPECT_EQ(list->GetCurSel(), 1);
        EXPECT_EQ(selChanges, 0);
        EXPECT_EQ(list->FindStringExact(-1, "ONE"), 0);
        EXPECT_EQ(list->GetItemData(7), static_cast<DWORD_PTR>(LB_ERR));
        dlg.combo.SetItemData(0, 77);
        EXPECT_EQ(dlg.combo.GetItemData(0), 77u);
        EXPECT_EQ(dlg.combo.SetCurSel(5), CB_ERR);
        EXPECT_EQ(dlg.combo.GetCurSel(), CB_ERR);
        return IDCANCEL;
    });
    // Only the calls inside the callback are checked, not the result.
    dlg.DoModal();
}
