/*
 * Resolves a path one component at a time, starting from "/" or the working folder, holding an
 * O_PATH descriptor of the folder reached and its text as it goes. Each link's target is split
 * into components and put in front of those still to walk, so a link is resolved from the folder
 * that holds it. Links placed by another user in a shared sticky folder are refused, and links are
 * counted against kMaxLinks. On success the caller owns out.dirFd; a last name that does not exist
 * is returned with type 0.
 */
#include "platform/base/ReplacePathWalk.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <deque>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "platform/base/FileException.h"

namespace replace {

namespace {

// The kernel's own bound on the links of one walk.
constexpr int kMaxLinks = 40;

// The components of a path; a name that must be a folder (a trailing slash or ".") ends in
// ".", so that the open refuses it as a plain open does.
std::deque<std::string> Components(const std::string& path) {
    // Examples: "a/b/" gives [a, b, .], "a/./b" gives [a, b] and "/" gives [.]; empty and "."
    // pieces are dropped except for that final marker.
    std::deque<std::string> out;
    std::size_t at = 0;
    std::string lastRaw;
    // The bound includes path.size() so that the piece after the last slash is read, even when
    // empty, and lastRaw then tells whether a slash or "." ended the path.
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
    // Examples: "/a" with ".." gives "/", "a" gives "", and "/" stays "/"; an empty text or one
    // ending in ".." gains another "..", since no known name is there to take off.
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

bool IsSharedSticky(const struct stat& folder) { return (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH); }

bool InGroup(gid_t gid) {
    if (gid == ::getegid())
        return true;
    // getgroups(0, nullptr) returns the count of supplementary groups; zero or a failure leaves
    // only the effective group.
    const int n = ::getgroups(0, nullptr);
    if (n <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(n));
    const int got = ::getgroups(n, groups.data());
    return got > 0 && std::find(groups.begin(), groups.begin() + got, gid) != groups.begin() + got;
}

} // namespace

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

bool PlacedByStranger(const struct stat& folder, uid_t owner) {
    return IsSharedSticky(folder) && owner != ::geteuid() && owner != folder.st_uid;
}

bool BitsDenyWrite(const struct stat& st) {
    // Only the first class that matches decides, owner then group then others, so an owner without
    // S_IWUSR is denied even when the group or others may write.
    if (st.st_uid == ::geteuid())
        return !(st.st_mode & S_IWUSR);
    if (InGroup(st.st_gid))
        return !(st.st_mode & S_IWGRP);
    return !(st.st_mode & S_IWOTH);
}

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
    // Records where the walk stopped as the folder text plus the name, e.g. "/tmp" and "x" give
    // "/tmp/x"; cause must not be null.
    const auto fail = [&](int err, const std::string& name, int why) {
        CloseFd(dir);
        out.failedAt = text;
        AppendText(out.failedAt, name);
        *cause = why;
        return err;
    };
    for (;;) {
        const std::string name = rest.front();
        rest.pop_front();
        const bool last = rest.empty();
        // A "." in the middle comes only from a spliced link target that ended in a slash.
        if (name == "." && !last)
            continue; // a link's trailing slash: the folder itself
        // A folder on the way is opened as a folder, which mounts an automount point there as
        // a plain open does (a bare O_PATH open would stop at the empty point); a link or a
        // file answers ENOTDIR and is looked at as it is.
        int fd = last ? -1 : ::openat(dir, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // The last component is opened with O_NOFOLLOW, so a link there is looked at itself and
        // then followed below.
        if (fd < 0 && (last || errno == ENOTDIR))
            fd = ::openat(dir, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            const int err = errno;
            // A missing last name is not an error: it is the file an output may create.
            if (last && err == ENOENT) {
                out.dirFd = dir;
                out.name = name;
                out.folderText = text;
                return 0;
            }
            if (err == ENOENT)
                return fail(err, name, CFileException::folderNotFound);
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
                CloseFd(fd);
                return fail(EACCES, name, CFileException::linkRefused);
            }
            if (err == 0 && ++links > kMaxLinks) {
                CloseFd(fd);
                return fail(ELOOP, name, CFileException::tooManyLinks);
            }
            char target[PATH_MAX];
            ssize_t n = 0;
            // An empty path with an O_PATH link descriptor reads that link; a result filling the
            // whole buffer may be cut, so it counts as too long.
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
            // Link "l" -> "x/y" with [z] still to walk leaves [x, y, z].
            rest.insert(rest.begin(), parts.begin(), parts.end());
            // An absolute target restarts from the root and resets the text; a relative one goes
            // on from the current folder.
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
            out.type = st.st_mode & S_IFMT;
            return 0;
        }
        if (!S_ISDIR(st.st_mode)) {
            CloseFd(fd);
            return fail(ENOTDIR, name, CFileException::notAFolder);
        }
        // The folder just opened becomes the current one; the earlier descriptor is closed so that
        // only one folder is held at a time.
        CloseFd(dir);
        dir = fd;
        AppendText(text, name);
    }
}

} // namespace replace
