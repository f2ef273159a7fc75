#include "document/ConvertProgress.h"

#include "platform/base/MessageBox.h"

namespace {
IConvertProgress g_noProgress;
IConvertProgress* g_progress = nullptr;
constexpr UINT kIdsInterrupt = 20150; // "Interrupt processing?"
} // namespace

IConvertProgress* SetConvertProgress(IConvertProgress* progress) {
    IConvertProgress* previous = g_progress;
    g_progress = progress;
    return previous;
}

IConvertProgress& GetConvertProgress() { return g_progress ? *g_progress : g_noProgress; }

ConvertStep ServiceConvertProgress(unsigned& rowCounter) {
    if (rowCounter >= 1000) {
        rowCounter = 0;
        IConvertProgress& p = GetConvertProgress();
        p.StepIt();
        // Not asked while the run ends: the question would be answered Cancel, and the rows
        // would go on to the last before the program may end.
        if (p.MustEnd())
            return ConvertStep::Interrupted;
        if (p.CheckCancelButton()) {
            const bool confirmed = AfxMessageBox(kIdsInterrupt, MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
            // The run may have ended while the question was up; it answered Cancel then.
            if (p.MustEnd())
                return ConvertStep::Interrupted;
            if (confirmed)
                return ConvertStep::Cancelled;
        }
    }
    ++rowCounter;
    return ConvertStep::Go;
}
