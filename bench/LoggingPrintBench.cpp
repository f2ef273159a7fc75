// The logging print's table: the layout (columns, lines, rows per page, page count) plus
// drawing the last page into a PDF, for a listing of 100,000,000 samples against one of
// 10,000 in the same run. Only the page's rows are read, so the larger takes at most 1.5
// times as long (compare the two Arg runs).
#include <cstdio>
#include <cstdlib>
#include <string>

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include "platform/gdi/CPrinterDC.h"
#include "print/engine/LoggingTablePrint.h"
#include "print/engine/PrintSettings.h"
#include "print/plot/GaugePlotter.h"

namespace {

void EnsureApp() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (!QCoreApplication::instance())
        new QGuiApplication(argc, argv);
}

// 25 analog and 8 logic columns over `samples` samples, one row per sample; cells are
// formatted from the sample number, as a document would format its values.
class Listing : public ILoggingPrintSource {
public:
    explicit Listing(std::int64_t samples) : m_samples(samples) {}
    std::int64_t RowCount() const override { return m_samples; }
    std::int64_t RowSample(std::int64_t row) const override { return row; }
    std::int64_t SampleCount() const override { return m_samples; }
    int DataColumns() const override { return 33; }
    CString TimeTitle() const override { return "Sec"; }
    CString ColumnTitle(int c) const override { return CString::Formatted("CH%d [V]", c + 1); }
    CString TimeText(std::int64_t s) const override { return CString::Formatted("%.6f", s * 1e-6); }
    CString CellText(std::int64_t s, int c) const override {
        if (c >= 25)
            return (s >> (c - 25)) & 1 ? "H" : "L";
        return CString::Formatted("%.4f", static_cast<double>((s * 7919 + c) % 20001) / 1000.0 - 10.0);
    }
    bool TimeAtEnd() const override { return false; }
    CString TimeTemplate() const override { return "00000000.000000000"; }
    CString HeaderText() const override { return "Trigger: 2026/12/12 10:00:00    Interval: 1us"; }
    CString Title() const override { return "bench"; }

private:
    std::int64_t m_samples;
};

void BM_LoggingLayoutAndLastPage(benchmark::State& state) {
    EnsureApp();
    const Listing listing(state.range(0));
    const std::string pdf = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/bench-logging.pdf";
    LOGFONT font = DefaultPrintFont(-8);
    std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "DejaVu Sans");
    std::int64_t pages = 0;
    for (auto _ : state) {
        auto dc = CPrinterDC::ForPdf(pdf.c_str());
        dc->StartDoc("bench");
        dc->StartPage();
        CGaugePlotter p;
        p.Attach(dc.get(), nullptr);
        p.SetArea(RECT{0, 0, 21000, 29700});
        CLoggingTablePrint table;
        table.Layout(p, listing, font, 60, 19000, 27700);
        pages = table.GetLayout().pageCount;
        PlotArea area;
        area.left = 1000, area.top = 1000, area.right = 20000, area.bottom = 28700;
        area.x0 = 0, area.x1 = 1, area.y0 = 0, area.y1 = 1;
        p.MapRect(area);
        table.DrawPage(p, listing, pages);
        p.RestoreDC();
        dc->EndPage();
        dc->EndDoc();
    }
    state.counters["pages"] = static_cast<double>(pages);
    std::remove(pdf.c_str());
}
BENCHMARK(BM_LoggingLayoutAndLastPage)->Arg(10000)->Arg(100000000)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);

} // namespace

BENCHMARK_MAIN();
