// Window messages, hit test, mouse tracking and menu commands of the X-Y view.
#include <algorithm>

#include "common/NumberFormat.h"
#include "common/controls/CColorMenu.h"
#include "document/LmtrDoc.h"
#include "document/ui/DocumentCommands.h"
#include "document/ui/ToolDialogBroadcast.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/CmdUI.h"
#include "platform/ui/CMenu.h"
#include "platform/base/StringTable.h"
#include "platform/ui/Messages.h"
#include "platform/ui/MouseCursor.h"
#include "platform/ui/NestedLoop.h"
#include "platform/ui/FrameworkIds.h"
#include "print/engine/PrtGraph.h"
#include "views/base/ColourMenuTable.h"
#include "views/xy/XyGraphDlg.h"
#include "views/xy/XyRangeDlg.h"
#include "views/xy/XyView.h"

namespace {
// Command ids of menu 93 and the tool bar. Keep in step with resources/menus.
enum : UINT {
    // Each id below is fixed by the menu and tool bar resources; the handlers in MapCommands
    // derive their argument from an id's offset inside a range, so the ids in a range must stay
    // contiguous.
    ID_XY_REFRESH = 32878,
    // The operation-mode range runs 32826..32836; apart from the three comment ids, a mode number
    // is the id's offset from ID_XY_OPMODE_FIRST, so 32826 gives 0 and 32827 gives 1.
    ID_XY_OPMODE_FIRST = 32826,
    ID_XY_OPMODE_COMMENT = 32831,
    ID_XY_OPMODE_ARROW_COMMENT = 32834,
    ID_XY_OPMODE_FIGURE = 32836,
    // The figure comment id is also the range's last id, so MapCommandRange covers it.
    ID_XY_OPMODE_LAST = 32836,
    ID_XY_SHOW_ALL = 33161,
    ID_XY_HIDE_ALL = 33162,
    // Twenty trace ids, one per trace index 0..19.
    ID_XY_TRACE_FIRST = 33180,
    ID_XY_TRACE_LAST = 33199,
    // Sixteen ids laid out four per row: offset d gives d / 4 + 1 rows and d % 4 + 1 columns.
    ID_XY_DIVISION_FIRST = 33473,
    ID_XY_DIVISION_LAST = 33488,
    // Four ids 33438..33441: offset k gives axis k / 2 and cursor k % 2.
    ID_XY_CURSOR_XA = 33438,
    ID_XY_CURSOR_YB = 33441,
    // Three ids 33442..33444 whose mode is 33444 minus the id, so volt cursors give 0, 33443 gives
    // 1 and hidden gives 2.
    ID_XY_HIDE_CURSORS = 33442,
    ID_XY_VOLT_CURSORS = 33444,
    // Each grid id owns one bit of m_style.gridType; see the gridBits table in MapCommands.
    ID_XY_GRID_H = 33844,
    ID_XY_GRID_AUX_H = 33845,
    ID_XY_GRID_V = 33848,
    ID_XY_GRID_AUX_V = 33849,
    ID_XY_GRID_DOT = 33850,
    // The two line types give gridAuxLineType 0 (dotted id) and 1 (solid id).
    ID_XY_GRID_DOTTED = 33811,
    ID_XY_GRID_SOLID = 33812,
    // Three remark types, numbered 0..2 by offset.
    ID_XY_REMARK_FIRST = 33053,
    ID_XY_REMARK_LAST = 33055,
    // X and Y gauge types are each numbered 0..3 by offset from their first id.
    ID_XY_XGAUGE_FIRST = 33461,
    ID_XY_XGAUGE_LAST = 33464,
    ID_XY_YGAUGE_FIRST = 33466,
    ID_XY_YGAUGE_LAST = 33469,
    ID_XY_GAUGE_DUAL = 33471,
    ID_XY_GAUGE_UP = 33726,
    ID_XY_GAUGE_DOWN = 33727,
    ID_XY_PEN_CHANGE = 33824,
    // Sixteen sheet ids select sheets 0..15.
    ID_XY_SHEET_FIRST = 32893,
    ID_XY_SHEET_LAST = 32908,
    ID_XY_RANGE = 33460,
    ID_XY_GRAPH_SETTINGS = 33579,
    ID_XY_STYLE_DOT = 33489,
    ID_XY_STYLE_LINE = 33490,
    ID_XY_TRACE_SHOW = 33575,
    ID_XY_TRACE_XGAUGE = 33620,
    ID_XY_TRACE_YGAUGE = 33621,
    ID_XY_TRACE_TOP = 33659,
};
// Menu resource loaded by OnContextMenu; its popup is picked by position (hit part + 1, or 13 and
// 14 for the modifier cases).
constexpr UINT kContextMenu = 233;
// Menu opened for one trace, from a remark row or a gauge, always at popup 0.
constexpr UINT kTraceMenu = 291;
// Timer that repeats remark scrolling; WindowProc rearms it at 100 ms on each tick while
// m_remarkRepeat is set.
constexpr UINT_PTR kRemarkTimer = 1004;
}  // namespace

