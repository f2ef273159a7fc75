#pragma once
// X-Y synthesis: the sample readers of both reader families, the mappers from a sample to a
// pixel of an X-Y graph, and the plotting of one trace (dots, connected line or markers)
// sample pair by sample pair over a range, with the segment clipping along the graph's
// edges. Plain values in, drawing on any CDC out; the view fills the values.
//
// A channel's reads never leave the mapping: XyLastSafeIndex gives the last index whose
// bytes lie inside it and the plot cuts its range there. Pixel arithmetic runs in 64 bits,
// so a far-off point at a high gain cannot overflow. Stateless; called on the user-interface
// thread (a plot may run on worker threads of its own until it returns).
#include <cstdint>
#include <functional>

#include "common/ByteOrder.h"
#include "platform/base/Colour.h"
#include "platform/base/Types.h"

class CDC;
class CPen;

namespace lm::xy {

// How one sample of a channel is read.
enum XyReadKind : int {
    kReadNone = 0,   // a layout and sample type the readers do not list: nothing is drawn
    kReadA16,        // first family: signed (word AND mask) - raw offset, big-endian
    kReadB16BE,      // second family 16-bit unsigned, big-endian (also pulse counts)
    kReadB16LE,      // layout 7: the machine's own byte order
    kReadB32,        // 32-bit big-endian (bit fields: AND mask, shift right)
    kReadB32Split,   // layout 11: high half in the even frame, low half in the odd one
    kReadFloat,      // IEEE single, big-endian
};

// One channel of a trace: where its samples lie and how a raw value is normalised to the
// graph (0 at the centre, -1 and +1 at the edges).
struct XyChannel {
    XyReadKind kind = kReadNone;
    const std::uint8_t* base = nullptr;  // the channel's bytes of sample 0
    std::int64_t stride = 0;             // bytes per sample frame (2 for a contiguous block)
    std::int64_t available = 0;          // bytes of the mapping from base on
    std::uint16_t mask16 = 0xFFFF;       // 0x0FFF in layout 4
    std::uint16_t rawOffset = 0;         // layouts 4 to 6
    std::uint32_t mask32 = 0xFFFFFFFFu;
    int shift = 0;
    std::int32_t zero = 0;
    double baseValue = 0.0;
    double gain = 0.0;
    double offset = 0.0;
};

// The reader kind of a layout code (0..6 first family, 7, 9, 11 second) and sample type
// (3 32-bit, 4 float, 6 bit field, else 16-bit); pulse channels read 16-bit counts.
XyReadKind PickReadKind(int layout, int sampleType, bool pulse);
// Bytes per sample step of a contiguous-block layout (2, 3, 5, 6); 0 for a frame layout.
std::int64_t BlockStep(int layout);

// Raw reads (tests compare them with the document's readers).
inline std::int16_t ReadA16(const XyChannel& c, std::int64_t i) {
    return static_cast<std::int16_t>((GetBE16(c.base + i * c.stride) & c.mask16) - c.rawOffset);
}
inline std::uint32_t ReadSplit32(const XyChannel& c, std::int64_t i) {
    const std::uint8_t* p = c.base + (i & ~std::int64_t{1}) * c.stride;
    return (std::uint32_t{GetBE16(p)} << 16) | GetBE16(p + c.stride);
}
inline double Norm32(const XyChannel& c, std::uint32_t raw) {
    // (raw - z) - b in 32-bit arithmetic, so a base of -2^31 gives the signed value.
    const std::uint32_t d = raw - static_cast<std::uint32_t>(c.zero);
    const double b = c.baseValue;
    if (b >= -2147483648.0 && b <= 4294967295.0 && static_cast<double>(static_cast<std::int64_t>(b)) == b)
        return static_cast<double>(
            static_cast<std::int32_t>(d - static_cast<std::uint32_t>(static_cast<std::int64_t>(b))));
    return static_cast<double>(static_cast<std::int32_t>(d)) - b;
}

// The normalised value v of sample i (no bound test: see XyLastSafeIndex).
inline double ReadValue(const XyChannel& c, std::int64_t i) {
    switch (c.kind) {
    case kReadA16: return (double(ReadA16(c, i)) + c.zero) * c.gain + c.offset;
    case kReadB16BE:
        return (double(std::int32_t{GetBE16(c.base + i * c.stride)} - c.zero) - c.baseValue) * c.gain + c.offset;
    case kReadB16LE:
        return (double(std::int32_t{GetLE16(c.base + i * c.stride)} - c.zero) - c.baseValue) * c.gain + c.offset;
    case kReadB32: return Norm32(c, (GetBEUInt32(c.base + i * c.stride) & c.mask32) >> (c.shift & 31)) * c.gain + c.offset;
    case kReadB32Split: return Norm32(c, ReadSplit32(c, i)) * c.gain + c.offset;
    case kReadFloat: return double(static_cast<float>(GetBEFloat(c.base + i * c.stride))) * c.gain + c.offset;
    default: return 0.0;
    }
}

// The last index whose read stays inside the channel's available bytes; -1 when none or
// when the channel cannot be read.
std::int64_t XyLastSafeIndex(const XyChannel& c);

// T of the mapping: v x scale clamped to the 32-bit range, then truncated toward zero.
inline std::int64_t ScaleToPixel(double v, int scale) {
    const double p = v * scale;
    if (!(p == p)) return 0;
    if (p <= -2147483648.0) return INT32_MIN;
    if (p >= 2147483647.0) return INT32_MAX;
    return static_cast<std::int64_t>(static_cast<std::int32_t>(p));
}

// The geometry of one graph panel.
struct XyGraphGeometry {
    int left = 0, top = 0, right = 0, bottom = 0;
    int originX = 0, originY = 0;  // centre offset from left and top
    int scaleX = 0, scaleY = 0;    // pixels for a normalised 1
    std::int64_t PixelX(double v) const { return std::int64_t{left} + originX + ScaleToPixel(v, scaleX); }
    std::int64_t PixelY(double v) const { return std::int64_t{top} + originY - ScaleToPixel(v, scaleY); }
    bool Inside(std::int64_t x, std::int64_t y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// Draws the segment (px, py) -> (x, y) with every point clamped into the graph widened by
// 2 pixels up and left and 1 down and right, so parts beyond an edge run along it; a
// segment whose clamped image is one point draws nothing. With endPixel a pixel of colour
// is set at the end of each piece.
void DrawClippedSegment(CDC* dc, std::int64_t x, std::int64_t y, std::int64_t px, std::int64_t py,
                        const XyGraphGeometry& g, COLORREF colour, bool endPixel);
// Marker 1..8 at (x, y) with extension s (1 on screen, 0 on a printer or in a metafile).
void DrawXyMarker(CDC* dc, int marker, int x, int y, int s);

struct XyTraceParams {
    XyGraphGeometry graph;
    int style = 0;                // 0 dots, 1 line, 2..9 markers; others draw nothing
    COLORREF colour = 0;          // through the colour mode
    CPen* pen = nullptr;
    bool endPixel = true;
    int markerExtension = 1;
    std::int64_t first = 0, last = -1;  // inclusive, already clamped to the samples
    // Pen-change positions (second family): sorted sample indexes; the pen counter advances
    // at each. With penPens, the line continues in pen (penOffset + counter) AND 31.
    const std::int64_t* penPositions = nullptr;
    int penCount = 0;
    CPen* penPens = nullptr;              // an array of 32 pens, or null: no pen change
    const COLORREF* penColours = nullptr; // their colours
    int penOffset = 0;
    // Called after every 1001 pairs read; true stops the plot (Esc).
    std::function<bool()> poll;
    // Consecutive pairs on one pixel are plotted once (the picture is the same).
    bool skipSamePixel = true;
    // The threads a covered plot is split over: 0 every usable core, with enough pairs
    // for each.
    int threads = 0;
};
// Plots samples first..last of the pair; returns the pairs read. A one-colour plot on a
// raster context is covered on every usable core and painted at the end (the same pixels:
// each pixel of the trace takes the one colour whatever the order of its lines); with Esc
// (poll) the part covered so far is painted. Anything else goes as DrawXyTraceByCalls.
std::int64_t DrawXyTrace(CDC* dc, const XyChannel& x, const XyChannel& y, const XyTraceParams& p);
// The plot as move, line and pixel calls on dc, pair by pair in order: printers,
// metafiles and pen changes.
std::int64_t DrawXyTraceByCalls(CDC* dc, const XyChannel& x, const XyChannel& y, const XyTraceParams& p);

}  // namespace lm::xy
