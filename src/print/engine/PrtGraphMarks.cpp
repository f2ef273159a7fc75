// Marks, cursor lines and channel information lines of printed graphs: the flags A, B, E
// and T, the time and voltage cursors of the active time-axis view, one information line
// per trace along the bottom of a time-axis frame, two per X-Y graph and the composite range.
#include <algorithm>
#include <cmath>

#include "common/FontColorFunctions.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/StringTable.h"
#include "print/engine/PrtGraph.h"
#include "print/engine/PrtGraphGeometry.h"
#include "print/plot/GaugePlotter.h"

namespace {

using prtgraph::AreaOf;
using prtgraph::Intersects;

// These are the flag fills and cursor pens. Under colour mode 2, flags are filled with 0xFFFFFF
// instead of these colours.
constexpr COLORREF kMarkAB = 0x00FF00, kMarkET = 0x00FFFF, kCursorLine = 0x00FF00, kVoltCursor = 0xFFFF00;

// Outline of a time flag in 0.01 mm: a box 180 wide and 202 high whose left edge runs down to a
// point at (0, 270), on the mark's own x. The letter is drawn in the 180 x 202 box.
constexpr POINT kTimeFlag[] = {{0, 0}, {180, 0}, {180, 202}, {36, 202}, {0, 270}};
// A flag inside the frame hangs 0.3 mm below its top edge.
constexpr int kInsideFlagTop = 30;
// Outline of a voltage flag: a 180 x 202 body whose top edge reaches out to 240 and slants back to
// 180 at y 40.
constexpr POINT kVoltFlag[] = {{0, 0}, {240, 0}, {180, 40}, {180, 202}, {0, 202}};

// Font for the flag letters. Callers add it to the plotter with size 60.
LOGFONT FlagFont() {
    LOGFONT lf;
    InitLogFont(&lf, -8, 700);
    return lf;
}

// Removes only spaces and tabs from both ends. A text that is blank throughout gives an empty
// string.
std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos)
        return std::string();
    const size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

} // namespace

// --- positions ----------------------------------------------------------------------------------

std::int64_t CPrtGraph::ToPrintPosition(std::int64_t viewPosition) const {
    // Converts a view position to print counting as viewPosition + printOrigin - (trigger -
    // dataOrigin). For example, trigger 1000, dataOrigin 200, printOrigin 500 and view position
    // 900 give 900 + 500 - 800 = 600. A missing header or view counts as 0.
    const PrintViewState* v = GetMainActiveWaveView();
    const std::int64_t trigger = m_header ? m_header->m_nTriggerSample : 0;
    const std::int64_t origin = v ? v->dataOrigin : 0;
    return viewPosition + m_pagination.printOrigin - (trigger - origin);
}

// The page holds [pageFirstSample, pageLastSample). The last sample itself belongs to the page
// only when the page ends at lastPaddedSample. With first 0 and last 1000, position 1000 is on the
// page if lastPaddedSample is 1000, but not if it is 5000.
bool CPrtGraph::IsOnPage(std::int64_t q) const {
    const Pagination& p = m_pagination;
    return (q >= p.pageFirstSample && q < p.pageLastSample) ||
           (q == p.pageLastSample && p.pageLastSample == p.lastPaddedSample);
}

int CPrtGraph::LineHeight(int size) const { return m_plotter->LabelHeight(size); }

// By default the band has its top at the frame's height and 0 rows, so callers draw no lines. The
// line height is at least 1, which keeps the division below defined.
CPrtGraph::ChInfoBand CPrtGraph::ChInfoLayout(const PrintGraphBlock& r) const {
    const int frameH = r.area.frame.bottom - r.area.frame.top;
    ChInfoBand band{frameH, 0, std::max(1, LineHeight(m_job->ChInfoFontSize))};
    if (!m_job->ChInfo || r.traceCount <= 0)
        return band;
    // The lines stand above the band of the time gauge's inside labels and leave 3 mm of
    // the area above them; a trace without room gets no line.
    const int G = LineHeight(m_job->TGaugeFontSize) + 20;
    // For example: frame height 5000 and time labels 300 high give G = 320. With a line height of
    // 350, (5000 - 320 - 300) / 350 = 12 rows. Four traces cap this at 4, and the band's top is
    // 5000 - 320 - 1400 = 3280.
    band.rows = std::min(std::max(0, (frameH - G - 300) / band.lineHeight), r.traceCount);
    if (band.rows > 0)
        band.top = frameH - G - band.lineHeight * band.rows;
    return band;
}

