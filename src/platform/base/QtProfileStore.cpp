#include "platform/base/QtProfileStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QObject>
#include <QSettings>
#include <QString>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTimer>
#include <QVariant>

#include "platform/base/FileException.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ReplaceFile.h"
#include "platform/base/SettingsFileLock.h"
#include "platform/base/StringTable.h"

namespace {
constexpr UINT kIdsSaveSettingsFailed = 15122; // "Failed to save settings."
constexpr UINT kIdsCutShort = 20164;           // "%1 was overwritten and is now cut short: ..."

// How long Sync waits for a lock that one holder keeps (SettingsFileLock.h).
constexpr std::chrono::milliseconds kLockWait{10000};
// A write from the event loop: how long it waits for the lock, and when it tries again where
// another kept it. The window is not held up for longer than the first.
constexpr std::chrono::milliseconds kQueuedLockWait{40};
constexpr std::chrono::milliseconds kRetry{1000};

using Values = QMap<QString, QVariant>;

CString OsErrorText(int osError, const CString& path) {
    return CFileException(CFileException::OsErrorToCause(osError), osError, path).GetErrorMessage();
}

// The settings file's bytes as they are now; empty when it was read, else the failure's
// sentence. A file that is not there reads as no bytes; anything but a regular file (a folder,
// a pipe) is refused unread.
CString ReadSettingsFile(const CString& path, QByteArray& bytes, bool& exists) {
    bytes.clear();
    exists = false;
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? CString() : OsErrorText(errno, path);
    struct stat st {};
    int err = ::fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
    if (err == 0 && !S_ISREG(st.st_mode)) {
        ::close(fd);
        CFileException e(CFileException::notRegular, EINVAL, path);
        e.m_nFileType = st.st_mode & S_IFMT;
        return e.GetErrorMessage();
    }
    char buffer[65536];
    while (err == 0) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0)
            bytes.append(buffer, n);
        else if (n == 0)
            break;
        else if (errno != EINTR)
            err = errno;
    }
    ::close(fd);
    if (err != 0)
        return OsErrorText(err, path);
    exists = true;
    return CString();
}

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

// Removes the temporaries of the write layer that a run killed while it wrote the settings
// file left beside it. Called under the file's lock, which every writer of it holds while its
// temporary exists, so none of them is in use.
void RemoveLeftTemporaries(const CString& path) {
    const std::filesystem::path file(path.GetString());
    const std::string folder = file.has_parent_path() ? file.parent_path().string() : ".";
    const std::string name = file.filename().string();
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        struct stat st {};
        if (IsReplaceTemporaryOf(entry->d_name, name.c_str()) &&
            ::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            ::unlinkat(dirFd, entry->d_name, 0);
    }
    ::closedir(dir);
}

// Every key of `settings` that it reads a value for.
Values AllValues(const QSettings& settings) {
    Values out;
    for (const QString& key : settings.allKeys()) {
        if (key.isEmpty())
            continue; // a key of a file that QSettings cannot be asked for
        if (QVariant value = settings.value(key); value.isValid())
            out.insert(key, value);
    }
    return out;
}

// Copies of the settings file's bytes for one read or write, each under a name of its own
// (QSettings would take a name it read before in this process, of the same size and time, for
// the same file), in a private folder removed with the object.
class PrivateCopies {
public:
    PrivateCopies() : m_folder(QDir::tempPath() + QStringLiteral("/lumetra-settings-XXXXXX")) {}

    // The name of a new copy holding `bytes`; empty, with the failure's sentence, where none
    // could be made.
    QString Make(const QByteArray& bytes, CString& failure) {
        if (!m_folder.isValid()) {
            failure = Failure(m_folder.errorString());
            return QString();
        }
        // Numbered across the process: no two copies ever share a name, whatever folder
        // names the temporary folder happens to give again.
        static std::atomic<quint64> made{0};
        const QString name = m_folder.filePath(QStringLiteral("copy-%1.conf").arg(++made));
        QFile copy(name);
        if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size() ||
            !copy.flush()) {
            failure = Failure(copy.errorString());
            return QString();
        }
        return name;
    }

    // The bytes of a copy as QSettings left it.
    QByteArray Read(const QString& name, CString& failure) {
        QFile copy(name);
        if (!copy.open(QIODevice::ReadOnly)) {
            failure = Failure(copy.errorString());
            return QByteArray();
        }
        return copy.readAll();
    }

    // What a copy of `bytes` reads as.
    Values ValuesOf(const QByteArray& bytes, CString& failure) {
        const QString name = Make(bytes, failure);
        return name.isEmpty() ? Values() : AllValues(QSettings(name, QSettings::IniFormat));
    }

private:
    CString Failure(const QString& reason) const {
        CString text;
        text.Format("The settings file could not be worked on in %s: %s",
                    QFile::encodeName(m_folder.path()).constData(),
                    reason.toLocal8Bit().constData());
        return text;
    }

    QTemporaryDir m_folder;
};

enum class WriteKind {
    kQueued, // from the event loop: the lock is waited for only a moment
    kSync,
    kAtExit,
};
} // namespace

