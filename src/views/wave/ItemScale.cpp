/*
 * Turns a channel header into its starting vertical scale: a variable display maps the physical
 * span upper .. lower onto the graph, otherwise the zoom table and the zero fraction give ratio
 * and offset. Any failed check in the variable branch falls through to magnification.
 */
#include "views/wave/ItemScale.h"

#include <algorithm>
#include <cmath>

#include "views/base/DisplayItem.h"

namespace lm::wave {

ItemScale ScaleFromHeader(const ItemScaleInput& in) {
    ItemScale s;
    const int v = std::max(1, in.divisions);
    if (in.variable) {
        const double g = in.scaling ? in.gain : 1.0;
        const double o = in.scaling ? in.offset : 0.0;
        const double u = (in.upper - o - in.base) / g;
        const double l = (in.lower - o - in.base) / g;
        if (g != 0.0 && std::isfinite(u) && std::isfinite(l) && u != l) {
            const double f = v, h = std::floor(f / 2);
            const double ratio = in.kr / ((u - l) / f);
            // u and l are raw values after undoing offset, base and gain. For an even division
            // count this is -(l + u) / (u - l): u = 2, l = 0 gives -1.
            const double offset = 2.0 * h * (l + u) / ((l - u) * f);
            if (std::isfinite(ratio) && ratio != 0.0 && std::isfinite(offset)) {
                s.scaleMode = 1;
                s.magIndex = 1;
                s.position = 50;
                s.ratio = ratio;
                s.offset = offset;
                s.upper = in.upper;
                s.lower = in.lower;
                s.rangePerDiv = in.kr * f / (ratio * v) * (in.scaling ? in.gain : 1.0);
                return s;
            }
        }
    }
    s.magIndex = in.zoomIndex >= 0 && in.zoomIndex < kMagTableSize ? in.zoomIndex : 1;
    s.ratio = kMagTable[s.magIndex];
    // Whole per cents, as the instrument and the scale page keep them.
    const double frac = std::isfinite(in.zeroFraction) ? std::clamp(in.zeroFraction, -20.0, 20.0) : 0.0;
    // Example: a zero fraction of 0.5 gives position 75 and offset 0.5, or about 0.4167 on the
    // 24-division grid.
    s.position = static_cast<int>(std::lround(50.0 + frac * 50.0));
    s.offset = (s.position - 50) * 2.0 / 100.0 * (in.grid24 ? 20.0 / 24.0 : 1.0);
    return s;
}

}  // namespace lm::wave
