/*
 * Draws the scales and value labels of a graph's left and bottom axes, and plain tick rows,
 * through the plotter base's mapping, pens, fonts and text calls. DrawGauges picks the vertical or
 * horizontal path. Both paths call DrawGaugeScale for the ticks and the label font, then either
 * label every major tick or draw the channel's end values as DrawChannelLabel rows, which several
 * channels share by position. A failure to add a pen or font sets m_status to 1 and makes the
 * drawing call answer 0.
 */
#include "print/plot/GaugePlotter.h"

#include <algorithm>
#include <cmath>

namespace {
// This caps every tick loop, so a step that is tiny against its range stops after 20000 ticks and
// does not run on.
constexpr std::int64_t kMaxTicks = 20000;
constexpr unsigned kHorizontalStartFlags = kAlignMiddle | kAlignStart;  // 0x20001
constexpr unsigned kHorizontalEndFlags = kAlignMiddle | kAlignEnd;      // 0x20004
} // namespace

CGaugePlotter::CGaugePlotter() = default;
CGaugePlotter::~CGaugePlotter() = default;

// Formats seconds as time-span text, with kTimeSpan as the only flag.
void CGaugePlotter::FormatTimeValueText(CString& out, double seconds) {
    GaugeTextFormat f;
    f.flags = kTimeSpan;
    FormatTimeGaugeText(out, f, seconds);
}

// The m_names callback is used when it is set; otherwise the channel number shows 1-based, so
// channel 0 gives "CH1".
CString CGaugePlotter::ChannelName(const PlotGauge& g) const {
    if (m_names)
        return m_names(g.kind, g.channel);
    CString s;
    s.Format("CH%d", g.channel + 1);
    return s;
}

// The left-axis flag wins when both flags are set; with neither, nothing is drawn and 1 is
// answered.
int CGaugePlotter::DrawGauges(const PlotGauge& g) {
    if (g.flags & kAxisLeft)
        return DrawVerticalGauge(g);
    if (g.flags & kAxisBottom)
        return DrawHorizontalGauge(g);
    return 1;
}

void CGaugePlotter::DrawChannelLabel(const PlotGauge& g, const CString& value, const RECT& r, unsigned flags,
                                     int font) {
    // Field widths come from fixed sample strings rather than the actual text, so the labels of
    // different channels line up field by field.
    const int w1 = MeasureText("CH00:", font).cx;
    const int w2 = MeasureText("00000000", font).cx;
    const int w3 = MeasureText(" [WWWWWWW]", font).cx;
    const int bracket = MeasureText("]", font).cx;
    // Only the alignment across the text is kept; each field supplies its own alignment along it.
    const unsigned across = flags & (kAlignTop | kAlignMiddle | kAlignBottom);
    // The fields in reading order: offset along the text, length, text, alignment.
    struct Field {
        int offset, length;
        CString text;
        unsigned along;
    };
    // The bracket closes right after a unit that fits the field, so that it stays with the
    // unit; a longer unit is cut before a bracket at the field's end.
    const CString unit = CString(" [") + g.unit + "]";
    // When " [unit]" fits w3, field 3 draws all of it and field 4 is empty. Otherwise field 3 is
    // narrowed by one bracket width and field 4 draws "]" at the block's end.
    const bool closed = MeasureText(unit, font).cx <= w3;
    const Field fields[4] = {{0, w1, ChannelName(g) + ":", kAlignStart},
                             {w1, w2, value, kAlignEnd},
                             {w1 + w2, closed ? w3 : w3 - bracket, closed ? unit : CString(" [") + g.unit, kAlignStart},
                             {w1 + w2 + w3 - bracket, bracket, closed ? CString() : CString("]"), kAlignEnd}};
    const int total = w1 + w2 + w3;
    if (g.direction == 1 || g.direction == 3) {
        // Text along the page's y: the fields follow one another up (reading upward) or
        // down the rectangle; an end alignment puts the block at the end where reading stops.
        const bool upward = g.direction == 3;
        const bool atEnd = (flags & kAlignEnd) != 0;
        const int lo = r.top, hi = r.bottom;
        // For example, reading upward with an end alignment, lo=0, hi=500 and total=300 gives
        // start=300; without the end alignment, start=500.
        const int start = upward ? (atEnd ? std::min<int>(hi, lo + total) : hi)
                                 : (atEnd ? std::max<int>(lo, hi - total) : lo);
        for (const Field& f : fields) {
            const int a = upward ? start - f.offset - f.length : start + f.offset;
            const int b = a + f.length;
            const int first = upward ? b : a;  // where the field's reading starts
            // A field is dropped when the point where its reading starts lies outside lo..hi; the
            // others are clipped to the rectangle.
            if (first <= lo || first > hi)
                continue;
            DrawText(f.text, g.fontColour, RECT{r.left, std::max<int>(a, lo), r.right, std::min<int>(b, hi)},
                     across | f.along, font);
        }
        return;
    }
    int x = r.left;
    // End alignment only moves the block right by the spare width, so when the rectangle is
    // narrower than total the block starts at its left edge and fields starting at or past its
    // right edge are dropped.
    if (flags & kAlignEnd)
        x += std::max(0, static_cast<int>(r.right - r.left) - total);
    for (const Field& f : fields) {
        const int start = x + f.offset;
        if (start < r.left || start >= r.right)
            continue;
        DrawText(f.text, g.fontColour, RECT{start, r.top, std::min<int>(start + f.length, r.right), r.bottom},
                 across | f.along, font);
    }
}

