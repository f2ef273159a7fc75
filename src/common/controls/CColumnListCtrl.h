#pragma once
// CColumnListCtrl: a report list whose columns and rows are made in one call each, with
// texts given directly or as string ids, and optional images in headers and rows.
// User-interface thread only.
#include "platform/ui/CListCtrl.h"

class CColumnListCtrl : public CListCtrl {
public:
    using CListCtrl::InsertColumn;
    // headerImage -1: no image. Answers the new index or -1.
    int InsertColumn(int column, const char* title, int width, int format, int headerImage);
    int InsertColumnRes(int column, UINT titleId, int width, int format, int headerImage);
    // Column 0 inserts a new row at row (never replaces one) with the text, the row datum
    // and the image (-1: none) and answers its index; other columns set that cell of an
    // existing row and answer success.
    int SetItemTextEx(int row, int column, const char* text, LPARAM param = 0, int image = -1);
    int SetItemTextRes(int row, int column, UINT textId, LPARAM param = 0, int image = -1);
    BOOL SetColumnText(int column, const char* text);
    BOOL SetItemImage(int row, int image);
};
