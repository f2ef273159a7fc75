#include "platform/base/SettingsFileLock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

#include <QFile>
#include <QLockFile>
#include <QString>

#include "platform/base/FileException.h"

namespace {

// How often a lock held by another is looked at again: often enough that a writer waiting
// behind a busy one finds the moments between its writes.
constexpr std::chrono::milliseconds kPoll{20};

// Why QLockFile could not make the lock file (it tells no cause): the errno of a plain create
// and a first byte there, which a full disk or a folder the user may not write refuses; 0 when
// both work now. EEXIST: another has made it meanwhile.
int LockFileRefusal(const CString& lockPath) {
    const int fd = ::open(lockPath, O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    const int err = ::write(fd, "\n", 1) == 1 ? 0 : errno;
    ::close(fd);
    ::unlink(lockPath);
    return err;
}

// A lock file that still holds nothing this long after it was made was left by a process
// killed between making it and writing who it is, which QLockFile writes at once.
constexpr std::chrono::seconds kEmptyLockGrace{5};

// Removes such a lock file; true where it did. The same file is looked at twice (its number)
// so that a new lock made meanwhile under the name stays.
bool RemoveEmptyLockLeft(const CString& lockPath) {
    const int fd = ::open(lockPath, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    const bool left = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0 &&
                      std::chrono::system_clock::now() -
                              std::chrono::system_clock::from_time_t(st.st_mtime) >=
                          kEmptyLockGrace;
    ::close(fd);
    struct stat now {};
    return left && ::lstat(lockPath, &now) == 0 && now.st_ino == st.st_ino &&
           now.st_dev == st.st_dev && now.st_size == 0 && ::unlink(lockPath) == 0;
}

} // namespace

CSettingsFileLock::CSettingsFileLock(const CString& settingsPath)
    : m_path(settingsPath),
      m_lock(std::make_unique<QLockFile>(QFile::decodeName(settingsPath + ".lock"))) {}

CSettingsFileLock::~CSettingsFileLock() = default; // QLockFile removes the lock it holds

CString CSettingsFileLock::Take(std::chrono::milliseconds bound) {
    using Clock = std::chrono::steady_clock;
    const CString lockPath = m_path + ".lock";
    // One deadline, whatever the holders do meanwhile: a lock that changes hands or is kept
    // fresh must not hold the caller past it.
    const Clock::time_point deadline = Clock::now() + bound;
    m_heldByAnother = false;
    for (;;) {
        // One try; QLockFile removes a stale lock itself and tries again at once.
        if (m_lock->tryLock(0))
            return CString();
        if (m_lock->error() != QLockFile::LockFailedError) {
            const int err = LockFileRefusal(lockPath);
            if (err == 0)
                return CFileException(CFileException::genericException, 0, lockPath)
                    .GetErrorMessage();
            if (err != EEXIST)
                return CFileException::OsErrorMessage(err, m_path);
        }
        if (RemoveEmptyLockLeft(lockPath))
            continue;
        const Clock::time_point now = Clock::now();
        if (now >= deadline) {
            m_heldByAnother = true;
            CString text;
            text.Format("%s stays locked by another program (%s); nothing was written.",
                        m_path.GetString(), lockPath.GetString());
            return text;
        }
        std::this_thread::sleep_for(std::min<Clock::duration>(kPoll, deadline - now));
    }
}
