#include "platform/gdi/CDC.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <QPainter>

#include "platform/base/VectorState.h"
#include "platform/gdi/CDcCanvas.h"
#include "platform/gdi/CDcImpl.h"
#include "platform/gdi/CIcon.h"

namespace {

// Puts src (already the size of dst) onto the destination through a source blit code.
void BlitImage(CDcImpl& m, const QRect& dst, const QImage& src, DWORD rop) {
    if (!m.dev || dst.isEmpty()) return;
    if (!m.dev->IsRaster()) {
        CDcCanvas c(m, dst, R2_COPYPEN);
        if (!c.IsActive()) return;
        c.Painter().drawImage(dst, rop == NOTSRCCOPY ? [&] {
            QImage inv = src;
            inv.invertPixels();
            return inv;
        }() : src);
        return;
    }
    QImage& img = *m.dev->GetImage();
    const QImage s = src.format() == QImage::Format_RGB32 ? src : src.convertToFormat(QImage::Format_RGB32);
    for (const QRect& c : m.Clip()) {
        const QRect r = c.intersected(dst);
        if (r.isEmpty()) continue;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            auto* d = reinterpret_cast<quint32*>(img.scanLine(y));
            const auto* sp = reinterpret_cast<const quint32*>(s.constScanLine(y - dst.top())) - dst.left();
            for (int x = r.left(); x <= r.right(); ++x) {
                const quint32 sv = sp[x], dv = d[x];
                quint32 v;
                switch (rop) {
                case SRCINVERT: v = sv ^ dv; break;
                case SRCAND: v = sv & dv; break;
                case SRCPAINT: v = sv | dv; break;
                case NOTSRCCOPY: v = ~sv; break;
                case SRCERASE: v = sv & ~dv; break;
                case NOTSRCERASE: v = ~(sv | dv); break;
                case MERGEPAINT: v = ~sv | dv; break;
                default: v = sv; break;
                }
                d[x] = v | 0xFF000000u;
            }
        }
    }
}

// Copies a row of pixels with the alpha byte set. Kept out of line: inlined into the blit,
// the loop is no longer vectorised and runs at a fraction of memory speed.
[[gnu::noinline]] void CopyRowOpaque(quint32* __restrict d, const quint32* __restrict s, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) d[i] = s[i] | 0xFF000000u;
}

// A same-size SRCCOPY between two raster images, straight from the source's rows into the
// destination's clip: no intermediate copy of the block. Pixels that fall outside the
// source read black, as the block copy gives them. Answers false when the images share
// memory (a blit within one surface), which goes through the block copy.
bool CopyRowsDirect(CDcImpl& m, const QRect& dst, const QImage& src, const QPoint& srcTopLeft) {
    const QImage::Format f = src.format();
    if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32) return false;
    QImage& img = *m.dev->GetImage();
    const auto* sBegin = src.constBits();
    const auto* sEnd = sBegin + src.sizeInBytes();
    const auto* dBegin = img.constBits();
    const auto* dEnd = dBegin + img.sizeInBytes();
    if (sBegin < dEnd && dBegin < sEnd) return false;
    const int dx = srcTopLeft.x() - dst.left(), dy = srcTopLeft.y() - dst.top();
    ClearUpperVectorState();
    for (const QRect& c : m.Clip()) {
        const QRect r = c.intersected(dst);
        if (r.isEmpty()) continue;
        // Columns of r whose source lies inside the source image.
        const int in0 = std::max(r.left(), -dx), in1 = std::min(r.right(), src.width() - 1 - dx);
        for (int y = r.top(); y <= r.bottom(); ++y) {
            auto* d = reinterpret_cast<quint32*>(img.scanLine(y));
            const int sy = y + dy;
            if (sy < 0 || sy >= src.height() || in0 > in1) {
                std::fill(d + r.left(), d + r.right() + 1, 0xFF000000u);
                continue;
            }
            std::fill(d + r.left(), d + in0, 0xFF000000u);
            CopyRowOpaque(d + in0, reinterpret_cast<const quint32*>(src.constScanLine(sy)) + dx + in0,
                          static_cast<std::size_t>(in1 - in0 + 1));
            std::fill(d + in1 + 1, d + r.right() + 1, 0xFF000000u);
        }
    }
    return true;
}