// Binds every command handler and its update-UI rule; each update rule reads the same member or
// getter that its command changes, so menu checks follow the state without extra bookkeeping.
void CXyView::MapCommands() {
    MapCommand(ID_XY_REFRESH, [this] { RecalcLayout(true, true); });
    MapCommand(ID_XY_SHOW_ALL, [this] { ShowAllGraphs(true, true); });
    MapCommand(ID_XY_HIDE_ALL, [this] { ShowAllGraphs(false, true); });
    MapCommandRange(ID_XY_TRACE_FIRST, ID_XY_TRACE_LAST, [this](UINT id) {
        // n is the trace index; ids past GetXyGraphCount() are ignored, so the fixed twenty ids
        // serve any smaller number of traces.
        const int n = static_cast<int>(id - ID_XY_TRACE_FIRST);
        if (n < GetXyGraphCount()) ShowGraph(n, !GetGraphChEnable(n), true);
    });
    MapCommandRange(ID_XY_DIVISION_FIRST, ID_XY_DIVISION_LAST, [this](UINT id) {
        const int d = static_cast<int>(id - ID_XY_DIVISION_FIRST);
        // Example: id 33479 gives d = 6, so 2 rows and 3 columns; the last id 33488 gives 4 by 4.
        SetGraphDivision(d / 4 + 1, d % 4 + 1, true);
    });
    // One update rule per id, since each checks its own rows and columns pair.
    for (UINT id = ID_XY_DIVISION_FIRST; id <= ID_XY_DIVISION_LAST; ++id)
        MapUpdateUI(id, [this, id](CCmdUI* ui) {
            const int d = static_cast<int>(id - ID_XY_DIVISION_FIRST);
            ui->SetCheck(m_rows == d / 4 + 1 && m_columns == d % 4 + 1);
        });
    // Operation modes: cursor A and B only with volt cursors; the comment ids carry a sub-mode;
    // choosing the current mode again returns to none.
    auto opModeOf = [](UINT id, int* sub) {
        *sub = id == ID_XY_OPMODE_ARROW_COMMENT ? 0x10000 : id == ID_XY_OPMODE_FIGURE ? 0x20000 : 0;
        // The three comment ids share mode 4 and differ only in the sub-mode set above (0, 0x10000
        // or 0x20000).
        const bool comment = id == ID_XY_OPMODE_COMMENT || id == ID_XY_OPMODE_ARROW_COMMENT || id == ID_XY_OPMODE_FIGURE;
        return comment ? 4 : static_cast<int>(id - ID_XY_OPMODE_FIRST);
    };
    MapCommandRange(ID_XY_OPMODE_FIRST, ID_XY_OPMODE_LAST, [this, opModeOf](UINT id) {
        // The first two mode ids are refused while m_cursorMode[0] is nonzero; their update rule
        // disables them under the same test.
        if (id <= ID_XY_OPMODE_FIRST + 1 && m_cursorMode[0] != 0) return;
        int sub = 0;
        const int mode = opModeOf(id, &sub);
        const int old = m_opMode;
        // Choosing the mode and sub-mode already active sets 16, which acts as no mode, and clears
        // the sub-mode. Example: in mode 4 with sub 0x10000, choosing the arrow comment again
        // gives mode 16 and sub 0.
        m_opMode = mode == m_opMode && sub == m_opSubMode ? 16 : mode;
        m_opSubMode = m_opMode == 16 ? 0 : sub;
        // Whenever the previous mode was 4, even when only the comment sub-mode changes, an open
        // comment edit is written to the selected comment before the in-place edit is destroyed
        // and the view repainted.
        if (old == 4) {
            if (WaveComment* c = GetSelectedComment(); c && GetCommentEdit()) ApplyEditText(c);
            DestroyInPlaceEdit();
            Invalidate(FALSE);
        }
    });
    for (UINT id = ID_XY_OPMODE_FIRST; id <= ID_XY_OPMODE_LAST; ++id)
        MapUpdateUI(id, [this, id, opModeOf](CCmdUI* ui) {
            int sub = 0;
            const int mode = opModeOf(id, &sub);
            // Only the first two mode ids are enabled or disabled here; the rest keep their
            // default enable state.
            if (id <= ID_XY_OPMODE_FIRST + 1) ui->Enable(m_cursorMode[0] == 0);
            ui->SetCheck(m_opMode == mode && m_opSubMode == sub);
        });
    MapCommandRange(ID_XY_HIDE_CURSORS, ID_XY_VOLT_CURSORS, [this](UINT id) {
        const int mode = static_cast<int>(ID_XY_VOLT_CURSORS - id);  // 33442 hidden .. 33444 volt
        // The mode is set only when it differs, but the document is notified of a cursor change in
        // every case.
        if (mode != GetCursorMode()) SetCursorMode(mode, true);
        if (CLmtrDoc* doc = GetLmtrDoc()) NotifyXyCursorChanged(*doc);
    });
    for (UINT id = ID_XY_HIDE_CURSORS; id <= ID_XY_VOLT_CURSORS; ++id)
        MapUpdateUI(id, [this, id](CCmdUI* ui) { ui->SetCheck(GetCursorMode() == static_cast<int>(ID_XY_VOLT_CURSORS - id)); });
    MapCommandRange(ID_XY_CURSOR_XA, ID_XY_CURSOR_YB, [this](UINT id) {
        // Example: 33440 gives k = 2, toggling cursor 0 on axis 1; 33441 toggles cursor 1 on axis
        // 1.
        const int k = static_cast<int>(id - ID_XY_CURSOR_XA);
        SetCursorVisible(k / 2, k % 2, !IsCursorVisible(k / 2, k % 2), true);
    });
    for (UINT id = ID_XY_CURSOR_XA; id <= ID_XY_CURSOR_YB; ++id)
        MapUpdateUI(id, [this, id](CCmdUI* ui) {
            const int k = static_cast<int>(id - ID_XY_CURSOR_XA);
            // Disabled in cursor mode 2, the mode that ID_XY_HIDE_CURSORS selects.
            ui->Enable(GetCursorMode() != 2);
            ui->SetCheck(IsCursorVisible(k / 2, k % 2));
        });
    // Each pair maps a grid id to its bit; the command XORs that bit, so a second click clears
    // what the first set.
    const std::pair<UINT, int> gridBits[] = {{ID_XY_GRID_H, 1}, {ID_XY_GRID_AUX_H, 2}, {ID_XY_GRID_V, 4},
                                             {ID_XY_GRID_AUX_V, 8}, {ID_XY_GRID_DOT, 16}};
    for (const auto& [id, bit] : gridBits) {
        // bit = bit copies the structured binding into the closure, since a lambda cannot capture
        // a structured binding directly before C++20.
        MapCommand(id, [this, bit = bit] {
            m_style.gridType ^= bit;
            DrawParts(0x82, 0x02);
            // Grid choices are written to the profile at once, after the redraw.
            SaveProfileSettings();
        });
        MapUpdateUI(id, [this, bit = bit](CCmdUI* ui) { ui->SetCheck((m_style.gridType & bit) != 0); });
    }
    MapCommandRange(ID_XY_GRID_DOTTED, ID_XY_GRID_SOLID, [this](UINT id) {
        m_style.gridAuxLineType = static_cast<int>(id - ID_XY_GRID_DOTTED);
        DrawParts(0x82, 0x02);
        SaveProfileSettings();
    });
    for (UINT id = ID_XY_GRID_DOTTED; id <= ID_XY_GRID_SOLID; ++id)
        MapUpdateUI(id, [this, id](CCmdUI* ui) { ui->SetCheck(m_style.gridAuxLineType == static_cast<int>(id - ID_XY_GRID_DOTTED)); });
    MapCommandRange(ID_XY_REMARK_FIRST, ID_XY_REMARK_LAST, [this](UINT id) {
        const int type = static_cast<int>(id - ID_XY_REMARK_FIRST);
        // Choosing the active type returns early, so nothing is redrawn, saved or broadcast to
        // tool dialogs.
        if (type == m_style.remarkType) return;
        m_style.remarkType = type;
        DrawParts(0x100, 0x100);
        SaveProfileSettings();
        // Tool dialogs are told after the save, so they read the new remark type.
        UpdateToolDialogs(kToolUpdateAll);
    });
    for (UINT id = ID_XY_REMARK_FIRST; id <= ID_XY_REMARK_LAST; ++id)
        MapUpdateUI(id, [this, id](CCmdUI* ui) { ui->SetCheck(m_style.remarkType == static_cast<int>(id - ID_XY_REMARK_FIRST)); });
    MapCommandRange(ID_XY_XGAUGE_FIRST, ID_XY_XGAUGE_LAST,
                    [this](UINT id) { SetGaugeType(0, static_cast<int>(id - ID_XY_XGAUGE_FIRST), true); });
    MapCommandRange(ID_XY_YGAUGE_FIRST, ID_XY_YGAUGE_LAST,
                    [this](UINT id) { SetGaugeType(1, static_cast<int>(id - ID_XY_YGAUGE_FIRST), true); });
    for (UINT id = ID_XY_XGAUGE_FIRST; id <= ID_XY_XGAUGE_LAST; ++id)
        MapUpdateUI(id, [this, id](CCmdUI* ui) { ui->SetCheck(GetGaugeType(0) == static_cast<int>(id - ID_XY_XGAUGE_FIRST)); });
    for (UINT id = ID_XY_YGAUGE_FIRST; id <= ID_XY_YGAUGE_LAST; ++id)
        MapUpdateUI(id, [this, id](CCmdUI* ui) { ui->SetCheck(GetGaugeType(1) == static_cast<int>(id - ID_XY_YGAUGE_FIRST)); });
    MapCommand(ID_XY_GAUGE_DUAL, [this] { SetGaugeDual(!GetGaugeDual(), true); });
    MapUpdateUI(ID_XY_GAUGE_DUAL, [this](CCmdUI* ui) { ui->SetCheck(GetGaugeDual()); });
    MapCommand(ID_XY_GAUGE_UP, [this] {
        // Only a Y gauge of type 3 has a count; Up adds one up to 16, Down removes one down to 2,
        // so a count of 16 stays 16 on Up.
        if (GetGaugeType(1) == 3) SetGaugeCount(1, std::min(16, GetGaugeCount(1) + 1), true);
    });
    MapCommand(ID_XY_GAUGE_DOWN, [this] {
        if (GetGaugeType(1) == 3) SetGaugeCount(1, std::max(2, GetGaugeCount(1) - 1), true);
    });
    MapCommand(ID_XY_PEN_CHANGE, [this] {
        // Unlike the grid commands, this toggle is only redrawn and not written with
        // SaveProfileSettings.
        m_own.penChange = !m_own.penChange;
        DrawParts(0x82, 0x02);
    });
    MapUpdateUI(ID_XY_PEN_CHANGE, [this](CCmdUI* ui) { ui->SetCheck(m_own.penChange); });
    MapCommandRange(ID_XY_SHEET_FIRST, ID_XY_SHEET_LAST,
                    [this](UINT id) { SetSheet(static_cast<int>(id - ID_XY_SHEET_FIRST)); });
    for (UINT id = ID_XY_SHEET_FIRST; id <= ID_XY_SHEET_LAST; ++id)
        MapUpdateUI(id, [this, id](CCmdUI* ui) { ui->SetCheck(GetCurrentSheet() == static_cast<int>(id - ID_XY_SHEET_FIRST)); });
    // Shift held while the command runs makes the range dialog apply its edits at once for any
    // file.
    MapCommand(ID_XY_RANGE, [this] { EditSynthesisRange(GetKeyState(VK_SHIFT) < 0); });
    MapCommand(ID_XY_GRAPH_SETTINGS, [this] {
        // The view is passed both as the dialog's parent and as its second argument.
        CXyGraphDlg dlg(this, this);
        dlg.DoModal();
    });
    // The range spans three ids, STYLE_DOT through STYLE_LINE + 1, giving styles 0, 1 and 2; the
    // update rules compare m_commonStyle with the same offsets.
    MapCommandRange(ID_XY_STYLE_DOT, ID_XY_STYLE_LINE + 1,
                    [this](UINT id) { SetAllGraphStyle(static_cast<int>(id - ID_XY_STYLE_DOT), true, false); });
    for (UINT id = ID_XY_STYLE_DOT; id <= ID_XY_STYLE_LINE + 1; ++id)
        MapUpdateUI(id, [this, id](CCmdUI* ui) { ui->SetCheck(m_commonStyle == static_cast<int>(id - ID_XY_STYLE_DOT)); });
    // The commands of one trace act on the trace the context menu remembered.
    MapCommand(ID_XY_TRACE_SHOW, [this] {
        // m_targetTrace is set by OnContextMenu; -1 or an index past the trace count makes the
        // command do nothing.
        if (m_targetTrace < 0 || m_targetTrace >= GetXyGraphCount()) return;
        SetGraphChEnable(m_targetTrace, !GetGraphChEnable(m_targetTrace));
        DrawParts(0x1B2, 0x132);
        UpdateToolDialogs(kToolUpdateXy);
    });
    for (UINT id : {ID_XY_TRACE_XGAUGE, ID_XY_TRACE_YGAUGE})
        MapCommand(id, [this, id] {
            if (m_targetTrace < 0 || m_targetTrace >= GetXyGraphCount()) return;
            const int axis = id == ID_XY_TRACE_XGAUGE ? 0 : 1;
            SetGraphGaugeShow(m_targetTrace, axis, !GetGraphGaugeShow(m_targetTrace, axis));
            // Only the changed axis is redrawn: 0x10 for X and 0x20 for Y.
            DrawParts(axis ? 0x20 : 0x10, axis ? 0x20 : 0x10);
        });
    MapUpdateUI(ID_XY_TRACE_SHOW, [this](CCmdUI* ui) {
        // Without a valid target the check is left untouched and the item stays enabled.
        if (m_targetTrace >= 0 && m_targetTrace < GetXyGraphCount()) ui->SetCheck(GetGraphChEnable(m_targetTrace));
    });
    for (UINT id : {ID_XY_TRACE_XGAUGE, ID_XY_TRACE_YGAUGE})
        MapUpdateUI(id, [this, id](CCmdUI* ui) {
            const bool target = m_targetTrace >= 0 && m_targetTrace < GetXyGraphCount();
            ui->Enable(target);
            ui->SetCheck(target && GetGraphGaugeShow(m_targetTrace, id == ID_XY_TRACE_XGAUGE ? 0 : 1));
        });
    MapCommand(ID_XY_TRACE_TOP, [this] {
        if (m_targetTrace < 0 || m_targetTrace >= GetXyGraphCount()) return;
        // The order is reset about the target trace, then the layout is rebuilt with the same
        // arguments as the refresh command.
        ResetGraphOrder(m_targetTrace, false);
        RecalcLayout(true, true);
    });
    // Enabled always (the update rule names another command).
    MapUpdateUI(ID_XY_GRAPH_SETTINGS, [](CCmdUI* ui) { ui->Enable(TRUE); });
    // Menu commands bound elsewhere are added last, after all the view's own ids.
    MapMenuCommands();
}

