// The X-Y view's print commands: screen print and detail print of a sine/cosine fixture into
// PDF files through the print-dialog hook, read back with poppler.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "XyViewHarness.h"
#include "platform/base/Profile.h"
#include "platform/ui/ViewPrinting.h"
#include "ViewPrintSource.h"
#include "print/engine/PrintView.h"
#include "print/engine/PrtGraph.h"
#include "print/plot/GaugePlotter.h"
#include "CommandOutput.h"

namespace {

using lm_test::CommandOutput;
using lm_test::PdfPageCount;

using XyPrintSource = ViewPrintSource<CXyView>;

// The print dialog answered with a PDF file.
struct PdfDialog {
    std::string path;
    int asked = 0;
    PrintDialogHandler old;
    explicit PdfDialog(const std::string& p) : path(p) {
        std::filesystem::remove(path);
        old = SetPrintDialogHandler([this](PrintDialogRequest& r) {
            ++asked;
            r.info->m_pd.pdfPath = path.c_str();
            r.info->m_pd.orientation = 2;
            return true;
        });
    }
    ~PdfDialog() { SetPrintDialogHandler(old); }
};

// Pixels of a rendered page in the trace colour of the fixture's graph (yellow), leaving out
// straight lines (frame edges, cursor lines) that fill a row or a column.
int TracePixels(const QImage& img) {
    auto yellow = [&](int x, int y) {
        const QRgb c = img.pixel(x, y);
        return qRed(c) > 150 && qGreen(c) > 150 && qBlue(c) < 100;
    };
    std::vector<int> rows(img.height()), cols(img.width());
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (yellow(x, y)) ++rows[y], ++cols[x];
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (yellow(x, y) && rows[y] < 15 && cols[x] < 15) ++n;
    return n;
}

QImage Render(const std::string& pdf, const std::string& png) {
    // Without smoothing: a hairline trace keeps its full colour at this resolution.
    const std::string cmd = "pdftoppm -r 50 -aa no -aaVector no -png -singlefile '" + pdf + "' '" + png + "'";
    if (std::system(cmd.c_str()) != 0) return QImage();
    return QImage(QString::fromStdString(png + ".png"));
}

struct PrintFixture {
    xytest::XyHarness h;
    CPrtGraph engine;
    XyPrintSource source;
    PrintFixture() {
        SetProfileStore(nullptr);
        auto o = xytest::SineOptions(2000);
        EXPECT_TRUE(h.Open(xytest::WriteFixture("xyprint.MEM", wavefix::WriteCode1File(o))));
        h.Composed();
        source.view = &h.view;
        engine.SetViewSource(&source);
        CXyView::SetPrintEngine(&engine);
    }
    ~PrintFixture() { CXyView::SetPrintEngine(nullptr); }
    void Command(UINT id) { h.view.SendMessage(WM_COMMAND, id, 0); }
};

// The detail print of one line graph of channels 0 and 1 in blue, with a pen `width` wide.
struct DetailPrint {
    xytest::XyHarness h;
    CPrtGraph engine;
    XyPrintSource source;
    DetailPrint(const std::string& recording, int width) {
        SetProfileStore(nullptr);
        EXPECT_TRUE(h.Open(recording));
        h.ShowOneGraph(1, RGB(0, 0, 255));
        h.view.SetGraphLineWidth(0, width);
        h.Composed();
        source.view = &h.view;
        engine.SetViewSource(&source);
        PrintSettings s;
        s.GridFlagXY = 1;
        engine.SetSettings(s);
        CXyView::SetPrintEngine(&engine);
    }
    ~DetailPrint() { CXyView::SetPrintEngine(nullptr); }
    // Prints the page into the file; answers its size.
    std::uintmax_t Print(const std::string& pdf) {
        PdfDialog dlg(pdf);
        h.view.SendMessage(WM_COMMAND, 33409, 0);
        std::error_code ec;
        const std::uintmax_t size = std::filesystem::file_size(pdf, ec);
        EXPECT_FALSE(ec) << engine.GetErrorText().GetString();
        return ec ? 0 : size;
    }
};

// The blue pixels of a page rendered with smoothing: the trace, also where it covers a
// pixel in part.
std::vector<bool> BluePixels(const QImage& page) {
    const QImage img = page.convertToFormat(QImage::Format_RGB32);
    std::vector<bool> on(static_cast<std::size_t>(img.width()) * img.height());
    for (int y = 0; y < img.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            on[static_cast<std::size_t>(y) * img.width() + x] =
                qBlue(row[x]) - std::max(qRed(row[x]), qGreen(row[x])) > 48;
    }
    return on;
}

} // namespace

// Ctrl+P: one page with the composed view on it (the traces in their colours); the screen
// colours and pens are back afterwards. Without an engine the screen print still works.
TEST(XyPrint, ScreenPrintPutsTheViewOnOnePdfPage) {
    for (bool withEngine : {true, false}) {
        PrintFixture f;
        if (!withEngine) CXyView::SetPrintEngine(nullptr);
        const int mode = f.h.view.GetColourMode();
        const std::string pdf = xytest::OutputPath(withEngine ? "xy-screen-print.pdf" : "xy-screen-print-bare.pdf");
        PdfDialog dlg(pdf);
        f.Command(33411);
        EXPECT_EQ(dlg.asked, 1);
        ASSERT_TRUE(std::filesystem::exists(pdf));
        EXPECT_EQ(PdfPageCount(pdf), 1);
        const QImage page = Render(pdf, xytest::OutputPath(withEngine ? "xy-screen-print" : "xy-screen-print-bare"));
        ASSERT_FALSE(page.isNull());
        EXPECT_GT(TracePixels(page), 100);
        EXPECT_FALSE(f.h.view.IsDetailPrint());
        EXPECT_EQ(f.h.view.GetColourMode(), mode);
    }
}

