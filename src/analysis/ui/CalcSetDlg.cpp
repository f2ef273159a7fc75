/*
 * Edits a copy of one range's calculation settings (m_settings, set by the caller) in a modal
 * dialog. It offers an item check list, a channel check list and a panel for the selected channel
 * (m_shown). The panel is stored back through CCalcSetModel whenever the selection leaves a
 * channel and on OK and Save; a failing level or rise/fall check keeps the selection and the
 * dialog open. Item and channel checks reach m_settings only in GatherChecks, on OK or Save. Save
 * and Load work on named files in m_strFolder through calcsetfile; CCalcSetLoadDlg lists the saved
 * names, lets the user delete one, and returns the chosen file's path.
 */
#include "analysis/ui/CalcSetDlg.h"

#include "analysis/CalcModel.h"
#include "analysis/CalcSettingsFile.h"
#include "analysis/ChannelReader.h"
#include "analysis/FilterTable.h"
#include "analysis/LevelConditions.h"
#include "common/controls/CInputBoxDlg.h"
#include "common/controls/PathFunctions.h"
#include "common/controls/ShellFunctions.h"
#include "document/LmtrDoc.h"
#include "platform/base/Profile.h"
#include "platform/base/StringTable.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/Messages.h"

namespace {
constexpr UINT kIdsUp = 15116, kIdsDown = 15117, kIdsSavePrompt = 15118, kIdsSaveCaption = 15119,
               kIdsNewSettings = 15120, kIdsFolder = 15121, kIdsNoSaved = 15125;
} // namespace

// A '/' is added only when the application data path is non-empty and lacks one; with an empty
// path the result is only the folder name from the string table.
CString DefaultCalcSetFolder() {
    CString folder = GetSpecialFolderPath(CSIDL_APPDATA);
    if (folder.GetLength() > 0 && folder[folder.GetLength() - 1] != '/')
        folder += '/';
    folder += LoadStringResource(kIdsFolder);
    return folder;
}

CCalcSetDlg::CCalcSetDlg(CWnd* parent) : CDialog(IDD, parent) {}

// Without a document the dialog counts as not paired, so the item list has its non-paired length
// and the rise/fall controls stay enabled.
bool CCalcSetDlg::Paired() const { return m_pDoc && m_pDoc->HasPairedSamples(); }

// The controls are always bound. Values are exchanged only for a shown analog or pulse row, and
// rise/fall only while enabled, where a value outside 5 to 30 makes UpdateData(TRUE) fail.
void CCalcSetDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ITEMS, m_items);
    DDX_Control(pDX, IDC_CHANNELS, m_channels);
    DDX_Control(pDX, IDC_SLOPE, m_slope);
    DDX_Control(pDX, IDC_FILTER, m_filter);
    DDX_Control(pDX, IDC_LEVEL, m_level);
    DDX_Control(pDX, IDC_RISEFALL, m_riseFall);
    DDX_Control(pDX, IDC_RISEFALL_SPIN, m_spin);
    // Only the analog and pulse rows have a level and a rise/fall percentage to check.
    const bool values = m_shown >= 0 && m_shown < static_cast<int>(m_rows.size()) &&
                        m_rows[static_cast<std::size_t>(m_shown)].kind != kCalcLogic;
    if (values) {
        DDX_Text(pDX, IDC_LEVEL, m_dLevel);
        if (m_riseFall.IsWindowEnabled()) {
            DDX_Text(pDX, IDC_RISEFALL, m_nRiseFall);
            DDV_MinMaxUInt(pDX, m_nRiseFall, 5, 30);
        }
    }
}

// How many item rows there are depends on whether samples are paired. Each channel row carries its
// Data() as item data, and the spin range matches the 5 to 30 check in DoDataExchange.
BOOL CCalcSetDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const bool paired = Paired();
    for (int r = 0; r < CCalcSetModel::ItemRowCount(paired); ++r)
        m_items.AddString(CalcItemCaption(CCalcSetModel::kItemOfRow[r], false));
    if (m_pDoc)
        m_rows = CCalcSetModel::ChannelRows(*m_pDoc);
    for (const auto& row : m_rows) {
        const int i = m_channels.AddString(row.label);
        m_channels.SetItemData(i, row.Data());
    }
    m_slope.AddString(LoadStringResource(kIdsUp));
    m_slope.AddString(LoadStringResource(kIdsDown));
    for (int i = 0; i < analysis::kFilterChoices; ++i) m_filter.AddString(analysis::FilterChoiceText(i));
    m_spin.SetRange32(5, 30);
    for (int id : {IDC_RISEFALL_LABEL, IDC_RISEFALL, IDC_RISEFALL_SPIN})
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(!paired);
    UpdateControls();
    return TRUE;
}

