/*
 * Tests CColorListCtrl, a report list whose rows carry a record holding channel, colour, kind,
 * sub-kind, flag and the swatch and check rectangles last painted. The list reports selection,
 * check and toggle changes to its parent with WM_COLORLIST_* messages. The fixture creates it with
 * check boxes and full-row select, three columns and six rows of several kinds. Painting fills
 * each record's rectangles, so the tests that hit-test always paint before they click. The last
 * test loads a list from a dialog template and checks that owner draw stays off until SetOwnerDraw
 * turns it on.
 */
#include "common/controls/CColorListCtrl.h"

#include <gtest/gtest.h>

#include "ControlsTestSupport.h"

namespace {

class ColorListTest : public ::testing::Test {
protected:
    // Logs every message from WM_COLORLIST_CHECK_CHANGED through WM_COLORLIST_SEL_CHANGING. The
    // tests read SEL_CHANGED and TOGGLE_CHANGED from the same log, so those ids fall inside this
    // range.
    ColorListTest() : parent(WM_COLORLIST_CHECK_CHANGED, WM_COLORLIST_SEL_CHANGING) {}

    void SetUp() override {
        parent.MoveWindow(0, 0, 460, 260);
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_SHOWSELALWAYS, CRect(0, 0, 460, 260),
                                &parent, 1300));
        list.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
        list.InsertColumn("Channel", 0, 170);
        list.InsertColumn("Value", 1, 90, LVCFMT_RIGHT);
        list.InsertColumn("Unit", 2, 60);
    }

    void AddRows() {
        // Rows 4 and 5 form one X-Y pair: channels 0 and 1 in the same colour. The tests expect
        // the second row of the pair to get neither a swatch nor a check box.
        list.InsertChannelItem(0, "CH1", 0, RGB(220, 40, 40), kColorListAnalog, 0);
        list.InsertChannelItem(1, "CH2", 1, RGB(40, 160, 40), kColorListAnalog, 0);
        list.InsertChannelItem(2, "L1", 0, RGB(40, 80, 220), kColorListLogic, 0);
        list.InsertChannelItem(3, "P1", 0, RGB(200, 150, 0), kColorListPulse, 0);
        list.InsertChannelItem(4, "X-Y 1 X", 0, RGB(150, 0, 150), kColorListXyAxis, 0);
        list.InsertChannelItem(5, "X-Y 1 Y", 1, RGB(150, 0, 150), kColorListXyAxis, 0);
        // The values mix plain numbers, SI suffixes (m, k, u) and one empty cell for the sort
        // test. Row 2 gets an empty unit.
        const char* values[] = {"1.500m", "-2.000", "1", "12.5k", "", "900u"};
        for (int r = 0; r < 6; ++r) {
            list.SetSubItemText(r, 1, values[r]);
            list.SetSubItemText(r, 2, r == 2 ? "" : "V");
        }
    }

    // Shows the list and paints every row, which records the swatch and check rectangles.
    void Paint() { PaintNow(list); }

    // Sends a button-down and a button-up at the same point, which the list handles as one click.
    void Click(CPoint pt) {
        list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    }
    // The mask limits the change to the selected bit, so focus and other state bits stay as they
    // are.
    void Select(int row, bool on) { list.SetItemState(row, on ? LVIS_SELECTED : 0, LVIS_SELECTED); }

    RecordingParent parent;
    CColorListCtrl list;
};

