#include "platform/base/Document.h"

#include <exception>

#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "platform/base/FileException.h"
#include "platform/base/MessageBox.h"
#include "platform/base/StringTable.h"

IMPLEMENT_DYNAMIC(CDocument, CObject)

BOOL CDocument::OnNewDocument() {
    m_strPathName.Empty();
    m_strTitle.Empty();
    m_bModified = false;
    return TRUE;
}

void CDocument::SetPathName(const char* path) {
    m_strPathName = path;
    const int slash = m_strPathName.ReverseFind('/');
    m_strTitle = slash >= 0 ? m_strPathName.Mid(slash + 1) : m_strPathName;
}

BOOL CDocument::OnOpenDocument(const char* path) {
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary, &error)) {
        ReportSaveLoadException(path, error.GetErrorMessage(), false);
        return FALSE;
    }
    try {
        CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete);
        Serialize(ar);
        ar.Close();
        file.Close();
    } catch (const CFileException& e) {
        file.Abort();
        ReportSaveLoadException(path, e.GetErrorMessage(), false);
        return FALSE;
    } catch (const CArchiveException& e) {
        file.Abort();
        ReportSaveLoadException(path, e.GetErrorMessage(), false);
        return FALSE;
    }
    SetPathName(path);
    m_bModified = false;
    return TRUE;
}

BOOL CDocument::OnSaveDocument(const char* path) {
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive | CFile::typeBinary,
                   &error)) {
        ReportSaveLoadException(path, error.GetErrorMessage(), true);
        return FALSE;
    }
    try {
        CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete);
        Serialize(ar);
        ar.Close();
        file.Close();
    } catch (const std::exception& e) {
        file.Abort();
        try {
            CFile::Remove(path);
        } catch (const CFileException&) {
            // The partial file stays; the save is reported as failed either way.
        }
        ReportSaveLoadException(path, CString(e.what()), true);
        return FALSE;
    }
    m_bModified = false;
    return TRUE;
}

void CDocument::OnCloseDocument() {
    m_strPathName.Empty();
    m_bModified = false;
}

void CDocument::ReportSaveLoadException(const char* path, const CString& reason, bool saving) {
    CString text = reason;
    if (text.IsEmpty())
        text = LoadStringResource(saving ? 20118u : 20104u);
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}
