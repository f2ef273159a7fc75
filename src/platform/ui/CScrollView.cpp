/*
 * Keeps a scroll position that is clamped on each axis to the document's total size less the
 * client size. The scroll messages turn their code into a candidate position through Scrolled and
 * hand it to ScrollToPosition, which clamps it, stores it and invalidates only on a change.
 * OnPrepareDC shifts the screen viewport by the negative position, so drawing uses document
 * coordinates. Until SetScrollSizes is called the total is 0 and every position clamps to 0. Page
 * and line sizes of 0 are filled from the client size when SetScrollSizes is called, and are not
 * recomputed on resize.
 */
#include "platform/ui/CScrollView.h"

#include <algorithm>

#include "platform/gdi/CDC.h"

IMPLEMENT_DYNAMIC(CScrollView, CView)

const SIZE CScrollView::sizeDefault = {0, 0};

void CScrollView::SetScrollSizes(int mapMode, SIZE total, const SIZE& page, const SIZE& line) {
    m_mapMode = mapMode;
    // Negative totals count as 0.
    m_totalLog = CSize(std::max(0, static_cast<int>(total.cx)), std::max(0, static_cast<int>(total.cy)));
    m_pageDev = CSize(page.cx, page.cy);
    m_lineDev = CSize(line.cx, line.cy);
    UpdateSteps();
    // The current position is re-clamped against the new total and invalidated if it moves.
    ScrollToPosition(m_scrollPos);
}

void CScrollView::UpdateSteps() {
    CRect client;
    GetClientRect(&client);
    if (m_pageDev.cx == 0) m_pageDev.cx = client.Width();
    if (m_pageDev.cy == 0) m_pageDev.cy = client.Height();
    // Example: a 250-pixel page gives a 25-pixel line; a page under 10 gives 1, so a line step
    // never stands still.
    if (m_lineDev.cx == 0) m_lineDev.cx = std::max(1, m_pageDev.cx / 10);
    if (m_lineDev.cy == 0) m_lineDev.cy = std::max(1, m_pageDev.cy / 10);
}

void CScrollView::ScrollToPosition(POINT pt) {
    CRect client;
    GetClientRect(&client);
    // Example: total 1000, client 300 gives positions 0..700; content smaller than the client
    // gives 0 only.
    const int maxX = std::max(0, static_cast<int>(m_totalLog.cx) - client.Width());
    const int maxY = std::max(0, static_cast<int>(m_totalLog.cy) - client.Height());
    const CPoint next(std::clamp(static_cast<int>(pt.x), 0, maxX),
                      std::clamp(static_cast<int>(pt.y), 0, maxY));
    if (next != m_scrollPos) {
        m_scrollPos = next;
        Invalidate();
    }
}

void CScrollView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) {
    // Map mode 0 means SetScrollSizes has not run, and the DC is left as it is.
    if (pDC && m_mapMode != 0) {
        pDC->SetMapMode(m_mapMode);
        // Printed output is not shifted by the screen's scroll position.
        if (!pDC->IsPrinting()) pDC->SetViewportOrg(-m_scrollPos.x, -m_scrollPos.y);
    }
    CView::OnPrepareDC(pDC, pInfo);
}

int CScrollView::Scrolled(UINT code, UINT pos, int current, int page, int line, int limit) const {
    switch (code) {
    case SB_LINEUP: return current - line;
    case SB_LINEDOWN: return current + line;
    case SB_PAGEUP: return current - page;
    case SB_PAGEDOWN: return current + page;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: return static_cast<int>(pos);
    case SB_TOP: return 0;
    // The limit is the whole total; ScrollToPosition brings it down to total - client.
    case SB_BOTTOM: return limit;
    default: return current;
    }
}

void CScrollView::OnHScroll(UINT code, UINT pos, CScrollBar*) {
    ScrollToPosition(CPoint(Scrolled(code, pos, m_scrollPos.x, m_pageDev.cx, m_lineDev.cx, m_totalLog.cx),
                            m_scrollPos.y));
}

void CScrollView::OnVScroll(UINT code, UINT pos, CScrollBar*) {
    ScrollToPosition(CPoint(m_scrollPos.x,
                            Scrolled(code, pos, m_scrollPos.y, m_pageDev.cy, m_lineDev.cy, m_totalLog.cy)));
}

void CScrollView::OnSize(UINT type, int cx, int cy) {
    CView::OnSize(type, cx, cy);
    // A larger client lowers the maximum position, so the stored one is clamped again.
    ScrollToPosition(m_scrollPos);
}
