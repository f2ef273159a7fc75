#pragma once
// CDragTreeCtrl: a tree whose leaf items the user moves by dragging them onto another item:
// the item goes under the target's parent (or under a top-level target itself) in sorted
// order, and the parent window is told by WM_DRAGTREE_MOVED (posted, both parameters 0).
// Top-level items and items with children are not moved. User-interface thread only.
#include <memory>

#include "platform/gdi/CImageList.h"
#include "platform/ui/CTreeCtrl.h"

constexpr UINT WM_DRAGTREE_MOVED = 0x0475; // WM_USER + 117

class CDragTreeCtrl : public CTreeCtrl {
public:
    CDragTreeCtrl();
    ~CDragTreeCtrl() override;

    bool IsDragging() const { return m_dragging; }
    // Scrolls the view by one item.
    void ScrollOneItem(bool up);

    void OnMouseMove(UINT flags, CPoint pt) override;
    void OnLButtonUp(UINT flags, CPoint pt) override;

private:
    void BeginDrag(HTREEITEM item, CPoint pt);
    void EndDrag();

    bool m_dragging = false;
    std::unique_ptr<CImageList> m_dragImage;
    HTREEITEM m_dragItem = nullptr;
};
