#pragma once
// CLineCallList: the line and pixel calls of a plot for a vector context (a metafile, a
// printer), kept up to a limit. Within it they go to the context with every run of joined
// lines as one polyline, so that the metafile or page holds one element per run, not one per
// line. A line or pixel drawn before in the same pen is not kept again (it sets the same
// pixels): a trace that goes round the same figure period after period keeps one period's
// lines. A plot with more calls than the limit even so has more lines than its picture can
// show apart: it is not kept, and the caller draws the plot's coverage instead
// (CLineCoverage).
#include <climits>
#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "platform/base/Colour.h"
#include "platform/base/Geometry.h"

class CDC;
class CPen;

class CLineCallList {
public:
    // limit: the calls kept at most; box: where lines are told apart (a line with an end
    // beyond the box's first 32768 units across is always kept).
    CLineCallList(std::size_t limit, const RECT& box) : m_limit(limit), m_box(box) {}

    void MoveTo(int x, int y) { m_at = {x, y}; }
    // The line from the current position to (x, y).
    void LineTo(int x, int y);
    void Pixel(int x, int y, COLORREF colour);
    void Polyline(const POINT* points, int count);
    // The colour changes to pen `index`'s; -1 when no pen is selected for it (dots).
    void ChangePen(int index);
    // More calls came than the limit: none is kept from then on (the call that found the
    // list full neither). The calls kept before stay until Release.
    bool Full() const { return m_full; }
    void Release();
    // The calls kept.
    std::size_t Size() const { return m_ops.size(); }

    // The calls on dc in their order; pens[index] for a pen change.
    void Replay(CDC* dc, CPen* pens) const;
    // The kept calls in their order, each run of joined lines as one polyline of at most
    // kMaxRun points (some readers of metafiles limit a record's points):
    // v.Polyline(const POINT*, int), v.Pixel(int x, int y, COLORREF), v.Pen(int index).
    // A run after a pixel or a pen goes on from `at`, where the calls before left the
    // position.
    static constexpr std::size_t kMaxRun = 8192;
    template <class Visitor> void Visit(Visitor& v, POINT at = POINT{0, 0}) const;

private:
    struct Op {
        enum Kind : std::uint8_t { Move, Line, Pixel, Pen } kind;
        int x, y;
        COLORREF colour;
    };
    void Add(Op::Kind kind, int x, int y, COLORREF colour = 0);
    // Whether the line from a to b (or the pixel) was kept before; notes it when not.
    bool Seen(POINT a, POINT b, std::uint64_t kind = 0);

    std::size_t m_limit;
    RECT m_box;
    std::vector<Op> m_ops;
    std::unordered_set<std::uint64_t> m_seen;
    POINT m_at{0, 0};
    POINT m_kept{INT_MIN, INT_MIN}; // where the kept calls leave the position
    bool m_full = false;
};

template <class Visitor> void CLineCallList::Visit(Visitor& v, POINT at) const {
    std::vector<POINT> run;
    auto flush = [&] {
        if (run.size() >= 2)
            v.Polyline(run.data(), static_cast<int>(run.size()));
        run.clear();
    };
    for (const Op& op : m_ops) {
        switch (op.kind) {
        case Op::Move:
            at = {op.x, op.y};
            if (!run.empty() && run.back().x == op.x && run.back().y == op.y)
                break;
            flush();
            break;
        case Op::Line:
            if (run.empty())
                run.push_back(at);
            at = {op.x, op.y};
            run.push_back(at);
            if (run.size() >= kMaxRun)
                flush();
            break;
        case Op::Pixel:
            flush();
            v.Pixel(op.x, op.y, op.colour);
            break;
        case Op::Pen:
            flush();
            v.Pen(op.x);
            break;
        }
    }
    flush();
}
