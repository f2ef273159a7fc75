// The drawing of each part of the time-axis view: the view's state becomes the plain
// values of the drawing helpers, which draw on any context (image, printer, metafile).
#include <algorithm>
#include <cmath>

#include "document/LmtrDoc.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/StringTable.h"
#include "platform/gdi/SysColor.h"
#include "views/wave/CursorDraw.h"
#include "views/wave/LogicPlot.h"
#include "views/wave/MarkerGeometry.h"
#include "views/wave/WaveChildFrame.h"
#include "views/wave/WaveView.h"

using namespace lm::wave;

// Builds the time-axis frame shared by the grid, time axis, range bar and cursor helpers. The zoom
// step at the current time magnification gives the n/d ratio. The scroll offset, display start,
// division width and horizontal division count are copied from the view. The sample count stays 0
// while the view holds no samples.
TimeFrame CWaveView::MakeTimeFrame() const {
    TimeFrame t;
    const ZoomStep z = m_zoom.At(m_timeMag);
    t.n = z.n;
    t.d = z.d;
    t.scroll = m_scroll;
    t.firstSample = m_marks.dataStart;
    // The time axis and the grid's vertical lines count from the record's trigger sample.
    const CLmtrDoc* doc = GetLmtrDoc();
    t.trigger = doc ? doc->GetHead(0).m_nTriggerSample : 0;
    // Marks are placed relative to the display range's start and end with it.
    t.sampleCount = m_count > 0 ? GetDisplayCount() : 0;
    t.divisionWidth = m_pxPerDiv;
    t.divisions = m_layout.horizontalDivisions;
    return t;
}

// A null dc is not checked here, so callers must pass a valid one. A printer context or a metafile
// capture both count as off-screen, so the helpers skip any screen-only behaviour.
bool CWaveView::IsScreenDC(CDC* dc) const { return !dc->IsPrinting() && !m_metafileCapture; }

// The graph index is clamped, so an index past the end takes the last graph's rectangle and a
// negative one takes the first. The trace count is dataEnd + 1 held within 0..m_count. For
// example, dataEnd 999 with m_count 800 gives 800, and a dataEnd of -1 gives 0.
TraceFrame CWaveView::MakeTraceFrame(int graph, bool screen) const {
    TraceFrame f;
    const ZoomStep z = m_zoom.At(m_timeMag);
    f.graph = m_layout.graph[static_cast<std::size_t>(std::clamp(graph, 0, kMaxGraphs - 1))];
    f.n = z.n;
    f.d = z.d;
    // The scroll origin counts from the display range's start; the traces end with the range.
    f.scroll = m_marks.dataStart + m_scroll;
    f.sampleCount = std::clamp<std::int64_t>(m_marks.dataEnd + 1, 0, m_count);
    f.envelope = m_envelope;
    f.screen = screen;
    // The escape callback needs a non-const view so that a long draw can poll CheckEscape between
    // rows. The frame must not outlive the view it points to.
    CWaveView* self = const_cast<CWaveView*>(this);
    f.escape = [self] { return self->CheckEscape(); };
    // Without a document the summaries pointer is left as the TraceFrame default.
    if (const CLmtrDoc* doc = GetLmtrDoc()) f.summaries = &doc->GetScanSummaries();
    return f;
}

// A graph index outside the current graph count draws nothing. The grid's horizontal lines come
// from the division count and height; its vertical spacing comes from MakeTimeFrame.
void CWaveView::DrawGrid(CDC* dc, int graph) {
    if (graph < 0 || graph >= GetGraphCount()) return;
    GridParams g;
    g.graph = m_layout.graph[static_cast<std::size_t>(graph)];
    g.verticalDivisions = m_divisions;
    g.divisionHeight = m_layout.divisionHeight;
    g.gridType = m_style.gridType;
    // The volt magnification is clamped to 0..10 before it indexes the volts-per-division table.
    // Out-of-range values therefore use the first or the eleventh entry.
    const VoltDivEntry& v = m_voltDiv[static_cast<std::size_t>(std::clamp(m_voltMag, 0, 10))];
    g.emphasisPeriod = v.emphasisPeriod;
    g.emphasisOffset = v.emphasisOffset;
    g.auxPeriod = v.auxPeriod;
    // Auxiliary line type 0 means dotted lines; every other type means solid.
    g.auxDotted = m_style.gridAuxLineType == 0;
    g.emphasisColour = ConvertColor(m_style.gridEmpLineColor, true);
    g.auxColour = ConvertColor(m_style.gridAuxLineColor, true);
    g.dotColour = ConvertColor(m_style.gridDotColor, true);
    g.graphBackground = ConvertColor(m_style.waveBkgColor, false);
    g.windowBackground = m_style.wndBkgColor;
    g.screen = IsScreenDC(dc);
    // The clip box is only consulted on screen and only when the context has an attribute DC to
    // query.
    g.useClipBox = g.screen && dc->m_hAttribDC != nullptr;
    g.frameSizing = m_frameSizing;
    lm::wave::DrawGrid(dc, MakeTimeFrame(), g);
}

