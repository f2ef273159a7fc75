// The single-instance hand-over: the socket's name and access, the framing and what the
// primary refuses, a stale socket, and real second processes (also two at once); the answer
// to what is taken, the end of a run that takes no more, and a second start that meets one.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QProcess>

#include "HandOverClient.h"
#include "TestPaths.h"
#include "UiTestSupport.h"
#include "platform/ui/SingleInstance.h"

namespace {
class SingleInstance : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApplication();
        char tmpl[] = "/tmp/lm-si-test-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        runtime = tmpl;
        oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", runtime.c_str());
    }
    void TearDown() override {
        qputenv("XDG_RUNTIME_DIR", oldRuntime);
        std::error_code ec;
        std::filesystem::remove_all(runtime, ec);
    }
    static std::string ProbePath() {
        return (lm_test_paths::BuildDir() / "tests/platform/ui/lm_instance_probe").string();
    }
    QProcess* StartProbe(const std::string& path, const std::string& out, int listenMs) {
        auto* p = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p->setProcessEnvironment(env);
        p->start(QString::fromStdString(ProbePath()),
                 {QString::fromLocal8Bit(path.c_str()), QString::fromStdString(out), QString::number(listenMs)});
        return p;
    }
    static std::vector<std::string> Lines(const std::string& file) {
        std::vector<std::string> out;
        std::ifstream in(file, std::ios::binary);
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    }
    // Waits until file has a line "listening".
    static bool WaitListening(const std::string& file) {
        for (int i = 0; i < 300; ++i) {
            const auto lines = Lines(file);
            if (!lines.empty() && lines.front() == "listening")
                return true;
            ::usleep(10000);
        }
        return false;
    }
    // Hands bytes over as a second start does and waits until the primary has dropped the
    // connection, that is, has taken or refused what it carried.
    void SendRaw(const CString& socketPath, const std::string& bytes) {
        const int fd = handover_client::Connect(socketPath.GetString());
        ASSERT_GE(fd, 0);
        EXPECT_EQ(handover_client::Send(fd, bytes), bytes.size());
        ::shutdown(fd, SHUT_WR);
        EXPECT_TRUE(PumpUntil([fd] { return handover_client::ClosedByPeer(fd); }));
        ::close(fd);
    }
    // Connects and sends bytes whole, then ends its side as a second start does; the
    // connection, on which the answer comes. -1 when nothing listens.
    static int SendAndWait(const std::string& socketPath, const std::string& bytes) {
        const int fd = handover_client::Connect(socketPath);
        if (fd >= 0) {
            EXPECT_EQ(handover_client::Send(fd, bytes), bytes.size());
            ::shutdown(fd, SHUT_WR);
        }
        return fd;
    }
    // What the primary sent on the connection until it closed it, the loop run meanwhile;
    // the connection is closed.
    static std::string AnswerOf(int fd) {
        std::string got;
        bool closed = false;
        EXPECT_TRUE(PumpUntil([&] {
            char buf[16];
            const ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
            if (n > 0)
                got.append(buf, static_cast<size_t>(n));
            closed = n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
            return closed;
        }));
        ::close(fd);
        return got;
    }

    std::string runtime;
    QByteArray oldRuntime;
};
} // namespace

