#include "document/ui/FileDlg.h"

#include <filesystem>
#include <system_error>

#include "common/controls/PathFunctions.h"
#include "host/AppHost.h"
#include "platform/base/Document.h"
#include "platform/base/FileDialog.h"
#include "platform/base/StringTable.h"
#include "platform/ui/CDataExchange.h"

namespace {
CString g_currentDir;

// A recording's type by its extension. Where the program is not installed the system knows
// no such type and the dialogs would show "unknown". Short: the dialog is of fixed size,
// and the Type column's width comes out of the Name column's.
CString RecordingTypeName(const CString& fileName) {
    CString ext = GetExtPart(fileName);
    ext.MakeUpper();
    for (const char* recording : {"MEM", "REC", "RMS", "POW", "XYC"})
        if (ext == recording)
            return ext + " recording";
    return ext == "TPW" ? CString("Combined (TPW)") : CString();
}

bool IsFolder(const CString& path) {
    std::error_code error;
    return !path.IsEmpty() && std::filesystem::is_directory(path.GetString(), error);
}
} // namespace

CFileDlg::CFileDlg(BOOL openDialog, const char* defaultExt, const char* fileName, DWORD flags,
                   const char* filter, CWnd* parent)
    : CFileDialog(openDialog, defaultExt, fileName, flags & ~OFN_ENABLESIZING, filter, parent) {
    SetFileTypeNamer(&RecordingTypeName);
}

INT_PTR CFileDlg::DoModal() {
    // A dialog that names no folder (or one that is gone) opens where a file dialog was last
    // left, the first one in the folder of the active recording, never in the folder the
    // program was started from.
    if (!IsFolder(m_ofn.lpstrInitialDir) && m_ofn.lpstrFile.Find('/') < 0) {
        CString folder = g_currentDir;
        if (folder.IsEmpty())
            if (CDocument* doc = GetAppHost().GetActiveViewDocument())
                folder = FolderOfPath(doc->GetPathName());
        m_ofn.lpstrInitialDir = folder;
    }
    const INT_PTR result = CFileDialog::DoModal();
    if (result == IDOK) {
        const CString folder = GetFolderPath();
        if (!folder.IsEmpty())
            g_currentDir = folder;
    }
    return result;
}

void CFileDlg::SetFilterFromResource(UINT id) { m_ofn.lpstrFilter = LoadStringResource(id); }

CString CFileDlg::GetCurrentDir() { return g_currentDir; }

void CFileDlg::SetCurrentDir(const CString& dir) { g_currentDir = dir; }

CTemplateFileDlg::CTemplateFileDlg(CWnd* parent)
    : CFileDlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
               "Template Files|*.TPT|ALL|*.*||", parent) {
    SetTemplate(IDD);
}

void CTemplateFileDlg::DoDataExchange(CDataExchange* pDX) {
    CFileDlg::DoDataExchange(pDX);
    int check = m_bAutoLoad ? 1 : 0;
    DDX_Check(pDX, IDC_AUTO_LOAD, check);
    m_bAutoLoad = check ? TRUE : FALSE;
}

void CTemplateFileDlg::OnDestroy() {
    // OK and Cancel alike: the box's state is kept.
    UpdateData(TRUE);
    CFileDlg::OnDestroy();
}
