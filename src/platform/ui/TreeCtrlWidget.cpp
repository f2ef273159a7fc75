/*
 * Turns a QTreeWidget into a tree control that sends its selection, expansion, click, key and
 * drag-start notifications to the parent of its CWnd. Each item's lParam is kept in Qt::UserRole
 * of column 0 and its image index in Qt::UserRole + 1. Fill packs the lParam together with the
 * item pointer, which serves as the handle. While quiet is set, selection and expansion signals
 * are not passed on. A drag is reported at most once per press: mousePressEvent records the item
 * and point, mouseMoveEvent sends TVN_BEGINDRAG once the pointer has travelled far enough, and
 * after that it holds back the base class's move handling until the next press.
 */
#include "platform/ui/TreeCtrlWidget.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "platform/gdi/CImageList.h"
#include "platform/ui/CTreeCtrl.h"
#include "platform/ui/WndEventFilter.h"

namespace {
// The handle is the item pointer itself, so converting an HTREEITEM back with the reverse cast
// gives the same item.
HTREEITEM H(QTreeWidgetItem* item) { return reinterpret_cast<HTREEITEM>(item); }

void Fill(TVITEM& out, QTreeWidgetItem* item) {
    out.mask = TVIF_HANDLE | TVIF_PARAM;
    out.hItem = H(item);
    // A null item, such as the old item on the first selection, gives a zero handle and a zero
    // lParam.
    out.lParam = item ? static_cast<LPARAM>(item->data(0, Qt::UserRole).toLongLong()) : 0;
}
} // namespace

TreeCtrlWidget::TreeCtrlWidget(DWORD style, QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(style & TVS_LINESATROOT);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* now, QTreeWidgetItem* before) {
        CWnd* wnd = Wnd();
        if (quiet || !wnd)
            return;
        NMTREEVIEW nm;
        nm.action = TVC_BYMOUSE;
        Fill(nm.itemOld, before);
        Fill(nm.itemNew, now);
        wnd->NotifyParent(&nm.hdr, TVN_SELCHANGED);
    });
    // This lambda is captured by value into both the expand and the collapse connections; only the
    // action code differs between them.
    auto expanded = [this](QTreeWidgetItem* item, UINT action) {
        CWnd* wnd = Wnd();
        if (quiet || !wnd)
            return;
        NMTREEVIEW nm;
        nm.action = action;
        Fill(nm.itemNew, item);
        wnd->NotifyParent(&nm.hdr, TVN_ITEMEXPANDED);
    };
    connect(this, &QTreeWidget::itemExpanded, this, [expanded](QTreeWidgetItem* i) { expanded(i, TVE_EXPAND); });
    connect(this, &QTreeWidget::itemCollapsed, this, [expanded](QTreeWidgetItem* i) { expanded(i, TVE_COLLAPSE); });
}

CWnd* TreeCtrlWidget::Wnd() const {
    CWnd* wnd = CWnd::FromWidget(this);
    return wnd && wnd->GetWidget() == this ? wnd : nullptr;
}

void TreeCtrlWidget::RefreshIcon(QTreeWidgetItem* item) {
    // An item with no data at UserRole + 1 reads as image 0, because an invalid QVariant converts
    // to 0.
    const int image = item->data(0, Qt::UserRole + 1).toInt();
    const QImage* img = images ? images->GetImage(image) : nullptr;
    item->setIcon(0, img ? QIcon(QPixmap::fromImage(*img)) : QIcon());
}

void TreeCtrlWidget::mousePressEvent(QMouseEvent* event) {
    m_pressPos = event->position().toPoint();
    m_pressItem = itemAt(m_pressPos);
    // Drag state is reset on every press, so each press can start at most one drag.
    m_dragSent = false;
    // The base class runs first, so selection notifications raised by its press handling come
    // before NM_CLICK.
    QTreeWidget::mousePressEvent(event);
    if (CWnd* wnd = Wnd()) {
        NMHDR hdr;
        // Any button other than the right one is reported as NM_CLICK.
        wnd->NotifyParent(&hdr, event->button() == Qt::RightButton ? NM_RCLICK : NM_CLICK);
    }
}

void TreeCtrlWidget::mouseMoveEvent(QMouseEvent* event) {
    CWnd* wnd = Wnd();
    // The distance is a Manhattan length; with a start distance of 10, a move of (6, 5) gives 11
    // and starts the drag.
    if (wnd && (event->buttons() & Qt::LeftButton) && m_pressItem && !m_dragSent &&
        (event->position().toPoint() - m_pressPos).manhattanLength() >= QApplication::startDragDistance() &&
        !(wnd->GetStyle() & TVS_DISABLEDRAGDROP)) {
        m_dragSent = true;
        NMTREEVIEW nm;
        Fill(nm.itemNew, m_pressItem);
        // The press point is in viewport coordinates, the same ones itemAt used, and is mapped
        // into the widget's own coordinates for ptDrag.
        const QPoint p = viewport()->mapTo(this, m_pressPos);
        nm.ptDrag = CPoint(p.x(), p.y());
        wnd->NotifyParent(&nm.hdr, TVN_BEGINDRAG);
        return;
    }
    // Once a drag has been reported, the base class gets no more moves until the next press, so no
    // drag selection follows.
    if (!m_dragSent)
        QTreeWidget::mouseMoveEvent(event);
}

void TreeCtrlWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    // NM_DBLCLK is sent after the base class has handled the double click, so any expansion it
    // causes is reported first.
    QTreeWidget::mouseDoubleClickEvent(event);
    if (CWnd* wnd = Wnd()) {
        NMHDR hdr;
        wnd->NotifyParent(&hdr, NM_DBLCLK);
    }
}

void TreeCtrlWidget::keyPressEvent(QKeyEvent* event) {
    if (CWnd* wnd = Wnd()) {
        NMTVKEYDOWN nm;
        nm.wVKey = static_cast<WORD>(VirtualKeyFromQt(event->key(), event->modifiers(), event->nativeVirtualKey()));
        wnd->NotifyParent(&nm.hdr, TVN_KEYDOWN);
    }
    QTreeWidget::keyPressEvent(event);
}

void TreeCtrlWidget::drawRow(QPainter* painter, const QStyleOptionViewItem& options, const QModelIndex& index) const {
    QTreeWidget::drawRow(painter, options, index);
    // The highlight is laid over the finished row, using the palette's highlight colour at alpha
    // 90 out of 255.
    if (dropHighlight && itemFromIndex(index) == dropHighlight) {
        QColor c = palette().color(QPalette::Highlight);
        c.setAlpha(90);
        painter->fillRect(options.rect, c);
    }
}
