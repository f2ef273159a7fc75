/*
 * Disables the owner before the window is built and enables it again through m_disabled when the
 * window is destroyed or creation fails. Both the destructor and DestroyWindow go through
 * ReleaseOwner, so every way the dialog ends gives the owner back.
 */
#include "platform/ui/CDisablingDialog.h"

CDisablingDialog::~CDisablingDialog() {
    // Without a window, m_disabled gives the owner back as it ends.
    if (IsWindow())
        CDisablingDialog::DestroyWindow();
}

BOOL CDisablingDialog::CreateDisabling(UINT templateId, CWnd* owner) {
    if (IsWindow())
        return TRUE;
    m_owner = CWndWatch(owner ? owner : AfxGetMainWnd());
    DisableOwner();
    if (!CDialog::Create(templateId, m_owner.Get())) {
        ReleaseOwner();
        return FALSE;
    }
    return TRUE;
}

void CDisablingDialog::DisableOwner() {
    if (!m_owner)
        m_owner = CWndWatch(AfxGetMainWnd());
    if (CWnd* owner = m_owner.Get())
        m_disabled.Disable(owner);
}

void CDisablingDialog::ReleaseOwner() { m_disabled.Release(); }

BOOL CDisablingDialog::DestroyWindow() {
    ReleaseOwner();
    return CDialog::DestroyWindow();
}
