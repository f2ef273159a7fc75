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
        if (p.CheckCancelButton() && AfxMessageBox(kIdsInterrupt, MB_OKCANCEL | MB_ICONQUESTION) == IDOK)
            return true;
    }
    ++rowCounter;
    return false;
}
