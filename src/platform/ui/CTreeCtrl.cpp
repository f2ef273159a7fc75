/*
 * Builds a tree control on TreeCtrlWidget, a QTreeWidget, by handing out each QTreeWidgetItem
 * pointer as an HTREEITEM. The datum, image, selected image and stored state bits live in user
 * roles of column 0. Methods that take a handle first pass it to Valid, so an unknown or sentinel
 * handle yields FALSE, 0 or nullptr instead of being dereferenced. Selection, expansion and drop
 * highlight are read live from the widget and its dropHighlight field. Insertion and clearing hold
 * the widget's quiet flag while Qt edits the tree.
 */
#include "platform/ui/CTreeCtrl.h"

#include <cstring>

#include <QPainter>

#include "platform/gdi/CImageList.h"
#include "platform/ui/ItemTextSearch.h"
#include "platform/ui/TreeCtrlWidget.h"
#include "platform/ui/UiText.h"

// Sentinels: addresses nothing else has.
namespace {
// Four distinct static addresses that no heap-allocated item can occupy, so the sentinels never
// equal a real handle.
char g_sentinels[4];
}
const HTREEITEM TVI_ROOT = reinterpret_cast<HTREEITEM>(&g_sentinels[0]);
const HTREEITEM TVI_FIRST = reinterpret_cast<HTREEITEM>(&g_sentinels[1]);
const HTREEITEM TVI_LAST = reinterpret_cast<HTREEITEM>(&g_sentinels[2]);
const HTREEITEM TVI_SORT = reinterpret_cast<HTREEITEM>(&g_sentinels[3]);

namespace {
// Roles in column 0 for the datum, the image index, the selected-image index and the stored state
// bits.
constexpr int kData = Qt::UserRole;
constexpr int kImage = Qt::UserRole + 1;
constexpr int kSelImage = Qt::UserRole + 2;
constexpr int kState = Qt::UserRole + 3;

TreeCtrlWidget* Tree(const CWnd* w) { return dynamic_cast<TreeCtrlWidget*>(w->GetWidget()); }
// A handle is the item pointer itself, cast in both directions; a null item maps to a null handle.
QTreeWidgetItem* Q(HTREEITEM h) { return reinterpret_cast<QTreeWidgetItem*>(h); }
HTREEITEM H(QTreeWidgetItem* item) { return reinterpret_cast<HTREEITEM>(item); }
bool IsSentinel(HTREEITEM h) { return h == TVI_ROOT || h == TVI_FIRST || h == TVI_LAST || h == TVI_SORT; }

// An item handle is trusted only when it belongs to this tree.
QTreeWidgetItem* Valid(const TreeCtrlWidget* t, HTREEITEM h) {
    if (!t || !h || IsSentinel(h))
        return nullptr;
    QTreeWidgetItem* item = Q(h);
    // The check is linear in the item count, because it compares the handle with every item at
    // every depth.
    for (QTreeWidgetItemIterator it(const_cast<TreeCtrlWidget*>(t)); *it; ++it)
        if (*it == item)
            return item;
    return nullptr;
}

QTreeWidgetItem* ParentOf(const TreeCtrlWidget* t, QTreeWidgetItem* item) {
    // Qt gives top-level items no parent, so the invisible root stands in for sibling index
    // arithmetic.
    return item->parent() ? item->parent() : t->invisibleRootItem();
}
} // namespace

BOOL CTreeCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CreateControl(WndKind::TreeCtrl, nullptr, style, rect, parent, id);
}