TEST_F(SingleInstance, SocketIsPrivateAndFramesAreCheckedBeforeAPathIsTaken) {
    CSingleInstance primary("LmtrMainFrameWndClass");
    int activations = 0;
    std::vector<std::string> paths;
    ASSERT_EQ(primary.Claim([] { return CString("never asked"); }), CSingleInstance::Role::Primary);
    primary.SetActivateHandler([&] { ++activations; });
    primary.SetPathHandler([&](const CString& p) { paths.emplace_back(p.GetString(), p.GetLength()); });
    const std::string expected = runtime + "/LmtrMainFrameWndClass-" + std::to_string(::getuid());
    EXPECT_EQ(std::string(primary.GetSocketPath().GetString()), expected);
    struct stat st {};
    ASSERT_EQ(::stat(expected.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u);

    const std::string longPath = "/" + std::string(3999, 'a');
    const std::string longest = "/" + std::string(CSingleInstance::kMaxPathBytes - 1, 'b');
    const std::string sjis = "/data/\x83\x65\x83\x58\x83\x67.mem"; // Shift-JIS bytes
    const std::string good = CSingleInstance::Frame("/data/one.mem");
    std::string noTerminator = good;
    noTerminator.back() = 'x';
    std::string nulInside = CSingleInstance::Frame("/data/a.mem");
    nulInside[4 + 3] = '\0';
    const std::string tooLong = std::string("\xff\xff\xff\x7f", 4) + "/x";
    const std::string trailing = good + "junk";
    // What is taken, a path or a plain activation, is answered with the one byte; what is
    // refused ends unanswered.
    const std::string answer(1, CSingleInstance::kTaken);
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> taken;
        bool answered;
    };
    const std::vector<Case> cases = {
        {"a whole path with its length", good, {"/data/one.mem"}, true},
        {"a 4,000-byte path", CSingleInstance::Frame(CString(longPath.c_str())), {longPath}, true},
        {"the longest path", CSingleInstance::Frame(CString(longest.c_str())), {longest}, true},
        {"a byte beyond the longest", CSingleInstance::Frame(CString((longest + "c").c_str())), {},
         false},
        {"a Shift-JIS path", CSingleInstance::Frame(CString(sjis.c_str())), {sjis}, true},
        {"nothing: activation only", "", {}, true},
        {"no terminator", noTerminator, {}, false},
        {"a NUL inside the path", nulInside, {}, false},
        {"an insane length", tooLong, {}, false},
        {"bytes after the terminator", trailing, {}, false},
        {"a cut message", good.substr(0, 8), {}, false},
        {"an empty path", CSingleInstance::Frame(""), {}, false},
    };
    int connections = 0;
    for (const Case& c : cases) {
        paths.clear();
        const int fd = SendAndWait(primary.GetSocketPath().GetString(), c.bytes);
        ASSERT_GE(fd, 0) << c.what;
        EXPECT_EQ(AnswerOf(fd), c.answered ? answer : std::string()) << c.what;
        ++connections;
        EXPECT_EQ(paths, c.taken) << c.what;
        EXPECT_EQ(activations, connections) << c.what;
    }
}

// Opening the handed-over file can show a message box: its modal loop runs the deferred
// deletion of the finished connection while the handler is still on the stack.
TEST_F(SingleInstance, AHandlerRunningAModalLoopOutlivesItsConnection) {
    CSingleInstance primary("LmtrMainFrameWndClass");
    ASSERT_EQ(primary.Claim([] { return CString(); }), CSingleInstance::Role::Primary);
    std::vector<std::string> paths;
    primary.SetPathHandler([&](const CString& p) {
        QEventLoop modal;
        QTimer::singleShot(100, &modal, &QEventLoop::quit);
        modal.exec();
        paths.emplace_back(p.GetString(), p.GetLength());
    });
    for (const char* path : {"/data/one.mem", "/data/two.mem"})
        SendRaw(primary.GetSocketPath(), CSingleInstance::Frame(path));
    PumpUntil([&] { return paths.size() >= 2; });
    EXPECT_EQ(paths, (std::vector<std::string>{"/data/one.mem", "/data/two.mem"}));
}

TEST_F(SingleInstance, AStaleSocketOfACrashedInstanceDoesNotBlockAStart) {
    const std::string path = runtime + "/LmtrMainFrameWndClass-" + std::to_string(::getuid());
    // A socket file nobody listens on any more.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof(addr.sun_path) - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    ::close(fd);
    ASSERT_TRUE(std::filesystem::exists(path));
    CSingleInstance start("LmtrMainFrameWndClass");
    bool asked = false;
    EXPECT_EQ(start.Claim([&] { asked = true; return CString(); }), CSingleInstance::Role::Primary);
    EXPECT_FALSE(asked);
}

