#include "platform/base/MappedFile.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const BYTE kNoBytes[1] = {0};

bool Fail(CFileException* error, int err, const char* path) {
    if (error) {
        error->m_cause = CFileException::OsErrorToCause(err);
        error->m_lOsError = err;
        error->m_strFileName = path;
    }
    return false;
}
// ---- the guard against files cut short under a mapping ---------------------------------
// The fault handler reads only these atomics: a fixed table, no allocation, no lock.
struct GuardSlot {
    std::atomic<std::uintptr_t> begin{0};
    std::atomic<std::uintptr_t> end{0};
    std::atomic<bool> cut{false};
};
constexpr int kGuardSlots = 1024;
std::array<GuardSlot, kGuardSlots> g_guards;
std::atomic<bool> g_cutNotice{false};
std::uintptr_t g_pageSize = 4096;
struct sigaction g_previous;

std::mutex& GuardMutex() {
    static std::mutex m;
    return m;
}

// The paths, under GuardMutex, never read in the handler. Never destroyed: a mapping closed
// by a static object's destructor (the application's documents at an exit() during the run)
// still reaches them.
std::array<std::string, kGuardSlots>& GuardPaths() {
    static auto& paths = *new std::array<std::string, kGuardSlots>;
    return paths;
}

void PassOn(int sig, siginfo_t* info, void* context) {
    if ((g_previous.sa_flags & SA_SIGINFO) && g_previous.sa_sigaction) {
        g_previous.sa_sigaction(sig, info, context);
        return;
    }
    if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN) {
        g_previous.sa_handler(sig);
        return;
    }
    // The default action: restored here, it ends the program when the read faults again
    // (an ignored SIGBUS of a fault would loop for ever).
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(SIGBUS, &dfl, nullptr);
    if (info->si_code <= 0) // sent, not a fault: nothing re-executes
        ::raise(SIGBUS);
}

void OnSigbus(int sig, siginfo_t* info, void* context) {
    const auto addr = reinterpret_cast<std::uintptr_t>(info->si_addr);
    if (info->si_code > 0 && addr != 0) {
        for (GuardSlot& slot : g_guards) {
            const std::uintptr_t begin = slot.begin.load(std::memory_order_acquire);
            if (begin == 0 || addr < begin || addr >= slot.end.load(std::memory_order_acquire))
                continue;
            // A page of zeros in place of the page that no longer has a file behind it.
            void* page = reinterpret_cast<void*>(addr & ~(g_pageSize - 1));
            if (::mmap(page, g_pageSize, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) ==
                MAP_FAILED)
                break;
            slot.cut.store(true);
            g_cutNotice.store(true);
            return;
        }
    }
    PassOn(sig, info, context);
}

void InstallGuard() {
    static std::once_flag once;
    std::call_once(once, [] {
        const long page = ::sysconf(_SC_PAGESIZE);
        if (page > 0)
            g_pageSize = static_cast<std::uintptr_t>(page);
        struct sigaction sa {};
        sa.sa_sigaction = &OnSigbus;
        sa.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigemptyset(&sa.sa_mask);
        ::sigaction(SIGBUS, &sa, &g_previous);
    });
}

int AddGuard(const void* data, std::uint64_t size, const char* path) {
    InstallGuard();
    std::lock_guard<std::mutex> lock(GuardMutex());
    for (int i = 0; i < kGuardSlots; ++i) {
        GuardSlot& slot = g_guards[static_cast<size_t>(i)];
        if (slot.begin.load() != 0)
            continue;
        const auto begin = reinterpret_cast<std::uintptr_t>(data);
        slot.cut.store(false);
        slot.end.store(begin + size);
        slot.begin.store(begin, std::memory_order_release);
        GuardPaths()[static_cast<size_t>(i)] = path ? path : "";
        return i;
    }
    return -1; // a full table leaves the mapping as it was: readable, unguarded
}

void RemoveGuard(int index) {
    if (index < 0 || index >= kGuardSlots)
        return;
    std::lock_guard<std::mutex> lock(GuardMutex());
    GuardSlot& slot = g_guards[static_cast<size_t>(index)];
    slot.begin.store(0, std::memory_order_release);
    slot.end.store(0);
    slot.cut.store(false);
    GuardPaths()[static_cast<size_t>(index)].clear();
}
} // namespace

bool WasMappingOfPathCut(const char* path) {
    if (!path || !*path)
        return false;
    std::lock_guard<std::mutex> lock(GuardMutex());
    for (int i = 0; i < kGuardSlots; ++i) {
        const GuardSlot& slot = g_guards[static_cast<size_t>(i)];
        if (slot.begin.load() != 0 && slot.cut.load() && GuardPaths()[static_cast<size_t>(i)] == path)
            return true;
    }
    return false;
}

bool TakeMappingCutNotice() { return g_cutNotice.exchange(false); }

bool CMappedFile::IsCut() const {
    return m_guard >= 0 && g_guards[static_cast<size_t>(m_guard)].cut.load();
}

