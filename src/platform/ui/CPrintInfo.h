#pragma once
// CPrintInfo: the state of one print or preview job as a view's print protocol sees it:
// the page range, the page being printed, the rectangle to draw it in (device units) and
// the printer the job's print dialog chose.
#include <functional>

#include "platform/base/CString.h"
#include "platform/base/Geometry.h"
#include "platform/base/Types.h"

// The printer of a job: what a print dialog chooses and what the job's printer is made of.
struct CPrintDialogData {
    CString printerName;   // empty: the default printer
    CString pdfPath;       // non-empty: the job writes this PDF file
    int copies = 1;
    int paperSize = 9;     // DMPAPER_ codes: 9 A4, 8 A3, 11 A5, 1 Letter, 5 Legal, 12 B4, 13 B5
    int orientation = 1;   // 1 portrait, 2 landscape
};

struct CPrintInfo {
    BOOL m_bPreview = FALSE;         // a preview, not a printer
    BOOL m_bDirect = FALSE;          // print without asking (no print dialog)
    BOOL m_bContinuePrinting = TRUE; // OnPrepareDC clears it to end the job early
    UINT m_nCurPage = 1;
    UINT m_nNumPreviewPages = 1;
    CRect m_rectDraw;                // the printable area of the page being printed
    void* m_lpUserData = nullptr;
    CPrintDialogData m_pd;           // the printer chosen by DoPreparePrinting
    // The PDF file whose replacing the job's print dialog asked about already (and the user
    // allowed); the job asks about any other existing one before it writes.
    CString m_strPdfReplaceAsked;
    // Asked after every printed page (the job's abort procedure, e.g. a "Printing" box with
    // Cancel): false aborts the job.
    std::function<bool()> m_continueJob;

    void SetMinPage(UINT page) { m_nMinPage = page; }
    void SetMaxPage(UINT page) { m_nMaxPage = page; }
    UINT GetMinPage() const { return m_nMinPage; }
    UINT GetMaxPage() const { return m_nMaxPage; }
    // The job's page count is not known in advance (the view ends the job in OnPrepareDC).
    bool IsOpenEnded() const { return m_nMaxPage == 0xFFFF; }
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
