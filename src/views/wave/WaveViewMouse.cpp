// CWaveView: the pointer. A left press acts on the part under it (cursor, section and volt
// cursor drags, panning, event marks, zoom steps), moves follow the drag mode, a release
// ends the drag (a fast pan ends in an auto-scroll), and three timers scroll at the graph
// edges, repeat the remark buttons and run the auto-scroll. Positions are 64-bit samples.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>

#include "host/AppHost.h"
#include "document/LmtrDoc.h"
#include "header/WaveHeadInfo.h"
#include "document/ui/DocumentCommands.h"
#include "document/ui/ToolDialogBroadcast.h"
#include "platform/ui/CClientDC.h"
#include "views/wave/MarkerGeometry.h"
#include "platform/ui/CRectTracker.h"
#include "platform/ui/NestedLoop.h"
#include "platform/ui/Pointer.h"
#include "views/base/SideModifierKeys.h"
#include "views/base/WaveComment.h"
#include "views/wave/CursorDraw.h"
#include "views/wave/WaveView.h"

using namespace lm::wave;

namespace {

// Timer ids that OnTimer tells apart: SetDragMode starts and stops the edge timer, OnRemarkClick
// starts the remark repeat, and a flick in OnLButtonUp starts the auto-scroll.
constexpr UINT_PTR kEdgeTimer = 1003;
constexpr UINT_PTR kRemarkTimer = 1004;
constexpr UINT_PTR kAutoScrollTimer = 1005;
// OnTimer multiplies this by 1 to 20 steps, so one edge tick scrolls 100 to 2000 pixels.
constexpr int kLineStep = 100;  // pixels of one edge-scroll step

// Pixels per tick of the auto-scroll, by speed index: forward, then backward.
constexpr int kSpeedTable[14] = {-500, -200, -100, -50, -20, -5, -1, 1, 5, 20, 50, 100, 200, 500};

// Milliseconds on the steady clock, which never goes back, so the flick test in OnLButtonUp (now
// minus m_panTick) cannot be thrown off by a change of wall-clock time; this is the default of
// s_tickCount.
std::uint64_t SteadyTicks() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Drag modes that run the edge-scroll timer: the time cursors (0, 1), the section cursors (2, 3)
// and the pan (7); the volt cursors (9, 10) and the channel drag (11) do not, and both SetDragMode
// and OnTimer test this.
bool IsTimedDrag(int mode) { return (mode >= 0 && mode <= 3) || mode == 7; }

}  // namespace

namespace {
// What a cursor move tells the document: the logging views follow the time cursors and the
// section, the tool dialogs the volt cursors.
void TimeCursorMoved(CWaveView& v, int ab) {
    // The cursor index ab goes to the logging views; without a document nothing is notified.
    if (CLmtrDoc* doc = v.GetLmtrDoc()) UpdateLoggingViews(*doc, ab);
}
// Volt cursors only reach the tool dialogs, with no cursor index.
void VoltCursorMoved(CWaveView& v) {
    if (CLmtrDoc* doc = v.GetLmtrDoc()) NotifyVoltCursorChanged(*doc);
}
}  // namespace

// Every key-state read and tick read in this file calls through these two pointers, and being
// pointers they can be replaced at run time.
short (*CWaveView::s_keyState)(int vk) = &GetKeyState;
std::uint64_t (*CWaveView::s_tickCount)() = &SteadyTicks;

// ---- geometry ------------------------------------------------------------------------------

bool CWaveView::IsTimeScrollActive() const { return m_count > 0 && ScreenWidthInSamples() < m_count - 1; }

// Maps a client x to a sample: first visible sample plus pixels from graph 0's left edge times
// n/d, the zoom step's samples per pixel (both held at 1 or more); y and the graph are ignored.
// Example: s0 1000, n 4, d 1, left 50, x 60 gives 1000 + 10 * 4 = 1040. The multiply comes before
// the divide, so fractional zooms keep their precision.
std::int64_t CWaveView::PointToSample(int x, int, int) const {
    const ZoomStep z = m_zoom.At(m_timeMag);
    const std::int64_t n = std::max(1, z.n), d = std::max(1, z.d);
    const std::int64_t s0 = GetFirstVisibleSample();
    const std::int64_t w = std::int64_t{m_layout.horizontalDivisions} * m_pxPerDiv + 1;
    const std::int64_t s = s0 + (std::int64_t{x} - m_layout.graph[0].left) * n / d;
    // The result stays between s0 and the end of the graph width (w pixels) or the data end,
    // whichever comes first; the outer max keeps the upper bound at least s0, so std::clamp's
    // low-not-above-high precondition holds even when dataEnd lies before s0.
    return std::clamp(s, s0, std::max(s0, std::min(m_marks.dataEnd, s0 + w * n / d)));
}

// The inverse of PointToSample: (sample - s0) * d / n + left, or -1 for a sample outside the
// visible span. Example: s0 1000, n 4, d 1, left 50, sample 1040 gives 10 + 50 = 60; with n above
// d the division rounds down, so neighbouring samples share a column.
int CWaveView::SampleToX(std::int64_t sample) const {
    const ZoomStep z = m_zoom.At(m_timeMag);
    const std::int64_t n = std::max(1, z.n), d = std::max(1, z.d);
    const std::int64_t s0 = GetFirstVisibleSample();
    const std::int64_t w = std::int64_t{m_layout.horizontalDivisions} * m_pxPerDiv + 1;
    if (sample < s0 || sample > std::min(m_marks.dataEnd, s0 + w * n / d)) return -1;
    return static_cast<int>((sample - s0) * d / n + m_layout.graph[0].left);
}

// Maps a client y to a volt value: divisions from the centre of the graph, scaled by 100 over the
// vertical scale, and clamped to the graph's top and bottom. x is ignored; the graph index is
// clamped to the table.
int CWaveView::PointToVolt(int, int y, int graph) const {
    const int g = std::clamp(graph, 0, kMaxGraphs - 1);
    const int p = std::max(1, m_layout.divisionHeight);
    // The scale is picked by the pane's graph count, not by the graph hit; a zero or negative
    // entry counts as 1.0.
    const double r = m_verticalScale[std::clamp(GetGraphCount(), 0, kMaxGraphs)] > 0
                         ? m_verticalScale[std::clamp(GetGraphCount(), 0, kMaxGraphs)]
                         : 1.0;
    const double half = m_divisions / 2.0;
    // Example: 8 divisions (half 4), 50 pixels each, r 1.0, y 100 below the top gives (4 - 2) *
    // 100 = 200; the top gives 400, the bottom -400, and the cast cuts fractions toward zero.
    const double pos = (half - double(y - m_layout.graph[static_cast<std::size_t>(g)].top) / p) * 100.0 / r;
    const double lim = half * 100.0 / r;
    return static_cast<int>(std::clamp(pos, -lim, lim));
}

