// The X-Y view's print commands: screen print and detail print of a sine/cosine fixture into
// PDF files through the print-dialog hook, read back with poppler.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "XyViewHarness.h"
#include "platform/base/Profile.h"
#include "platform/ui/ViewPrinting.h"
#include "ViewPrintSource.h"
#include "print/engine/PrintView.h"
#include "print/engine/PrtGraph.h"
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
