/*
 * Implements the list control over a ListCtrlWidget and its ListCtrlModel. The model keeps the
 * columns and either its own rows (texts and images per column, a param, an indent, a state) or,
 * in owner-data mode, only a virtual count with virtualStates for the row states. Methods edit the
 * model, often inside Model()->Reset or through RowChanged, then call SyncViewFromStates or
 * UpdateWindow so the widget's selection and scrolling follow the model. Column widths live in the
 * header sections. The parent gets LVN_DELETEITEM and LVN_DELETEALLITEMS before rows are removed.
 */
#include "platform/ui/CListCtrl.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>

#include "platform/gdi/SysColor.h"
#include "platform/ui/ListCtrlWidget.h"
#include "platform/ui/UiText.h"

namespace {
// Colour fields holding this value are unset, and the getters then answer the system colour.
constexpr COLORREF kNone = 0xFFFFFFFF;
// Null when the window has no widget or a widget of another kind; each method checks for it.
ListCtrlWidget* View(const CWnd* w) { return dynamic_cast<ListCtrlWidget*>(w->GetWidget()); }

// Copies at most length-1 bytes and always terminates, so "Hello" into a 4-byte buffer gives
// "Hel". A null buffer or a length of 0 or less copies nothing.
void CopyOut(const QString& text, char* buffer, int length) {
    if (!buffer || length <= 0)
        return;
    const CString bytes = FromQString(text);
    std::strncpy(buffer, bytes.GetString(), static_cast<size_t>(length - 1));
    buffer[length - 1] = '\0';
}
} // namespace

BOOL CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CreateControl(WndKind::ListCtrl, nullptr, style, rect, parent, id);
}

// ---- columns --------------------------------------------------------------------------------

int CListCtrl::InsertColumn(int col, const LVCOLUMN* column) {
    auto* v = View(this);
    if (!v || !column || col < 0)
        return -1;
    const ListCtrlWidget::ProgramWidths program(v);
    ListCtrlModel* m = v->Model();
    // Positions past the end append: col 9 with 3 columns inserts at 3, and that index is
    // returned.
    col = std::min<int>(col, static_cast<int>(m->columns.size()));
    ListCtrlModel::Column c;
    if (column->mask & LVCF_TEXT)
        c.title = ToQString(column->pszText);
    if (column->mask & LVCF_FMT)
        c.fmt = column->fmt;
    if (column->mask & LVCF_WIDTH)
        c.width = column->cx;
    if (column->mask & LVCF_IMAGE)
        c.image = column->iImage;
    m->InsertColumn(col, c);
    // Without LVCF_WIDTH the section gets the Column's default width.
    v->SetSectionWidth(col, c.width);
    v->SyncViewFromStates();
    return col;
}

int CListCtrl::InsertColumn(int col, const char* heading, int format, int width, int) {
    LVCOLUMN c;
    c.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH;
    c.pszText = const_cast<char*>(heading ? heading : "");
    c.fmt = format;
    if (width < 0) {
        auto* v = View(this);
        // Width -1 sizes the column to its heading in the header font plus 16 pixels, or to 60
        // pixels when there is no widget.
        width = v ? TextPixelWidth(v->header()->font(), ToQString(heading)) + 16 : 60;
    }
    c.cx = width;
    return InsertColumn(col, &c);
}

BOOL CListCtrl::DeleteColumn(int col) {
    auto* v = View(this);
    if (!v || col < 0 || col >= static_cast<int>(v->Model()->columns.size()))
        return FALSE;
    const ListCtrlWidget::ProgramWidths program(v);
    ListCtrlModel* m = v->Model();
    // Removes the column, and the matching text of each row long enough to have one, inside a
    // single model reset.
    m->Reset([&] {
        m->columns.erase(m->columns.begin() + col);
        for (auto& row : m->rows)
            if (static_cast<int>(row.texts.size()) > col)
                row.texts.erase(row.texts.begin() + col);
    });
    v->SyncViewFromStates();
    return TRUE;
}

