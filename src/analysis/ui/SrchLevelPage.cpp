/*
 * Runs the LEVEL page: one list row per channel condition of the active wave view's document, with
 * the row's SearchCondition in m_conditions found through Record by kind and channel. Selecting a
 * row loads its condition into the method, pattern and filter combos and the level, upper and
 * lower edits (LoadSelection). Leaving the row, pressing Enter or leaving an edit writes them back
 * (CommitRow), and FillRow redraws that row's cells. Checks set each condition's enabled flag and
 * refresh the dialog's buttons. m_bFilling is set during a rebuild so the list's selection
 * notifications neither commit nor load, and OnInitDialog and OnDestroy read and write the
 * conditions and column widths in the "SrchDlg" profile section.
 */
#include "analysis/ui/SrchLevelPage.h"

#include <cmath>
#include <vector>

#include "analysis/AnalysisView.h"
#include "analysis/FilterTable.h"
#include "analysis/ui/SrchDlg.h"
#include "common/LocaleFormats.h"
#include "common/NumberParse.h"
#include "common/ProfileValues.h"
#include "common/controls/ValueColumns.h"
#include "platform/base/StringTable.h"
#include "platform/ui/CEdit.h"
#include "platform/ui/Messages.h"

namespace {
constexpr const char* kSection = "SrchDlg";
constexpr UINT kIdsCh = 15049, kIdsMethod = 15226, kIdsLevel = 15088, kIdsUpper = 15065, kIdsLower = 15066,
               kIdsFilter = 15113, kIdsHigh = 15089, kIdsLow = 15090, kIdsNone = 15072;
constexpr UINT kMethodTexts[] = {15084, 15085, 15086, 15087};
constexpr int kDefaultWidth = 100;
// The columns of the level, upper and lower values.
constexpr int kColLevel = 2, kColLower = 4;

// Always eight decimals, e.g. 1.5 gives "1.50000000" before ApplyDecimalChar. It also serves as
// the formatter that FitColumns measures the widest readings with.
CString Fixed8(double v) {
    char b[64];
    std::snprintf(b, sizeof b, "%.8f", v);
    return ApplyDecimalChar(b);
}

CLmtrDoc* ActiveDoc() {
    IAnalysisView* v = analysisui::ActiveWaveView();
    return v ? v->GetAnalysisDocument() : nullptr;
}

// The value controls that depend on the selected row's kind and method. They are all hidden first,
// and ShowEditControls then shows only the right ones.
const int kValueIds[] = {CSrchLevelPage::IDC_METHOD_LABEL, CSrchLevelPage::IDC_METHOD, CSrchLevelPage::IDC_LEVEL_LABEL,
                         CSrchLevelPage::IDC_LEVEL, CSrchLevelPage::IDC_CHANNEL, CSrchLevelPage::IDC_UPPER_LABEL,
                         CSrchLevelPage::IDC_UPPER, CSrchLevelPage::IDC_LOWER_LABEL, CSrchLevelPage::IDC_LOWER,
                         CSrchLevelPage::IDC_PATTERN_LABEL, CSrchLevelPage::IDC_PATTERN};
} // namespace

CSrchLevelPage::CSrchLevelPage(CSrchDlg* dlg) : CPropertyPage(IDD), m_pDlg(dlg) {
    m_widths.fill(kDefaultWidth);
}

// These three answer null for an index outside their vector, so a row built from a document with
// more channels than the conditions hold gets no record.
SearchCondition* CSrchLevelPage::GetAnalogCondition(int i) {
    return i >= 0 && i < static_cast<int>(m_conditions.analog.size()) ? &m_conditions.analog[i] : nullptr;
}
SearchCondition* CSrchLevelPage::GetPulseCondition(int i) {
    return i >= 0 && i < static_cast<int>(m_conditions.pulse.size()) ? &m_conditions.pulse[i] : nullptr;
}
SearchCondition* CSrchLevelPage::GetLogicCondition(int i) {
    return i >= 0 && i < static_cast<int>(m_conditions.logic.size()) ? &m_conditions.logic[i] : nullptr;
}

