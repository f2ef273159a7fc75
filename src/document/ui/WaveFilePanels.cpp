/*
 * Three child panels that the waveform file dialogs show below their standard controls. The info
 * panel writes the texts that ReadFileInfoTexts gets from a file into fixed static controls, and
 * clears them when the read fails. The save panel edits the command's ConvertOptions and
 * open-after flag by reference: it sets up from them in OnInitDialog, keeps the enabling and the
 * row count in step with the file type and the thin-out edit, and writes the controls back only in
 * OnDestroy. The batch panel keeps its values in public members, which TakeControls and OnDestroy
 * refresh. The thin-out helpers in the anonymous namespace are shared by both option panels.
 */
#include "document/ui/WaveFilePanels.h"

#include <algorithm>
#include <cstdlib>

#include "common/controls/ShellFunctions.h"
#include "platform/base/MessageBox.h"
#include "platform/base/StringTable.h"
#include "platform/ui/Messages.h"

namespace {
constexpr UINT kIdsThinOutRange = 20111; // "Enter any value from 1 to 10000 for thinout count."
constexpr UINT kIdsRows = 20550;         // "Saved data num. : %d "
constexpr UINT kIdsTimeFirst = 20530;    // "Second", "Date", "Trigger time", "Point"
constexpr UINT kIdsTabFirst = 20600;     // "Analog", "Pulse", "Logic"
constexpr UINT kIdsFormatFirst = 20560;  // "CSV(...)", "Text(Space ...)", "Text(TAB ...)"
constexpr UINT kIdsOutputFolder = 20212; // "Please select the output folder."
constexpr int kMaxThinOut = 10000;

// The edit's number: -1 for a text that is no number (empty is handled by the callers).
long long EditNumber(const CWnd& wnd, int id, bool& empty) {
    CString text;
    wnd.GetDlgItemText(id, text);
    text.Trim();
    empty = text.IsEmpty();
    if (empty)
        return 0;
    char* end = nullptr;
    const long long v = std::strtoll(text, &end, 10);
    return end && *end == 0 ? v : -1;
}

bool ThinOutInRange(long long v) { return v >= 1 && v <= kMaxThinOut; }

// The thin-out edit's count as the dialogs keep it: 0 for an empty or non-numeric text.
std::int32_t ThinOutValue(const CWnd& wnd, int id) {
    bool empty = false;
    const long long v = EditNumber(wnd, id, empty);
    // Negative values, including the -1 for non-numeric text, become 0. Large values are capped at
    // the int32 maximum and are not range-checked here, so "20000" is kept as 20000.
    return empty || v < 0 ? 0 : static_cast<std::int32_t>(std::min<long long>(v, 0x7FFFFFFF));
}

// At OK: a count outside 1..10000 (an empty edit too) shows 20111 and fails.
bool ValidateThinOutEdit(const CWnd& wnd, int id) {
    // An empty edit gives 0 and fails here, unlike ThinOutOfEdit, which reads empty as 1.
    if (ThinOutInRange(ThinOutValue(wnd, id)))
        return true;
    AfxMessageBox(kIdsThinOutRange, MB_OK | MB_ICONEXCLAMATION);
    return false;
}
} // namespace

// ---------------------------------------------------------------------------------------

BOOL CWaveFileInfoPanel::OnInitDialog() {
    CDialog::OnInitDialog();
    ClearInfo();
    return TRUE;
}

// A cleared record with an empty name blanks every field, including the group box heading.
void CWaveFileInfoPanel::ClearInfo() {
    FileInfoTexts t;
    t.Clear();
    Show(t, CString());
}

void CWaveFileInfoPanel::ShowFileInfo(const CString& path, const CString& fileName) {
    FileInfoTexts t;
    // A failed read blanks the panel instead of leaving the previous file's texts in view.
    if (!ReadFileInfoTexts(path, t)) {
        ClearInfo();
        return;
    }
    Show(t, fileName);
}

