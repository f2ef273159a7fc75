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
#include <functional>
#include <memory>
#include <string>

#include "platform/base/CString.h"

class CSingleInstance {
public:
    enum class Role { Primary, Secondary, Failed };
    static constexpr unsigned kMaxPathBytes = 32768;

    // windowClass names the socket ("LmtrMainFrameWndClass").
    explicit CSingleInstance(const char* windowClass);
    ~CSingleInstance();
    CSingleInstance(const CSingleInstance&) = delete;
    CSingleInstance& operator=(const CSingleInstance&) = delete;

    // Decides the role. pathToSend is asked only when another instance answers; its
    // result (empty: nothing) is handed over before Claim returns Secondary. Failed: no
    // socket could be made at all.
    Role Claim(const std::function<CString()>& pathToSend);
    Role GetRole() const { return m_role; }

    // The primary's handlers, called on the user-interface thread.
    void SetActivateHandler(std::function<void()> handler) { m_onActivate = std::move(handler); }
    void SetPathHandler(std::function<void(const CString&)> handler) {
        m_onPath = std::move(handler);
    }

    // Takes at once the hand-overs already sent but not yet read (the primary's event loop
    // reads them otherwise), so that none is lost when the program ends before that.
    void TakePendingHandOvers();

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

    CString m_socketPath;
    CString m_lockPath;
    Role m_role = Role::Failed;
    std::unique_ptr<Listener> m_listener;
    std::function<void()> m_onActivate;
    std::function<void(const CString&)> m_onPath;
};