// Sets every check from m_settings and moves the panel back to the first channel, or to none when
// there are no rows. It runs at start and after Reset and Load, because those replace the whole
// settings.
void CCalcSetDlg::UpdateControls() {
    const auto checks = CCalcSetModel::ItemChecks(m_settings, Paired());
    for (std::size_t r = 0; r < checks.size() && static_cast<int>(r) < m_items.GetCount(); ++r)
        m_items.SetCheck(static_cast<int>(r), checks[r] ? 1 : 0);
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        const auto& row = m_rows[r];
        bool on = false;
        if (row.kind == kCalcAnalog)
            on = m_settings.analog[static_cast<std::size_t>(row.channel)].enabled != 0;
        else if (row.kind == kCalcPulse)
            on = m_settings.pulse[static_cast<std::size_t>(row.channel)].enabled != 0;
        else
            on = m_settings.logic[static_cast<std::size_t>(row.channel)].enabled != 0;
        m_channels.SetCheck(static_cast<int>(r), on ? 1 : 0);
    }
    // An empty channel list leaves nothing selected (-1), and the panel then shows defaults.
    m_shown = m_rows.empty() ? -1 : 0;
    if (m_shown >= 0)
        m_channels.SetCurSel(0);
    ShowChannelSettings();
}

// With no row shown, the panel is filled from a default Shown. The level and rise/fall controls
// appear only when the model reports level controls for the row.
void CCalcSetDlg::ShowChannelSettings() {
    const bool any = m_shown >= 0 && m_shown < static_cast<int>(m_rows.size());
    const auto row = any ? m_rows[static_cast<std::size_t>(m_shown)] : CCalcSetModel::ChannelRow{};
    const CCalcSetModel::Shown s = any ? CCalcSetModel::ShowChannel(m_settings, row, m_pDoc) : CCalcSetModel::Shown{};
    SetDlgItemText(IDC_CH_NAME, any ? row.label : CString());
    m_slope.SetCurSel(s.slope == 1 ? 1 : 0);
    m_filter.SetCurSel(s.filterIndex);
    const bool values = any && s.levelControls;
    for (int id : {IDC_LEVEL_LABEL, IDC_LEVEL, IDC_UNIT, IDC_RISEFALL_LABEL, IDC_RISEFALL, IDC_RISEFALL_SPIN})
        if (CWnd* w = GetDlgItem(id))
            w->ShowWindow(values ? SW_SHOW : SW_HIDE);
    if (values) {
        SetDlgItemText(IDC_UNIT, s.unitText);
        m_dLevel = s.level;
        m_nRiseFall = static_cast<UINT>(s.riseFall);
        UpdateData(FALSE);
    }
}

// Returns true when no channel is shown and false when validation or the model's StoreChannel
// rejects the edits, leaving m_settings for that channel as StoreChannel left it. Logic rows skip
// UpdateData because they have no level or rise/fall value.
bool CCalcSetDlg::SaveChannelSettings() {
    if (m_shown < 0 || m_shown >= static_cast<int>(m_rows.size()))
        return true;
    const auto& row = m_rows[static_cast<std::size_t>(m_shown)];
    if (row.kind != kCalcLogic && !UpdateData(TRUE))
        return false;
    CCalcSetModel::Edited e;
    e.slope = m_slope.GetCurSel() == 1 ? 1 : 0;
    e.filterIndex = m_filter.GetCurSel() < 0 ? 0 : m_filter.GetCurSel();
    e.levelText = analysis::FormatFixed6(m_dLevel);
    char b[16];
    // A disabled rise/fall field, as with paired samples, is stored as 10 whatever the edit shows.
    std::snprintf(b, sizeof b, "%u", m_riseFall.IsWindowEnabled() ? m_nRiseFall : 10u);
    e.riseFallText = b;
    // The level goes in as entered, not as its six-decimal text.
    const double level = m_dLevel;
    if (!CCalcSetModel::StoreChannel(m_settings, row, e, m_pDoc))
        return false;
    // After StoreChannel succeeds, the exact entered level replaces the one taken from the text;
    // logic rows have no level.
    if (row.kind == kCalcAnalog)
        m_settings.analog[static_cast<std::size_t>(row.channel)].level = level;
    else if (row.kind == kCalcPulse)
        m_settings.pulse[static_cast<std::size_t>(row.channel)].level = level;
    return true;
}

