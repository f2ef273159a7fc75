/*
 * Runs a document's life: it opens and saves by serialising through an archive, keeps the view
 * list that closes a template's document once it empties, and tells the user when the file changed
 * on disk. OnCloseDocument asks each view to close its frame. A view that leaves calls RemoveView,
 * which reaches OnChangedViewList, and m_closing keeps that from starting a second close. Open and
 * save failures are reported here and turned into FALSE, so callers see no exception from them.
 */
#include "platform/base/Document.h"

#include <cerrno>
#include <exception>
#include <sys/stat.h>

#include <algorithm>

#include "platform/base/Archive.h"
#include "platform/base/DocTemplate.h"
#include "platform/base/File.h"
#include "platform/base/FileException.h"
#include "platform/base/MappedFile.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ReplaceFile.h"
#include "platform/base/StringTable.h"

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

namespace {
// Null until the window layer installs it; while null, SetPathName records nothing.
CDocument::PathSetHook g_pathSetHook = nullptr;

// The notice of a file that changed on disk while open; one that is gone from its path
// is told as deleted (or moved), not as changed.
CString ChangedOnDiskText(const CString& path) {
    struct stat st {};
    // Only a missing path or directory counts as gone; any other stat error, such as no
    // permission, still gives the changed notice.
    const bool gone = ::stat(path, &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
    return FormatStringResource(gone ? 61723u : 61722u, path);
}
} // namespace

void CDocument::SetPathSetHook(PathSetHook hook) { g_pathSetHook = hook; }

CDocument::~CDocument() {
    // A document deleted by its owner still leaves its template's list.
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
}

BOOL CDocument::OnNewDocument() {
    m_strPathName.Empty();
    m_strTitle.Empty();
    m_bModified = false;
    return TRUE;
}

void CDocument::SetPathName(const char* path, BOOL addToMru) {
    m_strPathName = path;
    const int slash = m_strPathName.ReverseFind('/');
    // The title is the part after the last slash: '/data/run.wav' gives 'run.wav'; a path with no
    // slash is its own title.
    SetTitle(slash >= 0 ? m_strPathName.Mid(slash + 1) : m_strPathName);
    if (addToMru && g_pathSetHook && !m_strPathName.IsEmpty())
        g_pathSetHook(m_strPathName);
}

void CDocument::SetTitle(const char* title) { m_strTitle = title; }

void CDocument::AddView(CDocViewLink* view) {
    if (!view || std::find(m_views.begin(), m_views.end(), view) != m_views.end())
        return;
    m_views.push_back(view);
    OnChangedViewList();
}

void CDocument::RemoveView(CDocViewLink* view) {
    const auto it = std::find(m_views.begin(), m_views.end(), view);
    if (it == m_views.end())
        return;
    m_views.erase(it);
    OnChangedViewList();
}

POSITION CDocument::GetFirstViewPosition() const { return m_views.empty() ? 0 : 1; }

CView* CDocument::GetNextView(POSITION& pos) const {
    if (pos == 0 || pos > m_views.size()) {
        pos = 0;
        return nullptr;
    }
    CDocViewLink* view = m_views[pos - 1];
    pos = pos < m_views.size() ? pos + 1 : 0;
    return view->GetViewObject();
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint) {
    // A copy: a view may close itself in answer to a hint.
    for (CDocViewLink* view : std::vector<CDocViewLink*>(m_views))
        if (std::find(m_views.begin(), m_views.end(), view) != m_views.end() &&
            view->GetViewObject() != pSender)
            view->OnUpdate(pSender, lHint, pHint);
}

void CDocument::OnChangedViewList() {
    // m_closing stops the view removals made during OnCloseDocument from starting it again.
    if (m_views.empty() && m_bAutoDelete && m_pDocTemplate && !m_closing)
        OnCloseDocument();
}

BOOL CDocument::CanCloseFrame(CFrameWnd* frame) {
    int others = 0;
    for (CDocViewLink* view : m_views)
        if (view->GetParentFrame() != frame)
            ++others;
    // Example: with two views in other frames, others is 2 and the answer is TRUE without asking;
    // SaveModified is asked only when every view sits in this frame.
    return others > 0 ? TRUE : SaveModified();
}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra) {
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra))
        return TRUE;
    return m_pDocTemplate && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra);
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
        // Abort closes without throwing, so no second error can escape the handler.
        file.Abort();
        ReportSaveLoadException(path, e.GetErrorMessage(), false);
        return FALSE;
    } catch (const CArchiveException& e) {
        file.Abort();
        ReportSaveLoadException(path, e.GetErrorMessage(), false);
        return FALSE;
    }
    // The path and title are set only after the whole file was read, so a failed load keeps the
    // old name; only then is the path offered to the recent-file hook.
    SetPathName(path);
    m_bModified = false;
    return TRUE;
}

BOOL CDocument::OnSaveDocument(const char* path) {
    // The document takes the name only when it is written whole: a failed save leaves the
    // file of that name as it was.
    CReplaceFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary, &error)) {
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
        ReportSaveLoadException(path, CString(e.what()), true);
        return FALSE;
    }
    // The path is not changed here: naming the document after a save under a new name is left to
    // the caller.
    m_bModified = false;
    return TRUE;
}

void CDocument::OnCloseDocument() {
    if (m_closing)
        return;
    m_closing = true;
    // The frames go first; each view leaves the list as its frame is destroyed.
    for (CDocViewLink* view : std::vector<CDocViewLink*>(m_views))
        if (std::find(m_views.begin(), m_views.end(), view) != m_views.end())
            view->OnDocumentClosing();
    // Clears any links the views did not remove themselves, so the document holds none that are
    // stale.
    m_views.clear();
    m_strPathName.Empty();
    m_bModified = false;
    // Reset before the possible delete, so a document that is kept can be closed again.
    m_closing = false;
    if (m_pDocTemplate && m_bAutoDelete) {
        m_pDocTemplate->RemoveDocument(this);
        // Nothing of the object may be touched after this; a template's auto-delete document must
        // not be used once OnCloseDocument returns.
        delete this;
    }
}

void CDocument::ReportSaveLoadException(const char* path, const CString& reason, bool saving) {
    CString text = reason;
    // An empty reason falls back to a general load or save text from the string table.
    if (text.IsEmpty())
        text = LoadStringResource(saving ? 20118u : 20104u);
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

bool CDocument::IsFileCutOnDisk() const { return WasMappingOfPathCut(m_strPathName); }

bool CDocument::SeeFileChanged() {
    if (!IsFileCutOnDisk())
        return false;
    OnFileChangedOnDisk();
    return true;
}

void CDocument::ReportFileCut() {
    // Once the notice was shown, the file is not even checked again.
    if (m_cutReported || !SeeFileChanged())
        return;
    m_cutReported = true;
    AfxMessageBox(ChangedOnDiskText(m_strPathName), MB_OK | MB_ICONEXCLAMATION);
}

bool CDocument::RefuseIfFileChanged() {
    if (!SeeFileChanged())
        return false;
    // The idle notice need not repeat what the user is told here.
    m_cutReported = true;
    AfxMessageBox(ChangedOnDiskText(m_strPathName), MB_OK | MB_ICONEXCLAMATION);
    return true;
}
