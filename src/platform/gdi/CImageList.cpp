/*
 * Keeps a list of icons of one cell size, each owned by the list as a premultiplied ARGB image,
 * and draws them through a device context. Create sets the cell size and must run first, since
 * every Add fails until it has. Add either cuts a strip bitmap into cells after making its mask
 * colour transparent, or scales a single image to the cell size. Draw hands the stored icon
 * straight to DrawIconEx, while DrawEx draws a fresh picture from Compose: background, the icon
 * (blended if asked), then any overlay registered with SetOverlayImage.
 */
#include "platform/gdi/CImageList.h"

#include <QPainter>

#include "platform/gdi/RasterOps.h"
#include "platform/gdi/SysColor.h"

BOOL CImageList::Create(int cx, int cy, UINT /*flags*/, int initial, int /*grow*/) {
    // Cell sizes that are not positive or are over 1024 fail and leave the current list as it was.
    if (cx <= 0 || cy <= 0 || cx > 1024 || cy > 1024) return FALSE;
    m_cx = cx;
    m_cy = cy;
    m_icons.clear();
    // The reserve is only a hint; counts of 4096 or more skip it and the list still grows as
    // needed.
    if (initial > 0 && initial < 4096) m_icons.reserve(static_cast<std::size_t>(initial));
    m_created = true;
    return TRUE;
}

BOOL CImageList::DeleteImageList() {
    m_icons.clear();
    m_created = false;
    return TRUE;
}

int CImageList::Add(const CBitmap* bitmap, COLORREF mask) {
    if (!m_created || !bitmap || !bitmap->GetImage()) return -1;
    QImage src = bitmap->GetImage()->convertToFormat(QImage::Format_ARGB32);
    const quint32 key = RasterOps::ToPixel(mask);
    for (int y = 0; y < src.height(); ++y) {
        auto* p = reinterpret_cast<quint32*>(src.scanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            // The pixel's alpha is forced to full before the comparison, so only its colour
            // channels decide a match; a match becomes fully transparent.
            if ((p[x] | 0xFF000000u) == key) p[x] = 0;
        }
    }
    const int first = GetImageCount();
    // Slices are cut left to right, each m_cx wide, and a remainder narrower than a cell is
    // dropped: a 40-pixel strip with 16-pixel cells gives two images and loses 8 columns. A strip
    // shorter than m_cy gives short slices that the single-image Add stretches to the cell height.
    for (int x = 0; x + m_cx <= src.width(); x += m_cx) Add(src.copy(x, 0, m_cx, std::min(m_cy, src.height())));
    // A strip narrower than one cell adds nothing, so the count is unchanged and -1 is answered.
    return GetImageCount() > first ? first : -1;
}

