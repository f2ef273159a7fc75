/*
 * Drives the scale page. LoadChannel stores the channel and kind and calls ShowValues, which reads
 * the channel's display item and the header-derived ScaleQuantities, then fills either the
 * magnification controls or the variable-mode spins. Each Apply method converts the page's inputs
 * with the chset functions and writes the results to the display item of the view and of every
 * sibling pane. It then sets the display ratio and offset, refreshes the owner's row, redraws at
 * once or after the redraw timer, and shows the values again. Commands, notifications, Enter and
 * value-spin messages all lead into these Apply methods. m_nKind 1 marks a logic or cleared row;
 * GetQuantities fails for it, so the controls stay disabled.
 */
#include "tooldialogs/channel/ChSetWavePage.h"

#include <algorithm>
#include <cmath>

#include <QSlider>

#include "host/AppHost.h"
#include "document/LmtrDoc.h"
#include "document/ui/DocViewHints.h"
#include "platform/ui/CButton.h"
#include "header/WaveHeadInfo.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/Messages.h"
#include "tooldialogs/channel/ChSetDlg.h"
#include "tooldialogs/channel/ChSetFormat.h"
#include "views/wave/GridDraw.h"
#include "views/wave/WaveView.h"

namespace {
// Controls of magnification mode. EnableControls enables and disables them, and ShowModeControls
// shows them only when the item is not in variable mode.
constexpr int kMagIds[] = {CChSetWavePage::IDC_POS_LABEL,   CChSetWavePage::IDC_POS,         CChSetWavePage::IDC_POS_SPIN,
                           CChSetWavePage::IDC_SLIDER,      CChSetWavePage::IDC_ZOOM_LABEL,  CChSetWavePage::IDC_ZOOM,
                           CChSetWavePage::IDC_UPPER_LABEL, CChSetWavePage::IDC_UPPER_TEXT,  CChSetWavePage::IDC_LOWER_LABEL,
                           CChSetWavePage::IDC_LOWER_TEXT};
// Controls of variable mode, including the Reset button. They are shown only while the item's
// scaleMode is nonzero.
constexpr int kVarIds[] = {CChSetWavePage::IDC_VUPPER_LABEL, CChSetWavePage::IDC_VLOWER_LABEL, CChSetWavePage::IDC_VUPPER,
                           CChSetWavePage::IDC_VLOWER,       CChSetWavePage::IDC_RANGE_LABEL,  CChSetWavePage::IDC_ZERO_LABEL,
                           CChSetWavePage::IDC_RANGE,        CChSetWavePage::IDC_ZERO,         CChSetWavePage::IDC_ZERO_SPIN,
                           CChSetWavePage::IDC_RANGE_SPIN,   CChSetWavePage::IDC_VUPPER_SPIN,  CChSetWavePage::IDC_VLOWER_SPIN,
                           CChSetWavePage::IDC_RESET};
// The value spins in the order of m_spins: upper, lower, range per division, zero position.
constexpr int kSpinIds[4] = {CChSetWavePage::IDC_VUPPER_SPIN, CChSetWavePage::IDC_VLOWER_SPIN,
                             CChSetWavePage::IDC_RANGE_SPIN, CChSetWavePage::IDC_ZERO_SPIN};

// Edit buddies in the same order as kSpinIds. OnInitDialog pairs entry i of this table with spin i
// when that spin has no buddy yet.
constexpr int kEditIds[4] = {CChSetWavePage::IDC_VUPPER, CChSetWavePage::IDC_VLOWER, CChSetWavePage::IDC_RANGE,
                             CChSetWavePage::IDC_ZERO};

// Decides whether Reset puts the zero position at 0 rather than 50. The unit text and mode text
// are matched exactly against the listed names, and each listed unit has its own rule for the
// mode. Any unit not listed gives false.
bool UnitModeListed(const CString& unit, const CString& mode) {
    auto is = [&](const char* u) { return unit == u; };
    if (is("6425 F_V")) return mode != "CURRENT" && mode != "VOLTAGE";
    if (is("6663 F_V") || is("6646 TEMP") || is("6867")) return true;
    if (is("6306 univ")) return mode != "ANALOG";
    if (is("6731 SCAN") || is("6765 RMS")) return mode != "VOLTAGE";
    if (is("6969")) return mode == "INT" || mode == "FREQUENCY";
    return false;
}
}  // namespace

