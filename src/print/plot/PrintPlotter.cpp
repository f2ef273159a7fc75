/*
 * CPrintPlotter draws a graph's lines, rectangles, polygons, text and filled bands on an output
 * device context, while a second, attribute context (the output one when none is given) answers
 * the coordinate and size conversions. Attach puts both contexts into MM_HIMETRIC and keeps what
 * the caller had selected. MapRect then moves the viewport origin to the graph's corner for the
 * sheet rotation and derives page units per world unit, and RestoreDC hands the contexts back and
 * detaches them; drawing calls made with no output context do nothing. A point travels from world
 * values through WorldToPlot, the quarter turn of RotatePoint and the scale into the context's
 * logical units, and the drawing calls come in world, plot and top-down forms. Pens and fonts are
 * created once, cached in vectors and named by index until ClearCaches drops them, and text
 * colours are pushed to a set contrast against the background recorded under each line.
 */
#include "print/plot/PrintPlotter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/NumberParse.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CPen.h"

namespace {
// Escapement added to every font by the page rotation.
constexpr int kRotationEscapement[4] = {0, 2700, 1800, 900};
// With a line longer than its rectangle the slack is negative, e.g. Half(-5) is -2, so a centred
// line overhangs both ends by nearly the same amount.
int Half(int v) { return v / 2; }  // truncates toward zero

// The least contrast ratio ReadableOn accepts between a text colour and what lies under it.
constexpr double kMinTextContrast = 4.5;

// Relative luminance of an sRGB colour and the contrast ratio of two luminances.
double Luminance(double r, double g, double b) {
    // Turns a 0..255 channel into linear light: 255 gives 1.0 and 0 gives 0, with a straight
    // segment near black and a power curve above it.
    auto linear = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    // White has luminance 1 and black 0; green weighs most, so pure green (0.7152) is far lighter
    // than pure blue (0.0722).
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}
// The order of the arguments does not matter; the ratio runs from 1 for equal luminances to 21 for
// black on white, (1 + 0.05) / (0 + 0.05).
double Contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}
} // namespace

// Reset leaves no context attached, so every drawing call returns early until Attach.
CPrintPlotter::CPrintPlotter() { Reset(); }

// While a context is still attached, RestoreDC gives back its map mode, viewport origin and the
// caller's objects before the cached pens and fonts are freed.
CPrintPlotter::~CPrintPlotter() {
    if (m_out)
        RestoreDC();
    // Frees the cached pens and fonts in either case; after RestoreDC it finds them already empty.
    ClearCaches();
}

void CPrintPlotter::Attach(CDC* output, CDC* attribute) {
    m_out = output;
    // A null attribute context means the output context does its own conversions.
    m_attr = attribute ? attribute : output;
    // Recorded text backgrounds belong to the previous page and would colour text wrongly here.
    m_textBackgrounds.clear();
    if (!m_out)
        return;
    // Selecting stock objects returns the objects the caller had selected; RestoreDC selects them
    // back.
    m_saved.valid = true;
    m_saved.outMode = m_out->SetMapMode(MM_HIMETRIC);
    m_saved.pen = static_cast<CPen*>(m_out->SelectStockObject(BLACK_PEN));
    m_saved.brush = static_cast<CBrush*>(m_out->SelectStockObject(WHITE_BRUSH));
    m_saved.font = static_cast<CFont*>(m_out->SelectStockObject(DEVICE_DEFAULT_FONT));
    // When both contexts are one, the second SetMapMode is skipped, because it would return
    // MM_HIMETRIC just set rather than the caller's mode.
    m_saved.attrMode = m_attr != m_out ? m_attr->SetMapMode(MM_HIMETRIC) : m_saved.outMode;
}

// The gathered polyline is drawn first, since after this the contexts are no longer reachable.
void CPrintPlotter::RestoreDC() {
    FlushPolyline();
    if (m_out && m_saved.valid) {
        m_out->SetMapMode(m_saved.outMode);
        // The viewport origin goes to 0,0 rather than to an earlier value, as MapRect may have
        // moved it many times.
        m_out->SetViewportOrg(0, 0);
        if (m_saved.pen)
            m_out->SelectObject(m_saved.pen);
        if (m_saved.brush)
            m_out->SelectObject(m_saved.brush);
        if (m_saved.font)
            m_out->SelectObject(m_saved.font);
        if (m_attr && m_attr != m_out) {
            m_attr->SetMapMode(m_saved.attrMode);
            m_attr->SetViewportOrg(0, 0);
        }
        // Clearing m_saved makes a second RestoreDC restore nothing and tells EndBands that the
        // context was already handed back.
        m_saved = Saved{};
    }
    ClearCaches();
    // Reset detaches both contexts, so later drawing calls do nothing until the next Attach.
    Reset();
}

// Stock objects are selected first so that no cached pen or font is still selected in the context
// when the vectors delete it.
void CPrintPlotter::ClearCaches() {
    if (m_out) {
        m_out->SelectStockObject(BLACK_PEN);
        m_out->SelectStockObject(WHITE_BRUSH);
        m_out->SelectStockObject(DEVICE_DEFAULT_FONT);
    }
    // Indices handed out by AddPen and AddFont stop naming anything here; SelectPen and SelectFont
    // ignore an index beyond their vectors.
    m_pens.clear();
    m_penColours.clear();
    m_fonts.clear();
    m_fontEscapements.clear();
    // With -1 as the current index the next SelectPen or SelectFont selects its object again
    // rather than skipping it as already selected.
    m_currentPen = -1;
    m_currentFont = -1;
    m_penColour = 0;
}

// Returns the rotation, scale, area and graph to their defaults; the caches and band state are
// left alone.
void CPrintPlotter::Reset() {
    m_out = nullptr;
    m_attr = nullptr;
    m_colourMode = 0;
    m_rotation = 0;
    m_area = RECT{0, 0, 100, 100};
    m_scale = 1.0;
    m_offset = CPoint(0, 0);
    m_graph = PlotArea{};
    // 1.01 is what MapRect would derive for the default PlotArea: (100 - 0 + 1) / (100 - 0).
    m_unitsX = m_unitsY = 1.01;
    m_currentPen = -1;
    m_currentFont = -1;
    m_penColour = 0;
    m_textBackgrounds.clear();
}

