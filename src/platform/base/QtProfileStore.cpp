#include "platform/base/QtProfileStore.h"


#include <algorithm>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>
#include <vector>

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QObject>
#include <QSettings>
#include <QString>
#include <QStringDecoder>
#include <QTimer>
#include <QVariant>

#include "platform/base/FileException.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ReplaceFile.h"
#include "platform/base/SettingsCopies.h"
#include "platform/base/SettingsFileLock.h"
#include "platform/base/StringTable.h"

namespace {
constexpr UINT kIdsSaveSettingsFailed = 15122; // "Failed to save settings."
constexpr UINT kIdsCutShort = 20164;           // "%1 was overwritten and is now cut short: ..."
constexpr UINT kIdsReadSettingsFailed = 20166; // "The settings could not be read. ..."

// How long Sync waits for a lock that one holder keeps (SettingsFileLock.h).
constexpr std::chrono::milliseconds kLockWait{10000};
// A write from the event loop: how long it waits for the lock, and when it tries again where
// another kept it. The window is not held up for longer than the first.
constexpr std::chrono::milliseconds kQueuedLockWait{40};
constexpr std::chrono::milliseconds kRetry{1000};

using Values = QMap<QString, QVariant>;

// Writes `text` as the whole file; the failure's sentence (naming the file and the cause, and
// saying so where a file written in place is left cut short), empty when it was written.
CString WriteSettingsFile(const CString& path, const QByteArray& text) {
    CReplaceFile file;
    try {
        CFileException e;
        if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary, &e))
            throw e;
        file.Write(text.constData(), static_cast<UINT>(text.size()));
        file.Close();
        return CString();
    } catch (CFileException& e) {
        if (e.m_strFileName.IsEmpty())
            e.m_strFileName = path;
        CString message = e.GetErrorMessage();
        if (file.IsTargetCut())
            message += "\n\n" + FormatStringResource(kIdsCutShort, path);
        return message;
    }
}

// Calls `take` with every key of `settings` that it reads a value for and that value; stops
// where `take` says false. False where it stopped.
template <class Take> bool EachValue(const QSettings& settings, Take take) {
    for (const QString& key : settings.allKeys()) {
        if (key.isEmpty())
            continue; // a key of a file that QSettings cannot be asked for
        if (QVariant value = settings.value(key); value.isValid() && !take(key, value))
            return false;
    }
    return true;
}

// Every key of `settings` that it reads a value for.
Values AllValues(const QSettings& settings) {
    Values out;
    EachValue(settings, [&](const QString& key, const QVariant& value) {
        out.insert(key, value);
        return true;
    });
    return out;
}

// The same value, as QSettings gives it back: an integer set reads back from the text as its
// digits.
bool SameValue(const QVariant& a, const QVariant& b) {
    if (a.typeId() == b.typeId())
        return a == b;
    if (a.typeId() == QMetaType::QByteArray || b.typeId() == QMetaType::QByteArray ||
        !a.canConvert<QString>() || !b.canConvert<QString>())
        return false;
    return a.toString() == b.toString();
}

// Whether `settings` holds the values of `expected` and no other.
bool HoldsJust(const QSettings& settings, const Values& expected) {
    qsizetype found = 0;
    return EachValue(settings,
                     [&](const QString& key, const QVariant& value) {
                         const auto it = expected.constFind(key);
                         ++found;
                         return it != expected.constEnd() && SameValue(value, *it);
                     }) &&
           found == expected.size();
}

// Removes the key and every key below it, as QSettings removes; an empty key removes all.
void RemoveBelow(Values& values, const QString& key) {
    if (key.isEmpty()) {
        values.clear();
        return;
    }
    const QString below = key + u'/';
    for (auto it = values.lowerBound(key); it != values.end();) {
        if (it.key() == key || it.key().startsWith(below))
            it = values.erase(it);
        else if (it.key() > key && !it.key().startsWith(key))
            break;
        else
            ++it;
    }
}

