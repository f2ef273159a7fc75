#include "platform/base/ReplaceFile.h"

#include <algorithm>
#include <cerrno>
#include <string>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/ReplaceIdentity.h"
#include "platform/base/ReplacePathWalk.h"
#include "platform/base/ReplaceTemporaries.h"
#include "platform/base/ReplaceTestHooks.h"

using namespace replace;

namespace {

void Fill(CFileException* error, int osError, const char* path, int cause = -1) {
    if (!error)
        return;
    error->m_cause = cause >= 0 ? cause : CFileException::OsErrorToCause(osError);
    error->m_lOsError = osError;
    error->m_strFileName = path;
}

// After the rename the folder's entry is made durable too; a folder that cannot be synced
// (some file systems refuse) leaves the rename done all the same.
void SyncFolder(int dirFd) {
    const int fd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

CReplaceFile::CReplaceFile(const char* path, UINT openFlags) {
    CFileException e;
    if (!Open(path, openFlags, &e))
        throw e;
}

CReplaceFile::~CReplaceFile() { Abort(); }

bool CReplaceFile::Open(const char* path, UINT openFlags, CFileException* error) {
    (void)openFlags; // always a new whole file; share modes do not apply
    Abort();
    m_strFileName = path;
    m_written = 0;
    m_inPlace = false;
    m_cut = false;
    m_whole = false;
    m_hold = false;
    m_held.clear();
    const std::string given = path ? path : "";
    Walk walk;
    int cause = -1;
    if (const int err = WalkPath(given, walk, &cause); err != 0) {
        // A refused link or a missing folder is named itself, not the whole name.
        Fill(error, err, walk.failedAt.empty() ? path : walk.failedAt.c_str(), cause);
        return false;
    }
    m_dirFd = walk.dirFd;
    m_finalName = walk.name.c_str();
    // Messages and the test hook know the target by the name given, or by the file a link names.
    m_folderText = walk.followedLink ? walk.folderText.c_str() : FolderOf(given).c_str();
    m_finalPath = walk.followedLink ? JoinPath(walk.folderText, walk.name).c_str() : path;
    // A pipe, a socket or a device is not opened at all: an open alone wakes a pipe's reader
    // or sets a device going.
    if (walk.type != 0 && !S_ISREG(walk.type) && !S_ISDIR(walk.type))
        return RefuseNotRegular(error, walk.type);
    struct stat folder {};
    if (::fstat(m_dirFd, &folder) != 0)
        return Refuse(error, errno);
    // The target as a plain write opens it: whatever the kernel refuses is refused.
    const int fd = ::openat(m_dirFd, walk.name.c_str(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        if (err == ENOENT)
            return StartNew(error);
        const int why = RefusalCause(folder, err);
        return Refuse(error, err, why, why == CFileException::protectedFile ? m_finalPath.GetString() : nullptr);
    }
    struct stat st {};
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &st) != 0 || flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const int err = errno;
        ::close(fd);
        return Refuse(error, err);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        // Put there between the walk and the open.
        return S_ISDIR(st.st_mode) ? Refuse(error, EISDIR) : RefuseNotRegular(error, st.st_mode & S_IFMT);
    }
    if (PlacedByStranger(folder, st.st_uid)) {
        ::close(fd);
        return Refuse(error, EACCES, CFileException::protectedFile, m_finalPath.GetString());
    }
    return StartReplace(fd, st, error);
}

bool CReplaceFile::RefuseNotRegular(CFileException* error, unsigned type) {
    Refuse(error, EINVAL, CFileException::notRegular);
    if (error)
        error->m_nFileType = type;
    return false;
}

int CReplaceFile::RefusalCause(const struct stat& folder, int err) const {
    struct stat st {};
    if (err != EACCES || ::fstatat(m_dirFd, m_finalName.GetString(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(st.st_mode))
        return -1;
    return PlacedByStranger(folder, st.st_uid) ? int{CFileException::protectedFile}
           : BitsDenyWrite(st)                 ? int{CFileException::readOnly}
                                               : -1;
}

bool CReplaceFile::Refuse(CFileException* error, int err, int cause, const char* name) {
    Fill(error, err, name ? name : m_strFileName.GetString(), cause);
    ReleaseFolder();
    m_finalPath.Empty();
    return false;
}

bool CReplaceFile::StartNew(CFileException* error) {
    // Made as a plain create makes it; it takes its name when whole.
    std::string hidden;
    const int temp = CreateHidden(m_dirFd, m_finalName.GetString(), hidden);
    if (temp < 0)
        return Refuse(error, errno);
    UseTemporary(temp, hidden);
    return true;
}

bool CReplaceFile::StartReplace(int fd, const struct stat& st, CFileException* error) {
    // A file with further names, or a mount of its own, would not stay what it is.
    if (st.st_nlink > 1 || IsMountedApart(fd, m_dirFd, st))
        return TakeInPlace(fd);
    std::string hidden;
    const int temp = CreateHidden(m_dirFd, m_finalName.GetString(), hidden);
    if (temp < 0) {
        const int err = errno;
        // A folder the user may not create files in can still hold a file the user may write.
        // Any other failure (a full disk, no free inode, a quota) is told: the file stays.
        if (err == EACCES || err == EPERM)
            return TakeInPlace(fd);
        ::close(fd);
        return Refuse(error, err);
    }
    UseTemporary(temp, hidden);
    int err = 0;
    const Carry carried = CarryIdentity(fd, temp, st, err);
    if (carried == Carry::kept) {
        ::close(fd);
        return true;
    }
    m_hFile = hFileNull;
    RemoveTemporary();
    ::close(temp);
    // Only a file that a replace would change is written in place; a failure of a call is
    // told, and the file stays as it was.
    if (carried == Carry::wouldChange)
        return TakeInPlace(fd);
    ::close(fd);
    return Refuse(error, err);
}

void CReplaceFile::UseTemporary(int temp, const std::string& hidden) {
    m_hFile = temp;
    m_tempName = hidden.c_str();
    m_slot = RegisterTemporary(m_dirFd, hidden);
    m_writePath = JoinPath(m_folderText.GetString(), hidden).c_str();
}

bool CReplaceFile::TakeInPlace(int fd) {
    m_hFile = fd;
    m_inPlace = true;
    m_writePath = m_strFileName;
    m_finalPath.Empty();
    ReleaseFolder();
    return true;
}

void CReplaceFile::CutTarget() {
    if (!m_inPlace || m_cut || !IsOpen())
        return;
    // Only now do the earlier bytes go: an open that is dropped before leaves them.
    if (::ftruncate(m_hFile, 0) != 0)
        ThrowLastError();
    m_cut = true;
}

void CReplaceFile::Write(const void* buffer, UINT count) {
    if (m_inPlace && m_hold && IsOpen()) {
        m_held.append(static_cast<const char*>(buffer), count);
        return;
    }
    if (IsOpen())
        CutTarget();
    WriteOut(buffer, count);
}

void CReplaceFile::WriteOut(const void* buffer, UINT count) {
    const std::int64_t limit = WriteLimit();
    if (limit >= 0 && IsOpen() && m_written + count > static_cast<std::uint64_t>(limit)) {
        const UINT room = m_written < static_cast<std::uint64_t>(limit)
                              ? static_cast<UINT>(static_cast<std::uint64_t>(limit) - m_written)
                              : 0;
        if (room > 0)
            CFile::Write(buffer, room);
        m_written += room;
        throw CFileException(CFileException::diskFull, ENOSPC, m_strFileName);
    }
    CFile::Write(buffer, count);
    m_written += count;
}

void CReplaceFile::WriteHeld() {
    if (!m_inPlace || !m_hold || !IsOpen())
        return;
    m_hold = false;
    CutTarget();
    const std::string held = std::move(m_held);
    m_held.clear();
    if (!held.empty())
        WriteOut(held.data(), static_cast<UINT>(held.size()));
}

ULONGLONG CReplaceFile::Seek(LONGLONG offset, UINT from) {
    WriteHeld(); // a position is one of the file itself
    if (from == end)
        CutTarget(); // the end of the new file, not of the earlier bytes
    return CFile::Seek(offset, from);
}

ULONGLONG CReplaceFile::GetLength() const {
    if (m_inPlace && !m_cut && IsOpen())
        return m_held.size(); // the new file has no other bytes yet
    return CFile::GetLength();
}

void CReplaceFile::SetLength(ULONGLONG newLength) {
    WriteHeld();
    CutTarget();
    CFile::SetLength(newLength);
}

void CReplaceFile::Close() {
    if (!IsOpen())
        return;
    Finish();
    PutInPlace();
    ReleaseFolder();
}

void CReplaceFile::Finish() {
    // The bytes reach the disk before the name points at them, or before the write counts as
    // done in place: a crash after the rename finds the whole new file, before it the earlier
    // one; a file system that tells a lost write only at the sync or the close (a network
    // file system) is heard.
    int err = 0;
    if (m_inPlace) {
        try {
            WriteHeld();
            CutTarget(); // nothing was written: the new file is empty
        } catch (const CFileException&) {
            m_writePath.Empty();
            CFile::Abort();
            throw;
        }
    }
    if (::fsync(m_hFile) != 0 && errno != EINVAL && errno != EROFS)
        err = errno;
    const int fd = m_hFile;
    m_hFile = hFileNull;
    if (::close(fd) != 0 && errno != EINTR && err == 0)
        err = errno;
    if (m_inPlace) {
        m_writePath.Empty();
        if (err != 0)
            CFileException::ThrowOsError(err, m_strFileName);
        m_whole = true;
        return;
    }
    if (err != 0) {
        RemoveTemporary();
        CFileException::ThrowOsError(err, m_strFileName);
    }
}

void CReplaceFile::PutInPlace() {
    if (m_tempName.IsEmpty())
        return; // written in place, or nothing to put
    const int err = RenameIn(m_dirFd, m_tempName.GetString(), m_finalName.GetString(), m_finalPath);
    if (err != 0) {
        RemoveTemporary();
        CFileException::ThrowOsError(err, m_strFileName);
    }
    UnregisterTemporary(m_slot);
    SyncFolder(m_dirFd);
    m_tempName.Empty();
    m_writePath.Empty();
}

int CReplaceFile::RenameIn(int dirFd, const std::string& from, const std::string& to,
                           const CString& toText) {
    if (RenameRefused(toText))
        return EACCES;
    return ::renameat(dirFd, from.c_str(), dirFd, to.c_str()) == 0 ? 0 : errno;
}

void CReplaceFile::Abort() {
    CFile::Abort();
    m_held.clear();
    m_hold = false;
    RemoveTemporary();
    ReleaseFolder();
    m_writePath.Empty();
    m_finalPath.Empty();
}

void CReplaceFile::RemoveTemporary() {
    if (!m_tempName.IsEmpty() && m_dirFd >= 0)
        ::unlinkat(m_dirFd, m_tempName.GetString(), 0);
    UnregisterTemporary(m_slot);
    m_tempName.Empty();
    m_writePath.Empty();
}

void CReplaceFile::ReleaseFolder() {
    UnregisterTemporary(m_slot); // the slot names its temporary through this folder
    CloseFd(m_dirFd);
    m_finalName.Empty();
}

void CReplaceFile::RemoveAllTemporaries() { RemoveRegisteredTemporaries(); }

bool ReplaceFileContents(const char* path, const void* data, std::size_t size, int* osError) {
    try {
        CReplaceFile f(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
        const auto* p = static_cast<const char*>(data);
        // In chunks: one write takes no more than 32 bits of length.
        constexpr std::size_t kChunk = std::size_t{1} << 30;
        for (std::size_t at = 0; at < size; at += kChunk)
            f.Write(p + at, static_cast<UINT>(std::min(kChunk, size - at)));
        f.Close();
        return true;
    } catch (const CFileException& e) {
        if (osError)
            *osError = static_cast<int>(e.m_lOsError);
        return false;
    }
}
