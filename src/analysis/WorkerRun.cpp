/*
 * Runs a worker under a wait box, polling every 100 ms to move the box and pass a Cancel on, then
 * reports whether the document closed meanwhile. The CDocumentWork registration is made before the
 * thread exists, so a close during the run always finds it.
 */
#include "analysis/WorkerRun.h"

#include "common/WorkerThread.h"
#include "document/DocumentWork.h"

WorkerEnd RunWorkerWithWait(CWorkerThread& worker, const CLmtrDoc* doc, int priority, IWaitBox& box,
                            const std::function<std::int64_t()>& progress,
                            const std::function<void()>& stop) {
    const CDocumentWork work(doc, worker, stop);
    if (!worker.CreateThread(CREATE_SUSPENDED))
        return WorkerEnd::NotStarted;
    worker.SetThreadPriority(priority);
    worker.ResumeThread();
    bool cancelled = false;
    while (!worker.WaitForEnd(100)) {
        const std::int64_t p = progress ? progress() : 0;
        box.SetPos(p < 0 ? 0 : p);
        if (work.DocumentClosed())
            break; // the close has stopped the worker and waited for it
        // The stop callback is called for the first Cancel only.
        if (!cancelled && box.CheckCancelButton()) {
            cancelled = true;
            if (stop)
                stop();
        }
    }
    return work.DocumentClosed() ? WorkerEnd::DocumentClosed : WorkerEnd::Ended;
}
