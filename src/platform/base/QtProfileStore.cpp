#include "platform/base/QtProfileStore.h"

#include <mutex>

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QStringDecoder>
#include <QVariant>

struct CQtProfileStore::Impl {
    std::unique_ptr<QSettings> settings;
    mutable std::mutex mutex;

    static QString Path(const char* section, const char* key) {
        QString s = QString::fromUtf8(section ? section : "");
        return key ? s + u'/' + QString::fromUtf8(key) : s;
    }
    QVariant Get(const char* section, const char* key) const {
        return settings->value(Path(section, key));
    }
};

CQtProfileStore::CQtProfileStore() : m_impl(std::make_unique<Impl>()) {
    m_impl->settings = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                                   QString::fromUtf8(kOrganisation),
                                                   QString::fromUtf8(kApplication));
}

CQtProfileStore::CQtProfileStore(const char* iniPath) : m_impl(std::make_unique<Impl>()) {
    m_impl->settings = std::make_unique<QSettings>(QString::fromUtf8(iniPath), QSettings::IniFormat);
}

CQtProfileStore::~CQtProfileStore() {
    if (m_impl && m_impl->settings)
        m_impl->settings->sync();
}

bool CQtProfileStore::ReadInt(const char* section, const char* key, int& value) const {
    std::lock_guard lock(m_impl->mutex);
    QVariant v = m_impl->Get(section, key);
    if (!v.isValid() || v.typeId() == QMetaType::QByteArray)
        return false;
    bool ok = false;
    // Integers come back from an INI file as text: accept a text that is a whole number.
    qlonglong n = v.toString().trimmed().toLongLong(&ok);
    if (!ok || n < INT_MIN || n > UINT_MAX)
        return false;
    value = static_cast<int>(n);
    return true;
}

bool CQtProfileStore::ReadString(const char* section, const char* key, CString& value) const {
    std::lock_guard lock(m_impl->mutex);
    QVariant v = m_impl->Get(section, key);
    if (!v.isValid())
        return false;
    if (v.typeId() == QMetaType::QByteArray) {
        QByteArray b = v.toByteArray();
        value = CString(b.constData(), static_cast<int>(b.size()));
        return true;
    }
    if (!v.canConvert<QString>())
        return false;
    value = CString(v.toString().toStdString());
    return true;
}

bool CQtProfileStore::ReadBinary(const char* section, const char* key, std::vector<BYTE>& value) const {
    std::lock_guard lock(m_impl->mutex);
    QVariant v = m_impl->Get(section, key);
    if (!v.isValid() || v.typeId() != QMetaType::QByteArray)
        return false;
    QByteArray b = v.toByteArray();
    value.assign(reinterpret_cast<const BYTE*>(b.constData()), reinterpret_cast<const BYTE*>(b.constData()) + b.size());
    return true;
}

bool CQtProfileStore::WriteInt(const char* section, const char* key, int value) {
    std::lock_guard lock(m_impl->mutex);
    m_impl->settings->setValue(Impl::Path(section, key), value);
    return m_impl->settings->status() == QSettings::NoError;
}

bool CQtProfileStore::WriteString(const char* section, const char* key, const char* value) {
    std::lock_guard lock(m_impl->mutex);
    QByteArray bytes(value ? value : "");
    auto decoder = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError())
        m_impl->settings->setValue(Impl::Path(section, key), bytes);
    else
        m_impl->settings->setValue(Impl::Path(section, key), text);
    return m_impl->settings->status() == QSettings::NoError;
}

bool CQtProfileStore::WriteBinary(const char* section, const char* key, const void* data, UINT size) {
    std::lock_guard lock(m_impl->mutex);
    QByteArray bytes(static_cast<const char*>(data), data ? static_cast<qsizetype>(size) : 0);
    m_impl->settings->setValue(Impl::Path(section, key), bytes);
    return m_impl->settings->status() == QSettings::NoError;
}

bool CQtProfileStore::Remove(const char* section, const char* key) {
    std::lock_guard lock(m_impl->mutex);
    m_impl->settings->remove(Impl::Path(section, key));
    return true;
}

void CQtProfileStore::Sync() {
    std::lock_guard lock(m_impl->mutex);
    m_impl->settings->sync();
}
