#include "platform/ui/SingleInstance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include <QByteArray>
#include <QDir>
#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

namespace {
constexpr int kConnectTimeoutMs = 1000;
constexpr int kWriteTimeoutMs = 3000;
// A connection that sends nothing complete within this time is dropped.
constexpr int kReadTimeoutMs = 5000;
// How long a start waits for another start to decide.
constexpr int kLockTimeoutMs = 15000;

// The lock under which one start at a time decides: flock on a file of its own, which the
// kernel drops when its holder ends or crashes, so no lock goes stale and nothing is written
// or synced to disk on the way (a lock file with contents costs a disk flush at every start
// where the runtime folder is not in memory).
class StartLock {
public:
    explicit StartLock(const CString& path) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(kLockTimeoutMs);
        auto waitMore = [&deadline] {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            ::usleep(10000);
            return true;
        };
        do {
            m_fd = ::open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            if (m_fd < 0)
                return;
            while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
                if ((errno != EWOULDBLOCK && errno != EINTR) || !waitMore()) {
                    Close();
                    return;
                }
            }
            // The holder before us removes the file as it lets go: a lock on a file no longer
            // at the path keeps out nobody, so take the one that is there now.
            struct stat held = {};
            struct stat named = {};
            if (::fstat(m_fd, &held) == 0 && ::stat(path, &named) == 0 &&
                held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
                m_path = path;
                return;
            }
            Close();
        } while (waitMore());
    }
    ~StartLock() { Unlock(); }
    StartLock(const StartLock&) = delete;
    StartLock& operator=(const StartLock&) = delete;

    bool IsLocked() const { return m_fd >= 0; }
    void Unlock() {
        if (m_fd < 0)
            return;
        ::unlink(m_path); // still ours: removed before the lock goes
        Close();
    }

private:
    void Close() {
        ::close(m_fd);
        m_fd = -1;
    }
    int m_fd = -1;
    CString m_path;
};

bool IsPrivateFolder(const QByteArray& dir) {
    struct stat st {};
    return !dir.isEmpty() && ::stat(dir.constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

// False when the path does not fit a socket address (about 100 bytes).
bool FillAddress(const CString& path, sockaddr_un& addr) {
    addr = sockaddr_un{};
    addr.sun_family = AF_UNIX;
    const auto length = static_cast<size_t>(path.GetLength());
    if (length == 0 || length >= sizeof(addr.sun_path))
        return false;
    std::memcpy(addr.sun_path, path.GetString(), length);
    return true;
}

int MillisecondsLeft(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// A connection to the instance listening at path, or -1 when none answers in time.
int ConnectTo(const CString& path) {
    sockaddr_un addr;
    if (!FillAddress(path, addr))
        return -1;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kConnectTimeoutMs);
    for (;;) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return -1;
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0)
            return fd;
        const int error = errno;
        if (error == EINPROGRESS) {
            pollfd p{fd, POLLOUT, 0};
            int soError = -1;
            socklen_t size = sizeof soError;
            if (::poll(&p, 1, MillisecondsLeft(deadline)) == 1 &&
                ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &size) == 0 && soError == 0)
                return fd;
            ::close(fd);
            return -1;
        }
        ::close(fd);
        // A full backlog (the primary is busy) is worth waiting for; anything else means
        // nobody listens.
        if ((error != EAGAIN && error != EINTR) || MillisecondsLeft(deadline) == 0)
            return -1;
        ::usleep(10000);
    }
}

// Writes all of bytes, however the kernel splits it; false on an error or time-out.
bool WriteAll(int fd, const std::string& bytes) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kWriteTimeoutMs);
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{fd, POLLOUT, 0};
            const int left = MillisecondsLeft(deadline);
            if (left == 0 || (::poll(&p, 1, left) < 0 && errno != EINTR))
                return false;
            continue;
        }
        return false;
    }
    return true;
}

// One accepted connection: collects what its peer sends and decides once it holds a whole
// frame, an impossible one, or the peer has ended. Owns the connection's descriptor.
class HandOverReader : public QObject {
public:
    static constexpr size_t kMaxFrameBytes = 4 + CSingleInstance::kMaxPathBytes + 1;

    HandOverReader(int fd, std::function<void(const CString&)> onPath, QObject* parent)
        : QObject(parent), m_fd(fd), m_onPath(std::move(onPath)) {
        m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this] { Read(); });
        auto* timer = new QTimer(this);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [this] { Finish(); });
        timer->start(kReadTimeoutMs);
    }
    ~HandOverReader() override { CloseSocket(); }
    HandOverReader(const HandOverReader&) = delete;
    HandOverReader& operator=(const HandOverReader&) = delete;

    // Takes what the peer has sent so far, without waiting.
    void Read() {
        if (m_fd < 0)
            return;
        bool ended = false;
        // Read no further than one frame and a byte: more than that is wrong however it ends.
        while (m_buffer.size() <= kMaxFrameBytes) {
            char chunk[4096];
            const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
            if (n > 0) {
                m_buffer.append(chunk, static_cast<size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            ended = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
            break;
        }
        if (m_buffer.size() < 4) {
            if (ended)
                Finish();
            return;
        }
        const auto* b = reinterpret_cast<const unsigned char*>(m_buffer.data());
        const uint32_t n = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
        if (n > CSingleInstance::kMaxPathBytes) {
            Finish();
            return;
        }
        const size_t need = 4 + size_t{n} + 1;
        if (m_buffer.size() < need) {
            if (ended)
                Finish();
            return;
        }
        // The terminator must follow the path, the path holds no NUL, and nothing follows.
        const std::string path = m_buffer.substr(4, n);
        const bool valid = m_buffer.size() == need && m_buffer[need - 1] == '\0' &&
                           path.find('\0') == std::string::npos;
        // The handler opens a file and may run a modal loop (a message box), in which this
        // reader's deferred deletion can run: end the connection first and touch no member
        // after the call.
        const auto onPath = m_onPath;
        Finish();
        if (valid && n > 0 && onPath)
            onPath(CString(path));
    }

private:
    void Finish() {
        CloseSocket();
        m_buffer.clear();
        deleteLater();
    }
    void CloseSocket() {
        if (m_fd < 0)
            return;
        m_notifier->setEnabled(false); // before the descriptor goes, so the loop never polls it
        ::close(m_fd);
        m_fd = -1;
    }

    int m_fd;
    QSocketNotifier* m_notifier = nullptr;
    std::function<void(const CString&)> m_onPath;
    std::string m_buffer;
};
} // namespace

