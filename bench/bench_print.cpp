// Print layout and plotting costs.
// 1. A column-mode trace of 100,000,000 samples into an A4-wide graph on a 600-dpi printer,
//    the range callback reading 16-bit big-endian samples from a file mapping. Bound: a bare
//    min/max scan of the same bytes in the same run; the trace must reach at least half its
//    sample rate (compare the items_per_second of the two).
// 2. ParseTemplate plus CountPages of a 100,000-line template file against a 10,000-line
//    one: the work is linear in the text, so the larger takes at most 12 times as long.
// 3. A page of 16 analog traces of 10,000,000 samples each (rows of 16 words), printed into
//    a PDF file through the print engine in column mode. Bound: a bare min/max scan of the
//    same bytes, channel by channel; the page takes at most twice as long.
// 4. Opening the preview (the job's start and its first page rendered into a page image)
//    of a 10,000-page job against a 10-page one: at most twice as long.
// 5. A page of 16 traces of 1,000 samples each, every trace a line from sample to sample,
//    printed into a PDF file through the print engine. Bound: a bare Qt page of the same
//    points, one polyline per trace, through the same PDF printer; the page takes at most
//    twice as long.
// Every case warms up before it measures.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include "header/WaveHeadInfo.h"
#include "platform/base/MappedFile.h"
#include "platform/gdi/CPrinterDC.h"
#include "platform/ui/CPrintInfo.h"
#include "platform/ui/ViewPrinting.h"
#include "platform/base/Profile.h"
#include "platform/gdi/CRecordingDC.h"
#include "print/engine/PrintSampleSource.h"
#include "print/engine/PrtGraph.h"
#include "print/plot/GraphPlotter.h"

namespace {

constexpr std::int64_t kSamples = 100000000;

void EnsureApp() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 0);  // no display is needed to measure
    if (!QCoreApplication::instance())
        new QGuiApplication(argc, argv);
}

// `count` pseudo-random big-endian 16-bit samples in a file mapping.
CMappedFile MapSamples(std::int64_t count, const char* name) {
    const std::string path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::vector<unsigned char> chunk(1 << 20);
    unsigned seed = 7;
    for (std::int64_t written = 0; f && written < count * 2; written += chunk.size()) {
        for (size_t i = 0; i < chunk.size(); i += 2) {
            seed = seed * 1103515245u + 12345u;
            chunk[i] = static_cast<unsigned char>(seed >> 24);
            chunk[i + 1] = static_cast<unsigned char>(seed >> 16);
        }
        std::fwrite(chunk.data(), 1, chunk.size(), f);
    }
    if (f)
        std::fclose(f);
    CMappedFile m;
    m.Open(path.c_str());
    std::remove(path.c_str());  // the mapping keeps the data
    return m;
}

const CMappedFile& Samples() {
    static CMappedFile file = MapSamples(kSamples, "lumetra-bench-print-samples.bin");
    return file;
}

inline int Sample(const BYTE* d, std::int64_t i) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(d[2 * i] << 8 | d[2 * i + 1]));
}

void RangeOfMapping(void* context, std::int64_t first, std::int64_t last, double* minimum, double* maximum) {
    const BYTE* d = static_cast<const BYTE*>(context);
    int lo = Sample(d, first), hi = lo;
    for (std::int64_t i = first + 1; i <= last; ++i) {
        const int v = Sample(d, i);
        lo = v < lo ? v : lo;
        hi = v > hi ? v : hi;
    }
    *minimum = lo;
    *maximum = hi;
}

void BM_BareMinMaxScan(benchmark::State& state) {
    const BYTE* d = Samples().GetData();
    for (auto _ : state) {
        double lo, hi;
        RangeOfMapping(const_cast<BYTE*>(d), 0, kSamples - 1, &lo, &hi);
        benchmark::DoNotOptimize(lo);
        benchmark::DoNotOptimize(hi);
    }
    state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(BM_BareMinMaxScan)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);

void BM_ColumnTrace600dpi(benchmark::State& state) {
    EnsureApp();
    const BYTE* d = Samples().GetData();
    CRecordingDC dc;
    dc.SetPrinter(600, 4960, 7016);
    CGraphPlotter plotter;
    PlotTrace t;
    t.area.left = 1000, t.area.right = 20000, t.area.top = 5000, t.area.bottom = 15000;  // A4 wide
    t.area.x0 = 0, t.area.x1 = static_cast<double>(kSamples);
    t.area.y0 = -32768, t.area.y1 = 32767;
    t.origin = 0, t.step = 1, t.end = static_cast<double>(kSamples - 1);
    for (auto _ : state) {
        dc.ClearCalls();
        plotter.Attach(&dc, nullptr);
        plotter.SetArea(RECT{0, 0, 21000, 29700});
        benchmark::DoNotOptimize(plotter.DrawTraceRange(t, RangeOfMapping, const_cast<BYTE*>(d)));
        plotter.RestoreDC();
    }
    state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(BM_ColumnTrace600dpi)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);