CChSetWavePage::CChSetWavePage(CChSetDlg* owner) : CPropertyPage(IDD), m_pOwner(owner) {}

// Linear lookup from a spin control id to its m_spins slot. An id that is not in kSpinIds falls
// back to the first slot, the upper-value spin.
CValueSpin& CChSetWavePage::Spin(int id) {
    for (int i = 0; i < 4; ++i)
        if (kSpinIds[i] == id) return m_spins[i];
    return m_spins[0];
}

BOOL CChSetWavePage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    for (int i = 0; i < 4; ++i) {
        m_spins[i].SubclassDlgItem(kSpinIds[i], this);
        // A buddy already attached to the spin is kept; only a spin without one is tied to its
        // edit.
        if (!m_spins[i].GetBuddy())
            m_spins[i].SetBuddy(GetDlgItem(kEditIds[i]));
        m_spins[i].SetDigits(6);
        // Both limits use the same large magnitude, so the spins clamp only at extreme values of
        // either sign.
        m_spins[i].SetRange(-9.9999e29, 9.9999e29);
    }
    // The position text runs 0..100 through this spin. OnNotify handles the spin's steps itself,
    // so the range matters only to the control's own display.
    if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_POS_SPIN)))
        spin->SetRange32(0, 100);
    if (CWnd* s = GetDlgItem(IDC_SLIDER))
        if (auto* q = qobject_cast<QSlider*>(s->GetWidget())) {
            // Top is the slider's minimum, as the thumb stands at 100 - position.
            q->setOrientation(Qt::Vertical);
            q->setInvertedAppearance(true);
        }
    // List position p holds the factor with index kMagListIndex[p]. ApplyMagnification maps a
    // selection back through the same table, and ShowValues goes the other way through
    // kMagListPos.
    if (auto* zoom = static_cast<CComboBox*>(GetDlgItem(IDC_ZOOM)))
        for (int p = 0; p < chset::kMagCount; ++p) zoom->AddString(chset::MagText(chset::kMagListIndex[p]));
    return TRUE;
}

// Without an owner there is no view, and every method that depends on the view then does nothing
// or disables the page.
CWaveBaseView* CChSetWavePage::View() const { return m_pOwner ? m_pOwner->GetBaseView() : nullptr; }

