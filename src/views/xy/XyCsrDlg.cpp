/*
 * Drives a modeless readout of the active X-Y view's cursors. Refresh rebuilds the whole display:
 * it enables the controls, refills the trace lists, selects each cursor's trace and writes the
 * time and value rows. UpdateValues only rewrites the texts, and it re-enables the rows and
 * re-selects the lists only when the view's cursor mode has changed since the last call, which
 * m_lastMode records. Every reading is pulled from the view when it is shown. The dialog keeps
 * only its display options, the combo box wrappers, the cleared flag and the timing of a held
 * spin. Spin and list notifications change the view's cursors first and then call UpdateValues.
 */
#include "views/xy/XyCsrDlg.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

#include "host/AppHost.h"
#include "common/NumberFormat.h"
#include "common/ProfileValues.h"
#include "common/TimeFormat.h"
#include "common/controls/ShellFunctions.h"
#include "document/LmtrDoc.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/Profile.h"
#include "platform/base/StringTable.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/CSpinButtonCtrl.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Pointer.h"
#include "platform/ui/StateBackground.h"
#include "views/xy/XyView.h"

namespace {

// The profile section that holds both the window position and the three display options.
constexpr const char* kSection = "XyCsrDlg";
// Value boxes [row][A, B, B-A]: time, X, Y; their spins likewise.
constexpr UINT kBoxes[3][3] = {{1221, 1222, 1223}, {1212, 1213, 1214}, {1203, 1204, 1205}};
// Indexed like kBoxes. OnSpin maps row 0 to the time cursors and rows 1 and 2 to axes 0 and 1, and
// the [r][2] spin moves both cursors of its row together.
constexpr UINT kSpins[3][3] = {{1224, 1225, 1226}, {1218, 1219, 1220}, {1209, 1210, 1211}};
// Trace lists [row][A, B] and channel labels [axis][A, B].
constexpr UINT kLists[3][2] = {{1083, 1092}, {1084, 1093}, {1085, 1094}};
// Indexed [axis][cursor]. ShowChannelLabels fills them with bracketed channel names.
constexpr UINT kLabels[2][2] = {{1309, 1310}, {1311, 1312}};
// EnableRows switches only the first caption on and off. BuildCopyAllText reads all three of them
// by their literal ids.
constexpr UINT kRowLabels[3] = {1241, 1313, 1314};

}  // namespace

// No window is made here. Create makes it, so the same object can make the window again after
// SavePlacement has destroyed it.
CXyCsrDlg::CXyCsrDlg() : CToolDlgBase(IDD, nullptr) {}

BOOL CXyCsrDlg::Create(CWnd* parent) {
    // A call while the window exists returns TRUE without showing the window again.
    if (IsWindow()) return TRUE;
    if (!CDialog::Create(IDD, parent)) return FALSE;
    ShowWindow(SW_SHOW);
    return TRUE;
}

BOOL CXyCsrDlg::OnInitDialog() {
    CToolDlgBase::OnInitDialog();
    RECT rc;
    // Only the saved position is used. The window keeps its current width and height.
    if (RestoreProfileRect(kSection, "Placement", rc)) {
        CRect now;
        GetWindowRect(&now);
        MoveWindow(rc.left, rc.top, now.Width(), now.Height());
    }
    // Profile values are clamped to the menu's choices. This keeps notation[m_timeNotation] and
    // ID_XYCSR_EXP + m_valueFormat in OnContextMenu within range.
    m_valueFormat = std::clamp(static_cast<int>(GetProfileInt(kSection, "ValFormat", 0)), 0, 2);
    m_showUnit = GetProfileInt(kSection, "ShowUnit", 0) != 0;
    m_timeNotation = std::clamp(static_cast<int>(GetProfileInt(kSection, "TimeNotation", 0)), 0, 3);
    // Clearing the flag lets the next ClearDisplay run again, and -1 matches no cursor mode.
    m_cleared = false;
    m_lastMode = -1;
    // The value boxes are read-only: their background tells whether the row is in use.
    // The window takes the size of its contents.
    for (const auto& row : kBoxes)
        for (UINT id : row)
            if (CWnd* box = GetDlgItem(id))
                SetEditStateBackground(box);
    if (QWidget* w = GetWidget())
        w->adjustSize();
    Refresh();
    return TRUE;
}

