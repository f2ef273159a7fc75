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
    m_owner = owner ? owner : AfxGetMainWnd();
    DisableOwner();
    if (!CDialog::Create(templateId, m_owner)) {
        ReleaseOwner();
        return FALSE;
    }
    return TRUE;
}

void CDisablingDialog::DisableOwner() {
    if (!m_owner)
        m_owner = AfxGetMainWnd();
    if (m_owner && !m_ownerDisabled && m_owner->IsWindow() && m_owner->IsWindowEnabled()) {
        m_owner->EnableWindow(FALSE);
        m_ownerDisabled = true;
    }
}

void CDisablingDialog::ReleaseOwner() {
    if (m_ownerDisabled && m_owner && m_owner->IsWindow())
        m_owner->EnableWindow(TRUE);
    m_ownerDisabled = false;
}

BOOL CDisablingDialog::DestroyWindow() {
    ReleaseOwner();
    return CDialog::DestroyWindow();
}
