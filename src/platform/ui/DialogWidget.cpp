/*
 * Turns Qt's accept and reject into WM_COMMAND ids 1 and 2 sent to the owning window. It refits
 * the title strut through FitTitleStrut whenever the strut, the fit text or the window title
 * changes.
 */
#include "platform/ui/DialogWidget.h"

#include <QEvent>

#include "platform/ui/CWnd.h"
#include "platform/ui/WindowTitleFit.h"

DialogWidget::DialogWidget(QWidget* parent) : QDialog(parent) {}

void DialogWidget::accept() {
    // QDialog::accept is never called here: without an owning window the dialog stays open.
    if (CWnd* wnd = CWnd::FromWidget(this))
        wnd->SendMessage(WM_COMMAND, MAKEWPARAM(1, 0), 0);
}

void DialogWidget::reject() {
    if (CWnd* wnd = CWnd::FromWidget(this))
        wnd->SendMessage(WM_COMMAND, MAKEWPARAM(2, 0), 0);
}

void DialogWidget::SetTitleStrut(QSpacerItem* strut, int besides) {
    m_titleStrut = strut;
    m_besides = besides;
    FitTitleStrut(m_titleStrut, this, m_besides, m_fitText);
}

void DialogWidget::SetTitleFitText(const QString& text) {
    m_fitText = text;
    FitTitleStrut(m_titleStrut, this, m_besides, m_fitText);
}

void DialogWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowTitleChange)
        FitTitleStrut(m_titleStrut, this, m_besides, m_fitText);
    QDialog::changeEvent(event);
}
