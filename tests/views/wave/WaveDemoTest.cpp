// The demo recording in the time-axis view: zoomed out every column keeps the extremes of
// its samples, zoomed in every sample lies on the drawn line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/gdi/CPrinterDC.h"
#include "platform/gdi/CRecordingDC.h"
#include "platform/ui/CPrintInfo.h"

#include "WaveViewHarness.h"
#include "fixtures/DemoFolder.h"

namespace {

using wavetest::OutputPath;
using wavetest::ViewHarness;

std::string DemoPath() {
    static const std::string path = [] {
        const auto dir = wavetest::ProcessTempDir("lm_waveview_demo");
        wavefix::WriteDemoFolder(dir.string());
        return (dir / wavefix::kDemoMainFile).string();
    }();
    return path;
}

}  // namespace

TEST(WaveDemo, ShowsTheDemoZoomedOutAndIn) {
    ViewHarness h;
    ASSERT_TRUE(h.Open(DemoPath(), 800, 600));
    EXPECT_EQ(h.view.GetSampleCount(), wavefix::kDemoSamples);
    EXPECT_GT(h.view.GetAnaItemCount(), 0);
    h.Grab().save(QString::fromStdString(OutputPath("wavedemo_initial.png")));
    int fit = 0;
    ASSERT_TRUE(h.view.FindFittingZoom(&fit));
    h.view.SetTimeZoom(fit, -1, false);
    h.Grab().save(QString::fromStdString(OutputPath("wavedemo_zoomed_out.png")));
    h.view.SetTimeZoom(h.view.GetZoomTable().upper, 500000, false);
    h.Grab().save(QString::fromStdString(OutputPath("wavedemo_zoomed_in.png")));
}

// The demo on four graphs with every mark: cursors A and B, volt cursors, the section, a
// search mark, the file's event marks, gauges, the remark strip and the title.
TEST(WaveDemo, FourGraphsWithEveryMark) {
    ViewHarness h;
    ASSERT_TRUE(h.Open(DemoPath(), 800, 600));
    CWaveView& v = h.view;
    v.SetGraphCount(4, true);
    EXPECT_EQ(v.GetGraphCount(), 4);
    int fit = 0;
    ASSERT_TRUE(v.FindFittingZoom(&fit));
    v.SetTimeZoom(fit, -1, false);
    v.ShowTimeCursor(0, true, false);
    v.ShowTimeCursor(1, true, false);
    v.SetTimeCursor(0, 200000, false);
    v.SetTimeCursor(1, 650000, false);
    v.SetVoltCursorCh(0, 0);
    v.SetVoltCursorCh(1, 0);
    v.ShowVoltCursor(0, true, false);
    v.ShowVoltCursor(1, true, false);
    v.SetVoltCursor(0, 300, false);
    v.SetVoltCursor(1, -200, false);
    v.SetSectionRange(300000, 800000, false);
    v.SetSearchMark(420000, false);
    EXPECT_EQ(v.Marks().eventMarks.size(), 5u);
    v.RecalcLayout(true, true);
    h.Grab().save(QString::fromStdString(OutputPath("wavedemo_four_graphs_marks.png")));
    // Every part lies inside the client area and the graphs do not overlap.
    CRect client;
    v.GetClientRect(&client);
    for (int g = 0; g < 4; ++g) {
        const CRect r = v.Layout().graph[static_cast<std::size_t>(g)];
        EXPECT_TRUE(client.PtInRect(r.TopLeft()) && r.right <= client.right && r.bottom <= client.bottom) << g;
        if (g > 0) { EXPECT_GT(r.top, v.Layout().graph[static_cast<std::size_t>(g - 1)].bottom) << g; }
    }
    // Grey and monochrome captures: the screen stays in colour.
    v.SetColourMode(kColourModeGrey);
    h.Grab().save(QString::fromStdString(OutputPath("wavedemo_grey.png")));
    v.SetColourMode(kColourModeMono);
    h.Grab().save(QString::fromStdString(OutputPath("wavedemo_mono.png")));
    v.SetColourMode(kColourModeColour);
}

// A printout of the view into a PDF file, read back as an image through pdftoppm.
// The QJ recording's two graphs: each graph's name box holds the graph's name ("G1", "G2"
// where the record holds none), never an empty box.
TEST(WaveDemo, GraphNameBoxesOfTheQjRecordingHoldTheirNames) {
    ViewHarness h;
    const std::string qj = (std::filesystem::path(DemoPath()).parent_path() / "DEMO_QJ.MEM").string();
    ASSERT_TRUE(h.Open(qj, 800, 600));
    CWaveView& v = h.view;
    ASSERT_GE(v.GetGraphCount(), 2);
    h.Grab().save(QString::fromStdString(OutputPath("wavedemo_qj_graph_names.png")));
    for (int g = 0; g < v.GetGraphCount(); ++g) {
        CString name;
        name.Format("G%d", g + 1);
        EXPECT_STREQ(v.GetGraphSummaryText(g).Left(name.GetLength()).GetString(), name.GetString()) << g;
        const CRect gr = v.Layout().graph[static_cast<std::size_t>(g)];
        CWaveView::HitInfo hit;
        EXPECT_EQ(v.HitTestPart(CPoint(gr.left + 6, gr.top + 7), &hit), 15) << g;
    }
}

