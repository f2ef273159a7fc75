/*
 * Turns the client size, the strip switches and the division settings into pixel rectangles in one
 * pass. It first fixes the graph column x0 and the space kept free on the right, above and below,
 * then derives the horizontal division count and the height of one vertical division. It stacks
 * the graphs downward with 5 free pixels between them and places each graph's channel marker, side
 * marker and gauge from that graph's rectangle. The remark box, title, upper markers, range bar
 * and time axis follow from the first and last graph, and the image size follows from the
 * rightmost and lowest parts.
 */
#include "views/wave/WaveLayout.h"

#include <algorithm>

namespace lm::wave {

LayoutResult CalcPartRects(const LayoutInput& in) {
    LayoutResult r;
    const int count = std::clamp(in.graphCount, 1, kLayoutGraphs);
    const int ppd = std::max(1, in.pixelsPerDivision);
    const int divs = std::max(1, in.verticalDivisions);
    // The half label is 2.5 divisions wide: at 20 pixels per division it is 50.
    const int h = in.timeLabels ? 5 * ppd / 2 : 0;
    const int g = in.gauges ? in.gaugeWidth + 3 : 0;
    // The left margin is the wider of the gauge strip and the half label less 11. With labels at
    // 20 pixels and no gauges, x0 is max(0, 39) + 15 = 54.
    const int m = std::max(g, h - 11);
    const int x0 = m + 15;
    // The remark box starts 4 pixels right of the channel markers and stops 10 pixels short
    // of the view's edge: both are reserved, or the box loses its labels' ends at the edge.
    const int rightReserve =
        (in.remark ? in.remarkWidth + 4 + 10 + 1 : 2) + (in.chMarkers ? in.chMarkerWidth + 2 : h) + 4;
    const int avail = std::max(0, in.width - rightReserve - x0);
    const int top = (in.title ? in.titleHeight : 0) + 26;
    const int bottomReserve =
        (in.timeScrollBar ? in.scrollBarHeight + 3 : 0) + (in.time ? in.timeHeight + 2 : 0) + 11;
    r.halfLabel = h;
    r.graphLeft = x0;
    // Only whole divisions are used, and never fewer than 5: 430 free pixels at 20 per division
    // give 21.
    r.horizontalDivisions = std::max(5, avail / ppd);
    // At least 1 pixel per division: 16 graphs in a small pane still divide by it.
    int vpx = std::max(0, in.height - 6 * count - bottomReserve - top + 5) / divs / count;
    // A square grid keeps a division no taller than it is wide.
    if (in.squareGrid) vpx = std::min(vpx, ppd);
    r.divisionHeight = std::max(1, vpx);

    // One extra pixel holds the closing grid line: 21 divisions at 20 pixels make 421.
    const int gw = r.horizontalDivisions * ppd + 1;
    const int gh = r.divisionHeight * divs + 1;
    for (int i = 0; i < count; ++i) {
        CRect& gr = r.graph[static_cast<std::size_t>(i)];
        gr.SetRect(x0, top + i * (gh + 5), x0 + gw, top + i * (gh + 5) + gh);
        r.chMarker[static_cast<std::size_t>(i)].SetRect(gr.right + 2, gr.top,
                                                        gr.right + 2 + (in.chMarkers ? in.chMarkerWidth : h), gr.bottom);
        CRect& side = r.sideMarker[static_cast<std::size_t>(i)];
        // The side marker is 9 pixels wide and ends 2 pixels left of the graph. It reaches 4
        // pixels above and below the graph.
        side.SetRect(gr.left - 11, gr.top - 4, gr.left - 2, gr.bottom + 4);
        if (in.gauges)
            r.gauge[static_cast<std::size_t>(i)].SetRect(side.left - 3 - in.gaugeWidth, gr.top, side.left - 3, gr.bottom);
    }
    const CRect& first = r.graph[0];
    const CRect& last = r.graph[static_cast<std::size_t>(count - 1)];
    r.rangeBar.SetRect(last.left, last.bottom + 4, last.right, last.bottom + 9);

    if (in.remark) {
        const int left = r.chMarker[0].right + 4;
        // The box never comes closer than 10 pixels to the view's right edge.
        r.remarkRect.SetRect(left, first.top, std::min(left + in.remarkWidth, in.width - 10), last.bottom);
        const int lh = std::max(1, in.remarkLineHeight);
        const int rh = r.remarkRect.Height();
        // Six pixels are margin: a 300-pixel box with 16-pixel rows holds 18 lines.
        r.remarkLines = std::max(0, (rh - 6) / lh);
        if (in.remarkChannels > r.remarkLines) {
            r.remarkOverflow = true;
            // On overflow 20 pixels are kept free: 280 / 16 gives 17 rows, and 30 channels give a
            // scroll range of 0 to 13.
            r.remarkLines = std::max(0, (rh - 20) / lh);
            r.remarkScrollMax = std::max(0, in.remarkChannels - r.remarkLines);
            r.remarkScroll = std::clamp(in.remarkScroll, 0, r.remarkScrollMax);
        }
    }
    // The upper-marker strip is 16 pixels tall, 3 above the first graph, and 10 wider on each
    // side.
    r.upperMarkers.SetRect(first.left - 10, first.top - 19, first.right + 10, first.top - 3);
    if (in.title)
        r.titleRect.SetRect(first.left, r.upperMarkers.top - 1 - in.titleHeight, first.right, r.upperMarkers.top - 1);
    // The axis reaches h past both graph ends so that the end labels fit.
    if (in.time) r.timeAxis.SetRect(last.left - h, r.rangeBar.bottom + 2, last.right + h, r.rangeBar.bottom + 2 + in.timeHeight);
    r.total.cx = std::max(r.chMarker[0].right, last.right + h);
    // Without the time axis the image ends at the range bar.
    r.total.cy = in.time ? r.timeAxis.bottom : r.rangeBar.bottom;
    r.image.SetRect(0, 0, r.total.cx, r.total.cy);
    return r;
}

}  // namespace lm::wave
