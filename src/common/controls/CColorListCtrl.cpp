/*
 * Implements the channel list. Each row's item data points at a CColorListItem owned by m_records.
 * Records are created by NewRecord in InsertChannelItem and SetItemRecord and freed by the
 * reflected LVN_DELETEITEM handler. Reflected list notifications become the parent messages.
 * Sorting snapshots one column's texts into m_sortTexts, indexed by each record's sortIndex, for
 * the static CompareRows. Clicks inside a record's swatch or check-box rectangle toggle that row
 * and every other selected row. Focus changes repaint the focused and selected rows in owner-drawn
 * report view.
 */
#include "common/controls/CColorListCtrl.h"

#include <algorithm>

#include "common/LocaleFormats.h"
#include "common/controls/TextFit.h"
#include "platform/base/StringTable.h"
#include "platform/gdi/CImageList.h"
#include "platform/gdi/SysColor.h"

CColorListCtrl::CColorListCtrl()
    : m_textColour(GetSysColor(COLOR_WINDOWTEXT)), m_textBkColour(GetSysColor(COLOR_WINDOW)),
      m_bkColour(GetSysColor(COLOR_WINDOW)) {
    // The reflected handlers are registered at construction, before any window exists.
    Init();
}

CColorListCtrl::~CColorListCtrl() = default;

void CColorListCtrl::Init() {
    // The list's own notifications become the four messages of the parent; the parent does
    // not see the list notifications themselves.
    MapReflectNotify(LVN_ITEMCHANGED, [this](NMHDR* hdr, LRESULT* result) {
        // Notifications with iItem < 0, and changes that carry no state, are passed over.
        // SEL_CHANGED is sent only when a row becomes selected.
        const auto* nm = reinterpret_cast<const NMLISTVIEW*>(hdr);
        *result = 0;
        if (nm->iItem < 0 || !(nm->uChanged & LVIF_STATE))
            return true;
        if (!(nm->uOldState & LVIS_SELECTED) && (nm->uNewState & LVIS_SELECTED))
            SendToParent(WM_COLORLIST_SEL_CHANGED, reinterpret_cast<WPARAM>(this), nm->iItem);
        // State images 1 and 2 are the check-box states. Only a switch between them reports
        // CHECK_CHANGED, so a first state image (0 to 1) is not reported.
        const UINT oldImage = STATEIMAGEMASKTOINDEX(nm->uOldState);
        const UINT newImage = STATEIMAGEMASKTOINDEX(nm->uNewState);
        if ((oldImage == 1 && newImage == 2) || (oldImage == 2 && newImage == 1))
            SendToParent(WM_COLORLIST_CHECK_CHANGED, reinterpret_cast<WPARAM>(this), nm->iItem);
        return true;
    });
    MapReflectNotify(LVN_ITEMCHANGING, [this](NMHDR* hdr, LRESULT* result) {
        const auto* nm = reinterpret_cast<const NMLISTVIEW*>(hdr);
        // SEL_CHANGING goes out, with wParam 0, before a row loses its selection.
        if (nm->iItem >= 0 && (nm->uChanged & LVIF_STATE) && (nm->uOldState & LVIS_SELECTED) &&
            !(nm->uNewState & LVIS_SELECTED))
            SendToParent(WM_COLORLIST_SEL_CHANGING, 0, nm->iItem);
        *result = 0; // always allowed
        return true;
    });
    MapReflectNotify(LVN_DELETEITEM, [this](NMHDR* hdr, LRESULT* result) {
        const auto* nm = reinterpret_cast<const NMLISTVIEW*>(hdr);
        // Erasing the record from m_records destroys it. The row's item data is then zeroed, so
        // GetItemRecord on that row returns null instead of the destroyed record.
        FreeRecord(reinterpret_cast<CColorListItem*>(nm->lParam));
        if (nm->iItem >= 0 && nm->iItem < GetItemCount())
            CListCtrl::SetItemData(nm->iItem, 0);
        *result = 0;
        return true;
    });
    MapReflectNotify(LVN_DELETEALLITEMS, [](NMHDR*, LRESULT* result) {
        *result = FALSE; // report every row, so each record is freed
        return true;
    });
}

