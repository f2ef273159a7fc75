#pragma once
// The time scroll bar's answer to a scroll code: the new scroll origin of the view.
// Plain arithmetic over 64-bit sample positions; the view reads the bar and applies it.
#include <cstdint>

#include "views/wave/TimeZoom.h"

namespace lm::wave {

struct TimeScrollInput {
    unsigned code = 0;             // SB_ code
    std::int64_t origin = 0;       // the current scroll origin
    std::int64_t track = 0;        // the bar's position (thumb codes), in samples
    std::int64_t count = 0;        // samples of the display range
    int divisions = 5;             // horizontal divisions
    int pixelsPerDivision = 20;
    ZoomStep zoom;
    int lineStep = 100;            // pixels per line at 1:1
};

// The origin a scroll code asks for: a line is lineStep x n / d samples, a page one screen
// less one pixel; a compressed zoom keeps the origin on whole steps of n samples; the
// origin stays inside 0 .. the last full screen. SB_ENDSCROLL and unknown codes keep it.
std::int64_t TimeScrollTarget(const TimeScrollInput& in);

}  // namespace lm::wave
