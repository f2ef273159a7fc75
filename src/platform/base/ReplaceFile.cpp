#include "platform/base/ReplaceFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<std::int64_t> g_writeLimit{-1};

constexpr char kSuffix[] = ".part";
constexpr int kSuffixLength = sizeof kSuffix - 1;
// The hidden temporary adds a dot, ".XXXXXX" and the suffix to the name; a long name is cut
// so that the whole stays within a file name's limit.
constexpr std::size_t kNameRoom = NAME_MAX - 1 - 7 - kSuffixLength;

mode_t ProcessUmask() {
    if (std::FILE* f = std::fopen("/proc/self/status", "re")) {
        char line[128];
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, "Umask:", 6) == 0) {
                std::fclose(f);
                return static_cast<mode_t>(std::strtoul(line + 6, nullptr, 8) & 0777);
            }
        std::fclose(f);
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

void Fill(CFileException* error, int osError, const char* path) {
    if (!error)
        return;
    error->m_cause = CFileException::OsErrorToCause(osError);
    error->m_lOsError = osError;
    error->m_strFileName = path;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// After the rename the folder's entry is made durable too; a folder that cannot be synced
// (some file systems refuse) leaves the rename done all the same.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The mkostemps template of a hidden name beside `path`: ".name.XXXXXX.part" in its folder.
std::string HiddenNameTemplate(const std::string& path) {
    std::string name = NameOf(path);
    if (name.size() > kNameRoom)
        name.resize(kNameRoom);
    const std::string folder = FolderOf(path);
    return (folder == "/" ? "" : folder) + "/." + name + ".XXXXXX" + kSuffix;
}

// The group a file made in `folder` gets: the folder's own where it passes its group on.
gid_t NewFileGroup(const std::string& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0 && (st.st_mode & S_ISGID))
        return st.st_gid;
    return ::getegid();
}

// A file put in the place of `st` would be what `st` is but for its bytes and mode.
bool ReplaceKeepsIdentity(const struct stat& st, const std::string& folder) {
    return st.st_uid == ::geteuid() && st.st_gid == NewFileGroup(folder) && st.st_nlink == 1;
}

// The test hook's target whose rename is refused.
class CRefusedRename {
public:
    void Set(const CString& path) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_path = path;
    }
    bool Refuses(const CString& path) {
        std::lock_guard<std::mutex> lock(m_mutex);
        return !m_path.IsEmpty() && m_path == path;
    }

private:
    std::mutex m_mutex;
    CString m_path;
};
CRefusedRename g_refusedRename;

// Gives the file at `target` a second, hidden name beside it (a hard link; where the file
// system has none, the file is moved there). `kept` is that name, empty when there was no
// file; `existed` tells whether there was. Returns 0 or the errno of the failure.
int KeepEarlier(const std::string& target, std::string& kept, bool& existed) {
    kept.clear();
    struct stat st {};
    existed = ::lstat(target.c_str(), &st) == 0;
    if (!existed)
        return errno == ENOENT ? 0 : errno;
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::string tmpl = HiddenNameTemplate(target);
        const int fd = ::mkostemps(tmpl.data(), kSuffixLength, O_CLOEXEC);
        if (fd < 0)
            return errno;
        ::close(fd);
        ::unlink(tmpl.c_str());
        if (::link(target.c_str(), tmpl.c_str()) != 0) {
            if (errno == EEXIST)
                continue; // the name was taken meanwhile
            // A file system without hard links: the earlier file moves aside instead.
            if (::rename(target.c_str(), tmpl.c_str()) != 0)
                return errno;
        }
        kept = tmpl;
        return 0;
    }
    return EEXIST;
}

} // namespace

CReplaceFile::CReplaceFile(const char* path, UINT openFlags) {
    CFileException e;
    if (!Open(path, openFlags, &e))
        throw e;
}

CReplaceFile::~CReplaceFile() { Abort(); }

bool CReplaceFile::Open(const char* path, UINT openFlags, CFileException* error) {
    Abort();
    m_strFileName = path;
    m_written = 0;
    const std::string target = path ? path : "";
    std::string final = target;
    struct stat st {};
    bool exists = ::lstat(target.c_str(), &st) == 0;
    bool dangling = false;
    if (exists && S_ISLNK(st.st_mode)) {
        // The file the link names is replaced and the link stays; a link that names nothing
        // yet is written through, as a plain open would.
        char resolved[PATH_MAX];
        if (::realpath(target.c_str(), resolved)) {
            final = resolved;
            exists = ::stat(final.c_str(), &st) == 0;
        } else {
            dangling = true;
        }
    }
    if (exists && S_ISDIR(st.st_mode)) {
        Fill(error, EISDIR, path);
        return false;
    }
    if (dangling || (exists && !S_ISREG(st.st_mode))) {
        // A device or a FIFO has no folder entry to replace (nor a length to cut): it takes
        // the bytes as they come.
        const UINT flags = CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite | CFile::typeBinary |
                           (openFlags & CFile::modeNoInherit);
        return OpenInPlace(path, flags, false, error);
    }
    if (exists && ::faccessat(AT_FDCWD, final.c_str(), W_OK, AT_EACCESS) != 0) {
        // A file the user may not write is not replaced behind its back.
        Fill(error, errno, path);
        return false;
    }
    const UINT inPlace = CFile::modeWrite | CFile::typeBinary | (openFlags & CFile::modeNoInherit);
    const std::string folder = FolderOf(final);
    // The new file would be the user's, of the group a new file gets, with one name: a file
    // of another owner or group, or one with further names, would not stay what it was. It
    // is written in place, as a plain open writes it.
    if (exists && !ReplaceKeepsIdentity(st, folder))
        return OpenInPlace(path, inPlace, true, error);
    const mode_t mode = exists ? (st.st_mode & 07777) : (0666 & ~ProcessUmask());
    std::string tmpl = HiddenNameTemplate(final);
    const int fd = ::mkostemps(tmpl.data(), kSuffixLength, O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        // A folder the user may not create files in (a shared one, another user's) can still
        // hold a file the user may write.
        if (exists)
            return OpenInPlace(path, inPlace, true, error);
        Fill(error, err, path);
        return false;
    }
    // Best effort: a file system without modes keeps its own.
    (void)::fchmod(fd, mode);
    m_hFile = fd;
    m_direct = false;
    m_writePath = tmpl.c_str();
    m_finalPath = final.c_str();
    return true;
}

