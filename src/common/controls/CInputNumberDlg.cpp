#include "common/controls/CInputNumberDlg.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/base/MessageBox.h"
#include "platform/base/StringTable.h"
#include "platform/ui/CDataExchange.h"

namespace {
constexpr UINT IDS_ENTER_NUMBER_RANGE = 20108; // "Enter a numeric value from %d to %d."

// The leading signed integer of text as atoi reads it, saturated instead of overflowing.
int ReadInt(const char* text) {
    errno = 0;
    long long v = std::strtoll(text ? text : "", nullptr, 10);
    if (v < INT_MIN)
        return INT_MIN;
    if (v > INT_MAX)
        return INT_MAX;
    return static_cast<int>(v);
}
} // namespace

CInputNumberDlg::CInputNumberDlg(CWnd* parent) : CDialog(IDD, parent) {}

void CInputNumberDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_NUMBER_SPIN, m_spin);
}

BOOL CInputNumberDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_spin.SetRange32(m_nMin, m_nMax);
    // The whole 32-bit value: the up-down writes it into the edit box.
    m_spin.SetPos32(m_nValue);
    SetDlgItemInt(IDC_NUMBER, static_cast<UINT>(m_spin.GetPos32()), TRUE);
    SetWindowText(m_strCaption);
    return TRUE;
}

void CInputNumberDlg::OnOK() {
    CString text;
    GetDlgItemText(IDC_NUMBER, text);
    m_nValue = ReadInt(text);
    if (m_nMin <= m_nValue && m_nValue <= m_nMax) {
        EndDialog(IDOK);
        return;
    }
    CString message;
    message.Format(LoadStringResource(IDS_ENTER_NUMBER_RANGE).GetString(), m_nMin, m_nMax);
    AfxMessageBox(message, MB_OK);
}
