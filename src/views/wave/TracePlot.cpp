#include "views/wave/TracePlot.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/base/Thread.h"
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

// The joins of one min/max trace gathered per column, so that the context writes them a row
// at a time when it can: a one-colour trace's pixels do not depend on the order of its
// lines. Each join adds its pixels to the run of its column; what is gathered is drawn when
// the trace ends, also when it is stopped.
class ColumnRuns {
public:
    ColumnRuns(CDC* dc, int left, int right)
        : m_dc(dc), m_left(left), m_top(static_cast<std::size_t>(std::max(0, right - left + 1)), 1),
          m_bottom(m_top.size(), 0) {}
    ~ColumnRuns() { m_dc->FillColumnRuns(m_left, m_top.data(), m_bottom.data(), static_cast<int>(m_top.size())); }
    ColumnRuns(const ColumnRuns&) = delete;
    ColumnRuns& operator=(const ColumnRuns&) = delete;

    // The pixels LineTo(j.to) from j.from draws (its end point left out), and j.to itself
    // when j.point.
    void Add(const ColumnJoin& j) {
        if (j.from.x == j.to.x) {
            if (j.from.y < j.to.y) Put(j.to.x, j.from.y, j.to.y - 1);
            else if (j.from.y > j.to.y) Put(j.to.x, j.to.y + 1, j.from.y);
        } else if (j.from.y == j.to.y) {
            const int step = j.from.x < j.to.x ? 1 : -1;
            for (int x = j.from.x; x != j.to.x; x += step) Put(x, j.to.y, j.to.y);
        }
        if (j.point) Put(j.to.x, j.to.y, j.to.y);
    }

private:
    void Put(int x, int lo, int hi) {
        const std::int64_t i = std::int64_t{x} - m_left;
        if (i >= 0 && i < static_cast<std::int64_t>(m_top.size())) {
            int& t = m_top[static_cast<std::size_t>(i)];
            int& b = m_bottom[static_cast<std::size_t>(i)];
            if (t > b) {
                t = lo, b = hi;
                return;
            }
            if (std::int64_t{lo} <= std::int64_t{b} + 1 && std::int64_t{hi} + 1 >= t) {
                t = std::min(t, lo), b = std::max(b, hi);
                return;
            }
        }
        // Outside the gathered columns, or a second run of a column: drawn at once.
        m_dc->FillColumnRuns(x, &lo, &hi, 1);
    }

    CDC* m_dc;
    int m_left;
    std::vector<int> m_top, m_bottom;  // empty while top > bottom
};

std::int64_t Clamp64(std::int64_t v, std::int64_t lo, std::int64_t hi) { return std::max(lo, std::min(v, hi)); }

// The min/max columns a frame draws: column col0 reads samples from `first` on, each
// column the next n, while the samples before fullEnd last and col < lastCol.
struct ColumnSpan {
    std::int64_t col0 = 0, lastCol = 0, first = 0, fullEnd = 0;
};
ColumnSpan MinMaxSpan(CDC* dc, const TraceFrame& f) {
    const std::int64_t n = f.n, d = f.d, count = f.sampleCount;
    std::int64_t startCol = 0, endCol = 0;
    ClipColumns(dc, f, &startCol, &endCol);
    const std::int64_t width = f.graph.right - f.graph.left;
    const std::int64_t totalPixels = count / n * d + (count % n) * d / n;  // count x d / n without overflow
    ColumnSpan c;
    c.lastCol = std::min({endCol + 1, totalPixels, width});
    c.col0 = std::max<std::int64_t>(0, startCol - d);
    c.first = f.scroll + std::max<std::int64_t>(0, startCol * n / d - n);
    c.fullEnd = count / n * n;
    return c;
}

