#include "platform/base/QtProfileStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <mutex>
#include <system_error>

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QSettings>
#include <QString>
#include <QStringDecoder>
#include <QVariant>

#include "platform/base/FileException.h"
#include "platform/base/IniText.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ReplaceFile.h"
#include "platform/base/SettingsFileLock.h"
#include "platform/base/StringTable.h"

namespace {
constexpr UINT kIdsSaveSettingsFailed = 15122; // "Failed to save settings."
constexpr UINT kIdsCutShort = 20164;           // "%1 was overwritten and is now cut short: ..."

// How long a write waits for a lock that one holder keeps (SettingsFileLock.h).
constexpr std::chrono::milliseconds kLockWait{10000};

using Values = QMap<QString, QVariant>;

QString KeyPath(const char* section, const char* key) {
    QString s = QString::fromUtf8(section ? section : "");
    return NormalizedIniKey(key ? s + u'/' + QString::fromUtf8(key) : s);
}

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

// The keys of `settings` that it can be asked for, with their values, over those of `into`.
void AddNamedKeys(const QSettings& settings, Values& into) {
    for (const QString& key : settings.allKeys())
        if (!key.isEmpty() && NormalizedIniKey(key) == key)
            into.insert(key, settings.value(key));
}
} // namespace

struct CQtProfileStore::Impl {
    CString path;
    // The file as this store last read it: when it was made, and at each write.
    Values file;
    // What the organisation's and the system's settings files give (read once, never written),
    // for a key that the file has not.
    Values fallbacks;
    // This store's own changes since its last write, each with the number of the change that
    // made it, so that a change made while a write is under way stays for the next: values
    // set, keys removed. A key is in one of them at most.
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
    FailureHandler onFailure;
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
        if (ReadSettingsFile(path, bytes, exists).IsEmpty())
            file = ReadIniText(bytes);
    }

    // This store's value of the key (its change, else the file's), or null.
    const QVariant* FindOwn(const QString& key) const {
        if (auto it = set.constFind(key); it != set.constEnd())
            return &it->value;
        if (removed.contains(key))
            return nullptr;
        auto it = file.constFind(key);
        return it == file.constEnd() ? nullptr : &*it;
    }

    const QVariant* Find(const char* section, const char* key) const {
        const QString path = KeyPath(section, key);
        if (const QVariant* own = FindOwn(path))
            return own;
        auto it = fallbacks.constFind(path);
        return it == fallbacks.constEnd() ? nullptr : &*it;
    }

    // Under the lock.
    void Set(const char* section, const char* key, const QVariant& value) {
        const QString path = KeyPath(section, key);
        // The same text again is no change: the file is not written for it.
        if (const QVariant* now = FindOwn(path); now && IniValueText(*now) == IniValueText(value))
            return;
        removed.remove(path);
        set.insert(path, {value, ++changes});
        Changed();
    }

    // Under the lock. The key and every key below it that this store knows, as QSettings
    // removes; an empty path removes all.
    void Remove(const QString& path) {
        const QString below = path + u'/';
        const auto under = [&](const QString& k) {
            return path.isEmpty() || k == path || k.startsWith(below);
        };
        bool any = false;
        for (auto it = set.begin(); it != set.end();) {
            if (!under(it.key())) {
                ++it;
                continue;
            }
            // Marked as removed too: a write under way may be putting it in the file.
            removed.insert(it.key(), ++changes);
            it = set.erase(it);
            any = true;
        }
        for (auto it = file.constBegin(); it != file.constEnd(); ++it) {
            if (under(it.key()) && !removed.contains(it.key())) {
                removed.insert(it.key(), ++changes);
                any = true;
            }
        }
        if (any)
            Changed();
    }

    // Under the lock. One write is queued for the changes that come before it runs.
    void Changed() {
        if (writeQueued || !QCoreApplication::instance())
            return;
        writeQueued = true;
        QMetaObject::invokeMethod(
            writer.get(),
            [this] {
                {
                    std::lock_guard lock(mutex);
                    writeQueued = false;
                }
                Write();
            },
            Qt::QueuedConnection);
    }

    // Under the file's lock: the file as it is now (`now`, with `read` set), this store's
    // changes over it, written through the write layer when that changes the file; `now` is
    // then what it holds. Empty, or the failure's sentence (nothing was written then, but for
    // a file written in place and cut short, which it says).
    CString WriteOver(const Values& values, const QSet<QString>& gone,
                      std::chrono::milliseconds wait, Values& now, bool& read) const {
        // The folder, as QSettings makes it for a first file; the lock lies there too.
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(path.GetString()).parent_path(),
                                            ec);
        if (ec)
            return OsErrorText(ec.value(), path);
        CSettingsFileLock lock(path);
        if (CString failure = lock.Take(wait); !failure.IsEmpty())
            return failure;
        QByteArray bytes;
        bool exists = false;
        if (CString failure = ReadSettingsFile(path, bytes, exists); !failure.IsEmpty())
            return failure;
        now = ReadIniText(bytes);
        read = true;
        for (const QString& key : gone)
            now.remove(key);
        for (auto it = values.constBegin(); it != values.constEnd(); ++it)
            now.insert(it.key(), it.value());
        const QByteArray text = IniFileText(now);
        if (exists && text == bytes)
            return CString(); // another writer made the same changes
        return WriteSettingsFile(path, text);
    }

    bool Write() {
        std::unique_lock writingLock(writing);
        Values values;
        QSet<QString> gone;
        quint64 upTo = 0;
        std::chrono::milliseconds wait{};
        {
            std::lock_guard lock(mutex);
            if (set.isEmpty() && removed.isEmpty())
                return true;
            for (auto it = set.constBegin(); it != set.constEnd(); ++it)
                values.insert(it.key(), it->value);
            for (auto it = removed.constBegin(); it != removed.constEnd(); ++it)
                gone.insert(it.key());
            upTo = changes;
            wait = lockWait;
        }
        // The file is read and written with no lock of the store held: the rest of the
        // program reads and changes values meanwhile.
        Values now;
        bool read = false;
        const CString failure = WriteOver(values, gone, wait, now, read);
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
            if (told)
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
    // QSettings says where the files are; the user's own file is read here, never through
    // QSettings, whose copy of it would outlive this store.
    const QSettings user(QSettings::NativeFormat, QSettings::UserScope, organisation, application);
    m_impl->path = CString(QFile::encodeName(user.fileName()).toStdString());
    // Below it, in QSettings' order: the organisation's file of the user, then the system's
    // files of the program and of the organisation.
    const QSettings system(QSettings::NativeFormat, QSettings::SystemScope, organisation,
                           application);
    AddNamedKeys(system, m_impl->fallbacks);
    QSettings organisationOfUser(QSettings::NativeFormat, QSettings::UserScope, organisation);
    organisationOfUser.setFallbacksEnabled(false);
    AddNamedKeys(organisationOfUser, m_impl->fallbacks);
    m_impl->Load();
}

CQtProfileStore::CQtProfileStore(const char* iniPath) : m_impl(std::make_unique<Impl>()) {
    // Absolute, as QSettings names the file and its lock.
    m_impl->path = CString(
        QFile::encodeName(QFileInfo(QFile::decodeName(iniPath)).absoluteFilePath()).toStdString());
    m_impl->Load();
}

CQtProfileStore::~CQtProfileStore() {
    m_impl->Write();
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
    m_impl->Remove(KeyPath(section, key));
    return true;
}

bool CQtProfileStore::Sync() {
    return m_impl->Write();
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