// Scrolls by a pixel count converted to samples with the same n/d as PointToSample (n 4, d 1, 10
// pixels gives 40 samples). It refuses a zero move, an empty display, a busy view or a view whose
// data all fit on screen; the pan, the edge timer and the auto-scroll all go through it, and the
// auto-scroll stops on its false.
bool CWaveView::ScrollByPixels(std::int64_t pixels) {
    if (pixels == 0 || GetDisplayCount() <= 0 || IsBusy() || !IsTimeScrollActive()) return false;
    const ZoomStep z = m_zoom.At(m_timeMag);
    const std::int64_t n = std::max(1, z.n), d = std::max(1, z.d);
    // The display range bounds the move; false when the view did not move (its end reached).
    const std::int64_t old = m_scroll;
    SetTimeScrollPos(pixels * n / d + m_scroll, -1, 0);
    if (m_scroll == old) return false;
    // FollowScroll runs only after a real move.
    FollowScroll();
    return true;
}

// ---- drag state ------------------------------------------------------------------------------

void CWaveView::SetDragMode(int mode, int arg) {
    // Mode 16 is the idle state that both button releases return to; leaving any other mode gives
    // up the capture taken when it began.
    if (m_dragMode != 16) ReleaseCapture();
    // Tested against the old mode, before it is overwritten, so the edge timer stops exactly when
    // the drag that started it ends.
    if (IsTimedDrag(m_dragMode) && GetSafeHwnd()) KillTimer(kEdgeTimer);
    m_dragMode = mode;
    m_dragArg = arg;
    // Going idle takes no capture; any other mode captures the mouse so moves and the release
    // outside the window still come here.
    if (mode == 16) return;
    if (GetSafeHwnd()) {
        SetCapture();
        // A 100 ms edge tick lets a drag held past the graph's edge keep scrolling without any
        // mouse movement.
        if (IsTimedDrag(mode)) SetTimer(kEdgeTimer, 100);
    }
}

// Moves the section start (which 0) or end (which 1). step 0 is the press, 1 a move, and 2 or 3
// the final placement that puts both ends in order and inside the data; siblings copy the result
// to the other panes.
void CWaveView::SetSectionCursor(int which, std::int64_t pos, bool feedback, int step, bool redraw, bool siblings) {
    std::int64_t& cur = which ? m_marks.sectionEnd : m_marks.sectionStart;
    // A move onto the same sample returns before any drawing or notification.
    if (step == 1 && pos == cur) return;
    // The feedback line is drawn inverted on the window: a second drawing removes it.
    const bool xorLine = m_style.saveMarker && feedback && GetSafeHwnd();
    // Draws one inverted line per graph at the sample's offset from the data start, using the
    // first cursor pen; a second call at the same sample erases it.
    const auto drawLine = [&](std::int64_t s) {
        CClientDC dc(this);
        if (!dc.GetSafeHdc()) return;
        const TimeFrame t = MakeTimeFrame();
        for (int g = 0; g < GetGraphCount(); ++g)
            lm::wave::DrawXorSampleLine(&dc, t, {m_layout.graph[static_cast<std::size_t>(g)], m_divisions, m_layout.divisionHeight},
                              s - m_marks.dataStart, &m_cursorPens[0]);
    };
    // A redraw copies the graphs from the image, which takes the old line away; the new
    // line is drawn after it.
    if (xorLine && step != 0 && !redraw) drawLine(cur);
    // cur refers into m_marks, so this stores the new end directly.
    cur = pos;
    // Example of the final placement: start 500 and end 200 become 200 and 500; a start of -5,
    // outside the data, becomes dataStart.
    if (step == 2 || step == 3) {
        std::int64_t a = m_marks.sectionStart, b = m_marks.sectionEnd;
        if (a > b) std::swap(a, b);
        if (a < m_marks.dataStart || a > m_marks.dataEnd) a = m_marks.dataStart;
        if (b < m_marks.dataStart || b > m_marks.dataEnd) b = m_marks.dataEnd;
        m_marks.sectionStart = a;
        m_marks.sectionEnd = b;
    }
    if (redraw) DrawParts(0x108, 0x10A);
    // The final steps draw no new line, so a release leaves no inverted line on screen.
    if (xorLine && step != 2 && step != 3) drawLine(cur);
    // The other panes get the already ordered pair and are redrawn only when this pane is.
    if (siblings)
        for (CWaveView* v : SiblingPanes()) {
            v->m_marks.sectionStart = m_marks.sectionStart;
            v->m_marks.sectionEnd = m_marks.sectionEnd;
            if (redraw) v->DrawParts(0x108, 0x10A);
        }
    // The document hears of every call that gets past the early return, the press included.
    if (CLmtrDoc* doc = GetLmtrDoc()) NotifySectionCursorChanged(*doc, 0);
}

// ---- left button ---------------------------------------------------------------------------------

