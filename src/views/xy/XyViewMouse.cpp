// The X-Y view and the mouse: the pointer shape by the part under it, what a left press
// starts (cursor drags, remark scrolling and toggles, comment editing, the title, gauge and
// remark trackers), double clicks, Esc and Delete.
#include <algorithm>

#include "host/AppHost.h"
#include "document/LmtrDoc.h"
#include "document/ui/DocViewHints.h"
#include "document/ui/DocumentCommands.h"
#include "document/ui/ToolDialogBroadcast.h"
#include "header/WaveHeadInfo.h"
#include "platform/ui/CClientDC.h"
#include "platform/ui/CEdit.h"
#include "platform/ui/Messages.h"
#include "platform/ui/MouseCursor.h"
#include "platform/ui/NestedLoop.h"
#include "views/base/SideModifierKeys.h"
#include "views/xy/XyView.h"

namespace {
// Turns mouse and key input on the X-Y view into actions. HitTestPart names the part under the
// pointer, and the press, double-click and key handlers branch on that part, on m_opMode and on
// held modifier keys. During a drag, m_dragTarget holds a value from 0 to 3; after release it is
// set to 16. It is shared with m_dragPanel across press, moves and release, and mouse capture is
// held throughout. Title, gauge and remark resizing use CRectTracker objects switched on by flags;
// the next press either tracks the active one or switches it off. kRemarkTimer identifies the 400
// ms timer started by the remark scroll buttons.
constexpr UINT_PTR kRemarkTimer = 1004;
// The pointers of the view (images of our own in resources/cursors).
constexpr UINT kPointerCursorA = 389, kPointerCursorAShift = 390;
constexpr UINT kPointerCursorB = 391, kPointerCursorBShift = 392;
constexpr UINT kPointerComment = 235, kPointerArrowComment = 236;
constexpr UINT kPointerVerticalLine = 394, kPointerHorizontalLine = 395;

// GetKeyState returns a negative value while the key is down, because the high bit is set.
bool Held(int vk) { return GetKeyState(vk) < 0; }

// Returns false when the cursor resource cannot be loaded, so SetPointerFor reports the pointer as
// not set.
bool UsePointer(UINT id) {
    HCURSOR c = LoadCursorResource(id);
    if (!c) return false;
    SetCursor(c);
    return true;
}
}  // namespace

// --- pointer ------------------------------------------------------------------------------------

bool CXyView::SetPointerFor(CPoint pt) {
    // An active tracker shows its own handles' shapes.
    if (m_opMode == 4 && GetSelectedComment() && SetTrackerCursor(m_commentTracker, pt)) return true;
    if (m_titleResizing && SetTrackerCursor(m_titleTracker, pt)) return true;
    if (m_gaugeResizing && SetTrackerCursor(m_gaugeTracker, pt)) return true;
    if (m_remarkResizing && SetTrackerCursor(m_remarkTracker, pt)) return true;
    // In comment mode, sub mode 0x10000 uses the arrow-comment pointer; that is the mode in which
    // OnCommentModeClick creates anchored comments.
    if (m_opMode == 4) return UsePointer(m_opSubMode == 0x10000 ? kPointerArrowComment : kPointerComment);
    const XyHitInfo hit = HitTestPart(pt);
    // Cursor lines and the graph get their own pointers only while X cursor mode is 0, the mode in
    // which these presses start drags. hit.third 0 picks the vertical-line pointer.
    if (hit.part == kXyHitCursorLine && m_cursorMode[0] == 0)
        return UsePointer(hit.third == 0 ? kPointerVerticalLine : kPointerHorizontalLine);
    // Op mode 0 shows cursor A and 1 shows cursor B. With Shift, the pointer stands for the Y-axis
    // drag that TrackGraphClick starts.
    if (hit.part == kXyHitGraph && m_cursorMode[0] == 0 && (m_opMode == 0 || m_opMode == 1)) {
        const bool shift = Held(VK_SHIFT);
        if (m_opMode == 0) return UsePointer(shift ? kPointerCursorAShift : kPointerCursorA);
        return UsePointer(shift ? kPointerCursorBShift : kPointerCursorB);
    }
    // False leaves the pointer to the caller.
    return false;
}

// --- cursor drags -------------------------------------------------------------------------------

