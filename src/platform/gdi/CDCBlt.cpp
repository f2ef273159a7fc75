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

BOOL CDC::ScrollDCMirrored(int dx, const RECT& rect, int edge, CDC* mirror, POINT mirrorOffset,
                           RECT* updateRect) {
    CDcImpl& m = *m_impl;
    const RECT there{rect.left + mirrorOffset.x, rect.top + mirrorOffset.y, rect.right + mirrorOffset.x,
                     rect.bottom + mirrorOffset.y};
    auto separately = [&] {
        const BOOL ok = ScrollDC(dx, 0, &rect, &rect, nullptr, updateRect);
        if (mirror) mirror->ScrollDC(dx, 0, &there, &there, nullptr, nullptr);
        return ok;
    };
    if (!mirror || mirror == this || !m.dev || !m.dev->IsRaster() || !mirror->m_impl->dev ||
        !mirror->m_impl->dev->IsRaster() || m.ScaleX() != 1.0 || m.ScaleY() != 1.0 ||
        mirror->m_impl->ScaleX() != 1.0 || mirror->m_impl->ScaleY() != 1.0)
        return separately();
    CDcImpl& mm = *mirror->m_impl;
    QImage& img = *m.dev->GetImage();
    QImage& out = *mm.dev->GetImage();
    const QRect sr = m.DevRect(rect.left, rect.top, rect.right, rect.bottom);
    const QRect mr = mm.DevRect(there.left, there.top, there.right, there.bottom);
    if (sr.isEmpty() || mr.size() != sr.size() || !img.rect().contains(sr) || !out.rect().contains(mr) ||
        img.depth() != 32 || out.depth() != 32 || img.constBits() == out.constBits())
        return separately();
    m.Emit(DcOp::ScrollDC, {dx, 0});
    mm.Emit(DcOp::ScrollDC, {dx, 0});
    const QRect moved = sr.translated(dx, 0).intersected(sr);
    if (!moved.isEmpty()) {
        const int x0 = moved.left(), mx0 = x0 - sr.left() + mr.left(), n = moved.width();
        const int e = std::clamp(edge, 0, n / 2);
        const std::size_t bytes = static_cast<std::size_t>(n) * 4, inner = static_cast<std::size_t>(n - 2 * e) * 4;
        std::vector<quint32> ends(static_cast<std::size_t>(2 * e));
        for (int y = moved.top(); y <= moved.bottom(); ++y) {
            auto* d = reinterpret_cast<quint32*>(img.scanLine(y)) + x0;
            auto* w = reinterpret_cast<quint32*>(out.scanLine(y - sr.top() + mr.top())) + mx0;
            const quint32* s = d - dx;
            // Rows that repeat with the shift (background, grid, a dense trace's band) keep
            // their inner pixels; a changed row usually differs within its first pixels.
            if (inner > 0 && std::memcmp(d + e, s + e, inner) == 0) {
                if (e == 0) continue;
                // The end columns as the whole move leaves them: both sources read first.
                std::copy(s, s + e, ends.begin());
                std::copy(s + n - e, s + n, ends.begin() + e);
                std::copy(ends.begin(), ends.begin() + e, d);
                std::copy(ends.begin() + e, ends.end(), d + n - e);
                std::copy(d, d + e, w);
                std::copy(d + n - e, d + n, w + n - e);
                continue;
            }
            std::memmove(d, s, bytes);
            std::memcpy(w, d, bytes);
        }
    }
    if (updateRect) {
        const QRect b = QRegion(sr).subtracted(QRegion(moved)).boundingRect();
        *updateRect = b.isEmpty() ? RECT{} : RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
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
