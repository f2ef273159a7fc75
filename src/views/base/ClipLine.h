#pragma once
// The clipped line of point-to-point trace drawing: a segment from the pen's position to
// (x, y), kept inside a graph's vertical band lo .. hi (lo = top - 2, hi = bottom + 1). The
// pen is always left on the band at the clipped end, so the next call continues from
// there; no MoveTo is ever issued. Ends may lie anywhere in the 32-bit range: the
// crossing points are computed in 64 bits.
#include <cstdint>

class CDC;

namespace lm::wave {


// The vertices ClipLineTo draws for the segment (px, py) .. (x, y): up to three, into out;
// answers their count.
int ClipLinePoints(std::int64_t x, std::int64_t y, std::int64_t px, std::int64_t py, int lo, int hi, int out[3][2]);

void ClipLineTo(CDC* dc, std::int64_t x, std::int64_t y, std::int64_t px, std::int64_t py, int lo, int hi);

}  // namespace lm::wave
