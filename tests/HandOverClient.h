#pragma once
// The client end of the single-instance socket in plain socket calls, for tests that send
// what a second start sends, in pieces, or what no start would send.
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace handover_client {

// A blocking connection to the socket at path, or -1.
inline int Connect(const std::string& path) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof(addr.sun_path))
        return -1;
    std::memcpy(addr.sun_path, path.data(), path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Sends as much of bytes as the peer takes within the time; the count sent.
inline size_t Send(int fd, const std::string& bytes, int timeoutMs = 5000) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{fd, POLLOUT, 0};
            if (::poll(&p, 1, timeoutMs) <= 0)
                break;
        } else if (!(n < 0 && errno == EINTR)) {
            break;
        }
    }
    return done;
}

// Connects, sends bytes whole and closes, as a second start does; false when the socket
// does not take the connection or the bytes.
inline bool HandOver(const std::string& path, const std::string& bytes) {
    const int fd = Connect(path);
    if (fd < 0)
        return false;
    const bool sent = Send(fd, bytes) == bytes.size();
    ::close(fd);
    return sent;
}

// Whether the other end has closed the connection (end of file or reset), without waiting.
inline bool ClosedByPeer(int fd) {
    char c;
    const ssize_t n = ::recv(fd, &c, 1, MSG_DONTWAIT);
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

} // namespace handover_client
