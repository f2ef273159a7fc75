// Header values the time-axis view starts from: the display ratio and the measurement item
// switches of a settings file.
#include <algorithm>
#include <cstring>

#include "header/WaveHeadInfo.h"

void CWaveHeadInfo::GetDisplayRatio(std::int64_t& samples, std::int64_t& pixels) const {
    // "x1/100" compresses 100 samples into a pixel, "x10" spreads one sample over 10.
    samples = m_nMagnificationDivisor;
    pixels = m_nMagnification;
}

bool CWaveHeadInfo::GetCalcItemBytes(BYTE* out, int count) const {
    if (!m_pSettings || !out || count <= 0) return false;
    const int n = std::min<int>(count, static_cast<int>(sizeof m_pSettings->measureItems));
    std::memcpy(out, m_pSettings->measureItems, static_cast<std::size_t>(n));
    return true;
}
