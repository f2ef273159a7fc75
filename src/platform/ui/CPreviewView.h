#pragma once
// CPreviewView: the print preview of a view's job. A window with the buttons Print, Next
// Page, Prev Page, Zoom In, Zoom Out and Close above the page. The job begins
// (OnBeginPrinting) on the printer's own resolution and printable area, so that it is laid
// out and paged as printing does; a page is rendered through the view's own OnPrepareDC and
// OnPrint only when it is shown, into an image of the printer's paper (at the preview
// resolution), and only the page on screen is kept: a job
// of any length opens as fast as a one-page job. One preview is open at a time.
// User-interface thread only.
#include <map>
#include <set>
#include <memory>

#include <QImage>

#include "platform/ui/CButton.h"
#include "platform/ui/CPrintInfo.h"
#include "platform/ui/CWnd.h"

class CView;
class QPrinter;
class QScrollBar;

// The preview's buttons (command ids) and their captions in the string table.
inline constexpr UINT AFX_ID_PREVIEW_CLOSE = 0xE300;
inline constexpr UINT AFX_ID_PREVIEW_NEXT = 0xE302;
inline constexpr UINT AFX_ID_PREVIEW_PREV = 0xE303;
inline constexpr UINT AFX_ID_PREVIEW_PRINT = 0xE304;
inline constexpr UINT AFX_ID_PREVIEW_ZOOMIN = 0xE305;
inline constexpr UINT AFX_ID_PREVIEW_ZOOMOUT = 0xE306;

// Ends the open preview when it shows view's job: with viewAlive the view's
// OnEndPrintPreview runs (its window is going), else the view is no longer called (it is
// being destroyed). CView calls it from OnDestroy and its destructor.
void EndPrintPreviewOf(CView* view, bool viewAlive);

class CPreviewView : public CWnd {
public:
    // The device resolution of the preview pages, at most (the printer's when lower).
    static constexpr int kMaxPreviewDpi = 150;
    static constexpr int kMaxZoom = 2; // 0 the whole page, 1 twice, 2 four times that

    // Opens the preview of view's job (info as OnPreparePrinting left it), ending an open
    // one first; OnBeginPrinting runs now. Null when the window cannot be made.
    static CPreviewView* Open(CView* view, std::unique_ptr<CPrintInfo> info);
    // The open preview, or null.
    static CPreviewView* GetOpen();
    // Deletes the closed previews whose deletion is still queued (the run is ending).
    static void DeleteClosed();
    ~CPreviewView() override;

    // Ends the preview: the view's OnEndPrintPreview, then the window goes.
    void Close();
    // Leaves the preview and prints the job through the view's print command.
    void Print();
    void NextPage();
    void PrevPage();
    void ZoomIn();
    void ZoomOut();
    int GetZoom() const { return m_zoom; }
    UINT GetCurrentPage() const { return m_page; }
    // Shows page (clamped to the job's pages); the page is rendered now. A page whose
    // drawing the view broke off (OnPrint cleared m_bContinuePrinting, e.g. on Esc) is shown
    // as far as it got and drawn afresh the next time it is turned to.
    void SetCurrentPage(UINT page);
    // The rendered page (the printable area), rendering it when it is not kept; null for a
    // page past the job's end.
    const QImage* GetPageImage(UINT page);
    // Pages rendered since the preview opened, and pages kept now.
    int GetRenderCount() const { return m_renders; }
    int GetKeptPageCount() const { return static_cast<int>(m_pages.size()); }
    // The job's last page as far as known (the maximum page until the job ends earlier).
    UINT GetLastPage() const { return m_lastPage; }
    CPrintInfo* GetPrintInfo() const { return m_info.get(); }
    CView* GetView() const { return m_view; }

    void OnPaint() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    BOOL OnMouseWheel(UINT flags, short delta, CPoint pt) override;
    void OnClose() override;

private:
    friend void EndPrintPreviewOf(CView* view, bool viewAlive);
    CPreviewView(CView* view, std::unique_ptr<CPrintInfo> info);
    bool CreatePreviewWindow();
    void LayOutButtons();
    void UpdateButtons();
    // The area under the buttons that the page is fitted into, the part of it left beside
    // the scroll bars, and the sheet's rectangle in it at the zoom.
    CRect FitArea() const;
    CRect PageArea() const;
    CRect SheetRect() const;
    void ScrollBy(int dx, int dy);
    // Shows a scroll bar for each direction in which the zoomed sheet is larger than the
    // window, with the scroll position.
    void UpdateScrollBars();

    CView* m_view;
    std::unique_ptr<CPrintInfo> m_info;
    std::unique_ptr<QPrinter> m_printer;
    int m_dpi = 96;
    CSize m_sheet{0, 0};     // the paper, preview pixels
    CRect m_printable;       // the printable area on the paper, preview pixels
    int m_printerDpi = 96;   // the printer's own resolution, which the job is laid out on
    CSize m_printerSheet{0, 0};
    CRect m_printerPrintable;
    UINT m_page = 1;
    UINT m_lastPage = 1;
    UINT m_confirmed = 0;    // an open-ended job has pages up to here at least
    int m_zoom = 0;
    CPoint m_scroll{0, 0};
    int m_renders = 0;
    bool m_ended = false;
    std::map<UINT, QImage> m_pages;
    std::set<UINT> m_broken;   // kept pages whose drawing was broken off
    CButton m_buttons[6];
    QScrollBar* m_hBar = nullptr;  // children of the window
    QScrollBar* m_vBar = nullptr;
    bool m_settingBars = false;
};