int CPrtGraph::ChInfoTop(const PrintGraphBlock& r) const {
    return ChInfoLayout(r).top;
}

// fx and fy start at 1 before parsing, and the other parsed values are discarded. The return value
// is the parse result; the callers in this document ignore it.
bool CPrtGraph::ReadGridFactors(const char* keyword, int block, double& fx, double& fy) const {
    int dx, dy, nx, ny;
    fx = fy = 1;
    return ParseGridItem(GetTemplateBlockItem(keyword, block, "GRID"), dx, dy, fx, fy, nx, ny, false);
}

// --- time marks ---------------------------------------------------------------------------------

void CPrtGraph::DrawTimeMark(const PrintGraphArea& area, std::int64_t q, int font, const char* letter, COLORREF fill,
                             bool inside) {
    // The block's area is mapped first, so WorldToTopDown converts in this block's world
    // coordinates.
    CGaugePlotter& p = *m_plotter;
    p.MapRect(AreaOf(area));
    // Time is measured from printOrigin. For example, 250 samples after it at an interval of 0.001
    // give x = 0.25.
    const double x = static_cast<double>(q - m_pagination.printOrigin) * GetSampleInterval();
    const int ax = p.WorldToTopDown(x, 0).x;
    // A flag inside the frame starts 30 below its top. An outside flag starts at -270, so its
    // point, at y 270, lands exactly on the frame's top edge.
    const int ay = inside ? kInsideFlagTop : -kTimeFlag[4].y;
    p.StrokeFillPolygon(ax, ay, kTimeFlag, 5, p.GetColourMode() == 2 ? 0xFFFFFF : fill, 0, 0);
    p.DrawTextTransparent(CString(letter), 0, RECT{ax, ay, ax + 180, ay + 202}, kAlignCentre | kAlignMiddle, font);
}

// Looks in the block's VTGRAPH lines for one starting with MARK. Without such a line, or with
// nothing after MARK, the returned marks are not shown and hold no flags.
CPrtGraph::TimeMarks CPrtGraph::ListTimeMarks(const PrintGraphBlock& r, int block) const {
    TimeMarks marks;
    int count = 0;
    const int start = FindTemplateBlock("VTGRAPH", block, count);
    if (start < 0)
        return marks;
    std::string value;
    bool found = false;
    int line = start;
    for (int i = 0; i < count; ++i) {
        const std::string text = GetTemplateLine(line);
        if (text.compare(0, 4, "MARK") == 0) {
            value = Trim(text.substr(4));
            found = true;
            break;
        }
    }
    if (!found || value.empty())
        return marks;
    marks.shown = true;
    bool& inside = marks.inside;
    std::vector<TimeMarkFlag>& flags = marks.flags;
    // Flags hang inside unless the value names OUTSIDE without INSIDE. "OUTSIDE" alone puts them
    // on the edge; any other text, such as "ON", puts them inside.
    inside =
        value.find("INSIDE") != std::string::npos || value.find("OUTSIDE") == std::string::npos;
    if (!inside) {
        // Flags standing on the frame's top edge need the room above it: where a text drawn
        // beside an earlier block (the time gauge's labels below it, the header) lies there,
        // they hang inside the frame instead of over that text.
        const RECT& f = r.area.frame;
        // This band is the 270-high strip above the frame's top that outside flags would cover.
        const RECT band{f.left, f.top - kTimeFlag[4].y, f.right, f.top};
        for (const RECT& t : m_pageTexts)
            if (Intersects(t, band))
                inside = true;
    }
    const PrintViewState* v = GetMainActiveWaveView();
    // Flags are collected in the order A, B, events, T. DrawTimeMarks draws them in this order, so
    // later flags lie over earlier ones at the same x.
    if (v && v->cursorAShown && IsOnPage(ToPrintPosition(v->cursorA)))
        flags.push_back({ToPrintPosition(v->cursorA), "A", kMarkAB});
    if (v && v->cursorBShown && IsOnPage(ToPrintPosition(v->cursorB)))
        flags.push_back({ToPrintPosition(v->cursorB), "B", kMarkAB});
    if (m_header) {
        // Event positions count from the trigger sample. For example, an event at 1200 with
        // trigger 1000 and printOrigin 500 prints at 1200 + (500 - 1000) = 700.
        const std::int64_t shift = m_pagination.printOrigin - (m_header->m_nTriggerSample);
        for (const auto& mark : m_header->m_EventMarks) {
            const std::int64_t q = static_cast<std::int64_t>(mark->m_nPosition) + shift;
            if (IsOnPage(q))
                flags.push_back({q, "E", kMarkET});
        }
    }
    // The T flag stands at printOrigin itself, when that lies on this page.
    if (IsOnPage(m_pagination.printOrigin))
        flags.push_back({m_pagination.printOrigin, "T", kMarkET});
    return marks;
}

