// CWaveView: which part lies under a point, the tooltip texts of the parts, the file list
// and the caption line. The hit test only compares rectangles from the layout and reads no
// samples; only the tooltip of a graph point reads the values under it.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "host/AppHost.h"
#include "document/LmtrDoc.h"
#include "document/ui/ToolDialogBroadcast.h"
#include "platform/ui/CClientDC.h"
#include "platform/ui/CScrollBar.h"
#include "common/controls/CTabCtrlEx.h"
#include "views/wave/MarkerGeometry.h"
#include "header/WaveHeadInfo.h"
#include "common/NumberFormat.h"
#include "views/base/WaveComment.h"
#include "views/wave/MarkerGeometry.h"
#include "views/wave/WaveView.h"

using namespace lm::wave;

namespace {
// A cursor line drawn at x = 100 is gripped by any point with x from 98 through 102.
constexpr int kCursorGrip = 2;  // pixels either side of a cursor line that grip it
}

// Tests the view's parts in a fixed order and the first match wins, so a point inside a graph
// never reaches the later tests. Returns the part kind: 11 comment, 8 cursor line, 15 graph name,
// 0 graph body, 7 range span, 1 CH-marker column, 2 upper strip, 3 side strip, 4 time axis, 5
// gauge, 6 logo, 9 remark list, 10 title, 12 time bar, 13 sheet tab, 14 corner box, -1 nothing.
// sub, index, graph and zone refine the kind.
int CWaveView::HitTestPart(CPoint pt, HitInfo* out) const {
    HitInfo h;
    h.x = pt.x;
    h.y = pt.y;
    // Every exit goes through this lambda, so the kind is stored in h and h is copied to out (only
    // when out is non-null) on each path.
    const auto done = [&](int kind) {
        h.kind = kind;
        if (out) *out = h;
        return kind;
    };
    // Clamped to 1..kMaxGraphs so that graph(graphs - 1) below stays a valid index even when the
    // graph count is zero or too large.
    const int graphs = std::clamp(GetGraphCount(), 1, kMaxGraphs);
    const auto graph = [&](int g) { return m_layout.graph[static_cast<std::size_t>(g)]; };

    // 1. Comments, in the comment mode only.
    if (m_operationMode == 5) {
        const int n = GetCommentCount();
        for (int i = 0; i < n; ++i) {
            const WaveComment* c = GetComment(i);
            if (!c || !c->rect.PtInRect(pt)) continue;
            // A comment with a negative sheet shows on every sheet; any other comment is hit only
            // on its own sheet.
            if (c->sheet >= 0 && c->sheet != GetCurrentSheet()) continue;
            h.sub = 0;
            h.index = i;
            return done(11);
        }
    }
    // 2. Graphs: cursor lines (B before A, time before volt), the name label, the body.
    for (int g = 0; g < graphs; ++g) {
        const CRect r = graph(g);
        if (!r.PtInRect(pt)) continue;
        // Counting c down from 1 tests cursor B before A, so B wins where both lines lie within
        // the grip of the point.
        for (int c = 1; c >= 0; --c) {
            if (!m_marks.timeShown[m_marks.timeSet][c]) continue;
            const int x = SampleToX(m_marks.GetTimeCursor(c));
            // A negative x is never gripped.
            if (x >= 0 && std::abs(pt.x - x) <= kCursorGrip) {
                h.sub = g, h.index = c, h.graph = 0;
                return done(8);
            }
        }
        for (int c = 1; c >= 0; --c) {
            if (!m_marks.voltShown[m_marks.voltSet][c]) continue;
            // Bit 16 of the key picks the pulse list over the analog list, and the low 16 bits
            // give the channel looked up in it.
            const std::uint32_t key = m_marks.voltChannel[c];
            const bool pulse = (key >> 16) & 1;
            const int n = pulse ? FindPlsItem(0, key & 0xFFFF) : FindAnaItem(0, key & 0xFFFF);
            if (n < 0) continue;
            // A volt cursor line is gripped only inside the graph that holds its channel's item on
            // the current sheet.
            if (GetItem(pulse ? kPlsKind : kAnaKind, GetCurrentSheet(), n)->graph != g) continue;
            const int p = std::max(1, m_layout.divisionHeight);
            // The cursor value counts hundredths of a division upward from the graph's middle.
            // Example: 8 divisions of p = 50 pixels and a cursor of 200 give y = top + 200 - 100 =
            // top + 100.
            const int y = r.top + (m_divisions * p) / 2 - m_marks.GetVoltCursor(c) * p / 100;
            if (std::abs(pt.y - y) <= kCursorGrip) {
                h.sub = g, h.index = c, h.graph = 1;
                return done(8);
            }
        }
        // The name label is tested only while graph names are shown, and only after both kinds of
        // cursor lines.
        if (m_style.graphName && m_graphNameRects[g].PtInRect(pt)) {
            h.sub = g, h.index = 0, h.graph = 0;
            return done(15);
        }
        // Any other point in the graph is its body, with index holding the graph number.
        h.sub = 0, h.index = g, h.graph = 0;
        return done(0);
    }
    // 3. Range bar spans.
    {
        const CRect last = graph(graphs - 1);
        // The bar runs from the first graph's left to the last graph's right, from 4 to 10 pixels
        // below the last graph. With a bottom of 400, it spans y = 404 to 409, since PtInRect
        // excludes the bottom edge.
        const CRect bar(m_layout.graph[0].left, last.bottom + 4, last.right, last.bottom + 10);
        // A point on the bar but on neither span falls through to the later tests.
        if (bar.PtInRect(pt))
            for (int s = 0; s < 2; ++s)
                if (m_rangeHit[s].PtInRect(pt)) {
                    h.sub = 1, h.index = s;
                    return done(7);
                }
    }
    // 4. CH-marker columns (a point there never reaches the upper strip): analog markers from
    // the last item down, pulse markers likewise, logic markers from the first.
    if (m_style.chMarker)
        for (int g = 0; g < graphs; ++g)
            if (m_layout.chMarker[static_cast<std::size_t>(g)].PtInRect(pt)) {
                h.graph = 0;
                // Among the hit boxes of one kind that hold the point, picks the highest item
                // index when lastFirst is set, else the lowest. sub is 0 for analog, 2 for pulse
                // and 1 for logic.
                const auto find = [&](int kind, bool lastFirst) {
                    int best = -1;
                    for (const ChMarkerHit& m : m_chMarkerHits)
                        if (m.kind == kind && m.box.PtInRect(pt) && (best < 0 || (lastFirst ? m.index > best : m.index < best)))
                            best = m.index;
                    if (best < 0) return false;
                    h.sub = kind == kAnaKind ? 0 : (kind == kPlsKind ? 2 : 1);
                    h.index = best;
                    return true;
                };
                if (m_style.chMarkerAnalog && find(kAnaKind, true)) return done(1);
                if (m_style.chMarkerPulse && find(kPlsKind, true)) return done(1);
                if (m_style.chMarkerLogic && find(kLogKind, false)) return done(1);
                // A point in the column is claimed even when it is on no marker box; sub and index
                // then keep HitInfo's initial values.
                return done(1);
            }
    // 5. The upper marker strip.
    {
        const CRect g0 = graph(0);
        // The strip reaches 10 pixels past each side of the first graph and covers 19 to 3 pixels
        // above its top.
        const CRect strip(g0.left - 10, g0.top - 19, g0.right + 10, g0.top - 3);
        if (strip.PtInRect(pt)) {
            const TimeFrame t = MakeTimeFrame();
            const int bottom = m_layout.upperMarkers.bottom;
            // A negative sample never matches. The marker is placed at its offset from the data
            // start, and it counts only when it is drawn and its hit box holds the point.
            const auto on = [&](std::int64_t s, int kind) {
                if (s < 0) return false;
                const MarkerPlace m = PlaceUpperMarker(t, g0.left, bottom, s - m_marks.dataStart, kind);
                return m.drawn && m.hit.PtInRect(pt);
            };
            h.graph = 0;
            // Priority order: time cursor B, then A, event marks, the search mark, the search
            // history, the jump mark, trigger, post-trigger, section end, and section start.
            for (int c = 1; c >= 0; --c)
                if (m_marks.timeShown[m_marks.timeSet][c] && on(m_marks.GetTimeCursor(c), kMarkCursor)) {
                    h.sub = kMarkCursor, h.index = c;
                    return done(2);
                }
            if (m_style.eventMark)
                for (std::size_t i = 0; i < m_marks.eventMarks.size(); ++i)
                    if (on(m_marks.eventMarks[i], kMarkEvent)) {
                        h.sub = kMarkEvent, h.index = static_cast<int>(i);
                        return done(2);
                    }
            if (m_marks.searchShown && on(m_marks.searchMark, kMarkSearch)) {
                h.sub = kMarkSearch, h.index = 0;
                return done(2);
            }
            if (m_historyMarker) {
                const int history = std::clamp(m_marks.historyCount, 0, CWaveMarks::kHistorySize);
                for (int i = 0; i < history; ++i)
                    if (on(m_marks.history[static_cast<std::size_t>(i)], kMarkSearchHistory)) {
                        h.sub = kMarkSearchHistory, h.index = i;
                        return done(2);
                    }
            }
            if (m_marks.secondShown && on(m_marks.secondMark, kMarkJump)) {
                h.sub = kMarkJump, h.index = 0;
                return done(2);
            }
            if (m_style.trigMarker && HasTriggerPoint() && on(m_trigger, kMarkTrigger)) {
                h.sub = kMarkTrigger, h.index = 0;
                return done(2);
            }
            if (m_style.trigMarker && on(PostTriggerSample(), kMarkPostTrigger)) {
                h.sub = kMarkPostTrigger, h.index = 0;
                return done(2);
            }
            if (m_style.saveMarker) {
                if (on(m_marks.sectionEnd, kMarkSectionEnd)) {
                    h.sub = kMarkSectionEnd, h.index = 0;
                    return done(2);
                }
                if (on(m_marks.sectionStart, kMarkSectionStart)) {
                    h.sub = kMarkSectionStart, h.index = 0;
                    return done(2);
                }
            }
            // A point in the strip on no marker is still claimed as the strip, with sub and index
            // as first set.
            return done(2);
        }
    }
    // 6. Side strips: the volt-cursor markers.
    for (int g = 0; g < graphs; ++g) {
        const CRect r = graph(g);
        // The side strip lies 11 to 2 pixels left of the graph and reaches 4 pixels above and
        // below it.
        const CRect side(r.left - 11, r.top - 4, r.left - 2, r.bottom + 4);
        if (!side.PtInRect(pt)) continue;
        h.graph = g;
        // The zero-position mark (first graph) sets its sub-kind; a volt cursor's marker over it wins.
        if (g == 0 && m_zeroPosMarker) {
            const MarkerPlace z = PlaceSideMarker(r, m_layout.sideMarker[0], m_divisions, m_layout.divisionHeight,
                                                  GetZeroMarkerDivisions(), kMarkZero);
            // The zero mark only sets sub and does not return. A volt cursor marker found below
            // replaces it; otherwise the strip is returned with sub kMarkZero.
            if (z.drawn && z.hit.PtInRect(pt)) h.sub = kMarkZero;
        }
        for (int c = 1; c >= 0; --c) {
            if (!m_marks.voltShown[m_marks.voltSet][c]) continue;
            const std::uint32_t key = m_marks.voltChannel[c];
            const bool pulse = (key >> 16) & 1;
            const int n = pulse ? FindPlsItem(0, key & 0xFFFF) : FindAnaItem(0, key & 0xFFFF);
            if (n < 0 || GetItem(pulse ? kPlsKind : kAnaKind, GetCurrentSheet(), n)->graph != g) continue;
            const MarkerPlace m = PlaceSideMarker(r, m_layout.sideMarker[static_cast<std::size_t>(g)], m_divisions,
                                                  m_layout.divisionHeight, m_marks.GetVoltCursor(c) / 100.0,
                                                  kMarkVoltCursor);
            if (m.drawn && m.hit.PtInRect(pt)) {
                h.sub = kMarkVoltCursor, h.index = c;
                return done(3);
            }
        }
        return done(3);
    }
    // 7. The time axis.
    if (m_style.time && m_layout.timeAxis.PtInRect(pt)) {
        // sub is 0 on the time label and 1 elsewhere on the axis. An empty label rectangle always
        // gives 1.
        h.sub = (!m_timeLabelHit.IsRectEmpty() && m_timeLabelHit.PtInRect(pt)) ? 0 : 1;
        return done(4);
    }
    // 8. Gauges: zone by division, the column for the multi-gauge types.
    if (m_style.gageType != 0)
        for (int g = 0; g < graphs; ++g) {
            const CRect r = m_layout.gauge[static_cast<std::size_t>(g)];
            if (!r.PtInRect(pt)) continue;
            const int p = std::max(1, m_layout.divisionHeight);
            const CRect gr = graph(g);
            h.index = g;
            h.graph = 0;
            // For the multi-gauge types, the column counts from the gauge's right edge, capped at
            // the last column. Example: width 20, right 500, x 455 gives 45 / 20 = column 2.
            if (m_style.gageType == 3 || m_style.gageType == 4)
                h.graph = std::min((r.right - pt.x) / std::max(1, m_style.gageMultiWidth),
                                   std::max(0, m_style.gageMultiNum - 1));
            // zone is 1 within the graph's top division, 2 within its bottom division, and 0
            // between. Example: p = 50 on a graph from 100 to 500 gives zone 1 for y < 150 and
            // zone 2 for y >= 450.
            h.zone = pt.y < gr.top + p ? 1 : (pt.y >= gr.bottom - p ? 2 : 0);
            return done(5);
        }
    // 9. The logo (the bitmap strip).
    if (m_stripEnabled && !m_stripRect.IsRectEmpty() && m_stripRect.PtInRect(pt)) return done(6);
    // 10. The remark list.
    if (m_style.remark && m_layout.remarkRect.PtInRect(pt)) {
        const CRect r = m_layout.remarkRect;
        const int row = std::max(1, m_remarkLineHeight);
        // zone 0 is the first row-height of the box's width (the swatch column), and zone 1 is the
        // text beyond it.
        h.zone = pt.x - r.left > row ? 1 : 0;
        // Without overflow, rows start 3 pixels below the top. With overflow, the top and bottom 8
        // pixels give sub 1 and sub 2, and rows start 10 pixels down. Example without overflow:
        // row height 16 and y - top = 45 give row (45 - 3) / 16 = 2.
        if (!m_layout.remarkOverflow) {
            h.sub = 0;
            h.index = std::max(0, pt.y - r.top - 3) / row;
        } else if (pt.y - r.top >= 0 && pt.y - r.top <= 7) {
            h.sub = 1;
        } else if (r.bottom - pt.y >= 0 && r.bottom - pt.y <= 7) {
            h.sub = 2;
        } else {
            h.sub = 0;
            h.index = std::max(0, pt.y - r.top - 10) / row;
        }
        return done(9);
    }
    // 11. Title.
    if (m_style.title && m_layout.titleRect.PtInRect(pt)) return done(10);
    // 12. The time scroll bar's strip, while the bar is shown.
    if (m_timeBar && m_timeBar->GetSafeHwnd() && m_timeBar->IsWindowVisible()) {
        CRect bar;
        m_timeBar->GetWindowRect(&bar);
        // GetWindowRect gives screen coordinates; converting them lets the rectangle be compared
        // with the client point.
        ScreenToClient(&bar);
        if (bar.PtInRect(pt)) {
            h.sub = 1;
            return done(12);
        }
    }
    // The sheet tab beside it.
    if (m_sheetTab && m_sheetTab->GetSafeHwnd() && m_sheetTab->IsWindowVisible()) {
        CRect tab;
        m_sheetTab->GetWindowRect(&tab);
        ScreenToClient(&tab);
        if (tab.PtInRect(pt)) return done(13);
    }
    // 13. The corner box.
    if (CRect(0, 0, 10, 10).PtInRect(pt)) return done(14);
    // Nothing matched; the caller gets -1, and out is still filled with the point.
    return done(-1);
}