// Fills out with what a trace helper needs to read and scale one analog or pulse item from the raw
// data block. It returns false for a missing item, an item not in use, null data, or a start
// offset outside m_dataSize. The layout and type are written before the offset check, so out may
// be partly filled on false. out must not be null.
bool CWaveView::MakeAnalogChannel(int item, bool pulse, const BYTE* data, AnalogChannel* out) const {
    const DisplayItem* it = GetItem(pulse ? kPlsKind : kAnaKind, GetCurrentSheet(), item);
    if (!it || !it->inUse || !data) return false;
    AnalogChannel& c = *out;
    c.layout = m_layoutCode;
    c.type = it->sampleType;
    const bool familyB = IsFamilyBLayout(m_layoutCode);
    // Family B positions are byte offsets. Other layouts count samplePos in 2-byte steps, so
    // samplePos 5 starts at byte 10.
    const std::int64_t pos = familyB ? std::int64_t{it->samplePos} : 2 * std::int64_t{it->samplePos};
    if (pos < 0 || pos >= m_dataSize) return false;
    c.args.base = data + pos;
    c.available = m_dataSize - pos;
    // Only family B uses separate row blocks. The block number is clamped to 0..3 so that it
    // always indexes m_rowStride.
    const int block = familyB ? std::clamp(it->blockNumber, 0, 3) : 0;
    c.args.stride = m_rowStride[block];
    // In family B the pair distance is the byte gap from the first to the second position. For
    // example, positions 4 and 12 give 8. Other layouts always use 2.
    c.args.pairDistance = familyB ? std::int64_t{it->secondPos} - it->samplePos : 2;
    c.args.rawOffset = it->rawOffset;
    c.args.mask = it->bitMask;
    // The shift is masked to 0..31 so that a 32-bit shift never exceeds the word width.
    c.args.shift = static_cast<int>(it->bitShift & 31);
    const CRect& g = m_layout.graph[static_cast<std::size_t>(std::clamp(it->graph, 0, kMaxGraphs - 1))];
    // The scale starts from the graph's height and division grid. The item's zero, base, gain and
    // display offset then replace the defaults.
    c.scale = YScale::ForGraph(g.Height(), m_layout.divisionHeight, m_divisions);
    c.scale.zero = it->zeroOffset;
    c.scale.base = it->baseValue;
    c.scale.gain = it->gain;
    c.scale.offset = it->displayOffset;
    // The channel points at the item's own pen rather than owning one, so it is only valid while
    // the item exists.
    c.pen = const_cast<CPen*>(&it->pen);
    c.colour = ConvertColor(it->colour, true);
    return true;
}

// Nothing happens when step is false or when the parent frame is not a CWaveChildFrame.
void CWaveView::StepFrameProgress(bool step) {
    if (!step) return;
    if (auto* frame = dynamic_cast<CWaveChildFrame*>(GetParentFrame())) frame->StepProgress();
}

// Collects the drawable analog items in m_drawOrder, so later items paint over earlier ones. It
// skips hidden items, items on a graph that does not exist, and family B blocks that BlockDrawable
// rejects at the current timebase ratio. Progress advances once per trace actually drawn.
void CWaveView::DrawAnalogChannels(CDC* dc, const BYTE* data, bool stepProgress) {
    if (!dc || !data) return;
    std::vector<std::pair<int, AnalogChannel>> drawn;  // graph, channel
    for (int k : m_drawOrder) {
        const DisplayItem* it = GetItem(kAnaKind, GetCurrentSheet(), k);
        if (!it || !it->shown || it->graph < 0 || it->graph >= GetGraphCount()) continue;
        if (m_familyB && !BlockDrawable(it->blockNumber, m_timebaseRatio)) continue;
        AnalogChannel ch;
        if (MakeAnalogChannel(k, false, data, &ch)) drawn.emplace_back(it->graph, ch);
    }
    // The screen flag additionally requires an attribute DC, matching the condition used for the
    // grid's clip box.
    const bool screen = IsScreenDC(dc) && dc->m_hAttribDC;
    // The summary pass only runs for two or more channels, and it uses the frame of the first
    // channel's graph.
    if (drawn.size() > 1 && !m_drawAborted) {
        // Interleaved channels: their rows are read once for all of them.
        std::vector<AnalogChannel> channels;
        for (const auto& d : drawn) channels.push_back(d.second);
        FillTraceSummaries(dc, MakeTraceFrame(drawn.front().first, screen), channels);
    }
    // m_drawAborted is checked before each trace, so an abort stops the remaining channels without
    // stepping progress for them.
    for (const auto& [graph, ch] : drawn) {
        if (m_drawAborted) break;
        DrawAnalogTrace(dc, MakeTraceFrame(graph, screen), ch);
        StepFrameProgress(stepProgress);
    }
}

