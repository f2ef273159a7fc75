#pragma once
// Stand-in of the time-axis waveform view's MDI child frame until its own version is built: one view,
// no bars. The real class replaces this file.
#include "app/standins/StandInChildFrame.h"
#include "app/standins/WaveView.h"

class CWaveChildFrame : public CStandInChildFrame {
    DECLARE_DYNCREATE(CWaveChildFrame)
public:
    CWaveChildFrame() : CStandInChildFrame("Wave") {}
    // The frame's time-axis waveform view when its pane is the active one; null when none.
    CWaveView* GetActiveWaveView() const;
    // The view in pane 0..3; the stand-in has one pane.
    CWaveView* GetWaveView(int pane) const;
};
