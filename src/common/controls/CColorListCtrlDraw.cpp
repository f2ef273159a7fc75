// CColorListCtrl's row drawing: the check box, icon, swatch with the kind symbol, and the
// column texts of one row.
#include "common/controls/CColorListCtrl.h"

#include "common/controls/KindSymbol.h"
#include "common/controls/TextFit.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CImageList.h"
#include "platform/gdi/StockObjects.h"
#include "platform/gdi/SysColor.h"
#include "platform/ui/CClientDC.h"
#include "platform/ui/OwnerDraw.h"

namespace {

// Wraps dc as the width function FitTextToWidth takes. Each call measures with the font selected
// into dc at that moment, so the caller selects the font before measuring.
TextWidthFunc Measure(CDC* dc) {
    return [dc](std::string_view s) {
        return dc->GetTextExtent(s.data(), static_cast<int>(s.size())).cx;
    };
}

// Black or white, whichever shows better on the swatch colour.
COLORREF SymbolColour(COLORREF fill) {
    // Weighted luma from 0 to 255, using 30/59/11 percent of red/green/blue. Pure red (255,0,0)
    // gives 7650/100 = 76, which is below 96, so the symbol is white. Yellow (255,255,0) gives
    // 22695/100 = 226, so it is black.
    const int luma = (30 * GetRValue(fill) + 59 * GetGValue(fill) + 11 * GetBValue(fill)) / 100;
    return luma < 96 ? RGB(255, 255, 255) : RGB(0, 0, 0);
}

} // namespace

// Draws with whatever pen is selected into dc. A kind for which KindSymbolPoints answers no points
// draws nothing.
void CColorListCtrl::DrawKindSymbol(CDC* dc, int kind, const CRect& rect) {
    const std::vector<CPoint> points = KindSymbolPoints(kind, rect);
    if (!points.empty())
        dc->Polyline(points.data(), static_cast<int>(points.size()));
}

// stateImage is the list's 1-based state image index. With a state image list, image stateImage -
// 1 is drawn at the rectangle's top left. Otherwise a 13-pixel framed box is drawn, and it gets a
// tick only for index 2.
void CColorListCtrl::DrawCheckBox(CDC* dc, const CRect& rect, int stateImage) const {
    if (CImageList* images = GetImageList(LVSIL_STATE)) {
        images->Draw(dc, stateImage - 1, rect.TopLeft(), ILD_TRANSPARENT);
        return;
    }
    // The check box of the desktop style: a framed white square with a tick when checked.
    CRect box(rect.left + 1, rect.top + 1, rect.left + 14, rect.top + 14);
    dc->FillSolidRect(&box, GetSysColor(COLOR_WINDOW));
    dc->Draw3dRect(&box, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW));
    if (stateImage == 2) {
        CPen pen(PS_SOLID, 2, GetSysColor(COLOR_WINDOWTEXT));
        CPen* old = dc->SelectObject(&pen);
        const POINT tick[] = {
            {box.left + 3, box.top + 6}, {box.left + 5, box.top + 9}, {box.left + 10, box.top + 3}};
        dc->Polyline(tick, 3);
        // The old pen goes back before the local CPen is destroyed at the end of the block.
        dc->SelectObject(old);
    }
}

