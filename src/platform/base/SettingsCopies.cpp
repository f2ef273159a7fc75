#include "platform/base/SettingsCopies.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include <QDir>
#include <QFile>

#include "platform/base/FileException.h"
#include "platform/base/ReplaceFile.h"
#include "platform/base/ReplacePathWalk.h"
#include "platform/base/RuntimeFolder.h"

namespace {

// The start of every name a copy of this process takes in a shared folder (the runtime or
// temporary folder), its user and process in it: "lumetra-settings-<uid>-<pid>-".
CString SharedPrefix(pid_t pid) {
    return CString::Formatted("lumetra-settings-%u-%ld-", static_cast<unsigned>(::geteuid()),
                              static_cast<long>(pid));
}

// The process that a name of a shared folder says made it; 0 for any other name.
pid_t MakerOf(const char* name) {
    const CString users = CString::Formatted("lumetra-settings-%u-",
                                             static_cast<unsigned>(::geteuid()));
    if (std::strncmp(name, users, static_cast<size_t>(users.GetLength())) != 0)
        return 0;
    char* end = nullptr;
    const long pid = std::strtol(name + users.GetLength(), &end, 10);
    return pid > 0 && end && *end == '-' ? static_cast<pid_t>(pid) : 0;
}

// The start of a copy's name beside the settings file: ".<file name>.copy-".
CString BesidePrefix(const CString& name) {
    return "." + name + ".copy-";
}

std::mutex memoryFolderMutex;
// Never destroyed: a write at the process's very end still asks for it.
CString& MemoryFolderSetting() {
    static auto* folder = new CString("/dev/shm");
    return *folder;
}

// The shared memory folder where copies may lie in it: one whose sticky bit keeps others from
// renaming or removing this user's files (a copy swapped meanwhile would become the settings
// file), or one of this user's own that nobody else writes; empty where there is none.
CString UsableMemoryFolder() {
    CString folder;
    {
        std::lock_guard lock(memoryFolderMutex);
        folder = MemoryFolderSetting();
    }
    struct stat st {};
    if (folder.IsEmpty() || folder[0] != '/' || ::stat(folder, &st) != 0 || !S_ISDIR(st.st_mode) ||
        ::access(folder, W_OK | X_OK) != 0)
        return CString();
    const bool sticky = (st.st_mode & S_ISVTX) != 0;
    const bool own = st.st_uid == ::geteuid() && (st.st_mode & 022) == 0;
    return sticky || own ? folder : CString();
}

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

CSettingsCopies::CSettingsCopies(const CString& settingsPath) : m_path(settingsPath) {
    const int slash = settingsPath.ReverseFind('/');
    m_name = slash < 0 ? settingsPath : settingsPath.Mid(slash + 1);
    m_folders[static_cast<int>(Place::kRuntime)] = UserRuntimeFolder();
    m_folders[static_cast<int>(Place::kMemory)] = UsableMemoryFolder();
    m_folders[static_cast<int>(Place::kBeside)] =
        CString(replace::FolderOf(settingsPath.GetString()).c_str());
    // A relative or missing TMPDIR must not put copies in the working folder or in "/".
    const QByteArray temporary = QFile::encodeName(QDir::tempPath());
    if (temporary.startsWith('/') && temporary != "/")
        m_folders[static_cast<int>(Place::kTemporary)] = CString(temporary.constData());
}

void CSettingsCopies::SetMemoryFolder(const CString& folder) {
    std::lock_guard lock(memoryFolderMutex);
    MemoryFolderSetting() = folder;
}

void CSettingsCopies::RemoveMade() {
    for (const CString& name : m_made)
        ::unlink(name);
    m_made.clear();
}

std::vector<CSettingsCopies::Place> CSettingsCopies::Places() const {
    std::vector<Place> places;
    for (const Place p : {Place::kRuntime, Place::kMemory, Place::kBeside, Place::kTemporary})
        if (!Folder(p).IsEmpty())
            places.push_back(p);
    return places;
}

const CString& CSettingsCopies::Folder(Place place) const {
    return m_folders[static_cast<int>(place)];
}

CString CSettingsCopies::Shown(Place place, const CString& copy) const {
    return place == Place::kBeside ? m_path : copy;
}

CString CSettingsCopies::NewName(Place place) const {
    // Numbered across the process: no two copies ever share a name.
    static std::atomic<unsigned long long> made{0};
    const unsigned long long n = ++made;
    const long pid = static_cast<long>(::getpid());
    if (place == Place::kBeside)
        return CString::Formatted("%s/%s%ld-%llu", Folder(place).GetString(),
                                  BesidePrefix(m_name).GetString(), pid, n);
    return CString::Formatted("%s/%s%llu.conf", Folder(place).GetString(),
                              SharedPrefix(static_cast<pid_t>(pid)).GetString(), n);
}

QString CSettingsCopies::Make(Place place, const QByteArray& bytes, CString& failure) {
    // Names that others took first in a shared folder are passed over, a bounded number.
    for (int tries = 0;; ++tries) {
        const CString name = NewName(place);
        // O_EXCL with O_NOFOLLOW: never a name that someone else made, nor through a link.
        const int fd = ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            const int err = errno;
            if (err == EEXIST && tries < 100)
                continue;
            failure = CFileException::OsErrorMessage(err, Shown(place, name));
            return QString();
        }
        m_made.push_back(name);
        const bool written = WriteAll(fd, bytes.constData(), static_cast<size_t>(bytes.size()));
        int err = written ? 0 : errno;
        if (::close(fd) != 0 && err == 0)
            err = errno;
        if (err != 0) {
            failure = CFileException::OsErrorMessage(err, Shown(place, name));
            return QString();
        }
        return QFile::decodeName(QByteArray(name.GetString()));
    }
}