// Every later conversion uses the graph kept here, so MapRect must run before drawing into a
// graph.
void CPrintPlotter::MapRect(const PlotArea& area) {
    m_graph = area;
    // o is the graph's corner in page units inside m_area for the quarter turn; with rotation 0 it
    // is the graph's bottom-left corner shifted by the area's top-left.
    const int aL = m_area.left, aT = m_area.top, aR = m_area.right, aB = m_area.bottom;
    const int L = area.left, T = area.top, R = area.right, B = area.bottom;
    CPoint o;
    switch (m_rotation) {
    case 0: o = CPoint(L + aL, B + aT); break;
    case 1: o = CPoint(aR - B, R + aT); break;
    case 2: o = CPoint(aR - R, aB - T); break;
    default: o = CPoint(T + aL, aB - L); break;
    }
    if (m_attr) {
        CPoint p(TruncateToIntSaturating(o.x * m_scale), TruncateToIntSaturating(o.y * m_scale));
        // The origin goes to 0,0 first so that LPtoDP gives the absolute device position, not one
        // relative to the previous graph's origin.
        CPoint saved = m_attr->SetViewportOrg(0, 0);
        (void)saved;
        m_attr->LPtoDP(&p);
        // The page y counts downward while the logical y of MM_HIMETRIC counts upward, so the
        // converted y comes out negative and is turned back.
        p.y = -p.y;
        // m_offset is taken off in device pixels after the conversion.
        p.x -= m_offset.x;
        p.y -= m_offset.y;
        m_attr->SetViewportOrg(p);
        // The output context takes the same origin, so the positions both contexts compute agree.
        if (m_out && m_out != m_attr)
            m_out->SetViewportOrg(p);
    }
    // Example: a graph from left 0 to right 999 over x0 0 to x1 10 gives (999 - 0 + 1) / 10 = 100
    // page units per world unit; both edge units are counted.
    const double wx = area.x1 - area.x0, wy = area.y1 - area.y0;
    // A world range of width 0 maps nothing rather than dividing by zero.
    m_unitsX = wx != 0 && std::isfinite(wx) ? (R - L + 1) / wx : 0;
    m_unitsY = wy != 0 && std::isfinite(wy) ? (B - T + 1) / wy : 0;
}

// --- resources ------------------------------------------------------------------------------

COLORREF CPrintPlotter::ConvertColour(COLORREF c) const {
    // The top byte of a COLORREF is dropped, so palette and flag bits never reach the pen or
    // brush.
    c &= 0xFFFFFF;
    if (m_colourMode == 1) {
        // Mode 1 prints in grey: pure red 255 gives 0.3 * 255 = 76.5, truncated to grey 76.
        int g = static_cast<int>(0.3 * GetRValue(c) + 0.59 * GetGValue(c) + 0.11 * GetBValue(c));
        return RGB(g, g, g);
    }
    // Mode 2 keeps white and makes every other colour black.
    if (m_colourMode == 2)
        return c == 0xFFFFFF ? c : 0;
    return c;
}

// The paper is taken as white; DrawText later checks each line again against its own background.
COLORREF CPrintPlotter::ReadableOnPaper(COLORREF c) {
    return ReadableOn(c, RGB(255, 255, 255));
}

// Returns the colour unchanged when it already reaches kMinTextContrast; otherwise it is darkened
// toward black or lightened toward white by a 16-step bisection on the mixing share.
COLORREF CPrintPlotter::ReadableOn(COLORREF c, COLORREF background) {
    c &= 0xFFFFFF;
    background &= 0xFFFFFF;
    const double under =
        Luminance(GetRValue(background), GetGValue(background), GetBValue(background));
    // On white the colour must have luminance at most 1.05 / 4.5 - 0.05, about 0.183, to read.
    const double r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    auto reads = [&](double rr, double gg, double bb) {
        return Contrast(Luminance(rr, gg, bb), under) >= kMinTextContrast;
    };
    if (reads(r, g, b))
        return c;
    // lo and hi bracket the share; across the loop the bound kept on the black side or the white
    // side always reads.
    double lo = 0, hi = 1;
    // Black reads better exactly when the background's luminance is above about 0.179, and there
    // black reaches a ratio above 4.58, so the full darkening (share 0) always reads.
    if (Contrast(0, under) >= Contrast(1, under)) {
        // The largest share of the colour that reaches the contrast: black reads best here.
        for (int i = 0; i < 16; ++i) {
            // Sixteen halvings settle the share to within 1/65536, finer than one channel step.
            const double f = (lo + hi) / 2;
            (reads(std::floor(r * f), std::floor(g * f), std::floor(b * f)) ? lo : hi) = f;
        }
        // The cast truncates like the floor used in the test, so the returned colour is the one
        // that was checked.
        return RGB(static_cast<int>(r * lo), static_cast<int>(g * lo), static_cast<int>(b * lo));
    }
    // On a dark fill the colour is lightened instead: the least share of white that reaches
    // the contrast, white itself where nothing less does.
    auto mix = [](double v, double f) { return std::ceil(v + (255 - v) * f); };
    // Here white reads at a ratio above 4.58 on any background darker than the threshold, so hi
    // starts at a share that reads.
    for (int i = 0; i < 16; ++i) {
        const double f = (lo + hi) / 2;
        (reads(mix(r, f), mix(g, f), mix(b, f)) ? hi : lo) = f;
    }
    // mix rounds up, as in the test, so the returned colour equals the tested one at share hi.
    return RGB(static_cast<int>(mix(r, hi)), static_cast<int>(mix(g, hi)),
               static_cast<int>(mix(b, hi)));
}

// Returns the pen's index, or -1 when the pen cannot be made; a -1 passed to SelectPen keeps the
// current pen.
int CPrintPlotter::AddPen(int width, COLORREF colour) {
    auto pen = std::make_unique<CPen>();
    const COLORREF c = ConvertColour(colour);
    // The width is in page units and is scaled like every coordinate.
    if (!pen->CreatePen(PS_SOLID, static_cast<int>(width * m_scale), c))
        return -1;
    m_pens.push_back(std::move(pen));
    // The converted colour is kept beside the pen, because LineWithEndPixel paints the last pixel
    // of each line in it.
    m_penColours.push_back(c);
    return static_cast<int>(m_pens.size()) - 1;
}

// In tenths of a degree: rotation 1 adds 2700.
int CPrintPlotter::AddedEscapement() const { return kRotationEscapement[m_rotation & 3]; }

// Returns the font's index or -1; direction 0..3 chooses 0, 270, 180 or 90 degrees on the page,
// and any other value keeps the escapement of the LOGFONT.
int CPrintPlotter::AddFont(const LOGFONT* font, int size, int direction) {
    if (!font)
        return -1;
    LOGFONT lf = *font;
    int e;
    // The page rotation's escapement is added on top, so text keeps its direction on the page when
    // the sheet turns.
    switch (direction) {
    case 0: e = 0; break;
    case 1: e = 2700; break;
    case 2: e = 1800; break;
    case 3: e = 900; break;
    default: e = lf.lfEscapement; break;
    }
    // Wraps into 0..3599 even for a negative font escapement: direction 1 under rotation 1 gives
    // 2700 + 2700 = 5400, which becomes 1800.
    e = ((e + AddedEscapement()) % 3600 + 3600) % 3600;
    int height = size;
    CDC* dc = m_attr ? m_attr : m_out;
    const int dpiY = dc ? dc->GetDeviceCaps(LOGPIXELSY) : 96;
    const int dpiX = dc ? dc->GetDeviceCaps(LOGPIXELSX) : 96;
    // size is in tenths of a point; the negative height asks for character height. Horizontal text
    // uses the vertical resolution and vertical text the horizontal one, as the glyph height lies
    // across the text: 60 at 600 dpi gives -50.
    if (e == 0 || e == 1800)
        height = static_cast<int>(size / -10.0 * dpiY / 72);
    else if (e == 900 || e == 2700)
        height = static_cast<int>(size / -10.0 * dpiX / 72);
    // The height is scaled like every page length.
    lf.lfHeight = static_cast<LONG>(height * m_scale);
    lf.lfEscapement = e;
    // Orientation follows escapement so each glyph turns with its baseline.
    lf.lfOrientation = e;
    auto f = std::make_unique<CFont>();
    if (!f->CreateFontIndirect(&lf))
        return -1;
    m_fonts.push_back(std::move(f));
    m_fontEscapements.push_back(e);
    return static_cast<int>(m_fonts.size()) - 1;
}

