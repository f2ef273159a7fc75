// Tabs along the bottom edge, image-list blending, background and overlays, and list boxes
// in several columns.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>

#include "UiTestSupport.h"
#include "platform/gdi/CImageList.h"
#include "platform/ui/CListBox.h"
#include "platform/ui/CTabCtrl.h"
#include "platform/ui/Styles.h"

namespace {
// Builds a 16 by 16 picture in one colour; with halfTransparent, columns 8 to 15 become fully
// transparent, so (2, 2) is opaque and (12, 2) shows what lies beneath.
QImage Solid(QColor c, bool halfTransparent = false) {
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(c);
    if (halfTransparent)
        for (int y = 0; y < 16; ++y)
            for (int x = 8; x < 16; ++x)
                img.setPixel(x, y, 0);
    return img;
}
} // namespace

TEST(ImageListDrawEx, BlendBackgroundAndOverlay) {
    EnsureApplication();
    CImageList list;
    ASSERT_TRUE(list.Create(16, 16, ILC_COLOR32, 2, 0));
    list.Add(Solid(QColor(255, 0, 0), true));
    list.Add(Solid(QColor(0, 255, 0), true));
    // Opaque pixels mix half and half with the colour; transparent ones show the background.
    QImage img = list.Compose(0, RGB(255, 255, 255), RGB(0, 0, 255), ILD_BLEND50);
    // Red 255 and blue 255 each keep half, 127.
    EXPECT_EQ(QColor(img.pixel(2, 2)), QColor(127, 0, 127));
    EXPECT_EQ(QColor(img.pixel(12, 2)), QColor(255, 255, 255));
    // With no background and no blend, the image comes back as added, with alpha 0 on the right.
    img = list.Compose(0, CLR_NONE, CLR_NONE, ILD_NORMAL);
    EXPECT_EQ(QColor(img.pixel(2, 2)), QColor(255, 0, 0));
    EXPECT_EQ(qAlpha(img.pixel(12, 2)), 0);
    // Green image 1 becomes overlay 1; INDEXTOOVERLAYMASK(1) draws it over image 0, so green
    // covers red at (2, 2).
    ASSERT_TRUE(list.SetOverlayImage(1, 1));
    img = list.Compose(0, RGB(0, 0, 0), CLR_NONE, INDEXTOOVERLAYMASK(1));
    EXPECT_EQ(QColor(img.pixel(2, 2)), QColor(0, 255, 0));
    // Only images 0 and 1 exist, so index 5 is refused.
    EXPECT_FALSE(list.SetOverlayImage(5, 1));
}

TEST(TabCtrlBottom, DisplayAreaAboveTheTabsAndClicksOnTheBottomRow) {
    EnsureApplication();
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr, 0));
    parent.MapNotifyRange(0, 0, 0xFFFF, [](UINT, NMHDR*, LRESULT*) {});
    CTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &parent, 80));
    tabs.InsertItem(0, "MAX/MIN");
    tabs.InsertItem(1, "AVERAGE");
    CRect top(0, 0, 300, 200);
    // With tabs along the top, the display area starts below the tab row.
    tabs.AdjustRect(FALSE, &top);
    EXPECT_GT(top.top, 0);
    EXPECT_EQ(top.bottom, 200);
    tabs.ModifyStyle(0, TCS_BOTTOM);
    CRect area(0, 0, 300, 200);
    // Under TCS_BOTTOM the same row height is taken from the bottom; AdjustRect(TRUE) then grows
    // the area back to the window rectangle.
    tabs.AdjustRect(FALSE, &area);
    EXPECT_EQ(area.top, 0);
    EXPECT_EQ(area.bottom, 200 - (top.top - 0));
    tabs.AdjustRect(TRUE, &area);
    EXPECT_EQ(area, CRect(0, 0, 300, 200));
    // The second tab sits at the bottom: a click there selects it, one at the top does not.
    QWidget* w = tabs.GetWidget();
    auto* bar = static_cast<QTabBar*>(w);
    const QPoint second = bar->tabRect(1).center();
    QMouseEvent atTop(QEvent::MouseButtonPress, second, w->mapToGlobal(second), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &atTop);
    // A press at the centre that tabRect reports leaves tab 0 selected.
    EXPECT_EQ(tabs.GetCurSel(), 0);
    // Moving down by 200 less the tab's height reaches the same tab in the bottom row.
    const QPoint below = second + QPoint(0, 200 - bar->tabRect(1).height());
    QMouseEvent atBottom(QEvent::MouseButtonPress, below, w->mapToGlobal(below), Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
    QApplication::sendEvent(w, &atBottom);
    EXPECT_EQ(tabs.GetCurSel(), 1);
}

TEST(CheckListBoxColumns, ItemsRunDownAndIntoTheNextColumn) {
    EnsureApplication();
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr, 0));
    CCheckListBox box;
    ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | LBS_MULTICOLUMN | LBS_HASSTRINGS, CRect(0, 0, 240, 90), &parent, 90));
    parent.ShowWindow(SW_SHOW);
    for (int i = 0; i < 12; ++i)
        box.AddString(("CH" + std::to_string(i + 1)).c_str());
    box.SetColumnWidth(60);
    box.SetCheck(5, 1);
    EXPECT_EQ(box.GetCheck(5), 1);
    auto* l = static_cast<QListWidget*>(box.GetWidget());
    // Lays out the items now, so the rectangles reflect 12 items in 60-pixel columns.
    l->doItemsLayout();
    const QRect first = l->visualItemRect(l->item(0));
    const QRect last = l->visualItemRect(l->item(11));
    EXPECT_EQ(first.width(), 60);
    // Items 0 and 1 share a left edge, so items run down a column; item 11 sits at 60 or beyond.
    EXPECT_EQ(first.left(), l->visualItemRect(l->item(1)).left());
    EXPECT_GE(last.left(), 60);
    // Back to one column.
    box.ModifyStyle(LBS_MULTICOLUMN, 0);
    l->doItemsLayout();
    // Clearing LBS_MULTICOLUMN turns wrapping off.
    EXPECT_FALSE(l->isWrapping());
}
