#include "common/draw/LineCoverage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include <QImage>
#include <QPainter>
#include <QPen>

#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"

namespace {

// A thick cosmetic pen as the contexts make it: round caps and joins.
void SetThickPen(QPainter& painter, int width) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(255, 255, 255), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
}

// A thick pen measured once on every short line from (0, 0) to (dx, dy): the pixels it sets,
// and how far they reach beyond the box of the ends. The toolkit rasterises at whole pixels,
// so a line moved by whole pixels sets the same pixels moved alike.
constexpr int kSpan = 9;
struct ThickProbe {
    CLineCoverage::Reach reach[6];
    std::vector<std::pair<signed char, signed char>> pixels[6][2 * kSpan + 1][2 * kSpan + 1];
};

const ThickProbe& Probe() {
    static const ThickProbe probed = [] {
        ThickProbe r;
        constexpr int kSize = 48, kMid = kSize / 2;
        QImage probe(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
        for (int w = 2; w <= 5; ++w) {
            CLineCoverage::Reach& reach = r.reach[w];
            for (int dx = -kSpan; dx <= kSpan; ++dx)
                for (int dy = -kSpan; dy <= kSpan; ++dy) {
                    if (dx == 0 && dy == 0)
                        continue;
                    probe.fill(0);
                    {
                        QPainter painter(&probe);
                        SetThickPen(painter, w);
                        const QPoint seg[2] = {QPoint(kMid, kMid), QPoint(kMid + dx, kMid + dy)};
                        painter.drawPolyline(seg, 2);
                    }
                    const int lx = kMid + std::min(dx, 0), hx = kMid + std::max(dx, 0);
                    const int ly = kMid + std::min(dy, 0), hy = kMid + std::max(dy, 0);
                    for (int y = 0; y < kSize; ++y) {
                        const auto* row =
                            reinterpret_cast<const std::uint32_t*>(probe.constScanLine(y));
                        for (int x = 0; x < kSize; ++x) {
                            if ((row[x] >> 24) == 0)
                                continue;
                            r.pixels[w][dx + kSpan][dy + kSpan].emplace_back(x - kMid, y - kMid);
                            reach.left = std::max(reach.left, lx - x);
                            reach.right = std::max(reach.right, x - hx);
                            reach.top = std::max(reach.top, ly - y);
                            reach.bottom = std::max(reach.bottom, y - hy);
                        }
                    }
                }
        }
        return r;
    }();
    return probed;
}

} // namespace

namespace {
// The widest pen spans are drawn for (a 4-mm pen at 2540 dpi); wider ones draw this wide.
constexpr int kMaxSpanWidth = 400;

int CoveredPenWidth(int penWidth, CLineCoverage::ThickLines thick) {
    if (thick == CLineCoverage::ThickLines::Spans)
        return std::clamp(penWidth, 1, kMaxSpanWidth);
    return penWidth >= 2 && penWidth <= 5 ? penWidth : 1;
}
} // namespace

CLineCoverage::CLineCoverage(const RECT& box, int penWidth, ThickLines thick)
    : m_left(box.left), m_top(box.top), m_right(std::max(box.left, box.right)),
      m_bottom(std::max(box.top, box.bottom)), m_stride(static_cast<std::size_t>(m_right - m_left)),
      m_bits(m_stride * static_cast<std::size_t>(m_bottom - m_top)),
      m_penWidth(CoveredPenWidth(penWidth, thick)), m_spans(thick == ThickLines::Spans) {}

CLineCoverage::~CLineCoverage() {
    if (m_painter) m_painter->end();
}

void CLineCoverage::MoveTo(int x, int y) {
    m_x = x;
    m_y = y;
}

void CLineCoverage::LineTo(int x, int y) {
    if (m_skip && Covered(m_x, m_y, x, y)) {
        m_x = x;
        m_y = y;
        return;
    }
    long long drawn;
    if (m_spans && m_penWidth > 1) {
        drawn = SpanLine(m_x, m_y, x, y);
    } else {
        if (m_penWidth > 1) ThickLine(m_x, m_y, x, y);
        else ThinLine(m_x, m_y, x, y);
        drawn = (std::max(std::llabs(static_cast<long long>(x) - m_x),
                          std::llabs(static_cast<long long>(y) - m_y)) +
                 1) *
                m_penWidth;
    }
    if (m_skip) {
        // The refresh walks the open tiles: it waits for lines enough to pay for that walk.
        m_sinceRefresh += drawn;
        if (m_sinceRefresh >=
            16 * (static_cast<long long>(m_openTiles.size()) + 16) * m_refreshWait)
            Refresh();
    }
    m_x = x;
    m_y = y;
}

