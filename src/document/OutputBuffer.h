#pragma once
// COutputBuffer: the buffered text writer of the conversions. Numbers are formatted with
// std::to_chars straight into a large buffer that is written to the file in big pieces,
// so a row costs one formatting call per cell and no allocation. Text formats put the
// locale's decimal character in the numbers; machine formats pass '.'.
// A write error surfaces as the file's CFileException. One thread.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

class CFile;

class COutputBuffer {
public:
    // The file stays owned by the caller; Flush before closing it.
    explicit COutputBuffer(CFile* file, char decimalChar = '.', std::size_t capacity = 1 << 18);
    COutputBuffer(const COutputBuffer&) = delete;
    COutputBuffer& operator=(const COutputBuffer&) = delete;
    // Drops what is still buffered (call Flush to keep it).
    ~COutputBuffer() = default;

    void Put(char c) {
        Reserve(1);
        m_buf[m_used++] = c;
    }
    void Put(const char* text, std::size_t n) {
        if (n > m_buf.size() - m_used) {
            Flush();
            if (n > m_buf.size()) {
                WriteDirect(text, n);
                return;
            }
        }
        std::memcpy(m_buf.data() + m_used, text, n);
        m_used += n;
    }
    void Put(const char* text) { Put(text, std::strlen(text)); }
    // "%+.*e" (forceSign) or "%.*e" as the C library prints it, with the decimal character.
    void PutExp(double v, int precision, bool forceSign) {
        precision = precision < 0 ? 0 : (precision > 40 ? 40 : precision);
        Reserve(static_cast<std::size_t>(precision) + 32);
        PutExpReserved(v, precision, forceSign);
    }
    // Makes room for n bytes, so that the ...Reserved writers below may follow without a
    // test each (a row reserves its widest text once).
    void Reserve(std::size_t n) {
        if (n > m_buf.size() - m_used) {
            Flush();
            if (n > m_buf.size())
                m_buf.resize(n);
        }
    }
    // As PutExp, into room reserved before: precision 0..40 and at most precision + 32 bytes.
    void PutExpReserved(double v, int precision, bool forceSign) {
        char* start = m_buf.data() + m_used;
        char* p = start;
        if (forceSign && !std::signbit(v))
            *p++ = '+';
        char* end = std::to_chars(p, start + precision + 32, v, std::chars_format::scientific, precision).ptr;
        if (m_decimal != '.')
            FixDecimal(p, end);
        m_used += static_cast<std::size_t>(end - start);
    }
    void PutReserved(char c) { m_buf[m_used++] = c; }
    // "%d".
    void PutInt(std::int64_t v) {
        Reserve(24);
        char* p = m_buf.data() + m_used;
        m_used += static_cast<std::size_t>(std::to_chars(p, p + 24, v).ptr - p);
    }
    // "%.*f" with the decimal character.
    void PutFixed(double v, int precision);
    // "%.*g" with the decimal character.
    void PutGeneral(double v, int precision);

    // Writes the buffered text to the file.
    void Flush();
    // Forgets the buffered text (after a failure).
    void Discard() { m_used = 0; }
    std::uint64_t BytesWritten() const { return m_written + m_used; }

private:
    void WriteDirect(const char* text, std::size_t n);
    void FixDecimal(char* from, char* to) {
        if (m_decimal != '.')
            for (char* q = from; q < to; ++q)
                if (*q == '.')
                    *q = m_decimal;
    }

    CFile* m_file;
    char m_decimal;
    std::vector<char> m_buf;
    std::size_t m_used = 0;
    std::uint64_t m_written = 0;
};
