// Cursors and marks of the time-axis view with their redraws, the repeat of every setter on
// the other panes of the frame, the refresh codes and the channel display setters.
#include <algorithm>
#include <cmath>
#include <limits>

#include "host/AppHost.h"
#include "document/LmtrDoc.h"
#include "document/ui/ToolDialogBroadcast.h"
#include "header/WaveHeadInfo.h"
#include "views/wave/WaveChildFrame.h"
#include "views/wave/WaveView.h"

std::vector<CWaveView*> CWaveView::SiblingPanes() const {
    std::vector<CWaveView*> out;
    auto* frame = dynamic_cast<CWaveChildFrame*>(GetParentFrame());
    if (!frame) return out;
    for (int i = 0; i < 4; ++i) {
        CWaveView* v = frame->GetWaveView(i);
        // Only views of exactly this class follow (a derived view keeps its own state).
        if (v && v != this && v->GetRuntimeClass() == GetRuntimeClass()) out.push_back(v);
    }
    return out;
}

void CWaveView::RecalcCursorReadouts() {
    m_marks.RecalcCursorReadouts(m_divisions, m_verticalScale[std::clamp(GetGraphCount(), 1, kMaxGraphs)]);
}

// The cursor part is drawn once before the position changes and the other parts once after it, so
// the first call still sees the old place; swapping the two calls would draw both with the new
// one.
void CWaveView::SetTimeCursor(int ab, std::int64_t pos, bool redraw, bool sync) {
    if (redraw) DrawParts(kPartCursors, 0);
    m_marks.SetTimeCursor(ab, pos);
    RecalcCursorReadouts();
    if (redraw) DrawParts(0x308, 0x10A);
    // Each sibling gets the same redraw flag but sync false, so the repeat stops one level down
    // and never comes back here.
    if (sync)
        for (CWaveView* v : SiblingPanes()) v->SetTimeCursor(ab, pos, redraw, false);
}

// ab picks the flag of cursor A (0) or B (any other value) in the current time set; nothing is
// drawn when the flag already has the wanted value.
void CWaveView::ShowTimeCursor(int ab, bool shown, bool redraw, bool sync, bool transfer) {
    bool& flag = m_marks.timeShown[m_marks.timeSet][ab ? 1 : 0];
    if (flag != shown) {
        if (redraw) DrawParts(kPartCursors, 0);
        flag = shown;
        if (redraw) DrawParts(0x308, transfer ? 0x10A : 0);
    }
    // The siblings are always told, even when this view's flag did not change, and they always
    // redraw with transfer set, whatever redraw was here.
    if (sync)
        for (CWaveView* v : SiblingPanes()) v->ShowTimeCursor(ab, shown, true, false, true);
}

void CWaveView::SetVoltCursor(int ab, int pos, bool redraw, bool sync) {
    if (redraw) DrawParts(kPartCursors, 0);
    m_marks.SetVoltCursor(ab, pos);
    RecalcCursorReadouts();
    if (redraw) DrawParts(0x210, 0x012);
    if (sync)
        for (CWaveView* v : SiblingPanes()) v->SetVoltCursor(ab, pos, redraw, false);
}

void CWaveView::ShowVoltCursor(int ab, bool shown, bool redraw, bool sync, bool transfer) {
    // Works like ShowTimeCursor, but on the flags of the current volt set.
    bool& flag = m_marks.voltShown[m_marks.voltSet][ab ? 1 : 0];
    if (flag != shown) {
        if (redraw) DrawParts(kPartCursors, 0);
        flag = shown;
        if (redraw) DrawParts(0x310, transfer ? 0x112 : 0);
    }
    if (sync)
        for (CWaveView* v : SiblingPanes()) v->ShowVoltCursor(ab, shown, true, false, true);
}

// A key packs the unit in bits 24 and up, a pulse flag in bit 16 and the channel in the low 16
// bits; 0x01010003 is unit 1, pulse, channel 3. A key whose item is gone is replaced with the
// first analog item of the current sheet, else the first pulse item. With neither, the key stays.
// The result tells whether any key was replaced.
bool CWaveView::ValidateVoltCursorChannels() {
    bool replaced = false;
    const int sheet = GetCurrentSheet();
    for (int c = 0; c < 2; ++c) {
        const std::uint32_t key = m_marks.voltChannel[c];
        const bool pulse = (key >> 16) & 1;
        const int unit = static_cast<int>(key >> 24);
        const int ch = static_cast<int>(key & 0xFFFF);
        if ((pulse ? FindPlsItem(unit, ch) : FindAnaItem(unit, ch)) >= 0) continue;
        const DisplayItem* first = nullptr;
        std::uint32_t kind = 0;
        if (GetAnaItemCount() > 0) first = GetItem(kAnaKind, sheet, 0);
        else if (GetPlsItemCount() > 0) first = GetItem(kPlsKind, sheet, 0), kind = 1;
        if (!first) continue;
        m_marks.voltChannel[c] = (static_cast<std::uint32_t>(first->unit) << 24) | (kind << 16) |
                                 (static_cast<std::uint32_t>(first->channel) & 0xFFFF);
        replaced = true;
    }
    return replaced;
}

