#include "platform/base/IniText.h"

#include <algorithm>

#include <QDataStream>
#include <QDateTime>
#include <QIODevice>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringEncoder>
#include <QStringList>

namespace {

bool IsHexDigit(char16_t c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

char HexUpper(unsigned v) {
    return "0123456789ABCDEF"[v & 0xF];
}

// Letters, digits, '_', '-' and '.' stay; a slash within a key is a backslash; any other
// character is %XX (Latin-1) or %UXXXX.
void AppendEscapedKey(const QString& key, QByteArray& out) {
    for (const QChar qc : key) {
        const char16_t c = qc.unicode();
        if (c == '/') {
            out += '\\';
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                   c == '_' || c == '-' || c == '.') {
            out += static_cast<char>(c);
        } else if (c <= 0xFF) {
            out += '%';
            out += HexUpper(c >> 4);
            out += HexUpper(c);
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += HexUpper(c >> shift);
        }
    }
}

// A value's text: control characters, quotes and backslashes escaped (a hex escape followed
// by a hex digit escapes that digit too, or the reader would take it into the escape), other
// characters as UTF-8, except in a byte array or a streamed value, whose characters above
// 0x7E are escaped bytes. Quoted when it holds a separator or starts or ends with a blank.
void AppendEscapedString(const QString& text, QByteArray& out) {
    const bool asUtf8 = !(text.startsWith(u"@ByteArray(") || text.startsWith(u"@Variant(") ||
                          text.startsWith(u"@DateTime("));
    QStringEncoder toUtf8(QStringEncoder::Utf8);
    bool needsQuotes = false;
    bool escapeNextIfDigit = false;
    const qsizetype start = out.size();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == ';' || c == ',' || c == '=')
            needsQuotes = true;
        if (escapeNextIfDigit && IsHexDigit(c)) {
            out += "\\x" + QByteArray::number(c, 16);
            continue;
        }
        escapeNextIfDigit = false;
        switch (c) {
        case 0:
            out += "\\0";
            escapeNextIfDigit = true;
            break;
        case '\a':
            out += "\\a";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\v':
            out += "\\v";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            if (c <= 0x1F || (c >= 0x7F && !asUtf8)) {
                out += "\\x" + QByteArray::number(c, 16);
                escapeNextIfDigit = true;
            } else if (asUtf8) {
                // The encoder keeps a pair's first half until its second comes.
                out += QByteArray(toUtf8.encode(QStringView(text).mid(i, 1)));
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    if (needsQuotes || (out.size() > start && (out.at(start) == ' ' || out.back() == ' '))) {
        out.insert(start, '"');
        out += '"';
    }
}

QString ValueText(const QVariant& v) {
    switch (v.metaType().id()) {
    case QMetaType::UnknownType:
        return QStringLiteral("@Invalid()");
    case QMetaType::QByteArray: {
        const QByteArray bytes = v.toByteArray();
        return QStringLiteral("@ByteArray(") + QString::fromLatin1(bytes) + u')';
    }
    case QMetaType::QString:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Bool:
    case QMetaType::Float:
    case QMetaType::Double: {
        QString text = v.toString();
        // A leading '@' would read as a type; a NUL needs a form of its own.
        if (text.contains(QChar::Null))
            return QStringLiteral("@String(") + text + u')';
        if (text.startsWith(u'@'))
            text.prepend(u'@');
        return text;
    }
    case QMetaType::QRect: {
        const QRect r = v.toRect();
        return QStringLiteral("@Rect(%1 %2 %3 %4)")
            .arg(r.x())
            .arg(r.y())
            .arg(r.width())
            .arg(r.height());
    }
    case QMetaType::QSize: {
        const QSize s = v.toSize();
        return QStringLiteral("@Size(%1 %2)").arg(s.width()).arg(s.height());
    }
    case QMetaType::QPoint: {
        const QPoint p = v.toPoint();
        return QStringLiteral("@Point(%1 %2)").arg(p.x()).arg(p.y());
    }
    default: {
        // Any other type as QDataStream writes it, in the stream version the reader expects.
        const bool dateTime = v.metaType().id() == QMetaType::QDateTime;
        QByteArray bytes;
        {
            QDataStream s(&bytes, QIODevice::WriteOnly);
            s.setVersion(dateTime ? QDataStream::Qt_5_6 : QDataStream::Qt_4_0);
            s << v;
        }
        return (dateTime ? QStringLiteral("@DateTime(") : QStringLiteral("@Variant(")) +
               QString::fromLatin1(bytes) + u')';
    }
    }
}

void AppendValue(const QVariant& v, QByteArray& out) {
    const int type = v.metaType().id();
    // A list of one is a value of its own: QVariant's list of a plain text is empty.
    if (type == QMetaType::QStringList ||
        (type == QMetaType::QVariantList && v.toList().size() != 1)) {
        const QVariantList items = v.toList();
        if (items.isEmpty()) {
            out += "@Invalid()";
            return;
        }
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (i != 0)
                out += ", ";
            AppendEscapedString(ValueText(items.at(i)), out);
        }
        return;
    }
    AppendEscapedString(ValueText(v), out);
}

} // namespace

QString NormalizedIniKey(const QString& key) {
    QString out;
    out.reserve(key.size());
    for (const QChar c : key)
        if (c != u'/' || (!out.isEmpty() && !out.endsWith(u'/')))
            out += c;
    if (out.endsWith(u'/'))
        out.chop(1);
    return out;
}

QByteArray IniValueText(const QVariant& value) {
    QByteArray out;
    AppendValue(value, out);
    return out;
}

QByteArray IniFileText(const QMap<QString, QVariant>& values) {
    // Section name -> its keys (the rest after the first slash); QMap keeps both in order.
    QMap<QString, QMap<QString, QVariant>> sections;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        const qsizetype slash = it.key().indexOf(u'/');
        if (slash < 0)
            sections[QString()][it.key()] = it.value();
        else
            sections[it.key().left(slash)][it.key().mid(slash + 1)] = it.value();
    }
    QByteArray out;
    bool first = true;
    for (auto s = sections.constBegin(); s != sections.constEnd(); ++s) {
        QByteArray header;
        AppendEscapedKey(s.key(), header);
        if (header.isEmpty())
            header = "[General]";
        else if (header.compare("general", Qt::CaseInsensitive) == 0)
            header = "[%General]"; // "[General]" would read as the keys without a section
        else
            header = '[' + header + ']';
        if (!first)
            out += '\n';
        first = false;
        out += header + '\n';
        for (auto k = s.value().constBegin(); k != s.value().constEnd(); ++k) {
            AppendEscapedKey(k.key(), out);
            out += '=';
            AppendValue(k.value(), out);
            out += '\n';
        }
    }
    return out;
}
