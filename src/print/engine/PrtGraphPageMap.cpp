// Template-to-page mapping and the print range of a job.
#include <algorithm>
#include <cstdlib>

#include "common/NumberParse.h"
#include "header/WaveHeadInfo.h"
#include "print/engine/PrtGraph.h"

// Maps a template point into page units. The margins are scaled by 100 and the template content
// rectangle is stretched onto the box inside them. With m_keepAspect, the box first shrinks along
// one axis and is centred. Example: a 20000 by 10000 box and a 1000 by 1000 template take the
// first branch, so w = 10000 and pl moves right by 5000.
CPoint CPrtGraph::TemplateToPage(int x, int y) const {
    const RECT& m = m_job->Margin;
    double pl = m.left * 100.0, pt = m.top * 100.0;
    double pr = m_pageWidth - m.right * 100.0, pb = m_pageHeight - m.bottom * 100.0;
    const RECT& t = m_contentRect;
    // In double, so that no difference of coordinates can overflow.
    const double tw = static_cast<double>(t.right) - t.left, th = static_cast<double>(t.bottom) - t.top;
    // Skipped for an empty template or an empty box, so neither ratio below can divide by zero.
    if (m_keepAspect && tw > 0 && th > 0 && pr > pl && pb > pt) {
        const double pw = pr - pl, ph = pb - pt;
        if (pw / ph > tw / th) {
            const int w = static_cast<int>(ph * tw / th);
            pl += static_cast<int>(pw - w) / 2;
            pr = pl + w;
        } else {
            const int h = static_cast<int>(pw * th / tw);
            pt += static_cast<int>(ph - h) / 2;
            pb = pt + h;
        }
    }
    // Linear map: t.left lands on pl and t.right on pr. A zero-width template sends every x to pl.
    const double X = tw != 0 ? pl + (static_cast<double>(x) - t.left) * (pr - pl) / tw : pl;
    const double Y = th != 0 ? pt + (static_cast<double>(y) - t.top) * (pb - pt) / th : pt;
    return CPoint(TruncateToIntSaturating(X), TruncateToIntSaturating(Y));
}

RECT CPrtGraph::TemplateRectToPage(int left, int top, int right, int bottom) const {
    const CPoint a = TemplateToPage(left, top), b = TemplateToPage(right, bottom);
    return RECT{a.x, a.y, b.x, b.y};
}

// A length is the distance between two mapped points, so the margin offset cancels. Each point is
// truncated first, so the result may differ by one from dx scaled directly.
int CPrtGraph::TemplateWidthToPage(int dx) const {
    return TruncateToIntSaturating(static_cast<double>(TemplateToPage(dx, 0).x) - TemplateToPage(0, 0).x);
}
int CPrtGraph::TemplateHeightToPage(int dy) const {
    return TruncateToIntSaturating(static_cast<double>(TemplateToPage(0, dy).y) - TemplateToPage(0, 0).y);
}

// Acts only for a cursor-based range (section 2) with a wave view. A range whose cursor is hidden
// falls back to a range that needs only the shown cursor, or to 0. Ranges 2 and 4 read cursor A,
// and 3 and 5 read cursor B, as GetPrintSampleCount uses them.
void CPrtGraph::AdjustPrintRange() {
    const PrintViewState* v = GetMainActiveWaveView();
    PrintSettings& s = *m_job;
    if (s.PrtSection != 2 || !v)
        return;
    const bool a = v->cursorAShown, b = v->cursorBShown;
    switch (s.PrtRange) {
    case 1:
        // Between-cursors range with one cursor hidden: only B shown gives start-to-B (3), and
        // only A shown gives A-to-end (4).
        if (!a && b)
            s.PrtRange = 3;
        else if (a && !b)
            s.PrtRange = 4;
        else if (!a && !b)
            s.PrtRange = 0;
        break;
    case 2:
    case 4:
        if (!a)
            s.PrtRange = 0;
        break;
    case 3:
    case 5:
        if (!b)
            s.PrtRange = 0;
        break;
    default: break;
    }
}

namespace {
std::int64_t HeaderSampleCount(const CWaveHeadInfo* h) { return h ? h->m_nSampleCount : 0; }
} // namespace

// Counts inclusively, using cursor positions made relative to dataOrigin. Example for range 1 with
// A = 10 and B = 4: |10 - 4| + 1 = 7. For range 4 with total 100 and A = 10, it prints the 90
// samples from A to the end.
std::int64_t CPrtGraph::GetPrintSampleCount() const {
    const PrintViewState* v = GetMainActiveWaveView();
    const PrintSettings& s = *m_job;
    const std::int64_t total = v ? v->dataEnd - v->dataOrigin + 1 : HeaderSampleCount(m_header);
    // Without a time-axis view there is no displayed range: the whole data prints.
    if (!v)
        return total;
    const std::int64_t A = v->cursorA - v->dataOrigin, B = v->cursorB - v->dataOrigin;
    switch (s.PrtSection) {
    case 0: return v->lastVisible - v->firstVisible + 1;
    case 1: return total;
    case 2:
        switch (s.PrtRange) {
        case 1: return std::llabs(A - B) + 1;
        case 2: return A + 1;
        case 3: return B + 1;
        case 4: return total - A;
        case 5: return total - B;
        default: return total;
        }
    default: return total;
    }
}

// Gives the trigger sample relative to the first printed sample, matching the start
// GetPrintSampleCount uses for each section and range. Ranges 2 and 3 start at the data start, so
// they return base. Example: trigger 100, origin 0, cursors 30 and 60, range 1 gives 100 - 30 =
// 70.
std::int64_t CPrtGraph::GetPrintStartOffset() const {
    const PrintViewState* v = GetMainActiveWaveView();
    const PrintSettings& s = *m_job;
    const std::int64_t trigger = m_header ? m_header->m_nTriggerSample : 0;
    if (!v)
        return trigger;
    const std::int64_t base = trigger - v->dataOrigin;
    const std::int64_t A = v->cursorA - v->dataOrigin, B = v->cursorB - v->dataOrigin;
    switch (s.PrtSection) {
    case 0: return trigger - v->firstVisible;
    case 1: return base;
    case 2:
        switch (s.PrtRange) {
        case 1: return base - std::min(A, B);
        case 4: return base - A;
        case 5: return base - B;
        default: return base;
        }
    default: return base;
    }
}
