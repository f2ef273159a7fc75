#include "platform/base/ReplaceFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

std::atomic<std::int64_t> g_writeLimit{-1};

constexpr char kSuffix[] = ".part";
constexpr int kSuffixLength = sizeof kSuffix - 1;
// The hidden temporary adds a dot, ".XXXXXX" and the suffix to the name; a long name is cut
// so that the whole stays within a file name's limit.
constexpr std::size_t kNameRoom = NAME_MAX - 1 - 7 - kSuffixLength;
// The kernel's own bound on the links of one walk.
constexpr int kMaxLinks = 40;

void Fill(CFileException* error, int osError, const char* path, int cause = -1) {
    if (!error)
        return;
    error->m_cause = cause >= 0 ? cause : CFileException::OsErrorToCause(osError);
    error->m_lOsError = osError;
    error->m_strFileName = path;
}

void CloseFd(int& fd) {
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder == ".")
        return folder.empty() ? name : "./" + name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The components of a path; a name that must be a folder (a trailing slash or ".") ends in
// ".", so that the open refuses it as a plain open does.
std::deque<std::string> Components(const std::string& path) {
    std::deque<std::string> out;
    std::size_t at = 0;
    std::string lastRaw;
    while (at <= path.size()) {
        std::size_t slash = path.find('/', at);
        if (slash == std::string::npos)
            slash = path.size();
        lastRaw = path.substr(at, slash - at);
        if (!lastRaw.empty() && lastRaw != ".")
            out.push_back(lastRaw);
        at = slash + 1;
    }
    if (out.empty() || lastRaw.empty() || lastRaw == ".")
        out.push_back(".");
    return out;
}

// The folder's text as the walk goes: "..", being a real parent here, takes a name off.
void AppendText(std::string& text, const std::string& name) {
    if (name == "..") {
        if (text == "/")
            return;
        const std::size_t slash = text.rfind('/');
        const std::string last = slash == std::string::npos ? text : text.substr(slash + 1);
        if (!text.empty() && last != "..") {
            text = slash == std::string::npos ? "" : slash == 0 ? "/" : text.substr(0, slash);
            return;
        }
    }
    if (!text.empty() && text.back() != '/')
        text += '/';
    text += name;
}

