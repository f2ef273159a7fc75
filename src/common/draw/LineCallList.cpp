/*
 * Records a plot's lines, pixels and pen changes as operations, dropping repeats of a segment or
 * pixel already kept in the current pen, until a call limit is reached. Replay sends the kept
 * operations to a device context through Visit, which joins consecutive lines into polylines.
 */
#include "common/draw/LineCallList.h"

#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"

void CLineCallList::LineTo(int x, int y) {
    const POINT from = m_at;
    m_at = {x, y};
    // m_at moves even for a skipped line, so the next line starts from this end.
    if (Seen(from, m_at))
        return;
    // A Move is kept only when the kept calls left the position elsewhere, for example after a
    // skipped repeat.
    if (from.x != m_kept.x || from.y != m_kept.y)
        Add(Op::Move, from.x, from.y);
    Add(Op::Line, x, y);
    m_kept = m_at;
}

void CLineCallList::Pixel(int x, int y, COLORREF colour) {
    // Bit 62 lies above the 60 bits of a segment key, so a pixel never matches the line with the
    // same two ends.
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

void CLineCallList::Release() {
    // Swapping with empty containers frees their memory, which clear would keep.
    std::vector<Op>().swap(m_ops);
    std::unordered_set<std::uint64_t>().swap(m_seen);
}

void CLineCallList::Replay(CDC* dc, CPen* pens) const {
    if (!dc)
        return;
    struct OnDc {
        CDC* dc;
        CPen* pens;
        void Polyline(const POINT* p, int n) { dc->Polyline(p, n); }
        void Pixel(int x, int y, COLORREF c) { dc->SetPixelV(x, y, c); }
        void Pen(int index) {
            if (pens)
                dc->SelectObject(&pens[index]);
        }
    } onDc{dc, pens};
    // Starting from the context's current position lets a first line without a Move continue from
    // there.
    Visit(onDc, dc->GetCurrentPosition());
}

void CLineCallList::Add(Op::Kind kind, int x, int y, COLORREF colour) {
    if (m_full)
        return;
    if (m_ops.size() >= m_limit) {
        // The seen set is freed at once: Seen reports everything as seen from now on.
        m_full = true;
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
        // Fifteen bits per offset: with the box at (0, 0), point (3, 2) packs to 3 × 32768 + 2 =
        // 98306.
        return (static_cast<std::uint64_t>(p.x - m_box.left) << 15) |
               static_cast<std::uint64_t>(p.y - m_box.top);
    };
    // insert reports false when the key was already there, meaning seen.
    return !m_seen.insert(kind | (at(a) << 30) | at(b)).second;
}