TEST_F(SingleInstance, AStartWaitsForTheLockAndALeftOverLockFileHoldsNothing) {
    CSingleInstance start("LmtrMainFrameWndClass");
    const std::string lockPath = std::string(start.GetSocketPath().GetString()) + ".lock";
    // What a start that crashed while deciding leaves behind.
    std::ofstream(lockPath) << "4242\nlumetra\nhost\n";
    // Another start holds the lock for a while, then lets go as a start does.
    const int held = ::open(lockPath.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    std::thread other([held, lockPath] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ::unlink(lockPath.c_str());
        ::close(held);
    });
    const auto begin = std::chrono::steady_clock::now();
    const CSingleInstance::Role role = start.Claim([] { return CString(); });
    const auto waited = std::chrono::steady_clock::now() - begin;
    other.join();
    EXPECT_EQ(role, CSingleInstance::Role::Primary);
    EXPECT_GE(waited, std::chrono::milliseconds(250));
    EXPECT_LT(waited, std::chrono::seconds(10));
    EXPECT_FALSE(std::filesystem::exists(lockPath));

    // With nobody holding it, a lock file left behind is taken at once. The start waits for
    // the primary's answer on a thread of its own while the primary's loop runs here.
    std::ofstream(lockPath) << "4242\nlumetra\nhost\n";
    CSingleInstance next("LmtrMainFrameWndClass");
    bool asked = false;
    const auto send = [&asked] {
        asked = true;
        return CString();
    };
    auto claimed = std::async(std::launch::async, [&] { return next.Claim(send); });
    ASSERT_TRUE(PumpUntil(
        [&] { return claimed.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    EXPECT_EQ(claimed.get(), CSingleInstance::Role::Secondary);
    EXPECT_TRUE(asked);
    EXPECT_FALSE(std::filesystem::exists(lockPath));
}

TEST_F(SingleInstance, ASecondProcessHandsItsPathOverAndEnds) {
    const std::string out = runtime + "/primary.txt";
    QProcess* primary = StartProbe("", out, 4000);
    ASSERT_TRUE(WaitListening(out));
    for (const std::string& path : {std::string("/d/two.mem"), std::string()}) {
        QProcess* second = StartProbe(path, runtime + "/unused.txt", 0);
        ASSERT_TRUE(second->waitForFinished(5000));
        EXPECT_EQ(second->exitCode(), 2) << path;
        delete second;
    }
    ASSERT_TRUE(primary->waitForFinished(8000));
    EXPECT_EQ(primary->exitCode(), 1);
    delete primary;
    EXPECT_EQ(Lines(out), (std::vector<std::string>{"listening", "activate", "path /d/two.mem", "activate"}));
}

TEST_F(SingleInstance, OfTwoSimultaneousStartsOneHoldsBothFiles) {
    const std::string outA = runtime + "/a.txt";
    const std::string outB = runtime + "/b.txt";
    QProcess* a = StartProbe("/d/a.mem", outA, 2500);
    QProcess* b = StartProbe("/d/b.mem", outB, 2500);
    ASSERT_TRUE(a->waitForFinished(10000));
    ASSERT_TRUE(b->waitForFinished(10000));
    const int codeA = a->exitCode();
    const int codeB = b->exitCode();
    delete a;
    delete b;
    ASSERT_EQ(codeA + codeB, 3) << codeA << " " << codeB; // one primary (1), one secondary (2)
    const auto lines = Lines(codeA == 1 ? outA : outB);
    const std::string handed = codeA == 1 ? "path /d/b.mem" : "path /d/a.mem";
    EXPECT_NE(std::find(lines.begin(), lines.end(), handed), lines.end());
}

TEST_F(SingleInstance, APeerSendingInPiecesOrNotAtAllHoldsUpNoOtherAndIsDroppedInTime) {
    CSingleInstance primary("LmtrMainFrameWndClass");
    ASSERT_EQ(primary.Claim([] { return CString(); }), CSingleInstance::Role::Primary);
    int activations = 0;
    std::vector<std::string> paths;
    primary.SetActivateHandler([&] { ++activations; });
    primary.SetPathHandler([&](const CString& p) { paths.emplace_back(p.GetString(), p.GetLength()); });
    const std::string socketPath = primary.GetSocketPath().GetString();

    const std::string slowFrame = CSingleInstance::Frame("/data/slow.mem");
    const int slow = handover_client::Connect(socketPath);
    ASSERT_GE(slow, 0);
    // Cut inside the length and inside the path.
    for (const auto& [from, count] : {std::pair<size_t, size_t>{0, 3}, {3, 6}}) {
        ASSERT_EQ(handover_client::Send(slow, slowFrame.substr(from, count)), count);
        PumpFor(30);
    }
    SendRaw(primary.GetSocketPath(), CSingleInstance::Frame("/data/quick.mem"));
    EXPECT_EQ(paths, (std::vector<std::string>{"/data/quick.mem"}));
    ASSERT_EQ(handover_client::Send(slow, slowFrame.substr(9)), slowFrame.size() - 9);
    PumpUntil([&] { return paths.size() >= 2; });
    EXPECT_EQ(paths, (std::vector<std::string>{"/data/quick.mem", "/data/slow.mem"}));
    ::close(slow);

    // A peer that never completes a frame is cut off after a while, not at once.
    const int idle = handover_client::Connect(socketPath);
    ASSERT_GE(idle, 0);
    ASSERT_EQ(handover_client::Send(idle, slowFrame.substr(0, 2)), 2u);
    const auto begin = std::chrono::steady_clock::now();
    bool closed = false;
    while (!closed && std::chrono::steady_clock::now() - begin < std::chrono::seconds(8)) {
        PumpFor(100);
        closed = handover_client::ClosedByPeer(idle);
    }
    EXPECT_TRUE(closed);
    EXPECT_GE(std::chrono::steady_clock::now() - begin, std::chrono::seconds(4));
    ::close(idle);
    EXPECT_EQ(paths.size(), 2u);
    EXPECT_EQ(activations, 3);
}

TEST_F(SingleInstance, APeerSendingMoreThanAFrameIsCutOffAndTakesNothing) {
    CSingleInstance primary("LmtrMainFrameWndClass");
    ASSERT_EQ(primary.Claim([] { return CString(); }), CSingleInstance::Role::Primary);
    std::vector<std::string> paths;
    primary.SetPathHandler([&](const CString& p) { paths.emplace_back(p.GetString(), p.GetLength()); });
    const std::string flood(4 << 20, 'z');
    const std::string longest = "/" + std::string(CSingleInstance::kMaxPathBytes - 1, 'b');
    struct Case {
        const char* what;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"an insane length, then more", std::string("\xff\xff\xff\x7f", 4) + flood},
        {"the longest frame, then more", CSingleInstance::Frame(CString(longest.c_str())) + flood},
        {"a length without its terminator", std::string("\x08\0\0\0", 4) + flood},
    };
    for (const Case& c : cases) {
        const int fd = handover_client::Connect(primary.GetSocketPath().GetString());
        ASSERT_GE(fd, 0) << c.what;
        // The primary runs on this thread: send what the socket takes, let it read, repeat
        // until it ends the connection.
        size_t sent = 0;
        bool cut = false;
        for (int round = 0; round < 400 && !cut && sent < c.bytes.size(); ++round) {
            sent += handover_client::Send(fd, c.bytes.substr(sent, 64 << 10), 0);
            PumpFor(5);
            cut = handover_client::ClosedByPeer(fd);
        }
        EXPECT_TRUE(cut) << c.what;
        EXPECT_LT(sent, c.bytes.size()) << c.what;
        ::close(fd);
    }
    PumpFor(30);
    EXPECT_TRUE(paths.empty());
}

TEST_F(SingleInstance, AnEndedPrimaryFreesTheNameAndLeavesNoDescriptorToChildren) {
    std::string socketPath;
    {
        CSingleInstance primary("LmtrMainFrameWndClass");
        ASSERT_EQ(primary.Claim([] { return CString(); }), CSingleInstance::Role::Primary);
        socketPath = primary.GetSocketPath().GetString();
        const int client = handover_client::Connect(socketPath);
        ASSERT_GE(client, 0);
        PumpFor(30);
        // The listening socket and the accepted one carry the path; neither may leak into a
        // program started from this one.
        std::set<std::string> inodes;
        std::ifstream table("/proc/net/unix");
        for (std::string line; std::getline(table, line);) {
            std::istringstream fields(line);
            std::string num, refs, protocol, flags, type, st, inode, path;
            if (fields >> num >> refs >> protocol >> flags >> type >> st >> inode >> path &&
                path == socketPath)
                inodes.insert("socket:[" + inode + "]");
        }
        int ours = 0;
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
            std::error_code ec;
            const std::string target = std::filesystem::read_symlink(entry.path(), ec).string();
            if (ec || !inodes.count(target))
                continue;
            ++ours;
            const int fd = std::stoi(entry.path().filename().string());
            EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0) << target;
        }
        EXPECT_EQ(ours, 2);
        ::close(client);
    }
    EXPECT_FALSE(std::filesystem::exists(socketPath));
    CSingleInstance next("LmtrMainFrameWndClass");
    bool asked = false;
    EXPECT_EQ(next.Claim([&] { asked = true; return CString(); }), CSingleInstance::Role::Primary);
    EXPECT_FALSE(asked);
}

