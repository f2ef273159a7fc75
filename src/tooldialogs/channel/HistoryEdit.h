#pragma once
// CHistoryEdit: an edit box whose context menu offers "&History" (the recent texts) and
// "&Fix" (the word list, one submenu per group when there are several) of a
// CCommentManager. A pick replaces the whole text (units) or the selection (comments) as an
// undoable change; a History pick with Shift held empties the history instead. With Shift
// held, or with both lists empty, the edit's own menu shows. The lists are not owned.
#include <memory>
#include <vector>

#include "platform/ui/CEdit.h"
#include "platform/ui/CMenu.h"

class CHistoryEdit : public CEdit {
public:
    enum : UINT { kHistoryFirst = 35100, kFixFirst = 35200, kFixLast = 35519 };

    void SetLists(std::vector<CString>* history, std::vector<CString>* groupNames, std::vector<CString>* fixed,
                  bool replaceAll) {
        m_history = history, m_groupNames = groupNames, m_fixed = fixed, m_replaceAll = replaceAll;
    }
    bool IsReplaceAll() const { return m_replaceAll; }

    // Builds the popup into root (submenus kept in subs); false when both lists are empty.
    bool BuildMenu(CMenu& root, std::vector<std::unique_ptr<CMenu>>& subs) const;
    void ShowHistoryMenu(CPoint screenPt);
    void OnHistory(UINT id, bool shift);
    void OnFix(UINT id);

    void OnContextMenu(CWnd* pWnd, CPoint screenPt) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // The edit's own menu (Qt's); tests count the calls.
    virtual void ShowOwnMenu(CPoint screenPt);
    int m_nOwnMenus = 0;

private:
    void Insert(const CString& text);

    std::vector<CString>* m_history = nullptr;
    std::vector<CString>* m_groupNames = nullptr;
    std::vector<CString>* m_fixed = nullptr;
    bool m_replaceAll = false;
};
