#include "views/xy/XyCoverage.h"

#include <algorithm>
#include <cstdlib>

#include <QImage>
#include <QPainter>
#include <QPen>

#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"

namespace lm::xy {

XyCoverage::XyCoverage(const RECT& box, int penWidth)
    : m_left(box.left), m_top(box.top), m_right(std::max(box.left, box.right)),
      m_bottom(std::max(box.top, box.bottom)), m_stride(static_cast<std::size_t>(m_right - m_left)),
      m_bits(m_stride * static_cast<std::size_t>(m_bottom - m_top)),
      m_penWidth(penWidth >= 2 && penWidth <= 5 ? penWidth : 1) {}

XyCoverage::~XyCoverage() {
    if (m_painter) m_painter->end();
}

void XyCoverage::MoveTo(int x, int y) {
    m_x = x;
    m_y = y;
}

void XyCoverage::LineTo(int x, int y) {
    if (m_penWidth > 1) ThickLine(m_x, m_y, x, y);
    else ThinLine(m_x, m_y, x, y);
    m_x = x;
    m_y = y;
}

void XyCoverage::Pixel(int x, int y, COLORREF) { Set(x, y); }

void XyCoverage::Polyline(const POINT* points, int count) {
    if (!points || count < 2) return;
    MoveTo(points[0].x, points[0].y);
    for (int i = 1; i < count; ++i) LineTo(points[i].x, points[i].y);
}

// The one-pixel line of the raster contexts: the major axis steps every pixel, the error
// starts at half the major length and the minor axis steps when it falls below zero; the
// end point is left out.
void XyCoverage::ThinLine(int x0, int y0, int x1, int y1) {
    const long long dx = std::llabs(static_cast<long long>(x1) - x0), dy = std::llabs(static_cast<long long>(y1) - y0);
    const long long n = std::max(dx, dy);
    if (n == 0) return;
    const int sx = x1 > x0 ? 1 : -1, sy = y1 > y0 ? 1 : -1;
    const bool xMajor = dx >= dy;
    const long long big = xMajor ? dx : dy, small = xMajor ? dy : dx;
    long long err = big / 2;
    const bool inside = x0 >= m_left && x0 < m_right && y0 >= m_top && y0 < m_bottom && x1 >= m_left &&
                        x1 < m_right && y1 >= m_top && y1 < m_bottom;
    if (!inside) {
        // Not on a trace's path (its points are clamped into the box): a checked walk.
        long long major = xMajor ? x0 : y0, minor = xMajor ? y0 : x0;
        const int smaj = xMajor ? sx : sy, smin = xMajor ? sy : sx;
        for (long long i = 0; i < n; ++i) {
            if (xMajor) Set(static_cast<int>(major), static_cast<int>(minor));
            else Set(static_cast<int>(minor), static_cast<int>(major));
            major += smaj;
            err -= small;
            if (err < 0) {
                minor += smin;
                err += big;
            }
        }
        return;
    }
    const std::ptrdiff_t stride = static_cast<std::ptrdiff_t>(m_stride);
    const std::ptrdiff_t stepMajor = xMajor ? sx : sy * stride, stepMinor = xMajor ? sy * stride : sx;
    std::uint8_t* const start = m_bits.data() + (y0 - m_top) * stride + (x0 - m_left);
    // The line is walked as four quarters side by side, each from the error it has at its
    // first pixel, so that the four error chains overlap in the processor; the minor step
    // is taken through a mask of the error's sign, without a branch.
    constexpr int kChains = 4;
    const long long quarter = n / kChains;
    std::uint8_t* q[kChains];
    long long e[kChains];
    for (int c = 0; c < kChains; ++c) {
        const long long first = c * quarter;
        const long long over = first * small - err;
        const long long k = over > 0 ? (over + big - 1) / big : 0;
        e[c] = err - first * small + k * big;
        q[c] = start + first * stepMajor + k * stepMinor;
    }
    for (long long i = 0; i < quarter; ++i) {
        for (int c = 0; c < kChains; ++c) {
            *q[c] = 1;
            q[c] += stepMajor;
            e[c] -= small;
            const long long neg = e[c] >> 63;
            q[c] += stepMinor & static_cast<std::ptrdiff_t>(neg);
            e[c] += big & neg;
        }
    }
    // The last quarter runs on to the end.
    std::uint8_t* tail = q[kChains - 1];
    long long tailErr = e[kChains - 1];
    for (long long i = kChains * quarter; i < n; ++i) {
        *tail = 1;
        tail += stepMajor;
        tailErr -= small;
        const long long neg = tailErr >> 63;
        tail += stepMinor & static_cast<std::ptrdiff_t>(neg);
        tailErr += big & neg;
    }
}

void XyCoverage::ThickLine(int x0, int y0, int x1, int y1) {
    if (!m_painter) {
        // Premultiplied: an opaque pen's spans are plain fills there, where the straight
        // format converts every span and hands long lines to the toolkit's thread pool (a
        // thick noisy trace spent most of its time waiting on it). Only the alpha is read.
        m_layer = std::make_unique<QImage>(static_cast<int>(m_stride), m_bottom - m_top,
                                           QImage::Format_ARGB32_Premultiplied);
        m_layer->fill(0);
        m_painter = std::make_unique<QPainter>(m_layer.get());
        m_painter->setRenderHint(QPainter::Antialiasing, false);
        // A thick cosmetic pen as the contexts make it: round caps and joins.
        m_painter->setPen(QPen(QColor(255, 255, 255), m_penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        m_painter->setBrush(Qt::NoBrush);
    }
    const QPoint seg[2] = {QPoint(x0 - m_left, y0 - m_top), QPoint(x1 - m_left, y1 - m_top)};
    m_painter->drawPolyline(seg, 2);
}

void XyCoverage::Settle() {
    if (!m_painter) return;
    m_painter->end();
    m_painter.reset();
    for (int y = 0; y < m_layer->height(); ++y) {
        const auto* s = reinterpret_cast<const std::uint32_t*>(m_layer->constScanLine(y));
        std::uint8_t* d = m_bits.data() + static_cast<std::size_t>(y) * m_stride;
        for (std::size_t x = 0; x < m_stride; ++x) d[x] |= (s[x] >> 24) != 0;
    }
    m_layer.reset();
}

void XyCoverage::Merge(XyCoverage& other) {
    Settle();
    other.Settle();
    if (other.m_bits.size() != m_bits.size()) return;
    const std::uint8_t* s = other.m_bits.data();
    std::uint8_t* d = m_bits.data();
    for (std::size_t i = 0, n = m_bits.size(); i < n; ++i) d[i] |= s[i];
}

int XyCoverage::Paint(CDC* dc, COLORREF colour) {
    Settle();
    if (!dc || m_stride == 0) return 0;
    CPen pen(PS_SOLID, 1, colour);
    CPen* old = dc->SelectObject(&pen);
    int runs = 0;
    for (int y = m_top; y < m_bottom; ++y) {
        const std::uint8_t* row = m_bits.data() + static_cast<std::size_t>(y - m_top) * m_stride;
        const std::uint8_t* end = row + m_stride;
        const std::uint8_t* p = row;
        while (p < end) {
            p = std::find(p, end, std::uint8_t{1});
            if (p == end) break;
            const std::uint8_t* q = std::find(p, end, std::uint8_t{0});
            const int x0 = m_left + static_cast<int>(p - row), x1 = m_left + static_cast<int>(q - row);
            dc->MoveTo(x0, y);
            dc->LineTo(x1, y);
            ++runs;
            p = q;
        }
    }
    dc->SelectObject(old);
    return runs;
}

}  // namespace lm::xy
