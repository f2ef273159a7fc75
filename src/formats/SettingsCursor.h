#pragma once
// Little-endian cursors over a settings-file block's content. The writer never writes
// past its room and the reader never reads past its length: past the end a writer drops
// bytes (and reports overflow), a reader answers zeros. Block builders therefore check
// one flag at the end instead of every field.
#include <cstdint>
#include <cstring>

#include "platform/base/CString.h"
#include "platform/base/Types.h"

class CSettingsWriter {
public:
    CSettingsWriter(BYTE* p, int room) : m_p(p), m_room(room) {}
    void U8(unsigned v) { Put(&v, 1); }
    void U32(std::uint32_t v) {
        BYTE b[4] = {BYTE(v), BYTE(v >> 8), BYTE(v >> 16), BYTE(v >> 24)};
        Put(b, 4);
    }
    void F64(double v) {
        std::uint64_t u;
        std::memcpy(&u, &v, 8);
        BYTE b[8];
        for (int i = 0; i < 8; ++i) b[i] = BYTE(u >> (8 * i));
        Put(b, 8);
    }
    // A text field of n characters and a NUL (n + 1 bytes, unused bytes zero).
    void Text(const CString& s, int n) {
        const int len = s.GetLength() < n ? s.GetLength() : n;
        Put(s.GetString(), len);
        Zeros(n + 1 - len);
    }
    void Bytes(const void* src, int n) { Put(src, n); }
    void Zeros(int n) {
        for (int i = 0; i < n; ++i) U8(0);
    }
    int Position() const { return m_pos; }
    bool Overflow() const { return m_overflow; }

private:
    void Put(const void* src, int n) {
        if (m_pos + n > m_room) {
            m_overflow = true;
            m_pos += n;
            return;
        }
        std::memcpy(m_p + m_pos, src, static_cast<std::size_t>(n));
        m_pos += n;
    }
    BYTE* m_p;
    int m_room;
    int m_pos = 0;
    bool m_overflow = false;
};

class CSettingsReader {
public:
    CSettingsReader(const BYTE* p, int length) : m_p(p), m_len(length) {}
    BYTE U8() {
        BYTE b = 0;
        Get(&b, 1);
        return b;
    }
    std::uint32_t U32() {
        BYTE b[4] = {};
        Get(b, 4);
        return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
               std::uint32_t(b[3]) << 24;
    }
    double F64() {
        BYTE b[8] = {};
        Get(b, 8);
        std::uint64_t u = 0;
        for (int i = 0; i < 8; ++i) u |= std::uint64_t(b[i]) << (8 * i);
        double v;
        std::memcpy(&v, &u, 8);
        return v;
    }
    // A text field of n characters and a NUL: the text up to its NUL, at most n bytes.
    CString Text(int n) {
        CString s;
        for (int i = 0; i < n + 1; ++i) {
            const BYTE c = U8();
            if (i < n && c == 0) {
                Skip(n - i);
                return s;
            }
            if (i < n) s += static_cast<char>(c);
        }
        return s;
    }
    void Bytes(void* dst, int n) { Get(dst, n); }
    void Skip(int n) { m_pos += n; }
    int Position() const { return m_pos; }

private:
    void Get(void* dst, int n) {
        for (int i = 0; i < n; ++i)
            static_cast<BYTE*>(dst)[i] = (m_pos + i >= 0 && m_pos + i < m_len) ? m_p[m_pos + i] : 0;
        m_pos += n;
    }
    const BYTE* m_p;
    int m_len;
    int m_pos = 0;
};