BOOL CListCtrl::GetColumn(int col, LVCOLUMN* column) const {
    auto* v = View(this);
    if (!v || !column || col < 0 || col >= static_cast<int>(v->Model()->columns.size()))
        return FALSE;
    const ListCtrlModel::Column& c = v->Model()->columns[static_cast<size_t>(col)];
    if (column->mask & LVCF_FMT)
        column->fmt = c.fmt;
    // The width is read back from the header section, so a width the user dragged shows here; the
    // order comes from the section's visual index.
    if (column->mask & LVCF_WIDTH)
        column->cx = v->header()->sectionSize(col);
    if (column->mask & LVCF_TEXT)
        CopyOut(c.title, column->pszText, column->cchTextMax);
    if (column->mask & LVCF_IMAGE)
        column->iImage = c.image;
    if (column->mask & LVCF_SUBITEM)
        column->iSubItem = col;
    if (column->mask & LVCF_ORDER)
        column->iOrder = v->header()->visualIndex(col);
    return TRUE;
}

BOOL CListCtrl::SetColumn(int col, const LVCOLUMN* column) {
    auto* v = View(this);
    if (!v || !column || col < 0 || col >= static_cast<int>(v->Model()->columns.size()))
        return FALSE;
    ListCtrlModel::Column& c = v->Model()->columns[static_cast<size_t>(col)];
    if (column->mask & LVCF_TEXT)
        c.title = ToQString(column->pszText);
    if (column->mask & LVCF_FMT)
        c.fmt = column->fmt;
    if (column->mask & LVCF_IMAGE)
        c.image = column->iImage;
    if (column->mask & LVCF_WIDTH)
        v->SetSectionWidth(col, column->cx);
    // Tells the header that this column's title, format or image changed, then repaints the rows.
    Q_EMIT v->Model()->headerDataChanged(Qt::Horizontal, col, col);
    v->viewport()->update();
    return TRUE;
}

int CListCtrl::GetColumnWidth(int col) const {
    auto* v = View(this);
    return v && col >= 0 && col < static_cast<int>(v->Model()->columns.size()) ? v->header()->sectionSize(col) : 0;
}

BOOL CListCtrl::SetColumnWidth(int col, int width) {
    auto* v = View(this);
    if (!v || col < 0 || col >= static_cast<int>(v->Model()->columns.size()))
        return FALSE;
    v->SetSectionWidth(col, width);
    return TRUE;
}

BOOL CListCtrl::IsColumnSizedByUser(int col) const {
    auto* v = View(this);
    return v && col >= 0 && col < static_cast<int>(v->Model()->columns.size()) &&
           v->Model()->columns[static_cast<size_t>(col)].sizedByUser;
}

void CListCtrl::SetColumnSizedByUser(int col, BOOL byUser) {
    auto* v = View(this);
    // Only records the flag; the width stays as it is.
    if (v && col >= 0 && col < static_cast<int>(v->Model()->columns.size()))
        v->Model()->columns[static_cast<size_t>(col)].sizedByUser = byUser != FALSE;
}

int CListCtrl::GetColumnCount() const {
    auto* v = View(this);
    return v ? static_cast<int>(v->Model()->columns.size()) : 0;
}

BOOL CListCtrl::SetColumnImage(int col, int image) {
    LVCOLUMN c;
    c.mask = LVCF_IMAGE;
    c.iImage = image;
    return SetColumn(col, &c);
}

// ---- items ----------------------------------------------------------------------------------

int CListCtrl::GetItemCount() const {
    auto* v = View(this);
    return v ? v->Model()->Count() : 0;
}

