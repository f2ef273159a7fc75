// A bitmap capture of a 3840 x 2160 client area (copy of the client area, then the BMP file
// a scanline at a time) beside its bound: writing the same number of bytes from one buffer
// to a file in the same folder. The capture may cost at most twice the plain write.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <QApplication>
#include <benchmark/benchmark.h>

#include "platform/gdi/BmpWriter.h"
#include "platform/ui/Styles.h"
#include "views/base/WaveBaseView.h"

namespace {

constexpr int kWidth = 3840, kHeight = 2160;

void EnsureApp() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    if (!qApp) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
    }
}

std::string Folder() {
    const auto dir = std::filesystem::temp_directory_path() / "lm_bench_capture";
    std::filesystem::create_directories(dir);
    return dir.string();
}

void BM_CaptureToBitmap(benchmark::State& state) {
    EnsureApp();
    CWaveBaseView view;
    view.m_captionHeight = 0; // the client area is the whole window
    if (!view.Create(nullptr, "capture", WS_OVERLAPPED, CRect(0, 0, kWidth, kHeight), nullptr, 0)) {
        state.SkipWithError("no window");
        return;
    }
    view.ShowWindow(SW_SHOW);
    const std::string path = Folder() + "/capture.bmp";
    for (auto _ : state)
        if (!view.CaptureToBitmap(path.c_str())) state.SkipWithError("capture failed");
    state.SetBytesProcessed(state.iterations() * (54 + int64_t(BmpWriter::RowBytes(kWidth)) * kHeight));
    std::remove(path.c_str());
    view.DestroyWindow();
}
BENCHMARK(BM_CaptureToBitmap)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.5);

// The bound: the same bytes from one buffer, one write, the same folder.
void BM_WriteSameBytes(benchmark::State& state) {
    const std::vector<char> bytes(54 + size_t(BmpWriter::RowBytes(kWidth)) * kHeight, 7);
    const std::string path = Folder() + "/plain.bin";
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) state.SkipWithError("write failed");
        if (f) std::fclose(f);
    }
    state.SetBytesProcessed(state.iterations() * int64_t(bytes.size()));
    std::remove(path.c_str());
}
BENCHMARK(BM_WriteSameBytes)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.5);

} // namespace

BENCHMARK_MAIN();
