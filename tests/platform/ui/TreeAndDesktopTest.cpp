/*
 * Checks the tree control and some desktop services: item order, data, selection and deleted
 * handles in a tree under a frame, clipboard text, the tray tip's length limit, and the desktop
 * metrics installed for the lower layers. The fixture makes a frame and a tree child with control
 * id 3, and the frame's TVN_SELCHANGED mapping matches that id. The metrics test saves the metrics
 * it finds and sets them back at its end, so that later tests start from them.
 */
#include <gtest/gtest.h>

#include <memory>

#include "UiTestSupport.h"
#include "platform/base/Desktop.h"
#include "platform/gdi/CImageList.h"
#include "platform/ui/CTrayIcon.h"
#include "platform/ui/CTreeCtrl.h"
#include "platform/ui/Desktop.h"

namespace {
class TreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApplication();
        ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 300), nullptr, 0));
        ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT, CRect(0, 0, 280, 280), &frame, 3));
    }
    CWnd frame;
    CTreeCtrl tree;
};
} // namespace

TEST_F(TreeTest, ItemsWalkSortAndSelect) {
    HTREEITEM root = tree.InsertItem("Root");
    HTREEITEM b = tree.InsertItem("b", root);
    // TVI_SORT places "a" before the already inserted "b" among root's children, so the walk below
    // reads a, b, c even though "a" was inserted second.
    HTREEITEM a = tree.InsertItem("a", root, TVI_SORT);
    // Inserting after b puts c last among root's children, and the sibling walk ends with nullptr
    // after it.
    HTREEITEM c = tree.InsertItem("c", root, b);
    ASSERT_TRUE(root && a && b && c);
    EXPECT_EQ(tree.GetChildItem(root), a);
    EXPECT_EQ(tree.GetNextSiblingItem(a), b);
    EXPECT_EQ(tree.GetNextSiblingItem(b), c);
    EXPECT_EQ(tree.GetNextSiblingItem(c), nullptr);
    EXPECT_EQ(tree.GetParentItem(c), root);
    // Four items in all: root and its three children.
    EXPECT_EQ(tree.GetCount(), 4u);
    EXPECT_TRUE(tree.SetItemData(c, 99));
    EXPECT_EQ(tree.GetItemData(c), 99u);
    std::vector<HTREEITEM> selected;
    // Records the new item of each selection change; SelectItem(b) must bring exactly one
    // notification, for b.
    frame.MapNotify(TVN_SELCHANGED, 3, [&](NMHDR* h, LRESULT*) {
        selected.push_back(reinterpret_cast<NMTREEVIEW*>(h)->itemNew.hItem);
    });
    EXPECT_TRUE(tree.SelectItem(b));
    EXPECT_EQ(tree.GetSelectedItem(), b);
    EXPECT_EQ(selected, std::vector<HTREEITEM>{b});
    EXPECT_TRUE(tree.SelectDropTarget(c));
    EXPECT_EQ(tree.GetItemState(c, TVIS_DROPHILITED), TVIS_DROPHILITED);
    // A deleted item's handle is refused afterwards, never followed.
    EXPECT_TRUE(tree.DeleteItem(c));
    EXPECT_EQ(tree.GetDropHilightItem(), nullptr);
    EXPECT_FALSE(tree.SetItemText(c, "gone"));
    EXPECT_EQ(tree.GetItemData(c), 0u);
    // The drag image is owned here through unique_ptr and holds one image, for the item a.
    std::unique_ptr<CImageList> drag(tree.CreateDragImage(a));
    ASSERT_TRUE(drag);
    EXPECT_EQ(drag->GetImageCount(), 1);
}

TEST(Desktop, ClipboardTextAndTrayTip) {
    EnsureApplication();
    ASSERT_TRUE(SetClipboardText("CH1\t1.25\r\n"));
    EXPECT_STREQ(GetClipboardText(), "CH1\t1.25\r\n");
    // An empty path opens nothing and answers false.
    EXPECT_FALSE(OpenWithDesktop(""));

    CTrayIcon tray;
    const std::string longTip(200, 'x');
    tray.SetTip(longTip.c_str());
    // A 200-character tip is cut to 127 characters.
    EXPECT_EQ(tray.GetTip().GetLength(), 127);
    // A double-byte character across the limit is left out whole.
    std::string sjis(126, 'y');
    // 126 single bytes plus a two-byte character make 128 bytes; the character would cross the 127
    // limit, so only the 126 bytes remain.
    sjis += "\x82\xa0";
    tray.SetTip(sjis.c_str());
    EXPECT_EQ(tray.GetTip().GetLength(), 126);
}

TEST(Desktop, MetricsOfTheLowerLayersComeFromThePrimaryScreen) {
    EnsureApplication();
    // The installed metrics are process-wide, so the values found here are kept to be set back
    // once the checks are done.
    const DesktopMetrics before = GetDesktopMetrics();
    InstallDesktopMetrics();
    const DesktopMetrics m = GetDesktopMetrics();
    EXPECT_TRUE(m.hasWorkArea);
    // The installed work area must equal what GetWorkArea answers.
    EXPECT_EQ(m.workArea, GetWorkArea());
    EXPECT_GT(m.captionHeight, 0);
    EXPECT_GT(m.screenSize.cx, 0);
    SetDesktopMetrics(before);
}
