// The drawing of each part of the time-axis view: the view's state becomes the plain
// values of the drawing helpers, which draw on any context (image, printer, metafile).
#include <algorithm>
#include <cmath>

#include "document/LmtrDoc.h"
#include "header/WaveHeadInfo.h"
#include "views/wave/CursorDraw.h"
#include "views/wave/LogicPlot.h"
#include "views/wave/MarkerGeometry.h"
#include "views/wave/WaveChildFrame.h"
#include "views/wave/WaveView.h"

using namespace lm::wave;

TimeFrame CWaveView::MakeTimeFrame() const {
    TimeFrame t;
    const ZoomStep z = m_zoom.At(m_timeMag);
    t.n = z.n;
    t.d = z.d;
    t.scroll = m_scroll;
    t.firstSample = m_marks.dataStart;
    t.trigger = m_trigger;
    t.sampleCount = m_count;
    t.divisionWidth = m_pxPerDiv;
    t.divisions = m_layout.horizontalDivisions;
    return t;
}

bool CWaveView::IsScreenDC(CDC* dc) const { return !dc->IsPrinting() && !m_metafileCapture; }

TraceFrame CWaveView::MakeTraceFrame(int graph, bool screen) const {
    TraceFrame f;
    const ZoomStep z = m_zoom.At(m_timeMag);
    f.graph = m_layout.graph[static_cast<std::size_t>(std::clamp(graph, 0, kMaxGraphs - 1))];
    f.n = z.n;
    f.d = z.d;
    f.scroll = m_scroll;
    f.sampleCount = m_count;
    f.envelope = m_envelope;
    f.screen = screen;
    CWaveView* self = const_cast<CWaveView*>(this);
    f.escape = [self] { return self->CheckEscape(); };
    return f;
}

void CWaveView::DrawGrid(CDC* dc, int graph) {
    if (graph < 0 || graph >= GetGraphCount()) return;
    GridParams g;
    g.graph = m_layout.graph[static_cast<std::size_t>(graph)];
    g.verticalDivisions = m_divisions;
    g.divisionHeight = m_layout.divisionHeight;
    g.gridType = m_style.gridType;
    const VoltDivEntry& v = m_voltDiv[static_cast<std::size_t>(std::clamp(m_voltMag, 0, 10))];
    g.emphasisPeriod = v.emphasisPeriod;
    g.emphasisOffset = v.emphasisOffset;
    g.auxPeriod = v.auxPeriod;
    g.auxDotted = m_style.gridAuxLineType == 0;
    g.emphasisColour = ConvertColor(m_style.gridEmpLineColor, true);
    g.auxColour = ConvertColor(m_style.gridAuxLineColor, true);
    g.dotColour = ConvertColor(m_style.gridDotColor, true);
    g.graphBackground = ConvertColor(m_style.waveBkgColor, false);
    g.windowBackground = m_style.wndBkgColor;
    g.screen = IsScreenDC(dc);
    g.useClipBox = g.screen && dc->m_hAttribDC != nullptr;
    g.frameSizing = m_frameSizing;
    lm::wave::DrawGrid(dc, MakeTimeFrame(), g);
}

bool CWaveView::MakeAnalogChannel(int item, bool pulse, const BYTE* data, AnalogChannel* out) const {
    const DisplayItem* it = GetItem(pulse ? kPlsKind : kAnaKind, GetCurrentSheet(), item);
    if (!it || !it->inUse || !data) return false;
    AnalogChannel& c = *out;
    c.layout = m_layoutCode;
    c.type = it->sampleType;
    const bool familyB = IsFamilyBLayout(m_layoutCode);
    const std::int64_t pos = familyB ? std::int64_t{it->samplePos} : 2 * std::int64_t{it->samplePos};
    if (pos < 0 || pos >= m_dataSize) return false;
    c.args.base = data + pos;
    c.available = m_dataSize - pos;
    const int block = familyB ? std::clamp(it->blockNumber, 0, 3) : 0;
    c.args.stride = m_rowStride[block];
    c.args.pairDistance = familyB ? std::int64_t{it->secondPos} - it->samplePos : 2;
    c.args.rawOffset = it->rawOffset;
    c.args.mask = it->bitMask;
    c.args.shift = static_cast<int>(it->bitShift & 31);
    const CRect& g = m_layout.graph[static_cast<std::size_t>(std::clamp(it->graph, 0, kMaxGraphs - 1))];
    c.scale = YScale::ForGraph(g.Height(), m_layout.divisionHeight, m_divisions);
    c.scale.zero = it->zeroOffset;
    c.scale.base = it->baseValue;
    c.scale.gain = it->gain;
    c.scale.offset = it->displayOffset;
    c.pen = const_cast<CPen*>(&it->pen);
    c.colour = ConvertColor(it->colour, true);
    return true;
}