// Draws the pulse items in index order. Hidden items, items on a missing graph, and items
// MakeAnalogChannel rejects are skipped, and none of these step the progress.
void CWaveView::DrawPulseChannels(CDC* dc, const BYTE* data, bool stepProgress) {
    if (!dc || !data) return;
    if (!m_familyB) {
        // Family A has no pulse traces; its shown pulse items still step the progress.
        for (int k = 0; k < GetPlsItemCount(); ++k)
            if (const DisplayItem* it = GetItem(kPlsKind, GetCurrentSheet(), k); it && it->shown) StepFrameProgress(stepProgress);
        return;
    }
    for (int k = 0; k < GetPlsItemCount(); ++k) {
        if (m_drawAborted) break;
        const DisplayItem* it = GetItem(kPlsKind, GetCurrentSheet(), k);
        if (!it || !it->shown || it->graph < 0 || it->graph >= GetGraphCount()) continue;
        AnalogChannel ch;
        if (!MakeAnalogChannel(k, true, data, &ch)) continue;
        DrawPulseTrace(dc, MakeTraceFrame(it->graph, IsScreenDC(dc) && dc->m_hAttribDC), ch);
        StepFrameProgress(stepProgress);
    }
}

// Returns early without stepping progress when there is no logic item, no data or no samples.
// Otherwise it steps progress exactly once after all passes, even if a pass aborted. Each graph is
// described by its top and half its height, given twice.
void CWaveView::DrawLogicTraces(CDC* dc, const BYTE* data, bool stepProgress) {
    const int count = GetLogItemCount();
    if (!dc || !data || count == 0 || m_count == 0) return;
    std::vector<LogicGraph> graphs;
    for (int g = 0; g < GetGraphCount(); ++g) {
        const CRect& r = m_layout.graph[static_cast<std::size_t>(g)];
        graphs.push_back({r.top, r.Height() / 2, r.Height() / 2});
    }
    // The visible channels by the word that holds their bit: one pass over the columns for
    // each word (family A real-time files and family B keep a word per logic channel).
    struct Pass {
        const DisplayItem* item;  // the first channel of the word: its place
        std::vector<LogicChannel> channels;
    };
    std::vector<Pass> passes;
    for (int k = 0; k < count; ++k) {
        const DisplayItem* it = GetItem(kLogKind, GetCurrentSheet(), k);
        // Family B also drops logic items that are not in use. Family A draws shown items whether
        // or not they are in use.
        if (!it || !it->shown || (m_familyB && !it->inUse) || it->graph < 0 || it->graph >= GetGraphCount()) continue;
        // An item whose offset and gain put it outside the visible band, or that has no sample
        // position, is left out before any pass is built.
        if (!LogicChannelVisible(it->displayOffset, it->gain) || it->samplePos < 0) continue;
        if (m_familyB && !BlockDrawable(it->blockNumber, m_timebaseRatio)) continue;
        // The bit shift picks the channel's bit within the shared word. The graph and pen let one
        // pass draw bits on different graphs.
        const LogicChannel c{static_cast<int>(it->bitShift), it->gain, it->displayOffset, it->graph,
                             const_cast<CPen*>(&it->pen)};
        // Two items share a pass only when their first position, second position and block number
        // all match.
        auto same = [it](const Pass& p) {
            return p.item->samplePos == it->samplePos && p.item->secondPos == it->secondPos &&
                   p.item->blockNumber == it->blockNumber;
        };
        // The first item of a new pass becomes its place, so that item's positions and block
        // define where the word is read.
        if (auto p = std::find_if(passes.begin(), passes.end(), same); p != passes.end()) p->channels.push_back(c);
        else passes.push_back({it, {c}});
    }
    if (passes.empty()) return;
    // At least one pass exists here, so some item had a graph index below GetGraphCount(). That
    // keeps the index GetGraphCount() - 1 valid.
    const int lastBottom = m_layout.graph[static_cast<std::size_t>(GetGraphCount() - 1)].bottom;
    // One frame serves every pass. Each channel carries its own graph index, so graph 0 here only
    // sets the shared timing.
    const TraceFrame f = MakeTraceFrame(0, IsScreenDC(dc) && dc->m_hAttribDC);
    for (const Pass& p : passes) {
        if (m_drawAborted) break;
        const std::int64_t pos = p.item->samplePos;
        // A word that starts at or past the end of the data is skipped. Later words may still be
        // drawn.
        if (pos >= m_dataSize) continue;
        LogicSource s;
        s.layout = m_layoutCode;
        s.base = data + pos;
        s.available = m_dataSize - pos;
        s.stride = m_rowStride[std::clamp(p.item->blockNumber, 0, 3)];
        s.pairDistance = std::int64_t{p.item->secondPos} - p.item->samplePos;
        // An aborted helper ends all remaining passes. The final argument is 1 on screen and 0 for
        // printers and metafiles.
        if (lm::wave::DrawLogicTraces(dc, f, s, graphs, p.channels, lastBottom, IsScreenDC(dc) ? 1 : 0) ==
            TraceResult::Aborted)
            break;
    }
    StepFrameProgress(stepProgress);
}

