#include "common/WorkerThread.h"

CWorkerThread::CWorkerThread(AFX_THREADPROC proc) : CWinThread(proc, nullptr) { m_pThreadParams = this; }

CWorkerThread::CWorkerThread() : CWorkerThread(WorkerThreadEntry) {}

// Here, before the base is destroyed: a body released now would find no Run to call.
CWorkerThread::~CWorkerThread() { CancelAndJoin(); }

UINT WorkerThreadEntry(void* param) {
    if (auto* worker = static_cast<CWorkerThread*>(param))
        worker->Run();
    return 0;
}