// Gives the page rectangles that the inside flags cover, using the same x calculation as
// DrawTimeMark. The list is empty when marks are not shown or stand outside the frame.
std::vector<RECT> CPrtGraph::InsideTimeMarkBoxes(const PrintGraphBlock& r, const TimeMarks& marks) {
    std::vector<RECT> boxes;
    if (!marks.shown || !marks.inside)
        return boxes;
    CGaugePlotter& p = *m_plotter;
    p.MapRect(AreaOf(r.area));
    for (const TimeMarkFlag& f : marks.flags) {
        const double x =
            static_cast<double>(f.position - m_pagination.printOrigin) * GetSampleInterval();
        const int ax = p.WorldToTopDown(x, 0).x;
        boxes.push_back(
            RECT{ax, kInsideFlagTop, ax + kTimeFlag[1].x, kInsideFlagTop + kTimeFlag[4].y});
    }
    return boxes;
}

bool CPrtGraph::DrawTimeMarks(const PrintGraphBlock& r, const TimeMarks& marks) {
    if (!marks.shown)
        return true;
    const LOGFONT lf = FlagFont();
    // One font serves every flag. A negative index means the font could not be added, and the
    // block's drawing stops.
    const int font = m_plotter->AddFont(&lf, 60, 0);
    if (font < 0)
        return false;
    for (const TimeMarkFlag& f : marks.flags)
        DrawTimeMark(r.area, f.position, font, f.letter, f.fill, marks.inside);
    return true;
}

bool CPrtGraph::DrawTimeCursorLines(const PrintGraphBlock& r) {
    const PrintViewState* v = GetMainActiveWaveView();
    // A view without visible time cursors has nothing to draw, which counts as success.
    if (!v || (!v->cursorAShown && !v->cursorBShown))
        return true;
    CGaugePlotter& p = *m_plotter;
    const int pen = p.AddPen(0, kCursorLine);
    if (pen < 0)
        return false;
    p.MapRect(AreaOf(r.area));
    const std::int64_t pos[2] = {v->cursorA, v->cursorB};
    const bool shown[2] = {v->cursorAShown, v->cursorBShown};
    for (int i = 0; i < 2; ++i) {
        const std::int64_t q = ToPrintPosition(pos[i]);
        if (!shown[i] || !IsOnPage(q))
            continue;
        const double x = static_cast<double>(q - m_pagination.printOrigin) * GetSampleInterval();
        // Each cursor line spans the full value range, from valueBottom to valueTop, at the
        // cursor's time.
        p.DrawLineWorld(x, r.area.valueBottom, x, r.area.valueTop, pen);
    }
    return true;
}

bool CPrtGraph::DrawVoltCursorMarks(const PrintGraphBlock& r) {
    const PrintViewState* v = GetMainActiveWaveView();
    if (!v || (!v->voltCursorAShown && !v->voltCursorBShown))
        return true;
    CGaugePlotter& p = *m_plotter;
    const LOGFONT lf = FlagFont();
    const int font = p.AddFont(&lf, 60, 0);
    const int pen = p.AddPen(0, kVoltCursor);
    if (font < 0 || pen < 0)
        return false;
    p.MapRect(AreaOf(r.area));
    const int pos[2] = {v->voltCursorA, v->voltCursorB};
    const bool shown[2] = {v->voltCursorAShown, v->voltCursorBShown};
    const char* letters[2] = {"A", "B"};
    for (int i = 0; i < 2; ++i) {
        if (!shown[i])
            continue;
        // Voltage cursor positions are held in hundredths of the value: 250 is drawn at 2.5.
        const double value = pos[i] / 100.0;
        const CPoint a = p.WorldToTopDown(r.area.timeLeft, value);
        // The flag sits 30 right of where the value line starts at timeLeft, with its top at the
        // value's height.
        const int ax = a.x + 30, ay = a.y;
        p.StrokeFillPolygon(ax, ay, kVoltFlag, 5, p.GetColourMode() == 2 ? 0xFFFFFF : kVoltCursor, 0, 0);
        p.DrawTextTransparent(CString(letters[i]), 0, RECT{ax, ay, ax + 180, ay + 202}, kAlignCentre | kAlignMiddle,
                              font);
        // The value line runs across the whole time range of the area.
        p.DrawLineWorld(r.area.timeLeft, value, r.area.timeRight, value, pen);
    }
    return true;
}

