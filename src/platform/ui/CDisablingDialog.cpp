#include "platform/ui/CDisablingDialog.h"

CDisablingDialog::~CDisablingDialog() {
    // The owner comes back with the dialog's end; m_disabled's own end sees to it without one.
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