// A channel no longer found gives 0.0; a non-finite raw value gives NaN.
double CWaveView::GetVoltCursorValue(int ab) const {
    const std::uint32_t key = m_marks.voltChannel[ab ? 1 : 0];
    const bool pulse = (key >> 16) & 1;
    const int unit = static_cast<int>(key >> 24);
    const int ch = static_cast<int>(key & 0xFFFF);
    const int n = pulse ? FindPlsItem(unit, ch) : FindAnaItem(unit, ch);
    if (n < 0) return 0.0;
    const DisplayItem* it = GetItem(pulse ? kPlsKind : kAnaKind, GetCurrentSheet(), n);
    // The vertical scale is indexed by the graph count clamped to 1..kMaxGraphs, as in
    // RecalcCursorReadouts, so both readouts use the same entry.
    const double s = m_verticalScale[std::clamp(GetGraphCount(), 1, kMaxGraphs)];
    const double v = lm::wave::VoltCursorRaw(m_marks.GetVoltCursor(ab), s, m_divisions, it->magnification, it->offset);
    if (!std::isfinite(v)) return std::numeric_limits<double>::quiet_NaN();
    const CLmtrDoc* doc = GetLmtrDoc();
    if (!doc) return v;
    // Pulse channels are scaled as counts, with no range divisor.
    if (pulse) return doc->ScaleCountValue(unit, ch, v, 0);
    // The cursor's place is in divisions; the document's scale values take the range divisor
    // out again, as the gauges' raw counts need, so it goes in here.
    const int divisor = doc->GetHead(0).GetRangeDivisor(unit, ch);
    // A divisor of 0 counts as 1, so the value is not wiped out.
    return doc->ScaleValue(unit, ch, v * (divisor != 0 ? divisor : 1), 0);
}

void CWaveView::SetSearchMark(std::int64_t pos, bool redraw, bool sync) {
    m_marks.SetSearchMark(pos);
    if (redraw) DrawParts(kPartUpperMarkers, kPartUpperMarkers);
    if (sync)
        for (CWaveView* v : SiblingPanes()) v->SetSearchMark(pos, redraw, false);
}

void CWaveView::ClearSearchMarks(bool redraw, bool sync) {
    m_marks.ClearSearchMarks();
    if (redraw) DrawParts(kPartUpperMarkers, kPartUpperMarkers);
    if (sync)
        for (CWaveView* v : SiblingPanes()) v->ClearSearchMarks(redraw, false);
}

// When m_marks refuses the position for the current sample count, nothing is redrawn, siblings are
// not told and the result is false.
bool CWaveView::SetSecondMark(std::int64_t pos, bool redraw, bool sync) {
    if (!m_marks.SetSecondMark(pos, m_count)) return false;
    if (redraw) DrawParts(kPartUpperMarkers, kPartUpperMarkers);
    if (sync)
        for (CWaveView* v : SiblingPanes()) v->SetSecondMark(pos, redraw, false);
    return true;
}

void CWaveView::SetSectionRange(std::int64_t a, std::int64_t b, bool redraw, bool sync) {
    m_marks.SetSectionRange(a, b);
    if (redraw) DrawParts(kPartUpperMarkers, kPartUpperMarkers);
    if (sync)
        for (CWaveView* v : SiblingPanes()) v->SetSectionRange(a, b, redraw, false);
}

// The list is emptied and the selection reset before the document check, so a view without a
// document shows no event marks. Header indices that find no mark are skipped, so a list index can
// differ from the header index.
void CWaveView::LoadEventMarks() {
    m_marks.eventMarks.clear();
    m_marks.selectedEvent = -1;
    const CLmtrDoc* doc = GetLmtrDoc();
    if (!doc) return;
    const CWaveHeadInfo& head = doc->GetHead(0);
    const int n = std::min(head.GetEventMarkCount(), lm::wave::CWaveMarks::kMaxEventMarks);
    for (int i = 0; i < n; ++i)
        if (const EventMark* e = head.FindEventMark(static_cast<DWORD>(i), true))
            m_marks.eventMarks.push_back(static_cast<std::int64_t>(e->m_nPosition));
}

void CWaveView::UpdateSiblingPanes(int what) {
    for (CWaveView* v : SiblingPanes()) v->UpdateView(what);
}

