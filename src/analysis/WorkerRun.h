#pragma once
// Running a worker while a wait box is shown: create it suspended, set the priority,
// resume it, then until it has ended update the box at most every 100 ms and pass its
// Cancel on. The wait on the worker's end is a timed wait, so a worker that ends in a
// few milliseconds returns at once. The box is an interface so that the workers' users
// stay free of widgets; the dialogs pass the wait-progress dialog, tests a fake.
#include <cstdint>
#include <functional>

class CWorkerThread;

class IWaitBox {
public:
    virtual ~IWaitBox() = default;
    virtual void SetPos(std::int64_t pos) = 0;
    // True once when Cancel was pressed since the last call.
    virtual bool CheckCancelButton() = 0;
};

// Runs `worker` to its end. progress: the box position now; cancel: called once when
// the box's Cancel was pressed. False when the thread could not be started.
bool RunWorkerWithWait(CWorkerThread& worker, int priority, IWaitBox& box, const std::function<std::int64_t()>& progress,
                       const std::function<void()>& cancel);