BOOL CColorListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    // The view bits of the given style are replaced by report and owner-draw-fixed.
    style = (style & ~DWORD(LVS_TYPEMASK)) | LVS_REPORT | LVS_OWNERDRAWFIXED;
    if (!CListCtrl::Create(style, rect, parent, id))
        return FALSE;
    m_ownerDrawn = true;
    return TRUE;
}

CColorListItem* CColorListCtrl::NewRecord() {
    // The vector holds unique_ptrs, so the raw pointer stored as item data stays valid as the
    // vector grows, until FreeRecord erases it.
    m_records.push_back(std::make_unique<CColorListItem>());
    return m_records.back().get();
}

void CColorListCtrl::FreeRecord(CColorListItem* record) {
    if (!record)
        return;
    // A pointer not found in m_records does nothing, so a second free of the same record changes
    // nothing.
    auto it = std::find_if(m_records.begin(), m_records.end(),
                           [record](const auto& p) { return p.get() == record; });
    if (it != m_records.end())
        m_records.erase(it);
}

void CColorListCtrl::SendToParent(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (CWnd* parent = GetParent())
        parent->SendMessage(msg, wParam, lParam);
}

bool CColorListCtrl::HasCheckBoxes() const {
    // Check boxes count as present with either the extended style or any state image list.
    return (GetExtendedStyle() & LVS_EX_CHECKBOXES) || GetImageList(LVSIL_STATE);
}

// --- rows --------------------------------------------------------------------------------

int CColorListCtrl::InsertChannelItem(int row, const char* text, int channel, COLORREF colour,
                                      int kind, int subKind, int image) {
    // The record exists before the row does. If the insert fails, the record is freed again.
    CColorListItem* rec = NewRecord();
    rec->channel = channel;
    rec->colour = colour;
    rec->kind = kind;
    rec->subKind = subKind;
    UINT mask = LVIF_TEXT | LVIF_PARAM;
    if (image != -1)
        mask |= LVIF_IMAGE;
    const int index =
        CListCtrl::InsertItem(mask, row, text, 0, 0, image, reinterpret_cast<LPARAM>(rec));
    if (index < 0)
        FreeRecord(rec);
    return index;
}

CColorListItem* CColorListCtrl::GetItemRecord(int row) const {
    if (row < 0 || row >= GetItemCount())
        return nullptr;
    return reinterpret_cast<CColorListItem*>(GetItemData(row));
}

bool CColorListCtrl::SetItemRecord(int row, const CColorListItem* record) {
    if (!record)
        return false;
    // Out-of-range rows change nothing yet report true. An existing record keeps its flag,
    // sortIndex and rectangles.
    if (row < 0 || row >= GetItemCount())
        return true;
    CColorListItem* rec = GetItemRecord(row);
    if (!rec) {
        rec = NewRecord();
        CListCtrl::SetItemData(row, reinterpret_cast<DWORD_PTR>(rec));
    }
    rec->channel = record->channel;
    rec->subKind = record->subKind;
    rec->colour = record->colour;
    rec->kind = record->kind;
    return true;
}

int CColorListCtrl::GetItemChannel(int row) const {
    const CColorListItem* rec = GetItemRecord(row);
    return rec ? rec->channel : -1;
}

bool CColorListCtrl::SetItemChannel(int row, int channel) {
    CColorListItem* rec = GetItemRecord(row);
    if (!rec)
        return false;
    rec->channel = channel;
    return true;
}

int CColorListCtrl::GetItemKind(int row) const {
    const CColorListItem* rec = GetItemRecord(row);
    return rec ? rec->kind : kColorListNoChannel;
}

int CColorListCtrl::GetItemSubKind(int row) const {
    const CColorListItem* rec = GetItemRecord(row);
    return rec ? rec->subKind : 0;
}

void CColorListCtrl::SetItemSubKind(int row, int value) {
    if (CColorListItem* rec = GetItemRecord(row)) {
        rec->subKind = value;
        // The setters of sub-kind and colour redraw the row because the row's drawing shows them.
        // The channel and flag setters do not redraw.
        RedrawItems(row, row);
    }
}

