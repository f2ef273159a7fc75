/*
 * Pixel writes for raster targets, applied directly to the 32-bit rows of a QImage. Each public
 * routine loops over the clip rectangles, limits its work to the part of the target that falls
 * inside each one, and writes through Rop2. When the operation is copy-pen (13), it stores the
 * colour directly instead. Styled lines keep their position in the dash pattern in the caller's
 * phase variable, so a polyline continues its dashes across segments. FillColumns always writes
 * the colour directly, and FillRect calls ClearUpperVectorState before covering 4096 pixels or
 * more.
 */
#include "platform/gdi/RasterOps.h"

#include "platform/base/VectorState.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include <QImage>

namespace RasterOps {
namespace {

// This assumes a 32-bit format, and y must be a row of the image.
inline std::uint32_t* Row(QImage& image, int y) {
    return reinterpret_cast<std::uint32_t*>(image.scanLine(y));
}

// The edges are inclusive because QRect's right() and bottom() are. An empty clip list rejects
// every pixel.
inline bool InClip(const ClipRects& clip, int x, int y) {
    for (const QRect& r : clip) {
        if (x >= r.left() && x <= r.right() && y >= r.top() && y <= r.bottom()) return true;
    }
    return false;
}

// Position in a dash pattern: true while on.
inline bool StyleOn(const std::vector<int>& runs, int phase) {
    // This walks the runs, subtracting each from phase and flipping on and off until phase falls
    // inside a run. For example, with runs {3,2} and phase 4, phase 4 passes the 3-pixel on run,
    // leaving 1, which is inside the off run, so the result is false. Callers keep phase below
    // StylePeriod.
    int i = 0;
    const int n = static_cast<int>(runs.size());
    bool on = true;
    while (phase >= runs[static_cast<std::size_t>(i)]) {
        phase -= runs[static_cast<std::size_t>(i)];
        on = !on;
        i = (i + 1) % n;
    }
    return on;
}

int StylePeriod(const std::vector<int>& runs) {
    // For example, runs {2,1,3} sum to 6, and because the count is odd the period is 12: on 2, off
    // 1, on 3, then off 2, on 1, off 3.
    int p = 0;
    for (int r : runs) p += r;
    // An odd count of runs swaps on and off in the second round.
    return (runs.size() % 2) ? 2 * p : p;
}

// This is Bresenham's algorithm along the major axis, covering steps 0 to n-1, so the end point is
// left out. When the pen has no phase of its own, the progress is kept in a local variable and
// dropped at the end.
void StyledLine(QImage& image, const ClipRects& clip, int x0, int y0, int x1, int y1, const PixelPen& pen) {
    const long long dx = std::llabs(static_cast<long long>(x1) - x0), dy = std::llabs(static_cast<long long>(y1) - y0);
    const int sx = x1 > x0 ? 1 : -1, sy = y1 > y0 ? 1 : -1;
    const long long n = std::max(dx, dy);
    const bool styled = pen.runs && !pen.runs->empty();
    const int period = styled ? std::max(1, StylePeriod(*pen.runs)) : 1;
    int phaseLocal = 0;
    int& phase = pen.phase ? *pen.phase : phaseLocal;
    // A zero-length line returns before phase is changed.
    if (n == 0) return;

    // Only the steps whose major coordinate lies inside the clip box are walked; the
    // Bresenham state at the first of them is computed directly, so far-away end points
    // cost nothing and the pixels are the same as a walk from the start.
    QRect box;
    // This uses the bounding box of all the clip rectangles. Pixels inside the box but outside
    // every rectangle are still rejected by InClip.
    for (const QRect& r : clip) box = box.united(r);
    const bool xMajor = dx >= dy;
    const long long major0 = xMajor ? x0 : y0, minor0 = xMajor ? y0 : x0;
    const int smaj = xMajor ? sx : sy, smin = xMajor ? sy : sx;
    const long long big = xMajor ? dx : dy, small = xMajor ? dy : dx;
    const long long lo = xMajor ? box.left() : box.top(), hi = xMajor ? box.right() : box.bottom();
    // These are the step indexes where the major coordinate enters and leaves the box, for either
    // direction. For example, x0 = -1000 moving right with the box's left edge at 0 gives first =
    // 1000.
    long long first = smaj > 0 ? lo - major0 : major0 - hi;
    long long last = smaj > 0 ? hi - major0 : major0 - lo;
    first = std::max(0LL, first);
    last = std::min(n - 1, last);
    // When no step falls inside the box, the dash phase still advances by the whole length so that
    // the next segment's dashes line up.
    if (first > last) {
        if (styled) phase = static_cast<int>((phase + n) % period);
        return;
    }
    const long long half = big / 2;
    // This computes the state after the first `first` steps in closed form: k is the number of
    // minor steps taken so far. For example, with big = 10, small = 3 and first = 4: over = 12 - 5
    // = 7, k = 1 and err = 5 - 12 + 10 = 3, which matches walking the four steps one by one.
    const long long over = first * small - half;
    const long long k = over > 0 ? (over + big - 1) / big : 0;
    long long err = half - first * small + k * big;
    long long major = major0 + smaj * first, minor = minor0 + smin * k;
    if (styled) phase = static_cast<int>((phase + first) % period);
    for (long long i = first; i <= last; ++i) {
        bool on = true;
        if (styled) {
            on = StyleOn(*pen.runs, phase);
            phase = (phase + 1) % period;
        }
        const int x = static_cast<int>(xMajor ? major : minor), y = static_cast<int>(xMajor ? minor : major);
        // Off pixels are drawn only when opaqueGaps is set, in gapColour, through the same raster
        // operation.
        if ((on || pen.opaqueGaps) && InClip(clip, x, y)) {
            std::uint32_t* p = Row(image, y) + x;
            *p = Rop2(pen.rop, on ? pen.colour : pen.gapColour, *p);
        }
        major += smaj;
        err -= small;
        if (err < 0) {
            minor += smin;
            err += big;
        }
    }
    // This adds the steps after the last one drawn, so phase advances by n in total, the same as a
    // full walk.
    if (styled) phase = static_cast<int>((phase + (n - 1 - last)) % period);
}

}  // namespace

void Line(QImage& image, const ClipRects& clip, int x0, int y0, int x1, int y1, const PixelPen& pen) {
    // A zero-length line or an empty clip draws nothing and leaves phase as it was.
    if (clip.empty() || (x0 == x1 && y0 == y1)) return;
    const bool simple = !pen.runs || pen.runs->empty();
    if (simple && x0 == x1) {
        // The hot path of the traces: a solid vertical run.
        const int lo = y1 > y0 ? y0 : y1 + 1;
        const int hi = y1 > y0 ? y1 - 1 : y0;
        // The stride is measured in 32-bit words, so p can step straight down the column.
        const std::size_t stride = static_cast<std::size_t>(image.bytesPerLine()) / 4;
        for (const QRect& r : clip) {
            if (x0 < r.left() || x0 > r.right()) continue;
            const int a = std::max(lo, r.top()), b = std::min(hi, r.bottom());
            if (a > b) continue;
            std::uint32_t* p = Row(image, a) + x0;
            if (pen.rop == 13) {
                for (int y = a; y <= b; ++y, p += stride) *p = pen.colour;
            } else {
                for (int y = a; y <= b; ++y, p += stride) *p = Rop2(pen.rop, pen.colour, *p);
            }
        }
        return;
    }
    if (simple && y0 == y1) {
        const int lo = x1 > x0 ? x0 : x1 + 1;
        const int hi = x1 > x0 ? x1 - 1 : x0;
        for (const QRect& r : clip) {
            if (y0 < r.top() || y0 > r.bottom()) continue;
            const int a = std::max(lo, r.left()), b = std::min(hi, r.right());
            if (a > b) continue;
            std::uint32_t* p = Row(image, y0);
            if (pen.rop == 13) {
                std::fill(p + a, p + b + 1, pen.colour);
            } else {
                for (int x = a; x <= b; ++x) p[x] = Rop2(pen.rop, pen.colour, p[x]);
            }
        }
        return;
    }
    // Diagonal and dashed lines take the general path.
    StyledLine(image, clip, x0, y0, x1, y1, pen);
}

void Pixel(QImage& image, const ClipRects& clip, int x, int y, std::uint32_t colour, int rop) {
    if (!InClip(clip, x, y)) return;
    std::uint32_t* p = Row(image, y) + x;
    *p = Rop2(rop, colour, *p);
}

void FillRect(QImage& image, const ClipRects& clip, const QRect& rect, std::uint32_t colour, int rop) {
    // The product is taken in 64 bits so that very large rectangles cannot overflow int.
    if (std::int64_t{rect.width()} * rect.height() >= 4096) ClearUpperVectorState();
    for (const QRect& c : clip) {
        const QRect r = c.intersected(rect);
        if (r.isEmpty()) continue;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            std::uint32_t* p = Row(image, y);
            if (rop == 13) {
                std::fill(p + r.left(), p + r.right() + 1, colour);
            } else {
                for (int x = r.left(); x <= r.right(); ++x) p[x] = Rop2(rop, colour, p[x]);
            }
        }
    }
}

