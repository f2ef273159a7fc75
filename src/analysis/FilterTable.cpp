/*
 * Maps the ten filter choices to text, to a minimum run in samples and back, and clamps a double
 * into a sample-position range.
 */
#include "analysis/FilterTable.h"

#include <cmath>
#include <cstdio>

namespace analysis {

const double kFilterDivs[kFilterChoices] = {0.0, 0.1, 0.2, 0.5, 1.0, 1.5, 2.0, 2.5, 5.0, 10.0};

CString FilterChoiceText(int index) {
    if (index <= 0 || index >= kFilterChoices)
        return "OFF";
    char b[16];
    std::snprintf(b, sizeof b, "%3.1f", kFilterDivs[index]);
    return b;
}

std::uint32_t FilterSamples(int index, double samplesPerDiv) {
    if (index <= 0 || index >= kFilterChoices)
        return 0;
    // Example: 0.5 divisions at 1000 samples per division gives 500; 0.1 at 15 gives 1.5,
    // truncated to 1.
    const double v = std::trunc(kFilterDivs[index] * samplesPerDiv);
    if (!(v > 0))
        return 0;
    return v >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(v);
}

int FilterChoiceOf(double samples, double samplesPerDiv) {
    // The 0.05 slack undoes truncation: 499 samples at 1000 per division give 0.549, which finds
    // choice 0.5 again; a zero rate takes samples as divisions.
    const double x = (samplesPerDiv != 0 ? samples / samplesPerDiv : samples) + 0.05;
    for (int i = kFilterChoices - 1; i > 0; --i)
        if (kFilterDivs[i] <= x)
            return i;
    return 0;
}

std::int64_t ClampToPosition(double v, std::int64_t lo, std::int64_t hi) {
    if (std::isnan(v) || v <= static_cast<double>(lo))
        return lo;
    if (v >= static_cast<double>(hi))
        return hi;
    return static_cast<std::int64_t>(v);
}

} // namespace analysis
