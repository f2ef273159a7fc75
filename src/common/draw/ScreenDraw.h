#pragma once
// Free functions that draw dotted, dashed and patterned lines, arrows with heads and the
// annotation shapes (rectangle, rounded rectangle, hexagon, star, cross) with the pen and
// brush selected in the context. They fix the look of the annotation objects on screen and
// in captures; coordinates are device pixels of an MM_TEXT context.
#include "platform/gdi/CDC.h"

// Pixels (x, y) for x = x1..x2 (both included) where (x + phase) & 2 is set, in colour.
void DrawDottedHLine(CDC* dc, int x1, int x2, int y, COLORREF colour, int phase);
void DrawDottedVLine(CDC* dc, int x, int y1, int y2, COLORREF colour, int phase);
// Two-pixel dashes of the current pen at x = x1, x1 + 2, ... (x <= x2 - 2) where x & 2 is set.
void DrawDashedHLine(CDC* dc, int x1, int x2, int y);
void DrawDashedVLine(CDC* dc, int x, int y1, int y2);
// A line in a repeating pattern of count (dash, gap) lengths, cut at the end point; a
// pattern without length draws nothing.
void DrawPatternHLine(CDC* dc, int x1, int x2, int y, const int* pattern, int count);
void DrawPatternVLine(CDC* dc, int x, int y1, int y2, const int* pattern, int count);

// Arrow head placement: 0 at the start, 1 at the end, 2 at both ends, other values none.
// Head style: 0 open, 1 filled, other values none. Length in pixels, angle in degrees.
// A line of zero length has no direction and gets its shaft only.
void DrawArrowLine(CDC* dc, int x1, int y1, int x2, int y2, int headPlacement, int headStyle, int headLength,
                   int headAngle);
// Direction 0 up, 1 right, 2 to the upper right, 3 to the upper left, 4 to the lower right,
// other values to the lower left, across the rectangle.
void DrawArrowShape(CDC* dc, int left, int top, int right, int bottom, int direction, int headPlacement,
                    int headStyle, int headLength, int headAngle);

void DrawRectShape(CDC* dc, int left, int top, int right, int bottom, bool filled);
void DrawRoundRectShape(CDC* dc, int left, int top, int right, int bottom, bool filled, int cornerWidth,
                        int cornerHeight);
// Eighths of the ellipse in the box (x1, y1)-(x2, y2) selected by octantMask (3 upper right,
// 12 upper left, 48 lower left, 192 lower right), pixel by pixel in colour, or joined by
// lines of the current pen when thick. A box without extent draws nothing.
void DrawRoundCorners(CDC* dc, int x1, int y1, int x2, int y2, int octantMask, COLORREF colour, bool thick);
void DrawHexagonShape(CDC* dc, int left, int top, int right, int bottom, int startAngle);
// False (nothing drawn) for fewer than 2 points or more than kMaxStarPoints.
constexpr int kMaxStarPoints = 1000;
bool DrawStarShape(CDC* dc, int left, int top, int right, int bottom, int points, double innerRatio,
                   int startAngle, bool filled);
void DrawCrossShape(CDC* dc, const RECT& rect, int sizePercent);
