#include "platform/base/IniText.h"

#include <algorithm>
#include <utility>

#include <QDataStream>
#include <QDateTime>
#include <QIODevice>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>

namespace {

// A value that QSettings writes as a stream of QDataStream ("@Variant(...)", "@DateTime(...)"),
// kept as the text the file has: the store reads no such value, and a stream from a file that
// anyone may edit is not decoded (a hostile count in it makes QDataStream reserve gigabytes).
// As a file's value it is written back as it came; one that QSettings wrote is the same text
// that QSettings would write for it again.
struct IniStreamedText {
    QString text;
    bool operator==(const IniStreamedText& o) const { return text == o.text; }
};

bool IsHexDigit(char16_t c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

char HexUpper(unsigned v) {
    return "0123456789ABCDEF"[v & 0xF];
}

// Letters, digits, '_', '-' and '.' stay; a slash within a key is a backslash; any other
// character is %XX (Latin-1) or %UXXXX. A slash that ends a key (one that no section/key pair
// gives, but a file may hold) is %2F: a backslash there would take the '=' after it into the
// key, and QSettings, which writes the backslash, loses the key when it reads it again.
void AppendEscapedKey(const QString& key, QByteArray& out) {
    for (qsizetype i = 0; i < key.size(); ++i) {
        const char16_t c = key.at(i).unicode();
        if (c == '/' && i == key.size() - 1) {
            out += "%2F";
        } else if (c == '/') {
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
// `plain` tells whether a character of the value (of any item of a list) went out as it is:
// the reader's UTF-8 decoder drops a byte order mark that comes before any such character, so
// one there is escaped (QSettings writes it as it is, and loses it).
void AppendEscapedString(const QString& text, QByteArray& out, bool& plain) {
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
            } else if (c == 0xFEFF && !plain) {
                out += "\\xfeff";
                escapeNextIfDigit = true;
            } else if (asUtf8) {
                // The encoder keeps a pair's first half until its second comes.
                out += QByteArray(toUtf8.encode(QStringView(text).mid(i, 1)));
                plain = true;
            } else {
                out += static_cast<char>(c);
                plain = true;
            }
        }
    }
    if (needsQuotes || (out.size() > start && (out.at(start) == ' ' || out.back() == ' '))) {
        out.insert(start, '"');
        out += '"';
    }
}

QString ValueText(const QVariant& v) {
    if (v.metaType() == QMetaType::fromType<IniStreamedText>())
        return v.value<IniStreamedText>().text;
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
    bool plain = false;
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
            AppendEscapedString(ValueText(items.at(i)), out, plain);
        }
        return;
    }
    AppendEscapedString(ValueText(v), out, plain);
}

// ---- Reading: QSettings' own rules, step by step, so that a file reads as it always read.

// Blanks and line breaks; the characters that end or change a line.
enum : unsigned { kSpace = 0x1, kSpecial = 0x2 };

unsigned Traits(char c) {
    switch (c) {
    case '\t':
    case ' ':
        return kSpace;
    case '\n':
    case '\r':
        return kSpace | kSpecial;
    case '"':
    case ';':
    case '=':
    case '\\':
        return kSpecial;
    default:
        return 0;
    }
}

// The next line from `pos` on: its start, its length and its first '=' outside quotes (-1:
// none). A line break or a ';' outside quotes ends a line, a backslash takes the next
// character into it, and a line that starts with ';' is passed over. False at the end.
bool ReadIniLine(QByteArrayView data, qsizetype& pos, qsizetype& lineStart, qsizetype& lineLen,
                 qsizetype& equalsPos) {
    const qsizetype size = data.size();
    bool inQuotes = false;
    equalsPos = -1;
    lineStart = pos;
    while (lineStart < size && (Traits(data[lineStart]) & kSpace))
        ++lineStart;
    qsizetype i = lineStart;
    for (;;) {
        while (i < size && !(Traits(data[i]) & kSpecial))
            ++i;
        if (i == size)
            break;
        const char ch = data[i++];
        if (ch == '=') {
            if (!inQuotes && equalsPos == -1)
                equalsPos = i - 1;
        } else if (ch == '\n' || ch == '\r') {
            if (i == lineStart + 1) {
                ++lineStart;
            } else if (!inQuotes) {
                --i;
                break;
            }
        } else if (ch == '\\') {
            if (i < size) {
                const char next = data[i++];
                // A pair of line breaks is one break.
                if (i < size &&
                    ((next == '\n' && data[i] == '\r') || (next == '\r' && data[i] == '\n')))
                    ++i;
            }
        } else if (ch == '"') {
            inQuotes = !inQuotes;
        } else if (i == lineStart + 1) { // ';' starting a line: a comment
            while (i < size && data[i] != '\n' && data[i] != '\r')
                ++i;
            while (i < size && (Traits(data[i]) & kSpace))
                ++i;
            lineStart = i;
        } else if (!inQuotes) {
            --i;
            break;
        }
    }
    pos = i;
    lineLen = i - lineStart;
    return lineLen > 0;
}

