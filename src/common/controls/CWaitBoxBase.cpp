#include "common/controls/CWaitBoxBase.h"

#include "platform/base/StringTable.h"
#include "platform/ui/CProgressCtrl.h"

namespace {
constexpr UINT IDS_PLEASE_WAIT = 27000;
} // namespace

CWaitBoxBase::CWaitBoxBase(UINT idd) : CDialog(idd) {}

BOOL CWaitBoxBase::CreateBox(CWnd* parent) {
    if (IsWindow())
        return FALSE;
    m_owner = parent ? parent->GetTopLevelParent() : AfxGetMainWnd();
    m_disabledOwner = false;
    if (m_owner && m_owner->IsWindow() && m_owner->IsWindowEnabled()) {
        m_owner->EnableWindow(FALSE);
        m_disabledOwner = true;
    }
    m_cancelled = false;
    if (!CDialog::Create(GetTemplateId(), parent)) {
        ReleaseOwner();
        return FALSE;
    }
    return TRUE;
}

void CWaitBoxBase::ReleaseOwner() {
    if (m_disabledOwner && m_owner && m_owner->IsWindow())
        m_owner->EnableWindow(TRUE);
    m_disabledOwner = false;
}

void CWaitBoxBase::CloseBox() {
    ReleaseOwner();
    if (IsWindow())
        DestroyWindow();
}

void CWaitBoxBase::OnDestroy() {
    ReleaseOwner();
    CDialog::OnDestroy();
}

BOOL CWaitBoxBase::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(LoadStringResource(IDS_PLEASE_WAIT));
    return TRUE;
}

void CWaitBoxBase::OnOK() {
    // Enter must not end a running operation.
}

void CWaitBoxBase::OnCancel() {
    m_cancelled = true;
}

bool CWaitBoxBase::TakeCancel() {
    const bool cancelled = m_cancelled;
    m_cancelled = false;
    return cancelled;
}

void CWaitBoxBase::PumpMessages() {
    AfxPumpMessages();
}

void CWaitBoxBase::BarSetup::SetRange(CProgressCtrl& bar, int newLower, int newUpper) {
    lower = newLower;
    upper = newUpper;
    if (bar.IsWindow())
        bar.SetRange32(lower, upper);
}

void CWaitBoxBase::BarSetup::SetStep(CProgressCtrl& bar, int newStep) {
    step = newStep;
    if (bar.IsWindow())
        bar.SetStep(step);
}

void CWaitBoxBase::BarSetup::Apply(CProgressCtrl& bar) const {
    bar.SetRange32(lower, upper);
    bar.SetStep(step);
    bar.SetPos(lower);
}
