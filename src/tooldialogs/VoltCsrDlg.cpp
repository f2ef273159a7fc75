/*
 * Drives the volt cursor tool dialog. Refresh binds it to the view FindView returns, fills both
 * channel combos from the document header, selects each cursor's channel and writes the readings.
 * UpdateValues, OnSpin, OnChannelChosen and SearchByCursor act only while the bound view is still
 * the one FindView returns, so a view that has stopped being active is left alone. Spins, combo
 * changes and the context menu's format, unit, copy and search commands arrive through OnNotify
 * and OnCommand and mostly end in UpdateValues. The value format and unit flag are read from the
 * profile in OnInitDialog and written back in OnDestroy. m_bCleared lets ClearDisplay run once
 * until Refresh or OnInitDialog resets it.
 */
#include "tooldialogs/VoltCsrDlg.h"

#include <cmath>
#include <cstdlib>

#include "analysis/ui/SrchDlg.h"
#include "analysis/ui/SrchLevelPage.h"
#include "host/AppHost.h"
#include "common/NumberFormat.h"
#include "common/ProfileValues.h"
#include "common/controls/ShellFunctions.h"
#include "document/LmtrDoc.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/Profile.h"
#include "platform/base/StringTable.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/CSpinButtonCtrl.h"
#include "platform/ui/Messages.h"
#include "platform/ui/StateBackground.h"
#include "tooldialogs/MeasureViews.h"
#include "views/wave/WaveView.h"

namespace {
// Profile section for the value format and the unit flag; the window rectangle goes under
// "Placement" instead.
constexpr const char* kSection = "VoltCsrDlg";
// String resource written into a value field that has no reading.
constexpr UINT kIdsNone = 15072;
// The controls EnableControls switches together; IDC_CORNER is not among them.
constexpr int kControls[] = {CVoltCsrDlg::IDC_LABEL_A, CVoltCsrDlg::IDC_LABEL_B,   CVoltCsrDlg::IDC_LABEL_BA,
                             CVoltCsrDlg::IDC_CH_LABEL, CVoltCsrDlg::IDC_VALUE_LABEL, CVoltCsrDlg::IDC_VALUE_A,
                             CVoltCsrDlg::IDC_VALUE_B, CVoltCsrDlg::IDC_VALUE_BA,   CVoltCsrDlg::IDC_SPIN_A,
                             CVoltCsrDlg::IDC_SPIN_B,  CVoltCsrDlg::IDC_SPIN_BA,    CVoltCsrDlg::IDC_CH_A,
                             CVoltCsrDlg::IDC_CH_B,    CVoltCsrDlg::IDC_BLANK};
// The view packs a volt cursor's channel as unit << 24 | pulse << 16 | channel; unit block 0
// makes it the combo boxes' key.
constexpr std::uint32_t kKeyMask = 0x00FFFFFF;

}  // namespace

CVoltCsrDlg::CVoltCsrDlg() : CToolDlgBase(IDD, nullptr) {}

// The object outlives its window, so a window still open when the object goes is destroyed here
// first.
CVoltCsrDlg::~CVoltCsrDlg() {
    if (IsWindow())
        DestroyWindow();
}

BOOL CVoltCsrDlg::Create(CWnd* parent) { return measure::CreateOnce(*this, IDD, parent); }

// The window rectangle lives under its own key in the section "Placement", where the main
// frame's Reset Location clears it too (MainFrameToolDlgs.cpp): keep them in step.
void CVoltCsrDlg::SavePlacement() { measure::CloseSavingPlacement(*this, "Placement", "VoltCsrDlg"); }

// Enter and Esc both close through SavePlacement, so the rectangle is written whichever key
// dismisses the dialog.
void CVoltCsrDlg::OnOK() { SavePlacement(); }
void CVoltCsrDlg::OnCancel() { SavePlacement(); }