// Static, so it can be used for any view and channel. It fails only when no document is reachable.
bool CChSetWavePage::Quantities(CWaveBaseView* view, int channel, int kind, chset::ScaleQuantities& q) {
    CLmtrDoc* doc = view ? view->GetLmtrDoc() : nullptr;
    if (!doc)
        return false;
    const CWaveHeadInfo& h = doc->GetHead(0);
    // The header's division count is the default. A CWaveView replaces it with the entry of its
    // volt-division table selected by the view's magnification, clamped to table indices 0..10.
    int divisions = static_cast<int>(h.m_Unit.m_nVertDivisions);
    if (auto* wave = dynamic_cast<CWaveView*>(view)) {
        const auto table = lm::wave::MakeVoltDivTable();
        divisions = table[static_cast<std::size_t>(std::clamp(wave->GetVoltMag(), 0, 10))].divisions;
    }
    // Kept at least 1, so the later divisions and the fallback counts per division never divide by
    // zero.
    divisions = std::max(1, divisions);
    // The view draws a full graph as the division count times the counts per division, so
    // the full-scale count and the division count are the same number here.
    q.fullScale = q.divisions = divisions;
    q.grid24 = h.m_bDivision24 != 0;
    // Pulse channels take their scaling from the pulse header fields and have no zero offset, so
    // base stays 0.
    if (kind == 2) {
        q.scaling = h.GetPulseScalingMode(0, channel) != 0;
        q.gain = q.scaling ? h.GetPulseScalingGain(0, channel) : 1.0;
        q.offset = q.scaling ? h.GetPulseScalingOffset(0, channel) : 0.0;
        q.kr = h.GetPulseBaseResolution(0, channel);
        q.base = 0.0;
    } else {
        q.scaling = h.GetScalingMode(0, channel) != 0;
        q.gain = q.scaling ? h.GetScalingGain(0, channel) : 1.0;
        q.offset = q.scaling ? h.GetScalingOffset(0, channel) : 0.0;
        double perDiv = h.GetCountsPerDiv(channel);
        // A nonpositive, NaN or infinite value falls back to 65536 divided by the division count;
        // with 10 divisions that is 6553.6.
        if (!(perDiv > 0.0) || !std::isfinite(perDiv))
            perDiv = 65536.0 / divisions;
        q.kr = perDiv * h.GetResolution(0, channel);
        // The zero offset is scaled by the gain only when scaling is on. With scaling off, gain is
        // 1 and the offset is used as it stands.
        q.base = h.GetZeroOffset(0, channel) * (q.scaling ? q.gain : 1.0);
    }
    // A non-finite kr is replaced by 0, so the conversions meet a zero divisor instead of an
    // infinity.
    if (!std::isfinite(q.kr))
        q.kr = 0.0;
    return true;
}

bool CChSetWavePage::GetQuantities(chset::ScaleQuantities& q) const {
    // Only analog (0) and pulse (2) have quantities; logic rows (kind 1) always give false.
    return (m_nKind == 0 || m_nKind == 2) && Quantities(View(), m_nChannel, m_nKind, q);
}

bool CChSetWavePage::IsListedUnitMode() const {
    CWaveBaseView* v = View();
    CLmtrDoc* doc = v ? v->GetLmtrDoc() : nullptr;
    if (!doc)
        return false;
    const CWaveHeadInfo& h = doc->GetHead(0);
    // Function 2 files and pulse channels always put the zero at the bottom on Reset; only analog
    // channels in other files consult the unit and mode table.
    if (h.m_nFunction == 2 || m_nKind == 2)
        return true;
    return UnitModeListed(h.GetCalcOrInputText(0, m_nChannel, false), h.GetInputModeText(0, m_nChannel, false));
}

// --- item access ---------------------------------------------------------------------------------

namespace {
// Looks up the channel's item in unit 0 within the pulse or analog item list of the view's current
// sheet. It returns null without a view or when the channel has no item.
DisplayItem* ItemOf(CWaveBaseView* v, int channel, int kind) {
    if (!v) return nullptr;
    const int ik = kind == 2 ? kPlsKind : kAnaKind;
    const int n = kind == 2 ? v->FindPlsItem(0, channel) : v->FindAnaItem(0, channel);
    return n < 0 ? nullptr : v->GetItem(ik, v->GetCurrentSheet(), n);
}
template <typename Fn>
void OnEveryPane(CWaveBaseView* view, int channel, int kind, Fn fn) {
    if (DisplayItem* it = ItemOf(view, channel, kind)) fn(*it);
    if (auto* wave = dynamic_cast<CWaveView*>(view))
        for (CWaveView* pane : wave->SiblingPanes())
            if (DisplayItem* it = ItemOf(pane, channel, kind)) fn(*it);
}
}  // namespace

// --- loading and showing -------------------------------------------------------------------------

void CChSetWavePage::LoadChannel(int channel, int kind) {
    m_nChannel = channel;
    // Any kind other than 2 is treated as analog.
    m_nKind = kind == 2 ? 2 : 0;
    const DisplayItem* it = ItemOf(View(), m_nChannel, m_nKind);
    const bool variable = it && it->scaleMode != 0;
    // The radio button follows the item's stored mode. Without an item, magnification mode is
    // checked.
    CheckRadioButton(IDC_MODE_MAG, IDC_MODE_VAR, variable ? IDC_MODE_VAR : IDC_MODE_MAG);
    m_bReady = true;
    ShowValues();
}

