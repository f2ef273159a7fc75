// Channel markers of printed time-axis graphs (names or comments with an arrow at the
// trace, spread along the time axis and packed so that none covers another or its point),
// the names of the logic lines, the zero-position comments left of the frame and the
// cursor value boxes.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "common/NumberFormat.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/StringTable.h"
#include "print/engine/PrintSampleSource.h"
#include "print/engine/PrtGraph.h"
#include "print/engine/PrtGraphGeometry.h"
#include "print/plot/GaugePlotter.h"

namespace {

// The number formats of the cursor dialog's exponential and floating-point values, its
// frequency inputs below range and the frequency of time 0.
constexpr UINT kStrUnder = 15331, kStrNone = 15072;

using prtgraph::AreaOf;
using prtgraph::Intersects;
using prtgraph::IsEmpty;

} // namespace

// --- marker placement ---------------------------------------------------------------------------

bool CompareRectTop(const RECT& a, const RECT& b) { return a.top < b.top; }

int CollectMarkerObstacles(std::vector<RECT>& out, const std::vector<RECT>& placed, const RECT& column, int count,
                           int y) {
    // Only the first count entries of placed are considered, which are the rectangles fixed before
    // the marker now being placed. Of those, only the ones that reach into the column count. The
    // point's band and two one-unit strips on the column's top and bottom edges are then added.
    // The result is always at least three entries.
    out.clear();
    for (int i = 0; i < count && i < static_cast<int>(placed.size()); ++i)
        if (Intersects(placed[static_cast<size_t>(i)], column))
            out.push_back(placed[static_cast<size_t>(i)]);
    // This band makes the point itself an obstacle, so a marker keeps at least 200 units away from
    // the point it marks. For example, y = 3000 blocks 2800 to 3200.
    out.push_back(RECT{column.left, y - 200, column.right, y + 200});
    out.push_back(RECT{column.left, column.top - 1, column.right, column.top});
    out.push_back(RECT{column.left, column.bottom, column.right, column.bottom + 1});
    // The gap search walks neighbours in order of their tops. The stable sort keeps rectangles
    // with equal tops in the order they were added.
    std::stable_sort(out.begin(), out.end(), CompareRectTop);
    return static_cast<int>(out.size());
}

// This searches o, sorted by top, for room of r's height. Going downward, it first finds the
// earliest interior obstacle starting at or below r's bottom. If the obstacle before that one ends
// at or above r's top, r already fits and is returned unchanged. Otherwise, it walks down the list
// and puts the box flush under the first obstacle followed by a gap of at least h. When no gap is
// found, it returns the empty rectangle.
RECT FindMarkerGap(const std::vector<RECT>& o, int m, const RECT& r, bool downward) {
    const RECT none{0, 0, 0, 0};
    // CollectMarkerObstacles always returns at least three entries, so this only guards other
    // callers.
    if (m < 3)
        return none;
    const int h = r.bottom - r.top;
    if (downward) {
        // When no interior obstacle starts below r, the search continues from the last entry,
        // which is the strip on the column's bottom edge.
        int i = m - 1;
        for (int k = 1; k <= m - 2; ++k)
            if (o[static_cast<size_t>(k)].top >= r.bottom) {
                i = k;
                break;
            }
        // Example: r spans 1000 to 1300, and the obstacles are the top strip (bottom 0), a band
        // from 2800 to 3200, and the bottom strip. Then i = 1 and o[0].bottom = 0 ≤ 1000, so r is
        // kept as it is.
        if (o[static_cast<size_t>(i - 1)].bottom <= r.top)
            return r;
        // This compares only neighbours in sorted order: the gap lies between one obstacle's
        // bottom and the next one's top.
        for (; i < m; ++i)
            if (o[static_cast<size_t>(i)].top - o[static_cast<size_t>(i - 1)].bottom >= h) {
                const int top = o[static_cast<size_t>(i - 1)].bottom;
                return RECT{r.left, top, r.right, top + h};
            }
        return none;
    }
    // Going upward mirrors the downward search. It finds the last interior obstacle ending at or
    // above r's top, keeps r if the next obstacle starts at or below r's bottom, and otherwise
    // places the box flush on top of the first lower obstacle with room above it.
    int j = 0;
    for (int k = m - 2; k >= 1; --k)
        if (o[static_cast<size_t>(k)].bottom <= r.top) {
            j = k;
            break;
        }
    if (o[static_cast<size_t>(j + 1)].top >= r.bottom)
        return r;
    for (; j >= 0; --j)
        if (o[static_cast<size_t>(j + 1)].top - o[static_cast<size_t>(j)].bottom >= h) {
            const int bottom = o[static_cast<size_t>(j + 1)].top;
            return RECT{r.left, bottom - h, r.right, bottom};
        }
    return none;
}

