#pragma once
// CFftView: the view of files recorded with the FFT function (document template 94). The
// system computes no spectrum: the view draws a fixed picture (FftPicture.h). It adds
// nothing to the waveform view base but its drawing. User-interface thread.
#include "views/base/WaveBaseView.h"

class CFftView : public CWaveBaseView {
    DECLARE_DYNCREATE(CFftView)
public:
    CFftView();
    ~CFftView() override;

    void OnDraw(CDC* pDC) override;
    void OnInitialUpdate() override;
    // The window's own translation only: the base view's accelerators do not apply here.
    BOOL PreTranslateMessage(MSG* pMsg) override;
};