int CListCtrl::InsertItem(const LVITEM* item) {
    auto* v = View(this);
    // Fails for sub-items and for owner-data lists, whose rows are not stored.
    if (!v || !item || item->iSubItem != 0 || v->Model()->ownerData)
        return -1;
    ListCtrlModel* m = v->Model();
    // Out-of-range rows are clamped: a negative row inserts at 0 and one past the end appends, and
    // the clamped row is returned.
    const int row = std::clamp(item->iItem, 0, static_cast<int>(m->rows.size()));
    ListCtrlModel::Row r;
    // Each row has at least one text and one image slot per text, where -1 means no image.
    r.texts.resize(std::max<size_t>(1, m->columns.size()));
    r.images.assign(r.texts.size(), -1);
    if (item->mask & LVIF_TEXT)
        r.texts[0] = ToQString(item->pszText);
    if (item->mask & LVIF_IMAGE)
        r.images[0] = item->iImage;
    if (item->mask & LVIF_PARAM)
        r.param = item->lParam;
    if (item->mask & LVIF_INDENT)
        r.indent = item->iIndent;
    // With check boxes a new row starts with state image 1 (unchecked). LVIF_STATE then replaces
    // only the bits in stateMask, so state LVIS_SELECTED with stateMask LVIS_SELECTED keeps the
    // check image.
    if (v->ExStyle() & LVS_EX_CHECKBOXES)
        r.state = INDEXTOSTATEIMAGEMASK(1);
    if (item->mask & LVIF_STATE)
        r.state = (r.state & ~item->stateMask) | (item->state & item->stateMask);
    m->InsertRow(row, std::move(r));
    // The view's selection is resynced only when the new row starts selected or focused.
    if (m->rows[static_cast<size_t>(row)].state & (LVIS_SELECTED | LVIS_FOCUSED))
        v->SyncViewFromStates();
    return row;
}

int CListCtrl::InsertItem(int row, const char* text) {
    return InsertItem(LVIF_TEXT, row, text, 0, 0, 0, 0);
}

int CListCtrl::InsertItem(int row, const char* text, int image) {
    return InsertItem(LVIF_TEXT | LVIF_IMAGE, row, text, 0, 0, image, 0);
}

int CListCtrl::InsertItem(UINT mask, int row, const char* text, UINT state, UINT stateMask,
                          int image, LPARAM param) {
    LVITEM item;
    item.mask = mask;
    item.iItem = row;
    item.pszText = const_cast<char*>(text ? text : "");
    item.state = state;
    item.stateMask = stateMask;
    item.iImage = image;
    item.lParam = param;
    return InsertItem(&item);
}

BOOL CListCtrl::SetItem(const LVITEM* item) {
    auto* v = View(this);
    if (!v || !item)
        return FALSE;
    ListCtrlModel* m = v->Model();
    const int row = item->iItem;
    const int col = item->iSubItem;
    // Sub-item 0 is accepted even when there are no columns.
    if (row < 0 || row >= m->Count() || col < 0 || col >= std::max<int>(1, static_cast<int>(m->columns.size())))
        return FALSE;
    // Owner-data rows keep no text, image, param or indent here; only a state change goes through
    // for them.
    if (!m->ownerData) {
        ListCtrlModel::Row& r = m->rows[static_cast<size_t>(row)];
        // Rows with too few texts are grown, and the new image slots are set to -1.
        if (static_cast<int>(r.texts.size()) <= col) {
            r.texts.resize(static_cast<size_t>(col) + 1);
            r.images.resize(static_cast<size_t>(col) + 1, -1);
        }
        if (item->mask & LVIF_TEXT)
            r.texts[static_cast<size_t>(col)] = ToQString(item->pszText);
        if (item->mask & LVIF_IMAGE)
            r.images[static_cast<size_t>(col)] = item->iImage;
        // Param and indent belong to the item, so only sub-item 0 sets them.
        if ((item->mask & LVIF_PARAM) && col == 0)
            r.param = item->lParam;
        if ((item->mask & LVIF_INDENT) && col == 0)
            r.indent = item->iIndent;
        m->RowChanged(row);
    }
    // A state change decides the result through ChangeState alone.
    if ((item->mask & LVIF_STATE) && col == 0)
        return v->ChangeState(row, item->state, item->stateMask) ? TRUE : FALSE;
    return TRUE;
}

BOOL CListCtrl::SetItem(int row, int subItem, UINT mask, const char* text, int image, UINT state,
                        UINT stateMask, LPARAM param) {
    LVITEM item;
    item.mask = mask;
    item.iItem = row;
    item.iSubItem = subItem;
    item.pszText = const_cast<char*>(text ? text : "");
    item.iImage = image;
    item.state = state;
    item.stateMask = stateMask;
    item.lParam = param;
    return SetItem(&item);
}

