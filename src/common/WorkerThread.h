#pragma once
// CWorkerThread: the base of the search and calculation workers. Its body is the virtual
// Run of the object itself, which stays alive after the thread has ended so that the owner
// can read the results; the owner deletes it. The owner creates it suspended, may set a
// priority, resumes it and polls HasEnded (or GetExitCodeThread) until it has ended. The
// base adds no lock: a derived class shares only a stop flag the owner sets and result
// fields the owner reads after the end.
#include "platform/base/Thread.h"

class CWorkerThread : public CWinThread {
public:
    explicit CWorkerThread(AFX_THREADPROC proc);
    CWorkerThread();
    // Waits for a running body. A derived class whose Run uses its own members must not be
    // destroyed while Run is still going: owners delete a worker only after it has ended.
    ~CWorkerThread() override;

    // The thread body.
    virtual void Run() = 0;
};

// The thread function of every worker: runs the object's Run and returns 0 whatever Run did.
UINT WorkerThreadEntry(void* param);