void CWaveView::StepFrameProgress(bool step) {
    if (!step) return;
    if (auto* frame = dynamic_cast<CWaveChildFrame*>(GetParentFrame())) frame->StepProgress();
}

void CWaveView::DrawAnalogChannels(CDC* dc, const BYTE* data, bool stepProgress) {
    if (!dc || !data) return;
    for (int k : m_drawOrder) {
        if (m_drawAborted) break;
        const DisplayItem* it = GetItem(kAnaKind, GetCurrentSheet(), k);
        if (!it || !it->shown || it->graph < 0 || it->graph >= GetGraphCount()) continue;
        if (m_familyB && !BlockDrawable(it->blockNumber, m_timebaseRatio)) continue;
        AnalogChannel ch;
        if (!MakeAnalogChannel(k, false, data, &ch)) continue;
        DrawAnalogTrace(dc, MakeTraceFrame(it->graph, IsScreenDC(dc) && dc->m_hAttribDC), ch);
        StepFrameProgress(stepProgress);
    }
}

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

void CWaveView::DrawLogicTraces(CDC* dc, const BYTE* data, bool stepProgress) {
    const int count = GetLogItemCount();
    if (!dc || !data || count == 0 || m_count == 0) return;
    const DisplayItem* first = GetItem(kLogKind, GetCurrentSheet(), 0);
    std::vector<LogicGraph> graphs;
    for (int g = 0; g < GetGraphCount(); ++g) {
        const CRect& r = m_layout.graph[static_cast<std::size_t>(g)];
        graphs.push_back({r.top, r.Height() / 2, r.Height() / 2});
    }
    std::vector<LogicChannel> channels;
    for (int k = 0; k < count; ++k) {
        const DisplayItem* it = GetItem(kLogKind, GetCurrentSheet(), k);
        if (!it || !it->shown || it->graph < 0 || it->graph >= GetGraphCount()) continue;
        if (!LogicChannelVisible(it->displayOffset, first->gain)) continue;
        channels.push_back({static_cast<int>(it->bitShift), it->gain, it->displayOffset, it->graph,
                            const_cast<CPen*>(&it->pen)});
    }
    if (channels.empty()) return;
    LogicSource s;
    s.layout = m_layoutCode;
    const bool familyB = IsFamilyBLayout(m_layoutCode);
    const std::int64_t pos = familyB ? std::int64_t{first->samplePos} : 2 * std::int64_t{first->samplePos};
    if (pos < 0 || pos >= m_dataSize) return;
    s.base = data + pos;
    s.available = m_dataSize - pos;
    s.stride = m_rowStride[familyB ? std::clamp(first->blockNumber, 0, 3) : 0];
    s.pairDistance = std::int64_t{first->secondPos} - first->samplePos;
    s.groups = (count + 3) / 4;
    const int lastBottom = m_layout.graph[static_cast<std::size_t>(GetGraphCount() - 1)].bottom;
    TraceFrame f = MakeTraceFrame(0, IsScreenDC(dc) && dc->m_hAttribDC);
    lm::wave::DrawLogicTraces(dc, f, s, graphs, channels, lastBottom, IsScreenDC(dc) ? 1 : 0);
    StepFrameProgress(stepProgress);
}

void CWaveView::DrawTimeAxis(CDC* dc) {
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
    font.CreateFontIndirect(&m_style.timeFont);
    p.font = &font;
    const int notation = m_style.timeNotation;
    const bool ms = m_style.timeMilliSec;
    p.formatLabel = [doc, notation, ms](std::int64_t v) {
        return doc->FormatTimeAxisLabel(v, notation, false, false, 0, ms);
    };
    p.formatValue = [doc, notation, ms](std::int64_t v) {
        return doc->FormatTimeAxisValue(v, notation, true, false, 0, ms);
    };
    CString middle;
    middle.Format("%s (%s/DIV)", (const char*)doc->GetHead(0).GetTimePerDivText(), "");
    p.middleText = middle;
    m_timeLabelHit = lm::wave::DrawTimeAxis(dc, MakeTimeFrame(), p);
}

