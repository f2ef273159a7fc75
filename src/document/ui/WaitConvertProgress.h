#pragma once
// The conversions' progress over the global wait dialog (theWaitProgressDlg): the dialog
// exists from Begin to End, its owner (the main window) disabled meanwhile; every step
// dispatches pending messages, so the window stays responsive and Cancel arrives. The
// application installs one at start-up with SetConvertProgress. UI thread only.
#include "document/ConvertProgress.h"

class CWnd;

class CWaitConvertProgress : public IConvertProgress {
public:
    // owner: the window the dialog disables (null: the main window).
    explicit CWaitConvertProgress(CWnd* owner = nullptr) : m_owner(owner) {}
    void Begin() override;
    void End() override;
    void SetStatus(const CString& text) override;
    void SetSubStatus(const CString& text) override;
    void SetRange(int low, int high) override;
    void SetPos(int pos) override;
    void StepIt() override;
    bool CheckCancelButton() override;
    bool MustEnd() override;

private:
    CWnd* m_owner = nullptr;
    int m_depth = 0; // nested scopes share one dialog
};