// Returns -1 when no row has that kind and channel.
int CCalcSetDlg::FindChannelRow(int kind, int channel) const {
    for (std::size_t r = 0; r < m_rows.size(); ++r)
        if (m_rows[r].kind == kind && m_rows[r].channel == channel)
            return static_cast<int>(r);
    return -1;
}

// Item checks go through the model's mapping, and each channel row's check sets its enabled flag
// to 1 or 0.
void CCalcSetDlg::GatherChecks() {
    std::vector<bool> checks(static_cast<std::size_t>(m_items.GetCount()));
    for (std::size_t r = 0; r < checks.size(); ++r) checks[r] = m_items.GetCheck(static_cast<int>(r)) != 0;
    CCalcSetModel::GatherItemChecks(m_settings, checks);
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        const std::uint32_t on = m_channels.GetCheck(static_cast<int>(r)) ? 1 : 0;
        const auto& row = m_rows[r];
        if (row.kind == kCalcAnalog)
            m_settings.analog[static_cast<std::size_t>(row.channel)].enabled = on;
        else if (row.kind == kCalcPulse)
            m_settings.pulse[static_cast<std::size_t>(row.channel)].enabled = on;
        else
            m_settings.logic[static_cast<std::size_t>(row.channel)].enabled = on;
    }
}

// A failing panel check leaves the dialog open with nothing gathered.
void CCalcSetDlg::OnOK() {
    if (!SaveChannelSettings())
        return;
    GatherChecks();
    EndDialog(IDOK);
}

// Every setting returns to its default, including edits in the panel that were not yet stored.
void CCalcSetDlg::OnReset() {
    m_settings = MakeDefaultCalcSettings();
    UpdateControls();
}

// The panel and checks are stored first so the file holds what the dialog shows. The name prompt
// repeats while MakeSettingsPath returns 1, starting from the last text entered; a result of 2 or
// a cancelled prompt saves nothing.
void CCalcSetDlg::OnSave() {
    if (!SaveChannelSettings())
        return;
    GatherChecks();
    CString text = LoadStringResource(kIdsNewSettings);
    for (;;) {
        CInputBoxDlg box(this);
        box.m_strCaption = LoadStringResource(kIdsSaveCaption);
        box.m_strLabel = LoadStringResource(kIdsSavePrompt);
        box.m_strText = text;
        if (box.DoModal() != IDOK)
            return;
        CString name = box.GetText();
        const int r = calcsetfile::MakeSettingsPath(m_strFolder, name);
        if (r == 2)
            return;
        if (r == 1) {
            text = box.GetText();
            continue;
        }
        calcsetfile::SaveSettingsFile(name, m_settings);
        return;
    }
}

// Nothing changes unless a name was chosen, its file exists and it loads. The loaded path is kept
// for the caller, which remembers it as the auto-load file.
void CCalcSetDlg::OnLoad() {
    CCalcSetLoadDlg dlg(this);
    dlg.m_strFolder = m_strFolder;
    if (dlg.DoModal() != IDOK || dlg.m_strPath.IsEmpty() || !FileExists(dlg.m_strPath))
        return;
    // Edits not yet stored are replaced; a file that fails changes nothing.
    if (!calcsetfile::LoadSettingsFile(dlg.m_strPath, m_settings))
        return;
    UpdateControls();
    m_strLoadedPath = dlg.m_strPath;
}

