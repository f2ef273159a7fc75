/*
 * Holds the view's marks inside the data range: cursors are clamped, the section pair is ordered,
 * and search marks go into a bounded history. JumpOrigin centres a sample on screen, and
 * VoltCursorRaw turns a volt-cursor position into the channel's raw value.
 */
#include "views/wave/WaveMarks.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lm::wave {

// Unused history slots read -1.
CWaveMarks::CWaveMarks() { history.fill(-1); }

void CWaveMarks::RecalcCursorReadouts(int divisions, double scale) {
    for (auto& set : timeCursor)
        for (std::int64_t& c : set) c = std::clamp(c, dataStart, std::max(dataStart, dataEnd));
    double h = 0.0;
    // For 10 divisions at scale 1, h = trunc(1000) / 2 = 500. Only set 0 of the volt cursors is
    // clamped.
    if (std::isfinite(scale) && scale != 0.0) h = std::trunc(divisions * 100.0 / scale) / 2.0;
    if (!std::isfinite(h) || h > 1e9) h = 1e9;
    const int bound = static_cast<int>(std::trunc(std::fabs(h)));
    for (int& v : voltCursor[0]) v = std::clamp(v, -bound, bound);
}

void CWaveMarks::SetSectionRange(std::int64_t a, std::int64_t b) {
    if (a > b) std::swap(a, b);
    // After the swap, an end outside the data falls back to that end of the data.
    if (a < dataStart || a > dataEnd) a = dataStart;
    if (b < dataStart || b > dataEnd) b = dataEnd;
    sectionStart = a;
    sectionEnd = b;
}

void CWaveMarks::SetSearchMark(std::int64_t pos) {
    searchMark = pos;
    if (pos >= dataStart && pos <= dataEnd) searchShown = true;
    // The history stops growing at kHistorySize and skips a repeat of its last entry. searchShown
    // is only ever set here, never cleared.
    if (historyCount < kHistorySize && (historyCount == 0 || history[historyCount - 1] != pos)) {
        history[historyCount++] = pos;
        historyChanged = true;
    }
}

void CWaveMarks::ClearSearchMarks() {
    searchMark = -1;
    searchShown = false;
    history.fill(-1);
    historyCount = 0;
}

bool CWaveMarks::SetSecondMark(std::int64_t pos, std::int64_t sampleCount) {
    if (pos < 0 || pos > sampleCount - 1) return false;
    secondMark = pos;
    return true;
}

std::int64_t JumpOrigin(std::int64_t position, std::int64_t dataStart, std::int64_t count, std::int64_t screen,
                        std::int64_t origin) {
    if (count <= screen) return origin;
    const std::int64_t r = position - dataStart;
    const std::int64_t half = screen / 2;
    if (r <= half) return 0;
    // With count 10000 and screen 1000, sample 5000 gives origin 4500. Sample 9800 fails this test
    // and gets 10000 - 1000 - 1 = 8999.
    if (count - half > r && r <= count) return r - half;
    return std::max<std::int64_t>(0, count - screen - 1);
}

double VoltCursorRaw(int p, double s, int n, double r, double o) {
    const double den = s * r;
    if (!std::isfinite(den) || den == 0.0) return std::numeric_limits<double>::quiet_NaN();
    const double v = (p * s / 100.0 - n * o / 2.0) / den;
    return std::isfinite(v) ? v : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace lm::wave