void CWaveView::DrawRangeBar(CDC* dc) {
    m_rangeHit[0].SetRectEmpty();
    m_rangeHit[1].SetRectEmpty();
    if (!dc || m_count == 0 || !m_style.waveStatus) return;
    const TimeFrame t = MakeTimeFrame();
    const bool a = m_marks.timeShown[m_marks.timeSet][0], b = m_marks.timeShown[m_marks.timeSet][1];
    const std::int64_t pa = m_marks.GetTimeCursor(0), pb = m_marks.GetTimeCursor(1);
    if (a || b) {
        const std::int64_t from = a && b ? std::min(pa, pb) : (a ? pa : m_marks.dataStart);
        const std::int64_t to = a && b ? std::max(pa, pb) : (a ? m_marks.dataEnd : pb);
        m_rangeHit[0] = DrawRangeSpan(dc, t, m_layout.rangeBar, from, to, ConvertColor(m_style.csrRangeColor, true), 0);
    }
    if (m_style.saveMarker)
        m_rangeHit[1] = DrawRangeSpan(dc, t, m_layout.rangeBar, m_marks.sectionStart, m_marks.sectionEnd,
                                      ConvertColor(m_style.saveRangeColor, true), 1);
}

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
        for (int g = 0; g < GetGraphCount(); ++g)
            DrawTimeCursorLine(dc, t, {m_layout.graph[static_cast<std::size_t>(g)], m_divisions, m_layout.divisionHeight},
                               m_marks.GetTimeCursor(c) - m_marks.dataStart, c, m_marks.timeShown[m_marks.timeSet][c],
                               style);
    CursorStyle volt = style;
    volt.lineType = m_cursorLines[1].type;
    volt.lineStyle = m_cursorLines[1].style;
    volt.linePen = &m_cursorPens[1];
    volt.dottedPen[0] = &m_auxPens[1][0];
    volt.dottedPen[1] = &m_auxPens[1][1];
    for (int c = 0; c < 2; ++c) {
        const std::uint32_t key = m_marks.voltChannel[c];
        const bool pulse = (key >> 16) & 1;
        const int n = pulse ? FindPlsItem(0, key & 0xFFFF) : FindAnaItem(0, key & 0xFFFF);
        if (n < 0) continue;
        const DisplayItem* it = GetItem(pulse ? kPlsKind : kAnaKind, GetCurrentSheet(), n);
        const int g = std::clamp(it->graph, 0, kMaxGraphs - 1);
        DrawVoltCursorLine(dc, {m_layout.graph[static_cast<std::size_t>(g)], m_divisions, m_layout.divisionHeight},
                           m_marks.GetVoltCursor(c) / 100.0, c, m_marks.voltShown[m_marks.voltSet][c], volt);
    }
}

void CWaveView::DrawUpperMarkers(CDC* dc) {
    if (!dc || m_count == 0) return;
    const TimeFrame t = MakeTimeFrame();
    const int left = m_layout.graph[0].left, bottom = m_layout.upperMarkers.bottom;
    auto shape = [&](std::int64_t s, int kind, COLORREF c1, COLORREF c2, int label) {
        const MarkerPlace m = PlaceUpperMarker(t, left, bottom, s - m_marks.dataStart, kind);
        if (!m.drawn) return;
        if (label >= 0) DrawCursorLabel(dc, m.x, bottom, label, c1);
        else DrawMarker(dc, m.x, bottom, c1, c2);
    };
    if (m_style.saveMarker) {
        shape(m_marks.sectionStart, kMarkSectionStart, RGB(0, 255, 255), RGB(0, 255, 255), -1);
        shape(m_marks.sectionEnd, kMarkSectionEnd, RGB(255, 0, 0), RGB(255, 0, 0), -1);
    }
    if (m_style.trigMarker && m_trigger > 0) shape(m_trigger, kMarkTrigger, RGB(255, 255, 0), RGB(255, 255, 255), -1);
    if (m_marks.searchShown && m_marks.searchMark >= 0) {
        const MarkerPlace m = PlaceUpperMarker(t, left, bottom, m_marks.searchMark - m_marks.dataStart, kMarkSearch);
        if (m.drawn) DrawTriangleMark(dc, m.x, bottom, true);
    }
    if (m_style.eventMark)
        for (std::int64_t e : m_marks.eventMarks) {
            const MarkerPlace m = PlaceUpperMarker(t, left, bottom, e - m_marks.dataStart, kMarkEvent);
            if (m.drawn) DrawEventMark(dc, m.x, bottom);
        }
    for (int c = 0; c < 2; ++c)
        if (m_marks.timeShown[m_marks.timeSet][c])
            shape(m_marks.GetTimeCursor(c), kMarkCursor, RGB(0, 255, 0), RGB(0, 255, 0), c);
}

