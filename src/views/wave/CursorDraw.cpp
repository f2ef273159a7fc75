/*
 * Draws the time-axis view's cursor lines into a device context. Sample positions map to x through
 * the time frame's n/d scale, and volt values map to y from the graph centre. Each function
 * returns early when the DC is missing, the cursor is hidden or the position is off the graph.
 * Otherwise it saves the DC state, draws, and restores it. BeginCursor's effective line type
 * decides which CursorStyle pen is used.
 */
#include "views/wave/CursorDraw.h"

#include <algorithm>
#include <cmath>

#include "common/draw/ScreenDraw.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"

namespace lm::wave {
namespace {

// Dash patterns of the line pen (printer, metafile or XOR style).
constexpr int kDashA[] = {4, 5};
// kDashA is the pattern for cursor 0 and kDashB for cursor 1 (two values and six values).
constexpr int kDashB[] = {5, 5, 2, 5, 2, 5};

void Line(CDC* dc, int x0, int y0, int x1, int y1) {
    dc->MoveTo(x0, y0);
    dc->LineTo(x1, y1);
}

// Selects the raster operation and background mode; answers the effective line type.
int BeginCursor(CDC* dc, const CursorStyle& s, bool volt) {
    dc->SetBkMode(TRANSPARENT);
    if (s.lineStyle == 0) {
        dc->SetROP2(R2_NOT);
        return 1;
    }
    dc->SetROP2(R2_XORPEN);
    if (volt) return s.lineType == 2 ? 2 : 1;
    return s.lineType;
}

}  // namespace

std::int64_t LastSampleOnScreen(const TimeFrame& t) {
    // n or d below 1 counts as 1, so the division never divides by zero.
    const std::int64_t n = std::max<std::int64_t>(1, t.n), d = std::max<std::int64_t>(1, t.d);
    // With scroll 100, 10 divisions of 50 px, n 2 and d 1: 100 + 501 × 2 / 1 = 1102.
    return t.scroll + (std::int64_t{t.divisions} * t.divisionWidth + 1) * n / d;
}

CRect DrawTimeCursorLine(CDC* dc, const TimeFrame& t, const CursorGraph& g, std::int64_t s, int cursor, bool shown,
                         const CursorStyle& style) {
    if (!dc || !dc->GetSafeHdc() || !shown || s < t.scroll || s > LastSampleOnScreen(t)) return {};
    const std::int64_t n = std::max<std::int64_t>(1, t.n), d = std::max<std::int64_t>(1, t.d);
    // With n 2, d 1, scroll 100 and s 1102, the offset is (1002 / 2) × 1 = 501 px. The division
    // comes first, so with n above 1 neighbouring samples share a pixel.
    const int x = g.graph.left + static_cast<int>((s - t.scroll) / n * d);
    const int y0 = g.graph.top + 1, y1 = g.graph.bottom;
    // The hit rectangle is 4 px wide around the line.
    const CRect hit(x - 2, y0, x + 2, y1);
    const int saved = dc->SaveDC();
    const int type = BeginCursor(dc, style, false);
    const int c = cursor ? 1 : 0;
    if (type == 2 || type == 3) {
        dc->SelectObject(style.linePen);
        Line(dc, x, y0, x, y1);
        if (type == 3) {
            dc->SelectObject(style.solidPen);
            const int dh = g.divisionHeight;
            // At 40 px per division, m is 10: ticks fall 4 px apart, the fifth is 9 px long and
            // the others 6 px. Divisions under 11 px get only the major ticks.
            const int m = dh >= 31 ? 10 : (dh >= 11 ? 5 : 0);
            // Within 12 px of the left edge the ticks point right; elsewhere they point left.
            const int dir = x - g.graph.left < 12 ? 1 : -1;  // ticks point into the graph
            for (int j = 0; j <= g.verticalDivisions; ++j) {
                const int y = g.graph.top + j * dh;
                Line(dc, x + dir * 12, y, x, y);
                // The bottom major tick has no minor ticks below it.
                if (j == g.verticalDivisions) break;
                for (int k = 1; k < m; ++k) {
                    const int len = (m == 10 && k == 5) ? 9 : 6;
                    const int yk = y + k * dh / m;
                    Line(dc, x + dir * len, yk, x, yk);
                }
            }
        }
    } else if (style.screen && style.lineStyle == 0 && style.dottedPen[c]) {
        dc->SelectObject(style.dottedPen[c]);
        Line(dc, x, y0, x, y1);
    } else {
        dc->SelectObject(style.linePen);
        if (c == 0) DrawPatternVLine(dc, x, y0, y1 - 1, kDashA, 2);
        else DrawPatternVLine(dc, x, y0, y1 - 1, kDashB, 6);
    }
    dc->RestoreDC(saved);
    return hit;
}

CRect DrawVoltCursorLine(CDC* dc, const CursorGraph& g, double v, int cursor, bool shown, const CursorStyle& style) {
    const double half = g.verticalDivisions / 2.0;
    // With 10 vertical divisions, v must lie in -5..5; NaN is never drawn.
    if (!dc || !dc->GetSafeHdc() || !shown || std::isnan(v) || v < -half || v > half) return {};
    // v 0 lands on the centre, v 5 on the top edge and v -5 at top + 10 division heights.
    const int y = g.graph.top + static_cast<int>((half - v) * g.divisionHeight);
    const CRect hit(g.graph.left, y - 2, g.graph.right, y + 2);
    const int saved = dc->SaveDC();
    const int type = BeginCursor(dc, style, true);
    const int c = cursor ? 1 : 0;
    if (type == 2) {
        dc->SelectObject(style.linePen);
        Line(dc, g.graph.left, y, g.graph.right, y);
    } else if (style.screen && style.lineStyle == 0 && style.dottedPen[c]) {
        dc->SelectObject(style.dottedPen[c]);
        Line(dc, g.graph.left, y, g.graph.right, y);
    } else {
        dc->SelectObject(style.linePen);
        if (c == 0) DrawPatternHLine(dc, g.graph.left, g.graph.right - 1, y, kDashA, 2);
        else DrawPatternHLine(dc, g.graph.left, g.graph.right - 1, y, kDashB, 6);
    }
    dc->RestoreDC(saved);
    return hit;
}

void DrawXorSampleLine(CDC* dc, const TimeFrame& t, const CursorGraph& g, std::int64_t s, CPen* referencePen) {
    // No shown flag and no hit rectangle: the caller draws it a second time to remove it.
    if (!dc || !dc->GetSafeHdc() || s < t.scroll || s > LastSampleOnScreen(t)) return;
    const std::int64_t n = std::max<std::int64_t>(1, t.n), d = std::max<std::int64_t>(1, t.d);
    const int x = g.graph.left + static_cast<int>((s - t.scroll) / n * d);
    const int saved = dc->SaveDC();
    // R2_NOT is used whatever the cursor style. A null pen keeps the DC's current pen.
    dc->SetROP2(R2_NOT);
    dc->SetBkMode(TRANSPARENT);
    if (referencePen) dc->SelectObject(referencePen);
    Line(dc, x, g.graph.top + 1, x, g.graph.bottom);
    dc->RestoreDC(saved);
}

}  // namespace lm::wave