RECT CPrtGraph::PlaceChMarker(std::vector<RECT>& placed, const RECT& area, int k, int x, int y, int w, int h,
                              int& align) {
    // The marker is centred on x. For example, x = 5000 and w = 1200 give 4400 to 5600.
    RECT r{x - w / 2, 0, x - w / 2 + w, h};
    align = 2;
    // A box past one side is shifted back inside, keeping its width. Only when it is wider than
    // the area is it cut to the area, and it then becomes start-aligned (align 1 instead of the
    // centred 2). For example, x = 300, w = 1200 and area.left = 0 give 0 to 1200.
    if (r.left < area.left) {
        r.right += area.left - r.left;
        r.left = area.left;
        if (r.right > area.right)
            r.right = area.right, align = 1;
    } else if (r.right > area.right) {
        r.left -= r.right - area.right;
        r.right = area.right;
        if (r.left < area.left)
            r.left = area.left, align = 1;
    }
    // "above" and "below" mean a 1000-unit gap to the point fits on that side. The "noRoom" flags
    // mean even a 200-unit gap does not fit.
    const bool above = y - h - 1000 >= area.top, below = y + h + 1000 <= area.bottom;
    const bool noRoomAbove = y - h - 200 < area.top, noRoomBelow = y + h + 200 > area.bottom;
    int top;
    // A point in the upper half tries above first, then below. Example: area 0 to 10000, h = 300,
    // y = 1000. Above needs -300 ≥ 0 and fails, below needs 2300 ≤ 10000 and succeeds, so top =
    // 2000. With no 200-unit room on either side, the marker is dropped.
    if (y <= area.top + (area.bottom - area.top) / 2) {
        if (above)
            top = y - h - 1000;
        else if (below)
            top = y + 1000;
        else if (noRoomAbove) {
            if (noRoomBelow)
                return RECT{0, 0, 0, 0};
            top = area.bottom - h;
        } else
            top = area.top;
    } else {
        // A point in the lower half mirrors this: it tries below first, then above, and otherwise
        // uses the edge away from the cramped side.
        if (below)
            top = y + 1000;
        else if (above)
            top = y - h - 1000;
        else if (noRoomBelow) {
            if (noRoomAbove)
                return RECT{0, 0, 0, 0};
            top = area.top;
        } else
            top = area.bottom - h;
    }
    r.top = top, r.bottom = top + h;
    std::vector<RECT> obstacles;
    const RECT column{r.left, area.top, r.right, area.bottom};
    // Slot k is this marker's own slot, so only the entries before it are obstacles.
    const int m = CollectMarkerObstacles(obstacles, placed, column, k, y);
    // The first search keeps to the side of the point the box was first put on. The other side is
    // tried only if that fails.
    const bool downFirst = r.top >= y;
    RECT found = FindMarkerGap(obstacles, m, r, downFirst);
    if (IsEmpty(found))
        found = FindMarkerGap(obstacles, m, r, !downFirst);
    // Without a free gap either way the marker would cover another text or its own point:
    // it is left out, as where the frame has no room for it.
    r = found;
    // An empty result is stored too, so slot k always exists. Readers of the list skip empty
    // rectangles.
    if (static_cast<int>(placed.size()) <= k)
        placed.resize(static_cast<size_t>(k) + 1);
    placed[static_cast<size_t>(k)] = r;
    return r;
}

// --- channel markers ----------------------------------------------------------------------------

