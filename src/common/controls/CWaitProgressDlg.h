#pragma once
// CWaitProgressDlg: the modeless "Please wait..." box of long operations on the user-interface
// thread (exports, search, calculation). The operation reports progress through SetPos,
// OffsetPos or StepIt, each of which first dispatches pending messages so the interface
// stays alive and a Cancel click arrives; the operation polls CheckCancelButton. While
// the box exists its owner window is disabled. One global instance serves the exports;
// the search and calculation dialogs own their own. User-interface thread only.
#include "common/controls/CWaitBoxBase.h"
#include "platform/ui/CProgressCtrl.h"

class CWaitProgressDlg : public CWaitBoxBase {
public:
    enum : UINT { IDD = 102 };
    // The controls of the template; the two lists must stay in step.
    enum : int { IDC_PROGRESS = 3000, IDC_PERCENT = 3001, IDC_STATUS = 3002, IDC_SUBSTATUS = 3003 };

    CWaitProgressDlg();
    ~CWaitProgressDlg() override;

    // Disables the owner (the parent's top-level window, or the main window) when it is
    // enabled and shows the box; false when the box could not be built.
    BOOL Create(CWnd* parent = nullptr) { return CreateBox(parent); }
    using CDialog::Create;
    // Enables the owner again if this box disabled it, and destroys the window.
    void Destroy() { CloseBox(); }
    void ReEnableOwner() { ReleaseOwner(); }

    void SetRange(int lower, int upper) { m_setup.SetRange(m_progress, lower, upper); }
    void SetStep(int step) { m_setup.SetStep(m_progress, step); }
    // Each dispatches pending messages first and answers the previous position.
    int SetPos(int position);
    int OffsetPos(int delta);
    int StepIt();

    void SetStatus(const char* text);
    void SetSubStatus(const char* text);
    void SetStatusId(UINT stringId);
    // The cancel flag, cleared by reading it.
    bool CheckCancelButton() { return TakeCancel(); }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void ShowPercent(int position);

    CProgressCtrl m_progress;
    BarSetup m_setup;
};

// The box every export shows.
extern CWaitProgressDlg theWaitProgressDlg;
