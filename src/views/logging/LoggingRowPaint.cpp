#include "views/logging/LoggingRowPaint.h"

#include "platform/gdi/CDC.h"
#include "platform/gdi/CImageList.h"
#include "platform/ui/ListCtrlTypes.h"

namespace logging {
namespace {
constexpr DWORD kBandStep = 0x051010;
const char kEllipsis[] = "...";
} // namespace

COLORREF SectionBandColour(COLORREF textBk) {
    const DWORD v = static_cast<DWORD>(textBk);
    return static_cast<COLORREF>(v < kBandStep ? v + kBandStep : v - kBandStep);
}

CString FitCellText(CDC* dc, const CString& text, int width, int margin) {
    if (dc->GetTextExtent(text).cx + margin <= width)
        return text;
    const int dots = dc->GetTextExtent(kEllipsis).cx;
    CString cut = text;
    while (cut.GetLength() > 1 && dc->GetTextExtent(cut).cx + dots + margin > width)
        cut = cut.Left(cut.GetLength() - 1);
    return cut + kEllipsis;
}

void PaintLoggingRow(CDC* dc, const LoggingRowPaint& p) {
    const COLORREF band = SectionBandColour(p.textBkColor);
    const COLORREF oldText = dc->SetTextColor(p.highlighted ? p.highlightTextColor : p.textColor);
    COLORREF fill = p.highlighted ? p.highlightColor : p.textBkColor;
    if (p.inBand && !p.highlighted)
        fill = band;
    const COLORREF oldBk = dc->SetBkColor(fill);
    dc->FillSolidRect(&p.row, fill);

    if (p.stateImage > 0 && p.stateImages)
        p.stateImages->Draw(dc, p.stateImage - 1, CPoint(p.row.left, p.row.top), ILD_TRANSPARENT);
    if (p.inBand)
        dc->FillSolidRect(&p.icon, band);
    if (p.icon.Width() > 1 && p.smallImages && p.image >= 0) {
        // A cut item fades into the background, a highlighted one into the highlight.
        UINT style = ILD_TRANSPARENT | (p.overlay & LVIS_OVERLAYMASK);
        COLORREF blend = CLR_NONE;
        if (p.cut) {
            style |= ILD_BLEND50;
            blend = p.bkColor;
        } else if (p.highlighted) {
            style |= ILD_BLEND50;
            blend = p.highlightColor;
        }
        p.smallImages->DrawEx(dc, p.image, CPoint(p.icon.left, p.icon.top), CSize(16, 16), p.bkColor, blend, style);
    }

    // The band fill of the icon left the background colour at the band: the texts are drawn
    // opaque on the row's own fill, the highlight of a selected row included.
    dc->SetBkColor(fill);
    CRect label = p.label;
    label.right -= p.stateImageWidth;
    const CString first = FitCellText(dc, p.firstText, label.Width(), 4);
    dc->DrawText(first, &label, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_NOCLIP);

    for (const LoggingRowPaint::Cell& c : p.cells) {
        const CString fitted = FitCellText(dc, c.text, c.rect.Width(), 12);
        CRect r = c.rect;
        r.left += 6;
        r.right -= 6;
        UINT align = DT_LEFT;
        // A shortened text always starts at the left, so its beginning stays readable.
        if (fitted == c.text) {
            const int j = c.format & LVCFMT_JUSTIFYMASK;
            align = j == LVCFMT_RIGHT ? DT_RIGHT : j == LVCFMT_CENTER ? DT_CENTER : DT_LEFT;
        }
        dc->DrawText(fitted, &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_NOCLIP | align);
    }
    if (p.focused)
        dc->DrawFocusRect(&p.row);
    dc->SetTextColor(oldText);
    dc->SetBkColor(oldBk);
}

} // namespace logging
