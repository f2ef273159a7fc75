// Captures of an X-Y view (1600 x 900, one graph in line style) over recordings of 1,000,000
// and 10,000,000 pairs, beside their bound: composing the same view on the screen. A capture
// draws the same picture as the screen, so it may cost at most a few screen compositions in
// time, and its memory is bounded by the picture, not by the pairs: the peak it adds and
// what it keeps (the clipboard's copy) stay under 100 MB at any count of pairs.
//   screen:    the composition the others are held against;
//   clipboard: Ctrl+C, the view as a vector picture and an image on the clipboard;
//   metafile:  the capture to an .emf file;
//   print:     the screen print onto a PDF page;
//   detail:    the print engine's page of the view (its own plotting, not the view's), a PDF
//              at 1,200 dpi with the graph some 4,200 pixels square;
//   marks:     the same with the graph drawn as crosses.
// The recordings are code-1 files of two 16-bit channels holding white noise (every pair a
// long line across the graph) or a slow sine and cosine (a circle of a few turns), written
// by the fixture writers into the temporary folder and kept between runs. Peak memory is
// the process's high-water mark (reset through /proc/self/clear_refs before each capture)
// above its resident size before it; kept memory is the resident size after it above the
// same.
//
// Noise, on the 8-core build machine while others built (load 30 to 35), time / peak MB:
//                       1 M before      1 M after    10 M after
//   screen                 452 / 0        429 / 4    1,280 / 4
//   clipboard          82,588 / 2,706     959 / 10   2,598 / 6   (kept 548 MB before)
//   metafile            2,348 / 50        432 / 1    1,484 / 3   (30.5 MB .emf before, 15 KB after)
//   print               9,877 / 123       454 / 4    1,266 / 4   (8.8 MB PDF before, 11 KB after)
// 10 M before was not run: ten times 1 M's would be some 27 GB.
//
// The print engine's pages, before and after the plotter drew what their picture holds (its
// distinct lines as polylines within limits set by the graph, else the device pixels they
// cover as rectangles), at load 11 to 15, time ms / peak MB / PDF MB:
//                  1 M before            1 M after           10 M before             10 M after
//   detail noise   2,697 / 88 / 4.45     1,643 / 27 / 0.022  23,724 / 794 / 44.4     3,333 / 17 / 0.013
//   detail circle    408 / 37 / 0.086      206 / 3 / 0.047    6,471 / 335 / 0.086      756 / 1 / 0.038
//   marks noise   21,762 / 344 / 27.0    1,532 / 33 / 0.047  211,305 / 3,191 / 270    2,709 / 8 / 0.019
//   marks circle  21,578 / 351 / 1.93      685 / 16 / 0.24   257,493 / 3,201 / 14.4   1,377 / 0 / 0.23
// A peak after is taken over the heap the runs before it left (a coverage freed is kept by
// the allocator for the next): the circle's markers after their noise's show next to none.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include <benchmark/benchmark.h>

#include "document/LmtrDoc.h"
#include "platform/gdi/CPrinterDC.h"
#include "platform/ui/CPrintInfo.h"
#include "platform/ui/ClipboardImage.h"
#include "platform/ui/UiTestSupport.h"
#include "platform/ui/ViewPrinting.h"
#include "print/engine/PrintSettings.h"
#include "print/engine/PrtGraph.h"
#include "BenchData.h"
#include "XyBenchView.h"
#include "ViewPrintSource.h"
#include "views/xy/XyView.h"

namespace {

namespace fs = std::filesystem;

fs::path Dir() {
    static const fs::path d = benchdata::Folder("lm_bench_xycapture");
    return d;
}

// One graph in line style, drawn once.
struct Fixture : benchdata::XyBenchView {
    Fixture(bool noise, std::uint32_t samples) : XyBenchView(Dir(), noise, samples) {
        view.SetGraphStyle(0, 1);
        view.DrawParts(kXyPartAll, 0);
    }
};

Fixture& Get(bool noise, std::uint32_t samples) {
    static std::map<std::pair<bool, std::uint32_t>, std::unique_ptr<Fixture>> fixtures;
    auto& f = fixtures[{noise, samples}];
    if (!f) f = std::make_unique<Fixture>(noise, samples);
    return *f;
}

long StatusKb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string k = std::string(key) + ":";
    while (std::getline(in, line))
        if (line.rfind(k, 0) == 0) return std::stol(line.substr(k.size()));
    return 0;
}

