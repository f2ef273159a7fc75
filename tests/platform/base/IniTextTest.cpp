#include <gtest/gtest.h>

#include <fstream>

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
