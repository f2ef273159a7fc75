// The single-instance hand-over: the socket's name and access, the framing and what the
// primary refuses, a stale socket, and real second processes (also two at once).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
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
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> taken;
    };
    const std::vector<Case> cases = {
        {"a whole path with its length", good, {"/data/one.mem"}},
        {"a 4,000-byte path", CSingleInstance::Frame(CString(longPath.c_str())), {longPath}},
        {"the longest path", CSingleInstance::Frame(CString(longest.c_str())), {longest}},
        {"a byte beyond the longest", CSingleInstance::Frame(CString((longest + "c").c_str())), {}},
        {"a Shift-JIS path", CSingleInstance::Frame(CString(sjis.c_str())), {sjis}},
        {"nothing: activation only", "", {}},
        {"no terminator", noTerminator, {}},
        {"a NUL inside the path", nulInside, {}},
        {"an insane length", tooLong, {}},
        {"bytes after the terminator", trailing, {}},
        {"a cut message", good.substr(0, 8), {}},
        {"an empty path", CSingleInstance::Frame(""), {}},
    };
    int connections = 0;
    for (const Case& c : cases) {
        paths.clear();
        SendRaw(primary.GetSocketPath(), c.bytes);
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

    // With nobody holding it, a lock file left behind is taken at once.
    std::ofstream(lockPath) << "4242\nlumetra\nhost\n";
    CSingleInstance next("LmtrMainFrameWndClass");
    bool asked = false;
    const auto send = [&asked] {
        asked = true;
        return CString();
    };
    EXPECT_EQ(next.Claim(send), CSingleInstance::Role::Secondary);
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