// A null parent or TVI_ROOT inserts at top level, and an unknown parent gives nullptr. Fields
// missing from mask are stored as empty text, datum 0 and image 0. The selected image falls back
// to the image when only TVIF_IMAGE is set. Only state bits inside stateMask are kept.
HTREEITEM CTreeCtrl::InsertItem(UINT mask, const char* text, int image, int selectedImage, UINT state,
                                UINT stateMask, LPARAM param, HTREEITEM parent, HTREEITEM after) {
    TreeCtrlWidget* t = Tree(this);
    if (!t)
        return nullptr;
    QTreeWidgetItem* p = parent == TVI_ROOT || !parent ? t->invisibleRootItem() : Valid(t, parent);
    if (!p)
        return nullptr;
    auto* item = new QTreeWidgetItem;
    item->setText(0, (mask & TVIF_TEXT) ? ToQString(text) : QString());
    item->setData(0, kData, QVariant::fromValue<qlonglong>((mask & TVIF_PARAM) ? param : 0));
    item->setData(0, kImage, (mask & TVIF_IMAGE) ? image : 0);
    item->setData(0, kSelImage, (mask & TVIF_SELECTEDIMAGE) ? selectedImage : ((mask & TVIF_IMAGE) ? image : 0));
    item->setData(0, kState, (mask & TVIF_STATE) ? (state & stateMask) : 0u);
    // The end is the default; it also covers TVI_LAST and an after item that is not a child of
    // this parent.
    int index = p->childCount();
    if (after == TVI_FIRST) {
        index = 0;
    } else if (after == TVI_SORT) {
        // SortedItemIndex picks the place from the siblings' texts.
        index = SortedItemIndex(p->childCount(), item->text(0), [p](int i) { return p->child(i)->text(0); });
    } else if (after != TVI_LAST && after) {
        QTreeWidgetItem* a = Valid(t, after);
        // Top-level items have a null parent, hence the comparison with nullptr at the root. With
        // children A, B, C and after set to B, index is 2, so the item lands between B and C.
        if (a && a->parent() == (p == t->invisibleRootItem() ? nullptr : p))
            index = p->indexOfChild(a) + 1;
    }
    {
        // The widget's quiet flag is held for insertChild alone.
        t->quiet = true;
        p->insertChild(index, item);
        t->quiet = false;
    }
    // The icon is refreshed after insertion, once the item belongs to the tree.
    t->RefreshIcon(item);
    return H(item);
}

HTREEITEM CTreeCtrl::InsertItem(const char* text, int image, int selectedImage, HTREEITEM parent,
                                HTREEITEM after) {
    return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, text, image, selectedImage, 0, 0, 0, parent, after);
}

HTREEITEM CTreeCtrl::InsertItem(const char* text, HTREEITEM parent, HTREEITEM after) {
    return InsertItem(TVIF_TEXT, text, 0, 0, 0, 0, 0, parent, after);
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM h) {
    TreeCtrlWidget* t = Tree(this);
    // TVI_ROOT deletes the whole tree.
    if (h == TVI_ROOT)
        return DeleteAllItems();
    QTreeWidgetItem* item = Valid(t, h);
    if (!item)
        return FALSE;
    // The drop highlight is cleared when it is this item, or when one exists and this item is
    // selected. The loop then clears it if it lies anywhere below the item, because deleting the
    // item also frees its children.
    if (t->dropHighlight == item || (t->dropHighlight && item->isSelected()))
        t->dropHighlight = nullptr;
    for (QTreeWidgetItem* p = t->dropHighlight; p; p = p->parent())
        if (p == item)
            t->dropHighlight = nullptr;
    delete item;
    return TRUE;
}

BOOL CTreeCtrl::DeleteAllItems() {
    TreeCtrlWidget* t = Tree(this);
    if (!t)
        return FALSE;
    t->dropHighlight = nullptr;
    t->quiet = true;
    t->clear();
    t->quiet = false;
    return TRUE;
}

UINT CTreeCtrl::GetCount() const {
    TreeCtrlWidget* t = Tree(this);
    UINT n = 0;
    // Counts items at every depth, not just the top level.
    if (t)
        for (QTreeWidgetItemIterator it(t); *it; ++it)
            ++n;
    return n;
}

CString CTreeCtrl::GetItemText(HTREEITEM h) const {
    QTreeWidgetItem* item = Valid(Tree(this), h);
    return item ? FromQString(item->text(0)) : CString();
}

