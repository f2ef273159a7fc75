#pragma once
// A settings file as the tests of the profile store judge it: written byte for byte, and read
// by QSettings, the reference for what such a file holds.
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <QByteArray>
#include <QByteArrayList>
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

// QSettings' text of a settings file with the one change the profile store makes on purpose:
// a key that ends in a slash ends in "%2F", where QSettings writes a backslash that takes the
// '=' after it into the key when the text is read again. A key QSettings writes has no '='
// and no backslash of its own, so the first '=' of a key's line ends it.
inline QByteArray KeysEndingInSlashReadable(const QByteArray& written) {
    QByteArrayList lines = written.split('\n');
    for (QByteArray& line : lines) {
        const qsizetype equals = line.indexOf('=');
        if (!line.startsWith('[') && equals > 0 && line.at(equals - 1) == '\\')
            line = line.left(equals - 1) + "%2F" + line.mid(equals);
    }
    return lines.join('\n');
}
