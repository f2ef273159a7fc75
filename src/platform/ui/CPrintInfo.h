#pragma once
// CPrintInfo: the state of one print or preview job as a view's print protocol sees it:
// the page range, the page being printed and the rectangle to draw it in (device units).
#include "platform/base/Geometry.h"
#include "platform/base/Types.h"

struct CPrintInfo {
    BOOL m_bPreview = FALSE;         // a preview, not a printer
    BOOL m_bContinuePrinting = TRUE; // OnPrepareDC clears it to end the job early
    UINT m_nCurPage = 1;
    UINT m_nNumPreviewPages = 1;
    CRect m_rectDraw;                // the printable area of the page being printed
    void* m_lpUserData = nullptr;

    void SetMinPage(UINT page) { m_nMinPage = page; }
    void SetMaxPage(UINT page) { m_nMaxPage = page; }
    UINT GetMinPage() const { return m_nMinPage; }
    UINT GetMaxPage() const { return m_nMaxPage; }
    // The range chosen to print (the whole range unless a dialog narrowed it).
    UINT GetFromPage() const { return m_nFromPage ? m_nFromPage : m_nMinPage; }
    UINT GetToPage() const { return m_nToPage ? m_nToPage : m_nMaxPage; }
    void SetFromToPages(UINT from, UINT to) {
        m_nFromPage = from;
        m_nToPage = to;
    }

private:
    UINT m_nMinPage = 1;
    UINT m_nMaxPage = 0xFFFF;
    UINT m_nFromPage = 0;
    UINT m_nToPage = 0;
};
