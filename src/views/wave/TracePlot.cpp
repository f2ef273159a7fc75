#include "views/wave/TracePlot.h"

#include <algorithm>
#include <utility>

#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"
#include "views/base/ClipLine.h"
#include "views/base/ScanSummary.h"

namespace lm::wave {
namespace {

// Saves what a trace changes in the context (mode, pen, clipping) and gives it back.
class TraceDcScope {
public:
    TraceDcScope(CDC* dc, const TraceFrame& f) : m_dc(dc), m_saved(dc->SaveDC()) {
        dc->SetROP2(R2_COPYPEN);
        if (f.screen)
            dc->IntersectClipRect(f.graph.left, f.graph.top - 2, f.graph.right, f.graph.bottom + 2);
    }
    ~TraceDcScope() { m_dc->RestoreDC(m_saved); }
    TraceDcScope(const TraceDcScope&) = delete;
    TraceDcScope& operator=(const TraceDcScope&) = delete;

private:
    CDC* m_dc;
    int m_saved;
};

// The vertical conversions of one value type: band-clamped and unclamped.
struct MapA {
    const YScale& s;
    int Band(std::int16_t v) const { return ValueToY(s, v); }
    std::int32_t Raw(std::int16_t v) const { return RawToYSigned(s, v); }
    static bool Empty(std::int16_t, std::int16_t) { return false; }
};
struct MapB16 {
    const YScale& s;
    int Band(std::uint16_t v) const { return ValueToYUnsigned(s, v); }
    std::int32_t Raw(std::uint16_t v) const { return RawToYUnsigned(s, v); }
    static bool Empty(std::uint16_t, std::uint16_t) { return false; }
};
struct MapB32 {
    const YScale& s;
    int Band(std::uint32_t v) const { return Value32ToY(s, v); }
    std::int32_t Raw(std::uint32_t v) const { return Raw32ToY(s, v); }
    static bool Empty(std::uint32_t, std::uint32_t) { return false; }
};
struct MapFloat {
    const YScale& s;
    int Band(float v) const { return FloatToY(s, v); }
    std::int32_t Raw(float v) const { return FloatValueToY(s, v); }
    // A run of NaN samples leaves the sentinels: the column has no finite sample.
    static bool Empty(float mx, float mn) { return mx == kEmptyMaxFloat && mn == kEmptyMinFloat; }
};

std::int64_t Clamp64(std::int64_t v, std::int64_t lo, std::int64_t hi) { return std::max(lo, std::min(v, hi)); }

template <typename V, typename Map>
TraceResult Plot(CDC* dc, const TraceFrame& f, const AnalogChannel& ch, ScanFn<V> scan, const Map& map,
                 bool familyA) {
    const std::int64_t n = f.n, d = f.d, count = f.sampleCount;
    std::int64_t startCol = 0, endCol = 0;
    ClipColumns(dc, f, &startCol, &endCol);
    const std::int64_t width = f.graph.right - f.graph.left;
    const std::int64_t totalPixels = count / n * d + (count % n) * d / n;  // count x d / n without overflow
    const std::int64_t lastCol = std::min({endCol + 1, totalPixels, width});
    const std::int64_t col0 = std::max<std::int64_t>(0, startCol - d);
    const int top = f.graph.top;
    const ScanArgs& a = ch.args;

    TraceDcScope scope(dc, f);
    dc->SelectObject(ch.pen);

    // The pair of column end points, held as family A holds them (signed 16-bit pixels).
    auto hold = [familyA](int y) { return familyA ? static_cast<int>(static_cast<std::int16_t>(y)) : y; };

    if (UsesMinMaxColumns(f)) {
        const std::int64_t first = f.scroll + std::max<std::int64_t>(0, startCol * n / d - n);
        const std::int64_t last = Clamp64(endCol * n / d + f.scroll - 1 + n, 0, count - 1);
        const std::int64_t fullColumns = count / n;
        const std::int64_t rest = count % n;
        const std::int64_t fullEnd = fullColumns * n;
        if (first >= count) return TraceResult::Drawn;
        const CColumnScan<V> column(scan, a, count, f.summaries);
        V mx, mn;
        const std::int64_t firstRun = std::min(fullColumns == 0 ? rest : n, count - first);
        column(first, firstRun, &mx, &mn);
        bool havePrev = !Map::Empty(mx, mn);
        int pA = hold(top + map.Band(mx)), pB = hold(top + map.Band(mn));
        int px = f.graph.left + static_cast<int>(col0);
        std::int64_t col = col0, s = first;
        for (; s < fullEnd && col < lastCol; s += n, ++col) {
            column(s, std::min(n, count - s), &mx, &mn);
            const int x = f.graph.left + static_cast<int>(col);
            if (!Map::Empty(mx, mn)) {
                const int yA = hold(top + map.Band(mx)), yB = hold(top + map.Band(mn));
                if (!havePrev) pA = yA, pB = yB, havePrev = true;
                DrawColumnJoin(dc, x, yA, yB, px, pA, pB, ch.colour);
                pA = yA, pB = yB, px = x;
            }
            if (f.escape && f.escape()) return TraceResult::Aborted;
        }
        if (rest > 0 && col <= lastCol && fullEnd <= last && s < count) {
            column(s, std::min(rest, count - s), &mx, &mn);
            if (!Map::Empty(mx, mn)) {
                const int yA = hold(top + map.Band(mx)), yB = hold(top + map.Band(mn));
                if (!havePrev) pA = yA, pB = yB;
                DrawColumnJoin(dc, f.graph.left + static_cast<int>(col), yA, yB, px, pA, pB, ch.colour);
            }
        }
        return TraceResult::Drawn;
    }

    // Point to point: the maximum member of each sample, joined by clipped lines.
    const std::int64_t firstStep = std::max<std::int64_t>(0, startCol / d - 1);
    const std::int64_t first = f.scroll + firstStep;
    const std::int64_t last = Clamp64(endCol / d + 1 + f.scroll, 0, count - 1);
    if (first > last) return TraceResult::Drawn;
    const int lo = f.graph.top - 2, hi = f.graph.bottom + 1;
    // Sample first + k sits at column (firstStep + k) x d: starting at startCol - d would
    // put every sample off its column whenever the clip box does not start on a step.
    const std::int64_t pointCol0 = firstStep * d;
    std::int64_t col = pointCol0, s = first;
    V mx, mn;
    // NaN samples are skipped: the line runs from the last finite one.
    while (s <= last) {
        scan(a, s, 1, &mx, &mn);
        if (!Map::Empty(mx, mn)) break;
        ++s, col += d;
    }
    if (s > last) return TraceResult::Drawn;
    dc->MoveTo(f.graph.left + static_cast<int>(col), top + map.Band(mx));
    std::int64_t px = f.graph.left + col;
    std::int64_t py = std::int64_t{top} + map.Raw(mx);
    for (; col <= lastCol && s <= last; col += d, ++s) {
        scan(a, s, 1, &mx, &mn);
        if (Map::Empty(mx, mn)) continue;
        const std::int64_t x = f.graph.left + col;
        const std::int64_t y = std::int64_t{top} + map.Raw(mx);
        ClipLineTo(dc, x, y, px, py, lo, hi);
        px = x, py = y;
    }
    return TraceResult::Drawn;
}

bool Preconditions(CDC* dc, const TraceFrame& f, const AnalogChannel& ch) {
    return dc && dc->GetSafeHdc() && ch.args.base && f.sampleCount > 0 && f.n > 0 && f.d > 0 &&
           f.graph.right > f.graph.left;
}

}  // namespace

bool UsesMinMaxColumns(const TraceFrame& f) {
    return (!f.envelope && f.n > 1) || (f.envelope && f.n >= 1 && f.d == 1);
}

void ClipColumns(CDC* dc, const TraceFrame& f, std::int64_t* startCol, std::int64_t* endCol) {
    RECT clip = f.graph;
    if (f.screen && dc) dc->GetClipBox(&clip);
    *startCol = std::max<std::int64_t>(0, std::int64_t{clip.left} - f.graph.left);
    *endCol = std::int64_t{std::min(f.graph.right, clip.right)} - f.graph.left;
}

void DrawColumnJoin(CDC* dc, int x, int top, int bottom, int px, int pTop, int pBottom, COLORREF colour) {
    if (top > bottom) std::swap(top, bottom);
    if (pTop > pBottom) std::swap(pTop, pBottom);
    if (top == bottom) {
        if (top < pTop) {
            dc->MoveTo(x, pTop);
            dc->LineTo(x, top);
        } else if (top > pBottom) {
            dc->MoveTo(x, pBottom);
            dc->LineTo(x, top);
        } else {
            dc->MoveTo(px, top);
            dc->LineTo(x, top);
        }
        dc->SetPixelV(x, top, colour);
    } else if (bottom <= pTop) {
        dc->MoveTo(x, pTop);
        dc->LineTo(x, top);
    } else if (top >= pBottom) {
        dc->MoveTo(x, pBottom);
        dc->LineTo(x, bottom);
    } else {
        dc->MoveTo(x, top);
        dc->LineTo(x, bottom);
    }
}

TraceResult DrawAnalogTrace(CDC* dc, const TraceFrame& f, const AnalogChannel& ch) {
    if (!Preconditions(dc, f, ch)) return TraceResult::NotDrawn;
    const int type = IsFamilyBLayout(ch.layout) ? ch.type : kSample16;
    if (!ChannelFitsMapping(ch.layout, type, ch.args, f.sampleCount, ch.available)) return TraceResult::NotDrawn;
    if (!IsFamilyBLayout(ch.layout)) {
        if (const auto scan = PickScanA(ch.layout)) return Plot(dc, f, ch, scan, MapA{ch.scale}, true);
        return TraceResult::NotDrawn;
    }
    switch (type) {
    case kSampleFloat:
        if (const auto scan = PickScanFloat(ch.layout)) return Plot(dc, f, ch, scan, MapFloat{ch.scale}, false);
        break;
    case kSampleInt32:
    case kSampleBitField:
        if (const auto scan = PickScanB32(ch.layout, type)) return Plot(dc, f, ch, scan, MapB32{ch.scale}, false);
        break;
    default:
        if (const auto scan = PickScanB16(ch.layout)) return Plot(dc, f, ch, scan, MapB16{ch.scale}, false);
        break;
    }
    return TraceResult::NotDrawn;
}

TraceResult DrawPulseTrace(CDC* dc, const TraceFrame& f, const AnalogChannel& ch) {
    if (!Preconditions(dc, f, ch)) return TraceResult::NotDrawn;
    if (ch.layout != 7 && ch.layout != 9 && ch.layout != 11) return TraceResult::NotDrawn;
    // Counts are big-endian in every single-value layout, 7 included.
    if (!ChannelFitsMapping(9, kSample16, ch.args, f.sampleCount, ch.available)) return TraceResult::NotDrawn;
    return Plot(dc, f, ch, PickScanB16(9), MapB16{ch.scale}, false);
}

}  // namespace lm::wave
