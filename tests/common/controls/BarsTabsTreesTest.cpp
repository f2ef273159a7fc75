/*
 * Exercises the extended list, status bar, toolbar, tab, tab view and tree controls through their
 * public calls. Each test builds its control on a RecordingParent window and checks what the
 * control reports back. The drag-tree fixture builds a tree with two groups and paints it so item
 * rectangles exist. Its Drag helper then sends a begin-drag notification, followed by a mouse move
 * and a button release at the centre of the target item. The parent logs WM_DRAGTREE_MOVED, so
 * each drag test can count completed moves.
 */
#include <gtest/gtest.h>

#include "ControlsTestSupport.h"
#include "common/controls/CColumnListCtrl.h"
#include "common/controls/CDragTreeCtrl.h"
#include "common/controls/CStatusBarEx.h"
#include "common/controls/CTabCtrlEx.h"
#include "common/controls/CTabView.h"
#include "common/controls/CToolBarEx.h"
#include "common/controls/CTreeCtrlEx.h"

namespace {

// Column 0 is inserted with image -1, so GetColumn must report no LVCFMT_IMAGE flag and an image
// of -1. Column 1 takes its title from string resource 27000 and uses image 2. Each SetItemTextEx
// call for column 0 inserts a new row at index 0 and pushes earlier rows down, while a call for
// another column sets text on the row that already exists.
TEST(ColumnList, ColumnZeroAlwaysInsertsAndHeaderImagesAreOptional) {
    // RecordingParent(0, 0) logs only message 0, so here it serves just as a host window.
    RecordingParent parent(0, 0);
    CColumnListCtrl list;
    ASSERT_TRUE(
        list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 200), &parent, 10));
    EXPECT_EQ(list.InsertColumn(0, "Name", 100, LVCFMT_LEFT, -1), 0);
    EXPECT_EQ(list.InsertColumnRes(1, 27000, 80, LVCFMT_RIGHT, 2), 1);
    LVCOLUMN col;
    col.mask = LVCF_FMT | LVCF_IMAGE;
    // Preset to 99 so the check below proves GetColumn wrote -1 rather than leaving the field
    // untouched.
    col.iImage = 99;
    ASSERT_TRUE(list.GetColumn(0, &col));
    EXPECT_EQ(col.fmt & LVCFMT_IMAGE, 0);
    EXPECT_EQ(col.iImage, -1);
    col.mask = LVCF_FMT | LVCF_IMAGE;
    list.GetColumn(1, &col);
    EXPECT_EQ(col.iImage, 2);

    EXPECT_EQ(list.SetItemTextEx(0, 0, "first", 11), 0);
    EXPECT_TRUE(list.SetItemTextEx(0, 1, "1.0"));
    EXPECT_EQ(list.SetItemTextEx(0, 0, "second", 22), 0); // inserts again, never replaces
    EXPECT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(list.GetItemText(0, 0), "second");
    // After the second insert, "first" sits at row 1 and still has its item data 11 and its
    // column-1 text.
    EXPECT_EQ(list.GetItemText(1, 0), "first");
    EXPECT_EQ(list.GetItemText(1, 1), "1.0");
    EXPECT_EQ(list.GetItemData(1), 11u);
    EXPECT_TRUE(list.SetColumnText(0, "Channel"));
}

// Creates a three-pane bar on a 500x300 frame. Pane 1 is then fitted to its text with padding and
// pane 2 without it. After a paint, the centre of pane 1 must hit pane 1 and a point off the bar
// must hit nothing.
TEST(StatusBarEx, PanesFitTheirTextAndPointsOutsideHitNothing) {
    RecordingParent frame(0, 0);
    frame.MoveWindow(0, 0, 500, 300);
    CStatusBarEx bar;
    const UINT panes[] = {0, 101, 102};
    ASSERT_TRUE(bar.CreateBarEx(&frame, 0xE801, SBT_TOOLTIPS, panes, 3));
    // A pane with no tip set returns an empty tip.
    EXPECT_EQ(bar.GetPaneTip(1), "");
    // With the last argument true, the pane width is the text width plus 16 pixels. With false, as
    // for pane 2 below, it is exactly the text width.
    bar.SetPaneTextFit(1, "X: 12.345 ms", true);
    UINT id = 0, style = 0;
    int width = 0;
    bar.GetPaneInfo(1, id, style, width);
    EXPECT_EQ(id, 101u);
    EXPECT_EQ(width, bar.GetTextWidth("X: 12.345 ms") + 16);
    bar.SetPaneTextFit(2, "abc", false);
    bar.GetPaneInfo(2, id, style, width);
    EXPECT_EQ(width, bar.GetTextWidth("abc"));
    EXPECT_EQ(bar.GetPaneText(1), "X: 12.345 ms");
    // Painting shows the frame, so GetItemRect returns a real pane rectangle for the hit test.
    PaintNow(frame);
    CRect pane;
    ASSERT_TRUE(bar.GetItemRect(1, &pane));
    EXPECT_EQ(bar.PaneFromPoint(pane.CenterPoint().x, pane.CenterPoint().y), 1);
    // A point outside every pane gives -1.
    EXPECT_EQ(bar.PaneFromPoint(-50, -50), -1);
    // A null icon must be accepted.
    bar.SetPaneIcon(1, nullptr);
}

