// CWaveView: the view's menu, tool-bar and accelerator commands with their update
// handlers: operation modes, time and volt zoom, jumps, auto-scroll, sheets and graphs,
// showing channels, display toggles, cursors and the display range. A choice equal to the
// current value does nothing; toggles always flip. Display settings reach the profile at
// once.
#include <algorithm>
#include <functional>
#include <vector>

#include "host/AppHost.h"
#include "host/AppSettings.h"
#include "document/LmtrDoc.h"
#include "document/ui/DocViewHints.h"
#include "document/ui/DocumentCommands.h"
#include "document/ui/ToolDialogBroadcast.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/CmdUI.h"
#include "common/controls/CInputNumberDlg.h"
#include "platform/base/StringTable.h"
#include "platform/ui/CScrollBar.h"
#include "views/base/ColourMenuTable.h"
#include "views/wave/DispRangeDlg.h"
#include "views/wave/WaveView.h"

using namespace lm::wave;

namespace {
constexpr UINT_PTR kAutoScrollTimer = 1005;
}

// Maps commands 32826 to 32836 onto rows of kModes, each a pair of operation mode and comment
// sub-kind. Choosing the mode already active sets the mode to 16 instead, so a second click on the
// same entry leaves it. The sub-kind is stored for every choice and is 0 except on the two extra
// mode-5 rows.
void CWaveView::SetOperationMode(UINT id) {
    static constexpr int kModes[11][2] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0},
                                          {6, 0}, {7, 0}, {5, 0x10000}, {9, 0}, {5, 0x20000}};
    // Ids outside the table would index past kModes, so they are ignored.
    if (id < 32826 || id > 32836) return;
    const int mode = kModes[id - 32826][0], sub = kModes[id - 32826][1];
    const int old = m_operationMode;
    m_operationMode = mode == old ? 16 : mode;
    m_commentSubKind = sub;
    // Leaving mode 5 while a comment is selected ends the in-place edit first. Text still in the
    // edit box is applied before the box is destroyed, so the typing is kept. The repaint then
    // drops the edit's leftovers.
    if (old == 5 && GetSelectedComment()) {
        if (GetCommentEdit()) ApplyEditText(GetSelectedComment());
        DestroyInPlaceEdit();
        Invalidate(FALSE);
    }
}

// Returns true only when the user confirms a range that differs from the current display range.
// Then SetDisplayRange has already been called. It returns false with no document or no samples
// (m_count <= 0), on cancel, or when the range is unchanged.
bool CWaveView::RunDisplayRangeDialog() {
    if (!GetLmtrDoc() || m_count <= 0) return false;
    CDispRangeDlg dlg(this);
    // The dialog opens on the section cursors, but the result is compared with dataStart and
    // dataEnd, the range now shown. Picking the section therefore still applies when it differs
    // from the display.
    dlg.m_start = m_marks.sectionStart;
    dlg.m_end = m_marks.sectionEnd;
    dlg.m_minimum = 0;
    // Bounds cover every sample index, 0 to m_count - 1.
    dlg.m_maximum = m_count - 1;
    dlg.m_offset = -m_trigger;  // the trigger point shows as 0
    dlg.m_numbersOnly = m_pointsAxis;
    // A zero or negative interval is replaced by 1.0, so the dialog never converts with zero.
    dlg.m_interval = m_sampleInterval > 0.0 ? m_sampleInterval : 1.0;
    if (dlg.DoModal() != IDOK) return false;
    if (dlg.m_start == m_marks.dataStart && dlg.m_end == m_marks.dataEnd) return false;
    SetDisplayRange(dlg.m_start, dlg.m_end, true, true);
    return true;
}

// Gives the vertical percent of logic row i when p rows share the 17 slots of kPercent, or -1 for
// bad arguments. With p = 4, 17 / 4 = 4, so row 0 takes entry 3 (77) and row 3 takes entry 15 (5).
// With p = 17 each row takes its own entry, 95 down to 0. With p = 1 the single row takes entry 16
// (0).
int CWaveView::LogicPositionPercent(int i, int p) {
    static constexpr int kPercent[17] = {95, 89, 83, 77, 71, 65, 59, 53, 47, 41, 35, 29, 23, 17, 11, 5, 0};
    // The entry (i + 1) x (17 / p) - 1 divides by p and is -1 past 17 positions.
    if (p < 1 || p > 17 || i < 0 || i >= p) return -1;
    return kPercent[std::clamp((i + 1) * (17 / p) - 1, 0, 16)];
}

DisplayItem* CWaveView::ContextItem() {
    const int kind = m_contextChannel[0], index = m_contextChannel[1];
    if (kind < kAnaKind || kind > kLogKind || index < 0 || index >= GetItemCount(kind, GetCurrentSheet())) return nullptr;
    return GetItem(kind, GetCurrentSheet(), index);
}

// Stores the text as the title comment of header 0, then refreshes this view's caption and title.
// Other views of the document are told through kHintRedrawTitle, so they redraw their titles too.
void CWaveView::ApplyTitleText(const CString& text) {
    CLmtrDoc* doc = GetLmtrDoc();
    if (!doc) return;
    doc->GetHead(0).SetTitleComment(text);
    UpdateCaption();
    RedrawTitle();
    doc->UpdateAllViews(this, kHintRedrawTitle, nullptr);
}

// Shift+double-click opens the title dialog and saves the profile whether or not it was confirmed.
// A plain double-click starts an in-place edit instead, limited to the header's maximum comment
// length.
void CWaveView::OnTitleDblClick() {
    CLmtrDoc* doc = GetLmtrDoc();
    if (!doc) return;
    CString title = doc->GetHead(0).m_strTitleComment;
    // s_keyState returns a negative value while the key is held down, as GetKeyState does.
    if (s_keyState(VK_SHIFT) < 0) {
        if (EditTitle(title, 0)) ApplyTitleText(title);
        SaveProfileSettings();
    } else {
        BeginTitleEdit(title, doc->GetHead(0).GetMaxCommentLen());
    }
}

