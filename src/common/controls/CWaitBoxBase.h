#pragma once
// CWaitBoxBase: what the "Please wait..." boxes (CWaitProgressDlg, CProgressDlg) share. A
// modeless box that disables its owner while it exists, ignores Enter, turns Cancel into a
// flag that the running operation polls, and keeps its bars' range and step from before the
// bars exist. While it shows, the operation's pumping is a nested loop: when the window the
// work is for goes meanwhile, or the run ends, the box reads as cancelled. User-interface
// thread only.
#include <memory>

#include "platform/ui/CDialog.h"
#include "platform/ui/CWndDisabler.h"

class CNestedLoop;
class CProgressCtrl;

class CWaitBoxBase : public CDialog {
public:
    // Dispatches pending messages, so the interface stays alive and a Cancel click arrives.
    void PumpMessages();
    // The window the work runs for has gone, or the run is ending: the work ends now.
    bool IsLost() const;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnDestroy() override;

protected:
    explicit CWaitBoxBase(UINT idd);
    ~CWaitBoxBase() override;

    // Disables the owner (the parent's top-level window, or the main window) when it is
    // enabled and shows the box; FALSE when it already exists or could not be built.
    BOOL CreateBox(CWnd* parent);
    // Enables the owner again if this box disabled it.
    void ReleaseOwner();
    // Releases the owner and destroys the window.
    void CloseBox();
    // The cancel flag, cleared by reading it; always set once the work's window has gone or
    // the run ends.
    bool TakeCancel();

    // A bar's range and step, given to the bar once it exists and with every change after.
    struct BarSetup {
        int lower = 0;
        int upper = 100;
        int step = 1;
        void SetRange(CProgressCtrl& bar, int newLower, int newUpper);
        void SetStep(CProgressCtrl& bar, int newStep);
        // Range, step and the position at the range's start.
        void Apply(CProgressCtrl& bar) const;
    };

private:
    // The owner, disabled while the box shows.
    CWndDisabler m_owner;
    bool m_cancelled = false;
    std::unique_ptr<CNestedLoop> m_loop;
};
