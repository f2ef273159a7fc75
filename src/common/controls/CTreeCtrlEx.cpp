#include "common/controls/CTreeCtrlEx.h"

HTREEITEM CTreeCtrlEx::InsertItemEx(HTREEITEM parent, HTREEITEM after, const char* text,
                                    DWORD_PTR data, int image, int selectedImage) {
    // Text and datum are always set; an image is set only when it is not -1.
    UINT mask = TVIF_TEXT | TVIF_PARAM;
    if (image != -1)
        mask |= TVIF_IMAGE;
    if (selectedImage != -1)
        mask |= TVIF_SELECTEDIMAGE;
    return InsertItem(mask, text, image, selectedImage, 0, 0, static_cast<LPARAM>(data), parent,
                      after);
}

HTREEITEM CTreeCtrlEx::InsertItemText(HTREEITEM parent, const char* text, DWORD_PTR data, int image,
                                      int selectedImage) {
    return InsertItemEx(parent, TVI_LAST, text, data, image, selectedImage);
}

void CTreeCtrlEx::WalkItems(HTREEITEM first, TreeWalkCallback callback, void* data) {
    // The next sibling is read after the callback runs, so a callback must not delete the item it
    // is given.
    for (HTREEITEM item = first; item; item = GetNextSiblingItem(item)) {
        // Recursion goes as deep as the tree, and every child is visited before its parent.
        if (HTREEITEM child = GetChildItem(item))
            WalkItems(child, callback, data);
        // With a null callback the walk still runs but does nothing.
        if (callback)
            callback(this, item, data);
    }
}

void CTreeCtrlEx::ExpandItemCallback(CTreeCtrlEx* tree, HTREEITEM item, void*) {
    tree->Expand(item, TVE_EXPAND);
}

void CTreeCtrlEx::CollapseItemCallback(CTreeCtrlEx* tree, HTREEITEM item, void*) {
    tree->Expand(item, TVE_COLLAPSE);
}