// Returns an empty string without a document. Notation 0 shows elapsed time; any other notation
// goes to the time-axis formatter.
CString CWaveView::FormatPosition(std::int64_t sample) const {
    const CLmtrDoc* doc = GetLmtrDoc();
    if (!doc) return CString();
    if (m_style.timeNotation == 0) return doc->FormatElapsedTime(sample, 2);
    return doc->FormatTimeAxisValue(sample, m_style.timeNotation, false, false, 0, false);
}

// Builds the tooltip for one hit from HitTestPart. Kinds with no case, and cases whose checks
// fail, give an empty string.
CString CWaveView::GetToolTipText(const HitInfo& hit) const {
    CString text;
    const CLmtrDoc* doc = GetLmtrDoc();
    const int sheet = GetCurrentSheet();
    // These counts turn a per-kind index into the combined item number FormatChannelValue takes:
    // analog items first, then pulse items, then logic items.
    const int analog = GetItemCount(kAnaKind, sheet), pulse = GetItemCount(kPlsKind, sheet);
    // The volt cursor's channel, value, unit and comment.
    const auto voltText = [&](int ab) {
        // Any nonzero index selects cursor B.
        ab = ab ? 1 : 0;
        const std::uint32_t key = m_marks.voltChannel[ab];
        // Here bits 16 to 23 equal to 1 mark a pulse channel, the top byte is the unit, and the
        // low 16 bits are the channel.
        const bool isPulse = ((key >> 16) & 0xFF) == 1;
        const int unit = static_cast<int>(key >> 24), ch = static_cast<int>(key & 0xFFFF);
        CString name, u, comment;
        if (doc) {
            const CWaveHeadInfo& head = doc->GetHead(0);
            name = isPulse ? head.GetPulseChannelName(unit, ch, 0) : head.GetChannelName(unit, ch, 0);
            u = isPulse ? head.GetPulseUnit(unit, ch) : head.GetChannelUnit(unit, ch);
            comment = isPulse ? head.GetPulseComment(unit, ch) : head.GetChannelComment(unit, ch, false);
        }
        name.Trim(), u.Trim(), comment.Trim();
        const double v = GetVoltCursorValue(ab);
        // A value that is not finite, such as NaN or infinity, is shown as "---".
        const CString value = std::isfinite(v) ? FormatSiFixed(v, false, true, 6) : CString("---");
        CString line;
        if (comment.IsEmpty()) line.Format(" %s : %s [%s]", name.GetString(), value.GetString(), u.GetString());
        else line.Format(" %s : %s [%s] (%s)", name.GetString(), value.GetString(), u.GetString(), comment.GetString());
        CString out;
        out.Format("Cursor%c : %s", ab ? 'B' : 'A', line.GetString());
        return out;
    };
    // Writes the header with the sample's position into text, then adds one line per channel value
    // at that sample.
    const auto withLines = [&](const char* format, std::int64_t sample) {
        text.Format(format, FormatPosition(sample).GetString());
        AppendChannelLines(text, sample);
    };
    switch (hit.kind) {
    case 0: {
        if (!m_style.enableWaveToolTip) break;
        const std::int64_t s = PointToSample(hit.x, hit.y);
        // No tooltip for a point that maps outside the visible sample range.
        if (s < GetFirstVisibleSample() || s > GetLastVisibleSample()) break;
        text = FormatPosition(s);
        AppendChannelLines(text, s);
        break;
    }
    case 1: {
        // The marker's index counts within its kind: move it past the analog (and pulse) items.
        if (hit.index < 0) break;
        // Example: 3 analog and 2 pulse items, with a logic marker (sub 1) of index 1, give item 3
        // + 2 + 1 = 6.
        const int item = hit.sub == 0 ? hit.index : (hit.sub == 2 ? analog + hit.index : analog + pulse + hit.index);
        text = FormatChannelValue(item, 0);
        break;
    }
    case 2:
        switch (hit.sub) {
        // The trigger and post-trigger markers carry the header's date and time texts.
        case kMarkTrigger:
            if (doc) text.Format("Trigger : %s", doc->GetHead(0).GetTriggerTimeText(true, true, false).GetString());
            break;
        case kMarkPostTrigger:
            if (doc) text.Format("Post Trigger : %s", doc->GetHead(0).GetTriggerTimeFullText(true, true).GetString());
            break;
        case kMarkSectionStart: text.Format("Start : %s", FormatPosition(m_marks.sectionStart).GetString()); break;
        case kMarkSectionEnd: text.Format("End : %s", FormatPosition(m_marks.sectionEnd).GetString()); break;
        case kMarkJump: withLines("Jump : %s", m_marks.secondMark); break;
        case kMarkSearch: withLines("Search  : %s", m_marks.searchMark); break;
        case kMarkSearchHistory:
            // A negative history entry gives no tooltip.
            if (hit.index >= 0 && GetSearchHistory(hit.index) >= 0) withLines("Search  : %s", GetSearchHistory(hit.index));
            break;
        case kMarkCursor:
            text.Format("Cursor%c : %s", hit.index ? 'B' : 'A', FormatPosition(m_marks.GetTimeCursor(hit.index)).GetString());
            AppendChannelLines(text, m_marks.GetTimeCursor(hit.index));
            break;
        case kMarkEvent:
            if (hit.index >= 0 && hit.index < static_cast<int>(m_marks.eventMarks.size())) {
                const std::int64_t at = m_marks.eventMarks[static_cast<std::size_t>(hit.index)];
                CString note;
                // The event note is looked up with the sample clamped into the DWORD range the
                // header takes.
                if (doc)
                    if (const EventMark* m = doc->GetHead(0).FindEventMark(static_cast<DWORD>(std::clamp<std::int64_t>(at, 0, 0xFFFFFFFF)), true))
                        note = m->GetText();
                text.Format("Event Marker%d : %s %s", hit.index + 1, FormatPosition(at).GetString(), note.GetString());
                AppendChannelLines(text, at);
            }
            break;
        default: break;
        }
        break;
    case 3:
        if (hit.sub == kMarkVoltCursor) text = voltText(hit.index);
        break;
    case 5:
        // Bounds the gauge table row by kMaxGraphs and its column by 16, the multi-gauge limit
        // used for the gauge width.
        if (hit.index >= 0 && hit.index < kMaxGraphs && hit.graph >= 0 && hit.graph < 16) {
            const int key = m_gaugeKeys[hit.index][hit.graph];
            if (key < 0) break;
            // Keys of 0x20000 and up are pulse channels; the low 16 bits give the channel. A
            // channel with no item gives no tip.
            const bool isPulse = key >= 0x20000;
            const int n = isPulse ? FindPlsItem(0, key & 0xFFFF) : FindAnaItem(0, key & 0xFFFF);
            if (n >= 0) text = FormatChannelValue(isPulse ? analog + n : n, 0);
        }
        break;
    case 7: {
        if (!m_style.waveStatus) break;
        CString section, cursor;
        if (m_style.saveMarker)
            section.Format("Section Cursor : %s to %s", FormatPosition(m_marks.sectionStart).GetString(),
                           FormatPosition(m_marks.sectionEnd).GetString());
        // A hidden cursor A falls back to the data start and a hidden cursor B to the data end.
        // The two ends are swapped if needed so the range reads from low to high.
        const bool a = m_marks.timeShown[m_marks.timeSet][0], b = m_marks.timeShown[m_marks.timeSet][1];
        if (a || b) {
            std::int64_t from = a ? m_marks.GetTimeCursor(0) : m_marks.dataStart;
            std::int64_t to = b ? m_marks.GetTimeCursor(1) : m_marks.dataEnd;
            if (from > to) std::swap(from, to);
            cursor.Format("Time-axis Cursor : %s to %s", FormatPosition(from).GetString(), FormatPosition(to).GetString());
        }
        // Both lines are joined by a newline. Otherwise the one that is not empty is used, and
        // neither may leave the tip empty.
        if (!section.IsEmpty() && !cursor.IsEmpty()) text.Format("%s\n%s", section.GetString(), cursor.GetString());
        else text = section.IsEmpty() ? cursor : section;
        break;
    }
    case 8:
        // graph 0 marks a time cursor line; any other value marks a volt cursor line, as set by
        // HitTestPart.
        if (hit.graph == 0) {
            text.Format("Cursor%c : %s", hit.index ? 'B' : 'A', FormatPosition(m_marks.GetTimeCursor(hit.index)).GetString());
            AppendChannelLines(text, m_marks.GetTimeCursor(hit.index));
        } else {
            text = voltText(hit.index);
        }
        break;
    case 9:
        if (hit.sub == 0) {
            int kind = -1, index = -1;
            if (RemarkRowChannel(hit.index, &kind, &index))
                text = FormatChannelValue(kind == kAnaKind ? index : (kind == kPlsKind ? analog + index : analog + pulse + index), 0);
        }
        break;
    case 10:
        if (doc) {
            text = doc->GetHead(0).GetTitleComment();
            text.Trim();
        }
        break;
    case 14: text = GetFileListText(true); break;
    default: break;
    }
    // Longer text is cut to its first 4095 characters.
    if (text.GetLength() > 4095) text = text.Left(4095);
    return text;
}