TEST_F(SingleInstance, ARuntimeFolderTooLongForASocketAddressFailsCleanly) {
    const std::string deep = runtime + "/" + std::string(120, 'r');
    ASSERT_EQ(::mkdir(deep.c_str(), 0700), 0);
    qputenv("XDG_RUNTIME_DIR", deep.c_str());
    CSingleInstance start("LmtrMainFrameWndClass");
    ASSERT_EQ(std::string(start.GetSocketPath().GetString()).rfind(deep, 0), 0u);
    bool asked = false;
    EXPECT_EQ(start.Claim([&] { asked = true; return CString(); }), CSingleInstance::Role::Failed);
    EXPECT_FALSE(asked);
}

// The end of a run: what was taken before is not taken again, a connection accepted but not
// read and one still in the backlog end unanswered, the name goes, and the next start
// listens itself.
TEST_F(SingleInstance, ARunThatEndsTakesNoMoreAndLeavesEveryStartItDidNotTakeUnanswered) {
    CSingleInstance primary("LmtrMainFrameWndClass");
    ASSERT_EQ(primary.Claim([] { return CString(); }), CSingleInstance::Role::Primary);
    int activations = 0;
    std::vector<std::string> paths;
    primary.SetActivateHandler([&] { ++activations; });
    primary.SetPathHandler(
        [&](const CString& p) { paths.emplace_back(p.GetString(), p.GetLength()); });
    const std::string socketPath = primary.GetSocketPath().GetString();
    EXPECT_TRUE(primary.IsListening());

    const int before = SendAndWait(socketPath, CSingleInstance::Frame("/data/before.mem"));
    ASSERT_GE(before, 0);
    EXPECT_EQ(AnswerOf(before), std::string(1, CSingleInstance::kTaken));
    // Accepted (it raised the window) with its frame sent after, not read yet; and one the
    // loop has not even accepted.
    const int accepted = handover_client::Connect(socketPath);
    ASSERT_GE(accepted, 0);
    ASSERT_TRUE(PumpUntil([&] { return activations == 2; }));
    const std::string frame = CSingleInstance::Frame("/data/accepted.mem");
    ASSERT_EQ(handover_client::Send(accepted, frame), frame.size());
    ::shutdown(accepted, SHUT_WR);
    const int waiting = SendAndWait(socketPath, CSingleInstance::Frame("/data/waiting.mem"));
    ASSERT_GE(waiting, 0);

    primary.StopListening();
    EXPECT_FALSE(primary.IsListening());
    EXPECT_FALSE(std::filesystem::exists(socketPath));
    EXPECT_EQ(AnswerOf(accepted), "");
    EXPECT_EQ(AnswerOf(waiting), "");
    PumpFor(30);
    EXPECT_EQ(paths, (std::vector<std::string>{"/data/before.mem"}));
    EXPECT_EQ(activations, 2);

    CSingleInstance next("LmtrMainFrameWndClass");
    bool asked = false;
    EXPECT_EQ(next.Claim([&] { asked = true; return CString(); }), CSingleInstance::Role::Primary);
    EXPECT_FALSE(asked);
}

