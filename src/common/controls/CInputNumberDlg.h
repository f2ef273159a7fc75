#pragma once
// CInputNumberDlg: a modal box that asks for one integer within [m_nMin, m_nMax]. The caller
// fills the members, runs DoModal and reads m_nValue after IDOK; OK refuses a value out of
// range with a message and keeps the box open.
#include "platform/base/CString.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CSpinButtonCtrl.h"

class CInputNumberDlg : public CDialog {
public:
    enum : UINT { IDD = 395 };
    enum : int { IDC_NUMBER = 1110, IDC_NUMBER_SPIN = 1112 };

    explicit CInputNumberDlg(CWnd* parent = nullptr);

    int m_nValue = 0;
    int m_nMax = 100;
    int m_nMin = 0;
    CString m_strCaption;
    CSpinButtonCtrl m_spin;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;
};