// The second parameter is unused. Returns "name [unit] (comment)", where the unit appears only for
// analog and pulse items and only when not blank, and the comment only when not blank.
CString CWaveView::FormatChannelValue(int item, int) const {
    const CLmtrDoc* doc = GetLmtrDoc();
    const int sheet = GetCurrentSheet();
    const int analog = GetItemCount(kAnaKind, sheet), pulse = GetItemCount(kPlsKind, sheet);
    if (!doc || item < 0) return CString();
    // Example: 3 analog and 2 pulse items make item 4 pulse index 1 and item 6 logic index 1.
    const int kind = item < analog ? kAnaKind : (item < analog + pulse ? kPlsKind : kLogKind);
    const int index = kind == kAnaKind ? item : (kind == kPlsKind ? item - analog : item - analog - pulse);
    // An index past the kind's items, such as a logic index on a sheet without logic items, gives
    // an empty string.
    if (index >= GetItemCount(kind, sheet)) return CString();
    const DisplayItem* it = GetItem(kind, sheet, index);
    if (!it) return CString();
    const CWaveHeadInfo& head = doc->GetHead(0);
    const int unit = static_cast<int>(it->unit), ch = static_cast<int>(it->channel);
    CString name, u, comment, text;
    switch (kind) {
    case kAnaKind:
        name = head.GetChannelName(unit, ch, 0), u = head.GetChannelUnit(unit, ch);
        comment = head.GetChannelComment(unit, ch, false);
        break;
    case kPlsKind:
        name = head.GetPulseChannelName(unit, ch, 0), u = head.GetPulseUnit(unit, ch);
        comment = head.GetPulseComment(unit, ch);
        break;
    default:
        // A logic item's channel holds a bit number: channel 10 is bit 2 of logic channel 2.
        name = head.GetLogicBitName(unit, ch / 4, ch % 4, 0);
        comment = head.GetLogicBitComment(unit, ch / 4, ch % 4);
        break;
    }
    name.Trim(), u.Trim(), comment.Trim();
    text = name;
    if (kind != kLogKind && !u.IsEmpty()) text += " [" + u + "]";
    if (!comment.IsEmpty()) text += " (" + comment + ")";
    return text;
}

