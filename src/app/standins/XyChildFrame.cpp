/*
 * Returns the frame's active view when it is a CXyView, else null.
 */
#include "app/standins/XyChildFrame.h"

IMPLEMENT_DYNCREATE(CXyChildFrame, CStandInChildFrame)

CXyView* CXyChildFrame::GetXyView() const {
    CView* view = GetActiveView();
    CXyView* v = view && view->IsKindOf(RUNTIME_CLASS(CXyView)) ? static_cast<CXyView*>(view) : nullptr;
    return v;
}