// Row kind 0 picks the analog conditions, 2 the pulse ones and any other kind the logic ones. The
// row's channel indexes into the chosen vector.
SearchCondition* CSrchLevelPage::Record(int row) {
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return nullptr;
    const auto& r = m_rows[static_cast<std::size_t>(row)];
    return r.kind == 0 ? GetAnalogCondition(r.channel) : r.kind == 2 ? GetPulseCondition(r.channel)
                                                                      : GetLogicCondition(r.channel);
}

// A zero filter reads "OFF". Otherwise it is shown in divisions: 50 samples at 100 samples per
// division give "0.5DIV". Without a positive samples-per-division value it shows 1.0DIV.
CString CSrchLevelPage::FilterText(std::uint32_t filter) const {
    if (filter == 0)
        return "OFF";
    const double spd = analysisui::DocSamplesPerDiv(ActiveDoc());
    char b[64];
    std::snprintf(b, sizeof b, "%3.1fDIV", spd > 0 ? filter / spd : 1.0);
    return ApplyDecimalChar(b);
}

// With no selection the first choice is used. Without an active document the filter is 1 sample.
std::uint32_t CSrchLevelPage::FilterFromCombo() const {
    const int i = m_filter.GetCurSel() < 0 ? 0 : m_filter.GetCurSel();
    CLmtrDoc* doc = ActiveDoc();
    if (!doc)
        return 1;
    return analysis::FilterSamples(i, analysisui::DocSamplesPerDiv(doc));
}

BOOL CSrchLevelPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    m_conditions.LoadProfile();
    // A stored width other than the default is the user's; the others are fitted.
    int widths[6];
    // Six widths, one per column; any width not stored comes back as the 100 default.
    ReadProfileColumnWidths(kSection, "ColWidth", widths, 6, kDefaultWidth);
    for (int i = 0; i < 6; ++i) m_widths[static_cast<std::size_t>(i)] = widths[i];
    m_list.SubclassDlgItem(IDC_LIST, this);
    m_method.SubclassDlgItem(IDC_METHOD, this);
    m_pattern.SubclassDlgItem(IDC_PATTERN, this);
    m_filter.SubclassDlgItem(IDC_FILTER, this);
    m_list.SetOwnerDraw(true);
    m_list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    const UINT titles[] = {kIdsCh, kIdsMethod, kIdsLevel, kIdsUpper, kIdsLower, kIdsFilter};
    for (int c = 0; c < 6; ++c) {
        m_list.InsertColumnRes(titles[c], c, m_widths[static_cast<std::size_t>(c)], c == 0 ? LVCFMT_LEFT : LVCFMT_RIGHT);
        RestoreColumnWidth(m_list, c, m_widths[static_cast<std::size_t>(c)], kDefaultWidth);
    }
    for (UINT id : kMethodTexts) m_method.AddString(LoadStringResource(id));
    // Low goes in at index 0 and High at index 1, matching the rule that a pattern above 0 means
    // High.
    m_pattern.AddString(LoadStringResource(kIdsLow));
    m_pattern.AddString(LoadStringResource(kIdsHigh));
    for (int i = 0; i < analysis::kFilterChoices; ++i) m_filter.AddString(analysis::FilterChoiceText(i));
    m_method.SetCurSel(0);
    m_pattern.SetCurSel(0);
    m_filter.SetCurSel(0);
    CheckRadioButton(IDC_OR, IDC_AND, m_conditions.andOr == 1 ? IDC_AND : IDC_OR);
    SetDlgItemText(IDC_LEVEL, analysisui::FormatTrimmed(m_dLevel));
    SetDlgItemText(IDC_UPPER, analysisui::FormatTrimmed(m_dUpper));
    SetDlgItemText(IDC_LOWER, analysisui::FormatTrimmed(m_dLower));
    RebuildList();
    ShowEditControls();
    return TRUE;
}