// The label hit rectangle is emptied before any early return, so a hidden or empty axis leaves no
// stale click area. Nothing is drawn without a device context, a document or samples, while the
// axis is switched off, or when its type is 0.
void CWaveView::DrawTimeAxis(CDC* dc, int keepLeft, int keepRight) {
    // The label's in-place edit would stand over a label that moves: it ends here.
    EndInPlaceEdit(false);
    m_timeLabelHit.SetRectEmpty();
    const CLmtrDoc* doc = GetLmtrDoc();
    if (!dc || !doc || m_count == 0 || !m_style.time || m_style.timeType == 0) return;
    TimeAxisParams p;
    p.axis = m_layout.timeAxis;
    p.graph = m_layout.graph[static_cast<std::size_t>(GetGraphCount() - 1)];
    p.timeType = m_style.timeType;
    p.height = m_style.timeHeight;
    p.textColour = ConvertColor(m_style.timeTextColor, true);
    CFont font;
    // The font is local and lives until the function returns. The helper may use p.font only
    // during the call.
    font.CreateFontIndirect(&m_style.timeFont);
    p.font = &font;
    const int notation = m_style.timeNotation;
    const bool ms = m_style.timeMilliSec;
    p.formatLabel = [doc, notation, ms](std::int64_t v) {
        return doc->FormatTimeAxisLabel(v, notation, true, false, 0, ms);  // v counts from the trigger
    };
    p.formatValue = [doc, notation, ms](std::int64_t v) {
        return doc->FormatTimeAxisValue(v, notation, false, false, 0, ms);  // v is a sample index
    };
    CString middle;
    // The header's time-axis label and the zoom's time per division.
    middle.Format(LoadStringResource(21201).GetString(), doc->GetHead(0).GetTimeAxisLabel().GetString(),
                  GetRatioText(m_timeMag).GetString());
    p.middleText = middle;
    p.keepLeft = keepLeft;
    p.keepRight = keepRight;
    // The returned rectangle is where the middle label was drawn. It is kept for hit testing and
    // the in-place edit.
    m_timeLabelHit = lm::wave::DrawTimeAxis(dc, MakeTimeFrame(), p);
}

// Slot 0 of m_rangeHit is the cursor range and slot 1 is the save section. Both are emptied first
// so that nothing hidden stays clickable.
void CWaveView::DrawRangeBar(CDC* dc) {
    m_rangeHit[0].SetRectEmpty();
    m_rangeHit[1].SetRectEmpty();
    if (!dc || m_count == 0 || !m_style.waveStatus) return;
    const TimeFrame t = MakeTimeFrame();
    const bool a = m_marks.timeShown[m_marks.timeSet][0], b = m_marks.timeShown[m_marks.timeSet][1];
    const std::int64_t pa = m_marks.GetTimeCursor(0), pb = m_marks.GetTimeCursor(1);
    if (a || b) {
        // When both cursors show, the span runs from the smaller to the larger position. With only
        // A it runs from A to dataEnd, and with only B from dataStart to B. For example, A at 300
        // with dataEnd 999 spans 300..999.
        const std::int64_t from = a && b ? std::min(pa, pb) : (a ? pa : m_marks.dataStart);
        const std::int64_t to = a && b ? std::max(pa, pb) : (a ? m_marks.dataEnd : pb);
        m_rangeHit[0] = DrawRangeSpan(dc, t, m_layout.rangeBar, from, to, ConvertColor(m_style.csrRangeColor, true), 0);
    }
    if (m_style.saveMarker)
        m_rangeHit[1] = DrawRangeSpan(dc, t, m_layout.rangeBar, m_marks.sectionStart, m_marks.sectionEnd,
                                      ConvertColor(m_style.saveRangeColor, true), 1);
}

// Each of the two time cursors gets one hit rectangle per graph, and slots for graphs beyond the
// current count stay empty. Cursor positions are passed relative to dataStart.
void CWaveView::DrawCursors(CDC* dc) {
    if (!dc || m_count == 0) return;
    const TimeFrame t = MakeTimeFrame();
    CursorStyle style;
    style.lineType = m_cursorLines[0].type;
    style.lineStyle = m_cursorLines[0].style;
    style.linePen = &m_cursorPens[0];
    style.solidPen = &m_cursorThinPens[0];
    style.dottedPen[0] = &m_auxPens[0][0];
    style.dottedPen[1] = &m_auxPens[0][1];
    style.screen = IsScreenDC(dc);
    for (int c = 0; c < 2; ++c)
        for (int g = 0; g < kMaxGraphs; ++g) {
            m_timeCursorHit[c][g].SetRectEmpty();
            if (g >= GetGraphCount()) continue;
            m_timeCursorHit[c][g] =
                DrawTimeCursorLine(dc, t, {m_layout.graph[static_cast<std::size_t>(g)], m_divisions, m_layout.divisionHeight},
                                   m_marks.GetTimeCursor(c) - m_marks.dataStart, c, m_marks.timeShown[m_marks.timeSet][c],
                                   style);
        }
    // The volt cursors copy the time style, keeping its screen flag and its thin solid pen. Only
    // their line type, line style, line pen and dotted pens change to set 1.
    CursorStyle volt = style;
    volt.lineType = m_cursorLines[1].type;
    volt.lineStyle = m_cursorLines[1].style;
    volt.linePen = &m_cursorPens[1];
    volt.dottedPen[0] = &m_auxPens[1][0];
    volt.dottedPen[1] = &m_auxPens[1][1];
    for (int c = 0; c < 2; ++c) {
        for (CRect& r : m_voltCursorHit[c]) r.SetRectEmpty();
        const std::uint32_t key = m_marks.voltChannel[c];
        // Bit 16 of the key selects a pulse item and the low 16 bits give the number looked up.
        // For example, 0x10003 looks up pulse item 3.
        const bool pulse = (key >> 16) & 1;
        const int n = pulse ? FindPlsItem(0, key & 0xFFFF) : FindAnaItem(0, key & 0xFFFF);
        // A channel that cannot be found leaves both of this cursor's hit rows empty.
        if (n < 0) continue;
        const DisplayItem* it = GetItem(pulse ? kPlsKind : kAnaKind, GetCurrentSheet(), n);
        // Only the graph of the chosen channel receives a hit rectangle. The stored volt value is
        // divided by 100 before drawing.
        const int g = std::clamp(it->graph, 0, kMaxGraphs - 1);
        m_voltCursorHit[c][g] =
            DrawVoltCursorLine(dc, {m_layout.graph[static_cast<std::size_t>(g)], m_divisions, m_layout.divisionHeight},
                               m_marks.GetVoltCursor(c) / 100.0, c, m_marks.voltShown[m_marks.voltSet][c], volt);
    }
}

