#include "platform/base/SettingsFileLock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Who holds the lock, as far as the file tells: each new holder makes a new lock file.
struct Holder {
    bool there = false;
    dev_t dev = 0;
    ino_t ino = 0;
    timespec made{};

    bool operator==(const Holder& o) const {
        return there == o.there && dev == o.dev && ino == o.ino && made.tv_sec == o.made.tv_sec &&
               made.tv_nsec == o.made.tv_nsec;
    }
};

Holder HolderOf(const CString& lockPath) {
    Holder h;
    struct stat st {};
    if (::lstat(lockPath, &st) != 0)
        return h;
    h.there = true;
    h.dev = st.st_dev;
    h.ino = st.st_ino;
    h.made = st.st_mtim;
    return h;
}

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

} // namespace

CSettingsFileLock::CSettingsFileLock(const CString& settingsPath)
    : m_path(settingsPath),
      m_lock(std::make_unique<QLockFile>(QFile::decodeName(settingsPath + ".lock"))) {}

CSettingsFileLock::~CSettingsFileLock() = default; // QLockFile removes the lock it holds

CString CSettingsFileLock::Take(std::chrono::milliseconds bound) {
    using Clock = std::chrono::steady_clock;
    const CString lockPath = m_path + ".lock";
    Holder seen = HolderOf(lockPath);
    Clock::time_point deadline = Clock::now() + bound;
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
                return CFileException(CFileException::OsErrorToCause(err), err, m_path)
                    .GetErrorMessage();
        }
        const Holder now = HolderOf(lockPath);
        if (!(now == seen)) {
            seen = now;
            deadline = Clock::now() + bound;
        } else if (Clock::now() >= deadline) {
            m_heldByAnother = true;
            CString text;
            text.Format("%s stays locked by another program (%s); nothing was written.",
                        m_path.GetString(), lockPath.GetString());
            return text;
        }
        std::this_thread::sleep_for(kPoll);
    }
}
