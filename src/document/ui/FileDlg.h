#pragma once
// CFileDlg: the base of the system's file dialogs, a thin layer over the window layer's
// file dialog (CFileDialog). Filters come from the string table as '|'-separated pairs; the
// caller's sizing flag is dropped. A dialog given no folder, or one that is gone, opens
// where a file dialog was last left (the first one in the active recording's folder). The
// dialog never changes the process's current directory: GetCurrentDir answers the folder of
// the file last chosen in any of these dialogs, which every remembered folder takes. Names
// have no length limit.
//
// CTemplateFileDlg: the display-condition template dialog, with the check box "Auto load
// this template file." (template 437) under the standard rows; the box's state reaches the
// member when the dialog ends, by OK or Cancel alike. UI thread.
#include "platform/ui/CFileDialog.h"

class CFileDlg : public CFileDialog {
public:
    CFileDlg(BOOL openDialog, const char* defaultExt = nullptr, const char* fileName = nullptr,
             DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* filter = nullptr,
             CWnd* parent = nullptr);

    INT_PTR DoModal() override;

    void SetFilterFromResource(UINT id);
    void SetInitialDir(const CString& dir) { m_ofn.lpstrInitialDir = dir; }
    void SetDefaultExt(const CString& ext) { m_ofn.lpstrDefExt = ext; }
    void SetFileName(const CString& name) { m_ofn.lpstrFile = name; }
    DWORD GetFlags() const { return m_ofn.Flags; }
    void SetFlags(DWORD flags) { m_ofn.Flags = flags; }

    // The folder the user was in when a file dialog last ended with OK; set, where the next
    // dialog without a folder of its own opens (empty: as after start).
    static CString GetCurrentDir();
    static void SetCurrentDir(const CString& dir);
};

class CTemplateFileDlg : public CFileDlg {
public:
    enum : UINT { IDD = 437 };
    enum : int { IDC_AUTO_LOAD = 1088 };
    explicit CTemplateFileDlg(CWnd* parent = nullptr);

    BOOL m_bAutoLoad = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnDestroy() override;
};
