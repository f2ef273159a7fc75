/*
 * A flat tool bar created and loaded from its resource in one call, with no context menu of its
 * own.
 */
#include "common/controls/CToolBarEx.h"

#include "platform/ui/CStatusBar.h"

BOOL CToolBarEx::Create(CWnd* parent, UINT id, UINT toolBarResourceId, DWORD style) {
    if (!CreateEx(parent, TBSTYLE_FLAT, style | WS_CHILD | WS_VISIBLE, CRect(), id))
        return FALSE;
    return LoadToolBar(toolBarResourceId);
}

void CToolBarEx::OnContextMenu(CWnd*, CPoint) {
    // No menu of the bar's own.
}