// A text as the store keeps it: valid UTF-8 as text, other bytes as they are.
QVariant TextValue(const char* value) {
    QByteArray bytes(value ? value : "");
    auto decoder = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return bytes;
    return text;
}

using Place = CSettingsCopies::Place;

enum class WriteKind {
    kQueued, // from the event loop: the lock is waited for only a moment
    kSync,
    kAtExit,
};
} // namespace

struct CQtProfileStore::Impl {
    CString path;
    // The file as this store last read it: when it was made, and at each write; its values
    // and its bytes.
    Values file;
    QByteArray fileBytes;
    // What the organisation's and the system's settings files give (read once, never written),
    // for a key that the file has not.
    Values fallbacks;
    // This store's own changes since its last write, each with the number that orders it among
    // the others, so that they are made again in that order and a change made while a write is
    // under way stays for the next: values set, and keys removed with every key below them.
    // A value set `ifAbsent` is written only where the file lacks the key when it is written.
    struct SetValue {
        QVariant value;
        quint64 change;
        bool ifAbsent;
    };
    QMap<QString, SetValue> set;
    QMap<QString, quint64> removed;
    quint64 changes = 0;
    // What the run has of each key it read or wrote: the value the store gave it, the default
    // it took where the store had none (`held` false), or the value it last set. At the run's
    // end a value equal to it is not written again.
    struct Seen {
        QVariant value;
        bool held;
    };
    mutable QMap<QString, Seen> seen;
    bool ending = false;
    // The file could not be read when the store was made: why, and whether that was told. Until
    // a write reads it, values set are written only where the file lacks them.
    bool unread = false;
    CString readFailure;
    bool readTold = false;
    // The copies' shared folders have been rid of what killed runs left there.
    bool sharedLeftoversGone = false;
    std::chrono::milliseconds lockWait = kLockWait;
    bool writeQueued = false;
    bool told = false;
    // The end of the run found changes it could not write: it told so, and the store writes
    // no more (the lock's holder is not waited for a second time).
    bool gaveUp = false;
    FailureHandler onFailure;
    // Gives keys the form that QSettings stores them in (no slash at either end, none
    // doubled); it reads and writes no file.
    QSettings namer{QString(), QSettings::IniFormat};
    // Receives the queued writes in the thread that made the store; they go with it.
    std::unique_ptr<QObject> writer = std::make_unique<QObject>();
    // The values above; `writing` is held for a whole write of the file, one at a time.
    mutable std::mutex mutex;
    std::mutex writing;

    void Load() {
        if (std::optional<Values> values = ReadAtStart(readFailure, fileBytes)) {
            file = std::move(*values);
            return;
        }
        fileBytes.clear();
        unread = true;
        // Told from the event loop, once the store has its failure handler; else at its first
        // write.
        if (QCoreApplication::instance())
            QMetaObject::invokeMethod(writer.get(), [this] { TellReadFailure(); },
                                      Qt::QueuedConnection);
    }