void CXyView::StartCursorDrag(int target, int panel, bool showHidden, int x, int y) {
    // The target packs axis and cursor as axis = target / 2 and cursor = target % 2, so 3 means Y
    // cursor B. Targets outside 0 to 3 start nothing.
    if (target < 0 || target > 3) return;
    const int axis = target / 2, cursor = target % 2;
    m_dragTarget = target;
    m_dragPanel = std::clamp(panel, 0, kMaxGraphs - 1);
    // Capture keeps mouse moves and the release coming to this view while the pointer is outside
    // it; OnLButtonUpXy releases it.
    if (GetSafeHwnd()) SetCapture();
    // Graph presses pass showHidden, so a hidden cursor appears where it is dragged; strip and
    // line presses do not pass it.
    if (showHidden && !IsCursorVisible(axis, cursor)) SetCursorVisible(axis, cursor, true, true);
    const int pos = PointToCursorPos(axis, x, y, m_dragPanel);
    // The cursor jumps to the press point at once. The document is notified only when the position
    // actually changed.
    if (pos != m_cursorPos[axis][0][cursor]) {
        SetCursorPos(axis, cursor, pos, true);
        if (CLmtrDoc* doc = GetLmtrDoc()) NotifyXyCursorChanged(*doc);
    }
}

void CXyView::TrackGraphClick(const XyHitInfo& hit, UINT, int x, int y) {
    // No drag starts unless X cursor mode is 0.
    if (m_cursorMode[0] != 0) return;
    int target = -1;
    if (m_opMode == 0 || m_opMode == 1) {
        // For example, op mode 1 with Shift gives target 3, the Y cursor B.
        target = Held(VK_SHIFT) ? m_opMode + 2 : m_opMode;
    } else {
        // Left Shift X cursor A, left Ctrl X cursor B, right Shift Y cursor A, right Ctrl Y
        // cursor B: the side key's number is the drag target.
        target = HeldSideModifier(&GetKeyState);
        // In these modes, a press with no side modifier held starts nothing.
        if (target == kSideNone) return;
    }
    StartCursorDrag(target, hit.index, true, x, y);
}

void CXyView::TrackUpperStripClick(const XyHitInfo& hit, UINT, int x, int y) {
    // Only sub part 1 reacts. Shift opens the cursor dialog unless X cursor mode is 2. Ctrl opens
    // the search dialog only in mode 1. A plain press drags X cursor hit.index, but only in mode
    // 0.
    if (hit.sub != 1) return;
    if (Held(VK_SHIFT)) {
        if (m_cursorMode[0] != 2) GetAppHost().ShowToolDlg(kXyCsrDlgSlot, true);
    } else if (Held(VK_CONTROL)) {
        if (m_cursorMode[0] == 1) GetAppHost().ShowToolDlg(kSrchDlgSlot, true);
    } else if (m_cursorMode[0] == 0) {
        StartCursorDrag(hit.index, hit.panel, false, x, y);
    }
}

void CXyView::TrackSideStripClick(const XyHitInfo& hit, UINT, int x, int y) {
    // Mirrors the upper strip, using sub part 2, the Y cursor mode and targets hit.index + 2.
    if (hit.sub != 2) return;
    if (Held(VK_SHIFT)) {
        if (m_cursorMode[1] != 2) GetAppHost().ShowToolDlg(kXyCsrDlgSlot, true);
    } else if (Held(VK_CONTROL)) {
        if (m_cursorMode[1] == 1) GetAppHost().ShowToolDlg(kSrchDlgSlot, true);
    } else if (m_cursorMode[1] == 0) {
        StartCursorDrag(hit.index + 2, hit.panel, false, x, y);
    }
}

void CXyView::TrackCursorLineClick(const XyHitInfo& hit, UINT, int x, int y) {
    if (Held(VK_SHIFT)) {
        GetAppHost().ShowToolDlg(kXyCsrDlgSlot, true);
        return;
    }
    // hit.third is the axis, so the target is axis * 2 + hit.index; the Y line of cursor B gives
    // 3.
    const int axis = hit.third;
    if (m_cursorMode[axis] == 0) StartCursorDrag(axis * 2 + hit.index, hit.panel, false, x, y);
}