// The first selection must send only SEL_CHANGED, with the list pointer in wParam and the row in
// lParam. Deselecting row 2 and then selecting row 4 must send exactly two messages: SEL_CHANGING
// with wParam 0 and lParam 2, then SEL_CHANGED with lParam 4. No selection change may send a check
// message.
TEST_F(ColorListTest, SelectionChangesSendChangingThenChanged) {
    AddRows();
    Select(2, true);
    ASSERT_EQ(parent.messages.size(), 1u);
    EXPECT_EQ(parent.messages[0].msg, WM_COLORLIST_SEL_CHANGED);
    EXPECT_EQ(parent.messages[0].wParam, reinterpret_cast<WPARAM>(&list));
    EXPECT_EQ(parent.messages[0].lParam, 2);
    parent.messages.clear();
    Select(2, false);
    Select(4, true);
    ASSERT_EQ(parent.messages.size(), 2u);
    EXPECT_EQ(parent.messages[0].msg, WM_COLORLIST_SEL_CHANGING);
    EXPECT_EQ(parent.messages[0].wParam, 0u);
    EXPECT_EQ(parent.messages[0].lParam, 2);
    EXPECT_EQ(parent.messages[1].msg, WM_COLORLIST_SEL_CHANGED);
    EXPECT_EQ(parent.messages[1].lParam, 4);
    EXPECT_TRUE(parent.Of(WM_COLORLIST_CHECK_CHANGED).empty());
}

// The click lands 10 pixels inside the right end of row 2's label, away from the swatch and the
// check box. It must move the selection from row 0 to row 2 with one changing message for 0 and
// one changed message for 2.
TEST_F(ColorListTest, ClickingAnotherRowMovesTheSelection) {
    AddRows();
    Select(0, true);
    Paint();
    parent.messages.clear();
    CRect label;
    list.GetItemRect(2, &label, LVIR_LABEL);
    Click(CPoint(label.right - 10, label.CenterPoint().y));
    EXPECT_TRUE(list.IsItemSelected(2));
    EXPECT_FALSE(list.IsItemSelected(0));
    auto changing = parent.Of(WM_COLORLIST_SEL_CHANGING);
    auto changed = parent.Of(WM_COLORLIST_SEL_CHANGED);
    ASSERT_EQ(changing.size(), 1u);
    EXPECT_EQ(changing[0].lParam, 0);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].lParam, 2);
    EXPECT_TRUE(parent.Of(WM_COLORLIST_CHECK_CHANGED).empty());
}

// SetCheck itself sends one check message, which is cleared. With row 1 focused and selected and
// the list holding focus, Space must uncheck row 1 and send exactly one check message, for row 1.
TEST_F(ColorListTest, KeyboardUncheckSendsOneCheckMessage) {
    AddRows();
    list.SetCheck(1, TRUE);
    ASSERT_EQ(parent.Of(WM_COLORLIST_CHECK_CHANGED).size(), 1u);
    parent.messages.clear();
    list.SetItemState(1, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    Paint();
    list.SetFocus();
    parent.messages.clear();
    list.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_FALSE(list.GetCheck(1));
    auto checks = parent.Of(WM_COLORLIST_CHECK_CHANGED);
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0].lParam, 1);
}

// With rows 0 and 3 selected, a click in row 0's check box must check both rows and send two check
// messages. Unselected row 1 stays unchecked. The second click lands 20 pixels right of the swatch
// and must leave the checks as they are.
TEST_F(ColorListTest, ClickOnCheckBoxChecksEverySelectedRow) {
    AddRows();
    Select(0, true);
    Select(3, true);
    Paint();
    const CColorListItem* rec = list.GetItemRecord(0);
    ASSERT_FALSE(rec->checkRect.IsRectEmpty());
    parent.messages.clear();
    Click(rec->checkRect.CenterPoint());
    EXPECT_TRUE(list.GetCheck(0));
    EXPECT_TRUE(list.GetCheck(3));
    EXPECT_FALSE(list.GetCheck(1));
    EXPECT_EQ(parent.Of(WM_COLORLIST_CHECK_CHANGED).size(), 2u);
    // A click on the label toggles nothing.
    Click(CPoint(rec->swatchRect.right + 20, rec->swatchRect.CenterPoint().y));
    EXPECT_TRUE(list.GetCheck(0));
}