void CPrintPlotter::SelectPen(int index) {
    // Reselecting the current pen is skipped; an index out of range leaves the current pen in use.
    if (index < 0 || index == m_currentPen || index >= static_cast<int>(m_pens.size()) || !m_out)
        return;
    m_out->SelectObject(m_pens[index].get());
    m_currentPen = index;
    // The end pixel of each following line is painted in this colour.
    m_penColour = m_penColours[index];
}

// Selects the font at index, or keeps the current one when index is negative, and returns its
// escapement; with no font it returns 0.
int CPrintPlotter::SelectFont(int index) {
    if (index < 0)
        index = m_currentFont;
    if (index < 0 || index >= static_cast<int>(m_fonts.size()))
        return 0;
    if (index != m_currentFont && m_out) {
        m_out->SelectObject(m_fonts[index].get());
        m_currentFont = index;
    }
    // The returned escapement includes the rotation's share; callers take AddedEscapement off for
    // the page direction.
    return m_fontEscapements[index];
}

// The same lookup as SelectFont without touching the context.
int CPrintPlotter::GetFontEscapement(int index) const {
    if (index < 0)
        index = m_currentFont;
    return index >= 0 && index < static_cast<int>(m_fonts.size()) ? m_fontEscapements[index] : 0;
}

// --- conversions ----------------------------------------------------------------------------

CPoint CPrintPlotter::RotatePoint(double x, double y) const {
    // Turns plot coordinates about the origin set by MapRect for the quarter turn, then scales
    // them; e.g. under rotation 2 with a graph 1000 wide, x 100 becomes 900.
    const double w = m_graph.right - m_graph.left, h = m_graph.bottom - m_graph.top;
    double rx, ry;
    switch (m_rotation) {
    case 0: rx = x; ry = y; break;
    case 1: rx = y; ry = w - x; break;
    case 2: rx = w - x; ry = h - y; break;
    default: rx = h - y; ry = x; break;
    }
    return CPoint(TruncateToIntSaturating(rx * m_scale), TruncateToIntSaturating(ry * m_scale));
}

// Example: x0 0 and 100 units per world unit put x 2.5 at 250; the fraction is truncated toward
// zero.
CPoint CPrintPlotter::WorldToPlot(double x, double y) const {
    // A world point far off the graph (or a scale gone infinite) ends at the edge of the range.
    return CPoint(TruncateToIntSaturating((x - m_graph.x0) * m_unitsX),
                  TruncateToIntSaturating((y - m_graph.y0) * m_unitsY));
}

// Same point with y taken through FlipY into top-down form.
CPoint CPrintPlotter::WorldToTopDown(double x, double y) const {
    CPoint p = WorldToPlot(x, y);
    return CPoint(p.x, FlipY(p.y));
}

// The attribute context's viewport origin, set by MapRect, places the point on the device.
CPoint CPrintPlotter::PlotToDevice(int x, int y) const {
    CPoint p = RotatePoint(x, y);
    if (m_attr)
        m_attr->LPtoDP(&p);
    return p;
}

// The chain world to plot to device in one call.
CPoint CPrintPlotter::WorldToDevicePoint(double x, double y) const {
    CPoint p = WorldToPlot(x, y);
    return PlotToDevice(p.x, p.y);
}

CPoint CPrintPlotter::TopDownToDevice(int x, int y) const { return PlotToDevice(x, FlipY(y)); }

// Both corners go to the device and the +1 counts both edge pixels; under rotations 1 and 3 the
// result is swapped back so cx lies along the graph's x.
CSize CPrintPlotter::GetDeviceSize(const RECT& r) const {
    CPoint a = TopDownToDevice(r.left, r.top), b = TopDownToDevice(r.right, r.bottom);
    CSize s(std::abs(b.x - a.x) + 1, std::abs(b.y - a.y) + 1);
    if (m_rotation & 1)
        std::swap(s.cx, s.cy);
    return s;
}

// The lengths are swapped before LPtoDP so each converts with the device axis it lies on, which
// matters when the two resolutions differ, and swapped back after.
CSize CPrintPlotter::ToDeviceSize(int cx, int cy) const {
    CSize s(static_cast<int>(cx * m_scale), static_cast<int>(cy * m_scale));
    if (m_rotation & 1)
        std::swap(s.cx, s.cy);
    if (m_attr)
        m_attr->LPtoDP(&s);
    if (m_rotation & 1)
        std::swap(s.cx, s.cy);
    return s;
}

bool CPrintPlotter::IsBelowDevicePixel(double step, bool alongX) const {
    CSize d = GetDeviceSize(RECT{0, 0, m_graph.right - m_graph.left, m_graph.bottom - m_graph.top});
    if (alongX)
        return d.cx > 0 && step < (m_graph.x1 - m_graph.x0) / d.cx;
    return d.cy > 0 && step < (m_graph.y1 - m_graph.y0) / d.cy;
}

// Without an attribute context the pixel count is returned as it is.
int CPrintPlotter::DeviceToLogicalX(int pixels) const {
    CSize s(pixels, 0);
    if (m_attr)
        m_attr->DPtoLP(&s);
    return s.cx;
}

int CPrintPlotter::DeviceToLogicalY(int pixels) const {
    CSize s(0, pixels);
    if (m_attr)
        m_attr->DPtoLP(&s);
    return s.cy;
}

// size is in tenths of a point: 60 at 600 dpi is 50 device pixels before the conversion to logical
// units.
int CPrintPlotter::LabelHeight(int size) const {
    CDC* dc = m_attr ? m_attr : m_out;
    const int dpi = dc ? dc->GetDeviceCaps(LOGPIXELSY) : 96;
    return DeviceToLogicalY(static_cast<int>(size / 10.0 * dpi / 72));
}

// --- lines ----------------------------------------------------------------------------------

void CPrintPlotter::LineWithEndPixel(CPoint a, CPoint b, int pen) {
    // While gathering, a segment that starts where the last one ended with the same pen extends
    // the pending polyline; a different pen or a gap flushes it first.
    if (!m_out)
        return;
    if (m_gathering) {
        // An index out of range stands for the current pen.
        const int want = pen >= 0 && pen < static_cast<int>(m_pens.size()) ? pen : m_currentPen;
        if (!m_polyline.empty() &&
            (want != m_polylinePen || m_polyline.back().x != a.x || m_polyline.back().y != a.y))
            FlushPolyline();
        if (m_polyline.empty()) {
            m_polylinePen = want;
            m_polyline.push_back(a);
        }
        m_polyline.push_back(b);
        return;
    }
    // Outside gathering each segment is drawn at once.
    SelectPen(pen);
    m_out->MoveTo(a);
    m_out->LineTo(b);
    // LineTo leaves the last pixel out of a line.
    m_out->SetPixel(b, m_penColour);
}

