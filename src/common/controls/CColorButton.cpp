/*
 * Paints the owner-drawn colour button. It fills the face colour, then draws a sunken edge when
 * the button is pressed and a raised one otherwise. In ModeText it draws the window text centred
 * in m_crColor. In ModeSwatch it fills an inset swatch in m_crColor, but only while the button is
 * enabled. It adds a focus rectangle when focused. The colours start as the system window-text and
 * button-face colours.
 */
#include "common/controls/CColorButton.h"

#include "platform/gdi/CDC.h"
#include "platform/gdi/StockObjects.h"
#include "platform/gdi/SysColor.h"
#include "platform/ui/OwnerDraw.h"

CColorButton::CColorButton()
    : m_crColor(GetSysColor(COLOR_WINDOWTEXT)), m_crFace(GetSysColor(COLOR_BTNFACE)) {}

void CColorButton::DrawItem(DRAWITEMSTRUCT* dis) {
    CDC* dc = dis->pDC;
    if (!dc)
        return;
    CRect rect = dis->rcItem;
    const bool pressed = dis->itemState & ODS_SELECTED;
    const bool disabled = dis->itemState & ODS_DISABLED;
    dc->FillSolidRect(&rect, m_crFace);
    dc->SetBkMode(TRANSPARENT);
    CRect edge = rect;
    dc->DrawEdge(&edge, pressed ? UINT(EDGE_SUNKEN) : UINT(EDGE_RAISED), BF_RECT);

    if (m_nMode == ModeText) {
        // The button's own font is used when it has one, and the stock GUI font otherwise.
        CFont* font = GetFont() ? GetFont() : CStockObjects::Font(DEFAULT_GUI_FONT);
        if (font)
            dc->SelectObject(font);
        dc->SetTextColor(m_crColor);
        CRect text = rect;
        dc->DrawText(GetWindowText(), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    } else if (m_nMode == ModeSwatch && !disabled) {
        // The inset is 4 px at left and top and 5 px at right and bottom. A 60×20 button gets a
        // swatch from (4,4) to (55,15), inside the edge.
        CRect swatch(rect.left + 4, rect.top + 4, rect.right - 5, rect.bottom - 5);
        dc->FillSolidRect(&swatch, m_crColor);
    }
    if (dis->itemState & ODS_FOCUS) {
        CRect focus = rect;
        // The focus rectangle sits 2 px inside the item rectangle.
        focus.DeflateRect(2, 2);
        dc->DrawFocusRect(&focus);
    }
}
