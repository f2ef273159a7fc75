#pragma once
// Stand-in of the FFT view's MDI child frame until its own version is built: one view,
// no bars. The real class replaces this file.
#include "app/standins/StandInChildFrame.h"
#include "app/standins/FftView.h"

class CFftChildFrame : public CStandInChildFrame {
    DECLARE_DYNCREATE(CFftChildFrame)
public:
    CFftChildFrame() : CStandInChildFrame(nullptr) {}
    // The frame's FFT view; null when none.
    CFftView* GetFftView() const;
};
