/*
 * Carries the CButton calls over to the Qt button behind the window. Each one answers 0 or does
 * nothing when the window holds no QAbstractButton.
 */
#include "platform/ui/CButton.h"

#include <QAbstractButton>
#include <QPushButton>

#include "platform/ui/ControlFactory.h"

namespace {
QAbstractButton* Button(const CWnd* w) { return qobject_cast<QAbstractButton*>(w->GetWidget()); }
} // namespace

BOOL CButton::Create(const char* text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CreateControl(WndKind::Button, text, style, rect, parent, id);
}

int CButton::GetCheck() const {
    auto* b = Button(this);
    return b ? GetButtonCheck(b) : 0;
}

void CButton::SetCheck(int check) {
    if (auto* b = Button(this))
        SetButtonCheck(b, check);
}

UINT CButton::GetState() const {
    auto* b = Button(this);
    if (!b)
        return 0;
    // The check state fills the low bits, with the pushed and focus flags added: a checked button
    // held down gives 1 | 4 = 5.
    UINT state = static_cast<UINT>(GetButtonCheck(b));
    if (b->isDown())
        state |= BST_PUSHED;
    if (b->hasFocus())
        state |= BST_FOCUS;
    return state;
}

void CButton::SetState(BOOL highlight) {
    if (auto* b = Button(this))
        b->setDown(highlight != 0);
}

void CButton::SetButtonStyle(UINT style, BOOL redraw) {
    // Only the low 16 style bits are replaced, and the bits above them stay as they were.
    ModifyStyle(0xFFFF, style & 0xFFFF);
    if (redraw)
        Invalidate();
}