void CLineCoverage::Pixel(int x, int y, COLORREF) { Set(x, y); }

void CLineCoverage::Polyline(const POINT* points, int count) {
    if (!points || count < 2) return;
    MoveTo(points[0].x, points[0].y);
    for (int i = 1; i < count; ++i) LineTo(points[i].x, points[i].y);
}

// The one-pixel line of the raster contexts: the major axis steps every pixel, the error
// starts at half the major length and the minor axis steps when it falls below zero; the
// end point is left out.
void CLineCoverage::ThinLine(int x0, int y0, int x1, int y1) {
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
            *q[c] = m_ink;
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
        *tail = m_ink;
        tail += stepMajor;
        tailErr -= small;
        const long long neg = tailErr >> 63;
        tail += stepMinor & static_cast<std::ptrdiff_t>(neg);
        tailErr += big & neg;
    }
}

void CLineCoverage::ThickLine(int x0, int y0, int x1, int y1) {
    // A short line (a slow trace's step) sets the pixels measured for it: the toolkit's
    // stroking costs far more than the few pixels it sets.
    const long long dx = static_cast<long long>(x1) - x0, dy = static_cast<long long>(y1) - y0;
    if ((dx != 0 || dy != 0) && std::llabs(dx) <= kSpan && std::llabs(dy) <= kSpan) {
        for (const auto& [ox, oy] : Probe().pixels[m_penWidth][dx + kSpan][dy + kSpan])
            Set(x0 + ox, y0 + oy);
        return;
    }
    if (!m_painter) {
        // Premultiplied: an opaque pen's spans are plain fills there, where the straight
        // format converts every span and hands long lines to the toolkit's thread pool (a
        // thick noisy trace spent most of its time waiting on it). Only the alpha is read.
        m_layer = std::make_unique<QImage>(static_cast<int>(m_stride), m_bottom - m_top,
                                           QImage::Format_ARGB32_Premultiplied);
        m_layer->fill(0);
        m_painter = std::make_unique<QPainter>(m_layer.get());
        SetThickPen(*m_painter, m_penWidth);
    }
    const QPoint seg[2] = {QPoint(x0 - m_left, y0 - m_top), QPoint(x1 - m_left, y1 - m_top)};
    m_painter->drawPolyline(seg, 2);
}

long long CLineCoverage::Run(long long y, long long x0, long long x1) {
    if (y < m_top || y >= m_bottom)
        return 0;
    x0 = std::max<long long>(x0, m_left);
    x1 = std::min<long long>(x1, m_right - 1LL);
    if (x0 > x1)
        return 0;
    std::uint8_t* row = m_bits.data() + static_cast<std::size_t>(y - m_top) * m_stride;
    std::fill(row + (x0 - m_left), row + (x1 - m_left) + 1, m_ink);
    return x1 - x0 + 1;
}

