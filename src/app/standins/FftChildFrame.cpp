/*
 * Gives the frame's active view when it is an FFT view.
 */
#include "app/standins/FftChildFrame.h"

IMPLEMENT_DYNCREATE(CFftChildFrame, CStandInChildFrame)

CFftView* CFftChildFrame::GetFftView() const {
    CView* view = GetActiveView();
    // Any other kind of view, or none, gives null.
    CFftView* v = view && view->IsKindOf(RUNTIME_CLASS(CFftView)) ? static_cast<CFftView*>(view) : nullptr;
    return v;
}
