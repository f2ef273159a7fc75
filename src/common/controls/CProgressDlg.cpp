/*
 * Drives a wait box with two progress bars and two text lines, addressed by index 0 or 1; any
 * other index is ignored. Range and step pass through m_setup, whose Apply runs for each bar in
 * OnInitDialog. Position calls pump messages first, so the box keeps repainting during long work.
 */
#include "common/controls/CProgressDlg.h"

#include "platform/base/StringTable.h"
#include "platform/ui/CDataExchange.h"

CProgressDlg::CProgressDlg() : CWaitBoxBase(IDD) {}

// A box still open at destruction is closed.
CProgressDlg::~CProgressDlg() {
    if (IsWindow())
        Close();
}

void CProgressDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BAR0, m_bar[0]);
    DDX_Control(pDX, IDC_BAR1, m_bar[1]);
    DDX_Control(pDX, IDC_TEXT0, m_text[0]);
    DDX_Control(pDX, IDC_TEXT1, m_text[1]);
}

BOOL CProgressDlg::OnInitDialog() {
    CWaitBoxBase::OnInitDialog();
    for (int i = 0; i < 2; ++i)
        m_setup[i].Apply(m_bar[i]);
    return TRUE;
}

CProgressCtrl* CProgressDlg::Bar(int bar) {
    // Answers null for a bad index or for a bar whose window does not exist yet.
    if (bar < 0 || bar > 1 || !m_bar[bar].IsWindow())
        return nullptr;
    return &m_bar[bar];
}

void CProgressDlg::SetRange(int bar, int lower, int upper) {
    if (bar >= 0 && bar <= 1)
        m_setup[bar].SetRange(m_bar[bar], lower, upper);
}

void CProgressDlg::SetStep(int bar, int step) {
    if (bar >= 0 && bar <= 1)
        m_setup[bar].SetStep(m_bar[bar], step);
}

void CProgressDlg::SetPos(int bar, int position) {
    // Messages are pumped even when the index turns out to be bad.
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
