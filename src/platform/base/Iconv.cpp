#include "platform/base/Iconv.h"

#include <algorithm>
#include <cerrno>

CIconv::~CIconv() {
    if (IsValid())
        iconv_close(m_cd);
}

std::string CIconv::Convert(const char* in, std::size_t size, SkipFn skipBad,
                            const std::string& bad) {
    iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
    std::string out;
    char buf[1024];
    // iconv's input pointer is not const, but it only reads through it.
    auto* src = const_cast<char*>(in);
    std::size_t inLeft = size;
    while (inLeft > 0) {
        char* dst = buf;
        std::size_t outLeft = sizeof buf;
        const std::size_t r = iconv(m_cd, &src, &inLeft, &dst, &outLeft);
        out.append(buf, static_cast<std::size_t>(dst - buf));
        if (r == static_cast<std::size_t>(-1)) {
            if (errno == E2BIG)
                continue;
            // EILSEQ, or EINVAL for a sequence cut off at the end.
            const std::size_t skip = std::clamp<std::size_t>(skipBad(src, inLeft), 1, inLeft);
            src += skip;
            inLeft -= skip;
            out += bad;
        }
    }
    char* dst = buf;
    std::size_t outLeft = sizeof buf;
    iconv(m_cd, nullptr, nullptr, &dst, &outLeft);
    out.append(buf, static_cast<std::size_t>(dst - buf));
    return out;
}

std::size_t CIconv::SkipCp932(const char* p, std::size_t left) {
    const auto c = static_cast<unsigned char>(*p);
    const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
    // A lead byte takes its partner with it, unless the partner is plain ASCII that can
    // stand on its own.
    if (lead && left >= 2 && static_cast<unsigned char>(p[1]) >= 0x40)
        return 2;
    return 1;
}

std::size_t CIconv::SkipUtf8(const char* p, std::size_t left) {
    const auto c = static_cast<unsigned char>(*p);
    const std::size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return std::min(n, left);
}

namespace {
unsigned UnitAt(const char* p) {
    return static_cast<unsigned>(static_cast<unsigned char>(p[0])) |
           static_cast<unsigned>(static_cast<unsigned char>(p[1])) << 8;
}
} // namespace

std::size_t CIconv::SkipUtf16Le(const char* p, std::size_t left) {
    if (left < 2)
        return left;
    const unsigned unit = UnitAt(p);
    // A whole surrogate pair is one character and becomes one replacement.
    if (unit >= 0xD800 && unit <= 0xDBFF && left >= 4) {
        const unsigned next = UnitAt(p + 2);
        if (next >= 0xDC00 && next <= 0xDFFF)
            return 4;
    }
    return 2;
}