template <typename V, typename Map>
TraceResult Plot(CDC* dc, const TraceFrame& f, const AnalogChannel& ch, ScanFn<V> scan, const Map& map,
                 bool familyA) {
    const std::int64_t n = f.n, d = f.d, count = f.sampleCount;
    std::int64_t startCol = 0, endCol = 0;
    ClipColumns(dc, f, &startCol, &endCol);
    const ColumnSpan span = MinMaxSpan(dc, f);
    const std::int64_t lastCol = span.lastCol;
    const std::int64_t col0 = span.col0;
    const int top = f.graph.top;
    const ScanArgs& a = ch.args;

    TraceDcScope scope(dc, f);
    dc->SelectObject(ch.pen);

    // The pair of column end points, held as family A holds them (signed 16-bit pixels).
    auto hold = [familyA](int y) { return familyA ? static_cast<int>(static_cast<std::int16_t>(y)) : y; };

    if (UsesMinMaxColumns(f)) {
        const std::int64_t first = span.first;
        const std::int64_t last = Clamp64(endCol * n / d + f.scroll - 1 + n, 0, count - 1);
        const std::int64_t fullColumns = count / n;
        const std::int64_t rest = count % n;
        const std::int64_t fullEnd = span.fullEnd;
        if (first >= count) return TraceResult::Drawn;
        const CColumnScan<V> column(scan, a, count, f.summaries);
        V mx, mn;
        const std::int64_t firstRun = std::min(fullColumns == 0 ? rest : n, count - first);
        column(first, firstRun, &mx, &mn);
        bool havePrev = !Map::Empty(mx, mn);
        int pA = hold(top + map.Band(mx)), pB = hold(top + map.Band(mn));
        int px = f.graph.left + static_cast<int>(col0);
        // On an image the columns go in row by row at the end (same pixels); elsewhere each
        // join is drawn as it comes.
        std::optional<ColumnRuns> runs;
        if (dc->CanFillColumnRuns() && (dc->GetPenData().colour & 0xFFFFFF) == (ch.colour & 0xFFFFFF))
            runs.emplace(dc, px, f.graph.left + static_cast<int>(std::max(col0, lastCol)));
        auto join = [&](int x, int yA, int yB) {
            if (runs) runs->Add(MakeColumnJoin(x, yA, yB, px, pA, pB));
            else DrawColumnJoin(dc, x, yA, yB, px, pA, pB, ch.colour);
        };
        std::int64_t col = col0, s = first;
        for (; s < fullEnd && col < lastCol; s += n, ++col) {
            column(s, std::min(n, count - s), &mx, &mn);
            const int x = f.graph.left + static_cast<int>(col);
            if (!Map::Empty(mx, mn)) {
                const int yA = hold(top + map.Band(mx)), yB = hold(top + map.Band(mn));
                if (!havePrev) pA = yA, pB = yB, havePrev = true;
                join(x, yA, yB);
                pA = yA, pB = yB, px = x;
            }
            if (f.escape && f.escape()) return TraceResult::Aborted;
        }
        if (rest > 0 && col <= lastCol && fullEnd <= last && s < count) {
            column(s, std::min(rest, count - s), &mx, &mn);
            if (!Map::Empty(mx, mn)) {
                const int yA = hold(top + map.Band(mx)), yB = hold(top + map.Band(mn));
                if (!havePrev) pA = yA, pB = yB;
                join(f.graph.left + static_cast<int>(col), yA, yB);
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

// Calls visit(scan, map, familyA) with the channel's scan and value mapping (the layout
// code decides; family-B layout and type combinations without a scan, and a channel that
// does not fit the mapping, have none).
template <typename Visit> TraceResult WithScan(const TraceFrame& f, const AnalogChannel& ch, const Visit& visit) {
    const int type = IsFamilyBLayout(ch.layout) ? ch.type : kSample16;
    if (!ChannelFitsMapping(ch.layout, type, ch.args, f.sampleCount, ch.available)) return TraceResult::NotDrawn;
    if (!IsFamilyBLayout(ch.layout)) {
        if (const auto scan = PickScanA(ch.layout)) return visit(scan, MapA{ch.scale}, true);
        return TraceResult::NotDrawn;
    }
    switch (type) {
    case kSampleFloat:
        if (const auto scan = PickScanFloat(ch.layout)) return visit(scan, MapFloat{ch.scale}, false);
        break;
    case kSampleInt32:
    case kSampleBitField:
        if (const auto scan = PickScanB32(ch.layout, type)) return visit(scan, MapB32{ch.scale}, false);
        break;
    default:
        if (const auto scan = PickScanB16(ch.layout)) return visit(scan, MapB16{ch.scale}, false);
        break;
    }
    return TraceResult::NotDrawn;
}

// Makes a channel's blocks inside samples from .. to - 1, or (`missing`) answers the first
// sample of one not made yet.
using BlockFill = std::function<std::int64_t(std::int64_t from, std::int64_t to, bool missing)>;
template <typename V> BlockFill MakeBlockFill(const CColumnScan<V>& column) {
    return [column](std::int64_t from, std::int64_t to, bool missing) {
        if (missing) return column.FirstMissing(from, to);
        column.Fill(from, to);
        return to;
    };
}
template <typename V>
void AddBlockFill(std::vector<BlockFill>* fills, ScanFn<V> scan, const TraceFrame& f, const AnalogChannel& ch) {
    const CColumnScan<V> column(scan, ch.args, f.sampleCount, f.summaries);
    if (column.HasSummary()) fills->push_back(MakeBlockFill(column));
}

// One channel of a row group: its word in the row and its summary's block access.
struct RowMember {
    int word = 0;
    // Stores the row scan's extremes of n blocks from b (`words` entries a block) where
    // they are missing.
    std::function<void(std::int64_t b, std::int64_t n, const std::int16_t* hi, const std::int16_t* lo, int words)>
        put;
    BlockFill own;  // its own scan, for blocks whose rows run past the mapping
};

// Channels of one word kind stored in the same rows: every block any of them still lacks
// is found for all of them by one scan of the rows' words.
struct RowGroup {
    RowWord kind = RowWord::None;
    std::int64_t stride = 0;
    const std::uint8_t* origin = nullptr;  // the lowest channel base: word 0 of the row
    const std::uint8_t* top = nullptr;     // the highest channel base
    std::int64_t available = 0;            // bytes of the mapping from origin on
    std::int64_t block = 0;
    std::int64_t capacity = 0;
    std::vector<RowMember> members;

    int Words() const { return static_cast<int>(stride / 2); }
    std::int64_t FirstMissing(std::int64_t from, std::int64_t to) const {
        std::int64_t first = to;
        for (const RowMember& m : members) first = std::min(first, m.own(from, to, true));
        return first;
    }
    // Calls run(b, n) for each run of at most kRun blocks lying whole inside samples
    // from .. to - 1, from the first that some member lacks. (Blocks made since are made
    // again: a column is mostly made whole or not at all.)
    static constexpr std::int64_t kRun = 16;
    template <typename Run> void Runs(std::int64_t from, std::int64_t to, const Run& run) const {
        const std::int64_t end = std::min(to, capacity);
        for (std::int64_t b = FirstMissing(from, to); b + block <= end;) {
            const std::int64_t n = std::min(kRun, (end - b) / block);
            run(b, n);
            b += n * block;
        }
    }
    // The extremes of every word of blocks b .. b + n - 1 (n x Words() entries each); reads
    // the rows only, so any thread may run it. False where the rows end past the mapping (a
    // row may hold more than its channels).
    bool Scan(std::int64_t b, std::int64_t n, std::int16_t* hi, std::int16_t* lo) const {
        return b + n * block <= available / stride &&
               ScanRowWords(kind, Words(), origin + b * stride, block, n, hi, lo);
    }
    // Stores what Scan found in the members that lack the blocks; without it (`scanned`
    // false) each member makes them by its own scan.
    void Store(std::int64_t b, std::int64_t n, const std::int16_t* hi, const std::int16_t* lo, bool scanned) const {
        for (const RowMember& m : members) {
            if (scanned) m.put(b, n, hi + m.word, lo + m.word, Words());
            else m.own(b, b + n * block, false);
        }
    }
};

// The row scan's extremes in the channel's own type.
std::int16_t FromRow(std::int16_t v, std::int16_t*) { return v; }
std::uint16_t FromRow(std::int16_t v, std::uint16_t*) {
    return static_cast<std::uint16_t>(static_cast<std::uint16_t>(v) ^ 0x8000u);
}

// Adds the channel to the group of its rows (made for its word kind, stride and block size),
// or answers false when it has no such group.
template <typename V>
bool AddToRowGroup(std::vector<RowGroup>* groups, ScanFn<V> scan, const TraceFrame& f, const AnalogChannel& ch,
                   RowWord kind) {
    if constexpr (sizeof(V) != 2) {
        return false;
    } else {
        const std::int64_t stride = ch.args.stride;
        if (kind == RowWord::None || stride < 4 || stride > 32 || stride % 2 != 0 || (stride & (stride - 1)) != 0)
            return false;
        const CColumnScan<V> column(scan, ch.args, f.sampleCount, f.summaries);
        if (!column.HasSummary()) return false;
        // A group's channels lie within one row from the lowest base, on its word boundaries.
        const std::uint8_t* base = ch.args.base;
        RowGroup* g = nullptr;
        for (RowGroup& r : *groups)
            if (r.kind == kind && r.stride == stride && r.block == column.Block() && (base - r.origin) % 2 == 0 &&
                std::max(r.top, base) - std::min(r.origin, base) <= stride - 2) {
                g = &r;
                break;
            }
        if (!g) {
            groups->push_back(RowGroup{kind, stride, base, base, ch.available, column.Block(), f.sampleCount, {}});
            g = &groups->back();
        }
        RowMember m;
        m.put = [column](std::int64_t b, std::int64_t n, const std::int16_t* hi, const std::int16_t* lo, int words) {
            column.PutRun(b, n, [&](std::int64_t j, V* max, V* min) {
                *max = FromRow(hi[j * words], max);
                *min = FromRow(lo[j * words], min);
            });
        };
        m.own = MakeBlockFill(column);
        if (base < g->origin) {
            // A lower base becomes word 0: every member's word moves up.
            const auto shift = static_cast<int>((g->origin - base) / 2);
            for (RowMember& held : g->members) held.word += shift;
            g->origin = base;
            g->available = ch.available;
        }
        g->top = std::max(g->top, base);
        m.word = static_cast<int>((ch.args.base - g->origin) / 2);
        g->members.push_back(std::move(m));
        return true;
    }
}

// Makes the blocks the frame's columns read for every row group, a slice of columns at a
// time: the rows of a slice are scanned over the usable cores (each block by one thread,
// into its own entries), then stored by this thread. Stops when the escape answers true.
void FillRowGroups(const std::vector<RowGroup>& groups, const TraceFrame& f, const ColumnSpan& span) {
    if (groups.empty()) return;
    std::int64_t rowBytes = 0;
    for (const RowGroup& g : groups) rowBytes += g.stride;
    // About 64 MiB of rows a slice; at least 4 MiB a thread.
    constexpr std::int64_t kSliceBytes = std::int64_t{64} << 20, kThreadBytes = std::int64_t{4} << 20;
    const std::int64_t sliceColumns = std::max<std::int64_t>(1, kSliceBytes / std::max<std::int64_t>(1, f.n * rowBytes));
    const int cores = UsableCores();
    struct Task {
        const RowGroup* g;
        std::int64_t b, n;
        std::size_t at;  // its first entry
    };
    std::vector<Task> tasks;
    std::vector<std::int16_t> hi, lo;
    std::vector<char> scanned;
    std::int64_t col = span.col0, s = span.first;
    while (s < span.fullEnd && col < span.lastCol) {
        tasks.clear();
        std::size_t entries = 0;
        std::int64_t bytes = 0;
        for (std::int64_t k = 0; k < sliceColumns && s < span.fullEnd && col < span.lastCol; ++k, s += f.n, ++col) {
            const std::int64_t end = std::min(s + f.n, f.sampleCount);
            for (const RowGroup& g : groups)
                g.Runs(s, end, [&](std::int64_t b, std::int64_t n) {
                    tasks.push_back({&g, b, n, entries});
                    entries += static_cast<std::size_t>(n * g.Words());
                    bytes += n * g.block * g.stride;
                });
        }
        if (!tasks.empty()) {
            hi.resize(entries);
            lo.resize(entries);
            scanned.assign(tasks.size(), 0);
            auto work = [&](std::size_t t0, std::size_t t1) {
                for (std::size_t t = t0; t < t1; ++t) {
                    const Task& k = tasks[t];
                    scanned[t] = k.g->Scan(k.b, k.n, &hi[k.at], &lo[k.at]) ? 1 : 0;
                }
            };
            const auto threads = static_cast<std::size_t>(
                std::clamp<std::int64_t>(bytes / kThreadBytes, 1, std::min<std::int64_t>(cores, tasks.size())));
            const auto part = [&](std::size_t i) { return tasks.size() * i / threads; };
            std::vector<std::thread> workers;
            std::size_t t = 1;
            for (; t < threads; ++t) {
                try {
                    workers.emplace_back(work, part(t), part(t + 1));
                } catch (const std::system_error&) {
                    break;
                }
            }
            work(0, part(1));
            work(part(t), tasks.size());  // the parts no thread took
            for (std::thread& w : workers) w.join();
            for (std::size_t t = 0; t < tasks.size(); ++t) {
                const Task& k = tasks[t];
                k.g->Store(k.b, k.n, &hi[k.at], &lo[k.at], scanned[t] != 0);
            }
        }
        if (f.escape && f.escape()) return;
    }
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

ColumnJoin MakeColumnJoin(int x, int top, int bottom, int px, int pTop, int pBottom) {
    if (top > bottom) std::swap(top, bottom);
    if (pTop > pBottom) std::swap(pTop, pBottom);
    if (top == bottom) {
        if (top < pTop) return {{x, pTop}, {x, top}, true};
        if (top > pBottom) return {{x, pBottom}, {x, top}, true};
        return {{px, top}, {x, top}, true};
    }
    if (bottom <= pTop) return {{x, pTop}, {x, top}, false};
    if (top >= pBottom) return {{x, pBottom}, {x, bottom}, false};
    return {{x, top}, {x, bottom}, false};
}

void DrawColumnJoin(CDC* dc, int x, int top, int bottom, int px, int pTop, int pBottom, COLORREF colour) {
    const ColumnJoin j = MakeColumnJoin(x, top, bottom, px, pTop, pBottom);
    dc->MoveTo(j.from);
    dc->LineTo(j.to);
    if (j.point) dc->SetPixelV(j.to, colour);
}

TraceResult DrawAnalogTrace(CDC* dc, const TraceFrame& f, const AnalogChannel& ch) {
    if (!Preconditions(dc, f, ch)) return TraceResult::NotDrawn;
    return WithScan(f, ch, [&](auto scan, const auto& map, bool familyA) { return Plot(dc, f, ch, scan, map, familyA); });
}

void FillTraceSummaries(CDC* dc, const TraceFrame& f, const std::vector<AnalogChannel>& channels) {
    if (!f.summaries || !UsesMinMaxColumns(f) || f.n < CColumnScan<std::int16_t>::kMinRun || channels.size() < 2)
        return;
    std::vector<BlockFill> fills;
    std::vector<RowGroup> groups;
    for (const AnalogChannel& ch : channels) {
        if (!Preconditions(dc, f, ch)) continue;
        const RowWord kind = RowWordOf(ch.layout, IsFamilyBLayout(ch.layout) ? ch.type : kSample16);
        WithScan(f, ch, [&](auto scan, const auto&, bool) {
            if (!AddToRowGroup(&groups, scan, f, ch, kind)) AddBlockFill(&fills, scan, f, ch);
            return TraceResult::Drawn;
        });
    }
    std::size_t made = fills.size();
    for (const RowGroup& g : groups) made += g.members.size();
    if (made < 2) return;  // one channel's picture makes its blocks as it reads them
    std::vector<RowGroup> shared;  // groups of two or more channels
    for (RowGroup& g : groups) {
        if (g.members.size() == 1) fills.push_back(g.members.front().own);  // its own scan reads no more
        else shared.push_back(std::move(g));
    }
    const ColumnSpan span = MinMaxSpan(dc, f);
    FillRowGroups(shared, f, span);
    if (fills.empty() || (f.escape && f.escape())) return;
    // Bands of rows small enough to stay in the cache while every channel reads them; a
    // multiple of every block size, so that no block crosses a band's edge.
    constexpr std::int64_t kBand = 10000;
    for (std::int64_t col = span.col0, s = span.first; s < span.fullEnd && col < span.lastCol; s += f.n, ++col) {
        const std::int64_t end = std::min(s + f.n, f.sampleCount);
        std::int64_t b = end;  // from the first block still to make (none once a picture made them)
        for (const BlockFill& fill : fills) b = std::min(b, fill(s, end, true));
        if (b > s) b = b / kBand * kBand;  // a band's start, never before the column's
        b = std::max(b, s);
        while (b < end) {
            // One fill reads its rows once whatever the band: the whole column in one go.
            const std::int64_t next = fills.size() == 1 ? end : std::min(end, (b / kBand + 1) * kBand);
            for (const BlockFill& fill : fills) fill(b, next, false);
            b = next;
        }
        if (f.escape && f.escape()) return;
    }
}

TraceResult DrawPulseTrace(CDC* dc, const TraceFrame& f, const AnalogChannel& ch) {
    if (!Preconditions(dc, f, ch)) return TraceResult::NotDrawn;
    if (ch.layout != 7 && ch.layout != 9 && ch.layout != 11) return TraceResult::NotDrawn;
    // Counts are big-endian in every single-value layout, 7 included.
    if (!ChannelFitsMapping(9, kSample16, ch.args, f.sampleCount, ch.available)) return TraceResult::NotDrawn;
    return Plot(dc, f, ch, PickScanB16(9), MapB16{ch.scale}, false);
}

}  // namespace lm::wave