int CImageList::Add(const QImage& image) {
    if (!m_created || image.isNull()) return -1;
    QImage img = image;
    // Any other size is stretched to the cell, ignoring aspect ratio.
    if (img.size() != QSize(m_cx, m_cy)) img = img.scaled(m_cx, m_cy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_icons.push_back(std::make_unique<CIcon>(img));
    return GetImageCount() - 1;
}

int CImageList::Add(HICON icon) { return icon ? Add(icon->Image()) : -1; }

BOOL CImageList::Replace(int index, const QImage& image) {
    if (index < 0 || index >= GetImageCount() || image.isNull()) return FALSE;
    // Unlike Add, this scales with Qt's default fast transformation.
    QImage img = image.size() == QSize(m_cx, m_cy) ? image : image.scaled(m_cx, m_cy);
    m_icons[static_cast<std::size_t>(index)] = std::make_unique<CIcon>(img);
    return TRUE;
}

BOOL CImageList::Remove(int index) {
    // Any negative index empties the whole list.
    if (index < 0) {
        m_icons.clear();
        return TRUE;
    }
    if (index >= GetImageCount()) return FALSE;
    // Every later image moves down one index.
    m_icons.erase(m_icons.begin() + index);
    return TRUE;
}

BOOL CImageList::Draw(CDC* dc, int index, POINT pt, UINT /*style*/) const {
    HICON icon = ExtractIcon(index);
    if (!dc || !icon) return FALSE;
    // The style argument is not used here, so neither blend nor overlay is drawn; DrawEx does
    // those.
    return dc->DrawIconEx(pt.x, pt.y, icon, m_cx, m_cy, 0, nullptr, DI_NORMAL);
}

HICON CImageList::ExtractIcon(int index) const {
    if (index < 0 || index >= GetImageCount()) return nullptr;
    return m_icons[static_cast<std::size_t>(index)].get();
}

const QImage* CImageList::GetImage(int index) const {
    HICON icon = ExtractIcon(index);
    return icon ? &icon->Image() : nullptr;
}

BOOL CImageList::SetOverlayImage(int image, int overlay) {
    // Overlay number 0 in the style bits means no overlay, so only 1..15 can be registered.
    if (overlay < 1 || overlay > 15 || image < 0 || image >= GetImageCount()) return FALSE;
    m_overlays[overlay] = image;
    return TRUE;
}

QImage CImageList::Compose(int index, COLORREF bk, COLORREF fg, UINT style) const {
    const QImage* src = GetImage(index);
    if (!src) return QImage();
    QImage out(m_cx, m_cy, QImage::Format_ARGB32);
    // CLR_NONE leaves the background fully transparent; any other colour fills it opaque.
    out.fill(bk == CLR_NONE ? QColor(0, 0, 0, 0) : QColor(GetRValue(bk), GetGValue(bk), GetBValue(bk)));
    QImage icon = src->convertToFormat(QImage::Format_ARGB32);
    // The blend mixes the image's own pixels with the colour, as a selected icon looks.
    const int share = (style & ILD_BLEND50) ? 128 : (style & ILD_BLEND25) ? 64 : 0;
    // A fg of CLR_NONE turns the blend off even when a blend bit is set; when both blend bits are
    // set, ILD_BLEND50 wins.
    if (share > 0 && fg != CLR_NONE) {
        const COLORREF c = fg == CLR_DEFAULT ? GetSysColor(COLOR_HIGHLIGHT) : fg;
        const int cr = GetRValue(c), cg = GetGValue(c), cb = GetBValue(c);
        for (int y = 0; y < icon.height(); ++y) {
            auto* p = reinterpret_cast<QRgb*>(icon.scanLine(y));
            for (int x = 0; x < icon.width(); ++x) {
                // Transparent pixels are skipped so the blend does not tint the area around the
                // icon.
                if (qAlpha(p[x]) == 0) continue;
                // Each channel is a weighted average over 256: with share 128, a red of 200 and a
                // highlight red of 0 give (200*128 + 0*128)/256 = 100; alpha is kept.
                p[x] = qRgba((qRed(p[x]) * (256 - share) + cr * share) / 256,
                             (qGreen(p[x]) * (256 - share) + cg * share) / 256,
                             (qBlue(p[x]) * (256 - share) + cb * share) / 256, qAlpha(p[x]));
            }
        }
    }
    QPainter painter(&out);
    painter.drawImage(0, 0, icon);
    // Bits 8..11 of the style hold the overlay number, e.g. INDEXTOOVERLAYMASK(2) = 0x200 gives 2;
    // numbers never registered hold -1 and draw nothing.
    const UINT overlay = (style & ILD_OVERLAYMASK) >> 8;
    if (overlay > 0 && m_overlays[overlay] >= 0)
        if (const QImage* o = GetImage(m_overlays[overlay])) painter.drawImage(0, 0, *o);
    return out;
}

BOOL CImageList::DrawEx(CDC* dc, int index, POINT pt, SIZE size, COLORREF bk, COLORREF fg, UINT style) const {
    if (!dc || !ExtractIcon(index)) return FALSE;
    CIcon composed(Compose(index, bk, fg, style));
    // The composed picture is always the cell size; w and h are passed to DrawIconEx as the target
    // size.
    const int w = size.cx > 0 ? size.cx : m_cx, h = size.cy > 0 ? size.cy : m_cy;
    return dc->DrawIconEx(pt.x, pt.y, &composed, w, h, 0, nullptr, DI_NORMAL);
}
