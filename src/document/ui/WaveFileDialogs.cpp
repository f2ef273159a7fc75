/*
 * Implements the three file dialogs of the waveform commands and the functions that run them. The
 * first opens a recording and shows a live summary of the selected file, the second chooses the
 * conversion output and its options, and the third picks files for batch conversion. Each Run
 * function seeds a dialog from the caller's settings, runs it modally and copies values back only
 * when it ends with OK. Controls are read back into members in OnDestroy, before DoModal returns,
 * so DoModal checks the thin-out count only after the base dialog has closed and turns an
 * out-of-range count into Cancel.
 */
#include "document/ui/WaveFileDialogs.h"

#include <algorithm>
#include <cstdlib>

#include "common/controls/ShellFunctions.h"
#include "platform/base/FileDialog.h"
#include "platform/base/MessageBox.h"
#include "platform/base/StringTable.h"
#include "platform/ui/Messages.h"

namespace {
constexpr UINT kIdsThinOutRange = 20111; // "Enter any value from 1 to 10000 for thinout count."
constexpr UINT kIdsBatchTitle = 20210;   // "Batch conversion"
constexpr UINT kIdsBatchOk = 20211;      // "Convert..."
constexpr UINT kIdsOutputFolder = 20212; // "Please select the output folder."
constexpr UINT kIdsWaveFilter = 20409;   // the open dialog's filter
constexpr UINT kIdsTimeFirst = 20530;    // "Second", "Date", "Trigger time", "Point"
constexpr UINT kIdsRows = 20550;         // "Saved data num. : %d "
constexpr UINT kIdsFormatFirst = 20560;  // "CSV(...)", "Text(Space ...)", "Text(TAB ...)"
constexpr UINT kIdsTabFirst = 20600;     // "Analog", "Pulse", "Logic"
constexpr DWORD kFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
constexpr const char* kWaveFilter = "Waveform file|*.MEM;*.REC;*.RMS|ALL|*.*||";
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
    return empty || v < 0 ? 0 : static_cast<std::int32_t>(std::min<long long>(v, 0x7FFFFFFF));
}

// At OK: a count outside 1..10000 (an empty edit too) shows 20111 and turns OK into Cancel.
INT_PTR CheckThinOutAtOk(INT_PTR result, std::int32_t thinOut) {
    if (result != IDOK || ThinOutInRange(thinOut))
        return result;
    AfxMessageBox(kIdsThinOutRange, MB_OK | MB_ICONEXCLAMATION);
    return IDCANCEL;
}

void FillTimeNotations(CComboBox& combo, int selection) {
    // The four notations come from consecutive string ids, so a combo index equals the notation
    // number kept in the options.
    for (UINT k = 0; k < 4; ++k)
        combo.AddString(LoadStringResource(kIdsTimeFirst + k));
    combo.SetCurSel(selection);
}
} // namespace

// --- the open dialog ---------------------------------------------------------------------------

CWaveFileLoadDlg::CWaveFileLoadDlg(CWnd* parent)
    : CFileDlg(TRUE, nullptr, nullptr, kFlags, kWaveFilter, parent) {
    SetTemplate(IDD);
}

void CWaveFileLoadDlg::OnInitDone() {
    CFileDlg::OnInitDone();
    ClearInfo();
}

void CWaveFileLoadDlg::OnFileNameChange() { ShowFileInfo(); }

void CWaveFileLoadDlg::ClearInfo() {
    FileInfoTexts t;
    t.Clear();
    Show(t, CString());
}

void CWaveFileLoadDlg::ShowFileInfo() {
    FileInfoTexts t;
    const CString path = GetPathNames();
    // An empty selection, or a file whose info cannot be read, blanks every field instead of
    // leaving the previous file's texts.
    if (path.IsEmpty() || !ReadFileInfoTexts(path, t)) {
        ClearInfo();
        return;
    }
    Show(t, GetFileNameText());
}

