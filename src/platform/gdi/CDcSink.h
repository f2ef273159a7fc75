#pragma once
// CDcSink: receives every call made on a device context, with its arguments in logical
// units, so that a context can be recorded (CRecordingDC) or written as metafile records
// (CMetaFileDC). Calls that a context carries out through other calls (DrawText through
// ExtTextOut, Draw3dRect through FillSolidRect, ...) arrive with depth 0 for the outer
// call and depth 1 or more for the inner ones: a recorder keeps the outer calls, a
// metafile writer the primitive ones. State calls arrive after the state has changed.
#include <string>
#include <vector>

class CDC;
class QImage;

enum class DcOp {
    // state
    SelectPen, SelectBrush, SelectFont, SelectBitmap, SetTextColor, SetBkColor, SetBkMode,
    SetROP2, SetTextAlign, SetPolyFillMode, SetStretchBltMode, SetMapMode, SetWindowOrg,
    SetWindowExt, SetViewportOrg, SetViewportExt, SelectClipRgn, IntersectClipRect,
    ExcludeClipRect, OffsetClipRgn, SaveDC, RestoreDC,
    // primitives
    MoveTo, LineTo, Polyline, PolylineTo, Polygon, Rectangle, RoundRect, Ellipse, Arc,
    FillRect, FillSolidRect, SetPixel, ExtTextOut, BitBlt, StretchBlt, PatBlt,
    BeginPath, EndPath, AbortPath, CloseFigure, FillPath, StrokePath, StrokeAndFillPath,
    // composite calls
    TextOut, DrawText, FrameRect, InvertRect, Draw3dRect, DrawEdge, DrawFocusRect,
    ScrollDC, DrawIcon,
};

// The call's name as written in code ("LineTo", "SelectPen", ...).
const char* DcOpName(DcOp op);

struct CDcCall {
    DcOp op;
    int depth = 0;
    std::vector<long> args;  // coordinates, colours, flags in call order
    std::string text;        // the text of text calls, as the program's bytes
    const QImage* image = nullptr;  // the source pixels of blits, sized to the destination
    // "LineTo(10,20)", "TextOut(5,5,\"abc\")".
    std::string ToString() const;
};

class CDcSink {
public:
    virtual ~CDcSink() = default;
    virtual void OnCall(const CDC& dc, const CDcCall& call) = 0;
};