struct NoView : IPrintView {
    PrintViewState state;
    const PrintViewState* GetActivePrintView() const override { return &state; }
};

// A template of `lines` lines: a header and eight VTGRAPH blocks whose bodies are mostly
// comment lines, with their items at the end of each body.
std::string LongTemplate(int lines) {
    std::string t = "ORIENTATION\tLANDSCAPE\nHEADER\nBEGIN\nFRAME\t2000,100,27000,600\nEND\n";
    const int blocks = 8, body = (lines - 5) / blocks - 8;
    for (int b = 0; b < blocks; ++b) {
        t += "VTGRAPH\nBEGIN\n";
        for (int i = 0; i < body; ++i)
            t += "remark line of the layout\n";
        t += b == 0 ? "FRAME\t2000,700,27000,2000\n"
                    : "COMBINE\tVTGRAPH" + std::to_string(b - 1) + "\nFRAME\tVTGRAPH0,X," +
                          std::to_string(700 + 1400 * b) + "," + std::to_string(2000 + 1400 * b) + "\n";
        t += "GRAPH\tALL\nGRID\t1000,1000,1.0,1.0,10,10\nLOGIC\tALL\nEND\n";
    }
    return t;
}

void BM_ParseAndCountPages(benchmark::State& state) {
    SetProfileStore(nullptr);
    NoView view;
    view.state.dataEnd = view.state.lastVisible = 999999;
    const std::string text = LongTemplate(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CPrtGraph engine;
        engine.SetViewSource(&view);
        engine.SetTemplateText(text);
        benchmark::DoNotOptimize(engine.ParseTemplate());
        engine.BeginJob();
        benchmark::DoNotOptimize(engine.CountPages());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParseAndCountPages)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);

// --- a page of 16 traces -------------------------------------------------------------------

constexpr std::int64_t kRows = 10000000;
constexpr int kChannels = 16;

// Rows of 16 big-endian words, one per channel.
const BYTE* Rows() {
    static CMappedFile file = MapSamples(kRows * kChannels, "lumetra-bench-print-rows.bin");
    return file.GetData();
}

void BM_BareScan16Channels(benchmark::State& state) {
    const BYTE* d = Rows();
    for (auto _ : state) {
        for (int ch = 0; ch < kChannels; ++ch) {
            int lo = Sample(d, ch), hi = lo;
            for (std::int64_t i = 1; i < kRows; ++i) {
                const int v = Sample(d, i * kChannels + ch);
                lo = v < lo ? v : lo;
                hi = v > hi ? v : hi;
            }
            benchmark::DoNotOptimize(lo);
            benchmark::DoNotOptimize(hi);
        }
    }
    state.SetItemsProcessed(state.iterations() * kRows * kChannels);
}
BENCHMARK(BM_BareScan16Channels)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);

