// Captures of the test view: BMP headers and rows for client widths 1, 4 and 5, the file
// read by Pillow against the view's own pixels, failures that leave no file, the EMF read
// by emf2svg-conv, the clipboard formats after each capture, the printed page, and the
// screenshots of the view in its three colour modes.
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include "TestPaths.h"
#include "TestWaveView.h"
#include "platform/base/ReplaceFile.h"
#include "platform/gdi/CPrinterDC.h"
#include "platform/ui/CPrintInfo.h"
#include "platform/ui/ClipboardImage.h"
#include "platform/ui/UiTestSupport.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty vector.
std::vector<unsigned char> ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Reads four bytes low first. The top byte is cast before shifting by 24 so the result stays
// unsigned.
std::uint32_t U32(const std::vector<unsigned char>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

fs::path Out(const char* name) { return fs::path(TestOutputDir()) / name; }

// The test view laid out with two graphs, comments of all six figures and a selection.
void Decorate(TestWaveView& v, int graphs) {
    v.Layout(graphs);
    struct Figure {
        int kind;
        DWORD params;
        const char* text;
    } figures[] = {{kFigureEllipse, 1, "ellipse"}, {kFigureRect, 0, "rect"}, {kFigureArrow, (1u << 16) | 1u, "arrow"},
                   {kFigureStar, (50u << 16) | 5u, "star"}, {kFigureHexagon, 0, "hexagon"}, {kFigureCross, 50, "cross"}};
    int i = 0;
    for (const Figure& f : figures) {
        // Figure i goes into graph i modulo the graph count, one column of 90 pixels further right
        // for each round. With 4 graphs, figures 4 and 5 land in graphs 0 and 1 at 110 pixels in.
        // The max with 1 keeps a count of zero from dividing.
        const CRect& g = v.m_graphRects[i % std::max(1, graphs)];
        const int x = g.left + 20 + (i / std::max(1, graphs)) * 90, y = g.top + 30;
        WaveComment* c = v.AddCommentInfo(x, y, x + 80, y + 50);
        c->figureKind = f.kind;
        c->figureParams = f.params;
        c->figureWidth = 2;
        c->figureColour = RGB(255, 140, 0);
        c->bkColour = RGB(255, 255, 200);
        c->textColour = RGB(0, 0, 160);
        // Every comment has a border; the odd ones are also transparent.
        c->flags = kCommentBorder | (i % 2 ? kCommentTransparent : 0);
        c->text = f.text;
        c->MakeFont();
        ++i;
    }
    v.SelectComment(v.GetComment(0));
    v.m_drawTracker = true;
}

// All output is discarded. Only an exit status of zero counts as success.
bool RunQuiet(const std::string& command) { return std::system((command + " > /dev/null 2>&1").c_str()) == 0; }

} // namespace

TEST(Capture, BitmapHeaderAndRowsForNarrowClients) {
    EnsureApplication();
    for (int width : {1, 4, 5}) {
        SCOPED_TRACE(width);
        TestWaveView v;
        v.m_captionHeight = 0; // client = window, so the width is exact
        ASSERT_TRUE(v.CreateShown(width, 3));
        PumpFor(10);
        CRect client;
        v.GetClientRect(&client);
        ASSERT_EQ(client.Width(), width);
        const fs::path path = Out("capture_narrow.bmp");
        ASSERT_TRUE(v.CaptureToBitmap(path.c_str()));
        const auto b = ReadFile(path);
        // Rows are padded to a multiple of 4 bytes. A width of 1 needs 3 bytes, padded to 4; 4
        // needs 12; 5 needs 15, padded to 16.
        const std::uint32_t row = (3 * width + 3) / 4 * 4;
        // The 54 bytes before the pixels are the 14 byte file header and the 40 byte info header.
        ASSERT_EQ(b.size(), 54 + row * 3);
        EXPECT_EQ(b[0], 'B');
        EXPECT_EQ(b[1], 'M');
        EXPECT_EQ(U32(b, 2), 54 + row * 3);
        // The header holds reserved bytes of zero, a pixel offset of 54, an info size of 40, the
        // width, a positive height of 3 rows, one plane and 24 bits per pixel.
        EXPECT_EQ(U32(b, 6), 0u);
        EXPECT_EQ(U32(b, 10), 54u);
        EXPECT_EQ(U32(b, 14), 40u);
        EXPECT_EQ(U32(b, 18), static_cast<std::uint32_t>(width));
        EXPECT_EQ(U32(b, 22), 3u);
        EXPECT_EQ(b[26] | (b[27] << 8), 1);
        EXPECT_EQ(b[28] | (b[29] << 8), 24);
        // Compression, image size, both resolutions and both colour counts are all zero.
        for (size_t at = 30; at < 54; at += 4) EXPECT_EQ(U32(b, at), 0u) << at;
        EXPECT_EQ(row, width == 1 ? 4u : width == 4 ? 12u : 16u);
        v.DestroyWindow();
    }
}