void CWaveView::OnLButtonDownInGraph(const HitInfo& hit, UINT flags, int x, int y) {
    // The time cursor's index doubles as the drag mode (0 or 1); the cursor jumps to the pointer,
    // and the document hears of it only when it actually moved.
    const auto timeCursor = [&](int ab) {
        SetDragMode(ab, 0);
        const std::int64_t s = PointToSample(x, y);
        ShowTimeCursor(ab, true, true, true);
        if (s != GetTimeCursor(ab)) {
            SetTimeCursor(ab, s, true, true);
            TimeCursorMoved(*this, ab);
        }
    };
    // Section drags use modes 2 and 3; saveMarker is switched on so SetSectionCursor draws the
    // feedback line during the drag.
    const auto section = [&](int which) {
        SetDragMode(2 + which, 0);
        const std::int64_t s = PointToSample(x, y);
        m_style.saveMarker = true;
        SetSectionCursor(which, s, true, 0, true, true);
    };
    // Modes 0 and 1 are cursor A and B (Shift for the volt cursor), 2 and 3 the section ends, 4 an
    // event mark, 6 a zoom step and 7 nothing; any other mode falls through to the modifier keys
    // and the pan.
    switch (m_operationMode) {
    case 0:
    case 1:
        // GetKeyState's result is negative while the key is down.
        if (s_keyState(VK_SHIFT) < 0) {
            const int ab = m_operationMode;
            // Volt drags use modes 9 and 10; the graph index goes into m_dragArg, which
            // OnMouseMove passes to PointToVolt.
            SetDragMode(9 + ab, hit.index);
            const int v = PointToVolt(x, y, hit.index);
            ShowVoltCursor(ab, true, true, true);
            if (v != GetVoltCursor(ab)) {
                SetVoltCursor(ab, v, true, true);
                VoltCursorMoved(*this);
            }
        } else {
            timeCursor(m_operationMode);
        }
        return;
    case 2:
    case 3: section(m_operationMode - 2); return;
    case 4: {
        if (CLmtrDoc* doc = GetLmtrDoc()) {
            // Once the table holds kMaxEventMarks marks, a press adds nothing.
            if (m_marks.eventMarks.size() < static_cast<std::size_t>(CWaveMarks::kMaxEventMarks)) {
                const std::int64_t s = PointToSample(x, y);
                // The header keeps the marks with the file; the view's table draws them.
                doc->GetHead(0).AddEventMark(static_cast<DWORD>(std::clamp<std::int64_t>(s, 0, 0xFFFFFFFF)), 0, "");
                m_marks.eventMarks.push_back(s);
                // The table stays sorted by sample; a second mark on the same sample is kept as a
                // duplicate.
                std::sort(m_marks.eventMarks.begin(), m_marks.eventMarks.end());
                DrawParts(kPartUpperMarkers, kPartUpperMarkers);
                // Each sibling pane gets a copy of the whole table, not just the new mark.
                for (CWaveView* v : SiblingPanes()) {
                    v->m_marks.eventMarks = m_marks.eventMarks;
                    v->DrawParts(kPartUpperMarkers, kPartUpperMarkers);
                }
            }
        }
        return;
    }
    // The Shift bit comes from the message flags here: Shift zooms out, otherwise in.
    case 6: ZoomAtPoint(!(flags & MK_SHIFT), x, y); return;
    case 7: return;
    default: break;
    }
    // No operation mode: the left and right modifier keys, the first held winning.
    switch (HeldSideModifier(s_keyState)) {
    case kSideLeftShift: return timeCursor(0);
    case kSideLeftCtrl: return timeCursor(1);
    case kSideRightShift: return section(0);
    case kSideRightCtrl: return section(1);
    default: break;
    }
    // A pan starts only when the data are wider than the screen; m_panStep is reset so a release
    // with no move fails the flick test in OnLButtonUp.
    if (IsTimeScrollActive()) {
        SetDragMode(7, 0);
        m_panLast = CPoint(x, y);
        m_panStep = 0;
        m_panTick = s_tickCount();
    }
}

// StepTimeZoom gets the pointer's offset from the data start; when no zoom step is taken, the
// pointer is left alone.
void CWaveView::ZoomAtPoint(bool in, int x, int y) {
    // The sample under the pointer keeps its place, and the pointer goes with it (one pixel
    // right of its new column); a system that refuses to move the pointer leaves it.
    const std::int64_t s = PointToSample(x, y);
    if (!StepTimeZoom(in, s - m_marks.dataStart, true)) return;
    const int nx = SampleToX(s);
    // A sample pushed off screen by the zoom gives -1, and the pointer stays where it was.
    if (nx < 0 || !GetSafeHwnd()) return;
    POINT screen{nx + 1, y};
    ClientToScreen(&screen);
    WarpPointer(screen);
}

// Shift opens the tool dialog that belongs to the mark, Ctrl opens the search dialog for the
// search marks, and a plain press starts dragging a section or cursor mark; other marks do
// nothing.
void CWaveView::OnUpperMarkerClick(const HitInfo& hit) {
    if (s_keyState(VK_SHIFT) < 0) {
        switch (hit.sub) {
        case kMarkTrigger:
        case kMarkPostTrigger: GetAppHost().ShowToolDlg(kInfoDlgSlot, true); break;
        case kMarkSectionStart:
        case kMarkSectionEnd: GetAppHost().ShowToolDlg(kRngCsrDlgSlot, true); break;
        case kMarkSearch:
        case kMarkCursor: GetAppHost().ShowToolDlg(kCsrDlgSlot, true); break;
        default: break;
        }
        return;
    }
    if (s_keyState(VK_CONTROL) < 0) {
        if (hit.sub == kMarkSearch || hit.sub == kMarkSearchHistory) GetAppHost().ShowToolDlg(kSrchDlgSlot, true);
        return;
    }
    switch (hit.sub) {
    case kMarkSectionStart:
        SetDragMode(2, 0);
        // The section end is redrawn at its own position with step 0, so the drag starts from
        // there; unlike the graph press, m_style.saveMarker is left as it is.
        SetSectionCursor(0, m_marks.sectionStart, true, 0, true, true);
        break;
    case kMarkSectionEnd:
        SetDragMode(3, 0);
        SetSectionCursor(1, m_marks.sectionEnd, true, 0, true, true);
        break;
    // The mark's index picks cursor A or B; the cursor is not moved until the first mouse move.
    case kMarkCursor: SetDragMode(hit.index ? 1 : 0, 0); break;
    default: break;
    }
}

// Graph 0 in the hit means a time cursor label; any other value means a volt cursor label whose
// graph is in hit.sub. Shift opens the matching dialog; otherwise the cursor jumps to the pointer
// and the drag begins.
void CWaveView::OnCursorLabelClick(const HitInfo& hit, int x, int y) {
    const bool shift = s_keyState(VK_SHIFT) < 0;
    if (hit.graph == 0) {
        if (shift) return GetAppHost().ShowToolDlg(kCsrDlgSlot, true);
        SetDragMode(hit.index, 0);
        const std::int64_t s = PointToSample(x, y);
        if (s != GetTimeCursor(hit.index)) {
            SetTimeCursor(hit.index, s, true, true);
            TimeCursorMoved(*this, hit.index);
        }
    } else {
        if (shift) return GetAppHost().ShowToolDlg(kVoltCsrDlgSlot, true);
        SetDragMode(9 + hit.index, hit.sub);
        const int v = PointToVolt(x, y, hit.sub);
        if (v != GetVoltCursor(hit.index)) {
            SetVoltCursor(hit.index, v, true, true);
            VoltCursorMoved(*this);
        }
    }
}

// Turns a visible remark row into a channel: the row plus the list's scroll offset is walked
// through the analog, then pulse, then logic counts. Example: counts 3, 2 and 4, row 4, scroll 0
// gives 4, past the analogs to 1, so pulse index 1.
bool CWaveView::RemarkRowChannel(int row, int* kind, int* index) const {
    if (row < 0) return false;
    int r = row + m_layout.remarkScroll;
    const int sheet = GetCurrentSheet();
    for (int k : {kAnaKind, kPlsKind, kLogKind}) {
        const int n = GetItemCount(k, sheet);
        if (r < n) {
            *kind = k;
            *index = r;
            return true;
        }
        r -= n;
    }
    return false;  // a row below the last channel
}