// An end called off listens again; not where another start has taken the name meanwhile,
// and an end never removes a name that is not its own socket's.
TEST_F(SingleInstance, AnEndCalledOffListensAgainUnlessTheNameIsAnothers) {
    auto primary = std::make_unique<CSingleInstance>("LmtrMainFrameWndClass");
    ASSERT_EQ(primary->Claim([] { return CString(); }), CSingleInstance::Role::Primary);
    std::vector<std::string> paths;
    primary->SetPathHandler(
        [&](const CString& p) { paths.emplace_back(p.GetString(), p.GetLength()); });
    const std::string socketPath = primary->GetSocketPath().GetString();
    const std::string answer(1, CSingleInstance::kTaken);

    primary->StopListening();
    EXPECT_TRUE(primary->ResumeListening());
    EXPECT_TRUE(primary->IsListening());
    EXPECT_EQ(AnswerOf(SendAndWait(socketPath, CSingleInstance::Frame("/data/again.mem"))), answer);
    EXPECT_EQ(paths, (std::vector<std::string>{"/data/again.mem"}));

    // Its name removed under it (a start that took it for dead) and another listening there:
    // its end leaves the other's name.
    ASSERT_EQ(::unlink(socketPath.c_str()), 0);
    CSingleInstance other("LmtrMainFrameWndClass");
    ASSERT_EQ(other.Claim([] { return CString(); }), CSingleInstance::Role::Primary);
    std::vector<std::string> others;
    other.SetPathHandler(
        [&](const CString& p) { others.emplace_back(p.GetString(), p.GetLength()); });
    primary->StopListening();
    EXPECT_FALSE(primary->ResumeListening());
    EXPECT_FALSE(primary->IsListening());
    primary.reset();
    EXPECT_EQ(AnswerOf(SendAndWait(socketPath, CSingleInstance::Frame("/data/other.mem"))), answer);
    EXPECT_EQ(others, (std::vector<std::string>{"/data/other.mem"}));
    EXPECT_EQ(paths.size(), 1u);
}