// Adds one line per shown channel, each starting with a newline, so the lines follow the header
// already in text. Filter bit 1 selects analog items, bit 2 pulse items and bit 4 logic items.
// Only items both in use and shown are listed.
void CWaveView::AppendChannelLines(CString& text, std::int64_t sample) const {
    const CLmtrDoc* doc = GetLmtrDoc();
    if (!doc) return;
    const CWaveHeadInfo& head = doc->GetHead(0);
    const bool paired = doc->HasPairedSamples();
    const int sheet = GetCurrentSheet();
    const auto line = [&](const CString& name, const CString& v1, const CString& v2, const CString* unit,
                          CString comment) {
        comment.Trim();
        // With paired samples, both words' values are shown, separated by two spaces.
        CString values = paired ? v1 + "  " + v2 : v1;
        CString l;
        if (unit) {
            CString u = *unit;
            u.Trim();
            if (comment.IsEmpty()) l.Format("\n %s : %s [%s]", name.GetString(), values.GetString(), u.GetString());
            else l.Format("\n %s : %s [%s] (%s)", name.GetString(), values.GetString(), u.GetString(), comment.GetString());
        } else {
            if (comment.IsEmpty()) l.Format("\n %s : %s", name.GetString(), values.GetString());
            else l.Format("\n %s : %s (%s)", name.GetString(), values.GetString(), comment.GetString());
        }
        text += l;
    };
    const auto number = [](double v) { return FormatSiFixed(v, true, true, 6); };
    if (m_toolTipFilter & 1)
        for (int i = 0; i < GetItemCount(kAnaKind, sheet); ++i) {
            const DisplayItem* it = GetItem(kAnaKind, sheet, i);
            if (!it || !it->inUse || !it->shown) continue;
            const int unit = static_cast<int>(it->unit), ch = static_cast<int>(it->channel);
            CString name = head.GetChannelName(unit, ch, 0), u = head.GetChannelUnit(unit, ch);
            name.Trim();
            const auto value = [&](int word) {
                const double v = doc->GetValue(unit, ch, sample, word, 0);
                // On a frequency channel, a value of zero or below reads "Under".
                return doc->IsFrequencyChannel(ch) && v <= 0.0 ? CString("Under") : number(v);
            };
            line(name, value(0), paired ? value(1) : CString(), &u, head.GetChannelComment(unit, ch, false));
        }
    if (m_toolTipFilter & 2)
        for (int i = 0; i < GetItemCount(kPlsKind, sheet); ++i) {
            const DisplayItem* it = GetItem(kPlsKind, sheet, i);
            if (!it || !it->inUse || !it->shown) continue;
            const int unit = static_cast<int>(it->unit), ch = static_cast<int>(it->channel);
            CString name = head.GetPulseChannelName(unit, ch, 0), u = head.GetPulseUnit(unit, ch);
            name.Trim();
            line(name, number(doc->GetPulseValue(unit, ch, sample, 0, 0)),
                 paired ? number(doc->GetPulseValue(unit, ch, sample, 1, 0)) : CString(), &u,
                 head.GetPulseComment(unit, ch));
        }
    if (m_toolTipFilter & 4)
        for (int i = 0; i < GetItemCount(kLogKind, sheet); ++i) {
            const DisplayItem* it = GetItem(kLogKind, sheet, i);
            if (!it || !it->inUse || !it->shown) continue;
            const int unit = static_cast<int>(it->unit), bitIndex = static_cast<int>(it->channel);
            const int ch = bitIndex / 4, bit = bitIndex % 4;
            CString name = head.GetLogicBitName(unit, ch, bit, 0);
            name.Trim();
            const auto level = [&](int word) {
                return CLmtrDoc::GetLogicStateText(doc->GetLogicBit(unit, ch, bit, sample, word, 0));
            };
            // Logic lines carry no unit, so a null unit pointer picks the formats without
            // brackets.
            line(name, level(0), paired ? level(1) : CString(), nullptr, head.GetLogicBitComment(unit, ch, bit));
        }
}

