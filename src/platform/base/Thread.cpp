/*
 * Wraps std::thread as CWinThread. The body waits on m_gate until it is no longer suspended,
 * records its kernel thread id for priority changes, runs the procedure, stores the exit code,
 * then sets m_ended and wakes m_endGate. CreateThread comes first; ResumeThread releases a
 * suspended start; CancelAndJoin, also run by the destructor, keeps a never-resumed body from
 * running and then joins. The mutex guards the suspend and cancel flags and the change of the end
 * flag, so that waiters cannot miss a wake.
 */
#include "platform/base/Thread.h"

#include <algorithm>
#include <cerrno>
#include <chrono>

#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

CWinThread::CWinThread(AFX_THREADPROC proc, void* param) : m_pfnThreadProc(proc), m_pThreadParams(param) {}

CWinThread::~CWinThread() { CancelAndJoin(); }

void CWinThread::CancelAndJoin() {
    {
        // A body that was never resumed does not run.
        std::lock_guard lock(m_mutex);
        // Only a body still suspended is cancelled; a body already running is joined at its end.
        if (m_suspended) {
            m_cancelled = true;
            m_suspended = false;
        }
    }
    m_gate.notify_all();
    // Joining from the thread itself would throw, so that case is skipped.
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}

bool CWinThread::CreateThread(DWORD flags) {
    // Each object runs its body once: a second create is refused while the thread exists, after it
    // has ended, or when there is no procedure.
    if (m_thread.joinable() || m_ended.load() || !m_pfnThreadProc)
        return false;
    {
        std::lock_guard lock(m_mutex);
        m_suspended = (flags & CREATE_SUSPENDED) != 0;
    }
    try {
        m_thread = std::thread(&CWinThread::Body, this);
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

DWORD CWinThread::ResumeThread() {
    if (!IsCreated())
        return static_cast<DWORD>(-1);
    DWORD previous = 0;
    {
        std::lock_guard lock(m_mutex);
        if (m_suspended) {
            m_suspended = false;
            // Returns 1 where it released a suspended thread and 0 where the thread already ran;
            // -1 above means it was never created.
            previous = 1;
        }
    }
    m_gate.notify_all();
    return previous;
}

bool CWinThread::SetThreadPriority(int priority) {
    m_priority.store(priority);
    // Until the body starts, the id is 0, and the body applies the stored priority itself.
    if (m_tid.load() != 0)
        ApplyPriority();
    return true;
}

void CWinThread::ApplyPriority() {
    // Linux gives each thread its own nice value; a thread takes its creator's at start.
    const int tid = m_tid.load();
    if (tid == 0)
        return;
    const int p = m_priority.load();
    // For example, priority 2 gives a delta of -10 (higher priority), -1 gives +5, and IDLE or
    // below gives 19.
    int niceDelta = p <= THREAD_PRIORITY_IDLE ? 19 : p < 0 ? -p * 5 : p > 0 ? -p * 5 : 0;
    errno = 0;
    // getpriority can legitimately return -1, so only errno tells a failure.
    int base = getpriority(PRIO_PROCESS, 0);
    if (errno != 0)
        base = 0;
    // Raising may be refused without privileges: the request then leaves the thread as it is.
    setpriority(PRIO_PROCESS, static_cast<id_t>(tid), std::min(19, std::max(-20, base + niceDelta)));
}

void CWinThread::Body() {
    {
        std::unique_lock lock(m_mutex);
        // The predicate guards against spurious wakes and against a resume that came before the
        // wait.
        m_gate.wait(lock, [this] { return !m_suspended; });
        if (m_cancelled) {
            m_exitCode.store(0);
            m_ended.store(true);
            return;
        }
    }
    m_tid.store(static_cast<int>(syscall(SYS_gettid)));
    if (m_priority.load() != THREAD_PRIORITY_NORMAL)
        ApplyPriority();
    DWORD code = m_pfnThreadProc(m_pThreadParams);
    m_exitCode.store(code);
    // Cleared so that a later SetThreadPriority no longer targets an id the system may reuse.
    m_tid.store(0);
    {
        std::lock_guard lock(m_mutex);
        // Set under the mutex so that WaitForEnd cannot check its predicate and then miss this
        // notify.
        m_ended.store(true);
    }
    m_endGate.notify_all();
}

bool CWinThread::WaitForEnd(int ms) {
    if (!IsCreated())
        return false;
    std::unique_lock lock(m_mutex);
    // A negative wait counts as 0, which makes the call a single check.
    return m_endGate.wait_for(lock, std::chrono::milliseconds(ms < 0 ? 0 : ms),
                              [this] { return m_ended.load(); });
}

bool CWinThread::GetExitCodeThread(DWORD& code) const {
    if (!m_thread.joinable() && !m_ended.load())
        return false;
    // Reports STILL_ACTIVE while the body runs.
    code = m_ended.load() ? m_exitCode.load() : STILL_ACTIVE;
    return true;
}

void CWinThread::Join() {
    // Resumes first, so that joining a suspended thread does not wait forever.
    ResumeThread();
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}

int UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    // Counts the cores in this process's affinity mask, falling back to hardware_concurrency; the
    // result is at least 1 either way.
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}