// In toggle mode, a click on row 1's swatch flips the sub-kind from 0 to 1 for both selected rows,
// 1 and 2. Each flip sends one TOGGLE_CHANGED message, in row order. Unselected row 0 keeps 0.
TEST_F(ColorListTest, ToggleModeFlipsTheSubKindOfSelectedRows) {
    AddRows();
    list.SetToggleMode(true);
    Select(1, true);
    Select(2, true);
    Paint();
    parent.messages.clear();
    Click(list.GetItemRecord(1)->swatchRect.CenterPoint());
    EXPECT_EQ(list.GetItemSubKind(1), 1);
    EXPECT_EQ(list.GetItemSubKind(2), 1);
    EXPECT_EQ(list.GetItemSubKind(0), 0);
    auto toggles = parent.Of(WM_COLORLIST_TOGGLE_CHANGED);
    ASSERT_EQ(toggles.size(), 2u);
    EXPECT_EQ(toggles[0].lParam, 1);
    EXPECT_EQ(toggles[1].lParam, 2);
    // Without toggle mode a swatch click toggles nothing.
    list.SetToggleMode(false);
    Click(list.GetItemRecord(0)->swatchRect.CenterPoint());
    EXPECT_EQ(list.GetItemSubKind(0), 0);
}

// Row 5 is the second row of an X-Y pair, so after painting its swatch and check rectangles stay
// empty. Clicks at row 5's height, at the x positions of row 4's check box and swatch, must change
// neither the check nor the sub-kind. They must also send no message.
TEST_F(ColorListTest, SecondXyRowHasNoSwatchAndNoCheckBox) {
    AddRows();
    list.SetToggleMode(true);
    Paint();
    const CColorListItem* first = list.GetItemRecord(4);
    const CColorListItem* second = list.GetItemRecord(5);
    EXPECT_FALSE(first->swatchRect.IsRectEmpty());
    EXPECT_FALSE(first->checkRect.IsRectEmpty());
    EXPECT_TRUE(second->swatchRect.IsRectEmpty());
    EXPECT_TRUE(second->checkRect.IsRectEmpty());
    // Where the swatch and box would be, a click changes nothing.
    CRect rowRect;
    list.GetItemRect(5, &rowRect, LVIR_BOUNDS);
    parent.messages.clear();
    Click(CPoint(first->checkRect.CenterPoint().x, rowRect.CenterPoint().y));
    Click(CPoint(first->swatchRect.CenterPoint().x, rowRect.CenterPoint().y));
    EXPECT_FALSE(list.GetCheck(5));
    EXPECT_EQ(list.GetItemSubKind(5), 0);
    EXPECT_TRUE(parent.Of(WM_COLORLIST_TOGGLE_CHANGED).empty());
    EXPECT_TRUE(parent.Of(WM_COLORLIST_CHECK_CHANGED).empty());
}

// GetSelectedItem(n) gives the n-th selected row, counting from 0. An n past the last selected row
// gives the last one: with rows 2 and 5 selected, 3 gives 5. With nothing selected it gives -1,
// even on an empty list.
TEST_F(ColorListTest, SelectedItemByOrdinal) {
    EXPECT_EQ(list.GetSelectedItem(0), -1); // empty list
    AddRows();
    EXPECT_EQ(list.GetSelectedItem(0), -1);
    Select(2, true);
    Select(5, true);
    EXPECT_EQ(list.GetSelectedItem(0), 2);
    EXPECT_EQ(list.GetSelectedItem(1), 5);
    EXPECT_EQ(list.GetSelectedItem(3), 5);
    EXPECT_TRUE(list.IsItemSelected(5));
    list.DeselectItem(5);
    EXPECT_FALSE(list.IsItemSelected(5));
    EXPECT_EQ(list.GetSelectedItem(1), 2);
}