bool CPrtGraph::DrawChMarkers(const PrintGraphBlock& r) {
    const PrintSettings& s = *m_job;
    // The list is rebuilt for each block even when markers are off, so DrawCsrValues still sees
    // the logic names and flags. It takes m_blockLogicNames as DrawLogicChMarkers left them, so
    // that function has to run first for this block.
    m_blockMarkers = m_blockLogicNames;
    m_blockMarkers.insert(m_blockMarkers.end(), m_blockFlags.begin(), m_blockFlags.end());
    if (s.AnalogChMarker == 0 || r.traceCount <= 0)
        return true;
    CGaugePlotter& p = *m_plotter;
    p.MapRect(AreaOf(r.logicArea));
    const int pen = p.AddPen(0, 0);
    const int font = p.AddFont(&s.ChMarkerLogFont, s.ChMarkerFontSize, 0);
    if (pen < 0 || font < 0)
        return false;
    // Keyed by kind and channel: a later entry of the same channel replaces an earlier one.
    std::array<std::array<int, 288>, 2> table;
    // -1 marks a channel with no trace. Trace kind 1 goes to the pulse row, and every other kind
    // goes to the analog row.
    for (auto& t : table)
        t.fill(-1);
    for (int i = 0; i < r.traceCount; ++i) {
        const PrintTraceEntry& e = r.traces[i];
        // Channels outside 0 to 287 get no marker.
        if (e.channel >= 0 && e.channel < 288)
            table[e.kind == 1 ? 1 : 0][e.channel] = i;
    }
    const int frameW = r.area.frame.right - r.area.frame.left, frameH = r.area.frame.bottom - r.area.frame.top;
    // There is at most one marker per 500 units of frame width, and never more than the traces.
    // For example, a 10000-wide frame allows 20.
    const int n = std::min(frameW / 500, r.traceCount);
    // Markers stay above the information lines, which would otherwise be written over.
    const RECT area{0, 0, frameW, std::min(frameH, ChInfoTop(r))};
    // The logic names are already on the block and the flags will hang at its top: the
    // markers keep off them, as off one another.
    std::vector<RECT>& placed = m_blockMarkers;
    // Markers take slots after the names and flags, so PlaceChMarker treats all of these as
    // obstacles.
    const int named = static_cast<int>(placed.size());
    const int gap = std::max<int>(1, p.MeasureText(" ", font).cx);
    PrintSampleSource& src = GetPrintSampleSource();
    const PrintCallbacks cb = GetPrintCallbacks(m_printDataKind);
    const PrintCallbacks pulse = GetPrintPulseCallbacks();
    const Pagination& pg = m_pagination;
    const std::int64_t trigger = m_header ? m_header->m_nTriggerSample : 0;
    int k = 0;
    // Markers are taken in channel order, with analog before pulse on the same number, until n are
    // drawn. Since k grows only for drawn markers, a skipped marker leaves its time position to
    // the next channel.
    for (int ch = 0; ch < 288 && k < n; ++ch) {
        for (int kind = 0; kind < 2 && k < n; ++kind) {
            const int index = table[kind][ch];
            if (index < 0)
                continue;
            const PrintTraceEntry& e = r.traces[index];
            const bool isPulse = kind == 1;
            CString text = isPulse ? GetPulseChannelName(ch) : GetChannelName(ch);
            if (s.AnalogChMarker == 2) {
                const CString c = isPulse ? GetPulseCommentText(ch) : GetChannelCommentText(ch);
                if (!c.IsEmpty())
                    text = c;
            }
            // The k-th marker sits at (k+1)/(n+1) of the page's samples. For example, samples 0 to
            // 9999 with n = 4 give steps of 2000, so k = 0 is at 2000 and k = 3 at 8000.
            const std::int64_t pos =
                pg.pageFirstSample +
                static_cast<std::int64_t>(static_cast<double>(pg.pageLastSample - pg.pageFirstSample + 1) / (n + 1) *
                                          (k + 1));
            // If a channel's source cannot be prepared, the whole block's markers stop with false.
            if (!PrepareTraceSource(isPulse ? FindViewPulseItem(ch) : FindViewAnalogItem(ch), isPulse, false, 0))
                return false;
            src.abortArg = 0;
            src.abortCounter = 0;
            // This turns the page position into a data sample index. For example, pos 2000,
            // trigger 1000 and printOrigin 500 give 2500.
            const std::int64_t index1 = pos + (trigger - pg.printOrigin);
            double value;
            // Pulse traces read through the pulse callbacks. Analog traces read a single value in
            // draw mode 0 or for data kinds 5 and 7. Otherwise the arrow points at the upper end
            // of the one-sample range.
            if (isPulse) {
                value = pulse.value(&src, index1);
            } else if (src.drawMode == 0 || m_printDataKind == 5 || m_printDataKind == 7) {
                value = cb.value(&src, index1);
            } else {
                double lo = 0, hi = 0;
                cb.range(&src, index1, index1, &lo, &hi);
                value = hi;
            }
            // An interrupted read sets the interruption error and ends drawing, leaving the
            // remaining markers undrawn.
            if (src.aborted) {
                m_error = kPrintInterrupted;
                return false;
            }
            // rawBottom may exceed rawTop, so both ends are ordered before clamping. This keeps
            // the point inside the trace's own scale.
            const double lo = std::min(e.rawBottom, e.rawTop), hi = std::max(e.rawBottom, e.rawTop);
            value = std::clamp(value, lo, hi);
            // Each trace is mapped with its own vertical range, so the same value lands where that
            // trace is drawn.
            PlotArea a = AreaOf(r.logicArea);
            a.y0 = e.rawBottom, a.y1 = e.rawTop;
            p.MapRect(a);
            const CPoint pt = p.WorldToTopDown(static_cast<double>(pos - pg.printOrigin) * GetSampleInterval(), value);
            // A blank's width beside the text keeps neighbouring markers apart on paper.
            const CSize size = p.MeasureText(text, font);
            int align = 2;
            // A point under the information lines gets its marker above them.
            const RECT box = PlaceChMarker(placed, area, named + k, pt.x, std::min<int>(pt.y, area.bottom),
                                           size.cx + gap, size.cy, align);
            if (IsEmpty(box))
                continue;
            // The arrow runs from the point to the box's near edge. Two barbs, 37 units sideways
            // and 100 units toward the box, make its head at the point.
            const bool boxBelow = box.top >= pt.y;
            const int barb = boxBelow ? pt.y + 100 : pt.y - 100;
            const int shaft = boxBelow ? box.top : box.bottom;
            p.DrawLine(pt.x, pt.y, pt.x, shaft, pen);
            p.DrawLine(pt.x, pt.y, pt.x - 37, barb, pen);
            p.DrawLine(pt.x, pt.y, pt.x + 37, barb, pen);
            p.DrawTextTransparent(text, e.colour, box, (align == 1 ? kAlignStart : kAlignCentre) | kAlignMiddle, font);
            ++k;
        }
    }
    src.abortArg = 1;
    return true;
}

