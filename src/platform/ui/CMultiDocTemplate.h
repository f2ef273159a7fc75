#pragma once
// CMultiDocTemplate: a document template whose documents each get their own child frames
// inside the main MDI frame. The frame and view come from the template's run-time classes;
// the resource id names the frame's menu, accelerators and title string.
#include "platform/base/DocTemplate.h"

class CMultiDocTemplate : public CDocTemplate {
    DECLARE_DYNAMIC(CMultiDocTemplate)
public:
    CMultiDocTemplate(UINT resourceId, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
                      const CRuntimeClass* viewClass);

    // A new frame of the frame class with a view of the view class showing doc (other: the
    // frame it is made from, may be null); null, with a message, when either fails.
    CFrameWnd* CreateNewFrame(CDocument* doc, CFrameWnd* other) override;
    void InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, BOOL makeVisible = TRUE) override;
    // A new document of path (null: an empty document) in a new frame. When the document
    // cannot open the file (it reported why), the frame and the document go away: null.
    CDocument* OpenDocumentFile(const char* path, BOOL makeVisible = TRUE) override;
};