BOOL CTreeCtrl::SetItemText(HTREEITEM h, const char* text) {
    QTreeWidgetItem* item = Valid(Tree(this), h);
    if (!item)
        return FALSE;
    item->setText(0, ToQString(text));
    return TRUE;
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM h) const {
    QTreeWidgetItem* item = Valid(Tree(this), h);
    // The datum is held as a qlonglong and cast back to DWORD_PTR.
    return item ? static_cast<DWORD_PTR>(item->data(0, kData).toLongLong()) : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM h, DWORD_PTR data) {
    QTreeWidgetItem* item = Valid(Tree(this), h);
    if (!item)
        return FALSE;
    item->setData(0, kData, QVariant::fromValue<qlonglong>(static_cast<qlonglong>(data)));
    return TRUE;
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM h, int& image, int& selectedImage) const {
    QTreeWidgetItem* item = Valid(Tree(this), h);
    if (!item)
        return FALSE;
    image = item->data(0, kImage).toInt();
    selectedImage = item->data(0, kSelImage).toInt();
    return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM h, int image, int selectedImage) {
    TreeCtrlWidget* t = Tree(this);
    QTreeWidgetItem* item = Valid(t, h);
    if (!item)
        return FALSE;
    item->setData(0, kImage, image);
    item->setData(0, kSelImage, selectedImage);
    t->RefreshIcon(item);
    return TRUE;
}

UINT CTreeCtrl::GetItemState(HTREEITEM h, UINT mask) const {
    TreeCtrlWidget* t = Tree(this);
    QTreeWidgetItem* item = Valid(t, h);
    if (!item)
        return 0;
    UINT s = item->data(0, kState).toUInt();
    // Selected, expanded and drop-highlight bits come live from the widget and replace the stored
    // ones. For example, stored 0x12 on an item that is no longer selected gives 0x10 before
    // masking.
    s &= ~(TVIS_SELECTED | TVIS_EXPANDED | TVIS_DROPHILITED);
    if (item->isSelected())
        s |= TVIS_SELECTED;
    if (item->isExpanded())
        s |= TVIS_EXPANDED;
    if (t->dropHighlight == item)
        s |= TVIS_DROPHILITED;
    return s & mask;
}

BOOL CTreeCtrl::SetItemState(HTREEITEM h, UINT state, UINT mask) {
    TreeCtrlWidget* t = Tree(this);
    QTreeWidgetItem* item = Valid(t, h);
    if (!item)
        return FALSE;
    const UINT old = item->data(0, kState).toUInt();
    // Every masked bit is stored, including the live ones, before the live bits are applied to the
    // widget.
    item->setData(0, kState, (old & ~mask) | (state & mask));
    if (mask & TVIS_SELECTED)
        item->setSelected(state & TVIS_SELECTED);
    if (mask & TVIS_EXPANDED)
        item->setExpanded(state & TVIS_EXPANDED);
    // Clearing TVIS_DROPHILITED on any item clears the tree's single drop highlight, whichever
    // item holds it.
    if (mask & TVIS_DROPHILITED)
        SelectDropTarget((state & TVIS_DROPHILITED) ? h : nullptr);
    if (mask & TVIS_BOLD) {
        QFont f = item->font(0);
        f.setBold(state & TVIS_BOLD);
        item->setFont(0, f);
    }
    return TRUE;
}

