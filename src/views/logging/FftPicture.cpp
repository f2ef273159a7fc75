/*
 * Draws the FFT view's picture with plain GDI calls, in this order: the title's letter outlines,
 * ten seven-segment digits, then a framed logarithmic grid. DrawFftPicture selects the font and
 * background mode and restores both at the end. The digits fill with whatever pen and brush the
 * context already holds. The grid selects its own pens and puts the old pen back. DecadeLines
 * produces the lines for both grid axes.
 */
#include "views/logging/FftPicture.h"

#include <cmath>

#include "common/FontColorFunctions.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CPen.h"

namespace fft {
namespace {

struct Seg {
    int x, y;
};
// top, upper left, upper right, middle, lower left, lower right, bottom
constexpr Seg kSegments[7][6] = {
    {{7, 6}, {11, 2}, {31, 2}, {35, 6}, {31, 10}, {11, 10}},
    {{6, 7}, {10, 11}, {10, 31}, {6, 35}, {2, 31}, {2, 11}},
    {{36, 7}, {40, 11}, {40, 31}, {36, 35}, {32, 31}, {32, 11}},
    {{7, 36}, {11, 32}, {31, 32}, {35, 36}, {31, 40}, {11, 40}},
    {{6, 37}, {10, 41}, {10, 61}, {6, 65}, {2, 61}, {2, 41}},
    {{36, 37}, {40, 41}, {40, 61}, {36, 65}, {32, 61}, {32, 41}},
    {{7, 66}, {11, 62}, {31, 62}, {35, 66}, {31, 70}, {11, 70}},
};
// Bit k lights segment k.
constexpr unsigned kDigitSegments[10] = {
    0b1110111, // 0: all but the middle
    0b0100100, // 1: the two right ones
    0b1011101, // 2
    0b1101101, // 3
    0b0101110, // 4
    0b1101011, // 5
    0b1111011, // 6: all but upper right
    0b0100101, // 7
    0b1111111, // 8
    0b1101111, // 9: all but lower left
};

constexpr int kGridMargin = 20;

// Lines at v = 10^d * 10 * m for the decades below `limit`, on a log scale of 1..limit/10.
template <class Line>
void DecadeLines(double limit, int decades, Line line) {
    // Values rise steadily across decades (90 is followed by 100), so the first value at or past
    // the limit ends both loops. With limit 5000 and 4 decades, the last line drawn is v = 4000,
    // at log value log10(400) ≈ 2.60.
    for (int d = 0; d < decades; ++d) {
        for (int m = 1; m <= 9; ++m) {
            const double v = std::pow(10.0, d) * 10.0 * m;
            if (v >= limit)
                return;
            line(std::log10(v / 10.0), m == 1);
        }
    }
}

} // namespace

const char* FftTitleText() { return "\xE3\x81\x88\xE3\x81\xB5\xE3\x81\x88\xE3\x81\xB5\xE3\x81\xA1\xE3\x81\x83\xEF\xBD\x9E"; }

void DrawSevenSegmentDigit(CDC* dc, int digit, const CRect& rect) {
    if (digit < 0 || digit > 9)
        return;
    const long w = rect.Width(), h = rect.Height();
    for (int s = 0; s < 7; ++s) {
        // Example: digit 1 is 0b0100100, so only bits 2 and 5 are lit, which are the upper right
        // and lower right segments.
        if (!(kDigitSegments[digit] & (1u << s)))
            continue;
        POINT pts[6];
        for (int k = 0; k < 6; ++k) {
            // In an 84 x 144 cell, design point (11, 2) lands at (left + 22, top + 4).
            pts[k].x = rect.left + kSegments[s][k].x * w / 42;
            pts[k].y = rect.top + kSegments[s][k].y * h / 72;
        }
        dc->Polygon(pts, 6);
    }
}

void DrawFftTestGrid(CDC* dc, const CRect& client) {
    CPen solid(PS_SOLID, 1, RGB(0, 0, 0));
    CPen dotted(PS_DOT, 1, RGB(0, 0, 0));
    CBrush black(RGB(0, 0, 0));
    CRect grid = client;
    grid.DeflateRect(kGridMargin, kGridMargin);
    dc->FrameRect(&grid, &black);
    CPen* old = dc->SelectObject(&solid);
    // x maps log10(v/10) to pixels. On a 600-pixel grid, xScale is 600 / 3.699 ≈ 162, so v = 100
    // (log value 1) lies 162 pixels right of the grid's left edge.
    const double xScale = grid.Width() / (std::log10(5000.0) - std::log10(1.0));
    const int xDecades = static_cast<int>(std::ceil(std::log10(50000.0)));
    DecadeLines(50000.0, xDecades, [&](double logValue, bool major) {
        const int x = grid.left + static_cast<int>(logValue * xScale);
        dc->SelectObject(major ? &solid : &dotted);
        dc->MoveTo(x, grid.top);
        dc->LineTo(x, grid.bottom);
        if (major)
            dc->TextOut(x, grid.bottom, "ddd");
    });
    const double yScale = grid.Height() / (std::log10(500.0) - std::log10(1.0));
    const int yDecades = static_cast<int>(std::ceil(std::log10(5000.0)));
    DecadeLines(5000.0, yDecades, [&](double logValue, bool major) {
        // y grows downward, so the log value is subtracted from the bottom edge. This puts v = 10
        // (log value 0) on the frame's bottom line, at bottom - 1.
        const int y = grid.bottom - 1 - static_cast<int>(logValue * yScale);
        dc->SelectObject(major ? &solid : &dotted);
        dc->MoveTo(grid.left, y);
        dc->LineTo(grid.right, y);
        if (major)
            dc->TextOut(grid.right, y, "ppp");
    });
    dc->SelectObject(old);
}

void DrawFftPicture(CDC* dc, const CRect& client) {
    LOGFONT lf;
    InitLogFont(&lf, -120, 800);
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* oldFont = dc->SelectObject(&font);
    const int oldMode = dc->SetBkMode(TRANSPARENT);

    // Only the outline of the letters: the text goes into a path that is stroked.
    dc->BeginPath();
    CRect r = client;
    dc->DrawText(FftTitleText(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc->EndPath();
    dc->StrokePath();

    // The digits sit in a fixed row from the client's top-left corner, in 42 x 72 cells three
    // pixels apart: 0 spans x 0..42 and 9 spans x 405..447.
    CRect cell(0, 0, 42, 72);
    for (int digit = 0; digit <= 9; ++digit) {
        DrawSevenSegmentDigit(dc, digit, cell);
        cell.OffsetRect(45, 0);
    }
    DrawFftTestGrid(dc, client);
    dc->SetBkMode(oldMode);
    dc->SelectObject(oldFont);
}

} // namespace fft
