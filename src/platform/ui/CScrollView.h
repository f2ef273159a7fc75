#pragma once
// CScrollView: a view whose document area is larger than its window. It keeps the total
// size, page and line steps (MM_TEXT pixels) and the scroll position, answers the
// scroll messages, and moves the viewport origin in OnPrepareDC so that OnDraw draws in
// document coordinates. The views of this program scroll by their own means; the positions
// are kept here and no scroll bars are shown. User-interface thread only.
#include "platform/ui/CView.h"

class CScrollView : public CView {
    DECLARE_DYNAMIC(CScrollView)
public:
    CScrollView() = default;

    // Default page and line sizes: a tenth of the total size per line, the client size per page.
    static const SIZE sizeDefault;
    void SetScrollSizes(int mapMode, SIZE total, const SIZE& page = sizeDefault,
                        const SIZE& line = sizeDefault);
    int GetMapMode() const { return m_mapMode; }
    CSize GetTotalSize() const { return m_totalLog; }
    CSize GetPageSize() const { return m_pageDev; }
    CSize GetLineSize() const { return m_lineDev; }
    CPoint GetScrollPosition() const { return m_scrollPos; }
    // Clamped to 0 .. total - client size on each axis.
    void ScrollToPosition(POINT pt);

    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar) override;
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override;
    void OnSize(UINT type, int cx, int cy) override;

protected:
    int m_mapMode = 0;
    CSize m_totalLog{0, 0};
    CSize m_pageDev{0, 0};
    CSize m_lineDev{0, 0};
    CPoint m_scrollPos{0, 0};

private:
    void UpdateSteps();
    int Scrolled(UINT code, UINT pos, int current, int page, int line, int limit) const;
};
