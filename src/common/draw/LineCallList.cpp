#include "common/draw/LineCallList.h"

#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"

void CLineCallList::LineTo(int x, int y) {
    const POINT from = m_at;
    m_at = {x, y};
    if (Seen(from, m_at))
        return;
    if (from.x != m_kept.x || from.y != m_kept.y)
        Add(Op::Move, from.x, from.y);
    Add(Op::Line, x, y);
    m_kept = m_at;
}

void CLineCallList::Pixel(int x, int y, COLORREF colour) {
    constexpr std::uint64_t kPixelKey = std::uint64_t{1} << 62;
    if (!Seen({x, y}, {x, y}, kPixelKey))
        Add(Op::Pixel, x, y, colour);
}

void CLineCallList::Polyline(const POINT* points, int count) {
    if (!points || count < 2)
        return;
    MoveTo(points[0].x, points[0].y);
    for (int i = 1; i < count; ++i)
        LineTo(points[i].x, points[i].y);
}

void CLineCallList::ChangePen(int index) {
    if (index >= 0)
        Add(Op::Pen, index, 0);
    m_seen.clear(); // the same line or pixel in another colour changes the picture
}

void CLineCallList::Replay(CDC* dc, CPen* pens, bool endPixels) const {
    if (!dc)
        return;
    // Polylines of a bounded length: some readers of metafiles limit a record's points.
    constexpr std::size_t kMaxRun = 8192;
    std::vector<POINT> run;
    // The current position the calls left, where a line after a pixel or a pen goes on.
    POINT at = dc->GetCurrentPosition();
    auto flush = [&] {
        if (run.size() >= 2) {
            dc->Polyline(run.data(), static_cast<int>(run.size()));
            if (endPixels)
                dc->SetPixel(run.back(), dc->GetPenData().colour);
        }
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
            dc->SetPixelV(op.x, op.y, op.colour);
            break;
        case Op::Pen:
            flush();
            if (pens)
                dc->SelectObject(&pens[op.x]);
            break;
        }
    }
    flush();
}

void CLineCallList::Add(Op::Kind kind, int x, int y, COLORREF colour) {
    if (m_full)
        return;
    if (m_ops.size() >= m_limit) {
        m_full = true;
        std::vector<Op>().swap(m_ops);
        std::unordered_set<std::uint64_t>().swap(m_seen);
        return;
    }
    m_ops.push_back({kind, x, y, colour});
}

bool CLineCallList::Seen(POINT a, POINT b, std::uint64_t kind) {
    if (m_full)
        return true;
    // Points beyond the box are never taken as seen.
    auto in = [this](POINT p) {
        return p.x >= m_box.left && p.x - m_box.left < 32768 && p.y >= m_box.top &&
               p.y - m_box.top < 32768;
    };
    if (!in(a) || !in(b))
        return false;
    auto at = [this](POINT p) {
        return (static_cast<std::uint64_t>(p.x - m_box.left) << 15) |
               static_cast<std::uint64_t>(p.y - m_box.top);
    };
    return !m_seen.insert(kind | (at(a) << 30) | at(b)).second;
}