BOOL CTreeCtrl::GetItem(TVITEM* out) const {
    if (!out)
        return FALSE;
    QTreeWidgetItem* item = Valid(Tree(this), out->hItem);
    if (!item)
        return FALSE;
    // Text is copied only into a buffer of at least one byte. It is cut to cchTextMax - 1 bytes
    // and always terminated: cchTextMax 4 and text Hello give Hel.
    if ((out->mask & TVIF_TEXT) && out->pszText && out->cchTextMax > 0) {
        const CString text = FromQString(item->text(0));
        std::strncpy(out->pszText, text.GetString(), static_cast<size_t>(out->cchTextMax - 1));
        out->pszText[out->cchTextMax - 1] = '\0';
    }
    if (out->mask & TVIF_IMAGE)
        out->iImage = item->data(0, kImage).toInt();
    if (out->mask & TVIF_SELECTEDIMAGE)
        out->iSelectedImage = item->data(0, kSelImage).toInt();
    if (out->mask & TVIF_PARAM)
        out->lParam = static_cast<LPARAM>(item->data(0, kData).toLongLong());
    // A zero stateMask asks for every state bit.
    if (out->mask & TVIF_STATE)
        out->state = GetItemState(out->hItem, out->stateMask ? out->stateMask : 0xFFFFFFFFu);
    // cChildren is the actual number of direct children.
    if (out->mask & TVIF_CHILDREN)
        out->cChildren = item->childCount();
    return TRUE;
}

HTREEITEM CTreeCtrl::GetRootItem() const {
    TreeCtrlWidget* t = Tree(this);
    // Gives the first top-level item, or nullptr on an empty tree.
    return t && t->topLevelItemCount() ? H(t->topLevelItem(0)) : nullptr;
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM h) const {
    QTreeWidgetItem* item = Valid(Tree(this), h);
    // A top-level item gives nullptr, since Qt gives it no parent.
    return item ? H(item->parent()) : nullptr;
}

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM h) const {
    TreeCtrlWidget* t = Tree(this);
    // A null handle or TVI_ROOT asks for the first top-level item.
    QTreeWidgetItem* item = h == TVI_ROOT || !h ? (t ? t->invisibleRootItem() : nullptr) : Valid(t, h);
    return item && item->childCount() ? H(item->child(0)) : nullptr;
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM h) const {
    TreeCtrlWidget* t = Tree(this);
    QTreeWidgetItem* item = Valid(t, h);
    if (!item)
        return nullptr;
    QTreeWidgetItem* p = ParentOf(t, item);
    const int i = p->indexOfChild(item) + 1;
    return i < p->childCount() ? H(p->child(i)) : nullptr;
}

HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM h) const {
    TreeCtrlWidget* t = Tree(this);
    QTreeWidgetItem* item = Valid(t, h);
    if (!item)
        return nullptr;
    QTreeWidgetItem* p = ParentOf(t, item);
    const int i = p->indexOfChild(item) - 1;
    return i >= 0 ? H(p->child(i)) : nullptr;
}

HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM h, UINT code) const {
    // Unknown codes give nullptr. The codes that need no item, such as TVGN_ROOT and TVGN_CARET,
    // ignore h.
    switch (code) {
    case TVGN_ROOT: return GetRootItem();
    case TVGN_NEXT: return GetNextSiblingItem(h);
    case TVGN_PREVIOUS: return GetPrevSiblingItem(h);
    case TVGN_PARENT: return GetParentItem(h);
    case TVGN_CHILD: return GetChildItem(h);
    case TVGN_FIRSTVISIBLE: return GetFirstVisibleItem();
    case TVGN_NEXTVISIBLE: return GetNextVisibleItem(h);
    case TVGN_PREVIOUSVISIBLE: return GetPrevVisibleItem(h);
    case TVGN_DROPHILITE: return GetDropHilightItem();
    case TVGN_CARET: return GetSelectedItem();
    default: return nullptr;
    }
}

HTREEITEM CTreeCtrl::GetFirstVisibleItem() const {
    TreeCtrlWidget* t = Tree(this);
    // Gives the item under a point near the viewport's top-left corner, or nullptr when nothing is
    // there.
    return t ? H(t->itemAt(QPoint(2, 2))) : nullptr;
}

HTREEITEM CTreeCtrl::GetNextVisibleItem(HTREEITEM h) const {
    TreeCtrlWidget* t = Tree(this);
    QTreeWidgetItem* item = Valid(t, h);
    // itemBelow and itemAbove follow display order, so they skip the children of collapsed items.
    return item ? H(t->itemBelow(item)) : nullptr;
}

