/*
 * Draws a grey caption that names the view kind and the document. Each document hint that the
 * subclass's HintOperation names becomes a log entry "<runtime class>::<operation>" instead of the
 * usual update.
 */
#include "app/standins/StandInView.h"

#include "app/standins/StandInLog.h"
#include "document/ui/DocViewHints.h"
#include "platform/gdi/CDC.h"

IMPLEMENT_DYNAMIC(CStandInView, CView)

void CStandInView::OnDraw(CDC* pDC) {
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(&rc, RGB(250, 250, 250));
    CString text;
    text.Format("%s view of %s", KindName(),
                GetDocument() ? GetDocument()->GetTitle().GetString() : "(no document)");
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(RGB(120, 120, 120));
    pDC->DrawText(text, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void CStandInView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) {
    // Named hints stop here and never reach CView::OnUpdate; hints with no name take the normal
    // path.
    if (const char* op = HintOperation(lHint)) {
        CString call;
        call.Format("%s::%s", GetRuntimeClass()->m_lpszClassName, op);
        // Cursor-following hints get their cursor index appended: kHintFollowCursorsAB + 3 is
        // recorded with "(3)" at the end.
        if (lHint >= kHintFollowCursor && lHint < kHintFollowCursorsAB + 16)
            call.AppendFormat("(%d)", static_cast<int>(lHint >= kHintFollowCursorsAB
                                                           ? lHint - kHintFollowCursorsAB
                                                           : lHint - kHintFollowCursor));
        StandInRecord(call.GetString());
        return;
    }
    CView::OnUpdate(pSender, lHint, pHint);
}