void CXyView::OnMouseMoveXy(CPoint pt) {
    // Any target above 3, such as the 16 set on release, means no drag is in progress.
    if (m_dragTarget > 3) return;
    const int axis = m_dragTarget / 2, cursor = m_dragTarget % 2;
    // If the cursor mode changed during the drag, further moves are ignored.
    if (m_cursorMode[axis] != 0) return;
    const int pos = PointToCursorPos(axis, pt.x, pt.y, m_dragPanel);
    if (pos != m_cursorPos[axis][0][cursor]) {
        SetCursorPos(axis, cursor, pos, true);
        if (CLmtrDoc* doc = GetLmtrDoc()) NotifyXyCursorChanged(*doc);
    }
}

void CXyView::OnLButtonUpXy(CPoint pt) {
    if (m_remarkRepeat) {
        m_remarkRepeat = false;
        KillTimer(kRemarkTimer);
        ReleaseCapture();
    }
    // The release point is applied as one last move before the drag ends with 16 and capture is
    // released.
    if (m_dragTarget <= 3) {
        OnMouseMoveXy(pt);
        m_dragTarget = 16;
        ReleaseCapture();
    }
}

// --- remark list ----------------------------------------------------------------------------------

void CXyView::ScrollRemarkBy(int direction, bool page, bool toEnd) {
    // largest is the highest first row that still fills the page; 10 traces and 4 rows give 6. Row
    // counts below 1 count as 1.
    const int largest = std::max(0, GetXyGraphCount() - std::max(1, m_remarkRows));
    const int step = page ? std::max(1, m_remarkRows) : 1;
    int first = m_remarkFirst;
    // Direction 1 scrolls up and 2 down. toEnd jumps to 0 or to largest, and page moves by a whole
    // page of rows. With first 5, 4 rows and 10 traces, a page down gives 9, which is clamped to
    // 6.
    if (direction == 1) first = toEnd ? 0 : first - step;
    else first = toEnd ? largest : first + step;
    first = std::clamp(first, 0, largest);
    // The direction is stored before the early return, so it always holds the last requested
    // direction.
    m_remarkRepeatDir = direction;
    if (first == m_remarkFirst) return;
    m_remarkFirst = first;
    DrawParts(kXyPartRemark, kXyPartRemark);
}

void CXyView::TrackRemarkClick(const XyHitInfo& hit, UINT, int, int) {
    if (hit.sub == 1 || hit.sub == 2) {
        // Shift scrolls a page and Ctrl scrolls to the end.
        ScrollRemarkBy(hit.sub, Held(VK_SHIFT), Held(VK_CONTROL));
        // Repeat state, capture and a 400 ms timer start here; OnLButtonUpXy clears all three.
        m_remarkRepeat = true;
        if (GetSafeHwnd()) {
            SetCapture();
            SetTimer(kRemarkTimer, 400, nullptr);
        }
        return;
    }
    // A row of the visible page that names a trace.
    const int row = hit.index;
    // Rows outside the visible page, or past the last trace, are ignored.
    if (row < m_remarkFirst || row >= m_remarkFirst + m_remarkRows || row >= GetXyGraphCount()) return;
    if (Held(VK_SHIFT)) {
        GetAppHost().ShowChSetDlg(true, 3, row);
        return;
    }
    // A plain click toggles the trace's enable flag and tells the tool dialogs.
    SetGraphChEnable(row, !GetGraphChEnable(row));
    DrawParts(0x1BE, 0x13E);
    UpdateToolDialogs(kToolUpdateXy);
}

// --- title ------------------------------------------------------------------------------------------

void CXyView::ApplyTitleText(const CString& text) {
    CLmtrDoc* doc = GetLmtrDoc();
    if (!doc) return;
    // Sets header 0's title and redraws this view's title. The other views are then hinted, with
    // this view passed as the sender.
    doc->GetHead(0).SetTitleComment(text);
    RedrawTitle();
    doc->UpdateAllViews(this, kHintRedrawTitle, nullptr);
}

void CXyView::OnTitleDblClk(const XyHitInfo&, UINT, int, int) {
    CLmtrDoc* doc = GetLmtrDoc();
    if (!doc) return;
    const bool shift = Held(VK_SHIFT), ctrl = Held(VK_CONTROL);
    CString title = doc->GetHead(0).GetTitleComment();
    // A plain double click edits in place and Shift, with or without Ctrl, opens the dialog. Ctrl
    // alone does nothing.
    if (!shift && !ctrl) {
        BeginTitleEdit(title, doc->GetHead(0).GetMaxCommentLen());
    } else if (shift) {
        if (EditTitle(title, 0)) ApplyTitleText(title);
    }
}