// Answers the label font's index, or -1 after setting m_status. Ticks are skipped for labels-only
// axes, but both fonts must always be added successfully.
int CGaugePlotter::DrawGaugeScale(const PlotGauge& g, const ScaleSide& s, double lo, double hi, int a) {
    if (!(g.flags & kAxisLabelsOnly)) {
        const int pen = AddPen(g.penWidth, g.penColour);
        if (pen < 0) {
            m_status = 1;
            return -1;
        }
        SelectPen(pen);
        DrawScaleTicks(s, lo, hi, g.tickOrigin, g.tickStep, g.subdivisions, g.flags, a, g.tickLength);
    }
    const int font = AddFont(&g.font, g.fontSize, g.direction);
    const int bigFont = AddFont(&g.font, static_cast<int>(1.2 * g.fontSize), g.direction);
    if (font < 0 || bigFont < 0) {
        m_status = 1;
        return -1;
    }
    return font;
}

int CGaugePlotter::DrawVerticalGauge(const PlotGauge& g) {
    // With fewer than one subdivision nothing is drawn and 1 is answered.
    if (g.subdivisions < 1)
        return 1;
    MapRect(g.area);
    const ScaleSide s = MakeSide(kAxisLeft);
    // a is the tick base, gap units left of the area, and e is the ticks' outer end. The label
    // column lies spacing1 left of e and is spacing2 wide.
    const int a = -g.gap, L = g.tickLength, e = a - L;
    const int font = DrawGaugeScale(g, s, g.area.y0, g.area.y1, a);
    if (font < 0)
        return 0;
    const double v0 = g.area.y0 * g.gain + g.offset, v1 = g.area.y1 * g.gain + g.offset;
    // The SI scale is chosen from the values at both ends, so every label of this axis uses the
    // same prefix.
    const SiLabelScale scale = FormatSiValue9f({v0, v1}, g.unit, (g.flags & kAxisExponent) != 0);
    auto text = [&](double world) { return FormatScaledValue(scale, world * g.gain + g.offset) + scale.prefix; };
    const int colRight = e - g.spacing1, colLeft = colRight - g.spacing2;
    const int h = g.area.bottom - g.area.top;
    const int lh = std::max(1, LabelHeight(g.fontSize));
    if (g.flags & kAxisEveryMajor) {
        // Upright labels take one line height each; labels along the axis take their text's
        // length, so the ends, the unit and the name stack from the column's two ends.
        const bool upright = g.direction == 0 || g.direction == 2;
        auto extent = [&](const CString& t) { return upright ? lh : MeasureText(t, font).cx + lh / 4; };
        auto flags = [&](unsigned uprightFlags) { return upright ? uprightFlags : (kAlignMiddle | kAlignCentre); };
        // These are cursors into the area's height: the bottom stack grows up from h and the top
        // stack grows down from 0.
        int bottom = h, top = 0;
        auto fromBottom = [&](const CString& t, unsigned f) {
            const int e = extent(t);
            DrawText(t, g.fontColour, RECT{colLeft, bottom - e, colRight, bottom}, flags(f), font);
            bottom -= e;
        };
        auto fromTop = [&](const CString& t, unsigned f) {
            const int e = extent(t);
            DrawText(t, g.fontColour, RECT{colLeft, top, colRight, top + e}, flags(f), font);
            top += e;
        };
        fromBottom(text(g.area.y0), kHorizontalEndFlags);
        fromBottom(CString("[") + g.unit + "]", kAlignTop | kAlignCentre);
        fromTop(text(g.area.y1), kHorizontalEndFlags);
        fromTop(ChannelName(g), kAlignBottom | kAlignCentre);
        // Tick labels are tried from k0 upward. previousTop holds the top of the last label drawn,
        // starting at the bottom stack, and a label reaching below it is skipped so none overlap.
        int previousTop = bottom;
        if (g.tickStep > 0 && std::isfinite(g.tickStep)) {
            const double lo = std::min(g.area.y0, g.area.y1), hi = std::max(g.area.y0, g.area.y1);
            const std::int64_t k0 = WholeIndexCeil((lo - g.tickOrigin) / g.tickStep);
            const std::int64_t k1 = WholeIndexFloor((hi - g.tickOrigin) / g.tickStep);
            for (std::int64_t k = k0; k <= k1 && k - k0 < kMaxTicks; ++k) {
                const double y = k * g.tickStep + g.tickOrigin;
                const int p = AlongPosition(s, y);
                const CString t = text(y);
                const int e = upright ? lh : MeasureText(t, font).cx;
                RECT r{colLeft, p - e / 2, colRight, p - e / 2 + e};
                // Once a label would reach above the top stack, the loop ends.
                if (r.top < top)
                    break;  // the two top labels are reached
                if (r.bottom > previousTop)
                    continue;
                DrawText(t, g.fontColour, r, flags(kHorizontalEndFlags), font);
                previousTop = r.top;
            }
        }
        return 1;
    }
    const int c = std::max(1, g.shareCount), p = g.sharePosition;
    const int topLine = c - p - 1;
    if (g.direction == 1 || g.direction == 3) {
        // Labels along the axis: the channels stand side by side across the column, the
        // last one next to the scale, each with its top label in the upper half and its
        // bottom label in the lower half of the graph's height.
        const int lines = (colRight - colLeft) / lh;
        // lines counts how many label heights fit across the column, and a channel beyond them is
        // not drawn.
        if (topLine < 0 || topLine >= lines)
            return 1;
        const int right = colRight - topLine * lh, left = right - lh;
        const bool upward = g.direction == 3;
        DrawChannelLabel(g, text(g.area.y1), RECT{left, 0, right, h / 2},
                         kAlignMiddle | (upward ? kAlignEnd : kAlignStart), font);
        DrawChannelLabel(g, text(g.area.y0), RECT{left, h / 2, right, h},
                         kAlignMiddle | (upward ? kAlignStart : kAlignEnd), font);
        return 1;
    }
    const int n = h / lh;
    if (topLine < 0 || topLine * 2 >= n)
        return 1;
    DrawChannelLabel(g, text(g.area.y1), RECT{colLeft, topLine * lh, colRight, (topLine + 1) * lh}, kHorizontalEndFlags,
                     font);
    DrawChannelLabel(g, text(g.area.y0), RECT{colLeft, h - (topLine + 1) * lh, colRight, h - topLine * lh},
                     kHorizontalEndFlags, font);
    return 1;
}

