#pragma once
// CColorListItem: the record of one row of a CColorListCtrl, naming a channel (or an X-Y
// axis row, or a row that is no channel) with its swatch colour. The list owns its records;
// a row's item data points to its record. The rectangles are where the row was last drawn
// (client coordinates), and serve as the click targets.
#include "platform/base/Colour.h"
#include "platform/base/Geometry.h"

// The kinds of row; they decide the swatch's symbol.
inline constexpr int kColorListNoChannel = -1;
inline constexpr int kColorListAnalog = 0;
inline constexpr int kColorListLogic = 1;
inline constexpr int kColorListPulse = 2;
inline constexpr int kColorListXyAxis = 3; // X-Y rows come in pairs; only the first of a pair shows a swatch

struct CColorListItem {
    int channel = -1;    // within its kind; -1 for none
    int subKind = 0;     // owner-defined; in toggle mode the row's on/off state
    COLORREF colour = 0; // swatch fill
    int kind = kColorListNoChannel;
    CRect swatchRect;  // empty when none was drawn
    CRect checkRect;   // empty when no check box was drawn
    DWORD flag = 0;    // owner-defined, not drawn
    int sortIndex = 0; // the row's position when the last sort began
};