// Opens the range dialog on the current sample range and returns true only when OK changed the
// start or the end; without a document or samples (m_total <= 0) it returns false and shows
// nothing.
bool CXyView::EditSynthesisRange(bool shift) {
    CLmtrDoc* doc = GetLmtrDoc();
    if (!doc || m_total <= 0) return false;
    const CWaveHeadInfo& head = doc->GetHead(0);
    CXyRangeDlg dlg(this);
    dlg.m_min = 0;
    // Samples are numbered from 0, so 1000 samples allow 0..999.
    dlg.m_max = m_total - 1;
    // The origin is minus the trigger sample, e.g. -200 for a trigger at sample 200.
    dlg.m_origin = -head.m_nTriggerSample;
    // A nonpositive or NaN interval falls back to 1.0, and the next line then switches the dialog
    // to plain sample numbers.
    dlg.m_interval = head.GetSampleInterval2() > 0.0 ? head.GetSampleInterval2() : 1.0;
    dlg.m_numbers = !(head.GetSampleInterval2() > 0.0);
    dlg.m_target = this;
    // An X-Y recording follows the edits at once, as does any file with Shift held.
    dlg.m_autoApply = head.GetFunctionCode() == 3 || shift;
    dlg.m_start = m_rangeStart;
    dlg.m_end = m_rangeEnd;
    if (dlg.DoModal() != IDOK) return false;
    // OK with an unchanged range also returns false and skips the redraw and the status update.
    if (dlg.m_start == m_rangeStart && dlg.m_end == m_rangeEnd) return false;
    m_rangeStart = dlg.m_start;
    m_rangeEnd = dlg.m_end;
    DrawParts(0x82, 0x02);
    ShowRangeStatus();
    return true;
}