// The AND/OR choice is kept only when the edits parse, but the shown row is committed either way.
// CommitRow itself skips the values of a row with a bad edit.
void CSrchLevelPage::OnDestroy() {
    if (ValidateEdits())
        m_conditions.andOr = IsDlgButtonChecked(IDC_AND) ? 1 : 0;
    CommitRow(m_nSelected);
    WriteProfileColumnWidths(
        kSection, "ColWidth",
        [this](int c) { return ColumnWidthToStore(m_list, c, kDefaultWidth); }, 6);
    m_conditions.SaveProfile();
    m_rows.clear();
    m_nSelected = -1;
    CPropertyPage::OnDestroy();
}

void CSrchLevelPage::FillRow(int row) {
    SearchCondition* c = Record(row);
    if (!c)
        return;
    const auto& r = m_rows[static_cast<std::size_t>(row)];
    CString cells[5];
    // Kind 1 rows show only their pattern in column 1, so their level, upper and lower cells
    // become empty. For other kinds, methods 0, 1 and 4 show a level and 2, 3 and 5 show upper and
    // lower; the others get the none text. Only methods 0 to 3 have a name.
    if (r.kind == 1) {
        cells[0] = LoadStringResource(c->pattern > 0 ? kIdsHigh : kIdsLow);
    } else {
        cells[0] = c->method >= 0 && c->method <= 3 ? LoadStringResource(kMethodTexts[c->method]) : CString();
        const bool level = c->method == 0 || c->method == 1 || c->method == 4;
        const bool window = c->method == 2 || c->method == 3 || c->method == 5;
        const CString none = LoadStringResource(kIdsNone);
        cells[1] = level ? Fixed8(c->level) : none;
        cells[2] = window ? Fixed8(c->upper) : none;
        cells[3] = window ? Fixed8(c->lower) : none;
    }
    cells[4] = FilterText(c->filter);
    // cells[0] goes to column 1, since column 0 holds the channel label. Only changed cells are
    // written, to spare redraws.
    for (int col = 1; col <= 5; ++col)
        if (m_list.GetItemText(row, col) != cells[col - 1])
            m_list.SetSubItemText(row, col, cells[col - 1]);
    // A level typed or taken from a cursor may be wider than the ones before.
    if (!m_bFilling)
        FitColumns();
}

void CSrchLevelPage::FitColumns() {
    m_list.GrowColumnsToTexts();
    const std::vector<CString> widest = WidestReadingTexts(Fixed8);
    // Columns 2 to 4 (level, upper, lower) are widened to fit the widest reading Fixed8 can give,
    // not just the values on screen.
    for (int c = kColLevel; c <= kColLower; ++c)
        WidenColumnToTexts(m_list, c, widest);
}

void CSrchLevelPage::RebuildList() {
    IAnalysisView* view = analysisui::ActiveWaveView();
    if (!view || !m_list.IsWindow())
        return;
    // m_bFilling keeps the list's selection and check notifications, and FillRow's column fitting,
    // quiet until the whole list is built; FitColumns then runs once.
    m_bFilling = true;
    m_list.SetRedraw(FALSE);
    m_list.DeleteAllItems();
    m_rows = analysisui::ConditionRows(view->GetAnalysisDocument());
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const auto& r = m_rows[i];
        m_list.InsertChannelItem(static_cast<int>(i), r.label, r.channel, view->GetItemColor(r.kind, r.channel), r.kind,
                                 0);
        FillRow(static_cast<int>(i));
    }
    // The view keeps the last selected row; a stored row that is out of range falls back to the
    // first.
    int sel = view->GetLevelPageRow();
    if (sel < 0 || sel >= static_cast<int>(m_rows.size()))
        sel = 0;
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (SearchCondition* c = Record(static_cast<int>(i)))
            m_list.SetCheck(static_cast<int>(i), c->enabled ? TRUE : FALSE);
    // Cleared so that no earlier row counts as shown while LoadSelection takes the new one.
    m_nSelected = -1;
    if (!m_rows.empty()) {
        m_list.SetItemState(sel, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_list.EnsureVisible(sel, FALSE);
        LoadSelection(sel);
    }
    FitColumns();
    m_list.SetRedraw(TRUE);
    m_bFilling = false;
    ShowEditControls();
}

