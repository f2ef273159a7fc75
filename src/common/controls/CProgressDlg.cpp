#include "common/controls/CProgressDlg.h"

#include "platform/base/StringTable.h"
#include "platform/ui/CDataExchange.h"

namespace {
constexpr UINT IDS_PLEASE_WAIT = 27000;
} // namespace

CProgressDlg::CProgressDlg() : CDialog(IDD) {}

CProgressDlg::~CProgressDlg() {
    if (IsWindow())
        Close();
}

BOOL CProgressDlg::Create(CWnd* parent) {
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
        EnableOwner();
        return FALSE;
    }
    return TRUE;
}

void CProgressDlg::EnableOwner() {
    if (m_disabledOwner && m_owner && m_owner->IsWindow())
        m_owner->EnableWindow(TRUE);
    m_disabledOwner = false;
}

void CProgressDlg::Close() {
    EnableOwner();
    if (IsWindow())
        DestroyWindow();
}

void CProgressDlg::OnDestroy() {
    EnableOwner();
    CDialog::OnDestroy();
}

void CProgressDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BAR0, m_bar[0]);
    DDX_Control(pDX, IDC_BAR1, m_bar[1]);
    DDX_Control(pDX, IDC_TEXT0, m_text[0]);
    DDX_Control(pDX, IDC_TEXT1, m_text[1]);
}

BOOL CProgressDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    for (int i = 0; i < 2; ++i) {
        m_bar[i].SetRange32(m_lower[i], m_upper[i]);
        m_bar[i].SetStep(m_step[i]);
        m_bar[i].SetPos(m_lower[i]);
    }
    SetWindowText(LoadStringResource(IDS_PLEASE_WAIT));
    return TRUE;
}

void CProgressDlg::OnOK() {
    // Enter must not end a running operation.
}

void CProgressDlg::OnCancel() {
    m_cancelled = true;
}

CProgressCtrl* CProgressDlg::Bar(int bar) {
    if (bar < 0 || bar > 1 || !m_bar[bar].IsWindow())
        return nullptr;
    return &m_bar[bar];
}

void CProgressDlg::SetRange(int bar, int lower, int upper) {
    if (bar < 0 || bar > 1)
        return;
    m_lower[bar] = lower;
    m_upper[bar] = upper;
    if (CProgressCtrl* b = Bar(bar))
        b->SetRange32(lower, upper);
}

void CProgressDlg::SetStep(int bar, int step) {
    if (bar < 0 || bar > 1)
        return;
    m_step[bar] = step;
    if (CProgressCtrl* b = Bar(bar))
        b->SetStep(step);
}

void CProgressDlg::SetPos(int bar, int position) {
    PumpMessages();
    if (CProgressCtrl* b = Bar(bar))
        b->SetPos(position);
}

void CProgressDlg::OffsetPos(int bar, int delta) {
    PumpMessages();
    if (CProgressCtrl* b = Bar(bar))
        b->OffsetPos(delta);
}

void CProgressDlg::StepIt(int bar) {
    PumpMessages();
    if (CProgressCtrl* b = Bar(bar))
        b->StepIt();
}

void CProgressDlg::SetText(int line, const char* text) {
    if (line >= 0 && line <= 1 && m_text[line].IsWindow())
        m_text[line].SetWindowText(text ? text : "");
}

void CProgressDlg::SetTextRes(int line, UINT stringId) {
    SetText(line, LoadStringResource(stringId));
}

bool CProgressDlg::IsCancelled() {
    const bool cancelled = m_cancelled;
    m_cancelled = false;
    return cancelled;
}

void CProgressDlg::PumpMessages() {
    AfxPumpMessages();
}