// Buttons 1 and 2 scroll up and down, Shift by a page and Ctrl to the end; the capture makes sure
// the release that stops the repeat comes back here.
void CWaveView::OnRemarkClick(const HitInfo& hit) {
    if (hit.sub == 1 || hit.sub == 2) {
        // A scroll button: one step now, then the repeat of timer 1004 while it is held.
        ScrollRemarkList(hit.sub, s_keyState(VK_SHIFT) < 0, s_keyState(VK_CONTROL) < 0);
        m_remarkRepeat = true;
        if (GetSafeHwnd()) {
            SetCapture();
            // The first repeat waits 400 ms; OnTimer then rearms the timer at 100 ms.
            SetTimer(kRemarkTimer, 400);
        }
        return;
    }
    int kind = -1, index = -1;
    if (!RemarkRowChannel(hit.index, &kind, &index)) return;
    DisplayItem* it = GetItem(kind, GetCurrentSheet(), index);
    if (!it) return;
    const bool shift = s_keyState(VK_SHIFT) < 0, ctrl = s_keyState(VK_CONTROL) < 0;
    // On a channel row, Shift alone opens that channel's settings, a plain press toggles whether
    // it is shown, and Ctrl does nothing.
    if (shift && !ctrl) {
        GetAppHost().ShowChSetDlg(true, kind, static_cast<int>(it->channel));
    } else if (!shift && !ctrl) {
        it->shown = it->shown ? 0 : 1;
        DrawParts(1574, 1062);
        UpdateToolDialogs(1);
    }
}

// Both indices are range-checked before the key table is read; a negative key means no channel at
// that spot.
void CWaveView::OnGaugeClick(const HitInfo& hit) {
    if (hit.index < 0 || hit.index >= kMaxGraphs || hit.graph < 0 || hit.graph >= 16) return;
    const int key = m_gaugeKeys[hit.index][hit.graph];
    if (key < 0) return;
    const bool shift = s_keyState(VK_SHIFT) < 0, ctrl = s_keyState(VK_CONTROL) < 0;
    // A key of 0x20000 or more means a pulse channel, otherwise analog; the low 16 bits carry the
    // channel number, so 0x20005 gives pulse channel 5.
    const int kind = key >= 0x20000 ? kPlsKind : kAnaKind;
    if (shift && !ctrl) {
        GetAppHost().ShowChSetDlg(true, kind, key & 0xFFFF);
    } else if (ctrl) {
        const int index = kind == kPlsKind ? FindPlsItem(0, key & 0xFFFF) : FindAnaItem(0, key & 0xFFFF);
        // Ctrl starts a channel drag: with Shift flags 1 (graph only), without it flags 3 (graph
        // and offset), as CalcChannelDragTarget reads the bits.
        if (index >= 0) BeginChannelDrag(kind, index, shift ? 1 : 3, CPoint(m_lastMouse));
    }
}

namespace {
// The channel-drag kind (0 analog, 1 logic, 2 pulse) of an item kind, and back.
int DragKindOf(int itemKind) { return itemKind == kAnaKind ? 0 : (itemKind == kLogKind ? 1 : 2); }
// Inverse of DragKindOf; any kind that is neither analog nor logic maps to pulse, and back.
int ItemKindOf(int dragKind) { return dragKind == 0 ? kAnaKind : (dragKind == 1 ? kLogKind : kPlsKind); }
}  // namespace

// Checks the kind, the index and the graph count, records the start of the drag, and enters drag
// mode 11 with the flags as m_dragArg. The gauge mode is saved and set to 2 for the drag;
// OnLButtonUp restores it.
bool CWaveView::BeginChannelDrag(int kind, int index, int flags, CPoint pt) {
    if (kind != kAnaKind && kind != kPlsKind && kind != kLogKind) return false;
    const int sheet = GetCurrentSheet();
    if (index < 0 || index >= GetItemCount(kind, sheet)) return false;
    const DisplayItem* it = GetItem(kind, sheet, index);
    if (!it) return false;
    if ((flags & 3) == 1 && GetGraphCount() < 2) return false;  // a graph-only drag needs two graphs
    ChannelDrag d;
    d.kind = DragKindOf(kind);
    d.index = index;
    // The start graph is clamped to the graphs that exist, even when the graph count is zero.
    d.startGraph = std::clamp(it->graph, 0, std::clamp(GetGraphCount(), 1, kMaxGraphs) - 1);
    // A logic channel starts from its position on the logic grid, the others from their stored
    // offset.
    d.startOffset = kind == kLogKind ? GetLogicPosAt(index) : it->offset;
    d.pressY = pt.y;
    if (kind != kLogKind) {
        // The pointer goes onto the channel's zero line, which the new offset is measured
        // from; where the pointer cannot be moved, the press point serves.
        const CRect g = m_layout.graph[static_cast<std::size_t>(d.startGraph)];
        // Example: a graph from 100 to 300 (centre 200, half height 100) and offset 0.5 put the
        // zero line at y 150.
        const int zero = g.CenterPoint().y - static_cast<int>(std::lround(d.startOffset * (g.Height() / 2.0)));
        POINT screen{pt.x, zero};
        if (GetSafeHwnd()) ClientToScreen(&screen);
        if (GetSafeHwnd() && WarpPointer(screen)) {
            d.pressY = zero;
            d.warped = true;
        }
    }
    d.savedGaugeMode = m_gaugeMode;
    d.markerAlone = true;
    m_channelDrag = d;
    m_gaugeMode = 2;
    SetDragMode(11, flags);
    return true;
}

// Finds where the pointer would put the dragged channel. It returns false outside the client area
// and then writes nothing, so callers preset the start values; bit 1 of m_dragArg picks the graph,
// bit 2 the offset.
bool CWaveView::CalcChannelDragTarget(CPoint pt, double* offset, int* graph) const {
    CRect client;
    GetClientRect(&client);
    if (!client.PtInRect(pt)) return false;
    const int graphs = std::clamp(GetGraphCount(), 1, kMaxGraphs);
    if (m_dragArg & 1) {
        int top = client.top;
        for (int g = 0; g < graphs; ++g) {
            // Each graph's band runs from the previous band's bottom to its own, and the last
            // reaches the client's bottom, so any y inside the client falls into some graph.
            const int bottom = g == graphs - 1 ? client.bottom : m_layout.graph[static_cast<std::size_t>(g)].bottom;
            if (pt.y >= top && pt.y < bottom) {
                *graph = g;
                break;
            }
            top = bottom;
        }
    }
    // Without bit 2 the offset stays as the caller preset it.
    if (!(m_dragArg & 2)) return true;
    const int target = std::clamp(*graph, 0, graphs - 1);
    const CRect r = m_layout.graph[static_cast<std::size_t>(target)];
    if (m_channelDrag.kind == 1) {
        // Logic channels: the per-cent height above the graph's bottom, or in the row layout
        // the row under the point.
        const int h = std::max(1, r.Height());
        if (IsLogicPercentLayout()) {
            *offset = std::clamp((r.bottom - pt.y) * 100 / h, 0, 95);
        } else {
            const int rows = std::max(1, GetLogicPositionCountFor(GetLogicHeight(), graphs));
            *offset = std::clamp((pt.y - r.top) / std::max(1, h / rows), 0, rows - 1);
        }
        return true;
    }
    const double half = std::max(1.0, r.Height() / 2.0);
    // The pointer may go only one pixel past the graph, which bounds the offset a far drag can
    // reach.
    const int y = std::clamp(pt.y, static_cast<int>(r.top) - 1, static_cast<int>(r.bottom) + 1);
    // The reference line: the starting zero line (or the press point) in the starting graph,
    // else where the starting offset puts the zero line in the target graph.
    const double zero = target == m_channelDrag.startGraph
                            ? m_channelDrag.pressY
                            : r.CenterPoint().y - (r.Height() - 1) / 2 * std::clamp(m_channelDrag.startOffset, -1.0, 1.0);
    const double v = (zero - y) / half + m_channelDrag.startOffset;
    const double steps = m_verticalMode == 1 ? 60.0 : 50.0;  // the vertical division flag
    *offset = std::trunc(v * steps) / steps;
    return true;
}

