/*
 * Offers a context menu of history entries (at most 20) and fixed texts grouped twenty to a
 * submenu (at most 16 groups), and inserts the picked text at the selection. BuildMenu builds the
 * popup tree and hands each submenu to the caller's vector, so the submenus outlive it through
 * TrackPopupMenu. A pick arrives either as the TrackPopupMenu result or through OnCommand, and
 * both routes reach OnHistory or OnFix.
 */
#include "tooldialogs/channel/HistoryEdit.h"

#include <algorithm>

#include "platform/base/StringTable.h"
#include "platform/ui/Messages.h"

namespace {
constexpr UINT kIdsHistory = 29000, kIdsFix = 29001, kIdsGroup = 29002;
constexpr int kSlots = 20, kMaxGroups = 16;
}  // namespace

// Returns false, leaving root uncreated, when neither list has entries.
bool CHistoryEdit::BuildMenu(CMenu& root, std::vector<std::unique_ptr<CMenu>>& subs) const {
    const bool hasHistory = m_history && !m_history->empty();
    const bool hasFix = m_fixed && !m_fixed->empty();
    if (!hasHistory && !hasFix)
        return false;
    root.CreatePopupMenu();
    if (hasHistory) {
        auto menu = std::make_unique<CMenu>();
        menu->CreatePopupMenu();
        for (size_t i = 0; i < m_history->size() && i < static_cast<size_t>(kSlots); ++i)
            menu->AppendMenu(MF_STRING, kHistoryFirst + i, (*m_history)[i]);
        root.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(menu.get()), LoadStringResource(kIdsHistory));
        subs.push_back(std::move(menu));
    }
    if (hasFix) {
        // With no names, or an empty names list, there is still one group.
        const int groups = std::clamp(m_groupNames ? static_cast<int>(m_groupNames->size()) : 0, 1, kMaxGroups);
        std::vector<std::unique_ptr<CMenu>> groupMenus;
        for (int g = 0; g < groups; ++g) {
            groupMenus.push_back(std::make_unique<CMenu>());
            groupMenus.back()->CreatePopupMenu();
        }
        for (size_t k = 0; k < m_fixed->size(); ++k) {
            // Fixed entry k goes to group k / 20, so entry 45 lands in group 2. Entries past
            // groups × 20 are dropped, and empty strings keep their id slot but get no item.
            const int g = static_cast<int>(k / kSlots);
            if (g >= groups)
                break;
            if (!(*m_fixed)[k].IsEmpty())
                groupMenus[static_cast<size_t>(g)]->AppendMenu(MF_STRING, kFixFirst + k, (*m_fixed)[k]);
        }
        if (groups == 1) {
            root.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(groupMenus[0].get()), LoadStringResource(kIdsFix));
        } else {
            auto fix = std::make_unique<CMenu>();
            fix->CreatePopupMenu();
            for (int g = 0; g < groups; ++g) {
                // Reached only when groups exceeds 1, which needs a names list of two or more. A
                // blank name becomes the numbered group title.
                CString title = (*m_groupNames)[static_cast<size_t>(g)];
                if (title.IsEmpty())
                    title.Format(LoadStringResource(kIdsGroup), g + 1);
                fix->AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(groupMenus[static_cast<size_t>(g)].get()), title);
            }
            root.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(fix.get()), LoadStringResource(kIdsFix));
            subs.push_back(std::move(fix));
        }
        // The group menus move into subs only after being attached, so their handles stay valid
        // for the caller.
        for (auto& m : groupMenus) subs.push_back(std::move(m));
    }
    return true;
}

void CHistoryEdit::ShowHistoryMenu(CPoint pt) {
    std::vector<std::unique_ptr<CMenu>> subs;
    CMenu root;
    if (!BuildMenu(root, subs))
        return;
    // (-1, -1) comes from a keyboard-invoked context menu, so the menu opens just below the
    // control's bottom-left corner.
    if (pt.x == -1 && pt.y == -1) {
        CRect rc;
        GetClientRect(&rc);
        pt = CPoint(rc.left + 1, rc.bottom + 3);
        ClientToScreen(&pt);
    }
    // TPM_RETURNCMD returns the chosen id instead of posting WM_COMMAND.
    const UINT id = root.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, pt.x, pt.y, this);
    if (id >= kHistoryFirst && id < kHistoryFirst + kSlots)
        OnHistory(id, GetKeyState(VK_SHIFT) < 0);
    else if (id >= kFixFirst && id <= kFixLast)
        OnFix(id);
}

void CHistoryEdit::OnContextMenu(CWnd* pWnd, CPoint screenPt) {
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool any = (m_history && !m_history->empty()) || (m_fixed && !m_fixed->empty());
    // Holding Shift, or having nothing to list, gives the edit control's standard menu.
    if (shift || !any) {
        ShowOwnMenu(screenPt);
        return;
    }
    SetFocus();
    ShowHistoryMenu(screenPt);
}

void CHistoryEdit::ShowOwnMenu(CPoint screenPt) {
    ++m_nOwnMenus;
    CEdit::OnContextMenu(this, screenPt);
}

BOOL CHistoryEdit::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (id >= kHistoryFirst && id < kHistoryFirst + kSlots) {
        OnHistory(id, GetKeyState(VK_SHIFT) < 0);
        return TRUE;
    }
    if (id >= kFixFirst && id <= kFixLast) {
        OnFix(id);
        return TRUE;
    }
    return CEdit::OnCommand(wParam, lParam);
}

void CHistoryEdit::OnHistory(UINT id, bool shift) {
    if (!m_history)
        return;
    // Shift on a history pick clears the whole history instead of inserting.
    if (shift) {
        m_history->clear();
        return;
    }
    const size_t n = id - kHistoryFirst;
    if (n < m_history->size())
        Insert((*m_history)[n]);
}

void CHistoryEdit::OnFix(UINT id) {
    const size_t k = id - kFixFirst;
    if (m_fixed && k < m_fixed->size())
        Insert((*m_fixed)[k]);
}

void CHistoryEdit::Insert(const CString& text) {
    if (text.IsEmpty())
        return;
    // Selecting everything makes ReplaceSel overwrite the whole text, and TRUE lets the change be
    // undone.
    if (m_replaceAll)
        SetSel(0, -1);
    ReplaceSel(text, TRUE);
}
