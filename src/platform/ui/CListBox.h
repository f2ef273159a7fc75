#pragma once
// CListBox: a list of texts with a pointer-sized datum per item, single or multiple
// selection by style. Programmatic changes send no notification; the user's send
// LBN_SELCHANGE.
#include "platform/ui/CWnd.h"

inline constexpr int LB_ERR = -1;
inline constexpr int LB_ERRSPACE = -2;

class CListBox : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    int AddString(const char* text);
    int InsertString(int index, const char* text);
    int DeleteString(UINT index);
    void ResetContent();
    int GetCount() const;
    // Single selection: the selected item; multiple selection: the caret item.
    int GetCurSel() const;
    int SetCurSel(int index);
    int GetSel(int index) const;
    // Multiple selection: index -1 selects or clears every item.
    int SetSel(int index, BOOL select = TRUE);
    int GetSelCount() const;
    int GetSelItems(int max, int* items) const;
    int GetText(int index, CString& text) const;
    CString GetText(int index) const;
    int GetTextLen(int index) const;
    int SetItemData(int index, DWORD_PTR data);
    DWORD_PTR GetItemData(int index) const;
    int FindString(int start, const char* text) const;
    int FindStringExact(int start, const char* text) const;
    int SelectString(int start, const char* text);
    int GetTopIndex() const;
    int SetTopIndex(int index);
    int GetCaretIndex() const;
    int SetCaretIndex(int index, BOOL scroll = TRUE);
    // The width of every column of a multi-column list box, in pixels.
    void SetColumnWidth(int cx);
};

// CCheckListBox: a list box whose items carry a check box; a click on it sends
// CLBN_CHKCHANGE to the parent.
class CCheckListBox : public CListBox {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    void SetCheck(int index, int check);
    int GetCheck(int index) const;
    void Enable(int index, BOOL enabled = TRUE);
    BOOL IsEnabled(int index) const;
};
