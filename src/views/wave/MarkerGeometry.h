#pragma once
// Where the markers of the time-axis view go: the upper markers (positions in time, in one
// row of 16 x 16 icons above the first graph), the side markers (volt cursors and the zero
// position, left of a graph) and the CH markers (a label box right of each graph at the
// height where the trace leaves the screen). Plain arithmetic: the view draws an icon on
// screen or a shape on printers and in metafiles at the places computed here, and keeps
// each hit rectangle for its mouse handling.
#include <cstdint>

#include "platform/base/Geometry.h"
#include "views/wave/GridDraw.h"

namespace lm::wave {

// Upper-marker kinds.
enum UpperMarkerKind : int {
    kMarkTrigger = 1,
    kMarkSectionStart = 2,
    kMarkSectionEnd = 3,
    kMarkJump = 4,
    kMarkSearch = 5,
    kMarkCursor = 6,
    kMarkVoltCursor = 7,
    kMarkZero = 8,
    kMarkPostTrigger = 9,
    kMarkSearchHistory = 10,
    kMarkEvent = 40,
};

struct MarkerPlace {
    bool drawn = false;
    CRect hit;       // empty when not drawn
    CPoint icon;     // top-left of the 16 x 16 icon
    int x = 0;       // the marker's position (the shape's anchor)
};

// sample relative to the data start; stripBottom the upper-marker strip's bottom.
MarkerPlace PlaceUpperMarker(const TimeFrame& t, int graphLeft, int stripBottom, std::int64_t sample, int kind);

// Volt cursors (kind 7) and the zero position (kind 8): value in divisions from the centre.
MarkerPlace PlaceSideMarker(const CRect& graph, const CRect& sideRect, int verticalDivisions, int divisionHeight,
                            double value, int kind);

// CH marker box: W x H with the tip at the trace's height y.
struct ChMarkerShape {
    int variant = 1;       // 0 tip at the box top, 1 middle, 2 bottom
    CPoint points[5];
    CRect box;             // the text box and hit rectangle
};
// Nothing (false) when y is more than 2 px outside the CH-marker rectangle.
bool PlaceChMarker(const CRect& chRect, int y, int width, int height, ChMarkerShape* out);
// The trace's height limit for a CH marker: +-(half height + 2), +1 less below for odd x odd.
int ClampChMarkerOffset(int s, int halfHeight, int divisionHeight, int divisions);

}  // namespace lm::wave
