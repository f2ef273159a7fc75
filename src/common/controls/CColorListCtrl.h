#pragma once
// CColorListCtrl: the channel list of the tool dialogs. A report list drawn row by row: in
// column 0 an optional check box, an optional small icon, a colour swatch with the symbol
// of the channel kind, and the label; further columns show plain texts, shortened with
// "..." when they do not fit. It tells its parent of check, toggle and selection changes by
// the four messages below, copies itself as text, and sorts by a column as text, number or
// SI-prefixed value. Each row owns a CColorListItem. User-interface thread only.
#include <memory>
#include <vector>

#include "common/controls/CColorListItem.h"
#include "common/controls/ListSortCompare.h"
#include "platform/base/CString.h"
#include "platform/ui/CListCtrl.h"

class CDC;
class CFont;

// Sent (not posted) to the parent; wParam the list (HWND), lParam the row, except
// SEL_CHANGING whose wParam is 0. Values WM_USER + 5000 .. 5003: keep in step with the
// owners that handle them.
constexpr UINT WM_COLORLIST_CHECK_CHANGED = 0x1788;
constexpr UINT WM_COLORLIST_TOGGLE_CHANGED = 0x1789;
constexpr UINT WM_COLORLIST_SEL_CHANGED = 0x178A;
constexpr UINT WM_COLORLIST_SEL_CHANGING = 0x178B;

// Texts of GetText: the line end, the tab and the comma separators.
inline constexpr UINT IDS_COLORLIST_LINE_END = 15148;
inline constexpr UINT IDS_COLORLIST_TAB = 15149;
inline constexpr UINT IDS_COLORLIST_COMMA = 15150;

class CColorListCtrl : public CListCtrl {
public:
    CColorListCtrl();
    ~CColorListCtrl() override;

    // Creates the window as an owner-drawn report list whatever style is given.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // Rows. A row index of -1 or past the end, or a row without a record, gives the value
    // for none (-1, 0, false or null).
    int InsertChannelItem(int row, const char* text, int channel, COLORREF colour, int kind,
                          int subKind, int image = -1);
    CColorListItem* GetItemRecord(int row) const;
    // Copies channel, sub-kind, colour and kind; a row without a record gets a new one.
    // False only for a null record.
    bool SetItemRecord(int row, const CColorListItem* record);
    int GetItemChannel(int row) const;
    bool SetItemChannel(int row, int channel);
    int GetItemKind(int row) const;
    int GetItemSubKind(int row) const;
    void SetItemSubKind(int row, int value);
    bool SetItemColor(int row, COLORREF colour);
    DWORD GetItemFlag(int row) const;
    void SetItemFlag(int row, DWORD value);
    // The n-th selected row (from 0); the last selected one when fewer are selected; -1 when
    // none is.
    int GetSelectedItem(int n) const;
    bool IsItemSelected(int row) const;
    void DeselectItem(int row);
    // column >= 1; column 0 is refused with -1.
    int SetSubItemText(int row, int column, const char* text, int image = -1);
    BOOL SetItemImage(int row, int image);

    // Columns. width -1: the whole title (ColumnWidthForTitle); subItem -1: the column index.
    using CListCtrl::InsertColumn;
    int InsertColumn(const char* title, int column, int width = -1, int format = LVCFMT_LEFT,
                     int subItem = -1,
                     UINT mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM);
    int InsertColumnRes(UINT titleId, int column, int width = -1, int format = LVCFMT_LEFT,
                        int subItem = -1,
                        UINT mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM);
    BOOL SetColumnText(int column, const char* text);

    // Look
    void SetOwnerDraw(bool on);
    bool IsOwnerDraw() const { return m_ownerDrawn; }
    void SetToggleMode(bool on) { m_toggleMode = on; }
    bool IsToggleMode() const { return m_toggleMode; }
    void SetFullRowPaint(bool on) { m_fullRowPaint = on; }
    void SetColors(COLORREF text, COLORREF background);
    BOOL SetTextColor(COLORREF colour);
    BOOL SetTextBkColor(COLORREF colour);
    BOOL SetBkColor(COLORREF colour);
    CImageList* SetImageList(CImageList* list, int kind);
    // Owner drawing off, the font set with redraw, owner drawing back on (rows follow the font).
    void SetListFont(CFont* font);
    // Widens each column that is narrower than its title or one of its texts as the rows
    // draw them (column 0 with its swatch); no column is made narrower, and a column the
    // user sized by hand is left alone.
    void GrowColumnsToTexts();

    // rows: 0 all, 1 selected only; separator: 0 tab, 1 comma, other none.
    CString GetText(int rows, int separator) const;
    // Sorts by the texts of column and flips the column's sort flag; an unknown kind only
    // flips the flag. Text sorts descending first, numbers ascending first.
    void SortByColumn(int kind, int column);
    int GetSortColumn() const { return m_sortColumn; }
    int GetSortFlag(int column) const;

    void DrawItem(DRAWITEMSTRUCT* dis) override;
    // The kind's symbol in rect, with the DC's current pen.
    static void DrawKindSymbol(CDC* dc, int kind, const CRect& rect);

    void OnLButtonDown(UINT flags, CPoint pt) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnSetFocus(CWnd* pOldWnd) override;
    void OnKillFocus(CWnd* pNewWnd) override;

private:
    void Init();
    CColorListItem* NewRecord();
    void FreeRecord(CColorListItem* record);
    bool HasCheckBoxes() const;
    void SendToParent(UINT msg, WPARAM wParam, LPARAM lParam);
    void RedrawFocusAndSelection();
    void DrawCheckBox(CDC* dc, const CRect& rect, int stateImage) const;
    static int CompareRows(LPARAM a, LPARAM b, LPARAM self);

    std::vector<std::unique_ptr<CColorListItem>> m_records;
    bool m_ownerDrawn = false;
    bool m_toggleMode = false;
    int m_sortColumn = 0;
    std::vector<WORD> m_sortFlags;
    ListSortKind m_sortKind = ListSortKind::Text;
    std::vector<CString> m_sortTexts; // by sort index, while a sort runs
    bool m_fullRowPaint = false;
    COLORREF m_textColour;
    COLORREF m_textBkColour;
    COLORREF m_bkColour;
    int m_clientWidth = 0;
    int m_stateImageWidth = 0;
};