// The primary's listening socket. Its connections are its children, so none outlives it.
class CSingleInstance::Listener : public QObject {
public:
    Listener(CSingleInstance& owner, int fd, const CString& path)
        : m_fd(fd), m_path(path), m_notifier(fd, QSocketNotifier::Read) {
        QObject::connect(&m_notifier, &QSocketNotifier::activated, this,
                         [&owner] { owner.OnConnection(); });
    }
    ~Listener() override {
        m_notifier.setEnabled(false);
        // The name goes before the socket: a start in between finds no file and listens
        // itself, where the other order would let it find a dead socket, remove it, listen,
        // and then lose its fresh socket file to this removal.
        ::unlink(m_path);
        ::close(m_fd);
    }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    int Descriptor() const { return m_fd; }
    void Add(HandOverReader* reader) {
        std::erase_if(m_readers, [](const QPointer<HandOverReader>& r) { return r.isNull(); });
        m_readers.emplace_back(reader);
    }
    std::vector<QPointer<HandOverReader>> Readers() const { return m_readers; }

private:
    int m_fd;
    CString m_path;
    QSocketNotifier m_notifier;
    std::vector<QPointer<HandOverReader>> m_readers;
};

CSingleInstance::CSingleInstance(const char* windowClass) {
    const CString dir = RuntimeFolder();
    m_socketPath.Format("%s/%s-%u", dir.GetString(), windowClass,
                        static_cast<unsigned>(::getuid()));
    m_lockPath = m_socketPath + ".lock";
}

CSingleInstance::~CSingleInstance() = default;

CString CSingleInstance::RuntimeFolder() {
    const QByteArray xdg = qgetenv("XDG_RUNTIME_DIR");
    if (IsPrivateFolder(xdg))
        return CString(xdg.constData());
    CString fallback;
    fallback.Format("%s/lumetra-runtime-%u", QDir::tempPath().toLocal8Bit().constData(),
                    static_cast<unsigned>(::getuid()));
    ::mkdir(fallback, 0700);
    if (!IsPrivateFolder(QByteArray(fallback.GetString()))) {
        // Someone else's or an open folder: make a fresh private one.
        char tmpl[] = "/tmp/lumetra-runtime-XXXXXX";
        if (const char* made = ::mkdtemp(tmpl))
            return CString(made);
    }
    return fallback;
}

std::string CSingleInstance::Frame(const CString& path) {
    const std::string p(path.GetString(), static_cast<size_t>(path.GetLength()));
    const auto n = static_cast<uint32_t>(p.size());
    std::string out;
    out.push_back(static_cast<char>(n & 0xFF));
    out.push_back(static_cast<char>((n >> 8) & 0xFF));
    out.push_back(static_cast<char>((n >> 16) & 0xFF));
    out.push_back(static_cast<char>((n >> 24) & 0xFF));
    out += p;
    out.push_back('\0');
    return out;
}

CSingleInstance::Role CSingleInstance::Claim(const std::function<CString()>& pathToSend) {
    // One start at a time decides; the lock of a crashed start is gone with it.
    StartLock lock(m_lockPath);
    // One connection: it raises the running instance and carries the path.
    if (const int fd = ConnectTo(m_socketPath); fd >= 0) {
        lock.Unlock();
        const CString path = pathToSend ? pathToSend() : CString();
        if (!path.IsEmpty() && static_cast<unsigned>(path.GetLength()) <= kMaxPathBytes)
            WriteAll(fd, Frame(path));
        // What was written waits in the primary's queue: closing loses none of it.
        ::close(fd);
        m_role = Role::Secondary;
        return m_role;
    }
    m_role = Role::Failed;
    sockaddr_un addr;
    if (!FillAddress(m_socketPath, addr))
        return m_role;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return m_role;
    // Nobody answers: a socket file left here belongs to an instance that is gone.
    ::unlink(m_socketPath);
    // Only the user may connect; the mode is set before anyone can (a socket that does not
    // listen yet refuses every connection).
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 ||
        ::chmod(m_socketPath, 0600) != 0 || ::listen(fd, SOMAXCONN) != 0) {
        ::close(fd);
        return m_role;
    }
    m_listener = std::make_unique<Listener>(*this, fd, m_socketPath);
    m_role = Role::Primary;
    return m_role;
}

void CSingleInstance::OnConnection() {
    // Bounded: what is still waiting wakes the notifier again.
    for (int i = 0; i < 64 && m_listener; ++i) {
        const int fd =
            ::accept4(m_listener->Descriptor(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;
        }
        m_listener->Add(new HandOverReader(fd, m_onPath, m_listener.get()));
        if (m_onActivate)
            m_onActivate();
    }
}

void CSingleInstance::TakePendingHandOvers() {
    if (!m_listener)
        return;
    // Every connection waiting in the backlog, then each one's bytes: a whole frame goes to
    // the path handler.
    OnConnection();
    for (const QPointer<HandOverReader>& reader : m_listener->Readers())
        if (reader)
            reader->Read();
}
