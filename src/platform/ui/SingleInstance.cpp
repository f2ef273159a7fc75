#include "platform/ui/SingleInstance.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include <QByteArray>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QTimer>

namespace {
constexpr int kConnectTimeoutMs = 1000;
constexpr int kWriteTimeoutMs = 3000;
// A connection that sends nothing complete within this time is dropped.
constexpr int kReadTimeoutMs = 5000;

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
    // One start at a time decides; a lock left by a crashed start goes stale and is taken.
    QLockFile lock(QString::fromLocal8Bit(m_lockPath.GetString()));
    lock.setStaleLockTime(10000);
    const bool locked = lock.tryLock(15000);
    const QString name = QString::fromLocal8Bit(m_socketPath.GetString());
    {
        // One connection: it raises the running instance and carries the path.
        QLocalSocket socket;
        socket.connectToServer(name);
        if (socket.waitForConnected(kConnectTimeoutMs)) {
            if (locked)
                lock.unlock();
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
