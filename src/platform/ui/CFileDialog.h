#pragma once
// CFileDialog: the open and save file dialog, a non-native QFileDialog. The filter is
// written as description|patterns pairs ending with "||"; the filter index is 1-based. It
// starts in an initial folder with a proposed name, completes a name typed without an
// extension by the chosen type's extension (or the default extension where the type has no
// single one, as desktop file dialogs do; nothing without a default extension), asks before overwriting (OFN_OVERWRITEPROMPT) and may take several files
// (OFN_ALLOWMULTISELECT). A template of extra controls (SetTemplate) goes under the
// standard rows: its labels (column 0) in the label column, its other controls in the
// field column, each a child window of the dialog by id (data exchange as in any dialog).
// The hooks OnInitDone, OnFileNameChange, OnTypeChange and OnFolderChange follow the user.
// Without OFN_ENABLESIZING the dialog keeps its size.
//
// Every file dialog passes through the file-dialog hook (RunFileDialog): the program's
// handler (RunQtFileDialog) shows this dialog, tests answer with a path (or several), a
// filter index and the extra controls' values; an answer then reaches the hooks as a
// user's choice would. The dialog never changes the process's current directory; the
// chosen file's folder is GetFolderPath. No name has a length limit.
#include <cstdint>
#include <vector>

#include "platform/base/FileDialog.h"
#include "platform/ui/CDialog.h"

class QFileDialog;
class QGridLayout;
struct DlgGrid;

// The detail view's Type column names a file by the system's file types; a file whose
// extension the system does not know ("unknown" there, where the program is not installed)
// is named by this rule, when one is set: the file's name in, its type's name out (empty:
// the system's answer stays). The rule runs on the dialog's listing thread as well, so it
// must only look at the name. One rule for every file dialog of the process.
using FileTypeNamer = CString (*)(const CString& fileName);
void SetFileTypeNamer(FileTypeNamer namer);
// The type text that the file dialogs show for the file at `path`.
CString FileDialogTypeText(const CString& path);

// The ids of the standard dialog's rows that extra controls line up with: the file-name
// label and field, the file-type label and field. Here the grid does the lining up.
inline constexpr UINT kFileNameLabelId = 1090;
inline constexpr UINT kFileNameEditId = 1152;
inline constexpr UINT kFileTypeLabelId = 1089;
inline constexpr UINT kFileTypeComboId = 1136;

// The dialog's settings, with the names the callers know; strings are owned here.
struct OPENFILENAME {
    DWORD Flags = 0;
    int nFilterIndex = 1;
    CString lpstrFilter; // '|'-separated pairs
    CString lpstrInitialDir;
    CString lpstrFile; // in: the proposed name; out: the chosen path
    int nMaxFile = 0;  // kept for callers; names have no limit
    CString lpstrDefExt;
    CString lpstrTitle;
    UINT templateId = 0; // the extra controls' template (SetTemplate)
};

class CFileDialog : public CDialog {
    friend class FileDialogWidget;
    friend bool RunQtFileDialog(FileDialogRequest& request);

public:
    CFileDialog(BOOL openFileDialog, const char* defExt = nullptr, const char* fileName = nullptr,
                DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* filter = nullptr,
                CWnd* parent = nullptr);
    ~CFileDialog() override;

    // IDOK or IDCANCEL.
    INT_PTR DoModal() override;

    OPENFILENAME m_ofn;
    BOOL IsOpenDialog() const { return m_bOpenFileDialog; }
    // The extra controls of dialog template templateId.
    void SetTemplate(UINT templateId) { m_ofn.templateId = templateId; }
    void SetOkText(const char* text) { m_okText = text ? text : ""; }
    void SetFilterIndex(int index) { m_ofn.nFilterIndex = index; }
    int GetFilterIndex() const { return m_ofn.nFilterIndex; }

    // The result (valid after OK; while the dialog runs, the current choice).
    CString GetPathName() const;
    CString GetFileName() const;  // without the folder
    CString GetFileExt() const;   // without the dot
    CString GetFileTitle() const; // without folder and extension
    // The folder of the chosen file (what a remembered folder takes); while the dialog
    // runs, the folder it shows.
    CString GetFolderPath() const;
    // The walk over the chosen paths (several with OFN_ALLOWMULTISELECT); 0 ends it.
    std::uintptr_t GetStartPosition() const { return m_paths.empty() ? 0 : 1; }
    CString GetNextPathName(std::uintptr_t& pos) const;

    // Hooks.
    virtual void OnInitDone();
    virtual void OnFileNameChange();
    virtual void OnTypeChange();
    virtual void OnFolderChange();

    // Enter and Esc belong to the file dialog's own fields; OK and Cancel end it as its
    // buttons do.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override;
    void OnCancel() override;

    // The Qt dialog while DoModal runs (null otherwise).
    QFileDialog* GetFileDialogWidget() const;
    // Shows the built dialog and fills request from what the user chose (the program's
    // handler calls it for a prepared dialog); false for Cancel.
    bool ExecOnScreen(FileDialogRequest& request);
    // Splits a '|' filter into Qt's name filters ("Text (*.txt *.log)").
    static std::vector<CString> ParseFilter(const CString& filter);

protected:
    QWidget* CreateWidget(QWidget* qtParent) override;
    BOOL BuildWindow(CWnd* parent) override;
    // Builds the request the hook gets from the current settings and controls.
    FileDialogRequest MakeRequest();
    // Takes an OK answer: paths, filter index, extra controls.
    void TakeAnswer(const FileDialogRequest& request);
    std::vector<FileDialogExtra> ReadExtras() const;
    void WriteExtras(const std::vector<FileDialogExtra>& extras);

private:
    void AddExtraControls(QGridLayout* grid, const DlgGrid& tmpl);
    void CollectExtraIds(const DlgGrid& grid);
    // The widget's current choice as full paths, a typed name completed (ExtensionToAppend).
    std::vector<CString> CurrentChoice() const;
    // What a save dialog appends to a name typed without an extension: the chosen type's
    // extension, or the default extension where the type has none (ExtensionForType).
    CString ExtensionToAppend() const;
    // A save dialog asks before overwriting an existing file; false: choose again.
    bool ConfirmOverwrite(const std::vector<CString>& paths) const;
    int FilterCount() const;

    BOOL m_bOpenFileDialog;
    CString m_okText;
    std::vector<CString> m_paths;
    std::vector<UINT> m_extraIds;
    CString m_folder;             // the folder shown last (the folder-change hook's)
    bool m_running = false;       // on screen: the widget holds the current choice
    bool m_shownOnScreen = false; // the hook's handler showed the dialog
};

// The handler of the file-dialog hook that shows a QFileDialog (the program's), installed
// by InstallQtModalHandlers. A prepared CFileDialog runs as it is; a plain request gets a
// dialog built from it.
bool RunQtFileDialog(FileDialogRequest& request);
