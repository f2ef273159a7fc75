// The single instance with the real program: two processes in their own runtime and
// settings folders. A second start hands its file over and ends without writing the
// profile; the first instance holds the files and writes them into its recent-file list
// when it ends. A start during the end of a run opens its file itself.
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <sstream>
#include <thread>

#include <QLockFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include "HandOverClient.h"
#include "TestPaths.h"
#include "UiTestSupport.h"
#include "fixtures/WaveFileWriter.h"
#include "platform/ui/SingleInstance.h"

namespace fs = std::filesystem;

namespace {

// What the kernel says a process's main thread waits in ("wait_for_partner": an open of a
// FIFO that waits for a writer).
std::string WaitChannel(qint64 pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/wchan");
    std::string w;
    std::getline(in, w);
    return w;
}

// Whether the process holds a mapping of the file (an open recording is mapped whole).
bool Maps(qint64 pid, const std::string& path) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/maps");
    for (std::string line; std::getline(in, line);)
        if (line.size() >= path.size() &&
            line.compare(line.size() - path.size(), path.size(), path) == 0)
            return true;
    return false;
}

// Waits until the condition holds. The bound only ends a run that would never end: an
// instance under a sanitiser beside a loaded machine can take a minute to start.
constexpr int kBoundSeconds = 180;
bool Eventually(const std::function<bool()>& condition, int seconds = kBoundSeconds) {
    for (int i = 0; i < seconds * 20; ++i) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return condition();
}

// The id of the main window in the reports of a start (LM_TEST_REPORT): the first window of
// the program's title reported open.
std::optional<unsigned> MainWindowReported(const fs::path& reports) {
    std::ifstream in(reports);
    static const std::regex open(
        R"re("event":"open","id":([0-9]+),"kind":"window","title":"[^"]*Lumetra)re");
    std::smatch m;
    for (std::string line; std::getline(in, line);)
        if (std::regex_search(line, m, open))
            return static_cast<unsigned>(std::stoul(m[1].str()));
    return std::nullopt;
}

// Whether the reports tell the end of the window with that id.
bool EndReported(const fs::path& reports, unsigned id) {
    std::ifstream in(reports);
    const std::string end = "\"event\":\"end\",\"id\":" + std::to_string(id);
    for (std::string line; std::getline(in, line);)
        if (line.find(end + ",") != std::string::npos || line.find(end + "}") != std::string::npos)
            return true;
    return false;
}

// Whether the process has ended; QProcess learns it only when asked to wait.
bool Ended(QProcess* p) {
    return p->state() == QProcess::NotRunning || p->waitForFinished(1);
}

// Of two starts, the one that ends (the other keeps running); null where neither ends.
QProcess* OneThatEnds(QProcess* p1, QProcess* p2) {
    QProcess* ended = nullptr;
    Eventually([&] {
        for (QProcess* p : {p1, p2})
            if (Ended(p))
                ended = p;
        return ended != nullptr;
    });
    return ended;
}

class HandOver : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApplication();
        // A short folder: a local socket's path has room for about 100 bytes.
        char tmpl[] = "/tmp/lmtr-handover-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
        fs::create_directories(m_dir / "runtime");
        fs::create_directories(m_dir / "config");
        ::chmod((m_dir / "runtime").c_str(), 0700);
        m_program =
            QString::fromStdString((lm_test_paths::BuildDir() / "src/app/lumetra").string());
    }
    void TearDown() override {
        for (auto& p : m_processes)
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    std::string Recording(const char* name) {
        wavefix::Code1Options o;
        const std::string path = (m_dir / name).string();
        wavefix::WriteBytesToFile(path, wavefix::WriteCode1File(o));
        return path;
    }

    QProcess* Start(const std::vector<std::string>& args) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", QString::fromStdString((m_dir / "runtime").string()));
        env.insert("XDG_CONFIG_HOME", QString::fromStdString((m_dir / "config").string()));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        if (!m_reports.empty())
            env.insert("LM_TEST_REPORT", QString::fromStdString(m_reports));
        p->setProcessEnvironment(env);
        // Nobody reads while a test floods the instance: its warnings must not fill a pipe.
        if (m_quiet) {
            p->setStandardOutputFile(QProcess::nullDevice());
            p->setStandardErrorFile(QProcess::nullDevice());
        } else {
            p->setProcessChannelMode(QProcess::MergedChannels);
        }
        QStringList list;
        for (const auto& a : args)
            list << QString::fromStdString(a);
        p->start(m_program, list);
        EXPECT_TRUE(p->waitForStarted(5000));
        m_processes.push_back(std::move(p));
        return m_processes.back().get();
    }

    // The first instance listens once its socket exists; false when it ended first.
    bool WaitForListener(QProcess* first) {
        return Eventually([&] {
                   for (const auto& e : fs::directory_iterator(m_dir / "runtime"))
                       if (e.path().filename().string().rfind("LmtrMainFrameWndClass-", 0) == 0 &&
                           e.path().extension() != ".lock" && fs::is_socket(e.path()))
                           return true;
                   return Ended(first);
               }) &&
               !Ended(first);
    }

    // The running instance's socket.
    QString SocketPath() const {
        for (const auto& e : fs::directory_iterator(m_dir / "runtime"))
            if (fs::is_socket(e.path()))
                return QString::fromStdString(e.path().string());
        return {};
    }

    fs::path ProfileFile() const {
        return m_dir / "config" / "Tavro Corporation" / "5849 Lumetra English.conf";
    }
    std::string Profile() const {
        std::ifstream in(ProfileFile());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Ends an instance as the session's end does; its settings are written.
    static bool Terminate(QProcess* p) {
        p->terminate();
        return p->waitForFinished(kBoundSeconds * 1000) && p->exitStatus() == QProcess::NormalExit;
    }

    QProcess* StoppedInItsEnd(const std::string& file, int sig, std::unique_ptr<QLockFile>& held);
    void EndsAsBefore(QProcess* run, std::unique_ptr<QLockFile>& held);

    fs::path m_dir;
    QString m_program;
    bool m_quiet = false;
    std::string m_reports; // where the next start reports, when set
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

TEST_F(HandOver, ASecondStartHandsItsFileOverAndEndsWithoutTouchingTheProfile) {
    const std::string a = Recording("A.MEM");
    QProcess* first = Start({});
    ASSERT_TRUE(WaitForListener(first));
    // With the file, without an argument and with a missing file: each second start ends.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{a}, std::vector<std::string>{},
          std::vector<std::string>{(m_dir / "no.MEM").string()}}) {
        QProcess* second = Start(args);
        ASSERT_TRUE(second->waitForFinished(kBoundSeconds * 1000)) << (args.empty() ? "" : args[0]);
        EXPECT_EQ(second->exitCode(), 0);
        EXPECT_FALSE(fs::exists(ProfileFile())) << "a second start writes no settings";
    }
    EXPECT_EQ(first->state(), QProcess::Running);
    ASSERT_TRUE(Terminate(first));
    const std::string profile = Profile();
    EXPECT_NE(profile.find("File1=" + a), std::string::npos) << profile;
    EXPECT_EQ(profile.find("File2="), std::string::npos) << "only the handed-over file opened";
    EXPECT_EQ(profile.find("no.MEM"), std::string::npos);
}