BOOL CListCtrl::GetItem(LVITEM* item) const {
    auto* v = View(this);
    if (!v || !item || item->iItem < 0 || item->iItem >= v->Model()->Count())
        return FALSE;
    ListCtrlModel* m = v->Model();
    if (item->mask & LVIF_TEXT)
        CopyOut(m->Text(item->iItem, item->iSubItem), item->pszText, item->cchTextMax);
    if (item->mask & LVIF_IMAGE)
        item->iImage = m->Image(item->iItem, item->iSubItem);
    // Only the state bits requested in stateMask are returned.
    if (item->mask & LVIF_STATE)
        item->state = m->State(item->iItem) & item->stateMask;
    if ((item->mask & LVIF_PARAM) && !m->ownerData)
        item->lParam = m->rows[static_cast<size_t>(item->iItem)].param;
    if ((item->mask & LVIF_INDENT) && !m->ownerData)
        item->iIndent = m->rows[static_cast<size_t>(item->iItem)].indent;
    return TRUE;
}

BOOL CListCtrl::SetItemText(int row, int subItem, const char* text) {
    return SetItem(row, subItem, LVIF_TEXT, text, 0, 0, 0, 0);
}

CString CListCtrl::GetItemText(int row, int subItem) const {
    auto* v = View(this);
    return v ? FromQString(v->Model()->Text(row, subItem)) : CString();
}

int CListCtrl::GetItemText(int row, int subItem, char* buffer, int length) const {
    auto* v = View(this);
    if (!v)
        return 0;
    CopyOut(v->Model()->Text(row, subItem), buffer, length);
    // Answers the copied length, which is shorter than the text when the buffer cut it off.
    return buffer && length > 0 ? static_cast<int>(std::strlen(buffer)) : 0;
}

BOOL CListCtrl::SetItemData(int row, DWORD_PTR data) {
    return SetItem(row, 0, LVIF_PARAM, nullptr, 0, 0, 0, static_cast<LPARAM>(data));
}

DWORD_PTR CListCtrl::GetItemData(int row) const {
    LVITEM item;
    item.mask = LVIF_PARAM;
    item.iItem = row;
    // Answers 0 both for a failed lookup and for an item whose datum is 0.
    return GetItem(&item) ? static_cast<DWORD_PTR>(item.lParam) : 0;
}

BOOL CListCtrl::SetItemState(int row, UINT state, UINT mask) {
    auto* v = View(this);
    if (!v)
        return FALSE;
    if (row == -1) {
        // -1: every row; an owner-data list changes its selection as one range.
        if (v->Model()->ownerData && (mask & ~(LVIS_SELECTED | LVIS_FOCUSED)) == 0) {
            if (mask & LVIS_SELECTED)
                v->SetRangeSelected(0, v->Model()->Count() - 1, (state & LVIS_SELECTED) != 0);
            // On the one-range path a focus request only clears the focus of the currently focused
            // row.
            if ((mask & LVIS_FOCUSED) && !(state & LVIS_FOCUSED)) {
                const int f = v->Model()->virtualStates.FocusedRow();
                if (f >= 0)
                    v->ChangeState(f, 0, LVIS_FOCUSED);
            }
            return TRUE;
        }
        BOOL ok = TRUE;
        // ChangeState comes before the && so each row is changed even after one fails; the result
        // is FALSE if any row failed.
        for (int r = 0; r < v->Model()->Count(); ++r)
            ok = v->ChangeState(r, state, mask) && ok;
        return ok;
    }
    return v->ChangeState(row, state, mask) ? TRUE : FALSE;
}

UINT CListCtrl::GetItemState(int row, UINT mask) const {
    auto* v = View(this);
    return v ? v->Model()->State(row) & mask : 0;
}

