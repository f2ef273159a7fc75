/*
 * Draws the grid of one graph, the time-axis labels and the range-bar spans from a TimeFrame.
 * Positions are pixel offsets from the trigger, samples divided by n and times d, so lines, labels
 * and dot phase fall on the same pixels whatever strip is redrawn. Each drawing routine brackets
 * its work in SaveDC and RestoreDC; RangeSpanRect and TimeLabelHalfWidth give the geometry callers
 * share with the drawing.
 */
#include "views/wave/GridDraw.h"

#include <algorithm>
#include <vector>

#include "common/draw/ScreenDraw.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CPen.h"

namespace lm::wave {
namespace {

// Floor division and modulo: positions before the trigger keep the same grid phase.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
// Example: FloorDiv(-3, 4) is -1, not the 0 that / gives, so FloorMod(-3, 4) is 1 and the pattern
// runs on unbroken across the trigger.
std::int64_t FloorMod(std::int64_t a, std::int64_t b) { return a - FloorDiv(a, b) * b; }

void Line(CDC* dc, int x0, int y0, int x1, int y1) {
    dc->MoveTo(x0, y0);
    dc->LineTo(x1, y1);
}

}  // namespace

void DrawGrid(CDC* dc, const TimeFrame& t, const GridParams& g) {
    // Only the part inside the clip box, a, is filled and lined; r keeps the graph's own edges for
    // every position.
    if (!dc || !dc->GetSafeHdc() || g.graph.IsRectEmpty()) return;
    const CRect& r = g.graph;
    CRect a = r;
    if (g.useClipBox) {
        CRect clip;
        dc->GetClipBox(&clip);
        if (!a.IntersectRect(r, clip)) return;
    }
    const std::int64_t n = std::max<std::int64_t>(1, t.n), d = std::max<std::int64_t>(1, t.d);
    CPen emphasis(PS_SOLID, 1, g.emphasisColour), aux(PS_SOLID, 1, g.auxColour);
    CBrush graphBrush(g.graphBackground), windowBrush(g.windowBackground);
    const int saved = dc->SaveDC();
    dc->SetBkMode(TRANSPARENT);
    dc->SelectObject(&graphBrush);
    if (g.screen) {
        // The window background 2 px above and below the graph; the graph's own fill
        // covers the rest, so no pixel is filled twice.
        const CRect above(a.left, a.top - 2, a.right, a.top), below(a.left, a.bottom, a.right, a.bottom + 2);
        dc->FillRect(&above, &windowBrush);
        dc->FillRect(&below, &windowBrush);
    }
    dc->FillRect(&a, &graphBrush);

    const bool hEmphasis = g.gridType & 1, hAux = g.gridType & 2, vEmphasis = g.gridType & 4,
               vDivision = g.gridType & 8, dots = g.gridType & 16;
    const int V = std::max(1, g.verticalDivisions);
    // Periods of 0 (a hostile profile or settings file) switch their lines off.
    const int P = g.emphasisPeriod, F = g.emphasisOffset, Q = g.auxPeriod;
    const int x2 = std::min<int>(a.right, r.right - 1);
    // The dot phase is the scroll in pixels modulo 4, so a shifted dotted line meets the strip
    // drawn anew: a scroll of 10 samples at n = d = 1 gives phase 2.
    const int phase = static_cast<int>(FloorMod(t.scroll / n * d, 4));
    for (int j = 0; j <= V; ++j) {
        const int y = r.top + j * g.divisionHeight;
        // The first and last rows are emphasised whenever h-emphasis is on, the others only where
        // P > 0 and j % P == F: P = 5, F = 0, V = 10 gives rows 0, 5 and 10.
        const bool emp = hEmphasis && (j == 0 || j == V || (P > 0 && j % P == F));
        if (emp) {
            dc->SelectObject(&emphasis);
            Line(dc, a.left, y, x2, y);
        } else if (hAux && Q > 0 && j % Q == 0) {
            if (!g.auxDotted) {
                dc->SelectObject(&aux);
                Line(dc, a.left, y, x2, y);
            } else if (g.screen) {
                DrawDottedHLine(dc, a.left, x2, y, g.auxColour, phase);
            } else {
                dc->SelectObject(&aux);
                DrawDashedHLine(dc, a.left, x2, y);
            }
        }
    }

    const std::int64_t w = t.divisionWidth;
    const std::int64_t emphasisSpan = std::int64_t{g.verticalEmphasisPeriod} * w;
    const std::int64_t dotStep = w / 5;  // below 5 px per division: no dots
    const int dotsPerDiv = g.divisionHeight < 31 ? 5 : 10;
    const int height = r.Height();
    // origin turns a screen column into its pixel offset from the trigger: p = x + origin is 0 at
    // the trigger's column, and FloorMod keeps the period for columns before it.
    const std::int64_t origin = (t.firstSample + t.scroll - t.trigger) / n * d - r.left;
    std::vector<int> dotColumns, dottedColumns;
    // Each column takes at most one kind, emphasis before division line before dot, so no dot
    // shares a column with a vertical line.
    for (int x = a.left; x < a.right; ++x) {
        const std::int64_t p = x + origin;
        if (vEmphasis && emphasisSpan > 0 && FloorMod(p, emphasisSpan) == 0) {
            dc->SelectObject(&emphasis);
            Line(dc, x, r.top, x, r.bottom);
        } else if (vDivision && w > 0 && FloorMod(p, w) == 0) {
            if (!g.auxDotted) {
                dc->SelectObject(&aux);
                Line(dc, x, r.top, x, r.bottom);
            } else if (g.screen) {
                dottedColumns.push_back(x);  // drawn below, row by row
            } else {
                dc->SelectObject(&aux);
                DrawDashedVLine(dc, x, r.top, r.bottom);
            }
        } else if (!g.frameSizing && dots && dotStep > 0 && FloorMod(p, dotStep) == 0) {
            dotColumns.push_back(x);
        }
    }
    // The dotted division lines (pixels where y & 2, as DrawDottedVLine sets them) and the
    // dots go row by row: the same pixels as column by column (no dot meets a
    // vertical line, and the horizontal lines are drawn already).
    if (!dottedColumns.empty())
        for (int y = r.top; y <= r.bottom - 2; ++y)
            if (y & 2)
                dc->SetPixelRowV(y, dottedColumns.data(), static_cast<int>(dottedColumns.size()), g.auxColour);
    if (!dotColumns.empty()) {
        // Rows on aux lines and, with h-emphasis, on every P-th division get no dots. With V = 10,
        // height 100 and 5 dots per division, k = 3 lands at r.top + 6.
        for (int k = 1; k < V * dotsPerDiv; ++k) {
            if (hAux && k % dotsPerDiv == 0) continue;
            if (hEmphasis && P > 0 && k % (P * dotsPerDiv) == 0) continue;
            dc->SetPixelRowV(r.top + k * height / V / dotsPerDiv, dotColumns.data(), static_cast<int>(dotColumns.size()),
                             g.dotColour);
        }
    }
    dc->RestoreDC(saved);
}

CRect DrawTimeAxis(CDC* dc, const TimeFrame& t, const TimeAxisParams& p) {
    CRect hit;
    if (!dc || !dc->GetSafeHdc() || t.sampleCount <= 0 || p.timeType == 0) return hit;
    const std::int64_t n = std::max<std::int64_t>(1, t.n), d = std::max<std::int64_t>(1, t.d);
    const int L = p.verticalEmphasisPeriod * t.divisionWidth;
    if (L <= 0) return hit;
    const int saved = dc->SaveDC();
    if (p.font) dc->SelectObject(p.font);
    dc->SetTextColor(p.textColour);
    dc->SetBkMode(TRANSPARENT);
    const int top = p.axis.top, h = p.height;
    if (p.timeType == 1 && p.formatLabel) {
        const std::int64_t s = n * L / d;  // samples per label step
        const int half = TimeLabelHalfWidth(t, p);
        if (s > 0) {
            const std::int64_t start = t.firstSample + t.scroll - t.trigger;
            // Example at n = d = 1, L = 100 and a screen start 250 samples after the trigger:
            // phase is 50, base 200, k = 0 falls left of the graph and is skipped, and k = 1
            // labels 300 at graph.left + 50.
            const int phase = static_cast<int>(FloorMod(FloorDiv(start, n) * d, L));
            const std::int64_t base = FloorDiv(start, s) * s;
            // At most 40 positions are tried; labels lying wholly inside keepLeft .. keepRight
            // were shifted with the scrolled image and are not drawn again.
            for (int k = 0; k < 40; ++k) {
                const int x = p.graph.left + k * L - phase;
                if (x < p.graph.left || x > p.graph.right) continue;
                if (x - half >= p.keepLeft && x + half <= p.keepRight) continue;
                const CString text = p.formatLabel(base + std::int64_t{k} * s);
                CRect box(x - half, top, x + half, top + h);
                dc->DrawText(text, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            }
        }
    } else if (p.timeType == 2 && p.formatValue) {
        const std::int64_t first = t.firstSample + t.scroll;
        CRect left(p.graph.left, top, p.graph.left + L - 2, top + h);
        CRect right(p.graph.right - (L - 2), top, p.graph.right, top + h);
        dc->DrawText(p.formatValue(first), &left, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        const std::int64_t last = first + std::int64_t{t.divisions} * t.divisionWidth * n / d;
        dc->DrawText(p.formatValue(last), &right, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        // The middle text is drawn, and its box answered, only when more than 10 px lie between
        // the two end boxes.
        if (right.left - left.right > 10) {
            hit.SetRect(left.right, top, right.left, top + h);
            dc->DrawText(p.middleText, &hit, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
    }
    dc->RestoreDC(saved);
    return hit;
}

int TimeLabelHalfWidth(const TimeFrame& t, const TimeAxisParams& p) {
    // Half the emphasis span less 2 px: with L = 100 each label reaches 49 columns either side.
    return (p.verticalEmphasisPeriod * t.divisionWidth - 2) / 2;
}

CRect RangeSpanRect(const TimeFrame& t, const CRect& bar, std::int64_t from, std::int64_t to, int row) {
    const std::int64_t n = std::max<std::int64_t>(1, t.n), d = std::max<std::int64_t>(1, t.d);
    from -= t.firstSample;
    to -= t.firstSample;
    const std::int64_t width = std::int64_t{t.divisions} * t.divisionWidth + 1;
    const std::int64_t last = t.scroll + width * n / d;
    if (from > last || to < t.scroll) return {};
    // Ends off screen are clipped to column 0 and to width. Example with scroll 0, n = 2, d = 1
    // and 5 divisions of 20 px: width 101, last 202; a span 10 .. 50 gives x0 5 and x1 25, a band
    // from bar.left + 5, 21 px wide.
    const std::int64_t x0 = from >= t.scroll ? (from - t.scroll) / n * d : 0;
    const std::int64_t x1 = to <= last ? (to - t.scroll) / n * d : width;
    const int left = bar.left + static_cast<int>(x0);
    const int right = left + static_cast<int>(std::min(x1 - x0 + 1, width));
    const int top = bar.top + 3 * row;
    return CRect(left, top, right, top + 2);
}

CRect DrawRangeSpan(CDC* dc, const TimeFrame& t, const CRect& bar, std::int64_t from, std::int64_t to,
                    COLORREF colour, int row) {
    if (!dc || !dc->GetSafeHdc() || t.sampleCount <= 0) return {};
    const CRect r = RangeSpanRect(t, bar, from, to, row);
    if (r.IsRectEmpty()) return r;
    // The background colour is read before FillSolidRect and set back after it, so the context
    // leaves with the colour it came with.
    const COLORREF bk = dc->GetBkColor();
    dc->FillSolidRect(&r, colour);
    dc->SetBkColor(bk);
    return r;
}

}  // namespace lm::wave
