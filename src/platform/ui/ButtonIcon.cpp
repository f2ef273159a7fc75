/*
 * Sets a push button's icon from a CIcon's image at the icon's own size, or clears the icon for a
 * null or empty CIcon. Any other window answers FALSE.
 */
#include "platform/ui/ButtonIcon.h"

#include <QPixmap>
#include <QPushButton>

#include "platform/gdi/CIcon.h"
#include "platform/ui/CWnd.h"

BOOL SetButtonIcon(CWnd* button, const CIcon* icon) {
    auto* b = button ? qobject_cast<QPushButton*>(button->GetWidget()) : nullptr;
    if (!b)
        return FALSE;
    if (!icon || icon->IsNull()) {
        b->setIcon(QIcon());
        return TRUE;
    }
    b->setIcon(QIcon(QPixmap::fromImage(icon->Image())));
    b->setIconSize(QSize(icon->Width(), icon->Height()));
    return TRUE;
}
