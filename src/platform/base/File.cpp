/*
 * Wraps a POSIX file descriptor behind CFile's open flags, turning the access bits into open modes
 * and the share bits into flock locks. Open works in steps: it opens without truncating and
 * without blocking, checks the file type, restores blocking, takes the lock and only then
 * truncates, so a refused open leaves the file untouched. Read and Write loop over short transfers
 * and EINTR. Errors become a CFileException, which Open fills in and returns as false and the
 * other calls throw. Abort closes quietly, and the destructor uses it.
 */
#include "platform/base/File.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int LockFor(UINT flags) {
    // 0x70 selects the share bits of the flags and 0x3 the access bits.
    const UINT share = flags & 0x70;
    const bool writes = (flags & 0x3) != CFile::modeRead;
    switch (share) {
    case CFile::shareExclusive:
    case CFile::shareDenyRead: return LOCK_EX;
    // Deny-write still lets other readers in: a read-only open takes a shared lock and any writing
    // open an exclusive one; deny-none and other values take no lock.
    case CFile::shareDenyWrite: return writes ? LOCK_EX : LOCK_SH;
    default: return 0;
    }
}

void FillStatus(const struct stat& st, CFileStatus& status) {
    status.m_size = static_cast<ULONGLONG>(st.st_size);
    status.m_mtimeSeconds = static_cast<std::int64_t>(st.st_mtime);
    status.m_mtime = COleDateTime::FromTimeT(st.st_mtime);
    status.m_ctime = COleDateTime::FromTimeT(st.st_ctime);
    status.m_atime = COleDateTime::FromTimeT(st.st_atime);
    status.m_attribute = 0;
    if (S_ISDIR(st.st_mode))
        status.m_attribute |= CFile::directory;
    // Read-only means no write bit for anyone, whoever owns the file.
    if (!(st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)))
        status.m_attribute |= CFile::readOnly;
}

CString FullPath(const char* path) {
    char buf[PATH_MAX];
    // Falls back to the path as given when it cannot be resolved, for instance when it no longer
    // exists.
    if (path && realpath(path, buf))
        return CString(buf);
    return CString(path);
}

} // namespace

CFile::CFile(const char* path, UINT openFlags) {
    CFileException e;
    // The constructor either opens the file or throws the filled exception with the reason.
    if (!Open(path, openFlags, &e))
        throw e;
}

CFile::~CFile() { Abort(); }