bool IsDestinationOnly(DWORD rop) {
    return rop == PATCOPY || rop == PATINVERT || rop == DSTINVERT || rop == BLACKNESS || rop == WHITENESS;
}

}  // namespace

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, DWORD rop) {
    return StretchBlt(x, y, width, height, src, xSrc, ySrc, width, height, rop);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, int srcWidth,
                     int srcHeight, DWORD rop) {
    CDcImpl& m = *m_impl;
    const bool same = srcWidth == width && srcHeight == height;
    if (IsDestinationOnly(rop)) {
        CDcNested nested(m);
        if (m.sink) {
            CDcCall call{same ? DcOp::BitBlt : DcOp::StretchBlt, m.depth - 1,
                         {x, y, width, height, xSrc, ySrc, srcWidth, srcHeight, static_cast<long>(rop)}, {}};
            m.sink->OnCall(*this, call);
        }
        return PatBlt(x, y, width, height, rop);
    }
    if (!src) return FALSE;
    CDcImpl& sm = *src->m_impl;
    const QRect dst = m.DevRect(x, y, x + width, y + height);
    const QPoint s0 = sm.Dev(xSrc, ySrc), s1 = sm.Dev(xSrc + srcWidth, ySrc + srcHeight);
    const bool mirrorX = (s1.x() < s0.x()) != (m.DevX(x + width) < m.DevX(x));
    const bool mirrorY = (s1.y() < s0.y()) != (m.DevY(y + height) < m.DevY(y));
    const QRect srcRect = QRect(QPoint(std::min(s0.x(), s1.x()), std::min(s0.y(), s1.y())),
                                QSize(std::abs(s1.x() - s0.x()), std::abs(s1.y() - s0.y())));
    // The common case (an off-screen image onto a window or another image, unscaled, no
    // recording sink that wants the block) copies the rows directly.
    if (rop == SRCCOPY && !m.sink && !mirrorX && !mirrorY && srcRect.size() == dst.size() && !dst.isEmpty() &&
        sm.dev && sm.dev->IsRaster() && m.dev && m.dev->IsRaster() &&
        CopyRowsDirect(m, dst, *sm.dev->GetImage(), srcRect.topLeft()))
        return TRUE;
    QImage block;
    if (sm.dev && sm.dev->IsRaster() && !srcRect.isEmpty() && !dst.isEmpty()) {
        // copy() fills the part outside the source with zeros, as a blit from outside reads black.
        block = sm.dev->GetImage()->copy(srcRect);
        if (block.size() != dst.size()) {
            block = block.scaled(dst.size(), Qt::IgnoreAspectRatio,
                                 m.st.stretchMode == HALFTONE ? Qt::SmoothTransformation : Qt::FastTransformation);
        }
        if (mirrorX || mirrorY) block = block.mirrored(mirrorX, mirrorY);
    }
    if (m.sink) {
        CDcCall call{same ? DcOp::BitBlt : DcOp::StretchBlt, m.depth,
                     {x, y, width, height, xSrc, ySrc, srcWidth, srcHeight, static_cast<long>(rop)}, {}};
        call.image = block.isNull() ? nullptr : &block;
        m.sink->OnCall(*this, call);
    }
    if (block.isNull()) return sm.dev && sm.dev->IsRaster() ? TRUE : FALSE;
    BlitImage(m, dst, block, rop);
    return TRUE;
}

