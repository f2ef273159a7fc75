#pragma once
// CXyToolBar: the X-Y frame's tool bar (bar id 82, tool-bar resource 69): the view's
// operation and cursor modes, its four cursors, the graph settings and the refresh. Its
// commands go to the frame, which routes them to the view.
#include "common/controls/CToolBarEx.h"

class CXyToolBar : public CToolBarEx {
public:
    static constexpr UINT kBarId = 82;
    static constexpr UINT kResourceId = 69;
    static constexpr DWORD kBarStyle = 8240;  // flat, top aligned, tool tips, fly-by texts
    BOOL Create(CWnd* frame);
};
