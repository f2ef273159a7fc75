#include "platform/ui/Accelerators.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "platform/base/CmdUI.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/WndEventFilter.h"

namespace {
bool FocusIsTextInput() {
    QWidget* w = QApplication::focusWidget();
    if (!w) {
        CWnd* f = CWnd::GetFocus();
        w = f ? f->GetWidget() : nullptr;
    }
    if (!w)
        return false;
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->isEditable();
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
           qobject_cast<QTextEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w);
}

// Asks the command's update handlers along the way WM_COMMAND takes the command: the
// window's own routing, then for a dialog the way beyond it. Unanswered: enabled.
bool CommandEnabled(CWnd* wnd, UINT id) {
    CCmdUI ui;
    ui.m_nID = id;
    if (!wnd->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui))
        if (auto* dialog = dynamic_cast<CDialog*>(wnd))
            dialog->RouteBeyondDialog(id, CN_UPDATE_COMMAND_UI, &ui);
    return ui.m_enabled.value_or(true);
}

// The keys of a window run no commands while it takes no input, nor while the window that
// owns it takes none: a tool dialog forwards the main window's keys, and while a wait box
// keeps the main window disabled they would reach the documents the work uses.
bool KeysRefused(const CWnd* wnd) {
    if (!TakesInput(wnd))
        return true;
    const CWnd* owner = wnd->GetTopLevelParent()->GetOwner();
    return owner && owner->GetSafeHwnd() && !TakesInput(owner);
}
} // namespace

HACCEL LoadAccelerators(UINT resourceId) { return FindAcceleratorResource(resourceId); }

bool EditKeepsKey(UINT vk, bool ctrl, bool shift, bool alt) {
    if (!FocusIsTextInput() || alt)
        return false;
    if (!ctrl) {
        if (vk >= VK_F1 && vk <= VK_F12)
            return false;
        if (vk == VK_ESCAPE || vk == VK_TAB || vk == VK_RETURN)
            return false;
        return true; // typing, Delete, Backspace, arrows, Home, End, Shift+Insert
    }
    switch (vk) {
    case 'A': case 'C': case 'V': case 'X': case 'Y': case 'Z':
    case VK_INSERT: case VK_LEFT: case VK_RIGHT: case VK_HOME: case VK_END:
    case VK_BACK: case VK_DELETE:
        return true;
    default:
        return false;
    }
}

int TranslateAccelerator(CWnd* wnd, HACCEL table, MSG* msg) {
    if (!wnd || !table || !msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return 0;
    const bool ctrl = GetKeyState(VK_CONTROL) & 0x8000;
    const bool shift = GetKeyState(VK_SHIFT) & 0x8000;
    const bool alt = (GetKeyState(VK_MENU) & 0x8000) || msg->message == WM_SYSKEYDOWN;
    const UINT vk = static_cast<UINT>(msg->wParam);
    for (const ACCEL& a : table->entries) {
        if (a.key != vk || ((a.fVirt & FCONTROL) != 0) != ctrl || ((a.fVirt & FSHIFT) != 0) != shift ||
            ((a.fVirt & FALT) != 0) != alt)
            continue;
        if (EditKeepsKey(vk, ctrl, shift, alt))
            return 0;
        // A command its update handler disables (its menu item greyed) does not run from the
        // keyboard either; the key is still the accelerator's and goes nowhere else.
        if (!KeysRefused(wnd) && CommandEnabled(wnd, a.cmd))
            wnd->SendMessage(WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
        return 1;
    }
    return 0;
}