TEST(ToolBarEx, MissingResourceFailsCleanly) {
    RecordingParent frame(0, 0);
    CToolBarEx bar;
    // The test uses 65000 as a toolbar resource id that does not exist, so Create must return
    // false.
    EXPECT_FALSE(bar.Create(&frame, 0xE800, 65000, 0));
}

// Setting the text and then the image of tab 0 must change only those fields and leave the lParam
// of 77 as it was. GetItemData on a tab index past the end gives 0.
TEST(TabCtrlEx, SettersTouchOnlyTheirField) {
    RecordingParent parent(0, 0);
    CTabCtrlEx tabs;
    ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 30), &parent, 20));
    tabs.InsertItem(TCIF_TEXT | TCIF_PARAM, 0, "Sheet 1", -1, 77);
    EXPECT_TRUE(tabs.SetItemText(0, "Sheet A"));
    EXPECT_TRUE(tabs.SetItemImage(0, 3));
    EXPECT_EQ(tabs.GetItemData(0), 77);
    EXPECT_EQ(tabs.GetItemData(5), 0);
    char text[32] = {};
    TCITEM item;
    item.mask = TCIF_TEXT | TCIF_IMAGE;
    item.pszText = text;
    // The buffer holds 32 chars, and GetItem may write at most that many.
    item.cchTextMax = sizeof text;
    tabs.GetItem(0, &item);
    EXPECT_STREQ(text, "Sheet A");
    EXPECT_EQ(item.iImage, 3);
}

// Records each OnUpdate hint and each tab-key code instead of acting on them, so tests can count
// the notifications.
class CountingTabView : public CTabView {
public:
    void OnUpdate(CWnd*, LPARAM hint, void*) override { hints.push_back(hint); }
    void OnTabKeyDown(UINT vk, UINT) override { keys.push_back(vk); }
    std::vector<LPARAM> hints;
    std::vector<UINT> keys;
};

// A click on a tab must call OnUpdate exactly once, with kHintTabChanged. SetCurSel must change
// the selection without calling it.
TEST(TabView, ChangingTheTabUpdatesOnceWithHint100) {
    RecordingParent frame(0, 0);
    CountingTabView view;
    ASSERT_TRUE(view.Create(&frame, CRect(0, 0, 300, 200), 30));
    view.InsertItem(0, "Time");
    view.InsertItem(1, "Date");
    view.ClickTab(1);
    EXPECT_EQ(view.GetCurSel(), 1);
    EXPECT_EQ(view.hints, std::vector<LPARAM>{CTabView::kHintTabChanged});
    view.SetCurSel(0); // programmatic: no notification
    EXPECT_EQ(view.hints.size(), 1u);
}

// WalkItems callback that appends the visited item's text to the std::vector<std::string> passed
// as the data pointer.
void Record(CTreeCtrlEx* tree, HTREEITEM item, void* data) {
    static_cast<std::vector<std::string>*>(data)->push_back(tree->GetItemText(item).GetString());
}

// Builds root A with children A1 and A2, with A1x under A1, followed by root B. The walk must be
// post-order across siblings: A1x, A1, A2, A, B.
TEST(TreeCtrlEx, WalkVisitsChildrenBeforeTheirParent) {
    RecordingParent parent(0, 0);
    CTreeCtrlEx tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), &parent, 40));
    HTREEITEM a = tree.InsertItemText(TVI_ROOT, "A", 1);
    // The item data is 2, the image 0 and the selected image 1, as read back below.
    HTREEITEM a1 = tree.InsertItemText(a, "A1", 2, 0, 1);
    tree.InsertItemText(a1, "A1x", 3);
    tree.InsertItemText(a, "A2", 4);
    tree.InsertItemEx(TVI_ROOT, TVI_LAST, "B", 5);
    EXPECT_EQ(tree.GetItemData(a1), 2u);
    int image = -1, selected = -1;
    tree.GetItemImage(a1, image, selected);
    EXPECT_EQ(image, 0);
    EXPECT_EQ(selected, 1);
    std::vector<std::string> order;
    tree.WalkItems(tree.GetRootItem(), &Record, &order);
    EXPECT_EQ(order, (std::vector<std::string>{"A1x", "A1", "A2", "A", "B"}));
    // A walk with the expand callback must leave the nested item A1 expanded. A walk with the
    // collapse callback must then leave A collapsed.
    tree.WalkItems(tree.GetRootItem(), &CTreeCtrlEx::ExpandItemCallback, nullptr);
    EXPECT_TRUE(tree.GetItemState(a1, TVIS_EXPANDED) & TVIS_EXPANDED);
    tree.WalkItems(tree.GetRootItem(), &CTreeCtrlEx::CollapseItemCallback, nullptr);
    EXPECT_FALSE(tree.GetItemState(a, TVIS_EXPANDED) & TVIS_EXPANDED);
}

