#pragma once
// Pixel routines of the raster targets: one-pixel lines with dash styles and all sixteen
// binary raster operations, rectangle fills, and the blend of a shape layer through a
// raster operation. They work on 32-bit images (0xAARRGGBB words, alpha kept at 0xFF)
// and never write outside the clip rectangles, which the caller has already cut to the
// image. Coordinates are device pixels.
#include <cstdint>
#include <vector>

#include <QRect>

class QImage;

namespace RasterOps {

using ClipRects = std::vector<QRect>;

// COLORREF (0x00BBGGRR) to an opaque image word and back.
inline std::uint32_t ToPixel(std::uint32_t colorref) {
    return 0xFF000000u | ((colorref & 0xFFu) << 16) | (colorref & 0xFF00u) | ((colorref >> 16) & 0xFFu);
}
inline std::uint32_t ToColorref(std::uint32_t pixel) {
    return ((pixel >> 16) & 0xFFu) | (pixel & 0xFF00u) | ((pixel & 0xFFu) << 16);
}

// The result of a binary raster operation (R2_BLACK .. R2_WHITE) of pen p on destination d.
inline std::uint32_t Rop2(int rop, std::uint32_t p, std::uint32_t d) {
    std::uint32_t r;
    switch (rop) {
    case 13: r = p; break;           // R2_COPYPEN
    case 7: r = p ^ d; break;        // R2_XORPEN
    case 6: r = ~d; break;           // R2_NOT
    case 10: r = ~(p ^ d); break;    // R2_NOTXORPEN
    case 11: r = d; break;           // R2_NOP
    default: {
        const unsigned t = static_cast<unsigned>(rop - 1) & 15u;
        r = 0;
        if (t & 1u) r |= ~p & ~d;
        if (t & 2u) r |= ~p & d;
        if (t & 4u) r |= p & ~d;
        if (t & 8u) r |= p & d;
    }
    }
    return r | 0xFF000000u;
}

// A one-pixel pen: colour, raster operation and an optional dash pattern of on/off runs
// (first run on). phase is the position in the pattern, carried from segment to segment.
struct PixelPen {
    std::uint32_t colour = 0xFF000000u;
    int rop = 13;
    const std::vector<int>* runs = nullptr;  // null: solid
    int* phase = nullptr;
    bool opaqueGaps = false;  // gaps drawn in gapColour (opaque background mode)
    std::uint32_t gapColour = 0xFFFFFFFFu;
};

// The pixels from (x0, y0) up to but excluding (x1, y1).
void Line(QImage& image, const ClipRects& clip, int x0, int y0, int x1, int y1, const PixelPen& pen);
void Pixel(QImage& image, const ClipRects& clip, int x, int y, std::uint32_t colour, int rop);
void FillRect(QImage& image, const ClipRects& clip, const QRect& rect, std::uint32_t colour, int rop);
// Column x + i gets the rows top[i] + dy .. bottom[i] + dy (both included; none when
// top[i] > bottom[i]) in colour. Written a row at a time over bands of columns, so that a
// screenful of tall bars costs what a fill of their area costs.
void FillColumns(QImage& image, const ClipRects& clip, int x, int dy, const int* top, const int* bottom, int count,
                 std::uint32_t colour);
// Applies the ternary-free blit codes that act on the destination alone or with a solid
// pattern: ropKind 0 black, 1 white, 2 invert, 3 pattern copy, 4 pattern xor.
void ApplyToRect(QImage& image, const ClipRects& clip, const QRect& rect, int ropKind, std::uint32_t pattern);
// Every pixel of layer (ARGB32) with non-zero alpha, placed at (x, y), goes onto image
// through the raster operation.
void CombineLayer(QImage& image, const ClipRects& clip, const QImage& layer, int x, int y, int rop);

}  // namespace RasterOps
