#pragma once
// The COMTRADE export (IEEE C37.111-1999, ASCII): a configuration file and a data file
// of the raw 16-bit samples with the scaling that turns them into physical values.
// The channels are those of the text conversion's column list that hold one 16-bit
// sample (calculation channels left out) and the logic bits, so every declared channel
// has cells in every row. Numbers are written with '.' whatever the locale. UI thread.
#include <cstdint>
#include <vector>

class CLmtrDoc;
class CWaveHeadInfo;
class COutputBuffer;

struct ComtradeLayout {
    std::vector<int> analog;                  // channel numbers
    std::vector<std::pair<int, int>> digital; // (logic unit, bit)
    std::uint64_t first = 0, last = 0, step = 1;
    std::uint64_t rows = 0;                   // data rows the range gives
};

// The channels and the range of the current request; false when nothing can be written
// (no sample in range is still a valid, empty export).
ComtradeLayout BuildComtradeLayout(const CWaveHeadInfo& head);
void WriteComtradeConfig(const CLmtrDoc& doc, const CWaveHeadInfo& head, const ComtradeLayout& layout,
                         COutputBuffer& out);
// False when the user confirmed Cancel (doc.m_bConvertCancelled set), or when the work must
// end without asking (not set: nothing is kept). File errors propagate.
// On Cancel layout.rows becomes the rows written, so the configuration written after
// the data declares them.
bool WriteComtradeData(CLmtrDoc& doc, const CWaveHeadInfo& head, ComtradeLayout& layout, COutputBuffer& out);
