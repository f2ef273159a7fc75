#include "document/ui/FileDlg.h"

#include "platform/base/StringTable.h"
#include "platform/ui/CDataExchange.h"

namespace {
CString g_currentDir;
} // namespace

CFileDlg::CFileDlg(BOOL openDialog, const char* defaultExt, const char* fileName, DWORD flags,
                   const char* filter, CWnd* parent)
    : CFileDialog(openDialog, defaultExt, fileName, flags & ~OFN_ENABLESIZING, filter, parent) {}

INT_PTR CFileDlg::DoModal() {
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