// The print engine reads the X-Y view as an X-Y record: the shown graphs with their
// channel pairs and the synthesis range.
TEST(XyPrint, PrintStateCarriesGraphsAndRange) {
    PrintFixture f;
    PrintViewState s;
    f.h.view.FillPrintState(s);
    EXPECT_EQ(s.kind, PrintViewState::Xy);
    EXPECT_EQ(s.xyStart, f.h.view.GetRangeStart());
    EXPECT_EQ(s.xyEnd, f.h.view.GetRangeEnd());
    int on = 0;
    for (int g = 0; g < 16; ++g) {
        const XyGraphSetting* r = f.h.view.XyGraphAt(g);
        ASSERT_TRUE(r);
        EXPECT_EQ(s.xyGraphs[g].on, r->shown);
        EXPECT_EQ(s.xyGraphs[g].xChannel, r->channel[0]);
        EXPECT_EQ(s.xyGraphs[g].yChannel, r->channel[1]);
        on += r->shown;
    }
    EXPECT_GT(on, 0);
    EXPECT_GE(s.analog.size(), 2u);
    EXPECT_TRUE(s.hasDocument);
}

// Ctrl+Shift+P: the engine lays out the X-Y page from the view and prints it.
TEST(XyPrint, DetailPrintGoesThroughTheEngine) {
    PrintFixture f;
    PrintSettings s;
    s.GridFlagXY = 1;  // solid grid: a dotted one costs a mark per dot
    f.engine.SetSettings(s);
    const std::string pdf = xytest::OutputPath("xy-detail-print.pdf");
    PdfDialog dlg(pdf);
    f.Command(33409);
    EXPECT_TRUE(f.h.view.IsDetailPrint());
    ASSERT_TRUE(std::filesystem::exists(pdf)) << f.engine.GetErrorText().GetString();
    EXPECT_EQ(PdfPageCount(pdf), 1);
    const QImage page = Render(pdf, xytest::OutputPath("xy-detail-print"));
    ASSERT_FALSE(page.isNull());
    EXPECT_GT(TracePixels(page), 100);  // the ellipse, not only frame and gauges
}

// The detail print of a recording of many pairs costs the page what its picture holds: four
// times the pairs of noise, whose lines cover the graph, make no larger a page.
TEST(XyPrint, DetailPrintOfManyPairsIsBoundedByItsPicture) {
    std::uintmax_t size[2] = {};
    for (int k = 0; k < 2; ++k) {
        const std::uint32_t pairs = k == 0 ? 40000 : 160000;
        const std::string name = "xy-detail-noise" + std::to_string(pairs);
        DetailPrint p(xytest::PairsRecording((name + ".MEM").c_str(), pairs, true), 5);
        size[k] = p.Print(xytest::OutputPath((name + ".pdf").c_str()));
        EXPECT_GT(size[k], 0u);
    }
    EXPECT_LT(size[1], size[0] + size[0] / 4);
}

// Drawn as the device pixels it covers, the detail print's curve shows what the page of its
// every line shows: rendered with smoothing, the two pages' blue pixels lie where the other's
// lie (within a pixel, where the renderer smooths an edge otherwise).
TEST(XyPrint, DetailPrintAsCoverageShowsThePageOfItsLines) {
    const struct {
        const char* name;
        std::uint32_t pairs;
        bool noise;
    } cases[] = {{"noise", 300, true}, {"circle", 3000, false}};
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        DetailPrint p(xytest::PairsRecording((std::string("xy-detail-") + t.name + ".MEM").c_str(),
                                             t.pairs, t.noise),
                      2);
        QImage page[2];
        for (int k = 0; k < 2; ++k) {
            // Every line kept as a path, then no more than 64 calls: the coverage.
            p.engine.GetPlotter().SetXyPathLimit(k == 0 ? SIZE_MAX : 64);
            const std::string name =
                std::string("xy-detail-") + t.name + (k == 0 ? "-lines" : "-covered");
            ASSERT_GT(p.Print(xytest::OutputPath((name + ".pdf").c_str())), 0u);
            const std::string png = xytest::OutputPath(name.c_str());
            const std::string cmd =
                "pdftoppm -r 200 -png -singlefile '" + png + ".pdf' '" + png + "'";
            ASSERT_EQ(std::system(cmd.c_str()), 0);
            page[k] = QImage(QString::fromStdString(png + ".png"));
            ASSERT_FALSE(page[k].isNull());
        }
        ASSERT_EQ(page[0].size(), page[1].size());
        const int w = page[0].width(), h = page[0].height();
        const std::vector<bool> on[2] = {BluePixels(page[0]), BluePixels(page[1])};
        auto near = [&](const std::vector<bool>& v, int x, int y) {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (x + dx >= 0 && x + dx < w && y + dy >= 0 && y + dy < h &&
                        v[static_cast<std::size_t>(y + dy) * w + x + dx])
                        return true;
            return false;
        };
        int count[2] = {}, alone[2] = {};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int k = 0; k < 2; ++k)
                    if (on[k][static_cast<std::size_t>(y) * w + x]) {
                        ++count[k];
                        alone[k] += !near(on[1 - k], x, y);
                    }
        EXPECT_GT(count[0], 1000);
        EXPECT_LE(alone[0], count[0] / 100);
        EXPECT_LE(alone[1], count[0] / 100);
        EXPECT_NEAR(count[1], count[0], count[0] / 20);
    }
}