CMappedFile::FileIdentity CMappedFile::FileIdentity::Of(const struct stat& st) {
    FileIdentity id;
    id.device = static_cast<std::uint64_t>(st.st_dev);
    id.inode = static_cast<std::uint64_t>(st.st_ino);
    id.size = static_cast<std::uint64_t>(st.st_size);
    id.mtimeSeconds = static_cast<std::int64_t>(st.st_mtim.tv_sec);
    id.mtimeNanoseconds = static_cast<std::int64_t>(st.st_mtim.tv_nsec);
    id.ctimeSeconds = static_cast<std::int64_t>(st.st_ctim.tv_sec);
    id.ctimeNanoseconds = static_cast<std::int64_t>(st.st_ctim.tv_nsec);
    return id;
}

bool CMappedFile::FileIdentity::SameButChangeTime(const FileIdentity& other) const {
    FileIdentity a = *this;
    a.ctimeSeconds = other.ctimeSeconds;
    a.ctimeNanoseconds = other.ctimeNanoseconds;
    return a == other;
}

void CMappedFile::KeepHeader(std::uint64_t bytes) {
    if (!m_open || m_withdrawn)
        return;
    const std::uint64_t n = bytes < m_size ? bytes : m_size;
    m_header.assign(m_data, m_data + n);
}

bool CMappedFile::HeaderAsKept() const {
    return m_header.empty() || (m_header.size() <= m_size && std::memcmp(m_data, m_header.data(), m_header.size()) == 0);
}

void CMappedFile::Withdraw() {
    if (!m_open || m_withdrawn)
        return;
    m_withdrawn = true;
    // The same addresses, now private zeros: a thread still reading there reads 0, and the
    // fault guard stays in place for as long as the range is ours. Should the system refuse,
    // the pages stay the file's; the owner's readers no longer come here in any case.
    if (m_mapping)
        (void)::mmap(m_mapping, static_cast<size_t>(m_size), PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1,
                     0);
}

void CMappedFile::AcceptOwnRewrite() {
    struct stat st;
    if (!m_open || IsCut() || ::stat(m_path, &st) != 0)
        return;
    const FileIdentity now = FileIdentity::Of(st);
    if (now.device == m_identity.device && now.inode == m_identity.inode && now.size == m_identity.size) {
        m_identity = now;
        KeepHeader(m_header.size());
    }
}

bool CMappedFile::HasChangedOnDisk() const {
    if (!m_open)
        return false;
    if (m_withdrawn || IsCut())
        return true;
    // The path must still name the very file that was mapped, with its size and times: a
    // file deleted, replaced by another or rewritten in place no longer holds the bytes
    // that the header was read from.
    struct stat st;
    if (::stat(m_path, &st) != 0)
        return true;
    const FileIdentity now = FileIdentity::Of(st);
    if (now == m_identity)
        return false;
    // Only the change time moved: a new owner, mode or link leaves the bytes alone, a
    // rewrite whose modification time was put back does not. The size is the mapped one
    // here, so the header's bytes can be read.
    return !now.SameButChangeTime(m_identity) || !HeaderAsKept();
}

CMappedFile::~CMappedFile() { Close(); }

CMappedFile::CMappedFile(CMappedFile&& other) noexcept { *this = std::move(other); }

CMappedFile& CMappedFile::operator=(CMappedFile&& other) noexcept {
    if (this != &other) {
        Close();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_mapping = std::exchange(other.m_mapping, nullptr);
        m_open = std::exchange(other.m_open, false);
        m_withdrawn = std::exchange(other.m_withdrawn, false);
        m_guard = std::exchange(other.m_guard, -1);
        m_path = std::exchange(other.m_path, CString());
        m_identity = std::exchange(other.m_identity, FileIdentity());
        m_header = std::exchange(other.m_header, {});
    }
    return *this;
}

bool CMappedFile::Open(const char* path, CFileException* error) {
    Close();
    int fd = ::open(path ? path : "", O_RDONLY | O_CLOEXEC | O_NONBLOCK); // a FIFO must not block
    if (fd < 0)
        return Fail(error, errno, path);
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        int err = errno;
        ::close(fd);
        return Fail(error, err, path);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return Fail(error, S_ISDIR(st.st_mode) ? EISDIR : EINVAL, path);
    }
    const auto size = static_cast<std::uint64_t>(st.st_size);
    m_identity = FileIdentity::Of(st);
    if (size == 0) {
        ::close(fd);
        m_data = kNoBytes;
        m_size = 0;
        m_open = true;
        m_path = path;
        return true;
    }
    if (size > static_cast<std::uint64_t>(SIZE_MAX)) {
        ::close(fd);
        return Fail(error, EFBIG, path);
    }
    void* p = ::mmap(nullptr, static_cast<size_t>(size), PROT_READ, MAP_SHARED, fd, 0);
    int err = errno;
    ::close(fd); // the mapping keeps the file
    if (p == MAP_FAILED)
        return Fail(error, err, path);
    m_mapping = p;
    m_data = static_cast<const BYTE*>(p);
    m_size = size;
    m_open = true;
    m_path = path;
    m_guard = AddGuard(p, size, path);
    return true;
}

void CMappedFile::Close() {
    RemoveGuard(std::exchange(m_guard, -1));
    m_path.Empty();
    if (m_mapping)
        ::munmap(m_mapping, static_cast<size_t>(m_size));
    m_mapping = nullptr;
    m_data = nullptr;
    m_size = 0;
    m_open = false;
    m_withdrawn = false;
    m_identity = FileIdentity();
    m_header.clear();
}