// The kernel's rule for sticky folders that everyone may write (fs.protected_symlinks and
// fs.protected_regular), applied whatever the machine's setting: there, what another user
// placed is followed or written over only when that user owns the folder too.
bool IsSharedSticky(const struct stat& folder) {
    return (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
}
bool PlacedByStranger(const struct stat& folder, uid_t owner) {
    return IsSharedSticky(folder) && owner != ::geteuid() && owner != folder.st_uid;
}

bool InGroup(gid_t gid) {
    if (gid == ::getegid())
        return true;
    const int n = ::getgroups(0, nullptr);
    if (n <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(n));
    const int got = ::getgroups(n, groups.data());
    return got > 0 && std::find(groups.begin(), groups.begin() + got, gid) != groups.begin() + got;
}

// The permission bits that apply to this user deny writing.
bool BitsDenyWrite(const struct stat& st) {
    if (st.st_uid == ::geteuid())
        return !(st.st_mode & S_IWUSR);
    if (InGroup(st.st_gid))
        return !(st.st_mode & S_IWGRP);
    return !(st.st_mode & S_IWOTH);
}

// Where a name leads: the folder its last component lies in, held open, so that what is
// checked there is what is created, renamed and removed.
struct Walk {
    int dirFd = -1;         // O_PATH
    std::string name;       // the last component, not a link; it need not exist
    std::string folderText; // the folder as text, links resolved
    bool followedLink = false;
};

// Walks `path` a component at a time, following links as the kernel would with its rule for
// sticky shared folders on. Returns 0 or the errno; *cause is set for a refused link.
int WalkPath(const std::string& path, Walk& out, int* cause) {
    if (path.empty())
        return ENOENT;
    const bool absolute = path[0] == '/';
    int dir = ::open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return errno;
    std::string text = absolute ? "/" : "";
    std::deque<std::string> rest = Components(path);
    int links = 0;
    for (;;) {
        const std::string name = rest.front();
        rest.pop_front();
        const bool last = rest.empty();
        if (name == "." && !last)
            continue; // a link's trailing slash: the folder itself
        int fd = ::openat(dir, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            const int err = errno;
            if (last && err == ENOENT) {
                out.dirFd = dir;
                out.name = name;
                out.folderText = text;
                return 0;
            }
            CloseFd(dir);
            return err;
        }
        struct stat st {};
        if (::fstat(fd, &st) != 0) {
            const int err = errno;
            CloseFd(fd);
            CloseFd(dir);
            return err;
        }
        if (S_ISLNK(st.st_mode)) {
            struct stat folder {};
            int err = ::fstat(dir, &folder) != 0 ? errno : 0;
            if (err == 0 && PlacedByStranger(folder, st.st_uid)) {
                err = EACCES;
                *cause = CFileException::linkRefused;
            }
            if (err == 0 && ++links > kMaxLinks)
                err = ELOOP;
            char target[PATH_MAX];
            ssize_t n = 0;
            if (err == 0 && (n = ::readlinkat(fd, "", target, sizeof target)) < 0)
                err = errno;
            if (err == 0 && (n == 0 || n == static_cast<ssize_t>(sizeof target)))
                err = n == 0 ? ENOENT : ENAMETOOLONG;
            CloseFd(fd);
            if (err != 0) {
                CloseFd(dir);
                return err;
            }
            const std::string to(target, static_cast<std::size_t>(n));
            const std::deque<std::string> parts = Components(to);
            rest.insert(rest.begin(), parts.begin(), parts.end());
            if (to[0] == '/') {
                CloseFd(dir);
                dir = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
                if (dir < 0)
                    return errno;
                text.assign(1, '/');
            }
            out.followedLink = true;
            continue;
        }
        if (last) {
            CloseFd(fd);
            out.dirFd = dir;
            out.name = name;
            out.folderText = text;
            return 0;
        }
        if (!S_ISDIR(st.st_mode)) {
            CloseFd(fd);
            CloseFd(dir);
            return ENOTDIR;
        }
        CloseFd(dir);
        dir = fd;
        AppendText(text, name);
    }
}

// Six letters or digits for a hidden name.
std::string RandomLetters() {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[6] = {};
    if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        static std::atomic<unsigned> counter{0};
        unsigned seed = static_cast<unsigned>(::getpid()) * 2654435761u + counter++ * 40503u +
                        static_cast<unsigned>(std::time(nullptr));
        for (unsigned char& b : bytes) {
            seed = seed * 1103515245u + 12345u;
            b = static_cast<unsigned char>(seed >> 16);
        }
    }
    std::string out;
    for (unsigned char b : bytes)
        out += kAlphabet[b % (sizeof kAlphabet - 1)];
    return out;
}

std::string HiddenName(const std::string& name) {
    std::string hidden(1, '.');
    hidden.append(name, 0, std::min(name.size(), kNameRoom));
    hidden.append(1, '.');
    hidden.append(RandomLetters());
    hidden.append(kSuffix);
    return hidden;
}