void FillColumns(QImage& image, const ClipRects& clip, int x, int dy, const int* top, const int* bottom, int count,
                 std::uint32_t colour) {
    // A band's row is a few cache lines: rows that every column of the band covers are
    // plain fills, the others a select per pixel that the compiler vectorises.
    constexpr int kBand = 64;
    if (count <= 0 || clip.empty()) return;
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (int b = 0; b < count; b += kBand) {
        const int w = std::min(kBand, count - b);
        // lo and hi are the union of the band's rows, and allLo and allHi are the rows shared by
        // every column. An empty column sets allLo to LLONG_MAX, and later max calls keep it
        // there, so no row of that band is treated as full.
        long long lo = LLONG_MAX, hi = LLONG_MIN, allLo = LLONG_MIN, allHi = LLONG_MAX;
        for (int i = b; i < b + w; ++i) {
            if (top[i] > bottom[i]) {
                allLo = LLONG_MAX;
                continue;
            }
            lo = std::min<long long>(lo, top[i]), hi = std::max<long long>(hi, bottom[i]);
            allLo = std::max<long long>(allLo, top[i]), allHi = std::min<long long>(allHi, bottom[i]);
        }
        if (lo > hi) continue;
        const long long bandLeft = static_cast<long long>(x) + b;
        for (const QRect& c : clip) {
            const long long x0 = std::max<long long>(bandLeft, c.left());
            const long long x1 = std::min<long long>(bandLeft + w - 1, c.right());
            const long long y0 = std::max<long long>(lo + dy, c.top()), y1 = std::min<long long>(hi + dy, c.bottom());
            if (x0 > x1 || y0 > y1) continue;
            const int n = static_cast<int>(x1 - x0 + 1);
            // Because x0 is at least bandLeft, which is at least x, these offsets point into the
            // caller's arrays for the clipped columns.
            const int* t = top + (x0 - x);
            const int* u = bottom + (x0 - x);
            for (long long y = y0; y <= y1; ++y) {
                auto* row = reinterpret_cast<std::uint32_t*>(bits + y * stride) + x0;
                const long long v = y - dy;  // the row in the runs' own terms
                if (v >= allLo && v <= allHi) {
                    std::fill(row, row + n, colour);
                    continue;
                }
                const int vi = static_cast<int>(v);
                // This writes colour where the row lies within the column's range and puts the
                // existing pixel back everywhere else.
                for (int i = 0; i < n; ++i) row[i] = (t[i] <= vi && vi <= u[i]) ? colour : row[i];
            }
        }
    }
}

