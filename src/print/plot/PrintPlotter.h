#pragma once
// CPrintPlotter: the drawing surface of printed pages, metafile pages and the print-settings
// preview. It works in 0.01 mm page units whatever the device's resolution, turns the page
// by quarter turns when the layout's orientation differs from the paper's, keeps pens and
// fonts made to the device's scale in lists addressed by index, converts every colour by
// the print colour mode, and draws lines, rectangles, polygons and aligned, clipped and
// rotated multi-line text. The plotter owns its pens and fonts, not the device contexts.
// User-interface thread only.
#include <memory>
#include <vector>

#include "platform/base/CString.h"
#include "platform/gdi/CDC.h"
#include "print/plot/PlotRecords.h"

// DrawText alignment flags: along the text, then across it.
enum : unsigned {
    kAlignStart = 0x1,
    kAlignCentre = 0x2,
    kAlignEnd = 0x4,
    kAlignTop = 0x10000,
    kAlignMiddle = 0x20000,
    kAlignBottom = 0x40000,
};

class CPrintPlotter {
public:
    CPrintPlotter();
    virtual ~CPrintPlotter();
    CPrintPlotter(const CPrintPlotter&) = delete;
    CPrintPlotter& operator=(const CPrintPlotter&) = delete;

    // --- set-up ---------------------------------------------------------------------------
    void Attach(CDC* output, CDC* attribute);
    void SetGrayMode() { m_colourMode = 1; }
    void SetMonoMode() { m_colourMode = 2; }
    void SetRotation(int rotation) { m_rotation = rotation & 3; }
    void SetArea(const RECT& area) { m_area = area; }
    void SetScalePercent(int percent) { m_scale = percent / 100.0; }
    void SetOffset(int x, int y) { m_offset = CPoint(x, y); }
    void MapRect(const PlotArea& area);
    void RestoreDC();
    void ClearCaches();
    void Reset();

    int GetRotation() const { return m_rotation; }
    int GetColourMode() const { return m_colourMode; }
    const PlotArea& GetGraph() const { return m_graph; }
    double UnitsPerWorldX() const { return m_unitsX; }
    double UnitsPerWorldY() const { return m_unitsY; }
    CDC* GetOutputDC() const { return m_out; }
    CDC* GetAttribDC() const { return m_attr; }

    // --- resources ------------------------------------------------------------------------
    int AddPen(int width, COLORREF colour);
    // size in tenths of a point; direction 0 horizontal, 1 reading downward, 2 upside
    // down, 3 reading upward, other values keep the description's own escapement.
    int AddFont(const LOGFONT* font, int size, int direction);
    void SelectPen(int index);
    // Selects a list font (below 0: the current one) and answers its escapement.
    int SelectFont(int index);
    int GetFontEscapement(int index) const;

    // --- conversions ----------------------------------------------------------------------
    COLORREF ConvertColour(COLORREF colour) const;
    // A text colour after the colour mode, darkened (its hue kept) until it reads on white
    // paper: at least the contrast ratio of WCAG 2's level AA for body text, 4.5:1. A
    // trace colour chosen for a black screen (yellow, a light grey) would vanish on paper.
    static COLORREF ReadableOnPaper(COLORREF colour);
    // The same against another background: a colour darkened where black reads better on
    // it, lightened where white does.
    static COLORREF ReadableOn(COLORREF colour, COLORREF background);
    CPoint RotatePoint(double x, double y) const;           // y-up plot point to logical
    CPoint WorldToPlot(double x, double y) const;           // y-up plot units, truncated
    CPoint WorldToTopDown(double x, double y) const;
    int FlipY(int y) const { return (m_graph.bottom - m_graph.top) - y; }
    CPoint WorldToDevicePoint(double x, double y) const;
    CPoint TopDownToDevice(int x, int y) const;
    CPoint PlotToDevice(int x, int y) const;                // y-up plot point to device
    CSize GetDeviceSize(const RECT& topDown) const;
    CSize ToDeviceSize(int cx, int cy) const;
    int ScaleLength(int length) const { return static_cast<int>(length * m_scale); }
    bool IsBelowDevicePixel(double step, bool alongX) const;
    // Device pixels to logical units (0.01 mm) along the sheet's x or y axis.
    int DeviceToLogicalX(int pixels) const;
    int DeviceToLogicalY(int pixels) const;
    // The label height of a font size (tenths of a point), in logical units along y.
    int LabelHeight(int size) const;

