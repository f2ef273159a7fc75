#include "platform/base/QtProfileStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <mutex>
#include <system_error>

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QObject>
#include <QSettings>
#include <QString>
#include <QStringDecoder>
#include <QVariant>

#include "platform/base/FileException.h"
#include "platform/base/IniText.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ReplaceFile.h"
#include "platform/base/StringTable.h"

namespace {
constexpr UINT kIdsSaveSettingsFailed = 15122; // "Failed to save settings."

QString KeyPath(const char* section, const char* key) {
    QString s = QString::fromUtf8(section ? section : "");
    return NormalizedIniKey(key ? s + u'/' + QString::fromUtf8(key) : s);
}

// Writes `text` as the whole file; the failure's sentence (naming the file and the cause),
// empty when it was written.
CString WriteSettingsFile(const CString& path, const QByteArray& text) {
    try {
        // The folder, as QSettings makes it for a first file.
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(path.GetString()).parent_path(),
                                            ec);
        if (ec)
            CFileException::ThrowOsError(ec.value(), path);
        CReplaceFile file(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
        file.Write(text.constData(), static_cast<UINT>(text.size()));
        file.Close();
        return CString();
    } catch (CFileException& e) {
        if (e.m_strFileName.IsEmpty())
            e.m_strFileName = path;
        return e.GetErrorMessage();
    }
}
} // namespace

struct CQtProfileStore::Impl {
    CString path;
    QMap<QString, QVariant> values;
    // What the organisation's and the system's settings files give (read, never written), for
    // a key that the file has not.
    QMap<QString, QVariant> fallbacks;
    // The errno of a file that is there but could not be read: it is never written over.
    int unreadable = 0;
    bool changed = false;
    bool writeQueued = false;
    bool told = false;
    FailureHandler onFailure;
    // Receives the queued writes in the thread that made the store; they go with it.
    std::unique_ptr<QObject> writer = std::make_unique<QObject>();
    mutable std::mutex mutex;

    void Load(QSettings& settings) {
        path = CString(QFile::encodeName(settings.fileName()).toStdString());
        const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
        if (fd >= 0)
            ::close(fd);
        else if (errno != ENOENT)
            unreadable = errno;
        for (const QString& key : settings.allKeys())
            fallbacks.insert(key, settings.value(key));
        settings.setFallbacksEnabled(false);
        for (const QString& key : settings.allKeys())
            values.insert(key, fallbacks.take(key));
    }

    const QVariant* Find(const char* section, const char* key) const {
        const QString path = KeyPath(section, key);
        auto it = values.constFind(path);
        if (it != values.constEnd())
            return &*it;
        it = fallbacks.constFind(path);
        return it == fallbacks.constEnd() ? nullptr : &*it;
    }

    // Under the lock.
    void Set(const char* section, const char* key, const QVariant& value) {
        const QString path = KeyPath(section, key);
        auto it = values.find(path);
        // The same text again is no change: the file is not written for it.
        if (it != values.end() && IniValueText(*it) == IniValueText(value))
            return;
        values.insert(path, value);
        Changed();
    }

    // Under the lock. One write is queued for the changes that come before it runs.
    void Changed() {
        changed = true;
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

    bool Write() {
        CString failure;
        FailureHandler tell;
        {
            std::lock_guard lock(mutex);
            if (!changed)
                return true;
            if (unreadable != 0)
                failure =
                    CFileException(CFileException::OsErrorToCause(unreadable), unreadable, path)
                        .GetErrorMessage();
            else
                failure = WriteSettingsFile(path, IniFileText(values));
            if (failure.IsEmpty()) {
                changed = false;
                return true;
            }
            if (told)
                return false;
            told = true;
            tell = onFailure;
        }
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
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromUtf8(kOrganisation), QString::fromUtf8(kApplication));
    m_impl->Load(settings);
}

CQtProfileStore::CQtProfileStore(const char* iniPath) : m_impl(std::make_unique<Impl>()) {
    QSettings settings(QFile::decodeName(iniPath), QSettings::IniFormat);
    m_impl->Load(settings);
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
    // The key and every key below it, as QSettings removes; an empty path removes all.
    const QString path = KeyPath(section, key);
    const QString below = path + u'/';
    bool removed = false;
    for (auto it = m_impl->values.begin(); it != m_impl->values.end();) {
        if (path.isEmpty() || it.key() == path || it.key().startsWith(below)) {
            it = m_impl->values.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    if (removed)
        m_impl->Changed();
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