    // The file's values, read through a QSettings on a copy, and its `bytes`; nothing, with the
    // failure's sentence, where it could not be read. A copy beside the file is made only under its
    // lock, where the leftovers that its holder removes are not this one. Where another holds
    // the lock, the places that need none come first, so that the start waits for the lock's
    // holder only where nothing else serves.
    std::optional<Values> ReadAtStart(CString& failure, QByteArray& bytes) const {
        bool exists = false;
        failure = ReadSettingsFile(path, bytes, exists);
        if (!failure.IsEmpty())
            return std::nullopt;
        if (!exists)
            return Values();
        CSettingsCopies copies(path);
        std::vector<std::pair<Place, std::chrono::milliseconds>> tries;
        for (const Place place : copies.Places())
            tries.emplace_back(place, place == Place::kBeside ? kQueuedLockWait
                                                              : std::chrono::milliseconds(0));
        CString first;
        for (std::size_t i = 0; i < tries.size(); ++i) {
            const auto [place, wait] = tries[i];
            std::optional<CSettingsFileLock> lock;
            CString why;
            if (place == Place::kBeside) {
                lock.emplace(path);
                why = lock->Take(wait);
                if (!why.IsEmpty() && lock->HeldByAnother() && wait < kLockWait) {
                    tries.emplace_back(place, kLockWait);
                    continue;
                }
                if (why.IsEmpty()) {
                    copies.RemoveLeftovers(place);
                    // Under the lock the file is whole, also one written in place.
                    why = ReadSettingsFile(path, bytes, exists);
                }
            }
            if (why.IsEmpty()) {
                const QString copy = copies.Make(place, bytes, why);
                if (!copy.isEmpty()) {
                    QSettings settings(copy, QSettings::IniFormat);
                    if (settings.status() != QSettings::AccessError)
                        return AllValues(settings);
                    why = CantWorkOn(copies.Folder(place));
                }
            }
            if (first.IsEmpty() || place == Place::kBeside)
                first = why;
            copies.RemoveMade();
        }
        failure = first.IsEmpty() ? CantWorkOn(copies.Folder(Place::kBeside)) : first;
        return std::nullopt;
    }

    static CString CantWorkOn(const CString& folder) {
        return CString::Formatted("QSettings could not work on the settings in %s.",
                                  folder.GetString());
    }

    void TellReadFailure() {
        FailureHandler tell;
        CString failure;
        {
            std::lock_guard lock(mutex);
            if (readFailure.IsEmpty() || readTold)
                return;
            readTold = true;
            // A write that fails for the same cause says nothing more until the run's end.
            told = true;
            failure = readFailure;
            tell = onFailure;
        }
        Tell(tell, LoadStringResource(kIdsReadSettingsFailed) + "\n\n" + failure);
    }

    static void Tell(const FailureHandler& tell, const CString& message) {
        if (tell)
            tell(message);
        else
            AfxMessageBox(message, MB_OK | MB_ICONWARNING);
    }

    // Under the lock.
    QString KeyPath(const char* section, const char* key) {
        QString s = QString::fromUtf8(section ? section : "");
        if (key)
            s += u'/' + QString::fromUtf8(key);
        namer.beginGroup(s);
        s = namer.group();
        namer.endGroup();
        return s;
    }

    // Whether a key removal of this store takes `key`: the key itself, or a key above it.
    bool RemovedByOwn(const QString& key) const {
        if (removed.isEmpty())
            return false;
        if (removed.contains(QString()) || removed.contains(key))
            return true;
        for (qsizetype slash = key.indexOf(u'/'); slash > 0; slash = key.indexOf(u'/', slash + 1))
            if (removed.contains(key.left(slash)))
                return true;
        return false;
    }

    // This store's value of the key (its change, else the file's), or null.
    const QVariant* FindOwn(const QString& key) const {
        if (auto it = set.constFind(key); it != set.constEnd())
            return &it->value;
        if (RemovedByOwn(key))
            return nullptr;
        auto it = file.constFind(key);
        return it == file.constEnd() ? nullptr : &*it;
    }

    // Under the lock. The value the run reads, remembered as what it has of the key.
    const QVariant* Find(const char* section, const char* key) {
        const QString path = KeyPath(section, key);
        if (const QVariant* own = FindOwn(path)) {
            seen.insert(path, {*own, true});
            return own;
        }
        auto it = fallbacks.constFind(path);
        if (it == fallbacks.constEnd())
            return nullptr;
        seen.insert(path, {*it, false});
        return &*it;
    }

    // Under the lock. The default the run took for a key the store has no value for.
    void TookDefault(const char* section, const char* key, const char* value) {
        const QString path = KeyPath(section, key);
        if (!FindOwn(path) && !fallbacks.contains(path))
            seen.insert(path, {TextValue(value), false});
    }

