#include "common/controls/CWaitProgressDlg.h"

#include "common/controls/WaitPercent.h"
#include "platform/base/StringTable.h"
#include "platform/ui/CDataExchange.h"

namespace {
constexpr UINT IDS_PLEASE_WAIT = 27000;
} // namespace

CWaitProgressDlg theWaitProgressDlg;

CWaitProgressDlg::CWaitProgressDlg() : CDialog(IDD) {}

CWaitProgressDlg::~CWaitProgressDlg() {
    if (IsWindow())
        Destroy();
}

BOOL CWaitProgressDlg::Create(CWnd* parent) {
    if (IsWindow())
        return FALSE;
    m_owner = parent ? parent->GetTopLevelParent() : AfxGetMainWnd();
    m_disabledOwner = false;
    if (m_owner && m_owner->IsWindow() && m_owner->IsWindowEnabled()) {
        m_owner->EnableWindow(FALSE);
        m_disabledOwner = true;
    }
    m_cancelled = false;
    if (!CDialog::Create(IDD, parent)) {
        ReEnableOwner();
        return FALSE;
    }
    return TRUE;
}

void CWaitProgressDlg::ReEnableOwner() {
    if (m_disabledOwner && m_owner && m_owner->IsWindow())
        m_owner->EnableWindow(TRUE);
    m_disabledOwner = false;
}

void CWaitProgressDlg::Destroy() {
    ReEnableOwner();
    if (IsWindow())
        DestroyWindow();
}

void CWaitProgressDlg::OnDestroy() {
    ReEnableOwner();
    CDialog::OnDestroy();
}

void CWaitProgressDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PROGRESS, m_progress);
}

BOOL CWaitProgressDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_progress.SetRange32(m_lower, m_upper);
    m_progress.SetStep(m_step);
    m_progress.SetPos(m_lower);
    SetWindowText(LoadStringResource(IDS_PLEASE_WAIT));
    return TRUE;
}

void CWaitProgressDlg::OnOK() {
    // Enter must not end a running operation.
}

void CWaitProgressDlg::OnCancel() {
    m_cancelled = true;
}

void CWaitProgressDlg::SetRange(int lower, int upper) {
    m_lower = lower;
    m_upper = upper;
    if (m_progress.IsWindow())
        m_progress.SetRange32(lower, upper);
}

void CWaitProgressDlg::SetStep(int step) {
    m_step = step;
    if (m_progress.IsWindow())
        m_progress.SetStep(step);
}

void CWaitProgressDlg::PumpMessages() {
    AfxPumpMessages();
}

void CWaitProgressDlg::ShowPercent(int position) {
    if (!IsWindow())
        return;
    const CString text = WaitPercentText(position, m_lower, m_upper);
    CString old;
    GetDlgItemText(IDC_PERCENT, old);
    if (old != text)
        SetDlgItemText(IDC_PERCENT, text);
}

int CWaitProgressDlg::SetPos(int position) {
    PumpMessages();
    if (!m_progress.IsWindow())
        return 0;
    const int previous = m_progress.SetPos(position);
    ShowPercent(position);
    return previous;
}

int CWaitProgressDlg::OffsetPos(int delta) {
    PumpMessages();
    if (!m_progress.IsWindow())
        return 0;
    const int previous = m_progress.OffsetPos(delta);
    ShowPercent(previous + delta);
    return previous;
}

int CWaitProgressDlg::StepIt() {
    PumpMessages();
    if (!m_progress.IsWindow())
        return 0;
    const int previous = m_progress.StepIt();
    ShowPercent(previous + m_step);
    return previous;
}

void CWaitProgressDlg::SetStatus(const char* text) {
    if (IsWindow())
        SetDlgItemText(IDC_STATUS, text ? text : "");
}

void CWaitProgressDlg::SetSubStatus(const char* text) {
    if (IsWindow())
        SetDlgItemText(IDC_SUBSTATUS, text ? text : "");
}

void CWaitProgressDlg::SetStatusId(UINT stringId) {
    SetSubStatus(LoadStringResource(stringId));
}

bool CWaitProgressDlg::CheckCancelButton() {
    const bool cancelled = m_cancelled;
    m_cancelled = false;
    return cancelled;
}
