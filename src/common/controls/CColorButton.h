#pragma once
// CColorButton: an owner-drawn push button that shows a colour, as a swatch or as coloured
// text. The owner writes the public members and invalidates the button; the button draws
// itself. Made from a dialog button with the owner-draw style (SubclassDlgItem).
#include "platform/base/Colour.h"
#include "platform/ui/CButton.h"

class CColorButton : public CButton {
public:
    enum : int { ModeText = 0, ModeSwatch = 2 }; // other values: face and edges only

    CColorButton();

    int m_nMode = ModeSwatch;
    COLORREF m_crColor;
    COLORREF m_crFace;

    void DrawItem(DRAWITEMSTRUCT* dis) override;
};
