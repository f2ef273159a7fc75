// One write of the settings file: the profile store's change and Sync against a bare QSettings'
// setValue and sync of the same file, at 30 KB and 1 MB. The store's write must cost no more
// than twice the bare one.
//
// "Bare" is what any other program writing the file does: a QSettings made on the file (which
// reads it), one setValue, its sync. "Bare, kept" keeps one QSettings for every write, which
// then never reads the file again; it is the floor of a write, not a program sharing the file.
// The store makes its copies where the environment says: in XDG_RUNTIME_DIR where it is set,
// else in /dev/shm where that serves, else beside the file; "copies on disk" puts them beside
// the file whatever the environment. The file lives in LM_BENCH_DIR (default: the build tree's
// bench-data).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <QSettings>
#include <QString>

#include "platform/base/QtProfileStore.h"
#include "platform/base/SettingsCopies.h"

namespace {

std::string BenchFolder() {
    const char* dir = std::getenv("LM_BENCH_DIR");
    std::string folder = dir && *dir ? dir : LM_BENCH_DATA_DIR;
    std::filesystem::create_directories(folder);
    return folder;
}

// A settings file of about `bytes` bytes as QSettings writes one: sections of 50 keys.
std::string SettingsFile(std::size_t bytes) {
    const std::string path = BenchFolder() + "/settings-" + std::to_string(bytes) + ".conf";
    std::filesystem::remove(path);
    std::string text;
    for (int i = 0; text.size() < bytes; ++i) {
        if (i % 50 == 0)
            text += "\n[Section" + std::to_string(i / 50) + "]\n";
        text += "Key" + std::to_string(i) + "=value number " + std::to_string(i) +
                " with some text\n";
    }
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

void BM_BareQSettings(benchmark::State& state) {
    const QString path = QString::fromStdString(SettingsFile(state.range(0)));
    int value = 0;
    for (auto _ : state) {
        QSettings settings(path, QSettings::IniFormat);
        settings.setValue("Main/CaptureMethod", ++value);
        settings.sync();
    }
}

void BM_BareQSettingsKept(benchmark::State& state) {
    const QString path = QString::fromStdString(SettingsFile(state.range(0)));
    QSettings settings(path, QSettings::IniFormat);
    int value = 0;
    for (auto _ : state) {
        settings.setValue("Main/CaptureMethod", ++value);
        settings.sync();
    }
}

void BM_ProfileStore(benchmark::State& state) {
    const std::string path = SettingsFile(state.range(0));
    CQtProfileStore store(path.c_str());
    int value = 0;
    for (auto _ : state) {
        store.WriteInt("Main", "CaptureMethod", ++value);
        if (!store.Sync())
            state.SkipWithError("the write failed");
    }
}

void BM_ProfileStoreCopiesOnDisk(benchmark::State& state) {
    std::string runtime;
    if (const char* dir = std::getenv("XDG_RUNTIME_DIR"))
        runtime = dir;
    ::unsetenv("XDG_RUNTIME_DIR");
    CSettingsCopies::SetMemoryFolder("");
    BM_ProfileStore(state);
    CSettingsCopies::SetMemoryFolder("/dev/shm");
    if (!runtime.empty())
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
}

} // namespace

BENCHMARK(BM_BareQSettings)->Arg(30 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareQSettingsKept)->Arg(30 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProfileStore)->Arg(30 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProfileStoreCopiesOnDisk)->Arg(30 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