bool CColorListCtrl::SetItemColor(int row, COLORREF colour) {
    CColorListItem* rec = GetItemRecord(row);
    if (!rec)
        return false;
    rec->colour = colour;
    RedrawItems(row, row);
    return true;
}

DWORD CColorListCtrl::GetItemFlag(int row) const {
    const CColorListItem* rec = GetItemRecord(row);
    return rec ? rec->flag : 0;
}

void CColorListCtrl::SetItemFlag(int row, DWORD value) {
    if (CColorListItem* rec = GetItemRecord(row))
        rec->flag = value;
}

// Example: with rows 2, 5 and 7 selected, n = 1 gives 5, n = 4 gives 7, and with no selection the
// result is -1.
int CColorListCtrl::GetSelectedItem(int n) const {
    int last = -1;
    int count = 0;
    for (int r = GetNextItem(-1, LVNI_SELECTED); r != -1; r = GetNextItem(r, LVNI_SELECTED)) {
        if (count == n)
            return r;
        last = r;
        ++count;
    }
    return last;
}

bool CColorListCtrl::IsItemSelected(int row) const {
    return row >= 0 && row < GetItemCount() && (GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED);
}

void CColorListCtrl::DeselectItem(int row) {
    // The focus state is cleared together with the selection.
    SetItemState(row, 0, LVIS_SELECTED | LVIS_FOCUSED);
}

int CColorListCtrl::SetSubItemText(int row, int column, const char* text, int image) {
    if (column < 1)
        return -1;
    UINT mask = LVIF_TEXT;
    if (image != -1)
        mask |= LVIF_IMAGE;
    return CListCtrl::SetItem(row, column, mask, text, image, 0, 0, 0);
}

BOOL CColorListCtrl::SetItemImage(int row, int image) {
    return CListCtrl::SetItem(row, 0, LVIF_IMAGE, nullptr, image, 0, 0, 0);
}

// --- columns -------------------------------------------------------------------------------

int CColorListCtrl::InsertColumn(const char* title, int column, int width, int format, int subItem,
                                 UINT mask) {
    LVCOLUMN col;
    col.mask = mask;
    col.fmt = format;
    // With width -1, the width comes from the title's string width through ColumnWidthForTitle.
    col.cx = width == -1 ? ColumnWidthForTitle(GetStringWidth(title ? title : "")) : width;
    col.pszText = const_cast<char*>(title ? title : "");
    col.iSubItem = subItem == -1 ? column : subItem;
    const int index = CListCtrl::InsertColumn(column, &col);
    if (index < 0)
        return -1;
    // m_sortFlags stays parallel to the columns. A 0 is inserted at the new index, so flags [1,0]
    // with a column inserted at 0 become [0,1,0].
    if (index < static_cast<int>(m_sortFlags.size()))
        m_sortFlags.insert(m_sortFlags.begin() + index, 0);
    else
        m_sortFlags.push_back(0);
    return index;
}

int CColorListCtrl::InsertColumnRes(UINT titleId, int column, int width, int format, int subItem,
                                    UINT mask) {
    return InsertColumn(LoadStringResource(titleId), column, width, format, subItem, mask);
}

BOOL CColorListCtrl::SetColumnText(int column, const char* text) {
    LVCOLUMN col;
    col.mask = LVCF_TEXT;
    col.pszText = const_cast<char*>(text ? text : "");
    return SetColumn(column, &col);
}

// --- look ------------------------------------------------------------------------------------

void CColorListCtrl::SetOwnerDraw(bool on) {
    // Redraw is held off during the style change. The list is invalidated only if the style
    // actually changed and the view is report.
    SetRedraw(FALSE);
    const DWORD before = GetStyle();
    ModifyStyle(on ? 0 : DWORD(LVS_OWNERDRAWFIXED), on ? DWORD(LVS_OWNERDRAWFIXED) : 0);
    m_ownerDrawn = on;
    SetRedraw(TRUE);
    if (before != GetStyle() && (GetStyle() & LVS_TYPEMASK) == LVS_REPORT)
        Invalidate();
}

BOOL CColorListCtrl::SetTextColor(COLORREF colour) {
    // The colour is kept in the member as well as passed to the list.
    m_textColour = colour;
    return CListCtrl::SetTextColor(colour);
}

