#pragma once
// CWaveStatusBar: the time-axis frame's status bar. Nine panes: the open file's model,
// function, time per division, shot, trigger time, pre-trigger and judgement (panes 0 to
// 6), the display range (pane 7) and the drawing progress (pane 8). The progress steps
// only while it is shown; the trigger and range panes answer double and right clicks.
// User-interface thread.
#include "common/controls/CImageStatusBar.h"

class CWaveHeadInfo;

class CWaveStatusBar : public CImageStatusBar {
public:
    static constexpr UINT kBarId = 0xE801;  // the frame's status bar
    static constexpr int kTriggerPane = 4;
    static constexpr int kRangePane = 7;
    BOOL Create(CWnd* frame);
    // Fills panes 0 to 6 from the header, or clears them (null).
    void SetFileText(const CWaveHeadInfo* head);
    void SetRangeText(const char* text);
    void DisplayProgress(bool show);
    void SetProgressRange(int low, int high);
    // One step while the progress is shown; the previous position, 0 while hidden.
    int StepProgress();
    bool IsProgressShown() const { return m_progressShown; }

    // A double click on the trigger pane asks the frame for the GPS position (33831), on
    // the range pane for the display-range dialog (33551); a right click on the range pane
    // opens the view's display-range popup, its commands going to the frame.
    void OnLButtonDblClk(UINT flags, CPoint pt) override;
    void OnContextMenu(CWnd* pWnd, CPoint screenPt) override;

private:
    bool m_progressShown = false;
    int m_low = 0, m_high = 0, m_pos = 0;
};