void CXyCsrDlg::SavePlacement() {
    // Without a window nothing is written, so a second call leaves the stored placement as it is.
    if (!IsWindow()) return;
    RECT rc;
    GetWindowRect(&rc);
    WriteProfileRect(kSection, "Placement", rc);
    // The controls' data is taken while they still exist. The display options are written
    // afterwards, by OnDestroy.
    UpdateData(TRUE);
    DestroyWindow();
}

void CXyCsrDlg::OnDestroy() {
    CToolDlgBase::OnDestroy();
    WriteProfileInt(kSection, "ValFormat", m_valueFormat);
    WriteProfileInt(kSection, "ShowUnit", m_showUnit ? 1 : 0);
    WriteProfileInt(kSection, "TimeNotation", m_timeNotation);
}

// Null when no X-Y view is active or the active view is not a CXyView. Every reader below treats
// null as "show nothing".
CXyView* CXyCsrDlg::View() const { return dynamic_cast<CXyView*>(GetAppHost().GetActiveXyView()); }

void CXyCsrDlg::SetBoxText(UINT id, const CString& text) {
    CWnd* w = GetDlgItem(id);
    if (!w) return;
    CString old;
    w->GetWindowText(old);
    // The text is set only when it differs, so the frequent UpdateValues calls leave unchanged
    // boxes alone.
    if (old != text) w->SetWindowText(text);
}

// A trace list gives the text of its selected item, or an empty string when nothing is selected.
// Any other id gives its window text, and an id without a control gives an empty string.
CString CXyCsrDlg::ItemText(UINT id) const {
    CString text;
    bool list = false;
    for (const auto& row : kLists)
        for (UINT l : row) list = list || l == id;
    if (CWnd* w = GetDlgItem(id)) {
        if (CComboBox* combo = list ? Combo(id) : nullptr) {
            const int sel = combo->GetCurSel();
            if (sel >= 0) text = combo->GetLBText(sel);
        } else {
            w->GetWindowText(text);
        }
    }
    return text;
}

void CXyCsrDlg::Refresh() {
    if (!IsWindow()) return;
    CXyView* v = View();
    UpdateCaption(true);
    // Without a view every box, spin and list is disabled and ClearDisplay writes the
    // placeholders. The row captions keep their state.
    if (!v) {
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                if (CWnd* w = GetDlgItem(kBoxes[r][c])) w->EnableWindow(FALSE);
                if (CWnd* w = GetDlgItem(kSpins[r][c])) w->EnableWindow(FALSE);
            }
            for (UINT id : kLists[r])
                if (CWnd* w = GetDlgItem(id)) w->EnableWindow(FALSE);
        }
        ClearDisplay();
        return;
    }
    m_cleared = false;
    // All nine boxes are enabled here. EnableRows then disables the time boxes outside mode 1,
    // while the value boxes stay enabled in every mode.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (CWnd* w = GetDlgItem(kBoxes[r][c])) w->EnableWindow(TRUE);
    m_lastMode = v->GetCursorMode();
    EnableRows(m_lastMode);
    FillGraphLists();
    SyncGraphLists();
    ShowTimeRow();
    ShowValueRows();
}

void CXyCsrDlg::UpdateValues() {
    if (!IsWindow()) return;
    CXyView* v = View();
    if (!v) return;
    // The lists are neither refilled nor re-enabled on this path. Only a change of mode re-runs
    // the row enabling and the list selection.
    if (v->GetCursorMode() != m_lastMode) {
        m_lastMode = v->GetCursorMode();
        EnableRows(m_lastMode);
        SyncGraphLists();
    }
    ShowTimeRow();
    ShowValueRows();
}