// A key's text: a backslash is a slash, %XX and %UXXXX are characters; appended to `out`.
void AppendUnescapedKey(QByteArrayView key, QString& out) {
    const QString decoded = QString::fromUtf8(key);
    const qsizetype size = decoded.size();
    qsizetype i = 0;
    while (i < size) {
        const char16_t ch = decoded.at(i).unicode();
        if (ch == '\\') {
            out += u'/';
            ++i;
            continue;
        }
        if (ch != '%' || i == size - 1) {
            out += QChar(ch);
            ++i;
            continue;
        }
        qsizetype digits = 2;
        qsizetype first = i + 1;
        if (decoded.at(first) == u'U') {
            ++first;
            digits = 4;
        }
        bool ok = false;
        const ushort code = first + digits > size
                                ? 0
                                : QStringView(decoded).sliced(first, digits).toUShort(&ok, 16);
        if (!ok) {
            out += u'%';
            ++i;
            continue;
        }
        out += QChar(code);
        i = first + digits;
    }
}

void ChopTrailingBlanks(QString& text, qsizetype limit) {
    while (text.size() > limit && (text.back() == u' ' || text.back() == u'\t'))
        text.chop(1);
}

// A value's text: quotes, escapes, joined lines; several texts where commas outside quotes
// part them. True for a list (in `list`), false for one text (in `text`).
bool UnescapedStringList(QByteArrayView str, QString& text, QStringList& list) {
    static const char kEscapes[][2] = {{'a', '\a'}, {'b', '\b'},  {'f', '\f'}, {'n', '\n'},
                                       {'r', '\r'}, {'t', '\t'},  {'v', '\v'}, {'"', '"'},
                                       {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
    enum class Step { skipBlanks, normal, hex, octal, end };
    bool isList = false;
    bool inQuotes = false;
    bool quoted = false; // the current item had quotes: its blanks stay
    char16_t escaped = 0;
    qsizetype chopLimit = 0;
    qsizetype i = 0;
    const qsizetype size = str.size();
    QStringDecoder fromUtf8(QStringDecoder::Utf8); // a character may span two runs
    Step step = Step::skipBlanks;
    while (step != Step::end) {
        switch (step) {
        case Step::skipBlanks:
            while (i < size && (str[i] == ' ' || str[i] == '\t'))
                ++i;
            step = Step::normal;
            break;
        case Step::normal: {
            chopLimit = text.size();
            Step next = Step::normal; // while the run of plain text goes on
            while (i < size && next == Step::normal) {
                const char c = str[i];
                if (c == '\\') {
                    if (++i >= size) {
                        next = Step::end; // a backslash at the end: nothing chopped
                        break;
                    }
                    const char e = str[i++];
                    bool known = false;
                    for (const auto& pair : kEscapes)
                        if (e == pair[0]) {
                            text += QLatin1Char(pair[1]);
                            known = true;
                            break;
                        }
                    if (known) {
                        chopLimit = text.size();
                        continue;
                    }
                    if (e == 'x') {
                        escaped = 0;
                        if (i >= size) {
                            next = Step::end;
                            break;
                        }
                        const char d = str[i];
                        if ((d >= '0' && d <= '9') || (d >= 'A' && d <= 'F') ||
                            (d >= 'a' && d <= 'f')) {
                            next = Step::hex;
                            break;
                        }
                    } else if (e >= '0' && e <= '7') {
                        escaped = static_cast<char16_t>(e - '0');
                        next = Step::octal;
                        break;
                    } else if (e == '\n' || e == '\r') {
                        // A joined line: its break, one of a pair, goes.
                        if (i < size && (str[i] == '\n' || str[i] == '\r') && str[i] != e)
                            ++i;
                    } // any other escaped character is dropped
                    chopLimit = text.size();
                } else if (c == '"') {
                    ++i;
                    quoted = true;
                    inQuotes = !inQuotes;
                    if (!inQuotes)
                        next = Step::skipBlanks;
                } else if (c == ',' && !inQuotes) {
                    if (!quoted)
                        ChopTrailingBlanks(text, chopLimit);
                    if (!isList) {
                        isList = true;
                        list.clear();
                    }
                    list.append(text);
                    text.clear();
                    quoted = false;
                    ++i;
                    next = Step::skipBlanks;
                } else {
                    qsizetype j = i + 1;
                    while (j < size && str[j] != '\\' && str[j] != '"' && str[j] != ',')
                        ++j;
                    text += fromUtf8(str.sliced(i, j - i));
                    i = j;
                }
            }
            if (next == Step::normal) { // the text ran out
                if (!quoted)
                    ChopTrailingBlanks(text, chopLimit);
                next = Step::end;
            }
            step = next;
            break;
        }
        case Step::hex:
        case Step::octal: {
            if (i >= size) {
                text += QChar(escaped);
                step = Step::end;
                break;
            }
            char d = str[i];
            if (step == Step::hex) {
                if (d >= 'a')
                    d = static_cast<char>(d - ('a' - 'A'));
                if ((d >= '0' && d <= '9') || (d >= 'A' && d <= 'F')) {
                    escaped =
                        static_cast<char16_t>((escaped << 4) + (d <= '9' ? d - '0' : d - 'A' + 10));
                    ++i;
                    break;
                }
            } else if (d >= '0' && d <= '7') {
                escaped = static_cast<char16_t>((escaped << 3) + (d - '0'));
                ++i;
                break;
            }
            text += QChar(escaped);
            step = Step::normal;
            break;
        }
        case Step::end:
            break;
        }
    }
    if (isList)
        list.append(text);
    return isList;
}

// The arguments of "@Rect(1 2 3 4)" and its kin, after the '(' at `open`.
QStringList SplitArgs(const QString& s, qsizetype open) {
    QStringList out;
    QString item;
    for (qsizetype i = open + 1; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == u')') {
            out.append(item);
        } else if (c == u' ') {
            out.append(item);
            item.clear();
        } else {
            item.append(c);
        }
    }
    return out;
}

QVariant StringToVariant(const QString& s) {
    if (!s.startsWith(u'@'))
        return s;
    if (s.endsWith(u')')) {
        if (s.startsWith(u"@ByteArray("))
            return QStringView(s).sliced(11).chopped(1).toLatin1();
        if (s.startsWith(u"@String("))
            return QStringView(s).sliced(8).chopped(1).toString();
        if (s.startsWith(u"@Variant(") || s.startsWith(u"@DateTime("))
            return QVariant::fromValue(IniStreamedText{s});
        if (s.startsWith(u"@Rect(")) {
            const QStringList a = SplitArgs(s, 5);
            if (a.size() == 4)
                return QRect(a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt());
        } else if (s.startsWith(u"@Size(")) {
            const QStringList a = SplitArgs(s, 5);
            if (a.size() == 2)
                return QSize(a[0].toInt(), a[1].toInt());
        } else if (s.startsWith(u"@Point(")) {
            const QStringList a = SplitArgs(s, 6);
            if (a.size() == 2)
                return QPoint(a[0].toInt(), a[1].toInt());
        } else if (s == u"@Invalid()") {
            return QVariant();
        }
    }
    if (s.startsWith(u"@@"))
        return s.sliced(1);
    return s;
}

// A list whose texts all read as texts stays a list of texts ("@@" standing for "@").
QVariant StringListToVariant(const QStringList& texts) {
    QStringList out = texts;
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (!out.at(i).startsWith(u'@'))
            continue;
        if (out.at(i).size() < 2 || out.at(i).at(1) != u'@') {
            QVariantList values;
            values.reserve(texts.size());
            for (const QString& t : texts)
                values.append(StringToVariant(t));
            return values;
        }
        out[i].remove(0, 1);
    }
    return out;
}

