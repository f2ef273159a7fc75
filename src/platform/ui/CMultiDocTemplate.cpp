/*
 * Creates MDI documents with their frames. OpenDocumentFile makes the document and has
 * CreateNewFrame build a frame of the template's frame class, loaded from the template's resource
 * with a context naming the document and the view class. It then starts the document empty or from
 * the file and runs the frame's initial update. Each failing step undoes what was made before it
 * and answers null.
 */
#include "platform/ui/CMultiDocTemplate.h"

#include "platform/base/MessageBox.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CView.h"

IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

namespace {
constexpr UINT kFailedToCreateDoc = 61720;
constexpr UINT kFailedToCreateFrame = 61721;
} // namespace

CMultiDocTemplate::CMultiDocTemplate(UINT resourceId, const CRuntimeClass* docClass,
                                     const CRuntimeClass* frameClass, const CRuntimeClass* viewClass)
    : CDocTemplate(resourceId, docClass, frameClass, viewClass) {}

CFrameWnd* CMultiDocTemplate::CreateNewFrame(CDocument* doc, CFrameWnd* other) {
    CCreateContext context;
    context.m_pCurrentFrame = other;
    context.m_pCurrentDoc = doc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    context.m_pLastView = other ? other->GetActiveView() : nullptr;
    CObject* obj = m_pFrameClass ? m_pFrameClass->CreateObject() : nullptr;
    auto* frame = dynamic_cast<CFrameWnd*>(obj);
    if (!frame) {
        delete obj;
        AfxMessageBox(kFailedToCreateFrame, MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
    }
    // The frame belongs to this call until it stands.
    frame->m_bAutoDelete = false;
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) {
        if (frame->IsWindow())
            frame->DestroyWindow();
        // With auto-delete off, destroying the window leaves the object behind, so it is deleted
        // here; the window is destroyed first only when LoadFrame got as far as making one.
        delete frame;
        AfxMessageBox(kFailedToCreateFrame, MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
    }
    // From here on, the frame's own teardown deletes it when its window goes.
    frame->m_bAutoDelete = true;
    return frame;
}

void CMultiDocTemplate::InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, BOOL makeVisible) {
    if (frame)
        frame->InitialUpdateFrame(doc, makeVisible);
}

CDocument* CMultiDocTemplate::OpenDocumentFile(const char* path, BOOL makeVisible) {
    CDocument* doc = CreateNewDocument();
    if (!doc) {
        AfxMessageBox(kFailedToCreateDoc, MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
    }
    // While the frame is made the document must not close for want of views.
    const BOOL autoDelete = doc->m_bAutoDelete;
    doc->m_bAutoDelete = FALSE;
    CFrameWnd* frame = CreateNewFrame(doc, nullptr);
    doc->m_bAutoDelete = autoDelete;
    if (!frame) {
        // No frame was made, so no view will ever close the document; it is taken off the template
        // and deleted by hand.
        RemoveDocument(doc);
        delete doc;
        return nullptr;
    }
    if (!path) {
        if (!doc->OnNewDocument()) {
            frame->DestroyWindow(); // the document goes with its last view
            return nullptr;
        }
    } else {
        if (!doc->OnOpenDocument(path)) {
            frame->DestroyWindow();
            return nullptr;
        }
        // The path is recorded only after a successful open, so a failed open leaves no name
        // behind.
        doc->SetPathName(path);
    }
    InitialUpdateFrame(frame, doc, makeVisible);
    return doc;
}
