#pragma once
// The mouse pointers of the time-axis view: resource ids of resources/cursors/<id>.svg,
// loaded with LoadCursorResource (platform/ui/MouseCursor.h). One per drag mode, and the
// shapes WM_SETCURSOR shows over a graph by operation mode and over the cursor labels.
#include "platform/base/Types.h"

namespace lm::wave {

enum WavePointer : UINT {
    // Drag modes 0, 1, 2, 3, 7, 9, 10 and 11.
    kPointerDragCursorA = 386,
    kPointerDragCursorB = 239,
    kPointerDragSectionStart = 240,
    kPointerDragSectionEnd = 387,
    kPointerPan = 243,
    kPointerDragVoltA = 391,
    kPointerDragVoltB = 392,
    kPointerDragChannel = 393,
    // Operation modes over a graph: cursor A and B (their Shift shapes while Shift is held),
    // section start and end, event marker, zoom, pan; comment and arrow comment.
    kPointerModeA = 237,
    kPointerModeAShift = 241,
    kPointerModeB = 239,
    kPointerModeBShift = 242,
    kPointerModeSectionStart = 240,
    kPointerModeSectionEnd = 387,
    kPointerModeEvent = 388,
    kPointerModeZoom = 396,
    kPointerModePan = 243,
    kPointerComment = 235,
    kPointerArrowComment = 236,
    // Over a cursor label: a time cursor (vertical line) or a volt cursor (horizontal line).
    kPointerTimeCursorLine = 394,
    kPointerVoltCursorLine = 395,
};

}  // namespace lm::wave
