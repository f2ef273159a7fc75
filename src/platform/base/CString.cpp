/*
 * Implements CString as a thin wrapper over one std::string that treats text as raw bytes.
 * Positions and counts are clamped to the text rather than trusted, searches answer -1 when
 * nothing is found, and a null C-string argument acts as empty or as matching nothing. Case
 * mapping uses IsSjisLeadByte to step over two-byte Shift-JIS characters. Formatting runs
 * vsnprintf into a stack buffer first and falls back to an exact-size heap buffer only for long
 * results.
 */
#include "platform/base/CString.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Checks the six C-locale whitespace bytes directly, so the answer never depends on the current
// locale and bytes above 0x7F never count as space.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Only 'A'..'Z' and 'a'..'z' change, so bytes above 0x7F pass through untouched.
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Scans back to the last byte the predicate rejects and then shrinks the string once. An
// all-matching string becomes empty.
template <typename Pred> void TrimRightIf(std::string& s, Pred p) {
    size_t n = s.size();
    while (n > 0 && p(s[n - 1]))
        --n;
    s.resize(n);
}

template <typename Pred> void TrimLeftIf(std::string& s, Pred p) {
    size_t i = 0;
    while (i < s.size() && p(s[i]))
        ++i;
    s.erase(0, i);
}

// A null set matches nothing. NUL is excluded because strchr would otherwise find the set's own
// terminator.
bool InSet(const char* set, char c) { return set && c != '\0' && std::strchr(set, c) != nullptr; }

} // namespace

// Only grows the string, never shrinks it. Added bytes are '\0', so a later ReleaseBuffer(-1) cuts
// at the caller's terminator.
char* CString::GetBuffer(int minLength) {
    if (minLength > GetLength())
        m_s.resize(static_cast<size_t>(minLength));
    return m_s.data();
}

// A negative length gives an empty buffer.
char* CString::GetBufferSetLength(int length) {
    m_s.resize(static_cast<size_t>(std::max(0, length)));
    return m_s.data();
}

// With -1 the length becomes the position of the first NUL. A length larger than the current size
// is ignored rather than extending the text.
void CString::ReleaseBuffer(int newLength) {
    if (newLength < 0) {
        size_t n = std::strlen(m_s.c_str());
        m_s.resize(n);
    } else if (static_cast<size_t>(newLength) <= m_s.size()) {
        m_s.resize(static_cast<size_t>(newLength));
    }
}