    // Under the lock. During the run every value set is written at the next write, whatever
    // the file held when last read: of two writers the later stands. At the run's end a value
    // the run has already is not: the file keeps what others wrote since; a default the run
    // took is written only where the file still lacks it.
    void Set(const char* section, const char* key, const QVariant& value) {
        const QString path = KeyPath(section, key);
        bool ifAbsent = unread;
        if (ending) {
            if (auto it = seen.constFind(path); it != seen.constEnd() && SameValue(it->value, value)) {
                if (it->held)
                    return;
                ifAbsent = true;
            }
        }
        if (!ifAbsent)
            seen.insert(path, {value, true});
        set.insert(path, {value, ++changes, ifAbsent});
        Changed();
    }

    // Under the lock. The key and every key below it, as QSettings removes; an empty path
    // removes all.
    void Remove(const QString& path) {
        const QString below = path + u'/';
        const auto under = [&](const QString& k) {
            return path.isEmpty() || k == path || k.startsWith(below);
        };
        for (auto it = set.begin(); it != set.end();)
            it = under(it.key()) ? set.erase(it) : std::next(it);
        // What the run had of those keys is gone with them: a later set writes them again.
        for (auto it = seen.begin(); it != seen.end();)
            it = under(it.key()) ? seen.erase(it) : std::next(it);
        // A removal below this one is made again by it.
        for (auto it = removed.begin(); it != removed.end();)
            it = under(it.key()) ? removed.erase(it) : std::next(it);
        removed.insert(path, ++changes);
        Changed();
    }

    // Under the lock. One write is queued for the changes that come before it runs.
    void Changed() {
        if (writeQueued || gaveUp || !QCoreApplication::instance())
            return;
        writeQueued = true;
        QMetaObject::invokeMethod(writer.get(), [this] { QueuedWrite(); }, Qt::QueuedConnection);
    }

    // Under the lock, in the writer's thread: the write that found the lock held is tried
    // again later, with whatever changes come meanwhile.
    void RetryLater() {
        if (writeQueued || gaveUp)
            return;
        writeQueued = true;
        QTimer::singleShot(kRetry, writer.get(), [this] { QueuedWrite(); });
    }

    void QueuedWrite() {
        {
            std::lock_guard lock(mutex);
            writeQueued = false;
        }
        Write(WriteKind::kQueued);
    }

    // One change to make again on the file as it is now: a value set, or (without a value) a
    // key removed.
    struct Change {
        quint64 number;
        QString key;
        QVariant value;
        bool ifAbsent;
    };

    // How a try at one place of the copies ended.
    enum class Outcome { kWritten, kTryElsewhere, kFailed };