// A polyline of fewer than two points draws nothing but is still cleared.
void CPrintPlotter::FlushPolyline() {
    if (m_polyline.size() >= 2 && m_out) {
        SelectPen(m_polylinePen);
        m_out->Polyline(m_polyline.data(), static_cast<int>(m_polyline.size()));
        // The inner points lie on the line; only the last one is left out of it.
        m_out->SetPixel(m_polyline.back(), m_penColour);
    }
    m_polyline.clear();
}

// The pending points are drawn before gathering stops, so nothing is lost.
void CPrintPlotter::EndPolyline() {
    FlushPolyline();
    m_gathering = false;
}

// Takes plot coordinates; the colour goes through ConvertColour like every pen and brush colour.
void CPrintPlotter::SetPixel(int x, int y, COLORREF colour) {
    if (m_out)
        m_out->SetPixel(RotatePoint(x, y), ConvertColour(colour));
}
void CPrintPlotter::SetPixelTopDown(int x, int y, COLORREF colour) { SetPixel(x, FlipY(y), colour); }
void CPrintPlotter::SetPixelWorld(double x, double y, COLORREF colour) {
    CPoint p = WorldToPlot(x, y);
    SetPixel(p.x, p.y, colour);
}

// The pen is selected even for a move, so a following LineToPlot with pen -1 draws with it.
void CPrintPlotter::MoveToPlot(int x, int y, int pen) {
    SelectPen(pen);
    if (m_out)
        m_out->MoveTo(RotatePoint(x, y));
}
// The line starts at the context's current position, where the last MoveTo or LineTo on the output
// context left it.
void CPrintPlotter::LineToPlot(int x, int y, int pen) {
    if (!m_out)
        return;
    CPoint a = m_out->GetCurrentPosition();
    LineWithEndPixel(a, RotatePoint(x, y), pen);
}
void CPrintPlotter::DrawLinePlot(int x1, int y1, int x2, int y2, int pen) {
    LineWithEndPixel(RotatePoint(x1, y1), RotatePoint(x2, y2), pen);
}
// The top-down forms flip y and pass on to the plot forms.
void CPrintPlotter::MoveTo(int x, int y, int pen) { MoveToPlot(x, FlipY(y), pen); }
void CPrintPlotter::LineTo(int x, int y, int pen) { LineToPlot(x, FlipY(y), pen); }
void CPrintPlotter::DrawLine(int x1, int y1, int x2, int y2, int pen) {
    DrawLinePlot(x1, FlipY(y1), x2, FlipY(y2), pen);
}
// The world forms convert through WorldToPlot and pass on to the plot forms.
void CPrintPlotter::MoveToWorld(double x, double y, int pen) {
    CPoint p = WorldToPlot(x, y);
    MoveToPlot(p.x, p.y, pen);
}
void CPrintPlotter::LineToWorld(double x, double y, int pen) {
    CPoint p = WorldToPlot(x, y);
    LineToPlot(p.x, p.y, pen);
}
void CPrintPlotter::DrawLineWorld(double x1, double y1, double x2, double y2, int pen) {
    CPoint a = WorldToPlot(x1, y1), b = WorldToPlot(x2, y2);
    DrawLinePlot(a.x, a.y, b.x, b.y, pen);
}

// Dashes are laid along the line in plot units, each dash long with a gap after it, and the last
// one cut at the end: a length of 100 with dash 15 and gap 25 gives 0..15, 40..55 and 80..95.
void CPrintPlotter::DrawDashedLinePlot(int x1, int y1, int x2, int y2, int dash, int gap, int pen) {
    const double dx = x2 - x1, dy = y2 - y1;
    const double length = std::hypot(dx, dy);
    // A zero length has no direction, and a dash or period of zero or less would never advance the
    // walk.
    if ((x1 == x2 && y1 == y2) || !(length > 0) || dash <= 0 || dash + gap <= 0)
        return;
    const double ux = dx / length, uy = dy / length;
    double at = 0, remaining = length;
    while (remaining > 0) {
        const double d = std::min<double>(dash, remaining);
        const double sx = x1 + ux * at, sy = y1 + uy * at;
        const double ex = x1 + ux * (at + d), ey = y1 + uy * (at + d);
        // Adding 0.5 before truncating rounds the non-negative ends to the nearest unit.
        CPoint a = RotatePoint(TruncateToIntSaturating(sx + 0.5), TruncateToIntSaturating(sy + 0.5));
        CPoint b = RotatePoint(TruncateToIntSaturating(ex + 0.5), TruncateToIntSaturating(ey + 0.5));
        LineWithEndPixel(a, b, pen);
        at += dash + gap;
        remaining -= dash + gap;
    }
}
void CPrintPlotter::DrawDashedLine(int x1, int y1, int x2, int y2, int dash, int gap, int pen) {
    DrawDashedLinePlot(x1, FlipY(y1), x2, FlipY(y2), dash, gap, pen);
}
void CPrintPlotter::DrawDashedLineWorld(double x1, double y1, double x2, double y2, int dash, int gap, int pen) {
    CPoint a = WorldToPlot(x1, y1), b = WorldToPlot(x2, y2);
    DrawDashedLinePlot(a.x, a.y, b.x, b.y, dash, gap, pen);
}

// a and b are device points on one device row or column; verticalOnSheet chooses which coordinate
// is walked.
void CPrintPlotter::DrawDeviceDashes(CPoint a, CPoint b, bool verticalOnSheet, int dash, int gap, int width,
                                     COLORREF colour) {
    if (!m_out)
        return;
    // Dash and gap are scaled, then kept at one pixel or more so the walk always moves.
    CSize dg(std::max(1, static_cast<int>(dash * m_scale)), std::max(1, static_cast<int>(gap * m_scale)));
    CSize wd(static_cast<int>(width * m_scale), 0);
    if (m_attr) {
        m_attr->LPtoDP(&dg);
        m_attr->LPtoDP(&wd);
    }
    const int dashPx = std::max(1, static_cast<int>(dg.cx)), gapPx = std::max(1, static_cast<int>(dg.cy));
    // A temporary pen of the given width and colour; the cached pens are not used.
    CPen pen(PS_SOLID, static_cast<int>(wd.cx), ConvertColour(colour));
    DeviceModeGuard guard(m_out);
    CPen* old = m_out->SelectObject(&pen);
    int start = verticalOnSheet ? std::min(a.y, b.y) : std::min(a.x, b.x);
    const int end = verticalOnSheet ? std::max(a.y, b.y) : std::max(a.x, b.x);
    const int fixed = verticalOnSheet ? a.x : a.y;
    // Counts pixels with both ends in, and LineTo leaves the end pixel out, so a dash covers
    // exactly n pixels: ten pixels with dash 3 and gap 2 give pixels 0..2 and 5..7.
    int count = end - start + 1;
    while (count > 0) {
        const int n = std::min(dashPx, count);
        if (verticalOnSheet) {
            m_out->MoveTo(fixed, start);
            m_out->LineTo(fixed, start + n);
        } else {
            m_out->MoveTo(start, fixed);
            m_out->LineTo(start + n, fixed);
        }
        start += n + gapPx;
        count -= n + gapPx;
    }
    m_out->SelectObject(old);
    // The cached pen is no longer selected, so the next SelectPen must select its pen again.
    m_currentPen = -1;
}

