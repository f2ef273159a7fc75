#include "common/controls/CInputBoxDlg.h"

#include "platform/ui/CDataExchange.h"

CInputBoxDlg::CInputBoxDlg(CWnd* parent) : CDialog(IDD, parent) {}

void CInputBoxDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TEXT, m_edit);
    DDX_Text(pDX, IDC_LABEL, m_strLabel);
    DDX_Text(pDX, IDC_TEXT, m_strText);
}

BOOL CInputBoxDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(m_strCaption);
    // The preset text selected whole, so typing replaces it.
    if (m_edit.IsWindow()) {
        GotoDlgCtrl(&m_edit);
        m_edit.SetSel(0, -1); // also scrolls the caret into view
    }
    return FALSE;
}
