// Start-up: the real program started with the demo recording until its first view has
// painted, against a bare Qt program (a main window, a menu bar and an MDI area) until its
// MDI area has painted; both from exec, under the same platform (offscreen), side by side
// in one run, each pair in alternating order. Reported: the median of each and the ratio of
// the medians (bound: the program within 1.5 times the bare one).
//
// Each program runs as a fresh process with a fresh settings folder; a probe loaded into it
// (LD_PRELOAD) reports the clock at its first paint and ends it.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

std::string MakeFolder(const char* stem) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        return std::string();
    return pattern;
}

// Runs `argv` until the probe reports its first paint; the milliseconds from exec, or a
// negative number when it reported nothing.
double RunToFirstPaint(const std::vector<std::string>& argv, const char* watch) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return -1;
    const std::string config = MakeFolder("lm-startup-config"), runtime = MakeFolder("lm-startup-run");
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string s(*e);
        bool replaced = false;
        for (const char* name : {"QT_QPA_PLATFORM=", "XDG_CONFIG_HOME=", "XDG_RUNTIME_DIR=", "LD_PRELOAD=",
                                 "LM_STARTUP_"})
            replaced = replaced || s.rfind(name, 0) == 0;
        if (!replaced)
            env.push_back(s);
    }
    env.push_back("QT_QPA_PLATFORM=offscreen");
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
    char text[64] = {};
    std::size_t got = 0;
    for (ssize_t n; got + 1 < sizeof text && (n = ::read(fds[0], text + got, sizeof text - 1 - got)) > 0;)
        got += static_cast<std::size_t>(n);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::filesystem::remove_all(config);
    std::filesystem::remove_all(runtime);
    if (got == 0)
        return -1;
    return static_cast<double>(std::atoll(text) - start) / 1e6;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

void BM_StartupAgainstBareQt(benchmark::State& state) {
    const std::string folder = MakeFolder("lm-startup-demo");
    if (folder.empty() || !wavefix::WriteDemoFolder(folder)) {
        state.SkipWithError("cannot write the demo folder");
        return;
    }
    const std::vector<std::string> program = {LM_STARTUP_PROGRAM, folder + "/" + wavefix::kDemoMainFile};
    const std::vector<std::string> bare = {LM_STARTUP_BARE};
    const int pairs = static_cast<int>(state.range(0));
    std::vector<double> own, plain;
    for (auto _ : state) {
        // One pair first that is not counted: the files and libraries come into the cache.
        RunToFirstPaint(program, "view");
        RunToFirstPaint(bare, "window");
        double total = 0;
        for (int i = 0; i < pairs; ++i) {
            const bool programFirst = i % 2 == 0;
            const double a = programFirst ? RunToFirstPaint(program, "view") : 0;
            const double b = RunToFirstPaint(bare, "window");
            const double c = programFirst ? a : RunToFirstPaint(program, "view");
            if (c < 0 || b < 0) {
                state.SkipWithError("a program did not report its first paint");
                break;
            }
            own.push_back(c);
            plain.push_back(b);
            total += c / 1e3;
        }
        state.SetIterationTime(total / std::max(pairs, 1));
    }
    std::filesystem::remove_all(folder);
    const double o = Median(own), p = Median(plain);
    state.counters["program_ms"] = o;
    state.counters["bare_ms"] = p;
    state.counters["ratio"] = p > 0 ? o / p : 0;
}
BENCHMARK(BM_StartupAgainstBareQt)->Arg(15)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
