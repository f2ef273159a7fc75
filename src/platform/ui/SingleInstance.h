#pragma once
// CSingleInstance: one running instance of the program per user. The instances meet on a
// local (AF_UNIX stream) socket named after the main window's class and the user id, in the
// user's runtime folder, open to that user only. Made and used on the user-interface thread.
//
// Claim() decides at start-up. Under a lock file, so that two simultaneous starts are taken
// one after the other, it first connects: when an instance answers, this start is the
// secondary one and hands over what the program gives it (a path, or nothing). Otherwise
// the socket of a crashed instance is removed and this start listens: it is the primary.
// The loser of a simultaneous start therefore finds the winner listening and connects.
//
// The hand-over message is framed: a 4-byte little-endian length N, the N bytes of the path,
// then a NUL. The primary takes a message only when the length is sane (at most
// kMaxPathBytes), the NUL follows the path and the path holds no other NUL; anything else
// is dropped, and so is a connection that sends more than one frame or nothing whole in
// time. Every connection raises the primary's main window (the activation handler); a valid
// path goes to the path handler. No other interpretation of the bytes is made.
//
// The primary answers what it takes, a path or a connection that ended with nothing sent,
// with the one byte kTaken. A secondary waits for that answer as long as the primary holds
// the connection: the primary alone decides (only a signal whose handler runs meanwhile, a
// termination request, ends the wait, and the start with it). A primary whose run ends stops
// listening (StopListening): its socket's name goes and every connection it has not answered
// is closed unanswered. A secondary that gets no answer while the name it connected to is
// gone or names another socket starts its claim again, and then runs as the primary itself
// or hands over to the instance that came up meanwhile; so no start hands its path to a run
// that has stopped taking them. No answer from an instance that still listens under the same
// name (an older one that never answers) counts as taken.
#include <functional>
#include <memory>
#include <string>

#include "platform/base/CString.h"

class CSingleInstance {
public:
    enum class Role { Primary, Secondary, Failed };
    static constexpr unsigned kMaxPathBytes = 32768;
    // The primary's answer to what it has taken.
    static constexpr char kTaken = 0x06;

    // windowClass names the socket ("LmtrMainFrameWndClass").
    explicit CSingleInstance(const char* windowClass);
    ~CSingleInstance();
    CSingleInstance(const CSingleInstance&) = delete;
    CSingleInstance& operator=(const CSingleInstance&) = delete;

    // Decides the role. pathToSend is asked (once) only when another instance answers; its
    // result (empty: nothing) is handed over, and taken, before Claim returns Secondary.
    // Failed: no socket could be made at all, or the hand-over met an instance that stopped
    // listening time after time.
    Role Claim(const std::function<CString()>& pathToSend);
    Role GetRole() const { return m_role; }

    // The primary's handlers, called on the user-interface thread.
    void SetActivateHandler(std::function<void()> handler) { m_onActivate = std::move(handler); }
    void SetPathHandler(std::function<void(const CString&)> handler) {
        m_onPath = std::move(handler);
    }

    // The primary's run ends: from now on it takes nothing. The socket's name goes (while
    // it is still this socket's), the socket closes, and every connection that has not been
    // answered yet closes unanswered, so that its start runs on its own. What was taken
    // before has gone to the path handler. The handlers are not called from here.
    void StopListening();
    // The end was called off (a document refused to close): listens again, unless another
    // start took the name meanwhile. Whether this instance listens.
    bool ResumeListening();
    bool IsListening() const;

    // The socket's full path (runtime folder / class-uid).
    const CString& GetSocketPath() const { return m_socketPath; }
    // The framed bytes of one hand-over (tests build malformed ones beside them).
    static std::string Frame(const CString& path);
    // The runtime folder: $XDG_RUNTIME_DIR when it is a folder of this user that only the
    // user can enter, otherwise a private folder made in the temporary folder.
    static CString RuntimeFolder();

private:
    class Listener; // the primary's listening socket and its open connections

    void OnConnection();
    // Listens on the socket's name, the start lock held; false when no socket can be made.
    bool Listen();

    CString m_socketPath;
    CString m_lockPath;
    Role m_role = Role::Failed;
    std::unique_ptr<Listener> m_listener;
    std::function<void()> m_onActivate;
    std::function<void(const CString&)> m_onPath;
};
