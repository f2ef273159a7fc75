#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <string>

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QPoint>
#include <QRect>
#include <QSettings>
#include <QSize>
#include <QStringList>
#include <QTimeZone>
#include <QVariant>

#include "FolderContents.h"
#include "SettingsReference.h"
#include "TempDir.h"
#include "platform/base/IniText.h"

namespace {

using Values = QMap<QString, QVariant>;

// What QSettings itself writes for the same values: the text the settings file always had.
QByteArray WrittenByQSettings(const Values& values) {
    TempDir dir;
    const std::string path = dir.File("qt.ini");
    {
        QSettings qt(QString::fromStdString(path), QSettings::IniFormat);
        for (auto it = values.constBegin(); it != values.constEnd(); ++it)
            qt.setValue(it.key(), it.value());
        qt.sync();
    }
    return QByteArray::fromStdString(testfiles::Read(path));
}

Values ReadByQSettings(const QByteArray& text) {
    TempDir dir;
    const std::string path = dir.File("ours.ini");
    {
        std::ofstream out(path, std::ios::binary);
        out.write(text.constData(), text.size());
    }
    QSettings qt(QString::fromStdString(path), QSettings::IniFormat);
    Values back;
    for (const QString& key : qt.allKeys())
        back.insert(key, qt.value(key));
    return back;
}

// What QSettings writes when it takes `text` as an earlier file in `dir` and sets one key in
// it: the file as the program found it, with one change of its own. A fresh name each time,
// as QSettings keeps a file it read for the rest of the process.
QByteArray RewrittenByQSettings(const TempDir& dir, const QByteArray& text, const QString& key,
                                const QVariant& value) {
    static int files = 0;
    const std::string path = dir.File(("earlier-" + std::to_string(++files) + ".ini").c_str());
    {
        std::ofstream out(path, std::ios::binary);
        out.write(text.constData(), text.size());
    }
    {
        QSettings qt(QString::fromStdString(path), QSettings::IniFormat);
        qt.setValue(key, value);
        qt.sync();
    }
    return QByteArray::fromStdString(testfiles::Read(path));
}

// The same through ReadIniText and IniFileText.
QByteArray RewrittenHere(const QByteArray& text, const QString& key, const QVariant& value) {
    Values values = ReadIniText(text);
    values.insert(key, value);
    return IniFileText(values);
}

// Each key with the text of its value.
std::map<QString, QByteArray> ValueTexts(const Values& values) {
    std::map<QString, QByteArray> out;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        out[it.key()] = IniValueText(it.value());
    return out;
}

// A text with its bytes outside printable ASCII shown as escapes, for a failure's message.
std::string Shown(const QByteArray& text) {
    std::string out;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7F && c != '\\') {
            out += c;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", u);
            out += hex;
        }
    }
    return out;
}

QByteArray AllBytes() {
    QByteArray b;
    for (int i = 0; i < 256; ++i)
        b.append(static_cast<char>(i));
    return b;
}

