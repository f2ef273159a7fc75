/*
 * Clips one trace segment to a vertical band by classing each end as inside (0), below lo (1) or
 * above hi (2). The pair of classes picks up to three vertices, which are drawn with LineTo from
 * the pen's current position.
 */
#include "views/base/ClipLine.h"

#include <cstdlib>

#include "platform/gdi/CDC.h"

namespace lm::wave {
namespace {

int Classify(std::int64_t y, int lo, int hi) { return y < lo ? 1 : (y > hi ? 2 : 0); }

// Saturates a 64-bit coordinate to the int range LineTo takes, so a far end lands on the range
// edge instead of wrapping.
int ToInt(std::int64_t v) {
    return v < INT32_MIN ? INT32_MIN : (v > INT32_MAX ? INT32_MAX : static_cast<int>(v));
}

}  // namespace

int ClipLinePoints(std::int64_t x, std::int64_t y, std::int64_t px, std::int64_t py, int lo, int hi,
                   int out[3][2]) {
    const int c0 = Classify(py, lo, hi);
    const int c1 = Classify(y, lo, hi);
    int n = 0;
    auto put = [&](std::int64_t px_, std::int64_t py_) {
        out[n][0] = ToInt(px_);
        out[n][1] = ToInt(py_);
        ++n;
    };
    if (c0 == c1) {
        // Both ends on the same side: one vertex, the end itself when inside, else x pinned to the
        // crossed edge.
        put(x, c1 == 0 ? y : (c1 == 1 ? lo : hi));
        return n;
    }
    // The classes differ, so dy is not 0.
    const std::int64_t dx = x - px;
    const std::int64_t dy = std::llabs(y - py);
    // Horizontal distance to each edge crossing, dx scaled by the share of the drop to that edge.
    // For example px 0, py -10, x 100, y 30, lo 0 gives dy 40 and aLo 10 x 100 / 40 = 25.
    const std::int64_t aLo = std::llabs(std::int64_t{lo} - py) * dx / dy;
    const std::int64_t aHi = std::llabs(std::int64_t{hi} - py) * dx / dy;
    if (c0 == 2 && c1 == 1) {
        put(px + aHi, hi), put(px + aLo, lo), put(x, lo);
    } else if (c0 == 1 && c1 == 2) {
        put(px + aLo, lo), put(px + aHi, hi), put(x, hi);
    } else if (c0 == 1) {
        put(px + aLo, lo), put(x, y);
    } else if (c0 == 2) {
        put(px + aHi, hi), put(x, y);
    } else if (c1 == 1) {
        put(px + aLo, lo), put(x, lo);
    } else {
        put(px + aHi, hi), put(x, hi);
    }
    return n;
}

void ClipLineTo(CDC* dc, std::int64_t x, std::int64_t y, std::int64_t px, std::int64_t py, int lo, int hi) {
    int pts[3][2];
    const int n = ClipLinePoints(x, y, px, py, lo, hi, pts);
    for (int i = 0; i < n; ++i) dc->LineTo(pts[i][0], pts[i][1]);
}

}  // namespace lm::wave