// A null argument compares as "". The strcmp result is folded to exactly -1, 0 or 1.
int CString::Compare(const char* s) const {
    int r = std::strcmp(m_s.c_str(), s ? s : "");
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// Bytes are compared unsigned after ASCII lowering, so bytes above 0x7F sort after all ASCII. The
// loop ends at the first difference or when both strings end together.
int CString::CompareNoCase(const char* s) const {
    const char* a = m_s.c_str();
    const char* b = s ? s : "";
    for (;; ++a, ++b) {
        unsigned char ca = static_cast<unsigned char>(AsciiLower(*a));
        unsigned char cb = static_cast<unsigned char>(AsciiLower(*b));
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
    }
}

// Out-of-range counts are clamped: for "abc", Left(5) gives "abc" and Left(-1) gives "".
CString CString::Left(int count) const {
    count = std::clamp(count, 0, GetLength());
    return CString(m_s.substr(0, static_cast<size_t>(count)));
}

// For "abcde", Right(2) takes substr(3), giving "de".
CString CString::Right(int count) const {
    count = std::clamp(count, 0, GetLength());
    return CString(m_s.substr(m_s.size() - static_cast<size_t>(count)));
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

// first is clamped first, and count is then limited to what remains after it: for "abcde", Mid(1,
// 10) gives "bcde". Mid(first) relies on this clamp.
CString CString::Mid(int first, int count) const {
    first = std::clamp(first, 0, GetLength());
    count = std::clamp(count, 0, GetLength() - first);
    return CString(m_s.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

CString CString::SpanIncluding(const char* set) const {
    size_t i = 0;
    while (i < m_s.size() && InSet(set, m_s[i]))
        ++i;
    return CString(m_s.substr(0, i));
}

CString CString::SpanExcluding(const char* set) const {
    size_t i = 0;
    while (i < m_s.size() && !InSet(set, m_s[i]))
        ++i;
    return CString(m_s.substr(0, i));
}

// start is both input and output. Leading delimiters are skipped, the token runs to the next
// delimiter, and start moves past that delimiter or becomes -1 when no token remains. Trace for
// "a,,b" with ",": start 0 gives "a" and start 2; then "b" and start 4; then "" and start -1.
CString CString::Tokenize(const char* delims, int& start) const {
    if (start < 0 || start >= GetLength()) {
        start = -1;
        return CString();
    }
    size_t i = static_cast<size_t>(start);
    while (i < m_s.size() && InSet(delims, m_s[i]))
        ++i;
    if (i >= m_s.size()) {
        start = -1;
        return CString();
    }
    size_t j = i;
    while (j < m_s.size() && !InSet(delims, m_s[j]))
        ++j;
    // When a token ends at the end of the text, start becomes the length, so the next call answers
    // -1.
    start = static_cast<int>(j < m_s.size() ? j + 1 : j);
    return CString(m_s.substr(i, j - i));
}

int CString::Find(char ch, int start) const {
    if (start < 0 || start >= GetLength())
        return -1;
    size_t p = m_s.find(ch, static_cast<size_t>(start));
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

// Unlike the char overload, start may equal the length, so an empty sub is found at the end of the
// text.
int CString::Find(const char* sub, int start) const {
    if (!sub || start < 0 || start > GetLength())
        return -1;
    size_t p = m_s.find(sub, static_cast<size_t>(start));
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::ReverseFind(char ch) const {
    size_t p = m_s.rfind(ch);
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::FindOneOf(const char* set) const {
    for (size_t i = 0; i < m_s.size(); ++i)
        if (InSet(set, m_s[i]))
            return static_cast<int>(i);
    return -1;
}

// A lead byte and its trail byte are skipped together, because trail bytes include 0x61..0x7A and
// would otherwise be changed as 'a'..'z'.
CString& CString::MakeUpper() {
    for (size_t i = 0; i < m_s.size(); ++i) {
        if (IsSjisLeadByte(static_cast<unsigned char>(m_s[i]))) {
            ++i;
            continue;
        }
        m_s[i] = AsciiUpper(m_s[i]);
    }
    return *this;
}

CString& CString::MakeLower() {
    for (size_t i = 0; i < m_s.size(); ++i) {
        if (IsSjisLeadByte(static_cast<unsigned char>(m_s[i]))) {
            ++i;
            continue;
        }
        m_s[i] = AsciiLower(m_s[i]);
    }
    return *this;
}

// Reverses byte by byte, not character by character.
CString& CString::MakeReverse() {
    std::reverse(m_s.begin(), m_s.end());
    return *this;
}

CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(char ch) { return TrimRight(ch).TrimLeft(ch); }
CString& CString::Trim(const char* set) { return TrimRight(set).TrimLeft(set); }

CString& CString::TrimLeft() {
    TrimLeftIf(m_s, IsSpace);
    return *this;
}
CString& CString::TrimLeft(char ch) {
    TrimLeftIf(m_s, [ch](char c) { return c == ch; });
    return *this;
}
CString& CString::TrimLeft(const char* set) {
    TrimLeftIf(m_s, [set](char c) { return InSet(set, c); });
    return *this;
}
CString& CString::TrimRight() {
    TrimRightIf(m_s, IsSpace);
    return *this;
}
CString& CString::TrimRight(char ch) {
    TrimRightIf(m_s, [ch](char c) { return c == ch; });
    return *this;
}
CString& CString::TrimRight(const char* set) {
    TrimRightIf(m_s, [set](char c) { return InSet(set, c); });
    return *this;
}

int CString::Replace(char from, char to) {
    int n = 0;
    for (char& c : m_s)
        if (c == from) {
            c = to;
            ++n;
        }
    return n;
}

// Matches are found left to right without overlap, and the result is built in a new string:
// replacing "aa" with "b" in "aaa" gives "ba" and returns 1. An empty from returns 0, which avoids
// matching endlessly at one position. A null to deletes each match.
int CString::Replace(const char* from, const char* to) {
    if (!from || !*from)
        return 0;
    const std::string f(from), t(to ? to : "");
    int n = 0;
    std::string out;
    size_t pos = 0;
    for (;;) {
        size_t p = m_s.find(f, pos);
        if (p == std::string::npos)
            break;
        out.append(m_s, pos, p - pos);
        out += t;
        pos = p + f.size();
        ++n;
    }
    // With no match the text is left as it was.
    if (n) {
        out.append(m_s, pos, std::string::npos);
        m_s.swap(out);
    }
    return n;
}

int CString::Remove(char ch) {
    size_t before = m_s.size();
    m_s.erase(std::remove(m_s.begin(), m_s.end(), ch), m_s.end());
    return static_cast<int>(before - m_s.size());
}

// Out-of-range indexes are clamped, so an index past the end appends. The new length is returned.
int CString::Insert(int index, char ch) {
    index = std::clamp(index, 0, GetLength());
    m_s.insert(m_s.begin() + index, ch);
    return GetLength();
}

int CString::Insert(int index, const char* s) {
    index = std::clamp(index, 0, GetLength());
    if (s)
        m_s.insert(static_cast<size_t>(index), s);
    return GetLength();
}

// An index outside the text or a count of zero or less changes nothing. A count past the end
// erases up to the end, because std::string::erase limits it.
int CString::Delete(int index, int count) {
    if (index >= 0 && index < GetLength() && count > 0)
        m_s.erase(static_cast<size_t>(index), static_cast<size_t>(count));
    return GetLength();
}

// The first pass uses a copy of args because vsnprintf consumes its va_list, and the original is
// still needed for the second pass. n is the full length the output needs: when it fits in 256
// bytes it is used directly, otherwise a buffer of n + 1 bytes is filled. An encoding error leaves
// the string empty.
void CString::FormatV(const char* fmt, va_list args) {
    char small[256];
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(small, sizeof small, fmt, copy);
    va_end(copy);
    if (n < 0) {
        m_s.clear();
        return;
    }
    if (static_cast<size_t>(n) < sizeof small) {
        m_s.assign(small, static_cast<size_t>(n));
        return;
    }
    std::vector<char> big(static_cast<size_t>(n) + 1);
    std::vsnprintf(big.data(), big.size(), fmt, args);
    m_s.assign(big.data(), static_cast<size_t>(n));
}

void CString::Format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    FormatV(fmt, args);
    va_end(args);
}

void CString::AppendFormat(const char* fmt, ...) {
    // The text is formatted into a temporary first, so an argument that points into this string is
    // read before the text changes.
    CString tail;
    va_list args;
    va_start(args, fmt);
    tail.FormatV(fmt, args);
    va_end(args);
    m_s += tail.m_s;
}

CString CString::Formatted(const char* fmt, ...) {
    CString r;
    va_list args;
    va_start(args, fmt);
    r.FormatV(fmt, args);
    va_end(args);
    return r;
}
