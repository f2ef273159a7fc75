#pragma once
// CWaveToolBar: the time-axis frame's tool bar (bar id 81, tool-bar resource 70): the view's
// operation modes, cursors and graph settings. Its commands go to the frame, which routes
// them to the active pane.
#include "common/controls/CToolBarEx.h"

class CWaveToolBar : public CToolBarEx {
public:
    static constexpr UINT kBarId = 81;
    static constexpr UINT kResourceId = 70;
    static constexpr DWORD kBarStyle = 8240;
    BOOL Create(CWnd* frame);
};
