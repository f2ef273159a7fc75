#pragma once
// CToolBarEx: a flat tool bar created and loaded in one call; its right-button menu is
// suppressed.
#include "platform/ui/CToolBar.h"

class CToolBarEx : public CToolBar {
public:
    // True when the bar was created and its buttons loaded from the tool-bar resource.
    BOOL Create(CWnd* parent, UINT id, UINT toolBarResourceId, DWORD style);
    void OnContextMenu(CWnd* pWnd, CPoint screenPt) override;
};
