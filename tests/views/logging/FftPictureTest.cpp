/*
 * Checks the drawing functions of the fft namespace through CRecordingDC, which records each call
 * together with its arguments. The tests cover the polygons of the seven-segment digits, the
 * scaling of one digit into a smaller cell, the lines and labels of the log-scale test grid, and
 * the stroked title path. The last test also paints into a real memory bitmap, counts inked pixels
 * to tell an outlined title from a filled one, and saves the picture as a PNG under
 * TestOutputDir(). Each test first makes sure the application exists.
 */
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>

#include "TestPaths.h"
#include "UiTestSupport.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CRecordingDC.h"
#include "views/logging/FftPicture.h"

namespace {

// The widget tests of the same program need the full application.
void EnsureGuiApp() { EnsureApplication(); }

// The hexagons of the design, by segment: top, upper left, upper right, middle, lower
// left, lower right, bottom.
const int kHex[7][12] = {
    {7, 6, 11, 2, 31, 2, 35, 6, 31, 10, 11, 10},   {6, 7, 10, 11, 10, 31, 6, 35, 2, 31, 2, 11},
    {36, 7, 40, 11, 40, 31, 36, 35, 32, 31, 32, 11}, {7, 36, 11, 32, 31, 32, 35, 36, 31, 40, 11, 40},
    {6, 37, 10, 41, 10, 61, 6, 65, 2, 61, 2, 41},  {36, 37, 40, 41, 40, 61, 36, 65, 32, 61, 32, 41},
    {7, 66, 11, 62, 31, 62, 35, 66, 31, 70, 11, 70},
};
// The lit segments of 0..9 by the usual seven-segment rule.
const char* kLit[10] = {"1110111", "0010010", "1011101", "1011011", "0111010",
                        "1101011", "1101111", "1010010", "1111111", "1111011"};

} // namespace

TEST(FftPicture, DigitsAreTheHexagonsOfTheirLitSegmentsInCellsOf42By72) {
    EnsureGuiApp();
    CRecordingDC dc(800, 600);
    fft::DrawFftPicture(&dc, CRect(0, 0, 800, 600));
    const auto polygons = dc.CallsOf(DcOp::Polygon);
    std::vector<std::vector<long>> expected;
    // Builds the expected polygons digit by digit and, inside each digit, in segment order. Digit
    // d is shifted 45 pixels per step to the right, so each 42-wide cell is followed by a 3-pixel
    // gap, and y is never shifted.
    for (int digit = 0; digit < 10; ++digit)
        for (int s = 0; s < 7; ++s)
            if (kLit[digit][s] == '1') {
                std::vector<long> pts;
                for (int k = 0; k < 12; k += 2) {
                    pts.push_back(45 * digit + kHex[s][k]);
                    pts.push_back(kHex[s][k + 1]);
                }
                expected.push_back(pts);
            }
    // The recorded polygons must come in the same digit and segment order, with none extra.
    ASSERT_EQ(polygons.size(), expected.size());
    for (size_t i = 0; i < polygons.size(); ++i)
        EXPECT_EQ(polygons[i].args, expected[i]) << "polygon " << i;
}

TEST(FftPicture, ScaledDigitsTruncateTheirPoints) {
    EnsureGuiApp();
    CRecordingDC dc(200, 200);
    // A 21 by 36 cell is half of 42 by 72. Digit 1 lights only the upper right and lower right
    // segments, hence two polygons.
    fft::DrawSevenSegmentDigit(&dc, 1, CRect(10, 20, 31, 56)); // half size
    const auto polygons = dc.CallsOf(DcOp::Polygon);
    ASSERT_EQ(polygons.size(), 2u);
    // Each point is scaled as coordinate times new size over 42 or 72, multiplying first and then
    // dividing with integer division. The first point's y is 20 + 7 * 36 / 72 = 20 + 252 / 72 =
    // 23, with the 3.5 truncated.
    EXPECT_EQ(polygons[0].args, (std::vector<long>{10 + 36 * 21 / 42, 20 + 7 * 36 / 72, 10 + 40 * 21 / 42,
                                                   20 + 11 * 36 / 72, 10 + 40 * 21 / 42, 20 + 31 * 36 / 72,
                                                   10 + 36 * 21 / 42, 20 + 35 * 36 / 72, 10 + 32 * 21 / 42,
                                                   20 + 31 * 36 / 72, 10 + 32 * 21 / 42, 20 + 11 * 36 / 72}));
    dc.ClearCalls();
    // Digits outside 0..9 draw nothing.
    fft::DrawSevenSegmentDigit(&dc, 10, CRect(0, 0, 42, 72));
    fft::DrawSevenSegmentDigit(&dc, -1, CRect(0, 0, 42, 72));
    EXPECT_EQ(dc.CountOf(DcOp::Polygon), 0);
}

