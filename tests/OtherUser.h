#pragma once
// Root may write any file whatever its mode, so a test of a file the user may not write
// runs its step as another user: while a ScopedOtherUser lives, the process's effective
// user is "nobody" when it was root (it takes root back at the end); any other user is
// left as it is.
//
// The files of such a step live in an OtherUserFolder: "nobody" must reach them for the
// step to fail for the cause it tests, and a build tree below root's home or below a
// private temporary folder is out of its reach.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

class ScopedOtherUser {
public:
    ScopedOtherUser() : m_dropped(::geteuid() == 0 && ::seteuid(kNobody) == 0) {}
    ~ScopedOtherUser() {
        if (m_dropped)
            (void)::seteuid(0);
    }
    ScopedOtherUser(const ScopedOtherUser&) = delete;
    ScopedOtherUser& operator=(const ScopedOtherUser&) = delete;

private:
    static constexpr uid_t kNobody = 65534;
    bool m_dropped;
};

// A new folder that every user may enter and read, and only its owner write, under the
// first temporary location that every user may reach (TMPDIR, /tmp, /var/tmp, /dev/shm);
// removed with what it holds at the end. Path() is empty when no location fits.
class OtherUserFolder {
public:
    OtherUserFolder() {
        std::vector<std::string> places;
        if (const char* t = ::getenv("TMPDIR"); t && *t)
            places.emplace_back(t);
        places.insert(places.end(), {"/tmp", "/var/tmp", "/dev/shm"});
        for (const std::string& place : places) {
            if (!EveryoneReaches(place) || ::access(place.c_str(), W_OK) != 0)
                continue;
            std::string name = place + "/lm-other-user-XXXXXX";
            if (!::mkdtemp(name.data()))
                continue;
            if (::chmod(name.c_str(), 0755) == 0) {
                m_path = name;
                return;
            }
            ::rmdir(name.c_str());
        }
    }
    ~OtherUserFolder() {
        if (m_path.empty())
            return;
        std::error_code ec;
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(m_path, ec);
    }
    OtherUserFolder(const OtherUserFolder&) = delete;
    OtherUserFolder& operator=(const OtherUserFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
    // Every folder from the root down to path may be entered by any user.
    static bool EveryoneReaches(const std::string& path) {
        std::error_code ec;
        std::filesystem::path p = std::filesystem::canonical(path, ec);
        if (ec)
            return false;
        for (;; p = p.parent_path()) {
            struct stat st {};
            if (::stat(p.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || !(st.st_mode & S_IXOTH))
                return false;
            if (p == p.root_path())
                return true;
        }
    }

    std::string m_path;
};