// Stores a drag target in the item and redraws; final is true only for a release that moved the
// channel, which also converts the position and notifies the panes and tool dialogs.
void CWaveView::ApplyChannelDrag(double offset, int graph, bool final) {
    const int kind = ItemKindOf(m_channelDrag.kind), index = m_channelDrag.index, sheet = GetCurrentSheet();
    DisplayItem* it = GetItem(kind, sheet, index);
    if (!it || index >= GetItemCount(kind, sheet)) return;
    if (kind == kLogKind) {
        // A logic channel moves in this pane only.
        const int unit = static_cast<int>(it->unit), probe = static_cast<int>(it->channel) / 4;
        SetLogicPos(unit, probe, static_cast<int>(offset));
        SetLogicGraph(unit, probe, graph);
        // The trace scales are rebuilt from the new position before anything is drawn.
        BuildTraceScales();
        if (final) {
            DrawParts(0x606, 0x406);
            UpdateToolDialogs(0);
        } else {
            DrawParts(kPartChMarkers, kPartChMarkers);
        }
        return;
    }
    // The offset in every pane, the graph only in this one.
    it->offset = offset;
    const int unit = static_cast<int>(it->unit), ch = static_cast<int>(it->channel);
    it->graph = graph;
    // The graph is also kept in the layout entry for the current graph count.
    it->layoutGraphs[std::clamp(GetGraphCount(), 1, kMaxGraphs) - 1] = graph;
    for (CWaveView* v : SiblingPanes())
        if (DisplayItem* other = v->GetItem(kind, sheet, index); other && index < v->GetItemCount(kind, sheet)) {
            const int keepGraph = other->graph;
            int keepLayout[kMaxGraphs];
            // The whole layout table is saved, since the copied style would overwrite it as well.
            std::copy(std::begin(other->layoutGraphs), std::end(other->layoutGraphs), keepLayout);
            other->offset = offset;
            CopyChannelStyleToPane(v, kind, unit, ch);
            // The copy takes this pane's graph too: the other pane keeps its own.
            other->graph = keepGraph;
            std::copy(std::begin(keepLayout), std::end(keepLayout), other->layoutGraphs);
            v->BuildTraceScales();
        }
    BuildTraceScales();
    if (final) {
        DrawParts(0x626, 0x426);
        ConvertItemPos(index, kind);
        // Only the final call converts the position and updates the sibling panes and the tool
        // dialogs; moves just redraw this pane.
        UpdateSiblingPanes(7);
        UpdateToolDialogs(0);
    } else {
        DrawParts(0x24, 0x24);
    }
}

void CWaveView::OnChMarkerClick(const HitInfo& hit, CPoint pt) {
    if (hit.sub < 0 || hit.index < 0) return;
    // Sub 0 is analog, 2 pulse, and anything else logic; the index is checked against the count
    // before the item is fetched.
    const int kind = hit.sub == 0 ? kAnaKind : (hit.sub == 2 ? kPlsKind : kLogKind);
    const DisplayItem* it = hit.index < GetItemCount(kind, GetCurrentSheet()) ? GetItem(kind, GetCurrentSheet(), hit.index) : nullptr;
    if (!it) return;
    const bool shift = s_keyState(VK_SHIFT) < 0, ctrl = s_keyState(VK_CONTROL) < 0;
    if (shift && !ctrl) GetAppHost().ShowChSetDlg(true, kind, static_cast<int>(it->channel));
    else if (ctrl) BeginChannelDrag(kind, hit.index, shift ? 1 : 3, pt);
}

// Direction 1 scrolls toward the top (row 0), 2 toward remarkScrollMax, by one row, a page or to
// the end. Example: first 5, page 4, up by page gives 1, up to the end 0.
void CWaveView::ScrollRemarkList(int direction, bool byPage, bool toEnd) {
    const int first = m_layout.remarkScroll, last = std::max(0, m_layout.remarkScrollMax);
    const int page = std::max(1, m_layout.remarkLines);
    int next = first;
    if (direction == 1) next = toEnd ? 0 : std::max(0, first - (byPage ? page : 1));
    else if (direction == 2) next = toEnd ? last : std::min(last, first + (byPage ? page : 1));
    else return;
    // The direction is stored even when the list cannot move, so the repeat timer keeps scrolling
    // the same way.
    m_remarkDirection = direction;
    if (next == first) return;
    m_layout.remarkScroll = next;
    DrawParts(kPartRemark, kPartRemark);
}