// Counts the current sheet's items of every kind that sit in the graph and appends the counts to
// its name. An out-of-range graph gives an empty string.
CString CWaveView::GetGraphSummaryText(int graph) const {
    if (graph < 0 || graph >= kMaxGraphs) return CString();
    int counts[3] = {};
    const int sheet = GetCurrentSheet();
    for (int kind = kAnaKind; kind <= kLogKind; ++kind)
        for (int i = 0; i < GetItemCount(kind, sheet); ++i)
            if (const DisplayItem* it = GetItem(kind, sheet, i); it && it->graph == graph)
                ++counts[kind];
    CString text = m_graphNames[graph];
    CString tail;
    // A graph with no items reads "(No waveform)" instead of three zero counts.
    if (counts[0] + counts[1] + counts[2] == 0) tail = " (No waveform)";
    else tail.Format(" (Analog:%d Pulse:%d Logic:%d)", counts[0], counts[1], counts[2]);
    return text + tail;
}

// Gives "<title> ratio/DIV (d:n)", with "No Title" when the title comment is blank. A combined
// document also gets the total file count.
CString CWaveView::MakeCaption() const {
    const ZoomStep z = m_zoom.At(m_timeMag);
    CString title;
    if (const CLmtrDoc* doc = GetLmtrDoc()) title = doc->GetHead(0).GetTitleComment();
    title.Trim();
    if (title.IsEmpty()) title = "No Title";
    CString ratio = GetRatioText(m_timeMag);
    CString text;
    text.Format("<%s> %s/DIV (%d:%d)", title.GetString(), ratio.GetString(), z.d, z.n);
    if (const CLmtrDoc* doc = GetLmtrDoc(); doc && doc->m_bCombined) {
        // The member path count is used when there is a member list; otherwise the stored combined
        // count is used, with at least 1.
        const int files = doc->m_memberPaths.empty() ? std::max(1, doc->m_combinedCount)
                                                     : static_cast<int>(doc->m_memberPaths.size());
        CString total;
        total.Format(" [Total %d files]", files);
        text += total;
    }
    return text;
}

void CWaveView::UpdateCaption() {
    // The caption follows every sheet switch, and the sheet tab with it.
    SyncSheetTab();
    m_caption = MakeCaption();
    // Sending WM_NCPAINT makes the non-client area repaint with the new caption. It is skipped
    // while the view has no window.
    if (GetSafeHwnd()) SendMessage(WM_NCPAINT, 0, 0);
}
