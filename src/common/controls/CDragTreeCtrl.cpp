/*
 * Moves a leaf item by dragging. A reflected TVN_BEGINDRAG captures the mouse for any
 * non-top-level item. Mouse moves mark the item under the pointer as drop target and scroll when
 * the pointer leaves the top or bottom. Button release ends the drag and, if allowed, moves a copy
 * under the target's parent and notifies the parent window.
 */
#include "common/controls/CDragTreeCtrl.h"

CDragTreeCtrl::CDragTreeCtrl() {
    MapReflectNotify(TVN_BEGINDRAG, [this](NMHDR* hdr, LRESULT* result) {
        const auto* nm = reinterpret_cast<const NMTREEVIEW*>(hdr);
        BeginDrag(nm->itemNew.hItem, nm->ptDrag);
        *result = 0;
        // Answering true with result 0 marks the notification handled.
        return true;
    });
}

CDragTreeCtrl::~CDragTreeCtrl() = default;

void CDragTreeCtrl::BeginDrag(HTREEITEM item, CPoint) {
    if (!item || !GetParentItem(item))
        return; // top-level items stay where they are
    m_dragging = true;
    m_dragItem = item;
    m_dragImage.reset(CreateDragImage(item));
    SetCapture();
}

void CDragTreeCtrl::ScrollOneItem(bool up) {
    HTREEITEM first = GetFirstVisibleItem();
    if (!first)
        return;
    HTREEITEM next = up ? GetPrevVisibleItem(first) : GetNextVisibleItem(first);
    if (next)
        SelectSetFirstVisible(next);
}

void CDragTreeCtrl::OnMouseMove(UINT flags, CPoint pt) {
    if (m_dragging) {
        UINT hit = 0;
        HTREEITEM target = HitTest(pt, &hit);
        // Only hits on an item's icon, label or state icon change the target; elsewhere the
        // previous target stays.
        if (target && (hit & (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON)))
            SelectDropTarget(target);
        CRect client;
        GetClientRect(&client);
        // Under capture the pointer may be outside the client area; each such move scrolls one
        // item.
        if (pt.y < client.top)
            ScrollOneItem(true);
        else if (pt.y >= client.bottom)
            ScrollOneItem(false);
    }
    CTreeCtrl::OnMouseMove(flags, pt);
}

void CDragTreeCtrl::EndDrag() {
    m_dragging = false;
    m_dragImage.reset();
    SelectDropTarget(nullptr);
    ReleaseCapture();
}

void CDragTreeCtrl::OnLButtonUp(UINT flags, CPoint pt) {
    if (!m_dragging) {
        CTreeCtrl::OnLButtonUp(flags, pt);
        return;
    }
    // The drop target is read before EndDrag clears it.
    HTREEITEM drop = GetDropHilightItem();
    HTREEITEM dragged = m_dragItem;
    EndDrag();
    m_dragItem = nullptr;
    // Refused drops leave the tree unchanged and go to the base handler.
    if (!drop || drop == dragged || ItemHasChildren(dragged)) {
        CTreeCtrl::OnLButtonUp(flags, pt);
        return;
    }
    // The copy carries the whole label, however long.
    TVITEM item;
    item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE | TVIF_PARAM;
    item.hItem = dragged;
    // Every state bit is copied, except that the copy drops its selection and drop highlight.
    item.stateMask = 0xFFFFFFFF;
    GetItem(&item);
    const CString text = GetItemText(dragged);
    // A child target gives its parent; a top-level target takes the item itself.
    HTREEITEM parent = GetParentItem(drop) ? GetParentItem(drop) : drop;
    HTREEITEM copy = InsertItem(
        TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE | TVIF_PARAM, text, item.iImage,
        item.iSelectedImage, item.state & ~UINT(TVIS_SELECTED | TVIS_DROPHILITED),
        ~UINT(TVIS_SELECTED | TVIS_DROPHILITED), item.lParam, parent, TVI_SORT);
    if (copy) {
        // The original is deleted only once the copy exists.
        DeleteItem(dragged);
        SelectItem(copy);
        if (CWnd* owner = GetParent())
            owner->PostMessage(WM_DRAGTREE_MOVED, 0, 0);
    }
    CTreeCtrl::OnLButtonUp(flags, pt);
}
