/*
 * Sets the application-wide wait cursor only when a QApplication exists; m_shown makes the
 * destructor and Restore act only then.
 */
#include "platform/ui/CWaitCursor.h"

#include <QApplication>
#include <QCursor>

CWaitCursor::CWaitCursor() {
    if (!qApp) return;
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    m_shown = true;
}

CWaitCursor::~CWaitCursor() {
    if (m_shown && qApp) QApplication::restoreOverrideCursor();
}

void CWaitCursor::Restore() {
    if (m_shown && qApp) QApplication::changeOverrideCursor(QCursor(Qt::WaitCursor));
}
