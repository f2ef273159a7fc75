/*
 * Runs a logging view's report list as an owner-data, owner-drawn list. DrawItem gathers each
 * row's state, colours, rectangles and cell texts into a LoggingRowPaint and passes it to
 * PaintLoggingRow. The colour setters keep a copy of what they pass to the base list so that
 * DrawItem can hand the colours on, and OnSize records the client width for full-row painting.
 * Keys, the wheel and vertical scrolling post WM_LOGGING_SCROLLED to the parent. Focus changes
 * repaint the focused and selected rows, because their highlight depends on focus.
 */
#include "views/logging/LoggingListCtrl.h"

#include "platform/gdi/CDC.h"
#include "platform/gdi/CImageList.h"
#include "platform/gdi/SysColor.h"
#include "platform/ui/ListCtrlTypes.h"
#include "platform/ui/Messages.h"
#include "platform/ui/OwnerDraw.h"
#include "platform/ui/Styles.h"
#include "views/logging/LoggingListText.h"
#include "views/logging/LoggingRowPaint.h"

// Starts from the system window colours, so DrawItem has colours even before any setter is called.
CLoggingListCtrl::CLoggingListCtrl()
    : m_textColor(GetSysColor(COLOR_WINDOWTEXT)), m_textBkColor(GetSysColor(COLOR_WINDOW)),
      m_bkColor(GetSysColor(COLOR_WINDOW)) {}

BOOL CLoggingListCtrl::CreateList(CWnd* parent, const RECT& rect) {
    const DWORD style = WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDATA | LVS_NOSORTHEADER | LVS_OWNERDRAWFIXED;
    if (!Create(style, rect, parent, kLoggingListId))
        return FALSE;
    m_bOwnerDraw = true;
    ModifyStyleEx(0, WS_EX_CLIENTEDGE);
    SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    return TRUE;
}

void CLoggingListCtrl::SetOwnerDraw(bool on) {
    SetRedraw(FALSE);
    // Compared before ModifyStyle, while the style still holds the old state; the list repaints
    // only on a real change in report view.
    const bool changed = on != ((GetStyle() & LVS_OWNERDRAWFIXED) != 0);
    m_bOwnerDraw = on;
    ModifyStyle(on ? 0 : LVS_OWNERDRAWFIXED, on ? LVS_OWNERDRAWFIXED : 0);
    SetRedraw(TRUE);
    if (changed && (GetStyle() & LVS_TYPEMASK) == LVS_REPORT)
        Invalidate();
}

BOOL CLoggingListCtrl::SetTextColor(COLORREF colour) {
    m_textColor = colour;
    return CListCtrl::SetTextColor(colour);
}
BOOL CLoggingListCtrl::SetTextBkColor(COLORREF colour) {
    m_textBkColor = colour;
    return CListCtrl::SetTextBkColor(colour);
}
BOOL CLoggingListCtrl::SetBkColor(COLORREF colour) {
    m_bkColor = colour;
    return CListCtrl::SetBkColor(colour);
}

int CLoggingListCtrl::GetColumnCount() const {
    int n = 0;
    LVCOLUMN col;
    col.mask = LVCF_WIDTH;
    // Probes columns from 0 until GetColumn fails: with three columns, indexes 0..2 succeed and 3
    // fails, giving a count of 3.
    while (GetColumn(n, &col))
        ++n;
    return n;
}

CString CLoggingListCtrl::GetText(int scope, int separatorKind) const {
    logging::ListTextSource src;
    src.columns = GetColumnCount();
    src.title = [this](int c) {
        char buffer[64] = {};
        LVCOLUMN col;
        col.mask = LVCF_TEXT;
        col.pszText = buffer;
        col.cchTextMax = static_cast<int>(sizeof buffer);
        GetColumn(c, &col);
        return CString(col.pszText ? col.pszText : "");
    };
    src.cell = [this](std::int64_t row, int c) { return GetItemText(static_cast<int>(row), c); };
    src.forEachRow = [this, scope](const std::function<void(std::int64_t)>& row) {
        // Scope 0 takes every row in index order; any other scope takes only the selected rows,
        // also in index order.
        if (scope == 0) {
            for (int r = 0; r < GetItemCount(); ++r)
                row(r);
            return;
        }
        for (int r = GetNextItem(-1, LVNI_SELECTED); r >= 0; r = GetNextItem(r, LVNI_SELECTED))
            row(r);
    };
    return logging::BuildListText(src, separatorKind);
}

