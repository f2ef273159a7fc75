#pragma once
// Where the texts of a gauge column go: plain geometry, so that the label layouts can be
// checked without drawing. The view measures the texts, asks here where each one goes and
// draws it there.
#include <functional>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/Geometry.h"

namespace lm::wave {

// A column of a gauge: L, T, R, B are its edges, R8 = R - 8 keeps texts clear of the ticks.
struct GaugeColumnBox {
    int left = 0, top = 0, right = 0, bottom = 0;
    int R8() const { return right - 8; }
    int Height() const { return bottom - top; }
};

// The horizontal label box of a division line at y (text height h): L .. R8 and
// y - h/2 - 1 .. y + h/2 + 1, moved down or up to stay inside T .. B.
CRect GaugeLabelBox(const GaugeColumnBox& c, int y, int h);

// Layout 4: which of the label boxes (one per division line, top to bottom) are drawn. The
// first is always drawn; before each further one the last drawn box shrinks by 4 px at its
// top and at its bottom (the shrinking adds up over skipped labels), and a box that meets
// the shrunk one is skipped.
std::vector<bool> ThinGaugeLabels(const std::vector<CRect>& boxes);

// Vertical text: written with a font turned a quarter (reading upward from the point),
// its character cell to the right of the point.
struct VerticalText {
    bool drawn = false;
    CPoint at;
    CRect clip;
};

// Layout 3: the top value, the bottom value and the caption along the scale, all in the
// vertical font inside the work box (L, T + 1, R8, B - 1). Lengths are the texts' extents
// along the baseline, heights their cell heights; a length of 0 means no text.
struct Gauge3Texts {
    int topLength = 0, topHeight = 0;
    int bottomLength = 0, bottomHeight = 0;
    int captionLength = 0, captionHeight = 0;
};
struct Gauge3Places {
    VerticalText top, bottom, caption;
    bool bottomMovedLeft = false;
};
Gauge3Places PlaceGauge3(const GaugeColumnBox& c, const Gauge3Texts& t);

// A caption along the scale in `room` pixels of length (a short graph in a small window):
// the whole text when it fits; else its longest start that fits with "..." after it, so
// that it reads as shortened rather than as another text; nothing when not even "..."
// fits. `length` measures a text along the baseline at the caption's font.
CString FitAlong(const CString& text, int room, const std::function<int(const CString&)>& length);

}  // namespace lm::wave
