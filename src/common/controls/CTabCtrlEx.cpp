/*
 * Sets a tab's text or image, or reads its datum, through a single item structure whose mask names
 * the one field involved.
 */
#include "common/controls/CTabCtrlEx.h"

BOOL CTabCtrlEx::SetItemText(int index, const char* text) {
    TCITEM item;
    item.mask = TCIF_TEXT;
    // A null text becomes an empty label.
    item.pszText = const_cast<char*>(text ? text : "");
    return SetItem(index, &item);
}

BOOL CTabCtrlEx::SetItemImage(int index, int image) {
    TCITEM item;
    item.mask = TCIF_IMAGE;
    item.iImage = image;
    return SetItem(index, &item);
}

LPARAM CTabCtrlEx::GetItemData(int index) const {
    TCITEM item;
    item.mask = TCIF_PARAM;
    // A tab whose stored datum is 0 reads the same as a missing tab.
    return GetItem(index, &item) ? item.lParam : 0;
}
