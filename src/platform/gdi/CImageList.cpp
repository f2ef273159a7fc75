#include "platform/gdi/CImageList.h"

#include "platform/gdi/RasterOps.h"

BOOL CImageList::Create(int cx, int cy, UINT /*flags*/, int initial, int /*grow*/) {
    if (cx <= 0 || cy <= 0 || cx > 1024 || cy > 1024) return FALSE;
    m_cx = cx;
    m_cy = cy;
    m_icons.clear();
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
            if ((p[x] | 0xFF000000u) == key) p[x] = 0;
        }
    }
    const int first = GetImageCount();
    for (int x = 0; x + m_cx <= src.width(); x += m_cx) Add(src.copy(x, 0, m_cx, std::min(m_cy, src.height())));
    return GetImageCount() > first ? first : -1;
}

int CImageList::Add(const QImage& image) {
    if (!m_created || image.isNull()) return -1;
    QImage img = image;
    if (img.size() != QSize(m_cx, m_cy)) img = img.scaled(m_cx, m_cy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_icons.push_back(std::make_unique<CIcon>(img));
    return GetImageCount() - 1;
}

int CImageList::Add(HICON icon) { return icon ? Add(icon->Image()) : -1; }

BOOL CImageList::Replace(int index, const QImage& image) {
    if (index < 0 || index >= GetImageCount() || image.isNull()) return FALSE;
    QImage img = image.size() == QSize(m_cx, m_cy) ? image : image.scaled(m_cx, m_cy);
    m_icons[static_cast<std::size_t>(index)] = std::make_unique<CIcon>(img);
    return TRUE;
}

BOOL CImageList::Remove(int index) {
    if (index < 0) {
        m_icons.clear();
        return TRUE;
    }
    if (index >= GetImageCount()) return FALSE;
    m_icons.erase(m_icons.begin() + index);
    return TRUE;
}

BOOL CImageList::Draw(CDC* dc, int index, POINT pt, UINT /*style*/) const {
    HICON icon = ExtractIcon(index);
    if (!dc || !icon) return FALSE;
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
