/*
 * A single-bar wait box with a percentage line and two status lines. The bar's range and step are
 * kept in the shared setup and handed to the bar when the dialog initializes; each position change
 * pumps messages, moves the bar and refreshes the percentage text. Calls made while the window or
 * bar is absent change nothing shown.
 */
#include "common/controls/CWaitProgressDlg.h"

#include "common/controls/WaitPercent.h"
#include "platform/base/StringTable.h"
#include "platform/ui/CDataExchange.h"

// The export box; it is constructed before main and destroyed after it.
CWaitProgressDlg theWaitProgressDlg;

CWaitProgressDlg::CWaitProgressDlg() : CWaitBoxBase(IDD) {}

CWaitProgressDlg::~CWaitProgressDlg() {
    // Destroying through CloseBox also gives the owner back.
    if (IsWindow())
        Destroy();
}

void CWaitProgressDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    // Until this binding the bar has no window, which is why the position calls check it.
    DDX_Control(pDX, IDC_PROGRESS, m_progress);
}

BOOL CWaitProgressDlg::OnInitDialog() {
    CWaitBoxBase::OnInitDialog();
    // Range and step set before creation reach the bar here, and the bar starts at the range's
    // lower end.
    m_setup.Apply(m_progress);
    return TRUE;
}

void CWaitProgressDlg::ShowPercent(int position) {
    if (!IsWindow())
        return;
    const CString text = WaitPercentText(position, m_setup.lower, m_setup.upper);
    CString old;
    GetDlgItemText(IDC_PERCENT, old);
    // The text is rewritten only when it changes.
    if (old != text)
        SetDlgItemText(IDC_PERCENT, text);
}

int CWaitProgressDlg::SetPos(int position) {
    // Messages are pumped even when the bar is gone, so Cancel still arrives.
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
    // The percentage is taken from previous + delta, not read back from the bar.
    ShowPercent(previous + delta);
    return previous;
}

int CWaitProgressDlg::StepIt() {
    PumpMessages();
    if (!m_progress.IsWindow())
        return 0;
    const int previous = m_progress.StepIt();
    // The new position is taken as previous plus the stored step.
    ShowPercent(previous + m_setup.step);
    return previous;
}

void CWaitProgressDlg::SetStatus(const char* text) {
    // A null text clears the line.
    if (IsWindow())
        SetDlgItemText(IDC_STATUS, text ? text : "");
}

void CWaitProgressDlg::SetSubStatus(const char* text) {
    if (IsWindow())
        SetDlgItemText(IDC_SUBSTATUS, text ? text : "");
}

void CWaitProgressDlg::SetStatusId(UINT stringId) {
    // The loaded string goes to the sub-status line, not the status line.
    SetSubStatus(LoadStringResource(stringId));
}
