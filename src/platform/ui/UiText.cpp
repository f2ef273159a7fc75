#include "platform/ui/UiText.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

// Texts are Shift-JIS where they are not plain ASCII; a Qt without that codec falls back
// to Latin-1, which at least keeps every byte.
QString ToQString(const char* text) {
    if (!text || !*text)
        return QString();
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
