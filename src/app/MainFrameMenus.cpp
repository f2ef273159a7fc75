// The main frame's menus built at run time: the view-dependent submenus, the working-status
// submenus, the context menus of the client area and the tool bar's drop-down menus.
#include "app/MainFrame.h"

#include "app/AppIds.h"
#include "app/LmtrApp.h"
#include "app/ToolDlgState.h"
#include "views/wave/WaveView.h"
#include "views/xy/XyView.h"
#include "platform/base/StringTable.h"

namespace {

// The menu runs down from the button, not over it.
constexpr UINT kTpmVertical = 0x0040;

// Scans every item of the popup, one level deep, for the command id; it returns at the first
// match.
bool Contains(CMenu* popup, UINT id) {
    for (UINT i = 0; i < popup->GetMenuItemCount(); ++i)
        if (popup->GetMenuItemID(static_cast<int>(i)) == id)
            return true;
    return false;
}

// Same scan, but any id in first..last inclusive counts. Callers use it to recognise a popup that
// an earlier filling has already filled.
bool ContainsRange(CMenu* popup, UINT first, UINT last) {
    for (UINT i = 0; i < popup->GetMenuItemCount(); ++i) {
        const UINT id = popup->GetMenuItemID(static_cast<int>(i));
        if (id >= first && id <= last)
            return true;
    }
    return false;
}

// Replaces what a placeholder pair (or an earlier filling) holds by entries: the popup is
// recognised by its begin placeholder or by an entry made before, so a menu that lives on
// (the main menu) is refilled each time it opens. With no entries the begin placeholder
// stays, greyed, so the popup is still recognised next time.
void FillBetween(CMenu* popup, UINT begin, UINT end, UINT firstEntry, UINT lastEntry,
                 const std::vector<std::pair<UINT, CString>>& entries) {
    // Walks from the last item down, so that removing an item by position never shifts the items
    // still to be checked.
    for (int i = static_cast<int>(popup->GetMenuItemCount()) - 1; i >= 0; --i) {
        const UINT id = popup->GetMenuItemID(i);
        if (id == begin || id == end || (id >= firstEntry && id <= lastEntry))
            popup->RemoveMenu(static_cast<UINT>(i), MF_BYPOSITION);
    }
    for (const auto& [id, text] : entries)
        popup->AppendMenu(MF_STRING, id, text);
    // The empty, greyed begin placeholder keeps an emptied popup recognisable on its next opening.
    if (entries.empty())
        popup->AppendMenu(MF_STRING | MF_GRAYED, begin, "");
}

} // namespace

void CMainFrame::OnInitMenu(CMenu* menu) {
    CMDIFrameWnd::OnInitMenu(menu);
    // Removed by command rather than by position, so the test entry is dropped wherever it sits,
    // and nothing happens when it is absent.
    if (menu)
        menu->RemoveMenu(ID_MENU_TEST, MF_BYCOMMAND);
}

void CMainFrame::OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu) {
    if (popup) {
        FillWorkingStatusMenus(popup);
        FillViewSubmenus(popup);
        // Only the popup holding the tool-set command gets the tools' entries. Each entry is
        // appended only if its id is missing, so reopening a menu that lives on adds no
        // duplicates.
        if (CLmtrApp* app = GetLmtrApp(); app && Contains(popup, ID_TOOL_SET)) {
            for (const auto& [id, text] : app->m_tools.MenuEntries())
                if (!Contains(popup, id))
                    popup->AppendMenu(MF_STRING, id, text);
        }
    }
    CMDIFrameWnd::OnInitMenuPopup(popup, index, sysMenu);
}