void CSrchLevelPage::RefreshListTexts() {
    if (!m_list.IsWindow())
        return;
    // Only the channel labels in column 0 are refreshed, over as many rows as both lists share;
    // conditions and selection stay as they are.
    const auto fresh = analysisui::ConditionRows(ActiveDoc());
    for (std::size_t i = 0; i < m_rows.size() && i < fresh.size(); ++i)
        if (m_list.GetItemText(static_cast<int>(i), 0) != fresh[i].label)
            m_list.SetItemText(static_cast<int>(i), 0, fresh[i].label);
}

void CSrchLevelPage::UpdateItemColors() {
    IAnalysisView* view = analysisui::ActiveWaveView();
    if (!view || !m_list.IsWindow())
        return;
    m_list.SetRedraw(FALSE);
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        m_list.SetItemColor(static_cast<int>(i), view->GetItemColor(m_rows[i].kind, m_rows[i].channel));
    m_list.SetRedraw(TRUE);
}

void CSrchLevelPage::UpdateControls() {
    const bool on = analysisui::ActiveWaveView() != nullptr;
    // With no wave view the rows are dropped and the value controls hidden, so nothing can edit a
    // condition that has no channel to go with it.
    if (!on) {
        m_list.DeleteAllItems();
        m_rows.clear();
        m_nSelected = -1;
        for (int id : kValueIds)
            if (CWnd* w = GetDlgItem(id))
                w->ShowWindow(SW_HIDE);
    }
    for (int id : {IDC_OR, IDC_AND, IDC_RESET, IDC_METHOD, IDC_PATTERN, IDC_FILTER, IDC_LEVEL, IDC_UPPER, IDC_LOWER,
                   IDC_LIST, IDC_CHANNEL, IDC_METHOD_LABEL, IDC_LEVEL_LABEL, IDC_UPPER_LABEL, IDC_LOWER_LABEL,
                   IDC_PATTERN_LABEL, IDC_FILTER_LABEL, IDC_TYPE})
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(on);
}

void CSrchLevelPage::ShowEditControls() {
    for (int id : kValueIds)
        if (CWnd* w = GetDlgItem(id))
            w->ShowWindow(SW_HIDE);
    auto show = [&](std::initializer_list<int> ids) {
        for (int id : ids)
            if (CWnd* w = GetDlgItem(id))
                w->ShowWindow(SW_SHOW);
    };
    // The pattern controls are shown for a kind 1 row, upper and lower for methods 2, 3 and 5, and
    // the level for every other method. With no row selected only the filter remains.
    if (m_nSelected >= 0 && m_nSelected < static_cast<int>(m_rows.size())) {
        const auto& r = m_rows[static_cast<std::size_t>(m_nSelected)];
        const SearchCondition* c = Record(m_nSelected);
        if (r.kind == 1) {
            show({IDC_PATTERN_LABEL, IDC_PATTERN});
        } else if (c->method == 2 || c->method == 3 || c->method == 5) {
            show({IDC_METHOD_LABEL, IDC_METHOD, IDC_UPPER_LABEL, IDC_UPPER, IDC_LOWER_LABEL, IDC_LOWER, IDC_CHANNEL});
        } else {
            show({IDC_METHOD_LABEL, IDC_METHOD, IDC_LEVEL_LABEL, IDC_LEVEL, IDC_CHANNEL});
        }
    }
    show({IDC_FILTER});
}