// A vertical line on the page stays vertical on the device only under rotations 0 and 2.
void CPrintPlotter::DrawDeviceVLine(int x, int y1, int y2, int dash, int gap, int width, COLORREF colour) {
    CPoint a = TopDownToDevice(x, y1), b = TopDownToDevice(x, y2);
    DrawDeviceDashes(a, b, (m_rotation & 1) == 0, dash, gap, width, colour);
}
void CPrintPlotter::DrawDeviceHLine(int y, int x1, int x2, int dash, int gap, int width, COLORREF colour) {
    CPoint a = TopDownToDevice(x1, y), b = TopDownToDevice(x2, y);
    // A horizontal page line runs along the device's y under rotations 1 and 3.
    DrawDeviceDashes(a, b, (m_rotation & 1) != 0, dash, gap, width, colour);
}
// Dotted lines are the same device-pixel dashes.
void CPrintPlotter::DrawDottedVLine(int x, int y1, int y2, int dash, int gap, int width, COLORREF colour) {
    DrawDeviceVLine(x, y1, y2, dash, gap, width, colour);
}
void CPrintPlotter::DrawDottedHLine(int y, int x1, int x2, int dash, int gap, int width, COLORREF colour) {
    DrawDeviceHLine(y, x1, x2, dash, gap, width, colour);
}
// The world ends go to top-down form first; only the x of the first end and the y of both are
// used.
void CPrintPlotter::DrawDottedVLineWorld(double x, double y1, double y2, int dash, int gap, int width,
                                         COLORREF colour) {
    CPoint a = WorldToTopDown(x, y1), b = WorldToTopDown(x, y2);
    DrawDeviceVLine(a.x, a.y, b.y, dash, gap, width, colour);
}
void CPrintPlotter::DrawDottedHLineWorld(double y, double x1, double x2, int dash, int gap, int width,
                                         COLORREF colour) {
    CPoint a = WorldToTopDown(x1, y), b = WorldToTopDown(x2, y);
    DrawDeviceHLine(a.y, a.x, b.x, dash, gap, width, colour);
}

// --- rectangles and polygons ----------------------------------------------------------------

// The rectangle's corners on the device, ordered, covering its right and bottom edges.
RECT CPrintPlotter::RotateTopDownRect(const RECT& r) const {
    // The +1 on right and bottom makes the device rectangle include its edge pixels, since the
    // fill and the text clip leave the right and bottom edges out.
    CPoint a = TopDownToDevice(r.left, r.top), b = TopDownToDevice(r.right, r.bottom);
    return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1};
}

// Fills the top-down rectangle in device pixels with the converted colour and no pen.
void CPrintPlotter::FillRect(const RECT& topDown, COLORREF colour) {
    if (!m_out)
        return;
    RECT d = RotateTopDownRect(topDown);
    DeviceModeGuard guard(m_out);
    // The fill leaves the context's background colour at its own: a text drawn after it in
    // the opaque mode (the gauges') would stand on a box of that colour.
    const COLORREF background = m_out->GetBkColor();
    m_out->FillSolidRect(&d, ConvertColour(colour));
    m_out->SetBkColor(background);
}

// A fill of -1 draws the border alone with a hollow brush.
void CPrintPlotter::DrawRect(const RECT& topDown, COLORREF fill, int borderWidth, COLORREF border) {
    if (!m_out)
        return;
    RECT d = RotateTopDownRect(topDown);
    // The border width is scaled into logical units and then into device pixels; only the x share
    // is used.
    const int w = static_cast<int>(borderWidth * m_scale);
    CSize wd(w, w);
    if (m_attr)
        m_attr->LPtoDP(&wd);
    // The rectangle grows by the border width so that the inside-frame pen lays the border just
    // outside the area; a width under 1 grows it by one pixel for the thin pen.
    const int grow = borderWidth < 1 ? 1 : static_cast<int>(wd.cx);
    d.left -= grow;
    d.top -= grow;
    d.right += grow;
    d.bottom += grow;
    // Width 0 asks for the thinnest pen the device draws.
    CPen pen(PS_INSIDEFRAME, borderWidth < 1 ? 0 : static_cast<int>(wd.cx), ConvertColour(border));
    CBrush brush;
    if (fill == static_cast<COLORREF>(-1)) {
        LOGBRUSH lb{BS_HOLLOW, 0, 0};
        brush.CreateBrushIndirect(&lb);
    } else {
        brush.CreateSolidBrush(ConvertColour(fill));
    }
    DeviceModeGuard guard(m_out);
    CPen* oldPen = m_out->SelectObject(&pen);
    CBrush* oldBrush = m_out->SelectObject(&brush);
    m_out->Rectangle(&d);
    m_out->SelectObject(oldPen);
    m_out->SelectObject(oldBrush);
    // The cached pen is no longer selected after this call.
    m_currentPen = -1;
}

// A frame is a rectangle with the hollow brush.
void CPrintPlotter::DrawFrameRect(const RECT& topDown, int borderWidth, COLORREF border) {
    DrawRect(topDown, static_cast<COLORREF>(-1), borderWidth, border);
}

// Takes top-down points shifted by dx, dy; a borderWidth below 0 fills without a border.
void CPrintPlotter::StrokeFillPolygon(int dx, int dy, const POINT* points, int count, COLORREF fill,
                                      int borderWidth, COLORREF border) {
    // Fewer than two points make no figure.
    if (!m_out || !points || count < 2)
        return;
    std::vector<CPoint> p;
    // The bounding box is kept in unshifted top-down units; the shift is added when it is
    // recorded.
    RECT box{points[0].x, points[0].y, points[0].x, points[0].y};
    for (int i = 0; i < count; ++i) {
        // Each point is shifted, taken through FlipY into plot form and turned for the rotation.
        p.push_back(RotatePoint(points[i].x + dx, FlipY(points[i].y + dy)));
        box.left = std::min(box.left, points[i].x), box.right = std::max(box.right, points[i].x);
        box.top = std::min(box.top, points[i].y), box.bottom = std::max(box.bottom, points[i].y);
    }
    // The outline is built as a path so that fill and border come from one figure.
    if (!m_out->BeginPath())
        return;
    m_out->MoveTo(p[0]);
    bool okLines = true;
    for (int i = 1; i < count; ++i)
        okLines = m_out->LineTo(p[i]) && okLines;
    // When any step of the path fails the path is dropped: nothing is drawn and no text background
    // is recorded.
    if (!okLines || !m_out->CloseFigure() || !m_out->EndPath()) {
        m_out->AbortPath();
        return;
    }
    // ALTERNATE fills a part covered an even number of times as outside.
    const int oldFill = m_out->SetPolyFillMode(ALTERNATE);
    const int oldRop = m_out->SetROP2(R2_COPYPEN);
    CBrush brush(ConvertColour(fill));
    CBrush* oldBrush = m_out->SelectObject(&brush);
    // With no border only the inside is filled, with no pen drawn.
    if (borderWidth < 0) {
        m_out->FillPath();
    } else {
        CPen pen(PS_SOLID, static_cast<int>(borderWidth * m_scale), ConvertColour(border));
        CPen* oldPen = m_out->SelectObject(&pen);
        m_out->StrokeAndFillPath();
        m_out->SelectObject(oldPen);
        m_currentPen = -1;
    }
    m_out->SelectObject(oldBrush);
    m_out->SetROP2(oldRop);
    m_out->SetPolyFillMode(oldFill);
    // A filled shape carries its letter (the flags).
    AddTextBackground(RECT{box.left + dx, box.top + dy, box.right + dx, box.bottom + dy}, fill);
}

