// Owner-data lists of 10^8 rows and more: the states stay sparse and the view holds only
// the rows it shows, so setting the count, scrolling to the end and selecting cost what a
// small list costs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

#include <climits>

#include "UiTestSupport.h"
#include "platform/gdi/CDC.h"
#include "platform/ui/CListCtrl.h"
#include "platform/ui/ListCtrlTypes.h"
#include "platform/ui/OwnerDraw.h"
#include "platform/ui/VirtualListStates.h"

namespace {

// An owner-drawn list that records each row it is asked to draw and fills it red when selected,
// blue otherwise.
class DrawnList : public CListCtrl {
public:
    std::vector<UINT> drawn;
    void DrawItem(DRAWITEMSTRUCT* dis) override {
        // Rows are kept in the order drawn, so a test can check how many rows one grab painted and
        // which came first.
        drawn.push_back(dis->itemID);
        dis->pDC->FillSolidRect(&dis->rcItem, (dis->itemState & ODS_SELECTED) ? RGB(255, 0, 0) : RGB(0, 0, 255));
    }
};

class BigList : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApplication();
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300), nullptr, 0));
        // Owner data with fixed owner draw: the rows come only as a count, and each painted row
        // goes through DrawItem above.
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDATA | LVS_OWNERDRAWFIXED,
                                CRect(0, 0, 380, 280), &parent, 61));
        list.InsertColumn(0, "N", LVCFMT_LEFT, 120);
        // Every notification from any control id gets an empty handler; the item-changed mapping
        // below is for the list's id 61.
        parent.MapNotifyRange(0, 0, 0xFFFF, [](UINT, NMHDR*, LRESULT*) {});
        // Each LVN_ITEMCHANGED records its iItem; -1 stands for a change made to all rows at once.
        parent.MapNotify(LVN_ITEMCHANGED, 61, [this](NMHDR* h, LRESULT*) {
            changed.push_back(reinterpret_cast<NMLISTVIEW*>(h)->iItem);
        });
        parent.ShowWindow(SW_SHOW);
    }
    // Sends only a key press, no release, straight to the list's widget.
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(list.GetWidget(), &press);
    }
    CWnd parent;
    DrawnList list;
    std::vector<int> changed;
};

} // namespace

TEST(VirtualListStates, RangesSplitMergeAndMove) {
    VirtualListStates s;
    s.SetSelected(10, 20, true);
    s.SetSelected(21, 30, true);
    // Rows 10..20 and 21..30 touch, so they merge into one range of 21 rows, 10 through 30.
    ASSERT_EQ(s.SelectedRanges().size(), 1u);
    EXPECT_EQ(s.SelectedCount(), 21);
    s.SetSelected(15, 16, false);
    // Clearing 15..16 splits the range into 10..14 and 17..30.
    EXPECT_EQ(s.SelectedRanges().size(), 2u);
    EXPECT_EQ(s.Get(14), LVIS_SELECTED);
    EXPECT_EQ(s.Get(15), 0u);
    s.Set(16, LVIS_FOCUSED | LVIS_CUT);
    EXPECT_EQ(s.Get(16), LVIS_FOCUSED | LVIS_CUT);
    // From -1 the search finds the first selected row; from 14 forward it skips 15 and 16 to reach
    // 17, backward from 17 it gives 14, and after 30 none is left below 100.
    EXPECT_EQ(s.Next(-1, LVIS_SELECTED, false, 100), 10);
    EXPECT_EQ(s.Next(14, LVIS_SELECTED, false, 100), 17);
    EXPECT_EQ(s.Next(17, LVIS_SELECTED, true, 100), 14);
    EXPECT_EQ(s.Next(30, LVIS_SELECTED, false, 100), -1);
    EXPECT_EQ(s.Next(-1, LVIS_FOCUSED, false, 100), 16);
    EXPECT_EQ(s.Next(-1, LVIS_CUT, false, 100), 16);
    s.Remove(12); // rows after 12 move up
    EXPECT_EQ(s.FocusedRow(), 15);
    EXPECT_EQ(s.Get(13), LVIS_SELECTED);
    EXPECT_EQ(s.Get(14), 0u);
    // After the removal the selection is 10..13 (four rows) and 16..29 (fourteen), 18 in all.
    EXPECT_EQ(s.SelectedCount(), 18);
    s.Truncate(20);
    // Truncating to 20 rows keeps 10..13 and 16..19, four rows each.
    EXPECT_EQ(s.SelectedCount(), 4 + 4);
    s.Clear();
    EXPECT_EQ(s.Get(10), 0u);
}

