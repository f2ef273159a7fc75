/*
 * Runs the tool settings dialog, where every tab shares the same four edit fields: a tool's name,
 * program path, parameters and working folder. The caller's arrays are the store, and m_nShown
 * names the tab whose values the fields show. Each change of tab first copies the fields back into
 * that tab's array entries (StoreTab) and then fills them from the new tab (LoadTab). OnDestroy
 * stores the last shown tab, so the arrays hold every edit when the caller reads them after OK.
 */
#include "app/ToolSetDlg.h"

#include "common/controls/PathFunctions.h"
#include "common/controls/ShellFunctions.h"
#include "platform/base/FileDialog.h"
#include "platform/base/StringTable.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/Messages.h"

namespace {
// String resource ids; the tab caption format takes the tab's 1-based number.
constexpr UINT kIdsToolTab = 20040;       // "Tool%d "
constexpr UINT kIdsWorkingFolder = 20041; // "Working"
constexpr UINT kIdsCommandLine = 20042;   // "Command line"
constexpr UINT kIdsProgramFilter = 20043; // "Programs|...|All files|*.*||"
} // namespace

CToolSetDlg::CToolSetDlg(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CToolSetDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_tab.SubclassDlgItem(IDC_TAB, this);
    // The count is clamped to 0..kMaxTools so that every array index used below stays in range.
    m_nCount = m_nCount < 0 ? 0 : (m_nCount > kMaxTools ? kMaxTools : m_nCount);
    for (int i = 0; i < m_nCount; ++i) {
        CString text;
        text.Format(LoadStringResource(kIdsToolTab).GetString(), i + 1);
        m_tab.InsertItem(i, text);
    }
    // An initial tab outside the inserted tabs falls back to the first.
    const int tab = m_nInitialTab >= 0 && m_nInitialTab < m_nCount ? m_nInitialTab : 0;
    m_tab.SetCurSel(tab);
    LoadTab(tab);
    return TRUE;
}

int CToolSetDlg::GetCurTab() const { return m_nShown; }

// An out-of-range tab, such as the -1 of m_nShown before any tab is loaded, is ignored.
void CToolSetDlg::StoreTab(int tab) {
    if (tab < 0 || tab >= m_nCount)
        return;
    GetDlgItemText(IDC_NAME, m_names[tab]);
    GetDlgItemText(IDC_PATH, m_paths[tab]);
    GetDlgItemText(IDC_PARAM, m_params[tab]);
    GetDlgItemText(IDC_FOLDER, m_folders[tab]);
}

void CToolSetDlg::LoadTab(int tab) {
    if (tab < 0 || tab >= m_nCount)
        return;
    SetDlgItemText(IDC_NAME, m_names[tab]);
    SetDlgItemText(IDC_PATH, m_paths[tab]);
    SetDlgItemText(IDC_PARAM, m_params[tab]);
    SetDlgItemText(IDC_FOLDER, m_folders[tab]);
    // m_nShown changes only here, once the fields hold that tab's values.
    m_nShown = tab;
}

void CToolSetDlg::SelectTab(int tab) {
    if (m_nCount == 0)
        return;
    // The double modulo wraps both ways: with 5 tabs, -1 gives 4 and 5 gives 0.
    tab = ((tab % m_nCount) + m_nCount) % m_nCount;
    // The shown tab's edits are saved before the selection moves, or LoadTab would overwrite them.
    StoreTab(m_nShown);
    m_tab.SetCurSel(tab);
    LoadTab(tab);
}

BOOL CToolSetDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (hdr && hdr->idFrom == IDC_TAB) {
        // While the selection is changing, m_nShown is still the old tab, so its edits are saved;
        // a zero result lets the change go on.
        if (hdr->code == TCN_SELCHANGING) {
            StoreTab(m_nShown);
            if (result)
                *result = 0;
            return TRUE;
        }
        if (hdr->code == TCN_SELCHANGE) {
            // After the change, the fields are filled from the newly selected tab.
            LoadTab(m_tab.GetCurSel());
            return TRUE;
        }
    }
    return CDialog::OnNotify(wParam, lParam, result);
}

BOOL CToolSetDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && id == IDC_BROWSE_PROGRAM) {
        BrowseProgram();
        return TRUE;
    }
    if (HIWORD(wParam) == BN_CLICKED && id == IDC_BROWSE_FOLDER) {
        BrowseFolder();
        return TRUE;
    }
    // Every other command, OK and Cancel included, goes to the base dialog.
    return CDialog::OnCommand(wParam, lParam);
}

BOOL CToolSetDlg::PreTranslateMessage(MSG* pMsg) {
    // Ctrl+Tab and Ctrl+Shift+Tab step through the tabs, wrapping at both ends.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB && (GetKeyState(VK_CONTROL) & 0x8000)) {
        StepTab((GetKeyState(VK_SHIFT) & 0x8000) != 0);
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CToolSetDlg::OnDestroy() {
    // The shown tab's edits are saved while the fields still exist.
    StoreTab(m_nShown);
    CDialog::OnDestroy();
}

void CToolSetDlg::BrowseProgram() {
    CString current;
    GetDlgItemText(IDC_PATH, current);
    FileDialogRequest request;
    request.open = true;
    request.title = LoadStringResource(kIdsCommandLine);
    request.filter = LoadStringResource(kIdsProgramFilter);
    request.flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    request.fileName = current;
    // The file dialog opens in the folder of the path currently typed.
    request.initialFolder = GetDirPart(current);
    if (RunFileDialog(request))
        SetDlgItemText(IDC_PATH, request.fileName);
}

void CToolSetDlg::BrowseFolder() {
    CString current;
    GetDlgItemText(IDC_FOLDER, current);
    const CString folder = BrowseForFolder(this, LoadStringResource(kIdsWorkingFolder), current, GetComCtlLevel());
    // An empty result, as from a cancelled browse, leaves the field as it was.
    if (!folder.IsEmpty())
        SetDlgItemText(IDC_FOLDER, folder);
}