void CChSetWavePage::ShowLogicRow() {
    // Only the kind changes. The values shown stay in the controls but are disabled.
    m_nKind = 1;
    EnableControls(false);
}

void CChSetWavePage::Clear() {
    m_nKind = 1;
    // Before the page window exists, only the kind is reset.
    if (!IsWindow())
        return;
    CheckRadioButton(IDC_MODE_MAG, IDC_MODE_VAR, IDC_MODE_MAG);
    m_bReady = true;
    EnableControls(false);
    ShowModeControls(false);
    if (auto* zoom = static_cast<CComboBox*>(GetDlgItem(IDC_ZOOM)))
        zoom->SetCurSel(5);
    SetText(IDC_UPPER_TEXT, "");
    SetText(IDC_LOWER_TEXT, "");
    SetText(IDC_POS, "50");
}

void CChSetWavePage::EnableControls(bool on) {
    if (!IsWindow())
        return;
    for (int id : kMagIds) if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on);
    for (int id : kVarIds) if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on);
    for (int id : {IDC_MODE_MAG, IDC_MODE_VAR, IDC_INVERT})
        if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on);
    // A disabled page shows the slider at its default range 0..100 with the thumb at 50.
    if (!on)
        SetSlider(0, 100, 50);
}

void CChSetWavePage::ShowModeControls(bool variable) {
    for (int id : kMagIds) if (CWnd* w = GetDlgItem(id)) w->ShowWindow(variable ? SW_HIDE : SW_SHOW);
    for (int id : kVarIds) if (CWnd* w = GetDlgItem(id)) w->ShowWindow(variable ? SW_SHOW : SW_HIDE);
    // The invert box applies to analog channels only, whatever the mode.
    if (CWnd* w = GetDlgItem(IDC_INVERT)) w->ShowWindow(m_nKind == 0 ? SW_SHOW : SW_HIDE);
}

void CChSetWavePage::SetText(int id, const CString& text) {
    // The text is written only when it differs from the control's current text.
    if (CWnd* w = GetDlgItem(id); w && w->GetWindowText() != text)
        w->SetWindowText(text);
}

void CChSetWavePage::SetSlider(int lo, int hi, int pos) {
    m_sliderMin = lo, m_sliderMax = hi, m_sliderPos = pos;
    if (CWnd* s = GetDlgItem(IDC_SLIDER))
        if (auto* q = qobject_cast<QSlider*>(s->GetWidget())) {
            // Qt signals are blocked while the range and value are set, so the slider emits no
            // value signals for these programmatic changes. The blocking state that was in force
            // before is restored afterwards.
            const bool blocked = q->blockSignals(true);
            q->setRange(lo, hi);
            q->setValue(pos);
            q->blockSignals(blocked);
        }
}