bool CPrtGraph::DrawLogicChMarkers(const PrintGraphBlock& r) {
    const PrintSettings& s = *m_job;
    // The list is cleared even when names are off, so DrawChMarkers never avoids names from an
    // earlier block.
    m_blockLogicNames.clear();
    if (s.LogicChMarker == 0 || r.logicCount <= 0)
        return true;
    CGaugePlotter& p = *m_plotter;
    p.MapRect(AreaOf(r.logicArea));
    const int font = p.AddFont(&s.ChMarkerLogFont, s.ChMarkerFontSize, 0);
    if (font < 0)
        return false;
    const int frameW = r.logicArea.frame.right - r.logicArea.frame.left;
    const int frameH = r.logicArea.frame.bottom - r.logicArea.frame.top;
    const int space = std::max<int>(1, p.MeasureText(" ", font).cx);
    std::vector<RECT>& names = m_blockLogicNames;
    for (int i = 0; i < r.logicCount; ++i) {
        const PrintLogicEntry& e = r.logic[i];
        CString text = GetLogicChannelName(e.bit);
        if (s.LogicChMarker == 2) {
            const CString c = GetLogicBitCommentText(e.bit);
            if (!c.IsEmpty())
                text = c;
        }
        // The name's row, moved inside the frame when its line lies at or beyond an edge.
        int top = e.baseline - 250, bottom = e.baseline;
        if (bottom > frameH)
            top -= bottom - frameH, bottom = frameH;
        if (top < 0)
            bottom -= top, top = 0;
        const CSize size = p.MeasureText(text, font);
        // The name ends its gap short of the frame's edge rather than on the edge's line.
        const int middle = top + (bottom - top) / 2, right = frameW - std::max(0, e.labelGap);
        // The stored box is only text-high, centred on the row. The text itself is drawn over the
        // whole row.
        RECT box{right - size.cx, middle - size.cy / 2, right, middle - size.cy / 2 + size.cy};
        // Lines that the layout puts on one row (channels that share a graph of the view)
        // or that overlap (a graph too low for its channels' rows): each later name goes left
        // of the names it would cover, so that every name stays readable.
        for (bool moved = true; moved;) {
            moved = false;
            for (const RECT& n : names)
                if (Intersects(box, n)) {
                    box.right = n.left - space;
                    box.left = box.right - size.cx;
                    moved = true;
                }
        }
        p.DrawTextTransparent(text, e.colour, RECT{box.left, top, box.right, bottom}, kAlignEnd | kAlignMiddle, font);
        // Boxes are kept in drawing order, so each later name is checked against all earlier ones.
        names.push_back(box);
    }
    return true;
}