BOOL CColorListCtrl::SetTextBkColor(COLORREF colour) {
    m_textBkColour = colour;
    return CListCtrl::SetTextBkColor(colour);
}

BOOL CColorListCtrl::SetBkColor(COLORREF colour) {
    m_bkColour = colour;
    return CListCtrl::SetBkColor(colour);
}

void CColorListCtrl::SetColors(COLORREF text, COLORREF background) {
    SetTextColor(text);
    SetTextBkColor(background);
    SetBkColor(background);
}

CImageList* CColorListCtrl::SetImageList(CImageList* list, int kind) {
    if (kind == LVSIL_STATE)
        m_stateImageWidth = list ? list->GetIconSize().cx : 0;
    return CListCtrl::SetImageList(list, kind);
}

void CColorListCtrl::SetListFont(CFont* font) {
    SetOwnerDraw(false);
    SetFont(font, TRUE);
    SetOwnerDraw(true);
}

// --- text and sorting ----------------------------------------------------------------------

CString CColorListCtrl::GetText(int rows, int separator) const {
    // Any separator value other than 0 or 1 joins the cells with nothing. The title line is always
    // written, even when only selected rows are copied.
    const CString sep = separator == 0   ? LoadStringResource(IDS_COLORLIST_TAB)
                        : separator == 1 ? LoadStringResource(IDS_COLORLIST_COMMA)
                                         : CString();
    const CString lineEnd = LoadStringResource(IDS_COLORLIST_LINE_END);
    const int columns = GetColumnCount();
    CString out;
    for (int c = 0; c < columns; ++c) {
        // Titles longer than 255 characters are cut to fit this buffer.
        char title[256] = {};
        LVCOLUMN col;
        col.mask = LVCF_TEXT;
        col.pszText = title;
        col.cchTextMax = sizeof title;
        GetColumn(c, &col);
        CString t(title);
        t.TrimRight(' ');
        out += t;
        out += c + 1 < columns ? sep : lineEnd;
    }
    for (int r = 0; r < GetItemCount(); ++r) {
        // Only rows == 1 filters the rows; every other value copies all of them.
        if (rows == 1 && !IsItemSelected(r))
            continue;
        for (int c = 0; c < columns; ++c) {
            CString t = GetItemText(r, c);
            t.TrimRight(' ');
            out += t;
            out += c + 1 < columns ? sep : lineEnd;
        }
    }
    return out;
}

int CColorListCtrl::GetSortFlag(int column) const {
    return column >= 0 && column < static_cast<int>(m_sortFlags.size()) ? m_sortFlags[column] : 0;
}

int CColorListCtrl::CompareRows(LPARAM a, LPARAM b, LPARAM self) {
    // self is the list passed to SortItems. A record without a valid sortIndex compares as an
    // empty text. The sort column's flag is passed as the direction.
    const auto* list = reinterpret_cast<const CColorListCtrl*>(self);
    auto text = [list](LPARAM p) -> const char* {
        const auto* rec = reinterpret_cast<const CColorListItem*>(p);
        if (!rec || rec->sortIndex < 0 ||
            rec->sortIndex >= static_cast<int>(list->m_sortTexts.size()))
            return "";
        return list->m_sortTexts[static_cast<size_t>(rec->sortIndex)];
    };
    return CompareListCells(list->m_sortKind, text(a), text(b),
                            list->GetSortFlag(list->m_sortColumn), GetLocaleDecimalChar());
}

// Kinds 0..2 sort. Rows move while SortItems runs, so each record takes its pre-sort row as
// sortIndex. A text is pushed for every row, even one without a record, so the indices stay
// aligned.
void CColorListCtrl::SortByColumn(int kind, int column) {
    if (kind >= 0 && kind <= 2) {
        // The comparer reads the texts as they were when the sort began, by sort index.
        m_sortTexts.clear();
        for (int r = 0; r < GetItemCount(); ++r) {
            if (CColorListItem* rec = GetItemRecord(r))
                rec->sortIndex = r;
            m_sortTexts.push_back(GetItemText(r, column));
        }
        m_sortColumn = column;
        m_sortKind = static_cast<ListSortKind>(kind);
        SortItems(&CColorListCtrl::CompareRows, reinterpret_cast<DWORD_PTR>(this));
        m_sortTexts.clear();
    }
    // The flag flips after the sort, so sorting the same column again reverses it. It flips for an
    // unknown kind too.
    if (column >= 0 && column < static_cast<int>(m_sortFlags.size()))
        m_sortFlags[static_cast<size_t>(column)] ^= 1;
}

