/*
 * Sets and reads a control's two backgrounds through its widget's palette. The enabled colour goes
 * into the Active and Inactive groups and the disabled colour into the Disabled group, so Qt picks
 * the right one whenever the widget is enabled or disabled.
 */
#include "platform/ui/StateBackground.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

#include "platform/base/Colour.h"
#include "platform/gdi/SysColor.h"
#include "platform/ui/CWnd.h"

namespace {
// Each COLORREF channel maps one to one onto a fully opaque QColor.
QColor ToQ(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
} // namespace

void SetStateBackground(CWnd* control, COLORREF enabled, COLORREF disabled) {
    QWidget* w = control ? control->GetWidget() : nullptr;
    if (!w)
        return;
    QPalette pal = w->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        // Base and Window both take the colour, so edit fields and plain widgets alike show it.
        pal.setColor(g, QPalette::Base, ToQ(enabled));
        pal.setColor(g, QPalette::Window, ToQ(enabled));
    }
    pal.setColor(QPalette::Disabled, QPalette::Base, ToQ(disabled));
    pal.setColor(QPalette::Disabled, QPalette::Window, ToQ(disabled));
    w->setPalette(pal);
}

void SetEditStateBackground(CWnd* control) {
    SetStateBackground(control, GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_BTNFACE));
}

COLORREF GetStateBackground(const CWnd* control) {
    const QWidget* w = control ? control->GetWidget() : nullptr;
    if (!w)
        return 0;
    // Only Base is read, and Active stands for any enabled state; a null control or one without a
    // widget yields 0.
    const QColor c = w->palette().color(w->isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Base);
    return RGB(c.red(), c.green(), c.blue());
}
