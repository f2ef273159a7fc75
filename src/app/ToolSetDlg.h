#pragma once
// CToolSetDlg: the "Set Tools" dialog (template 223): a tab per external tool with its
// name, program path, parameter string and working folder. The caller fills the arrays
// and the initial tab; after OK it takes the arrays back. UI thread.
#include "platform/ui/CDialog.h"
#include "platform/ui/CTabCtrl.h"

class CToolSetDlg : public CDialog {
public:
    enum : UINT { IDD = 223 };
    enum : int {
        IDC_TAB = 1150, IDC_NAME = 1086, IDC_PATH = 1081, IDC_PARAM = 1082, IDC_FOLDER = 1084,
        IDC_BROWSE_PROGRAM = 1085, IDC_BROWSE_FOLDER = 1154
    };
    static constexpr int kMaxTools = 5;

    explicit CToolSetDlg(CWnd* parent = nullptr);

    int m_nCount = kMaxTools;
    CString m_names[kMaxTools], m_paths[kMaxTools], m_params[kMaxTools], m_folders[kMaxTools];
    int m_nInitialTab = 0;

    BOOL OnInitDialog() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnDestroy() override;
    // Selects `tab` as the user would: the shown tab's edits are stored first.
    void SelectTab(int tab);
    // Ctrl+Tab (next, after the last the first) and Ctrl+Shift+Tab (previous).
    void StepTab(bool back) { SelectTab(m_nShown + (back ? -1 : 1)); }
    int GetCurTab() const;

private:
    void StoreTab(int tab);
    void LoadTab(int tab);
    void BrowseProgram();
    void BrowseFolder();

    CTabCtrl m_tab;
    int m_nShown = -1;
};
