#pragma once
// CFftChildFrame: the MDI child frame of the FFT view with its one-button tool bar
// ("Update waveform screen", in a rebar) and its one-pane status bar. It keeps no
// settings. User-interface thread.
#include "common/controls/CImageStatusBar.h"
#include "common/controls/CToolBarEx.h"
#include "platform/ui/CDialogBar.h"
#include "platform/ui/CMDIFrameWnd.h"

class CFftView;

class CFftToolBar : public CToolBarEx {};

class CFftStatusBar : public CImageStatusBar {
public:
    // Loads the icon tables again.
    void ReloadIcons() { LoadImages(); }
};

class CFftChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CFftChildFrame)
public:
    CFftChildFrame();
    ~CFftChildFrame() override;

    // The frame's FFT view; null when none.
    CFftView* GetFftView() const;
    CFftToolBar& GetToolBar() { return m_toolBar; }
    CFftStatusBar& GetStatusBar() { return m_statusBar; }

    int OnCreate() override;

private:
    CFftToolBar m_toolBar;
    CReBar m_reBar;
    CFftStatusBar m_statusBar;
};
