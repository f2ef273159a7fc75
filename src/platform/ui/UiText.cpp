#include "platform/ui/UiText.h"

#include <QFile>
#include <QFontMetricsF>
#include <cmath>
#include <algorithm>
#include <QStringDecoder>
#include <QStringEncoder>

// Texts are Shift-JIS where they are not plain ASCII; a Qt without that codec falls back
// to Latin-1, which at least keeps every byte.
QString ToQString(const char* text) {
    if (!text || !*text)
        return QString();
    // File names come from the file system in UTF-8 and are shown inside texts (titles,
    // captions, lists). A text with bytes above 0x7F that reads as UTF-8 throughout is taken
    // as such: Shift-JIS texts practically never do.
    const QByteArrayView bytes(text);
    if (std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString u = utf8.decode(bytes);
        if (!utf8.hasError())
            return u;
    }
    QStringDecoder dec("Shift_JIS");
    if (!dec.isValid())
        return QString::fromLatin1(text);
    return dec.decode(QByteArrayView(text));
}

CString FromQString(const QString& text) {
    if (text.isEmpty())
        return CString();
    QStringEncoder enc("Shift_JIS");
    if (!enc.isValid())
        return CString(text.toLatin1().toStdString());
    QByteArray bytes = enc.encode(text);
    return CString(bytes.toStdString());
}

QString PathToQString(const CString& path) { return QFile::decodeName(path.GetString()); }

CString PathFromQString(const QString& path) {
    return CString(QFile::encodeName(path).toStdString());
}

int TextPixelWidth(const QFont& font, const QString& text) {
    return static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
}
