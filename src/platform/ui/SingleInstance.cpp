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
#include <optional>
#include <vector>

#include <QByteArray>
#include <QDir>
#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include "platform/base/RuntimeFolder.h"

namespace {
constexpr int kConnectTimeoutMs = 1000;
constexpr int kWriteTimeoutMs = 3000;
// A connection that sends nothing complete within this time is dropped.
constexpr int kReadTimeoutMs = 5000;
// How long a start waits for another start to decide.
constexpr int kLockTimeoutMs = 15000;
// How often a start hands over again after instances that stopped listening: each round
// needs one more instance that went away meanwhile.
constexpr int kClaimRounds = 10;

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

// Which socket file a path names: a name that is removed and made again is another one (a
// fresh inode, or at least a fresh change time).
struct SocketName {
    dev_t device = 0;
    ino_t inode = 0;
    timespec changed{};
    bool operator==(const SocketName& o) const {
        return device == o.device && inode == o.inode && changed.tv_sec == o.changed.tv_sec &&
               changed.tv_nsec == o.changed.tv_nsec;
    }
};

std::optional<SocketName> NameAt(const CString& path) {
    struct stat st {};
    if (::lstat(path, &st) != 0 || !S_ISSOCK(st.st_mode))
        return std::nullopt;
    return SocketName{st.st_dev, st.st_ino, st.st_ctim};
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

// How a secondary's hand-over went.
enum class Outcome {
    Taken,   // the instance answered that it took it
    None,    // the whole message went, and the instance closed without the answer
    NotSent, // the instance had closed the connection before the message went whole
    Interrupted, // a signal's handler ran while it waited for the answer
};

// Sends the path (nothing when it is empty or too long), ends what this start says, and waits
// for the answer as long as the instance keeps the connection: the instance decides, also one
// that is slow or stopped a while.
Outcome HandOverOn(int fd, const CString& path) {
    const auto length = static_cast<unsigned>(path.GetLength());
    if (length > 0 && length <= CSingleInstance::kMaxPathBytes &&
        !WriteAll(fd, CSingleInstance::Frame(path)))
        return Outcome::NotSent;
    // A connection that ends with nothing sent raises the instance; a frame is taken whole
    // without this end. It fails only where the instance has closed the connection already,
    // which the read tells.
    ::shutdown(fd, SHUT_WR);
    for (;;) {
        char byte = 0;
        const ssize_t n = ::recv(fd, &byte, 1, 0);
        // Any other byte is no answer: what the instance did is known once it has closed.
        if (n == 1 && byte == CSingleInstance::kTaken)
            return Outcome::Taken;
        if (n == 1)
            continue;
        if (n == 0)
            return Outcome::None;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return Outcome::None; // reset: closed unread
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, -1) < 0)
            return errno == EINTR ? Outcome::Interrupted : Outcome::None;
    }
}

// One accepted connection: collects what its peer sends and decides once it holds a whole
// frame, an impossible one, or the peer has ended; what it takes it answers. Owns the
// connection's descriptor.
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
            if (ended) {
                // Nothing at all: a start that only raises this instance.
                if (m_buffer.empty())
                    AnswerTaken();
                Finish();
            }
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
        // reader's deferred deletion can run: answer and end the connection first and touch
        // no member after the call.
        const auto onPath = m_onPath;
        const bool taken = valid && n > 0;
        if (taken)
            AnswerTaken();
        Finish();
        if (taken && onPath)
            onPath(CString(path));
    }

    // The instance takes nothing more: the connection ends unanswered.
    void Refuse() { Finish(); }