BOOL CListCtrl::DeleteItem(int row) {
    auto* v = View(this);
    if (!v || row < 0 || row >= v->Model()->Count())
        return FALSE;
    ListCtrlModel* m = v->Model();
    NMLISTVIEW nm;
    nm.iItem = row;
    if (!m->ownerData)
        nm.lParam = m->rows[static_cast<size_t>(row)].param;
    // The parent sees the row index and its param before the row is removed.
    NotifyParent(&nm.hdr, LVN_DELETEITEM);
    // The parent's handler may have changed the list, so the row is checked again before it is
    // removed.
    if (!v->Model() || row >= m->Count())
        return FALSE;
    m->RemoveRow(row);
    v->SyncViewFromStates();
    return TRUE;
}

BOOL CListCtrl::DeleteAllItems() {
    auto* v = View(this);
    if (!v)
        return FALSE;
    ListCtrlModel* m = v->Model();
    // An empty list returns at once, without sending LVN_DELETEALLITEMS.
    if (m->Count() == 0)
        return TRUE;
    NMLISTVIEW all;
    all.iItem = -1;
    // A parent answering FALSE wants one LVN_DELETEITEM per row (to free its item data).
    if (NotifyParent(&all.hdr, LVN_DELETEALLITEMS) == 0 && !m->ownerData) {
        for (int r = 0; r < m->Count(); ++r) {
            NMLISTVIEW nm;
            nm.iItem = r;
            if (!m->ownerData)
                nm.lParam = m->rows[static_cast<size_t>(r)].param;
            NotifyParent(&nm.hdr, LVN_DELETEITEM);
        }
    }
    // Clears the stored rows and the owner-data count, states and shown window in one reset.
    m->Reset([&] {
        m->rows.clear();
        m->virtualCount = 0;
        m->virtualStates.Clear();
        m->windowTop = m->windowRows = 0;
    });
    v->UpdateWindow();
    return TRUE;
}

void CListCtrl::SetItemCountEx(int count, DWORD) {
    auto* v = View(this);
    if (!v || !v->Model()->ownerData)
        return;
    ListCtrlModel* m = v->Model();
    // Negative counts become 0, and the flags argument is ignored.
    count = std::max(0, count);
    // Only the count changes: the shown window and the scroll bar follow it, the states
    // past the new end go.
    m->virtualCount = count;
    m->virtualStates.Truncate(count);
    v->UpdateWindow();
}

// ---- selection, focus, check boxes ---------------------------------------------------------

int CListCtrl::GetNextItem(int start, UINT flags) const {
    auto* v = View(this);
    if (!v)
        return -1;
    ListCtrlModel* m = v->Model();
    // A row matches when it has each wanted bit, so with no state flag the very next row matches.
    // The search starts after start (start -1 begins at row 0) or, with LVNI_ABOVE, runs backwards
    // from the row before start.
    const UINT want = flags & (LVNI_FOCUSED | LVNI_SELECTED | LVNI_CUT | LVNI_DROPHILITED);
    const int n = m->Count();
    if (m->ownerData)
        return m->virtualStates.Next(start, want, (flags & LVNI_ABOVE) != 0, n);
    if (flags & LVNI_ABOVE) {
        for (int r = start - 1; r >= 0; --r)
            if ((m->State(r) & want) == want)
                return r;
        return -1;
    }
    for (int r = start + 1; r < n; ++r)
        if ((m->State(r) & want) == want)
            return r;
    return -1;
}

UINT CListCtrl::GetSelectedCount() const {
    auto* v = View(this);
    if (!v)
        return 0;
    if (v->Model()->ownerData)
        return static_cast<UINT>(v->Model()->virtualStates.SelectedCount());
    UINT n = 0;
    for (int r = 0; r < v->Model()->Count(); ++r)
        if (v->Model()->State(r) & LVIS_SELECTED)
            ++n;
    return n;
}

POSITION CListCtrl::GetFirstSelectedItemPosition() const {
    const int first = GetNextItem(-1, LVNI_SELECTED);
    // Positions are row+1 so that 0 ends the walk. With rows 2 and 5 selected, the first position
    // is 3; GetNextSelectedItem then returns 2 and sets 6, then returns 5 and sets 0.
    return first < 0 ? 0 : static_cast<POSITION>(first) + 1;
}