// Comment mode. A press on the selected comment moves or resizes it; on another comment it selects
// it. Elsewhere it first closes an open edit, then clears a selection, and only then draws a
// rubber band for a new comment.
void CWaveView::OnCommentClick(const HitInfo& hit, CPoint pt) {
    WaveComment* selected = GetSelectedComment();
    const auto invalidateTracker = [this] {
        CRect r;
        m_commentTracker.GetTrueRect(&r);
        InvalidateRect(&r, TRUE);
    };
    if (hit.kind == 11) {
        WaveComment* c = GetComment(hit.index);
        if (!c) return;
        if (c == selected) {
            // A second press moves or resizes the selected comment.
            invalidateTracker();
            // A cancelled track changes nothing.
            if (!m_commentTracker.Track(this, pt, FALSE, nullptr)) return;
            CRect r = m_commentTracker.m_rect;
            r.NormalizeRect();
            InvalidateRect(&c->rect, TRUE);
            // With sub kind 0x10000 the tracked rectangle is not stored, and the comment keeps its
            // rect.
            if (m_commentSubKind != 0x10000) c->rect = r;
            InvalidateRect(&c->rect, TRUE);
            UpdateWindow();
            CClientDC dc(this);
            m_commentTracker.Draw(&dc);
        } else {
            // A first press only selects.
            if (selected) {
                invalidateTracker();
                // Text typed into the old comment's edit is applied before the selection moves.
                if (GetCommentEdit()) ApplyEditText(selected);
                DestroyInPlaceEdit();
            }
            SelectComment(c);
        }
        return;
    }
    if (GetCommentEdit()) {
        if (selected) ApplyEditText(selected);
        DestroyInPlaceEdit();
        return;
    }
    if (selected) {
        invalidateTracker();
        SelectComment(nullptr);
        return;
    }
    // Only sub kinds 0 and 0x10000 create comments; 0x10000 makes an anchored one.
    if (m_commentSubKind != 0 && m_commentSubKind != 0x10000) return;
    CRectTracker band;
    if (!band.TrackRubberBand(this, pt, TRUE)) return;
    CRect r = band.m_rect;
    r.NormalizeRect();
    // A band under 20 pixels wide or high creates nothing and empties the tracker.
    if (r.Width() < 20 || r.Height() < 20) {
        m_commentTracker.m_rect.SetRectEmpty();
        return;
    }
    // The anchor is the sample under the band's left edge, clamped to 32 bits like the event
    // marks.
    const auto anchor = static_cast<DWORD>(std::clamp<std::int64_t>(PointToSample(r.left), 0, 0xFFFFFFFF));
    const bool arrow = m_commentSubKind == 0x10000;
    if (!CreateComment(r.left, r.top, r.right, r.bottom, arrow ? kCommentAnchored : kCommentFree, anchor, pt.x, pt.y,
                       0, 0))
        return;
    InvalidateRect(&r, TRUE);
    BeginCommentEdit(GetSelectedComment());
}

// The rectangle each resize tracker covers: 0 the remark box, 1 the channel marker strip from the
// first graph's marker to the last graph's, 2 the time axis, 3 the gauge of m_contextGauge, 4 the
// title; anything else is empty.
CRect CWaveView::ResizeTrackerRect(int which) const {
    const int graphs = std::clamp(GetGraphCount(), 1, kMaxGraphs);
    switch (which) {
    case 0: return m_layout.remarkRect;
    case 1: {
        const CRect a = m_layout.chMarker[0], b = m_layout.chMarker[static_cast<std::size_t>(graphs - 1)];
        return CRect(a.left, a.top, b.right, b.bottom);
    }
    case 2: return m_layout.timeAxis;
    case 3: {
        const CRect g = m_layout.gauge[static_cast<std::size_t>(std::clamp(m_contextGauge, 0, graphs - 1))];
        switch (m_style.gageType) {
        case 1:
        // Gauge types 1 and 2 sit at the gauge's left edge, 3 and 4 at its right edge.
        case 2: return CRect(g.left, g.top, g.left + m_style.gageRegionWidth, g.bottom);
        case 3:
        case 4: {
            CRect r(g.right - m_style.gageMultiWidth, g.top, g.right, g.bottom);
            CRect client;
            GetClientRect(&client);
            CRect inside;
            // A right-hand gauge region not wholly inside the client area is moved to start at x
            // 0.
            if (!inside.IntersectRect(r, client) || inside != r) r.OffsetRect(-r.left, 0);
            return r;
        }
        default: return CRect();
        }
    }
    case 4: return m_layout.titleRect;
    default: return CRect();
    }
}

// Shows one resize tracker; an out-of-range part or an empty rectangle (gauge type 0, for one)
// shows nothing.
void CWaveView::ShowResizeTracker(int which) {
    if (which < 0 || which > 4) return;
    const CRect r = ResizeTrackerRect(which);
    if (r.IsRectEmpty()) return;
    m_resize[which].shown = true;
    m_resize[which].tracker.m_rect = r;
    // The handles lie on the part: a press takes a handle only where it is on the part.
    m_resize[which].tracker.m_nStyle = CRectTracker::hatchedBorder | CRectTracker::resizeInside;
    // The remark list and the title as the view base keeps them; the strips never vanish.
    static constexpr SIZE kMinimum[5] = {{50, 20}, {5, 5}, {5, 5}, {5, 5}, {20, 5}};
    // Minimum sizes the tracker enforces while dragging, per part in the same order.
    m_resize[which].tracker.m_sizeMin = kMinimum[which];
    if (GetSafeHwnd()) {
        CClientDC dc(this);
        m_resize[which].tracker.Draw(&dc);
    }
}

// The true rectangle includes the handles, so invalidating it erases the whole tracker.
void CWaveView::HideResizeTracker(int which) {
    if (which < 0 || which > 4 || !m_resize[which].shown) return;
    m_resize[which].shown = false;
    CRect r;
    m_resize[which].tracker.GetTrueRect(&r);
    if (GetSafeHwnd()) InvalidateRect(&r, TRUE);
}

// Handles a press while a resize tracker is shown and returns true to consume it; only the lowest
// shown index is considered.
bool CWaveView::OnResizeTrackerClick(const HitInfo& hit, CPoint pt) {
    int which = -1;
    for (int i = 0; i < 5 && which < 0; ++i)
        if (m_resize[i].shown) which = i;
    if (which < 0) return false;
    // The hit kinds of the remark box, time axis, gauge and title; the marker strip has none and
    // is tested by its rectangle.
    static constexpr int kParts[5] = {9, -1, 4, 5, 10};
    const bool onPart = which == 1 ? ResizeTrackerRect(1).PtInRect(pt) : hit.kind == kParts[which];
    // A press off the part hides the tracker and is swallowed, so it does not also act on what
    // lies under it.
    if (!onPart) {
        HideResizeTracker(which);
        return true;
    }
    CRectTracker& tracker = m_resize[which].tracker;
    if (!tracker.Track(this, pt, FALSE, nullptr)) return true;
    // The time axis and the title change their height, the other parts their width.
    const bool width = which != 2 && which != 4;
    const int size = width ? tracker.m_rect.Width() : tracker.m_rect.Height();
    // Gauge type 0 has no width to store.
    if (which == 3 && m_style.gageType == 0) return true;
    int* value = nullptr;
    switch (which) {
    case 0: value = &m_style.remarkRegionWidth; break;
    case 1: value = &m_style.chMarkerRegionWidth; break;
    case 2: value = &m_style.timeHeight; break;
    case 3: value = m_style.gageType >= 3 ? &m_style.gageMultiWidth : &m_style.gageRegionWidth; break;
    default: value = &m_style.titleHeight; break;
    }
    // A remark box fitted to its labels shows another width than the stored one.
    const bool fitted = which == 0 && m_fitRemarkWidth;
    // A drag back to the same size restores the rectangle and keeps the tracker up, with no
    // relayout.
    if (size == (fitted ? static_cast<int>(m_layout.remarkRect.Width()) : *value)) {
        tracker.m_rect = ResizeTrackerRect(which);  // the same size: it stays shown
        return true;
    }
    *value = size;
    if (which == 0)
        m_fitRemarkWidth = false; // the dragged width is the user's from now on
    HideResizeTracker(which);
    if (which == 3) CalcGaugeWidth(false);
    // After storing, the layout is rebuilt and the setting saved to the profile.
    RecalcLayout(true, true);
    SaveProfileSettings();
    return true;
}

