#pragma once
// CComboBox: a drop-down list, editable (CBS_DROPDOWN) or not (CBS_DROPDOWNLIST), with a
// pointer-sized item datum per item. Programmatic changes send no notification; the
// user's choice sends CBN_SELCHANGE.
#include "platform/ui/CWnd.h"

inline constexpr int CB_ERR = -1;
inline constexpr int CB_ERRSPACE = -2;

class CComboBox : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    int AddString(const char* text);
    int InsertString(int index, const char* text);
    int DeleteString(UINT index);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int index);
    int GetLBText(int index, CString& text) const;
    CString GetLBText(int index) const;
    int GetLBTextLen(int index) const;
    int SetItemData(int index, DWORD_PTR data);
    DWORD_PTR GetItemData(int index) const;
    // Case-insensitive search for an item starting with text, after index start (-1: all).
    int FindString(int start, const char* text) const;
    int FindStringExact(int start, const char* text) const;
    int SelectString(int start, const char* text);
    BOOL LimitText(int max);
    BOOL GetDroppedState() const;
    void ShowDropDown(BOOL show = TRUE);
};