void ApplyToRect(QImage& image, const ClipRects& clip, const QRect& rect, int ropKind, std::uint32_t pattern) {
    for (const QRect& c : clip) {
        const QRect r = c.intersected(rect);
        if (r.isEmpty()) continue;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            std::uint32_t* p = Row(image, y);
            for (int x = r.left(); x <= r.right(); ++x) {
                // Kinds 0, 1, 2 and 4 force alpha to 0xFF; kind 3 writes pattern exactly as it was
                // passed.
                switch (ropKind) {
                case 0: p[x] = 0xFF000000u; break;
                case 1: p[x] = 0xFFFFFFFFu; break;
                case 2: p[x] = ~p[x] | 0xFF000000u; break;
                case 3: p[x] = pattern; break;
                default: p[x] = (p[x] ^ pattern) | 0xFF000000u; break;
                }
            }
        }
    }
}

void CombineLayer(QImage& image, const ClipRects& clip, const QImage& layer, int x, int y, int rop) {
    const QRect placed(x, y, layer.width(), layer.height());
    for (const QRect& c : clip) {
        const QRect r = c.intersected(placed);
        if (r.isEmpty()) continue;
        for (int yy = r.top(); yy <= r.bottom(); ++yy) {
            std::uint32_t* p = Row(image, yy);
            // The layer is read at (xx - x, yy - y). Because r lies inside placed, both indexes
            // stay within the layer.
            const auto* s = reinterpret_cast<const std::uint32_t*>(layer.constScanLine(yy - y));
            for (int xx = r.left(); xx <= r.right(); ++xx) {
                const std::uint32_t src = s[xx - x];
                // Fully transparent layer pixels leave the destination unchanged. Any other alpha
                // is made opaque before Rop2 is applied.
                if ((src >> 24) == 0) continue;
                p[xx] = Rop2(rop, src | 0xFF000000u, p[xx]);
            }
        }
    }
}

}  // namespace RasterOps