TEST(FftPicture, GridLinesSitOnTheLogScale) {
    EnsureGuiApp();
    CRecordingDC dc(640, 480);
    const CRect client(0, 0, 640, 480);
    fft::DrawFftTestGrid(&dc, client);
    // The grid is the client rectangle inset by 20 on every side: 600 wide and 440 high.
    const CRect grid(20, 20, 620, 460);
    std::vector<long> xs, ys;
    const auto moves = dc.CallsOf(DcOp::MoveTo);
    const auto lines = dc.CallsOf(DcOp::LineTo);
    ASSERT_EQ(moves.size(), lines.size());
    for (size_t i = 0; i < moves.size(); ++i) {
        // A line whose start and end share x is vertical and must span the full grid height; any
        // other line must span the full width.
        if (moves[i].args[0] == lines[i].args[0]) { // vertical
            EXPECT_EQ(moves[i].args[1], grid.top);
            EXPECT_EQ(lines[i].args[1], grid.bottom);
            xs.push_back(moves[i].args[0]);
        } else {
            EXPECT_EQ(moves[i].args[0], grid.left);
            EXPECT_EQ(lines[i].args[0], grid.right);
            ys.push_back(moves[i].args[1]);
        }
    }
    // 10..90, 100..900, 1000..9000, 10000..40000: 31 vertical lines; 10..4000: 22 horizontal.
    ASSERT_EQ(xs.size(), 31u);
    ASSERT_EQ(ys.size(), 22u);
    EXPECT_EQ(xs.front(), grid.left);
    // The first line sits on the left edge and 40000 sits at log10(4000) / log10(5000) of the
    // width. That matches x = left + log10(f / 10) * 600 / log10(5000), truncated, with the first
    // line at f = 10.
    EXPECT_EQ(xs.back(), grid.left + static_cast<long>(std::log10(4000.0) * 600 / std::log10(5000.0)));
    EXPECT_EQ(ys.front(), grid.bottom - 1);
    // Horizontal lines count up from one pixel above the bottom edge, with 4000 at log10(400) /
    // log10(500) of the 440-pixel height.
    EXPECT_EQ(ys.back(), grid.bottom - 1 - static_cast<long>(std::log10(400.0) * 440 / std::log10(500.0)));
    // Labels on the decade lines only.
    const auto texts = dc.CallsOf(DcOp::TextOut);
    int ddd = 0, ppp = 0;
    for (const auto& t : texts) {
        ddd += t.text == "ddd";
        ppp += t.text == "ppp";
    }
    // Four labels match the vertical decades 10, 100, 1000 and 10000; three match the horizontal
    // decades 10, 100 and 1000.
    EXPECT_EQ(ddd, 4);
    EXPECT_EQ(ppp, 3);
    EXPECT_EQ(dc.CountOf(DcOp::FrameRect), 1);
}

TEST(FftPicture, TitleIsStrokedNotFilledAndThePictureIsSaved) {
    EnsureGuiApp();
    CRecordingDC rec(800, 400);
    fft::DrawFftPicture(&rec, CRect(0, 0, 800, 400));
    // The title is drawn as one path that is stroked once and never filled.
    EXPECT_EQ(rec.CountOf(DcOp::BeginPath), 1);
    EXPECT_EQ(rec.CountOf(DcOp::StrokePath), 1);
    EXPECT_EQ(rec.CountOf(DcOp::FillPath), 0);
    EXPECT_EQ(rec.CountOf(DcOp::StrokeAndFillPath), 0);
    const auto drawn = rec.CallsOf(DcOp::DrawText);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].text, fft::FftTitleText());

    CDC dc;
    CBitmap bitmap;
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, 800, 400);
    CBitmap* old = dc.SelectObject(&bitmap);
    CRect all(0, 0, 800, 400);
    // A white background, so every non-white pixel counted below is ink.
    dc.FillSolidRect(&all, RGB(255, 255, 255));
    fft::DrawFftPicture(&dc, all);
    // The centre of the title's first stroke band holds ink only at the outlines: a filled
    // title would blacken most of its box.
    const QImage& img = *bitmap.GetImage();
    int ink = 0, total = 0;
    // A 500 by 100 box of 50000 pixels. More than 200 inked pixels show the title is there; fewer
    // than a third show it is not filled.
    for (int y = 150; y < 250; ++y)
        for (int x = 150; x < 650; ++x, ++total)
            ink += (img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_GT(ink, 200);
    EXPECT_LT(ink, total / 3);
    EXPECT_TRUE(img.save(QString::fromStdString(std::string(TestOutputDir()) + "/fft_view.png")));
    // Puts the DC's previous bitmap back while bitmap still exists, since bitmap is destroyed
    // before dc at the end of the test.
    dc.SelectObject(old);
}
