#pragma once
// Running a worker while a wait box is shown: create it suspended, set the priority,
// resume it, then until it has ended update the box at most every 100 ms and pass its
// Cancel on. The wait on the worker's end is a timed wait, so a worker that ends in a
// few milliseconds returns at once. The box is an interface so that the workers' users
// stay free of widgets; the dialogs pass the wait-progress dialog, tests a fake.
//
// The box's updates let the rest of the program run, so the document the worker reads may
// close meanwhile: the worker is registered against it (CDocumentWork), and the close stops
// it and waits for its end before the document goes. The caller then hears so and touches
// nothing of that document or its views.
#include <cstdint>
#include <functional>

class CLmtrDoc;
class CWorkerThread;

class IWaitBox {
public:
    virtual ~IWaitBox() = default;
    virtual void SetPos(std::int64_t pos) = 0;
    // True once when Cancel was pressed since the last call. A box whose run is for a view
    // answers true as well once that view has gone, so that nothing after the run reaches it.
    virtual bool CheckCancelButton() = 0;
};

enum class WorkerEnd {
    NotStarted,     // the thread could not be started
    Ended,          // the worker ran to its end (or to a Cancel)
    DocumentClosed, // the document closed during the run: it and its views are gone
};

// Runs `worker`, which reads `doc`, to its end. progress: the box position now; stop: asks
// the worker to end (its stop flag), called once when the box's Cancel was pressed and by a
// close of the document.
WorkerEnd RunWorkerWithWait(CWorkerThread& worker, const CLmtrDoc* doc, int priority, IWaitBox& box,
                            const std::function<std::int64_t()>& progress,
                            const std::function<void()>& stop);