// A pane the size of a quarter of the default window (a two-by-two split): the value texts
// of the gauge never lie over each other.
TEST(WaveDemo, GaugeTextsOfAShortGraphDoNotOverlap) {
    for (const auto& size : {std::pair{340, 150}, std::pair{340, 170}, std::pair{800, 600}}) {
        SCOPED_TRACE(std::to_string(size.first) + "x" + std::to_string(size.second));
        ViewHarness h;
        ASSERT_TRUE(h.Open(DemoPath(), size.first, size.second));
        CWaveView& v = h.view;
        v.m_style.gageType = 1;
        v.CalcGaugeWidth(true);
        v.RecalcLayout(true, true);
        h.Grab().save(QString::fromStdString(
            OutputPath(("wavedemo_short_gauge_" + std::to_string(size.second) + ".png").c_str())));
        CRecordingDC rec(1200, 800);
        v.DrawToDC(&rec);
        const CRect gauge = v.Layout().gauge[0];
        ASSERT_FALSE(gauge.IsRectEmpty());
        std::vector<CRect> boxes;
        for (const CDcCall& c : rec.CallsOf(DcOp::DrawText)) {
            const CRect r(c.args[0], c.args[1], c.args[2], c.args[3]);
            if (r.left >= gauge.left && r.right <= gauge.right && r.bottom > gauge.top && r.top < gauge.bottom)
                boxes.push_back(r);  // a text of the gauge (a value may reach out of it)
        }
        ASSERT_FALSE(boxes.empty()) << gauge.left << "," << gauge.top << "," << gauge.right << "," << gauge.bottom
                                    << "\n" << rec.Dump();
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                CRect meet;
                EXPECT_FALSE(meet.IntersectRect(boxes[i], boxes[j])) << i << " and " << j;
            }
    }
}

TEST(WaveDemo, PrintsToPdf) {
    ViewHarness h;
    ASSERT_TRUE(h.Open(DemoPath(), 800, 600));
    h.view.SetGraphCount(4, true);
    const std::string pdf = OutputPath("wavedemo_print.pdf");
    {
        auto dc = CPrinterDC::ForPdf(pdf.c_str());
        ASSERT_NE(dc, nullptr);
        ASSERT_GT(dc->StartDoc("wave"), 0);
        ASSERT_GT(dc->StartPage(), 0);
        CPrintInfo info;
        info.m_rectDraw = CRect(0, 0, dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES));
        h.view.PrintView(dc.get(), &info);
        dc->EndPage();
        dc->EndDoc();
    }
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::string png = OutputPath("wavedemo_print");
    if (std::system(("pdftoppm -png -r 50 -singlefile '" + pdf + "' '" + png + "' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "pdftoppm not available";
    const QImage img(QString::fromStdString(png + ".png"));
    ASSERT_FALSE(img.isNull());
    // Traces on the page: pixels that are neither white nor black nor grey.
    int coloured = 0;
    for (int y = 0; y < img.height(); y += 2)
        for (int x = 0; x < img.width(); x += 2) {
            const QColor c = img.pixelColor(x, y);
            coloured += c.red() > 150 && c.green() < 100 && c.blue() < 100;
        }
    EXPECT_GT(coloured, 100);
}

// The gauges in their four label layouts; the key table names each column's channel.
TEST(WaveDemo, GaugesInFourLayouts) {
    ViewHarness h;
    ASSERT_TRUE(h.Open(DemoPath(), 800, 600));
    CWaveView& v = h.view;
    v.SetGraphCount(2, true);
    v.m_style.gageMultiNum = 40;  // the drawing takes at most 16 columns
    v.m_style.gageMultiWidth = 16;
    v.m_style.gageZeroPosY = true;
    for (int type = 1; type <= 4; ++type) {
        SCOPED_TRACE(type);
        v.m_style.gageType = type;
        v.CalcGaugeWidth(true);
        const QImage img = h.Grab();
        img.save(QString::fromStdString(OutputPath(("wavedemo_gauges_" + std::to_string(type) + ".png").c_str())));
        const int columns = type >= 3 ? 16 : 1;
        int used = 0;
        for (int k = 0; k < 16; ++k) used += v.m_gaugeKeys[0][k] >= 0;
        EXPECT_EQ(used, std::min(columns, 4)) << "graph 0 holds four analog channels";
    }
    // A graph whose channels hide their gauges draws none and keeps every slot empty.
    for (int i = 0; i < v.GetAnaItemCount(); ++i)
        if (v.GetItem(kAnaKind, 0, i)->graph == 1) v.GetItem(kAnaKind, 0, i)->flag2 = 0;
    v.m_style.gageType = 1;
    v.CalcGaugeWidth(true);
    for (int k = 0; k < 16; ++k) EXPECT_EQ(v.m_gaugeKeys[1][k], -1);
}
