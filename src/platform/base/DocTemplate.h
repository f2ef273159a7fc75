#pragma once
// CDocTemplate: what ties a document class to the frame and view classes that show it,
// and the documents it has open. The window layer's CMultiDocTemplate makes the frames and
// views; this part knows only run-time classes and the document list, so documents can
// reach their template without the window layer. UI thread only.
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/CmdTarget.h"
#include "platform/base/Document.h"

class CFrameWnd;

class CDocTemplate : public CCmdTarget {
    DECLARE_DYNAMIC(CDocTemplate)
public:
    CDocTemplate(UINT resourceId, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
                 const CRuntimeClass* viewClass);
    // Deletes the documents it still owns.
    ~CDocTemplate() override;

    UINT GetResourceId() const { return m_nIDResource; }
    const CRuntimeClass* GetDocClass() const { return m_pDocClass; }
    const CRuntimeClass* GetFrameClass() const { return m_pFrameClass; }
    const CRuntimeClass* GetViewClass() const { return m_pViewClass; }
    // The "\n"-separated document string (window title, document name, ...).
    void SetDocString(const char* text) { m_strDocStrings = text; }
    const CString& GetDocStrings() const { return m_strDocStrings; }

    // Documents, in the order they were added.
    virtual void AddDocument(CDocument* doc);
    virtual void RemoveDocument(CDocument* doc);
    POSITION GetFirstDocPosition() const;
    CDocument* GetNextDoc(POSITION& pos) const;
    int GetDocumentCount() const { return static_cast<int>(m_docs.size()); }

    // A new document of the document class, added to this template; null when the class
    // cannot be created dynamically.
    virtual CDocument* CreateNewDocument();
    // A new frame with a view of the document (other: a frame to copy from, may be null).
    virtual CFrameWnd* CreateNewFrame(CDocument* doc, CFrameWnd* other) = 0;
    // Sends the frame's views their initial update and shows the frame.
    virtual void InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, BOOL makeVisible = TRUE) = 0;
    // Opens path in a new document with its frame; null when it fails (reported already).
    virtual CDocument* OpenDocumentFile(const char* path, BOOL makeVisible = TRUE) = 0;
    // Closes every document (the application is ending).
    virtual void CloseAllDocuments(BOOL endSession);

protected:
    UINT m_nIDResource;
    const CRuntimeClass* m_pDocClass;
    const CRuntimeClass* m_pFrameClass;
    const CRuntimeClass* m_pViewClass;
    CString m_strDocStrings;
    std::vector<CDocument*> m_docs;
};
