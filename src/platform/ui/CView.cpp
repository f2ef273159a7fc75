/*
 * Implements the view's life cycle and its routing. OnCreate gives the widget an event filter that
 * makes the view its frame's active view on focus or click. Commands go through the view's own
 * map, then its document. A view ends either through OnDestroy (window first) or through its
 * destructor; both detach from the document, and TellViewEnd tells the end watches once. The
 * watches share one process-wide list, which TellAll walks over a copy.
 */
#include "platform/ui/CView.h"

#include <algorithm>
#include <vector>

#include <QEvent>
#include <QWidget>

#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CPaintDC.h"
#include "platform/ui/CPreviewView.h"
#include "platform/ui/FrameworkIds.h"
#include "platform/ui/NestedLoop.h"

IMPLEMENT_DYNAMIC(CView, CWnd)

namespace {
// Makes the view its frame's active view when it takes the focus, whatever the view's own
// focus handlers do.
class ViewFocusFilter : public QObject {
public:
    ViewFocusFilter(CView* view, QObject* owner) : QObject(owner), m_view(view) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress)
            if (CFrameWnd* frame = m_view->GetParentFrame())
                if (frame->GetActiveView() != m_view)
                    frame->SetActiveView(m_view);
        // Returns false so the widget still gets every event; the filter only watches.
        return false;
    }

private:
    CView* m_view;
};
// A function-local static, built on first use, so watches made during static initialisation still
// find the list.
std::vector<CViewEndWatch*>& Watches() {
    static std::vector<CViewEndWatch*> watches;
    return watches;
}
} // namespace

CViewEndWatch::CViewEndWatch(std::function<void(CView*)> onEnd) : m_onEnd(std::move(onEnd)) {
    Watches().push_back(this);
}

CViewEndWatch::~CViewEndWatch() {
    auto& all = Watches();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void CViewEndWatch::TellAll(CView* view) {
    // A watch's function may end other watches (a tool dialog's refresh, a view going).
    const std::vector<CViewEndWatch*> snapshot = Watches();
    for (CViewEndWatch* w : snapshot) {
        const auto& all = Watches();
        // Skips a watch that an earlier function in this pass destroyed; watches made during the
        // pass are not told of this view.
        if (std::find(all.begin(), all.end(), w) != all.end() && w->m_onEnd)
            w->m_onEnd(view);
    }
}

CFrameWnd* GetParentFrameOf(const CWnd* wnd) {
    // The search starts at wnd's parent, so wnd itself is never returned even when it is a frame;
    // a null wnd gives null.
    for (CWnd* p = wnd ? wnd->GetParent() : nullptr; p; p = p->GetParent())
        if (auto* frame = dynamic_cast<CFrameWnd*>(p))
            return frame;
    return nullptr;
}

CView::CView() = default;

CView::~CView() {
    delete m_focusFilter.data(); // the widget outlives the view until its deferred deletion
    EndPrintPreviewOf(this, false);
    // The pointer is cleared before RemoveView so that, of OnDestroy and the destructor, whichever
    // runs second finds no document and skips the removal.
    if (m_pDocument) {
        CDocument* doc = m_pDocument;
        m_pDocument = nullptr;
        doc->RemoveView(this);
    }
    TellViewEnd();
}

void CView::TellViewEnd() {
    // OnDestroy and the destructor both call this; only the first call reaches the watches.
    if (m_endTold)
        return;
    m_endTold = true;
    CViewEndWatch::TellAll(this);
}

void CView::PostNcDestroy() {
    if (m_bAutoDelete)
        delete this;
}

CFrameWnd* CView::GetParentFrame() const { return GetParentFrameOf(this); }

void CView::AttachDocument(CDocument* doc) {
    // Re-attaching the same document returns early, so the view never joins its list twice.
    if (m_pDocument == doc)
        return;
    if (m_pDocument)
        m_pDocument->RemoveView(this);
    m_pDocument = doc;
    if (doc)
        doc->AddView(this);
}

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView*, LPARAM, CObject*) { Invalidate(TRUE); }

void CView::OnDraw(CDC*) {}

void CView::OnPrepareDC(CDC*, CPrintInfo*) {}

void CView::OnActivateView(BOOL bActivate, CView* pActivateView, CView*) {
    // Only the view being activated takes the focus, and only when it lacks it.
    if (bActivate && pActivateView == this && GetWidget() && !GetWidget()->hasFocus())
        SetFocus();
}

void CView::OnActivateFrame(UINT, CFrameWnd*) {}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra) {
    // A command routed here from the frame is this view's handling too: a loop that it opens
    // watches the view.
    const CHandlingScope handling(this);
    if (CWnd::OnCmdMsg(nID, nCode, pExtra))
        return TRUE;
    // The document is asked only when the view's own handlers declined; with no document the
    // answer is FALSE.
    return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra);
}

LRESULT CView::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    // A mapped handler for WM_INITIALUPDATE takes precedence; only without one does
    // OnInitialUpdate run here.
    if (msg == WM_INITIALUPDATE && !HasMappedMessage(msg)) {
        OnInitialUpdate();
        return 0;
    }
    return CWnd::WindowProc(msg, wParam, lParam);
}

void CView::OnPaint() {
    CPaintDC dc(this);
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

int CView::OnCreate() {
    if (QWidget* w = GetWidget()) {
        // StrongFocus lets both tabbing and clicking give the widget focus, so FocusIn reaches the
        // filter.
        w->setFocusPolicy(Qt::StrongFocus);
        // A filter left from an earlier OnCreate is deleted, so the widget keeps a single filter.
        delete m_focusFilter.data();
        m_focusFilter = new ViewFocusFilter(this, w);
        m_focusFilter->setObjectName(QStringLiteral("ViewFocusFilter"));
        w->installEventFilter(m_focusFilter);
    }
    return CWnd::OnCreate();
}

void CView::OnDestroy() {
    // The preview ends and the frame is told before the document is detached.
    EndPrintPreviewOf(this, true);
    if (CFrameWnd* frame = GetParentFrame())
        frame->OnViewDestroyed(this);
    if (m_pDocument) {
        CDocument* doc = m_pDocument;
        m_pDocument = nullptr;
        doc->RemoveView(this);
    }
    TellViewEnd();
    CWnd::OnDestroy();
}

void CView::OnDocumentClosing() {
    // With a frame, the whole frame goes; otherwise only the view's own window.
    if (CFrameWnd* frame = GetParentFrame())
        frame->DestroyWindow();
    else
        DestroyWindow();
}
