#pragma once
// CStatusBarEx: the frames' status bar, which sizes a pane to its text and shows icons in
// panes; its right-button menu is suppressed. User-interface thread only.
#include "platform/ui/CStatusBar.h"

class CIcon;

class CStatusBarEx : public CStatusBar {
public:
    CStatusBarEx();

    BOOL CreateBar(CWnd* parent, UINT id, const UINT* indicators, int count);
    // With SBT_TOOLTIPS in ctrlStyle every pane gets an empty tip.
    BOOL CreateBarEx(CWnd* parent, UINT id, DWORD ctrlStyle, const UINT* indicators, int count);
    // Clears the pane's icon, then sets the new one (null: none).
    void SetPaneIcon(int pane, const CIcon* icon);
    // The pane becomes as wide as text in the bar's font, plus 16 pixels for an icon.
    void SetPaneTextFit(int pane, const char* text, bool withIcon);
    // The pane whose rectangle holds the point; -1 when none does.
    int PaneFromPoint(int x, int y) const;

    void OnContextMenu(CWnd* pWnd, CPoint screenPt) override;

private:
    bool m_iconsInPanes; // the bar can show an icon beside a pane's text
};
