#pragma once
// What the header fuzzers share: a reader that hands out the input's bytes one by one or
// fills whole blocks from it, and the one header record they reuse between runs (it is
// large, and Reset clears it).
#include <cstddef>
#include <cstdint>
#include <memory>

#include "header/WaveHeadInfo.h"

class FuzzReader {
public:
    FuzzReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    // The next byte; 0 once the input is used up.
    std::uint8_t Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    // Fills dest with the next bytes, cycling over the input so every slot gets content.
    void Fill(BYTE* dest, std::size_t n) {
        if (m_size == 0)
            return;
        for (std::size_t i = 0; i < n; ++i)
            dest[i] = m_data[(m_pos + i) % m_size];
        m_pos = (m_pos + n) % (m_size + 1);
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

inline CWaveHeadInfo& FuzzHeadRecord() {
    static auto record = std::make_unique<CWaveHeadInfo>();
    return *record;
}

// The first three bytes choose the data-format code (from the list below), the model family
// and the recording function.
inline void ChooseFamily(CWaveHeadInfo& h, FuzzReader& in) {
    static constexpr int kCodes[] = {0, 1, 2, 3, 5, 8, 9, 10, 11, 13, 14, 15};
    h.m_nDataFormat = kCodes[in.Byte() % (sizeof kCodes / sizeof kCodes[0])];
    h.m_nModelFamily = in.Byte() % 20;
    h.m_nFunction = in.Byte() % 11;
}

// The reused record, cleared, with its family chosen from the input's first bytes.
inline CWaveHeadInfo& FreshFuzzRecord(FuzzReader& in) {
    CWaveHeadInfo& h = FuzzHeadRecord();
    h.Reset();
    ChooseFamily(h, in);
    return h;
}

// The first header block of each file kind (block, text and combined headers).
inline void FillHeadBlocks(CWaveHeadInfo& h, FuzzReader& in) {
    in.Fill(h.m_HeaderBlock0.data(), 512);
    in.Fill(h.m_HeaderBlockW0.data(), 512);
    in.Fill(h.m_AppBlock0.data(), 512);
}
