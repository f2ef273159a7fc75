/*
 * Checks that each drawing target other than the screen produces what its format or device
 * expects. A recorded enhanced metafile is checked field by field in its header and then converted
 * to SVG by emf2svg-conv. A PDF printer page is rendered back to pixels by pdftoppm and probed. An
 * SVG writer and a recording DC are read back as text. Memory DCs are checked pixel by pixel for
 * blits, scrolls, mapping modes, BMP encoding and image lists. DrawFigure is the one scene shared
 * by the metafile and SVG tests, so the texts, shapes and colours those tests look for come from
 * it.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

#include "GdiTestUtil.h"
#include "platform/base/GccFalsePositive.h"
#include "platform/gdi/BmpWriter.h"
#include "platform/gdi/CImageList.h"
#include "platform/gdi/CMetaFileDC.h"
#include "platform/gdi/CPrinterDC.h"
#include "platform/gdi/CRecordingDC.h"
#include "platform/gdi/CSvgDC.h"
#include "TestPaths.h"

namespace {

// Joins the test output directory and a file name with a slash; every file this test file writes
// goes through it.
std::string OutPath(const char* name) { return std::string(TestOutputDir()) + "/" + name; }

// Reads a whole file in binary mode. A file that cannot be opened yields an empty string, which
// the callers then assert against.
std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Reads a little-endian 32-bit value, the byte order of the metafile and BMP headers. The top byte
// is cast before its 24-bit shift so that it cannot overflow int. The caller must keep at + 3
// inside the vector, since operator[] does no bounds check.
std::uint32_t U32At(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// Covers x 20 to 320 and y 20 to 230. The pen RGB(200, 0, 0) and brush RGB(0, 120, 255) are what
// the metafile test later finds as #C80000 and #0078FF (200 is 0xC8, 120 is 0x78). A negative
// lfHeight asks for a character height of 20.
void DrawFigure(CDC& dc) {
    CPen pen(PS_SOLID, 2, RGB(200, 0, 0));
    CBrush brush(RGB(0, 120, 255));
    CFont font;
    LOGFONT lf;
    lf.lfHeight = -20;
    std::strcpy(lf.lfFaceName, "Arial");
    font.CreateFontIndirect(&lf);
    // The old objects are reselected at the end in reverse order, because the pen, brush and font
    // are locals that are destroyed on return and must not stay selected in dc.
    CPen* op = dc.SelectObject(&pen);
    CBrush* ob = dc.SelectObject(&brush);
    CFont* of = dc.SelectObject(&font);
    dc.Rectangle(20, 20, 200, 120);
    dc.Ellipse(220, 20, 320, 120);
    dc.MoveTo(20, 150);
    dc.LineTo(320, 150);
    const POINT tri[] = {{20, 170}, {120, 170}, {70, 230}};
    dc.Polygon(tri, 3);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(150, 180, "Figure 1");
    dc.FillSolidRect(250, 200, 40, 30, RGB(0, 200, 0));
    dc.SelectObject(of);
    dc.SelectObject(ob);
    dc.SelectObject(op);
}

TEST(MetaFile, RecordsAValidEnhancedMetafile) {
    EnsureGuiApp();
    const std::string emf = OutPath("figure.emf");
    CMetaFileDC dc;
    ASSERT_TRUE(dc.CreateEnhanced(nullptr, emf.c_str(), nullptr, nullptr));
    EXPECT_EQ(dc.m_hAttribDC, nullptr);
    EXPECT_FALSE(dc.IsPrinting());
    DrawFigure(dc);
    const std::vector<std::uint8_t> bytes = dc.CloseEnhanced();
    ASSERT_GT(bytes.size(), 108u);
    // Header fields sit at fixed offsets: record type at 0, bounds left at 8 and right at 16,
    // frame right at 32, signature at 40, byte count at 48. The end-of-file record is expected to
    // start 20 bytes before the end.
    EXPECT_EQ(U32At(bytes, 0), 1u);                     // header record
    EXPECT_EQ(U32At(bytes, 40), 0x464D4520u);           // signature
    EXPECT_EQ(U32At(bytes, 48), bytes.size());          // total size
    EXPECT_EQ(U32At(bytes, bytes.size() - 20), 14u);    // end-of-file record last
    // Bounds in device pixels around the figure, frame in 0.01 mm.
    EXPECT_EQ(static_cast<std::int32_t>(U32At(bytes, 8)), 20);
    // The ellipse and the line reach x = 320, so the right bound must lie at or next to it.
    EXPECT_GE(static_cast<std::int32_t>(U32At(bytes, 16)), 319);
    // Frame units are 0.01 mm at 96 dpi: 320 * 2540 / 96 = 8466 in integer arithmetic, with 40
    // units of slack.
    EXPECT_NEAR(static_cast<std::int32_t>(U32At(bytes, 32)), 320 * 2540 / 96, 40);

    const std::string svg = OutPath("figure-emf.svg");
    // Deleting the old SVG first means a stale file from an earlier run cannot pass the checks if
    // the converter writes nothing.
    std::remove(svg.c_str());
    // The paths are single-quoted for the shell and all output is discarded; only the exit status
    // is checked.
    const std::string cmd = "emf2svg-conv -i '" + emf + "' -o '" + svg + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << "emf2svg-conv refused the metafile";
    const std::string out = ReadFile(svg);
    ASSERT_FALSE(out.empty());
    EXPECT_NE(out.find("Figure 1"), std::string::npos);
    EXPECT_NE(out.find("ellipse"), std::string::npos);
    // The rectangle's brush and the pen colour reach the picture.
    EXPECT_NE(out.find("#0078FF"), std::string::npos) << out.substr(0, 2000);
    EXPECT_NE(out.find("#C80000"), std::string::npos);
}

// Expected: a close before any create gives no bytes; a create naming an unwritable folder still
// succeeds; a second create while one is open fails; and closing that recording gives no bytes.
TEST(MetaFile, ClosingTwiceOrUnwritableFails) {
    CMetaFileDC dc;
    EXPECT_TRUE(dc.CloseEnhanced().empty());
    ASSERT_TRUE(dc.CreateEnhanced(nullptr, "/nonexistent-folder/x.emf", nullptr, nullptr));
    EXPECT_FALSE(dc.CreateEnhanced(nullptr, nullptr, nullptr, nullptr));
    EXPECT_TRUE(dc.CloseEnhanced().empty());
}

TEST(Printer, PdfPageRendersWithPdftoppm) {
    EnsureGuiApp();
    const std::string pdf = OutPath("page.pdf");
    auto dc = CPrinterDC::ForPdf(pdf.c_str());
    EXPECT_TRUE(dc->IsPrinting());
    EXPECT_EQ(dc->m_hAttribDC, dc->m_hDC);
    const int dpi = dc->GetDeviceCaps(LOGPIXELSX);
    EXPECT_GE(dpi, 300);
    EXPECT_EQ(dc->GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);
    EXPECT_GT(dc->GetDeviceCaps(PHYSICALWIDTH), dc->GetDeviceCaps(HORZRES));
    // At 300 dpi, A4's 210 mm is 210 * 300 / 25.4 ≈ 2480.3 device units, so a tolerance of dpi /
    // 100 = 3 units is allowed.
    EXPECT_NEAR(dc->GetDeviceCaps(PHYSICALWIDTH), 210 * dpi / 25.4, dpi / 100.0);  // A4, in whole points
    EXPECT_NEAR(dc->GetDeviceCaps(HORZSIZE), dc->GetDeviceCaps(HORZRES) * 25.4 / dpi, 1);
    // The test reads the PDF only after EndDoc, so the file must be complete by then.
    ASSERT_GT(dc->StartDoc("test page"), 0);
    ASSERT_GT(dc->StartPage(), 0);
    dc->SetMapMode(MM_HIMETRIC);
    CBrush black(RGB(0, 0, 0));
    CRect r(2000, -2000, 8000, -6000);  // 2 cm to 8 cm across, 2 cm to 6 cm down
    dc->FillRect(&r, &black);
    EXPECT_GT(dc->EndPage(), 0);
    ASSERT_GT(dc->EndDoc(), 0);

    const std::string png = OutPath("page-render");
    // -r 50 renders at 50 dpi, and -singlefile makes pdftoppm write png + ".png" with no page
    // suffix, which is the name QImage opens below.
    const std::string cmd = "pdftoppm -r 50 -png -singlefile '" + pdf + "' '" + png + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    QImage page(QString::fromStdString(png + ".png"));
    ASSERT_FALSE(page.isNull());
    // At 50 dpi 1 cm is about 19.7 pixels; the printable area starts at the page offset.
    const double off = 50.0 / dpi;
    // The probe is at 5 cm by 4 cm, the centre of the 2 to 8 cm by 2 to 6 cm rectangle. off turns
    // device units into rendered pixels: at 300 dpi it is 1/6, so an offset of 300 units adds 50
    // pixels.
    const int x = static_cast<int>(5 * 19.7 + dc->GetDeviceCaps(PHYSICALOFFSETX) * off);
    const int y = static_cast<int>(4 * 19.7 + dc->GetDeviceCaps(PHYSICALOFFSETY) * off);
    EXPECT_LT(qGray(page.pixel(x, y)), 60);
    // 60 pixels is about 3 cm further down, near 7 cm, below the rectangle's 6 cm bottom edge, so
    // the pixel there must be near white.
    EXPECT_GT(qGray(page.pixel(x, y + 60)), 200);

    // The page's content stream is compressed (a page of traces is megabytes of numbers).
    std::ifstream in(pdf, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t contents = bytes.find("/Contents ");
    ASSERT_NE(contents, std::string::npos);
    // The number after "/Contents " (10 characters) is the content stream's object number.
    const int object = std::atoi(bytes.c_str() + contents + 10);
    // GCC 12 sees an overlap or overflow in std::string's copy of a literal that cannot be.
    LM_GCC_STRING_COPY_FALSE_POSITIVE
    const std::size_t at = bytes.find("\n" + std::to_string(object) + " 0 obj");
    LM_GCC_FALSE_POSITIVE_END
    ASSERT_NE(at, std::string::npos);
    const std::size_t stream = bytes.find("stream", at);
    ASSERT_NE(stream, std::string::npos);
    EXPECT_NE(bytes.substr(at, stream - at).find("/FlateDecode"), std::string::npos);
}

TEST(Svg, WritesVectorShapesAndText) {
    EnsureGuiApp();
    const std::string path = OutPath("figure.svg");
    {
        // The inner scope ends dc's life before ReadFile runs, so nothing of the SVG is still held
        // in the DC when it is read.
        CSvgDC dc(path.c_str(), 340, 240);
        DrawFigure(dc);
        EXPECT_TRUE(dc.Close());
    }
    const std::string svg = ReadFile(path);
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("Figure 1"), std::string::npos);
}

TEST(Recording, KeepsOuterCallsOnly) {
    EnsureGuiApp();
    CRecordingDC dc;
    CRect r(0, 0, 100, 20);
    dc.DrawText("abc", &r, DT_SINGLELINE);
    dc.Draw3dRect(&r, RGB(255, 255, 255), RGB(0, 0, 0));
    dc.MoveTo(1, 2);
    dc.LineTo(3, 4);
    // 32 is DT_SINGLELINE and 16777215 is RGB(255, 255, 255), or 0xFFFFFF. DrawText and Draw3dRect
    // each appear as one entry, with none of the calls they draw through.
    EXPECT_EQ(dc.Dump(),
              "DrawText(0,0,100,20,32,\"abc\")\nDraw3dRect(0,0,100,20,16777215,0)\nMoveTo(1,2)\nLineTo(3,4)\n");
    EXPECT_EQ(dc.CountOf(DcOp::LineTo), 1);
    // Switching to a printer changes the answers that choose print paths.
    EXPECT_FALSE(dc.IsPrinting());
    // The first argument comes back as LOGPIXELSY and the last as PHYSICALOFFSETY.
    dc.SetPrinter(600, 4800, 6600, 100, 120);
    EXPECT_TRUE(dc.IsPrinting());
    EXPECT_EQ(dc.m_hAttribDC, dc.m_hDC);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 600);
    EXPECT_EQ(dc.GetDeviceCaps(PHYSICALOFFSETY), 120);
    dc.SetNoAttribDC();
    EXPECT_EQ(dc.m_hAttribDC, nullptr);
}

TEST(Blits, CopyInvertStretchAndScroll) {
    MemDC src(20, 20, RGB(0, 0, 0));
    src.dc.FillSolidRect(0, 0, 10, 10, RGB(255, 0, 0));
    MemDC dst(40, 40);
    // dst (5, 5) shows source (0, 0), which is red. dst (20, 20) shows source (15, 15), which is
    // black. (25, 25) lies outside the copy and keeps dst's white.
    ASSERT_TRUE(dst.dc.BitBlt(5, 5, 20, 20, &src.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(dst.At(5, 5), RGB(255, 0, 0));
    EXPECT_EQ(dst.At(20, 20), RGB(0, 0, 0));
    EXPECT_EQ(dst.At(25, 25), RGB(255, 255, 255));
    const QImage before = dst.Image().copy();
    // Two XOR blits with the same source cancel each other out, leaving the image as it was
    // before.
    dst.dc.BitBlt(0, 0, 40, 40, &src.dc, 0, 0, SRCINVERT);
    dst.dc.BitBlt(0, 0, 40, 40, &src.dc, 0, 0, SRCINVERT);
    EXPECT_EQ(dst.Image(), before);
    dst.dc.PatBlt(0, 0, 2, 2, DSTINVERT);
    // DSTINVERT turns white into black. PATINVERT then XORs black with the blue brush, which gives
    // blue.
    EXPECT_EQ(dst.At(0, 0), RGB(0, 0, 0));
    CBrush blue(RGB(0, 0, 255));
    dst.dc.SelectObject(&blue);
    dst.dc.PatBlt(0, 0, 1, 1, PATINVERT);
    EXPECT_EQ(dst.At(0, 0), RGB(0, 0, 255));

    MemDC big(40, 40);
    // The 20-pixel source is doubled to 40. Source pixel 9, red, covers destination pixels 18 and
    // 19; destination 20 maps to source 10, which is black.
    big.dc.StretchBlt(0, 0, 40, 40, &src.dc, 0, 0, 20, 20, SRCCOPY);
    EXPECT_EQ(big.At(19, 19), RGB(255, 0, 0));
    EXPECT_EQ(big.At(20, 20), RGB(0, 0, 0));

    MemDC s(30, 10);
    s.dc.SetPixelV(5, 5, RGB(0, 0, 0));
    CRect area(0, 0, 30, 10), update;
    // A shift of -3 moves the black pixel from x 5 to x 2. The uncovered strip is x 27 to 30 on
    // the right, and that is what comes back as the update rectangle.
    ASSERT_TRUE(s.dc.ScrollDC(-3, 0, &area, &area, nullptr, &update));
    EXPECT_TRUE(s.Black(2, 5));
    EXPECT_EQ(update, CRect(27, 0, 30, 10));
}

// Blits and scrolls move rows in place or straight from the source: every pixel must land
// where a copy through an intermediate block puts it, in every direction, with sources that
// reach past the image (black) and under a clip.
TEST(Blits, InPlaceScrollAndDirectCopyMatchABlockCopy) {
    // The stored words, alpha byte included (pixel() sets it on a 32-bit RGB image).
    auto raw = [](const QImage& img, int x, int y) { return reinterpret_cast<const QRgb*>(img.constScanLine(y))[x]; };
    // Gives each pixel a value from its coordinates with alpha forced opaque, so any pixel that
    // lands in the wrong place shows up.
    auto pattern = [](MemDC& m) {
        QImage& img = m.Image();
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) img.setPixel(x, y, 0xFF000000u | (x * 7919u + y * 104729u));
    };
    for (const QPoint d : {QPoint(3, 2), QPoint(-4, -3), QPoint(5, -1), QPoint(-2, 0)}) {
        MemDC s(24, 16);
        pattern(s);
        const QImage before = s.Image().copy();
        // The scroll rectangle reaches past the left and bottom edges.
        CRect area(-3, 4, 20, 19);
        ASSERT_TRUE(s.dc.ScrollDC(d.x(), d.y(), &area, &area, nullptr, nullptr));
        // Pixels a scroll changes are those of the rectangle shifted by d, clipped to the
        // rectangle and to the image. For d = (3, 2): the rectangle, x -3 to 19 and y 4 to 18, is
        // shifted to x 0 to 22 and y 6 to 20; clipping gives x 0 to 19 and y 6 to 15.
        const QRect moved = QRect(-3, 4, 23, 15).translated(d).intersected(QRect(-3, 4, 23, 15)).intersected(before.rect());
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 24; ++x) {
                const QPoint from(x - d.x(), y - d.y());
                QRgb want = raw(before, x, y);
                // A moved pixel whose source lies outside the image must come out opaque black.
                if (moved.contains(x, y)) want = before.rect().contains(from) ? raw(before, from.x(), from.y()) : 0xFF000000u;
                ASSERT_EQ(raw(s.Image(), x, y), want) << d.x() << "," << d.y() << " at " << x << "," << y;
            }
    }
    MemDC src(10, 10);
    pattern(src);
    MemDC dst(20, 20, RGB(0, 255, 0));
    dst.dc.IntersectClipRect(2, 2, 18, 12);
    // dst (x, y) reads src (x - 3, y + 4), and only inside the clip x 2 to 17, y 2 to 11. For
    // example, dst (2, 2) reads src (-1, 6), outside the image, and so turns black. Pixels outside
    // the clip keep their green.
    ASSERT_TRUE(dst.dc.BitBlt(0, 0, 20, 20, &src.dc, -3, 4, SRCCOPY));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const QPoint from(x - 3, y + 4);
            QRgb want = 0xFF00FF00u;
            if (x >= 2 && x < 18 && y >= 2 && y < 12)
                want = src.Image().rect().contains(from) ? raw(src.Image(), from.x(), from.y()) : 0xFF000000u;
            ASSERT_EQ(raw(dst.Image(), x, y), want) << x << "," << y;
        }
}

TEST(Mapping, ConversionsAndDeviceCaps) {
    MemDC m(200, 100);
    EXPECT_EQ(m.dc.GetDeviceCaps(HORZRES), 200);
    EXPECT_EQ(m.dc.GetDeviceCaps(LOGPIXELSY), 96);
    EXPECT_EQ(m.dc.GetDeviceCaps(NUMCOLORS), -1);
    EXPECT_TRUE(m.dc.GetDeviceCaps(RASTERCAPS) & RC_STRETCHBLT);
    m.dc.SetMapMode(MM_HIMETRIC);
    POINT p{2540, -1270};
    m.dc.LPtoDP(&p);
    // MM_HIMETRIC: 2540 units is one inch, which is 96 pixels. y grows upward, so -1270 becomes 48
    // pixels down.
    EXPECT_EQ(p.x, 96);
    EXPECT_EQ(p.y, 48);
    m.dc.DPtoLP(&p);
    EXPECT_EQ(p.x, 2540);
    EXPECT_EQ(p.y, -1270);
    m.dc.SetMapMode(MM_LOMETRIC);
    POINT q{254, 0};
    m.dc.LPtoDP(&q);
    // MM_LOMETRIC: 254 units is one inch, which is 96 pixels.
    EXPECT_EQ(q.x, 96);
    m.dc.SetMapMode(MM_ANISOTROPIC);
    m.dc.SetWindowExt(1000, 1000);
    m.dc.SetViewportExt(200, -100);
    m.dc.SetViewportOrg(0, 100);
    m.dc.SetWindowOrg(0, 0);
    POINT c{500, 500};
    m.dc.LPtoDP(&c);
    // x = 500 * 200 / 1000 = 100, and y = 100 + 500 * (-100) / 1000 = 50.
    EXPECT_EQ(c.x, 100);
    EXPECT_EQ(c.y, 50);
    m.dc.SetMapMode(MM_TEXT);
    m.dc.SetViewportOrg(10, 20);
    m.dc.SetPixelV(0, 0, RGB(0, 0, 0));
    // Under MM_TEXT with viewport origin (10, 20), logical (0, 0) lands on device pixel (10, 20).
    EXPECT_EQ(m.Image().pixel(10, 20) & 0xFFFFFF, 0u);
}

TEST(Files, Bmp24HeaderAndRows) {
    QImage img(3, 2, QImage::Format_RGB32);
    img.fill(qRgb(1, 2, 3));
    img.setPixel(0, 0, qRgb(10, 20, 30));
    const std::vector<std::uint8_t> b = BmpWriter::Encode24(img);
    // A 54-byte header followed by 2 rows. Each row is 3 pixels * 3 bytes = 9 bytes, padded to 12,
    // a multiple of 4.
    ASSERT_EQ(b.size(), 54u + 2 * 12u);  // rows of 9 bytes padded to 12
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(U32At(b, 2), b.size());
    EXPECT_EQ(U32At(b, 10), 54u);
    // Byte 28 holds the bits per pixel; offset 10 holds where the pixel rows start.
    EXPECT_EQ(b[28], 24);
    // Bottom-up: the top-left pixel starts the second stored row, as blue, green, red.
    EXPECT_EQ(b[54 + 12], 30);
    EXPECT_EQ(b[54 + 13], 20);
    EXPECT_EQ(b[54 + 14], 10);
    // An empty image encodes to no bytes, and a write into a missing folder reports failure.
    EXPECT_TRUE(BmpWriter::Encode24(QImage()).empty());
    EXPECT_FALSE(BmpWriter::Write24(img, "/nonexistent-folder/x.bmp"));
}

TEST(Icons, ImageListDrawsWithTransparency) {
    MemDC m(40, 20);
    CImageList list;
    ASSERT_TRUE(list.Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 2));
    CBitmap strip;
    strip.CreateCompatibleBitmap(&m.dc, 32, 16);
    {
        CDC s;
        s.CreateCompatibleDC(&m.dc);
        s.SelectObject(&strip);
        s.FillSolidRect(0, 0, 32, 16, RGB(255, 0, 255));  // the mask colour
        s.FillSolidRect(4, 4, 8, 8, RGB(0, 128, 0));
        s.FillSolidRect(16, 0, 16, 16, RGB(0, 0, 200));
    }
    // The 32 by 16 strip splits into two 16 by 16 images; Add returns the index of the first of
    // them.
    EXPECT_EQ(list.Add(&strip, RGB(255, 0, 255)), 0);
    EXPECT_EQ(list.GetImageCount(), 2);
    ASSERT_TRUE(list.Draw(&m.dc, 0, POINT{2, 2}, ILD_TRANSPARENT));
    // (2, 2) draws strip pixel (0, 0), which is the mask colour, so the white background shows
    // through. (8, 8) draws strip pixel (6, 6), inside the green square.
    EXPECT_EQ(m.At(2, 2), RGB(255, 255, 255));
    EXPECT_EQ(m.At(8, 8), RGB(0, 128, 0));
    ASSERT_TRUE(m.dc.DrawIcon(20, 2, list.ExtractIcon(1)));
    // (25, 5) is pixel (5, 3) of image 1, the blue half. Index 5 below does not exist in a
    // two-image list, so Draw fails.
    EXPECT_EQ(m.At(25, 5), RGB(0, 0, 200));
    EXPECT_FALSE(list.Draw(&m.dc, 5, POINT{0, 0}, 0));
}

}  // namespace