    // --- drawing --------------------------------------------------------------------------
    void SetPixel(int x, int y, COLORREF colour);
    void SetPixelTopDown(int x, int y, COLORREF colour);
    void SetPixelWorld(double x, double y, COLORREF colour);
    void MoveTo(int x, int y, int pen = -1);
    void LineTo(int x, int y, int pen = -1);
    void DrawLine(int x1, int y1, int x2, int y2, int pen = -1);
    void MoveToPlot(int x, int y, int pen = -1);
    void LineToPlot(int x, int y, int pen = -1);
    void DrawLinePlot(int x1, int y1, int x2, int y2, int pen = -1);
    void MoveToWorld(double x, double y, int pen = -1);
    void LineToWorld(double x, double y, int pen = -1);
    void DrawLineWorld(double x1, double y1, double x2, double y2, int pen = -1);
    void DrawDashedLinePlot(int x1, int y1, int x2, int y2, int dash, int gap, int pen = -1);
    void DrawDashedLine(int x1, int y1, int x2, int y2, int dash, int gap, int pen = -1);
    void DrawDashedLineWorld(double x1, double y1, double x2, double y2, int dash, int gap, int pen = -1);
    // Pixel-dotted axis lines in top-down plot units (or world units).
    void DrawDottedVLine(int x, int y1, int y2, int dash, int gap, int width, COLORREF colour);
    void DrawDottedHLine(int y, int x1, int x2, int dash, int gap, int width, COLORREF colour);
    void DrawDottedVLineWorld(double x, double y1, double y2, int dash, int gap, int width, COLORREF colour);
    void DrawDottedHLineWorld(double y, double x1, double x2, int dash, int gap, int width, COLORREF colour);
    void FillRect(const RECT& topDown, COLORREF colour);
    void DrawRect(const RECT& topDown, COLORREF fill, int borderWidth, COLORREF border);
    void DrawFrameRect(const RECT& topDown, int borderWidth, COLORREF border);
    void FillPolygon(int dx, int dy, const POINT* points, int count, COLORREF colour);
    void StrokeFillPolygon(int dx, int dy, const POINT* points, int count, COLORREF fill, int borderWidth,
                           COLORREF border);
    void DrawText(const CString& text, COLORREF colour, const RECT& topDown, unsigned flags, int font = -1);
    void DrawTextTransparent(const CString& text, COLORREF colour, const RECT& topDown, unsigned flags,
                             int font = -1);
    void DrawTextOpaque(const CString& text, COLORREF colour, COLORREF background, const RECT& topDown,
                        unsigned flags, int font = -1);

    // --- bands (column traces) -----------------------------------------------------------
    void SetupBands(int width, COLORREF colour, bool alongX);
    int GetBandCount() const { return m_bandCount; }
    void GetBandRange(int i, double& start, double& end) const;
    void FillBand(int i, double a, double b);
    void FillBandTopDown(int i, int a, int b);
    // Around a walk over the bands: the device mode and the band pen are set once, not
    // per band (a column trace has a band per device column).
    void BeginBands();
    void EndBands();

protected:
    // Extent of a single text line in the font, converted to logical units (not divided by
    // the scale); the width lies along the text.
    CSize MeasureTextLine(const CString& text, int font);
    // Around the segments of one trace: lines that continue the previous one with the same
    // pen are gathered into one polyline, drawn with its end pixel when the pen changes,
    // the line breaks, the context is restored or the walk ends. A page then holds a path
    // per trace, not a path and a pixel per segment.
    void BeginPolyline() { m_gathering = true; }
    void EndPolyline();
    // A fill that texts may stand on (a graph's background; filled shapes add their own), in
    // top-down units of the current graph: a transparent text over it is made readable on
    // its colour rather than on the paper's white. The list lasts until the next Reset or
    // Attach.
    void AddTextBackground(const RECT& topDown, COLORREF colour);
    int m_status = 0;