void CWaveFileLoadDlg::Show(const FileInfoTexts& t, const CString& fileName) {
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

// --- the conversion options dialog -------------------------------------------------------------

CWaveFileSaveDlg::CWaveFileSaveDlg(CWnd* parent)
    : CFileDlg(FALSE, nullptr, nullptr, kFlags, "CSV|*.CSV|ALL|*.*||", parent) {
    SetTemplate(IDD);
}

INT_PTR CWaveFileSaveDlg::DoModal() {
    // The thin-out count is read back as the dialog closes, so it is looked at only then.
    const INT_PTR closed = CFileDlg::DoModal();
    const INT_PTR r = CheckThinOutAtOk(closed, m_opts.thinOut);
    if (r == IDOK)
        m_opts.outputPath = GetPathName();
    return r;
}

void CWaveFileSaveDlg::OnInitDone() {
    CFileDlg::OnInitDone();
    // m_offer is worked out once here from the options' three offer flags and, with the filter
    // index, decides what OnTypeChange enables.
    m_offer = ConvertOfferOf(m_opts.offerComtrade, m_opts.offerBinary, m_opts.offerGps);
    m_spin.SubclassDlgItem(IDC_THIN_SPIN, this);
    m_spin.SetRange32(1, kMaxThinOut);
    SetDlgItemInt(IDC_THIN, static_cast<UINT>(m_opts.thinOut), TRUE);
    m_time.SubclassDlgItem(IDC_TIME, this);
    FillTimeNotations(m_time, m_opts.timeNotation);
    CheckDlgButton(IDC_OPEN_AFTER, m_bOpenAfter ? 1 : 0);
    m_tab.SubclassDlgItem(IDC_TAB, this);
    for (UINT k = 0; k < 3; ++k)
        m_tab.InsertItem(static_cast<int>(k), LoadStringResource(kIdsTabFirst + k));
    for (int k = 0; k < 4; ++k)
        m_lists[k].SubclassDlgItem(IDC_LIST_ANALOG + k, this);
    // Two columns of names fit where one would leave the list mostly empty.
    for (int k = 0; k < 3; ++k) {
        CRect client;
        m_lists[k].GetClientRect(&client);
        m_lists[k].SetColumnWidth(client.Width() / 2);
    }
    // The entries array holds the analog, then the pulse, then the logic entries back to back, so
    // each list starts at the sum of the counts before it.
    FillList(m_lists[0], 0, ConvertOptions::kAnalogEntries);
    FillList(m_lists[1], ConvertOptions::kAnalogEntries, ConvertOptions::kPulseEntries);
    FillList(m_lists[2], ConvertOptions::kAnalogEntries + ConvertOptions::kPulseEntries,
             ConvertOptions::kLogicEntries);
    m_lists[3].ShowWindow(SW_HIDE); // the alarm list is never offered
    ShowTab(0);
    // Sets the enabling for the filter the dialog opened with and shows its row count.
    OnTypeChange();
}

void CWaveFileSaveDlg::FillList(CCheckListBox& list, int firstEntry, int count) {
    for (int k = 0; k < count; ++k) {
        const ConvertChannelEntry& e = m_opts.entries[firstEntry + k];
        // Entries that are absent or have a nonzero unit get no row. Each row's item data keeps
        // the entry index, so if entry 2 is skipped, entry 3 sits on row 2 with data 3, and
        // StoreList still writes back to entry 3.
        if (!e.present || e.unit != 0)
            continue;
        const int row = list.AddString(e.name);
        list.SetItemData(row, static_cast<DWORD_PTR>(firstEntry + k));
        list.SetCheck(row, e.checked ? 1 : 0);
    }
}

void CWaveFileSaveDlg::StoreList(CCheckListBox& list) {
    for (int row = 0; row < list.GetCount(); ++row) {
        const auto entry = static_cast<int>(list.GetItemData(row));
        // An item data value outside the entries array is ignored rather than used as an index.
        if (entry >= 0 && entry < ConvertOptions::kEntries)
            m_opts.entries[entry].checked = list.GetCheck(row) != 0;
    }
}

void CWaveFileSaveDlg::ShowTab(int tab) {
    // A tab index outside 0..2, such as -1 from a tab control with no selection, changes nothing.
    if (tab < 0 || tab > 2)
        return;
    m_tab.SetCurSel(tab);
    for (int k = 0; k < 3; ++k)
        m_lists[k].ShowWindow(k == tab ? SW_SHOW : SW_HIDE);
}

void CWaveFileSaveDlg::OnTypeChange() {
    // The tab control has no window until OnInitDone subclasses it, so a type change reported
    // before that does nothing.
    if (!m_tab.GetSafeHwnd())
        return;
    const ConvertDialogEnabling e = ConvertDialogEnablingOf(m_offer, GetFilterIndex());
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

std::uint32_t CWaveFileSaveDlg::ThinOutOfEdit() const {
    bool empty = false;
    const long long v = EditNumber(*this, IDC_THIN, empty);
    // Unlike ThinOutValue, this treats an empty edit as 1 for the live count; a text outside
    // 1..10000 gives 0.
    if (empty)
        return 1;
    return ThinOutInRange(v) ? static_cast<std::uint32_t>(v) : 0;
}

void CWaveFileSaveDlg::UpdateRowCount() {
    const bool everySample = ConvertDialogEnablingOf(m_offer, GetFilterIndex()).everySample;
    // Formats that write every sample use 1 and ignore the edit. A 0 shows the range message and
    // leaves the previous row text in place.
    const std::uint32_t t = everySample ? 1 : ThinOutOfEdit();
    if (t == 0) {
        AfxMessageBox(kIdsThinOutRange, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const std::uint64_t rows = ConvertRowCount(m_opts.start, m_opts.end, m_opts.recordLength, t);
    CString format = LoadStringResource(kIdsRows);
    // The string resource uses %d, but the count is 64-bit, so the specifier is switched to %llu
    // before formatting.
    format.Replace("%d", "%llu");
    CString text;
    text.Format(format.GetString(), static_cast<unsigned long long>(rows));
    SetDlgItemText(IDC_ROWS, text);
}

BOOL CWaveFileSaveDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IDC_THIN && HIWORD(wParam) == EN_CHANGE) {
        UpdateRowCount();
        return TRUE;
    }
    return CFileDlg::OnCommand(wParam, lParam);
}

BOOL CWaveFileSaveDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    // Only a selection change of the tab control is handled here; the tab's new index picks the
    // visible list.
    if (hdr && hdr->idFrom == IDC_TAB && hdr->code == TCN_SELCHANGE) {
        ShowTab(m_tab.GetCurSel());
        return TRUE;
    }
    return CFileDlg::OnNotify(wParam, lParam, result);
}

void CWaveFileSaveDlg::OnDestroy() {
    // The check marks of all three lists go back only now: switching tabs loses none.
    m_opts.thinOut = ThinOutValue(*this, IDC_THIN);
    m_bOpenAfter = IsDlgButtonChecked(IDC_OPEN_AFTER) != 0;
    // The time notation is taken only when the combo exists and has a selection, so -1 never
    // reaches the options.
    if (m_time.GetSafeHwnd() && m_time.GetCurSel() >= 0)
        m_opts.timeNotation = m_time.GetCurSel();
    for (int k = 0; k < 3; ++k)
        if (m_lists[k].GetSafeHwnd())
            StoreList(m_lists[k]);
    CFileDlg::OnDestroy();
}

// --- the batch conversion dialog ---------------------------------------------------------------

CWaveBatchConvertDlg::CWaveBatchConvertDlg(CWnd* parent)
    : CFileDlg(TRUE, nullptr, nullptr, kFlags | OFN_ALLOWMULTISELECT, kWaveFilter, parent) {
    SetTemplate(IDD);
    m_ofn.lpstrTitle = "Batch Conversion";
}

INT_PTR CWaveBatchConvertDlg::DoModal() {
    SetOkText(m_strOkText);
    const INT_PTR closed = CFileDlg::DoModal();
    // By now OnDestroy has read m_nThinOut back, so an out-of-range count turns OK into Cancel, as
    // in the save dialog.
    return CheckThinOutAtOk(closed, m_nThinOut);
}

void CWaveBatchConvertDlg::OnInitDone() {
    CFileDlg::OnInitDone();
    m_spin.SubclassDlgItem(IDC_THIN_SPIN, this);
    m_spin.SetRange32(1, kMaxThinOut);
    SetDlgItemInt(IDC_THIN, static_cast<UINT>(m_nThinOut), TRUE);
    SetDlgItemText(IDC_FOLDER, m_strFolder);
    if (CWnd* abort = GetDlgItem(IDC_ABORT))
        abort->ShowWindow(SW_HIDE);
    m_format.SubclassDlgItem(IDC_FORMAT, this);
    for (UINT k = 0; k < 3; ++k)
        m_format.AddString(LoadStringResource(kIdsFormatFirst + k));
    // A stored format outside the three listed ones falls back to the first.
    m_format.SetCurSel(m_nFormat >= 0 && m_nFormat <= 2 ? m_nFormat : 0);
    m_time.SubclassDlgItem(IDC_TIME, this);
    FillTimeNotations(m_time, m_nTimeNotation);
}

BOOL CWaveBatchConvertDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IDC_BROWSE && HIWORD(wParam) == BN_CLICKED) {
        Browse();
        return TRUE;
    }
    return CFileDlg::OnCommand(wParam, lParam);
}