void CWaveView::DrawSideMarkers(CDC* dc) {
    if (!dc) return;
    for (int c = 0; c < 2; ++c) {
        if (!m_marks.voltShown[m_marks.voltSet][c]) continue;
        const std::uint32_t key = m_marks.voltChannel[c];
        const int n = FindAnaItem(0, key & 0xFFFF);
        if (n < 0) continue;
        const int g = std::clamp(GetItem(kAnaKind, GetCurrentSheet(), n)->graph, 0, kMaxGraphs - 1);
        const MarkerPlace m = PlaceSideMarker(m_layout.graph[static_cast<std::size_t>(g)],
                                              m_layout.sideMarker[static_cast<std::size_t>(g)], m_divisions,
                                              m_layout.divisionHeight, m_marks.GetVoltCursor(c) / 100.0, kMarkVoltCursor);
        if (m.drawn) DrawCursorLabel(dc, m.x + 6, m.hit.top + 6, c, RGB(0, 255, 255));
    }
}

void CWaveView::DrawChMarkers(CDC* dc) {
    const CLmtrDoc* doc = GetLmtrDoc();
    if (!dc || !doc || m_count == 0 || !m_style.chMarker || !m_style.chMarkerAnalog) return;
    const CWaveHeadInfo& head = doc->GetHead(0);
    CFont font;
    font.CreateFontIndirect(&m_style.chMarkerFont);
    const int saved = dc->SaveDC();
    dc->SelectObject(&font);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(ConvertColor(m_style.chMarkerTextColor, true));
    CPen border(PS_SOLID, 1, ConvertColor(m_style.chMarkerBorderColor, true));
    dc->SelectObject(&border);
    const int w = std::max(8, m_style.chMarkerRegionWidth - 2);
    const int h = std::max(8, std::abs(m_style.chMarkerFont.lfHeight) + 4);
    const std::int64_t last =
        std::min(m_count - 1, m_scroll + ScreenWidthInSamples() - 1);
    const BYTE* data = doc->GetDataBase(0, 1);
    for (int k : m_drawOrder) {
        const DisplayItem* it = GetItem(kAnaKind, GetCurrentSheet(), k);
        if (!it || !it->shown || it->graph < 0 || it->graph >= GetGraphCount()) continue;
        AnalogChannel ch;
        if (!MakeAnalogChannel(k, false, data, &ch)) continue;
        const CRect& g = m_layout.graph[static_cast<std::size_t>(it->graph)];
        // The trace's value at the last sample on screen, mapped as the trace maps it.
        TraceFrame one = MakeTraceFrame(it->graph, false);
        int y = g.top + ch.scale.centre;
        if (!ChannelFitsMapping(ch.layout, IsFamilyBLayout(ch.layout) ? ch.type : kSample16, ch.args, m_count,
                                ch.available))
            continue;
        if (!IsFamilyBLayout(ch.layout)) {
            std::int16_t mx, mn;
            if (const auto scan = PickScanA(ch.layout)) scan(ch.args, last, 1, &mx, &mn), y = g.top + ValueToY(ch.scale, mx);
        } else if (ch.type == kSampleFloat) {
            float mx, mn;
            if (const auto scan = PickScanFloat(ch.layout)) scan(ch.args, last, 1, &mx, &mn), y = g.top + FloatToY(ch.scale, mx);
        } else if (ch.type == kSampleInt32 || ch.type == kSampleBitField) {
            std::uint32_t mx, mn;
            if (const auto scan = PickScanB32(ch.layout, ch.type)) scan(ch.args, last, 1, &mx, &mn), y = g.top + Value32ToY(ch.scale, mx);
        } else {
            std::uint16_t mx, mn;
            if (const auto scan = PickScanB16(ch.layout)) scan(ch.args, last, 1, &mx, &mn), y = g.top + ValueToYUnsigned(ch.scale, mx);
        }
        (void)one;
        ChMarkerShape s;
        if (!PlaceChMarker(m_layout.chMarker[static_cast<std::size_t>(it->graph)], y, w, h, &s)) continue;
        CBrush fill(ConvertColor(it->colour, false));
        dc->SelectObject(&fill);
        dc->Polygon(s.points, 5);
        CString text = head.GetChannelName(0, static_cast<int>(it->channel), 0);
        CRect box = s.box;
        box.left += static_cast<int>(0.8 * h);
        dc->DrawText(text, &box, DT_SINGLELINE | DT_VCENTER);
    }
    dc->RestoreDC(saved);
}

