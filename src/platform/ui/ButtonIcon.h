#pragma once
// The picture of a push button: drawn left of the button's text at the icon's own size (a
// small icon is 16 x 16), greyed with the button while it is disabled. UI thread.
#include "platform/base/Types.h"

class CIcon;
class CWnd;

// Gives button (a push button) its picture; null takes the picture away. False for a window
// that is not a push button.
BOOL SetButtonIcon(CWnd* button, const CIcon* icon);
