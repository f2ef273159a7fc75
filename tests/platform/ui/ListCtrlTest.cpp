/*
 * Drives CListCtrl in report mode through its MFC-style calls and checks the notifications its
 * parent receives. ListTest creates a parent window and a two-column list with id 50. It records
 * each LVN_ITEMCHANGING, ITEMCHANGED, DELETEITEM, DELETEALLITEMS and COLUMNCLICK in `events`, and
 * can refuse one row's change. Further cases cover virtual lists, owner drawing, label hit tests
 * and the flag that tells whether the user sized a column.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTreeView>

#include "UiTestSupport.h"
#include "platform/gdi/CDC.h"
#include "platform/ui/CListCtrl.h"
#include "platform/ui/OwnerDraw.h"

namespace {

class ListTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApplication();
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300), nullptr, 0));
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, CRect(0, 0, 380, 280), &parent, 50));
        list.InsertColumn(0, "Name", LVCFMT_LEFT, 120);
        list.InsertColumn(1, "Value", LVCFMT_RIGHT, 80);
        // A do-nothing handler over the whole range is mapped first; after it, the handlers for id
        // 50 record the codes the tests examine.
        parent.MapNotifyRange(0, 0, 0xFFFF, [](UINT, NMHDR*, LRESULT*) {});
        // Each recorded notification keeps its item and its old and new states. LVN_ITEMCHANGING
        // answers 1 only for refuseRow, which vetoes that row's change.
        for (UINT code : {LVN_ITEMCHANGING, LVN_ITEMCHANGED, LVN_DELETEITEM, LVN_DELETEALLITEMS, LVN_COLUMNCLICK})
            parent.MapNotify(code, 50, [this, code](NMHDR* h, LRESULT* r) {
                auto* nm = reinterpret_cast<NMLISTVIEW*>(h);
                events.push_back({code, nm->iItem, nm->uOldState, nm->uNewState});
                *r = (code == LVN_ITEMCHANGING && refuseRow == nm->iItem) ? 1 : 0;
            });
    }
    struct Event {
        UINT code;
        int item;
        UINT oldState;
        UINT newState;
    };
    // Returns the recorded events with the given code, in the order they arrived.
    std::vector<Event> Changed(UINT code) const {
        std::vector<Event> out;
        for (const Event& e : events)
            if (e.code == code)
                out.push_back(e);
        return out;
    }
    CWnd parent;
    CListCtrl list;
    std::vector<Event> events;
    // -2 matches no row, not even an item index of -1, so nothing is refused until a test sets it.
    int refuseRow = -2;
};

// Negative when a's item data is smaller, so SortItems orders rows by ascending data: 30, 10, 20
// becomes 10, 20, 30.
int CompareByData(LPARAM a, LPARAM b, LPARAM) { return static_cast<int>(a) - static_cast<int>(b); }

// Draws each row as a solid colour taken from the row's item data.
class PaintedList : public CListCtrl {
public:
    std::vector<UINT> drawn;
    std::vector<CFont*> fonts;  // the font each row's drawing started with
    // Records the row id and the font the DC held on entry. It then fills the row's rectangle with
    // red when the row is selected, and otherwise with the COLORREF stored as item data.
    void DrawItem(DRAWITEMSTRUCT* dis) override {
        drawn.push_back(dis->itemID);
        fonts.push_back(dis->pDC->GetCurrentFont());
        const COLORREF c = (dis->itemState & ODS_SELECTED) ? RGB(255, 0, 0) : static_cast<COLORREF>(dis->itemData);
        dis->pDC->FillSolidRect(&dis->rcItem, c);
    }
};

} // namespace

TEST_F(ListTest, ItemsSubItemsDataAndColumns) {
    // Inserting at 0 twice puts "a" before "b". Index 99 lies past the end and lands at 2, so the
    // rows read a, b, c.
    EXPECT_EQ(list.InsertItem(0, "b"), 0);
    EXPECT_EQ(list.InsertItem(0, "a"), 0);
    EXPECT_EQ(list.InsertItem(99, "c"), 2);
    EXPECT_TRUE(list.SetItemText(1, 1, "2.5"));
    // Column 5 and row 7 do not exist, so both writes fail.
    EXPECT_FALSE(list.SetItemText(1, 5, "no such column"));
    EXPECT_FALSE(list.SetItemText(7, 0, "no such row"));
    EXPECT_TRUE(list.SetItemData(2, 42));
    EXPECT_STREQ(list.GetItemText(1, 0), "b");
    EXPECT_STREQ(list.GetItemText(1, 1), "2.5");
    EXPECT_EQ(list.GetItemData(2), 42u);
    EXPECT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.GetColumnCount(), 2);
    char title[4];
    LVCOLUMN col;
    col.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH;
    col.pszText = title;
    // The 4-byte buffer holds three characters and the terminator, so "Value" comes back as "Val".
    col.cchTextMax = sizeof title;
    ASSERT_TRUE(list.GetColumn(1, &col));
    EXPECT_STREQ(title, "Val"); // cut to the buffer
    EXPECT_EQ(col.fmt, LVCFMT_RIGHT);
    EXPECT_EQ(col.cx, 80);
    EXPECT_FALSE(list.GetColumn(2, &col));
}

TEST_F(ListTest, StateChangesNotifyAndCanBeRefused) {
    list.SetExtendedStyle(LVS_EX_CHECKBOXES);
    for (int i = 0; i < 4; ++i)
        list.InsertItem(i, "row");
    // With LVS_EX_CHECKBOXES each new row starts with state image 1, the unchecked box; checking
    // it moves the row to image 2.
    EXPECT_EQ(STATEIMAGEMASKTOINDEX(list.GetItemState(0, LVIS_STATEIMAGEMASK)), 1u);
    events.clear();
    EXPECT_TRUE(list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED));
    EXPECT_TRUE(list.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED));
    ASSERT_EQ(Changed(LVN_ITEMCHANGED).size(), 2u);
    EXPECT_EQ(list.GetSelectedCount(), 2u);
    // Starting from -1 searches from the first row; starting from 2 finds the next selected row
    // after it.
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 2);
    EXPECT_EQ(list.GetNextItem(2, LVNI_SELECTED), 3);
    POSITION pos = list.GetFirstSelectedItemPosition();
    std::vector<int> selected;
    while (pos)
        selected.push_back(list.GetNextSelectedItem(pos));
    EXPECT_EQ(selected, (std::vector<int>{2, 3}));

    events.clear();
    EXPECT_TRUE(list.SetCheck(1, TRUE));
    auto changed = Changed(LVN_ITEMCHANGED);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(STATEIMAGEMASKTOINDEX(changed[0].oldState), 1u);
    EXPECT_EQ(STATEIMAGEMASKTOINDEX(changed[0].newState), 2u);
    EXPECT_TRUE(list.GetCheck(1));
    // Setting the same state again changes nothing and sends nothing.
    events.clear();
    list.SetCheck(1, TRUE);
    EXPECT_TRUE(events.empty());

    // The handler answers 1 to LVN_ITEMCHANGING for row 0, so SetItemState fails, the state stays
    // clear and no ITEMCHANGED follows.
    refuseRow = 0;
    EXPECT_FALSE(list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED));
    EXPECT_EQ(list.GetItemState(0, LVIS_SELECTED), 0u);
    EXPECT_TRUE(Changed(LVN_ITEMCHANGED).empty());
}

TEST_F(ListTest, ModifyStyleReachesTheListItself) {
    for (int i = 0; i < 3; ++i)
        list.InsertItem(i, "row");
    // In single-selection style, selecting row 2 drops row 0. Once the style is cleared, selecting
    // row 1 keeps row 2, for a count of 2.
    list.ModifyStyle(0, LVS_SINGLESEL);
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(list.GetSelectedCount(), 1u);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 2);
    list.ModifyStyle(LVS_SINGLESEL, 0);
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(list.GetSelectedCount(), 2u);
}

TEST_F(ListTest, UserClicksSelectThroughTheSameNotifications) {
    for (int i = 0; i < 3; ++i)
        list.InsertItem(i, "row");
    // The parent is shown so the rows get real geometry before the rectangles and the hit tests
    // are read.
    parent.ShowWindow(SW_SHOW);
    CRect r1;
    ASSERT_TRUE(list.GetItemRect(1, &r1, LVIR_BOUNDS));
    EXPECT_GT(r1.Height(), 0);
    const CPoint click = r1.CenterPoint();
    EXPECT_EQ(list.HitTest(click), 1);
    events.clear();
    // A press and release at the centre of row 1 make it both selected and focused, through the
    // same ITEMCHANGED notifications as SetItemState.
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(click.x, click.y));
    list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(click.x, click.y));
    EXPECT_EQ(list.GetItemState(1, LVIS_SELECTED | LVIS_FOCUSED), LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_FALSE(Changed(LVN_ITEMCHANGED).empty());
    LVHITTESTINFO info;
    CRect sub;
    ASSERT_TRUE(list.GetSubItemRect(2, 1, LVIR_BOUNDS, &sub));
    info.pt = sub.CenterPoint();
    EXPECT_EQ(list.SubItemHitTest(&info), 2);
    EXPECT_EQ(info.iSubItem, 1);
    // (5, 279) lies below the three rows, so no item is hit.
    info.pt = CPoint(5, 279);
    EXPECT_EQ(list.SubItemHitTest(&info), -1);
}

TEST_F(ListTest, DeleteAllReportsEachRowWhenTheParentAsks) {
    for (int i = 0; i < 3; ++i)
        list.InsertItem(LVIF_TEXT | LVIF_PARAM, i, "row", 0, 0, 0, 100 + i);
    events.clear();
    EXPECT_TRUE(list.DeleteItem(1));
    ASSERT_EQ(Changed(LVN_DELETEITEM).size(), 1u);
    EXPECT_EQ(Changed(LVN_DELETEITEM)[0].item, 1);
    events.clear();
    // The recording handler answers 0 to LVN_DELETEALLITEMS. The list then sends LVN_DELETEITEM
    // for each of the two remaining rows after the single DELETEALLITEMS.
    EXPECT_TRUE(list.DeleteAllItems());
    EXPECT_EQ(Changed(LVN_DELETEALLITEMS).size(), 1u);
    EXPECT_EQ(Changed(LVN_DELETEITEM).size(), 2u);
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_FALSE(list.DeleteItem(0));
}

TEST_F(ListTest, SortKeepsStatesWithTheirRows) {
    const int data[] = {30, 10, 20};
    for (int i = 0; i < 3; ++i)
        list.InsertItem(LVIF_TEXT | LVIF_PARAM, i, std::to_string(data[i]).c_str(), 0, 0, 0, data[i]);
    // Row 0 holds 30 and is selected. After sorting, 30 sits at row 2 and the selection has moved
    // with it.
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    ASSERT_TRUE(list.SortItems(CompareByData, 0));
    EXPECT_STREQ(list.GetItemText(0, 0), "10");
    EXPECT_STREQ(list.GetItemText(2, 0), "30");
    EXPECT_EQ(list.GetItemState(2, LVIS_SELECTED), LVIS_SELECTED);
    EXPECT_EQ(list.GetItemState(0, LVIS_SELECTED), 0u);
}

TEST_F(ListTest, VirtualListAsksTheParentForTexts) {
    CListCtrl virt;
    // With LVS_OWNERDATA the list stores no texts. Each text is asked of the parent through
    // LVN_GETDISPINFO for id 60, and the handler writes "row N" within cchTextMax.
    ASSERT_TRUE(virt.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDATA, CRect(0, 0, 200, 200), &parent, 60));
    virt.InsertColumn(0, "N", LVCFMT_LEFT, 80);
    int asked = 0;
    parent.MapNotify(LVN_GETDISPINFO, 60, [&](NMHDR* h, LRESULT*) {
        auto* info = reinterpret_cast<NMLVDISPINFO*>(h);
        ++asked;
        if (info->item.mask & LVIF_TEXT)
            std::snprintf(info->item.pszText, static_cast<size_t>(info->item.cchTextMax), "row %d", info->item.iItem);
    });
    // The count alone makes 100000 rows. Inserting is refused with -1, yet the list still keeps
    // the selection state of row 5.
    virt.SetItemCountEx(100000);
    EXPECT_EQ(virt.GetItemCount(), 100000);
    EXPECT_STREQ(virt.GetItemText(99999, 0), "row 99999");
    EXPECT_GT(asked, 0);
    EXPECT_EQ(virt.InsertItem(0, "refused"), -1);
    EXPECT_TRUE(virt.SetItemState(5, LVIS_SELECTED, LVIS_SELECTED));
    EXPECT_EQ(virt.GetNextItem(-1, LVNI_SELECTED), 5);
}

TEST_F(ListTest, OwnerDrawnRowsAreDrawnByDrawItem) {
    PaintedList painted;
    ASSERT_TRUE(painted.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED, CRect(0, 0, 200, 150), &parent, 70));
    painted.InsertColumn(0, "Colour", LVCFMT_LEFT, 150);
    // Row 0's data is blue and row 1's is green. Row 1 is selected, so DrawItem paints it red.
    painted.InsertItem(LVIF_TEXT | LVIF_PARAM, 0, "", 0, 0, 0, RGB(0, 0, 255));
    painted.InsertItem(LVIF_TEXT | LVIF_PARAM, 1, "", 0, 0, 0, RGB(0, 255, 0));
    painted.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(200, "Courier New"));
    painted.SetFont(&font);
    parent.ShowWindow(SW_SHOW);
    // Grabbing the widget renders it, and this calls DrawItem for the visible rows.
    const QImage shot = painted.GetWidget()->grab().toImage();
    // A row is drawn in the list's font, as the rows the list draws itself are.
    ASSERT_FALSE(painted.fonts.empty());
    for (CFont* f : painted.fonts) EXPECT_EQ(f, &font);
    CRect r0, r1;
    painted.GetItemRect(0, &r0, LVIR_BOUNDS);
    painted.GetItemRect(1, &r1, LVIR_BOUNDS);
    // Sampled 5 pixels in from each row's left edge, at its vertical centre.
    EXPECT_EQ(QColor(shot.pixel(r0.left + 5, r0.CenterPoint().y)), QColor(0, 0, 255));
    EXPECT_EQ(QColor(shot.pixel(r1.left + 5, r1.CenterPoint().y)), QColor(255, 0, 0));
    EXPECT_NE(std::find(painted.drawn.begin(), painted.drawn.end(), 1u), painted.drawn.end());
}

// A width the program sets leaves a column the program's to fit; the user's drag of the
// header edge makes it the user's, until the column is made anew.
TEST_F(ListTest, ColumnsKnowWhetherTheUserSizedThem) {
    // Resizing a section of the tree view's header acts as a drag of the column edge would.
    auto* header = static_cast<QTreeView*>(list.GetWidget())->header();
    list.SetColumnWidth(1, 95);
    EXPECT_FALSE(list.IsColumnSizedByUser(0));
    EXPECT_FALSE(list.IsColumnSizedByUser(1));
    header->resizeSection(1, 44); // as a drag of the edge does
    EXPECT_TRUE(list.IsColumnSizedByUser(1));
    EXPECT_FALSE(list.IsColumnSizedByUser(0));
    EXPECT_EQ(list.GetColumnWidth(1), 44);
    // A width the program sets afterwards changes the size but leaves the column marked as the
    // user's.
    list.SetColumnWidth(1, 70); // still the user's column
    EXPECT_TRUE(list.IsColumnSizedByUser(1));
    // Deleting and reinserting clears the mark; the new column 2 starts unmarked as well.
    list.DeleteColumn(1);
    list.InsertColumn(1, "Value", LVCFMT_RIGHT, 80);
    list.InsertColumn(2, "More", LVCFMT_RIGHT, 80);
    for (int c = 0; c < 3; ++c)
        EXPECT_FALSE(list.IsColumnSizedByUser(c)) << c;
    list.SetColumnSizedByUser(2);
    EXPECT_TRUE(list.IsColumnSizedByUser(2));
    // A column that does not exist reports false.
    EXPECT_FALSE(list.IsColumnSizedByUser(7));
}