// The keys of one section's lines, `prefix` ("Section/", or "" for [General]) before each.
void ReadIniSection(const QString& prefix, QByteArrayView data, QMap<QString, QVariant>& out) {
    qsizetype pos = 0, lineStart = 0, lineLen = 0, equalsPos = -1;
    QStringList list;
    while (ReadIniLine(data, pos, lineStart, lineLen, equalsPos)) {
        if (equalsPos == -1)
            continue; // a line without '=': QSettings passes over it
        const QByteArrayView line = data.sliced(lineStart, lineLen);
        equalsPos -= lineStart;
        QString key = prefix;
        AppendUnescapedKey(line.first(equalsPos).trimmed(), key);
        QString text;
        const bool isList = UnescapedStringList(line.sliced(equalsPos + 1), text, list);
        out.insert(key, isList ? StringListToVariant(list) : StringToVariant(text));
    }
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

QMap<QString, QVariant> ReadIniText(QByteArrayView data) {
    // The lines of each section first, a section met again taking its lines after the
    // earlier ones; then the sections in the order of their names, so that where two
    // sections give one key ("[a]" with "b/c=1", "[a/b]" with "c=2"), QSettings' value wins.
    QMap<QString, QByteArray> sections;
    QString section;
    qsizetype sectionStart = 0;
    const auto endSection = [&](qsizetype end) {
        QByteArray& lines = sections[section];
        if (!lines.isEmpty())
            lines.append('\n');
        lines += data.sliced(sectionStart, end - sectionStart);
    };
    qsizetype pos = 0, lineStart = 0, lineLen = 0, equalsPos = -1;
    if (data.startsWith("\xEF\xBB\xBF")) // a UTF-8 byte order mark
        pos = 3;
    while (ReadIniLine(data, pos, lineStart, lineLen, equalsPos)) {
        const QByteArrayView line = data.sliced(lineStart, lineLen);
        if (!line.startsWith('['))
            continue;
        endSection(lineStart);
        qsizetype close = line.indexOf(']');
        if (close < 0)
            close = lineLen;
        const QByteArrayView name = line.first(close).sliced(1).trimmed();
        section.clear();
        if (name.compare("general", Qt::CaseInsensitive) != 0) {
            if (name.compare("%general", Qt::CaseInsensitive) == 0)
                section = QString::fromLatin1(name.sliced(1));
            else
                AppendUnescapedKey(name, section);
            section += u'/';
        }
        sectionStart = pos;
    }
    endSection(data.size());
    QMap<QString, QVariant> values;
    for (auto it = sections.constBegin(); it != sections.constEnd(); ++it)
        ReadIniSection(it.key(), it.value(), values);
    return values;
}

QByteArray IniValueText(const QVariant& value) {
    QByteArray out;
    AppendValue(value, out);
    return out;
}

QByteArray IniFileText(const QMap<QString, QVariant>& values) {
    // Section name -> its keys (the rest after the first slash); QMap keeps both in order. A
    // key that starts with a slash is one of a section without a name ("[]"), which QSettings
    // writes as [General], where it reads back as another key: it keeps a section of its own,
    // after [General].
    using Keys = QMap<QString, QVariant>;
    QMap<QString, Keys> sections;
    Keys nameless;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        const qsizetype slash = it.key().indexOf(u'/');
        if (slash < 0)
            sections[QString()][it.key()] = it.value();
        else if (slash == 0)
            nameless[it.key().mid(1)] = it.value();
        else
            sections[it.key().left(slash)][it.key().mid(slash + 1)] = it.value();
    }
    QByteArray out;
    const auto append = [&out](const QByteArray& header, const Keys& keys) {
        if (!out.isEmpty())
            out += '\n';
        out += header + '\n';
        for (auto k = keys.constBegin(); k != keys.constEnd(); ++k) {
            AppendEscapedKey(k.key(), out);
            out += '=';
            AppendValue(k.value(), out);
            out += '\n';
        }
    };
    for (auto s = sections.constBegin(); s != sections.constEnd(); ++s) {
        if (!s.key().isEmpty() && !nameless.isEmpty())
            append("[]", std::exchange(nameless, Keys()));
        QByteArray header;
        AppendEscapedKey(s.key(), header);
        if (header.isEmpty())
            header = "[General]";
        else if (header.compare("general", Qt::CaseInsensitive) == 0)
            header = "[%General]"; // "[General]" would read as the keys without a section
        else
            header = '[' + header + ']';
        append(header, s.value());
    }
    if (!nameless.isEmpty())
        append("[]", nameless);
    return out;
}
