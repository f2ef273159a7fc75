#pragma once
// Mouse pointer shapes and WM_SETCURSOR. Before every mouse move or button press the window
// under the pointer is sent WM_SETCURSOR (wParam the window, lParam MAKELPARAM(HTCLIENT, the
// mouse message)); a handler that wants its own shape calls SetCursor and answers TRUE, and
// a window that sets none shows the arrow. Pointer images are resources of our own
// (":/cursors/<id>.svg", a data-hotspot="x y" attribute on the svg element names the hot
// spot). GetMessagePos gives the screen point of the last mouse message, as the handler
// needs it. User-interface thread only.
#include "platform/base/Geometry.h"
#include "platform/base/Types.h"

class CWnd;
class CRectTracker;
class QWidget;

inline constexpr UINT WM_SETCURSOR = 0x0020;

struct CursorShape;
using HCURSOR = const CursorShape*;

enum StandardCursor : int {
    kCursorArrow = 0,
    kCursorCross,
    kCursorSizeAll,
    kCursorSizeNS,
    kCursorSizeWE,
    kCursorSizeNWSE,
    kCursorSizeNESW,
    kCursorBlank,  // no pointer shown (what a null cursor does over a window)
};

// A pointer resource; null when the resources have none of that id. Shared: never deleted.
HCURSOR LoadCursorResource(UINT resourceId);
HCURSOR LoadStandardCursor(int which);
// Sets the shape of the window whose WM_SETCURSOR runs (else of the window that last had
// one); answers the previous shape.
HCURSOR SetCursor(HCURSOR cursor);
// The shape last set (null: the arrow).
HCURSOR GetCursor();
// The resource id of a shape (0 for a standard one or null) and the standard kind (-1 for a
// resource).
UINT CursorResourceId(HCURSOR cursor);
int CursorStandardKind(HCURSOR cursor);

// Screen point of the last mouse message, packed as MAKELPARAM(x, y).
DWORD GetMessagePos();

// A tracker's own shape over its handles and border (size arrows, the move cross); false
// when the point is not on it.
bool SetTrackerCursor(const CRectTracker& tracker, POINT client);

// The window layer: a mouse message at a screen point is about to reach wnd. Sends
// WM_SETCURSOR for moves and presses and shows the arrow when the window set no shape.
void DeliverSetCursor(CWnd* wnd, QWidget* widget, POINT screen, UINT mouseMessage);
