#pragma once
// The 20 colours of the colour menu of both views' channels and traces (a CColorMenu with
// first command 33519): entry i is the colour of command 33519 + i.
#include "platform/base/Colour.h"
#include "platform/base/Types.h"

namespace lm::wave {

inline constexpr UINT kColourMenuFirstId = 33519;
inline constexpr int kColourMenuCount = 20;
inline constexpr COLORREF kColourMenuTable[kColourMenuCount] = {
    RGB(0, 255, 0),     RGB(255, 255, 0),   RGB(255, 0, 0),     RGB(0, 255, 255),   RGB(255, 0, 255),
    RGB(0, 0, 255),     RGB(255, 136, 0),   RGB(0, 255, 136),   RGB(0, 136, 255),   RGB(255, 0, 136),
    RGB(136, 0, 255),   RGB(255, 170, 85),  RGB(192, 220, 192), RGB(192, 192, 192), RGB(255, 251, 240),
    RGB(0, 0, 128),     RGB(0, 128, 0),     RGB(0, 128, 128),   RGB(128, 0, 0),     RGB(128, 0, 128),
};

}  // namespace lm::wave
