#pragma once
// The desktop services of the window layer: the clipboard as plain text, opening a file
// or URL with the desktop's handler, and screen sizes from QScreen.
#include "platform/base/CString.h"
#include "platform/base/Geometry.h"

class CWnd;

// Puts text on the clipboard; false when there is no clipboard (no display).
bool SetClipboardText(const char* text);
// The clipboard's plain text; empty when it holds none.
CString GetClipboardText();
// Opens a file (path with '/') or a URL with the desktop's handler; false when refused.
bool OpenWithDesktop(const char* fileOrUrl);
// The largest width and the largest height among the screens (0, 0 without screens).
CSize GetLargestScreenSize();
// The work area of the screen showing wnd (the primary screen without one).
CRect GetWorkArea(const CWnd* wnd = nullptr);
// Installs the desktop metrics of the base layer (SetDesktopMetrics) from the screens: the
// primary screen's size and work area and the style's caption height; they stay current
// as screens come, go or change. Once the QApplication exists.
void InstallDesktopMetrics();