void CWaveBatchConvertDlg::Browse() {
    // The folder edit is read first, so a path typed by hand is where the browser starts; an empty
    // result leaves the edit as it was.
    GetDlgItemText(IDC_FOLDER, m_strFolder);
    const CString folder = BrowseForFolder(this, LoadStringResource(kIdsOutputFolder), m_strFolder, GetComCtlLevel());
    if (!folder.IsEmpty()) {
        m_strFolder = folder;
        SetDlgItemText(IDC_FOLDER, m_strFolder);
    }
}

void CWaveBatchConvertDlg::OnDestroy() {
    m_nThinOut = ThinOutValue(*this, IDC_THIN);
    GetDlgItemText(IDC_FOLDER, m_strFolder);
    if (m_time.GetSafeHwnd())
        m_nTimeNotation = m_time.GetCurSel();
    if (m_format.GetSafeHwnd())
        m_nFormat = m_format.GetCurSel();
    CFileDlg::OnDestroy();
}

std::vector<CString> CWaveBatchConvertDlg::GetPathNames() const {
    std::vector<CString> out;
    // The position starts at the first selected file and GetNextPathName advances it until it is
    // 0, giving one path for each selected file.
    for (std::uintptr_t pos = GetStartPosition(); pos;)
        out.push_back(GetNextPathName(pos));
    return out;
}

