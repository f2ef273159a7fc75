#pragma once
// CView: a window that shows one document inside a frame. The frame creates it from its
// run-time class (CFrameWnd::CreateView) and gives it its document; the view joins the
// document's view list and leaves it when destroyed. The document hands changes to each
// view through OnUpdate (a hint number and object that each view maps to its own work);
// the view draws in OnDraw through the window's retained surface. Commands reach the view
// first, then its document, then the frame and the application.
#include <QPointer>

#include "platform/base/Document.h"
#include "platform/base/Object.h"
#include "platform/ui/CWnd.h"

class CDC;
class CFrameWnd;
class CPreviewView;
struct CPrintInfo;

class CView : public CWnd, public CDocViewLink {
    DECLARE_DYNAMIC(CView)
public:
    CView();
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    // The frame holding the view: the nearest frame among its parents.
    CFrameWnd* GetParentFrame() const override;

    // Called once by the frame before it first shows the view: OnUpdate(null, 0, null).
    virtual void OnInitialUpdate();
    // A change of the document; the default repaints the whole view.
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    // Draws the view; pDC draws into the window's retained surface (or a printer).
    virtual void OnDraw(CDC* pDC);
    // Prepares pDC before OnDraw (mapping mode, origin); pInfo is set when printing.
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr);
    // The view becomes (activate TRUE) or stops being the frame's active view.
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);
    // The view's frame is activated or deactivated (WA_ACTIVE / WA_INACTIVE).
    virtual void OnActivateFrame(UINT nState, CFrameWnd* pFrameWnd);

    // The print and preview protocol (ViewPrinting.cpp). A job: OnPreparePrinting (page
    // range; DoPreparePrinting asks for the printer through the print-dialog hook), then
    // OnBeginPrinting, per page OnPrepareDC and OnPrint, and OnEndPrinting; a preview ends
    // with OnEndPrintPreview. The defaults print OnDraw on one page.
    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo);
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewView* pView);
    BOOL DoPreparePrinting(CPrintInfo* pInfo);
    // The print and preview commands: a job on the chosen printer; the preview window.
    void OnFilePrint();
    void OnFilePrintPreview();

    // The view first, then its document.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra) override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    int OnCreate() override;
    void OnDestroy() override;

    // CDocViewLink
    CView* GetViewObject() override { return this; }
    void OnDocumentClosing() override;

    // Joins doc's view list (the frame calls it while creating the view).
    void AttachDocument(CDocument* doc);

    // Set by the frame or splitter that made the view: the view is deleted with its window.
    // A view made elsewhere (a member, a test's object) belongs to its maker.
    bool m_bAutoDelete = false;

protected:
    void PostNcDestroy() override;

    CDocument* m_pDocument = nullptr;

private:
    // Tells the watches once, when the window goes or else when the object goes.
    void TellViewEnd();
    bool m_endTold = false;

    // Makes the view its frame's active one on focus and clicks. Owned by the widget (it
    // goes with it); the view deletes it first when the view goes before its widget, whose
    // deletion comes later.
    QPointer<QObject> m_focusFilter;
};

// A holder of view pointers (a tool dialog's linked view, a logging view's reference): its
// function is called for every view whose window is destroyed, after the view has left its
// document and before it is deleted, so that the holder lets go of it there. The watch is a
// member of the holder; the registration ends with it. UI thread only.
class CViewEndWatch {
public:
    explicit CViewEndWatch(std::function<void(CView*)> onEnd);
    ~CViewEndWatch();
    CViewEndWatch(const CViewEndWatch&) = delete;
    CViewEndWatch& operator=(const CViewEndWatch&) = delete;

    // Tells every watch that view is ending (CView does it; tests may too).
    static void TellAll(CView* view);

private:
    std::function<void(CView*)> m_onEnd;
};

// The frame holding wnd: the nearest CFrameWnd among wnd and its parents; null when none.
CFrameWnd* GetParentFrameOf(const CWnd* wnd);