// --- trackers and in-place edits ----------------------------------------------------------------

void CXyView::BeginGaugeResize(int axis) {
    // Gauge type 0 has nothing to resize. The panel index is clamped into the panel count, and an
    // empty gauge rectangle leaves the tracker off.
    if (GetGaugeType(axis) == 0) return;
    const int panel = std::clamp(m_gaugeGraph, 0, std::max(0, GetPanelCount() - 1));
    const Panel& P = m_panels[panel];
    CRect r = axis == 0 ? P.xGauge : P.yGauge;
    if (r.IsRectEmpty()) return;
    // A multiple gauge resizes one of its rows.
    if (GetGaugeType(axis) == 3) {
        // For type 3 the tracker covers one row, clamped to 5..200. It is measured up from the
        // bottom for X and in from the right edge for Y.
        if (axis == 0) r.top = r.bottom - std::clamp(m_own.gageMultiHeight, 5, 200);
        else r.left = r.right - std::clamp(m_style.gageMultiWidth, 5, 200);
    }
    m_gaugeResizing = true;
    m_gaugeTrackerAxis = axis;
    m_gaugeTracker.m_rect = r;
    // As the title's and the remark's: the handles lie on the gauge.
    m_gaugeTracker.m_nStyle = CRectTracker::hatchedBorder | CRectTracker::resizeInside;
    m_gaugeTracker.m_sizeMin = CSize(5, 5);
    if (GetSafeHwnd()) {
        // The tracker is drawn at once so its handles show before the next paint.
        CClientDC dc(this);
        m_gaugeTracker.Draw(&dc);
    }
}

void CXyView::SwitchTrackersOff() {
    // Each active tracker is switched off, and its whole rectangle, handles included, is
    // invalidated so the handles are erased.
    auto off = [this](bool& on, CRectTracker& t) {
        if (!on) return;
        on = false;
        CRect r;
        t.GetTrueRect(&r);
        if (GetSafeHwnd()) InvalidateRect(&r, TRUE);
    };
    off(m_titleResizing, m_titleTracker);
    off(m_gaugeResizing, m_gaugeTracker);
    off(m_remarkResizing, m_remarkTracker);
}

void CXyView::ApplyOpenEdits() {
    // The text is taken before the editor is cancelled. A value is applied only when
    // ApplyValueEdit reports success.
    if (GetTitleEdit()) {
        CString text;
        ApplyTitleEdit(text);
        CancelTitleEdit();
        ApplyTitleText(text);
    }
    if (GetValueEdit()) {
        double v = 0;
        const bool ok = ApplyValueEdit(&v);
        CancelValueEdit();
        if (ok) ApplyGaugeEdit(v);
    }
}

// Checks title, then gauge, then remark. Returns true whenever a tracker was active, so that press
// is used up; a press off the tracker switches it off without any change.
bool CXyView::TrackActiveTracker(CPoint pt) {
    CRectTracker* t = m_titleResizing ? &m_titleTracker
                      : m_gaugeResizing ? &m_gaugeTracker
                      : m_remarkResizing ? &m_remarkTracker
                                         : nullptr;
    if (!t) return false;
    CRect before;
    t->GetTrueRect(&before);
    if (GetSafeHwnd()) InvalidateRect(&before, TRUE);
    // The drag's loop may close the view (and its trackers): then nothing more is touched.
    const CWndWatch alive(this);
    // Track runs only when the press hits the tracker, and changed is true only when Track
    // accepts.
    const bool changed = t->HitTest(pt) != CRectTracker::hitNothing && t->Track(this, pt, FALSE, nullptr);
    if (!alive) return true;
    CRect r = t->m_rect;
    r.NormalizeRect();
    if (changed) {
        if (t == &m_titleTracker) {
            // The title height stays at least 1.
            m_style.titleHeight = std::max(1, static_cast<int>(r.Height()));
        } else if (t == &m_gaugeTracker) {
            const int type = GetGaugeType(m_gaugeTrackerAxis);
            // Gauge sizes are clamped to 5..200. The X axis writes m_own and the Y axis m_style,
            // into the multi-row field for type 3 and the region field otherwise.
            const int size = std::clamp(static_cast<int>(m_gaugeTrackerAxis == 0 ? r.Height() : r.Width()), 5, 200);
            if (m_gaugeTrackerAxis == 0) (type == 3 ? m_own.gageMultiHeight : m_own.gageRegionHeight) = size;
            else (type == 3 ? m_style.gageMultiWidth : m_style.gageRegionWidth) = size;
        } else {
            // The remark width stays at least 10.
            m_style.remarkRegionWidth = std::max(10, static_cast<int>(r.Width()));
            m_fitRemarkWidth = false; // the dragged width is the user's from now on
        }
    }
    // Every tracker flag is cleared, changed or not. Sizes are recomputed and saved only on a
    // change.
    m_titleResizing = m_gaugeResizing = m_remarkResizing = false;
    if (changed) {
        CalcGaugeSizes(true);
        SaveProfileSettings();
    }
    return true;
}