// --- the dialogs as the commands run them ------------------------------------------------------

bool RunWaveFileLoadDlg(LoadDialogSettings& s, CString& path, CWnd* owner) {
    CWaveFileLoadDlg dlg(owner);
    // The resource filter replaces the constructor's built-in one; s changes only when the dialog
    // ends with OK.
    dlg.m_ofn.lpstrFilter = LoadStringResource(kIdsWaveFilter);
    dlg.SetFilterIndex(s.filterIndex);
    dlg.m_ofn.lpstrInitialDir = s.folder;
    if (dlg.DoModal() != IDOK)
        return false;
    path = dlg.GetPathNames();
    s.filterIndex = dlg.GetFilterIndex();
    s.folder = dlg.GetFolderPath();
    return true;
}

bool RunWaveFileSaveDlg(ConvertOptions& o, const ConvertOffer& offer, bool& openAfter, int& filterIndex,
                        CString& folder, CWnd* owner) {
    CWaveFileSaveDlg dlg(owner);
    dlg.m_ofn.lpstrFilter = LoadStringResource(offer.filterId);
    dlg.SetFilterIndex(filterIndex);
    dlg.m_ofn.lpstrInitialDir = folder;
    dlg.m_ofn.lpstrDefExt = "CSV";
    dlg.m_ofn.lpstrFile = o.outputPath;
    // The options go in whole and come back whole only on OK, so a cancel leaves o, including
    // every check mark, as it was; the previous output path seeds the file name.
    dlg.m_opts = o;
    dlg.m_bOpenAfter = openAfter;
    if (dlg.DoModal() != IDOK)
        return false;
    o = dlg.m_opts;
    openAfter = dlg.m_bOpenAfter;
    filterIndex = dlg.GetFilterIndex();
    folder = dlg.GetFolderPath();
    return true;
}

bool RunWaveBatchConvertDlg(BatchDialogSettings& s, std::vector<CString>& files, CWnd* owner) {
    CWaveBatchConvertDlg dlg(owner);
    // The resource title replaces the one the constructor set.
    dlg.m_ofn.lpstrTitle = LoadStringResource(kIdsBatchTitle);
    dlg.m_strOkText = LoadStringResource(kIdsBatchOk);
    dlg.m_ofn.lpstrFilter = LoadStringResource(kIdsWaveFilter);
    dlg.SetFilterIndex(s.filterIndex);
    dlg.m_ofn.lpstrInitialDir = s.loadFolder;
    dlg.m_nThinOut = s.thinOut;
    dlg.m_strFolder = s.outputFolder;
    // A format outside 0..2, such as the -1 that OnDestroy keeps from a combo with no selection,
    // starts the dialog on the first entry.
    dlg.m_nFormat = s.format >= 0 && s.format <= 2 ? s.format : 0;
    dlg.m_nTimeNotation = s.timeNotation;
    if (dlg.DoModal() != IDOK)
        return false;
    files = dlg.GetPathNames();
    // OK with no file returns false, and none of the settings are stored.
    if (files.empty())
        return false;
    s.filterIndex = dlg.GetFilterIndex();
    s.loadFolder = dlg.GetFolderPath();
    s.thinOut = dlg.m_nThinOut;
    s.outputFolder = dlg.m_strFolder;
    s.format = dlg.m_nFormat;
    s.timeNotation = dlg.m_nTimeNotation;
    return true;
}
