#include "platform/gdi/SysColor.h"

namespace {
COLORREF g_colours[] = {
    RGB(200, 200, 200),  // scroll bar
    RGB(58, 110, 165),   // background
    RGB(10, 36, 106),    // active caption
    RGB(128, 128, 128),  // inactive caption
    RGB(212, 208, 200),  // menu
    RGB(255, 255, 255),  // window
    RGB(0, 0, 0),        // window frame
    RGB(0, 0, 0),        // menu text
    RGB(0, 0, 0),        // window text
    RGB(255, 255, 255),  // caption text
    RGB(212, 208, 200),  // active border
    RGB(212, 208, 200),  // inactive border
    RGB(128, 128, 128),  // application workspace
    RGB(10, 36, 106),    // highlight
    RGB(255, 255, 255),  // highlight text
    RGB(212, 208, 200),  // button face
    RGB(128, 128, 128),  // button shadow
    RGB(128, 128, 128),  // grey text
    RGB(0, 0, 0),        // button text
    RGB(212, 208, 200),  // inactive caption text
    RGB(255, 255, 255),  // button highlight
    RGB(64, 64, 64),     // 3-D dark shadow
    RGB(212, 208, 200),  // 3-D light
    RGB(0, 0, 0),        // info text
    RGB(255, 255, 225),  // info background
};
constexpr int kCount = static_cast<int>(sizeof(g_colours) / sizeof(g_colours[0]));
}  // namespace

COLORREF GetSysColor(int index) { return (index >= 0 && index < kCount) ? g_colours[index] : 0; }

void SetSysColor(int index, COLORREF colour) {
    if (index >= 0 && index < kCount) g_colours[index] = colour & 0xFFFFFF;
}