// Handles the view's own messages first; most then reach CWaveBaseView, unless the view was
// destroyed while handling them.
LRESULT CXyView::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    // A handler below may run a nested loop (a tracker's drag, a dialog) that closes the view.
    const CWndWatch alive(this);
    switch (msg) {
    // Both range values travel in wParam and lParam, widened to 64 bits; the message returns at
    // once without the base class.
    case WM_XY_SET_RANGE:
        OnSetRange(static_cast<std::int64_t>(wParam), static_cast<std::int64_t>(lParam));
        return 0;
    // Mouse and key messages go to the view's handler and then, with the view alive, on to the
    // base class.
    case WM_LBUTTONDOWN: OnLButtonDownXy(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)), static_cast<UINT>(wParam)); break;
    case WM_LBUTTONUP: OnLButtonUpXy(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))); break;
    case WM_LBUTTONDBLCLK: OnLButtonDblClkXy(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)), static_cast<UINT>(wParam)); break;
    case WM_KEYDOWN: OnKeyDownXy(static_cast<UINT>(wParam)); break;
    case WM_NOTIFY:
        // A sheet tab chosen by the user makes its sheet current.
        if (const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
            hdr && hdr->idFrom == kSheetTabId && hdr->code == TCN_SELCHANGE) {
            SetSheet(m_sheetTab.GetCurSel());
            return 0;
        }
        break;
    case WM_SETCURSOR:
        // Only the client area is handled; the pointer position is taken from GetMessagePos and
        // split into signed 16-bit halves, so positions left of or above the primary screen stay
        // negative.
        if (LOWORD(static_cast<std::uintptr_t>(lParam)) == HTCLIENT) {
            const DWORD at = GetMessagePos();
            CPoint pt(static_cast<short>(at & 0xFFFF), static_cast<short>((at >> 16) & 0xFFFF));
            ScreenToClient(&pt);
            // TRUE once SetPointerFor has set a pointer; otherwise FALSE is returned, and
            // WM_SETCURSOR never reaches the base class.
            if (SetPointerFor(pt)) return TRUE;
        }
        return FALSE;
    case WM_MOUSEMOVE: OnMouseMoveXy(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))); break;
    case WM_TIMER:
        // While m_remarkRepeat holds, each tick scrolls the remark rows by m_remarkRepeatDir and
        // rearms the timer at 100 ms.
        if (wParam == kRemarkTimer && m_remarkRepeat) {
            ScrollRemarkBy(m_remarkRepeatDir, false, false);
            SetTimer(kRemarkTimer, 100, nullptr);
        }
        break;
    default: break;
    }
    // The watch reports a window destroyed by a nested loop; then 0 is returned instead of calling
    // the base on freed state.
    if (!alive) return 0;
    return CWaveBaseView::WindowProc(msg, wParam, lParam);
}

