/*
 * Forwards each call to the UpDownWidget found behind the window's widget by dynamic_cast. When
 * there is none, getters answer 0 or nullptr, setters do nothing, and GetPos32 reports an error.
 * The buddy is held by the widget as a QWidget and is mapped back to its CWnd through FromWidget.
 */
#include "platform/ui/CSpinButtonCtrl.h"

#include "platform/ui/UpDownWidget.h"

namespace {
UpDownWidget* UpDown(const CWnd* w) { return dynamic_cast<UpDownWidget*>(w->GetWidget()); }
} // namespace

BOOL CSpinButtonCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CreateControl(WndKind::UpDown, nullptr, style, rect, parent, id);
}

void CSpinButtonCtrl::SetRange32(int lower, int upper) {
    if (auto* u = UpDown(this))
        u->SetRange(lower, upper);
}

void CSpinButtonCtrl::GetRange32(int& lower, int& upper) const {
    auto* u = UpDown(this);
    lower = u ? u->Lower() : 0;
    upper = u ? u->Upper() : 0;
}

int CSpinButtonCtrl::SetPos32(int pos) {
    auto* u = UpDown(this);
    return u ? u->SetPos(pos) : 0;
}

int CSpinButtonCtrl::GetPos32(BOOL* error) const {
    auto* u = UpDown(this);
    // TRUE only when there is no up-down widget to ask.
    if (error)
        *error = u ? FALSE : TRUE;
    return u ? u->Pos() : 0;
}

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* buddy) {
    auto* u = UpDown(this);
    if (!u)
        return nullptr;
    // Read before the change, so that the previous buddy can be answered.
    CWnd* old = GetBuddy();
    u->SetBuddy(buddy ? buddy->GetWidget() : nullptr);
    return old;
}

CWnd* CSpinButtonCtrl::GetBuddy() const {
    auto* u = UpDown(this);
    // A buddy widget with no CWnd behind it comes back as whatever FromWidget answers for it.
    return u && u->Buddy() ? CWnd::FromWidget(u->Buddy()) : nullptr;
}

int CSpinButtonCtrl::SetBase(int base) {
    auto* u = UpDown(this);
    if (!u)
        return 0;
    // The old base is read before the change so the caller gets the previous one.
    const int old = u->Base();
    u->SetBase(base);
    return old;
}

BOOL CSpinButtonCtrl::ClickArrow(int arrow) {
    auto* u = UpDown(this);
    // Any non-negative arrow, 0 included, steps up. The answer is FALSE without a widget and
    // otherwise what Step answers.
    return u && u->Step(arrow >= 0 ? 1 : -1);
}