TEST_F(BigList, HundredMillionRowsOpenScrollToTheEndAndSelect) {
    const int count = 100000000;
    list.SetItemCount(count);
    EXPECT_EQ(list.GetItemCount(), count);
    // One grab paints the widget once; at 10^8 rows fewer than four pages are drawn, starting with
    // row 0.
    list.GetWidget()->grab();
    ASSERT_FALSE(list.drawn.empty());
    EXPECT_EQ(list.drawn.front(), 0u);
    const int page = list.GetCountPerPage();
    EXPECT_GT(page, 3);
    EXPECT_LT(list.drawn.size(), static_cast<size_t>(4 * page));

    list.drawn.clear();
    ASSERT_TRUE(list.EnsureVisible(count - 1, FALSE));
    // At the end the top row is count - page, so the last page exactly fills the view.
    EXPECT_EQ(list.GetTopIndex(), count - page);
    ASSERT_TRUE(list.SetItemState(count - 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED));
    list.GetWidget()->grab();
    // The repaint after scrolling must include the last row.
    EXPECT_NE(std::find(list.drawn.begin(), list.drawn.end(), static_cast<UINT>(count - 1)), list.drawn.end());
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), count - 1);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), count - 1);
    EXPECT_EQ(list.GetSelectedCount(), 1u);
    CRect last;
    ASSERT_TRUE(list.GetItemRect(count - 1, &last, LVIR_BOUNDS));
    // Hit-testing the centre of the last row's rectangle gives its index back.
    EXPECT_EQ(list.HitTest(last.CenterPoint()), count - 1);

    // Select all and none as one range each.
    changed.clear();
    // Item -1 sets the state on every row, and one notification with iItem -1 stands for them all.
    list.SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(list.GetSelectedCount(), static_cast<UINT>(count));
    EXPECT_EQ(changed, std::vector<int>{-1});
    list.SetItemState(-1, 0, LVIS_SELECTED);
    EXPECT_EQ(list.GetSelectedCount(), 0u);

    // Keys move the focus through the whole count and scroll with it.
    Key(Qt::Key_Home);
    // Home moves the focus to row 0 and scrolls to the top; Shift+End then selects from there
    // through the last row, all 10^8.
    EXPECT_EQ(list.GetTopIndex(), 0);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 0);
    Key(Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(list.GetSelectedCount(), static_cast<UINT>(count));
    EXPECT_EQ(list.GetTopIndex(), count - page);
    Key(Qt::Key_Up);
    // Up without Shift leaves one row selected, the one above the last: count - 2.
    EXPECT_EQ(list.GetSelectedCount(), 1u);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), count - 2);

    // Shrinking the count keeps the states below it.
    list.SetItemCount(1000);
    // The selection at count - 2 lies beyond the new count and goes, and the top row stays within
    // the last page of 1000.
    EXPECT_EQ(list.GetSelectedCount(), 0u);
    EXPECT_LE(list.GetTopIndex(), 1000 - page);
}

TEST_F(BigList, TheLargestCountScrollsByRows) {
    // INT_MAX rows: the largest count an int index allows, with INT_MAX - 1 the last row.
    list.SetItemCount(INT_MAX);
    ASSERT_TRUE(list.EnsureVisible(INT_MAX - 1, FALSE));
    const int top = list.GetTopIndex();
    EXPECT_EQ(top, INT_MAX - list.GetCountPerPage());
    CRect r;
    list.GetItemRect(top, &r, LVIR_BOUNDS);
    // Scrolling up by five row heights moves the top back by exactly five rows, even at this
    // count.
    list.Scroll(CSize(0, -5 * r.Height()));
    EXPECT_EQ(list.GetTopIndex(), top - 5);
    list.drawn.clear();
    list.GetWidget()->grab();
    ASSERT_FALSE(list.drawn.empty());
    // The first row painted after the scroll is the new top row.
    EXPECT_EQ(list.drawn.front(), static_cast<UINT>(top - 5));
}