// The print range callback over the same bytes in columns of 850 rows, without drawing.
void BM_CallbackScan16Channels(benchmark::State& state) {
    const BYTE* d = Rows();
    PrintSampleSource& s = GetPrintSampleSource();
    ResetPrintSampleSource();
    s.dataBase = d;
    s.dataSize = kRows * kChannels * 2;
    s.lastIndex = kRows - 1;
    for (int& r : s.rowStride)
        r = 2 * kChannels;
    const SampleRangeFn range = GetPrintCallbacks(0).range;
    for (auto _ : state) {
        for (int ch = 0; ch < kChannels; ++ch) {
            s.valueOffset = ch;
            for (std::int64_t a = 0; a < kRows; a += 850) {
                double lo, hi;
                range(&s, a, std::min(a + 849, kRows - 1), &lo, &hi);
                benchmark::DoNotOptimize(lo);
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kRows * kChannels);
}
BENCHMARK(BM_CallbackScan16Channels)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);

struct PageView : IPrintView {
    PrintViewState state;
    const PrintViewState* GetActivePrintView() const override { return &state; }
    PageView(std::int64_t rows, int channels) {
        state.dataEnd = state.lastVisible = rows - 1;
        state.rowStrides = {2 * channels, 2 * channels, 2 * channels, 2 * channels};
        for (int ch = 0; ch < channels; ++ch) {
            PrintDisplayItem item;
            item.channel = ch;
            item.shown = true;
            item.order = channels - ch;
            item.dataOffset = ch;
            item.baseSpan = 32768 / 5.0;
            state.analog.push_back(item);
        }
    }
};

std::unique_ptr<CWaveHeadInfo> PageHeader(std::int64_t rows) {
    auto h = std::make_unique<CWaveHeadInfo>();
    h->m_nDataFormat = 15;
    h->m_nSampleCount = rows;
    return h;
}

std::string PdfPath(const char* name) {
    return std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/" + name;
}

// The first `rows` rows of the 16 channels fitted to one landscape A4 page of a PDF file.
void PrintPage(const PageView& view, const CWaveHeadInfo& header, std::int64_t rows, const std::string& pdf) {
    CPrtGraph engine;
    engine.SetViewSource(&view);
    PrintSettings s;
    s.PrtSection = 1;
    s.Fit1Page = 1;
    s.Portrait = 0;
    s.ChInfo = 0;
    s.GridFlag = 1;
    s.UseTemplateFile = 0;
    engine.SetSettings(s);
    engine.SetDataSize(rows * kChannels * 2);
    auto dc = CPrinterDC::ForPdf(pdf.c_str());
    CPrintInfo info;
    info.m_pd.orientation = 2;
    dc->StartDoc("bench");
    engine.BeginPrint(dc.get(), &info, const_cast<CWaveHeadInfo*>(&header), 1);
    dc->StartPage();
    benchmark::DoNotOptimize(engine.PrintGraph(dc.get(), &info, Rows(), nullptr));
    dc->EndPage();
    dc->EndDoc();
}

// 1,000 rows: every trace is a line from sample to sample (a sample is wider than a device
// column); 10,000,000 rows: every trace is a column trace.
constexpr std::int64_t kPageRows = 1000;

void BM_PdfPage16Traces(benchmark::State& state) {
    EnsureApp();
    SetProfileStore(nullptr);
    const std::int64_t rows = state.range(0);
    const PageView view(rows, kChannels);
    const auto header = PageHeader(rows);
    const std::string pdf = PdfPath("lumetra-bench-print-page.pdf");
    for (auto _ : state)
        PrintPage(view, *header, rows, pdf);
    if (std::FILE* f = std::fopen(pdf.c_str(), "rb")) {
        std::fseek(f, 0, SEEK_END);
        state.counters["pdf_bytes"] = static_cast<double>(std::ftell(f));
        std::fclose(f);
    }
    std::remove(pdf.c_str());
    state.SetItemsProcessed(state.iterations() * rows * kChannels);
}
BENCHMARK(BM_PdfPage16Traces)->ArgName("rows")->Arg(kRows)->Arg(kPageRows)->Unit(benchmark::kMillisecond)
    ->MinWarmUpTime(0.5);

// The bound: a bare Qt page of the same points, one polyline per trace in a band of its own,
// through the same PDF printer at the same resolution.
void BareQtPage(const std::string& pdf) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Landscape);
    QPainter p(&printer);
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const double band = page.height() / double(kChannels);
    const BYTE* d = Rows();
    std::vector<QPointF> points(kPageRows);
    for (int ch = 0; ch < kChannels; ++ch) {
        for (std::int64_t i = 0; i < kPageRows; ++i)
            points[static_cast<std::size_t>(i)] =
                QPointF(page.width() * double(i) / (kPageRows - 1),
                        band * ch + band / 2 - band / 2 * Sample(d, i * kChannels + ch) / 32768.0);
        p.setPen(QPen(QColor::fromHsv(ch * 22, 255, 200), 0));
        p.drawPolyline(points.data(), static_cast<int>(points.size()));
    }
    p.end();
}

void BM_BareQtPage16Polylines(benchmark::State& state) {
    EnsureApp();
    const std::string pdf = PdfPath("lumetra-bench-print-bare.pdf");
    for (auto _ : state)
        BareQtPage(pdf);
    std::remove(pdf.c_str());
}
BENCHMARK(BM_BareQtPage16Polylines)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);

// Rows of one word; the magnification sets how many pages the job has.
void BM_OpenPreview(benchmark::State& state) {
    EnsureApp();
    SetProfileStore(nullptr);
    constexpr std::int64_t rows = 1000000;
    PageView view(rows, 1);
    // 25 divisions a page: samples per division for the wanted page count.
    const double spd = static_cast<double>(rows) / (25.0 * static_cast<double>(state.range(0)));
    view.state.magnificationRatio = 100.0 / spd / 5.0;
    auto header = PageHeader(rows);
    const int dpi = 96;
    QImage image(11 * dpi, 8 * dpi, QImage::Format_RGB32);
    int pages = 0;
    for (auto _ : state) {
        CPrtGraph engine;
        engine.SetViewSource(&view);
        PrintSettings s;
        s.PrtSection = 1;
        s.Portrait = 0;
        engine.SetSettings(s);
        engine.SetDataSize(rows * 2);
        image.fill(Qt::white);
        CPreviewDC dc(&image, dpi, CRect(0, 0, image.width(), image.height()), CSize(image.width(), image.height()));
        CPrintInfo info;
        info.m_bPreview = TRUE;
        info.m_pd.orientation = 2;
        engine.BeginPrint(&dc, &info, header.get(), 1);
        pages = static_cast<int>(info.GetMaxPage());
        benchmark::DoNotOptimize(engine.PrintGraph(&dc, &info, Rows(), nullptr));
        engine.OnAfterPrint();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_OpenPreview)->Arg(10)->Arg(10000)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);

} // namespace

BENCHMARK_MAIN();