// A pen of width w about the line between the points (which lie on pixel corners): the pixels
// whose centres lie within w / 2 of the line, so its ends are round. Each row takes the span
// its centre line cuts from that shape, which is convex: the widest reach of the two end
// discs and of the band along the line between them. With SkipCovered the line goes in
// pieces of a tile along its longer axis, and a piece over tiles wholly covered is left out:
// a long line across a covered square costs what its open ends cost.
long long CLineCoverage::SpanLine(int x0, int y0, int x1, int y1) {
    const double r = m_penWidth / 2.0;
    const double ax = x0, ay = y0, bx = x1, by = y1;
    const double dx = bx - ax, dy = by - ay, length2 = dx * dx + dy * dy;
    const double length = std::sqrt(length2);
    auto rowSpan = [&](long long y, long long& from, long long& to) {
        const double yc = static_cast<double>(y) + 0.5;
        double lo = HUGE_VAL, hi = -HUGE_VAL;
        auto disc = [&](double cx, double cy) {
            const double e = yc - cy;
            if (std::fabs(e) > r)
                return;
            const double half = std::sqrt(r * r - e * e);
            lo = std::min(lo, cx - half);
            hi = std::max(hi, cx + half);
        };
        disc(ax, ay);
        disc(bx, by);
        if (length2 > 0) {
            // Within r across the line and between its ends along it: two bands, each an
            // interval of the row (or all of it, or none, when it runs along the row).
            double a = -HUGE_VAL, b = HUGE_VAL;
            auto band = [&](double mx, double my, double low, double high) {
                const double c = (yc - ay) * my;
                if (mx == 0) {
                    if (c < low || c > high)
                        a = HUGE_VAL;
                    return;
                }
                double p = ax + (low - c) / mx, q = ax + (high - c) / mx;
                if (p > q)
                    std::swap(p, q);
                a = std::max(a, p);
                b = std::min(b, q);
            };
            band(-dy, dx, -r * length, r * length);
            band(dx, dy, 0, length2);
            if (a <= b) {
                lo = std::min(lo, a);
                hi = std::max(hi, b);
            }
        }
        if (!(lo <= hi))
            return false;
        from = static_cast<long long>(std::ceil(lo - 0.5));
        to = static_cast<long long>(std::floor(hi - 0.5));
        return from <= to;
    };
    // Rows beyond the box are not walked (a line along an edge of a far larger picture).
    const long long top =
        std::max<long long>(static_cast<long long>(std::floor(std::min(ay, by) - r - 0.5)), m_top);
    const long long bottom = std::min<long long>(
        static_cast<long long>(std::ceil(std::max(ay, by) + r - 0.5)), m_bottom - 1LL);
    long long drawn = 0;
    auto fill = [&](long long y0, long long y1, long long left, long long right) {
        for (long long y = std::max(y0, top), end = std::min(y1, bottom); y <= end; ++y) {
            long long from, to;
            if (rowSpan(y, from, to))
                drawn += Run(y, std::max(from, left), std::min(to, right));
        }
    };
    if (!m_skip) {
        fill(top, bottom, m_left, m_right - 1LL);
        return drawn;
    }
    // Pieces along the major axis, on the tiles' grid; across it, each reaches as far as the
    // line does over the piece and its pen's reach either side. Halves wholly over covered
    // tiles are left out, so a line open only at its ends costs a few looks and those ends.
    const bool xMajor = std::fabs(dx) > std::fabs(dy);
    const double am = xMajor ? ax : ay, dm = xMajor ? dx : dy;
    const double an = xMajor ? ay : ax, dn = xMajor ? dy : dx;
    const long long origin = xMajor ? m_left : m_top;
    const long long first = static_cast<long long>(std::floor(std::min(am, am + dm) - r - 1));
    const long long last = static_cast<long long>(std::ceil(std::max(am, am + dm) + r + 1));
    const long long start = origin + ((first - origin) >> kTileShift) * kTile;
    auto rel = [](long long v, long long o) {
        return static_cast<int>(std::clamp<long long>(v - o, -1, 1 << 30));
    };
    // Pieces [i, j) from start: major pixels s0..s1, minor c0..c1.
    auto pieces = [&](auto& self, long long i, long long j) -> void {
        const long long s0 = start + i * kTile, s1 = start + j * kTile - 1;
        double n0 = std::min(an, an + dn), n1 = std::max(an, an + dn);
        if (dm != 0) {
            const double t0 = std::clamp((static_cast<double>(s0) - r - 1 - am) / dm, 0.0, 1.0);
            const double t1 = std::clamp((static_cast<double>(s1 + 1) + r + 1 - am) / dm, 0.0, 1.0);
            n0 = std::min(an + dn * t0, an + dn * t1);
            n1 = std::max(an + dn * t0, an + dn * t1);
        }
        const long long c0 = static_cast<long long>(std::floor(n0 - r - 1));
        const long long c1 = static_cast<long long>(std::ceil(n1 + r + 1));
        const bool covered =
            xMajor ? TilesCovered(rel(s0, m_left), rel(c0, m_top), rel(s1, m_left), rel(c1, m_top))
                   : TilesCovered(rel(c0, m_left), rel(s0, m_top), rel(c1, m_left), rel(s1, m_top));
        if (covered)
            return;
        if (j - i > 1) {
            const long long mid = i + (j - i) / 2;
            self(self, i, mid);
            self(self, mid, j);
        } else if (xMajor) {
            fill(c0, c1, s0, s1);
        } else {
            fill(s0, s1, m_left, m_right - 1LL);
        }
    };
    pieces(pieces, 0, (last - start) / kTile + 1);
    return drawn;
}

