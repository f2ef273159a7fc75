// Texts shown in the interface: the system's Shift-JIS bytes, and file names, which the file
// system gives in UTF-8 and which appear inside titles and captions.
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/ui/UiText.h"

TEST(UiText, ShiftJisTextsAndUtf8FileNamesBothReadBack) {
    const QString name = QString::fromUtf8("\xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF.MEM");  // katakana "data"
    struct Case {
        const char* bytes;
        QString text;
    } cases[] = {
        {"Waveform Screen <DATA.MEM:2>", QStringLiteral("Waveform Screen <DATA.MEM:2>")},
        // The same name as Shift-JIS bytes (a header text) and as UTF-8 (a file name).
        {"\x83\x66\x81\x5B\x83\x5E.MEM", name},
        {"Waveform Screen <\xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF.MEM>", "Waveform Screen <" + name + ">"},
        {"caf\xC3\xA9.mem", QString::fromUtf8("caf\xC3\xA9.mem")},
        // Half-width katakana (single Shift-JIS bytes) are no UTF-8.
        {"\xB1\xB2\xB3", QString::fromUtf8("\xEF\xBD\xB1\xEF\xBD\xB2\xEF\xBD\xB3")},
    };
    for (const Case& c : cases) EXPECT_EQ(ToQString(c.bytes), c.text) << c.bytes;
    // Paths keep the file system's bytes both ways (a name in the scratch folder, never made).
    const CString path(
        (std::filesystem::temp_directory_path() / "\xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF.MEM").c_str());
    EXPECT_EQ(PathFromQString(PathToQString(path)), path);
}
