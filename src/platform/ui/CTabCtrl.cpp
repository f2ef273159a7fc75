/*
 * Puts a tab-control interface over a TabCtrlWidget. The widget holds each tab's text, and a
 * two-element data list holds its item datum and image index; SetItem and GetItem read or change
 * these fields one by one as the TCITEM mask selects. Inserting, removing and setting the
 * selection in code all run inside a QuietScope on the widget. Icons are worked out again through
 * RefreshIcon whenever a tab's image index or the image list changes. ClickTab selects a tab as
 * the user would and then sends NM_CLICK to the parent.
 */
#include "platform/ui/CTabCtrl.h"

#include <cstring>

#include "platform/ui/ControlFactory.h"
#include "platform/ui/TabCtrlWidget.h"
#include "platform/ui/UiText.h"

namespace {
TabCtrlWidget* Tabs(const CWnd* w) { return dynamic_cast<TabCtrlWidget*>(w->GetWidget()); }

// Each tab's data: { item datum, image index }.
QVariantList Data(const TabCtrlWidget* t, int index) {
    // Pads a short data list so d[0] and d[1] always exist: an empty list becomes {0, -1}, adding
    // the datum 0 first and then the image -1.
    QVariantList d = t->tabData(index).toList();
    while (d.size() < 2)
        d.push_back(d.isEmpty() ? QVariant::fromValue<qlonglong>(0) : QVariant(-1));
    return d;
}
} // namespace

BOOL CTabCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CreateControl(WndKind::TabCtrl, nullptr, style, rect, parent, id);
}

int CTabCtrl::InsertItem(int index, const TCITEM* item) {
    auto* t = Tabs(this);
    if (!t || !item || index < 0)
        return -1;
    // An index past the end appends: index 7 on 3 tabs inserts at 3, and the returned position is
    // the one actually used.
    index = std::min(index, t->count());
    QuietScope quiet(t);
    const int at = t->insertTab(index, (item->mask & TCIF_TEXT) ? ToQString(item->pszText) : QString());
    // Fields left out of the mask are stored as defaults: datum 0 and image -1.
    t->setTabData(at, QVariantList{QVariant::fromValue<qlonglong>((item->mask & TCIF_PARAM) ? item->lParam : 0),
                                   (item->mask & TCIF_IMAGE) ? item->iImage : -1});
    t->RefreshIcon(at);
    return at;
}

int CTabCtrl::InsertItem(int index, const char* text, int image) {
    return InsertItem(TCIF_TEXT | TCIF_IMAGE, index, text, image, 0);
}

int CTabCtrl::InsertItem(UINT mask, int index, const char* text, int image, LPARAM param) {
    TCITEM item;
    item.mask = mask;
    // A null text becomes an empty string.
    item.pszText = const_cast<char*>(text ? text : "");
    item.iImage = image;
    item.lParam = param;
    return InsertItem(index, &item);
}

BOOL CTabCtrl::SetItem(int index, const TCITEM* item) {
    auto* t = Tabs(this);
    if (!t || !item || index < 0 || index >= t->count())
        return FALSE;
    // Starts from the current data so that fields not in the mask keep their values.
    QVariantList d = Data(t, index);
    if (item->mask & TCIF_TEXT)
        t->setTabText(index, ToQString(item->pszText));
    if (item->mask & TCIF_PARAM)
        d[0] = QVariant::fromValue<qlonglong>(item->lParam);
    if (item->mask & TCIF_IMAGE)
        d[1] = item->iImage;
    t->setTabData(index, d);
    t->RefreshIcon(index);
    return TRUE;
}

BOOL CTabCtrl::GetItem(int index, TCITEM* item) const {
    auto* t = Tabs(this);
    if (!t || !item || index < 0 || index >= t->count())
        return FALSE;
    const QVariantList d = Data(t, index);
    if ((item->mask & TCIF_TEXT) && item->pszText && item->cchTextMax > 0) {
        const CString text = FromQString(t->tabText(index));
        // Copies at most cchTextMax - 1 characters and always ends the text: with cchTextMax 4,
        // "Files" becomes "Fil".
        std::strncpy(item->pszText, text.GetString(), static_cast<size_t>(item->cchTextMax - 1));
        item->pszText[item->cchTextMax - 1] = '\0';
    }
    if (item->mask & TCIF_PARAM)
        item->lParam = static_cast<LPARAM>(d[0].toLongLong());
    if (item->mask & TCIF_IMAGE)
        item->iImage = d[1].toInt();
    return TRUE;
}