// Creates a new hidden file beside `name` as a plain create creates a file (mode 0666 under
// the umask or the folder's default access list, the group a new file gets there). Returns
// the descriptor, or -1 with errno set.
int CreateHidden(int dirFd, const std::string& name, std::string& hidden) {
    for (int attempt = 0; attempt < 64; ++attempt) {
        hidden = HiddenName(name);
        const int fd = ::openat(dirFd, hidden.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// The names of a file's extended attributes; a file system without them has none.
bool ListAttributes(int fd, std::vector<std::string>& names) {
    names.clear();
    std::vector<char> buffer;
    for (int attempt = 0; attempt < 8; ++attempt) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP;
        buffer.resize(static_cast<std::size_t>(size) + 1);
        const ssize_t got = ::flistxattr(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == ERANGE)
            continue; // grown meanwhile
        if (got < 0)
            return false;
        for (std::size_t at = 0; at < static_cast<std::size_t>(got);) {
            const std::size_t length = std::strlen(buffer.data() + at);
            if (length > 0)
                names.emplace_back(buffer.data() + at, length);
            at += length + 1;
        }
        return true;
    }
    return false;
}

bool ReadAttribute(int fd, const std::string& name, std::string& value) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        const ssize_t size = ::fgetxattr(fd, name.c_str(), nullptr, 0);
        if (size < 0)
            return false;
        value.resize(static_cast<std::size_t>(size));
        const ssize_t got = ::fgetxattr(fd, name.c_str(), value.data(), value.size());
        if (got < 0 && errno == ERANGE)
            continue;
        if (got < 0)
            return false;
        value.resize(static_cast<std::size_t>(got));
        return true;
    }
    return false;
}

// Gives the temporary the target's mode and every extended attribute of the target (its
// access list among them, set after the mode, as the list sets the group bits), and takes
// from it any the target lacks (a folder's inherited default list). False when the temporary
// would not then be the target but for its bytes.
bool CarryIdentity(int target, int temp, const struct stat& st) {
    struct stat made {};
    if (::fstat(temp, &made) != 0 || made.st_uid != st.st_uid || made.st_gid != st.st_gid)
        return false;
    if (::fchmod(temp, st.st_mode & 07777) != 0)
        return false;
    std::vector<std::string> wanted, present;
    if (!ListAttributes(target, wanted) || !ListAttributes(temp, present))
        return false;
    std::string value, current;
    for (const std::string& name : wanted) {
        if (!ReadAttribute(target, name, value))
            return false;
        // One the kernel gave the new file already (a security label) is left as it is.
        if (ReadAttribute(temp, name, current) && current == value)
            continue;
        if (::fsetxattr(temp, name.c_str(), value.data(), value.size(), 0) != 0)
            return false;
    }
    for (const std::string& name : present)
        if (std::find(wanted.begin(), wanted.end(), name) == wanted.end() &&
            ::fremovexattr(temp, name.c_str()) != 0)
            return false;
    // The set-group-id bit of a group the user is not in is dropped by fchmod.
    return ::fstat(temp, &made) == 0 && (made.st_mode & 07777) == (st.st_mode & 07777);
}

// A file of its own mount (a bind-mounted file) or of another device than its folder has no
// folder entry that a rename could replace.
bool IsMountedApart(int fd, int dirFd, const struct stat& st) {
    struct stat folder {};
    if (::fstat(dirFd, &folder) == 0 && folder.st_dev != st.st_dev)
        return true;
    struct statx file {}, dir {};
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_MNT_ID, &file) != 0)
        return false;
    if (file.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT)
        return (file.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
    return (file.stx_mask & STATX_MNT_ID) && ::statx(dirFd, "", AT_EMPTY_PATH, STATX_MNT_ID, &dir) == 0 &&
           (dir.stx_mask & STATX_MNT_ID) && dir.stx_mnt_id != file.stx_mnt_id;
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

// The tests' hooks: renames onto a path refused from their n-th attempt on; a file system
// taken to have no hard links.
class CTestHooks {
public:
    void RefuseRename(const CString& path, int fromAttempt) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (path.IsEmpty()) {
            m_refusals.clear();
            return;
        }
        m_refusals.erase(std::remove_if(m_refusals.begin(), m_refusals.end(),
                                        [&](const Refusal& r) { return r.path == path; }),
                         m_refusals.end());
        m_refusals.push_back({path, std::max(fromAttempt, 1), 0});
    }
    bool RenameRefused(const CString& path) {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (Refusal& r : m_refusals)
            if (r.path == path)
                return ++r.attempts >= r.fromAttempt;
        return false;
    }
    std::atomic<bool> noHardLinks{false};

private:
    struct Refusal {
        CString path;
        int fromAttempt;
        int attempts;
    };
    std::mutex m_mutex;
    std::vector<Refusal> m_refusals;
};
CTestHooks g_hooks;