void CChSetWavePage::ShowValues() {
    if (!IsWindow())
        return;
    CWaveBaseView* v = View();
    const DisplayItem* it = ItemOf(v, m_nChannel, m_nKind);
    chset::ScaleQuantities q;
    // A missing item or missing quantities, for example on a logic row, disables every control and
    // leaves the old texts as they are.
    if (!it || !GetQuantities(q)) {
        EnableControls(false);
        return;
    }
    EnableControls(true);
    const bool variable = it->scaleMode != 0;
    ShowModeControls(variable);
    const bool exp = m_pOwner && m_pOwner->IsExpForm();
    // The owner's exponent setting switches all four spins between exponent and fixed format.
    for (CValueSpin& s : m_spins) s.SetFormat(exp ? CValueSpin::FormatExponent : CValueSpin::FormatFixed);
    if (variable) {
        double ratio = 0, offset = 0, range = 0, zero = 0;
        // Variable mode stores only upper and lower. Range per division and zero position are
        // derived from them each time by step 1 followed by step 2.
        chset::UpperLowerToRatio(q, it->upper, it->lower, ratio, offset);
        chset::RatioToRange(q, ratio, offset, range, zero);
        Spin(IDC_RANGE_SPIN).SetValue(range, false);
        Spin(IDC_ZERO_SPIN).SetValue(zero, false);
        Spin(IDC_VUPPER_SPIN).SetValue(it->upper, false);
        Spin(IDC_VLOWER_SPIN).SetValue(it->lower, false);
    } else {
        // The stored index is clamped into the factor tables, so an out-of-range item value cannot
        // index past them.
        const int idx = std::clamp(it->magIndex, 0, chset::kMagCount - 1);
        if (auto* zoom = static_cast<CComboBox*>(GetDlgItem(IDC_ZOOM)))
            zoom->SetCurSel(chset::kMagListPos[idx]);
        CString pos;
        pos.Format("%d", it->position);
        SetText(IDC_POS, pos);
        const double f = chset::kMagFactor[idx];
        double up = 0, lo = 0;
        // Position maps to a half-graph offset of (position - 50) * 2 / 100: position 75 gives
        // 0.5, 50 gives 0 and 0 gives -1.
        chset::MagToUpperLower(q, f, (it->position - 50) * 2.0 / 100.0, up, lo);
        SetText(IDC_UPPER_TEXT, chset::FormatSiForm(up));
        SetText(IDC_LOWER_TEXT, chset::FormatSiForm(lo));
        // These selection bounds are only stored for the getters. With the 24-division grid they
        // widen to -10..110.
        m_selMin = q.grid24 ? -10 : 0;
        m_selMax = q.grid24 ? 110 : 100;
        // The slider range depends on the factor. For factor 1, the minimum is (1 - 0.5) * -100 =
        // -50 and the maximum is 1.5 * 100 = 150; position 70 puts the thumb at 30.
        SetSlider(static_cast<int>((f - 0.5) * -100), static_cast<int>((f + 0.5) * 100), 100 - it->position);
    }
    if (m_nKind == 0)
        CheckDlgButton(IDC_INVERT, it->invert ? BST_CHECKED : BST_UNCHECKED);
}

// --- applying ------------------------------------------------------------------------------------

int CChSetWavePage::ReadPosition() const {
    CWnd* w = GetDlgItem(IDC_POS);
    const double p = w ? std::atof(w->GetWindowText().GetString()) : 50.0;
    // Non-numeric text reads as 0 through atof. A non-finite value gives 50, and the value is
    // clamped to ±1e9 before the int conversion. The result is not limited to 0..100.
    return std::isfinite(p) ? static_cast<int>(std::clamp(p, -1e9, 1e9)) : 50;
}

void CChSetWavePage::SetDisplay(double ratio, double offset) {
    // The ratio and offset go to the item in every pane, so all panes draw the channel alike.
    OnEveryPane(View(), m_nChannel, m_nKind, [&](DisplayItem& it) {
        it.offset = offset;
        it.magnification = ratio;
    });
}

void CChSetWavePage::RedrawNow() {
    // The timer is killed and the pending flag cleared before redrawing, so a delayed redraw does
    // not run a second time after an immediate one.
    KillTimer(kRedrawTimer);
    m_bRedrawPending = false;
    if (m_pOwner)
        m_pOwner->RedrawViews(8);
}

void CChSetWavePage::Redraw(bool immediate) {
    if (immediate) {
        RedrawNow();
        return;
    }
    // Each delayed request sets the same timer id again, so rapid slider or spin changes lead to
    // one redraw after the last change.
    SetTimer(kRedrawTimer, kRedrawDelay);
    m_bRedrawPending = true;
}

void CChSetWavePage::Flush() {
    // Forces any delayed redraw to run now; does nothing when none is pending.
    if (m_bRedrawPending)
        RedrawNow();
}

void CChSetWavePage::OnTimer(UINT_PTR id) {
    if (id == kRedrawTimer)
        RedrawNow();
    else
        CPropertyPage::OnTimer(id);
}

