#include "platform/base/ReplaceIdentity.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "platform/base/ReplaceTestHooks.h"

namespace replace {

namespace {

// The file system will not give the new file this mode or attribute (it cannot hold it, or
// the user may not set it): the new file would not be what the earlier one was. Any other
// answer (no space, a quota, an I/O error) is a failure of its own.
bool IsRefusal(int err) {
    switch (err) {
    case EPERM:
    case EACCES:
    case ENOSYS:
    case ENOTSUP:
#if EOPNOTSUPP != ENOTSUP
    case EOPNOTSUPP:
#endif
    case EINVAL:
    case E2BIG:
    case ERANGE:
        return true;
    default:
        return false;
    }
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

} // namespace

Carry CarryIdentity(int target, int temp, const struct stat& st, int& osError) {
    osError = 0;
    const auto failed = [&](int err) {
        osError = err;
        return Carry::failed;
    };
    struct stat made {};
    if (::fstat(temp, &made) != 0)
        return failed(errno);
    if (made.st_uid != st.st_uid || made.st_gid != st.st_gid)
        return Carry::wouldChange;
    // A call that would change nothing is not made: a file system that does not support it
    // (a FAT driver answers ENOSYS) then never stands in the way.
    if ((made.st_mode & 07777) != (st.st_mode & 07777)) {
        const int hooked = IdentityCallFailure(kChangeMode);
        if (hooked != 0 || ::fchmod(temp, st.st_mode & 07777) != 0) {
            const int err = hooked != 0 ? hooked : errno;
            return IsRefusal(err) ? Carry::wouldChange : failed(err);
        }
    }
    std::vector<std::string> wanted, present;
    if (!ListAttributes(target, wanted) || !ListAttributes(temp, present))
        return failed(errno);
    std::string value, current;
    for (const std::string& name : wanted) {
        if (!ReadAttribute(target, name, value))
            return failed(errno);
        // One the kernel gave the new file already (a security label) is left as it is.
        if (ReadAttribute(temp, name, current) && current == value)
            continue;
        const int hooked = IdentityCallFailure(kSetAttribute);
        if (hooked != 0 || ::fsetxattr(temp, name.c_str(), value.data(), value.size(), 0) != 0) {
            const int err = hooked != 0 ? hooked : errno;
            return IsRefusal(err) ? Carry::wouldChange : failed(err);
        }
    }
    for (const std::string& name : present)
        if (std::find(wanted.begin(), wanted.end(), name) == wanted.end() &&
            ::fremovexattr(temp, name.c_str()) != 0 && errno != ENODATA)
            return IsRefusal(errno) ? Carry::wouldChange : failed(errno);
    // The set-group-id bit of a group the user is not in is dropped by fchmod.
    if (::fstat(temp, &made) != 0)
        return failed(errno);
    return (made.st_mode & 07777) == (st.st_mode & 07777) ? Carry::kept : Carry::wouldChange;
}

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


} // namespace replace