void CXyCsrDlg::EnableRows(int mode) {
    // Mode 1 enables the whole time row, and mode 0 enables the X and Y spins and lists. Any other
    // mode, for example 2, disables both, and the value boxes are not touched.
    const bool time = mode == 1, values = mode == 0;
    auto enable = [this](UINT id, bool on) {
        if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on);
    };
    enable(kRowLabels[0], time);
    for (int c = 0; c < 3; ++c) {
        enable(kBoxes[0][c], time);
        enable(kSpins[0][c], time);
    }
    for (UINT id : kLists[0]) enable(id, time);
    for (int r = 1; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) enable(kSpins[r][c], values);
        for (UINT id : kLists[r]) enable(id, values);
    }
}

void CXyCsrDlg::FillGraphLists() {
    for (const auto& row : kLists)
        for (UINT id : row) {
            auto* combo = Combo((id));
            if (!combo) continue;
            // Refilling drops the selection, which is why Refresh calls SyncGraphLists right after
            // this. An item's index is the graph number that OnTraceListChanged passes to
            // SetCursorGraph, and its text is resource 25506 formatted with k + 1.
            combo->ResetContent();
            for (int k = 0; k < kXyGraphsPerSheet; ++k) {
                CString t;
                t.Format(LoadStringResource(25506).GetString(), k + 1);
                combo->AddString(t);
            }
        }
}

void CXyCsrDlg::SyncGraphLists() {
    CXyView* v = View();
    if (!v) return;
    const int mode = v->GetCursorMode();
    auto select = [this](UINT id, int k) {
        if (auto* combo = Combo((id))) combo->SetCurSel(k);
    };
    for (int c = 0; c < 2; ++c) {
        // The time lists show the axis-0 cursors' graphs only in mode 1 and no selection
        // otherwise. The X lists show the same graphs, so both lists of one cursor always agree.
        select(kLists[0][c], mode == 1 ? v->GetCursorGraph(0, c) : -1);
        select(kLists[1][c], v->GetCursorGraph(0, c));
        select(kLists[2][c], v->GetCursorGraph(1, c));
    }
    ShowChannelLabels();
}

CString CXyCsrDlg::ChannelName(int trace, int axis) const {
    CXyView* v = View();
    const CLmtrDoc* doc = v ? v->GetLmtrDoc() : nullptr;
    const XyGraphSetting* g = v ? v->XyGraphAt(trace) : nullptr;
    if (!g || !doc) return CString();
    // A nonzero kind gives "P" with the channel's 1-based number. Otherwise the name comes from
    // the first header, by unit and channel.
    if (g->kind[axis]) {
        CString t;
        t.Format("P%d", g->channel[axis] + 1);
        return t;
    }
    return doc->GetHead(0).GetChannelName(g->unit[axis], g->channel[axis], 0);
}

CString CXyCsrDlg::ChannelUnit(int trace, int axis) const {
    CXyView* v = View();
    const CLmtrDoc* doc = v ? v->GetLmtrDoc() : nullptr;
    const XyGraphSetting* g = v ? v->XyGraphAt(trace) : nullptr;
    if (!g || !doc) return CString();
    CString u = g->kind[axis] ? doc->GetHead(0).GetPulseUnit(g->unit[axis], g->channel[axis])
                              : doc->GetHead(0).GetChannelUnit(g->unit[axis], g->channel[axis]);
    // The unit is trimmed so that FormatCursorValue compares the units of A and B without padding
    // getting in the way.
    u.Trim();
    return u;
}

void CXyCsrDlg::ShowChannelLabels() {
    CXyView* v = View();
    for (int axis = 0; axis < 2; ++axis)
        for (int c = 0; c < 2; ++c)
            SetBoxText(kLabels[axis][c], v ? "[" + ChannelName(v->GetCursorGraph(axis, c), axis) + "]" : CString());
}