int CGaugePlotter::DrawHorizontalGauge(const PlotGauge& g) {
    MapRect(g.area);
    const int w = g.area.right - g.area.left, h = g.area.bottom - g.area.top;
    int gap = g.gap;
    // Outside every-major mode the gap is held to -h at most, so the tick base stays at or below
    // the graph's top; for example, h=200 and gap=-300 give gap=-200 and a=0.
    if (!(g.flags & kAxisEveryMajor) && gap < -h)
        gap = -h;
    const ScaleSide s = MakeSide(kAxisBottom);
    const int a = h + gap, L = g.tickLength, e = a + L;
    const bool ticks = !(g.flags & kAxisLabelsOnly);
    const int font = DrawGaugeScale(g, s, g.area.x0, g.area.x1, a);
    if (font < 0)
        return 0;
    const int lh = std::max(1, LabelHeight(g.fontSize));
    int rowTop, rowBottom;
    // The label row sits spacing1 below the tick ends; without ticks, it sits at a fixed place
    // inside or outside the graph.
    if (ticks) {
        rowTop = e + g.spacing1;
        rowBottom = rowTop + g.spacing2;
    } else if (g.flags & kAxisInside) {
        rowBottom = h - gap;
        rowTop = rowBottom - lh;
    } else {
        rowTop = a;
        rowBottom = h + gap + g.spacing2;
    }
    const double v0 = g.area.x0 * g.gain + g.offset, v1 = g.area.x1 * g.gain + g.offset;
    const SiLabelScale scale = FormatSiValue9f({v0, v1}, g.unit, (g.flags & kAxisExponent) != 0);
    auto text = [&](double world) { return FormatScaledValue(scale, world * g.gain + g.offset) + scale.prefix; };
    if (g.flags & kAxisEveryMajor) {
        const RECT row{0, rowTop, w, rowBottom};
        const CString t0 = text(g.area.x0), t1 = text(g.area.x1);
        DrawText(t0, g.fontColour, row, kAlignTop | kAlignStart, font);
        DrawText(t1, g.fontColour, row, kAlignTop | kAlignEnd, font);
        // The end labels are drawn first. Tick labels go only between them: a label that overlaps
        // the previous one is skipped, and the first one reaching into the end label's place ends
        // the loop.
        int previousEnd = MeasureText(t0, font).cx;
        const int lastStart = w - MeasureText(t1, font).cx;
        if (g.tickStep > 0 && std::isfinite(g.tickStep)) {
            const double lo = std::min(g.area.x0, g.area.x1), hi = std::max(g.area.x0, g.area.x1);
            const std::int64_t k0 = WholeIndexCeil((lo - g.tickOrigin) / g.tickStep);
            const std::int64_t k1 = WholeIndexFloor((hi - g.tickOrigin) / g.tickStep);
            for (std::int64_t k = k0; k <= k1 && k - k0 < kMaxTicks; ++k) {
                const double x = k * g.tickStep + g.tickOrigin;
                const CString t = text(x);
                const int tw = MeasureText(t, font).cx, p = AlongPosition(s, x);
                const int left = p - tw / 2;
                if (left + tw > lastStart)
                    break;
                if (left < previousEnd)
                    continue;
                DrawText(t, g.fontColour, RECT{left, rowTop, left + tw, rowBottom}, kAlignTop | kAlignCentre, font);
                previousEnd = left + tw;
            }
        }
        // Name and unit go centred in a row spacing3 high under the value row.
        DrawText(ChannelName(g) + " [" + g.unit + "]", g.fontColour,
                 RECT{0, rowBottom, w, rowBottom + g.spacing3}, kAlignTop | kAlignCentre, font);
        return 1;
    }
    // Each sharing channel takes its own row, lh below the one before. Inside the graph, a row
    // that would pass its bottom is not drawn.
    const int top = rowTop + g.sharePosition * lh;
    if (gap < 0 && top + lh > h)
        return 1;  // only the rows that fit inside the graph
    // The start value goes start-aligned in the left half and the end value end-aligned in the
    // right half.
    DrawChannelLabel(g, text(g.area.x0), RECT{0, top, w / 2, top + lh}, kHorizontalStartFlags, font);
    DrawChannelLabel(g, text(g.area.x1), RECT{w / 2, top, w, top + lh}, kHorizontalEndFlags, font);
    return 1;
}

// Draws vertical ticks one step apart across the ticks' x range, each from h-20 to h+20 so it
// straddles the area's bottom edge. A pen failure answers 0; a step that is not positive or not
// finite draws nothing and answers 1.
int CGaugePlotter::DrawTickMarks(const PlotGrid& grid, const PlotTicks& ticks) {
    MapRect(grid.area);
    const int pen = AddPen(grid.lineWidth, grid.lineColour);
    if (pen < 0) {
        m_status = 1;
        return 0;
    }
    SelectPen(pen);
    if (!(ticks.step > 0) || !std::isfinite(ticks.step))
        return 1;
    const int h = grid.area.bottom - grid.area.top;
    const std::int64_t k0 = WholeIndexCeil((ticks.area.x0 - ticks.origin) / ticks.step);
    const std::int64_t k1 = WholeIndexFloor((ticks.area.x1 - ticks.origin) / ticks.step);
    for (std::int64_t k = k0; k <= k1 && k - k0 < kMaxTicks; ++k)
        DrawVTick(k * ticks.step + ticks.origin, h - 20, h + 20);
    return 1;
}