// A change of channel selection stores the shown channel first. If that fails, the list is moved
// back to the shown row, found by its kind and channel. Code 0 also counts, so menu commands reach
// the switch as well as button clicks.
BOOL CCalcSetDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == IDC_CHANNELS && code == LBN_SELCHANGE) {
        const int sel = m_channels.GetCurSel();
        if (sel != m_shown) {
            if (!SaveChannelSettings()) {
                const auto& row = m_rows[static_cast<std::size_t>(m_shown)];
                m_channels.SetCurSel(FindChannelRow(row.kind, row.channel));
            } else {
                m_shown = sel;
                ShowChannelSettings();
            }
        }
        return TRUE;
    }
    if (code == BN_CLICKED || code == 0) {
        switch (id) {
        case IDC_LOAD: OnLoad(); return TRUE;
        case IDC_SAVE: OnSave(); return TRUE;
        case IDC_RESET: OnReset(); return TRUE;
        case ID_SHOW_ALL_ANALOG: case ID_HIDE_ALL_ANALOG: case ID_SHOW_ALL_LOGIC: case ID_HIDE_ALL_LOGIC: {
            // Show and hide change only the channel checks; they reach m_settings in GatherChecks.
            const int kind = (id == ID_SHOW_ALL_ANALOG || id == ID_HIDE_ALL_ANALOG) ? kCalcAnalog : kCalcLogic;
            const bool on = id == ID_SHOW_ALL_ANALOG || id == ID_SHOW_ALL_LOGIC;
            for (std::size_t r = 0; r < m_rows.size(); ++r)
                if (m_rows[r].kind == kind)
                    m_channels.SetCheck(static_cast<int>(r), on ? 1 : 0);
            return TRUE;
        }
        case ID_ITEMS_ON: case ID_ITEMS_OFF: {
            // Rows 0 to 23: OPERATING RATE keeps its check.
            for (int r = 0; r < m_items.GetCount() && r < 24; ++r) m_items.SetCheck(r, id == ID_ITEMS_ON ? 1 : 0);
            return TRUE;
        }
        // The area/integral choice goes straight to the calculation dialog's profile section,
        // where CCalcDlg::ReadProfile reads it.
        case ID_CALC_INTEGRAL: WriteProfileInt("CalcDlg", "AreaIntegral", 1); return TRUE;
        case ID_CALC_AREA: WriteProfileInt("CalcDlg", "AreaIntegral", 0); return TRUE;
        default: break;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

// --- CCalcSetLoadDlg ---

CCalcSetLoadDlg::CCalcSetLoadDlg(CWnd* parent) : CDialog(IDD, parent) {}

// With no saved names, the user is told so and the dialog ends as cancelled straight away.
BOOL CCalcSetLoadDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_names.SubclassDlgItem(IDC_NAMES, this);
    FillList();
    if (m_names.GetCount() == 0) {
        AfxMessageBox(kIdsNoSaved);
        EndDialog(IDCANCEL);
        return TRUE;
    }
    return TRUE;
}

// Refilling clears the chosen path and disables OK and Delete until a name is selected again.
void CCalcSetLoadDlg::FillList() {
    m_names.ResetContent();
    for (const CString& n : calcsetfile::ListSettingsNames(m_strFolder)) m_names.AddString(n);
    m_strPath.Empty();
    for (int id : {static_cast<int>(IDOK), static_cast<int>(IDC_DELETE)})
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(FALSE);
}

// OK and Delete are enabled only while a name is selected, and the path is joined from the folder
// and that name.
void CCalcSetLoadDlg::OnSelChange() {
    const int sel = m_names.GetCurSel();
    for (int id : {static_cast<int>(IDOK), static_cast<int>(IDC_DELETE)})
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(sel >= 0);
    m_strPath = sel >= 0 ? calcsetfile::JoinSettingsPath(m_strFolder, m_names.GetText(sel)) : CString();
}

BOOL CCalcSetLoadDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == IDC_NAMES && code == LBN_SELCHANGE) {
        OnSelChange();
        return TRUE;
    }
    // A double-click selects the name under the click and closes with OK when a name is selected.
    if (id == IDC_NAMES && code == LBN_DBLCLK) {
        OnSelChange();
        if (!m_strPath.IsEmpty())
            EndDialog(IDOK);
        return TRUE;
    }
    // After the file is removed the list is refilled, which also clears the selection and the
    // path.
    if (id == IDC_DELETE && code == BN_CLICKED) {
        if (!m_strPath.IsEmpty() && FileExists(m_strPath))
            std::remove(m_strPath.GetString());
        FillList();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}