// All three edits are parsed before any is stored, so values are taken all or none. The first one
// that does not parse, or is infinite or NaN, gets back its last good value, is focused and
// selected, and false is returned. Without a window the check passes.
bool CSrchLevelPage::ValidateEdits() {
    if (!IsWindow())
        return true;
    const struct {
        int id;
        double* value;
    } edits[] = {{IDC_LEVEL, &m_dLevel}, {IDC_UPPER, &m_dUpper}, {IDC_LOWER, &m_dLower}};
    double parsed[3] = {};
    for (int i = 0; i < 3; ++i) {
        CString text;
        GetDlgItemText(edits[i].id, text);
        if (!ParseDouble(text, parsed[i]) || !std::isfinite(parsed[i])) {
            SetDlgItemText(edits[i].id, analysisui::FormatTrimmed(*edits[i].value));
            if (auto* e = static_cast<CEdit*>(GetDlgItem(edits[i].id))) {
                e->SetFocus();
                e->SetSel(0, -1);
            }
            return false;
        }
    }
    for (int i = 0; i < 3; ++i) *edits[i].value = parsed[i];
    return true;
}

void CSrchLevelPage::CommitRow(int row) {
    SearchCondition* c = Record(row);
    if (!c)
        return;
    // A kind 1 row takes only its pattern and filter, and does not depend on the numeric edits.
    // Other rows take nothing at all when an edit is bad, though FillRow still redraws.
    if (m_rows[static_cast<std::size_t>(row)].kind == 1) {
        c->pattern = m_pattern.GetCurSel() > 0 ? 1 : 0;
        c->filter = FilterFromCombo();
    } else if (ValidateEdits()) {
        c->method = m_method.GetCurSel() < 0 ? 0 : m_method.GetCurSel();
        c->level = m_dLevel;
        c->upper = m_dUpper;
        c->lower = m_dLower;
        c->filter = FilterFromCombo();
    }
    FillRow(row);
}

void CSrchLevelPage::LoadSelection(int row) {
    SearchCondition* c = Record(row);
    if (!c)
        return;
    m_nSelected = row;
    const auto& r = m_rows[static_cast<std::size_t>(row)];
    const double spd = analysisui::DocSamplesPerDiv(ActiveDoc());
    // The stored filter, a sample count, is turned back into a combo index using the current
    // samples per division.
    m_filter.SetCurSel(analysis::FilterChoiceOf(c->filter, spd > 0 ? spd : 1.0));
    if (r.kind == 1) {
        m_pattern.SetCurSel(c->pattern > 0 ? 1 : 0);
    } else {
        // Methods outside 0 to 3 have no entry in the combo, so the combo shows the first method.
        m_method.SetCurSel(c->method >= 0 && c->method <= 3 ? c->method : 0);
        m_dLevel = c->level;
        m_dUpper = c->upper;
        m_dLower = c->lower;
        SetDlgItemText(IDC_LEVEL, analysisui::FormatTrimmed(m_dLevel));
        SetDlgItemText(IDC_UPPER, analysisui::FormatTrimmed(m_dUpper));
        SetDlgItemText(IDC_LOWER, analysisui::FormatTrimmed(m_dLower));
        SetDlgItemText(IDC_CHANNEL, r.name + "[" + r.unit + "]:");
    }
    ShowEditControls();
    // The view remembers the row, so RebuildList selects it again later.
    if (IAnalysisView* view = analysisui::ActiveWaveView())
        view->SetLevelPageRow(row);
}

// Counts the list's check boxes, not the conditions' enabled flags, so it matches what is on
// screen.
int CSrchLevelPage::CountCheckedRows() const {
    int n = 0;
    for (int i = 0; i < m_list.GetItemCount(); ++i)
        if (m_list.GetCheck(i))
            ++n;
    return n;
}

void CSrchLevelPage::SetChannelCondition(int method, std::uint32_t filter, std::uint32_t key, double level,
                                         double upper, double lower, bool resetFirst) {
    if (resetFirst)
        m_conditions.Reset();
    // The key keeps the kind in its high 16 bits and the channel in its low 16: 0x00010003 gives
    // kind 1 and channel 3. Kind 0 sets the analog condition and kind 1 the pulse one; any other
    // kind sets none, but the list is still rebuilt.
    const int kind = static_cast<int>(key >> 16), ch = static_cast<int>(key & 0xFFFF);
    SearchCondition* c = kind == 0 ? GetAnalogCondition(ch) : kind == 1 ? GetPulseCondition(ch) : nullptr;
    if (c) {
        c->enabled = true;
        c->method = method;
        c->level = level;
        c->upper = upper;
        c->lower = lower;
        c->filter = filter;
        m_dLevel = level;
        m_dUpper = upper;
        m_dLower = lower;
    }
    // The rebuild must not take the edits back into the record just set.
    m_nSelected = -1;
    RebuildList();
}