BOOL CXyView::PreTranslateMessage(MSG* msg) {
    // Ctrl+Enter takes a comment's text; Enter takes the title, Esc drops it.
    if (msg && msg->message == WM_KEYDOWN && GetCommentEdit() && GetSelectedComment() && msg->wParam == VK_RETURN &&
        GetKeyState(VK_CONTROL) < 0) {
        // Needs both an open comment edit and a selected comment; a plain Enter in a comment edit
        // is not consumed here.
        ApplyEditText(GetSelectedComment());
        DestroyInPlaceEdit();
        Invalidate(FALSE);
        return TRUE;
    }
    if (msg && msg->message == WM_KEYDOWN && GetTitleEdit()) {
        if (msg->wParam == VK_RETURN) {
            // The title text is read before CancelTitleEdit closes the editor, and applied only
            // after it is closed.
            CString text;
            ApplyTitleEdit(text);
            CancelTitleEdit();
            ApplyTitleText(text);
            return TRUE;
        }
        if (msg->wParam == VK_ESCAPE) {
            CancelTitleEdit();
            return TRUE;
        }
    }
    // Enter takes the gauge value typed in place, Esc drops it.
    if (msg && msg->message == WM_KEYDOWN && GetValueEdit()) {
        if (msg->wParam == VK_RETURN) {
            double v = 0;
            // When ApplyValueEdit fails the editor stays open while Enter is still consumed, so
            // the value can be corrected.
            if (ApplyValueEdit(&v)) {
                CancelValueEdit();
                ApplyGaugeEdit(v);
            }
            return TRUE;
        }
        if (msg->wParam == VK_ESCAPE) {
            CancelValueEdit();
            return TRUE;
        }
    }
    return CWaveBaseView::PreTranslateMessage(msg);
}

