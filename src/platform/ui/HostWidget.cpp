/*
 * Hands each Qt paint request to the owning window's PaintFromQt as a CRect of the dirty area.
 */
#include "platform/ui/HostWidget.h"

#include <QPaintEvent>

#include "platform/ui/CWnd.h"

HostWidget::HostWidget(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
}

void HostWidget::paintEvent(QPaintEvent* event) {
    CWnd* wnd = CWnd::FromWidget(this);
    // Paints nothing when no window owns this widget.
    if (!wnd || wnd->GetWidget() != this)
        return;
    const QRect r = event->rect();
    wnd->PaintFromQt(CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height()));
}