void CXyView::OnCommentModeClick(const XyHitInfo& hit, CPoint pt) {
    WaveComment* selected = GetSelectedComment();
    auto invalidateTracker = [this] {
        CRect r;
        m_commentTracker.GetTrueRect(&r);
        if (GetSafeHwnd()) InvalidateRect(&r, TRUE);
    };
    if (hit.part == kXyHitComment) {
        // Pressing a comment selects it, first committing any open edit of the previous selection.
        // It is then tracked, so the same press can move or resize it.
        WaveComment* c = GetComment(hit.index);
        if (!c) return;
        if (c != selected) {
            if (selected) {
                invalidateTracker();
                if (GetCommentEdit()) ApplyEditText(selected);
                DestroyInPlaceEdit();
            }
            SelectComment(c);
        }
        // Moved or resized at once.
        invalidateTracker();
        if (!m_commentTracker.Track(this, pt, FALSE, nullptr)) return;
        CRect r = m_commentTracker.m_rect;
        r.NormalizeRect();
        // Both the old and new rectangles are invalidated and painted before the tracker is drawn
        // on top.
        if (GetSafeHwnd()) InvalidateRect(&c->rect, TRUE);
        c->rect = r;
        if (GetSafeHwnd()) {
            InvalidateRect(&c->rect, TRUE);
            UpdateWindow();
            CClientDC dc(this);
            m_commentTracker.Draw(&dc);
        }
        return;
    }
    // A press elsewhere commits any open edit, then draws a rubber band for a new comment. Bands
    // narrower than 20 create nothing.
    if (GetCommentEdit()) {
        if (selected) ApplyEditText(selected);
        DestroyInPlaceEdit();
    }
    CRectTracker band;
    if (!band.TrackRubberBand(this, pt, TRUE)) return;
    CRect r = band.m_rect;
    r.NormalizeRect();
    if (r.Width() < 20) return;
    if (selected) invalidateTracker();
    const bool arrow = m_opSubMode == 0x10000;
    // Sub mode 0x10000 creates an anchored comment, and any other sub mode a free one; the press
    // point is passed along. Editing of the new comment's text starts at once.
    if (!CreateComment(r.left, r.top, r.right, r.bottom, arrow ? kCommentAnchored : kCommentFree, 0, pt.x, pt.y, 0, 0))
        return;
    if (GetSafeHwnd()) InvalidateRect(&r, TRUE);
    BeginCommentEdit(GetSelectedComment());
}

// --- the left button ---------------------------------------------------------------------------------

