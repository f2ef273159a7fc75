#pragma once
// CRectTracker: the selection frame of a movable, resizable rectangle in a window (title
// strip, legend, comments): a hatched border, resize handles inside or outside, a minimum
// size, hit testing, drawing, and tracking with the mouse. Tracking is a modal loop that
// passes through the tracker hook, so tests answer it with a rectangle.
// User-interface thread only.
#include <functional>

#include "platform/base/Geometry.h"
#include "platform/base/Types.h"

class CDC;
class CWnd;

class CRectTracker {
public:
    enum StyleFlags {
        solidLine = 1, dottedLine = 2, hatchedBorder = 4, resizeInside = 8, resizeOutside = 16,
        hatchInside = 32,
    };
    enum TrackerHit {
        hitNothing = -1, hitTopLeft = 0, hitTopRight = 1, hitBottomRight = 2, hitBottomLeft = 3,
        hitTop = 4, hitRight = 5, hitBottom = 6, hitLeft = 7, hitMiddle = 8,
    };

    CRectTracker() = default;
    CRectTracker(const RECT* rect, UINT style) : m_rect(*rect), m_nStyle(style) {}

    // The rectangle with its handles and border: what Draw paints and must be invalidated.
    void GetTrueRect(RECT* rect) const;
    void Draw(CDC* dc) const;
    // Which handle, edge or the middle a client point hits; hitNothing outside.
    int HitTest(POINT pt) const;
    // Moves or resizes the rectangle with the mouse from pt (client coordinates of wnd)
    // until the left button is released; true when the rectangle changed. Esc cancels, and
    // so does another window that takes the input meanwhile (a modal box, a menu). The loop
    // lets the rest of the program run: when it answers false, wnd (and the tracker, when it
    // is wnd's) may be deleted; the window's own code asks a CWndWatch taken before.
    BOOL Track(CWnd* wnd, POINT pt, BOOL allowInvert = FALSE, CWnd* clipTo = nullptr);
    // Draws a new rectangle from pt; true when it is not empty.
    BOOL TrackRubberBand(CWnd* wnd, POINT pt, BOOL allowInvert = TRUE);

    CRect m_rect;
    CSize m_sizeMin{0, 0};
    UINT m_nStyle = 0;
    int m_nHandleSize = 6;

private:
    // The rectangle of handle i (hitTopLeft .. hitLeft).
    CRect HandleRect(int i) const;
    // The rectangle after dragging handle `hit` by (dx, dy), kept at the minimum size.
    CRect Dragged(const CRect& from, int hit, int dx, int dy) const;
    BOOL RunTracking(CWnd* wnd, POINT pt, int hit, bool rubberBand, bool allowInvert);
};

// The tracking hook: the handler gets the tracker, the window, the start point and whether
// it is a rubber band, and answers the final rectangle in `out` and true, or false for a
// cancelled tracking. Without a handler the real mouse loop runs.
struct TrackRequest {
    CRectTracker* tracker = nullptr;
    CWnd* wnd = nullptr;
    CPoint start;
    int hit = CRectTracker::hitNothing;
    bool rubberBand = false;
};
using TrackerHandler = std::function<bool(const TrackRequest&, CRect& out)>;
TrackerHandler SetTrackerHandler(TrackerHandler handler);