// Rows -1, 6 and 99 give nullptr, channel -1, kind -1, sub-kind 0 and flag 0. Row 6 is a plain row
// inserted without a record. On these rows the bool setters return false and the other setters
// must simply return.
TEST_F(ColorListTest, AccessorsTolerateMissingRowsAndRecords) {
    AddRows();
    list.InsertItem(6, "plain"); // a row without a record
    for (int row : {-1, 6, 99}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(list.GetItemRecord(row), nullptr);
        EXPECT_EQ(list.GetItemChannel(row), -1);
        EXPECT_EQ(list.GetItemKind(row), -1);
        EXPECT_EQ(list.GetItemSubKind(row), 0);
        EXPECT_EQ(list.GetItemFlag(row), 0u);
        EXPECT_FALSE(list.SetItemColor(row, 0));
        EXPECT_FALSE(list.SetItemChannel(row, 3));
        list.SetItemSubKind(row, 1);
        list.SetItemFlag(row, 1);
    }
    CColorListItem values;
    values.channel = 7;
    values.kind = kColorListPulse;
    values.colour = RGB(1, 2, 3);
    // A null record is refused, and a real one attaches to row 6. For row 42, SetItemRecord
    // returns true but adds no row, so the count stays at 7.
    EXPECT_FALSE(list.SetItemRecord(6, nullptr));
    EXPECT_TRUE(list.SetItemRecord(6, &values));
    EXPECT_EQ(list.GetItemChannel(6), 7);
    EXPECT_EQ(list.GetItemKind(6), kColorListPulse);
    EXPECT_TRUE(list.SetItemRecord(42, &values));
    EXPECT_EQ(list.GetItemCount(), 7);

    // SetSubItemText refuses column 0 with -1 and leaves the label unchanged.
    EXPECT_EQ(list.SetSubItemText(0, 0, "changed"), -1);
    EXPECT_EQ(list.GetItemText(0, 0), "CH1");
    // With no width given, the new column is its title's string width plus 20.
    EXPECT_EQ(list.InsertColumn("Comment", 3), 3);
    EXPECT_EQ(list.GetColumnWidth(3), list.GetStringWidth("Comment") + 20);

    list.DeleteItem(0);
    // After row 0 is deleted, the old row 1 and its record (channel 1) sit at row 0.
    EXPECT_EQ(list.GetItemChannel(0), 1);
    list.DeleteAllItems();
    EXPECT_EQ(list.GetItemCount(), 0);
}

// GetText(0, 1) joins the header and the rows with commas. GetText(1, 0) gives only the selected
// rows 0 and 3, joined with tabs, and GetText(1, 2) gives them with no separator. Every line ends
// with CRLF. The cell "V  " comes out as "V" in the selected-row output.
TEST_F(ColorListTest, TextForTheClipboard) {
    AddRows();
    list.SetItemText(0, 2, "V  ");
    EXPECT_EQ(list.GetText(0, 1).Left(31), "Channel,Value,Unit\r\nCH1,1.500m,");
    Select(0, true);
    Select(3, true);
    EXPECT_EQ(list.GetText(1, 0), "Channel\tValue\tUnit\r\nCH1\t1.500m\tV\r\nP1\t12.5k\tV\r\n");
    EXPECT_EQ(list.GetText(1, 2), "ChannelValueUnit\r\nCH11.500mV\r\nP112.5kV\r\n");
}