void CWaveFileInfoPanel::Show(const FileInfoTexts& t, const CString& fileName) {
    SetDlgItemText(IDC_FILE_NAME, fileName);
    SetDlgItemText(IDC_TITLE, t.title);
    SetDlgItemText(IDC_MACHINE, t.machine);
    SetDlgItemText(IDC_FUNCTION, t.function);
    SetDlgItemText(IDC_SHOT, t.shot);
    SetDlgItemText(IDC_DATA_NUM, t.dataNum);
    SetDlgItemText(IDC_TIME_DIV, t.timeDiv);
    SetDlgItemText(IDC_SAMPLING, t.sampling);
    SetDlgItemText(IDC_TRIGGER_DATE, t.triggerDate);
    SetDlgItemText(IDC_TRIGGER_TIME, t.triggerTime);
    SetDlgItemText(IDC_CH_LINE1, t.line1);
    SetDlgItemText(IDC_CH_LINE2, t.line2);
    SetDlgItemText(IDC_CH_LINE3, t.line3);
}

// ---------------------------------------------------------------------------------------

CWaveSaveOptionsPanel::CWaveSaveOptionsPanel(ConvertOptions& options, bool& openAfter, CWnd* parent)
    : CDialog(IDD, parent), m_opts(options), m_openAfter(openAfter) {}

BOOL CWaveSaveOptionsPanel::OnInitDialog() {
    CDialog::OnInitDialog();
    // The offer is copied before OnTypeChange at the end, because ConvertDialogEnablingOf reads
    // it.
    m_offer.comtrade = m_opts.offerComtrade;
    m_offer.binary = m_opts.offerBinary;
    m_offer.gps = m_opts.offerGps;
    m_spin.SubclassDlgItem(IDC_THIN_SPIN, this);
    m_spin.SetRange32(1, kMaxThinOut);
    // The spin range matches the validation range of 1..10000, so the arrows cannot step out of
    // it.
    SetDlgItemInt(IDC_THIN, static_cast<UINT>(m_opts.thinOut), TRUE);
    m_time.SubclassDlgItem(IDC_TIME, this);
    for (UINT k = 0; k < 4; ++k)
        m_time.AddString(LoadStringResource(kIdsTimeFirst + k));
    // The combo lists the four time-notation strings in order, so the stored notation is used
    // directly as the index.
    m_time.SetCurSel(m_opts.timeNotation);
    CheckDlgButton(IDC_OPEN_AFTER, m_openAfter ? 1 : 0);
    m_tab.SubclassDlgItem(IDC_TAB, this);
    for (UINT k = 0; k < 3; ++k)
        m_tab.InsertItem(static_cast<int>(k), LoadStringResource(kIdsTabFirst + k));
    for (int k = 0; k < 4; ++k)
        m_lists[k].SubclassDlgItem(IDC_LIST_ANALOG + k, this);
    // Entries are laid out analog, then pulse, then logic. For example, the pulse list starts at
    // entry kAnalogEntries and the logic list at kAnalogEntries + kPulseEntries.
    FillList(m_lists[0], 0, ConvertOptions::kAnalogEntries);
    FillList(m_lists[1], ConvertOptions::kAnalogEntries, ConvertOptions::kPulseEntries);
    FillList(m_lists[2], ConvertOptions::kAnalogEntries + ConvertOptions::kPulseEntries,
             ConvertOptions::kLogicEntries);
    m_lists[3].ShowWindow(SW_HIDE); // the alarm list is never offered
    ShowTab(0);
    // This runs last, because it enables the controls created above and reads the thin-out edit
    // for the row count.
    OnTypeChange(m_nFilterIndex);
    return TRUE;
}