void CLoggingListCtrl::DrawItem(DRAWITEMSTRUCT* dis) {
    const int item = static_cast<int>(dis->itemID);
    CDC* dc = dis->pDC;
    logging::LoggingRowPaint p;
    LVITEM it;
    it.mask = LVIF_IMAGE | LVIF_STATE;
    it.iItem = item;
    it.iSubItem = 0;
    it.stateMask = 0xFFFF;
    GetItem(&it);
    p.firstText = GetItemText(item, 0);
    p.image = it.iImage;
    const bool hasFocus = CWnd::GetFocus() == this;
    // A selected row is highlighted only while the list has focus or keeps its selection shown; a
    // drop-highlighted row is always highlighted.
    p.highlighted = ((hasFocus || (GetStyle() & LVS_SHOWSELALWAYS)) && (it.state & LVIS_SELECTED)) ||
                    (it.state & LVIS_DROPHILITED);
    p.focused = (it.state & LVIS_FOCUSED) && hasFocus;
    p.cut = it.state & LVIS_CUT;
    p.overlay = it.state & LVIS_OVERLAYMASK;
    p.stateImage = static_cast<int>(STATEIMAGEMASKTOINDEX(it.state));
    p.stateImages = GetImageList(LVSIL_STATE);
    p.stateImageWidth = p.stateImages ? p.stateImages->GetIconSize().cx : 0;
    p.smallImages = GetImageList(LVSIL_SMALL);
    // Rows from the section's start to its end, both included, are marked as in the band, but only
    // while m_bIconShow is set.
    p.inBand = m_bIconShow && m_sectionStartRow <= item && item <= m_sectionEndRow;
    p.textColor = m_textColor;
    p.textBkColor = m_textBkColor;
    p.bkColor = m_bkColor;
    p.highlightColor = GetSysColor(COLOR_HIGHLIGHT);
    p.highlightTextColor = GetSysColor(COLOR_HIGHLIGHTTEXT);

    CRect bounds, label;
    GetItemRect(item, &bounds, LVIR_BOUNDS);
    GetItemRect(item, &label, LVIR_LABEL);
    GetItemRect(item, &p.icon, LVIR_ICON);
    p.row = bounds;
    // The row rectangle starts at the label, right of the icon. In full-row mode it stretches to
    // at least the last recorded client width.
    p.row.left = label.left;
    if (m_bFullRow && p.row.right < m_clientWidth)
        p.row.right = m_clientWidth;
    p.label = label;
    LVCOLUMN col;
    col.mask = LVCF_FMT | LVCF_WIDTH;
    // Column 0 is painted from firstText and the label, so only columns 1 onward become cells,
    // placed side by side from the row's left edge. Example: with bounds.left 0 and column widths
    // 80 and 60, column 1 spans 80..140.
    int right = bounds.left + GetColumnWidth(0);
    for (int c = 1; GetColumn(c, &col); ++c) {
        logging::LoggingRowPaint::Cell cell;
        cell.rect = CRect(right, bounds.top, right + col.cx, bounds.bottom);
        right = cell.rect.right;
        cell.format = col.fmt;
        cell.text = GetItemText(item, c);
        p.cells.push_back(cell);
    }
    logging::PaintLoggingRow(dc, p);
}

// Posted rather than sent, so the parent handles it only after the current key, wheel or scroll
// message has been processed.
void CLoggingListCtrl::NotifyScrolled() {
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_LOGGING_SCROLLED, 0, 0);
}

BOOL CLoggingListCtrl::PreTranslateMessage(MSG* msg) {
    // This runs before the list handles the key, but the posted message arrives after the key has
    // taken effect.
    if (msg->message == WM_KEYDOWN || msg->message == WM_KEYUP || msg->message == WM_MOUSEWHEEL)
        NotifyScrolled();
    return CListCtrl::PreTranslateMessage(msg);
}

BOOL CLoggingListCtrl::OnMouseWheel(UINT flags, short delta, CPoint pt) {
    // The wheel reaches the window directly here, not through the message pre-translation.
    NotifyScrolled();
    return CListCtrl::OnMouseWheel(flags, delta, pt);
}

void CLoggingListCtrl::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
    CListCtrl::OnVScroll(code, pos, bar);
    NotifyScrolled();
}

void CLoggingListCtrl::OnSize(UINT type, int cx, int cy) {
    CListCtrl::OnSize(type, cx, cy);
    // DrawItem reads this width to stretch full-row highlights.
    m_clientWidth = cx;
}

void CLoggingListCtrl::RepaintSelection() {
    // Only owner-drawn report lists paint their own highlight.
    if (!m_bOwnerDraw || (GetStyle() & LVS_TYPEMASK) != LVS_REPORT)
        return;
    CRect r;
    const int focus = GetNextItem(-1, LVNI_FOCUSED);
    if (focus >= 0 && GetItemRect(focus, &r, LVIR_BOUNDS))
        InvalidateRect(&r, FALSE);
    if (!(GetStyle() & LVS_SHOWSELALWAYS)) {
        // Only the rows on screen can need it.
        const int top = GetTopIndex(), last = top + GetCountPerPage();
        // Searching from top - 1 finds the first selected row at or after the top row. The loop
        // stops once a row passes the top index plus the rows per page.
        for (int row = GetNextItem(top - 1, LVNI_SELECTED); row >= 0 && row <= last;
             row = GetNextItem(row, LVNI_SELECTED))
            if (GetItemRect(row, &r, LVIR_BOUNDS))
                InvalidateRect(&r, FALSE);
    }
    // Paints the invalidated rows now rather than waiting for the next paint message.
    UpdateWindow();
}

void CLoggingListCtrl::OnSetFocus(CWnd* old) {
    CListCtrl::OnSetFocus(old);
    // The focus moving between the list and its own header changes no row.
    if (!old || old->GetParent() != this)
        RepaintSelection();
}

void CLoggingListCtrl::OnKillFocus(CWnd* next) {
    CListCtrl::OnKillFocus(next);
    if (!next || next->GetParent() != this)
        RepaintSelection();
}
