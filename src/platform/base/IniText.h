#pragma once
// The text of an INI settings file as QSettings writes one (IniFormat, which is also the
// native format on Linux), for the profile store, which writes the program's settings file
// through the write layer rather than leaving it to QSettings: what QSettings writes is not
// ours to check, and its failures come without a cause. QSettings still reads the file, so
// what is written here must read back through it as the same values: it is the text that
// QSettings writes for the same values into a new file, byte for byte.
//
// Keys are QSettings' keys ("Section/key", a key without a slash in [General]); sections
// come in the order of their names, keys within a section likewise (QSettings keeps the
// order in which an earlier file had its sections; the values read back the same).
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVariant>

QByteArray IniFileText(const QMap<QString, QVariant>& values);
// The text of one value as it stands after "key=".
QByteArray IniValueText(const QVariant& value);

// A key as QSettings stores it: no slash at either end, none doubled.
QString NormalizedIniKey(const QString& key);