    struct DeviceModeGuard;
    // A top-down rectangle as the device rectangle FillRect fills.
    RECT RotateTopDownRect(const RECT& topDown) const;

private:
    void DrawDeviceVLine(int x, int y1, int y2, int dash, int gap, int width, COLORREF colour);
    void DrawDeviceHLine(int y, int x1, int x2, int dash, int gap, int width, COLORREF colour);
    void DrawDeviceDashes(CPoint a, CPoint b, bool vertical, int dash, int gap, int width, COLORREF colour);
    void LineWithEndPixel(CPoint a, CPoint b, int pen);
    void FlushPolyline();
    int AddedEscapement() const;
    // The colour under a point (top-down units of the current graph): the last fill there,
    // else the paper's white.
    COLORREF TextBackgroundAt(int x, int y) const;

    CDC* m_out = nullptr;
    CDC* m_attr = nullptr;
    int m_colourMode = 0;
    int m_rotation = 0;
    RECT m_area{0, 0, 100, 100};
    double m_scale = 1.0;
    CPoint m_offset{0, 0};
    PlotArea m_graph;
    double m_unitsX = 1.01, m_unitsY = 1.01;
    struct Saved {
        bool valid = false;
        int outMode = 0, attrMode = 0;
        CPen* pen = nullptr;
        CBrush* brush = nullptr;
        CFont* font = nullptr;
    } m_saved;
    std::vector<std::unique_ptr<CPen>> m_pens;
    std::vector<COLORREF> m_penColours;
    std::vector<std::unique_ptr<CFont>> m_fonts;
    std::vector<int> m_fontEscapements;
    int m_currentPen = -1;
    int m_currentFont = -1;
    COLORREF m_penColour = 0;
    bool m_gathering = false;
    std::vector<POINT> m_polyline;
    int m_polylinePen = -1;
    struct TextBackground {
        RECT page; // page units
        COLORREF colour;
    };
    std::vector<TextBackground> m_textBackgrounds;
    // bands
    int m_bandStep = 1, m_bandRemainder = 0, m_bandPenWidth = 1, m_bandCount = 0;
    COLORREF m_bandColour = 0;
    std::unique_ptr<CPen> m_bandPen;
    COLORREF m_bandPenColour = 0;
    bool m_inBands = false;
    // Thin bands of a walk joined into one polyline, alternating in direction, so that a
    // page of column traces is a few paths instead of a line per device column.
    std::vector<POINT> m_bandPoints;
    int m_lastBand = -2;
    void FlushBands();
    struct DevicePoint {
        double x = 0, y = 0;
    };
    double m_bandV0 = 0, m_bandV1 = 1;
    DevicePoint m_bandP0, m_bandP1;
    CPoint BandPoint(double v) const;
    int m_bandSavedMode = 0;
    CPoint m_bandSavedOrigin{0, 0};
    CPen* m_bandSavedPen = nullptr;
    bool m_bandAlongX = true;
    double m_bandWorldStep = 0;
    CPoint m_bandVector{1, 0};
};

// Switches the output context to one unit per device pixel with the origin at the corner,
// and back: text and pixel-exact lines are drawn in device space.
struct CPrintPlotter::DeviceModeGuard {
    CDC* dc;
    int mode;
    CPoint origin;
    explicit DeviceModeGuard(CDC* d) : dc(d), mode(d->GetMapMode()), origin(d->GetViewportOrg()) {
        dc->SetMapMode(MM_TEXT);
        dc->SetViewportOrg(0, 0);
    }
    ~DeviceModeGuard() {
        dc->SetMapMode(mode);
        dc->SetViewportOrg(origin);
    }
};