private:
    // The start that waits for it ends once it has the byte; one that did not wait (it sent
    // and closed) is gone, which no signal tells.
    void AnswerTaken() {
        const char taken = CSingleInstance::kTaken;
        [[maybe_unused]] const ssize_t n = ::send(m_fd, &taken, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    }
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
        : m_fd(fd), m_path(path), m_name(NameAt(path)), m_notifier(fd, QSocketNotifier::Read) {
        QObject::connect(&m_notifier, &QSocketNotifier::activated, this,
                         [&owner] { owner.OnConnection(); });
    }
    ~Listener() override { Close(); }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    // -1 once closed.
    int Descriptor() const { return m_fd; }
    void Add(HandOverReader* reader) {
        std::erase_if(m_readers, [](const QPointer<HandOverReader>& r) { return r.isNull(); });
        m_readers.emplace_back(reader);
    }
    void Close() {
        if (m_fd < 0)
            return;
        m_notifier.setEnabled(false);
        // The name goes before the socket: a start in between finds no file and listens
        // itself, where the other order would let it find a dead socket, remove it, listen,
        // and then lose its fresh socket file to this removal. Only this socket's name: a
        // start that found this one unanswering (a full backlog) may have put its own there.
        if (m_name && NameAt(m_path) == m_name)
            ::unlink(m_path);
        // The connections waiting in the backlog are reset with it.
        ::close(m_fd);
        m_fd = -1;
        for (const QPointer<HandOverReader>& reader : m_readers)
            if (reader)
                reader->Refuse();
        m_readers.clear();
    }

private:
    int m_fd;
    CString m_path;
    std::optional<SocketName> m_name;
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
    if (CString xdg = UserRuntimeFolder(); !xdg.IsEmpty())
        return xdg;
    CString fallback;
    fallback.Format("%s/lumetra-runtime-%u", QDir::tempPath().toLocal8Bit().constData(),
                    static_cast<unsigned>(::getuid()));
    ::mkdir(fallback, 0700);
    if (!IsPrivateFolder(fallback)) {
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
    std::optional<CString> path;
    for (int round = 0; round < kClaimRounds; ++round) {
        // One start at a time decides; the lock of a crashed start is gone with it.
        StartLock lock(m_lockPath);
        const int fd = ConnectTo(m_socketPath);
        if (fd < 0) {
            m_role = Listen() ? Role::Primary : Role::Failed;
            return m_role;
        }
        // One connection: it raises the running instance and carries the path.
        const std::optional<SocketName> name = NameAt(m_socketPath);
        lock.Unlock();
        if (!path)
            path = pathToSend ? pathToSend() : CString();
        const Outcome outcome = HandOverOn(fd, *path);
        ::close(fd);
        // A termination request while it waits (the program's handlers are the only ones
        // this early) ends the start as a second one: its path stays with the instance, which
        // takes it if it still takes any.
        if (outcome == Outcome::Taken || outcome == Outcome::Interrupted) {
            m_role = Role::Secondary;
            return m_role;
        }
        // Unanswered: an instance that ended its run (its name is gone or another's now) took
        // nothing, and neither did one that crashed (its name answers no more); an instance
        // that still answers under the same name took it without a word.
        if (outcome == Outcome::None && name && NameAt(m_socketPath) == name) {
            if (const int again = ConnectTo(m_socketPath); again >= 0) {
                ::close(again);
                m_role = Role::Secondary;
                return m_role;
            }
        }
    }
    m_role = Role::Failed;
    return m_role;
}

bool CSingleInstance::Listen() {
    sockaddr_un addr;
    if (!FillAddress(m_socketPath, addr))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // Nobody answers: a socket file left here belongs to an instance that is gone.
    ::unlink(m_socketPath);
    // Only the user may connect; the mode is set before anyone can (a socket that does not
    // listen yet refuses every connection).
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 ||
        ::chmod(m_socketPath, 0600) != 0 || ::listen(fd, SOMAXCONN) != 0) {
        ::close(fd);
        return false;
    }
    m_listener = std::make_unique<Listener>(*this, fd, m_socketPath);
    return true;
}

void CSingleInstance::StopListening() {
    if (m_listener)
        m_listener->Close();
}

bool CSingleInstance::ResumeListening() {
    if (m_role != Role::Primary || IsListening())
        return IsListening();
    StartLock lock(m_lockPath);
    // A name there now is another start's: that one is the primary from now on.
    if (NameAt(m_socketPath))
        return false;
    return Listen();
}

bool CSingleInstance::IsListening() const { return m_listener && m_listener->Descriptor() >= 0; }

void CSingleInstance::OnConnection() {
    // Bounded: what is still waiting wakes the notifier again.
    for (int i = 0; i < 64 && IsListening(); ++i) {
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

