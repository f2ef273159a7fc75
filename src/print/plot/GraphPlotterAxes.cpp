// The axis scales of CGraphPlotter: ticks, value labels and time labels.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "print/plot/GraphPlotter.h"

namespace {
// Cap on how many indices a scale steps through. DrawScaleTicks draws none of its stepped ticks
// when the span is larger than this. DrawSideScale and DrawTimeLabels stop collecting at this
// count.
constexpr std::int64_t kMaxTicks = 20000;
} // namespace

// Builds the ScaleSide for a side flag. dir is the sign that moves away from the graph across the
// scale: -1 for left and top, +1 for right and bottom. base is that graph edge in top-down plot
// units: 0, the width or the height. vertical tells whether the scale runs along y. Any value
// other than the three named sides yields a bottom scale.
CGraphPlotter::ScaleSide CGraphPlotter::MakeSide(int side) const {
    const PlotArea& g = GetGraph();
    const int w = g.right - g.left, h = g.bottom - g.top;
    ScaleSide s;
    s.side = side;
    switch (side) {
    case kAxisLeft: s = {side, -1, 0, true}; break;
    case kAxisRight: s = {side, +1, w, true}; break;
    case kAxisTop: s = {side, -1, 0, false}; break;
    default: s = {kAxisBottom, +1, h, false}; break;
    }
    return s;
}

// Gives the position along the scale of world value v, in top-down plot units. For a vertical
// scale it is the y of (x0, v); otherwise it is the x of (v, y0).
int CGraphPlotter::AlongPosition(const ScaleSide& s, double v) const {
    const PlotArea& g = GetGraph();
    return s.vertical ? WorldToTopDown(g.x0, v).y : WorldToTopDown(v, g.y0).x;
}

// Draws a stroke across the scale at along-position p, from cross offset o1 to o2.
void CGraphPlotter::CrossLine(const ScaleSide& s, int p, int o1, int o2, int pen) {
    if (s.vertical)
        DrawLine(o1, p, o2, p, pen);
    else
        DrawLine(p, o1, p, o2, pen);
}

// Draws a line parallel to the scale at cross offset o, across the graph's full height or width.
void CGraphPlotter::AlongLine(const ScaleSide& s, int o, int pen) {
    const PlotArea& g = GetGraph();
    const int w = g.right - g.left, h = g.bottom - g.top;
    if (s.vertical)
        DrawLine(o, 0, o, h, pen);
    else
        DrawLine(0, o, w, o, pen);
}

// Builds the rectangle spanning cross offsets o1..o2 and along-positions p1..p2. Both pairs are
// ordered first, so left <= right and top <= bottom whichever way the side faces.
RECT CGraphPlotter::SideRect(const ScaleSide& s, int o1, int o2, int p1, int p2) const {
    const int lo = std::min(o1, o2), hi = std::max(o1, o2), plo = std::min(p1, p2), phi = std::max(p1, p2);
    return s.vertical ? RECT{lo, plo, hi, phi} : RECT{plo, lo, phi, hi};
}

// Draws the tick band between cross offsets a and a + dir*L. Full-length ticks always mark both
// ends of the range. Stepped ticks at origin + k*step, or at k*step/subdivisions, are drawn where
// they fall within lo..hi, given in either order. A step that is not positive and finite leaves
// only the end ticks. So does an index span over kMaxTicks, though the axis line is drawn before
// that check.
void CGraphPlotter::DrawScaleTicks(const ScaleSide& s, double lo, double hi, double origin, double step,
                                   int subdivisions, int flags, int a, int L) {
    const int d = s.dir;
    const int e = a + d * L;
    CrossLine(s, AlongPosition(s, lo), e, a);
    CrossLine(s, AlongPosition(s, hi), e, a);
    if (!(step > 0) || !std::isfinite(step))
        return;
    // Gives the cross offset at fraction f of the tick length, truncated toward zero. For example,
    // with L = 10, off(0.85) is a + dir*8.
    auto off = [&](double f) { return a + d * static_cast<int>(f * L); };
    if (!(flags & kAxisMajorOnly)) {
        const int n = std::max(1, subdivisions);
        // With subdivisions the axis line runs through the middle of the band, so the short ticks
        // straddle it.
        AlongLine(s, a + d * (L / 2));
        const double sub = step / n;
        const std::int64_t k0 = WholeIndexCeil((std::min(lo, hi) - origin) / sub);
        const std::int64_t k1 = WholeIndexFloor((std::max(lo, hi) - origin) / sub);
        if (k1 - k0 > kMaxTicks)
            return;
        for (std::int64_t k = k0; k <= k1; ++k) {
            const int p = AlongPosition(s, k * sub + origin);
            // k counts subdivisions from origin, and testing remainders against zero holds for
            // negative k too. With n = 4, k = 0 and ±4 are majors. k = ±2, the halfway ticks, run
            // from 0.15 to 0.85 of the band. Odd k run from 0.3 to 0.7.
            if (k % n == 0)
                CrossLine(s, p, e, a);
            else if (n % 2 == 0 && k % 2 == 0)
                CrossLine(s, p, off(0.85), off(0.15));
            else
                CrossLine(s, p, off(0.7), off(0.3));
        }
    } else {
        // Major-only: the axis line sits at the inner edge and each tick reaches 70% of the length
        // outward.
        AlongLine(s, a);
        const std::int64_t k0 = WholeIndexCeil((std::min(lo, hi) - origin) / step);
        const std::int64_t k1 = WholeIndexFloor((std::max(lo, hi) - origin) / step);
        if (k1 - k0 > kMaxTicks)
            return;
        for (std::int64_t k = k0; k <= k1; ++k)
            CrossLine(s, AlongPosition(s, k * step + origin), off(0.7), a);
    }
}

