#pragma once
// The small symbol of a channel kind drawn in a colour swatch: a step for analog, a level
// change for logic, two pulses for pulse and a parallelogram for an X-Y axis row. The
// points are computed apart from the drawing so the shape is testable.
#include <vector>

#include "platform/base/Geometry.h"

// The polyline of kind (0 analog, 1 logic, 2 pulse, 3 X-Y, closed) in rect; empty for any
// other kind. Fractions of the width and height are truncated.
std::vector<CPoint> KindSymbolPoints(int kind, const CRect& rect);
