// Start-up: the real program started with the demo recording, against a bare Qt program (a
// main window, a menu bar and an MDI area); both from exec, side by side in one run, each
// pair in alternating order. Two moments of the program: its first window (the main
// window's MDI area has painted) and its first picture (the first view has painted); the
// bare program's MDI area is its first window and its picture. Two platforms: offscreen,
// the steadier one, and xcb on an X server of the benchmark's own (Xvfb, 1600 x 1000, with
// a window manager when openbox is installed), as users run it. Reported: the medians and
// the ratios of the medians (bound: the program within 1.5 times the bare one).
//
// Each program runs as a fresh process with a fresh settings folder; a probe loaded into it
// (LD_PRELOAD) reports the clock at its first paint and ends it.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/DemoFolder.h"

extern char** environ;

namespace {

long long NowNs() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// How long a started program or X server may take to report; one that never does is
// ended, so that a broken build fails the run instead of hanging it.
constexpr long long kReportTimeoutNs = 30LL * 1000000000LL;

// The line that a child writes into fd (the probe's clock, the X server's display number),
// read until the line ends, the child closes its end or the deadline passes; `timedOut`
// tells the last apart.
std::string ReadReport(int fd, long long deadlineNs, bool& timedOut) {
    std::string text;
    timedOut = false;
    char buffer[64];
    while (text.size() < sizeof buffer && (text.empty() || text.back() != '\n')) {
        const long long left = deadlineNs - NowNs();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{fd, POLLIN, 0};
        const int ready =
            ::poll(&p, 1, static_cast<int>(std::min<long long>(left / 1000000 + 1, INT_MAX)));
        if (ready < 0 && errno != EINTR)
            break;
        if (ready <= 0)
            continue;
        const ssize_t n = ::read(fd, buffer, sizeof buffer - text.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

std::string MakeFolder(const char* stem) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        return std::string();
    return pattern;
}

// Runs `argv` until the probe reports its first paint; the milliseconds from exec, or a
// negative number when it reported nothing.
// `display` empty: the offscreen platform; otherwise xcb on that X display.
double RunToFirstPaint(const std::vector<std::string>& argv, const char* watch,
                       const std::string& display) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return -1;
    const std::string config = MakeFolder("lm-startup-config"), runtime = MakeFolder("lm-startup-run");
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string s(*e);
        bool replaced = false;
        for (const char* name : {"QT_QPA_PLATFORM=", "XDG_CONFIG_HOME=", "XDG_RUNTIME_DIR=",
                                 "LD_PRELOAD=", "LM_STARTUP_", "DISPLAY=", "WAYLAND_DISPLAY="})
            replaced = replaced || s.rfind(name, 0) == 0;
        if (!replaced)
            env.push_back(s);
    }
    env.push_back(display.empty() ? "QT_QPA_PLATFORM=offscreen" : "QT_QPA_PLATFORM=xcb");
    if (!display.empty())
        env.push_back("DISPLAY=" + display);
    env.push_back("XDG_CONFIG_HOME=" + config);
    env.push_back("XDG_RUNTIME_DIR=" + runtime);
    env.push_back(std::string("LD_PRELOAD=") + LM_STARTUP_PROBE);
    env.push_back("LM_STARTUP_FD=" + std::to_string(fds[1]));
    env.push_back(std::string("LM_STARTUP_WATCH=") + watch);
    std::vector<char*> cargv, cenv;
    for (const std::string& a : argv)
        cargv.push_back(const_cast<char*>(a.c_str()));
    cargv.push_back(nullptr);
    for (std::string& e : env)
        cenv.push_back(e.data());
    cenv.push_back(nullptr);

    const long long start = NowNs();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::fcntl(fds[1], F_SETFD, 0); // the probe's end stays open across exec
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0)
            ::dup2(null, STDERR_FILENO); // the platform's notes are no part of the figures
        ::execve(cargv[0], cargv.data(), cenv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    std::string text;
    if (pid > 0) {
        bool timedOut = false;
        text = ReadReport(fds[0], start + kReportTimeoutNs, timedOut);
        if (timedOut)
            ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    ::close(fds[0]);
    std::filesystem::remove_all(config);
    std::filesystem::remove_all(runtime);
    if (text.empty())
        return -1;
    return static_cast<double>(std::atoll(text.c_str()) - start) / 1e6;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// An X server of our own for the xcb runs, with a window manager when there is one; ended
// with the benchmark.
class XServer {
public:
    XServer() {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return;
        const long long start = NowNs();
        m_server = ::fork();
        if (m_server == 0) {
            ::fcntl(fds[1], F_SETFD, 0);
            const std::string fd = std::to_string(fds[1]);
            Quiet();
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x1000x24",
                     "-nolisten", "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        bool timedOut = false;
        const std::string text =
            m_server > 0 ? ReadReport(fds[0], start + kReportTimeoutNs, timedOut) : std::string();
        ::close(fds[0]);
        if (timedOut) {
            // A server that does not come up is not waited for when the benchmark ends.
            ::kill(m_server, SIGKILL);
            ::waitpid(m_server, nullptr, 0);
            m_server = -1;
        }
        if (text.empty() || timedOut)
            return;
        char name[24];
        std::snprintf(name, sizeof name, ":%d", std::atoi(text.c_str()));
        m_display = std::string(name);
        m_wm = ::fork();
        if (m_wm == 0) {
            ::setenv("DISPLAY", m_display.c_str(), 1);
            Quiet();
            ::execlp("openbox", "openbox", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::usleep(500000); // the window manager takes the screen before the first program maps
    }
    ~XServer() {
        for (pid_t pid : {m_wm, m_server}) {
            if (pid > 0) {
                ::kill(pid, SIGTERM);
                ::waitpid(pid, nullptr, 0);
            }
        }
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    const std::string& Display() const { return m_display; }

private:
    static void Quiet() {
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
        }
    }
    pid_t m_server = -1, m_wm = -1;
    std::string m_display;
};

// range(0): pairs; range(1): 0 offscreen, 1 xcb.
void BM_StartupAgainstBareQt(benchmark::State& state) {
    std::unique_ptr<XServer> server;
    std::string display;
    if (state.range(1) == 1) {
        server = std::make_unique<XServer>();
        display = server->Display();
        if (display.empty()) {
            state.SkipWithError("no X server (Xvfb) to run on");
            return;
        }
    }
    const std::string folder = MakeFolder("lm-startup-demo");
    if (folder.empty() || !wavefix::WriteDemoFolder(folder)) {
        state.SkipWithError("cannot write the demo folder");
        return;
    }
    // LM_STARTUP_PROGRAM names another build of the program to measure (an older one, say).
    const char* other = std::getenv("LM_STARTUP_PROGRAM");
    const std::vector<std::string> program = {other && *other ? other : LM_STARTUP_PROGRAM,
                                              folder + "/" + wavefix::kDemoMainFile};
    const std::vector<std::string> bare = {LM_STARTUP_BARE};
    const int pairs = static_cast<int>(state.range(0));
    std::vector<double> window, picture, plain;
    for (auto _ : state) {
        // One round first that is not counted: the files and libraries come into the cache.
        RunToFirstPaint(program, "view", display);
        RunToFirstPaint(bare, "window", display);
        double total = 0;
        for (int i = 0; i < pairs; ++i) {
            const bool programFirst = i % 2 == 0;
            double w = 0, v = 0, b = 0;
            if (programFirst) {
                w = RunToFirstPaint(program, "window", display);
                v = RunToFirstPaint(program, "view", display);
            }
            b = RunToFirstPaint(bare, "window", display);
            if (!programFirst) {
                v = RunToFirstPaint(program, "view", display);
                w = RunToFirstPaint(program, "window", display);
            }
            if (w < 0 || v < 0 || b < 0) {
                state.SkipWithError("a program did not report its first paint");
                break;
            }
            window.push_back(w);
            picture.push_back(v);
            plain.push_back(b);
            total += v / 1e3;
        }
        state.SetIterationTime(total / std::max(pairs, 1));
    }
    std::filesystem::remove_all(folder);
    const double w = Median(window), v = Median(picture), p = Median(plain);
    state.counters["window_ms"] = w;
    state.counters["picture_ms"] = v;
    state.counters["bare_ms"] = p;
    state.counters["window_ratio"] = p > 0 ? w / p : 0;
    state.counters["picture_ratio"] = p > 0 ? v / p : 0;
}
BENCHMARK(BM_StartupAgainstBareQt)
    ->ArgNames({"pairs", "xcb"})
    ->Args({15, 0})
    ->Args({15, 1})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