namespace {
// A listening socket at path, as an instance of the program or another program makes it.
int ListenAt(const std::string& path) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.data(), path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 ||
                    ::listen(fd, 8) != 0)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A connection that comes within 20 s, accepted; -1 when none comes.
int AcceptWithin(int listener) {
    pollfd p{listener, POLLIN, 0};
    if (::poll(&p, 1, 20000) != 1)
        return -1;
    return ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
}

// Everything a peer sends until it ends its side (at most 20 s).
std::string ReadToEnd(int fd) {
    std::string got;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 20000) != 1)
            return got;
        char buf[256];
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0)
            return got;
        got.append(buf, static_cast<size_t>(n));
    }
}
} // namespace

// A second start against running instances that answer, or do not: it ends only once its
// path is taken, and claims again where the instance it met has stopped listening (or
// crashed), becoming the primary or handing over to the instance that listens now.
TEST_F(SingleInstance, ASecondStartEndsOnlyWhenTakenAndClaimsAgainWhereTheInstanceWent) {
    const std::string socketPath =
        runtime + "/LmtrMainFrameWndClass-" + std::to_string(::getuid());
    const std::string frame = CSingleInstance::Frame("/data/handed.mem");
    const std::string taken(1, CSingleInstance::kTaken);
    enum class Way { Answers, Silent, OtherByte, LeavesSilent, LeavesOtherByte, ResetsBacklog,
                     Crashes, NewerTakesOver };
    struct Case {
        const char* what;
        Way way;
        CSingleInstance::Role role;
        // The frames each instance received, in order (the first one's, then a newer one's).
        std::vector<std::string> received;
    };
    using Role = CSingleInstance::Role;
    const std::vector<Case> cases = {
        {"answered", Way::Answers, Role::Secondary, {frame}},
        {"no answer, still listening (an older instance)", Way::Silent, Role::Secondary, {frame}},
        {"another byte, still listening", Way::OtherByte, Role::Secondary, {frame}},
        {"no answer, its name gone (its run ended)", Way::LeavesSilent, Role::Primary, {frame}},
        {"another byte, its name gone", Way::LeavesOtherByte, Role::Primary, {frame}},
        {"reset in the backlog as its run ended", Way::ResetsBacklog, Role::Primary, {}},
        {"no answer, its name left behind (a crash)", Way::Crashes, Role::Primary, {frame}},
        {"its name gone, a newer instance there that answers", Way::NewerTakesOver,
         Role::Secondary, {frame, frame}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ::unlink(socketPath.c_str());
        int listener = ListenAt(socketPath);
        ASSERT_GE(listener, 0);
        std::vector<std::string> received;
        std::thread instance([&] {
            if (c.way == Way::ResetsBacklog) {
                pollfd p{listener, POLLIN, 0};
                ::poll(&p, 1, 20000);
                ::unlink(socketPath.c_str());
                ::close(std::exchange(listener, -1));
                return;
            }
            const int fd = AcceptWithin(listener);
            if (fd < 0)
                return;
            received.push_back(ReadToEnd(fd));
            if (c.way == Way::Answers)
                ::send(fd, taken.data(), 1, MSG_NOSIGNAL);
            if (c.way == Way::OtherByte || c.way == Way::LeavesOtherByte)
                ::send(fd, "x", 1, MSG_NOSIGNAL);
            int newer = -1;
            if (c.way == Way::LeavesSilent || c.way == Way::LeavesOtherByte ||
                c.way == Way::NewerTakesOver)
                ::unlink(socketPath.c_str()); // the name goes first, as at a run's end
            if (c.way == Way::NewerTakesOver)
                newer = ListenAt(socketPath);
            if (c.way != Way::Answers && c.way != Way::Silent && c.way != Way::OtherByte)
                ::close(std::exchange(listener, -1));
            ::close(fd);
            if (newer >= 0) {
                if (const int next = AcceptWithin(newer); next >= 0) {
                    received.push_back(ReadToEnd(next));
                    ::send(next, taken.data(), 1, MSG_NOSIGNAL);
                    ::close(next);
                }
                ::unlink(socketPath.c_str());
                ::close(newer);
            }
        });
        CSingleInstance start("LmtrMainFrameWndClass");
        int asked = 0;
        const Role role = start.Claim([&] {
            ++asked;
            return CString("/data/handed.mem");
        });
        instance.join();
        if (listener >= 0)
            ::close(listener);
        EXPECT_EQ(role, c.role);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(received, c.received);
        // Where it claimed again and found nobody, it listens under the name.
        EXPECT_EQ(start.IsListening(), c.role == Role::Primary);
        if (c.role == Role::Primary) {
            const int fd = handover_client::Connect(socketPath);
            EXPECT_GE(fd, 0);
            if (fd >= 0)
                ::close(fd);
        }
    }
}

namespace {
void NoteSignal(int) {}
} // namespace

// A start waits for the answer while the instance holds the connection without one; a
// termination request (a signal whose handler runs, as the program's does) ends the wait,
// and the start ends as a second one.
TEST_F(SingleInstance, ATerminationRequestEndsTheWaitForAnAnswer) {
    const std::string socketPath =
        runtime + "/LmtrMainFrameWndClass-" + std::to_string(::getuid());
    const int listener = ListenAt(socketPath);
    ASSERT_GE(listener, 0);
    struct sigaction request {};
    struct sigaction before {};
    request.sa_handler = &NoteSignal;
    sigemptyset(&request.sa_mask);
    request.sa_flags = SA_RESTART;
    ASSERT_EQ(::sigaction(SIGUSR1, &request, &before), 0);

    CSingleInstance start("LmtrMainFrameWndClass");
    std::atomic<bool> done{false};
    CSingleInstance::Role role = CSingleInstance::Role::Failed;
    std::thread claiming([&] {
        role = start.Claim([] { return CString("/data/waiting.mem"); });
        done = true;
    });
    const int fd = AcceptWithin(listener);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(ReadToEnd(fd), CSingleInstance::Frame("/data/waiting.mem"));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(done) << "it did not wait for the answer";
    // Again until it ends: a signal that comes just before the wait begins finds none.
    for (int i = 0; i < 200 && !done; ++i) {
        ::pthread_kill(claiming.native_handle(), SIGUSR1);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(done);
    if (!done)
        ::shutdown(fd, SHUT_RDWR); // ends the wait, so the thread can be joined
    claiming.join();
    EXPECT_EQ(role, CSingleInstance::Role::Secondary);
    ::sigaction(SIGUSR1, &before, nullptr);
    ::close(fd);
    ::close(listener);
    ::unlink(socketPath.c_str());
}
