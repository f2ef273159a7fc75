#pragma once
// CTabCtrl: a row of tabs (TabCtrlWidget), each with a text, an image index and a datum.
// A user's change asks TCN_SELCHANGING (non-zero refuses) and then tells TCN_SELCHANGE;
// clicks send NM_CLICK and NM_RCLICK, keys TCN_KEYDOWN. SetCurSel sends nothing.
#include "platform/ui/CWnd.h"

class CImageList;

inline constexpr UINT TCIF_TEXT = 0x0001;
inline constexpr UINT TCIF_IMAGE = 0x0002;
inline constexpr UINT TCIF_PARAM = 0x0008;
inline constexpr UINT TCIF_STATE = 0x0010;
inline constexpr UINT TCHT_NOWHERE = 0x0001;
inline constexpr UINT TCHT_ONITEMICON = 0x0002;
inline constexpr UINT TCHT_ONITEMLABEL = 0x0004;
inline constexpr UINT TCHT_ONITEM = 0x0006;

struct TCITEM {
    UINT mask = 0;
    DWORD dwState = 0;
    DWORD dwStateMask = 0;
    char* pszText = nullptr;
    int cchTextMax = 0;
    int iImage = -1;
    LPARAM lParam = 0;
};

struct TCHITTESTINFO {
    CPoint pt;
    UINT flags = 0;
};

struct NMTCKEYDOWN {
    NMHDR hdr;
    WORD wVKey = 0;
    UINT flags = 0;
};

class CTabCtrl : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    int InsertItem(int index, const TCITEM* item);
    int InsertItem(int index, const char* text, int image = -1);
    int InsertItem(UINT mask, int index, const char* text, int image, LPARAM param);
    BOOL SetItem(int index, const TCITEM* item);
    BOOL GetItem(int index, TCITEM* item) const;
    BOOL DeleteItem(int index);
    BOOL DeleteAllItems();
    int GetItemCount() const;
    int GetCurSel() const;
    int SetCurSel(int index);
    CImageList* SetImageList(CImageList* list);
    CImageList* GetImageList() const;
    int SetMinTabWidth(int width);
    BOOL GetItemRect(int index, RECT* rect) const;
    int HitTest(TCHITTESTINFO* info) const;
    // The display area for a window rectangle (larger: the window for a display area).
    void AdjustRect(BOOL larger, RECT* rect) const;
    // What a user's click on a tab does.
    BOOL ClickTab(int index);
};