TEST_F(HandOver, TwoSimultaneousStartsLeaveOneInstanceHoldingBothFiles) {
    const std::string a = Recording("A.MEM");
    const std::string b = Recording("B.MEM");
    QProcess* p1 = Start({a});
    QProcess* p2 = Start({b});
    // One of them ends at once; the other keeps running.
    QProcess* ended = OneThatEnds(p1, p2);
    ASSERT_NE(ended, nullptr);
    QProcess* running = ended == p1 ? p2 : p1;
    EXPECT_TRUE(Eventually([&] {
        return Maps(running->processId(), a) && Maps(running->processId(), b);
    })) << "the handed-over file did not open";
    EXPECT_FALSE(Ended(running));
    ASSERT_TRUE(Terminate(running));
    const std::string profile = Profile();
    EXPECT_NE(profile.find(a), std::string::npos) << profile;
    EXPECT_NE(profile.find(b), std::string::npos) << profile;
}

TEST_F(HandOver, LongAndShiftJisPathsArriveWhole) {
    // A path of about 4,000 bytes: folders of 200 characters.
    fs::path deep = m_dir;
    while (deep.string().size() < 3900)
        deep /= std::string(200, 'd');
    fs::create_directories(deep);
    wavefix::Code1Options o;
    const std::string longPath = (deep / "LONG.MEM").string();
    ASSERT_TRUE(wavefix::WriteBytesToFile(longPath, wavefix::WriteCode1File(o)));
    // A Shift-JIS file name (not UTF-8): "波形" as the instruments' PCs write it.
    const std::string sjisPath = (m_dir / "\x94\x67\x8c\x60.MEM").string();
    ASSERT_TRUE(wavefix::WriteBytesToFile(sjisPath, wavefix::WriteCode1File(o)));

    QProcess* first = Start({});
    ASSERT_TRUE(WaitForListener(first));
    // The second starts get the path's bytes as they are (no text conversion on the way).
    for (const std::string& path : {longPath, sjisPath}) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::setenv("XDG_RUNTIME_DIR", (m_dir / "runtime").c_str(), 1);
            ::setenv("XDG_CONFIG_HOME", (m_dir / "config").c_str(), 1);
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            const std::string program = m_program.toStdString();
            ::execl(program.c_str(), program.c_str(), path.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = -1;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    EXPECT_TRUE(Eventually([&] {
        return Maps(first->processId(), longPath) && Maps(first->processId(), sjisPath);
    })) << "the handed-over files did not open";
    ASSERT_TRUE(Terminate(first));
    const std::string profile = Profile();
    EXPECT_NE(profile.find("File1="), std::string::npos) << profile;
    EXPECT_NE(profile.find("File2="), std::string::npos) << "both files opened";
    EXPECT_NE(profile.find("LONG.MEM"), std::string::npos);
}

// Hands a path over as a second start would, straight on the socket; false when the
// running instance does not take the connection.
bool HandOverRaw(const QString& socket, const std::string& path) {
    return handover_client::HandOver(socket.toStdString(), CSingleInstance::Frame(CString(path)));
}

TEST_F(HandOver, AFloodOfFailedHandOversLeavesTheInstanceAliveAndOpeningFiles) {
    const std::string a = Recording("A.MEM");
    m_quiet = true;
    QProcess* first = Start({});
    ASSERT_TRUE(WaitForListener(first));
    const QString socket = SocketPath();
    // Each missing path is refused; the refusals are folded into one notice, shown beside
    // the window: no box waits in the loop of another, so none of them blocks what follows.
    for (int i = 0; i < 3000; ++i)
        ASSERT_TRUE(
            HandOverRaw(socket, (m_dir / ("missing-" + std::to_string(i) + ".MEM")).string()))
            << i << " " << first->state() << " " << WaitChannel(first->processId());
    QProcess* second = Start({a});
    ASSERT_TRUE(second->waitForFinished(kBoundSeconds * 1000));
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_TRUE(Eventually([&] { return Maps(first->processId(), a); }))
        << "the valid file did not open";
    EXPECT_EQ(first->state(), QProcess::Running);
    ASSERT_TRUE(Terminate(first));
    EXPECT_NE(Profile().find("File1=" + a), std::string::npos);
}

TEST_F(HandOver, AFifoAFolderAndADeviceAreRefusedAtOnce) {
    const std::string fifo = (m_dir / "pipe.MEM").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = (m_dir / "folder.MEM").string();
    fs::create_directories(folder);
    const std::vector<std::string> bad = {fifo, folder, "/dev/zero"};
    const std::string a = Recording("A.MEM");

    // Handed over: each is refused, and the file handed over after them opens.
    {
        QProcess* first = Start({});
        ASSERT_TRUE(WaitForListener(first));
        for (const std::string& path : bad)
            ASSERT_TRUE(HandOverRaw(SocketPath(), path)) << path;
        ASSERT_TRUE(HandOverRaw(SocketPath(), a));
        EXPECT_TRUE(Eventually([&] { return Maps(first->processId(), a); }))
            << WaitChannel(first->processId());
        EXPECT_NE(WaitChannel(first->processId()), "wait_for_partner");
        ASSERT_TRUE(Terminate(first));
        const std::string profile = Profile();
        EXPECT_NE(profile.find("File1=" + a), std::string::npos) << profile;
        for (const std::string& path : bad)
            EXPECT_EQ(profile.find(path), std::string::npos) << path;
    }
    // On the command line of a first start: the start goes on to its event loop (the
    // refusal's message waits there for the user) instead of hanging in the open.
    for (const std::string& path : bad) {
        SCOPED_TRACE(path);
        for (const auto& e : fs::directory_iterator(m_dir / "runtime"))
            fs::remove(e.path()); // the socket of the instance killed before
        QProcess* p = Start({path});
        ASSERT_TRUE(WaitForListener(p));
        // Past its claim of the socket, the start waits only in an event loop's poll.
        std::string channel;
        EXPECT_TRUE(Eventually([&] {
            channel = WaitChannel(p->processId());
            if (channel.find("poll") == std::string::npos)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            channel = WaitChannel(p->processId());
            return channel.find("poll") != std::string::npos;
        })) << channel;
        EXPECT_NE(channel, "wait_for_partner");
        EXPECT_EQ(p->state(), QProcess::Running);
        p->kill();
        p->waitForFinished(5000);
    }
}

// A run that a signal (the session's end, Ctrl+C, a hang-up) ends, stopped in its end: its
// main window has gone, and its last settings write waits for the settings file's lock, which
// `held` holds. Null (with the failure) where the run did not get there.
QProcess* HandOver::StoppedInItsEnd(const std::string& file, int sig,
                                    std::unique_ptr<QLockFile>& held) {
    fs::remove(ProfileFile());
    const fs::path reports = m_dir / ("reports-" + std::to_string(sig));
    m_reports = reports.string();
    QProcess* run = Start({file});
    m_reports.clear();
    std::optional<unsigned> main;
    EXPECT_TRUE(Eventually([&] { return (main = MainWindowReported(reports)) || Ended(run); }));
    if (!main || Ended(run)) {
        ADD_FAILURE() << "no main window reported";
        return nullptr;
    }
    fs::create_directories(ProfileFile().parent_path());
    held = std::make_unique<QLockFile>(QString::fromStdString(ProfileFile().string() + ".lock"));
    EXPECT_TRUE(held->tryLock(0));
    EXPECT_EQ(::kill(static_cast<pid_t>(run->processId()), sig), 0);
    EXPECT_TRUE(Eventually([&] { return EndReported(reports, *main) || Ended(run); }));
    if (Ended(run)) {
        ADD_FAILURE() << "the run ended before its settings were written";
        return nullptr;
    }
    ::kill(static_cast<pid_t>(run->processId()), SIGSTOP);
    return run;
}

// Lets the run go on to its end with the lock let go: it ends with 0, as before.
void HandOver::EndsAsBefore(QProcess* run, std::unique_ptr<QLockFile>& held) {
    ::kill(static_cast<pid_t>(run->processId()), SIGCONT);
    held.reset();
    ASSERT_TRUE(run->waitForFinished(kBoundSeconds * 1000));
    EXPECT_EQ(run->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run->exitCode(), 0);
}

// A start during the end of a run opens its file itself: the run takes no more hand-overs
// once its end has begun. The run is stopped in its end while the start comes, so that it
// is surely still ending.
TEST_F(HandOver, AStartDuringTheEndOfARunOpensItsFileItself) {
    const std::string a = Recording("A.MEM");
    const std::string b = Recording("B.MEM");
    for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sig);
        std::unique_ptr<QLockFile> held;
        QProcess* first = StoppedInItsEnd(a, sig, held);
        ASSERT_NE(first, nullptr);
        QProcess* second = Start({b});
        EXPECT_TRUE(Eventually([&] { return Maps(second->processId(), b) || Ended(second); }));
        EXPECT_FALSE(Ended(second)) << "the start handed its file to the ending run";
        EXPECT_TRUE(Maps(second->processId(), b));
        EndsAsBefore(first, held);
        ASSERT_TRUE(Terminate(second));
        EXPECT_EQ(second->exitCode(), 0);
        EXPECT_NE(Profile().find("File1=" + b), std::string::npos) << Profile();
    }
}

