#pragma once
// The text of an INI settings file as QSettings reads and writes one (IniFormat, which is also
// the native format on Linux), for the profile store, which reads and writes the program's
// settings file itself rather than leaving it to QSettings: what QSettings writes is not ours
// to check, its failures come without a cause, and its copy of a file is kept for the whole
// process, where another writer's change can go unseen.
//
// ReadIniText takes a text as QSettings takes it, passing over what QSettings passes over (a
// comment, a line without '='); IniFileText gives the text that QSettings writes for the same
// keys and values, byte for byte. So a file read, changed and written again is what QSettings
// would have written for the same change. Where QSettings would lose or change what a file
// holds, the text differs, so that every key reads back as it was read: a value that
// QSettings keeps as a stream ("@Variant(...)", "@DateTime(...)") is not decoded but kept as
// its text, and written back as the file had it (QSettings wrote a stream it could not read
// as "@Invalid()"); a key that ends in a slash is written so that it reads back (QSettings'
// text of it reads as no key); a key of a section without a name ("[]") stays in one
// (QSettings writes it into [General], where it reads as another key); a byte order mark
// that begins a value's text is escaped (QSettings' reader drops it there).
//
// Keys are QSettings' keys: the section's name, a slash and the key's name ("Section/key", a
// key without a slash in [General]). A key read from a file is kept as the file names it,
// also where QSettings cannot be asked for it by name ("a//b", a key of "[Main/]", an empty
// key), so that it is written back with its value. Sections come in the order of their names,
// keys within a section likewise, as QSettings writes them on Linux (it keeps no order of
// its own there).
#include <QByteArray>
#include <QByteArrayView>
#include <QMap>
#include <QString>
#include <QVariant>

// The keys and values of an INI text. A key the text sets twice has the value QSettings takes.
QMap<QString, QVariant> ReadIniText(QByteArrayView text);

QByteArray IniFileText(const QMap<QString, QVariant>& values);
// The text of one value as it stands after "key=".
QByteArray IniValueText(const QVariant& value);

// A key as QSettings stores it: no slash at either end, none doubled.
QString NormalizedIniKey(const QString& key);