    // Under the file's lock, with its bytes as they are now: QSettings makes `changes` on a copy
    // at `place`; the text it wrote is read back by another QSettings and must hold the file's
    // values with the changes made on them, which the store works out for itself, before it
    // becomes the file. `known`: the values of `bytes` where the store has them already (the
    // file is as it last read or wrote it). `now`: the file's values once read (`read` set),
    // and what it holds after the write, `nowBytes` its bytes. kTryElsewhere where the copy
    // could not be made, read or written there (`failure` says why); kFailed where the file
    // could not be written.
    Outcome WriteAt(CSettingsCopies& copies, Place place, const QByteArray& bytes, bool exists,
                    const std::vector<Change>& changes, const Values* known, Values& now,
                    QByteArray& nowBytes, bool& read, CString& failure) const {
        const QString copy = copies.Make(place, bytes, failure);
        if (copy.isEmpty())
            return Outcome::kTryElsewhere;
        Values expected;
        qint64 changed = 0;
        {
            QSettings settings(copy, QSettings::IniFormat);
            if (settings.status() == QSettings::AccessError) {
                failure = CantWorkOn(copies.Folder(place));
                return Outcome::kTryElsewhere;
            }
            if (!read && !known) {
                now = AllValues(settings);
            } else {
                // Every section read before a removal (QSettings reads one when it is asked
                // for it), so that the removal takes what each holds.
                if (std::any_of(changes.begin(), changes.end(),
                                [](const Change& c) { return !c.value.isValid(); }))
                    settings.allKeys();
                if (!read)
                    now = *known;
            }
            if (!read) {
                nowBytes = bytes;
                read = true;
            }
            expected = now;
            bool changesSomething = !exists;
            for (const Change& c : changes) {
                if (c.ifAbsent && expected.contains(c.key))
                    continue;
                if (c.value.isValid()) {
                    const auto it = expected.constFind(c.key);
                    changesSomething |= it == expected.constEnd() || !SameValue(*it, c.value);
                    settings.setValue(c.key, c.value);
                    expected.insert(c.key, c.value);
                } else {
                    const qsizetype before = expected.size();
                    settings.remove(c.key);
                    RemoveBelow(expected, c.key);
                    changesSomething |= expected.size() != before;
                }
                changed += c.key.size() + c.value.toByteArray().size();
            }
            if (!changesSomething)
                return Outcome::kWritten; // the file stays as it is
            // QSettings' word on its write is not taken: the text it left is read back below.
            settings.sync();
        }
        // Under a new name, or QSettings would answer with what it holds of the old one.
        const QString written = copies.Rename(place, copy, failure);
        if (written.isEmpty())
            return Outcome::kTryElsewhere;
        QByteArray text;
        bool there = false;
        failure = ReadSettingsFile(CString(QFile::encodeName(written).constData()), text, there);
        if (!failure.IsEmpty())
            return Outcome::kTryElsewhere;
        if (!HoldsJust(QSettings(written, QSettings::IniFormat), expected)) {
            // What QSettings needed there: its temporary beside the copy, and its lock.
            failure = copies.WhyNotWritten(place, 2 * (bytes.size() + changed) + 8192);
            if (failure.IsEmpty())
                failure = CString::Formatted(
                    "QSettings did not write every setting in %s; %s was not written.",
                    copies.Folder(place).GetString(), path.GetString());
            return Outcome::kTryElsewhere;
        }
        copies.RemoveMade();
        if (!exists || text != bytes) {
            failure = WriteSettingsFile(path, text);
            if (!failure.IsEmpty())
                return Outcome::kFailed;
        }
        now = std::move(expected);
        nowBytes = text;
        return Outcome::kWritten;
    }