void CMainFrame::FillWorkingStatusMenus(CMenu* popup) {
    // A restore popup is known by its begin placeholder, by any of its five filled entries
    // (RESTORE1 to RESTORE1 + 4), or by the not-registered entry. When both tests hold, the
    // restore branch wins.
    const bool restore = Contains(popup, ID_DLGSTATE_RESTORE_BEGIN) ||
                         ContainsRange(popup, ID_DLGSTATE_RESTORE1, ID_DLGSTATE_RESTORE1 + 4) ||
                         Contains(popup, ID_DLGSTATE_NOT_REGISTERED);
    const bool reg = Contains(popup, ID_DLGSTATE_REGISTER_BEGIN) ||
                     ContainsRange(popup, ID_DLGSTATE_REGISTER1, ID_DLGSTATE_REGISTER1 + 4);
    if (!restore && !reg)
        return;
    // Every slot is read again on each opening, so the entries show the currently stored states.
    std::array<CString, kDlgStateSlots> values;
    for (int n = 0; n < kDlgStateSlots; ++n)
        values[n] = ReadDlgStateSlot(n);
    std::vector<std::pair<UINT, CString>> entries;
    if (restore) {
        for (const DlgStateMenuEntry& e : DlgStateRestoreEntries(values))
            entries.emplace_back(e.command, e.text);
        FillBetween(popup, ID_DLGSTATE_RESTORE_BEGIN, ID_DLGSTATE_RESTORE_END, ID_DLGSTATE_RESTORE1,
                    ID_DLGSTATE_NOT_REGISTERED, entries);
    } else {
        for (const DlgStateMenuEntry& e : DlgStateRegisterEntries(values))
            entries.emplace_back(e.command, e.text);
        FillBetween(popup, ID_DLGSTATE_REGISTER_BEGIN, ID_DLGSTATE_REGISTER_END, ID_DLGSTATE_REGISTER1,
                    ID_DLGSTATE_REGISTER1 + 4, entries);
    }
}

void CMainFrame::FillViewSubmenus(CMenu* popup) {
    CWaveView* wave = GetActiveWaveView();
    CXyView* xy = GetActiveXyView();
    if (wave && (Contains(popup, ID_TIMEDIV_PLACEHOLDER) || ContainsRange(popup, ID_TIMEDIV_FIRST, ID_TIMEDIV_END - 1))) {
        std::vector<std::pair<UINT, CString>> entries;
        // A nonzero time base selects the second ratio range. For example, with a range of 3..7
        // the ids run from ID_TIMEDIV_FIRST + 3 to + 7, which makes five entries, unless an id
        // reaches ID_TIMEDIV_END first.
        const int base = wave->m_nTimeBase ? 1 : 0;
        for (int i = wave->m_ratioFirst[base]; i <= wave->m_ratioLast[base]; ++i) {
            const UINT id = ID_TIMEDIV_FIRST + static_cast<UINT>(i);
            if (id >= ID_TIMEDIV_END)
                break;
            entries.emplace_back(id, CString::Formatted(LoadStringResource(IDS_TIME_PER_DIV).GetString(),
                                                        wave->GetRatioText(i).GetString()));
        }
        FillBetween(popup, ID_TIMEDIV_PLACEHOLDER, ID_TIMEDIV_END, ID_TIMEDIV_FIRST, ID_TIMEDIV_END - 1, entries);
    }
    if ((wave || xy) && (Contains(popup, ID_GRAPH_PLACEHOLDER) || ContainsRange(popup, ID_GRAPH_FIRST, ID_GRAPH_PLACEHOLDER - 1))) {
        // When a wave view is active its graph count is used; otherwise the X-Y view's count is
        // used.
        const int count = wave ? wave->GetGraphCount() : xy->GetGraphCount();
        std::vector<std::pair<UINT, CString>> entries;
        // Ids must stay below the placeholder. If the placeholder lies 8 ids above ID_GRAPH_FIRST,
        // at most 8 graphs are listed even when the count is 10.
        for (int n = 1; n <= count && ID_GRAPH_FIRST + n - 1 < ID_GRAPH_PLACEHOLDER; ++n)
            entries.emplace_back(ID_GRAPH_FIRST + static_cast<UINT>(n - 1),
                                 CString::Formatted(LoadStringResource(IDS_GRAPH_ENTRY).GetString(), n));
        FillBetween(popup, ID_GRAPH_PLACEHOLDER, ID_GRAPH_END, ID_GRAPH_FIRST, ID_GRAPH_PLACEHOLDER - 1, entries);
    }
    if (wave && (Contains(popup, ID_POSN_PLACEHOLDER) || ContainsRange(popup, ID_POSN_FIRST, ID_POSN_PLACEHOLDER - 1))) {
        std::vector<std::pair<UINT, CString>> entries;
        // Uses the same numbering and cap as the graph entries, counted from the logic positions.
        for (int n = 1; n <= wave->GetLogicPositionCount() && ID_POSN_FIRST + n - 1 < ID_POSN_PLACEHOLDER; ++n)
            entries.emplace_back(ID_POSN_FIRST + static_cast<UINT>(n - 1),
                                 CString::Formatted(LoadStringResource(IDS_POSN_ENTRY).GetString(), n));
        FillBetween(popup, ID_POSN_PLACEHOLDER, ID_POSN_END, ID_POSN_FIRST, ID_POSN_PLACEHOLDER - 1, entries);
    }
}

