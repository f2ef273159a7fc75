#pragma once
// Stand-in of the time-axis waveform view until its own version is built: an empty view
// with what the shell reads of it (the time/DIV ratios, graph and logic-position counts of
// the display submenus, the active-pane flag) and records of the operations the document's
// commands call. The real class replaces this file.
#include <cstdint>

#include "app/standins/StandInView.h"

class CWaveHeadInfo;

class CWaveView : public CStandInView {
    DECLARE_DYNCREATE(CWaveView)
public:
    CWaveView();

    bool m_bActivePane = true;
    // Two time bases, each with a first and last ratio index; which one is in use.
    int m_nTimeBase = 0;
    int m_ratioFirst[2] = {0, 0};
    int m_ratioLast[2] = {9, 4};
    int m_nGraphCount = 4;
    int m_nLogicPositions = 2;
    CString GetRatioText(int index) const;
    int GetGraphCount() const { return m_nGraphCount; }
    int GetLogicPositionCount() const { return m_nLogicPositions; }
    std::int64_t GetFirstVisibleSample() const { return 0; }

    void StoreDisplayRange(CWaveHeadInfo* head);
    void StoreSettings(CWaveHeadInfo* head);
    void StoreCursorSettings(CWaveHeadInfo* head);
    void UpdateView(int what);

protected:
    const char* KindName() const override { return "Waveform"; }
    const char* HintOperation(LPARAM hint) const override;
};
