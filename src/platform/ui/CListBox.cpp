/*
 * Each list box item is a QListWidgetItem in the control's QListWidget: its text is the item text
 * and its Qt::UserRole data is the item's datum, and check list boxes add a user-checkable state
 * to the same items. Each method first looks up the widget. When there is no widget or the index
 * is out of range, it answers LB_ERR or does nothing. Sorted insertion and text searches go
 * through the shared item-text helpers, which read the texts through an index accessor over the
 * widget.
 */
#include "platform/ui/CListBox.h"

#include <QFontMetrics>
#include <QListWidget>
#include <QStyle>
#include <QScrollBar>

#include "platform/ui/ControlFactory.h"
#include "platform/ui/ItemTextSearch.h"
#include "platform/ui/UiText.h"

namespace {
// Null when the window has no widget or its widget is not a QListWidget; callers treat that as
// failure.
QListWidget* List(const CWnd* w) { return qobject_cast<QListWidget*>(w->GetWidget()); }

// True only for a present list and an index within 0..count-1.
bool Valid(const QListWidget* l, int i) { return l && i >= 0 && i < l->count(); }

bool Checkable(const CWnd* w) { return w->GetKind() == WndKind::CheckListBox; }

// New items start with datum 0 and, in a check list box, unchecked.
QListWidgetItem* MakeItem(const CWnd* w, const char* text) {
    auto* item = new QListWidgetItem(ToQString(text));
    item->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(0));
    if (Checkable(w)) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    return item;
}

ItemTextAt Texts(const QListWidget* l) {
    return [l](int i) { return l->item(i)->text(); };
}
} // namespace

BOOL CListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CreateControl(WndKind::ListBox, nullptr, style, rect, parent, id);
}

int CListBox::AddString(const char* text) {
    auto* l = List(this);
    if (!l)
        return LB_ERR;
    const QString q = ToQString(text);
    // With LBS_SORT the position comes from SortedItemIndex over the current texts; otherwise the
    // item goes at the end. Either way the return value is the index it was inserted at.
    const int index = (GetStyle() & LBS_SORT) ? SortedItemIndex(l->count(), q, Texts(l)) : l->count();
    QuietScope quiet(l);
    l->insertItem(index, MakeItem(this, text));
    return index;
}

int CListBox::InsertString(int index, const char* text) {
    auto* l = List(this);
    // An index equal to count appends and any index past count fails; a negative index also
    // appends (below).
    if (!l || index > l->count())
        return LB_ERR;
    if (index < 0)
        index = l->count();
    QuietScope quiet(l);
    l->insertItem(index, MakeItem(this, text));
    return index;
}

int CListBox::DeleteString(UINT index) {
    auto* l = List(this);
    if (!Valid(l, static_cast<int>(index)))
        return LB_ERR;
    QuietScope quiet(l);
    delete l->takeItem(static_cast<int>(index));
    // Answers the number of items left, not the removed index.
    return l->count();
}

void CListBox::ResetContent() {
    if (auto* l = List(this)) {
        QuietScope quiet(l);
        l->clear();
    }
}

int CListBox::GetCount() const {
    auto* l = List(this);
    return l ? l->count() : LB_ERR;
}

int CListBox::GetCurSel() const {
    auto* l = List(this);
    if (!l)
        return LB_ERR;
    // A single-selection list answers its selected item, which may differ from the current row;
    // other selection modes answer the current row.
    if (l->selectionMode() == QAbstractItemView::SingleSelection) {
        const auto sel = l->selectedItems();
        return sel.isEmpty() ? LB_ERR : l->row(sel.first());
    }
    return l->currentRow() >= 0 ? l->currentRow() : LB_ERR;
}

int CListBox::SetCurSel(int index) {
    auto* l = List(this);
    if (!l)
        return LB_ERR;
    QuietScope quiet(l);
    if (!Valid(l, index)) {
        l->clearSelection();
        l->setCurrentRow(-1);
        // Index -1 clears the selection and reports 0; any other out-of-range index also clears it
        // but reports LB_ERR.
        return index == -1 ? 0 : LB_ERR;
    }
    l->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    return index;
}

int CListBox::GetSel(int index) const {
    auto* l = List(this);
    return Valid(l, index) ? (l->item(index)->isSelected() ? 1 : 0) : LB_ERR;
}

int CListBox::SetSel(int index, BOOL select) {
    auto* l = List(this);
    // Only multiple-selection lists take this; a single-selection list gets LB_ERR.
    if (!l || l->selectionMode() == QAbstractItemView::SingleSelection)
        return LB_ERR;
    QuietScope quiet(l);
    if (index == -1) {
        for (int i = 0; i < l->count(); ++i)
            l->item(i)->setSelected(select != 0);
        return 0;
    }
    if (!Valid(l, index))
        return LB_ERR;
    l->item(index)->setSelected(select != 0);
    return 0;
}

int CListBox::GetSelCount() const {
    auto* l = List(this);
    return l ? static_cast<int>(l->selectedItems().size()) : LB_ERR;
}

