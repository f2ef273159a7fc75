/*
 * Looks up the frame's active view as a CWaveView. GetActiveWaveView also requires m_bActivePane,
 * while GetWaveView answers only for pane 0 and ignores that flag.
 */
#include "app/standins/WaveChildFrame.h"

IMPLEMENT_DYNCREATE(CWaveChildFrame, CStandInChildFrame)

CWaveView* CWaveChildFrame::GetActiveWaveView() const {
    CView* view = GetActiveView();
    CWaveView* v = view && view->IsKindOf(RUNTIME_CLASS(CWaveView)) ? static_cast<CWaveView*>(view) : nullptr;
    return v && v->m_bActivePane ? v : nullptr;
}

CWaveView* CWaveChildFrame::GetWaveView(int pane) const {
    if (pane != 0)
        return nullptr;
    CView* view = GetActiveView();
    return view && view->IsKindOf(RUNTIME_CLASS(CWaveView)) ? static_cast<CWaveView*>(view) : nullptr;
}
