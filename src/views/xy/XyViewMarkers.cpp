// The jump, search and zero-position markers of the X-Y view's marker strips. Their images
// are drawn by the view (a flag, a triangle, a small arrow head), so they look the same on
// the screen, on a printer and in a metafile.
#include <algorithm>

#include "views/xy/XyView.h"

namespace {

constexpr int kZero = 0, kJump = 1, kSearch = 2;

}  // namespace

std::int64_t CXyView::GetMarkerPos(int marker) const {
    return marker == kJump || marker == kSearch ? m_markerPos[marker] : -1;
}

bool CXyView::SetMarkerPos(int marker, std::int64_t sample, bool redraw) {
    if ((marker != kJump && marker != kSearch) || sample < 0 || sample >= m_total) return false;
    m_markerPos[marker] = sample;
    if (redraw) DrawParts(kXyPartUpperMarkers, kXyPartUpperMarkers);
    return true;
}

CRect CXyView::GetMarkerHitRect(int marker) const {
    return marker >= 0 && marker < 3 ? m_markerHitRect[marker] : CRect();
}

int CXyView::MarkerAt(CPoint pt) const {
    if (m_markerHitRect[kJump].PtInRect(pt)) return 4;
    if (m_markerHitRect[kSearch].PtInRect(pt)) return 5;
    if (m_markerHitRect[kZero].PtInRect(pt)) return 3;
    return 0;
}

void CXyView::DrawUpperMarkers(CDC* dc) {
    for (int marker : {kJump, kSearch}) {
        m_markerHitRect[marker].SetRectEmpty();
        // A marker without a position has nothing to stand on.
        if (m_markerShown[marker] && m_markerPos[marker] >= 0)
            DrawMarkerIcon(dc, static_cast<int>(std::min<std::int64_t>(m_markerPos[marker], INT32_MAX)),
                           marker == kJump ? 4 : 5, 0, 0);
    }
    DrawXCursorMarkers(dc);
}

void CXyView::DrawZeroMarker(CDC* dc) {
    m_markerHitRect[kZero].SetRectEmpty();
    if (m_markerShown[kZero]) DrawSideMarkerIcon(dc, 0, 3, 0, 0);
}

// Kinds 4 (jump) and 5 (search), always on panel 0: the offset is the stored value, taken
// as pixels from the panel's origin. The X cursor markers (kind 1) are DrawXCursorMarkers'.
void CXyView::DrawMarkerIcon(CDC* dc, int offset, int kind, int, int panel) {
    if (!dc || (kind != 4 && kind != 5) || m_rangeEnd < m_rangeStart || m_total <= 0) return;
    panel = std::clamp(panel, 0, 15);
    const Panel& P = m_panels[panel];
    const CRect& g = P.graph;
    if (g.IsRectEmpty()) return;
    const lm::xy::XyGraphGeometry geo = GraphGeometry(panel);
    const long long c = static_cast<long long>(geo.left) + geo.originX + offset;
    const int left = static_cast<int>(std::clamp<long long>(c - 4, g.left, std::max<long long>(g.left, g.right - 4)));
    const int top = P.upper.bottom - 16;
    if (kind == 4) {
        DrawMarker(dc, left, top + 15, RGB(255, 128, 0), RGB(255, 255, 255));
        m_markerHitRect[kJump] = CRect(left, top, left + 12, top + 15);
    } else {
        DrawTriangleMark(dc, left + 6, top + 15, true);
        m_markerHitRect[kSearch] = CRect(left, top, left + 12, top + 15);
    }
}

// Kind 3 (zero position) on panel 0, at the graph's origin row. The Y cursor markers (kind 2)
// are DrawYCursorMarkers'.
void CXyView::DrawSideMarkerIcon(CDC* dc, int, int kind, int, int panel) {
    if (!dc || kind != 3 || m_rangeEnd < m_rangeStart || m_total <= 0) return;
    panel = std::clamp(panel, 0, 15);
    const Panel& P = m_panels[panel];
    const CRect& g = P.graph;
    if (g.IsRectEmpty()) return;
    const int originRow = g.top + GraphGeometry(panel).originY;
    const int top = std::max<int>(g.top, std::min<int>(g.bottom - 8, originRow - 4));
    const int left = P.side.left;
    const int saved = dc->SaveDC();
    const COLORREF colour = ConvertColor(RGB(0, 255, 255), false);
    CPen pen(PS_SOLID, 1, colour);
    CBrush brush;
    brush.CreateSolidBrush(colour);
    dc->SelectObject(&pen);
    dc->SelectObject(&brush);
    // An arrow head 4 pixels wide and 8 high pointing at the graph.
    const POINT head[] = {{left + 1, top}, {left + 4, top + 4}, {left + 1, top + 7}};
    dc->Polygon(head, 3);
    dc->RestoreDC(saved);
    m_markerHitRect[kZero] = CRect(left + 1, top, left + 5, top + 8);
}
