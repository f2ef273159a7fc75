#pragma once
// CWndDisabler: takes a window's input away while work runs (a wait or progress box, a
// dialog that acts as a modal one towards its owner, a calculation's worker) and gives it
// back afterwards. It disables the window only when the window is enabled and remembers
// that it did; Release, or the end of the object, enables the window again only then, so
// that a window another piece of work disabled first stays disabled until that work ends.
// The window is watched: when it is deleted or destroyed first (the main window closed as
// the session ends), nothing of it is touched. The owner of the work keeps the object; one
// window at a time. User-interface thread only.
#include "platform/ui/NestedLoop.h"

class CWnd;

class CWndDisabler {
public:
    CWndDisabler() = default;
    explicit CWndDisabler(CWnd* wnd) { Disable(wnd); }
    ~CWndDisabler() { Release(); }
    CWndDisabler(const CWndDisabler&) = delete;
    CWndDisabler& operator=(const CWndDisabler&) = delete;

    // Disables wnd when it is a window and enabled, and remembers that this did. Nothing
    // while this already holds wnd disabled; another window held before is released first.
    void Disable(CWnd* wnd);
    // Enables the window again when this disabled it and it still stands; forgets it either
    // way.
    void Release();
    // This disabled the window and the window still stands.
    bool Holds() const { return m_disabled && m_wnd.Get() != nullptr; }

private:
    CWndWatch m_wnd;
    bool m_disabled = false;
};