BOOL CVoltCsrDlg::OnInitDialog() {
    CToolDlgBase::OnInitDialog();
    measure::RestorePosition(*this, "Placement", "VoltCsrDlg");
    // A stored format outside 0..2, such as 7, falls back to 0, so ID_EXPONENTIAL + format always
    // names one of the three format commands.
    const int f = static_cast<int>(GetProfileInt(kSection, "ValFormat", 0));
    m_nValueFormat = f >= 0 && f <= 2 ? f : 0;
    m_bShowUnit = GetProfileInt(kSection, "ShowUnit", 0) != 0;
    // A downward range: the up arrow proposes -1, so "position - delta" moves higher.
    for (int id : {IDC_SPIN_A, IDC_SPIN_B, IDC_SPIN_BA})
        if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(id)))
            spin->SetRange32(100, 0);
    // Their background follows their enabled state.
    for (int id : {IDC_VALUE_A, IDC_VALUE_B, IDC_VALUE_BA})
        if (CWnd* field = GetDlgItem(id))
            SetEditStateBackground(field);
    // WM_INITMENUPOPUP is answered with 1, so the popup keeps the check and gray states
    // OnContextMenu sets before tracking it.
    MapMessage(WM_INITMENUPOPUP, [](WPARAM, LPARAM) -> LRESULT { return 1; });
    // Reset so that the first ClearDisplay after opening writes the fields instead of returning
    // early.
    m_bCleared = false;
    return TRUE;
}

void CVoltCsrDlg::OnDestroy() {
    // Written when the window goes, so choices made through the context menu are in place the next
    // time it opens.
    WriteProfileInt(kSection, "ValFormat", m_nValueFormat);
    WriteProfileInt(kSection, "ShowUnit", m_bShowUnit ? 1 : 0);
    // Both pointers are dropped with the window; the next Refresh binds the view again.
    m_pView = nullptr;
    m_pLinkedView = nullptr;
    CToolDlgBase::OnDestroy();
}

// A view counts only when the host's active frame kind is 0 and the active wave view has a
// document; anything else gives null, and Refresh then clears the dialog.
CWaveView* CVoltCsrDlg::FindView() const {
    IAppHost& host = GetAppHost();
    if (host.GetActiveFrameKind() != 0)
        return nullptr;
    auto* view = dynamic_cast<CWaveView*>(host.GetActiveWaveView());
    return view && view->GetLmtrDoc() ? view : nullptr;
}

void CVoltCsrDlg::EnableControls(bool on) {
    for (int id : kControls)
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(on);
}

void CVoltCsrDlg::Refresh() {
    if (!IsWindow())
        return;
    CWaveView* view = FindView();
    m_pView = view;
    // Without a view the controls are disabled and the fields cleared; ClearDisplay does nothing
    // if it already ran since the last Refresh.
    if (!view) {
        SetLinkedView(nullptr);
        UpdateCaption(false);
        EnableControls(false);
        ClearDisplay();
        return;
    }
    SetLinkedView(view);
    UpdateCaption(true);
    EnableControls(true);
    // Cleared here so that losing the view later writes the no-value text again.
    m_bCleared = false;
    FillChannelLists();
    auto* listA = static_cast<CComboBox*>(GetDlgItem(IDC_CH_A));
    // An empty list A means the header stores no listed channel, so the controls enabled above are
    // disabled again and no values are written.
    if (listA && listA->GetCount() > 0) {
        SelectChannels();
        UpdateValues();
    } else {
        EnableControls(false);
    }
}