int CListBox::GetSelItems(int max, int* items) const {
    auto* l = List(this);
    if (!l || !items)
        return LB_ERR;
    int n = 0;
    // Collects the selected indices in ascending order and stops after max of them; a max of 0 or
    // less yields 0.
    for (int i = 0; i < l->count() && n < max; ++i)
        if (l->item(i)->isSelected())
            items[n++] = i;
    return n;
}

int CListBox::GetText(int index, CString& text) const {
    auto* l = List(this);
    if (!Valid(l, index)) {
        text.Empty();
        return LB_ERR;
    }
    text = FromQString(l->item(index)->text());
    return text.GetLength();
}

CString CListBox::GetText(int index) const {
    CString t;
    GetText(index, t);
    return t;
}

// The length of the converted CString, or LB_ERR for a bad index.
int CListBox::GetTextLen(int index) const {
    CString t;
    return GetText(index, t);
}

int CListBox::SetItemData(int index, DWORD_PTR data) {
    auto* l = List(this);
    if (!Valid(l, index))
        return LB_ERR;
    l->item(index)->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(data));
    return 0;
}

DWORD_PTR CListBox::GetItemData(int index) const {
    auto* l = List(this);
    // A bad index answers LB_ERR converted to DWORD_PTR, that is, all bits set.
    if (!Valid(l, index))
        return static_cast<DWORD_PTR>(LB_ERR);
    return static_cast<DWORD_PTR>(l->item(index)->data(Qt::UserRole).toULongLong());
}

int CListBox::FindString(int start, const char* text) const {
    auto* l = List(this);
    // Searches with exact set to false; FindStringExact below differs only in passing true.
    return l ? FindItemText(l->count(), start, ToQString(text), false, Texts(l)) : LB_ERR;
}

int CListBox::FindStringExact(int start, const char* text) const {
    auto* l = List(this);
    return l ? FindItemText(l->count(), start, ToQString(text), true, Texts(l)) : LB_ERR;
}

int CListBox::SelectString(int start, const char* text) {
    // Selects the found item only on success and answers the found index or LB_ERR.
    const int i = FindString(start, text);
    if (i != LB_ERR)
        SetCurSel(i);
    return i;
}

int CListBox::GetTopIndex() const {
    auto* l = List(this);
    if (!l || l->count() == 0)
        return 0;
    // The row under widget point (2,2) is taken as the top visible row; when there is none there,
    // it answers 0.
    QListWidgetItem* top = l->itemAt(2, 2);
    return top ? l->row(top) : 0;
}

int CListBox::SetTopIndex(int index) {
    auto* l = List(this);
    if (!Valid(l, index))
        return LB_ERR;
    l->scrollToItem(l->item(index), QAbstractItemView::PositionAtTop);
    return 0;
}

void CListBox::SetColumnWidth(int cx) {
    auto* l = List(this);
    if (!l || cx <= 0)
        return;
    // The row height is the larger of the font height and the check indicator height, each plus 4,
    // so plain and check items both fit the grid cell: a 15-pixel font and a 13-pixel indicator
    // give 19.
    const int rowH = std::max(QFontMetrics(l->font()).height() + 4, l->style()->pixelMetric(QStyle::PM_IndicatorHeight) + 4);
    l->setGridSize(QSize(cx, rowH));
}

int CListBox::GetCaretIndex() const {
    auto* l = List(this);
    return l ? l->currentRow() : LB_ERR;
}

int CListBox::SetCaretIndex(int index, BOOL scroll) {
    auto* l = List(this);
    if (!Valid(l, index))
        return LB_ERR;
    QuietScope quiet(l);
    // Moves the current row without touching the selection.
    l->setCurrentRow(index, QItemSelectionModel::NoUpdate);
    if (scroll)
        l->scrollToItem(l->item(index));
    return 0;
}

BOOL CCheckListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CreateControl(WndKind::CheckListBox, nullptr, style, rect, parent, id);
}

void CCheckListBox::SetCheck(int index, int check) {
    auto* l = List(this);
    if (!Valid(l, index))
        return;
    QuietScope quiet(l);
    // 2 means partially checked, any other nonzero value means checked, and 0 means unchecked; for
    // example SetCheck(i, 5) checks the item and GetCheck then answers 1.
    l->item(index)->setCheckState(check == 2 ? Qt::PartiallyChecked : check ? Qt::Checked : Qt::Unchecked);
}

int CCheckListBox::GetCheck(int index) const {
    auto* l = List(this);
    // A bad index reads as unchecked (0), not LB_ERR.
    if (!Valid(l, index))
        return 0;
    const Qt::CheckState s = l->item(index)->checkState();
    return s == Qt::Checked ? 1 : s == Qt::PartiallyChecked ? 2 : 0;
}

void CCheckListBox::Enable(int index, BOOL enabled) {
    auto* l = List(this);
    if (!Valid(l, index))
        return;
    QListWidgetItem* item = l->item(index);
    // Sets or clears only Qt::ItemIsEnabled and leaves the checkable flag in place.
    item->setFlags(enabled ? item->flags() | Qt::ItemIsEnabled : item->flags() & ~Qt::ItemIsEnabled);
}

BOOL CCheckListBox::IsEnabled(int index) const {
    auto* l = List(this);
    return Valid(l, index) && (l->item(index)->flags() & Qt::ItemIsEnabled);
}