// A filled polygon without a border.
void CPrintPlotter::FillPolygon(int dx, int dy, const POINT* points, int count, COLORREF colour) {
    StrokeFillPolygon(dx, dy, points, count, colour, -1, 0);
}

// --- text -----------------------------------------------------------------------------------

CSize CPrintPlotter::MeasureTextLine(const CString& text, int font) {
    // Returns the line's size in logical units, cx along the text and cy across it; the font index
    // follows SelectFont, so -1 measures with the current font.
    if (!m_out)
        return CSize(0, 0);
    // The rotation's share is taken off, leaving the text's direction on the page.
    const int e = (SelectFont(font) - AddedEscapement() + 3600) % 3600;
    CSize px;
    {
        DeviceModeGuard guard(m_out);
        px = m_out->GetTextExtent(text);
    }
    // Text at 0 or 1800 runs along the page's x.
    const bool along = e == 0 || e == 1800;
    // The width runs along the text; on the sheet it is x for 0/1800 under rotations 0 and 2.
    const bool sheetX = along == ((m_rotation & 1) == 0);
    return CSize(sheetX ? DeviceToLogicalX(px.cx) : DeviceToLogicalY(px.cx),
                 sheetX ? DeviceToLogicalY(px.cy) : DeviceToLogicalX(px.cy));
}

// Draws each '\n'-separated line into the top-down rectangle r: flags place the block along the
// text (start, centre, end) and across it (top, middle, bottom), each line is clipped to r, and
// the colour is adjusted per line for contrast.
void CPrintPlotter::DrawText(const CString& text, COLORREF colour, const RECT& r, unsigned flags, int font) {
    if (!m_out)
        return;
    // An empty line is kept, so the lines after it keep their place.
    std::vector<CString> lines;
    {
        int start = 0;
        for (;;) {
            int nl = text.Find('\n', start);
            if (nl < 0) {
                lines.push_back(text.Mid(start));
                break;
            }
            lines.push_back(text.Mid(start, nl - start));
            start = nl + 1;
        }
    }
    const COLORREF ink = ConvertColour(colour);
    // A first colour read against white paper; each line sets its own before it is drawn.
    const COLORREF oldColour = m_out->SetTextColor(ReadableOnPaper(ink));
    // In the opaque mode the text stands on the context's background colour rather than on what
    // was drawn below it.
    const bool opaque = m_out->GetBkMode() == OPAQUE;
    // The clip is the device form of r.
    RECT clip = RotateTopDownRect(r);
    const int fontEsc = SelectFont(font);
    // Without a selected font the direction is taken as 0.
    const int e = m_currentFont < 0 ? 0 : ((fontEsc - AddedEscapement()) % 3600 + 3600) % 3600;
    // Only the four right angles are placed; any other direction draws nothing and restores the
    // colour.
    if (e != 0 && e != 900 && e != 1800 && e != 2700) {
        m_out->SetTextColor(oldColour);
        return;
    }
    TEXTMETRIC tm;
    {
        DeviceModeGuard guard(m_out);
        m_out->GetTextMetrics(&tm);
    }
    // The line pitch is height plus external leading, taken back out of the scale.
    const int hp = static_cast<int>((tm.tmHeight + tm.tmExternalLeading) / m_scale);
    // Line height along the page's y for 0/1800 and along its x for 900/2700; on the sheet
    // the axes swap under rotations 1 and 3.
    const bool pageY = e == 0 || e == 1800;
    const bool sheetY = pageY == ((m_rotation & 1) == 0);
    // The pitch converts with the device axis across the text.
    const int h = sheetY ? DeviceToLogicalY(hp) : DeviceToLogicalX(hp);
    const int n = static_cast<int>(lines.size());
    // T is the block's height across the text, used for middle and bottom placement.
    const int T = n * h;
    for (int i = 0; i < n; ++i) {
        // An empty line draws nothing but still takes its pitch, as o depends on i.
        if (lines[i].IsEmpty())
            continue;
        const int o = i * h;
        CSize ext = MeasureTextLine(lines[i], -1);
        const int w = static_cast<int>(ext.cx / m_scale);
        int x = 0, y = 0;
        const int l = r.left, t = r.top, rr = r.right, b = r.bottom;
        switch (e) {
        case 0:
            x = (flags & kAlignStart) ? l : (flags & kAlignCentre) ? l + Half(rr - l - w + 1) : (flags & kAlignEnd) ? rr - w : l;
            // With no vertical flag the block starts at the top, like kAlignTop.
            y = (flags & kAlignTop) ? t + o : (flags & kAlignMiddle) ? t + Half(b - t - T + 1) + o : (flags & kAlignBottom) ? b - T + o : t + o;
            break;
        case 900:
            // At 900 the text runs up the page from its reference point, so the start lies at the
            // bottom edge.
            y = (flags & kAlignStart) ? b : (flags & kAlignCentre) ? b - Half(b - t - w + 1) : (flags & kAlignEnd) ? t + w : b;
            x = (flags & kAlignTop) ? l + o : (flags & kAlignMiddle) ? l + Half(rr - l - T + 1) + o : (flags & kAlignBottom) ? rr - T + o : l + o;
            break;
        case 1800:
            // At 1800 the text runs leftward and is upside down; its reference point lies at its
            // right end and the block grows upward from the bottom.
            x = (flags & kAlignStart) ? rr : (flags & kAlignCentre) ? rr - Half(rr - l - w + 1) : (flags & kAlignEnd) ? l + w : rr;
            y = (flags & kAlignTop) ? b - o : (flags & kAlignMiddle) ? b - Half(b - t - T + 1) - o : (flags & kAlignBottom) ? t + T - o : b - o;
            break;
        default:
            y = (flags & kAlignStart) ? t : (flags & kAlignCentre) ? t + Half(b - t - w + 1) : (flags & kAlignEnd) ? b - w : t;
            x = (flags & kAlignTop) ? rr - o : (flags & kAlignMiddle) ? rr - Half(rr - l - T + 1) - o : (flags & kAlignBottom) ? l + T - o : rr - o;
            break;
        }
        // The line's cell from its reference point along its direction; its middle tells
        // what it stands on.
        const RECT cell = e == 0      ? RECT{x, y, x + w, y + h}
                          : e == 900  ? RECT{x, y - w, x + h, y}
                          : e == 1800 ? RECT{x - w, y - h, x, y}
                                      : RECT{x - h, y, x, y + w};
        // The cell's middle is clamped into r, so a line that overhangs still looks up a
        // background inside its rectangle.
        const int cx =
            std::clamp<int>((cell.left + cell.right) / 2, std::min(l, rr), std::max(l, rr));
        const int cy =
            std::clamp<int>((cell.top + cell.bottom) / 2, std::min(t, b), std::max(t, b));
        // The colour must read on the opaque background or, when transparent, on the newest
        // recorded fill under the cell's middle.
        m_out->SetTextColor(
            ReadableOn(ink, opaque ? m_out->GetBkColor() : TextBackgroundAt(cx, cy)));
        // The reference point goes to the device for ExtTextOut.
        CPoint d = TopDownToDevice(x, y);
        DeviceModeGuard guard(m_out);
        // ETO_CLIPPED keeps the line inside the device rectangle of r.
        m_out->ExtTextOut(d.x, d.y, ETO_CLIPPED, &clip, lines[i]);
    }
    m_out->SetTextColor(oldColour);
}

