/*
 * The memory source copies from a fixed buffer and clamps each read at its end. The disk source
 * reads through C stdio and measures the file length once, when it opens, so that Seek can refuse
 * any position beyond that length.
 */
#include "formats/HeaderSource.h"

#include <algorithm>
#include <cstring>

std::size_t CMemoryHeaderSource::Read(void* buf, std::size_t n) {
    // A position at or past the end leaves nothing to read, so Read returns 0.
    const std::size_t left = m_pos < m_n ? m_n - m_pos : 0;
    const std::size_t k = std::min(n, left);
    if (k > 0) std::memcpy(buf, m_p + m_pos, k);
    m_pos += k;
    return k;
}

bool CMemoryHeaderSource::Seek(std::uint64_t pos) {
    // Seeking to exactly the end is allowed; the next read then returns 0.
    if (pos > m_n) return false;
    m_pos = static_cast<std::size_t>(pos);
    return true;
}

CDiskHeaderSource::CDiskHeaderSource(const char* path) : m_path(path) {
    m_f = std::fopen(path, "rb");
    if (!m_f) return;
    // If seeking to the end fails or ftello reports an error, the length stays 0 and Seek accepts
    // only position 0.
    if (std::fseek(m_f, 0, SEEK_END) == 0) {
        const long long end = ftello(m_f);
        m_length = end > 0 ? static_cast<std::uint64_t>(end) : 0;
    }
    std::fseek(m_f, 0, SEEK_SET);
}

CDiskHeaderSource::~CDiskHeaderSource() {
    if (m_f) std::fclose(m_f);
}

std::size_t CDiskHeaderSource::Read(void* buf, std::size_t n) {
    return m_f ? std::fread(buf, 1, n, m_f) : 0;
}

bool CDiskHeaderSource::Seek(std::uint64_t pos) {
    if (!m_f || pos > m_length) return false;
    return fseeko(m_f, static_cast<off_t>(pos), SEEK_SET) == 0;
}

std::uint64_t CDiskHeaderSource::GetPosition() const {
    if (!m_f) return 0;
    const long long p = ftello(m_f);
    return p > 0 ? static_cast<std::uint64_t>(p) : 0;
}