struct CQtProfileStore::Impl {
    CString path;
    // The file as this store last read it: when it was made, and at each write.
    Values file;
    // What the organisation's and the system's settings files give (read once, never written),
    // for a key that the file has not.
    Values fallbacks;
    // This store's own changes since its last write, each with the number that orders it among
    // the others, so that they are made again in that order and a change made while a write is
    // under way stays for the next: values set, and keys removed with every key below them.
    struct SetValue {
        QVariant value;
        quint64 change;
    };
    QMap<QString, SetValue> set;
    QMap<QString, quint64> removed;
    quint64 changes = 0;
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
        QByteArray bytes;
        bool exists = false;
        // A file that cannot be read counts as empty, as QSettings took it; each write reads
        // it again and tells why it cannot.
        CString failure;
        if (ReadSettingsFile(path, bytes, exists).IsEmpty())
            file = PrivateCopies().ValuesOf(bytes, failure);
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

    // Under the lock.
    const QVariant* Find(const char* section, const char* key) {
        const QString path = KeyPath(section, key);
        if (const QVariant* own = FindOwn(path))
            return own;
        auto it = fallbacks.constFind(path);
        return it == fallbacks.constEnd() ? nullptr : &*it;
    }

    // Under the lock. Written at the next write, whatever the file held when last read: of
    // two writers the later stands.
    void Set(const char* section, const char* key, const QVariant& value) {
        set.insert(KeyPath(section, key), {value, ++changes});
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
    };

    // Under the file's lock: the file as it is now (its values in `now`, with `read` set),
    // QSettings' text of it with `changes` made on it, written through the write layer where
    // that changes the file; `now` is then what it holds. Empty, or the failure's sentence
    // (nothing was written then, but for a file written in place and cut short, which it
    // says). `busy`: the lock was held by another all the while.
    CString WriteOver(const std::vector<Change>& changes, std::chrono::milliseconds wait,
                      Values& now, bool& read, bool& busy) const {
        // The folder, as QSettings makes it for a first file; the lock lies there too.
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(path.GetString()).parent_path(),
                                            ec);
        if (ec)
            return OsErrorText(ec.value(), path);
        CSettingsFileLock lock(path);
        if (CString failure = lock.Take(wait); !failure.IsEmpty()) {
            busy = lock.HeldByAnother();
            return failure;
        }
        RemoveLeftTemporaries(path);
        QByteArray bytes;
        bool exists = false;
        if (CString failure = ReadSettingsFile(path, bytes, exists); !failure.IsEmpty())
            return failure;
        PrivateCopies copies;
        CString failure;
        const QString copy = copies.Make(bytes, failure);
        if (copy.isEmpty())
            return failure;
        Values merged;
        {
            QSettings settings(copy, QSettings::IniFormat);
            // Every section read before the changes (QSettings reads one when it is asked for
            // it): the file's values, should the write fail.
            now = AllValues(settings);
            read = true;
            for (const Change& c : changes) {
                if (c.value.isValid())
                    settings.setValue(c.key, c.value);
                else
                    settings.remove(c.key);
            }
            settings.sync();
            // A format error is what QSettings found reading the copy; it writes all the same.
            if (settings.status() == QSettings::AccessError)
                return CFileException(CFileException::genericException, 0, path).GetErrorMessage();
            // What QSettings holds after its sync: the values of the text it wrote.
            merged = AllValues(settings);
        }
        const QByteArray text = copies.Read(copy, failure);
        if (!failure.IsEmpty())
            return failure;
        if (!exists || text != bytes) {
            if (CString failure = WriteSettingsFile(path, text); !failure.IsEmpty())
                return failure;
        }
        now = std::move(merged);
        return CString();
    }

    bool Write(WriteKind kind) {
        std::unique_lock writingLock(writing);
        std::vector<Change> pending;
        quint64 upTo = 0;
        std::chrono::milliseconds wait{};
        {
            std::lock_guard lock(mutex);
            if (gaveUp)
                return false;
            if (set.isEmpty() && removed.isEmpty())
                return true;
            for (auto it = set.constBegin(); it != set.constEnd(); ++it)
                pending.push_back({it->change, it.key(), it->value});
            for (auto it = removed.constBegin(); it != removed.constEnd(); ++it)
                pending.push_back({*it, it.key(), QVariant()});
            upTo = changes;
            wait = kind == WriteKind::kQueued ? kQueuedLockWait : lockWait;
        }
        std::sort(pending.begin(), pending.end(),
                  [](const Change& a, const Change& b) { return a.number < b.number; });
        // The file is read and written with no lock of the store held: the rest of the
        // program reads and changes values meanwhile.
        Values now;
        bool read = false;
        bool busy = false;
        const CString failure = WriteOver(pending, wait, now, read, busy);
        FailureHandler tell;
        {
            std::lock_guard lock(mutex);
            if (read)
                file = std::move(now);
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
        const CString message = LoadStringResource(kIdsSaveSettingsFailed) + "\n\n" + failure;
        if (tell)
            tell(message);
        else
            AfxMessageBox(message, MB_OK | MB_ICONWARNING);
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
    QByteArray bytes(value ? value : "");
    auto decoder = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError())
        m_impl->Set(section, key, bytes);
    else
        m_impl->Set(section, key, text);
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