// The rectangle is stored in page units by adding the graph's corner and ordering its sides, so it
// stays valid after MapRect moves to another graph.
void CPrintPlotter::AddTextBackground(const RECT& topDown, COLORREF colour) {
    const RECT& r = topDown;
    const int L = m_graph.left, T = m_graph.top;
    // The colour is converted as it was printed, so the contrast check sees the ink on the page.
    m_textBackgrounds.push_back({RECT{L + std::min(r.left, r.right), T + std::min(r.top, r.bottom),
                                      L + std::max(r.left, r.right), T + std::max(r.top, r.bottom)},
                                 ConvertColour(colour)});
}

// Takes top-down coordinates of the current graph; the right and bottom edges are outside.
COLORREF CPrintPlotter::TextBackgroundAt(int x, int y) const {
    const int px = m_graph.left + x, py = m_graph.top + y;
    for (auto i = m_textBackgrounds.rbegin(); i != m_textBackgrounds.rend(); ++i)
        if (px >= i->page.left && px < i->page.right && py >= i->page.top && py < i->page.bottom)
            return i->colour;
    // Where nothing was recorded the text stands on white paper.
    return RGB(255, 255, 255);
}

void CPrintPlotter::DrawTextTransparent(const CString& text, COLORREF colour, const RECT& r, unsigned flags,
                                        int font) {
    if (!m_out)
        return;
    // The previous background mode is restored after the text.
    const int old = m_out->SetBkMode(TRANSPARENT);
    DrawText(text, colour, r, flags, font);
    m_out->SetBkMode(old);
}

void CPrintPlotter::DrawTextOpaque(const CString& text, COLORREF colour, COLORREF background, const RECT& r,
                                   unsigned flags, int font) {
    if (!m_out)
        return;
    // The box behind the text takes the converted background colour, which DrawText then reads for
    // the contrast check.
    const int old = m_out->SetBkMode(OPAQUE);
    const COLORREF oldBk = m_out->SetBkColor(ConvertColour(background));
    DrawText(text, colour, r, flags, font);
    m_out->SetBkColor(oldBk);
    m_out->SetBkMode(old);
}

// --- bands ----------------------------------------------------------------------------------

