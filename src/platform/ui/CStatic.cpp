/*
 * Makes a label as an icon control when the style's type field is SS_ICON and as a static one
 * otherwise, and shows a picture on its QLabel.
 */
#include "platform/ui/CStatic.h"

#include <QLabel>
#include <QPixmap>

BOOL CStatic::Create(const char* text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    const bool icon = (style & SS_TYPEMASK) == SS_ICON;
    return CreateControl(icon ? WndKind::Icon : WndKind::Static, text, style, rect, parent, id);
}

void CStatic::SetPicture(const QImage& image) {
    if (auto* l = qobject_cast<QLabel*>(GetWidget()))
        l->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
}