// Tests parts in order of priority and returns the first match: comments, graph names, then per
// panel the cursor lines, graph, strips and gauges, then the remark strip, logo, title and path.
XyHitInfo CXyView::HitTestPart(CPoint pt) const {
    XyHitInfo h;
    h.pt = pt;
    // Comments lie over everything; the last drawn is on top.
    for (int n = GetCommentCount() - 1; n >= 0; --n)
        if (const WaveComment* c = GetComment(n); c && c->rect.PtInRect(pt)) {
            h.part = kXyHitComment;
            h.index = n;
            return h;
        }
    for (int p = 0; p < GetPanelCount(); ++p)
        if (m_style.graphName && m_graphNameRects[p].PtInRect(pt)) {
            h.part = kXyHitGraphName;
            h.index = p;
            return h;
        }
    for (int p = 0; p < GetPanelCount(); ++p) {
        const Panel& P = m_panels[p];
        // h.panel is set before the panel's tests, so each part found in this loop reports its
        // panel.
        h.panel = p;
        for (int k = 0; k < 4; ++k) {
            CRect line = m_lineHit[p][k];
            if (line.IsRectEmpty()) continue;
            // Cursor lines are thin, so their rects grow by 2 pixels on each side; they are tested
            // before the graph so a line over the plot wins.
            line.InflateRect(2, 2);
            if (line.PtInRect(pt)) {
                h.part = kXyHitCursorLine;
                // k runs 0..3: index k % 2 is the cursor and third k / 2 the line kind, which
                // OnContextMenu maps to "__VERTICAL__" for 0.
                h.index = k % 2;
                h.third = k / 2;
                return h;
            }
        }
        if (P.graph.PtInRect(pt)) {
            h.part = kXyHitGraph;
            h.index = p;
            return h;
        }
        if (P.upper.PtInRect(pt)) {
            h.part = kXyHitUpperStrip;
            for (int c = 0; c < 2; ++c)
                if (m_markerHit[p][c].PtInRect(pt)) h.sub = 1, h.index = c;
            if (!h.sub) h.sub = MarkerAt(pt);  // 4 jump, 5 search
            return h;
        }
        if (P.side.PtInRect(pt)) {
            h.part = kXyHitSideStrip;
            for (int c = 0; c < 2; ++c)
                if (m_markerHit[p][2 + c].PtInRect(pt)) h.sub = 2, h.index = c;
            if (!h.sub) h.sub = MarkerAt(pt);  // 3 zero position
            return h;
        }
        if (P.xGauge.PtInRect(pt)) {
            h.part = kXyHitXGauge;
            h.index = p;
            return h;
        }
        if (P.yGauge.PtInRect(pt) || P.yGauge2.PtInRect(pt)) {
            h.part = kXyHitYGauge;
            h.index = p;
            // third is 1 when the point is on the second Y gauge.
            h.third = P.yGauge2.PtInRect(pt) ? 1 : 0;
            return h;
        }
    }
    if (m_remarkRect.PtInRect(pt)) {
        h.part = kXyHitRemark;
        h.panel = 0;
        // Example for a row: top 100, inset 3, row height 15 and first row 2 make y = 133 give row
        // 2 + 30 / 15 = 4.
        const int inset = m_remarkScrolling ? 10 : 3;
        // The scroll arrows fill the strip's ends while the rows do not fit.
        if (m_remarkScrolling && pt.y < m_remarkRect.top + inset) h.sub = 1;
        else if (m_remarkScrolling && pt.y >= m_remarkRect.bottom - inset) h.sub = 2;
        else if (pt.y >= m_remarkRect.top + inset && m_remarkRowHeight > 0)
            h.index = m_remarkFirst + (pt.y - m_remarkRect.top - inset) / m_remarkRowHeight;
        else h.index = -1;
        return h;
    }
    // Outside every panel and the remark strip, the panel is 0 and the part keeps its initial
    // value unless the logo, title or path rect holds the point.
    h.panel = 0;
    if (m_logoRect.PtInRect(pt)) h.part = kXyHitLogo;
    else if (m_titleRect.PtInRect(pt)) h.part = kXyHitTitle;
    else if (m_pathRect.PtInRect(pt)) h.part = kXyHitPath;
    return h;
}