// Both combos get the same items in the same order. The item data is the key: an analog channel is
// its own number, a pulse channel is kPulseKey + channel, so pulse 3 is 65539. Analog slots are
// listed only when both m_bStored and m_bUsed2 are set.
void CVoltCsrDlg::FillChannelLists() {
    const CWaveHeadInfo& h = m_pView->GetLmtrDoc()->GetHead(0);
    for (int id : {IDC_CH_A, IDC_CH_B}) {
        auto* combo = static_cast<CComboBox*>(GetDlgItem(id));
        if (!combo)
            continue;
        combo->ResetContent();
        auto add = [&](const CString& name, const CString& unit, std::uint32_t key) {
            CString text;
            // Item text is the name, a colon and the unit in brackets.
            text.Format("%s:%s", name.GetString(), ("[" + unit + "]").GetString());
            const int at = combo->AddString(text);
            combo->SetItemData(at, key);
        };
        for (int ch = 0; ch < lm::header::kAnalogSlots; ++ch)
            if (h.m_AnalogCh[ch].m_bStored && h.m_AnalogCh[ch].m_bUsed2)
                add(h.GetChannelName(0, ch, 0), h.GetChannelUnit(0, ch), static_cast<std::uint32_t>(ch));
        for (int ch = 0; ch < lm::header::kPulseSlots; ++ch)
            if (h.m_PulseCh[ch].m_bStored)
                add(h.GetPulseChannelName(0, ch, 0), h.GetPulseUnit(0, ch), kPulseKey + static_cast<std::uint32_t>(ch));
    }
}

void CVoltCsrDlg::SelectChannels() {
    // Each combo selects the item whose key equals the view's cursor channel with the unit byte
    // masked off: 0x01010003 becomes 0x00010003 = 65539, the key of pulse channel 3.
    for (int ab : {1, 0}) {
        auto* combo = static_cast<CComboBox*>(GetDlgItem(ab ? IDC_CH_B : IDC_CH_A));
        if (!combo || combo->GetCount() == 0)
            continue;
        const std::uint32_t key = m_pView->GetVoltCursorCh(ab) & kKeyMask;
        int found = -1;
        for (int i = 0; i < combo->GetCount() && found < 0; ++i)
            if (static_cast<std::uint32_t>(combo->GetItemData(i)) == key)
                found = i;
        // A channel the list lacks is replaced by the first item and written back to the view, so
        // combo and cursor agree.
        if (found < 0) {
            found = 0;
            m_pView->SetVoltCursorCh(ab, static_cast<std::uint32_t>(combo->GetItemData(0)));
        }
        if (combo->GetCurSel() != found)
            combo->SetCurSel(found);
    }
}

std::uint32_t CVoltCsrDlg::SelectedKey(int ab) const {
    auto* combo = static_cast<CComboBox*>(GetDlgItem(ab ? IDC_CH_B : IDC_CH_A));
    const int sel = combo ? combo->GetCurSel() : -1;
    // No combo or no selection gives key 0, the same key as analog channel 0.
    return sel >= 0 ? static_cast<std::uint32_t>(combo->GetItemData(sel)) : 0;
}

// A reading counts only when the cursor is shown in the current volt set and its channel's item is
// shown in the view. The low 16 bits give the channel; a masked key of kPulseKey or more picks the
// pulse test.
bool CVoltCsrDlg::CursorValid(int ab) const {
    const auto& m = m_pView->Marks();
    if (!m.voltShown[m.voltSet][ab ? 1 : 0])
        return false;
    const std::uint32_t key = m_pView->GetVoltCursorCh(ab) & kKeyMask;
    const int ch = static_cast<int>(key & 0xFFFF);
    return key >= kPulseKey ? m_pView->IsPlsItemShown(0, ch) : m_pView->IsAnaItemShown(0, ch);
}

CString CVoltCsrDlg::ChannelUnit(std::uint32_t key) const {
    const CWaveHeadInfo& h = m_pView->GetLmtrDoc()->GetHead(0);
    const int ch = static_cast<int>(key & 0xFFFF);
    // The unit byte is masked off before the comparison, so a cursor channel with unit bits set is
    // still recognised as analog when its pulse field is 0.
    return (key & kKeyMask) >= kPulseKey ? h.GetPulseUnit(0, ch) : h.GetChannelUnit(0, ch);
}

