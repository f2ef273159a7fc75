#pragma once
// Font-description and colour arithmetic shared by the views and printouts. Pure; any thread.
#include "platform/base/Colour.h"
#include "platform/base/LogFont.h"

// -(points x dpi / 72 + 0.5, truncated): the negative height of a font description.
int PointsToPixels(int points, int pixelsPerInch);
// Clears the description and fills height, weight and the defaults of the system's own
// fonts (default character set, variable pitch, modern family, face "Times New Roman").
void InitLogFont(LOGFONT* font, int height, int weight);
// The grey of the same brightness: (30 red + 59 green + 11 blue) / 100 in all three.
COLORREF ColorToGray(COLORREF colour);
// Each component times factor, clamped to 0..255 and truncated.
COLORREF ScaleColor(COLORREF colour, double factor);
