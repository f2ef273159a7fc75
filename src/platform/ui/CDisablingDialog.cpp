#include "platform/ui/CDisablingDialog.h"

CDisablingDialog::~CDisablingDialog() {
    if (IsWindow())
        CDisablingDialog::DestroyWindow();
    else
        ReleaseOwner();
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
    CWnd* owner = m_owner.Get();
    if (owner && !m_ownerDisabled && owner->IsWindow() && owner->IsWindowEnabled()) {
        owner->EnableWindow(FALSE);
        m_ownerDisabled = true;
    }
}

void CDisablingDialog::ReleaseOwner() {
    if (CWnd* owner = m_owner.Get(); m_ownerDisabled && owner && owner->IsWindow())
        owner->EnableWindow(TRUE);
    m_ownerDisabled = false;
}

BOOL CDisablingDialog::DestroyWindow() {
    ReleaseOwner();
    return CDialog::DestroyWindow();
}
