#pragma once
// CInputBoxDlg: a modal box that asks for one line of text under a label. The caller fills
// the caption, label and preset text; after IDOK GetText answers what was entered.
#include "platform/base/CString.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CEdit.h"

class CInputBoxDlg : public CDialog {
public:
    enum : UINT { IDD = 220 };
    enum : int { IDC_LABEL = 1138, IDC_TEXT = 1139 };

    explicit CInputBoxDlg(CWnd* parent = nullptr);

    CString m_strCaption;
    CString m_strLabel;
    CString m_strText;
    CEdit m_edit;

    const CString& GetText() const { return m_strText; }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};
