#pragma once
// CScrollBar: a scroll-bar control (WndKind::ScrollBar) with a 32-bit range, a page, a
// position and the track position of a thumb being dragged. Arrow, trough and thumb actions
// reach the parent as WM_HSCROLL / WM_VSCROLL with the bar as lParam; the parent reads the
// track position from the bar, since the message's word cannot hold a 32-bit position.
// Setting range, page or position sends nothing.
#include "platform/ui/CWnd.h"

class CScrollBar : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // The range of the position; the last page starts at max - page + 1, as in the window
    // library, so a position never passes it.
    void SetScrollRange(int minPos, int maxPos, BOOL redraw = TRUE);
    void GetScrollRange(int* minPos, int* maxPos) const;
    // Page size in positions, at least 1.
    void SetPageSize(int page);
    int GetPageSize() const;
    // Each answers the previous position.
    int SetScrollPos(int pos, BOOL redraw = TRUE);
    int GetScrollPos() const;
    // Where the thumb stands while it is dragged (the position otherwise).
    int GetTrackPos() const;
    void ShowScrollBar(BOOL show = TRUE);
    // Runs a user action on the bar as if clicked: an SB_ code (SB_THUMBTRACK with pos).
    void Act(UINT code, int pos = 0);

    // The system's horizontal scroll-bar height and arrow width in pixels.
    static int HorzBarHeight();
    static int HorzArrowWidth();
};