void CColorListCtrl::DrawItem(DRAWITEMSTRUCT* dis) {
    CDC* dc = dis->pDC;
    const int row = static_cast<int>(dis->itemID);
    // itemID is unsigned, and the cast makes a wrapped value negative, so both the check for below
    // 0 and the check against the item count catch it.
    if (!dc || row < 0 || row >= GetItemCount())
        return;
    // The 0xFFFF mask also fetches the state image bits, which STATEIMAGEMASKTOINDEX reads below.
    const UINT state = GetItemState(row, 0xFFFF);
    CColorListItem* rec = GetItemRecord(row);
    // A selected row shows highlighted only while the list has focus or has LVS_SHOWSELALWAYS; a
    // drop target shows highlighted regardless.
    const bool listFocused = GetFocus() == this;
    const bool highlight =
        ((state & LVIS_SELECTED) && (listFocused || (GetStyle() & LVS_SHOWSELALWAYS))) ||
        (state & LVIS_DROPHILITED);

    CRect bounds, label, icon;
    GetItemRect(row, &bounds, LVIR_BOUNDS);
    GetItemRect(row, &label, LVIR_LABEL);
    GetItemRect(row, &icon, LVIR_ICON);
    // The fill starts at the label, so the check box and icon area left of it keeps its previous
    // pixels. With m_fullRowPaint the fill stretches to m_clientWidth.
    CRect rowRect = bounds;
    rowRect.left = label.left;
    if (m_fullRowPaint && rowRect.right < m_clientWidth)
        rowRect.right = m_clientWidth;

    // Font, colours, background mode and clipping are all undone by RestoreDC at the end, so the
    // caller's dc comes back unchanged.
    const int saved = dc->SaveDC();
    CFont* font = GetFont() ? GetFont() : CStockObjects::Font(DEFAULT_GUI_FONT);
    if (font)
        dc->SelectObject(font);
    dc->SetBkMode(TRANSPARENT);
    const COLORREF background = highlight ? GetSysColor(COLOR_HIGHLIGHT) : m_textBkColour;
    dc->SetTextColor(highlight ? GetSysColor(COLOR_HIGHLIGHTTEXT) : m_textColour);
    dc->FillSolidRect(&rowRect, background);

    // Column 0 only, up to one pixel left of its label's right edge.
    dc->IntersectClipRect(0, bounds.top, label.right - 1, bounds.bottom);

    // X-Y rows are taken in pairs starting at an even row, so an odd X-Y row is the second of its
    // pair and gets neither a check box nor a swatch.
    const bool secondXyRow = rec && rec->kind == kColorListXyAxis && row % 2 == 1;
    // The click targets are cleared on every draw, so a part not drawn this time leaves no stale
    // target behind.
    if (rec)
        rec->checkRect.SetRectEmpty();
    const UINT stateImage = STATEIMAGEMASKTOINDEX(state);
    if (stateImage > 0 && rec && !secondXyRow && HasCheckBoxes()) {
        const int size =
            GetImageList(LVSIL_STATE) ? GetImageList(LVSIL_STATE)->GetIconSize().cy : 16;
        // Centred vertically; max(0, …) pins the box to the top when the row is shorter than it.
        // For a row height of 20 and a size of 16, top is bounds.top + 2.
        const int top = bounds.top + std::max(0, (bounds.Height() - size) / 2);
        const CRect check(bounds.left, top, bounds.left + size, top + size);
        DrawCheckBox(dc, check, static_cast<int>(stateImage));
        rec->checkRect = check;
    }

    CImageList* small = GetImageList(LVSIL_SMALL);
    LVITEM item;
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    // The icon is drawn only with a small image list, an icon rectangle that starts inside the
    // row, and a non-negative image index for the row.
    if (small && icon.left < bounds.right && GetItem(&item) && item.iImage >= 0) {
        const int top = icon.top + std::max(0, (icon.Height() - 16) / 2);
        small->Draw(dc, item.iImage, CPoint(icon.left, top), ILD_TRANSPARENT);
    }

    // The swatch: a square at the left of the label.
    CRect swatch = label;
    // Example: a label from x 4 to 104 and y 0 to 20, with m_stateImageWidth 0, deflates to 6..102
    // by 2..18. That is 16 high, so the right edge becomes 22 and the text starts at 22.
    swatch.right -= m_stateImageWidth;
    swatch.DeflateRect(2, 2);
    swatch.right = swatch.left + swatch.Height();
    int textLeft = label.left;
    if (rec) {
        rec->swatchRect.SetRectEmpty();
        // The text starts after the swatch's place even on a second X-Y row, so it lines up with
        // its partner row's text.
        textLeft = swatch.right;
        if (!secondXyRow) {
            rec->swatchRect = swatch;
            dc->FillSolidRect(&swatch, rec->colour);
            CPen pen(PS_SOLID, 1, SymbolColour(rec->colour));
            CPen* old = dc->SelectObject(&pen);
            CRect inner = swatch;
            inner.DeflateRect(2, 2);
            DrawKindSymbol(dc, rec->kind, inner);
            dc->SelectObject(old);
            CRect edge = swatch;
            // In toggle mode a no-channel row's swatch looks like a button. It gets a raised edge
            // when subKind is 0, and a raised-outer, sunken-inner edge otherwise.
            if (m_toggleMode && rec->kind == kColorListNoChannel) {
                dc->DrawEdge(&edge,
                             rec->subKind == 0 ? UINT(EDGE_RAISED)
                                               : UINT(BDR_RAISEDOUTER | BDR_SUNKENINNER),
                             BF_RECT);
            } else {
                CBrush frame(GetSysColor(COLOR_BTNSHADOW));
                dc->FrameRect(&edge, &frame);
            }
        }
    }

    const CString label0 = GetItemText(row, 0);
    CRect text0(textLeft, bounds.top, label.right, bounds.bottom);
    // The text is fitted to the whole width with margin 4; the rectangle is then narrowed 2 pixels
    // on each side for drawing.
    const CString fitted0 = FitTextToWidth(Measure(dc), label0, text0.Width(), 4);
    text0.DeflateRect(2, 0);
    dc->DrawText(fitted0, &text0, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
    // Clipping is lifted so that the other columns can draw.
    dc->SelectClipRgn(nullptr);

    const int columns = GetColumnCount();
    // The loop stops at the first column whose format and width cannot be read.
    for (int c = 1; c < columns; ++c) {
        LVCOLUMN col;
        col.mask = LVCF_FMT | LVCF_WIDTH;
        if (!GetColumn(c, &col))
            break;
        CRect cell;
        GetSubItemRect(row, c, LVIR_BOUNDS, &cell);
        const CString text = GetItemText(row, c);
        // Margin 12 matches the 6 pixels the cell loses on each side below.
        const CString fitted = FitTextToWidth(Measure(dc), text, col.cx, 12);
        UINT align = DT_LEFT;
        // The column's alignment applies only to text that fitted unshortened; shortened text is
        // always drawn left-aligned.
        if (fitted == text) {
            const int justify = col.fmt & LVCFMT_JUSTIFYMASK;
            align = justify == LVCFMT_RIGHT    ? DT_RIGHT
                    : justify == LVCFMT_CENTER ? DT_CENTER
                                               : DT_LEFT;
        }
        cell.DeflateRect(6, 0);
        dc->DrawText(fitted, &cell, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | align);
    }

    if ((state & LVIS_FOCUSED) && listFocused)
        dc->DrawFocusRect(&rowRect);
    dc->RestoreDC(saved);
}

// Widens each column not sized by the user to its header title and to the widest text in its rows,
// using DrawItem's margins. It never narrows a column and does nothing before the window exists.
void CColorListCtrl::GrowColumnsToTexts() {
    if (!IsWindow())
        return;
    CClientDC dc(this);
    if (CFont* font = GetFont() ? GetFont() : CStockObjects::Font(DEFAULT_GUI_FONT))
        dc.SelectObject(font);
    const TextWidthFunc measure = Measure(&dc);
    // Column 0's text starts after the state image and the swatch, a square of the label's
    // height less 4 set 2 in (DrawItem).
    int lead0 = 0;
    if (GetItemCount() > 0) {
        CRect bounds, label;
        GetItemRect(0, &bounds, LVIR_BOUNDS);
        GetItemRect(0, &label, LVIR_LABEL);
        // Example: label.left - bounds.left of 20, m_stateImageWidth 0 and a label 20 high give 20
        // + 0 + 2 + 16 = 38. Row 0 stands for every row.
        lead0 = label.left - bounds.left + m_stateImageWidth + 2 + std::max(0, label.Height() - 4);
    }
    const int columns = GetColumnCount();
    for (int c = 0; c < columns; ++c) {
        // Titles longer than the buffer are measured truncated.
        char title[256] = {};
        LVCOLUMN col;
        col.mask = LVCF_TEXT | LVCF_WIDTH;
        col.pszText = title;
        col.cchTextMax = static_cast<int>(sizeof title);
        if (!GetColumn(c, &col))
            break;
        if (IsColumnSizedByUser(c))
            continue;
        // The title with the header's own padding, as a column made from it alone has.
        int need = ColumnWidthForTitle(measure(title));
        // The margins DrawItem fits texts with, and a little air after column 0's label.
        const int lead = c == 0 ? lead0 + 6 : 12;
        for (int r = 0; r < GetItemCount(); ++r) {
            const CString text = GetItemText(r, c);
            need = std::max(need, measure(std::string_view(text.GetString(), text.GetLength())) + lead);
        }
        if (need > col.cx)
            SetColumnWidth(c, need);
    }
}
