#pragma once
// CDocument: the base of a document that stands for one opened file. It keeps the path,
// the title and the modified flag, and opens and saves by serialising itself through a
// CArchive on the file. It is a command target (commands reach it from its views) and
// knows its views through CDocViewLink, which the window layer's CView implements, so the
// document needs no window layer of its own.
//
// A document made by a template (CDocTemplate::CreateNewDocument) belongs to it: it is
// deleted by OnCloseDocument, which runs when its last view goes away. A document made
// elsewhere (tests, conversions) is closed and deleted by its owner. UI thread only.
#include <cstdint>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/CmdTarget.h"
#include "platform/base/Object.h"
#include "platform/base/Types.h"

class CArchive;
class CDocTemplate;
class CDocument;
class CFrameWnd;
class CView;

// A position in one of the framework's lists (views of a document, documents of a
// template, templates of the application); 0 past the last element.
using POSITION = std::uintptr_t;

// What a document sees of one of its views. CView is the one implementer; the members of
// the same names in CView answer for both.
class CDocViewLink {
public:
    virtual ~CDocViewLink() = default;
    virtual CView* GetViewObject() = 0;
    // The run-time class of the view object (CView's GetRuntimeClass).
    virtual const CRuntimeClass* GetRuntimeClass() const = 0;
    // A change of the document, as UpdateAllViews hands it on.
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) = 0;
    // The frame that holds the view; null when none.
    virtual CFrameWnd* GetParentFrame() const = 0;
    // The document closes: the view's frame goes away with it.
    virtual void OnDocumentClosing() = 0;
};

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument() = default;
    ~CDocument() override;

    // An empty document: clears the path and the modified flag. Always TRUE.
    virtual BOOL OnNewDocument();
    // Opens the file for reading and serialises the document in load mode. A file that
    // cannot be opened or read gives FALSE with a message; the path is kept on success.
    virtual BOOL OnOpenDocument(const char* path);
    // Creates the file and serialises the document in store mode; FALSE with a message on
    // a file error (the partial file is removed).
    virtual BOOL OnSaveDocument(const char* path);
    // The document is going away: its views' frames are closed, the path is cleared and a
    // document of a template is removed from it and deleted. Derived classes release what
    // they hold first and then call this.
    virtual void OnCloseDocument();
    // Whether the document may close now; a viewer never keeps unsaved data: TRUE.
    virtual BOOL SaveModified() { return TRUE; }
    // Whether the frame may close: TRUE unless it holds the last view and SaveModified
    // refuses.
    virtual BOOL CanCloseFrame(CFrameWnd* frame);
    // Called before a frame of the document is destroyed.
    virtual void PreCloseFrame(CFrameWnd* frame) { (void)frame; }

    const CString& GetPathName() const { return m_strPathName; }
    // addToMru: the window layer's application records the path in its recent-file list.
    virtual void SetPathName(const char* path, BOOL addToMru = TRUE);
    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(const char* title);

    virtual BOOL IsModified() { return m_bModified ? TRUE : FALSE; }
    virtual void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified != FALSE; }

    // Views, in the order they joined.
    void AddView(CDocViewLink* view);
    void RemoveView(CDocViewLink* view);
    POSITION GetFirstViewPosition() const;
    CView* GetNextView(POSITION& pos) const;
    const std::vector<CDocViewLink*>& GetViewLinks() const { return m_views; }
    int GetViewCount() const { return static_cast<int>(m_views.size()); }
    // Hands (lHint, pHint) to every view except pSender through its OnUpdate.
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0, CObject* pHint = nullptr);
    // A view joined or left; with no view left a template's document closes.
    virtual void OnChangedViewList();

    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
    // Set by the template that owns the document.
    void SetDocTemplate(CDocTemplate* tmpl) { m_pDocTemplate = tmpl; }
    BOOL m_bAutoDelete = TRUE;

    // The file changed on disk since it was opened (MappedFile.h): by default, a mapping of
    // the document's own path was cut short under a read. Reads past a cut answer 0.
    virtual bool IsFileCutOnDisk() const;
    // Asks IsFileCutOnDisk and, when the file changed, lets the document act on it
    // (OnFileChangedOnDisk) before the answer true. Says nothing to the user.
    bool SeeFileChanged();
    // Tells the user once, with the file's path, that the file changed on disk; later
    // calls say nothing. The application calls it on idle after a cut was noticed and from
    // time to time to find other changes.
    void ReportFileCut();
    // For a command that would read the recording (conversion, print, capture, calculation,
    // search): when the file changed on disk, says so with its path, every time, and gives
    // true: the command must not run.
    bool RefuseIfFileChanged();

    // Commands: the document's own handlers, then its template's.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra) override;

    // The hook through which the window layer learns that a path was set (recent files).
    using PathSetHook = void (*)(const char* path);
    static void SetPathSetHook(PathSetHook hook);

protected:
    // The file was seen changed on disk: a document that reads it stops doing so here (and
    // may be told more than once).
    virtual void OnFileChangedOnDisk() {}
    // Shows the failure of an open or a save to the user.
    virtual void ReportSaveLoadException(const char* path, const CString& reason, bool saving);

    CString m_strPathName;
    CString m_strTitle;
    bool m_bModified = false;

private:
    std::vector<CDocViewLink*> m_views;
    CDocTemplate* m_pDocTemplate = nullptr;
    bool m_closing = false;
    bool m_cutReported = false;
};