// --- zero-position comments ---------------------------------------------------------------------

void CPrtGraph::DrawZeroPosComment(const CString& text, COLORREF colour, const RECT& column, int y, int lineHeight,
                                   int font, const int* startY, int frameHeight) {
    // The text is split into at most two lines. With ZeroPosLine set, it is start-aligned left of
    // the margin: from y-L to y for one line, or y-L to y+L for two. A leader is then drawn from
    // startY at the column's right edge, slanting to the text's bottom and running under it to the
    // column's left. The leader appears only when startY is given and the text is not empty.
    // Without ZeroPosLine, two lines are centred on y and one line is end-aligned in an L-high
    // band.
    CGaugePlotter& p = *m_plotter;
    const PrintSettings& s = *m_job;
    CString first, second;
    SplitZeroPosText(text, ZeroPosSplitLimit(), first, second);
    const int L = lineHeight;
    const bool two = !second.IsEmpty();
    const CString body = two ? first + "\n" + second : first;
    if (s.ZeroPosLine) {
        const RECT r{column.left, y - L, column.right - s.ZeroPosMargin, two ? y + L : y};
        p.DrawTextTransparent(body, colour, r, kAlignStart | kAlignMiddle, font);
        if (startY && !text.IsEmpty()) {
            const int pen = p.AddPen(0, 0);
            // The leader's start is clamped into the frame, even when the zero position lies off
            // it.
            const int from = std::clamp(*startY, 0, frameHeight);
            p.DrawLine(column.right, from, column.right - s.ZeroPosMargin, r.bottom, pen);
            p.DrawLine(column.right - s.ZeroPosMargin, r.bottom, column.left, r.bottom, pen);
        }
        return;
    }
    if (two)
        p.DrawTextTransparent(body, colour, RECT{column.left, y - L, column.right, y + L}, kAlignStart | kAlignMiddle,
                              font);
    else
        p.DrawTextTransparent(body, colour, RECT{column.left, y - L / 2, column.right, y + L / 2},
                              kAlignEnd | kAlignMiddle, font);
}