// Resets the label bounds, then draws only the first side whose flag is set, checked in the order
// left, right, top, bottom. It returns that side's result, or 1 when no side is set. textBand
// receives the union of the non-blank labels drawn, shifted by the area's left and top. It is an
// all-zero rectangle when nothing was drawn.
int CGraphPlotter::DrawAxes(const GaugeTextFormat& f, RECT* textBand) {
    m_scaleTexts = RECT{0, 0, 0, 0};
    int result = 1;
    for (int side : {kAxisLeft, kAxisRight, kAxisTop, kAxisBottom})
        if (f.flags & side) {
            result = DrawSideScale(f, side);
            break;
        }
    if (textBand) {
        const RECT& t = m_scaleTexts;
        *textBand = t.right > t.left && t.bottom > t.top
                        ? RECT{f.area.left + t.left, f.area.top + t.top, f.area.left + t.right,
                               f.area.top + t.bottom}
                        : RECT{0, 0, 0, 0};
    }
    return result;
}

// Draws the text, then grows m_scaleTexts to cover r unless the text is empty or only spaces and
// newlines. An empty or inverted box is replaced by r rather than joined with it.
void CGraphPlotter::DrawScaleText(const CString& text, COLORREF colour, const RECT& r,
                                  unsigned flags, int font) {
    DrawText(text, colour, r, flags, font);
    if (std::string_view(text.GetString()).find_first_not_of(" \n") == std::string_view::npos)
        return;
    RECT& t = m_scaleTexts;
    if (t.right <= t.left || t.bottom <= t.top) {
        t = r;
        return;
    }
    t.left = std::min(t.left, r.left), t.top = std::min(t.top, r.top);
    t.right = std::max(t.right, r.right), t.bottom = std::max(t.bottom, r.bottom);
}