int CListCtrl::GetNextSelectedItem(POSITION& pos) const {
    const int row = static_cast<int>(pos) - 1;
    const int next = GetNextItem(row, LVNI_SELECTED);
    pos = next < 0 ? 0 : static_cast<POSITION>(next) + 1;
    return row;
}

BOOL CListCtrl::GetCheck(int row) const {
    // State image 2 means checked and 1 means unchecked, as SetCheck writes them.
    return STATEIMAGEMASKTOINDEX(GetItemState(row, LVIS_STATEIMAGEMASK)) == 2;
}

BOOL CListCtrl::SetCheck(int row, BOOL check) {
    return SetItemState(row, INDEXTOSTATEIMAGEMASK(check ? 2 : 1), LVIS_STATEIMAGEMASK);
}

DWORD CListCtrl::SetExtendedStyle(DWORD exStyle) {
    auto* v = View(this);
    if (!v)
        return 0;
    // Answers the previous extended style.
    const DWORD old = v->ExStyle();
    v->SetExStyle(exStyle);
    return old;
}

DWORD CListCtrl::GetExtendedStyle() const {
    auto* v = View(this);
    return v ? v->ExStyle() : 0;
}

// ---- look -----------------------------------------------------------------------------------

CImageList* CListCtrl::SetImageList(CImageList* list, int kind) {
    auto* v = View(this);
    if (!v)
        return nullptr;
    // LVSIL_STATE selects the state images and any other kind selects the small images. The
    // previous list is returned to the caller.
    CImageList*& slot = kind == LVSIL_STATE ? v->stateImages : v->smallImages;
    CImageList* old = slot;
    slot = list;
    v->viewport()->update();
    return old;
}

CImageList* CListCtrl::GetImageList(int kind) const {
    auto* v = View(this);
    return v ? (kind == LVSIL_STATE ? v->stateImages : v->smallImages) : nullptr;
}

BOOL CListCtrl::SetTextColor(COLORREF c) {
    auto* v = View(this);
    if (!v)
        return FALSE;
    v->textColour = c;
    v->viewport()->update();
    return TRUE;
}

COLORREF CListCtrl::GetTextColor() const {
    auto* v = View(this);
    return v && v->textColour != kNone ? v->textColour : GetSysColor(COLOR_WINDOWTEXT);
}

BOOL CListCtrl::SetTextBkColor(COLORREF c) {
    auto* v = View(this);
    if (!v)
        return FALSE;
    v->textBkColour = c;
    v->viewport()->update();
    return TRUE;
}

COLORREF CListCtrl::GetTextBkColor() const {
    auto* v = View(this);
    return v && v->textBkColour != kNone ? v->textBkColour : GetSysColor(COLOR_WINDOW);
}

