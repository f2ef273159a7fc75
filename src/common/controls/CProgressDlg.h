#pragma once
// CProgressDlg: a modeless "Please wait..." box with two progress bars, two status lines and
// Cancel, for long operations on the user-interface thread that report two levels of
// progress. Each bar change dispatches pending messages first. While the box exists its
// owner is disabled. Distinct from CWaitProgressDlg; the two are never mixed.
// User-interface thread only.
#include "common/controls/CWaitBoxBase.h"
#include "platform/ui/CProgressCtrl.h"
#include "platform/ui/CStatic.h"

class CProgressDlg : public CWaitBoxBase {
public:
    enum : UINT { IDD = 103 };
    // The controls of the template; the two lists must stay in step.
    enum : int {
        IDC_BAR0 = 1161,
        IDC_BAR1 = 1162,
        IDC_UNUSED_LIST = 1163,
        IDC_TEXT0 = 1164,
        IDC_TEXT1 = 1165
    };

    CProgressDlg();
    ~CProgressDlg() override;

    BOOL Create(CWnd* parent = nullptr) { return CreateBox(parent); }
    using CDialog::Create;
    // Enables the owner again if this box disabled it and destroys the window.
    void Close() { CloseBox(); }
    void EnableOwner() { ReleaseOwner(); }

    // bar and line are 0 or 1; other values are ignored.
    void SetRange(int bar, int lower, int upper);
    void SetStep(int bar, int step);
    void SetPos(int bar, int position);
    void OffsetPos(int bar, int delta);
    void StepIt(int bar);
    void SetText(int line, const char* text);
    void SetTextRes(int line, UINT stringId);
    // The cancel flag, cleared by reading it.
    bool IsCancelled() { return TakeCancel(); }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CProgressCtrl* Bar(int bar);

    CProgressCtrl m_bar[2];
    CStatic m_text[2];
    BarSetup m_setup[2];
};
