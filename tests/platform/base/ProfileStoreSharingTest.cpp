// The settings file shared by programs that run at once: two runs of the program (two
// sessions of one user, two machines with one home folder), or the program and another that
// writes the file through QSettings. Each writer is a process of its own
// (settings_writer/SettingsWriterProgram.cpp); the test waits on what they report and on their
// ends, with bounds that a loaded two-core machine keeps.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "FolderContents.h"
#include "ScopedEnv.h"
#include "SettingsReference.h"
#include "TempDir.h"
#include "TestPaths.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A writer started and ready; a writer's whole run of 200 keys.
constexpr auto kReadyBound = 120s;
constexpr auto kRunBound = 600s;

// A writer process: its standard input held open until Go, its "ready" read from its
// standard output, its standard error kept in a file. Killed at the end if still running.
class WriterProcess {
public:
    WriterProcess(const std::vector<std::string>& args, const std::string& errors)
        : m_errors(errors) {
        int in[2] = {-1, -1}, out[2] = {-1, -1};
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const std::string program =
            (lm_test_paths::BuildDir() / "tests/platform/base/lm_settings_writer").string();
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (::posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        m_in = in[1];
        m_out = out[0];
    }
    ~WriterProcess() {
        Go();
        if (m_out >= 0)
            ::close(m_out);
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    WriterProcess(const WriterProcess&) = delete;
    WriterProcess& operator=(const WriterProcess&) = delete;

    // True once the writer has said "ready" within the bound.
    bool WaitReady(Clock::duration bound) {
        const Clock::time_point deadline = Clock::now() + bound;
        std::string said;
        while (m_pid > 0 && said.find("ready\n") == std::string::npos) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            pollfd p{m_out, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0)
                return false;
            char buffer[64];
            const ssize_t n = ::read(m_out, buffer, sizeof buffer);
            if (n <= 0)
                return false;
            said.append(buffer, static_cast<std::size_t>(n));
        }
        return m_pid > 0;
    }
    // Lets the writer write.
    void Go() {
        if (m_in >= 0)
            ::close(m_in);
        m_in = -1;
    }
    // The writer's exit code once it ended within the bound; -1 when it did not.
    int Wait(Clock::duration bound) {
        const Clock::time_point deadline = Clock::now() + bound;
        while (m_pid > 0) {
            int status = 0;
            const pid_t got = ::waitpid(m_pid, &status, WNOHANG);
            if (got == m_pid) {
                m_pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            if (got < 0 || Clock::now() >= deadline)
                return -1;
            std::this_thread::sleep_for(20ms);
        }
        return -1;
    }
    std::string Errors() const { return testfiles::Read(m_errors); }
    // Ends the writer at once, wherever it is.
    void Kill() {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    std::string m_errors;
    pid_t m_pid = -1;
    int m_in = -1;
    int m_out = -1;
};

// Two writers of different keys, each key written at once, both made before either writes:
// every key of both stays, run after run. The profile store against another run of itself,
// and against QSettings; the keys the file had before stay too, and neither lock nor
// temporary is left.
TEST(ProfileStoreSharing, TwoProgramsWritingOneFileKeepEveryKey) {
    constexpr int kKeys = 200;
    const struct {
        const char* name;
        const char* second;
    } pairs[] = {{"two stores", "store"}, {"a store and QSettings", "qsettings"}};
    for (const auto& pair : pairs) {
        for (int run = 1; run <= 3; ++run) {
            SCOPED_TRACE(std::string(pair.name) + ", run " + std::to_string(run));
            TempDir dir;
            const std::string path = dir.File("shared.conf");
            WriteSettingsBytes(path, "[Main]\nConfirmExit=0\n");
            const std::string count = std::to_string(kKeys);
            WriterProcess a({path, "store", "A", count}, dir.File("a.errors"));
            WriterProcess b({path, pair.second, "B", count}, dir.File("b.errors"));
            ASSERT_TRUE(a.WaitReady(kReadyBound)) << a.Errors();
            ASSERT_TRUE(b.WaitReady(kReadyBound)) << b.Errors();
            a.Go();
            b.Go();
            EXPECT_EQ(a.Wait(kRunBound), 0) << a.Errors();
            EXPECT_EQ(b.Wait(kRunBound), 0) << b.Errors();

            auto keys = ReadByQSettings(path);
            int kept = 0;
            for (const char* section : {"A", "B"})
                for (int i = 0; i < kKeys; ++i) {
                    char key[16];
                    std::snprintf(key, sizeof key, "Key%03d", i);
                    const std::string name = std::string(section) + "/" + key;
                    if (keys[name].toString().toStdString() == std::string(section) + " " + key)
                        ++kept;
                }
            EXPECT_EQ(kept, 2 * kKeys);
            EXPECT_EQ(keys["Main/ConfirmExit"].toString().toStdString(), "0");
            EXPECT_EQ(testfiles::Names(dir.path()),
                      (std::set<std::string>{"shared.conf", "a.errors", "b.errors"}));
        }
    }
}

// Runs of the store killed at seeded random moments while they write the file over and over,
// with their copies in the user's runtime folder, in the shared memory folder and, without
// either, beside the file: the next write of another run removes everything they left there
// and in the temporary folder.
TEST(ProfileStoreSharing, WhatKilledRunsLeftTheNextWriteRemoves) {
    std::mt19937 random(88);
    const struct {
        const char* name;
        bool runtime;
        bool memory;
    } places[] = {{"copies in the runtime folder", true, false},
                  {"copies in the shared memory folder", false, true},
                  {"copies beside the file", false, false}};
    for (const auto& place : places) {
        SCOPED_TRACE(place.name);
        TempDir dir;
        for (const char* folder : {"config", "runtime", "shm", "tmp"})
            ASSERT_EQ(::mkdir(dir.File(folder).c_str(), 0700), 0);
        ScopedEnv runtime("XDG_RUNTIME_DIR", place.runtime ? dir.File("runtime").c_str() : nullptr);
        ScopedEnv memory("LM_WRITER_MEMORY_FOLDER", place.memory ? dir.File("shm").c_str() : "");
        ScopedEnv tmp("TMPDIR", dir.File("tmp").c_str());
        const std::string path = dir.File("config/shared.conf");
        std::string earlier = "[Main]\nConfirmExit=0\n";
        for (int i = 0; i < 3000; ++i)
            earlier += "Note" + std::to_string(i) + "=an earlier note of the shared file\n";
        WriteSettingsBytes(path, earlier);

        std::size_t left = 0;
        for (int kill = 0; kill < 30; ++kill) {
            WriterProcess writer({path, "store", "Killed", "100000"}, dir.File("errors"));
            ASSERT_TRUE(writer.WaitReady(kReadyBound)) << writer.Errors();
            writer.Go();
            std::this_thread::sleep_for(
                std::chrono::milliseconds(std::uniform_int_distribution<int>(20, 300)(random)));
            writer.Kill();
            left = std::max(left, testfiles::Names(dir.File("config")).size() +
                                      testfiles::Names(dir.File("runtime")).size() +
                                      testfiles::Names(dir.File("shm")).size());
        }
        // The writers did leave something, or this case shows nothing.
        EXPECT_GT(left, 1u);

        WriterProcess next({path, "store", "Next", "1"}, dir.File("errors"));
        ASSERT_TRUE(next.WaitReady(kReadyBound)) << next.Errors();
        next.Go();
        ASSERT_EQ(next.Wait(kRunBound), 0) << next.Errors();
        EXPECT_EQ(testfiles::Names(dir.File("config")), std::set<std::string>{"shared.conf"});
        EXPECT_TRUE(std::filesystem::is_empty(dir.File("runtime")));
        EXPECT_TRUE(std::filesystem::is_empty(dir.File("shm")));
        EXPECT_TRUE(std::filesystem::is_empty(dir.File("tmp")));
        EXPECT_EQ(ReadByQSettings(path)["Next/Key000"].toString().toStdString(), "Next Key000");
    }
}

} // namespace