BOOL CTabCtrl::DeleteItem(int index) {
    auto* t = Tabs(this);
    if (!t || index < 0 || index >= t->count())
        return FALSE;
    QuietScope quiet(t);
    t->removeTab(index);
    return TRUE;
}

BOOL CTabCtrl::DeleteAllItems() {
    auto* t = Tabs(this);
    if (!t)
        return FALSE;
    QuietScope quiet(t);
    // Removes the front tab until none are left.
    while (t->count() > 0)
        t->removeTab(0);
    return TRUE;
}

int CTabCtrl::GetItemCount() const {
    auto* t = Tabs(this);
    return t ? t->count() : 0;
}

int CTabCtrl::GetCurSel() const {
    auto* t = Tabs(this);
    return t ? t->currentIndex() : -1;
}

int CTabCtrl::SetCurSel(int index) {
    auto* t = Tabs(this);
    if (!t || index < 0 || index >= t->count())
        return -1;
    // Returns the previous selection; a bad index returns -1 and leaves the selection as it was.
    const int old = t->currentIndex();
    QuietScope quiet(t);
    t->setCurrentIndex(index);
    return old;
}

CImageList* CTabCtrl::SetImageList(CImageList* list) {
    auto* t = Tabs(this);
    if (!t)
        return nullptr;
    CImageList* old = t->images;
    t->images = list;
    // Every tab's icon is refreshed against the new list; the list that was replaced is returned.
    for (int i = 0; i < t->count(); ++i)
        t->RefreshIcon(i);
    return old;
}

CImageList* CTabCtrl::GetImageList() const {
    auto* t = Tabs(this);
    return t ? t->images : nullptr;
}

int CTabCtrl::SetMinTabWidth(int width) {
    auto* t = Tabs(this);
    if (!t)
        return 0;
    const int old = t->minTabWidth;
    t->minTabWidth = width;
    t->update();
    return old;
}

BOOL CTabCtrl::GetItemRect(int index, RECT* rect) const {
    auto* t = Tabs(this);
    if (!t || !rect || index < 0 || index >= t->count())
        return FALSE;
    const QRect r = t->tabRect(index);
    *rect = CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
    return TRUE;
}

int CTabCtrl::HitTest(TCHITTESTINFO* info) const {
    auto* t = Tabs(this);
    if (!t || !info)
        return -1;
    const int index = t->tabAt(QPoint(info->pt.x, info->pt.y));
    // Any hit counts as on the label; the icon and the edges are not told apart.
    info->flags = index < 0 ? TCHT_NOWHERE : TCHT_ONITEMLABEL;
    return index;
}

void CTabCtrl::AdjustRect(BOOL larger, RECT* rect) const {
    auto* t = Tabs(this);
    if (!t || !rect)
        return;
    const int tabs = t->TabRowHeight();
    CRect r(*rect);
    // The edge moved is the one where the tabs sit. Larger moves it out by the tab-row height and
    // otherwise moves it in: with tabs on top, a height of 20 and a top of 50, the new top is 70,
    // or 30 when larger.
    LONG& edge = t->AtBottom() ? r.bottom : r.top;
    const int sign = t->AtBottom() ? -1 : 1;
    edge += larger ? -sign * tabs : sign * tabs;
    *rect = r;
}

BOOL CTabCtrl::ClickTab(int index) {
    auto* t = Tabs(this);
    if (!t)
        return FALSE;
    // UserSelect's result tells whether the selection changed; the parent gets NM_CLICK either
    // way.
    const bool changed = t->UserSelect(index);
    NMHDR hdr;
    NotifyParent(&hdr, NM_CLICK);
    return changed;
}
