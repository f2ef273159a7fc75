#pragma once
// CListCtrl: the report-view list control (ListCtrlWidget). Rows carry sub-item texts,
// images, states (selection, focus, cut, drop highlight, the check box as state image 1 or
// 2) and an item datum. State changes notify the parent with LVN_ITEMCHANGING (which may
// refuse them) and LVN_ITEMCHANGED, programmatic ones too; deletion sends LVN_DELETEITEM
// and LVN_DELETEALLITEMS. With LVS_OWNERDRAWFIXED each row is drawn by DrawItem; with
// LVS_OWNERDATA the parent supplies the texts through LVN_GETDISPINFO.
#include "platform/base/Colour.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/ListCtrlTypes.h"

class CImageList;

class CListCtrl : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // Columns
    int InsertColumn(int col, const LVCOLUMN* column);
    int InsertColumn(int col, const char* heading, int format = LVCFMT_LEFT, int width = -1,
                     int subItem = -1);
    BOOL DeleteColumn(int col);
    // False past the last column (the way to count them).
    BOOL GetColumn(int col, LVCOLUMN* column) const;
    BOOL SetColumn(int col, const LVCOLUMN* column);
    int GetColumnWidth(int col) const;
    BOOL SetColumnWidth(int col, int width);
    // True once the user resized the column by its header edge (the program's own
    // SetColumnWidth does not count); a width restored from the user's settings is marked
    // with SetColumnSizedByUser.
    BOOL IsColumnSizedByUser(int col) const;
    void SetColumnSizedByUser(int col, BOOL byUser = TRUE);
    int GetColumnCount() const;

    // Items
    int GetItemCount() const;
    int InsertItem(const LVITEM* item);
    int InsertItem(int row, const char* text);
    int InsertItem(int row, const char* text, int image);
    int InsertItem(UINT mask, int row, const char* text, UINT state, UINT stateMask, int image,
                   LPARAM param);
    BOOL SetItem(const LVITEM* item);
    BOOL SetItem(int row, int subItem, UINT mask, const char* text, int image, UINT state,
                 UINT stateMask, LPARAM param);
    BOOL GetItem(LVITEM* item) const;
    BOOL SetItemText(int row, int subItem, const char* text);
    CString GetItemText(int row, int subItem) const;
    int GetItemText(int row, int subItem, char* buffer, int length) const;
    BOOL SetItemData(int row, DWORD_PTR data);
    DWORD_PTR GetItemData(int row) const;
    BOOL SetItemState(int row, UINT state, UINT mask);
    UINT GetItemState(int row, UINT mask) const;
    BOOL DeleteItem(int row);
    BOOL DeleteAllItems();
    // Owner-data lists: the number of rows.
    void SetItemCountEx(int count, DWORD flags = LVSICF_NOINVALIDATEALL);
    void SetItemCount(int count) { SetItemCountEx(count); }

    // Selection, focus and check boxes
    int GetNextItem(int start, UINT flags) const;
    UINT GetSelectedCount() const;
    POSITION GetFirstSelectedItemPosition() const;
    int GetNextSelectedItem(POSITION& pos) const;
    BOOL GetCheck(int row) const;
    BOOL SetCheck(int row, BOOL check = TRUE);
    DWORD SetExtendedStyle(DWORD exStyle);
    DWORD GetExtendedStyle() const;

    // Look
    CImageList* SetImageList(CImageList* list, int kind);
    CImageList* GetImageList(int kind) const;
    BOOL SetTextColor(COLORREF colour);
    COLORREF GetTextColor() const;
    BOOL SetTextBkColor(COLORREF colour);
    COLORREF GetTextBkColor() const;
    BOOL SetBkColor(COLORREF colour);
    COLORREF GetBkColor() const;
    BOOL SetColumnImage(int col, int image);
    int GetStringWidth(const char* text) const;

    // Geometry and hit tests, in client coordinates
    BOOL GetItemRect(int row, RECT* rect, UINT code) const;
    BOOL GetSubItemRect(int row, int subItem, int code, RECT* rect) const;
    int HitTest(CPoint pt, UINT* flags = nullptr) const;
    int HitTest(LVHITTESTINFO* info) const;
    int SubItemHitTest(LVHITTESTINFO* info) const;
    BOOL EnsureVisible(int row, BOOL partialOK);
    int GetTopIndex() const;
    int GetCountPerPage() const;
    BOOL RedrawItems(int first, int last);
    BOOL Update(int row);
    // Scrolls by pixels (size.cy in whole rows for an owner-data list).
    BOOL Scroll(CSize size);
    // The scroll position as a rebuild keeps it: the horizontal offset in pixels and the
    // first shown row times the row height. Setting it lays the rows out first, so that a
    // list refilled with redrawing off comes back exactly where it was.
    CPoint GetScrollPosition() const;
    void SetScrollPosition(CPoint pos);

    // In-place editing of a cell (column 0 unless a sub-item is named). The parent gets
    // LVN_BEGINLABELEDIT (non-zero refuses) while the editor holds the cell's text, so it may
    // set the text and the limit then; LVN_ENDLABELEDIT carries the text, or a null pszText
    // when Esc cancelled, and a non-zero answer stores the text in the cell. Enter and the
    // loss of the focus commit.
    BOOL EditLabel(int row, int subItem = 0);
    BOOL IsEditingLabel() const;
    void SetEditLabelText(const char* text);
    CString GetEditLabelText() const;
    // Characters the editor accepts (0: no limit).
    void LimitEditLabel(int chars);
    // Ends the open edit as Enter (commit) or Esc would.
    void EndEditLabel(BOOL commit);
    // Enter and Esc belong to an open editor, not to the dialog around the list.
    BOOL PreTranslateMessage(MSG* msg) override;

    // Sorting: the comparer gets the two rows' item data (SortItems) or their current
    // indices (SortItemsEx); the order of equal rows is kept.
    BOOL SortItems(PFNLVCOMPARE compare, DWORD_PTR data);
    BOOL SortItemsEx(PFNLVCOMPARE compare, DWORD_PTR data);
};
