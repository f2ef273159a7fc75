#include "analysis/WorkerRun.h"

#include "common/WorkerThread.h"

bool RunWorkerWithWait(CWorkerThread& worker, int priority, IWaitBox& box, const std::function<std::int64_t()>& progress,
                       const std::function<void()>& cancel) {
    if (!worker.CreateThread(CREATE_SUSPENDED))
        return false;
    worker.SetThreadPriority(priority);
    worker.ResumeThread();
    bool cancelled = false;
    while (!worker.WaitForEnd(100)) {
        const std::int64_t p = progress ? progress() : 0;
        box.SetPos(p < 0 ? 0 : p);
        if (!cancelled && box.CheckCancelButton()) {
            cancelled = true;
            if (cancel)
                cancel();
        }
    }
    return true;
}