bool CFile::Open(const char* path, UINT flags, CFileException* error) {
    // A CFile reused for a second Open drops its earlier descriptor first.
    Abort();
    m_strFileName = path;
    int oflags = O_CLOEXEC;
    switch (flags & 0x3) {
    case modeWrite: oflags |= O_WRONLY; break;
    case modeReadWrite: oflags |= O_RDWR; break;
    default: oflags |= O_RDONLY; break;
    }
    if (flags & modeCreate)
        oflags |= O_CREAT | ((flags & modeNoTruncate) ? 0 : O_TRUNC);
    // The share mode is checked before truncation, so a refused open leaves the file alone.
    const int lock = LockFor(flags);
    // Never wait in open: a FIFO without a writer would block the caller for good. A reader
    // takes regular files only (a device or FIFO has no waveform to read).
    int fd = ::open(path ? path : "", (oflags & ~O_TRUNC) | O_NONBLOCK, 0666);
    // O_TRUNC is held back from open and applied by ftruncate only after the lock is taken.
    int err = fd < 0 ? errno : 0;
    if (fd >= 0) {
        struct stat st;
        if (::fstat(fd, &st) != 0)
            err = errno;
        else if (S_ISDIR(st.st_mode))
            err = EISDIR;
        else if (!S_ISREG(st.st_mode) && (flags & 0x3) == modeRead)
            err = ENODEV;
        else if (const int fl = ::fcntl(fd, F_GETFL); fl == -1 || ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) != 0)
            err = errno;
        if (err != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    // LOCK_NB makes a lock held elsewhere fail at once with an error instead of waiting.
    if (fd >= 0 && lock && ::flock(fd, lock | LOCK_NB) != 0) {
        err = errno;
        ::close(fd);
        fd = -1;
    }
    if (fd >= 0 && (oflags & O_TRUNC) && ::ftruncate(fd, 0) != 0) {
        err = errno;
        ::close(fd);
        fd = -1;
    }
    if (fd < 0) {
        if (error) {
            // err is the errno of the first step that failed, and the exception also gets the
            // path.
            error->m_cause = CFileException::OsErrorToCause(err);
            error->m_lOsError = err;
            error->m_strFileName = path;
        }
        return false;
    }
    m_hFile = fd;
    return true;
}

void CFile::ThrowLastError() const { CFileException::ThrowOsError(errno, m_strFileName); }

UINT CFile::Read(void* buffer, UINT count) {
    if (!IsOpen())
        throw CFileException(CFileException::invalidFile, EBADF, m_strFileName);
    auto* p = static_cast<char*>(buffer);
    UINT done = 0;
    while (done < count) {
        // A short read is continued; n == 0 is the end of the file, so a result below count means
        // the end was reached.
        ssize_t n = ::read(m_hFile, p + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowLastError();
        }
        if (n == 0)
            break;
        done += static_cast<UINT>(n);
    }
    return done;
}

void CFile::Write(const void* buffer, UINT count) {
    if (!IsOpen())
        throw CFileException(CFileException::invalidFile, EBADF, m_strFileName);
    const auto* p = static_cast<const char*>(buffer);
    UINT done = 0;
    while (done < count) {
        ssize_t n = ::write(m_hFile, p + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowLastError();
        }
        if (n == 0)
            throw CFileException(CFileException::diskFull, ENOSPC, m_strFileName);
        done += static_cast<UINT>(n);
    }
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from) {
    if (!IsOpen())
        throw CFileException(CFileException::invalidFile, EBADF, m_strFileName);
    // Any from value other than current and end counts as the start of the file.
    int whence = from == current ? SEEK_CUR : from == end ? SEEK_END : SEEK_SET;
    off_t pos = ::lseek(m_hFile, static_cast<off_t>(offset), whence);
    if (pos < 0)
        throw CFileException(CFileException::badSeek, errno, m_strFileName);
    return static_cast<ULONGLONG>(pos);
}

ULONGLONG CFile::GetPosition() const {
    off_t pos = IsOpen() ? ::lseek(m_hFile, 0, SEEK_CUR) : -1;
    if (pos < 0)
        throw CFileException(CFileException::invalidFile, EBADF, m_strFileName);
    return static_cast<ULONGLONG>(pos);
}

ULONGLONG CFile::GetLength() const {
    struct stat st;
    if (!IsOpen() || ::fstat(m_hFile, &st) != 0)
        throw CFileException(CFileException::invalidFile, EBADF, m_strFileName);
    return static_cast<ULONGLONG>(st.st_size);
}

void CFile::SetLength(ULONGLONG newLength) {
    if (!IsOpen())
        throw CFileException(CFileException::invalidFile, EBADF, m_strFileName);
    if (::ftruncate(m_hFile, static_cast<off_t>(newLength)) != 0)
        ThrowLastError();
}

void CFile::Flush() {
    // EINVAL and EROFS mean the descriptor cannot be synced (a special file or a read-only file
    // system), and are not treated as failures.
    if (IsOpen() && ::fsync(m_hFile) != 0 && errno != EINVAL && errno != EROFS)
        ThrowLastError();
}

void CFile::Close() {
    if (!IsOpen())
        return;
    int fd = m_hFile;
    // The handle is cleared before close, so even when close throws the object is left closed and
    // Abort has nothing to do.
    m_hFile = hFileNull;
    if (::close(fd) != 0 && errno != EINTR)
        ThrowLastError();
}

void CFile::Abort() {
    if (IsOpen())
        ::close(m_hFile);
    m_hFile = hFileNull;
}

bool CFile::GetStatus(CFileStatus& status) const {
    struct stat st;
    if (!IsOpen() || ::fstat(m_hFile, &st) != 0)
        return false;
    FillStatus(st, status);
    status.m_strFullName = FullPath(m_strFileName);
    return true;
}

bool CFile::GetStatus(const char* path, CFileStatus& status) {
    struct stat st;
    if (!path || ::stat(path, &st) != 0)
        return false;
    FillStatus(st, status);
    status.m_strFullName = FullPath(path);
    return true;
}

void CFile::Remove(const char* path) {
    if (::unlink(path ? path : "") != 0)
        CFileException::ThrowOsError(errno, path);
}

void CFile::Rename(const char* oldPath, const char* newPath) {
    if (::rename(oldPath ? oldPath : "", newPath ? newPath : "") != 0)
        CFileException::ThrowOsError(errno, oldPath);
}

CString CFile::GetFileName() const {
    int slash = m_strFileName.ReverseFind('/');
    return slash < 0 ? m_strFileName : m_strFileName.Mid(slash + 1);
}

CString CFile::GetFileTitle() const {
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    // dot <= 0 keeps a name like '.profile' whole, since a leading dot is no extension; 'run.wav'
    // gives 'run'.
    return dot <= 0 ? name : name.Left(dot);
}