// Group A holds one leaf with a long label and item data 1234, and Group B holds "Alpha". The
// parent logs only WM_DRAGTREE_MOVED.
class DragTreeTest : public ::testing::Test {
protected:
    DragTreeTest() : parent(WM_DRAGTREE_MOVED, WM_DRAGTREE_MOVED) {}
    void SetUp() override {
        parent.MoveWindow(0, 0, 300, 300);
        ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 300), &parent, 50));
        groupA = tree.InsertItem("Group A");
        groupB = tree.InsertItem("Group B");
        leaf = tree.InsertItem(kLongLabel, groupA);
        tree.SetItemData(leaf, 1234);
        tree.InsertItem("Alpha", groupB);
        tree.Expand(groupA, TVE_EXPAND);
        tree.Expand(groupB, TVE_EXPAND);
        // Painting gives each item a real rectangle, so Drag can find its drop point.
        PaintNow(tree);
    }
    // Only itemNew.hItem is filled before TVN_BEGINDRAG, so that field is all the drag start
    // reads. The move and the button-up land at the centre of the target's text rectangle, which
    // TRUE selects. Pumping afterwards lets any posted move message reach the parent before the
    // checks run.
    void Drag(HTREEITEM from, HTREEITEM to) {
        NMTREEVIEW nm;
        nm.itemNew.hItem = from;
        tree.NotifyParent(&nm.hdr, TVN_BEGINDRAG);
        CRect r;
        tree.GetItemRect(to, &r, TRUE);
        const CPoint pt = r.CenterPoint();
        tree.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        tree.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
        AfxPumpMessages();
    }
    static constexpr const char* kLongLabel =
        "Channel 12 - strain gauge at the north bearing of the second pump (long label)";
    RecordingParent parent;
    CDragTreeCtrl tree;
    HTREEITEM groupA = nullptr, groupB = nullptr, leaf = nullptr;
};

// Dropping the leaf on Alpha, a child of Group B, moves it under Group B, the target's parent, and
// places it after Alpha. The leaf must keep its full label and its data of 1234. It must end up
// selected, the drag must be over, and exactly one moved message must be sent.
TEST_F(DragTreeTest, LeafMovesUnderTheTargetsParentWithItsWholeLabel) {
    HTREEITEM alpha = tree.GetChildItem(groupB);
    Drag(leaf, alpha);
    EXPECT_FALSE(tree.IsDragging());
    EXPECT_EQ(tree.GetChildItem(groupA), nullptr);
    HTREEITEM first = tree.GetChildItem(groupB);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(tree.GetItemText(first), "Alpha");
    HTREEITEM moved = tree.GetNextSiblingItem(first);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(tree.GetItemText(moved), kLongLabel); // sorted after Alpha, label whole
    EXPECT_EQ(tree.GetItemData(moved), 1234u);
    EXPECT_EQ(tree.GetSelectedItem(), moved);
    EXPECT_EQ(parent.Of(WM_DRAGTREE_MOVED).size(), 1u);
}

// When the target is a top-level item, the leaf moves under that item rather than under its
// parent.
TEST_F(DragTreeTest, DropOnATopLevelItemGoesUnderIt) {
    Drag(leaf, groupB);
    EXPECT_EQ(tree.GetChildItem(groupA), nullptr);
    EXPECT_EQ(parent.Of(WM_DRAGTREE_MOVED).size(), 1u);
}

// Three drags that must not move anything: a leaf onto itself, a top-level group onto another
// group, and an item that has children. After all three, the tree is unchanged and no moved
// message has been sent.
TEST_F(DragTreeTest, SelfDropsGroupsAndTopLevelItemsStay) {
    Drag(leaf, leaf);
    Drag(groupA, groupB); // top level: never dragged
    HTREEITEM alpha = tree.GetChildItem(groupB);
    tree.InsertItem("child", alpha); // alpha now has children
    Drag(alpha, leaf);
    EXPECT_EQ(tree.GetItemText(tree.GetChildItem(groupA)), kLongLabel);
    EXPECT_EQ(tree.GetItemText(tree.GetChildItem(groupB)), "Alpha");
    EXPECT_TRUE(parent.Of(WM_DRAGTREE_MOVED).empty());
}

} // namespace