void CWaveView::DrawRemark(CDC* dc) {
    const CLmtrDoc* doc = GetLmtrDoc();
    if (!dc || !doc || !m_style.remark || m_layout.remarkRect.IsRectEmpty()) return;
    const CWaveHeadInfo& head = doc->GetHead(0);
    const CRect& r = m_layout.remarkRect;
    const int saved = dc->SaveDC();
    dc->Draw3dRect(&r, RGB(255, 255, 255), RGB(128, 128, 128));
    dc->SelectObject(&m_remarkFont);
    dc->SetTextColor(ConvertColor(m_style.remarkTextColor, true));
    dc->SetBkMode(TRANSPARENT);
    const int h = std::max(1, m_remarkLineHeight);
    CRect row(r.left + 3, r.top + 3, r.right - 3, r.top + 3 + h);
    // Rows: the analog, pulse and logic items of the sheet in that order, from the remark's
    // scroll position, as many as fit; a hidden channel's swatch is crossed out.
    const int sheet = GetCurrentSheet();
    const int counts[3] = {GetAnaItemCount(), GetPlsItemCount(), GetLogItemCount()};
    const int kinds[3] = {kAnaKind, kPlsKind, kLogKind};
    int row0 = 0, drawn = 0;
    CPen cross(PS_SOLID, 1, ConvertColor(m_style.remarkTextColor, true));
    for (int k = 0; k < 3 && drawn < m_layout.remarkLines; ++k) {
        for (int i = 0; i < counts[k] && drawn < m_layout.remarkLines; ++i, ++row0) {
            if (row0 < m_layout.remarkScroll) continue;
            const DisplayItem* it = GetItem(kinds[k], sheet, i);
            if (!it) continue;
            CBrush swatch(ConvertColor(it->colour, false));
            CRect sw(row.left, row.top, row.left + h - 3, row.top + h - 3);
            dc->FillRect(&sw, &swatch);
            if (!it->shown) {
                CPen* old = dc->SelectObject(&cross);
                dc->MoveTo(sw.left, sw.top);
                dc->LineTo(sw.right, sw.bottom);
                dc->MoveTo(sw.right - 1, sw.top);
                dc->LineTo(sw.left - 1, sw.bottom);
                dc->SelectObject(old);
            }
            CRect text(row.left + h, row.top, row.right, row.bottom - 1);
            const int ch = static_cast<int>(it->channel);
            const CString label = k == 0   ? head.GetChannelName(0, ch, 0)
                                  : k == 1 ? head.GetPulseChannelName(0, ch, 0)
                                           : head.GetLogicBitName(0, ch / 4, ch % 4, 0);
            dc->DrawText(label, &text, DT_SINGLELINE | DT_LEFT | DT_TOP | DT_NOPREFIX);
            row.OffsetRect(0, h);
            ++drawn;
        }
    }
    dc->RestoreDC(saved);
}

void CWaveView::DrawTitlePart(CDC* dc) {
    const CLmtrDoc* doc = GetLmtrDoc();
    if (!dc || !doc || !m_style.title || m_layout.titleRect.IsRectEmpty()) return;
    const CWaveHeadInfo& head = doc->GetHead(0);
    DrawTitle(dc, head.GetTitleComment(), head.GetGraphName(GetCurrentSheet()));
}