void CWaveSaveOptionsPanel::FillList(CCheckListBox& list, int firstEntry, int count) {
    for (int k = 0; k < count; ++k) {
        const ConvertChannelEntry& e = m_opts.entries[firstEntry + k];
        // Absent entries and entries with a non-zero unit get no row. List rows therefore do not
        // line up with entry indices.
        if (!e.present || e.unit != 0)
            continue;
        const int row = list.AddString(e.name);
        // The row keeps its entry index, so StoreList can write each check back to the right entry
        // despite the skipped ones.
        list.SetItemData(row, static_cast<DWORD_PTR>(firstEntry + k));
        list.SetCheck(row, e.checked ? 1 : 0);
    }
}

void CWaveSaveOptionsPanel::StoreList(CCheckListBox& list) {
    for (int row = 0; row < list.GetCount(); ++row) {
        const auto entry = static_cast<int>(list.GetItemData(row));
        // Rows whose data is not a valid entry index are ignored, not written.
        if (entry >= 0 && entry < ConvertOptions::kEntries)
            m_opts.entries[entry].checked = list.GetCheck(row) != 0;
    }
}

void CWaveSaveOptionsPanel::ShowTab(int tab) {
    // Only the three offered tabs are valid. This also filters out -1 from GetCurSel when nothing
    // is selected.
    if (tab < 0 || tab > 2)
        return;
    m_tab.SetCurSel(tab);
    for (int k = 0; k < 3; ++k)
        m_lists[k].ShowWindow(k == tab ? SW_SHOW : SW_HIDE);
}

void CWaveSaveOptionsPanel::OnTypeChange(int filterIndex) {
    m_nFilterIndex = filterIndex;
    // The enabling has three groups: thin-out with the channel lists, time notation, and
    // open-after. Missing controls are skipped.
    const ConvertDialogEnabling e = ConvertDialogEnablingOf(m_offer, filterIndex);
    for (int id : {static_cast<int>(IDC_THIN_LABEL), static_cast<int>(IDC_THIN), static_cast<int>(IDC_THIN_SPIN),
                   static_cast<int>(IDC_TAB), static_cast<int>(IDC_LIST_ANALOG), static_cast<int>(IDC_LIST_PULSE),
                   static_cast<int>(IDC_LIST_LOGIC)})
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(e.thinOutAndChannels);
    for (int id : {static_cast<int>(IDC_TIME_LABEL), static_cast<int>(IDC_TIME)})
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(e.timeNotation);
    if (CWnd* w = GetDlgItem(IDC_OPEN_AFTER))
        w->EnableWindow(e.openAfter);
    UpdateRowCount();
}

std::uint32_t CWaveSaveOptionsPanel::ThinOutOfEdit() const {
    bool empty = false;
    const long long v = EditNumber(*this, IDC_THIN, empty);
    // An empty edit counts as 1 while the user is typing. An out-of-range or non-numeric text
    // gives 0, which makes UpdateRowCount warn.
    if (empty)
        return 1;
    return ThinOutInRange(v) ? static_cast<std::uint32_t>(v) : 0;
}

