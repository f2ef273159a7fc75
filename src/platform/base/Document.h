#pragma once
// CDocument: the base of a document that stands for one opened file. It keeps the path,
// the title and the modified flag, and opens and saves by serialising itself through a
// CArchive on the file. Templates, frames and views join later; until then the owner of
// a document calls OnOpenDocument and OnCloseDocument itself and deletes it. A document
// belongs to the user-interface thread.
#include "platform/base/CString.h"
#include "platform/base/Object.h"
#include "platform/base/Types.h"

class CArchive;

class CDocument : public CObject {
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument() = default;
    ~CDocument() override = default;

    // An empty document: clears the path and the modified flag. Always TRUE.
    virtual BOOL OnNewDocument();
    // Opens the file for reading and serialises the document in load mode. A file that
    // cannot be opened or read gives FALSE with a message; the path is kept on success.
    virtual BOOL OnOpenDocument(const char* path);
    // Creates the file and serialises the document in store mode; FALSE with a message on
    // a file error (the partial file is removed).
    virtual BOOL OnSaveDocument(const char* path);
    // The document is going away: clears the path. Derived classes release what they hold
    // first and then call this.
    virtual void OnCloseDocument();

    const CString& GetPathName() const { return m_strPathName; }
    virtual void SetPathName(const char* path);
    const CString& GetTitle() const { return m_strTitle; }
    void SetTitle(const char* title) { m_strTitle = title; }

    virtual BOOL IsModified() { return m_bModified ? TRUE : FALSE; }
    virtual void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified != FALSE; }

protected:
    // Shows the failure of an open or a save to the user.
    virtual void ReportSaveLoadException(const char* path, const CString& reason, bool saving);

    CString m_strPathName;
    CString m_strTitle;
    bool m_bModified = false;
};