BOOL CListCtrl::SetBkColor(COLORREF c) {
    auto* v = View(this);
    if (!v)
        return FALSE;
    v->bkColour = c;
    QPalette p = v->palette();
    // Also sets the palette's Base colour, which Qt uses to fill an item view's background.
    p.setColor(QPalette::Base, QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
    v->setPalette(p);
    return TRUE;
}

COLORREF CListCtrl::GetBkColor() const {
    auto* v = View(this);
    return v && v->bkColour != kNone ? v->bkColour : GetSysColor(COLOR_WINDOW);
}

int CListCtrl::GetStringWidth(const char* text) const {
    auto* v = View(this);
    return v ? TextPixelWidth(v->font(), ToQString(text)) : 0;
}

// ---- geometry -------------------------------------------------------------------------------

BOOL CListCtrl::GetItemRect(int row, RECT* rect, UINT code) const {
    auto* v = View(this);
    if (!v || !rect || row < 0 || row >= v->Model()->Count())
        return FALSE;
    *rect = v->ItemRect(row, static_cast<int>(code));
    return TRUE;
}

BOOL CListCtrl::GetSubItemRect(int row, int subItem, int code, RECT* rect) const {
    auto* v = View(this);
    // As in SetItem, sub-item 0 is valid when there are no columns.
    if (!v || !rect || row < 0 || row >= v->Model()->Count() || subItem < 0 ||
        subItem >= std::max<int>(1, static_cast<int>(v->Model()->columns.size())))
        return FALSE;
    *rect = v->SubItemRect(row, subItem, code);
    return TRUE;
}

int CListCtrl::HitTest(CPoint pt, UINT* flags) const {
    LVHITTESTINFO info;
    info.pt = pt;
    const int row = HitTest(&info);
    if (flags)
        *flags = info.flags;
    return row;
}

int CListCtrl::HitTest(LVHITTESTINFO* info) const {
    auto* v = View(this);
    // false asks for the row only; SubItemHitTest passes true to fill in the sub-item as well.
    return v && info ? v->HitTest(*info, false) : -1;
}

int CListCtrl::SubItemHitTest(LVHITTESTINFO* info) const {
    auto* v = View(this);
    return v && info ? v->HitTest(*info, true) : -1;
}

// Only the row is used; the second argument has no effect here.
BOOL CListCtrl::EnsureVisible(int row, BOOL) {
    auto* v = View(this);
    if (!v || row < 0 || row >= v->Model()->Count())
        return FALSE;
    v->EnsureRowVisible(row);
    return TRUE;
}

int CListCtrl::GetTopIndex() const {
    auto* v = View(this);
    if (!v)
        return 0;
    if (v->Model()->ownerData)
        return v->TopRow();
    // The row under viewport point (1,1); an empty view answers 0.
    const QModelIndex top = v->indexAt(QPoint(1, 1));
    return top.isValid() ? top.row() : 0;
}

int CListCtrl::GetCountPerPage() const {
    auto* v = View(this);
    if (!v)
        return 0;
    if (v->Model()->ownerData)
        return v->PageRows();
    // Rows per page come from the first row's height, or else the font height plus 4, and are at
    // least 1: a 200-pixel viewport with 18-pixel rows gives 11.
    int h = v->sizeHintForRow(0);
    if (h <= 0)
        h = QFontMetrics(v->font()).height() + 4;
    return std::max(1, v->viewport()->height() / h);
}

BOOL CListCtrl::RedrawItems(int first, int last) {
    auto* v = View(this);
    if (!v)
        return FALSE;
    ListCtrlModel* m = v->Model();
    // Only rows the view holds can change on screen.
    if (m->ownerData) {
        // For example windowTop 100 and windowRows 20 narrow a request for 90..130 to 100..119.
        first = std::max(first, m->windowTop);
        last = std::min(last, m->windowTop + m->windowRows - 1);
    }
    for (int r = std::max(0, first); r <= last && r < m->Count(); ++r)
        m->RowChanged(r);
    v->viewport()->update();
    return TRUE;
}

BOOL CListCtrl::Update(int row) { return RedrawItems(row, row); }

BOOL CListCtrl::Scroll(CSize size) {
    auto* v = View(this);
    if (!v)
        return FALSE;
    if (v->Model()->ownerData) {
        const int h = v->RowHeight();
        // Owner-data lists scroll in whole rows, so cy 50 with 18-pixel rows moves 2 rows and
        // drops the remainder.
        v->SetTopRow(v->TopRow() + size.cy / h);
    } else {
        // Otherwise cy is added to the vertical scroll bar value as it is.
        v->verticalScrollBar()->setValue(v->verticalScrollBar()->value() + size.cy);
    }
    v->horizontalScrollBar()->setValue(v->horizontalScrollBar()->value() + size.cx);
    return TRUE;
}

CPoint CListCtrl::GetScrollPosition() const {
    auto* v = View(this);
    if (!v)
        return CPoint(0, 0);
    const int top = v->Model()->ownerData ? v->TopRow() : GetTopIndex();
    // The vertical position is the top row times the row height, so it is always a multiple of the
    // row height.
    return CPoint(v->horizontalScrollBar()->value(), top * v->RowHeight());
}

void CListCtrl::SetScrollPosition(CPoint pos) {
    auto* v = View(this);
    if (!v)
        return;
    // For example y 100 with 18-pixel rows gives top row 5, and a negative y gives row 0.
    const int row = std::max(0, static_cast<int>(pos.y) / v->RowHeight());
    if (v->Model()->ownerData) {
        v->SetTopRow(row);
    } else {
        // The scroll bars take their ranges from a layout of the current rows.
        v->doItemsLayout();
        // A row past the end leaves the vertical position unchanged.
        if (row < v->Model()->rowCount(QModelIndex()))
            v->scrollTo(v->Model()->index(row, 0), QAbstractItemView::PositionAtTop);
    }
    v->horizontalScrollBar()->setValue(std::max(0, static_cast<int>(pos.x)));
}

// ---- sorting --------------------------------------------------------------------------------

BOOL CListCtrl::SortItems(PFNLVCOMPARE compare, DWORD_PTR data) {
    auto* v = View(this);
    if (!v || !compare || v->Model()->ownerData)
        return FALSE;
    ListCtrlModel* m = v->Model();
    m->Reset([&] {
        // The sort is stable: rows the comparer calls equal keep their order. The comparer
        // receives the rows' params, and a negative answer puts a before b.
        std::stable_sort(m->rows.begin(), m->rows.end(), [&](const auto& a, const auto& b) {
            return compare(a.param, b.param, static_cast<LPARAM>(data)) < 0;
        });
    });
    v->SyncViewFromStates();
    return TRUE;
}

BOOL CListCtrl::SortItemsEx(PFNLVCOMPARE compare, DWORD_PTR data) {
    auto* v = View(this);
    if (!v || !compare || v->Model()->ownerData)
        return FALSE;
    ListCtrlModel* m = v->Model();
    std::vector<int> order(m->rows.size());
    std::iota(order.begin(), order.end(), 0);
    // The comparer reads the rows by their indices, so the rows stay in place while it runs.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return compare(a, b, static_cast<LPARAM>(data)) < 0;
    });
    // The rows are then moved into the sorted order inside a single reset.
    m->Reset([&] {
        std::vector<ListCtrlModel::Row> sorted;
        sorted.reserve(order.size());
        for (int i : order)
            sorted.push_back(std::move(m->rows[static_cast<size_t>(i)]));
        m->rows = std::move(sorted);
    });
    // The view's selection is rebuilt from the row states, which moved along with their rows.
    v->SyncViewFromStates();
    return TRUE;
}