// Siblings take this view's first visible sample, time magnification and the zoom's FirstN, so all
// panes show the same span.
void CWaveView::SyncSiblingPanes() {
    for (CWaveView* v : SiblingPanes()) v->SetTimeScrollPos(GetFirstVisibleSample(), m_timeMag, m_zoom.FirstN());
}

// Requests are dropped while busy, before the settings are applied, and for codes outside 0..13.
// Code 0 refills the sheets from the first header before a full layout; 7 and 8 rebuild the trace
// scales; 11 does nothing.
void CWaveView::UpdateView(int what) {
    if (m_busy || what < 0 || what > 13 || !m_settingsApplied) return;
    switch (what) {
    case 0: FillSheets(GetLmtrDoc()->GetHead(0)); RecalcLayout(true, true); break;
    case 1: RecalcLayout(true, true); break;
    case 2: RecalcLayout(false, true); break;
    case 3: DrawParts(0x636, 0x436); break;
    case 4: CalcGaugeWidth(true); break;
    case 5: DrawParts(0x400, 0x400); break;
    case 6: DrawParts(0x626, 0x426); break;
    case 7:
    case 8: BuildTraceScales(); DrawParts(0x226, 0x026); break;
    case 9: DrawParts(0x420, 0x420); break;
    case 10: DrawParts(0x424, 0x424); break;
    case 11: break;
    case 12: DrawParts(0x236, 0x036); break;
    case 13: SyncInvertFlags(); DrawParts(0x206, 0x006); break;
    default: break;
    }
}

// Only a real change redraws the time axis, but the siblings are always told.
void CWaveView::SetTimeNotation(int notation, bool redraw, bool sync) {
    if (m_style.timeNotation != notation) {
        m_style.timeNotation = notation;
        if (redraw) DrawParts(kPartTimeAxis, kPartTimeAxis);
    }
    if (sync)
        for (CWaveView* v : SiblingPanes()) v->SetTimeNotation(notation, redraw, false);
}

// Pulse items are switched whether or not they are in use; analog and logic items only when in
// use. The result tells whether any item changed. The redraw and the tool-dialog update happen
// only for a change with redraw set.
bool CWaveView::ShowAllChannels(bool shown, bool analog, bool pulse, bool logic, bool redraw) {
    bool changed = false;
    const int sheet = GetCurrentSheet();
    auto apply = [&](int kind, int count, bool onlyInUse) {
        for (int i = 0; i < count; ++i) {
            DisplayItem* it = GetItem(kind, sheet, i);
            if (!it || (onlyInUse && !it->inUse)) continue;
            if ((it->shown != 0) != shown) it->shown = shown ? 1 : 0, changed = true;
        }
    };
    if (analog) apply(kAnaKind, GetAnaItemCount(), true);
    if (pulse) apply(kPlsKind, GetPlsItemCount(), false);
    if (logic) apply(kLogKind, GetLogItemCount(), true);
    if (changed && redraw) {
        DrawParts(0x626, 0x426);
        UpdateToolDialogs(1);
    }
    return changed;
}

namespace {
// The logic channels of probe p: 4p .. 4p + 3; on a code-14 file from probe 4 on the 16
// channels of its word.
std::pair<int, int> ProbeChannels(int dataFormat, int probe) {
    // With format 14, probe 5 gives channels 16..31, and so do probes 4, 6 and 7. Otherwise probe
    // 2 gives channels 8..11.
    if (dataFormat == 14 && probe >= 4) return {(probe / 4) * 16, 16};
    return {4 * probe, 4};
}
}  // namespace

// Looks up the item of channel 4 * probe in every data format; a missing item reads as graph 0.
int CWaveView::GetLogicGraph(int unit, int probe) const {
    const int n = FindLogItem(unit, 4 * probe);
    return n < 0 ? 0 : GetItem(kLogKind, GetCurrentSheet(), n)->graph;
}

void CWaveView::SetLogicGraph(int unit, int probe, int graph) {
    if (probe < 0) return;
    const auto [first, count] = ProbeChannels(m_dataFormat, probe);
    const int graphs = GetGraphCount();
    for (int ch = first; ch < first + count; ++ch) {
        const int n = FindLogItem(unit, ch);
        if (n < 0) continue;
        DisplayItem* it = GetItem(kLogKind, GetCurrentSheet(), n);
        it->graph = graph;
        // The graph is also stored for the current graph count: with 3 graphs it goes in
        // layoutGraphs[2], which GetLogicValue reads back by graph-count index.
        it->layoutGraphs[std::clamp(graphs, 1, kMaxGraphs) - 1] = graph;
    }
}
