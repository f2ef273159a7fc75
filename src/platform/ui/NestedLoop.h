#pragma once
// The nested loops of the window layer: a popup menu, a modal dialog or property sheet, a
// message box, a file, folder, colour, font or print dialog, a rectangle tracker, a progress
// box's pumping. Each lets the rest of the program run while it waits (timers, posted
// messages, the end of the run), so the windows it was opened for may be gone when it
// returns.
//
// A CNestedLoop on the stack of such a loop watches the window it was opened for and every
// window whose message handler runs beneath it (the view whose context menu it is, the frame
// routing the command). When one of them is deleted, the loop is ended at once as Cancel (the
// menu closes, the dialog is cancelled, the box answers its cancel button) and Lost() tells
// the code after it to deliver and touch nothing. The end of the run ends every open loop the
// same way and lets no new one start. User-interface thread only.
#include <functional>
#include <memory>
#include <vector>

class CWnd;

// A weak reference to a window object that stays safe to ask after the object is deleted:
// taken before a nested loop, asked after it.
class CWndWatch {
public:
    CWndWatch() = default;
    explicit CWndWatch(const CWnd* wnd);

    // The object has not been deleted.
    bool Lives() const;
    // The object, while it lives and still has its window; otherwise null.
    CWnd* Get() const;
    explicit operator bool() const { return Lives(); }

private:
    CWnd* m_wnd = nullptr;
    std::weak_ptr<bool> m_alive;
};

class CNestedLoop {
public:
    // wnd: the window the loop is opened for (a menu's owner, a dialog's parent); may be null.
    explicit CNestedLoop(const CWnd* wnd = nullptr);
    ~CNestedLoop();
    CNestedLoop(const CNestedLoop&) = delete;
    CNestedLoop& operator=(const CNestedLoop&) = delete;

    void Watch(const CWnd* wnd);
    // How the loop is ended before its time (close the menu, cancel the dialog). Called at
    // most once, from the destructor of the window that went or from the end of the run.
    void SetEnd(std::function<void()> end);
    // A watched window was deleted while the loop ran, or the run is ending: the loop's
    // outcome is dropped.
    bool Lost() const { return m_lost; }

    // Called by ~CWnd: the loops that watch wnd end.
    static void WindowGone(const CWnd* wnd);
    // Ends every open loop, innermost first.
    static void EndAll();
    // Some nested loop of the window layer runs now.
    static bool AnyOpen();

private:
    void End();

    std::vector<const CWnd*> m_watched;
    std::function<void()> m_end;
    bool m_lost = false;
    bool m_ended = false;
};

// Marks a window whose message handler runs, for the loops opened beneath it (the window
// layer's dispatch and command routing use it).
class CHandlingScope {
public:
    explicit CHandlingScope(const CWnd* wnd);
    ~CHandlingScope();
    CHandlingScope(const CHandlingScope&) = delete;
    CHandlingScope& operator=(const CHandlingScope&) = delete;
};

// The run is ending (a termination request, a lost display): every open loop is ended as
// Cancel, and from then on none starts (a message box answers its cancel button at once, a
// dialog or a menu answers Cancel). An end that was refused (a document would not close)
// sets it back.
void AfxSetEnding(bool ending);
bool AfxIsEnding();
// The answer of a box of this type that is cancelled: Cancel where it has one, else No,
// Abort or OK.
int CancelMessageBoxAnswer(unsigned type);
