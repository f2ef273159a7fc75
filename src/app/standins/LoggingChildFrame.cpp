/*
 * Gives the frame's active view when it is a logging view; any other view, or none, gives null.
 */
#include "app/standins/LoggingChildFrame.h"

IMPLEMENT_DYNCREATE(CLoggingChildFrame, CStandInChildFrame)

CLoggingView* CLoggingChildFrame::GetActiveLoggingView() const {
    CView* view = GetActiveView();
    CLoggingView* v = view && view->IsKindOf(RUNTIME_CLASS(CLoggingView)) ? static_cast<CLoggingView*>(view) : nullptr;
    return v;
}