void CChSetWavePage::AfterApply() {
    ShowValues();
    // Re-shows the page from the updated item, then lets the volt and XY tool dialogs read the new
    // scale.
    GetAppHost().RefreshToolDialog(ToolDlgRefresh::VoltUpdateValues, false);
    GetAppHost().RefreshToolDialog(ToolDlgRefresh::XyUpdateValues, false);
}

void CChSetWavePage::ApplyMagnification(bool immediate) {
    DisplayItem* it = ItemOf(View(), m_nChannel, m_nKind);
    chset::ScaleQuantities q;
    // Applies only in magnification mode and only with valid quantities.
    if (!it || it->scaleMode != 0 || !GetQuantities(q))
        return;
    auto* zoom = static_cast<CComboBox*>(GetDlgItem(IDC_ZOOM));
    const int pos = zoom ? zoom->GetCurSel() : -1;
    // Without a valid list selection nothing changes, including the position.
    if (pos < 0 || pos >= chset::kMagCount)
        return;
    const int idx = chset::kMagListIndex[pos];
    const int p = ReadPosition();
    const double offset = chset::PositionToOffset(q, p);
    // magIndex and position are stored on every pane before the ratio and offset are derived from
    // them. ShowValues reads them back afterwards.
    OnEveryPane(View(), m_nChannel, m_nKind, [&](DisplayItem& d) {
        d.magIndex = idx;
        d.position = p;
    });
    SetDisplay(chset::kMagFactor[idx], offset);
    if (m_pOwner)
        m_nKind == 2 ? m_pOwner->RefreshPulseRow(m_nChannel) : m_pOwner->RefreshAnalogRow(m_nChannel);
    Redraw(immediate);
    AfterApply();
}

void CChSetWavePage::ApplyUpperLower(bool immediate) {
    DisplayItem* it = ItemOf(View(), m_nChannel, m_nKind);
    chset::ScaleQuantities q;
    if (!it || it->scaleMode == 0 || !GetQuantities(q))
        return;
    // Both values are read from the edit texts, so typed but unconfirmed text is used.
    const double upper = Spin(IDC_VUPPER_SPIN).ReadBuddyText(), lower = Spin(IDC_VLOWER_SPIN).ReadBuddyText();
    double ratio = 0, offset = 0, range = 0, zero = 0;
    chset::UpperLowerToRatio(q, upper, lower, ratio, offset);
    chset::RatioToRange(q, ratio, offset, range, zero);
    OnEveryPane(View(), m_nChannel, m_nKind, [&](DisplayItem& d) {
        // The derived range per division and the display offset are stored beside upper and lower.
        d.magDerived = range;
        d.offsetDerived = offset;
        d.upper = upper;
        d.lower = lower;
    });
    if (m_pOwner)
        m_nKind == 2 ? m_pOwner->RefreshPulseRow(m_nChannel) : m_pOwner->RefreshAnalogRow(m_nChannel);
    SetDisplay(ratio, offset);
    Redraw(immediate);
    AfterApply();
}

void CChSetWavePage::ApplyRangePosition(bool immediate) {
    DisplayItem* it = ItemOf(View(), m_nChannel, m_nKind);
    chset::ScaleQuantities q;
    if (!it || it->scaleMode == 0 || !GetQuantities(q))
        return;
    // The range and zero position are read from the edit texts. OnReset relies on this after
    // writing them through SetValue.
    const double range = Spin(IDC_RANGE_SPIN).ReadBuddyText(), zero = Spin(IDC_ZERO_SPIN).ReadBuddyText();
    double ratio = 0, offset = 0, upper = 0, lower = 0;
    chset::RangeToRatio(q, range, zero, ratio, offset);
    chset::RangeToUpperLower(q, range, offset, upper, lower);
    // Upper and lower are computed from the unscaled offset. Only the stored and displayed offset
    // is scaled on the 24-division grid: an offset of 0.6 becomes 0.5.
    if (q.grid24)
        offset *= chset::kGrid24;
    OnEveryPane(View(), m_nChannel, m_nKind, [&](DisplayItem& d) {
        d.magDerived = range;
        d.offsetDerived = offset;
        d.upper = upper;
        d.lower = lower;
    });
    SetDisplay(ratio, offset);
    if (m_pOwner)
        m_nKind == 2 ? m_pOwner->RefreshPulseRow(m_nChannel) : m_pOwner->RefreshAnalogRow(m_nChannel);
    Redraw(immediate);
    AfterApply();
}

