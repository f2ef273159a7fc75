#pragma once
// CWaitProgressDlg: the modeless "Please wait..." box of long operations on the user-interface
// thread (exports, search, calculation). The operation reports progress through SetPos,
// OffsetPos or StepIt, each of which first dispatches pending messages so the interface
// stays alive and a Cancel click arrives; the operation polls CheckCancelButton. While
// the box exists its owner window is disabled. One global instance serves the exports;
// the search and calculation dialogs own their own. User-interface thread only.
#include "platform/ui/CDialog.h"
#include "platform/ui/CProgressCtrl.h"

class CWaitProgressDlg : public CDialog {
public:
    enum : UINT { IDD = 102 };
    // The controls of the template; the two lists must stay in step.
    enum : int { IDC_PROGRESS = 3000, IDC_PERCENT = 3001, IDC_STATUS = 3002, IDC_SUBSTATUS = 3003 };

    CWaitProgressDlg();
    ~CWaitProgressDlg() override;

    // Disables the owner (the parent's top-level window, or the main window) when it is
    // enabled and shows the box; false when the box could not be built.
    BOOL Create(CWnd* parent = nullptr);
    using CDialog::Create;
    // Enables the owner again if this box disabled it, and destroys the window.
    void Destroy();
    void ReEnableOwner();

    void SetRange(int lower, int upper);
    void SetStep(int step);
    // Each dispatches pending messages first and answers the previous position.
    int SetPos(int position);
    int OffsetPos(int delta);
    int StepIt();
    void PumpMessages();

    void SetStatus(const char* text);
    void SetSubStatus(const char* text);
    void SetStatusId(UINT stringId);
    // The cancel flag, cleared by reading it.
    bool CheckCancelButton();

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnDestroy() override;

private:
    void ShowPercent(int position);

    CProgressCtrl m_progress;
    int m_upper = 100;
    int m_lower = 0;
    int m_step = 1;
    bool m_cancelled = false;
    CWnd* m_owner = nullptr;
    bool m_disabledOwner = false;
};

// The box every export shows.
extern CWaitProgressDlg theWaitProgressDlg;