void CXyView::OnLButtonDownXy(CPoint pt, UINT flags) {
    // Open edits are committed first, and an active tracker takes the press before hit testing.
    ApplyOpenEdits();
    if (TrackActiveTracker(pt)) return;
    const XyHitInfo h = HitTestPart(pt);
    if (m_opMode == 4) {
        OnCommentModeClick(h, pt);
        return;
    }
    switch (h.part) {
    case kXyHitGraph: TrackGraphClick(h, flags, pt.x, pt.y); break;
    case kXyHitUpperStrip: TrackUpperStripClick(h, flags, pt.x, pt.y); break;
    case kXyHitSideStrip: TrackSideStripClick(h, flags, pt.x, pt.y); break;
    case kXyHitCursorLine: TrackCursorLineClick(h, flags, pt.x, pt.y); break;
    case kXyHitRemark: TrackRemarkClick(h, flags, pt.x, pt.y); break;
    case kXyHitXGauge:
    case kXyHitYGauge: {
        if (!Held(VK_SHIFT)) break;
        const int axis = h.part == kXyHitXGauge ? 0 : 1;
        // Shift on a gauge row opens the channel dialog for the trace in that row's slot. The
        // dialog kind is 1 when that trace's kind for the axis is nonzero.
        const int slot = GetGaugeRowSlot(h.index, h.part == kXyHitXGauge ? 0 : 1 + h.third, 0);
        if (const XyGraphSetting* g = XyGraphAt(slot))
            GetAppHost().ShowChSetDlg(true, g->kind[axis] ? 1 : 0, g->channel[axis]);
        break;
    }
    default: break;
    }
}

void CXyView::OnLButtonDblClkXy(CPoint pt, UINT flags) {
    const XyHitInfo hit = HitTestPart(pt);
    if (m_opMode == 4) {
        // Comment mode only reopens the editor for the comment that is already selected.
        if (hit.part == kXyHitComment && GetComment(hit.index) == GetSelectedComment() && GetSelectedComment())
            BeginCommentEdit(GetSelectedComment());
        return;
    }
    switch (hit.part) {
    case kXyHitXGauge:
    case kXyHitYGauge: BeginGaugeEdit(hit); break;
    case kXyHitRemark:
        if (Held(VK_SHIFT) && Held(VK_CONTROL)) {
            // Shift+Ctrl cycles the remark type through 0, 1, 2 and back to 0.
            m_style.remarkType = (m_style.remarkType + 1) % 3;
            DrawParts(kXyPartRemark, kXyPartRemark);
            SaveProfileSettings();
        }
        break;
    case kXyHitTitle: OnTitleDblClk(hit, flags, pt.x, pt.y); break;
    default: break;
    }
}

void CXyView::OnKeyDownXy(UINT key) {
    if (key == VK_ESCAPE) {
        // Esc first cancels one active tracker without keeping its size. Only when none is active
        // does it leave the operation mode, setting it to 16 and the sub mode to 0.
        if (m_titleResizing || m_gaugeResizing || m_remarkResizing) {
            // The first active one in the order title, gauge, remark.
            bool* flag = m_titleResizing ? &m_titleResizing : m_gaugeResizing ? &m_gaugeResizing : &m_remarkResizing;
            CRectTracker& t = m_titleResizing ? m_titleTracker : m_gaugeResizing ? m_gaugeTracker : m_remarkTracker;
            *flag = false;
            CRect r;
            t.GetTrueRect(&r);
            if (GetSafeHwnd()) InvalidateRect(&r, TRUE);
            return;
        }
        const bool wasComment = m_opMode == 4;
        m_opMode = 16;
        m_opSubMode = 0;
        if (wasComment) {
            // Leaving comment mode commits the selected comment's open text and erases its
            // tracker.
            if (WaveComment* c = GetSelectedComment(); c && GetCommentEdit()) ApplyEditText(c);
            DestroyInPlaceEdit();
            CRect r;
            m_commentTracker.GetTrueRect(&r);
            if (GetSafeHwnd()) InvalidateRect(&r, TRUE);
        }
    } else if (key == VK_DELETE && m_opMode == 4) {
        // Delete acts only in comment mode and only on a selected comment; that comment's editor
        // is closed first.
        if (WaveComment* c = GetSelectedComment()) {
            DestroyInPlaceEdit();
            DeleteComment(c);
            SelectComment(nullptr);
            if (GetSafeHwnd()) Invalidate(FALSE);
        }
    }
}

void CXyView::OnDestroy() {
    // Edits open now are dropped, not taken; the comments were handed to the header record
    // when the frame closed.
    DeleteOffscreen();
    CancelTitleEdit();
    CancelValueEdit();
    DestroyInPlaceEdit();
    SelectComment(nullptr);
    DeleteAllComments();
    CWaveBaseView::OnDestroy();
}

void CXyView::OnSetFocus(CWnd* oldWnd) {
    CWaveBaseView::OnSetFocus(oldWnd);
    // The tool dialogs follow the view that has the focus.
    UpdateToolDialogs(kToolUpdateFocus);
}