CString CXyCsrDlg::TimeText(int which) const {
    CXyView* v = View();
    const CLmtrDoc* doc = v ? v->GetLmtrDoc() : nullptr;
    const CString none = LoadStringResource(15072);
    // Times exist only in mode 1. A single time also needs its cursor to be visible and its graph
    // to be enabled, and the difference needs this for both cursors.
    if (!v || !doc || v->GetCursorMode() != 1) return none;
    auto ok = [&](int c) { return v->IsCursorVisible(0, c) && v->GetGraphChEnable(v->GetCursorGraph(0, c)); };
    auto at = [&](int c) { return v->GetCursorPos(0, c); };
    if (which < 2) {
        if (!ok(which)) return none;
        switch (m_timeNotation) {
        case 0: return doc->FormatElapsedTime(at(which), 0);
        case 1: return doc->FormatTimeAxisValue(at(which), 1, false, false, 0, true);
        case 2: return doc->FormatTimeAxisValue(at(which), 2, false, false, 0, true);
        default: return doc->FormatTimeAxisValue(at(which), 4, false, false, 0, true);
        }
    }
    if (!ok(0) || !ok(1)) return none;
    // B minus A, so a B before A gives a negative span. With notation 3 the raw sample count is
    // shown. Otherwise it is scaled by the sample interval: d = 250 and dt = 0.001 give
    // FormatTimeSpan(0.25, 0.001).
    const std::int64_t d = at(1) - at(0);
    if (m_timeNotation == 3) {
        CString t;
        t.Format("%lld", static_cast<long long>(d));
        return t;
    }
    const double dt = doc->GetHead(0).GetSampleInterval2();
    return FormatTimeSpan(static_cast<double>(d) * dt, dt);
}

void CXyCsrDlg::ShowTimeRow() {
    for (int c = 0; c < 3; ++c) SetBoxText(kBoxes[0][c], TimeText(c));
}

CString CXyCsrDlg::FormatCursorValue(int axis, int which) const {
    CXyView* v = View();
    if (!v) return CString();
    const CString none = LoadStringResource(15072);
    const int mode = v->GetCursorMode();
    auto ok = [&](int c) { return v->IsCursorVisible(axis, c) && v->GetGraphChEnable(v->GetCursorGraph(axis, c)); };
    // Mode 2 shows no values. For B-A both cursors must pass the visibility and enabled-graph
    // check.
    if (mode == 2) return none;
    if (which < 2 ? !ok(which) : !(ok(0) && ok(1))) return none;
    auto value = [&](int c) -> double {
        // In mode 0 the view supplies the value directly. In other modes the sample of the graph's
        // channel is read at the time cursor's position for the same letter, even for axis 1.
        // Pulse channels go through GetChannelValueEx.
        if (mode == 0) return v->GetCursorValue(axis, c);
        const XyGraphSetting* g = v->XyGraphAt(v->GetCursorGraph(axis, c));
        const CLmtrDoc* doc = v->GetLmtrDoc();
        if (!g || !doc) return std::nan("");
        const std::int64_t s = v->GetCursorPos(0, c);
        return g->kind[axis] ? doc->GetChannelValueEx(g->channel[axis], s, 0) : doc->GetChannelValue(g->channel[axis], s, 0);
    };
    const double x = which < 2 ? value(which) : value(1) - value(0);
    // No value where the display gain is 0: "---", never infinity.
    if (!std::isfinite(x)) return none;
    CString text = ::FormatCursorValue(x, m_valueFormat);
    if (m_showUnit) {
        const CString ua = ChannelUnit(v->GetCursorGraph(axis, 0), axis);
        const CString ub = ChannelUnit(v->GetCursorGraph(axis, 1), axis);
        // A and B get their own units. B-A gets a unit only when both units are equal, and
        // otherwise neither the separator nor a unit is added.
        const CString unit = which == 0 ? ua : which == 1 ? ub : (ua == ub ? ua : CString());
        if (which < 2 || ua == ub) text += LoadStringResource(15148) + unit;
    }
    return text;
}

