// Independent evidence on paper: the plotters draw a test page into a PDF file through the
// drawing layer, in each page rotation, and poppler reads it back: the time and value
// labels with their positions (pdftotext -bbox) and the grid and frame lines (pdftoppm at
// 300 dpi).
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPrinter>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include <gtest/gtest.h>

#include "TestPaths.h"
#include "common/FontColorFunctions.h"
#include "platform/gdi/CPrinterDC.h"
#include "platform/gdi/GdiTestUtil.h"
#include "print/plot/GaugePlotter.h"

namespace {

// The graph on the page as the layout sees it (0.01 mm): 100 mm x 60 mm, 10 mm divisions.
constexpr int kLeft = 3000, kTop = 4000, kRight = 13000, kBottom = 10000;

struct Word {
    double xMin, yMin, xMax, yMax;  // 0.01 mm on the sheet
    std::string text;
};

std::vector<Word> ReadWords(const std::string& pdf) {
    const std::string html = pdf + ".html";
    const std::string cmd = "pdftotext -bbox '" + pdf + "' '" + html + "' > /dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(html);
    std::stringstream all;
    all << in.rdbuf();
    const std::string s = all.str();
    std::vector<Word> words;
    const std::regex re(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>");
    const double k = 2540.0 / 72.0;  // points to 0.01 mm
    for (auto it = std::sregex_iterator(s.begin(), s.end(), re); it != std::sregex_iterator(); ++it) {
        const auto& m = *it;
        words.push_back({std::stod(m[1]) * k, std::stod(m[2]) * k, std::stod(m[3]) * k, std::stod(m[4]) * k, m[5]});
    }
    return words;
}

double PlainValue(void*, std::int64_t i) { return 2.0 * std::sin(i * 0.3); }
unsigned Square(void*, std::int64_t i) { return (i / 3) % 2; }

struct Sheet {
    int rotation;
    bool landscapePaper;
    int w, h;  // sheet size, 0.01 mm
    // A page point as the layout sees it, on the sheet.
    QPointF Map(double x, double y) const {
        switch (rotation) {
        case 0: return {x, y};
        case 1: return {w - y, x};
        case 2: return {w - x, h - y};
        default: return {y, h - x};
        }
    }
};

// Draws the test page and answers the PDF's path.
std::string DrawTestPage(const Sheet& sheet, const char* name) {
    const std::string pdf = std::string(TestOutputDir()) + "/" + name + ".pdf";
    auto dc = CPrinterDC::ForPdf(pdf.c_str());
    if (sheet.landscapePaper) {
        dc->GetPrinter()->setPageOrientation(QPageLayout::Landscape);
        dc->ResetDC();
    }
    EXPECT_GT(dc->StartDoc(name), 0);
    EXPECT_GT(dc->StartPage(), 0);
    const int dpi = dc->GetDeviceCaps(LOGPIXELSX);
    const int offX = dc->GetDeviceCaps(PHYSICALOFFSETX) * 2540 / dpi;
    const int offY = dc->GetDeviceCaps(PHYSICALOFFSETY) * 2540 / dpi;
    CGaugePlotter p;
    p.Attach(dc.get(), nullptr);
    p.SetRotation(sheet.rotation);
    p.SetArea(RECT{-offX, -offY, -offX + sheet.w, -offY + sheet.h});
    PlotArea area;
    area.left = kLeft, area.top = kTop, area.right = kRight, area.bottom = kBottom;
    area.x0 = 0, area.x1 = 10, area.y0 = -3, area.y1 = 3;

    PlotGrid grid;
    grid.area = area;
    grid.xStep = 1, grid.yStep = 1;
    EXPECT_EQ(p.DrawFrameAndGrid(grid), 1);
    PlotTrace trace;
    trace.area = area;
    trace.step = 0.1, trace.end = 10;
    trace.colour = RGB(255, 0, 0);
    EXPECT_EQ(p.DrawTrace(trace, PlainValue, nullptr, nullptr), 1);
    PlotLogicTrace logic;
    logic.area = area;
    logic.step = 0.25, logic.end = 10;
    logic.lowY = 5500, logic.levelHeight = 300, logic.colour = RGB(0, 0, 255);
    EXPECT_EQ(p.DrawLogicTrace(logic, Square, nullptr, nullptr), 1);

    LOGFONT lf;
    InitLogFont(&lf, -13, 400);
    std::strcpy(lf.lfFaceName, "DejaVu Sans");
    PlotGauge gauge;
    gauge.area = area;
    gauge.flags = kAxisLeft | kAxisEveryMajor;
    gauge.subdivisions = 5;
    gauge.tickStep = 1;
    gauge.tickLength = 200, gauge.spacing1 = 50, gauge.spacing2 = 400, gauge.spacing3 = 400;
    gauge.unit = "V";
    gauge.font = lf;
    gauge.fontSize = 80;
    gauge.direction = 3;  // reading upward
    EXPECT_EQ(p.DrawGauges(gauge), 1);
    GaugeTextFormat time;
    time.area = area;
    time.flags = kAxisBottom | kAxisLabelsOnly | kTimeSeconds;
    time.tickStep = 1;
    time.gap = 100, time.spacing2 = 500;
    time.font = lf;
    time.fontSize = 80;
    EXPECT_EQ(p.DrawAxes(time), 1);
    p.RestoreDC();
    EXPECT_GT(dc->EndPage(), 0);
    EXPECT_GT(dc->EndDoc(), 0);
    return pdf;
}

// Centres of the runs of dark pixels along one row or column.
std::vector<double> DarkRuns(const QImage& img, int fixed, bool alongX) {
    std::vector<double> centres;
    const int n = alongX ? img.width() : img.height();
    int start = -1;
    for (int i = 0; i <= n; ++i) {
        bool dark = false;
        if (i < n) {
            const QRgb c = alongX ? img.pixel(i, fixed) : img.pixel(fixed, i);
            dark = qRed(c) < 140 && qGreen(c) < 140 && qBlue(c) < 140;
        }
        if (dark && start < 0)
            start = i;
        if (!dark && start >= 0) {
            centres.push_back((start + i - 1) / 2.0);
            start = -1;
        }
    }
    return centres;
}

} // namespace

TEST(PdfReadBack, LabelsGridAndFrameLandWhereTheLayoutPutsThemInEveryRotation) {
    EnsureGuiApp();
    const Sheet sheets[] = {
        {0, false, 21000, 29700},  // portrait layout, portrait paper
        {1, false, 21000, 29700},  // landscape layout on portrait paper
        {2, false, 21000, 29700},  // half a turn
        {3, true, 29700, 21000},   // portrait layout on landscape paper
    };
    for (const Sheet& sheet : sheets) {
        SCOPED_TRACE("rotation " + std::to_string(sheet.rotation));
        const std::string name = "print-test-page-r" + std::to_string(sheet.rotation);
        const std::string pdf = DrawTestPage(sheet, name.c_str());
        const std::vector<Word> words = ReadWords(pdf);

        // Time labels: "0s" .. "9s", each starting at its tick, ticks every 10 mm.
        int timeLabels = 0;
        for (int k = 0; k <= 9; ++k) {
            const std::string text = std::to_string(k) + "s";
            for (const Word& w : words) {
                if (w.text != text)
                    continue;
                ++timeLabels;
                const QPointF tick = sheet.Map(kLeft + k * 1000.0, kBottom);
                const double start = sheet.rotation == 0   ? w.xMin
                                     : sheet.rotation == 1 ? w.yMin
                                     : sheet.rotation == 2 ? w.xMax
                                                           : w.yMax;
                const double expected = sheet.rotation == 0 || sheet.rotation == 2 ? tick.x() : tick.y();
                EXPECT_NEAR(start, expected, 20) << text;
            }
        }
        EXPECT_EQ(timeLabels, 10);

        // Value labels read upward on the page, each centred on its tick (-2 .. 2).
        int valueLabels = 0;
        for (int v = -2; v <= 2; ++v) {
            for (const Word& w : words) {
                if (w.text != std::to_string(v))
                    continue;
                ++valueLabels;
                const double pageY = kBottom - (v + 3) * (kBottom - kTop) / 6.0;
                const QPointF tick = sheet.Map(kLeft, pageY);
                const bool alongSheetY = sheet.rotation == 0 || sheet.rotation == 2;
                const double centre = alongSheetY ? (w.yMin + w.yMax) / 2 : (w.xMin + w.xMax) / 2;
                EXPECT_NEAR(centre, alongSheetY ? tick.y() : tick.x(), 20) << v;
                // Across the text the label stays in its value column (page x 2350 .. 2750).
                const QPointF c0 = sheet.Map(2350, pageY), c1 = sheet.Map(2750, pageY);
                const double lo = alongSheetY ? std::min(c0.x(), c1.x()) : std::min(c0.y(), c1.y());
                const double hi = alongSheetY ? std::max(c0.x(), c1.x()) : std::max(c0.y(), c1.y());
                const double a = alongSheetY ? w.xMin : w.yMin, b = alongSheetY ? w.xMax : w.yMax;
                EXPECT_GE(a, lo - 50);
                EXPECT_LE(b, hi + 50);
            }
        }
        EXPECT_EQ(valueLabels, 5);

        // Grid and frame at 300 dpi: lines 10 mm apart at their page coordinates, within 1 px.
        const std::string png = std::string(TestOutputDir()) + "/" + name;
        const std::string cmd = "pdftoppm -r 300 -png -singlefile '" + pdf + "' '" + png + "' > /dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        QImage img(QString::fromStdString(png + ".png"));
        ASSERT_FALSE(img.isNull());
        const double px = 300.0 / 2540.0;  // pixels per 0.01 mm
        // A line across the verticals at 5 mm below the graph's top, and across the horizontals
        // 2.5 mm right of its left edge; both clear of the traces' colours.
        for (int dir = 0; dir < 2; ++dir) {
            std::vector<double> expected;
            QPointF probe0, probe1;
            if (dir == 0) {
                for (int k = 0; k <= 10; ++k)
                    expected.push_back(kLeft + k * 1000.0);
                probe0 = sheet.Map(kLeft, kTop + 500);
                probe1 = sheet.Map(kRight, kTop + 500);
            } else {
                for (int k = 0; k <= 6; ++k)
                    expected.push_back(kTop + k * 1000.0);
                probe0 = sheet.Map(kLeft + 250, kTop);
                probe1 = sheet.Map(kLeft + 250, kBottom);
            }
            const bool runsAlongSheetX = std::abs(probe1.x() - probe0.x()) > std::abs(probe1.y() - probe0.y());
            const int fixed = static_cast<int>((runsAlongSheetX ? probe0.y() : probe0.x()) * px);
            std::vector<double> runs = DarkRuns(img, fixed, runsAlongSheetX);
            const double lo = std::min(runsAlongSheetX ? probe0.x() : probe0.y(), runsAlongSheetX ? probe1.x() : probe1.y());
            const double hi = std::max(runsAlongSheetX ? probe0.x() : probe0.y(), runsAlongSheetX ? probe1.x() : probe1.y());
            std::vector<double> inside;
            for (double r : runs)
                if (r >= lo * px - 3 && r <= hi * px + 3)
                    inside.push_back(r);
            ASSERT_EQ(inside.size(), expected.size()) << "direction " << dir;
            for (size_t i = 0; i < expected.size(); ++i) {
                const QPointF at = dir == 0 ? sheet.Map(expected[i], kTop + 500) : sheet.Map(kLeft + 250, expected[i]);
                const double want = (runsAlongSheetX ? at.x() : at.y()) * px;
                const size_t j = (runsAlongSheetX ? probe1.x() < probe0.x() : probe1.y() < probe0.y())
                                     ? expected.size() - 1 - i
                                     : i;
                EXPECT_NEAR(inside[j], want, 1.0) << "line " << i << " direction " << dir;
            }
        }
    }
}