// Registers every command and update handler of the view. The lambdas capture this, so they must
// not outlive the view. The marker, style and template commands are registered at the end, and
// they share the same setColour closure.
void CWaveView::MapViewCommands() {
    // Operation modes.
    MapCommandRange(32826, 32836, [this](UINT id) { SetOperationMode(id); });
    // The check mark needs both values to match for mode 5, because three menu entries share that
    // mode and differ only in sub-kind.
    MapUpdateUIRange(32826, 32836, [this](CCmdUI* ui) {
        static constexpr int kModes[11][2] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0},
                                              {6, 0}, {7, 0}, {5, 0x10000}, {9, 0}, {5, 0x20000}};
        const auto& m = kModes[ui->m_nID - 32826];
        ui->SetCheck(m_operationMode == m[0] && (m[0] != 5 || m_commentSubKind == m[1]));
    });

    // Time zoom.
    const auto keepCentre = [this] { return PointToSample(m_layout.graph[0].CenterPoint().x) - m_marks.dataStart; };
    MapCommand(33107, [this, keepCentre] { StepTimeZoom(true, keepCentre(), true); UpdateCaption(); });
    MapCommand(33108, [this, keepCentre] { StepTimeZoom(false, keepCentre(), true); UpdateCaption(); });
    // Zoom in is greyed at m_zoom.upper and zoom out at m_zoom.lower, so a step never leaves the
    // allowed range.
    MapUpdateUI(33107, [this](CCmdUI* ui) { ui->Enable(m_timeMag < m_zoom.upper); });
    MapUpdateUI(33108, [this](CCmdUI* ui) { ui->Enable(m_timeMag > m_zoom.lower); });
    // Picks one of 32 zoom levels directly: id 33128 + k means level k. A level outside
    // m_zoom.lower..upper is ignored, and so is the current level.
    MapCommandRange(33128, 33159, [this](UINT id) {
        const int k = static_cast<int>(id) - 33128;
        if (k == m_timeMag || k < m_zoom.lower || k > m_zoom.upper) return;
        SetTimeZoom(k, -1, true);
        UpdateCaption();
    });
    MapUpdateUIRange(33128, 33159, [this](CCmdUI* ui) { ui->SetCheck(static_cast<int>(ui->m_nID) - 33128 == m_timeMag); });
    // Fit-to-window zoom: when no fitting level is found it falls back to level 0. The layout is
    // recalculated because the fit depends on it.
    MapCommand(33175, [this] {
        int zoom = 0;
        if (!FindFittingZoom(&zoom)) zoom = 0;
        if (zoom == m_timeMag) return;
        SetTimeZoom(zoom, -1, true);
        RecalcLayout(true, true);
        UpdateCaption();
    });
    MapUpdateUI(33175, [this](CCmdUI* ui) {
        int zoom = 0;
        const bool fits = FindFittingZoom(&zoom);
        ui->Enable(fits);
        ui->SetCheck(fits && zoom == m_timeMag);
    });
    // Volt magnification levels 0 to 9, one per command id.
    MapCommandRange(32881, 32890, [this](UINT id) {
        const int k = static_cast<int>(id) - 32881;
        if (k != m_voltMag) SetVoltMag(k, true);
    });
    MapUpdateUIRange(32881, 32890, [this](CCmdUI* ui) { ui->SetCheck(static_cast<int>(ui->m_nID) - 32881 == m_voltMag); });

    // Jumps.
    const auto inRange = [this](std::int64_t s) { return s >= m_marks.dataStart && s <= m_marks.dataEnd; };
    // Jumps to time cursor 0 or 1 of the active cursor set; the menu entry is enabled only while
    // that cursor is shown.
    MapCommand(33118, [this] { JumpTo(m_marks.GetTimeCursor(0), 0); });
    MapCommand(33119, [this] { JumpTo(m_marks.GetTimeCursor(1), 0); });
    MapUpdateUI(33118, [this](CCmdUI* ui) { ui->Enable(m_marks.timeShown[m_marks.timeSet][0]); });
    MapUpdateUI(33119, [this](CCmdUI* ui) { ui->Enable(m_marks.timeShown[m_marks.timeSet][1]); });
    MapCommand(33122, [this] { JumpTo(m_marks.sectionStart, 0); });
    MapCommand(33123, [this] { JumpTo(m_marks.sectionEnd, 0); });
    // Both section jumps depend on the section-cursor display flag, saveMarker.
    MapUpdateUIRange(33122, 33123, [this](CCmdUI* ui) { ui->Enable(m_style.saveMarker); });
    MapCommand(33124, [this] { JumpTo(m_marks.searchMark, 0); });
    MapUpdateUI(33124, [this, inRange](CCmdUI* ui) { ui->Enable(m_marks.searchShown && inRange(m_marks.searchMark)); });
    MapCommand(33125, [this, inRange] {
        if (HasTriggerPoint() && inRange(m_trigger)) JumpTo(m_trigger, 0);
    });
    MapUpdateUI(33125, [this, inRange](CCmdUI* ui) { ui->Enable(HasTriggerPoint() && m_style.trigMarker && inRange(m_trigger)); });
    // Jumps to the start, a quarter, half, three quarters or end of the display range. With 1001
    // samples, 0.25 gives dataStart + 250 and 1.0 gives dataStart + 1000, the last sample. The
    // product is truncated toward zero.
    MapCommandRange(33760, 33764, [this](UINT id) {
        static constexpr double kFraction[5] = {0.0, 0.25, 0.5, 0.75, 1.0};
        const std::int64_t count = GetDisplayCount();
        if (count <= 0) return;
        JumpTo(m_marks.dataStart + static_cast<std::int64_t>(double(count - 1) * kFraction[id - 33760]), 0);
    });

    // Auto-scroll.
    MapCommandRange(33766, 33767, [this](UINT id) {
        // Auto-scroll needs an active time scroll bar. The speed is 4 for the first id and 9 for
        // the second, and the timer runs every 100 ms.
        if (!IsTimeScrollActive()) return;
        m_autoScroll = true;
        m_autoSpeed = id == 33766 ? 4 : 9;
        if (GetSafeHwnd()) SetTimer(kAutoScrollTimer, 100);
    });
    MapUpdateUIRange(33766, 33767, [this](CCmdUI* ui) { ui->Enable(IsTimeScrollActive()); });

    // Sheets: the channels put on another sheet are seen by switching to it.
    MapCommandRange(32893, 32908, [this](UINT id) {
        // Sheets 0 to 15. SetCurrentSheet can refuse, and then nothing is rebuilt. After a switch,
        // volt cursors are checked against the new sheet's channels before scales, order and
        // layout are rebuilt.
        const int sheet = static_cast<int>(id) - 32893;
        if (sheet == GetCurrentSheet() || !SetCurrentSheet(sheet)) return;
        ValidateVoltCursorChannels();
        BuildTraceScales();
        RebuildChannelOrder();
        RecalcLayout(true, true);
        UpdateCaption();
        UpdateToolDialogs(1);
    });
    MapUpdateUIRange(32893, 32908, [this](CCmdUI* ui) { ui->SetCheck(static_cast<int>(ui->m_nID) - 32893 == GetCurrentSheet()); });
    MapCommand(33176, [] {});
    // Sheets have no names to edit: the entry stands greyed where users look for it.
    MapUpdateUI(33176, [](CCmdUI* ui) { ui->Enable(FALSE); });
    MapCommand(32785, [] {});
    // id - 33472 gives graph counts 1 to 16. The tool dialog's channel list is refreshed because
    // channel placement depends on the count.
    MapCommandRange(33473, 33488, [this](UINT id) {
        const int n = static_cast<int>(id) - 33472;
        if (n < 1 || n > 16 || n == GetGraphCount()) return;
        SetGraphCount(n, true);
        GetAppHost().RefreshToolDialog(ToolDlgRefresh::ChSetUpdateList, true);
    });
    MapUpdateUIRange(33473, 33488, [this](CCmdUI* ui) { ui->SetCheck(static_cast<int>(ui->m_nID) - 33472 == GetGraphCount()); });
    // Eight ids form four show/hide pairs: an even offset shows, an odd one hides. For example,
    // 33163 gives offset 2, which shows analog channels only. Redraw happens only when
    // ShowAllChannels reports a change.
    MapCommandRange(33161, 33168, [this](UINT id) {
        const int k = static_cast<int>(id) - 33161;
        const bool shown = k % 2 == 0;
        const int group = k / 2;  // 0 all, 1 analog, 2 pulse, 3 logic
        if (ShowAllChannels(shown, group == 0 || group == 1, group == 0 || group == 2, group == 0 || group == 3, false)) {
            DrawParts(1574, 1062);
            UpdateToolDialogs(1);
        }
    });

    // Display toggles.
    const auto toggle = [this](UINT id, bool WaveProfile::*flag, int compose, int transfer) {
        MapCommand(id, [this, flag, compose, transfer] {
            m_style.*flag = !(m_style.*flag);
            if (compose < 0) RecalcLayout(true, true);
            else DrawParts(compose, transfer);
            SaveProfileSettings();
        });
        MapUpdateUI(id, [this, flag](CCmdUI* ui) { ui->SetCheck(m_style.*flag); });
    };
    toggle(33173, &WaveProfile::chMarker, -1, -1);
    toggle(32973, &WaveProfile::chMarkerAnalog, 4, 4);
    toggle(32974, &WaveProfile::chMarkerPulse, 4, 4);
    toggle(32975, &WaveProfile::chMarkerLogic, 4, 4);
    toggle(32965, &WaveProfile::trigMarker, 8, 8);
    // Only a file with a trigger or post-trigger point in the display range has marks to show.
    MapUpdateUI(32965, [this](CCmdUI* ui) {
        // Enabled while either a trigger point or the post-trigger sample lies in the display
        // range. The check mark follows the flag either way.
        const auto inRange = [this](std::int64_t s) { return s >= m_marks.dataStart && s <= m_marks.dataEnd; };
        ui->Enable((HasTriggerPoint() && inRange(m_trigger)) || inRange(PostTriggerSample()));
        ui->SetCheck(m_style.trigMarker);
    });
    // Section cursor(s): the logging views follow the section cursors.
    MapCommand(32966, [this] {
        // Redraws before and after telling the logging views, for each of the two section-cursor
        // pairs, that the section cursors changed.
        m_style.saveMarker = !m_style.saveMarker;
        DrawParts(256, 256);
        if (CLmtrDoc* doc = GetLmtrDoc())
            for (int pair : {0, 1}) NotifySectionCursorChanged(*doc, pair);
        DrawParts(8, 8);
        SaveProfileSettings();
    });
    MapUpdateUI(32966, [this](CCmdUI* ui) { ui->SetCheck(m_style.saveMarker); });
    toggle(32967, &WaveProfile::eventMark, 8, 8);
    toggle(33406, &WaveProfile::waveStatus, 256, 256);
    toggle(33492, &WaveProfile::time, -1, -1);
    toggle(33822, &WaveProfile::timeMilliSec, -1, -1);
    toggle(33508, &WaveProfile::showTimeScrollBar, -1, -1);
    toggle(33706, &WaveProfile::gageZeroPosY, 32, 32);
    toggle(33841, &WaveProfile::gageNumUnit, 32, 32);
    // Channel marker type 0 to 2; choosing the current type does nothing.
    MapCommandRange(33511, 33513, [this](UINT id) {
        const int type = static_cast<int>(id) - 33511;
        if (type == m_style.chMarkerType) return;
        m_style.chMarkerType = type;
        DrawParts(4, 4);
        SaveProfileSettings();
    });
    MapUpdateUIRange(33511, 33513, [this](CCmdUI* ui) { ui->SetCheck(static_cast<int>(ui->m_nID) - 33511 == m_style.chMarkerType); });
    // Time label types 0 to 3; UpdateTimeLabelFlag applies the new type before the profile is
    // saved.
    MapCommandRange(32854, 32857, [this](UINT id) {
        const int type = static_cast<int>(id) - 32854;
        if (type == m_style.timeType) return;
        m_style.timeType = type;
        UpdateTimeLabelFlag(true);
        SaveProfileSettings();
    });
    MapUpdateUIRange(32854, 32857, [this](CCmdUI* ui) { ui->SetCheck(static_cast<int>(ui->m_nID) - 32854 == m_style.timeType); });
    MapCommandRange(32837, 32841, [this](UINT id) {
        const int notation = static_cast<int>(id) - 32837;
        if (notation == m_style.timeNotation) return;
        SetTimeNotation(notation, true, true);
        UpdateToolDialogs(0);
    });
    // With a points axis only notation 4 stays selectable.
    MapUpdateUIRange(32837, 32841, [this](CCmdUI* ui) {
        const int notation = static_cast<int>(ui->m_nID) - 32837;
        ui->SetCheck(notation == m_style.timeNotation);
        ui->Enable(!m_pointsAxis || notation == 4);
    });
    // The remark type is shared: every sibling pane of the frame gets the same value and redraws
    // its remarks.
    MapCommandRange(33053, 33055, [this](UINT id) {
        const int type = static_cast<int>(id) - 33053;
        if (type == m_style.remarkType) return;
        m_style.remarkType = type;
        DrawParts(1024, 1024);
        for (CWaveView* v : SiblingPanes()) {
            v->m_style.remarkType = type;
            v->DrawParts(1024, 1024);
        }
        UpdateToolDialogs(0);
    });
    MapUpdateUIRange(33053, 33055, [this](CCmdUI* ui) { ui->SetCheck(static_cast<int>(ui->m_nID) - 33053 == m_style.remarkType); });
    // Each id toggles one bit of gridType: bit b belongs to kGridIds[b]. Bit 5 changes geometry
    // and needs a full layout, and the others only redraw.
    static constexpr UINT kGridIds[6] = {33844, 33845, 33848, 33849, 33850, 33852};
    for (int b = 0; b < 6; ++b) {
        MapCommand(kGridIds[b], [this, b] {
            m_style.gridType ^= 1 << b;
            if (b == 5) RecalcLayout(true, true);
            else DrawParts(514, 2);
            SaveProfileSettings();
        });
        MapUpdateUI(kGridIds[b], [this, b](CCmdUI* ui) { ui->SetCheck((m_style.gridType >> b) & 1); });
    }
    MapCommandRange(33811, 33812, [this](UINT id) {
        const int type = id == 33811 ? 0 : 1;
        if (type == m_style.gridAuxLineType) return;
        m_style.gridAuxLineType = type;
        DrawParts(514, 2);
        SaveProfileSettings();
    });
    MapUpdateUIRange(33811, 33812, [this](CCmdUI* ui) { ui->SetCheck((ui->m_nID == 33811 ? 0 : 1) == m_style.gridAuxLineType); });
    // Gauge types 0 to 4. The gauge width is recalculated before the layout, because the layout
    // uses it.
    MapCommandRange(32954, 32958, [this](UINT id) {
        const int type = static_cast<int>(id) - 32954;
        if (type == m_style.gageType) return;
        m_style.gageType = type;
        CalcGaugeWidth(false);
        RecalcLayout(true, true);
        SaveProfileSettings();
    });
    MapUpdateUIRange(32954, 32958, [this](CCmdUI* ui) { ui->SetCheck(static_cast<int>(ui->m_nID) - 32954 == m_style.gageType); });
    // Changes the gauge count by one only for gauge types 3 and 4, kept within 2 to 32. At 32,
    // adding one clamps back to 32, finds no change and returns.
    MapCommand(33726, [this] {
        if (m_style.gageType != 3 && m_style.gageType != 4) return;
        const int n = std::clamp(m_style.gageMultiNum + 1, 2, 32);
        if (n == m_style.gageMultiNum) return;
        m_style.gageMultiNum = n;
        CalcGaugeWidth(true);
    });
    MapCommand(33727, [this] {
        if (m_style.gageType != 3 && m_style.gageType != 4) return;
        const int n = std::clamp(m_style.gageMultiNum - 1, 2, 32);
        if (n == m_style.gageMultiNum) return;
        m_style.gageMultiNum = n;
        CalcGaugeWidth(true);
    });

    MapCommandRange(33712, 33714, [this](UINT id) {
        const int style = static_cast<int>(id) - 33712;
        if (style == m_style.gageNumStyle) return;
        m_style.gageNumStyle = style;
        DrawParts(32, 32);
        SaveProfileSettings();
    });
    MapUpdateUIRange(33712, 33714, [this](CCmdUI* ui) { ui->SetCheck(static_cast<int>(ui->m_nID) - 33712 == m_style.gageNumStyle); });
    // Flips bit id - 33731, bits 0 to 3, of gageDrawInfo. The entries are greyed while gageType is
    // 0.
    MapCommandRange(33731, 33734, [this](UINT id) {
        m_style.gageDrawInfo ^= 1 << (id - 33731);
        DrawParts(32, 32);
        SaveProfileSettings();
    });
    MapUpdateUIRange(33731, 33734, [this](CCmdUI* ui) {
        ui->SetCheck((m_style.gageDrawInfo >> (ui->m_nID - 33731)) & 1);
        ui->Enable(m_style.gageType != 0);
    });
    // Zoom Mode: every pane of the frame follows; not saved.
    MapCommand(33769, [this] {
        m_style.zoomMode = !m_style.zoomMode;
        for (CWaveView* v : SiblingPanes()) v->m_style.zoomMode = m_style.zoomMode;
    });
    MapUpdateUI(33769, [this](CCmdUI* ui) {
        ui->SetCheck(m_style.zoomMode);
        ui->Enable(!GetAppHost().Settings().bScrollSyncMode);
    });

    // Resize trackers.
    MapCommand(33510, [this] { ShowResizeTracker(1); });
    MapCommand(33494, [this] { ShowResizeTracker(2); });
    MapCommand(33715, [this] { ShowResizeTracker(3); });
    MapUpdateUI(33715, [this](CCmdUI* ui) { ui->Enable(m_style.gageType != 0); });

    // Cursors.
    for (int c = 0; c < 2; ++c) {
        MapCommand(32962 + c, [this, c] {
            ShowTimeCursor(c, !m_marks.timeShown[m_marks.timeSet][c], true, true);
            if (CLmtrDoc* doc = GetLmtrDoc()) UpdateLoggingViews(*doc, c);
            UpdateToolDialogs(1);
        });
        MapUpdateUI(32962 + c, [this, c](CCmdUI* ui) { ui->SetCheck(m_marks.timeShown[m_marks.timeSet][c]); });
        MapCommand(33436 + c, [this, c] {
            ShowVoltCursor(c, !m_marks.voltShown[m_marks.voltSet][c], true, true);
            UpdateToolDialogs(1);
        });
        MapUpdateUI(33436 + c, [this, c](CCmdUI* ui) { ui->SetCheck(m_marks.voltShown[m_marks.voltSet][c]); });
    }

    // The channel popups: they act on the channel of the context menu.
    MapCommand(33622, [this] {
        // Opens the channel settings dialog on the context channel's kind and channel number.
        if (DisplayItem* it = ContextItem())
            GetAppHost().ShowChSetDlg(true, m_contextChannel[0], static_cast<int>(it->channel));
    });
    MapCommand(33575, [this] {
        DisplayItem* it = ContextItem();
        if (!it) return;
        it->shown = it->shown ? 0 : 1;
        DrawParts(1574, 1062);
        UpdateToolDialogs(1);
    });
    MapUpdateUI(33575, [this](CCmdUI* ui) {
        const DisplayItem* it = ContextItem();
        ui->Enable(it != nullptr);
        ui->SetCheck(it && it->shown);
    });
    // Toggles flag2 of an analog or pulse context channel; logic channels are rejected in both
    // handler and update.
    MapCommand(33553, [this] {
        DisplayItem* it = ContextItem();
        if (!it || m_contextChannel[0] == kLogKind) return;
        it->flag2 = it->flag2 ? 0 : 1;
        DrawParts(32, 32);
        UpdateToolDialogs(6);
    });
    MapUpdateUI(33553, [this](CCmdUI* ui) {
        const DisplayItem* it = ContextItem();
        const bool valid = it && m_contextChannel[0] != kLogKind;
        ui->Enable(valid);
        ui->SetCheck(valid && it->flag2);
    });
    // Applies a colour to the context channel in this view and every sibling pane, then recreates
    // pens and redraws. An unchanged colour is ignored. The same closure serves the colour dialog
    // and the colour menu.
    const std::function<void(COLORREF)> setColour = [this](COLORREF colour) {
        DisplayItem* it = ContextItem();
        if (!it || it->colour == colour) return;
        const int kind = m_contextChannel[0], index = m_contextChannel[1], sheet = GetCurrentSheet();
        int first = index, count = 1;
        // Ctrl colours a logic channel's whole probe.
        if (kind == kLogKind && s_keyState(VK_CONTROL) < 0) first = index / 4 * 4, count = 4;
        std::vector<CWaveView*> panes = SiblingPanes();
        // This view goes first, then the siblings. Each pane checks its own item count, so a pane
        // with fewer channels on the sheet is covered only up to its count.
        panes.insert(panes.begin(), this);
        for (CWaveView* v : panes) {
            for (int i = first; i < first + count && i < v->GetItemCount(kind, sheet); ++i)
                v->GetItem(kind, sheet, i)->colour = colour;
            v->RecreateItemPens(sheet);
            v->DrawParts(1574, 1062);
        }
        UpdateSiblingPanes(6);
        UpdateToolDialogs(6);
    };
    // Both ids open the colour picker on the channel's current colour and apply the result through
    // setColour.
    for (UINT id : {33576u, 33539u})
        MapCommand(id, [this, setColour] {
            DisplayItem* it = ContextItem();
            if (!it) return;
            COLORREF colour = it->colour;
            if (PickColour(colour)) setColour(colour);
        });
    // Moves the context channel to graph id - 33554. Graphs at or beyond the current count are
    // ignored. A logic channel is moved with its whole probe, channel / 4, through SetLogicGraph.
    MapCommandRange(33554, 33569, [this](UINT id) {
        DisplayItem* it = ContextItem();
        const int graph = static_cast<int>(id) - 33554;
        if (!it || graph >= GetGraphCount() || it->graph == graph) return;
        if (m_contextChannel[0] == kLogKind) {
            SetLogicGraph(static_cast<int>(it->unit), static_cast<int>(it->channel) / 4, graph);
        } else {
            it->graph = graph;
            // Records the graph in the slot for the current graph count, so with 3 graphs
            // layoutGraphs[2] is set. The clamp keeps the slot within kMaxGraphs.
            it->layoutGraphs[std::clamp(GetGraphCount(), 1, kMaxGraphs) - 1] = graph;
        }
        BuildTraceScales();
        DrawParts(1574, 1062);
        UpdateToolDialogs(m_contextChannel[0] == kLogKind ? 0 : 1);
    });
    MapUpdateUIRange(33554, 33569, [this](CCmdUI* ui) {
        const DisplayItem* it = ContextItem();
        ui->Enable(it != nullptr);
        ui->SetCheck(it && it->graph == static_cast<int>(ui->m_nID) - 33554);
    });
    // Line widths 1 to 5 (id - 33569). With Shift the width goes to every analog item on the
    // sheet, even when the context channel is another kind.
    MapCommandRange(33570, 33574, [this](UINT id) {
        DisplayItem* it = ContextItem();
        if (!it || m_contextChannel[0] == kLogKind) return;
        const int width = static_cast<int>(id) - 33569;
        if (s_keyState(VK_SHIFT) < 0) {
            for (int i = 0; i < GetItemCount(kAnaKind, GetCurrentSheet()); ++i)
                GetItem(kAnaKind, GetCurrentSheet(), i)->width = width;
        } else {
            it->width = width;
        }
        RecreateItemPens(GetCurrentSheet());
        DrawParts(2, 2);
    });
    MapUpdateUIRange(33570, 33574, [this](CCmdUI* ui) {
        const DisplayItem* it = ContextItem();
        const bool valid = it && m_contextChannel[0] != kLogKind;
        ui->Enable(valid);
        ui->SetCheck(valid && it->width == static_cast<int>(ui->m_nID) - 33569);
    });
    MapCommandRange(33623, 33638, [this](UINT id) {
        DisplayItem* it = ContextItem();
        if (!it || m_contextChannel[0] != kLogKind) return;
        // A row index, or its percent in the percentage layout.
        const int index = static_cast<int>(id) - 33623;
        // Out of range, both branches yield -1, so the command is ignored: LogicPositionPercent
        // returns -1 past its limits, and plain row indices must be below the position count.
        const int percent = IsLogicPercentLayout() ? LogicPositionPercent(index, GetLogicPositionCount())
                                                   : (index < GetLogicPositionCount() ? index : -1);
        if (percent < 0) return;
        // The position is applied to the whole probe: the four channels starting at the context
        // index rounded down to a multiple of 4.
        const int first = m_contextChannel[1] / 4 * 4;
        bool changed = false;
        for (int i = first; i < first + 4 && i < GetItemCount(kLogKind, GetCurrentSheet()); ++i) {
            DisplayItem* item = GetItem(kLogKind, GetCurrentSheet(), i);
            changed = changed || item->position != percent;
            item->position = percent;
        }
        // Scales are rebuilt only when at least one channel actually moved.
        if (!changed) return;
        BuildTraceScales();
        DrawParts(1574, 1062);
        UpdateToolDialogs(0);
    });

    // Cursors to a marker of the context menu.
    for (int c = 0; c < 2; ++c)
        MapCommand(33970 + c, [this, c] {
            // pos stays -1 unless the context marker kind is 4 (second mark), 5 (search mark), 10
            // (history entry 0 to 999) or 40 (an existing event mark). The range check then
            // decides whether the cursor moves.
            std::int64_t pos = -1;
            switch (m_contextMarker[0]) {
            case 4: pos = m_marks.secondMark; break;
            case 5: pos = m_marks.searchMark; break;
            case 10: if (m_contextMarker[1] >= 0 && m_contextMarker[1] < 1000) pos = m_marks.GetSearchHistory(m_contextMarker[1]); break;
            case 40:
                if (m_contextMarker[1] >= 0 && m_contextMarker[1] < static_cast<int>(m_marks.eventMarks.size()))
                    pos = m_marks.eventMarks[static_cast<std::size_t>(m_contextMarker[1])];
                break;
            default: break;
            }
            if (pos < m_marks.dataStart || pos > m_marks.dataEnd) return;
            // The cursor is shown first, and it is moved only when it is not already at the
            // marker.
            ShowTimeCursor(c, true, true, true);
            if (pos != m_marks.GetTimeCursor(c)) SetTimeCursor(c, pos, true, true);
            if (CLmtrDoc* doc = GetLmtrDoc()) UpdateLoggingViews(*doc, c);
            UpdateToolDialogs(1);
        });

    // Title.
    MapCommand(32972, [this] {
        if (CLmtrDoc* doc = GetLmtrDoc())
            BeginTitleEdit(doc->GetHead(0).m_strTitleComment, doc->GetHead(0).GetMaxCommentLen());
    });
    // Title dialog; the profile is saved even when the dialog is cancelled.
    MapCommand(33080, [this] {
        CLmtrDoc* doc = GetLmtrDoc();
        if (!doc) return;
        CString title = doc->GetHead(0).m_strTitleComment;
        if (EditTitle(title, 0)) ApplyTitleText(title);
        SaveProfileSettings();
    });

    // Display range.
    MapCommand(33551, [this] { RunDisplayRangeDialog(); });
    // Shows the range between the shown time cursors. A missing first cursor means sample 0, and a
    // missing second means the last sample. For example, cursors at 800 and 200 are swapped to
    // show 200 to 800.
    MapCommand(33751, [this] {
        const bool a = m_marks.timeShown[m_marks.timeSet][0], b = m_marks.timeShown[m_marks.timeSet][1];
        if (!a && !b) return;
        std::int64_t from = a ? m_marks.GetTimeCursor(0) : 0;
        std::int64_t to = b ? m_marks.GetTimeCursor(1) : m_count - 1;
        if (a && b && from > to) std::swap(from, to);
        if (from == m_marks.dataStart && to == m_marks.dataEnd) return;
        SetDisplayRange(from, to, true, true);
    });
    MapUpdateUI(33751, [this](CCmdUI* ui) {
        ui->Enable(m_marks.timeShown[m_marks.timeSet][0] || m_marks.timeShown[m_marks.timeSet][1]);
    });
    // The section cursors can be in either order, so min and max build the range.
    MapCommand(33752, [this] {
        const std::int64_t from = std::min(m_marks.sectionStart, m_marks.sectionEnd);
        const std::int64_t to = std::max(m_marks.sectionStart, m_marks.sectionEnd);
        if (from == m_marks.dataStart && to == m_marks.dataEnd) return;
        SetDisplayRange(from, to, true, true);
    });
    // Resets to the full data, 0 to m_count - 1; it is greyed when that is already shown.
    MapCommand(33753, [this] {
        if (m_marks.dataStart == 0 && m_marks.dataEnd == m_count - 1) return;
        SetDisplayRange(0, m_count - 1, true, true);
    });
    MapUpdateUI(33753, [this](CCmdUI* ui) { ui->Enable(!(m_marks.dataStart == 0 && m_marks.dataEnd == m_count - 1)); });
    // Graph Settings: the dialog belongs to the tool dialogs above the views, so the host runs it.
    MapCommand(33579, [this] { GetAppHost().RunGraphSetDlg(this); });
    MapUpdateUI(33579, [](CCmdUI* ui) { ui->Enable(TRUE); });

    MapMarkerAndStyleCommands(setColour);
    MapTemplateCommands();
}

