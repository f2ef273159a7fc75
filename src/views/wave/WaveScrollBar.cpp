/*
 * Computes the scroll origin a scroll-bar code asks for: it takes the line and page steps from the
 * zoom ratio n/d, applies the code, then snaps the result to whole zoom steps and clamps it.
 */
#include "views/wave/WaveScrollBar.h"

#include <algorithm>

#include "platform/ui/Messages.h"

namespace lm::wave {

std::int64_t TimeScrollTarget(const TimeScrollInput& in) {
    // Zoom terms of zero or less count as 1, so the division is never by zero.
    const std::int64_t n = in.zoom.n > 0 ? in.zoom.n : 1, d = in.zoom.d > 0 ? in.zoom.d : 1;
    const std::int64_t maxPos = in.count - 2;
    // With 10 divisions, 20 pixels and zoom 4/1, a page is 800 samples.
    const std::int64_t page = std::int64_t{in.divisions} * in.pixelsPerDivision * n / d;
    const std::int64_t line = std::int64_t{in.lineStep} * n / d;
    std::int64_t pos = in.origin;
    switch (in.code) {
    case SB_LINELEFT: pos -= line; break;
    case SB_LINERIGHT: pos += line; break;
    case SB_PAGELEFT: pos -= page; break;
    case SB_PAGERIGHT: pos += page; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: pos = in.track; break;
    case SB_LEFT: pos = 0; break;
    case SB_RIGHT: pos = in.count - 1; break;
    default: return in.origin;
    }
    std::int64_t upper;
    if (n > 1) {
        // With count 10002, n 4 and page 800, position 1237 snaps to 1236, and the upper limit is
        // 10000 - 800 = 9200.
        pos = pos / n * n;
        upper = maxPos / n * n - page;
    } else {
        upper = maxPos - page + 1;
    }
    // The lower limit wins when the two cross (a range shorter than a page).
    return std::max<std::int64_t>(std::min(pos, upper), 0);
}

}  // namespace lm::wave