    // Under the file's lock: the file as it is now (its values in `now`, with `read` set),
    // with `changes` made on it by QSettings, written through the write layer where that changes
    // the file; `now` is then what it holds. Empty, or the failure's sentence (nothing was
    // written then, but for a file written in place and cut short, which it says). `busy`: the
    // lock was held by another all the while.
    CString WriteOver(const std::vector<Change>& changes, std::chrono::milliseconds wait,
                      const Values& known, const QByteArray& knownBytes, Values& now,
                      QByteArray& nowBytes, bool& read, bool& busy) {
        // The folder, as QSettings makes it for a first file; the lock lies there too.
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(path.GetString()).parent_path(),
                                            ec);
        if (ec)
            return CFileException::OsErrorMessage(ec.value(), path);
        CSettingsFileLock lock(path);
        if (CString failure = lock.Take(wait); !failure.IsEmpty()) {
            busy = lock.HeldByAnother();
            return failure;
        }
        CSettingsCopies copies(path);
        copies.RemoveLeftovers(Place::kBeside);
        if (!sharedLeftoversGone) {
            sharedLeftoversGone = true;
            copies.RemoveLeftovers(Place::kRuntime);
            copies.RemoveLeftovers(Place::kMemory);
            copies.RemoveLeftovers(Place::kTemporary);
        }
        QByteArray bytes;
        bool exists = false;
        if (CString failure = ReadSettingsFile(path, bytes, exists); !failure.IsEmpty())
            return failure;
        // The file as the store last had it needs no second reading.
        const Values* same = bytes == knownBytes ? &known : nullptr;
        CString told;
        for (const Place place : copies.Places()) {
            CString failure;
            switch (WriteAt(copies, place, bytes, exists, changes, same, now, nowBytes, read,
                            failure)) {
            case Outcome::kWritten:
                return CString();
            case Outcome::kFailed:
                return failure;
            case Outcome::kTryElsewhere:
                // The settings folder's own cause is the one the user can act on.
                if (told.IsEmpty() || place == Place::kBeside)
                    told = failure;
                // Its room may be the next place's too.
                copies.RemoveMade();
                break;
            }
        }
        return told;
    }

    bool Write(WriteKind kind) {
        TellReadFailure();
        std::unique_lock writingLock(writing);
        std::vector<Change> pending;
        quint64 upTo = 0;
        std::chrono::milliseconds wait{};
        Values known;
        QByteArray knownBytes;
        {
            std::lock_guard lock(mutex);
            if (gaveUp)
                return false;
            if (set.isEmpty() && removed.isEmpty())
                return true;
            for (auto it = set.constBegin(); it != set.constEnd(); ++it)
                pending.push_back({it->change, it.key(), it->value, it->ifAbsent});
            for (auto it = removed.constBegin(); it != removed.constEnd(); ++it)
                pending.push_back({*it, it.key(), QVariant(), false});
            upTo = changes;
            wait = kind == WriteKind::kQueued ? kQueuedLockWait : lockWait;
            known = file;
            knownBytes = fileBytes;
        }
        std::sort(pending.begin(), pending.end(),
                  [](const Change& a, const Change& b) { return a.number < b.number; });
        // The file is read and written with no lock of the store held: the rest of the
        // program reads and changes values meanwhile.
        Values now;
        QByteArray nowBytes;
        bool read = false;
        bool busy = false;
        const CString failure =
            WriteOver(pending, wait, known, knownBytes, now, nowBytes, read, busy);
        FailureHandler tell;
        {
            std::lock_guard lock(mutex);
            if (read) {
                file = std::move(now);
                fileBytes = std::move(nowBytes);
                unread = false;
            }
            if (failure.IsEmpty()) {
                for (auto it = set.begin(); it != set.end();)
                    it = it->change <= upTo ? set.erase(it) : std::next(it);
                for (auto it = removed.begin(); it != removed.end();)
                    it = *it <= upTo ? removed.erase(it) : std::next(it);
                return true;
            }
            if (kind == WriteKind::kQueued && busy) {
                RetryLater();
                return false;
            }
            if (kind == WriteKind::kAtExit)
                gaveUp = true;
            else if (told)
                return false;
            told = true;
            tell = onFailure;
        }
        writingLock.unlock();
        // Told with no lock held: a box's loop lets the rest of the program read and write.
        Tell(tell, LoadStringResource(kIdsSaveSettingsFailed) + "\n\n" + failure);
        return false;
    }
};

CQtProfileStore::CQtProfileStore() : m_impl(std::make_unique<Impl>()) {
    const QString organisation = QString::fromUtf8(kOrganisation);
    const QString application = QString::fromUtf8(kApplication);
    // QSettings says where the files are. Its values of the user's file are never taken: it
    // would keep them for the whole process.
    const QSettings user(QSettings::NativeFormat, QSettings::UserScope, organisation, application);
    m_impl->path = CString(QFile::encodeName(user.fileName()).toStdString());
    // Below it, in QSettings' order: the organisation's file of the user, then the system's
    // files of the program and of the organisation.
    const QSettings system(QSettings::NativeFormat, QSettings::SystemScope, organisation,
                           application);
    m_impl->fallbacks = AllValues(system);
    QSettings organisationOfUser(QSettings::NativeFormat, QSettings::UserScope, organisation);
    organisationOfUser.setFallbacksEnabled(false);
    m_impl->fallbacks.insert(AllValues(organisationOfUser));
    m_impl->Load();
}