// --- channel information lines ------------------------------------------------------------------

bool CPrtGraph::DrawAnalogChInfoLine(const RECT& line, int ch, bool pulse, int font, COLORREF colour, double low,
                                     double high, bool colourBox, double factor, bool withName) {
    // Lays the line out as fields whose widths are measured from template strings, so columns line
    // up between lines. When a later field lacks room, the line simply ends there; every path
    // returns true.
    CGaugePlotter& p = *m_plotter;
    const COLORREF ink = m_job->ChInfoFont;
    auto width = [&](const char* t) { return p.MeasureText(CString(t), font).cx; };
    auto draw = [&](const CString& t, int x0, int w, unsigned align) {
        p.DrawTextTransparent(t, ink, RECT{x0, line.top, x0 + w, line.bottom}, align | kAlignMiddle, font);
    };
    // The closing bracket follows its text; a text too long for the field is cut before the
    // bracket rather than written under it.
    auto drawBracketed = [&](const char* open, const CString& t, int x0, int w) {
        // For example, "[ " + "ABC" + " ]" is drawn whole when it fits. Otherwise the text is cut
        // in a field narrowed by the width of " ]", and " ]" is drawn right-aligned at the field's
        // end.
        const CString whole = open + t + " ]";
        if (p.MeasureText(whole, font).cx <= w) {
            draw(whole, x0, w, kAlignStart);
            return;
        }
        const int close = width(" ]");
        draw(open + t, x0, w - close, kAlignStart);
        draw(" ]", x0, w, kAlignEnd);
    };
    int x = line.left;
    if (withName) {
        // The name field is as wide as "CH00 *" when a colour box follows the name, and as "CH00 "
        // when it does not.
        const int nameWidth = width(colourBox ? "CH00 *" : "CH00 ");
        if (x + nameWidth > line.right)
            return true;
        draw(pulse ? GetPulseChannelName(ch) : GetChannelName(ch), x, nameWidth, kAlignStart);
        if (colourBox) {
            const int b0 = x + width("CH00 ");
            // The colour box takes the place of the '*' in the template, inset 30 from the top and
            // bottom of the line.
            p.FillRect(RECT{b0, line.top + 30, b0 + width("*"), line.bottom - 30}, colour);
        }
        x += nameWidth + width(" ");
    }
    // The scale fields are drawn only if their whole template width fits. Otherwise they are
    // skipped as one group, and the filter field follows straight after the name.
    if (x + width("00000000000V  fs  (00000000000V x1/2.5 )  00000%") <= line.right) {
        const PrintDisplayItem* item = pulse ? FindViewPulseItem(ch) : FindViewAnalogItem(ch);
        // The full-scale form is used unless the view item's scaleMode is nonzero. A nonzero
        // scaling mode in the header, or m_nFunction 7 for analog channels 8 and up, also selects
        // the lower-to-upper form.
        bool fullScale = !(item && item->scaleMode != 0);
        if (m_header) {
            if (pulse ? m_header->GetPulseScalingMode(0, ch) != 0 : m_header->GetScalingMode(0, ch) != 0)
                fullScale = false;
            if (!pulse && m_header->m_nFunction == 7 && ch >= 8)
                fullScale = false;
        }
        if (fullScale) {
            // Full-scale form: the full-scale value with "  fs  (", then the range or coupling
            // text, the magnification, ")  ", and the position.
            int w = width("00000000000V  fs  (");
            draw((pulse ? FormatPulseFullScale(ch, low, high) : FormatFullScale(ch, low, high)) + "  fs  (", x, w,
                 kAlignEnd);
            x += w;
            w = width("00000000000V ");
            draw((pulse ? GetCouplingText(ch) : GetRangeText(ch)) + " ", x, w, kAlignEnd);
            x += w;
            w = width("x1/2.5 )  ");
            // A long magnification is cut before the closing bracket rather than written under it.
            draw(pulse ? FormatPulseMagnification(ch, factor) : FormatMagnification(ch, factor), x,
                 w - width(")  "), kAlignStart);
            draw(")  ", x, w, kAlignEnd);
            x += w;
            w = width("00000%");
            draw(pulse ? FormatPulsePosition(ch) : FormatPosition(ch), x, w, kAlignEnd);
            x += w;
        } else {
            // Lower-to-upper form: the lower value, string 28006 centred between the values, the
            // upper value, and the unit in brackets.
            int w = width("00000000000");
            draw(pulse ? FormatPulseLowerValue(ch, low, high) : FormatLowerValue(ch, low, high), x, w, kAlignEnd);
            x += w;
            w = width("V  fs  (");
            draw(LoadStringResource(28006), x, w, kAlignCentre);
            x += w;
            w = width("00000000000");
            draw(pulse ? FormatPulseUpperValue(ch, low, high) : FormatUpperValue(ch, low, high), x, w, kAlignEnd);
            x += w;
            w = width(" [ WWWWWWW ]");
            drawBracketed(" [ ", pulse ? GetPulseUnitText(ch) : GetChannelUnitText(ch), x, w);
            x += w;
        }
    }
    // The filter field, as wide as "00000Hz", is reserved on pulse lines too, but stays blank
    // there.
    x += width(" ");
    int w = width("00000Hz");
    if (x + w > line.right)
        return true;
    if (!pulse)
        draw(GetFilterText(ch), x, w, kAlignEnd);
    x += w + width(" ");
    if (!pulse && m_header) {
        const int family = static_cast<int>(m_header->m_nModelFamily);
        // The ratio field is added only for analog channels whose header model family is one of
        // these five codes.
        if (family == 6 || family == 14 || family == 16 || family == 18 || family == 19) {
            w = width("1000:1");
            if (x + w > line.right)
                return true;
            draw(GetRatioText(ch), x, w, kAlignEnd);
            x += w + width(" ");
        }
    }
    // The comment field comes last, with room for a bracketed text as wide as the template of W's.
    w = width("[ WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW ]");
    if (x + w > line.right)
        return true;
    drawBracketed("[ ", pulse ? GetPulseCommentText(ch) : GetChannelCommentText(ch), x, w);
    return true;
}