// ---- label editing -----------------------------------------------------------------------

BOOL CListCtrl::EditLabel(int row, int subItem) {
    ListCtrlWidget* v = View(this);
    // The result is whatever BeginLabelEdit reports for this row and sub-item.
    return v && v->BeginLabelEdit(row, subItem);
}

BOOL CListCtrl::IsEditingLabel() const {
    const ListCtrlWidget* v = View(this);
    return v && v->LabelEditor();
}

void CListCtrl::SetEditLabelText(const char* text) {
    if (ListCtrlWidget* v = View(this); v && v->LabelEditor())
        v->LabelEditor()->setText(ToQString(text ? text : ""));
}

CString CListCtrl::GetEditLabelText() const {
    const ListCtrlWidget* v = View(this);
    return v && v->LabelEditor() ? FromQString(v->LabelEditor()->text()) : CString();
}

void CListCtrl::LimitEditLabel(int chars) {
    // A count of 0 or less means 32767.
    if (ListCtrlWidget* v = View(this); v && v->LabelEditor())
        v->LabelEditor()->setMaxLength(chars > 0 ? chars : 32767);
}

void CListCtrl::EndEditLabel(BOOL commit) {
    if (ListCtrlWidget* v = View(this))
        v->EndLabelEdit(commit);
}

BOOL CListCtrl::PreTranslateMessage(MSG* msg) {
    // Escape and Return go to an open label editor first: Return commits, Escape cancels, and the
    // key goes no further.
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN) && IsEditingLabel()) {
        EndEditLabel(msg->wParam == VK_RETURN);
        return TRUE;
    }
    return CWnd::PreTranslateMessage(msg);
}
