#pragma once
// Window and display helpers: window translucency, monitor sizes, the desktop's pixel
// density and a window's frame. User-interface thread only.
#include "platform/base/Types.h"

class CFrameWnd;
class CWnd;

// Translucency is window opacity here and always available; these keep the start-up and
// exit calls of the program meaningful (after Free, SetLayeredAlpha does nothing).
bool InitLayeredWindowApi();
void FreeDynamicUser32();
bool IsLayeredWindowSupported();
// percent x 255 / 100 (integer division), percent clamped to 0..100.
BYTE LayeredAlphaFromPercent(int percent);
// On: the window gets that opacity. Off: fully opaque again and repainted.
void SetLayeredAlpha(CWnd* window, bool on, int percent);

// The largest width and the largest height among all monitors (the primary screen's size
// when the monitors cannot be listed; 0 when there is no screen at all).
void GetMonitorRects(int* width, int* height);
// Vertical pixels per inch of the desktop; 1 when there is no screen.
int GetDesktopDeviceCaps();

class CIcon;
// The shared 16 x 16 icon of a resource id (a picture embedded as ":/icons/<id>.png" or
// ".svg"); null when the resources have none. The icon lives as long as the program.
const CIcon* LoadSmallIcon(UINT resourceId);

// The nearest ancestor of wnd that is a frame window, starting with its parent (a view
// finds its child frame); null when there is none.
CFrameWnd* FindParentFrame(const CWnd* wnd);