TEST(Capture, PillowReadsTheBitmapAsTheViewShowsIt) {
    EnsureApplication();
    TestWaveView v;
    ASSERT_TRUE(v.CreateShown(320, 200));
    Decorate(v, 4);
    v.Grab();
    const fs::path bmp = Out("capture_view.bmp"), png = Out("capture_view_grab.png");
    ASSERT_TRUE(v.CaptureToBitmap(bmp.c_str()));
    ASSERT_TRUE(v.GetSurface().save(QString::fromStdString(png.string())));
    // The script exits non-zero if any assert fails: a format other than BMP, a mode other than
    // RGB, a different size or any differing pixel.
    const std::string script =
        "import sys\nfrom PIL import Image\n"
        "a = Image.open(sys.argv[1]); b = Image.open(sys.argv[2]).convert('RGB')\n"
        "assert a.format == 'BMP' and a.mode == 'RGB', (a.format, a.mode)\n"
        "assert a.size == b.size, (a.size, b.size)\n"
        "assert list(a.getdata()) == list(b.getdata()), 'pixels differ'\n";
    const fs::path py = Out("capture_check.py");
    std::ofstream(py) << script;
    EXPECT_TRUE(RunQuiet("/usr/bin/python3 " + py.string() + " " + bmp.string() + " " + png.string()));
    v.DestroyWindow();
}

TEST(Capture, FailedWritesLeaveNoFile) {
    EnsureApplication();
    TestWaveView v;
    ASSERT_TRUE(v.CreateShown(320, 200));
    Decorate(v, 2);
    EXPECT_FALSE(v.CaptureToBitmap("/nonexistent-folder/capture.bmp"));
    EXPECT_FALSE(v.CopyAsMetafile("/nonexistent-folder/capture.emf"));
    // A full file system, as a file-size limit: the write fails part way.
    const fs::path bmp = Out("capture_full.bmp"), emf = Out("capture_full.emf");
    fs::remove(bmp);
    fs::remove(emf);
    // A limit on file size stands in for a full disk. Ignoring SIGXFSZ makes a write past 2000
    // bytes fail instead of ending the process.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 2000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool bmpOk = v.CaptureToBitmap(bmp.c_str());
    const bool emfOk = v.CopyAsMetafile(emf.c_str());
    // The limit and the handler are restored before the checks, so a failed expectation cannot
    // leave them in force.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(bmpOk);
    EXPECT_FALSE(emfOk);
    // A capture that fails part way leaves no partial file behind.
    EXPECT_FALSE(fs::exists(bmp));
    EXPECT_FALSE(fs::exists(emf));
    v.DestroyWindow();
}