// Two starts at once during the end of a run: one runs on its own, the other hands its file
// over to that one, which holds both.
TEST_F(HandOver, TwoStartsDuringTheEndOfARunLeaveOneInstanceHoldingBoth) {
    const std::string a = Recording("A.MEM");
    const std::string b = Recording("B.MEM");
    const std::string c = Recording("C.MEM");
    std::unique_ptr<QLockFile> held;
    QProcess* first = StoppedInItsEnd(a, SIGTERM, held);
    ASSERT_NE(first, nullptr);
    QProcess* p1 = Start({b});
    QProcess* p2 = Start({c});
    QProcess* ended = OneThatEnds(p1, p2);
    ASSERT_NE(ended, nullptr);
    EXPECT_EQ(ended->exitCode(), 0);
    QProcess* running = ended == p1 ? p2 : p1;
    EXPECT_TRUE(Eventually([&] {
        return Maps(running->processId(), b) && Maps(running->processId(), c);
    })) << "the handed-over file did not open";
    EXPECT_FALSE(Ended(running));
    EndsAsBefore(first, held);
    ASSERT_TRUE(Terminate(running));
    const std::string profile = Profile();
    EXPECT_NE(profile.find(b), std::string::npos) << profile;
    EXPECT_NE(profile.find(c), std::string::npos) << profile;
}

} // namespace
