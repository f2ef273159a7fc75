// The slide function's folder list: listing a folder of 20,000 waveform files in the
// folder's order (sort kind "none", by name without regard to case), and listing it sorted
// by name and by date (modification time), in the same run. The sorts read each file's time
// once, in the listing, so they add only O(n log n) work.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <string>
#include <sys/stat.h>

#include "app/SlideList.h"

namespace {
constexpr int kFiles = 20000;

// A folder that goes with everything in it when the run ends.
struct TempFolder {
    std::string path;
    ~TempFolder() {
        std::error_code ec;
        if (!path.empty())
            std::filesystem::remove_all(path, ec);
    }
};

// One folder for the whole run, filled once: names in shuffled order, times at random.
const std::string& Folder() {
    static const TempFolder folder{[] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "lm-slide-bench-XXXXXX").string();
        if (!::mkdtemp(tmpl.data()))
            std::abort();
        std::mt19937 rng(42);
        for (int i = 0; i < kFiles; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, "/W%08u.%s", static_cast<unsigned>(rng()), i % 3 ? "MEM" : "rec");
            const std::string path = tmpl + name;
            const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY, 0644);
            if (fd < 0)
                std::abort();
            const timespec times[2] = {{1700000000 + static_cast<long>(rng() % 10000000), 0},
                                       {1700000000 + static_cast<long>(rng() % 10000000), 0}};
            ::futimens(fd, times);
            ::close(fd);
        }
        return tmpl;
    }()};
    return folder.path;
}

void Scan(benchmark::State& state, int kind) {
    const CString folder(Folder().c_str());
    CSlideList list;
    for (auto _ : state) {
        if (!list.Scan(folder, kind, kSlideAscending))
            state.SkipWithError("scan failed");
        benchmark::DoNotOptimize(list.GetCount());
    }
    state.counters["files"] = list.GetCount();
}

void BM_SlideListUnsorted(benchmark::State& state) { Scan(state, kSlideSortNone); }
void BM_SlideListByName(benchmark::State& state) { Scan(state, kSlideSortName); }
void BM_SlideListByDate(benchmark::State& state) { Scan(state, kSlideSortDate); }
} // namespace

BENCHMARK(BM_SlideListUnsorted)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.2);
BENCHMARK(BM_SlideListByName)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.2);
BENCHMARK(BM_SlideListByDate)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.2);

BENCHMARK_MAIN();