// Each press goes to one handler, in a fixed order: an open title, time-label or scale-value edit
// is committed first, then a shown resize tracker, then comment mode, and only then the part under
// the pointer.
void CWaveView::OnLButtonDown(UINT flags, CPoint pt) {
    // A tracker's drag runs a loop that may close the view: then nothing more is touched.
    const CWndWatch alive(this);
    m_lastMouse = pt;
    HitInfo hit;
    HitTestPart(pt, &hit);
    // An open in-place edit takes the click: it is applied and closed, nothing else.
    if (GetTitleEdit()) {
        CommitTitleEdit();
    } else if (m_labelEdit) {
        CommitTimeAxisLabelEdit();
    } else if (GetValueEdit()) {
        CommitScaleValueEdit();
    } else if (OnResizeTrackerClick(hit, pt)) {
        // A shown resize tracker took the press.
    } else if (m_operationMode == 5) {
        OnCommentClick(hit, pt);
    } else {
        switch (hit.kind) {
        case 0: OnLButtonDownInGraph(hit, flags, pt.x, pt.y); break;
        case 1: OnChMarkerClick(hit, pt); break;
        case 2: OnUpperMarkerClick(hit); break;
        case 3:
            // On a volt cursor mark, Shift opens the dialog; otherwise drag mode 9 or 10 starts
            // with the mark's graph.
            if (hit.sub == kMarkVoltCursor) {
                if (s_keyState(VK_SHIFT) < 0) GetAppHost().ShowToolDlg(kVoltCsrDlgSlot, true);
                else SetDragMode(9 + hit.index, hit.graph);
            }
            break;
        case 7:
            // The mark's index picks the cursor dialog (0) or the range cursor dialog.
            if (s_keyState(VK_SHIFT) < 0) GetAppHost().ShowToolDlg(hit.index == 0 ? kCsrDlgSlot : kRngCsrDlgSlot, true);
            break;
        case 5: OnGaugeClick(hit); break;
        case 8: OnCursorLabelClick(hit, pt.x, pt.y); break;
        case 9: OnRemarkClick(hit); break;
        default: break;
        }
    }
    if (!alive) return;
    CWaveBaseView::OnLButtonDown(flags, pt);
}

void CWaveView::OnMouseMove(UINT flags, CPoint pt) {
    // m_lastMouse is also read by the edge timer to see how far the pointer is past the graph.
    m_lastMouse = pt;
    const CRect g0 = m_layout.graph[0];
    switch (m_dragMode) {
    case 0:
    case 1: {
        const std::int64_t s = PointToSample(pt.x, pt.y);
        if (s != GetTimeCursor(m_dragMode)) {
            SetTimeCursor(m_dragMode, s, true, true);
            TimeCursorMoved(*this, m_dragMode);
        }
        break;
    }
    case 2:
    case 3:
        // Outside graph 0's width the section end is not moved; the edge timer scrolls instead.
        if (pt.x >= g0.left && pt.x <= g0.right)
            SetSectionCursor(m_dragMode - 2, PointToSample(pt.x, pt.y), true, 1, true, true);
        break;
    case 7:
        // Pans by the x difference since the last accepted point: last 300, now 280 scrolls
        // forward 20 pixels. The point, step and tick are kept only when the view moved, so a move
        // at the end of the data leaves them as they were.
        if (IsTimeScrollActive() && pt.x >= g0.left && pt.x <= g0.right && pt.x != m_panLast.x) {
            if (ScrollByPixels(std::int64_t{m_panLast.x} - pt.x)) {
                m_panStep = std::int64_t{m_panLast.x} - pt.x;
                m_panLast = pt;
                m_panTick = s_tickCount();
            }
        }
        break;
    case 9:
    case 10: {
        // m_dragArg holds the graph set when the drag began.
        const int v = PointToVolt(pt.x, pt.y, m_dragArg);
        if (v != GetVoltCursor(m_dragMode - 9)) {
            SetVoltCursor(m_dragMode - 9, v, true, true);
            VoltCursorMoved(*this);
        }
        break;
    }
    case 11:
        if (m_channelDrag.kind >= 0) {
            // Logic channels start from the whole grid position.
            double offset = m_channelDrag.kind == 1 ? std::trunc(m_channelDrag.startOffset) : m_channelDrag.startOffset;
            int graph = m_channelDrag.startGraph;
            CalcChannelDragTarget(pt, &offset, &graph);  // outside: back where it began
            ApplyChannelDrag(offset, graph, false);
        }
        break;
    default: break;
    }
    CWaveBaseView::OnMouseMove(flags, pt);
}