BOOL CDC::ScrollDC(int dx, int dy, const RECT* scroll, const RECT* clip, CRgn* updateRgn, RECT* updateRect) {
    CDcImpl& m = *m_impl;
    m.Emit(DcOp::ScrollDC, {dx, dy});
    if (!m.dev || !m.dev->IsRaster()) return FALSE;
    QImage& img = *m.dev->GetImage();
    const QRect bounds = img.rect();
    const QRect sr = scroll ? m.DevRect(scroll->left, scroll->top, scroll->right, scroll->bottom) : bounds;
    QRect area = sr;
    if (clip) area = m.DevRect(clip->left, clip->top, clip->right, clip->bottom);
    area = area.intersected(bounds);
    const int ddx = static_cast<int>(std::lround(dx * m.ScaleX()));
    const int ddy = static_cast<int>(std::lround(dy * m.ScaleY()));
    const QRect moved = sr.translated(ddx, ddy).intersected(area);
    if (!moved.isEmpty()) {
        // Rows move in place, in the order that reads each source row before it is
        // overwritten; a source outside the image reads black (zero with an alpha channel).
        const quint32 outside = img.hasAlphaChannel() ? 0u : 0xFF000000u;
        uchar* bits = img.bits();
        const qsizetype bpl = img.bytesPerLine();
        const int w = img.width(), h = img.height();
        const int x0 = moved.left(), x1 = moved.right() + 1;
        const int in0 = std::clamp(x0 - ddx, 0, w) + ddx, in1 = std::clamp(x1 - ddx, 0, w) + ddx;
        auto moveRow = [&](int y) {
            auto* d = reinterpret_cast<quint32*>(bits + y * bpl);
            const int sy = y - ddy;
            if (sy < 0 || sy >= h || in0 >= in1) {
                std::fill(d + x0, d + x1, outside);
                return;
            }
            std::memmove(d + in0, reinterpret_cast<const quint32*>(bits + sy * bpl) + (in0 - ddx),
                         static_cast<std::size_t>(in1 - in0) * 4);
            std::fill(d + x0, d + in0, outside);
            std::fill(d + in1, d + x1, outside);
        };
        if (ddy > 0) {
            for (int y = moved.bottom(); y >= moved.top(); --y) moveRow(y);
        } else {
            for (int y = moved.top(); y <= moved.bottom(); ++y) moveRow(y);
        }
    }
    const QRegion update = QRegion(area).subtracted(QRegion(moved));
    if (updateRgn) updateRgn->SetRegion(update);
    if (updateRect) {
        const QRect b = update.boundingRect();
        *updateRect = b.isEmpty() ? RECT{} : RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
    }
    return TRUE;
}

