/*
 * Out-of-line parts of the buffered writer. The fixed and general number formatters fill a stack
 * buffer, swap in the decimal character, then go through Put. Flush and WriteDirect hand text to
 * the file and add to the written count.
 */
#include "document/OutputBuffer.h"

#include <algorithm>
#include <cmath>

#include "platform/base/File.h"

// A zero decimal character falls back to '.', and the buffer never holds less than 4096 bytes.
COutputBuffer::COutputBuffer(CFile* file, char decimalChar, std::size_t capacity)
    : m_file(file), m_decimal(decimalChar ? decimalChar : '.'), m_buf(std::max<std::size_t>(capacity, 4096)) {}

void COutputBuffer::PutFixed(double v, int precision) {
    precision = std::clamp(precision, 0, 20);
    // Fixed notation of a huge value is long: format into a side buffer of ample size.
    char tmp[400];
    char* end = std::to_chars(tmp, tmp + sizeof tmp, v, std::chars_format::fixed, precision).ptr;
    FixDecimal(tmp, end);
    Put(tmp, static_cast<std::size_t>(end - tmp));
}

void COutputBuffer::PutGeneral(double v, int precision) {
    precision = std::clamp(precision, 1, 20);
    char tmp[64];
    char* end = std::to_chars(tmp, tmp + sizeof tmp, v, std::chars_format::general, precision).ptr;
    FixDecimal(tmp, end);
    Put(tmp, static_cast<std::size_t>(end - tmp));
}

void COutputBuffer::Flush() {
    if (m_used == 0)
        return;
    const std::size_t n = m_used;
    m_used = 0; // a failed write leaves nothing behind to be written twice
    WriteDirect(m_buf.data(), n);
}

void COutputBuffer::WriteDirect(const char* text, std::size_t n) {
    while (n > 0) {
        // Each piece is at most 2^30 bytes so its count fits the UINT that Write takes; 3 GiB goes
        // as three writes. m_written grows only after a Write returns.
        const UINT piece = static_cast<UINT>(std::min<std::size_t>(n, 1u << 30));
        m_file->Write(text, piece);
        text += piece;
        n -= piece;
        m_written += piece;
    }
}
