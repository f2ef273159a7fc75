/*
 * Sizes an MDI child frame from the rectangle stored under "WindowRect" in its profile section,
 * and writes the frame's restored rectangle back when it is asked to save its state or closes. The
 * next frame that uses the same section reads that rectangle in PreCreateWindow.
 */
#include "app/standins/StandInChildFrame.h"

#include "app/tooldlg/AppHost.h"
#include "common/ProfileValues.h"

IMPLEMENT_DYNAMIC(CStandInChildFrame, CMDIChildWnd)

BOOL CStandInChildFrame::PreCreateWindow(CREATESTRUCT& cs) {
    if (!CMDIChildWnd::PreCreateWindow(cs))
        return FALSE;
    RECT rc;
    // A stored rectangle with no width or no height is ignored, and the base's defaults stay.
    if (m_section && ReadProfileRect(m_section, "WindowRect", rc) && rc.right > rc.left &&
        rc.bottom > rc.top) {
        cs.cx = rc.right - rc.left;
        cs.cy = rc.bottom - rc.top;
        // A slide step opens the next file where the closed frame stood.
        if (GetAppHost().IsSliding()) {
            cs.x = rc.left;
            cs.y = rc.top;
        }
    }
    return TRUE;
}

void CStandInChildFrame::SaveRect() {
    // Minimised and maximised frames are skipped, so only a restored size is ever stored.
    if (!m_section || !IsWindow() || IsIconic() || IsZoomed())
        return;
    const CRect r = GetNormalRect();
    if (!r.IsRectEmpty())
        WriteProfileRect(m_section, "WindowRect", r);
}

LRESULT CStandInChildFrame::OnSaveFrameState(WPARAM wParam, LPARAM lParam) {
    SaveRect();
    return CMDIChildWnd::OnSaveFrameState(wParam, lParam);
}

void CStandInChildFrame::OnClose() {
    // Saved first: once the base has closed the frame, IsWindow fails and nothing would be stored.
    SaveRect();
    CMDIChildWnd::OnClose();
}