namespace {
// The position of the popup named name in menu, or -1.
int FindPopup(const CMenu* menu, const char* name) {
    // A null menu gives -1, as does a menu with no matching popup.
    if (!menu) return -1;
    for (UINT i = 0; i < menu->GetMenuItemCount(); ++i) {
        CString text;
        menu->GetMenuString(i, text, MF_BYPOSITION);
        // An item whose text matches but has no submenu is skipped, so only a popup is taken.
        if (text == name && menu->GetSubMenu(static_cast<int>(i))) return static_cast<int>(i);
    }
    return -1;
}
}  // namespace

// Picks a menu from the hit part and the Ctrl, Shift and left-button state, records the choice in
// m_lastContextMenu, then shows it at the screen point.
void CXyView::OnContextMenu(CWnd*, CPoint screen) {
    CPoint pt = screen;
    // (-1, -1) marks a menu opened from the keyboard; it then opens at client point (5, 5).
    if (screen.x == -1 && screen.y == -1) {
        pt = CPoint(5, 5);
        screen = pt;
        ClientToScreen(&screen);
    } else {
        ScreenToClient(&pt);
    }
    const XyHitInfo hit = HitTestPart(pt);
    const bool ctrl = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0;
    const bool button = GetKeyState(VK_LBUTTON) < 0;
    int menuId = 0, popup = -1;
    // The popup's path below popup: names of nested popups.
    const char* path[2] = {nullptr, nullptr};
    // Ctrl+Shift opens popup 13 only when no part is hit.
    if (ctrl && shift) {
        if (hit.part == kXyHitNone) menuId = kContextMenu, popup = 13;
    } else if (!ctrl && !shift && !button) {
        menuId = kContextMenu;
        // Without modifiers or a held left button, the popup index is the part number plus one.
        popup = hit.part + 1;
        // A nonzero hit.index picks the B cursor popup, zero the A cursor popup.
        const char* cursorPopup = hit.index ? "__BCSR__" : "__ACSR__";
        switch (hit.part) {
        case kXyHitUpperStrip:
            path[0] = hit.sub == 1 ? cursorPopup : hit.sub == 4 ? "__JUMP__" : hit.sub == 5 ? "__SEARCH__" : "__GENERAL__";
            break;
        case kXyHitSideStrip: path[0] = hit.sub == 2 ? cursorPopup : hit.sub == 3 ? "__ZEROPOS__" : "__GENERAL__"; break;
        case kXyHitXGauge:
        // The gauge's panel is stored in m_gaugeGraph, clamped to 0..count - 1, and 0 when there
        // are no panels.
        case kXyHitYGauge: m_gaugeGraph = std::clamp(hit.index, 0, std::max(0, GetPanelCount() - 1)); break;
        case kXyHitLogo: path[0] = "__IDLE__"; break;
        case kXyHitCursorLine:
            path[0] = hit.third == 0 ? "__VERTICAL__" : "__HORIZONTAL__";
            path[1] = cursorPopup;
            break;
        case kXyHitComment:
            // Right-clicking a different comment first commits any edit of the selected one and
            // repaints its tracker rect, then selects the clicked one.
            if (WaveComment* c = GetComment(hit.index); c && c != GetSelectedComment()) {
                if (WaveComment* old = GetSelectedComment()) {
                    if (GetCommentEdit()) ApplyEditText(old);
                    DestroyInPlaceEdit();
                    CRect r;
                    m_commentTracker.GetTrueRect(&r);
                    InvalidateRect(&r, TRUE);
                }
                SelectComment(c);
            }
            break;
        default: break;
        }
    } else if (hit.part == kXyHitRemark) {
        // A remark row names its trace; a row past the last names none and opens nothing.
        m_targetTrace = hit.sub == 0 && hit.index >= 0 && hit.index < GetXyGraphCount() ? hit.index : -1;
        // Ctrl opens the colour menu instead of the trace menu; both use popup 0.
        if (m_targetTrace >= 0) menuId = ctrl ? static_cast<int>(lm::wave::kColourMenuFirstId) : kTraceMenu, popup = 0;
    } else if ((hit.part == kXyHitXGauge || hit.part == kXyHitYGauge) && GetGaugeType(hit.part == kXyHitXGauge ? 0 : 1) != 0) {
        // The gauge's own type decides (each gauge of its axis); the target is the trace of
        // the clicked row (a multiple gauge has one per row).
        m_targetTrace = GaugeSlotAt(hit);
        if (m_targetTrace >= 0) menuId = ctrl ? static_cast<int>(lm::wave::kColourMenuFirstId) : kTraceMenu, popup = 0;
    } else if (hit.part == kXyHitGraph && shift) {
        menuId = kContextMenu;
        popup = 14;
    }
    // The menu, popup and nested popup positions are recorded; positions not reached stay -1.
    m_lastContextMenu[0] = menuId;
    m_lastContextMenu[1] = popup;
    m_lastContextMenu[2] = m_lastContextMenu[3] = -1;
    // No menu opens when no case chose one, e.g. Ctrl alone over the graph.
    if (!menuId || popup < 0) return;
    if (menuId == static_cast<int>(lm::wave::kColourMenuFirstId)) {
        // The colour menu is built from the colour table instead of being loaded as a resource.
        CColorMenu colours(lm::wave::kColourMenuFirstId, lm::wave::kColourMenuTable, lm::wave::kColourMenuCount);
        colours.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, this);
        return;
    }
    CMenu menu;
    if (!menu.LoadMenu(static_cast<UINT>(menuId))) return;
    CMenu* sub = menu.GetSubMenu(popup);
    // Walks at most two nested popups by name; a missing name stops the walk and the popup reached
    // so far is shown.
    for (int level = 0; level < 2 && sub && path[level]; ++level) {
        const int at = FindPopup(sub, path[level]);
        if (at < 0) break;
        m_lastContextMenu[2 + level] = at;
        sub = sub->GetSubMenu(at);
    }
    if (sub) sub->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, this);
}