QString CSettingsCopies::Rename(Place place, const QString& copy, CString& failure) {
    const CString name = NewName(place);
    const QByteArray from = QFile::encodeName(copy);
    // RENAME_NOREPLACE is not everywhere; the number makes the name new already.
    if (::rename(from.constData(), name) != 0) {
        const int err = errno;
        failure = CFileException::OsErrorMessage(err, Shown(place, CString(from.constData())));
        return QString();
    }
    m_made.push_back(name);
    return QFile::decodeName(QByteArray(name.GetString()));
}

CString CSettingsCopies::WhyNotWritten(Place place, qint64 size) {
    const CString name = NewName(place);
    const int fd = ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    int err = fd < 0 ? errno : 0;
    if (fd >= 0) {
        const QByteArray zeros(static_cast<qsizetype>(std::min<qint64>(size, 1 << 20)), '\0');
        for (qint64 left = size; err == 0 && left > 0; left -= zeros.size())
            if (!WriteAll(fd, zeros.constData(),
                          static_cast<size_t>(std::min<qint64>(left, zeros.size()))))
                err = errno;
        // Some file systems refuse only here what did not fit.
        if (err == 0 && ::fdatasync(fd) != 0)
            err = errno;
        ::close(fd);
        ::unlink(name);
    }
    if (err == 0)
        return CString();
    return CFileException::OsErrorMessage(err, Shown(place, name));
}

void CSettingsCopies::RemoveLeftovers(Place place) const {
    const CString& folder = Folder(place);
    DIR* dir = folder.IsEmpty() ? nullptr : ::opendir(folder);
    if (!dir)
        return;
    const int dirFd = ::dirfd(dir);
    const CString beside = BesidePrefix(m_name);
    const pid_t self = ::getpid();
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        bool leftover = false;
        if (place == Place::kBeside) {
            // Also the write layer's temporaries of the file: every writer of it holds the lock
            // while its temporary exists.
            leftover = std::strncmp(name, beside, static_cast<size_t>(beside.GetLength())) == 0 ||
                       IsReplaceTemporaryOf(name, m_name);
        } else if (const pid_t maker = MakerOf(name); maker > 0 && maker != self) {
            // Another process of this user: its copies go once it is gone.
            leftover = ::kill(maker, 0) != 0 && errno == ESRCH;
        }
        struct stat st {};
        if (leftover && ::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
            ::unlinkat(dirFd, name, 0);
    }
    ::closedir(dir);
}

CString ReadSettingsFile(const CString& path, QByteArray& bytes, bool& exists) {
    bytes.clear();
    exists = false;
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        return err == ENOENT ? CString() : CFileException::OsErrorMessage(err, path);
    }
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
        return CFileException::OsErrorMessage(err, path);
    exists = true;
    return CString();
}
