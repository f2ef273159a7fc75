#include "platform/ui/DialogWidget.h"

#include "platform/ui/CWnd.h"

DialogWidget::DialogWidget(QWidget* parent) : QDialog(parent) {}

void DialogWidget::accept() {
    if (CWnd* wnd = CWnd::FromWidget(this))
        wnd->SendMessage(WM_COMMAND, MAKEWPARAM(1, 0), 0);
}

void DialogWidget::reject() {
    if (CWnd* wnd = CWnd::FromWidget(this))
        wnd->SendMessage(WM_COMMAND, MAKEWPARAM(2, 0), 0);
}