void CXyCsrDlg::ShowValueRows() {
    for (int axis = 0; axis < 2; ++axis)
        for (int c = 0; c < 3; ++c) SetBoxText(kBoxes[axis + 1][c], FormatCursorValue(axis, c));
}

void CXyCsrDlg::ClearDisplay() {
    // The flag makes repeated calls cost nothing until Refresh with a view resets it. Lists with
    // items go back to their first item.
    if (m_cleared || !IsWindow()) return;
    m_cleared = true;
    const CString none = LoadStringResource(15072);
    for (const auto& row : kBoxes)
        for (UINT id : row) SetBoxText(id, none);
    for (const auto& axis : kLabels)
        for (UINT id : axis) SetBoxText(id, CString());
    for (const auto& row : kLists)
        for (UINT id : row)
            if (auto* combo = Combo((id))) combo->SetCurSel(combo->GetCount() > 0 ? 0 : -1);
    CToolDlgBase::ClearDisplay();
}

CString CXyCsrDlg::BuildCopyAllText() const {
    CXyView* v = View();
    if (!v) return CString();
    const CString tab = LoadStringResource(15149), eol = LoadStringResource(15148);
    // Line breaks inside a reading become spaces, so each reading stays in one cell of one line.
    auto cell = [&](CString t) {
        t.Replace("\r\n", " ");
        t.Replace("\n", " ");
        return t;
    };
    CString out;
    auto row = [&](const CString& a, const CString& b, const CString& c, const CString& d) {
        out += cell(a) + tab + cell(b) + tab + cell(c) + tab + cell(d) + eol;
    };
    row(ItemText(1318), ItemText(1215), ItemText(1216), ItemText(1217));
    // The time row is copied only in mode 1, matching when it is enabled.
    if (v->GetCursorMode() == 1) row(ItemText(1241), ItemText(1221), ItemText(1222), ItemText(1223));
    row(ItemText(1313), ItemText(1212), ItemText(1213), ItemText(1214));
    // The third cell ends the trace rows.
    out += cell(ItemText(1315) + ItemText(1319)) + tab + cell(ItemText(1084) + ItemText(1309)) + tab +
           cell(ItemText(1093) + ItemText(1310)) + eol;
    row(ItemText(1314), ItemText(1203), ItemText(1204), ItemText(1205));
    out += cell(ItemText(1316) + ItemText(1320)) + tab + cell(ItemText(1085) + ItemText(1311)) + tab +
           cell(ItemText(1094) + ItemText(1312)) + eol;
    return out;
}

void CXyCsrDlg::OnCopyAll() {
    if (!View()) return;
    CopyTextToClipboard(BuildCopyAllText(), this);
}

int CXyCsrDlg::HeldTimeStep(UINT id) {
    static constexpr struct {
        std::uint64_t seconds;
        int step;
    } kAcceleration[] = {{0, 1}, {2, 5}, {4, 10}, {6, 100}, {7, 500}, {8, 1000}, {10, 5000}, {12, 10000}};
    const std::uint64_t now = GetTickCount64();
    // A new hold starts when another spin is used, when the tick count is below the last one, or
    // when 600 ms or more have passed since the last notification.
    if (id != m_heldSpin || now < m_lastSpinTick || now - m_lastSpinTick >= 600) {
        m_heldSpin = id;
        m_holdStart = now;
    }
    m_lastSpinTick = now;
    const std::uint64_t held = (now - m_holdStart) / 1000;
    int step = 1;
    // The table is in ascending order, so the last entry that has been reached wins. Held 2.5 s
    // gives 2, so step 5. Held 7.9 s gives 7, so step 500. From 12 s on the step is 10000.
    for (const auto& a : kAcceleration)
        if (held >= a.seconds) step = a.step;
    return step;
}