// Renames within one folder; `toText` is the target as the hook knows it.
int RenameIn(int dirFd, const std::string& from, const std::string& to, const CString& toText) {
    if (g_hooks.RenameRefused(toText))
        return EACCES;
    return ::renameat(dirFd, from.c_str(), dirFd, to.c_str()) == 0 ? 0 : errno;
}

// The open temporaries, for RemoveAllTemporaries: a fixed table that the remover walks
// without a lock, so that it may run on any thread, whatever that thread was doing. A slot
// is free, being filled or emptied by its writer, registered, or being removed by the remover
// (which its writer waits out: one unlink).
enum SlotState : int { kFree, kBusy, kRegistered, kRemoving };
struct TemporarySlot {
    std::atomic<int> state{kFree};
    int dirFd = -1;
    char name[NAME_MAX + 1] = {};
};
constexpr int kSlots = 64;
TemporarySlot g_slots[kSlots];

int RegisterTemporary(int dirFd, const std::string& name) {
    if (name.size() > NAME_MAX)
        return -1;
    for (int i = 0; i < kSlots; ++i) {
        int expected = kFree;
        if (g_slots[i].state.compare_exchange_strong(expected, kBusy, std::memory_order_acquire)) {
            g_slots[i].dirFd = dirFd;
            std::memcpy(g_slots[i].name, name.c_str(), name.size() + 1);
            g_slots[i].state.store(kRegistered, std::memory_order_release);
            return i;
        }
    }
    return -1; // more open at once than the table holds: that one is not removed at a lost display
}

void UnregisterTemporary(int& slot) {
    if (slot < 0)
        return;
    for (;;) {
        int expected = kRegistered;
        if (g_slots[slot].state.compare_exchange_weak(expected, kBusy, std::memory_order_acquire))
            break;
        ::sched_yield();
    }
    g_slots[slot].dirFd = -1;
    g_slots[slot].name[0] = '\0';
    g_slots[slot].state.store(kFree, std::memory_order_release);
    slot = -1;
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
    m_mayCut = false;
    const std::string given = path ? path : "";
    Walk walk;
    int cause = -1;
    if (const int err = WalkPath(given, walk, &cause); err != 0) {
        Fill(error, err, path, cause);
        return false;
    }
    m_dirFd = walk.dirFd;
    m_finalName = walk.name.c_str();
    // Messages and the test hook know the target by the name given, or by the file a link names.
    const std::string folderText = walk.followedLink ? walk.folderText : FolderOf(given);
    m_finalPath = walk.followedLink ? JoinPath(walk.folderText, walk.name).c_str() : path;
    const auto refuse = [&](int err, int why = -1) {
        Fill(error, err, path, why);
        ReleaseFolder();
        m_finalPath.Empty();
        return false;
    };

    struct stat folder {};
    if (::fstat(m_dirFd, &folder) != 0)
        return refuse(errno);
    // The target as a plain write opens it: whatever the kernel refuses is refused.
    const int fd = ::openat(m_dirFd, walk.name.c_str(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        if (err != ENOENT) {
            struct stat st {};
            if (err == EACCES && ::fstatat(m_dirFd, walk.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISREG(st.st_mode))
                return refuse(err, PlacedByStranger(folder, st.st_uid) ? int{CFileException::protectedFile}
                                   : BitsDenyWrite(st)                 ? int{CFileException::readOnly}
                                                                       : -1);
            return refuse(err);
        }
        // A new file: made as a plain create makes it, and takes its name when whole.
        std::string hidden;
        const int temp = CreateHidden(m_dirFd, walk.name, hidden);
        if (temp < 0)
            return refuse(errno);
        m_hFile = temp;
        m_tempName = hidden.c_str();
        m_slot = RegisterTemporary(m_dirFd, hidden);
        m_writePath = JoinPath(folderText, hidden).c_str();
        return true;
    }
    struct stat st {};
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &st) != 0 || flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const int err = errno;
        ::close(fd);
        return refuse(err);
    }
    if (S_ISDIR(st.st_mode)) {
        ::close(fd);
        return refuse(EISDIR);
    }
    // A device or a FIFO has no folder entry to replace, nor a length to cut.
    if (!S_ISREG(st.st_mode))
        return TakeInPlace(fd, false);
    if (PlacedByStranger(folder, st.st_uid)) {
        ::close(fd);
        return refuse(EACCES, CFileException::protectedFile);
    }
    // A file with further names, or a mount of its own, would not stay what it is.
    if (st.st_nlink > 1 || IsMountedApart(fd, m_dirFd, st))
        return TakeInPlace(fd, true);
    std::string hidden;
    const int temp = CreateHidden(m_dirFd, walk.name, hidden);
    if (temp < 0) {
        const int err = errno;
        // A folder the user may not create files in can still hold a file the user may write.
        // Any other failure (a full disk, no free inode, a quota) is told: the file stays.
        if (err == EACCES || err == EPERM)
            return TakeInPlace(fd, true);
        ::close(fd);
        return refuse(err);
    }
    m_tempName = hidden.c_str();
    m_slot = RegisterTemporary(m_dirFd, hidden);
    if (!CarryIdentity(fd, temp, st)) {
        RemoveTemporary();
        ::close(temp);
        return TakeInPlace(fd, true);
    }
    ::close(fd);
    m_hFile = temp;
    m_writePath = JoinPath(folderText, hidden).c_str();
    return true;
}

