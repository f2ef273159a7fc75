#include "platform/ui/TabCtrlWidget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>

#include "platform/gdi/CImageList.h"
#include "platform/ui/CTabCtrl.h"
#include "platform/ui/ControlFactory.h"
#include "platform/ui/WndEventFilter.h"

TabCtrlWidget::TabCtrlWidget(DWORD, QWidget* parent) : QTabBar(parent) {
    setDrawBase(true);
    setExpanding(false);
    setUsesScrollButtons(true);
}

CWnd* TabCtrlWidget::Wnd() const {
    CWnd* wnd = CWnd::FromWidget(this);
    return wnd && wnd->GetWidget() == this ? wnd : nullptr;
}

bool TabCtrlWidget::UserSelect(int index) {
    if (index < 0 || index >= count() || index == currentIndex())
        return false;
    CWnd* wnd = Wnd();
    NMHDR hdr;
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
    const int image = d.size() > 1 ? d[1].toInt() : -1;
    const QImage* img = images ? images->GetImage(image) : nullptr;
    setTabIcon(index, img ? QIcon(QPixmap::fromImage(*img)) : QIcon());
}

void TabCtrlWidget::mousePressEvent(QMouseEvent* event) {
    const int index = tabAt(event->position().toPoint());
    CWnd* wnd = Wnd();
    if (event->button() == Qt::LeftButton) {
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
        nm.wVKey = static_cast<WORD>(VirtualKeyFromQt(event->key(), event->modifiers(), event->nativeVirtualKey()));
        wnd->NotifyParent(&nm.hdr, TCN_KEYDOWN);
    }
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
        UserSelect(currentIndex() + (event->key() == Qt::Key_Left ? -1 : 1));
        return;
    }
    QTabBar::keyPressEvent(event);
}

QSize TabCtrlWidget::tabSizeHint(int index) const {
    QSize s = QTabBar::tabSizeHint(index);
    if (minTabWidth > 0)
        s.setWidth(std::max(s.width(), minTabWidth));
    return s;
}