void CPrintPlotter::SetupBands(int width, COLORREF colour, bool alongX) {
    // Bands are filled strips, one per step of device pixels, along x or along y; the pen width is
    // the band's thickness across that direction.
    m_bandColour = ConvertColour(colour);
    m_bandAlongX = alongX;
    // width converts per device axis: cx along x, cy along y.
    CSize s = ToDeviceSize(width, width);
    // Both are kept at one pixel or more, so a band never has zero size.
    m_bandStep = std::max(1, static_cast<int>(alongX ? s.cx : s.cy));
    m_bandPenWidth = std::max(1, static_cast<int>(alongX ? s.cy : s.cx));
    CSize d = GetDeviceSize(RECT{0, 0, m_graph.right - m_graph.left, m_graph.bottom - m_graph.top});
    const int D = std::max(1, static_cast<int>(alongX ? d.cx : d.cy));
    // Rounded up: a graph 1000 device pixels across with step 3 has 334 bands.
    m_bandCount = (D + m_bandStep - 1) / m_bandStep;
    // The last band of that example is only 1000 % 3 = 1 pixel wide.
    m_bandRemainder = D % m_bandStep;
    const double range = alongX ? m_graph.x1 - m_graph.x0 : m_graph.y1 - m_graph.y0;
    // A world range of 10 over those 1000 pixels makes each band 3 * 10 / 1000 = 0.03 world units.
    m_bandWorldStep = m_bandStep * range / D;
    // The device direction in which world values grow along the walk, for each quarter turn; along
    // y it starts at (0, -1) because device y grows downward.
    static const CPoint kX[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    static const CPoint kY[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    // Rotation 1 turns walking along x into walking down the device's y.
    m_bandVector = alongX ? kX[m_rotation & 3] : kY[m_rotation & 3];
}

// Returns the world span of band i, cut at the range's end.
void CPrintPlotter::GetBandRange(int i, double& start, double& end) const {
    const double base = m_bandAlongX ? m_graph.x0 : m_graph.y0;
    const double limit = m_bandAlongX ? m_graph.x1 : m_graph.y1;
    // In the example band 333 starts at 9.99; its end of 10.02 is cut to 10.
    start = base + i * m_bandWorldStep;
    end = std::min(start + m_bandWorldStep, limit);
}

// a and b are the world values across the walk that band i covers; the strip is drawn as parallel
// one-pixel lines.
void CPrintPlotter::FillBand(int i, double a, double b) {
    if (!m_out)
        return;
    // Both ends lie on band 0's line; the shift by i bands comes after widening.
    CPoint pa = BandPoint(a), pb = BandPoint(b);
    // Widen the span across the band by the pen width, half on each side.
    const CPoint across = m_bandVector.x != 0 ? CPoint(0, 1) : CPoint(1, 0);
    // Widens by the pen width with the larger share on the far side, because LineTo leaves the end
    // pixel out: width 3 gives 1 before and 2 after.
    auto widen = [&](CPoint& lo, CPoint& hi) {
        const int l1 = (m_bandPenWidth - 1) / 2, l2 = m_bandPenWidth / 2 + 1;
        lo.x -= across.x * l1;
        lo.y -= across.y * l1;
        hi.x += across.x * l2;
        hi.y += across.y * l2;
    };
    // The lower end along the across axis is widened downward, whichever order a and b came in.
    if ((across.x ? pa.x : pa.y) <= (across.x ? pb.x : pb.y))
        widen(pa, pb);
    else
        widen(pb, pa);
    // Band i lies i * m_bandStep device pixels along the walk from band 0.
    const int shift = i * m_bandStep;
    pa.x += m_bandVector.x * shift;
    pa.y += m_bandVector.y * shift;
    pb.x += m_bandVector.x * shift;
    pb.y += m_bandVector.y * shift;
    // The last band draws only the remainder of lines when the device size does not divide by the
    // step.
    const int lines = (i == m_bandCount - 1 && m_bandRemainder) ? m_bandRemainder : m_bandStep;
    // One pen serves every band of a trace: a column trace has a band per device column.
    if (!m_bandPen || m_bandPenColour != m_bandColour) {
        // A one-pixel device pen; the thickness across comes from widening.
        m_bandPen = std::make_unique<CPen>(PS_SOLID, 1, m_bandColour);
        m_bandPenColour = m_bandColour;
        // Inside a batch the new pen goes in at once, since BeginBands selected the previous one.
        if (m_inBands)
            m_out->SelectObject(m_bandPen.get());
    }
    // Draws the strip as lines one pixel apart along the walk.
    auto draw = [&] {
        for (int k = 0; k < lines; ++k) {
            m_out->MoveTo(pa.x + m_bandVector.x * k, pa.y + m_bandVector.y * k);
            m_out->LineTo(pb.x + m_bandVector.x * k, pb.y + m_bandVector.y * k);
        }
    };
    // One-line bands in a batch are gathered into one polyline.
    if (m_inBands && lines == 1) {
        // A band that does not follow the last one ends the pending polyline.
        if (i != m_lastBand + 1)
            FlushBands();
        // Every second band is added end first, so the polyline zigzags and each joint is a
        // one-pixel step to the next column.
        const bool down = m_bandPoints.size() / 2 % 2 == 1;
        m_bandPoints.push_back(down ? POINT{pb.x, pb.y} : POINT{pa.x, pa.y});
        m_bandPoints.push_back(down ? POINT{pa.x, pa.y} : POINT{pb.x, pb.y});
        m_lastBand = i;
        return;
    }
    // A wider band in a batch ends the pending polyline and draws at once with the pen BeginBands
    // selected.
    if (m_inBands) {
        FlushBands();
        draw();
        return;
    }
    // Outside a batch the band pen is selected, used and removed around the drawing.
    DeviceModeGuard guard(m_out);
    CPen* old = m_out->SelectObject(m_bandPen.get());
    draw();
    m_out->SelectObject(old);
    // The cached pen is no longer selected.
    m_currentPen = -1;
}

// Returns the device point of value v on band 0's line.
CPoint CPrintPlotter::BandPoint(double v) const {
    // Outside a batch the contexts still convert, so the point comes through WorldToDevicePoint at
    // the start of the walk range.
    if (!m_inBands)
        return m_bandAlongX ? WorldToDevicePoint(m_graph.x0, v) : WorldToDevicePoint(v, m_graph.y0);
    // The contexts are in device mode now (the attribute context may be the output one):
    // the value's point lies on the line through the two ends taken before.
    const double f = m_bandV1 != m_bandV0 ? (v - m_bandV0) / (m_bandV1 - m_bandV0) : 0.0;
    // Example: V0 0 and V1 10 at device y 1000 and 0 put v 2.5 at y 750; each coordinate is
    // rounded to nearest.
    return CPoint(static_cast<int>(std::lround(m_bandP0.x + (m_bandP1.x - m_bandP0.x) * f)),
                  static_cast<int>(std::lround(m_bandP0.y + (m_bandP1.y - m_bandP0.y) * f)));
}

// Starts a batch in which bands are drawn in MM_TEXT with origin 0,0; SetupBands must have run,
// and a second call during a batch does nothing.
void CPrintPlotter::BeginBands() {
    if (!m_out || m_inBands)
        return;
    // The two ends across the walk are converted while the contexts can still convert; BandPoint
    // interpolates between them later.
    m_bandV0 = m_bandAlongX ? m_graph.y0 : m_graph.x0;
    m_bandV1 = m_bandAlongX ? m_graph.y1 : m_graph.x1;
    // m_inBands is still false here, so these points come from the real conversion.
    const CPoint p0 = BandPoint(m_bandV0), p1 = BandPoint(m_bandV1);
    m_bandP0 = DevicePoint{static_cast<double>(p0.x), static_cast<double>(p0.y)};
    m_bandP1 = DevicePoint{static_cast<double>(p1.x), static_cast<double>(p1.y)};
    if (!m_bandPen || m_bandPenColour != m_bandColour) {
        m_bandPen = std::make_unique<CPen>(PS_SOLID, 1, m_bandColour);
        m_bandPenColour = m_bandColour;
    }
    // The mode, origin and pen are saved for EndBands to restore.
    m_bandSavedMode = m_out->SetMapMode(MM_TEXT);
    m_bandSavedOrigin = m_out->SetViewportOrg(0, 0);
    m_bandSavedPen = m_out->SelectObject(m_bandPen.get());
    m_inBands = true;
}

// Draws the gathered zigzag: two points as one line, more as a polyline.
void CPrintPlotter::FlushBands() {
    const int n = static_cast<int>(m_bandPoints.size());
    // Needs the output context; callers check it.
    if (n == 2) {
        m_out->MoveTo(m_bandPoints[0].x, m_bandPoints[0].y);
        m_out->LineTo(m_bandPoints[1].x, m_bandPoints[1].y);
    } else if (n > 2) {
        m_out->Polyline(m_bandPoints.data(), n);
    }
    m_bandPoints.clear();
    // -2 makes sure no band counts as following: -2 + 1 is -1, and band indices start at 0.
    m_lastBand = -2;
}

// Ends the batch and puts back what BeginBands changed.
void CPrintPlotter::EndBands() {
    if (!m_inBands)
        return;
    m_inBands = false;
    // With no context left, the points are dropped undrawn.
    if (!m_out) {
        m_bandPoints.clear();
        return;
    }
    // An aborted walk is not drawn further.
    if (m_saved.valid)
        FlushBands();
    // The state is cleared in every case, so the next batch starts empty.
    m_bandPoints.clear();
    m_lastBand = -2;
    // The pen that BeginBands replaced goes back.
    m_out->SelectObject(m_bandSavedPen);
    // The cached pen is no longer selected.
    m_currentPen = -1;
    // An abort may have handed the context back already: leave it as it was given.
    if (m_saved.valid) {
        // The mode and origin are those saved by BeginBands, which MapRect set for the graph.
        m_out->SetMapMode(m_bandSavedMode);
        m_out->SetViewportOrg(m_bandSavedOrigin);
    }
}

// a and b are top-down plot offsets across the walk, turned back into world values: y1 10, 100
// units per world unit and a 250 give y 7.5.
void CPrintPlotter::FillBandTopDown(int i, int a, int b) {
    // Along x the offsets count down from the top edge (y1); along y they count from the left edge
    // (x0).
    if (m_bandAlongX)
        FillBand(i, m_graph.y1 - a / m_unitsY, m_graph.y1 - b / m_unitsY);
    else
        FillBand(i, m_graph.x0 + a / m_unitsX, m_graph.x0 + b / m_unitsX);
}
