/*
 * Makes a QTabBar behave as a tab control, reporting clicks, keys and selection changes to the
 * parent of the CWnd that owns the bar. Every selection change the user starts, by a left click or
 * the Left and Right keys, goes through UserSelect. UserSelect asks the parent first with
 * TCN_SELCHANGING and reports the change afterwards with TCN_SELCHANGE. With TCS_BOTTOM the tabs
 * keep their layout from the top, but paintEvent draws them lower by RowOffset, and
 * mousePressEvent moves the press point back by the same amount before hit testing. Tab icons come
 * from the images list, using the image index kept in each tab's data.
 */
#include "platform/ui/TabCtrlWidget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QStyleOptionTab>
#include <QStylePainter>

#include "platform/gdi/CImageList.h"
#include "platform/ui/CTabCtrl.h"
#include "platform/ui/ControlFactory.h"
#include "platform/ui/Styles.h"
#include "platform/ui/WndEventFilter.h"

TabCtrlWidget::TabCtrlWidget(DWORD style, QWidget* parent) : QTabBar(parent) {
    setDrawBase(true);
    setExpanding(false);
    setUsesScrollButtons(true);
    SetStyle(style);
}

void TabCtrlWidget::SetStyle(DWORD style) {
    // The early return leaves the shape alone when nothing changed; with m_bottom starting false,
    // a style without TCS_BOTTOM keeps QTabBar's default shape.
    const bool bottom = style & TCS_BOTTOM;
    if (bottom == m_bottom)
        return;
    m_bottom = bottom;
    setShape(bottom ? QTabBar::RoundedSouth : QTabBar::RoundedNorth);
    update();
}

// With no tabs there is no tab rectangle to measure, so the bar's own size hint gives the height.
int TabCtrlWidget::TabRowHeight() const { return count() > 0 ? tabRect(0).height() : sizeHint().height(); }

void TabCtrlWidget::paintEvent(QPaintEvent* event) {
    if (!m_bottom) {
        QTabBar::paintEvent(event);
        return;
    }
    // The bar lays its tabs out from its top; here they are drawn along the bottom edge.
    QStylePainter p(this);
    const int dy = RowOffset();
    for (int i = 0; i < count(); ++i) {
        QStyleOptionTab opt;
        initStyleOption(&opt, i);
        // tabRect is in layout coordinates, measured from the top; for example, with a control 100
        // high and a row 24 high, dy is 76.
        opt.rect = tabRect(i).translated(0, dy);
        opt.shape = QTabBar::RoundedSouth;
        p.drawControl(QStyle::CE_TabBarTab, opt);
    }
}

CWnd* TabCtrlWidget::Wnd() const {
    CWnd* wnd = CWnd::FromWidget(this);
    // A CWnd is returned only when its widget is this bar, so notifications never go through a
    // CWnd wrapping another widget.
    return wnd && wnd->GetWidget() == this ? wnd : nullptr;
}

bool TabCtrlWidget::UserSelect(int index) {
    // An index of -1 from a miss, an index past either end, or the tab that is already current
    // changes nothing.
    if (index < 0 || index >= count() || index == currentIndex())
        return false;
    CWnd* wnd = Wnd();
    NMHDR hdr;
    // A nonzero answer from the parent refuses the change, and the current tab stays.
    if (wnd && wnd->NotifyParent(&hdr, TCN_SELCHANGING) != 0)
        return false;
    {
        QuietScope quiet(this);
        setCurrentIndex(index);
    }
    if (wnd) {
        NMHDR done;
        wnd->NotifyParent(&done, TCN_SELCHANGE);
    }
    return true;
}

void TabCtrlWidget::RefreshIcon(int index) {
    const QVariantList d = tabData(index).toList();
    // The image index is the second element of the tab's data list, or -1 when the list has fewer
    // than two elements.
    const int image = d.size() > 1 ? d[1].toInt() : -1;
    const QImage* img = images ? images->GetImage(image) : nullptr;
    setTabIcon(index, img ? QIcon(QPixmap::fromImage(*img)) : QIcon());
}

void TabCtrlWidget::mousePressEvent(QMouseEvent* event) {
    // The press point is moved up by RowOffset to match tabRect's coordinates; with dy 76, a click
    // at y 80 tests y 4.
    const int index = tabAt(event->position().toPoint() - QPoint(0, RowOffset()));
    CWnd* wnd = Wnd();
    if (event->button() == Qt::LeftButton) {
        // QTabBar's own press handling is never called, so UserSelect is the only way a click
        // selects a tab; NM_CLICK follows whether or not the selection changed.
        UserSelect(index);
        NMHDR hdr;
        if (wnd)
            wnd->NotifyParent(&hdr, NM_CLICK);
        return;
    }
    if (event->button() == Qt::RightButton && wnd) {
        NMHDR hdr;
        wnd->NotifyParent(&hdr, NM_RCLICK);
    }
}

void TabCtrlWidget::keyPressEvent(QKeyEvent* event) {
    if (CWnd* wnd = Wnd()) {
        NMTCKEYDOWN nm;
        // TCN_KEYDOWN goes out for every key, before the key is handled.
        nm.wVKey = static_cast<WORD>(VirtualKeyFromQt(event->key(), event->modifiers(), event->nativeVirtualKey()));
        wnd->NotifyParent(&nm.hdr, TCN_KEYDOWN);
    }
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
        // There is no wrap-around: stepping past either end gives an out-of-range index, which
        // UserSelect turns down.
        UserSelect(currentIndex() + (event->key() == Qt::Key_Left ? -1 : 1));
        return;
    }
    QTabBar::keyPressEvent(event);
}

QSize TabCtrlWidget::tabSizeHint(int index) const {
    QSize s = QTabBar::tabSizeHint(index);
    // Only a positive minTabWidth applies, and it can widen a tab but never narrow it.
    if (minTabWidth > 0)
        s.setWidth(std::max(s.width(), minTabWidth));
    return s;
}