bool CPrtGraph::DrawZeroPosComments(const PrintGraphBlock& r, int block, bool firstPage) {
    const PrintSettings& s = *m_job;
    if (!s.ZeroPosComment)
        return true;
    // On single-page fits, comments need the gauge on. Otherwise, GaugeAddition 2 never draws
    // them, 1 draws them only on the first page, and other values draw them on every page.
    if (s.Fit1Page ? !s.GaugeOn : (s.GaugeAddition == 2 || (s.GaugeAddition == 1 && !firstPage)))
        return true;
    CGaugePlotter& p = *m_plotter;
    const int font = p.AddFont(&s.ZeroPosLogFont, s.ZeroPosFontSize, 0);
    if (font < 0)
        return false;
    const int L = std::max(1, LineHeight(s.ZeroPosFontSize));
    const int width = MeasureChannelInfo(block);
    const RECT& f = r.area.frame;
    PlotArea a;
    // The column is width units left of the frame and as tall as it. Only its vertical scale
    // matters, so the horizontal scale is a dummy 0 to 1.
    a.left = f.left - width, a.top = f.top, a.right = f.left, a.bottom = f.bottom;
    a.x0 = 0, a.x1 = 1, a.y0 = r.area.valueBottom, a.y1 = r.area.valueTop;
    p.MapRect(a);
    const int H = f.bottom - f.top;
    const RECT column{0, 0, width, H};
    // A channel's zero lies at its display offset, taken as a fraction of valueTop. A channel
    // without a view item counts as offset 0.
    auto zeroY = [&](const PrintTraceEntry& e) {
        const PrintDisplayItem* item = e.kind == 1 ? FindViewPulseItem(e.channel) : FindViewAnalogItem(e.channel);
        const double fraction = item ? item->displayOffset : 0.0;
        return p.WorldToTopDown(0, fraction * r.area.valueTop).y;
    };
    for (int i = 0; i < r.traceCount; ++i) {
        const PrintTraceEntry& e = r.traces[i];
        const bool isPulse = e.kind == 1;
        const CString text = isPulse ? GetPulseCommentText(e.channel) : GetChannelCommentText(e.channel);
        const int y0 = zeroY(e);
        int y = y0;
        // With leader lines, analog comments that share a zero position are fanned out. Each is
        // moved by (L + L/5) for every later analog trace with the same zero, downward if c·L rows
        // fit above H-L, else upward. Example: L = 300, H = 6000, y0 = 2000, c = 2 gives 2600 ≤
        // 5700, so y = 2720. The leader still starts at y0.
        if (s.ZeroPosLine && !isPulse) {
            int c = 0;
            for (int j = i + 1; j < r.traceCount; ++j)
                if (r.traces[j].kind == 0 && zeroY(r.traces[j]) == y0)
                    ++c;
            if (c > 0)
                y = y0 + c * L <= H - L ? y0 + c * (L + L / 5) : y0 - c * (L + L / 5);
            y = std::clamp(y, 0, H);
            const int start = std::clamp(y0, 0, H);
            DrawZeroPosComment(text, e.colour, column, y, L, font, &start, H);
        } else {
            DrawZeroPosComment(text, e.colour, column, std::clamp(y, 0, H), L, font, nullptr, H);
        }
    }
    for (int i = 0; i < r.logicCount; ++i) {
        const PrintLogicEntry& e = r.logic[i];
        // baseline-125 is the middle of the 250-high row used for logic names.
        DrawZeroPosComment(GetLogicBitCommentText(e.bit), e.colour, column, e.baseline - 125, L, font, nullptr, H);
    }
    return true;
}

// --- cursor value boxes -------------------------------------------------------------------------

CString CPrtGraph::FormatCsrReading(int kind, int channel, std::int64_t position, int which) const {
    double value = 0;
    // A missing view set or a failed read gives an empty string. Callers treat that as no reading.
    if (!m_views || !m_views->ReadCursorValue(kind, channel, position, which, value))
        return CString();
    // Logic readings are any nonzero value as level 1, otherwise 0.
    if (kind == 1)
        return m_views->FormatLogicLevel(value != 0 ? 1 : 0);
    // A frequency input below its range reads 0, negative or no number.
    if (kind == 0 && m_views->IsFrequencyChannel(channel) && !(value > 0.0))
        return LoadStringResource(kStrUnder);
    return FormatCursorReading(value, m_cursor.ValFormat);
}

CString CPrtGraph::FormatCsrValueText(int kind, int channel, std::int64_t position) const {
    // Raw drawing and a nonzero RecState use one reading (which = 2). Otherwise the high (0) and
    // low (1) readings are joined. If only one side is empty, the separator still shows.
    if (GetPrintDrawMode() == kDrawRaw || m_cursor.RecState != 0)
        return FormatCsrReading(kind, channel, position, 2);
    const CString high = FormatCsrReading(kind, channel, position, 0);
    const CString low = FormatCsrReading(kind, channel, position, 1);
    if (high.IsEmpty() && low.IsEmpty())
        return CString();
    return high + "  -  " + low;
}

