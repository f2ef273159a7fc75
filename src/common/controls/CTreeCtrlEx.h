#pragma once
// CTreeCtrlEx: a tree control with one-call insertion and a walk over a subtree that visits
// every item after its children. User-interface thread only.
#include "platform/ui/CTreeCtrl.h"

class CTreeCtrlEx;
using TreeWalkCallback = void (*)(CTreeCtrlEx* tree, HTREEITEM item, void* data);

class CTreeCtrlEx : public CTreeCtrl {
public:
    // image and selectedImage -1: not set.
    HTREEITEM InsertItemEx(HTREEITEM parent, HTREEITEM after, const char* text, DWORD_PTR data,
                           int image = -1, int selectedImage = -1);
    HTREEITEM InsertItemText(HTREEITEM parent, const char* text, DWORD_PTR data, int image = -1,
                             int selectedImage = -1);
    // For first and each following sibling: its children first, then the callback.
    void WalkItems(HTREEITEM first, TreeWalkCallback callback, void* data);
    static void ExpandItemCallback(CTreeCtrlEx* tree, HTREEITEM item, void* data);
    static void CollapseItemCallback(CTreeCtrlEx* tree, HTREEITEM item, void* data);
};
