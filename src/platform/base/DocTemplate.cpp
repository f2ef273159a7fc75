/*
 * Keeps a template's document list and the two-way link between each document and its template:
 * adding sets the document's template, and removing clears it only while it still points here.
 * Positions are one-based indexes into the list, and 0 means the walk is done.
 */
#include "platform/base/DocTemplate.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)

CDocTemplate::CDocTemplate(UINT resourceId, const CRuntimeClass* docClass,
                           const CRuntimeClass* frameClass, const CRuntimeClass* viewClass)
    : m_nIDResource(resourceId), m_pDocClass(docClass), m_pFrameClass(frameClass),
      m_pViewClass(viewClass) {}

CDocTemplate::~CDocTemplate() {
    // The link is cleared before each delete, so the document's destructor does not call back into
    // RemoveDocument while the list is walked.
    for (CDocument* doc : std::vector<CDocument*>(m_docs)) {
        doc->SetDocTemplate(nullptr);
        delete doc;
    }
}

void CDocTemplate::AddDocument(CDocument* doc) {
    if (!doc || std::find(m_docs.begin(), m_docs.end(), doc) != m_docs.end())
        return;
    m_docs.push_back(doc);
    doc->SetDocTemplate(this);
}

void CDocTemplate::RemoveDocument(CDocument* doc) {
    m_docs.erase(std::remove(m_docs.begin(), m_docs.end(), doc), m_docs.end());
    if (doc && doc->GetDocTemplate() == this)
        doc->SetDocTemplate(nullptr);
}

POSITION CDocTemplate::GetFirstDocPosition() const { return m_docs.empty() ? 0 : 1; }

CDocument* CDocTemplate::GetNextDoc(POSITION& pos) const {
    if (pos == 0 || pos > m_docs.size()) {
        pos = 0;
        return nullptr;
    }
    CDocument* doc = m_docs[pos - 1];
    // Example: with two documents, position 1 returns the first and becomes 2; position 2 returns
    // the second and becomes 0.
    pos = pos < m_docs.size() ? pos + 1 : 0;
    return doc;
}

CDocument* CDocTemplate::CreateNewDocument() {
    if (!m_pDocClass)
        return nullptr;
    CObject* obj = m_pDocClass->CreateObject();
    auto* doc = dynamic_cast<CDocument*>(obj);
    if (!doc) {
        delete obj;
        return nullptr;
    }
    AddDocument(doc);
    return doc;
}

void CDocTemplate::CloseAllDocuments(BOOL) {
    for (CDocument* doc : std::vector<CDocument*>(m_docs))
        doc->OnCloseDocument();
}