HTREEITEM CTreeCtrl::GetPrevVisibleItem(HTREEITEM h) const {
    TreeCtrlWidget* t = Tree(this);
    QTreeWidgetItem* item = Valid(t, h);
    return item ? H(t->itemAbove(item)) : nullptr;
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM h) const {
    QTreeWidgetItem* item = Valid(Tree(this), h);
    return item && item->childCount() > 0;
}

HTREEITEM CTreeCtrl::GetSelectedItem() const {
    TreeCtrlWidget* t = Tree(this);
    return t ? H(t->currentItem()) : nullptr;
}

BOOL CTreeCtrl::SelectItem(HTREEITEM h) {
    TreeCtrlWidget* t = Tree(this);
    if (!t)
        return FALSE;
    QTreeWidgetItem* item = Valid(t, h);
    // A null handle is accepted and clears the current item; any other unknown handle fails.
    if (h && !item)
        return FALSE;
    // A selection by code is reported too (action unknown).
    t->setCurrentItem(item);
    return TRUE;
}

HTREEITEM CTreeCtrl::GetDropHilightItem() const {
    TreeCtrlWidget* t = Tree(this);
    return t ? H(t->dropHighlight) : nullptr;
}

BOOL CTreeCtrl::SelectDropTarget(HTREEITEM h) {
    TreeCtrlWidget* t = Tree(this);
    if (!t)
        return FALSE;
    QTreeWidgetItem* item = Valid(t, h);
    // A null handle clears the highlight; the viewport update repaints so the change shows.
    if (h && !item)
        return FALSE;
    t->dropHighlight = item;
    t->viewport()->update();
    return TRUE;
}

BOOL CTreeCtrl::SelectSetFirstVisible(HTREEITEM h) {
    TreeCtrlWidget* t = Tree(this);
    QTreeWidgetItem* item = Valid(t, h);
    if (!item)
        return FALSE;
    t->scrollToItem(item, QAbstractItemView::PositionAtTop);
    return TRUE;
}

BOOL CTreeCtrl::Expand(HTREEITEM h, UINT code) {
    QTreeWidgetItem* item = Valid(Tree(this), h);
    if (!item)
        return FALSE;
    // TVE_TOGGLE flips the state and TVE_EXPAND expands; any other code, TVE_COLLAPSE or not,
    // collapses.
    const bool expand = code == TVE_TOGGLE ? !item->isExpanded() : code == TVE_EXPAND;
    item->setExpanded(expand);
    return TRUE;
}

BOOL CTreeCtrl::EnsureVisible(HTREEITEM h) {
    TreeCtrlWidget* t = Tree(this);
    QTreeWidgetItem* item = Valid(t, h);
    if (!item)
        return FALSE;
    t->scrollToItem(item);
    return TRUE;
}

BOOL CTreeCtrl::SortChildren(HTREEITEM h) {
    TreeCtrlWidget* t = Tree(this);
    // A null handle or TVI_ROOT sorts the top-level items, in ascending text order.
    QTreeWidgetItem* item = h == TVI_ROOT || !h ? (t ? t->invisibleRootItem() : nullptr) : Valid(t, h);
    if (!item)
        return FALSE;
    item->sortChildren(0, Qt::AscendingOrder);
    return TRUE;
}

// The kind is ignored, so TVSIL_STATE also replaces the normal list. The list is not owned, and
// the old one goes back to the caller. A null list keeps the icon size while every icon is
// refreshed.
CImageList* CTreeCtrl::SetImageList(CImageList* list, int) {
    TreeCtrlWidget* t = Tree(this);
    if (!t)
        return nullptr;
    CImageList* old = t->images;
    t->images = list;
    if (list)
        t->setIconSize(QSize(list->GetIconSize().cx, list->GetIconSize().cy));
    for (QTreeWidgetItemIterator it(t); *it; ++it)
        t->RefreshIcon(*it);
    return old;
}

CImageList* CTreeCtrl::GetImageList(int) const {
    TreeCtrlWidget* t = Tree(this);
    return t ? t->images : nullptr;
}

