#include "platform/base/ReplaceFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
    bool direct = false;
    if (exists && S_ISLNK(st.st_mode)) {
        // The file the link names is replaced and the link stays; a link that names nothing
        // yet is written through, as a plain open would.
        char resolved[PATH_MAX];
        if (::realpath(target.c_str(), resolved)) {
            final = resolved;
            exists = ::stat(final.c_str(), &st) == 0;
        } else {
            direct = true;
        }
    }
    if (exists && S_ISDIR(st.st_mode)) {
        Fill(error, EISDIR, path);
        return false;
    }
    if (direct || (exists && !S_ISREG(st.st_mode))) {
        // A device or a FIFO has no folder entry to replace (nor a length to cut): it takes
        // the bytes as they come.
        const UINT flags = CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite | CFile::typeBinary |
                           (openFlags & CFile::modeNoInherit);
        if (!CFile::Open(path, flags, error))
            return false;
        m_direct = true;
        m_writePath = path;
        return true;
    }
    if (exists && ::faccessat(AT_FDCWD, final.c_str(), W_OK, AT_EACCESS) != 0) {
        // A file the user may not write is not replaced behind its back.
        Fill(error, errno, path);
        return false;
    }
    const mode_t mode = exists ? (st.st_mode & 07777) : (0666 & ~ProcessUmask());
    std::string name = NameOf(final);
    if (name.size() > kNameRoom)
        name.resize(kNameRoom);
    const std::string folder = FolderOf(final);
    std::string tmpl = (folder == "/" ? "" : folder) + "/." + name + ".XXXXXX" + kSuffix;
    const int fd = ::mkostemps(tmpl.data(), kSuffixLength, O_CLOEXEC);
    if (fd < 0) {
        Fill(error, errno, path);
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
    if (err == 0 && ::rename(m_writePath.GetString(), m_finalPath.GetString()) != 0)
        err = errno;
    if (err != 0) {
        RemoveTemporary();
        CFileException::ThrowOsError(err, m_strFileName);
    }
    SyncFolder(FolderOf(m_finalPath.GetString()));
    m_writePath.Empty();
    m_finalPath.Empty();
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
