/*
 * Converts between code-page-932 bytes and QString. Pure-ASCII text takes a direct path. Other
 * text goes through a per-thread iconv converter, then Qt's Shift_JIS codec where iconv lacks the
 * code page, and Latin-1 as the last fallback.
 */
#include "platform/base/TextCodec.h"

#include <cstring>
#include <string>

#include <QByteArray>
#include <QStringDecoder>
#include <QStringEncoder>

#include "platform/base/Iconv.h"

namespace {

// glibc's CP932 is the code page the texts were written in (0x5C is a backslash, not a yen
// sign); Qt's own Shift_JIS converter stands in where glibc lacks it.
constexpr const char* kCodePage = "CP932";

// A byte of 0x80 or above rules out the shortcut. Below that, Latin-1, UTF-8 and CP932 agree byte
// for byte.
bool IsAscii(const char* p, int n) {
    for (int i = 0; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80)
            return false;
    return true;
}

} // namespace

QString DecodeSjis(const char* bytes, int length) {
    if (!bytes)
        return QString();
    if (length < 0)
        length = static_cast<int>(std::strlen(bytes));
    if (IsAscii(bytes, length))
        return QString::fromLatin1(bytes, length);
    // thread_local gives each thread its own converter and its conversion state, so no lock is
    // needed.
    thread_local CIconv cd("UTF-8", kCodePage);
    if (cd.IsValid()) {
        // Bytes that do not decode become U+FFFD instead of failing the conversion.
        std::string utf8 = cd.Convert(bytes, static_cast<size_t>(length), CIconv::SkipCp932, "\xEF\xBF\xBD");
        return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    }
    QStringDecoder decoder("Shift_JIS");
    if (decoder.isValid())
        return decoder.decode(QByteArrayView(bytes, length));
    return QString::fromLatin1(bytes, length);
}

CString EncodeSjis(const QString& text) {
    QByteArray utf8 = text.toUtf8();
    // For ASCII-only text the UTF-8 bytes already are the CP932 bytes.
    if (IsAscii(utf8.constData(), static_cast<int>(utf8.size())))
        return CString(utf8.constData(), static_cast<int>(utf8.size()));
    thread_local CIconv cd(kCodePage, "UTF-8");
    if (cd.IsValid())
        return CString(cd.Convert(utf8.constData(), static_cast<size_t>(utf8.size()), CIconv::SkipUtf8, "?"));
    QStringEncoder encoder("Shift_JIS");
    if (encoder.isValid()) {
        QByteArray b = encoder.encode(text);
        return CString(b.constData(), static_cast<int>(b.size()));
    }
    QByteArray latin = text.toLatin1();
    return CString(latin.constData(), static_cast<int>(latin.size()));
}