void CChSetWavePage::OnModeClicked(int id) {
    // When the page is not ready, a click only marks it ready and changes nothing.
    if (!m_bReady) {
        m_bReady = true;
        return;
    }
    const int checked = GetCheckedRadioButton(IDC_MODE_MAG, IDC_MODE_VAR);
    // Handles only the notification of the button that is now checked, so the other button's
    // notification does nothing.
    if (checked != id)
        return;
    const int mode = id == IDC_MODE_VAR ? 1 : 0;
    if (!ItemOf(View(), m_nChannel, m_nKind))
        return;
    // The new mode is stored on every pane before ShowValues, so the matching controls are shown.
    // The immediate apply then recomputes ratio and offset from the newly visible inputs.
    OnEveryPane(View(), m_nChannel, m_nKind, [&](DisplayItem& d) { d.scaleMode = mode; });
    ShowValues();
    if (mode)
        ApplyUpperLower(true);
    else
        ApplyMagnification(true);
}

void CChSetWavePage::OnReset() {
    chset::ScaleQuantities q;
    DisplayItem* it = ItemOf(View(), m_nChannel, m_nKind);
    if (!it || it->scaleMode == 0 || !GetQuantities(q))
        return;
    // Reset is for variable mode only. It sets ratio 1 and offset 0, turned into a range by step
    // 2, with the zero position at 0 for listed units and 50 otherwise.
    const double zero = IsListedUnitMode() ? 0.0 : 50.0;
    double range = 0, unused = 0;
    chset::RatioToRange(q, 1.0, 0.0, range, unused);
    Spin(IDC_ZERO_SPIN).SetValue(zero, false);
    Spin(IDC_RANGE_SPIN).SetValue(range, false);
    // Applies at once through the range path, which reads back the values just set.
    ApplyRangePosition(true);
}

void CChSetWavePage::OnInvert() {
    CWaveBaseView* v = View();
    CLmtrDoc* doc = v ? v->GetLmtrDoc() : nullptr;
    // Inversion exists only for analog channels within the header's analog slots.
    if (!doc || m_nKind != 0 || m_nChannel < 0 || m_nChannel >= lm::header::kAnalogSlots)
        return;
    const bool on = IsDlgButtonChecked(IDC_INVERT) == BST_CHECKED;
    // Written both to the header and to the display items of all panes.
    doc->GetHead(0).m_AnalogCh[m_nChannel].m_bInverted = on ? 1 : 0;
    OnEveryPane(v, m_nChannel, 0, [&](DisplayItem& d) { d.invert = on ? 1 : 0; });
    // The logging views show the polarity too.
    doc->UpdateAllViews(nullptr, kHintLoggingBroadcast);
    if (m_pOwner)
        m_pOwner->RefreshAnalogRow(m_nChannel);
    ShowValues();
    IAppHost& host = GetAppHost();
    host.RefreshToolDialog(ToolDlgRefresh::VoltUpdateValues, false);
    host.RefreshToolDialog(ToolDlgRefresh::XyUpdateValues, false);
    // Besides the volt and XY dialogs, the cursor and info dialogs are refreshed as well, and the
    // views are redrawn at once without the timer.
    host.RefreshToolDialog(ToolDlgRefresh::CsrRefresh, false);
    host.RefreshToolDialog(ToolDlgRefresh::InfoUpdateFromActiveView, true);
    if (m_pOwner)
        m_pOwner->RedrawViews(8);
}