CString CVoltCsrDlg::FormatVoltValue(double value, bool valid, int format) {
    // A display ratio of 0 leaves the cursor without a value: no number to show.
    if (!valid || !std::isfinite(value))
        return LoadStringResource(kIdsNone);
    return FormatCursorValue(value, format);
}

void CVoltCsrDlg::UpdateValues() {
    // Skips the update once the active view is no longer the bound one, so fields from a view that
    // lost focus are not overwritten.
    if (!IsWindow() || !m_pView || FindView() != m_pView)
        return;
    double values[2] = {};
    bool valid[2] = {};
    CString units[2];
    for (int ab = 0; ab < 2; ++ab) {
        values[ab] = m_pView->GetVoltCursorValue(ab);
        valid[ab] = CursorValid(ab) && std::isfinite(values[ab]);
        units[ab] = ChannelUnit(m_pView->GetVoltCursorCh(ab));
        CString text = FormatVoltValue(values[ab], valid[ab], m_nValueFormat);
        // The unit goes on a second line of the field, and only when there is a number to go with
        // it.
        if (valid[ab] && m_bShowUnit)
            text += "\r\n" + units[ab];
        const int id = ab ? IDC_VALUE_B : IDC_VALUE_A;
        // A field is written only when its text changes, so an unchanged reading is not repainted.
        if (GetWindowTextOf(id) != text)
            SetDlgItemText(id, text);
    }
    // B - A needs both readings valid. Its unit is added only when the two units match: V and V
    // adds "V", V and A leaves a bare number.
    const bool both = valid[0] && valid[1];
    CString diff = FormatVoltValue(values[1] - values[0], both, m_nValueFormat);
    if (both && m_bShowUnit && units[0] == units[1])
        diff += "\r\n" + units[0];
    if (GetWindowTextOf(IDC_VALUE_BA) != diff)
        SetDlgItemText(IDC_VALUE_BA, diff);
}

void CVoltCsrDlg::LetGoOfView(CView* view) {
    // Only the bound view is forgotten; the pointer is cleared before the base class handles the
    // same view.
    if (view && static_cast<CView*>(m_pView) == view)
        m_pView = nullptr;
    CToolDlgBase::LetGoOfView(view);
}

void CVoltCsrDlg::ClearDisplay() {
    // Each Refresh without a view calls this again; the flag keeps it from rewriting the fields
    // every time.
    if (m_bCleared)
        return;
    m_bCleared = true;
    const CString none = LoadStringResource(kIdsNone);
    for (int id : {IDC_VALUE_A, IDC_VALUE_B, IDC_VALUE_BA}) SetDlgItemText(id, none);
    // The combos drop back to their first item, where one exists.
    for (int id : {IDC_CH_A, IDC_CH_B})
        if (auto* combo = static_cast<CComboBox*>(GetDlgItem(id)); combo && combo->GetCount() > 0)
            combo->SetCurSel(0);
    CToolDlgBase::ClearDisplay();
}