void CXyCsrDlg::OnSpin(UINT id, int delta) {
    CXyView* v = View();
    if (!v || delta == 0) return;
    // Only the time spins accelerate. The X and Y spins always step by the arrow's delta.
    if (id == kSpins[0][0] || id == kSpins[0][1] || id == kSpins[0][2]) delta *= HeldTimeStep(id);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            if (kSpins[r][c] != id) continue;
            const int axis = r == 2 ? 1 : 0;
            if (r == 0) {
                // Trace cursors: sample steps inside the synthesis range.
                const std::int64_t lo = v->GetRangeStart(), hi = v->GetRangeEnd();
                if (c < 2) {
                    if (v->IsCursorVisible(0, c))
                        v->SetCursorPos(0, c, std::clamp<std::int64_t>(v->GetCursorPos(0, c) + delta, lo, hi), true);
                } else {
                    std::int64_t a = v->GetCursorPos(0, 0) + std::int64_t{delta}, b = v->GetCursorPos(0, 1) + std::int64_t{delta};
                    // Leaving the range shifts both back by the excess: the distance stays.
                    const std::int64_t over = std::max(a, b) - hi, under = lo - std::min(a, b);
                    if (over > 0) a -= over, b -= over;
                    if (under > 0) a += under, b += under;
                    if (v->IsCursorVisible(0, 0)) v->SetCursorPos(0, 0, a, true);
                    if (v->IsCursorVisible(0, 1)) v->SetCursorPos(0, 1, b, true);
                }
            } else if (c < 2) {
                if (v->IsCursorVisible(axis, c)) v->SetCursorPos(axis, c, v->GetCursorPos(axis, c) + delta, true);
            } else {
                const std::int64_t a = v->GetCursorPos(axis, 0), b = v->GetCursorPos(axis, 1);
                const std::int64_t distance = b - a;
                // The cursor ahead in the step's direction moves first; the other follows.
                const int lead = (delta > 0) == (b >= a) ? 1 : 0;
                if (v->IsCursorVisible(axis, lead)) v->SetCursorPos(axis, lead, v->GetCursorPos(axis, lead) + delta, true);
                // The position is read back rather than computed, so the other cursor follows the
                // position the view actually kept.
                const std::int64_t moved = v->GetCursorPos(axis, lead);
                const std::int64_t other = lead ? moved - distance : moved + distance;
                if (v->IsCursorVisible(axis, 1 - lead)) v->SetCursorPos(axis, 1 - lead, other, true);
            }
            // Exactly one spin matches the id, so the readings are refreshed once and the search
            // ends.
            UpdateValues();
            return;
        }
}

void CXyCsrDlg::OnTraceListChanged(UINT id) {
    CXyView* v = View();
    auto* combo = Combo((id));
    if (!v || !combo) return;
    const int k = combo->GetCurSel();
    if (k < 0) return;
    // The time list and the X list of one cursor both set that cursor's axis-0 graph. The Y lists
    // set axis 1.
    if (id == 1083 || id == 1084) v->SetCursorGraph(0, 0, k, true);
    else if (id == 1092 || id == 1093) v->SetCursorGraph(0, 1, k, true);
    else if (id == 1085) v->SetCursorGraph(1, 0, k, true);
    else if (id == 1094) v->SetCursorGraph(1, 1, k, true);
    // Re-selecting shows the change in the other list of the same cursor too.
    SyncGraphLists();
    UpdateValues();
}