HTREEITEM CTreeCtrl::HitTest(CPoint pt, UINT* flags) const {
    TreeCtrlWidget* t = Tree(this);
    if (flags)
        *flags = TVHT_NOWHERE;
    if (!t)
        return nullptr;
    // pt is in control coordinates and is mapped into viewport coordinates before any test.
    const QPoint vp = t->viewport()->mapFrom(t, QPoint(pt.x, pt.y));
    if (vp.y() < 0) {
        if (flags)
            *flags = TVHT_ABOVE;
        return nullptr;
    }
    if (vp.y() >= t->viewport()->height()) {
        if (flags)
            *flags = TVHT_BELOW;
        return nullptr;
    }
    // A point inside the viewport but on no item leaves flags at TVHT_NOWHERE.
    QTreeWidgetItem* item = t->itemAt(vp);
    if (!item)
        return nullptr;
    // Zones run rightwards from the item rectangle: the indent, then icon width plus 4 when a list
    // is set, then text width plus 8. Take 16-pixel icons, left edge 20 and text 50 wide: x below
    // 20 is indent, 20 to 39 is icon, 40 to 97 is label, and 98 onwards is right.
    if (flags) {
        const QRect r = t->visualItemRect(item);
        const int icon = t->images ? t->iconSize().width() + 4 : 0;
        if (vp.x() < r.left())
            *flags = TVHT_ONITEMINDENT;
        else if (vp.x() < r.left() + icon)
            *flags = TVHT_ONITEMICON;
        else if (vp.x() < r.left() + icon + t->fontMetrics().horizontalAdvance(item->text(0)) + 8)
            *flags = TVHT_ONITEMLABEL;
        else
            *flags = TVHT_ONITEMRIGHT;
    }
    return H(item);
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM h, RECT* rect, BOOL textOnly) const {
    TreeCtrlWidget* t = Tree(this);
    QTreeWidgetItem* item = Valid(t, h);
    if (!item || !rect)
        return FALSE;
    QRect r = t->visualItemRect(item);
    // The text box starts past the icon and is text width plus 6 wide; otherwise the row spans the
    // whole viewport width.
    if (textOnly) {
        const int icon = t->images ? t->iconSize().width() + 4 : 0;
        r.setLeft(r.left() + icon);
        r.setWidth(t->fontMetrics().horizontalAdvance(item->text(0)) + 6);
    } else {
        r.setLeft(0);
        r.setRight(t->viewport()->width() - 1);
    }
    // The rectangle moves back into control coordinates, the inverse of HitTest's mapping, with
    // exclusive right and bottom.
    const QPoint off = t->viewport()->pos();
    *rect = CRect(r.left() + off.x(), r.top() + off.y(), r.left() + off.x() + r.width(), r.top() + off.y() + r.height());
    return TRUE;
}

CImageList* CTreeCtrl::CreateDragImage(HTREEITEM h) {
    TreeCtrlWidget* t = Tree(this);
    QTreeWidgetItem* item = Valid(t, h);
    if (!item)
        return nullptr;
    const QString text = item->text(0);
    // Width is the icon plus 2, then the text, then 4 more; height is the font height but at least
    // 16. The icon is centred vertically, with the text after it on a transparent background.
    const int icon = t->images ? t->iconSize().width() + 2 : 0;
    const QSize size(icon + t->fontMetrics().horizontalAdvance(text) + 4, std::max(t->fontMetrics().height(), 16));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setFont(t->font());
        if (t->images)
            if (const QImage* img = t->images->GetImage(item->data(0, kImage).toInt()))
                p.drawImage(0, (size.height() - img->height()) / 2, *img);
        p.setPen(t->palette().color(QPalette::Text));
        p.drawText(QRect(icon, 0, size.width() - icon, size.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    // The picture becomes the single image of a new list sized to it.
    auto* list = new CImageList;
    list->Create(size.width(), size.height(), 0, 1, 0);
    list->Add(image);
    return list;
}