// Does nothing for a graph index outside the current count or while there are no samples. The
// sample is passed relative to dataStart.
void CWaveView::DrawXorSampleLine(CDC* dc, std::int64_t sample, int graph) {
    if (!dc || m_count == 0 || graph < 0 || graph >= GetGraphCount()) return;
    // The reference pen is created once, on first use. A later change of the reference colour does
    // not reach it while the handle still exists.
    if (!m_referencePen.GetSafeHandle())
        m_referencePen.CreatePen(PS_DOT, 1, ConvertColor(m_style.referLineColor, true));
    lm::wave::DrawXorSampleLine(dc, MakeTimeFrame(),
                                {m_layout.graph[static_cast<std::size_t>(graph)], m_divisions, m_layout.divisionHeight},
                                sample - m_marks.dataStart, &m_referencePen);
}

// The y of a trace at the last sample on screen, mapped as the trace maps it; false when the
// channel's samples are not in the mapping.
bool CWaveView::TraceYAtLastSample(int item, bool pulse, const BYTE* data, int* y) const {
    // Reuses MakeAnalogChannel so that the marker's y comes from the same scale as the drawn
    // trace.
    AnalogChannel ch;
    if (!MakeAnalogChannel(item, pulse, data, &ch)) return false;
    if (pulse) {
        // Pulse traces exist for the single-value layouts only, their counts big-endian.
        if (ch.layout != 7 && ch.layout != 9 && ch.layout != 11) return false;
        // Any of the three accepted layouts is then read as layout 9 with 16-bit samples.
        ch.layout = 9;
        ch.type = kSample16;
    }
    const DisplayItem* it = GetItem(pulse ? kPlsKind : kAnaKind, GetCurrentSheet(), item);
    const CRect& g = m_layout.graph[static_cast<std::size_t>(std::clamp(it->graph, 0, kMaxGraphs - 1))];
    // The last sample on screen is the earlier of dataEnd and the screen's right edge. For
    // example, dataStart 100, scroll 50 and a width of 400 samples give 549; with dataEnd 500 the
    // result is 500.
    const std::int64_t last = std::min(m_marks.dataEnd, m_marks.dataStart + m_scroll + ScreenWidthInSamples() - 1);
    // Family A layouts are checked as 16-bit samples whatever the item's type, and family B
    // layouts use the item's own type.
    if (last < 0 || !ChannelFitsMapping(ch.layout, IsFamilyBLayout(ch.layout) ? ch.type : kSample16, ch.args, m_count,
                                        ch.available))
        return false;
    *y = g.top + ch.scale.centre;
    if (!IsFamilyBLayout(ch.layout)) {
        std::int16_t mx, mn;
        // Scanning a single sample makes its max and min the same value, so the max alone gives
        // the trace's y.
        if (const auto scan = PickScanA(ch.layout)) scan(ch.args, last, 1, &mx, &mn), *y = g.top + ValueToY(ch.scale, mx);
    } else if (ch.type == kSampleFloat) {
        float mx, mn;
        if (const auto scan = PickScanFloat(ch.layout)) scan(ch.args, last, 1, &mx, &mn), *y = g.top + FloatToY(ch.scale, mx);
    } else if (ch.type == kSampleInt32 || ch.type == kSampleBitField) {
        std::uint32_t mx, mn;
        if (const auto scan = PickScanB32(ch.layout, ch.type)) scan(ch.args, last, 1, &mx, &mn), *y = g.top + Value32ToY(ch.scale, mx);
    } else {
        std::uint16_t mx, mn;
        if (const auto scan = PickScanB16(ch.layout)) scan(ch.args, last, 1, &mx, &mn), *y = g.top + ValueToYUnsigned(ch.scale, mx);
    }
    return true;
}

