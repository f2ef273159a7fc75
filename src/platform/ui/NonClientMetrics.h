#pragma once
// The desktop's look as the non-client areas use it: the title font, and the system colour
// table filled from the application palette (at start-up and on every palette change).
// User-interface thread only.
#include "platform/base/Geometry.h"
#include "platform/base/LogFont.h"

// The platform's title font as a font description (negative height in pixels); false when
// there is no application.
bool GetCaptionLogFont(LOGFONT& font);
// Fills the system colours (COLOR_BTNFACE, the caption colours, ...) from the application
// palette; with `follow` the table is filled again whenever the palette changes.
void SyncSysColorsFromPalette(bool follow = true);
// The primary screen's size and the virtual desktop's size (the union of all screens);
// 0 x 0 when there is no screen.
void GetScreenSizes(CSize& primary, CSize& virtualScreen);