void CLineCoverage::Fill(const RECT& rect) {
    for (long long y = rect.top; y < rect.bottom; ++y)
        Run(y, rect.left, rect.right - 1LL);
}

void CLineCoverage::Settle() {
    if (!m_painter) return;
    m_painter->end();
    m_painter.reset();
    for (int y = 0; y < m_layer->height(); ++y) {
        const auto* s = reinterpret_cast<const std::uint32_t*>(m_layer->constScanLine(y));
        std::uint8_t* d = m_bits.data() + static_cast<std::size_t>(y) * m_stride;
        for (std::size_t x = 0; x < m_stride; ++x)
            if ((s[x] >> 24) != 0) d[x] = m_ink;
    }
    m_layer.reset();
}

CLineCoverage::Reach CLineCoverage::PenReach() const {
    if (m_penWidth < 2)
        return Reach{}; // the thin walk stays inside the box of its ends
    if (m_spans) {
        const int reach = m_penWidth / 2 + 1;
        return Reach{reach, reach, reach, reach};
    }
    return Probe().reach[m_penWidth];
}

void CLineCoverage::SkipCovered(const RECT& limit) {
    m_reach = PenReach();
    const int width = static_cast<int>(m_stride), height = m_bottom - m_top;
    m_needLeft = std::clamp(limit.left - m_reach.left - m_left, 0, width);
    m_needRight = std::clamp(limit.right + m_reach.right + 1 - m_left, 0, width);
    m_needTop = std::clamp(limit.top - m_reach.top - m_top, 0, height);
    m_needBottom = std::clamp(limit.bottom + m_reach.bottom + 1 - m_top, 0, height);
    m_tileCols = (width + kTile - 1) >> kTileShift;
    m_tileRows = (height + kTile - 1) >> kTileShift;
    m_tileDone.assign(static_cast<std::size_t>(m_tileCols) * static_cast<std::size_t>(m_tileRows),
                      0);
    m_openTiles.clear();
    for (int t = 0; t < m_tileCols * m_tileRows; ++t)
        m_openTiles.push_back(t);
    m_skip = true;
    Refresh();
}

// Every tile over box-relative pixels [x0, x1] x [y0, y1] wholly covered (pixels beyond the
// drawable part are never drawn and count as covered).
bool CLineCoverage::TilesCovered(int x0, int y0, int x1, int y1) const {
    x0 = std::max(x0, m_needLeft);
    y0 = std::max(y0, m_needTop);
    x1 = std::min(x1, m_needRight - 1);
    y1 = std::min(y1, m_needBottom - 1);
    if (x0 > x1 || y0 > y1)
        return true;
    const int c0 = x0 >> kTileShift, c1 = (x1 >> kTileShift) + 1, r0 = y0 >> kTileShift,
              r1 = (y1 >> kTileShift) + 1;
    const std::size_t cols = static_cast<std::size_t>(m_tileCols) + 1;
    auto at = [&](int r, int c) {
        return m_openSum[static_cast<std::size_t>(r) * cols + static_cast<std::size_t>(c)];
    };
    return at(r1, c1) - at(r0, c1) - at(r1, c0) + at(r0, c0) == 0;
}

