#pragma once
// File systems at their edges, for tests that need the kernel's own answer rather than a
// hook: a small tmpfs that fills (no free block, no free inode), the debug file system with
// its automount point, and a file bind-mounted over another. Mounting needs root (CAP_SYS_ADMIN): where it is refused, Path()/IsMounted() say
// so and the test skips. Each object unmounts what it mounted at its end.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "TestPaths.h"

// A file system of `type` mounted on a fresh folder of the test output for the object's life;
// at its end it is unmounted with whatever was mounted beneath it.
class MountedFolder {
public:
    MountedFolder(const char* type, const std::string& options) : m_type(type) {
        std::string folder = std::string(TestOutputDir()) + "/" + type + "-XXXXXX";
        if (!::mkdtemp(folder.data())) {
            m_error = errno;
            return;
        }
        if (::mount("lm-test", folder.c_str(), type, MS_NOSUID | MS_NODEV | MS_NOEXEC,
                    options.empty() ? nullptr : options.c_str()) != 0) {
            m_error = errno;
            ::rmdir(folder.c_str());
            return;
        }
        m_path = folder;
    }
    ~MountedFolder() {
        if (m_path.empty())
            return;
        ::umount2(m_path.c_str(), MNT_DETACH);
        ::rmdir(m_path.c_str());
    }
    MountedFolder(const MountedFolder&) = delete;
    MountedFolder& operator=(const MountedFolder&) = delete;

    // Empty where the mount was refused; Why() then tells the reason.
    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }
    std::string Why() const {
        return "mounting a " + m_type + " was refused: " + std::string(std::strerror(m_error));
    }

private:
    std::string m_type;
    std::string m_path;
    int m_error = 0;
};

// A tmpfs of `bytes` bytes and `inodes` inodes (its root folder one of them).
class SmallFileSystem : public MountedFolder {
public:
    SmallFileSystem(std::size_t bytes, unsigned inodes)
        : MountedFolder("tmpfs", "size=" + std::to_string(bytes) + ",nr_inodes=" +
                                     std::to_string(inodes) + ",mode=0755") {}

    // Takes every free inode with an empty file: a file system with no free inode. True when
    // the last create failed for that reason.
    bool FillInodes() const {
        for (int i = 0;; ++i) {
            const int fd = ::open(File("inode-" + std::to_string(i)).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (fd < 0)
                return errno == ENOSPC;
            ::close(fd);
        }
    }
    // Takes every free block with one file: a full disk. True when the last write failed for
    // that reason.
    bool FillBlocks() const {
        const int fd = ::open(File("blocks").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        const std::string chunk(4096, 'f');
        int err = 0;
        for (;;) {
            if (::write(fd, chunk.data(), chunk.size()) < 0) {
                err = errno;
                break;
            }
        }
        ::close(fd);
        return err == ENOSPC;
    }
};

// The kernel's debug file system. Its "tracing" is an automount point: an open of it as a
// folder (or a name with a trailing slash) mounts the trace file system there; a bare look at
// the name (lstat, O_PATH) does not.
class DebugFileSystem : public MountedFolder {
public:
    DebugFileSystem() : MountedFolder("debugfs", "") {}
    std::string AutomountPoint() const { return File("tracing"); }
};

// `source` bind-mounted over the file `target` (both existing files) for the object's life.
class BindMountedFile {
public:
    BindMountedFile(const std::string& source, const std::string& target) {
        if (::mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) == 0)
            m_target = target;
        else
            m_error = errno;
    }
    ~BindMountedFile() {
        if (!m_target.empty())
            ::umount2(m_target.c_str(), MNT_DETACH);
    }
    BindMountedFile(const BindMountedFile&) = delete;
    BindMountedFile& operator=(const BindMountedFile&) = delete;

    bool IsMounted() const { return !m_target.empty(); }
    std::string Why() const { return "a bind mount was refused: " + std::string(std::strerror(m_error)); }

private:
    std::string m_target;
    int m_error = 0;
};
