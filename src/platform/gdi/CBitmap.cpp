#include "platform/gdi/CBitmap.h"

#include <cstring>

#include <QImage>

#include "platform/gdi/CDC.h"

CBitmap::~CBitmap() = default;

BOOL CBitmap::CreateCompatibleBitmap(CDC* /*dc*/, int width, int height) {
    if (IsCreated() || width <= 0 || height <= 0 || width > 32767 || height > 32767) return FALSE;
    auto image = std::make_shared<QImage>(width, height, QImage::Format_RGB32);
    if (image->isNull()) return FALSE;  // out of memory
    image->fill(0xFF000000u);
    m_image = std::move(image);
    MarkCreated();
    return TRUE;
}

BOOL CBitmap::CreateBitmap(int width, int height, UINT /*planes*/, UINT bitsPerPixel, const void* bits) {
    if (IsCreated() || width <= 0 || height <= 0 || width > 32767 || height > 32767) return FALSE;
    auto image = std::make_shared<QImage>(width, height, QImage::Format_RGB32);
    if (image->isNull()) return FALSE;
    image->fill(0xFF000000u);
    if (bits) {
        const auto* src = static_cast<const unsigned char*>(bits);
        const int rowBits = width * static_cast<int>(bitsPerPixel);
        const int stride = ((rowBits + 15) / 16) * 2;
        for (int y = 0; y < height; ++y) {
            const unsigned char* row = src + static_cast<std::size_t>(y) * stride;
            auto* out = reinterpret_cast<quint32*>(image->scanLine(y));
            for (int x = 0; x < width; ++x) {
                switch (bitsPerPixel) {
                case 1: out[x] = (row[x / 8] & (0x80 >> (x % 8))) ? 0xFFFFFFFFu : 0xFF000000u; break;
                case 24: out[x] = 0xFF000000u | (row[3 * x + 2] << 16) | (row[3 * x + 1] << 8) | row[3 * x]; break;
                case 32: out[x] = 0xFF000000u | (row[4 * x + 2] << 16) | (row[4 * x + 1] << 8) | row[4 * x]; break;
                default: break;
                }
            }
        }
    }
    m_image = std::move(image);
    MarkCreated();
    return TRUE;
}

BOOL CBitmap::CreateFromImage(const QImage& image) {
    if (IsCreated() || image.isNull()) return FALSE;
    m_image = std::make_shared<QImage>(image.convertToFormat(QImage::Format_RGB32));
    MarkCreated();
    return TRUE;
}

BOOL CBitmap::GetBitmap(BITMAP* bm) const {
    if (!IsCreated() || !bm) return FALSE;
    bm->bmType = 0;
    bm->bmWidth = m_image->width();
    bm->bmHeight = m_image->height();
    bm->bmWidthBytes = static_cast<LONG>(m_image->bytesPerLine());
    bm->bmPlanes = 1;
    bm->bmBitsPixel = 32;
    bm->bmBits = m_image->bits();
    return TRUE;
}

int CBitmap::GetObject(int size, void* out) const {
    if (!IsCreated()) return 0;
    if (!out) return static_cast<int>(sizeof(BITMAP));
    if (size < static_cast<int>(sizeof(BITMAP))) return 0;
    BITMAP bm;
    GetBitmap(&bm);
    std::memcpy(out, &bm, sizeof bm);
    return static_cast<int>(sizeof bm);
}

CSize CBitmap::GetBitmapDimension() const {
    return m_image ? CSize(m_image->width(), m_image->height()) : CSize(0, 0);
}
