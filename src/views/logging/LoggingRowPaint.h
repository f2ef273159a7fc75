#pragma once
// The painting of one logging list row, apart from the list window so that tests draw it
// on a recording or memory context: the section band, the state image, the row icon with
// its blend, the cell texts shortened with "..." and the focus rectangle.
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/Colour.h"
#include "platform/base/Geometry.h"
#include "platform/base/Types.h"

class CDC;
class CImageList;

namespace logging {

// The band between the section cursors: the text background less 0x051010 on the 32-bit
// colour value (red and green drop by 16, blue by 5), or plus it when that would wrap.
COLORREF SectionBandColour(COLORREF textBk);

// The text as it fits `width` with `margin`: unchanged when it fits, else cut one character
// at a time from the end until it fits with "..." appended (at least one character kept).
CString FitCellText(CDC* dc, const CString& text, int width, int margin);

struct LoggingRowPaint {
    CRect row;        // from the label's left edge
    CRect icon;       // the icon rectangle of column 0
    CRect label;      // the label rectangle of column 0
    struct Cell {
        CRect rect;
        int format = 0; // LVCFMT_*
        CString text;
    };
    CString firstText;
    std::vector<Cell> cells; // columns 1..
    bool highlighted = false;
    bool inBand = false;
    bool focused = false; // the item has the focus state and the control the focus
    bool cut = false;
    COLORREF textColor = 0, textBkColor = 0, bkColor = 0;
    COLORREF highlightColor = 0, highlightTextColor = 0;
    int image = -1;
    CImageList* smallImages = nullptr;
    int stateImage = 0; // 1-based index into stateImages, 0 none
    CImageList* stateImages = nullptr;
    int stateImageWidth = 0;
    UINT overlay = 0; // overlay bits of the item state
};

void PaintLoggingRow(CDC* dc, const LoggingRowPaint& p);

} // namespace logging