void CWaveView::OnLButtonUp(UINT flags, CPoint pt) {
    m_lastMouse = pt;
    // Ends a remark-button repeat: capture released and the timer stopped.
    if (m_remarkRepeat) {
        m_remarkRepeat = false;
        if (GetSafeHwnd()) {
            ReleaseCapture();
            KillTimer(kRemarkTimer);
        }
    }
    if (m_dragMode != 16) {
        switch (m_dragMode) {
        case 0:
        case 1:
        case 9:
        // Cursor drags take one last move at the release point.
        case 10: OnMouseMove(flags, pt); break;
        case 2:
        // Step 2 puts both section ends in order and inside the data at the release.
        case 3: SetSectionCursor(m_dragMode - 2, PointToSample(pt.x, pt.y), true, 2, true, true); break;
        case 11:
            if (m_channelDrag.kind >= 0) {
                // The markers and gauges of every channel come back with the release's drawing.
                m_gaugeMode = m_channelDrag.savedGaugeMode;
                m_channelDrag.markerAlone = false;
                const double start =
                    m_channelDrag.kind == 1 ? std::trunc(m_channelDrag.startOffset) : m_channelDrag.startOffset;
                double offset = start;
                int graph = m_channelDrag.startGraph;
                CalcChannelDragTarget(pt, &offset, &graph);
                // The comparison uses the same truncated start that the moves began from.
                if (graph == m_channelDrag.startGraph && offset == start) {
                    // Where it began: back at the start (the moves may have left it elsewhere)
                    // with the drag's redraw only, no notification.
                    ApplyChannelDrag(offset, graph, false);
                } else {
                    ApplyChannelDrag(offset, graph, true);
                }
                // The drag record is reset to its defaults once the release is handled.
                m_channelDrag = ChannelDrag{};
            }
            break;
        case 7: {
            // A flick: a large last step shortly before the release keeps the view moving.
            const std::uint64_t now = s_tickCount();
            const std::int64_t mag = std::llabs(m_panStep);
            // A flick needs the last pan step within 50 ms of the release and over 80 pixels.
            if (now - m_panTick < 50 && mag > 80) {
                // Above 400 pixels index 2, above 150 index 1, else 0; a backward step adds 3. The
                // values index kSpeedTable: 11, 12, 13 give 100, 200, 500 pixels a tick, and 2, 1,
                // 0 give -100, -200, -500.
                int index = mag > 400 ? 2 : (mag > 150 ? 1 : 0);
                if (m_panStep < 1) index += 3;
                static constexpr int kFlickSpeeds[6] = {11, 12, 13, 2, 1, 0};
                if (IsTimeScrollActive()) {
                    m_autoScroll = true;
                    m_autoSpeed = kFlickSpeeds[index];
                    if (GetSafeHwnd()) SetTimer(kAutoScrollTimer, 100);
                }
            }
            break;
        }
        default: break;
        }
        // Every drag mode other than 16 returns to idle here, releasing the capture and stopping
        // the edge timer.
        SetDragMode(16, 0);
    }
    CWaveBaseView::OnLButtonUp(flags, pt);
}

void CWaveView::OnRButtonUp(UINT flags, CPoint pt) {
    // A right release ends any drag from mode 0 to 10, placing a section end at the pointer, and
    // then skips the base handler; the channel drag (11) is not ended here.
    if (m_dragMode >= 0 && m_dragMode <= 10) {
        if (m_dragMode == 2 || m_dragMode == 3)
            SetSectionCursor(m_dragMode - 2, PointToSample(pt.x, pt.y), true, 2, true, true);
        SetDragMode(16, 0);
        return;
    }
    CWaveBaseView::OnRButtonUp(flags, pt);
}

void CWaveView::OnLButtonDblClk(UINT flags, CPoint pt) {
    HitInfo hit;
    HitTestPart(pt, &hit);
    if (m_operationMode != 5) {
        // A double click in a graph zooms in only in operation mode 16.
        if (hit.kind == 0 && m_operationMode == 16) {
            ZoomAtPoint(true, pt.x, pt.y);
        } else if (hit.kind == 4) {
            if (s_keyState(VK_SHIFT) < 0) {
                const int n = m_style.timeNotation;
                // Shift cycles the time notation 0 to 4 and back to 0; any value outside 0..4
                // becomes 1.
                SetTimeNotation(n >= 0 && n < 4 ? n + 1 : (n == 4 ? 0 : 1), true, true);
                SaveProfileSettings();
            } else if (s_keyState(VK_CONTROL) < 0) {
                // Ctrl flips the time type between 1 and 2; any other value becomes 1.
                m_style.timeType = m_style.timeType == 1 ? 2 : 1;
                UpdateTimeLabelFlag(true);
                SaveProfileSettings();
            } else if (hit.sub == 0) {
                BeginTimeAxisLabelEdit();
            }
        } else if (hit.kind == 5) {
            OnGaugeDblClick(hit);
        } else if (hit.kind == 10) {
            OnTitleDblClick();
        } else if (hit.kind == 9 && s_keyState(VK_CONTROL) < 0) {
            // Ctrl cycles the remark type 0, 1, 2 in this pane and each sibling, then saves it.
            m_style.remarkType = (m_style.remarkType + 1) % 3;
            RedrawRemark(1);
            for (CWaveView* v : SiblingPanes()) {
                v->m_style.remarkType = m_style.remarkType;
                v->RedrawRemark(1);
            }
            SaveProfileSettings();
        }
    } else if (hit.kind == 11 && GetComment(hit.index) && GetComment(hit.index) == GetSelectedComment()) {
        if (s_keyState(VK_SHIFT) < 0) DoWaveCommentProperty(GetSelectedComment());
        else BeginCommentEdit(GetSelectedComment());
    }
    CWaveBaseView::OnLButtonDblClk(flags, pt);
}

// ---- timers ---------------------------------------------------------------------------------------

void CWaveView::OnTimer(UINT_PTR id) {
    // Edge scroll: while a timed drag runs and the pointer is left or right of graph 0, each 50
    // pixels beyond it add a step, from 1 up to 20. Example: 130 pixels left gives 2 steps, 200
    // pixels, negated to -200 for the cursor and section drags and kept at +200 for the pan.
    if (id == kEdgeTimer && IsTimedDrag(m_dragMode) && IsTimeScrollActive()) {
        const CRect g0 = m_layout.graph[0];
        int distance = 0, direction = 0;
        if (m_lastMouse.x < g0.left) distance = g0.left - m_lastMouse.x, direction = 1;
        else if (m_lastMouse.x > g0.right) distance = m_lastMouse.x - g0.right, direction = -1;
        if (direction != 0) {
            const int steps = std::clamp(distance / 50, 1, 20);
            std::int64_t amount = std::int64_t{steps} * direction * kLineStep;
            if (m_dragMode <= 3) amount = -amount;
            ScrollByPixels(amount);
        }
    } else if (id == kAutoScrollTimer) {
        const ZoomStep z = m_zoom.At(m_timeMag);
        const int speed = std::clamp(m_autoSpeed, 0, 13);
        // The speed is clamped into the table and multiplied by d, which ScrollByPixels divides
        // out again, so the view moves the table value times n samples a tick. Example: n 4 at
        // speed 12 gives 800 samples.
        if (!m_autoScroll || !ScrollByPixels(std::int64_t{std::max(1, z.d)} * kSpeedTable[speed])) {
            // A cleared flag or a refused scroll, such as the data end being reached or a busy
            // view, stops the auto-scroll.
            m_autoScroll = false;
            if (GetSafeHwnd()) KillTimer(kAutoScrollTimer);
        }
    } else if (id == kRemarkTimer) {
        if (m_remarkRepeat) {
            ScrollRemarkList(m_remarkDirection, false, false);
            // Setting the same id again replaces the 400 ms first wait with 100 ms repeats.
            if (GetSafeHwnd()) SetTimer(kRemarkTimer, 100);
        } else if (GetSafeHwnd()) {
            // A tick after the button is released stops the timer.
            KillTimer(kRemarkTimer);
        }
    }
    // The base class sees every timer id, this file's included.
    CWaveBaseView::OnTimer(id);
}