bool CReplaceFile::OpenInPlace(const char* path, UINT flags, bool truncate, CFileException* error) {
    if (!CFile::Open(path, flags, error))
        return false;
    // Cut only once the file is open: a refused open leaves it as it was.
    if (truncate && ::ftruncate(m_hFile, 0) != 0) {
        Fill(error, errno, path);
        CFile::Abort();
        return false;
    }
    m_direct = true;
    m_writePath = path;
    return true;
}

void CReplaceFile::Write(const void* buffer, UINT count) {
    const std::int64_t limit = g_writeLimit.load();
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

void CReplaceFile::Close() {
    if (!IsOpen())
        return;
    Finish();
    PutInPlace();
}

void CReplaceFile::Finish() {
    if (m_direct) {
        m_writePath.Empty();
        m_direct = false;
        CFile::Close();
        return;
    }
    // The bytes reach the disk before the name points at them: a crash after the rename
    // finds the whole new file, before it the earlier one.
    int err = 0;
    if (::fsync(m_hFile) != 0 && errno != EINVAL && errno != EROFS)
        err = errno;
    const int fd = m_hFile;
    m_hFile = hFileNull;
    if (::close(fd) != 0 && errno != EINTR && err == 0)
        err = errno;
    if (err != 0) {
        RemoveTemporary();
        CFileException::ThrowOsError(err, m_strFileName);
    }
}

void CReplaceFile::PutInPlace() {
    if (m_writePath.IsEmpty())
        return; // written in place, or nothing to put
    int err = 0;
    if (g_refusedRename.Refuses(m_finalPath))
        err = EACCES;
    else if (::rename(m_writePath.GetString(), m_finalPath.GetString()) != 0)
        err = errno;
    if (err != 0) {
        RemoveTemporary();
        CFileException::ThrowOsError(err, m_strFileName);
    }
    SyncFolder(FolderOf(m_finalPath.GetString()));
    m_writePath.Empty();
    m_finalPath.Empty();
}

void CReplaceFile::CloseTogether(CReplaceFile& first, CReplaceFile& second) {
    // Both are whole on the disk before either takes its name.
    try {
        first.Finish();
    } catch (const CFileException&) {
        second.Abort();
        throw;
    }
    try {
        second.Finish();
    } catch (const CFileException&) {
        first.Abort();
        throw;
    }
    // The earlier first file keeps a second name until the second file has taken its own, so
    // that it can be put back.
    const std::string target = first.m_finalPath.GetString();
    std::string kept;
    bool hadEarlier = false;
    // The earlier first file back under its name; a new first file that took its name goes.
    const auto putBack = [&](bool firstPlaced) {
        if (!kept.empty()) {
            ::rename(kept.c_str(), target.c_str());
            // A rename between two names of one file leaves both.
            ::unlink(kept.c_str());
        } else if (firstPlaced && !hadEarlier) {
            ::unlink(target.c_str());
        }
    };
    if (!first.m_writePath.IsEmpty()) {
        const int err = KeepEarlier(target, kept, hadEarlier);
        try {
            if (err != 0) {
                first.RemoveTemporary();
                CFileException::ThrowOsError(err, first.m_strFileName);
            }
            first.PutInPlace();
        } catch (const CFileException&) {
            putBack(false);
            second.Abort();
            throw;
        }
    }
    try {
        second.PutInPlace();
    } catch (const CFileException&) {
        putBack(!target.empty()); // a first written in place stands as written
        throw;
    }
    if (!kept.empty())
        ::unlink(kept.c_str());
}

void CReplaceFile::Abort() {
    CFile::Abort();
    if (!m_direct)
        RemoveTemporary();
    m_writePath.Empty();
    m_finalPath.Empty();
    m_direct = false;
}

void CReplaceFile::RemoveTemporary() {
    if (!m_writePath.IsEmpty())
        ::unlink(m_writePath.GetString());
    m_writePath.Empty();
}

std::int64_t CReplaceFile::SetWriteLimit(std::int64_t bytes) { return g_writeLimit.exchange(bytes < 0 ? -1 : bytes); }

void CReplaceFile::RemoveAllTemporaries() {}

void CReplaceFile::RefuseRenameTo(const CString& path) { g_refusedRename.Set(path); }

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

bool IsReplaceTemporaryName(const char* fileName) {
    const std::size_t n = fileName ? std::strlen(fileName) : 0;
    // "." + at least one character + ".XXXXXX" + ".part"
    if (n < 1 + 1 + 7 + kSuffixLength || fileName[0] != '.')
        return false;
    if (std::strcmp(fileName + n - kSuffixLength, kSuffix) != 0)
        return false;
    const char* x = fileName + n - kSuffixLength - 7;
    return x[0] == '.';
}