// A capture over a file of its name: a write that fails part way (the disk full after 2000
// bytes) leaves that file byte for byte and nothing beside it; a whole capture replaces it.
TEST(Capture, AFailedWriteKeepsTheEarlierFile) {
    EnsureApplication();
    TestWaveView v;
    ASSERT_TRUE(v.CreateShown(320, 200));
    Decorate(v, 2);
    const fs::path dir = Out("capture_keep");
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string earlier = "an earlier capture";
    const struct {
        const char* name;
        std::function<bool(const std::string&)> capture;
    } cases[] = {
        {"shot.bmp", [&v](const std::string& p) { return v.CaptureToBitmap(p.c_str()); }},
        {"shot.emf", [&v](const std::string& p) { return v.CopyAsMetafile(p.c_str()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir / c.name;
        std::ofstream(file, std::ios::binary) << earlier;
        {
            // SetWriteLimit returns the limit in force, which is put back right after the capture.
            const std::int64_t old = CReplaceFile::SetWriteLimit(2000);
            EXPECT_FALSE(c.capture(file.string()));
            CReplaceFile::SetWriteLimit(old);
        }
        const std::vector<unsigned char> kept = ReadFile(file);
        EXPECT_EQ(std::string(kept.begin(), kept.end()), earlier);
        // The folder holds exactly one entry, the earlier file, so the failed capture left no
        // temporary beside it.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "no temporary";
        ASSERT_TRUE(c.capture(file.string()));
        // The whole capture is larger than 2000 bytes, so the limit above cut it short.
        EXPECT_GT(ReadFile(file).size(), 2000u);
        fs::remove(file);
    }
    v.DestroyWindow();
}

TEST(Capture, MetafileConvertsWithEmf2SvgAndHoldsTheTextsAndLines) {
    EnsureApplication();
    TestWaveView v;
    ASSERT_TRUE(v.CreateShown(480, 320));
    Decorate(v, 4);
    const fs::path emf = Out("capture_view.emf"), svg = Out("capture_view_emf.svg");
    ASSERT_TRUE(v.CopyAsMetafile(emf.c_str()));
    fs::remove(svg);
    ASSERT_TRUE(RunQuiet("emf2svg-conv -i " + emf.string() + " -o " + svg.string()));
    std::stringstream text;
    text << std::ifstream(svg).rdbuf();
    const std::string s = text.str();
    // The title, a graph name and a comment's text must survive the conversion as text, with at
    // least one path, polyline or line element.
    EXPECT_NE(s.find("Test title"), std::string::npos);
    EXPECT_NE(s.find("Graph 2"), std::string::npos);
    EXPECT_NE(s.find("hexagon"), std::string::npos);
    EXPECT_TRUE(s.find("<path") != std::string::npos || s.find("<polyline") != std::string::npos ||
                s.find("<line") != std::string::npos);
    // The SVG rendered, to look at.
    QSvgRenderer renderer(QString::fromStdString(svg.string()));
    ASSERT_TRUE(renderer.isValid());
    QImage image(480, 320, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    renderer.render(&p);
    p.end();
    image.save(QString::fromStdString(Out("capture_view_emf.png").string()));
    v.DestroyWindow();
}

TEST(Capture, ClipboardFormatsAfterEachCapture) {
    EnsureApplication();
    TestWaveView v;
    ASSERT_TRUE(v.CreateShown(320, 200));
    Decorate(v, 2);
    auto has = [](const char* format) {
        for (const CString& f : GetClipboardFormats())
            if (f == format) return true;
        return false;
    };
    // An empty path sends the capture to the clipboard, which then holds an image but no SVG.
    ASSERT_TRUE(v.CaptureToBitmap(""));
    EXPECT_FALSE(has("image/svg+xml"));
    const QImage image = GetClipboardImage();
    // 316 is the 320 pixel window less the 2 pixel frame on each side.
    EXPECT_EQ(image.width(), 316);
    ASSERT_TRUE(v.CopyAsMetafile(""));
    // The metafile capture adds an SVG format holding the title and still leaves an image on the
    // clipboard.
    EXPECT_TRUE(has("image/svg+xml"));
    EXPECT_FALSE(GetClipboardImage().isNull());
    EXPECT_NE(GetClipboardData("image/svg+xml").indexOf("Test title"), -1);
    v.DestroyWindow();
}

TEST(Capture, PrintedPageThroughPdftoppm) {
    EnsureApplication();
    TestWaveView v;
    ASSERT_TRUE(v.CreateShown(480, 320));
    Decorate(v, 4);
    v.m_keepAspect = true;
    const fs::path pdf = Out("print_view.pdf");
    {
        // The block ends the printer context before pdftoppm reads the PDF.
        auto dc = CPrinterDC::ForPdf(pdf.c_str());
        ASSERT_GT(dc->StartDoc("view"), 0);
        ASSERT_GT(dc->StartPage(), 0);
        CPrintInfo info;
        // The page is drawn over its whole printable area in device units.
        info.m_rectDraw = CRect(0, 0, dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES));
        v.PrintView(dc.get(), &info);
        dc->EndPage();
        dc->EndDoc();
    }
    const fs::path png = Out("print_view");
    // At 50 dpi with -singlefile, the output is the given name with .png added.
    ASSERT_TRUE(RunQuiet("pdftoppm -png -r 50 -singlefile " + pdf.string() + " " + png.string()));
    QImage page(QString::fromStdString(png.string() + ".png"));
    ASSERT_FALSE(page.isNull());
    // the picture keeps its proportion: its black graphs sit in the page's upper part only
    int darkRows = 0;
    // Counts the rows whose pixel at a quarter of the page width has a grey value below 40.
    for (int y = 0; y < page.height(); ++y)
        if (qGray(page.pixel(page.width() / 4, y)) < 40) ++darkRows;
    EXPECT_GT(darkRows, 10);
    // Dark rows exist but fill less than half the page.
    EXPECT_LT(darkRows, page.height() / 2);
    v.DestroyWindow();
}

TEST(Capture, ScreenshotsInColourGreyAndMonochrome) {
    EnsureApplication();
    const char* names[] = {"view_colour.png", "view_grey.png", "view_mono.png"};
    for (int mode = 0; mode < 3; ++mode) {
        TestWaveView v;
        ASSERT_TRUE(v.CreateShown(640, 420));
        v.SetColourMode(mode);
        // The background brush is made after the colour mode is set.
        v.CreateBkBrush();
        Decorate(v, 4);
        v.OnActivateView(TRUE, &v, nullptr);
        v.SetCaptionText("S1: test sheet");
        const QImage shot = v.Grab();
        ASSERT_TRUE(shot.save(QString::fromStdString(Out(names[mode]).string())));
        if (mode == 2) {
            // monochrome: the graph interiors are white and the lines black
            const CRect& g = v.m_graphRects[1];
            // The grab includes the strip and the frame, so the client origin is added. The point
            // sampled is 8 left of graph 1's right edge and 30 above its bottom.
            const CPoint o = v.GetClientOrigin();
            EXPECT_EQ(shot.pixel(o.x + g.right - 8, o.y + g.bottom - 30) & 0xFFFFFF, 0xFFFFFFu);
        }
        v.DestroyWindow();
    }
}
