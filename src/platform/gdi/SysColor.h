#pragma once
// The system colours of the classic light scheme (COLOR_BTNFACE, COLOR_WINDOW, ...), used by
// the 3-D edges and by controls that draw themselves. The user-interface layer may replace
// them from the desktop palette.
#include "platform/gdi/GdiTypes.h"

COLORREF GetSysColor(int index);
void SetSysColor(int index, COLORREF colour);
