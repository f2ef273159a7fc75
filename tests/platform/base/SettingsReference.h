#pragma once
// A settings file as the tests of the profile store judge it: written byte for byte, and read
// by QSettings, the reference for what such a file holds.
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <string>

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QVariant>

#include "FolderContents.h"

inline void WriteSettingsBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// What QSettings reads from the file as it is now, by key. A copy of a fresh name is read:
// QSettings keeps a file that it read before for the rest of the process.
inline std::map<std::string, QVariant> ReadByQSettings(const std::string& path) {
    static int copies = 0;
    const std::string copy = path + ".copy-" + std::to_string(++copies);
    WriteSettingsBytes(copy, testfiles::Read(path));
    std::map<std::string, QVariant> out;
    {
        const QSettings qt(QString::fromStdString(copy), QSettings::IniFormat);
        for (const QString& key : qt.allKeys())
            out[key.toStdString()] = qt.value(key);
    }
    std::filesystem::remove(copy);
    return out;
}

// QSettings' own text of the settings file `earlier` with `change` made on it, written by a
// QSettings of its own on a copy of a fresh name beside `path`. Every section is read first,
// as QSettings reads one only when asked for it (a remove of "Main/Gone" asks for "[Main/]").
inline std::string RewrittenByQSettings(const std::string& path, const std::string& earlier,
                                        const std::function<void(QSettings&)>& change) {
    static int rewrites = 0;
    const std::string copy = path + ".rewrite-" + std::to_string(++rewrites);
    WriteSettingsBytes(copy, earlier);
    {
        QSettings qt(QString::fromStdString(copy), QSettings::IniFormat);
        qt.allKeys();
        change(qt);
    }
    std::string text = testfiles::Read(copy);
    std::filesystem::remove(copy);
    return text;
}