// SortByColumn(kind, column) sorts by text for kind 0, by the plain number with SI letters ignored
// for kind 1, and by the SI-scaled value for kind 2. Each call on a column flips that column's
// direction: number sorts start ascending and text sorts start descending. For example, ascending
// by SI on column 1 gives -2.000, 900u (0.0009), 1.500m (0.0015), 1, 12.5k, with the empty cell
// first.
TEST_F(ColorListTest, SortsByTextNumberAndSiValue) {
    AddRows();
    auto order = [&](int col) {
        std::string s;
        for (int r = 0; r < list.GetItemCount(); ++r)
            s += std::string(list.GetItemText(r, col).GetString()) + "|";
        return s;
    };
    list.SortByColumn(1, 1); // number, first ascending: empty first, SI letters ignored
    EXPECT_EQ(order(1), "|-2.000|1|1.500m|12.5k|900u|");
    EXPECT_EQ(list.GetSortFlag(1), 1);
    list.SortByColumn(2, 1); // SI value, now descending: empty cells go last
    // Descending by scaled value: 12500, 1, 0.0015, 0.0009, -2, and then the empty cell.
    EXPECT_EQ(order(1), "12.5k|1|1.500m|900u|-2.000||");
    list.SortByColumn(2, 1); // ascending
    EXPECT_EQ(order(1), "|-2.000|900u|1.500m|1|12.5k|");
    list.SortByColumn(0, 0); // text, first descending
    EXPECT_EQ(order(0), "X-Y 1 Y|X-Y 1 X|P1|L1|CH2|CH1|");
    // Records travel with their rows.
    EXPECT_EQ(list.GetItemKind(0), kColorListXyAxis);
    EXPECT_EQ(list.GetItemChannel(0), 1);
    list.SortByColumn(9, 0); // unknown kind: only the flag flips
    EXPECT_EQ(order(0), "X-Y 1 Y|X-Y 1 X|P1|L1|CH2|CH1|");
    // Column 0 has now been sorted twice, so its flag is back to 0.
    EXPECT_EQ(list.GetSortFlag(0), 0);
}

// Adds a seventh analog row with a long label and a wide value, checks three rows, selects one and
// saves a screenshot. The long row must still get a swatch.
TEST_F(ColorListTest, ScreenshotWithSwatchesChecksAndLongLabel) {
    AddRows();
    list.InsertChannelItem(6, "CH7 Motor winding temperature (long comment)", 6, RGB(0, 170, 190),
                           kColorListAnalog, 0);
    list.SetSubItemText(6, 1, "1234567.891");
    list.SetSubItemText(6, 2, "degC");
    list.SetCheck(0, TRUE);
    list.SetCheck(2, TRUE);
    list.SetCheck(4, TRUE);
    Select(1, true);
    list.SetFocus();
    const std::string path = SaveScreenshot(list, "color-list");
    EXPECT_FALSE(path.empty());
    const CColorListItem* rec = list.GetItemRecord(6);
    EXPECT_FALSE(rec->swatchRect.IsRectEmpty());
}

} // namespace

#include "platform/ui/CDialog.h"
#include "platform/ui/DialogTemplate.h"

namespace {

// A list control created from a dialog template and attached with SubclassDlgItem starts without
// owner draw. So the first paint leaves the record's swatchRect empty. SetOwnerDraw(true) adds
// LVS_OWNERDRAWFIXED, and the next paint fills the rectangle.
TEST(ColorListInDialog, TemplateListDrawsItselfOnlyOnceAsked) {
    EnsureApplication();
    // The template declares dialog 9150 with one list control, id 1000.
    const std::vector<DialogTemplate> templates = ParseDialogTemplates(
        "dialog 9150 \"Channels\"\n  listctrl 1000 at 0 0 width=30 height=8\nend\n");
    ASSERT_EQ(templates.size(), 1u);
    CDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(templates[0]));
    CColorListCtrl list;
    ASSERT_TRUE(list.SubclassDlgItem(1000, &dlg));
    EXPECT_FALSE(list.IsOwnerDraw());
    EXPECT_FALSE(list.GetStyle() & LVS_OWNERDRAWFIXED);
    list.InsertColumn("Channel", 0, 120);
    list.InsertChannelItem(0, "CH1", 0, RGB(255, 0, 0), kColorListAnalog, 0);
    PaintNow(dlg);
    EXPECT_TRUE(list.GetItemRecord(0)->swatchRect.IsRectEmpty()); // drawn by the list itself
    list.SetOwnerDraw(true);
    EXPECT_TRUE(list.GetStyle() & LVS_OWNERDRAWFIXED);
    PaintNow(dlg);
    EXPECT_FALSE(list.GetItemRecord(0)->swatchRect.IsRectEmpty());
    dlg.DestroyWindow();
}

} // namespace