void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// range(0): 0 noise, 1 circle; range(1): pairs; range(2): 0 screen, 1 clipboard, 2 metafile,
// 3 screen print, 4 detail print, 5 detail print of markers.
void BM_XyCapture(benchmark::State& state) {
    const bool noise = state.range(0) == 0;
    const auto samples = static_cast<std::uint32_t>(state.range(1));
    const int what = static_cast<int>(state.range(2));
    Fixture& f = Get(noise, samples);
    CXyView& v = f.view;
    const std::string emf = (Dir() / "capture.emf").string();
    const std::string pdf = (Dir() / "print.pdf").string();
    double peakMb = 0, keptMb = 0;
    bool ok = true;
    for (auto _ : state) {
        SetClipboardImage(QImage());  // a capture before this one keeps nothing
        const long before = StatusKb("VmRSS");
        ResetPeak();
        switch (what) {
        case 0: v.DrawParts(kXyPartAll, 0); break;
        case 1: ok = v.CaptureAsMetafile("", 0) && ok; break;
        case 2: ok = v.CaptureAsMetafile(emf.c_str(), 0) && ok; break;
        case 4:
        case 5: {
            // Ctrl+Shift+P: the print engine lays the page out from the view; 5 with the
            // graph drawn as crosses.
            const int style = v.GetGraphStyle(0);
            if (what == 5) v.SetGraphStyle(0, 3);
            CPrtGraph engine;
            ViewPrintSource<CXyView> source;
            source.view = &v;
            engine.SetViewSource(&source);
            PrintSettings settings;
            settings.GridFlagXY = 1;
            engine.SetSettings(settings);
            CXyView::SetPrintEngine(&engine);
            auto old = SetPrintDialogHandler([&pdf](PrintDialogRequest& r) {
                r.info->m_pd.pdfPath = pdf.c_str();
                r.info->m_pd.orientation = 2;
                return true;
            });
            v.SendMessage(WM_COMMAND, 33409, 0);
            SetPrintDialogHandler(old);
            CXyView::SetPrintEngine(nullptr);
            v.SetGraphStyle(0, style);
            ok = fs::exists(pdf) && ok;
            break;
        }
        default: {
            auto dc = CPrinterDC::ForPdf(pdf.c_str());
            ok = dc->StartDoc("xy") > 0 && dc->StartPage() > 0 && ok;
            CPrintInfo info;
            info.m_rectDraw = CRect(0, 0, dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES));
            v.PrintView(dc.get(), &info);
            dc->EndPage();
            dc->EndDoc();
        }
        }
        peakMb = std::max(peakMb, (StatusKb("VmHWM") - before) / 1024.0);
        keptMb = std::max(keptMb, (StatusKb("VmRSS") - before) / 1024.0);
    }
    if (!ok) state.SkipWithError("the capture failed");
    state.counters["pairs"] = samples;
    state.counters["peak_MB"] = peakMb;
    state.counters["kept_MB"] = keptMb;
    std::error_code ec;
    if (what == 2) state.counters["emf_MB"] = fs::file_size(emf, ec) / 1048576.0;
    if (what >= 3) state.counters["pdf_MB"] = fs::file_size(pdf, ec) / 1048576.0;
    std::remove(emf.c_str());
    std::remove(pdf.c_str());
}

}  // namespace

BENCHMARK(BM_XyCapture)
    ->ArgNames({"circle", "pairs", "screen0_clipboard1_metafile2_print3_marks5_detail4"})
    ->ArgsProduct({{0, 1}, {1000000, 10000000}, {0, 1, 2, 3, 4, 5}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

BENCHMARK_MAIN();
