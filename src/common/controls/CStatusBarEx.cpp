/*
 * Status-bar helpers: each creation path builds the bar docked at the bottom and installs its
 * indicator panes, a pane's width can be refitted to its text (plus room for an icon where the bar
 * supports pane icons), and a point can be mapped back to its pane.
 */
#include "common/controls/CStatusBarEx.h"

#include "common/controls/ShellFunctions.h"

namespace {
constexpr DWORD kIconPaneVersion = (4u << 16) | 72u; // the first bar version with pane icons
constexpr int kIconWidth = 16;
} // namespace

// Whether panes can show icons is read once, from the installed common-controls version.
CStatusBarEx::CStatusBarEx() : m_iconsInPanes(GetDllVersion("comctl32.dll") >= kIconPaneVersion) {}

BOOL CStatusBarEx::CreateBar(CWnd* parent, UINT id, const UINT* indicators, int count) {
    if (!Create(parent, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, id))
        return FALSE;
    return SetIndicators(indicators, count);
}

BOOL CStatusBarEx::CreateBarEx(CWnd* parent, UINT id, DWORD ctrlStyle, const UINT* indicators,
                               int count) {
    if (!CreateEx(parent, ctrlStyle, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, id))
        return FALSE;
    if (!SetIndicators(indicators, count))
        return FALSE;
    // Tips are set only after the panes exist, one empty tip per pane.
    if (ctrlStyle & SBT_TOOLTIPS)
        for (int i = 0; i < GetCount(); ++i)
            SetPaneTip(i, "");
    return TRUE;
}

void CStatusBarEx::SetPaneIcon(int pane, const CIcon* icon) {
    CStatusBar::SetPaneIcon(pane, nullptr);
    CStatusBar::SetPaneIcon(pane, icon);
}

void CStatusBarEx::SetPaneTextFit(int pane, const char* text, bool withIcon) {
    UINT id = 0, style = 0;
    int width = 0;
    // Read first so the pane keeps its id and style; only the width is replaced.
    GetPaneInfo(pane, id, style, width);
    width = GetTextWidth(text ? text : "");
    // Example: text 40 pixels wide with an icon on an icon-capable bar gives a pane 56 wide.
    if (withIcon && m_iconsInPanes)
        width += kIconWidth;
    SetPaneInfo(pane, id, style, width);
    SetPaneText(pane, text ? text : "", TRUE);
}

int CStatusBarEx::PaneFromPoint(int x, int y) const {
    // The pane count is not needed: the walk ends when GetItemRect fails, and the first pane that
    // holds the point wins.
    for (int i = 0;; ++i) {
        CRect r;
        if (!GetItemRect(i, &r))
            return -1;
        if (r.PtInRect(CPoint(x, y)))
            return i;
    }
}

void CStatusBarEx::OnContextMenu(CWnd*, CPoint) {
    // No menu of the bar's own.
}