// Draws one side: ticks unless kAxisLabelsOnly is set, then value labels and a caption. A
// labels-only top or bottom side gets time labels instead. Returns 0 and sets m_status to 1 when a
// pen or font cannot be added; otherwise returns 1.
int CGraphPlotter::DrawSideScale(const GaugeTextFormat& f, int side) {
    MapRect(f.area);
    const ScaleSide s = MakeSide(side);
    const PlotArea& g = f.area;
    const double lo = s.vertical ? g.y0 : g.x0, hi = s.vertical ? g.y1 : g.x1;
    // a is the axis line's cross offset, set gap beyond the graph edge; e is the outer end of the
    // ticks.
    const int a = s.base + s.dir * f.gap;
    const int e = a + s.dir * f.tickLength;
    const bool labelsOnly = (f.flags & kAxisLabelsOnly) != 0;
    if (!labelsOnly) {
        const int pen = AddPen(f.penWidth, f.penColour);
        if (pen < 0) {
            m_status = 1;
            return 0;
        }
        SelectPen(pen);
        DrawScaleTicks(s, lo, hi, f.tickOrigin, f.tickStep, f.subdivisions, f.flags, a, f.tickLength);
    } else if (s.vertical) {
        return 1;  // a left or right scale without ticks draws nothing
    }
    // Only directions 0 to 3 get text; any other value keeps the ticks already drawn and stops
    // here.
    if (f.direction < 0 || f.direction > 3)
        return 1;
    const int labelFont = AddFont(&f.font, f.fontSize, f.direction);
    const int captionFont = AddFont(&f.font, static_cast<int>(1.2 * f.fontSize), f.direction);
    if (labelFont < 0 || captionFont < 0) {
        m_status = 1;
        return 0;
    }
    if (labelsOnly)
        return DrawTimeLabels(f, s, labelFont);
    // Values at both ends and at the major ticks.
    std::vector<double> values{lo * f.gain + f.offset, hi * f.gain + f.offset};
    std::vector<double> ticks;
    if (f.tickStep > 0 && std::isfinite(f.tickStep)) {
        // Collects major tick positions in world units by the same index rule as DrawScaleTicks,
        // stopping at kMaxTicks entries.
        const std::int64_t k0 = WholeIndexCeil((std::min(lo, hi) - f.tickOrigin) / f.tickStep);
        const std::int64_t k1 = WholeIndexFloor((std::max(lo, hi) - f.tickOrigin) / f.tickStep);
        for (std::int64_t k = k0; k <= k1 && k - k0 < kMaxTicks; ++k)
            ticks.push_back(k * f.tickStep + f.tickOrigin);
    }
    // The SI prefix is chosen from the two end values alone. With kAxisEveryMajor the tick values
    // also count toward the number of decimals.
    std::vector<double> counted = values;
    if (f.flags & kAxisEveryMajor)
        for (double t : ticks)
            counted.push_back(t * f.gain + f.offset);
    const SiLabelScale scale = FormatSiValue9f(counted, f.unit, (f.flags & kAxisExponent) != 0);
    auto label = [&](double world) {
        CString t = FormatScaledValue(scale, world * f.gain + f.offset);
        if (f.flags & kAxisUnitEach)
            t += scale.unitText;
        return t;
    };
    // The bands run outward from the tick ends: labels between c1 and c2, the caption between c2
    // and c3, each band set off by its spacing.
    const int c1 = e + s.dir * f.spacing1, c2 = c1 + s.dir * f.spacing2, c3 = c2 + s.dir * f.spacing3;
    const int lh = LabelHeight(f.fontSize);
    const bool horizontalText = f.direction == 0 || f.direction == 2;
    // Text runs along the scale for horizontal text on a top or bottom side, or for text in
    // direction 1 or 3 on a left or right side.
    const bool textAlongScale = s.vertical != horizontalText;
    // Text across the scale: there is one label per end and per major tick. Each is centred on its
    // position in a box reaching lh to either side on a vertical scale, or 3*lh on a horizontal
    // one.
    if (!textAlongScale) {
        unsigned flags = kAlignMiddle | kAlignStart;
        // These two side and direction pairs align the label to the end of its band instead of the
        // start.
        if ((side == kAxisLeft && f.direction == 0) || (side == kAxisRight && f.direction == 2))
            flags = kAlignMiddle | kAlignEnd;
        if (!s.vertical)
            flags = kAlignCentre | (side == kAxisBottom ? kAlignTop : kAlignBottom);
        std::vector<double> at{lo};
        at.insert(at.end(), ticks.begin(), ticks.end());
        at.push_back(hi);
        for (double v : at) {
            const int p = AlongPosition(s, v);
            const int half = s.vertical ? lh : 3 * lh;
            DrawScaleText(label(v), f.fontColour, SideRect(s, c1, c2, p - half, p + half), flags,
                          labelFont);
        }
    } else {
        // Text along the scale: only the two end values are written, in one column spanning
        // lo..hi, pushed to opposite ends of it.
        const int p0 = AlongPosition(s, lo), p1 = AlongPosition(s, hi);
        const RECT col = SideRect(s, c1, c2, p0, p1);
        // Reading upward (900 relative to the graph) starts at the bottom.
        const bool startAtLo = s.vertical ? f.direction == 3 : f.direction == 0;
        DrawScaleText(label(lo), f.fontColour, col,
                      kAlignMiddle | (startAtLo ? kAlignStart : kAlignEnd), labelFont);
        DrawScaleText(label(hi), f.fontColour, col,
                      kAlignMiddle | (startAtLo ? kAlignEnd : kAlignStart), labelFont);
    }
    // The unit goes on a second caption line unless every label already carries it. That line
    // break survives only on a vertical scale with text across it; elsewhere it becomes a space.
    CString caption = f.caption;
    if (!(f.flags & kAxisUnitEach))
        caption += CString("\n") + scale.unitText;
    if (textAlongScale || !s.vertical)
        caption.Replace('\n', ' ');
    const int p0 = AlongPosition(s, lo), p1 = AlongPosition(s, hi);
    DrawScaleText(caption, f.fontColour, SideRect(s, c2, c3, p0, p1), kAlignCentre | kAlignMiddle,
                  captionFont);
    return 1;
}

