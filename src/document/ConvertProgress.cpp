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

bool ServiceConvertProgress(unsigned& rowCounter) {
    if (rowCounter >= 1000) {
        rowCounter = 0;
        IConvertProgress& p = GetConvertProgress();
        p.StepIt();
        // A question asked while the run ends is answered Cancel, which would go on with
        // every remaining row before the program may end.
        if (p.MustEnd())
            return true;
        if (p.CheckCancelButton() && AfxMessageBox(kIdsInterrupt, MB_OKCANCEL | MB_ICONQUESTION) == IDOK)
            return true;
    }
    ++rowCounter;
    return false;
}