// Converts a click on the time scroll bar into a sample. For a bar 200 wide with 16-pixel arrows
// the track is 168. A click at offset 100 then gives start + (end - start) x 84 / 168, so 500 for
// 0 to 1000. Clicks on an arrow give start or end.
std::int64_t CWaveView::ScrollHereSample(int x, int barLeft, int barWidth, int arrow, std::int64_t start,
                                         std::int64_t end) {
    const int offset = x - barLeft;
    const int track = barWidth - 2 * arrow;
    // A bar no wider than its two arrows has no track: its halves stand for the two ends.
    if (track <= 0) return offset < barWidth / 2 ? start : end;
    if (offset < arrow) return start;
    if (offset > barWidth - arrow) return end;
    return start + static_cast<std::int64_t>(static_cast<double>(end - start) * (offset - arrow) / track);
}

void CWaveView::MapMarkerAndStyleCommands(const std::function<void(COLORREF)>& setColour) {
    const auto inRange = [this](std::int64_t s) { return s >= m_marks.dataStart && s <= m_marks.dataEnd; };

    // Post-trigger jump: to the header's post-trigger point when it lies in the display range.
    MapCommand(33126, [this, inRange] {
        // A negative post-trigger sample means there is none, so no jump.
        const std::int64_t post = PostTriggerSample();
        if (post >= 0 && inRange(post)) JumpTo(post, 0);
    });
    MapUpdateUI(33126, [this, inRange](CCmdUI* ui) {
        const std::int64_t post = PostTriggerSample();
        ui->Enable(post >= 0 && m_style.trigMarker && inRange(post));
    });

    // Scroll Here (the time scroll bar's popup): to the place of the click on the bar.
    const auto barShown = [this] {
        CScrollBar* bar = GetTimeScrollBar();
        return IsTimeScrollActive() && bar && bar->GetSafeHwnd() && bar->IsWindowVisible();
    };
    MapCommand(33828, [this, barShown] {
        // Acts only when the context menu was opened on part 12, the bar's popup. The click point
        // is compared in client coordinates, so the bar rectangle is converted to match.
        if (m_contextPart != 12 || !barShown()) return;
        CRect bar;
        GetTimeScrollBar()->GetWindowRect(&bar);
        ScreenToClient(&bar);
        JumpTo(ScrollHereSample(m_contextPoint.x, bar.left, bar.Width(), CScrollBar::HorzArrowWidth(),
                                m_marks.dataStart, m_marks.dataEnd),
               0);
    });
    MapUpdateUI(33828, [barShown](CCmdUI* ui) { ui->Enable(barShown()); });

    // Marker toggles.
    const auto markerToggle = [this](UINT id, bool* flag, int mask, bool logging) {
        MapCommand(id, [this, flag, mask, logging] {
            *flag = !*flag;
            if (logging)
                if (CLmtrDoc* doc = GetLmtrDoc()) UpdateLoggingViews(*doc, 2);
            DrawParts(mask, mask);
            SaveProfileSettings();
        });
    };
    markerToggle(32968, &m_zeroPosMarker, 16, false);
    MapUpdateUI(32968, [this](CCmdUI* ui) { ui->SetCheck(m_zeroPosMarker); });
    markerToggle(32969, &m_marks.secondShown, 8, false);
    MapUpdateUI(32969, [this](CCmdUI* ui) { ui->SetCheck(m_marks.secondShown); });
    markerToggle(32970, &m_marks.searchShown, 8, true);
    MapUpdateUI(32970, [this, inRange](CCmdUI* ui) {
        ui->Enable(m_marks.searchMark >= 0 && inRange(m_marks.searchMark));
        ui->SetCheck(m_marks.searchShown);
    });
    markerToggle(32971, &m_historyMarker, 8, true);
    MapUpdateUI(32971, [this](CCmdUI* ui) {
        ui->Enable(m_marks.historyCount > 0);
        ui->SetCheck(m_historyMarker);
    });

    // Sub caption.
    MapCommand(33509, [this] {
        m_style.showSubTitle = !m_style.showSubTitle;
        EnableCaptionStrip(m_style.showSubTitle);
        if (GetSafeHwnd()) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
        SaveProfileSettings();
    });
    MapUpdateUI(33509, [this](CCmdUI* ui) { ui->SetCheck(m_style.showSubTitle); });

    // The time cursors' line: normal or custom style, and the custom line and width.
    const auto cursorStyle = [this](int* field, int value) {
        if (*field == value) return;
        *field = value;
        CreatePens();
        DrawParts(514, 2);
        SaveProfileSettings();
    };
    MapCommandRange(33736, 33737, [this, cursorStyle](UINT id) {
        cursorStyle(&m_style.csrLineStyle, static_cast<int>(id) - 33736);
    });
    MapUpdateUIRange(33736, 33737, [this](CCmdUI* ui) {
        ui->SetRadio(m_style.csrLineStyle == static_cast<int>(ui->m_nID) - 33736);
    });
    // Custom line types 1 to 3 and widths 1 to 3 (id - 33738 and id - 33742). They are enabled
    // only while csrLineStyle is 1, the custom style.
    MapCommandRange(33739, 33741, [this, cursorStyle](UINT id) {
        cursorStyle(&m_style.csrLineType, static_cast<int>(id) - 33738);
    });
    MapUpdateUIRange(33739, 33741, [this](CCmdUI* ui) {
        ui->Enable(m_style.csrLineStyle == 1);
        ui->SetCheck(m_style.csrLineType == static_cast<int>(ui->m_nID) - 33738);
    });
    MapCommandRange(33743, 33745, [this, cursorStyle](UINT id) {
        cursorStyle(&m_style.csrLineWidth, static_cast<int>(id) - 33742);
    });
    MapUpdateUIRange(33743, 33745, [this](CCmdUI* ui) {
        ui->Enable(m_style.csrLineStyle == 1);
        ui->SetCheck(m_style.csrLineWidth == static_cast<int>(ui->m_nID) - 33742);
    });
    // Shares id 33758 with the cursor colour command below, so that colour is chosen only for the
    // custom style.
    MapUpdateUI(33758, [this](CCmdUI* ui) { ui->Enable(m_style.csrLineStyle == 1); });

    // Colours and fonts: a cancelled or unchanged choice changes nothing.
    struct ColourCommand {
        UINT id;
        COLORREF WaveProfile::*colour;
        int compose, transfer;
        bool pens;
    };
    static constexpr ColourCommand kColours[] = {
        {32871, &WaveProfile::waveBkgColor, 514, 514, true},
        {32877, &WaveProfile::gridEmpLineColor, 514, 514, false},
        {32870, &WaveProfile::gridAuxLineColor, 514, 514, false},
        {33759, &WaveProfile::gridDotColor, 514, 514, false},
        {33758, &WaveProfile::abCsrLineColor, 514, 2, true},
        {32872, &WaveProfile::timeTextColor, 64, 64, false},
        {32869, &WaveProfile::gageTextColor, 32, 32, false},
        {33114, &WaveProfile::chMarkerTextColor, 4, 4, false},
        {33407, &WaveProfile::csrRangeColor, 256, 256, false},
        {33408, &WaveProfile::saveRangeColor, 256, 256, false},
    };
    for (const ColourCommand& c : kColours)
        MapCommand(c.id, [this, c] {
            COLORREF colour = m_style.*c.colour;
            if (!PickColour(colour)) return;
            m_style.*c.colour = colour;
            // The background also has a brush, which must be rebuilt from the new colour.
            if (c.colour == &WaveProfile::waveBkgColor) CreateBkBrush();
            if (c.pens) CreatePens();
            DrawParts(c.compose, c.transfer);
            SaveProfileSettings();
        });
    struct FontCommand {
        UINT id;
        LOGFONT WaveProfile::*font;
        int mask;
    };
    static constexpr FontCommand kFonts[] = {
        {32873, &WaveProfile::timeFont, 64},
        {32874, &WaveProfile::gageFont, 32},
        {32875, &WaveProfile::gageVertFont, 32},
        {33172, &WaveProfile::chMarkerFont, 4},
    };
    // Font commands copy the profile font, let the user edit it, then store it and redraw its
    // parts; a cancelled picker keeps the old font.
    for (const FontCommand& f : kFonts)
        MapCommand(f.id, [this, f] {
            LOGFONT font = m_style.*f.font;
            if (!PickFont(font)) return;
            // The vertical gauge text is always turned by 90 degrees.
            if (f.font == &WaveProfile::gageVertFont) font.lfEscapement = font.lfOrientation = 900;
            m_style.*f.font = font;
            DrawParts(f.mask, f.mask);
            SaveProfileSettings();
        });

    // Gauge counts of the multiple gauge types.
    MapCommand(33081, [this] {
        if (m_style.gageType != 3 && m_style.gageType != 4) return;
        CInputNumberDlg dlg(this);
        dlg.m_strCaption = LoadStringResource(20202);
        dlg.m_nMin = 2;
        dlg.m_nMax = 32;
        dlg.m_nValue = m_style.gageMultiNum;
        if (dlg.DoModal() != IDOK || dlg.m_nValue == m_style.gageMultiNum) return;
        m_style.gageMultiNum = std::clamp(dlg.m_nValue, 2, 32);
        CalcGaugeWidth(true);
        SaveProfileSettings();
    });
    MapUpdateUI(33081, [this](CCmdUI* ui) { ui->Enable(m_style.gageType == 3 || m_style.gageType == 4); });

    // Alt+1..Alt+8: logic probe p's four channels all shown when none was, else all hidden.
    MapCommandRange(33290, 33297, [this](UINT id) {
        // Probe p covers channels 4p to 4p + 3, cut to the sheet's item count. A probe with no
        // channels on the sheet is ignored.
        const int sheet = GetCurrentSheet(), first = 4 * (static_cast<int>(id) - 33290);
        const int last = std::min(first + 4, GetItemCount(kLogKind, sheet));
        if (first >= last) return;
        bool anyShown = false;
        for (int i = first; i < last; ++i) anyShown = anyShown || GetItem(kLogKind, sheet, i)->shown;
        for (int i = first; i < last; ++i) GetItem(kLogKind, sheet, i)->shown = anyShown ? 0 : 1;
        DrawParts(1542, 1030);
        UpdateToolDialogs(1);
    });

    // The channel colour menu (Ctrl + right click on a channel).
    MapCommandRange(lm::wave::kColourMenuFirstId, lm::wave::kColourMenuFirstId + lm::wave::kColourMenuCount - 1,
                    [setColour](UINT id) { setColour(lm::wave::kColourMenuTable[id - lm::wave::kColourMenuFirstId]); });

    // Top: an analog channel drawn over the others.
    MapCommand(33659, [this] {
        DisplayItem* it = ContextItem();
        if (!it || m_contextChannel[0] != kAnaKind) return;
        // A draw order of -1 puts the analog context channel above the others. The channel order
        // is rebuilt from the draw orders before the layout.
        it->drawOrder = -1;
        RebuildChannelOrder();
        RecalcLayout(true, true);
    });
}