// The spin controls never change their own position, so delta is only a step: with the downward
// range the up arrow gives -1, and cursor - (-1) moves the cursor one step higher.
void CVoltCsrDlg::OnSpin(int id, int delta) {
    if (!m_pView || FindView() != m_pView)
        return;
    CWaveView& v = *m_pView;
    const auto& m = v.Marks();
    const bool shown[2] = {m.voltShown[m.voltSet][0], m.voltShown[m.voltSet][1]};
    if (id == IDC_SPIN_A || id == IDC_SPIN_B) {
        const int ab = id == IDC_SPIN_B ? 1 : 0;
        if (shown[ab]) {
            v.SetVoltCursor(ab, v.GetVoltCursor(ab) - delta, true, true);
            UpdateValues();
        }
        // Focus moves to the value field of the spun cursor, even when that cursor is hidden and
        // did not move.
        if (CWnd* edit = GetDlgItem(ab ? IDC_VALUE_B : IDC_VALUE_A))
            edit->SetFocus();
        return;
    }
    // Moving the pair needs both cursors shown; any other id is ignored.
    if (id != IDC_SPIN_BA || !shown[0] || !shown[1])
        return;
    const int a = v.GetVoltCursor(0), b = v.GetVoltCursor(1);
    const int span = std::abs(a - b);
    // The one the step moves first; the other follows at the same distance.
    const bool bFirst = (a >= b && delta >= 0) || (a <= b && delta < 0);
    if (bFirst) {
        v.SetVoltCursor(1, b - delta, true, true);
        // The leader's position is read back, so the follower is placed from wherever the view
        // actually put it and the span of 30 is kept.
        const int nb = v.GetVoltCursor(1);
        v.SetVoltCursor(0, a >= b ? nb + span : nb - span, true, true);
    } else {
        v.SetVoltCursor(0, a - delta, true, true);
        const int na = v.GetVoltCursor(0);
        v.SetVoltCursor(1, a >= b ? na - span : na + span, true, true);
    }
    UpdateValues();
    if (CWnd* edit = GetDlgItem(IDC_VALUE_BA))
        edit->SetFocus();
}

void CVoltCsrDlg::OnChannelChosen(int id) {
    if (!m_pView || FindView() != m_pView)
        return;
    // Any id other than IDC_CH_B counts as cursor A.
    const int ab = id == IDC_CH_B ? 1 : 0;
    m_pView->SetVoltCursorCh(ab, SelectedKey(ab));
    m_pView->UpdateView(12);
    m_pView->UpdateSiblingPanes(12);
    UpdateValues();
}

CString CVoltCsrDlg::CopyText() const {
    // Produces three lines of tab-separated cells: the header labels, the values, and the channel
    // row with its label and both combo texts.
    auto line = [this](std::initializer_list<int> ids) {
        CString text;
        bool first = true;
        for (int id : ids) {
            CString t = GetWindowTextOf(id);
            // A value shown with its unit spans two lines in the field; dropping the line break
            // keeps it in one cell.
            t.Replace("\r\n", "");
            text += (first ? "" : "\t") + t;
            first = false;
        }
        return text + "\r\n";
    };
    return line({IDC_CORNER, IDC_LABEL_A, IDC_LABEL_B, IDC_LABEL_BA}) +
           line({IDC_VALUE_LABEL, IDC_VALUE_A, IDC_VALUE_B, IDC_VALUE_BA}) + line({IDC_CH_LABEL, IDC_CH_A, IDC_CH_B});
}

// Hands the search dialog a level condition built from the chosen cursor's value and runs it.
// Nothing happens unless the active view is the bound one and the search dialog object exists.
void CVoltCsrDlg::SearchByCursor(UINT command) {
    CWaveView* view = FindView();
    auto* srch = dynamic_cast<CSrchDlg*>(GetAppHost().GetToolDlg(kSrchDlgSlot));
    if (!view || view != m_pView || !srch)
        return;
    const auto& m = view->Marks();
    const bool shown[2] = {m.voltShown[m.voltSet][0], m.voltShown[m.voltSet][1]};
    // ID_SEARCH_AB also gets ab 0; below, A's value leads in that case.
    const int ab = command == ID_SEARCH_B ? 1 : 0;
    // AB needs both cursors: B's value means nothing while B is hidden.
    if (command == ID_SEARCH_AB ? !(shown[0] && shown[1]) : !shown[ab])
        return;
    const double a = view->GetVoltCursorValue(0), b = view->GetVoltCursorValue(1);
    // The searched value must be finite: B's for ID_SEARCH_B, A's otherwise, and B's as well for
    // ID_SEARCH_AB.
    if (!std::isfinite(command == ID_SEARCH_B ? b : a) || (command == ID_SEARCH_AB && !std::isfinite(b)))
        return;
    // The search dialog is shown and switched to page 2 before its level page is filled.
    GetAppHost().ShowToolDlg(kSrchDlgSlot, true);
    srch->SetPage(2);
    // Existing search marks are cleared before the new conditions go in.
    view->ClearSearchMarks(true, true);
    CSrchLevelPage& page = srch->LevelPage();
    if (command != ID_SEARCH_AB) {
        const double v = ab ? b : a;
        // One channel's condition carries its value and the band from +|v| to -|v|; a value of -2
        // gives 2 and -2.
        page.SetChannelCondition(0, 0, SelectedKey(ab), v, std::fabs(v), -std::fabs(v), true);
    } else if (SelectedKey(0) == SelectedKey(1)) {
        page.SetChannelCondition(2, 0, SelectedKey(0), a, a, b, true);
    } else {
        page.SetChannelCondition(0, 0, SelectedKey(0), a, std::fabs(a), -std::fabs(a), true);
        page.SetChannelCondition(0, 0, SelectedKey(1), b, std::fabs(b), -std::fabs(b), false);
    }
    srch->Search(false, false);
}

