#pragma once
// CWinThread: a thread object on std::thread in the form the workers are written for. The
// owner creates the thread (suspended if it wants to set things up first), may request a
// priority, resumes it, polls until it has ended and reads the exit code. The object is
// never deleted by the thread: its owner deletes it, and destruction waits for a running
// body to end (a body that was never resumed does not run at all).
// Suspension exists only before the start; a running thread cannot be suspended.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/base/Types.h"

using AFX_THREADPROC = UINT (*)(void* param);

inline constexpr int THREAD_PRIORITY_IDLE = -15;
inline constexpr int THREAD_PRIORITY_LOWEST = -2;
inline constexpr int THREAD_PRIORITY_BELOW_NORMAL = -1;
inline constexpr int THREAD_PRIORITY_NORMAL = 0;
inline constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 1;
inline constexpr int THREAD_PRIORITY_HIGHEST = 2;
inline constexpr int THREAD_PRIORITY_TIME_CRITICAL = 15;
constexpr DWORD CREATE_SUSPENDED = 0x4;
constexpr DWORD STILL_ACTIVE = 259;

// The cores this process may run on (its affinity), at least 1.
int UsableCores();

class CWinThread {
public:
    CWinThread(AFX_THREADPROC proc, void* param);
    CWinThread(const CWinThread&) = delete;
    CWinThread& operator=(const CWinThread&) = delete;
    virtual ~CWinThread();

    // Starts the thread, held before its body when flags has CREATE_SUSPENDED. False when
    // already created or the system refuses a thread.
    bool CreateThread(DWORD flags = 0);
    // Releases a suspended thread; returns the previous suspend count (1, or 0 when it was
    // not suspended), or -1 when no thread was created.
    DWORD ResumeThread();
    // A priority request: below normal lowers the thread's scheduling weight (its nice
    // value); raising above normal is done only where the system allows it. Applied when
    // the body starts, or at once if it runs.
    bool SetThreadPriority(int priority);
    int GetThreadPriority() const { return m_priority.load(); }

    bool IsCreated() const { return m_thread.joinable() || m_ended.load(); }
    // True once the body has returned.
    bool HasEnded() const { return m_ended.load(); }
    // The body's return value once it has ended, STILL_ACTIVE before; false without a thread.
    bool GetExitCodeThread(DWORD& code) const;
    // Waits until the body has ended (resuming a suspended thread first).
    void Join();
    // Waits at most `ms` milliseconds for the body to end; true once it has ended. Returns
    // as soon as the body ends, so a poll loop built on it adds no fixed delay.
    bool WaitForEnd(int ms);

    AFX_THREADPROC m_pfnThreadProc;
    void* m_pThreadParams;

protected:
    // Drops a body that was never resumed, then waits for a running one to end.
    void CancelAndJoin();

private:
    void Body();
    void ApplyPriority();

    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_gate;
    std::condition_variable m_endGate;
    bool m_suspended = false;
    bool m_cancelled = false;
    std::atomic<int> m_priority{THREAD_PRIORITY_NORMAL};
    std::atomic<int> m_tid{0};
    std::atomic<bool> m_ended{false};
    std::atomic<DWORD> m_exitCode{STILL_ACTIVE};
};