// --- input and focus ------------------------------------------------------------------------

void CColorListCtrl::OnLButtonDown(UINT flags, CPoint pt) {
    LVHITTESTINFO hit;
    hit.pt = pt;
    // A click off any row gives -1, for which GetItemRecord returns null.
    const int row = SubItemHitTest(&hit);
    if (CColorListItem* rec = GetItemRecord(row)) {
        // The swatch toggles only in toggle mode, on a row whose kind is not kColorListNoChannel,
        // and inside the swatch rectangle. A sub-kind of 0 becomes 1 and any other value becomes
        // 0. When the clicked row is selected, the other selected rows get the same value, each
        // with its own TOGGLE_CHANGED message.
        if (m_toggleMode && rec->kind != kColorListNoChannel && rec->swatchRect.PtInRect(pt)) {
            const int value = rec->subKind == 0 ? 1 : 0;
            rec->subKind = value;
            RedrawItems(row, row);
            SendToParent(WM_COLORLIST_TOGGLE_CHANGED, reinterpret_cast<WPARAM>(this), row);
            if (IsItemSelected(row)) {
                for (int r = GetNextItem(-1, LVNI_SELECTED); r != -1;
                     r = GetNextItem(r, LVNI_SELECTED)) {
                    CColorListItem* other = GetItemRecord(r);
                    if (r == row || !other)
                        continue;
                    other->subKind = value;
                    RedrawItems(r, r);
                    SendToParent(WM_COLORLIST_TOGGLE_CHANGED, reinterpret_cast<WPARAM>(this), r);
                }
            }
        }
        // A click in the check box inverts that row's check and copies it to the other selected
        // rows. The base handler runs afterwards in every case.
        if (HasCheckBoxes() && rec->checkRect.PtInRect(pt)) {
            const BOOL check = !GetCheck(row);
            SetCheck(row, check);
            if (IsItemSelected(row))
                for (int r = GetNextItem(-1, LVNI_SELECTED); r != -1;
                     r = GetNextItem(r, LVNI_SELECTED))
                    if (r != row)
                        SetCheck(r, check);
        }
    }
    CListCtrl::OnLButtonDown(flags, pt);
}

void CColorListCtrl::OnSize(UINT type, int cx, int cy) {
    CListCtrl::OnSize(type, cx, cy);
    // The client width is kept for the drawing code.
    m_clientWidth = cx;
}

void CColorListCtrl::RedrawFocusAndSelection() {
    // This acts only in owner-drawn report view.
    if (!m_ownerDrawn || (GetStyle() & LVS_TYPEMASK) != LVS_REPORT)
        return;
    const int focused = GetNextItem(-1, LVNI_FOCUSED);
    if (focused >= 0)
        RedrawItems(focused, focused);
    // The focused row is always repainted. Selected rows are repainted only without
    // LVS_SHOWSELALWAYS.
    if (!(GetStyle() & LVS_SHOWSELALWAYS))
        for (int r = GetNextItem(-1, LVNI_SELECTED); r != -1; r = GetNextItem(r, LVNI_SELECTED))
            RedrawItems(r, r);
    UpdateWindow();
}

void CColorListCtrl::OnSetFocus(CWnd* pOldWnd) {
    CListCtrl::OnSetFocus(pOldWnd);
    // Focus moving to or from a child window of the list does not repaint.
    if (!pOldWnd || !IsChild(pOldWnd))
        RedrawFocusAndSelection();
}

void CColorListCtrl::OnKillFocus(CWnd* pNewWnd) {
    CListCtrl::OnKillFocus(pNewWnd);
    if (!pNewWnd || !IsChild(pNewWnd))
        RedrawFocusAndSelection();
}