// The hit list is cleared first, so a skipped draw leaves no markers to click. SaveDC and
// RestoreDC put back the font, pen, modes and colours the loop changes. The selected brush is also
// restored after each polygon.
void CWaveView::DrawChMarkers(CDC* dc) {
    m_chMarkerHits.clear();
    const CLmtrDoc* doc = GetLmtrDoc();
    if (!dc || !dc->GetSafeHdc() || !doc || m_count == 0 || !m_style.chMarker) return;
    const CWaveHeadInfo& head = doc->GetHead(0);
    CFont font;
    font.CreateFontIndirect(&m_style.chMarkerFont);
    const int saved = dc->SaveDC();
    dc->SelectObject(&font);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(ConvertColor(m_style.chMarkerTextColor, true));
    CPen border(PS_SOLID, 1, ConvertColor(m_style.chMarkerBorderColor, true));
    dc->SelectObject(&border);
    // The box: the region's width less 2, the font's height of "[gyW]" and 4.
    const int w = std::max(8, m_style.chMarkerRegionWidth - 2);
    const int h = std::max(8, static_cast<int>(dc->GetTextExtent("[gyW]", 5).cy) + 4);
    const BYTE* data = doc->GetDataBase(0, 1);
    // While a channel is dragged only its own marker is drawn.
    const bool dragging = m_dragMode == 11 && m_channelDrag.kind >= 0 && m_channelDrag.markerAlone;
    auto text = [&](int kind, const DisplayItem* it) {
        const int unit = static_cast<int>(it->unit), ch = static_cast<int>(it->channel);
        CString number, comment;
        // Logic channel numbers split into a letter group of 4 bits and a bit within it. For
        // example, channel 6 gives group B, bit 3.
        if (kind == kLogKind) {
            if (m_numberedNames) number.Format(LoadStringResource(21060).GetString(), unit + 1, 'A' + ch / 4, ch % 4 + 1);
            else number = head.GetLogicBitName(unit, ch / 4, ch % 4, 0);
            comment = head.GetLogicBitComment(unit, ch / 4, ch % 4);
        } else {
            if (m_numberedNames) number.Format(LoadStringResource(21056).GetString(), unit + 1, ch + 1);
            else number = kind == kPlsKind ? head.GetPulseChannelName(unit, ch, 0) : head.GetChannelName(unit, ch, 0);
            comment = kind == kPlsKind ? head.GetPulseComment(unit, ch) : head.GetChannelComment(unit, ch, true);
        }
        number.Trim();
        comment.Trim();
        // Type 1 shows the comment but falls back to the number when the comment is empty. Type 2
        // shows comment(number). Any other type shows the number alone.
        switch (m_style.chMarkerType) {
        case 1: return comment.IsEmpty() ? number : comment;
        case 2: {
            CString both;
            both.Format("%s(%s)", comment.GetString(), number.GetString());
            return both;
        }
        default: return number;
        }
    };
    auto draw = [&](int kind, int index) {
        const DisplayItem* it = GetItem(kind, GetCurrentSheet(), index);
        if (!it || !it->shown || it->graph < 0 || it->graph >= GetGraphCount()) return;
        const CRect& g = m_layout.graph[static_cast<std::size_t>(it->graph)];
        int y = 0;
        if (kind == kLogKind) {
            // A logic trace's y follows its display offset as a fraction of the half height. For
            // example, offset 0.5 in a graph 200 high puts it at top + 50.
            y = g.top + g.Height() / 2 - static_cast<int>(it->displayOffset * (g.Height() / 2));
        } else if (!TraceYAtLastSample(index, kind == kPlsKind, data, &y)) {
            return;
        }
        ChMarkerShape s;
        // An item whose marker PlaceChMarker cannot fit into the graph's marker column gets
        // neither a drawing nor a hit rectangle.
        if (!PlaceChMarker(m_layout.chMarker[static_cast<std::size_t>(it->graph)], y, w, h, &s)) return;
        CBrush fill(ConvertColor(it->colour, false));
        CBrush* old = dc->SelectObject(&fill);
        dc->Polygon(s.points, 5);
        dc->SelectObject(old);
        CRect box = s.box;
        // The text starts 0.8 of the box height to the right. For example, h 17 gives a shift of
        // 13 pixels.
        box.left += static_cast<int>(0.8 * h);  // the text starts beside the tip
        dc->DrawText(text(kind, it), &box, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        // The hit is the full marker box, not just the text area.
        m_chMarkerHits.push_back({kind, index, s.box});
    };
    // Drag kind 0 is analog, kind 1 is logic, and any other kind is pulse. When no drag is in
    // progress the kind is -1, which matches no item kind.
    const int dragKind = !dragging ? -1 : (m_channelDrag.kind == 0 ? kAnaKind : (m_channelDrag.kind == 1 ? kLogKind : kPlsKind));
    // A dragged logic channel brings its group of 4 bits along (code 14 from group 4 on: the
    // 16 bits of its word).
    int groupFirst = -1, groupCount = 0;
    UINT groupUnit = 0;
    if (dragKind == kLogKind)
        if (const DisplayItem* d = GetItem(kLogKind, GetCurrentSheet(), m_channelDrag.index)) {
            const int bit = static_cast<int>(d->channel), group = bit / 4;
            groupUnit = d->unit;
            // For example, with format 14 bit 37 lies in group 9, so bits 32..47 are brought
            // along. Bit 6 lies in group 1, so bits 4..7 are brought along.
            if (m_dataFormat == 14 && group >= 4) groupFirst = bit / 16 * 16, groupCount = 16;
            else groupFirst = group * 4, groupCount = 4;
        }
    // A bit only belongs to the dragged group if it is on the same unit.
    auto inGroup = [&](int i) {
        const DisplayItem* it = GetItem(kLogKind, GetCurrentSheet(), i);
        const int bit = it ? static_cast<int>(it->channel) : -1;
        return it && it->unit == groupUnit && bit >= groupFirst && bit < groupFirst + groupCount;
    };
    // Logic markers are drawn from the last index down, so lower-numbered markers land on top
    // where they overlap. Analog markers come last and cover both other kinds.
    if (m_style.chMarkerLogic)
        for (int i = GetLogItemCount() - 1; i >= 0; --i)
            if (!dragging || (dragKind == kLogKind && inGroup(i))) draw(kLogKind, i);
    if (m_style.chMarkerPulse && m_familyB)
        for (int i = 0; i < GetPlsItemCount(); ++i)
            if (!dragging || (dragKind == kPlsKind && i == m_channelDrag.index)) draw(kPlsKind, i);
    if (m_style.chMarkerAnalog)
        for (int k : m_drawOrder)
            if (!dragging || (dragKind == kAnaKind && k == m_channelDrag.index)) draw(kAnaKind, k);
    dc->RestoreDC(saved);
}

// The row is a flat index across analog, then pulse, then logic items, counting every item. For
// example, with counts 8, 2 and 16, row 11 is logic item 1. Out-of-range rows and missing items
// give an empty string.
CString CWaveView::FormatRemarkLabel(int row, int type) const {
    const CLmtrDoc* doc = GetLmtrDoc();
    const int sheet = GetCurrentSheet();
    const int counts[3] = {GetAnaItemCount(), GetPlsItemCount(), GetLogItemCount()};
    if (!doc || row < 0 || row >= counts[0] + counts[1] + counts[2]) return CString();
    const int kind = row < counts[0] ? kAnaKind : (row < counts[0] + counts[1] ? kPlsKind : kLogKind);
    const int index = kind == kAnaKind ? row : (kind == kPlsKind ? row - counts[0] : row - counts[0] - counts[1]);
    const DisplayItem* it = GetItem(kind, sheet, index);
    if (!it) return CString();
    // A negative type selects the style's remark type.
    if (type < 0) type = m_style.remarkType;
    const CWaveHeadInfo& head = doc->GetHead(0);
    const int unit = static_cast<int>(it->unit), ch = static_cast<int>(it->channel);
    auto trimmed = [](CString s) {
        s.Trim();
        return s;
    };
    CString comment, unitText, setting, number;
    if (kind == kLogKind) {
        const int group = ch / 4, bit = ch % 4;
        comment = trimmed(head.GetLogicBitComment(unit, group, bit));
        if (m_numberedNames)
            number.Format(LoadStringResource(21013).GetString(), unit + 1, 'A' + group, bit + 1);
        else
            number.Format(LoadStringResource(21009).GetString(), trimmed(head.GetLogicBitName(unit, group, bit, 0)).GetString());
    } else {
        const bool pulse = kind == kPlsKind;
        comment = trimmed(pulse ? head.GetPulseComment(unit, ch) : head.GetChannelComment(unit, ch, type != 3));
        unitText = trimmed(pulse ? head.GetPulseUnit(unit, ch) : head.GetChannelUnit(unit, ch));
        setting = trimmed(pulse ? head.GetPulseSettingLine(unit, ch) : head.GetChannelSettingLine(unit, ch));
        if (m_numberedNames)
            number.Format(LoadStringResource(21011).GetString(), unit + 1, ch + 1, unitText.GetString());
        else
            number.Format(LoadStringResource(21007).GetString(),
                          trimmed(pulse ? head.GetPulseChannelName(unit, ch, 0) : head.GetChannelName(unit, ch, 0)).GetString(),
                          unitText.GetString());
    }
    CString text;
    // Type 1 is the number alone, type 2 is the setting before the number, and type 3 is the
    // setting, a space and the comment before the number. Every other type is the comment before
    // the number.
    switch (type) {
    case 1: text = number; break;
    case 2: text = setting + number; break;
    case 3: text = setting + " " + comment + number; break;
    default: text = comment + number; break;
    }
    // The graph's number, counted from 1, is put in front only when several graphs share the view.
    if (GetGraphCount() > 1) {
        CString graph;
        graph.Format(LoadStringResource(25505).GetString(), it->graph + 1);
        text = graph + " " + text;
    }
    return text;
}

// Every key slot is reset to -1 so that slots past the drawn rows mean no row, including when
// nothing is drawn.
void CWaveView::DrawRemark(CDC* dc) {
    std::fill(m_remarkKeys.begin(), m_remarkKeys.end(), -1);
    if (!dc || !dc->GetSafeHdc() || !GetLmtrDoc() || !m_style.remark || m_layout.remarkRect.IsRectEmpty()) return;
    const CRect& r = m_layout.remarkRect;
    // The frame carries scroll buttons while the rows overflow the box.
    m_remarkScroll = m_layout.remarkOverflow ? 1 : 0;
    m_remarkFirstRow = m_layout.remarkScroll;
    m_remarkLastFirstRow = m_layout.remarkScrollMax;
    const int saved = dc->SaveDC();
    DrawFrameText(dc);
    dc->SelectObject(&m_remarkFont);
    dc->SetTextColor(ConvertColor(m_style.remarkTextColor, true));
    dc->SetBkMode(TRANSPARENT);
    CPen text(PS_SOLID, 1, ConvertColor(GetSysColor(COLOR_WINDOWTEXT), true));
    dc->SelectObject(&text);
    // The overflow margin of 10 leaves room above and below the rows for the scroll buttons.
    const int margin = m_layout.remarkOverflow ? 10 : 3;
    const CRect work(r.left + 3, r.top + margin, r.right - 3, r.bottom - margin);
    const int h = std::max(1, m_remarkLineHeight);
    // The swatch is a square of h - 3 and the label starts h pixels in. For example, a line height
    // of 16 gives a 13×13 swatch and a label 16 pixels to the right.
    CRect swatch(work.left, work.top, work.left + h - 3, work.top + h - 3);
    CRect label(work.left + h, work.top, work.right, work.top + h - 1);
    // Rows: analog items in use, every pulse item, logic items in use, from the first row
    // shown, as many as fit and as the key table holds.
    const int sheet = GetCurrentSheet();
    const int counts[3] = {GetAnaItemCount(), GetPlsItemCount(), GetLogItemCount()};
    const int kinds[3] = {kAnaKind, kPlsKind, kLogKind};
    const int keyBits[3] = {0, 0x10000, 0x20000};
    const int fit = std::min(m_layout.remarkLines, kRemarkKeySlots);
    int row = 0, drawn = 0, base = 0;
    for (int k = 0; k < 3; ++k) {
        for (int i = 0; i < counts[k] && drawn < fit; ++i) {
            const DisplayItem* it = GetItem(kinds[k], sheet, i);
            // Pulse items always take a row. Analog and logic items need to be in use.
            if (!it || (kinds[k] != kPlsKind && !it->inUse)) continue;
            // Rows above the scroll position are counted but not drawn, so row numbers stay the
            // same whichever row is shown first.
            if (row++ < m_layout.remarkScroll) continue;
            // A key holds the kind in bits 16 and 17 and the item index below them. For example,
            // pulse item 2 gives 0x10002.
            m_remarkKeys[static_cast<std::size_t>(drawn)] = keyBits[k] | i;
            CBrush brush(ConvertColor(it->colour, false));
            const int x0 = swatch.left, y0 = swatch.top, W = swatch.Width(), H = swatch.Height();
            // A hidden item gets an outlined swatch crossed by two diagonals instead of a filled
            // one.
            if (!it->shown) {
                dc->FrameRect(&swatch, &brush);
                dc->MoveTo(x0, y0);
                dc->LineTo(swatch.right, swatch.bottom);
                dc->MoveTo(swatch.right - 1, y0);
                dc->LineTo(x0 - 1, swatch.bottom);
            } else {
                CBrush* old = dc->SelectObject(&brush);
                dc->Rectangle(&swatch);
                dc->SelectObject(old);
                // Logic rows show a square pulse and the other kinds a stepped wave, both drawn
                // across the swatch's width.
                if (kinds[k] == kLogKind) {
                    const POINT p[6] = {{x0, y0 + 3 * H / 4},         {x0 + 2 * W / 6, y0 + 3 * H / 4},
                                        {x0 + 2 * W / 6, y0 + H / 4}, {x0 + 4 * W / 6, y0 + H / 4},
                                        {x0 + 4 * W / 6, y0 + 3 * H / 4}, {x0 + W, y0 + 3 * H / 4}};
                    dc->Polyline(p, 6);
                } else {
                    const POINT p[6] = {{x0, y0 + H / 2},         {x0 + W / 5, y0 + H / 4},
                                        {x0 + 2 * W / 5, y0 + H / 4}, {x0 + 3 * W / 5, y0 + 3 * H / 4},
                                        {x0 + 4 * W / 5, y0 + 3 * H / 4}, {x0 + W, y0 + H / 2}};
                    dc->Polyline(p, 6);
                }
            }
            // base + i gives FormatRemarkLabel its flat row, which counts every item, including
            // those skipped here.
            dc->DrawText(FormatRemarkLabel(base + i, -1), &label, DT_SINGLELINE | DT_LEFT | DT_TOP | DT_NOPREFIX);
            swatch.OffsetRect(0, h);
            label.OffsetRect(0, h);
            ++drawn;
        }
        // The base advances by the whole count of the kind, even when the fit limit stopped its
        // loop early.
        base += counts[k];
    }
    dc->RestoreDC(saved);
}

// Draws nothing without a device context or a document, while the title is off, or when the layout
// gave it no room.
void CWaveView::DrawTitlePart(CDC* dc) {
    const CLmtrDoc* doc = GetLmtrDoc();
    if (!dc || !doc || !m_style.title || m_layout.titleRect.IsRectEmpty()) return;
    const CWaveHeadInfo& head = doc->GetHead(0);
    DrawTitle(dc, head.GetTitleComment(), head.GetGraphName(GetCurrentSheet()));
}
