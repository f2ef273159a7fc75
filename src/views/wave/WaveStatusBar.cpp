/*
 * Drives the frame's nine-pane status bar. It writes header texts into panes 0 to 6, the range
 * text into pane 7 and a cycling percentage into pane 8. Double and right clicks on the trigger
 * and range panes become commands and a popup menu for the parent frame. The progress pane changes
 * only between DisplayProgress(true) and DisplayProgress(false), counting within the range given
 * by SetProgressRange.
 */
#include "views/wave/WaveStatusBar.h"

#include <algorithm>

#include "header/WaveHeadInfo.h"
#include "platform/ui/CMenu.h"

namespace {
const UINT kIndicators[9] = {20020, 20023, 20021, 20022, 20024, 20025, 20028, 20026, 20027};
constexpr UINT kGpsPositionCommand = 33831;   // "Display GPS position information"
constexpr UINT kDisplayRangeCommand = 33551;  // "Set Display Ran&ge..."
constexpr UINT kViewContextMenu = 62;
constexpr int kDisplayRangePopup = 18;        // Set Display Range, Between AB, Between Range, Reset
}  // namespace

BOOL CWaveStatusBar::Create(CWnd* frame) { return CreateBar(frame, kBarId, kIndicators, 9); }

void CWaveStatusBar::SetFileText(const CWaveHeadInfo* head) {
    // Before the bar window exists, every text call does nothing.
    if (!GetSafeHwnd()) return;
    if (!head) {
        for (int pane = 0; pane < 7; ++pane) SetPaneText(pane, "");
        return;
    }
    // Pane 6 always gets an empty text here.
    CString texts[7] = {head->GetModelName(true),
                              head->GetFunctionText(false),
                              head->GetTimePerDivText(),
                              head->GetShotText(true, true, true),
                              head->GetTriggerTimeFullText(true, true),
                              head->GetPreTriggerValueText(),
                              CString()};
    for (int pane = 0; pane < 7; ++pane) SetPaneTextFit(pane, texts[pane].Trim(), false);
}

void CWaveStatusBar::SetRangeText(const char* text) {
    if (GetSafeHwnd()) SetPaneTextFit(7, text, false);
}

void CWaveStatusBar::DisplayProgress(bool show) {
    // The progress counts as shown only when the window exists, and each call restarts it at the
    // low end.
    m_progressShown = show && GetSafeHwnd();
    m_pos = m_low;
}

void CWaveStatusBar::SetProgressRange(int low, int high) {
    m_low = low;
    // An inverted range collapses to the single value low.
    m_high = std::max(low, high);
    m_pos = low;
}

int CWaveStatusBar::StepProgress() {
    if (!m_progressShown) return 0;
    const int previous = m_pos;
    // The position wraps from high back to low: with 0 to 3 the pane reads 33%, 66%, 100%, then
    // 0%.
    m_pos = m_pos >= m_high ? m_low : m_pos + 1;
    // An empty range would divide by zero, so the pane keeps its old text.
    if (m_high > m_low) {
        CString text;
        text.Format("%d%%", (m_pos - m_low) * 100 / (m_high - m_low));
        SetPaneText(8, text);
    }
    return previous;
}

void CWaveStatusBar::OnLButtonDblClk(UINT flags, CPoint pt) {
    const int pane = PaneFromPoint(pt.x, pt.y);
    // Other panes post nothing but still reach the base handler.
    const UINT command = pane == kTriggerPane ? kGpsPositionCommand : pane == kRangePane ? kDisplayRangeCommand : 0;
    if (command != 0)
        if (CWnd* frame = GetParent()) frame->PostMessage(WM_COMMAND, MAKEWPARAM(command, 0), 0);
    CImageStatusBar::OnLButtonDblClk(flags, pt);
}

void CWaveStatusBar::OnContextMenu(CWnd*, CPoint screenPt) {
    // The mouse only: the menu key gives (-1, -1) and names no pane.
    if (screenPt.x == -1 && screenPt.y == -1) return;
    CPoint pt = screenPt;
    ScreenToClient(&pt);
    CWnd* frame = GetParent();
    // Only the range pane opens a menu.
    if (!frame || PaneFromPoint(pt.x, pt.y) != kRangePane) return;
    CMenu menu;
    if (!menu.LoadMenu(kViewContextMenu)) return;
    if (CMenu* popup = menu.GetSubMenu(kDisplayRangePopup))
        popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screenPt.x, screenPt.y, frame);
}
