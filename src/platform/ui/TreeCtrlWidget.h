#pragma once
// The tree control's widget: a QTreeWidget that reports selection, expansion, clicks and
// the start of a drag to the parent in the tree control's notifications.
#include <QTreeWidget>

#include "platform/base/Types.h"

class CImageList;
class CWnd;

class TreeCtrlWidget : public QTreeWidget {
public:
    TreeCtrlWidget(DWORD style, QWidget* parent);
    CWnd* Wnd() const;
    void RefreshIcon(QTreeWidgetItem* item);

    CImageList* images = nullptr;
    QTreeWidgetItem* dropHighlight = nullptr;
    bool quiet = false;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& options, const QModelIndex& index) const override;

private:
    QPoint m_pressPos;
    QTreeWidgetItem* m_pressItem = nullptr;
    bool m_dragSent = false;
};
