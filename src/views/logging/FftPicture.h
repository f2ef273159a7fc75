#pragma once
// The FFT view's fixed picture: the outlined title, the digits 0 to 9 in seven-segment
// style and a logarithmic test grid. The system computes no spectrum; these draw the
// placeholder on any device context (screen, memory bitmap, recorder).
#include "platform/base/Geometry.h"

class CDC;

namespace fft {

// The title, as Unicode text (shown through a Japanese font when one is installed).
const char* FftTitleText();
// Fills the lit segments of a digit (0..9; others draw nothing) as polygons with the
// context's pen and brush: point (x, y) of the 42 x 72 design maps to
// (left + x*width/42, top + y*height/72), each product truncated.
void DrawSevenSegmentDigit(CDC* dc, int digit, const CRect& rect);
// The grid rectangle (the client shrunk by 20), its frame, and the decade lines: x from
// v = 10 to 40000 on a log scale of 1..5000, y from 10 to 4000 on a log scale of 1..500.
void DrawFftTestGrid(CDC* dc, const CRect& client);
// The whole picture: title, digits, grid.
void DrawFftPicture(CDC* dc, const CRect& client);

} // namespace fft
