/*
 * Converts between code-932 byte strings and UTF-16LE code units in both directions. Each
 * direction first checks whether the text is pure ASCII; if so, it copies it unit for unit without
 * the converter. Otherwise a per-thread CIconv does the work, and if that converter cannot be
 * opened, every non-ASCII character becomes '?'. Utf16LeToMbcs also trims its result to whole
 * characters within a byte limit.
 */
#include "platform/base/MbcsText.h"

#include <algorithm>
#include <string>

#include "platform/base/Iconv.h"

namespace {

constexpr const char* kCodePage = "CP932";

bool IsLeadByte(unsigned char c) {
    // A byte in these ranges opens a two-byte character; every other byte stands alone.
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// The longest head of a code-932 text of at most maxBytes bytes that ends on a character
// boundary.
std::size_t WholeCharacters(const std::string& s, std::size_t maxBytes) {
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t n = IsLeadByte(static_cast<unsigned char>(s[i])) ? 2 : 1;
        if (i + n > maxBytes)
            break;
        i += n;
    }
    // A lead byte in last place can push i past the end: "A" plus a lone lead byte, with maxBytes
    // 5, gives i = 3, clamped here to 2.
    return std::min(i, s.size());
}

unsigned UnitAt(const BYTE* p, std::size_t i) {
    return p[2 * i] | static_cast<unsigned>(p[2 * i + 1]) << 8;
}

} // namespace

CString Utf16LeToMbcs(const BYTE* bytes, std::size_t byteCount, int maxBytes) {
    if (!bytes || maxBytes <= 0)
        return CString();
    const auto limit = static_cast<std::size_t>(maxBytes);
    // Every character gives at least one byte and takes at most two units, so units past
    // twice the limit cannot show; a long run of text costs no more than a short one.
    const std::size_t units = std::min(byteCount / 2, 2 * limit + 2);
    std::size_t n = 0;
    bool ascii = true;
    for (; n < units; ++n) {
        const unsigned u = UnitAt(bytes, n);
        if (u == 0)
            break;
        ascii = ascii && u < 0x80;
    }
    // One converter per thread, so threads never share its state; each thread opens its own on its
    // first call.
    thread_local CIconv cd(kCodePage, "UTF-16LE");
    if (ascii || !cd.IsValid()) {
        std::string s;
        // Stops at the byte limit: units "ABCD" with maxBytes 3 give "ABC".
        for (std::size_t i = 0; i < n && s.size() < limit; ++i) {
            const unsigned u = UnitAt(bytes, i);
            s += u < 0x80 ? static_cast<char>(u) : '?';
        }
        return CString(std::move(s));
    }
    std::string s =
        cd.Convert(reinterpret_cast<const char*>(bytes), 2 * n, CIconv::SkipUtf16Le, "?");
    // Drops a double-byte character that would straddle the limit: with limit 3, "AB" followed by
    // a pair keeps only "AB".
    s.resize(WholeCharacters(s, limit));
    return CString(std::move(s));
}

std::vector<std::uint16_t> MbcsToUtf16(const CString& text) {
    const char* p = text.GetString();
    const auto size = static_cast<std::size_t>(text.GetLength());
    std::vector<std::uint16_t> out;
    const bool ascii =
        std::all_of(p, p + size, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    thread_local CIconv cd("UTF-16LE", kCodePage);
    if (ascii || !cd.IsValid()) {
        out.reserve(size);
        for (std::size_t i = 0; i < size; ++i) {
            const auto c = static_cast<unsigned char>(p[i]);
            out.push_back(c < 0x80 ? c : u'?');
        }
        return out;
    }
    // The two-byte replacement is '?' as one little-endian UTF-16 unit, so a bad byte still yields
    // a whole unit.
    const std::string wide = cd.Convert(p, size, CIconv::SkipCp932, std::string("?\0", 2));
    out.reserve(wide.size() / 2);
    // Joins the bytes little-endian into units; an odd last byte is ignored.
    for (std::size_t i = 0; i + 1 < wide.size(); i += 2)
        out.push_back(static_cast<std::uint16_t>(static_cast<unsigned char>(wide[i]) |
                                                 static_cast<unsigned char>(wide[i + 1]) << 8));
    return out;
}