bool CPrtGraph::DrawChInfo(const PrintGraphBlock& r, int block) {
    const PrintSettings& s = *m_job;
    if (!s.ChInfo || r.traceCount <= 0)
        return true;
    CGaugePlotter& p = *m_plotter;
    p.MapRect(AreaOf(r.logicArea));
    const int font = p.AddFont(&s.ChInfoLogFont, s.ChInfoFontSize, 0);
    if (font < 0)
        return false;
    double fx = 1, fy = 1;
    ReadGridFactors("VTGRAPH", block, fx, fy);
    const ChInfoBand band = ChInfoLayout(r);
    const int L = band.lineHeight;
    const int frameW = r.area.frame.right - r.area.frame.left;
    for (int k = 0; k < band.rows; ++k) {
        // Row k shows trace traceCount - 1 - k. When rows are fewer than traces, the traces listed
        // first get no line.
        const PrintTraceEntry& e = r.traces[r.traceCount - 1 - k];
        const int top = band.top + L * k;
        const RECT line{0, top, frameW, top + L};
        DrawAnalogChInfoLine(line, e.channel, e.kind == 1, font, e.colour, r.area.valueBottom, r.area.valueTop, true,
                             fy, true);
    }
    return true;
}

int CPrtGraph::DrawXyChInfoHead(const RECT& line, int graph, int font, COLORREF colour, bool first) {
    CGaugePlotter& p = *m_plotter;
    auto width = [&](const char* t) { return p.MeasureText(CString(t), font).cx; };
    const int head = width("XY00 *    ");
    const int axis = width("W");
    const int blanks = width("        ");
    if (line.left + head + axis + blanks > line.right)
        return -1;
    const COLORREF ink = m_job->ChInfoFont;
    if (first) {
        CString name;
        // Graph numbers are zero-based: graph 0 is named XY1.
        name.Format("XY%d", graph + 1);
        p.DrawTextTransparent(name, ink, RECT{line.left, line.top, line.left + head, line.bottom},
                              kAlignStart | kAlignMiddle, font);
        const int b0 = line.left + width("XY00 ");
        p.FillRect(RECT{b0, line.top + 30, b0 + width("*"), line.bottom - 30}, colour);
    }
    p.DrawTextTransparent(CString(first ? "X" : "Y"), ink,
                          RECT{line.left + head, line.top, line.left + head + axis, line.bottom},
                          kAlignEnd | kAlignMiddle, font);
    return head + axis + blanks;
}