BOOL CVoltCsrDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    switch (id) {
    case IDC_CH_A:
    case IDC_CH_B:
        // Other combo notifications are consumed as well, so they never reach the base class.
        if (code == CBN_SELCHANGE)
            OnChannelChosen(static_cast<int>(id));
        return TRUE;
    case ID_COPY: CopyTextToClipboard(CopyText(), this); return TRUE;
    case ID_EXPONENTIAL:
    case ID_FLOATING:
    case ID_AUX_UNIT:
        // The three format ids are consecutive: 33453 gives 0, 33454 gives 1 and 33455 gives 2,
        // the range OnInitDialog accepts.
        m_nValueFormat = static_cast<int>(id - ID_EXPONENTIAL);
        UpdateValues();
        return TRUE;
    case ID_SHOW_UNIT:
        m_bShowUnit = !m_bShowUnit;
        UpdateValues();
        return TRUE;
    case ID_SEARCH_A:
    case ID_SEARCH_B:
    case ID_SEARCH_AB: SearchByCursor(id); return TRUE;
    default: break;
    }
    return CToolDlgBase::OnCommand(wParam, lParam);
}

BOOL CVoltCsrDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    const int id = hdr ? static_cast<int>(hdr->idFrom) : 0;
    // Only the three spin controls' UDN_DELTAPOS is taken here; every other notification goes on
    // to the base class.
    if (hdr && hdr->code == UDN_DELTAPOS && (id == IDC_SPIN_A || id == IDC_SPIN_B || id == IDC_SPIN_BA)) {
        OnSpin(id, reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta);
        *result = 1;
        return TRUE;
    }
    return CToolDlgBase::OnNotify(wParam, lParam, result);
}

void CVoltCsrDlg::OnContextMenu(CWnd*, CPoint screenPt) {
    const CPoint pt = measure::ContextMenuPoint(*this, screenPt);
    CMenu menu;
    if (!menu.LoadMenu(IDR_MENU))
        return;
    // The popup is looked up by its text in the loaded menu; a missing popup leaves no menu shown.
    CMenu* popup = measure::FindPopup(menu, "_VOLT_CSR");
    if (!popup)
        return;
    if (FindView()) {
        // The checked format item is ID_EXPONENTIAL plus the current format.
        popup->CheckMenuItem(ID_EXPONENTIAL + static_cast<UINT>(m_nValueFormat), MF_BYCOMMAND | MF_CHECKED);
        if (m_bShowUnit)
            popup->CheckMenuItem(ID_SHOW_UNIT, MF_BYCOMMAND | MF_CHECKED);
    } else {
        // Without a view every item is grayed by position, submenus included, but the menu still
        // appears.
        for (UINT i = 0; i < popup->GetMenuItemCount(); ++i) popup->EnableMenuItem(i, MF_BYPOSITION | MF_GRAYED);
    }
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, this);
}