// Writes time labels at the major ticks between x0 and x1 of a top or bottom side. The row sits
// just outside the graph, or just inside its edge with kAxisInside. A label that would overlap the
// previous one is skipped. The first label that would run past the right edge ends the row.
int CGraphPlotter::DrawTimeLabels(const GaugeTextFormat& f, const ScaleSide& s, int font) {
    const PlotArea& g = f.area;
    const int w = g.right - g.left, h = g.bottom - g.top;
    const int lh = LabelHeight(f.fontSize);
    int rowLo, rowHi;  // top-down y of the label row
    // Inside: the row is one label high, gap in from the bottom or top edge. Outside bottom: the
    // row is spacing2 high and starts gap below the graph. Outside top: the row ends gap above the
    // graph, at negative top-down y.
    if (f.flags & kAxisInside) {
        rowHi = s.side == kAxisBottom ? h - f.gap : f.gap + lh;
        rowLo = rowHi - lh;
    } else if (s.side == kAxisBottom) {
        rowLo = h + f.gap;
        rowHi = rowLo + f.spacing2;
    } else {
        rowHi = -f.gap;
        rowLo = rowHi - f.spacing2;
    }
    if (!(f.tickStep > 0) || !std::isfinite(f.tickStep))
        return 1;
    const std::int64_t k0 = WholeIndexCeil((g.x0 - f.tickOrigin) / f.tickStep);
    const std::int64_t k1 = WholeIndexFloor((g.x1 - f.tickOrigin) / f.tickStep);
    const bool horizontal = f.direction == 0 || f.direction == 2;
    CString text;
    // Horizontal text starts at its tick and runs right for its measured width.
    if (horizontal) {
        unsigned flags;
        if (s.side == kAxisTop)
            flags = f.direction == 0 ? (kAlignBottom | kAlignStart) : (kAlignTop | kAlignEnd);
        else
            flags = f.direction == 0 ? (kAlignTop | kAlignStart) : (kAlignBottom | kAlignEnd);
        int previousEnd = 0;
        bool any = false;
        for (std::int64_t k = k0; k <= k1 && k - k0 < kMaxTicks; ++k) {
            const double x = k * f.tickStep + f.tickOrigin;
            const int p = AlongPosition(s, x);
            FormatTimeGaugeText(text, f, x);
            const int width = MeasureText(text, font).cx;
            if (any && p < previousEnd)
                continue;
            if (p + width > w)
                break;
            RECT r{p, rowLo, p + width, rowHi};
            if (f.direction == 2)
                r = RECT{p, rowLo, p + width, rowHi};
            DrawScaleText(text, f.fontColour, r, flags, font);
            previousEnd = p + width;
            any = true;
        }
        return 1;
    }
    const unsigned flags =
        kAlignMiddle | (((s.side == kAxisTop && f.direction == 1) || (s.side == kAxisBottom && f.direction == 3))
                            ? kAlignEnd
                            : kAlignStart);
    // Rotated text sits in a box lh wide centred on its tick. The lambda returns false, ending the
    // loop, once the box would come within lh/2 of the right edge. A skipped overlap returns true,
    // so later ticks are still tried.
    auto drawCentred = [&](double x, int& previousEnd, bool first) {
        const int p = AlongPosition(s, x);
        FormatTimeGaugeText(text, f, x);
        const int half = lh / 2;
        if (!first && p - half < previousEnd)
            return true;
        if (p + half > w - lh / 2)
            return false;
        DrawScaleText(text, f.fontColour, RECT{p - half, rowLo, p + half, rowHi}, flags, font);
        previousEnd = p + half;
        return true;
    };
    int previousEnd = 0;
    // The label at x0 is drawn first without the overlap test. Its result is ignored, so the tick
    // labels still follow it.
    drawCentred(g.x0, previousEnd, true);
    for (std::int64_t k = k0; k <= k1 && k - k0 < kMaxTicks; ++k)
        if (!drawCentred(k * f.tickStep + f.tickOrigin, previousEnd, false))
            break;
    return 1;
}
