#include "platform/ui/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include <QByteArray>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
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

// What one connection has sent so far; decides once it has a whole frame.
class HandOverReader : public QObject {
public:
    HandOverReader(QLocalSocket* socket, std::function<void(const CString&)> onPath)
        : m_socket(socket), m_onPath(std::move(onPath)) {
        setParent(socket);
        connect(socket, &QLocalSocket::readyRead, this, [this] { Read(); });
        connect(socket, &QLocalSocket::disconnected, this, [this] {
            Read();
            m_socket->deleteLater();
        });
        auto* timer = new QTimer(this);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [this] { m_socket->abort(); m_socket->deleteLater(); });
        timer->start(kReadTimeoutMs);
    }

private:
    void Read() {
        if (m_done)
            return;
        m_buffer += m_socket->readAll();
        if (m_buffer.size() < 4)
            return;
        const auto* b = reinterpret_cast<const unsigned char*>(m_buffer.constData());
        const quint32 n = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<quint32>(b[3]) << 24);
        if (n > CSingleInstance::kMaxPathBytes) {
            Drop();
            return;
        }
        const qsizetype need = 4 + static_cast<qsizetype>(n) + 1;
        if (m_buffer.size() < need)
            return;
        m_done = true;
        // The terminator must follow the path, the path holds no NUL, and nothing follows.
        const QByteArray path = m_buffer.mid(4, n);
        const bool valid = m_buffer.size() == need && m_buffer.at(need - 1) == '\0' &&
                           !path.contains('\0');
        // The handler opens a file and may run a modal loop (a message box), in which this
        // connection's deferred deletion can run: end the connection first and touch no member
        // after the call.
        m_socket->disconnectFromServer();
        if (valid && n > 0 && m_onPath) {
            const auto onPath = m_onPath;
            onPath(CString(std::string(path.constData(), static_cast<size_t>(path.size()))));
        }
    }
    void Drop() {
        m_done = true;
        m_socket->abort();
    }

    QLocalSocket* m_socket;
    std::function<void(const CString&)> m_onPath;
    QByteArray m_buffer;
    bool m_done = false;
};
} // namespace

CSingleInstance::CSingleInstance(const char* windowClass) {
    const CString dir = RuntimeFolder();
    m_socketPath.Format("%s/%s-%u", dir.GetString(), windowClass, static_cast<unsigned>(::getuid()));
    m_lockPath = m_socketPath + ".lock";
}

CSingleInstance::~CSingleInstance() {
    if (m_server)
        m_server->close();
}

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
    const auto n = static_cast<quint32>(p.size());
    std::string out;
    out.push_back(static_cast<char>(n & 0xFF));
    out.push_back(static_cast<char>((n >> 8) & 0xFF));
    out.push_back(static_cast<char>((n >> 16) & 0xFF));
    out.push_back(static_cast<char>((n >> 24) & 0xFF));
    out += p;
    out.push_back('\0');
    return out;
}

bool CSingleInstance::SendTo(QLocalSocket& socket, const CString& path) {
    bool ok = true;
    if (!path.IsEmpty() && static_cast<unsigned>(path.GetLength()) <= kMaxPathBytes) {
        const std::string frame = Frame(path);
        socket.write(frame.data(), static_cast<qint64>(frame.size()));
        ok = socket.waitForBytesWritten(kWriteTimeoutMs) || socket.bytesToWrite() == 0;
    }
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kWriteTimeoutMs);
    return ok;
}

CSingleInstance::Role CSingleInstance::Claim(const std::function<CString()>& pathToSend) {
    // One start at a time decides; the lock of a crashed start is gone with it.
    StartLock lock(m_lockPath);
    const QString name = QString::fromLocal8Bit(m_socketPath.GetString());
    {
        // One connection: it raises the running instance and carries the path.
        QLocalSocket socket;
        socket.connectToServer(name);
        if (socket.waitForConnected(kConnectTimeoutMs)) {
            lock.Unlock();
            SendTo(socket, pathToSend ? pathToSend() : CString());
            m_role = Role::Secondary;
            return m_role;
        }
    }
    // Nobody answers: a socket file left here belongs to an instance that is gone.
    QLocalServer::removeServer(name);
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(name)) {
        m_server.reset();
        m_role = Role::Failed;
        return m_role;
    }
    ::chmod(m_socketPath, 0600);
    QObject::connect(m_server.get(), &QLocalServer::newConnection, m_server.get(), [this] { OnConnection(); });
    m_role = Role::Primary;
    return m_role;
}

void CSingleInstance::OnConnection() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        new HandOverReader(socket, m_onPath);
        if (m_onActivate)
            m_onActivate();
    }
}

void CSingleInstance::TakePendingHandOvers() {
    if (!m_server)
        return;
    // Every connection waiting in the backlog (bounded: a failing poll never ends the loop).
    for (int i = 0; i < 64; ++i) {
        bool timedOut = false;
        m_server->waitForNewConnection(0, &timedOut);
        if (timedOut)
            break;
    }
    // Each reader takes what its peer has written; a whole frame goes to the path handler.
    for (QLocalSocket* socket : m_server->findChildren<QLocalSocket*>())
        if (socket->state() != QLocalSocket::UnconnectedState || socket->bytesAvailable() > 0)
            socket->waitForReadyRead(0);
}
