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
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QLocalSocket>
#include <QProcess>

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
    void SendRaw(const CString& socketPath, const std::string& bytes) {
        QLocalSocket s;
        s.connectToServer(QString::fromLocal8Bit(socketPath.GetString()));
        ASSERT_TRUE(s.waitForConnected(1000));
        if (!bytes.empty()) {
            s.write(bytes.data(), static_cast<qint64>(bytes.size()));
            s.waitForBytesWritten(1000);
        }
        s.disconnectFromServer();
        PumpFor(30);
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
    PumpFor(300);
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