TEST(IniText, TheTextIsWhatQSettingsWritesAndReadsBack) {
    const struct Case {
        const char* name;
        Values values;
    } cases[] = {
        {"the program's kinds of value",
         {{"Settings/CaptureMethod", 1},
          {"Settings/Negative", -2147483647 - 1},
          {"Settings/Empty", QString()},
          {"Recent File List/File1", "/home/u/run 1, A;B=C.MEM"},
          {"Settings/Placement", AllBytes()},
          {"History/Comment0", QByteArray("\x83\x65\x83\x58 ch1")},
          {"TopLevel", "x"}}},
        {"texts to escape",
         {{"S/lead", " lead"},
          {"S/trail", "trail "},
          {"S/quote", "a\"b\\c"},
          {"S/controls", QString::fromUtf8("a\tb\nc\x01"
                                           "1d\x7f"
                                           "e\x1f"
                                           "F\a\b\f\r\v")},
          {"S/nul", QString(QChar(0)) + QStringLiteral("1a")},
          {"S/at", "@x"},
          {"S/atByteArray", "@ByteArray(x)"},
          {"S/unicode", QString::fromUtf8("caf\xc3\xa9 \xe6\x97\xa5 \xf0\x9f\x98\x80")}}},
        {"keys and sections to escape",
         {{QString::fromUtf8("S\xc3\xa9"
                             "c 2/k\xc3\xa9y %=;[]"),
           "v"},
          {QString::fromUtf8("\xe6\x97\xa5/\xe6\x9c\xac"), "v"},
          {"General/x", "in a section named General"},
          {"Deep/a/b/c", "nested"},
          {"plain", "in no section"}}},
        {"other kinds that a file may hold",
         {{"T/list", QStringList{"a", "b, c"}},
          {"T/listOfOne", QStringList{"a"}},
          {"T/emptyList", QStringList{}},
          {"T/rect", QRect(1, -2, 3, 4)},
          {"T/size", QSize(5, 6)},
          {"T/point", QPoint(-7, 8)},
          {"T/date", QDate(2026, 12, 15)},
          {"T/dateTime", QDateTime(QDate(2026, 12, 15), QTime(10, 20, 30), QTimeZone::utc())},
          {"T/bool", true},
          {"T/double", 0.1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray text = IniFileText(c.values);
        EXPECT_EQ(text, WrittenByQSettings(c.values));
        // Read back as QSettings reads it: what it wrote, it reads as such.
        EXPECT_EQ(ReadByQSettings(text), ReadByQSettings(WrittenByQSettings(c.values)));
    }
}

// Files as people and other programs leave them: read as QSettings reads them, and written
// back with one change as QSettings writes them (KeysEndingInSlashReadable aside). A key
// that QSettings cannot be asked for by name keeps its value.
TEST(IniText, AnEarlierFileIsReadAndWrittenBackAsQSettingsDoes) {
    const struct {
        const char* name;
        QByteArray text;
    } cases[] = {
        {"edited by hand", "[Save]\nCsvExecute = 0 ; set by hand\n  Folder=/home/u/out  \n"
                           "; a comment\n\n[Main]\r\nConfirmExit=1\r\n"},
        {"keys QSettings cannot name", "a//b=1\n=top\n[Main/]\nx=2\n=3\n[Main]\n=4\n"},
        {"a key twice, a section twice", "[S]\nk=1\nk=2\n[T]\nm=1\n[S]\nk=3\nn=4\n"},
        {"one key from two sections", "[a/b]\nc=2\n[a]\nb/c=1\nb\\c=3\n"},
        {"General and its escapes", "x=0\n[General]\ny=1\n[%General]\nz=2\n[%general]\nw=3\n"},
        {"quotes, lists and escapes",
         "[Q]\na=\"x, y\" , z\nb=\" lead\"  \nc=\\x41\\x4g\\101\\q\\\nd=one\\\ntwo\n"
         "e=\"open\nf=,\ng=\"\"\nh=\\x\ni=\\\n"},
        {"typed values",
         "[T]\nb=@ByteArray(\\0\\x1\\xff)\ni=@Invalid()\nr=@Rect(1 2 3 4)\nr2=@Rect(1  2 3 4)\n"
         "s=@Size(5 6)\np=@Point(7 8)\nat=@@x\nl=@String(a\\0b)\n"
         "list=@Invalid(), @@a, b\nl2=@@a, b\n"},
        {"values QSettings streams",
         WrittenByQSettings(
             {{"T/date", QDate(2026, 12, 15)},
              {"T/dateTime", QDateTime(QDate(2026, 12, 15), QTime(10, 20, 30), QTimeZone::utc())},
              {"T/list", QVariantList{1, QDate(2026, 12, 15)}}})},
        {"escaped keys and sections", "[S%E9c%U65E5%2]\nk%20y%zz%U00=1\n%=2\nk%4=3\n"},
        {"malformed", "no equals sign\n[open section\nk=1\n]=2\n[  ]\n\n"},
        {"byte order mark and odd bytes",
         "\xEF\xBB\xBF[M]\nk=\xff\xfe text \xc3\xa9\nj=\xc3\"\xa9\"\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        EXPECT_EQ(RewrittenHere(c.text, "Zz/added", 1),
                  KeysEndingInSlashReadable(RewrittenByQSettings(dir, c.text, "Zz/added", 1)));
        // Each key QSettings can be asked for holds what QSettings reads for it.
        const std::string path = dir.File("named.ini");
        {
            std::ofstream out(path, std::ios::binary);
            out.write(c.text.constData(), c.text.size());
        }
        const QSettings qt(QString::fromStdString(path), QSettings::IniFormat);
        const Values read = ReadIniText(c.text);
        for (auto it = read.constBegin(); it != read.constEnd(); ++it) {
            if (it.key().isEmpty() || NormalizedIniKey(it.key()) != it.key())
                continue;
            // A stream is kept as its text: the same text as QSettings' value gives.
            const QVariant theirs = qt.value(it.key());
            if (it.value() != theirs) {
                EXPECT_EQ(IniValueText(it.value()), IniValueText(theirs)) << it.key().toStdString();
            }
        }
    }
}

// What QSettings would lose or change is kept. A value that QSettings streams is not decoded
// from a file that anyone may have edited (a count in the stream makes QDataStream reserve
// memory for it): it is kept as its text and written back as the file had it, also where
// QSettings could not read it. A key that ends in a slash, a key of a section without a name
// and a value that begins with a byte order mark are written so that QSettings reads them
// again as they were (its own text of them reads as no key, as another key, as a value
// without the mark).
TEST(IniText, WhatQSettingsWouldLoseIsKept) {
    const QByteArray streams = "[T]\nbomb=@Variant(\\0\\0\\0\\t\\0\\xff\\xff\\xff\\xff)\n"
                               "date=@DateTime(not a date)\ngarbage=@Variant(junk)\n"
                               "list=@Variant(\\0\\0\\0\\x7f), b\n";
    EXPECT_EQ(RewrittenHere(streams, "Zz/added", 1), streams + "\n[Zz]\nadded=1\n");

    TempDir dir;
    const std::string path = dir.File("slash.ini");
    {
        const QByteArray text =
            RewrittenHere("[Main]\nx/=1\n/=2\n[]\nempty=3\n[/deep]\nk=4\nk=5\n", "Zz/added", 1);
        std::ofstream out(path, std::ios::binary);
        out.write(text.constData(), text.size());
    }
    const QSettings qt(QString::fromStdString(path), QSettings::IniFormat);
    EXPECT_EQ(qt.allKeys(), (QStringList{"/deep/k", "/empty", "Main//", "Main/x/", "Zz/added"}));

    // A byte order mark that begins a value, or a list's first item, or comes after an escape
    // there: QSettings' own text of it reads without it.
    const QString bom(QChar(0xFEFF));
    const Values marks{{"M/alone", bom + "x"},
                       {"M/afterEscape", QChar(0x1B) + bom},
                       {"M/list", QStringList{bom, "b"}},
                       {"M/inside", "x" + bom}};
    const std::string marked = dir.File("marks.ini");
    {
        const QByteArray text = IniFileText(marks);
        std::ofstream out(marked, std::ios::binary);
        out.write(text.constData(), text.size());
    }
    const QSettings back(QString::fromStdString(marked), QSettings::IniFormat);
    for (auto it = marks.constBegin(); it != marks.constEnd(); ++it)
        EXPECT_EQ(back.value(it.key()), it.value()) << it.key().toStdString();
}

// Texts made of the characters that steer the reader, in every order a seeded draw gives:
// each is written back so that it reads as it was read, and as QSettings writes it where
// QSettings keeps what it read.
TEST(IniText, DrawnTextsAreWrittenBackAsQSettingsDoes) {
    using namespace std::string_literals;
    const std::string pieces[] = {
        "[",          "]",    "=",           ";",           "\"",       "\\",
        ",",          "%",    "%U",          "/",           "@",        " ",
        "\t",         "\n",   "\r",          "\r\n",        "x",        "7",
        "a",          "F",    "General",     "@ByteArray(", "@String(", "@Rect(1 2 3 4)",
        "@Invalid()", ")",    "@Point(1 2)", "@@",          "\\x",      "\\0",
        "\\t",        "\xc3", "\xa9",        "\xff",        "\0"s};
    TempDir dir;
    std::mt19937 draw(79);
    for (int round = 0; round < 400; ++round) {
        const int length = std::uniform_int_distribution<int>(0, 40)(draw);
        QByteArray text;
        for (int i = 0; i < length; ++i)
            text +=
                pieces[std::uniform_int_distribution<std::size_t>(0, std::size(pieces) - 1)(draw)];
        const QByteArray ours = RewrittenHere(text, "Zz/added", 1);
        // Every key reads back with the value it was read with (as its text: a list of texts
        // may come back as a list of values).
        Values read = ReadIniText(text);
        read.insert("Zz/added", 1);
        ASSERT_EQ(ValueTexts(ReadIniText(ours)), ValueTexts(read))
            << "round " << round << ": " << Shown(text);
        // The text is QSettings' own, but where QSettings would change a key of a section
        // without a name.
        if (std::none_of(read.keyBegin(), read.keyEnd(),
                         [](const QString& key) { return key.startsWith(u'/'); })) {
            ASSERT_EQ(ours,
                      KeysEndingInSlashReadable(RewrittenByQSettings(dir, text, "Zz/added", 1)))
                << "round " << round << ": " << Shown(text);
        }
    }
}

TEST(IniText, KeysAreNormalizedAsQSettingsStoresThem) {
    const struct {
        const char* given;
        const char* stored;
    } cases[] = {{"/Main/Path", "Main/Path"},
                 {"Main//Path/", "Main/Path"},
                 {"Top", "Top"},
                 {"//", ""},
                 {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(NormalizedIniKey(QString::fromUtf8(c.given)), QString::fromUtf8(c.stored))
            << c.given;
}

} // namespace