bool CLineCoverage::Covered(int x0, int y0, int x1, int y1) const {
    // The box of the ends grown by the pen's reach holds every pixel the line draws.
    const long long ax0 = std::min(x0, x1) - static_cast<long long>(m_left),
                    ax1 = std::max(x0, x1) - static_cast<long long>(m_left);
    const long long ay0 = std::min(y0, y1) - static_cast<long long>(m_top),
                    ay1 = std::max(y0, y1) - static_cast<long long>(m_top);
    auto tiles = [this](long long bx0, long long by0, long long bx1, long long by1) {
        auto c = [](long long v) {
            return static_cast<int>(std::clamp<long long>(v, -1, 1 << 30));
        };
        return TilesCovered(c(bx0), c(by0), c(bx1), c(by1));
    };
    if (tiles(ax0 - m_reach.left, ay0 - m_reach.top, ax1 + m_reach.right, ay1 + m_reach.bottom))
        return true;
    const long long n = std::max(ax1 - ax0, ay1 - ay0);
    if (m_penWidth == 1 || n == 0 || m_spans)
        return false; // a thin line costs little more than the finer look; spans look themselves
    // A long thick line: its pieces of a tile's length along the major axis, each in the box
    // of its stretch of the ideal line grown by the reach and a pixel for rounding.
    const bool xMajor = ax1 - ax0 >= ay1 - ay0;
    const double sx = x0 - m_left, sy = y0 - m_top, dx = double(x1) - x0, dy = double(y1) - y0;
    for (long long a = 0; a < n; a += kTile) {
        const long long b = std::min(n, a + kTile);
        const double ta = double(a) / double(n), tb = double(b) / double(n);
        const double pxa = sx + dx * ta, pxb = sx + dx * tb, pya = sy + dy * ta, pyb = sy + dy * tb;
        const long long bx0 = static_cast<long long>(std::floor(std::min(pxa, pxb))) -
                              m_reach.left - (xMajor ? 0 : 1);
        const long long bx1 = static_cast<long long>(std::ceil(std::max(pxa, pxb))) +
                              m_reach.right + (xMajor ? 0 : 1);
        const long long by0 =
            static_cast<long long>(std::floor(std::min(pya, pyb))) - m_reach.top - (xMajor ? 1 : 0);
        const long long by1 = static_cast<long long>(std::ceil(std::max(pya, pyb))) +
                              m_reach.bottom + (xMajor ? 1 : 0);
        // A piece on a tile still open (an edge's ring is never wholly covered where no line
        // runs along it): its own pixels.
        if (!tiles(bx0, by0, bx1, by1) && !PixelsCovered(bx0, by0, bx1, by1))
            return false;
    }
    return true;
}

bool CLineCoverage::PixelsCovered(long long x0, long long y0, long long x1, long long y1) const {
    x0 = std::max<long long>(x0, m_needLeft);
    y0 = std::max<long long>(y0, m_needTop);
    x1 = std::min<long long>(x1, m_needRight - 1);
    y1 = std::min<long long>(y1, m_needBottom - 1);
    for (long long y = y0; y <= y1; ++y) {
        const std::uint8_t* bits = m_bits.data() + static_cast<std::size_t>(y) * m_stride;
        const auto* layer = m_layer ? reinterpret_cast<const std::uint32_t*>(
                                          m_layer->constScanLine(static_cast<int>(y)))
                                    : nullptr;
        for (long long x = x0; x <= x1; ++x)
            if (!bits[x] && !(layer && (layer[x] >> 24) != 0))
                return false;
    }
    return true;
}

