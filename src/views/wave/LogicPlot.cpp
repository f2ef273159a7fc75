/*
 * Draws bit channels of a logic source into the graphs of the time-axis view. A layout chooses how
 * the word of one sample is read; each read gives two words, any and all, and over a run of
 * samples any ORs them and all ANDs them, so a bit set in any but clear in all changed within the
 * run. DrawLogicTraces checks the source against its byte count first, then draws either one
 * column per n samples from these words, with an optional block summary, or one step per sample, d
 * columns apart.
 */
#include "views/wave/LogicPlot.h"

#include <algorithm>
#include <cmath>

#include "common/ByteOrder.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"
#include "views/base/ScanSummary.h"

namespace lm::wave {
namespace {

// any collects bits set in at least one sample of a run, all the bits set in every one; for
// layouts 0, 2, 4 and the single-word B layouts a sample gives the same word to both.
struct Words {
    std::uint32_t any, all;
};
// Samples per summary block of logic words (8-byte entries, 1/1024 of even 1-byte samples).
constexpr std::int64_t kLogicBlock = 10000;

// --- the logic word of one sample, by layout --------------------------------------------
// Layouts 0 and 1 read one byte a sample, layout 4 a big-endian word: the word the
// document's reader takes the bit from, so a channel's bit is the reader's own.
Words Layout0(const LogicSource& s, std::int64_t i) {
    const std::uint32_t w = s.base[i * s.stride];
    return {w, w};
}
// Pairs keep the first value's nibble high and the second's low: the second moves up to
// the first's place.
Words Layout1(const LogicSource& s, std::int64_t i) {
    const std::uint8_t b = s.base[i * s.stride];
    return {std::uint32_t{b} & 0xF0u, (std::uint32_t{b} & 0x0Fu) << 4};
}
Words Layout2(const LogicSource& s, std::int64_t i) {
    const auto w = static_cast<std::uint32_t>(static_cast<std::int32_t>(GetBEInt16(s.base + 2 * i)));
    return {w, w};
}
Words Layout3(const LogicSource& s, std::int64_t i) {
    const std::uint8_t* p = s.base + 4 * i;
    // Layout 3 gives the two sign-extended halves of a 4-byte sample as any and all, so a bit that
    // differs between them reads as a change.
    return {static_cast<std::uint32_t>(std::int32_t{GetBEInt16(p)}),
            static_cast<std::uint32_t>(std::int32_t{GetBEInt16(p + 2)})};
}
Words Layout4(const LogicSource& s, std::int64_t i) {
    const std::uint32_t w = GetBE16(s.base + i * s.stride);
    return {w, w};
}
Words Layout6(const LogicSource& s, std::int64_t i) {
    const std::uint8_t* p = s.base + 4 * i;
    const auto a = static_cast<std::uint32_t>(std::int32_t{GetBEInt16(p)});
    const auto b = static_cast<std::uint32_t>(std::int32_t{GetBEInt16(p + 2)});
    return {a | b, a & ~b};
}
Words LayoutB(const LogicSource& s, std::int64_t i) {
    const std::uint32_t w = GetLE16(s.base + i * s.stride);
    return {w, w};
}
Words LayoutBPair(const LogicSource& s, std::int64_t i) {
    const std::uint8_t* p = s.base + i * s.stride;
    return {GetLE16(p), GetLE16(p + s.pairDistance)};
}

using WordFn = Words (*)(const LogicSource&, std::int64_t);

// Layouts outside 0 to 12 give no reader, and ReadLogicWords and DrawLogicTraces then read or draw
// nothing.
WordFn PickWords(int layout) {
    switch (layout) {
    case 0: return Layout0;
    case 1: return Layout1;
    case 2: case 5: return Layout2;
    case 3: return Layout3;
    case 4: return Layout4;
    case 6: return Layout6;
    case 7: case 9: case 11: return LayoutB;
    case 8: case 10: case 12: return LayoutBPair;
    default: return nullptr;
    }
}

// Bytes past the base that sample i touches.
std::int64_t Extent(const LogicSource& s, std::int64_t i) {
    // With stride and pairDistance not negative, as LogicSourceFits requires, the extent grows
    // with i, so that check needs only the last sample; -1 marks an unknown layout and fails it.
    switch (s.layout) {
    case 0: case 1: return i * s.stride + 1;
    case 2: case 5: return 2 * i + 2;
    case 3: case 6: return 4 * i + 4;
    case 4: return i * s.stride + 2;
    case 7: case 9: case 11: return i * s.stride + 2;
    case 8: case 10: case 12: return i * s.stride + s.pairDistance + 2;
    default: return -1;
    }
}

class LogicDcScope {
public:
    LogicDcScope(CDC* dc, const TraceFrame& f, int lastBottom) : m_dc(dc), m_saved(dc->SaveDC()) {
        dc->SetROP2(R2_COPYPEN);
        // On screen drawing is clipped to the graph's columns, from 2 px above its top to 2 px
        // below lastBottom.
        if (f.screen) dc->IntersectClipRect(f.graph.left, f.graph.top - 2, f.graph.right, lastBottom + 2);
    }
    ~LogicDcScope() { m_dc->RestoreDC(m_saved); }
    LogicDcScope(const LogicDcScope&) = delete;
    LogicDcScope& operator=(const LogicDcScope&) = delete;

private:
    CDC* m_dc;
    int m_saved;
};

void Line(CDC* dc, int x0, int y0, int x1, int y1) {
    dc->MoveTo(x0, y0);
    dc->LineTo(x1, y1);
}

struct Drawn {
    const LogicChannel* c;
    LogicGraph g;
    int y0, y1;        // level positions
    int prevHi, prevLo;  // previous column's levels (min/max) or previous level (point)
};

}  // namespace

bool LogicChannelVisible(double position, double height) {
    // A channel fits when its position lies between -1 and 1 - height, with 0.01 of slack at each
    // end.
    return position >= -1.01 && position <= (1.0 - height) + 0.01;
}

int LogicLevelY(const LogicChannel& c, const LogicGraph& g, int level) {
    // Example: height 0.2, position 0.5 and halfHeight 100 put level 1 70 px above the centre and
    // level 0 50 px above; NaN counts as 0 and the clamp keeps the cast to int64 defined.
    double s = (level * c.height + c.position) * g.halfHeight;
    if (std::isnan(s)) s = 0.0;
    s = std::clamp(s, -1e9, 1e9);
    return static_cast<int>(std::int64_t{g.top} + g.centre - static_cast<std::int64_t>(s));
}

bool ReadLogicWords(const LogicSource& s, std::int64_t i, std::uint32_t* any, std::uint32_t* all) {
    const WordFn read = PickWords(s.layout);
    if (!read || !s.base) return false;
    const Words w = read(s, i);
    *any = w.any;
    *all = w.all;
    return true;
}

bool LogicSourceFits(const LogicSource& s, std::int64_t count) {
    if (!s.base || count <= 0 || s.stride < 0 || s.pairDistance < 0 || s.available <= 0) return false;
    constexpr std::int64_t kLimit = std::int64_t{1} << 62;
    // These bounds keep i * stride and the pair distance far below int64 overflow before Extent
    // multiplies.
    if (s.stride > 0 && count > kLimit / (s.stride + 8)) return false;
    if (s.pairDistance > kLimit / 4) return false;
    const std::int64_t last = Extent(s, count - 1);
    return last > 0 && last <= s.available;
}

TraceResult DrawLogicTraces(CDC* dc, const TraceFrame& f, const LogicSource& s, const std::vector<LogicGraph>& graphs,
                            const std::vector<LogicChannel>& channels, int lastBottom, int t) {
    if (!dc || !dc->GetSafeHdc() || f.sampleCount <= 0 || f.n <= 0 || f.d <= 0 || channels.empty())
        return TraceResult::NotDrawn;
    const WordFn read = PickWords(s.layout);
    if (!read || !LogicSourceFits(s, f.sampleCount)) return TraceResult::NotDrawn;
    std::vector<Drawn> ds;
    for (const LogicChannel& c : channels) {
        // Channels with a graph index out of range or a bit outside 0 .. 31 are left out; if none
        // remain nothing is drawn.
        if (c.graph < 0 || c.graph >= static_cast<int>(graphs.size()) || c.bit < 0 || c.bit > 31) continue;
        const LogicGraph& g = graphs[static_cast<std::size_t>(c.graph)];
        ds.push_back({&c, g, LogicLevelY(c, g, 0), LogicLevelY(c, g, 1), 0, 0});
    }
    if (ds.empty()) return TraceResult::NotDrawn;

    const std::int64_t n = f.n, d = f.d, count = f.sampleCount;
    std::int64_t startCol = 0, endCol = 0;
    ClipColumns(dc, f, &startCol, &endCol);
    const std::int64_t width = f.graph.right - f.graph.left;
    // Pixels the whole record covers: with n = 3, d = 2 and 10 samples, 3 x 2 + 1 x 2 / 3 gives 6.
    const std::int64_t totalPixels = count / n * d + (count % n) * d / n;
    const std::int64_t lastCol = std::min({endCol + 1, totalPixels, width});
    // col0 starts d columns left of the clip box, never before column 0.
    const std::int64_t col0 = std::max<std::int64_t>(0, startCol - d);
    LogicDcScope scope(dc, f, lastBottom);

    const auto scanWords = [&](std::int64_t from, std::int64_t num) {
        Words w{0, 0xFFFFFFFFu};
        for (std::int64_t i = from; i < from + num; ++i) {
            const Words v = read(s, i);
            w.any |= v.any;
            w.all &= v.all;
        }
        return w;
    };
    // Whole blocks of a column come from the summary of this source's words, when kept.
    CBlockSummary<Words>* summary = nullptr;
    // The summary is kept only for columns of at least kLogicBlock samples; its key holds the
    // reader, base, stride, pair distance and layout, so a different source gets a different key.
    // Shorter runs are scanned directly.
    if (UsesMinMaxColumns(f) && n >= kLogicBlock) {
        CScanSummaryStore::Key key{};
        key[0] = 2;  // logic words
        key[1] = reinterpret_cast<std::uintptr_t>(read);
        key[2] = reinterpret_cast<std::uintptr_t>(s.base);
        key[3] = static_cast<std::uint64_t>(s.stride);
        key[4] = static_cast<std::uint64_t>(s.pairDistance);
        key[5] = static_cast<std::uint64_t>(s.layout);
        summary = FindOrAddSummary<Words>(f.summaries, key, count, kLogicBlock);
    }
    auto column = [&](std::int64_t from, std::int64_t num) {
        if (!summary || num < kLogicBlock) return scanWords(from, num);
        return summary->Run(from, num, Words{0, 0xFFFFFFFFu}, scanWords, [](Words& w, const Words& part) {
            w.any |= part.any;
            w.all &= part.all;
        });
    };

    if (UsesMinMaxColumns(f)) {
        const std::int64_t first = f.scroll + std::max<std::int64_t>(0, startCol * n / d - n);
        const std::int64_t last = std::clamp<std::int64_t>(endCol * n / d + f.scroll - 1 + n, 0, count - 1);
        const std::int64_t fullColumns = count / n, rest = count % n, fullEnd = fullColumns * n;
        if (first >= count) return TraceResult::Drawn;
        const Words w0 = column(first, std::min(fullColumns == 0 ? rest : n, count - first));
        // The previous levels start from the first column's own words, so the first column never
        // draws a clean edge.
        for (Drawn& c : ds) c.prevHi = (w0.any >> c.c->bit) & 1, c.prevLo = (w0.all >> c.c->bit) & 1;
        int px = f.graph.left + static_cast<int>(col0);
        auto draw = [&](int x, const Words& w) {
            for (Drawn& c : ds) {
                const int hi = (w.any >> c.c->bit) & 1, lo = (w.all >> c.c->bit) & 1;
                dc->SelectObject(c.c->pen);
                if (hi == lo) {
                    const int y = hi ? c.y1 : c.y0;
                    if (c.prevHi == c.prevLo && c.prevHi != hi) {
                        Line(dc, x, c.y1, x, c.y0 + t);  // a clean edge between constant columns
                    } else {
                        Line(dc, px, y, x + 1, y);
                        if (hi) Line(dc, px, c.y1 + 1, x + t, c.y1 + 1);
                    }
                } else {
                    Line(dc, x, c.y0, x, c.y1 - t);
                }
                c.prevHi = hi, c.prevLo = lo;
            }
        };
        std::int64_t col = col0, si = first;
        for (; si < fullEnd && col < lastCol; si += n, ++col) {
            const int x = f.graph.left + static_cast<int>(col);
            draw(x, column(si, std::min(n, count - si)));
            px = x;
            // escape is polled after every column; a true answer stops with Aborted and the scope
            // restores the context.
            if (f.escape && f.escape()) return TraceResult::Aborted;
        }
        // The rest samples after the last whole column make one more column when it lies within
        // the columns to draw.
        if (rest > 0 && col <= lastCol && fullEnd <= last && si < count) {
            draw(f.graph.left + static_cast<int>(col), column(si, std::min(rest, count - si)));
            if (f.escape && f.escape()) return TraceResult::Aborted;
        }
        return TraceResult::Drawn;
    }

    const std::int64_t firstStep = std::max<std::int64_t>(0, startCol / d - 1);
    const std::int64_t first = f.scroll + firstStep;
    const std::int64_t last = std::clamp<std::int64_t>(endCol / d + 1 + f.scroll, 0, count - 1);
    if (first > last) return TraceResult::Drawn;
    const Words w0 = read(s, first);
    for (Drawn& c : ds) c.prevHi = (w0.any >> c.c->bit) & 1;
    // Sample first + k sits at column (firstStep + k) x d, wherever the clip box starts.
    const std::int64_t pointCol0 = firstStep * d;
    int px = f.graph.left + static_cast<int>(pointCol0);
    // Each sample moves d columns right; a change draws along the old level to x and then up or
    // down to the new one.
    for (std::int64_t col = pointCol0, si = first; col <= lastCol && si <= last; col += d, ++si) {
        const int x = f.graph.left + static_cast<int>(col);
        const Words w = read(s, si);
        for (Drawn& c : ds) {
            const int level = (w.any >> c.c->bit) & 1;
            const int y = level ? c.y1 : c.y0;
            const int py = c.prevHi ? c.y1 : c.y0;
            dc->SelectObject(c.c->pen);
            if (level == c.prevHi) {
                Line(dc, px, y, x, y);
                if (level) Line(dc, px, y + 1, x, y + 1);
            } else {
                dc->MoveTo(px, py);
                dc->LineTo(x, py);
                dc->LineTo(x, y);
                // High stretches are two lines thick, at y and y + 1; on a fall the high run
                // ending here gets its second line.
                if (!level) Line(dc, px, py + 1, x, py + 1);
            }
            c.prevHi = level;
        }
        px = x;
        if (f.escape && f.escape()) return TraceResult::Aborted;
    }
    return TraceResult::Drawn;
}

}  // namespace lm::wave
