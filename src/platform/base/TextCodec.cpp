#include "platform/base/TextCodec.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <QByteArray>
#include <QStringDecoder>
#include <QStringEncoder>
#include <iconv.h>

namespace {

// glibc's CP932 is the code page the texts were written in (0x5C is a backslash, not a yen
// sign); Qt's own Shift_JIS converter stands in where glibc lacks it.
constexpr const char* kCodePage = "CP932";

class Iconv {
public:
    Iconv(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Iconv() {
        if (valid())
            iconv_close(m_cd);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return m_cd; }
    void reset() { iconv(m_cd, nullptr, nullptr, nullptr, nullptr); }

private:
    iconv_t m_cd;
};

bool IsAscii(const char* p, int n) {
    for (int i = 0; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80)
            return false;
    return true;
}

// Converts with iconv; `skipBad` tells how many input bytes to drop at an invalid
// sequence, and `bad` what to write for them.
std::string Convert(const Iconv& cd, const char* in, size_t inLeft, int (*skipBad)(const char*, size_t),
                    const std::string& bad) {
    std::string out;
    char buf[1024];
    auto* src = const_cast<char*>(in);
    while (inLeft > 0) {
        char* dst = buf;
        size_t outLeft = sizeof buf;
        size_t r = iconv(cd.get(), &src, &inLeft, &dst, &outLeft);
        out.append(buf, static_cast<size_t>(dst - buf));
        if (r == static_cast<size_t>(-1)) {
            if (errno == E2BIG)
                continue;
            // EILSEQ, or EINVAL for a sequence cut off at the end.
            size_t skip = std::min<size_t>(static_cast<size_t>(skipBad(src, inLeft)), inLeft);
            src += skip;
            inLeft -= skip;
            out += bad;
        }
    }
    char* dst = buf;
    size_t outLeft = sizeof buf;
    iconv(cd.get(), nullptr, nullptr, &dst, &outLeft);
    out.append(buf, static_cast<size_t>(dst - buf));
    return out;
}

int SkipSjis(const char* p, size_t left) {
    unsigned char c = static_cast<unsigned char>(*p);
    bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
    // A lead byte takes its partner with it, unless the partner is plain ASCII that can
    // stand on its own.
    if (lead && left >= 2 && static_cast<unsigned char>(p[1]) >= 0x40)
        return 2;
    return 1;
}

int SkipUtf8(const char* p, size_t left) {
    unsigned char c = static_cast<unsigned char>(*p);
    int n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return static_cast<int>(std::min<size_t>(static_cast<size_t>(n), left));
}

} // namespace

QString DecodeSjis(const char* bytes, int length) {
    if (!bytes)
        return QString();
    if (length < 0)
        length = static_cast<int>(std::strlen(bytes));
    if (IsAscii(bytes, length))
        return QString::fromLatin1(bytes, length);
    thread_local Iconv cd("UTF-8", kCodePage);
    if (cd.valid()) {
        cd.reset();
        std::string utf8 = Convert(cd, bytes, static_cast<size_t>(length), SkipSjis, "\xEF\xBF\xBD");
        return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    }
    QStringDecoder decoder("Shift_JIS");
    if (decoder.isValid())
        return decoder.decode(QByteArrayView(bytes, length));
    return QString::fromLatin1(bytes, length);
}

CString EncodeSjis(const QString& text) {
    QByteArray utf8 = text.toUtf8();
    if (IsAscii(utf8.constData(), static_cast<int>(utf8.size())))
        return CString(utf8.constData(), static_cast<int>(utf8.size()));
    thread_local Iconv cd(kCodePage, "UTF-8");
    if (cd.valid()) {
        cd.reset();
        return CString(Convert(cd, utf8.constData(), static_cast<size_t>(utf8.size()), SkipUtf8, "?"));
    }
    QStringEncoder encoder("Shift_JIS");
    if (encoder.isValid()) {
        QByteArray b = encoder.encode(text);
        return CString(b.constData(), static_cast<int>(b.size()));
    }
    QByteArray latin = text.toLatin1();
    return CString(latin.constData(), static_cast<int>(latin.size()));
}
