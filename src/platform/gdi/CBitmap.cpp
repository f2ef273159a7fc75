/*
 * Creates and inspects the 32-bit RGB32 images behind CBitmap. Each image is held through a shared
 * pointer, so contexts that select the bitmap draw into the same pixels. A sliding bitmap keeps
 * its rows inside a larger vector, and SlideView wraps a QImage around part of it without copying.
 * CanSlide must answer true before SlideRows moves that view.
 */
#include "platform/gdi/CBitmap.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include <QImage>

#include "platform/gdi/CDC.h"

namespace {

using SlideBuffer = std::vector<quint32>;

// Rows of room at each side of a sliding bitmap: the rows go back to the middle of their
// buffer once they have slid this far (a scroll by 20 pixels does so every 8 * width / 20
// scrolls).
constexpr std::size_t kSlideRows = 8;

// QImage calls this cleanup when the last image sharing a view goes away; deleting the heap-held
// shared_ptr drops that view's hold on the buffer.
void ReleaseSlideBuffer(void* info) {
    delete static_cast<std::shared_ptr<SlideBuffer>*>(info);
}

}  // namespace

CBitmap::~CBitmap() = default;

void CBitmap::ResetData() {
    m_image.reset();
    m_slide.reset();
}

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
        // Source rows are padded to 16 bits: width 10 at 1 bit a pixel is 10 bits, rounded up to
        // 16, so a stride of 2 bytes; at 24 bits it is 240 bits, so 30 bytes.
        const int stride = ((rowBits + 15) / 16) * 2;
        for (int y = 0; y < height; ++y) {
            const unsigned char* row = src + static_cast<std::size_t>(y) * stride;
            auto* out = reinterpret_cast<quint32*>(image->scanLine(y));
            for (int x = 0; x < width; ++x) {
                switch (bitsPerPixel) {
                case 1: out[x] = (row[x / 8] & (0x80 >> (x % 8))) ? 0xFFFFFFFFu : 0xFF000000u; break;
                // Source bytes run blue, green, red, and alpha is forced opaque; any depth other
                // than 1, 24 or 32 leaves the pixel black.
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

BOOL CBitmap::CreateSlidingBitmap(int width, int height) {
    if (IsCreated() || width <= 0 || height <= 0 || width > 32767 || height > 32767)
        return FALSE;
    const std::size_t w = static_cast<std::size_t>(width),
                      pixels = w * static_cast<std::size_t>(height);
    auto buffer = std::make_shared<SlideBuffer>();
    try {
        buffer->assign(pixels + 2 * kSlideRows * w, 0xFF000000u);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    m_slide = std::move(buffer);
    // The image starts in the middle of the buffer, so it can slide either way by up to kSlideRows
    // * width pixels before its rows must be moved back.
    m_slideStart = kSlideRows * w;
    m_image = std::make_shared<QImage>(SlideView(m_slideStart, width, height));
    MarkCreated();
    return TRUE;
}

QImage CBitmap::SlideView(std::size_t start, int w, int h) const {
    // The QImage does not own this memory, so each view carries its own heap copy of the shared
    // pointer, which ReleaseSlideBuffer deletes.
    auto* keep = new std::shared_ptr<SlideBuffer>(m_slide);
    return QImage(reinterpret_cast<uchar*>(m_slide->data() + start), w, h,
                  static_cast<qsizetype>(w) * 4, QImage::Format_RGB32, ReleaseSlideBuffer, keep);
}

bool CBitmap::CanSlide(int dx) const {
    if (!m_slide || !m_image || m_image->isNull())
        return false;
    // The limit on dx is one full room: a 100-pixel-wide image accepts slides of up to 800 pixels
    // either way.
    const auto w = static_cast<std::size_t>(m_image->width());
    // A copy of the image still shares the buffer: sliding would change its pixels too.
    return m_image->isDetached() &&
           m_image->constBits() == reinterpret_cast<const uchar*>(m_slide->data() + m_slideStart) &&
           static_cast<std::size_t>(std::abs(dx)) <= kSlideRows * w;
}

void CBitmap::SlideRows(int dx) {
    const std::size_t w = static_cast<std::size_t>(m_image->width());
    const std::size_t pixels = w * static_cast<std::size_t>(m_image->height()),
                      room = kSlideRows * w;
    // New pixel (x, y) is the old (x - dx, y): the rows start dx pixels earlier.
    const std::ptrdiff_t start = static_cast<std::ptrdiff_t>(m_slideStart) - dx;
    // Width 100 gives a room of 800 and a start of 800. Forty slides of dx 20 bring the start down
    // to 0; the forty-first would give -20 and takes the memmove branch instead.
    if (start >= 0 && static_cast<std::size_t>(start) <= 2 * room) {
        m_slideStart = static_cast<std::size_t>(start);
    } else {
        // Out of room: the pixels go back to the middle, dx further on, and start there.
        quint32* base = m_slide->data();
        // The pixels land at room + dx, so the view starting at room sees each pixel shifted by
        // dx, the same result a move of the start gives. memmove copes with the overlap.
        std::memmove(base + static_cast<std::ptrdiff_t>(room) + dx, base + m_slideStart,
                     pixels * 4);
        m_slideStart = room;
    }
    *m_image = SlideView(m_slideStart, m_image->width(), m_image->height());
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