void CChSetWavePage::OnSliderMoved(int pos) {
    m_sliderPos = pos;
    CString text;
    // The thumb value is inverted into the position: thumb 30 shows position 70.
    text.Format("%d", 100 - pos);
    SetText(IDC_POS, text);
    // Slider moves apply through the delayed redraw.
    ApplyMagnification(false);
}

void CChSetWavePage::OnPositionSpin(int delta) {
    CString text;
    // The delta is subtracted, so a delta of -1 raises the position by one.
    text.Format("%d", ReadPosition() - delta);
    SetText(IDC_POS, text);
    ApplyMagnification(false);
}

void CChSetWavePage::RememberFocus() {
    CWnd* f = CWnd::GetFocus();
    // Only a control that is a direct child of this page is remembered; any other focus gives 0.
    m_nFocusId = f && f->GetParent() == this ? f->GetDlgCtrlID() : 0;
}

// --- messages ------------------------------------------------------------------------------------

BOOL CChSetWavePage::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    if (code == BN_CLICKED) {
        switch (id) {
        case IDC_MODE_MAG:
        case IDC_MODE_VAR: OnModeClicked(id); return TRUE;
        case IDC_RESET: OnReset(); return TRUE;
        case IDC_INVERT: OnInvert(); return TRUE;
        default: break;
        }
    }
    // A new zoom selection applies and redraws at once.
    if (code == CBN_SELCHANGE && id == IDC_ZOOM) {
        ApplyMagnification(true);
        return TRUE;
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}

BOOL CChSetWavePage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (hdr && hdr->code == UDN_DELTAPOS && static_cast<int>(hdr->idFrom) == IDC_POS_SPIN) {
        // The up arrow raises the position, whatever delta the control proposes.
        const int delta = reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta;
        // A positive proposed delta becomes -1 and so raises the position by one. Setting the
        // result to 1 stops the up-down control from moving its own position.
        OnPositionSpin(delta > 0 ? -1 : 1);
        if (result) *result = 1;
        return TRUE;
    }
    return CPropertyPage::OnNotify(wParam, lParam, result);
}

BOOL CChSetWavePage::PreTranslateMessage(MSG* pMsg) {
    if (pMsg && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
        CWnd* f = CWnd::GetFocus();
        const int id = f ? f->GetDlgCtrlID() : 0;
        // Enter in an edit applies at once that edit's path and swallows the key. Enter anywhere
        // else goes to the base class.
        if (id == IDC_POS) { ApplyMagnification(true); return TRUE; }
        if (id == IDC_VUPPER || id == IDC_VLOWER) { ApplyUpperLower(true); return TRUE; }
        if (id == IDC_RANGE || id == IDC_ZERO) { ApplyRangePosition(true); return TRUE; }
    }
    return CPropertyPage::PreTranslateMessage(pMsg);
}

LRESULT CChSetWavePage::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    // A value-spin change carries the spin id in wParam. It applies through the matching path with
    // a delayed redraw.
    if (msg == WM_VALUE_SPIN_CHANGED) {
        const int id = static_cast<int>(wParam);
        if (id == IDC_ZERO_SPIN || id == IDC_RANGE_SPIN) ApplyRangePosition(false);
        else if (id == IDC_VUPPER_SPIN || id == IDC_VLOWER_SPIN) ApplyUpperLower(false);
        return 0;
    }
    if ((msg == WM_VSCROLL || msg == WM_HSCROLL) && lParam) {
        CWnd* slider = GetDlgItem(IDC_SLIDER);
        // Only scroll messages from the page's slider are handled. The Qt slider's current
        // position is used when it is available, and the last stored position otherwise.
        if (slider && reinterpret_cast<CWnd*>(lParam) == slider) {
            auto* q = qobject_cast<QSlider*>(slider->GetWidget());
            OnSliderMoved(q ? q->sliderPosition() : m_sliderPos);
            return 0;
        }
    }
    return CPropertyPage::WindowProc(msg, wParam, lParam);
}
