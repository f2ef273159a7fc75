/*
 * Maps each DcOp to its name through a table kept in enum order, and renders a recorded call as
 * readable text.
 */
#include "platform/gdi/CDcSink.h"

namespace {
const char* const kNames[] = {
    "SelectPen", "SelectBrush", "SelectFont", "SelectBitmap", "SetTextColor", "SetBkColor",
    "SetBkMode", "SetROP2", "SetTextAlign", "SetPolyFillMode", "SetStretchBltMode", "SetMapMode",
    "SetWindowOrg", "SetWindowExt", "SetViewportOrg", "SetViewportExt", "SelectClipRgn",
    "IntersectClipRect", "ExcludeClipRect", "OffsetClipRgn", "SaveDC", "RestoreDC",
    "MoveTo", "LineTo", "Polyline", "PolylineTo", "Polygon", "Rectangle", "RoundRect", "Ellipse",
    "Arc", "FillRect", "FillSolidRect", "SetPixel", "ExtTextOut", "BitBlt", "StretchBlt", "PatBlt",
    "BeginPath", "EndPath", "AbortPath", "CloseFigure", "FillPath", "StrokePath",
    "StrokeAndFillPath", "TextOut", "DrawText", "FrameRect", "InvertRect", "Draw3dRect",
    "DrawEdge", "DrawFocusRect", "ScrollDC", "DrawIcon",
};
// The count check ties the table's length to the last enum value, so a new op without a name fails
// to compile. The order itself must still be kept by hand.
static_assert(sizeof(kNames) / sizeof(kNames[0]) == static_cast<int>(DcOp::DrawIcon) + 1,
              "one name per DcOp, in the same order");
}  // namespace

const char* DcOpName(DcOp op) { return kNames[static_cast<int>(op)]; }

std::string CDcCall::ToString() const {
    std::string s = DcOpName(op);
    s += '(';
    bool first = true;
    for (long a : args) {
        if (!first) s += ',';
        s += std::to_string(a);
        first = false;
    }
    // Text is added only for the three text ops, placed between quotes without escaping. For
    // example, TextOut with 5, 5 and abc gives TextOut(5,5,"abc").
    if (op == DcOp::TextOut || op == DcOp::ExtTextOut || op == DcOp::DrawText) {
        if (!first) s += ',';
        s += '"';
        s += text;
        s += '"';
    }
    s += ')';
    return s;
}