bool CReplaceFile::TakeInPlace(int fd, bool regular) {
    m_hFile = fd;
    m_inPlace = true;
    m_mayCut = regular;
    m_cut = false;
    m_writePath = m_strFileName;
    m_finalPath.Empty();
    ReleaseFolder();
    return true;
}

void CReplaceFile::CutTarget() {
    if (!m_inPlace || !m_mayCut || m_cut || !IsOpen())
        return;
    // Only now do the earlier bytes go: an open that is dropped before leaves them.
    if (::ftruncate(m_hFile, 0) != 0)
        ThrowLastError();
    m_cut = true;
}

void CReplaceFile::Write(const void* buffer, UINT count) {
    if (IsOpen())
        CutTarget();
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

ULONGLONG CReplaceFile::Seek(LONGLONG offset, UINT from) {
    if (from == end)
        CutTarget(); // the end of the new file, not of the earlier bytes
    return CFile::Seek(offset, from);
}

ULONGLONG CReplaceFile::GetLength() const {
    if (m_inPlace && m_mayCut && !m_cut && IsOpen())
        return 0; // the new file has no bytes yet
    return CFile::GetLength();
}

void CReplaceFile::SetLength(ULONGLONG newLength) {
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
    if (m_inPlace) {
        m_writePath.Empty();
        try {
            CutTarget(); // nothing was written: the new file is empty
        } catch (const CFileException&) {
            CFile::Abort();
            throw;
        }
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

bool CReplaceFile::KeepEarlier(CString& kept, bool& existed) {
    kept.Empty();
    const std::string name = m_finalName.GetString();
    struct stat st {};
    existed = ::fstatat(m_dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (!existed) {
        if (errno != ENOENT)
            return false;
        errno = 0;
        return true;
    }
    for (int attempt = 0; attempt < 64; ++attempt) {
        const std::string hidden = HiddenName(name);
        int err = 0;
        if (g_hooks.noHardLinks.load())
            err = EPERM;
        else if (::linkat(m_dirFd, name.c_str(), m_dirFd, hidden.c_str(), 0) != 0)
            err = errno;
        if (err == EEXIST)
            continue; // the name was taken meanwhile
        // A file system without hard links: the earlier file moves aside instead.
        if (err != 0) {
            int moved = ::renameat2(m_dirFd, name.c_str(), m_dirFd, hidden.c_str(), RENAME_NOREPLACE);
            if (moved != 0 && errno == EINVAL) // no such rename here: the random name is unused
                moved = ::renameat(m_dirFd, name.c_str(), m_dirFd, hidden.c_str());
            if (moved != 0 && errno == EEXIST)
                continue;
            if (moved != 0)
                return false;
        }
        kept = hidden.c_str();
        return true;
    }
    errno = EEXIST;
    return false;
}

bool CReplaceFile::PutEarlierBack(const CString& kept) {
    const std::string name = m_finalName.GetString(), hidden = kept.GetString();
    // Where the first never took its name, the kept name is a second name of the file in
    // place: it only goes.
    struct stat a {}, b {};
    if (::fstatat(m_dirFd, hidden.c_str(), &a, AT_SYMLINK_NOFOLLOW) == 0 &&
        ::fstatat(m_dirFd, name.c_str(), &b, AT_SYMLINK_NOFOLLOW) == 0 && a.st_dev == b.st_dev &&
        a.st_ino == b.st_ino) {
        ::unlinkat(m_dirFd, hidden.c_str(), 0);
        return true;
    }
    // The hidden name goes with the rename, and only then: where it fails, it holds the only
    // copy of the earlier file.
    return RenameIn(m_dirFd, hidden, name, m_finalPath) == 0;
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
    CString kept;
    bool hadEarlier = false;
    // The earlier first file back under its name; a new first file that took its name goes.
    // A put-back that fails is told with the failure, naming where the earlier file is kept.
    const auto putBack = [&](CFileException& e, bool firstPlaced) {
        if (!kept.IsEmpty()) {
            if (!first.PutEarlierBack(kept))
                e.NoteEarlierKept(first.m_strFileName,
                                  JoinPath(FolderOf(first.m_finalPath.GetString()), kept.GetString()).c_str());
        } else if (firstPlaced && !hadEarlier) {
            ::unlinkat(first.m_dirFd, first.m_finalName.GetString(), 0);
        }
    };
    const bool firstReplaces = !first.m_tempName.IsEmpty();
    if (firstReplaces) {
        try {
            if (!first.KeepEarlier(kept, hadEarlier)) {
                const int err = errno;
                first.RemoveTemporary();
                CFileException::ThrowOsError(err, first.m_strFileName);
            }
            first.PutInPlace();
        } catch (CFileException& e) {
            putBack(e, false);
            first.Abort();
            second.Abort();
            throw;
        }
    }
    try {
        second.PutInPlace();
    } catch (CFileException& e) {
        putBack(e, firstReplaces); // a first written in place stands as written
        first.Abort();
        second.Abort();
        throw;
    }
    if (!kept.IsEmpty())
        ::unlinkat(first.m_dirFd, kept.GetString(), 0);
    first.ReleaseFolder();
    second.ReleaseFolder();
}

void CReplaceFile::Abort() {
    CFile::Abort();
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

std::int64_t CReplaceFile::SetWriteLimit(std::int64_t bytes) { return g_writeLimit.exchange(bytes < 0 ? -1 : bytes); }

void CReplaceFile::RemoveAllTemporaries() {
    for (TemporarySlot& slot : g_slots) {
        int expected = kRegistered;
        // A slot its writer is filling or emptying is passed over: never waited for.
        if (!slot.state.compare_exchange_strong(expected, kRemoving, std::memory_order_acquire))
            continue;
        ::unlinkat(slot.dirFd, slot.name, 0);
        slot.state.store(kRegistered, std::memory_order_release);
    }
}

void CReplaceFile::RefuseRenameTo(const CString& path, int fromAttempt) { g_hooks.RefuseRename(path, fromAttempt); }

void CReplaceFile::RefuseHardLinks(bool refuse) { g_hooks.noHardLinks.store(refuse); }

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