void CMainFrame::OnContextMenu(CWnd* pWnd, CPoint pt) {
    if (IsPrintPreviewShown())
        return;
    // At (-1, -1) the menu was asked for from the keyboard, so it opens 5 pixels inside the client
    // area's top-left corner.
    if (pt.x == -1 && pt.y == -1) {
        CPoint origin(0, 0);
        ClientToScreen(&origin);
        pt = CPoint(origin.x + 5, origin.y + 5);
    }
    CMenu menu;
    if (!menu.LoadMenu(IDR_CONTEXT_MENUS))
        return;
    // Picks the submenu by the held keys: 0 with no modifier, 1 with Ctrl, and 2 with Ctrl+Shift.
    // A negative key state means the key is held down.
    int sub = 0;
    if (GetKeyState(VK_CONTROL) < 0)
        sub = GetKeyState(VK_SHIFT) < 0 ? 2 : 1;
    CMenu* popup = menu.GetSubMenu(sub);
    if (!popup)
        return;
    // Climbs to the first window that is not a child, so the menu's commands go to that top-level
    // window.
    CWnd* owner = this;
    while (owner->GetParent() && (owner->GetStyle() & WS_CHILD))
        owner = owner->GetParent();
    popup->TrackPopupMenu(TPM_RIGHTBUTTON, pt.x, pt.y, owner);
}

void CMainFrame::OnToolBarDropDown(NMHDR* hdr, LRESULT* result) {
    *result = 0;
    const auto* tb = reinterpret_cast<const NMTOOLBAR*>(hdr);
    UINT menuId = 0;
    // Only the Open and Execute buttons have drop-down menus. Any other button returns with a
    // result of 0.
    if (tb->iItem == static_cast<int>(ID_FILE_OPEN))
        menuId = IDR_OPEN_DROPDOWN;
    else if (tb->iItem == static_cast<int>(ID_TOOL_EXECUTE))
        menuId = IDR_TOOL_DROPDOWN;
    else
        return;
    CMenu menu;
    if (!menu.LoadMenu(menuId))
        return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup)
        return;
    CRect rc;
    // Takes the button's rectangle in screen coordinates. The menu opens at its bottom-left
    // corner, and the rectangle passed as the last argument keeps the menu from covering the
    // button.
    m_wndToolBar.GetItemRect(m_wndToolBar.CommandToIndex(static_cast<UINT>(tb->iItem)), &rc);
    m_wndToolBar.ClientToScreen(&rc);
    if (menuId == IDR_OPEN_DROPDOWN) {
        // The Open drop-down also lists the recent files, but only when the application has a
        // recent-file list.
        if (CWinApp* app = AfxGetApp(); app && app->GetRecentFileList())
            app->GetRecentFileList()->UpdateMenu(popup);
    }
    popup->TrackPopupMenu(TPM_RIGHTBUTTON | kTpmVertical, rc.left, rc.bottom, this, &rc);
}