CQtProfileStore::CQtProfileStore(const char* iniPath) : m_impl(std::make_unique<Impl>()) {
    // Absolute, as QSettings names the file and its lock.
    m_impl->path = CString(
        QFile::encodeName(QFileInfo(QFile::decodeName(iniPath)).absoluteFilePath()).toStdString());
    m_impl->Load();
}

CQtProfileStore::~CQtProfileStore() {
    m_impl->Write(WriteKind::kSync);
}

bool CQtProfileStore::ReadInt(const char* section, const char* key, int& value) const {
    std::lock_guard lock(m_impl->mutex);
    const QVariant* v = m_impl->Find(section, key);
    if (!v || !v->isValid() || v->typeId() == QMetaType::QByteArray)
        return false;
    bool ok = false;
    // Integers come back from an INI file as text: accept a text that is a whole number.
    qlonglong n = v->toString().trimmed().toLongLong(&ok);
    if (!ok || n < INT_MIN || n > UINT_MAX)
        return false;
    value = static_cast<int>(n);
    return true;
}

bool CQtProfileStore::ReadString(const char* section, const char* key, CString& value) const {
    std::lock_guard lock(m_impl->mutex);
    const QVariant* v = m_impl->Find(section, key);
    if (!v || !v->isValid())
        return false;
    if (v->typeId() == QMetaType::QByteArray) {
        QByteArray b = v->toByteArray();
        value = CString(b.constData(), static_cast<int>(b.size()));
        return true;
    }
    if (!v->canConvert<QString>())
        return false;
    value = CString(v->toString().toStdString());
    return true;
}

bool CQtProfileStore::ReadBinary(const char* section, const char* key,
                                 std::vector<BYTE>& value) const {
    std::lock_guard lock(m_impl->mutex);
    const QVariant* v = m_impl->Find(section, key);
    if (!v || v->typeId() != QMetaType::QByteArray)
        return false;
    QByteArray b = v->toByteArray();
    value.assign(reinterpret_cast<const BYTE*>(b.constData()),
                 reinterpret_cast<const BYTE*>(b.constData()) + b.size());
    return true;
}

bool CQtProfileStore::WriteInt(const char* section, const char* key, int value) {
    std::lock_guard lock(m_impl->mutex);
    m_impl->Set(section, key, value);
    return true;
}

bool CQtProfileStore::WriteString(const char* section, const char* key, const char* value) {
    std::lock_guard lock(m_impl->mutex);
    m_impl->Set(section, key, TextValue(value));
    return true;
}

bool CQtProfileStore::WriteBinary(const char* section, const char* key, const void* data,
                                  UINT size) {
    std::lock_guard lock(m_impl->mutex);
    m_impl->Set(
        section, key,
        QByteArray(static_cast<const char*>(data), data ? static_cast<qsizetype>(size) : 0));
    return true;
}

bool CQtProfileStore::Remove(const char* section, const char* key) {
    std::lock_guard lock(m_impl->mutex);
    m_impl->Remove(m_impl->KeyPath(section, key));
    return true;
}

void CQtProfileStore::TookDefault(const char* section, const char* key, const char* value) const {
    std::lock_guard lock(m_impl->mutex);
    m_impl->TookDefault(section, key, value);
}

void CQtProfileStore::SetRunEnding(bool ending) {
    std::lock_guard lock(m_impl->mutex);
    m_impl->ending = ending;
}

bool CQtProfileStore::Sync() {
    return m_impl->Write(WriteKind::kSync);
}

bool CQtProfileStore::SyncAtExit() {
    return m_impl->Write(WriteKind::kAtExit);
}

CString CQtProfileStore::GetFilePath() const {
    return m_impl->path;
}

void CQtProfileStore::SetFailureHandler(FailureHandler handler) {
    std::lock_guard lock(m_impl->mutex);
    m_impl->onFailure = std::move(handler);
}

void CQtProfileStore::SetLockWait(std::chrono::milliseconds wait) {
    std::lock_guard lock(m_impl->mutex);
    m_impl->lockWait = wait;
}
