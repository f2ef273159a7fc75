/*
 * Wraps CListCtrl's column and item calls so that a column or a row is made from plain arguments.
 * The Res variants load the text from the string table, then take the same path.
 */
#include "common/controls/CColumnListCtrl.h"

#include "platform/base/StringTable.h"

int CColumnListCtrl::InsertColumn(int column, const char* title, int width, int format,
                                  int headerImage) {
    LVCOLUMN col;
    col.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    col.fmt = format;
    col.cx = width;
    // A null title becomes empty text.
    col.pszText = const_cast<char*>(title ? title : "");
    col.iSubItem = column;
    // A header image needs both the LVCF_IMAGE mask bit and the LVCFMT_IMAGE format bit.
    if (headerImage != -1) {
        col.mask |= LVCF_IMAGE;
        col.fmt |= LVCFMT_IMAGE;
        col.iImage = headerImage;
    }
    return CListCtrl::InsertColumn(column, &col);
}

int CColumnListCtrl::InsertColumnRes(int column, UINT titleId, int width, int format,
                                     int headerImage) {
    return InsertColumn(column, LoadStringResource(titleId), width, format, headerImage);
}

int CColumnListCtrl::SetItemTextEx(int row, int column, const char* text, LPARAM param, int image) {
    UINT mask = LVIF_TEXT;
    if (image != -1)
        mask |= LVIF_IMAGE;
    // Column 0 always inserts a row and is the only place the row datum is stored. Other columns
    // update an existing row.
    if (column == 0)
        return CListCtrl::InsertItem(mask | LVIF_PARAM, row, text, 0, 0, image, param);
    return CListCtrl::SetItem(row, column, mask, text, image, 0, 0, 0);
}

int CColumnListCtrl::SetItemTextRes(int row, int column, UINT textId, LPARAM param, int image) {
    return SetItemTextEx(row, column, LoadStringResource(textId), param, image);
}

BOOL CColumnListCtrl::SetColumnText(int column, const char* text) {
    LVCOLUMN col;
    col.mask = LVCF_TEXT;
    col.pszText = const_cast<char*>(text ? text : "");
    return SetColumn(column, &col);
}

BOOL CColumnListCtrl::SetItemImage(int row, int image) {
    // The row image lives on column 0 only.
    return CListCtrl::SetItem(row, 0, LVIF_IMAGE, nullptr, image, 0, 0, 0);
}
