/*
 * Carries the CComboBox list calls over to the QComboBox behind the window, answering CB_ERR when
 * there is no combo box or an index is out of range. Each item keeps its datum as a qulonglong in
 * the item's data, starting at 0. Changes made from code run inside a QuietScope on the combo box.
 */
#include "platform/ui/CComboBox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

#include "platform/ui/ControlFactory.h"
#include "platform/ui/ItemTextSearch.h"
#include "platform/ui/UiText.h"

namespace {
QComboBox* Combo(const CWnd* w) { return qobject_cast<QComboBox*>(w->GetWidget()); }

ItemTextAt Texts(const QComboBox* c) {
    return [c](int i) { return c->itemText(i); };
}
} // namespace

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CreateControl(WndKind::ComboBox, nullptr, style, rect, parent, id);
}

int CComboBox::AddString(const char* text) {
    auto* c = Combo(this);
    if (!c)
        return CB_ERR;
    const QString q = ToQString(text);
    // With CBS_SORT, the text goes where the shared sorted search places it among the present
    // items. Otherwise it is appended.
    const int index = (GetStyle() & CBS_SORT) ? SortedItemIndex(c->count(), q, Texts(c)) : c->count();
    QuietScope quiet(c);
    c->insertItem(index, q, QVariant::fromValue<qulonglong>(0));
    return index;
}

int CComboBox::InsertString(int index, const char* text) {
    auto* c = Combo(this);
    // An index past the end is refused, while any negative index appends.
    if (!c || index > c->count())
        return CB_ERR;
    if (index < 0)
        index = c->count();
    QuietScope quiet(c);
    c->insertItem(index, ToQString(text), QVariant::fromValue<qulonglong>(0));
    return index;
}

int CComboBox::DeleteString(UINT index) {
    auto* c = Combo(this);
    if (!c || static_cast<int>(index) >= c->count())
        return CB_ERR;
    QuietScope quiet(c);
    c->removeItem(static_cast<int>(index));
    // Answers the number of items left, not the index that was removed.
    return c->count();
}

void CComboBox::ResetContent() {
    if (auto* c = Combo(this)) {
        QuietScope quiet(c);
        c->clear();
        // An editable box also loses the text in its edit field.
        if (c->isEditable())
            c->setEditText(QString());
    }
}

int CComboBox::GetCount() const {
    auto* c = Combo(this);
    return c ? c->count() : CB_ERR;
}

int CComboBox::GetCurSel() const {
    auto* c = Combo(this);
    return c && c->currentIndex() >= 0 ? c->currentIndex() : CB_ERR;
}

int CComboBox::SetCurSel(int index) {
    auto* c = Combo(this);
    if (!c)
        return CB_ERR;
    QuietScope quiet(c);
    // An index out of range clears the selection and still answers CB_ERR.
    if (index < 0 || index >= c->count()) {
        c->setCurrentIndex(-1);
        return CB_ERR;
    }
    c->setCurrentIndex(index);
    return index;
}

int CComboBox::GetLBText(int index, CString& text) const {
    auto* c = Combo(this);
    if (!c || index < 0 || index >= c->count()) {
        text.Empty();
        return CB_ERR;
    }
    text = FromQString(c->itemText(index));
    // Answers the text's length. On failure the text is left empty and CB_ERR is returned.
    return text.GetLength();
}

CString CComboBox::GetLBText(int index) const {
    CString t;
    GetLBText(index, t);
    return t;
}

int CComboBox::GetLBTextLen(int index) const {
    CString t;
    // Copies the whole text only to learn its length.
    return GetLBText(index, t);
}

int CComboBox::SetItemData(int index, DWORD_PTR data) {
    auto* c = Combo(this);
    if (!c || index < 0 || index >= c->count())
        return CB_ERR;
    c->setItemData(index, QVariant::fromValue<qulonglong>(data));
    return 0;
}

DWORD_PTR CComboBox::GetItemData(int index) const {
    auto* c = Combo(this);
    if (!c || index < 0 || index >= c->count())
        return static_cast<DWORD_PTR>(CB_ERR);
    return static_cast<DWORD_PTR>(c->itemData(index).toULongLong());
}

int CComboBox::FindString(int start, const char* text) const {
    auto* c = Combo(this);
    return c ? FindItemText(c->count(), start, ToQString(text), false, Texts(c)) : CB_ERR;
}

int CComboBox::FindStringExact(int start, const char* text) const {
    auto* c = Combo(this);
    return c ? FindItemText(c->count(), start, ToQString(text), true, Texts(c)) : CB_ERR;
}

int CComboBox::SelectString(int start, const char* text) {
    // Selects the first item whose text begins with text, using the prefix search. Nothing changes
    // when no item matches.
    const int i = FindString(start, text);
    if (i != CB_ERR)
        SetCurSel(i);
    return i;
}

BOOL CComboBox::LimitText(int max) {
    auto* c = Combo(this);
    if (!c || !c->lineEdit())
        return FALSE;
    // A limit of zero or less stands for 32767 characters.
    c->lineEdit()->setMaxLength(max <= 0 ? 32767 : max);
    return TRUE;
}

BOOL CComboBox::GetDroppedState() const {
    auto* c = Combo(this);
    // The box counts as dropped while its list view is visible.
    return c && c->view() && c->view()->isVisible();
}

void CComboBox::ShowDropDown(BOOL show) {
    if (auto* c = Combo(this)) {
        if (show)
            c->showPopup();
        else
            c->hidePopup();
    }
}