bool CPrtGraph::DrawCsrValues(const PrintGraphBlock& r) {
    const PrintSettings& s = *m_job;
    const PrintViewState* v = GetMainActiveWaveView();
    if (s.MarkerValue == 0 || !v || !m_views)
        return true;
    std::vector<std::int64_t> positions;
    auto add = [&](std::int64_t q) {
        // At most 20 positions are kept, each once and only on this page. A cursor on the same
        // sample as an event mark yields one box.
        if (positions.size() < 20 && IsOnPage(q) && std::find(positions.begin(), positions.end(), q) == positions.end())
            positions.push_back(q);
    };
    if (s.MarkerValue != 2) {
        if (v->cursorAShown)
            add(ToPrintPosition(v->cursorA));
        if (v->cursorBShown)
            add(ToPrintPosition(v->cursorB));
    }
    if (s.MarkerValue != 1 && m_header) {
        // Event marks are file positions. Adding printOrigin minus the trigger makes them print
        // positions, the inverse of fileIndex below.
        const std::int64_t shift = m_pagination.printOrigin - m_header->m_nTriggerSample;
        for (const auto& mark : m_header->m_EventMarks)
            add(static_cast<std::int64_t>(mark->m_nPosition) + shift);
    }
    if (positions.empty())
        return true;
    // Sorting puts each position's next neighbour right after it, which the tight-side test uses.
    std::sort(positions.begin(), positions.end());
    CGaugePlotter& p = *m_plotter;
    const int font = p.AddFont(&s.CsrValueLogFont, s.CsrValueFontSize, 0);
    if (font < 0)
        return false;
    p.MapRect(AreaOf(r.area));
    const int frameW = r.area.frame.right - r.area.frame.left;
    // The boxes keep off the information lines and the channel markers.
    const RECT area{0, 0, frameW, ChInfoTop(r)};
    const std::int64_t trigger = m_header ? m_header->m_nTriggerSample : 0;
    const double dt = m_header ? m_header->GetSampleInterval() : 0.0;
    auto measure = [&](const CString& t) { return p.MeasureText(t, font); };
    // Name and unit columns have fixed widths measured from template strings, so every line of a
    // box shares its columns.
    const int L = std::max(1, measure("0").cy);
    const int nameW = measure("CH00:  ").cx, unitW = measure("[WWWWWWW]").cx;
    // Channels: analog from the last to the first, then pulse, then logic.
    struct Line {
        CString name, value, unit;
        COLORREF colour;
        bool logic;
    };
    std::vector<RECT> boxes;
    // Empty slots of markers that could not be placed are skipped.
    for (const RECT& m : m_blockMarkers)
        if (!IsEmpty(m))
            boxes.push_back(m);
    for (size_t i = 0; i < positions.size(); ++i) {
        const std::int64_t q = positions[i];
        const std::int64_t fileIndex = q + trigger - m_pagination.printOrigin;
        // The time line and the frequency line.
        const double seconds = static_cast<double>(fileIndex - trigger) * dt;
        CString time = m_views->FormatCursorTime(fileIndex, v->timeNotation);
        if (time.IsEmpty())
            CGaugePlotter::FormatTimeValueText(time, seconds);
        // The frequency is the inverse of the time from the data's first sample. For example,
        // fileIndex 2000 with dt 0.001 gives 2 s, so 0.5 Hz. A zero or non-finite time prints
        // kStrNone instead.
        const double divisor = static_cast<double>(fileIndex) * dt;
        CString freq = "[" + (divisor != 0 && std::isfinite(divisor) ? FormatSiFixed(1.0 / divisor, false, false, 3) + "Hz"
                                                                       : LoadStringResource(kStrNone)) + "]";
        std::vector<Line> lines;
        // Trace entries up to analogTraceCount are read as analog and the rest as pulse.
        for (int t = r.analogTraceCount - 1; t >= 0; --t) {
            const PrintTraceEntry& e = r.traces[t];
            lines.push_back({GetChannelName(e.channel) + ":", FormatCsrValueText(0, e.channel, fileIndex),
                             GetChannelUnitText(e.channel), e.colour, false});
        }
        for (int t = r.analogTraceCount; t < r.traceCount; ++t) {
            const PrintTraceEntry& e = r.traces[t];
            lines.push_back({GetPulseChannelName(e.channel) + ":", FormatCsrValueText(2, e.channel, fileIndex),
                             GetPulseUnitText(e.channel), e.colour, false});
        }
        for (int t = 0; t < r.logicCount; ++t) {
            const PrintLogicEntry& e = r.logic[t];
            lines.push_back({GetLogicChannelName(e.bit) + ":", FormatCsrValueText(1, e.bit, fileIndex),
                             CString(), e.colour, true});
        }
        int valueW = 0;
        for (const Line& l : lines)
            valueW = std::max(valueW, static_cast<int>(measure(l.value).cx));
        const int timeW = std::max(measure(time).cx, measure(freq).cx);
        const int contentW = std::max(timeW, nameW + valueW + unitW + 100);
        // The box height is the time and frequency lines plus one line per channel.
        const int height = 2 * L + static_cast<int>(lines.size()) * L;
        const int x = p.WorldToTopDown(static_cast<double>(q - m_pagination.printOrigin) * GetSampleInterval(), 0).x;
        // The last position's neighbour is the area's right edge.
        const int nextX = i + 1 < positions.size()
                              ? p.WorldToTopDown(static_cast<double>(positions[i + 1] - m_pagination.printOrigin) *
                                                     GetSampleInterval(),
                                                 0)
                                    .x
                              : area.right;
        auto blocked = [&](const RECT& b) {
            // The bottom is not tested here, since it is cut later. A box is blocked only beyond
            // the sides, by a top below the area, or by overlapping an earlier box or marker.
            if (b.left < area.left || b.right > area.right || b.top > area.bottom)
                return true;
            for (const RECT& o : boxes)
                if (Intersects(o, b))
                    return true;
            return false;
        };
        auto trySide = [&](bool left, RECT& out) {
            // The box takes 100 units beyond the content, on the cursor's side. On the last padded
            // sample, a left box is stretched to the area's right edge.
            RECT b = left ? RECT{x - contentW - 100, 300, x, 300 + height} : RECT{x, 300, x + contentW + 100, 300 + height};
            if (left && q == m_pagination.lastPaddedSample)
                b.right = area.right;
            // The box's bottom is cut above the information lines, its time and frequency
            // lines never: a box without room for them is not placed there.
            while (b.top + 2 * L <= area.bottom) {
                if (!blocked(b)) {
                    out = b;
                    return true;
                }
                b.top += height + 200, b.bottom += height + 200;
            }
            return false;
        };
        // The right side counts as tight when the box would come within 200 units of the next
        // position's x, or past the area for the last one. The left side is then tried first.
        const bool rightIsTight = i + 1 < positions.size() ? x + contentW + 100 >= nextX - 200
                                                            : x + contentW + 100 > area.right;
        RECT box{0, 0, 0, 0};
        const bool placed = rightIsTight ? (trySide(true, box) || trySide(false, box))
                                         : (trySide(false, box) || trySide(true, box));
        if (!placed)
            continue;
        // Only the bottom is cut, and channel lines that no longer fit are dropped in the loop
        // below.
        box.bottom = std::min<LONG>(box.bottom, area.bottom);
        boxes.push_back(box);
        // Boxes right of the cursor indent their text by 100 to keep it off the cursor's x.
        const int indent = box.left >= x ? 100 : 0;
        const int left = box.left + indent, right = box.right;
        p.DrawTextTransparent(time, 0, RECT{left, box.top, right, box.top + L}, kAlignStart | kAlignTop, font);
        p.DrawTextTransparent(freq, 0, RECT{left, box.top + L, right, box.top + 2 * L}, kAlignEnd | kAlignTop, font);
        int y = box.top + 2 * L;
        for (const Line& l : lines) {
            if (y + L > box.bottom)
                break;
            // White trace colours are drawn as light grey (0xE0E0E0).
            const COLORREF c = l.colour == 0xFFFFFF ? 0xE0E0E0 : l.colour;
            p.DrawTextTransparent(l.name, c, RECT{left, y, left + nameW, y + L}, kAlignStart | kAlignTop, font);
            // Values are end-aligned, finishing 100 units before the unit column.
            p.DrawTextTransparent(l.value, c, RECT{left + nameW, y, right - unitW - 100, y + L}, kAlignEnd | kAlignTop,
                                  font);
            if (!l.logic) {
                const RECT u{right - unitW, y, right, y + L};
                // "[" is written at the start of the unit column and the unit with "]" at its end,
                // so the brackets frame the fixed column whatever the unit's width.
                p.DrawTextTransparent("[", c, u, kAlignStart | kAlignTop, font);
                p.DrawTextTransparent(l.unit + "]", c, u, kAlignEnd | kAlignTop, font);
            }
            y += L;
        }
    }
    return true;
}
