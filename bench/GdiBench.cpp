// The time-axis view draws one vertical min/max segment per pixel column with LineTo on a
// memory context. Bound: a plain QPainter::drawLine loop over the same segments into the
// same kind of image; the layer may cost at most 1.5 times that loop.
#include <vector>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include "platform/gdi/CDC.h"

namespace {

// A million segments over 4000 columns puts 250 segments on each column.
constexpr int kWidth = 4000, kHeight = 1000, kSegments = 1000000;

struct Segment {
    int x, y0, y1;
};

// A fixed seed, built once, so both benchmarks draw the same segments in the same order.
const std::vector<Segment>& Segments() {
    static std::vector<Segment> s = [] {
        std::vector<Segment> v;
        v.reserve(kSegments);
        unsigned seed = 12345;
        for (int i = 0; i < kSegments; ++i) {
            seed = seed * 1103515245u + 12345u;
            // mid lies in 100..899 and half in 1..60, so the spans lie within 40..959, inside the
            // 1000-row image.
            const int mid = 100 + static_cast<int>((seed >> 8) % 800);
            const int half = 1 + static_cast<int>((seed >> 20) % 60);
            // Columns repeat every kWidth segments. For example, i = 4001 draws at x = 1.
            v.push_back({i % kWidth, mid - half, mid + half});
        }
        return v;
    }();
    return s;
}

void EnsureApp() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    // Made once and never destroyed, so the second benchmark reuses it.
    if (!QCoreApplication::instance()) new QGuiApplication(argc, argv);
}

void BM_PlainQPainterDrawLine(benchmark::State& state) {
    EnsureApp();
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    const auto& segs = Segments();
    for (auto _ : state) {
        QPainter p(&image);
        // A pen width of 0 gives one-pixel cosmetic lines.
        p.setPen(QPen(QColor(0, 0, 255), 0));
        // drawLine includes both end points. Ending at y1 - 1 gives the span that a GDI-style
        // LineTo, which leaves out its end point, covers.
        for (const Segment& s : segs) p.drawLine(s.x, s.y0, s.x, s.y1 - 1);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * kSegments);
}

void BM_MemoryDcLineTo(benchmark::State& state) {
    EnsureApp();
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bm;
    bm.CreateCompatibleBitmap(&dc, kWidth, kHeight);
    dc.SelectObject(&bm);
    // The bitmap must be selected before the fill. The pen is selected once, so each segment costs
    // only MoveTo and LineTo.
    dc.FillSolidRect(0, 0, kWidth, kHeight, RGB(255, 255, 255));
    CPen pen(PS_SOLID, 0, RGB(0, 0, 255));
    dc.SelectObject(&pen);
    const auto& segs = Segments();
    for (auto _ : state) {
        for (const Segment& s : segs) {
            dc.MoveTo(s.x, s.y0);
            dc.LineTo(s.x, s.y1);
        }
        // Keeps the drawn pixels live so the loop is not removed.
        benchmark::DoNotOptimize(bm.GetImage()->constBits());
    }
    state.SetItemsProcessed(state.iterations() * kSegments);
}

BENCHMARK(BM_PlainQPainterDrawLine)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);
BENCHMARK(BM_MemoryDcLineTo)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);

}  // namespace

BENCHMARK_MAIN();