void CSrchLevelPage::OnReset() {
    m_conditions.Reset();
    m_nSelected = -1;
    RebuildList();
    if (m_pDlg)
        m_pDlg->UpdateButtons();
}

void CSrchLevelPage::OnEnter(int id) {
    // CommitRow validates again. The check here only keeps a bad edit from committing the other
    // fields of the row.
    if ((id == IDC_LEVEL || id == IDC_UPPER || id == IDC_LOWER) && ValidateEdits())
        CommitRow(m_nSelected);
}

BOOL CSrchLevelPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    switch (id) {
    case IDC_METHOD:
        if (code == CBN_SELCHANGE) {
            // A method change is stored at once, not at the next commit, so ShowEditControls can
            // swap between the level edit and the upper and lower edits for it.
            if (SearchCondition* c = Record(m_nSelected); c && m_rows[m_nSelected].kind != 1)
                c->method = m_method.GetCurSel() < 0 ? 0 : m_method.GetCurSel();
            ShowEditControls();
            FillRow(m_nSelected);
        }
        return TRUE;
    case IDC_FILTER:
        if (code == CBN_SELCHANGE)
            if (SearchCondition* c = Record(m_nSelected)) {
                c->filter = FilterFromCombo();
                FillRow(m_nSelected);
            }
        return TRUE;
    case IDC_PATTERN:
        if (code == CBN_SELCHANGE)
            if (SearchCondition* c = Record(m_nSelected); c && m_rows[m_nSelected].kind == 1) {
                c->pattern = m_pattern.GetCurSel() > 0 ? 1 : 0;
                FillRow(m_nSelected);
            }
        return TRUE;
    case IDC_LEVEL:
    case IDC_UPPER:
    case IDC_LOWER:
        // Leaving one of the three edits commits it just as Enter does.
        if (code == EN_KILLFOCUS)
            OnEnter(id);
        return TRUE;
    case IDC_OR:
    case IDC_AND:
        if (code == BN_CLICKED)
            m_conditions.andOr = IsDlgButtonChecked(IDC_AND) ? 1 : 0;
        return TRUE;
    case IDC_RESET:
        if (code == BN_CLICKED)
            OnReset();
        return TRUE;
    default: break;
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}

LRESULT CSrchLevelPage::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    // For the color list's notifications, lParam carries the row index.
    const int row = static_cast<int>(lParam);
    switch (msg) {
    case WM_COLORLIST_SEL_CHANGING:
        // Only the row whose fields are shown is committed as the selection leaves it; the new row
        // is loaded once the change is done.
        if (!m_bFilling && row == m_nSelected)
            CommitRow(row);
        return 0;
    case WM_COLORLIST_SEL_CHANGED:
        if (!m_bFilling)
            LoadSelection(row);
        return 0;
    case WM_COLORLIST_CHECK_CHANGED:
        if (SearchCondition* c = Record(row)) {
            c->enabled = m_list.GetCheck(row) != 0;
            if (m_pDlg && !m_bFilling)
                m_pDlg->UpdateButtons();
        }
        return 0;
    default: break;
    }
    return CPropertyPage::WindowProc(msg, wParam, lParam);
}

void CSrchLevelPage::SaveFocus() {
    CWnd* focus = CWnd::GetFocus();
    // Only a control of this page is remembered; 0 means none.
    m_nFocusId = focus && IsChild(focus) ? focus->GetDlgCtrlID() : 0;
}

void CSrchLevelPage::RestoreFocus() {
    // A control hidden since it was saved, such as the level edit after the method changed, is not
    // focused.
    CWnd* w = m_nFocusId ? GetDlgItem(m_nFocusId) : nullptr;
    if (w && w->IsWindowVisible())
        w->SetFocus();
}