// Builds tooltip text for a hit; parts without a case, or without the data they need, give an
// empty string.
CString CXyView::GetToolTipText(const XyHitInfo& hit) const {
    CString text;
    // A sample position as its time from the trigger in seconds and its number.
    const auto positionText = [this](std::int64_t sample) {
        CString at;
        if (const CLmtrDoc* doc = GetLmtrDoc())
            at.Format("%s (%lld)", doc->FormatTimeAxisValue(sample, 2, false, false, 0, true).GetString(),
                      static_cast<long long>(sample));
        return at;
    };
    switch (hit.part) {
    case kXyHitCursorLine:
    case kXyHitUpperStrip:
    case kXyHitSideStrip: {
        // The side strip uses axis 1 and the upper strip axis 0; a cursor line takes its axis from
        // third.
        const int axis = hit.part == kXyHitSideStrip ? 1 : (hit.part == kXyHitUpperStrip ? 0 : hit.third);
        if (hit.part == kXyHitUpperStrip && (hit.sub == 4 || hit.sub == 5)) {
            // The jump and search markers hold sample positions.
            const std::int64_t at = GetMarkerPos(hit.sub == 4 ? 1 : 2);
            if (at >= 0 && GetLmtrDoc())
                text.Format(LoadStringResource(hit.sub == 4 ? 21003 : 21004).GetString(), positionText(at).GetString());
            break;
        }
        // A strip position outside the cursor markers has no tooltip.
        if (hit.part != kXyHitCursorLine && (hit.sub != 1 && hit.sub != 2)) break;
        CString label;
        // The trace number is shown one-based.
        label.Format(LoadStringResource(25506).GetString(), GetCursorGraph(axis, hit.index) + 1);
        text.Format(LoadStringResource(21005).GetString(), hit.index ? 'B' : 'A', label.GetString());
        if (GetCursorMode() == 0) {
            const double v = GetCursorValue(axis, hit.index);
            // v == v is false only for NaN, so an undefined cursor value adds nothing.
            if (v == v) text += " " + FormatSiFixed(v, true, false, 4);
        } else if (GetCursorMode() == 1) {
            // A trace cursor stands on a sample: its time in seconds and its number.
            if (GetLmtrDoc()) text += " " + positionText(GetCursorPos(0, hit.index));
        }
        break;
    }
    case kXyHitXGauge:
    case kXyHitYGauge:
        // GaugeSlotAt picks the trace under the point, as in OnContextMenu; no setting for that
        // slot means no text.
        if (const XyGraphSetting* g = XyGraphAt(GaugeSlotAt(hit)); g && GetLmtrDoc()) {
            const int axis = hit.part == kXyHitXGauge ? 0 : 1;
            text = GetChannelLabel(g->kind[axis], g->unit[axis], g->channel[axis]);
        }
        break;
    case kXyHitRemark:
        // Only a row naming a trace gets text; scroll arrows and rows past the last trace give
        // none.
        if (hit.sub == 0 && hit.index >= 0 && hit.index < GetXyGraphCount()) text = GetRemarkText(hit.index, 0);
        break;
    case kXyHitTitle:
        if (const CLmtrDoc* doc = GetLmtrDoc()) {
            text = doc->GetHead(0).GetTitleComment();
            // Surrounding white space of the title comment is dropped, so a blank title gives an
            // empty tooltip.
            text.Trim();
        }
        break;
    case kXyHitPath: text = GetFileListText(true); break;
    default: break;
    }
    return text;
}