void CWaveSaveOptionsPanel::UpdateRowCount() {
    // The binary extract (index 5 of the list with both) copies every sample.
    std::uint32_t t = m_nFilterIndex == 5 ? 1 : ThinOutOfEdit();
    // The previous row-count text stays in place when the count is invalid. Because this runs on
    // every EN_CHANGE, each invalid edit shows the message again.
    if (t == 0) {
        AfxMessageBox(kIdsThinOutRange, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The count is 64-bit, so the string's %d is widened to %llu before Format to print it without
    // truncation.
    const std::uint64_t rows = ConvertRowCount(m_opts.start, m_opts.end, m_opts.recordLength, t);
    CString format = LoadStringResource(kIdsRows);
    format.Replace("%d", "%llu");
    CString text;
    text.Format(format.GetString(), static_cast<unsigned long long>(rows));
    SetDlgItemText(IDC_ROWS, text);
}

bool CWaveSaveOptionsPanel::ValidateThinOut() { return ValidateThinOutEdit(*this, IDC_THIN); }

BOOL CWaveSaveOptionsPanel::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Each edit of the thin-out text, including those the spin button makes, refreshes the row
    // count at once.
    if (LOWORD(wParam) == IDC_THIN && HIWORD(wParam) == EN_CHANGE) {
        UpdateRowCount();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

BOOL CWaveSaveOptionsPanel::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (hdr && hdr->idFrom == IDC_TAB && hdr->code == TCN_SELCHANGE) {
        ShowTab(m_tab.GetCurSel());
        return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, result);
}

void CWaveSaveOptionsPanel::OnDestroy() {
    // The check marks of all three lists go back only now: switching tabs loses none.
    m_opts.thinOut = ThinOutValue(*this, IDC_THIN);
    m_openAfter = IsDlgButtonChecked(IDC_OPEN_AFTER) != 0;
    // The notation is kept unchanged when the combo is gone or has no selection.
    if (m_time.GetSafeHwnd() && m_time.GetCurSel() >= 0)
        m_opts.timeNotation = m_time.GetCurSel();
    for (int k = 0; k < 3; ++k)
        StoreList(m_lists[k]);
    CDialog::OnDestroy();
}

// ---------------------------------------------------------------------------------------

BOOL CBatchOptionsPanel::OnInitDialog() {
    CDialog::OnInitDialog();
    m_spin.SubclassDlgItem(IDC_THIN_SPIN, this);
    m_spin.SetRange32(1, kMaxThinOut);
    SetDlgItemInt(IDC_THIN, static_cast<UINT>(m_nThinOut), TRUE);
    SetDlgItemText(IDC_FOLDER, m_strFolder);
    // The abort button of the template has no use in this panel and stays hidden.
    if (CWnd* abort = GetDlgItem(IDC_ABORT))
        abort->ShowWindow(SW_HIDE);
    m_format.SubclassDlgItem(IDC_FORMAT, this);
    for (UINT k = 0; k < 3; ++k)
        m_format.AddString(LoadStringResource(kIdsFormatFirst + k));
    // A format outside 0..2 falls back to CSV, as the format list has exactly three entries.
    m_format.SetCurSel(m_nFormat >= 0 && m_nFormat <= 2 ? m_nFormat : 0);
    m_time.SubclassDlgItem(IDC_TIME, this);
    for (UINT k = 0; k < 4; ++k)
        m_time.AddString(LoadStringResource(kIdsTimeFirst + k));
    m_time.SetCurSel(m_nTimeNotation);
    return TRUE;
}

void CBatchOptionsPanel::TakeControls() {
    // Reading the controls copies their current values into the public members, which stay valid
    // after the window is destroyed.
    m_nThinOut = ThinOutValue(*this, IDC_THIN);
    GetDlgItemText(IDC_FOLDER, m_strFolder);
    if (m_time.GetSafeHwnd())
        m_nTimeNotation = m_time.GetCurSel();
    if (m_format.GetSafeHwnd())
        m_nFormat = m_format.GetCurSel();
}

bool CBatchOptionsPanel::ValidateThinOut() { return ValidateThinOutEdit(*this, IDC_THIN); }

BOOL CBatchOptionsPanel::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IDC_BROWSE && HIWORD(wParam) == BN_CLICKED) {
        Browse();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CBatchOptionsPanel::Browse() {
    // The folder typed in the edit becomes the browser's starting folder.
    GetDlgItemText(IDC_FOLDER, m_strFolder);
    const CString folder = BrowseForFolder(this, LoadStringResource(kIdsOutputFolder), m_strFolder, GetComCtlLevel());
    // An empty result, as on Cancel, leaves both the member and the edit unchanged.
    if (!folder.IsEmpty()) {
        m_strFolder = folder;
        SetDlgItemText(IDC_FOLDER, m_strFolder);
    }
}

void CBatchOptionsPanel::OnDestroy() {
    // The members are read before the base class destroys the controls, so the values survive the
    // dialog.
    TakeControls();
    CDialog::OnDestroy();
}