BOOL CDC::ScrollBands(int dx, const std::vector<CRect>& bands, const RECT& keep, RECT* uncovered) {
    CDcImpl& m = *m_impl;
    CBitmap* bitmap = m.bitmapObj;
    QImage* img = m.dev && m.dev->IsRaster() ? m.dev->GetImage() : nullptr;
    std::vector<QRect> dev;
    for (const CRect& b : bands)
        dev.push_back(m.DevRect(b.left, b.top, b.right, b.bottom));
    const QRect area =
        img ? m.DevRect(keep.left, keep.top, keep.right, keep.bottom).intersected(img->rect())
            : QRect();
    bool slide = dx != 0 && !dev.empty() && img && bitmap && img == bitmap->GetImage() && !m.sink &&
                 m.ScaleX() == 1.0 && m.ScaleY() == 1.0 && bitmap->CanSlide(dx);
    for (std::size_t i = 0; i < dev.size() && slide; ++i)
        slide = !dev[i].isEmpty() && area.contains(dev[i]) && dev[i].left() == dev[0].left() &&
                dev[i].right() == dev[0].right() && (i == 0 || dev[i].top() > dev[i - 1].bottom());
    // Sliding copies the rest of the kept area out and back: worth it only where that rest is
    // well under the bands (a moved pixel costs a read and a write, a kept one two of each).
    std::size_t bandPixels = 0;
    for (const QRect& b : dev)
        bandPixels += static_cast<std::size_t>(b.width()) * static_cast<std::size_t>(b.height());
    const std::size_t rest =
        slide ? static_cast<std::size_t>(area.width()) * static_cast<std::size_t>(area.height()) -
                    bandPixels
              : 0;
    slide = slide && 2 * rest < bandPixels;
    if (!slide) {
        QRect all;
        for (const CRect& b : bands) {
            RECT u{};
            if (!ScrollDC(dx, 0, &b, &b, nullptr, &u))
                return FALSE;
            all |= QRect(QPoint(u.left, u.top), QPoint(u.right - 1, u.bottom - 1));
        }
        if (uncovered)
            *uncovered = all.isEmpty()
                             ? RECT{}
                             : RECT{all.left(), all.top(), all.right() + 1, all.bottom() + 1};
        return TRUE;
    }
    // The pixels of the kept area outside the bands are copied out, the rows slide and the
    // copies go back: in a band's rows the spans left and right of it, else whole rows.
    const int x0 = area.left(), x1 = area.right() + 1, l = dev[0].left(), r = dev[0].right() + 1;
    const int inBand = (l - x0) + (x1 - r), whole = x1 - x0;
    auto walk = [&](auto&& move) {
        quint32* k = m.bandKeep.data();
        uchar* bits = img->bits();
        const qsizetype bpl = img->bytesPerLine();
        std::size_t band = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            while (band < dev.size() && dev[band].bottom() < y)
                ++band;
            quint32* row = reinterpret_cast<quint32*>(bits + y * bpl);
            if (band < dev.size() && dev[band].top() <= y) {
                move(row + x0, k, l - x0);
                move(row + r, k + (l - x0), x1 - r);
                k += inBand;
            } else {
                move(row + x0, k, whole);
                k += whole;
            }
        }
    };
    // Bands are disjoint and inside the area: their rows keep inBand pixels, the others whole.
    std::size_t bandRows = 0;
    for (const QRect& b : dev)
        bandRows += static_cast<std::size_t>(b.height());
    m.bandKeep.resize(static_cast<std::size_t>(area.height()) * static_cast<std::size_t>(whole) -
                      bandRows * static_cast<std::size_t>(whole - inBand));
    walk([](const quint32* row, quint32* k, int n) {
        std::memcpy(k, row, static_cast<std::size_t>(n) * 4);
    });
    bitmap->SlideRows(dx);
    walk([](quint32* row, const quint32* k, int n) {
        std::memcpy(row, k, static_cast<std::size_t>(n) * 4);
    });
    if (uncovered) {
        const int u0 = dx > 0 ? l : std::max(l, r + dx), u1 = dx > 0 ? std::min(r, l + dx) : r;
        *uncovered = RECT{u0, dev.front().top(), u1, dev.back().bottom() + 1};
    }
    return TRUE;
}

void CDC::DrawImage(int x, int y, const QImage& image) {
    CDcImpl& m = *m_impl;
    if (!m.dev || image.isNull()) return;
    const QRect r(QPoint(x, y), image.size());
    CDcCanvas c(m, r, R2_COPYPEN);
    if (c.IsActive()) c.Painter().drawImage(r.topLeft(), image);
}

BOOL CDC::DrawIcon(int x, int y, HICON icon) {
    if (!icon || icon->IsNull()) return FALSE;
    return DrawIconEx(x, y, icon, 0, 0, 0, nullptr, DI_NORMAL);
}

BOOL CDC::DrawIconEx(int x, int y, HICON icon, int width, int height, UINT /*step*/, CBrush* flickerFree,
                     UINT flags) {
    CDcImpl& m = *m_impl;
    if (!icon || icon->IsNull()) return FALSE;
    const int w = width > 0 ? width : icon->Width(), h = height > 0 ? height : icon->Height();
    m.Emit(DcOp::DrawIcon, {x, y, w, h});
    const QRect d = m.DevRect(x, y, x + w, y + h);
    if (flickerFree) {
        CDcNested nested(m);
        RECT r{x, y, x + w, y + h};
        FillRect(&r, flickerFree);
    }
    QImage img = icon->Image();
    if (img.size() != d.size() && !d.isEmpty()) img = img.scaled(d.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if ((flags & DI_IMAGE) && !(flags & DI_MASK)) img = img.convertToFormat(QImage::Format_RGB32);
    DrawImage(d.left(), d.top(), img);
    return TRUE;
}
