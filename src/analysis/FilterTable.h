#pragma once
// The filter choices shared by the calculation settings and the level search: "OFF" and
// a number of time-axis divisions, turned into a minimum run in samples with the file's
// samples per division (truncated) and back to the nearest choice not above it.
#include <cstdint>

#include "platform/base/CString.h"

namespace analysis {

constexpr int kFilterChoices = 10;
extern const double kFilterDivs[kFilterChoices];  // 0 ("OFF"), 0.1 .. 10.0

// "OFF" for index 0, else the divisions as "%3.1f".
CString FilterChoiceText(int index);
// trunc(divisions x samples per division), clamped in floating point to 0..2^32-1.
std::uint32_t FilterSamples(int index, double samplesPerDiv);
// The largest choice whose divisions are at most samples / samplesPerDiv + 0.05.
int FilterChoiceOf(double samples, double samplesPerDiv);
// A double as a sample position: NaN and values beyond the range give the nearest end.
std::int64_t ClampToPosition(double v, std::int64_t lo, std::int64_t hi);

} // namespace analysis