BOOL CXyCsrDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    for (const auto& row : kLists)
        for (UINT list : row)
            if (id == list) {
                // Notifications from a trace list other than a selection change are consumed here
                // and never reach the base class.
                if (code == CBN_SELCHANGE) OnTraceListChanged(id);
                return TRUE;
            }
    switch (id) {
    case ID_XYCSR_COPY_ALL: OnCopyAll(); return TRUE;
    case ID_XYCSR_DATE: case ID_XYCSR_TRIGGER: case ID_XYCSR_SECOND: case ID_XYCSR_NUMBER: {
        // The command ids are not in notation order (date, second, number, trigger), so the index
        // is mapped explicitly.
        const int n = id == ID_XYCSR_DATE ? 0 : id == ID_XYCSR_TRIGGER ? 1 : id == ID_XYCSR_SECOND ? 2 : 3;
        if (n != m_timeNotation) {
            m_timeNotation = n;
            ShowTimeRow();
        }
        return TRUE;
    }
    case ID_XYCSR_EXP: case ID_XYCSR_FLOAT: case ID_XYCSR_AUX: {
        // The three format ids are consecutive, so the offset is the format index, 0 to 2.
        const int f = static_cast<int>(id - ID_XYCSR_EXP);
        if (f != m_valueFormat) {
            m_valueFormat = f;
            ShowValueRows();
        }
        return TRUE;
    }
    case ID_XYCSR_UNIT:
        m_showUnit = !m_showUnit;
        ShowValueRows();
        return TRUE;
    default: break;
    }
    return CToolDlgBase::OnCommand(wParam, lParam);
}

BOOL CXyCsrDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (hdr && hdr->code == UDN_DELTAPOS) {
        const auto* nm = reinterpret_cast<const NMUPDOWN*>(lParam);
        // The control's own position is never read; the up arrow raises the cursor.
        OnSpin(static_cast<UINT>(hdr->idFrom), nm->iDelta);
        // A result of 0 lets the up-down control accept the change. Its position is then ignored,
        // because OnSpin works from the delta alone.
        if (result) *result = 0;
        return TRUE;
    }
    return CToolDlgBase::OnNotify(wParam, lParam, result);
}

void CXyCsrDlg::OnContextMenu(CWnd*, CPoint screenPt) {
    CPoint pt = screenPt;
    // (-1, -1) marks a menu opened from the keyboard. The menu then opens at client point (5, 5).
    if (pt.x == -1 && pt.y == -1) {
        pt = CPoint(5, 5);
        ClientToScreen(&pt);
    }
    CMenu menu;
    if (!menu.LoadMenu(396)) return;
    CMenu* popup = nullptr;
    for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) {
        CString name;
        menu.GetMenuString(i, name, MF_BYPOSITION);
        // The popup is found by its name among the menu's top-level items. If several items match,
        // the last one wins.
        if (name == "_XY_CSR") popup = menu.GetSubMenu(static_cast<int>(i));
    }
    if (!popup) return;
    const bool view = View() != nullptr;
    const UINT ids[] = {ID_XYCSR_COPY_ALL, ID_XYCSR_DATE, ID_XYCSR_SECOND, ID_XYCSR_NUMBER, ID_XYCSR_TRIGGER,
                        ID_XYCSR_EXP,      ID_XYCSR_FLOAT, ID_XYCSR_AUX,   ID_XYCSR_UNIT};
    for (UINT id : ids) popup->EnableMenuItem(id, MF_BYCOMMAND | (view ? MF_ENABLED : MF_GRAYED));
    if (view) {
        const UINT notation[] = {ID_XYCSR_DATE, ID_XYCSR_TRIGGER, ID_XYCSR_SECOND, ID_XYCSR_NUMBER};
        // notation[] is in m_timeNotation order, so the current notation gets the check.
        popup->CheckMenuItem(notation[m_timeNotation], MF_BYCOMMAND | MF_CHECKED);
        popup->CheckMenuItem(ID_XYCSR_EXP + static_cast<UINT>(m_valueFormat), MF_BYCOMMAND | MF_CHECKED);
        if (m_showUnit) popup->CheckMenuItem(ID_XYCSR_UNIT, MF_BYCOMMAND | MF_CHECKED);
    }
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, this);
}

CComboBox* CXyCsrDlg::Combo(UINT id) const {
    // The map slot is created on first lookup. When subclassing fails, the slot stays empty and
    // the next call tries again.
    auto& slot = m_combos[id];
    if (!slot) {
        // The template's control becomes a combo box object the first time it is used.
        auto combo = std::make_unique<CComboBox>();
        if (!combo->SubclassDlgItem(id, const_cast<CXyCsrDlg*>(this))) return nullptr;
        slot = std::move(combo);
    }
    return slot.get();
}
