#pragma once
// CGraphPlotter: the contents of one printed graph on top of CPrintPlotter: frame and grid,
// analog and logic traces read through sample callbacks (one segment per sample, or one
// bar per device column when samples are denser than the device), X-Y curves and markers,
// and axis scales. An X-Y curve or its markers cost what their picture holds, not what
// their pairs do: their distinct lines as polylines while their points and the pixels they
// stroke stay within limits set by the graph's size in device pixels and the pen's width,
// else the device pixels they cover as rectangles. Every operation maps its own record's
// graph first. A drawing can be stopped from another thread through Abort, polled before
// every segment; one Abort stops one drawing. Drawing runs on the printing thread only.
#include <atomic>
#include <cstddef>

#include "print/plot/PlotFormat.h"
#include "print/plot/PrintPlotter.h"

class CGraphPlotter : public CPrintPlotter {
public:
    CGraphPlotter();
    ~CGraphPlotter() override;

    int DrawTrace(const PlotTrace& trace, SampleValueFn value, SampleRangeFn range, void* context);
    int DrawTraceRange(const PlotTrace& trace, SampleRangeFn range, void* context);
    int DrawLogicTrace(const PlotLogicTrace& trace, LogicStateFn state, LogicRangeFn range, void* context);
    int DrawLogicTraceRange(const PlotLogicTrace& trace, LogicRangeFn range, void* context);
    // X and Y callbacks read sample indices; the break query (may be null) keeps the curve
    // from being joined into a recorded break.
    int DrawGraph(const PlotXyTrace& trace, SampleValueFn x, SampleValueFn y, TraceBreakFn isBreak, void* context);
    int DrawGraphMarkers(const PlotXyTrace& trace, int kind, SampleValueFn x, SampleValueFn y, void* context);
    int DrawFrameAndGrid(const PlotGrid& grid);
    // With `textBand`, the rectangle (page units) that the scale's texts take is reported
    // there, empty when it writes none: the time labels' row, or the value labels and the
    // caption beside the graph.
    int DrawAxes(const GaugeTextFormat& format, RECT* textBand = nullptr);
    void DrawMarker(double x, double y, int kind, int penWidth, COLORREF colour);
    // The most calls an X-Y curve or its markers keep as a vector path before the device
    // pixels they cover are drawn instead, whatever pixels they stroke; 0 (the default):
    // the limits set by the graph.
    void SetXyPathLimit(std::size_t calls) { m_xyPathLimit = calls; }
    void DrawVTick(double x, int y1, int y2);
    void DrawHTick(int x1, int x2, double y);

    void Abort() { m_abort.store(true); }
    int IsAborted() const { return m_status; }
    int GetStatus() const { return m_status; }
    CSize MeasureText(const CString& text, int font) { return MeasureTextLine(text, font); }
    char GetDecimalChar() const { return m_decimal; }

protected:
    // True (status 2, context restored) when an abort was asked since the last poll.
    bool PollAborted();
    bool Prologue(const PlotArea& area, int width, COLORREF colour);
    void DrawClampedSegment(double xs, double ys, double xe, double ye);
    // The pieces of the segment clamped into the graph, as world lines: line(ax, ay, bx, by).
    template <class Line> void XySegment(double xs, double ys, double xe, double ye, Line&& line);
    int DrawLogicSegment(const PlotLogicTrace& t, double xa, double xb, bool high, bool edge, int lowPen, int highPen);
    // Scale geometry shared by the axes and the gauges, in top-down plot units of the
    // current graph. Side: kAxisLeft, kAxisRight, kAxisTop or kAxisBottom.
    struct ScaleSide {
        int side = kAxisLeft;
        int dir = -1;      // outward: -1 left/top, +1 right/bottom
        int base = 0;      // the graph edge across the axis
        bool vertical = true;  // the scale runs along y (left/right)
    };
    ScaleSide MakeSide(int side) const;
    // Top-down position along the scale of a world value.
    int AlongPosition(const ScaleSide& s, double v) const;
    // A line across the scale from outward offset o1 to o2 at position p, or along it.
    void CrossLine(const ScaleSide& s, int p, int o1, int o2, int pen = -1);
    void AlongLine(const ScaleSide& s, int o, int pen = -1);
    // A rectangle between outward offsets o1, o2 and positions p1, p2.
    RECT SideRect(const ScaleSide& s, int o1, int o2, int p1, int p2) const;
    // End caps, axis line and ticks; `lo`, `hi` are the world range along the scale.
    void DrawScaleTicks(const ScaleSide& s, double lo, double hi, double origin, double step, int subdivisions,
                        int flags, int a, int length);
    int DrawSideScale(const GaugeTextFormat& f, int side);
    int DrawTimeLabels(const GaugeTextFormat& f, const ScaleSide& s, int font);
    // A text of a scale, its rectangle added to the band that DrawAxes reports.
    void DrawScaleText(const CString& text, COLORREF colour, const RECT& topDown, unsigned flags,
                       int font);

private:
    struct PolylineScope;
    struct XyFrame;
    class XyOutput;
    // Where the current X-Y trace's lines go (markerReach: how far its markers reach beyond
    // a point, in page units).
    XyFrame MakeXyFrame(int markerReach, bool dots);
    template <class Out> void MarkerShape(Out& out, double x, double y, int kind, int penWidth);
    std::size_t m_xyPathLimit = 0;
    std::atomic<bool> m_abort{false};
    char m_decimal = '.';
    RECT m_scaleTexts{0, 0, 0, 0}; // top-down units of the scale's graph
};
