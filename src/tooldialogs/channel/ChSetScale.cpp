/*
 * Converts a channel's display scale between four descriptions: upper and lower values, ratio and
 * offset, range with a zero position in percent, and a magnification factor. Gain and offset take
 * part only when q.scaling is set. Results that come out NaN or infinite are stored as 0, so
 * impossible input yields zeros.
 */
#include "tooldialogs/channel/ChSetScale.h"

#include <algorithm>
#include <cmath>

namespace chset {
namespace {
// A hostile header can make F or V 0: they are at least 1 where they divide.
double F(const ScaleQuantities& q) { return std::max(1, q.fullScale); }
double V(const ScaleQuantities& q) { return std::max(1, q.divisions); }
double Gain(const ScaleQuantities& q) { return q.scaling ? q.gain : 1.0; }
double Off(const ScaleQuantities& q) { return q.scaling ? q.offset : 0.0; }
double Finite(double v) { return std::isfinite(v) ? v : 0.0; }
}  // namespace

// The raw upper and lower values give ratio = kr * F / (u - l). With F = 10, kr = 1, u = 10 and l
// = 0, the ratio is 1 and the offset is -1. Zero gain or equal bounds leave both at 0.
void UpperLowerToRatio(const ScaleQuantities& q, double upper, double lower, double& ratio, double& offset) {
    ratio = offset = 0.0;
    const double g = Gain(q);
    if (g == 0.0)
        return;
    const double u = (upper - Off(q) - q.base) / g;
    const double l = (lower - Off(q) - q.base) / g;
    if (u == l || !std::isfinite(u) || !std::isfinite(l))
        return;
    const double f = F(q), h = std::floor(f / 2);
    ratio = Finite(q.kr / ((u - l) / f));
    offset = Finite(2.0 * h * (l + u) / ((l - u) * f));
    if (ratio == 0.0)
        offset = 0.0;
}

void RatioToRange(const ScaleQuantities& q, double ratio, double offset, double& range, double& zeroPos) {
    // With kr = 1, F = 10, V = 10 and ratio 1, the range is 1 per division. z is the scaling
    // offset as a percent of the full height.
    range = ratio == 0.0 ? 0.0 : Finite(q.kr * F(q) / (ratio * V(q)));
    if (q.scaling)
        range *= q.gain;
    const double z = range == 0.0 ? 0.0 : Finite(Off(q) / range / V(q) * 100.0);
    if (q.grid24) {
        // Offset 0 without scaling puts zero at 50 %, and offset -1 puts it at 0 %. Grid-24 views
        // step 60 % per offset unit and snap rounding dust to 0.
        zeroPos = offset * 60.0 + 50.0 - z;
        if (std::fabs(zeroPos) < 1e-10)
            zeroPos = 0.0;
    } else {
        zeroPos = offset * 50.0 + 50.0 - z;
    }
    zeroPos = Finite(zeroPos);
}

// This reverses RatioToRange for the non-grid-24 form, so range 1 at 50 % gives ratio 1 and offset
// 0 again.
void RangeToRatio(const ScaleQuantities& q, double range, double zeroPos, double& ratio, double& offset) {
    ratio = offset = 0.0;
    double r = range;
    if (q.scaling) {
        if (q.gain == 0.0)
            return;
        r = range / q.gain;
    }
    const double z = range == 0.0 ? 0.0 : Finite(Off(q) / range / V(q) * 100.0);
    if (r == 0.0 || !std::isfinite(r))
        return;
    ratio = Finite(q.kr / r / (V(q) / F(q)));
    offset = Finite((zeroPos - 50.0 + z) * 2.0 / 100.0);
}

// With V = 10, range 1 and offset 0, upper is 5 and lower is -5. The offset moves both by half the
// divisions times the offset.
void RangeToUpperLower(const ScaleQuantities& q, double range, double offset, double& upper, double& lower) {
    const double half = V(q) / 2.0;
    double m = half * offset;
    if (q.grid24)
        m *= kGrid24;
    upper = Finite((half - m) * range + Off(q) + q.base);
    lower = Finite((-half - m) * range + Off(q) + q.base);
}

// Magnification divides the half full scale (h = floor(F/2)). Factor 2 with F = 10, kr = 1 and no
// offset gives 2.5 and -2.5; a zero or non-finite factor gives both 0.
void MagToUpperLower(const ScaleQuantities& q, double factor, double offset, double& upper, double& lower) {
    if (factor == 0.0 || !std::isfinite(factor)) {
        upper = lower = 0.0;
        return;
    }
    const double f = F(q), h = std::floor(f / 2);
    double m = (f / 2.0) * offset;
    if (q.grid24)
        m *= kGrid24;
    const double g = Gain(q);
    upper = Finite(g * (h - m) * q.kr / factor + Off(q) + q.base);
    lower = Finite(g * (-h - m) * q.kr / factor + Off(q) + q.base);
}

// Position 50 gives offset 0, 100 gives 1 and 0 gives -1, multiplied by kGrid24 on grid-24 views.
double PositionToOffset(const ScaleQuantities& q, int position) {
    double o = (position - 50) * 2.0 / 100.0;
    return q.grid24 ? o * kGrid24 : o;
}

}  // namespace chset
