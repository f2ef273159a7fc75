#pragma once
// CLineCoverage: the pixels a one-colour trace covers inside a box of logical pixels, one byte
// per pixel. It takes the same move, line, pixel and polyline calls a device context takes
// and sets the pixels that context would draw with a solid pen of the given width (a thin
// pen by its own line walk, a thick one through a painter on a layer of its own, or for a
// short step by the pixels that painter was measured to set for it); Paint then puts the
// covered pixels on a raster context in horizontal runs.
//
// A picture at a printer's resolution has many times the pixels of a screen's, and its pens
// are many pixels wide: there a coverage strokes thick lines as spans of its own (the pixels
// whose centres lie within half the width of the line, round at its ends), of any width,
// straight into its bytes, a byte a pixel in all.
//
// As every covered pixel gets the one colour, the picture does not depend on the order of
// the calls: each worker thread fills a coverage of its own and Merge joins them. One
// coverage belongs to one thread at a time.
//
// A coverage may also keep which of several colours a pixel took last (its ink, set before
// the lines of that colour): a plot whose pen changes is then covered in its order, on one
// thread, and each pixel is painted in the colour the calls left on it.
//
// Coverage only grows, so a line whose every pixel is covered already changes nothing. With
// SkipCovered the coverage keeps a coarse map of tiles whose pixels are all covered and drops
// such lines unstroked: a noisy trace covers its whole square after some thousands of lines
// and the rest then cost a look-up each.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/Colour.h"
#include "platform/base/Geometry.h"

class CDC;
class QImage;
class QPainter;

class CLineCoverage {
public:
    // How thick lines are stroked: as the toolkit's painter strokes them (the screen's own
    // pixels; widths 2..5), or as spans of the coverage's own (any width).
    enum class ThickLines { Painter, Spans };
    // box: left/top inclusive, right/bottom exclusive; penWidth 2..5 (any width above 1 with
    // Spans) draws lines as a thick pen of that width with round ends, anything else as a
    // one-pixel pen.
    CLineCoverage(const RECT& box, int penWidth, ThickLines thick = ThickLines::Painter);
    // How far a pen's pixels reach beyond the box of a line's ends.
    struct Reach {
        int left = 0, top = 0, right = 0, bottom = 0;
    };
    ~CLineCoverage();
    CLineCoverage(const CLineCoverage&) = delete;
    CLineCoverage& operator=(const CLineCoverage&) = delete;

    void MoveTo(int x, int y);
    // The line from the current position up to but excluding (x, y).
    void LineTo(int x, int y);
    void Pixel(int x, int y, COLORREF);
    void Polyline(const POINT* points, int count);
    // The pixels of [left, right) x [top, bottom) (a filled square).
    void Fill(const RECT& rect);
    // Every later line has its ends inside limit (inclusive), so no pixel beyond it and the
    // pen's reach is ever drawn: lines whose pixels are all covered may be dropped.
    void SkipCovered(const RECT& limit);

    // The ink (1..255) of the calls from now on; 1 at the start. Not with SkipCovered, which
    // takes a pixel of any ink as covered.
    void SetInk(int ink);

    // Adds the other coverage's pixels (same box and pen).
    void Merge(CLineCoverage& other);
    // Draws the covered pixels on dc in colour (through its clip); returns the runs drawn.
    int Paint(CDC* dc, COLORREF colour);
    // Draws the covered pixels on a vector context as filled rectangles, ink k in colour
    // inks[k - 1] (k up to count): the runs of each row, joined with the same runs of the
    // rows below. A picture of whole pixels that scales with the context's mapping; its size
    // is bounded by the box, not by the calls. Returns the rectangles drawn.
    int PaintRects(CDC* dc, const COLORREF* inks, int count);

private:
    void Set(int x, int y) {
        if (x >= m_left && x < m_right && y >= m_top && y < m_bottom)
            m_bits[static_cast<std::size_t>(y - m_top) * m_stride + static_cast<std::size_t>(x - m_left)] = m_ink;
    }
    void ThinLine(int x0, int y0, int x1, int y1);
    void ThickLine(int x0, int y0, int x1, int y1);
    // Answers the pixels it set (some may have been set before).
    long long SpanLine(int x0, int y0, int x1, int y1);
    // Pixels x0..x1 (inclusive) of row y, cut to the box; answers how many.
    long long Run(long long y, long long x0, long long x1);
    // Folds the thick lines' layer into the bytes.
    void Settle();
    // The tile map: whether every pixel a line between the two points may draw is covered,
    // and the refresh of the tiles not yet wholly covered.
    bool Covered(int x0, int y0, int x1, int y1) const;
    bool TilesCovered(int x0, int y0, int x1, int y1) const;
    bool PixelsCovered(long long x0, long long y0, long long x1, long long y1) const;
    void Refresh();

    Reach PenReach() const;

    int m_left, m_top, m_right, m_bottom;
    std::size_t m_stride;
    std::vector<std::uint8_t> m_bits;
    int m_penWidth;
    bool m_spans;
    std::uint8_t m_ink = 1;
    int m_x = 0, m_y = 0;
    std::unique_ptr<QImage> m_layer;
    std::unique_ptr<QPainter> m_painter;

    // The tile map of SkipCovered (box-relative pixels; tiles of kTile x kTile pixels).
    static constexpr int kTileShift = 4, kTile = 1 << kTileShift;
    bool m_skip = false;
    Reach m_reach;
    int m_needLeft = 0, m_needTop = 0, m_needRight = 0,
        m_needBottom = 0; // drawable, exclusive ends
    int m_tileCols = 0, m_tileRows = 0;
    std::vector<std::uint16_t> m_tileDone; // pixels of the tile's drawable part known covered
    std::vector<int> m_openTiles;          // the tiles not yet wholly covered
    std::vector<int> m_openSum;            // their count over tiles [0, r) x [0, c)
    long long m_sinceRefresh = 0;          // pixels of lines drawn since the last refresh
    long long m_refreshWait = 1;           // how many times the usual drawing it waits for
};