void CLineCoverage::Refresh() {
    m_sinceRefresh = 0;
    const std::size_t wasOpen = m_openTiles.size();
    bool closed = m_openSum.empty();
    std::size_t keep = 0;
    for (const int t : m_openTiles) {
        const int tc = t % m_tileCols, tr = t / m_tileCols;
        const int x0 = std::max(tc << kTileShift, m_needLeft),
                  x1 = std::min((tc + 1) << kTileShift, m_needRight);
        const int y0 = std::max(tr << kTileShift, m_needTop),
                  y1 = std::min((tr + 1) << kTileShift, m_needBottom);
        const int w = x1 - x0, h = y1 - y0;
        int done = m_tileDone[static_cast<std::size_t>(t)];
        if (w > 0 && h > 0) {
            // Coverage only grows: the scan resumes at the first pixel found open last time.
            for (int y = y0 + done / w, x = x0 + done % w; y < y1; ++y, x = x0) {
                const std::uint8_t* bits = m_bits.data() + static_cast<std::size_t>(y) * m_stride;
                const auto* layer =
                    m_layer ? reinterpret_cast<const std::uint32_t*>(m_layer->constScanLine(y))
                            : nullptr;
                while (x < x1 && (bits[x] || (layer && (layer[x] >> 24) != 0)))
                    ++x, ++done;
                if (x < x1)
                    break;
            }
        }
        m_tileDone[static_cast<std::size_t>(t)] = static_cast<std::uint16_t>(done);
        if (w > 0 && h > 0 && done < w * h)
            m_openTiles[keep++] = t;
        else
            closed = true;
    }
    m_openTiles.resize(keep);
    // Tiles that no line reaches (beyond an edge the trace never runs along) stay open: while
    // a refresh closes none, the next one waits twice as long.
    m_refreshWait = keep < wasOpen ? 1 : std::min<long long>(2 * m_refreshWait, 1 << 16);
    if (!closed)
        return;
    const std::size_t cols = static_cast<std::size_t>(m_tileCols) + 1;
    m_openSum.assign(cols * (static_cast<std::size_t>(m_tileRows) + 1), 0);
    for (const int t : m_openTiles)
        m_openSum[static_cast<std::size_t>(t / m_tileCols + 1) * cols +
                  static_cast<std::size_t>(t % m_tileCols + 1)] = 1;
    for (int r = 1; r <= m_tileRows; ++r)
        for (std::size_t c = 1; c < cols; ++c) {
            const std::size_t i = static_cast<std::size_t>(r) * cols + c;
            m_openSum[i] += m_openSum[i - 1] + m_openSum[i - cols] - m_openSum[i - cols - 1];
        }
}

void CLineCoverage::SetInk(int ink) {
    // The thick lines drawn so far take the ink they were drawn in.
    Settle();
    m_ink = static_cast<std::uint8_t>(std::clamp(ink, 1, 255));
}

void CLineCoverage::Merge(CLineCoverage& other) {
    Settle();
    other.Settle();
    if (other.m_bits.size() != m_bits.size()) return;
    const std::uint8_t* s = other.m_bits.data();
    std::uint8_t* d = m_bits.data();
    for (std::size_t i = 0, n = m_bits.size(); i < n; ++i) d[i] |= s[i];
}

int CLineCoverage::Paint(CDC* dc, COLORREF colour) {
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

int CLineCoverage::PaintRects(CDC* dc, const COLORREF* inks, int count) {
    Settle();
    if (!dc || !inks || count <= 0 || m_stride == 0) return 0;
    std::vector<CBrush> brushes(static_cast<std::size_t>(count));
    struct Open {
        int x0, x1, top;
        std::uint8_t ink;
    };
    std::vector<Open> open, next;
    int rects = 0;
    auto fill = [&](const Open& r, int bottom) {
        CBrush& b = brushes[r.ink - 1u];
        if (!b.GetSafeHandle()) b.CreateSolidBrush(inks[r.ink - 1u]);
        const RECT rect{r.x0, r.top, r.x1, bottom};
        dc->FillRect(&rect, &b);
        ++rects;
    };
    // Each row's runs in order of x; a run that continues one of the row above (same ends,
    // same ink) makes that rectangle a row taller, the others close.
    for (int y = m_top; y <= m_bottom; ++y) {
        next.clear();
        std::size_t k = 0;
        if (y < m_bottom) {
            const std::uint8_t* row = m_bits.data() + static_cast<std::size_t>(y - m_top) * m_stride;
            for (std::size_t x = 0; x < m_stride;) {
                const std::uint8_t ink = row[x];
                if (ink == 0 || ink > count) {
                    ++x;
                    continue;
                }
                std::size_t e = x + 1;
                while (e < m_stride && row[e] == ink) ++e;
                const int x0 = m_left + static_cast<int>(x), x1 = m_left + static_cast<int>(e);
                while (k < open.size() && open[k].x0 < x0) fill(open[k++], y);
                if (k < open.size() && open[k].x0 == x0 && open[k].x1 == x1 && open[k].ink == ink)
                    next.push_back(open[k++]);
                else
                    next.push_back({x0, x1, y, ink});
                x = e;
            }
        }
        while (k < open.size()) fill(open[k++], y);
        open.swap(next);
    }
    return rects;
}