bool CPrtGraph::DrawXyChInfo(const PrintXyGraphBlock& r, int block) {
    const PrintSettings& s = *m_job;
    if (!s.ChInfo || r.graphCount <= 0)
        return true;
    CGaugePlotter& p = *m_plotter;
    p.MapRect(AreaOf(r.area));
    const int font = p.AddFont(&s.ChInfoLogFont, s.ChInfoFontSize, 0);
    if (font < 0)
        return false;
    double fx = 1, fy = 1;
    ReadGridFactors("XYGRAPH", block, fx, fy);
    const int L = std::max(1, LineHeight(s.ChInfoFontSize));
    const int frameH = r.area.frame.bottom - r.area.frame.top, frameW = r.area.frame.right - r.area.frame.left;
    // X gauges below the area leave its bottom to the lines; gauges INSIDE take the band their
    // positions reach up into the area, and the lines stand above it.
    int below = 0;
    // Negative gauge positions lie below the area. The deepest one decides the room kept:
    // positions -100 and -300 give below = 300.
    for (int k = 0; k < r.xgauges.count && k < kMaxBlockGauges; ++k)
        below = std::max(below, -r.xgauges.gauges[k].position);
    const int slot = 2 * (L + 50);
    // Each graph takes two lines, each of height L and followed by 50. For example, frame height
    // 6000, L 300 and below 400 give slot 700 and (6000 - 300 - 400) / 700 = 7 graphs at most.
    const int shown = std::min(std::max(0, (frameH - L - below) / slot), r.graphCount);
    for (int k = 0; k < shown; ++k) {
        const PrintXyTraceEntry& e = r.graphs[k];
        // The last slot's second line ends 50 above the frame's bottom (or the X gauges).
        const int top = frameH - below - slot * shown + slot * k;
        for (int half = 0; half < 2; ++half) {
            const RECT line{0, top + half * (L + 50), frameW, top + half * (L + 50) + L};
            const int off = DrawXyChInfoHead(line, e.graph, font, e.colour, half == 0);
            // A head that does not fit gives -1. That line is then left blank, but the other line
            // of the pair is still tried.
            if (off < 0)
                continue;
            const RECT rest{line.left + off, line.top, line.right, line.bottom};
            if (half == 0)
                DrawAnalogChInfoLine(rest, e.xChannel, e.xIsPulse != 0, font, e.colour, r.area.timeLeft,
                                     r.area.timeRight, false, fx, false);
            else
                DrawAnalogChInfoLine(rest, e.yChannel, e.yIsPulse != 0, font, e.colour, r.area.valueBottom,
                                     r.area.valueTop, false, fy, false);
        }
    }
    return true;
}

bool CPrtGraph::DrawXyRangeLine(const PrintXyGraphBlock& r) {
    // No range line is drawn under m_nFunction 3 or for a block without graphs.
    if ((m_header && m_header->m_nFunction == 3) || r.graphCount <= 0)
        return true;
    CGaugePlotter& p = *m_plotter;
    p.MapRect(AreaOf(r.area));
    const PrintSettings& s = *m_job;
    const int font = p.AddFont(&s.ChInfoLogFont, s.ChInfoFontSize, 0);
    if (font < 0)
        return false;
    const double dt = GetSampleInterval();
    const std::int64_t trigger = m_header ? m_header->m_nTriggerSample : 0;
    CString a, b;
    // Both times are measured from the trigger and end at the last sample, start + count - 1. For
    // example, start 1000, trigger 500, count 2000 and interval 0.001 give 0.5 and 2.499.
    CGaugePlotter::FormatTimeValueText(a, static_cast<double>(r.startSample - trigger) * dt);
    CGaugePlotter::FormatTimeValueText(b, static_cast<double>(r.startSample + r.sampleCount - 1 - trigger) * dt);
    // A blank between the caption and the start time, as between the other parts.
    const CString text = LoadStringResource(28007) + " " + a + " " + LoadStringResource(28006) + " " + b;
    const int L = LineHeight(s.ChInfoFontSize);
    // The line is right-aligned at the top of the area, across the frame's width.
    p.DrawTextTransparent(text, s.ChInfoFont, RECT{0, 0, r.area.frame.right - r.area.frame.left, L},
                          kAlignEnd | kAlignTop, font);
    return true;
}
