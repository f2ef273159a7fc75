/*
 * Runs print preview: one window at a time shows a view's print job page by page, with a button
 * bar, zoom and scroll bars. Open lays the job out at printer resolution to count its pages and
 * then turns to the first page. SetCurrentPage renders that page once, through the view's
 * OnPrepareDC and OnPrint, into an image kept in m_pages; OnPaint only scales that image onto a
 * drawn sheet. Close tells the view that the preview ended, frees the single open slot and queues
 * the object's deletion; DeleteClosed deletes whatever is still queued.
 */
#include "platform/ui/CPreviewView.h"

#include <algorithm>
#include <vector>

#include <QApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>

#include "platform/base/StringTable.h"
#include "platform/ui/CView.h"
#include "platform/ui/FrameworkIds.h"
#include "platform/ui/ModalHooks.h"
#include "platform/ui/Styles.h"
#include "platform/ui/ViewPrinting.h"

namespace {

// The preview's caption: the document's name with the program's caption, as the frames write
// it ("DATA.MEM - program"); never empty, so the window manager has a title to show.
CString PreviewCaption(CView* view) {
    const CString doc = view && view->GetDocument() ? view->GetDocument()->GetTitle() : CString();
    const CString app = AfxGetProgramCaption();
    // When one part is empty the other is answered alone, with no separator.
    if (doc.IsEmpty() || app.IsEmpty()) return doc.IsEmpty() ? app : doc;
    return doc + " - " + app;
}

// Holds the single open preview; Open fills it, and Close releases it before queuing the deletion.
std::unique_ptr<CPreviewView>& OpenPreview() {
    static std::unique_ptr<CPreviewView> open;
    return open;
}

// The order matters: m_buttons[i] gets kButtonIds[i], and UpdateButtons addresses next, previous,
// zoom in and zoom out as indices 1 to 4.
constexpr UINT kButtonIds[6] = {AFX_ID_PREVIEW_PRINT, AFX_ID_PREVIEW_NEXT, AFX_ID_PREVIEW_PREV,
                                AFX_ID_PREVIEW_ZOOMIN, AFX_ID_PREVIEW_ZOOMOUT, AFX_ID_PREVIEW_CLOSE};
// Button i sits at x = 4 + i * 88, so the sixth button starts at 444.
constexpr int kButtonWidth = 84, kButtonHeight = 24, kBarHeight = 32, kGap = 10;

// Closed previews not deleted yet: a run that ends before their deletion comes round
// deletes them with its remaining windows.
std::vector<CPreviewView*>& Closed() {
    static std::vector<CPreviewView*> closed;
    return closed;
}

// Deletes a window object after the event that ended it has been handled.
void DeleteLater(CPreviewView* preview) {
    // Without an application object there is no event loop to queue into, so the preview is
    // deleted at once.
    if (!qApp) {
        delete preview;
        return;
    }
    Closed().push_back(preview);
    // The preview stays on Closed until the queued call runs; if DeleteClosed deletes it first,
    // the call finds it gone and does nothing.
    QMetaObject::invokeMethod(qApp, [preview] {
        auto& closed = Closed();
        const auto it = std::find(closed.begin(), closed.end(), preview);
        if (it == closed.end()) return; // deleted as the run ended
        closed.erase(it);
        delete preview;
    }, Qt::QueuedConnection);
}

} // namespace

CPreviewView* CPreviewView::Open(CView* view, std::unique_ptr<CPrintInfo> info) {
    if (!view || !info) return nullptr;
    // The previous preview closes first, so it is gone even when the new window then fails and
    // null is answered.
    if (CPreviewView* open = GetOpen()) open->Close();
    std::unique_ptr<CPreviewView> preview(new CPreviewView(view, std::move(info)));
    if (!preview->CreatePreviewWindow()) return nullptr;
    OpenPreview() = std::move(preview);
    CPreviewView* p = OpenPreview().get();
    {
        // The job is laid out (its pages counted) on the printer's own resolution and
        // printable area, as printing lays it out; its pages then render at the preview's.
        QImage probe(1, 1, QImage::Format_RGB32);
        // A 1x1 image is enough here: OnBeginPrinting only measures the job and draws nothing that
        // is kept.
        CPreviewDC dc(&probe, p->m_printerDpi, p->m_printerPrintable, p->m_printerSheet);
        view->OnBeginPrinting(&dc, p->m_info.get());
    }
    // The job has counted its pages now.
    p->m_lastPage = p->m_info->GetMaxPage();
    // SetCurrentPage clamps the first page and renders it, so the window has a page to show before
    // its first paint.
    p->SetCurrentPage(p->m_info->GetMinPage());
    return p;
}

CPreviewView* CPreviewView::GetOpen() { return OpenPreview().get(); }

void CPreviewView::DeleteClosed() {
    std::vector<CPreviewView*> closed;
    // Swapping empties the list before the deletes, so any queued deletion that runs later finds
    // nothing and returns.
    closed.swap(Closed());
    for (CPreviewView* preview : closed) delete preview;
}

void EndPrintPreviewOf(CView* view, bool viewAlive) {
    CPreviewView* open = CPreviewView::GetOpen();
    // Only the preview of this very view is ended.
    if (!view || !open || open->m_view != view) return;
    // A view being destroyed must not get OnEndPrintPreview, so the pointer is cleared before
    // Close.
    if (!viewAlive) open->m_view = nullptr;
    open->Close();
}

CPreviewView::CPreviewView(CView* view, std::unique_ptr<CPrintInfo> info)
    : m_view(view), m_info(std::move(info)) {
    m_printer = MakePrinter(m_info->m_pd);
    m_printerDpi = std::max(1, m_printer->resolution());
    // Pages render at the smaller of the printer's resolution and kMaxPreviewDpi; the max(1, ...)
    // above keeps that resolution positive.
    m_dpi = std::min(m_printerDpi, kMaxPreviewDpi);
    const QPageLayout layout = m_printer->pageLayout();
    // The sheet and its printable area at a resolution, in that resolution's pixels.
    auto measure = [&layout](int dpi, CSize& sheet, CRect& printable) {
        const QRect paper = layout.fullRectPixels(dpi);
        const QRect paint = layout.paintRectPixels(dpi);
        sheet = CSize(paper.width(), paper.height());
        // The printable area is kept relative to the sheet's corner: paper at (0,0) and paint at
        // (50,60), 4000x5000, give CRect(50,60,4050,5060).
        printable = CRect(paint.left() - paper.left(), paint.top() - paper.top(),
                          paint.left() - paper.left() + paint.width(), paint.top() - paper.top() + paint.height());
    };
    measure(m_dpi, m_sheet, m_printable);
    measure(m_printerDpi, m_printerSheet, m_printerPrintable);
    m_lastPage = m_info->GetMaxPage();
    // The buttons carry these same ids, so a click runs the matching handler.
    MapCommand(AFX_ID_PREVIEW_CLOSE, [this] { Close(); });
    MapCommand(AFX_ID_PREVIEW_PRINT, [this] { Print(); });
    MapCommand(AFX_ID_PREVIEW_NEXT, [this] { NextPage(); });
    MapCommand(AFX_ID_PREVIEW_PREV, [this] { PrevPage(); });
    MapCommand(AFX_ID_PREVIEW_ZOOMIN, [this] { ZoomIn(); });
    MapCommand(AFX_ID_PREVIEW_ZOOMOUT, [this] { ZoomOut(); });
}

CPreviewView::~CPreviewView() = default;

bool CPreviewView::CreatePreviewWindow() {
    if (!CreateEx(0, nullptr, PreviewCaption(m_view), WS_OVERLAPPEDWINDOW, CRect(0, 0, 760, 900), m_view, 0)) return false;
    for (int i = 0; i < 6; ++i)
        m_buttons[i].Create(LoadStringResource(kButtonIds[i]), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                            CRect(0, 0, kButtonWidth, kButtonHeight), this, kButtonIds[i]);
    if (QWidget* w = GetWidget()) {
        // Placed by its frame inside the screen's free area, so that the title bar is on the
        // screen too (a window placed by its client area at the corner has it above the top).
        if (const QScreen* screen = w->screen()) {
            const QRect free = screen->availableGeometry();
            // The window keeps clear of the free area's edges: a free area of 1280x800 gives a
            // 760x740 window at (20,20) from its corner.
            w->resize(std::min(760, free.width() - 40), std::min(900, free.height() - 60));
            w->move(free.left() + 20, free.top() + 20);
        }
        m_hBar = new QScrollBar(Qt::Horizontal, w);
        m_vBar = new QScrollBar(Qt::Vertical, w);
        for (QScrollBar* bar : {m_hBar, m_vBar}) {
            bar->hide();
            QObject::connect(bar, &QScrollBar::valueChanged, w, [this, bar](int value) {
                // UpdateScrollBars sets the values itself under m_settingBars, so its own changes
                // do not feed back into m_scroll.
                if (m_settingBars) return;
                (bar == m_hBar ? m_scroll.x : m_scroll.y) = value;
                Invalidate();
            });
        }
    }
    LayOutButtons();
    UpdateScrollBars();
    ShowWindow(SW_SHOW);
    return true;
}

void CPreviewView::LayOutButtons() {
    for (int i = 0; i < 6; ++i)
        if (m_buttons[i].IsWindow())
            m_buttons[i].MoveWindow(4 + i * (kButtonWidth + 4), 4, kButtonWidth, kButtonHeight, TRUE);
}

void CPreviewView::UpdateButtons() {
    // Next stays enabled on an open-ended job until a page past its end has lowered m_lastPage
    // from 0xFFFF.
    const bool openEnded = m_info->IsOpenEnded() && m_lastPage == 0xFFFF;
    if (m_buttons[1].IsWindow()) m_buttons[1].EnableWindow(openEnded || m_page < m_lastPage);
    if (m_buttons[2].IsWindow()) m_buttons[2].EnableWindow(m_page > m_info->GetMinPage());
    if (m_buttons[3].IsWindow()) m_buttons[3].EnableWindow(m_zoom < kMaxZoom);
    if (m_buttons[4].IsWindow()) m_buttons[4].EnableWindow(m_zoom > 0);
}

void CPreviewView::Close() {
    // A second call returns at once, so the view hears of the end only once.
    if (m_ended) return;
    m_ended = true;
    if (m_view) {
        QImage probe(1, 1, QImage::Format_RGB32);
        CPreviewDC dc(&probe, m_dpi, m_printable, m_sheet);
        m_view->OnEndPrintPreview(&dc, m_info.get(), CPoint(0, 0), this);
    }
    m_pages.clear();
    m_broken.clear();
    std::unique_ptr<CPreviewView>& open = OpenPreview();
    // The slot is emptied only when it still holds this preview; a preview already replaced there
    // is not released twice.
    CPreviewView* self = open.get() == this ? open.release() : nullptr;
    if (IsWindow()) DestroyWindow();
    // Deletion waits for the event loop, because Close can run from within this object's own
    // handlers.
    if (self) DeleteLater(self);
}

void CPreviewView::Print() {
    // The view is read before Close, which queues this object for deletion.
    CView* view = m_view;
    Close();
    // The view's own print command when it maps one (its print dialogs), else the protocol's.
    if (view && !view->OnCmdMsg(ID_FILE_PRINT, CN_COMMAND, nullptr)) view->OnFilePrint();
}

// There is no bound check here; SetCurrentPage clamps the page to the job.
void CPreviewView::NextPage() { SetCurrentPage(m_page + 1); }

void CPreviewView::PrevPage() {
    if (m_page > m_info->GetMinPage()) SetCurrentPage(m_page - 1);
}

void CPreviewView::ZoomIn() {
    if (m_zoom >= kMaxZoom) return;
    ++m_zoom;
    UpdateButtons();
    UpdateScrollBars();
    Invalidate();
}

void CPreviewView::ZoomOut() {
    if (m_zoom <= 0) return;
    --m_zoom;
    // Zooming out resets the scroll to the top-left; UpdateScrollBars would clamp it anyway.
    m_scroll = CPoint(0, 0);
    UpdateButtons();
    UpdateScrollBars();
    Invalidate();
}

void CPreviewView::SetCurrentPage(UINT page) {
    // The upper bound is never below the minimum: with min 1 and m_lastPage 0, the page becomes 1.
    page = std::clamp(page, m_info->GetMinPage(), std::max(m_info->GetMinPage(), m_lastPage));
    // A page whose drawing stopped partway is dropped from the cache, so turning to it renders it
    // again.
    if (m_broken.erase(page)) m_pages.erase(page);
    // A page past the end of an open-ended job is not there: stay on the last one.
    if (!GetPageImage(page) && page > m_info->GetMinPage()) page = std::max(m_info->GetMinPage(), m_lastPage);
    m_page = page;
    // Only the page on screen is kept.
    for (auto it = m_pages.begin(); it != m_pages.end();) {
        if (it->first == m_page) {
            ++it;
            continue;
        }
        m_broken.erase(it->first);
        it = m_pages.erase(it);
    }
    m_scroll = CPoint(0, 0);
    UpdateButtons();
    UpdateScrollBars();
    Invalidate();
}

const QImage* CPreviewView::GetPageImage(UINT page) {
    if (auto it = m_pages.find(page); it != m_pages.end()) return &it->second;
    // Pages outside the job answer null; so does every page once the view is gone.
    if (!m_view || page < m_info->GetMinPage() || page > m_lastPage) return nullptr;
    CPrintInfo& info = *m_info;
    // An open-ended job has a page only when the view continued every page before it: the
    // pages between are asked (OnPrepareDC alone, nothing drawn).
    if (info.IsOpenEnded()) {
        QImage probe(1, 1, QImage::Format_RGB32);
        // Pages already confirmed are skipped: with m_confirmed 2 and a request for page 5, only
        // pages 3 and 4 are asked.
        for (UINT q = std::max(m_confirmed + 1, info.GetMinPage()); q < page; ++q) {
            CPreviewDC dc(&probe, m_dpi, m_printable, m_sheet);
            info.m_nCurPage = q;
            // Only the first page starts out continued; for any later page the view must set the
            // flag itself in OnPrepareDC.
            info.m_bContinuePrinting = q == info.GetMinPage();
            m_view->OnPrepareDC(&dc, &info);
            if (!info.m_bContinuePrinting) {
                // The job ends at the page before q, and never below the minimum page.
                m_lastPage = std::max(info.GetMinPage(), q - 1);
                return nullptr;
            }
            m_confirmed = q;
        }
    }
    // The image covers just the printable area at preview resolution; OnPaint places it at its
    // offset on the sheet.
    QImage image(std::max(1, m_printable.Width()), std::max(1, m_printable.Height()), QImage::Format_RGB32);
    image.fill(Qt::white);
    info.m_nCurPage = page;
    // A job with a known end continues unless the view stops it.
    info.m_bContinuePrinting = !info.IsOpenEnded() || page == info.GetMinPage();
    {
        CPreviewDC dc(&image, m_dpi, m_printable, m_sheet);
        m_view->OnPrepareDC(&dc, &info);
        if (!info.m_bContinuePrinting) {
            // The job ends before this page.
            m_lastPage = std::max(info.GetMinPage(), page - 1);
            return nullptr;
        }
        m_confirmed = std::max(m_confirmed, page);
        // The drawing rectangle is the device's full printable size in device pixels.
        info.m_rectDraw = CRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
        const CNoModalScope rendering;
        m_view->OnPrint(&dc, &info);
    }
    // The view stopped the job while drawing this page, so the image is kept but marked for a
    // fresh render on the next visit.
    if (!info.m_bContinuePrinting) m_broken.insert(page);
    // m_renders counts the pages actually drawn through the view.
    ++m_renders;
    return &m_pages.emplace(page, std::move(image)).first->second;
}

CRect CPreviewView::FitArea() const {
    CRect client;
    GetClientRect(&client);
    // The button bar is cut off the top; the min keeps top no lower than bottom in a very short
    // window.
    client.top = std::min(client.bottom, static_cast<LONG>(kBarHeight));
    return client;
}

CRect CPreviewView::PageArea() const {
    CRect area = FitArea();
    if (m_vBar && m_vBar->isVisible()) area.right = std::max(area.left, area.right - m_vBar->sizeHint().width());
    if (m_hBar && m_hBar->isVisible()) area.bottom = std::max(area.top, area.bottom - m_hBar->sizeHint().height());
    return area;
}

CRect CPreviewView::SheetRect() const {
    // The fit does not change when the scroll bars come and go.
    const CRect fitArea = FitArea();
    const CRect area = PageArea();
    // The fit uses the area before the scroll bars: a sheet of 850x1100 in a fit area of 760x868
    // gives min(740/850, 848/1100), about 0.77, and zoom 1 doubles that to about 1.54.
    const double fit = std::min((fitArea.Width() - 2.0 * kGap) / std::max<LONG>(1, m_sheet.cx),
                                (fitArea.Height() - 2.0 * kGap) / std::max<LONG>(1, m_sheet.cy));
    const double scale = std::max(0.01, fit) * (1 << m_zoom);
    const int w = static_cast<int>(m_sheet.cx * scale), h = static_cast<int>(m_sheet.cy * scale);
    // A sheet smaller than the area is centred; a larger one starts kGap in and moves with the
    // scroll.
    const int left = area.left + std::max(kGap, (area.Width() - w) / 2) - m_scroll.x;
    const int top = area.top + std::max(kGap, (area.Height() - h) / 2) - m_scroll.y;
    return CRect(left, top, left + w, top + h);
}

void CPreviewView::ScrollBy(int dx, int dy) {
    // UpdateScrollBars keeps the position within the bars' range.
    m_scroll.Offset(dx, dy);
    UpdateScrollBars();
    Invalidate();
}

void CPreviewView::UpdateScrollBars() {
    if (!m_hBar || !m_vBar) return;
    m_settingBars = true;
    const CRect fit = FitArea();
    const CRect sheet = SheetRect();
    const int w = sheet.Width() + 2 * kGap, h = sheet.Height() + 2 * kGap;
    const int barW = m_vBar->sizeHint().width(), barH = m_hBar->sizeHint().height();
    // A bar in one direction takes room from the other.
    bool needV = h > fit.Height();
    // One bar can make the other necessary: a sheet just narrow enough to fit gets a horizontal
    // bar once the vertical bar takes its width.
    const bool needH = w > fit.Width() - (needV ? barW : 0);
    // Checked again, because the horizontal bar may in turn take the height the vertical test
    // relied on.
    needV = h > fit.Height() - (needH ? barH : 0);
    const int viewW = std::max(0, static_cast<int>(fit.Width()) - (needV ? barW : 0));
    const int viewH = std::max(0, static_cast<int>(fit.Height()) - (needH ? barH : 0));
    // The scroll stays within 0 to the overflow, and returns to 0 on an axis without a bar.
    m_scroll = CPoint(needH ? std::clamp(static_cast<int>(m_scroll.x), 0, w - viewW) : 0,
                      needV ? std::clamp(static_cast<int>(m_scroll.y), 0, h - viewH) : 0);
    m_hBar->setGeometry(fit.left, fit.top + viewH, viewW, barH);
    m_vBar->setGeometry(fit.left + viewW, fit.top, barW, viewH);
    m_hBar->setRange(0, std::max(0, w - viewW));
    m_hBar->setPageStep(std::max(1, viewW));
    m_hBar->setSingleStep(40);
    m_hBar->setValue(m_scroll.x);
    m_vBar->setRange(0, std::max(0, h - viewH));
    m_vBar->setPageStep(std::max(1, viewH));
    m_vBar->setSingleStep(40);
    m_vBar->setValue(m_scroll.y);
    m_hBar->setVisible(needH);
    m_vBar->setVisible(needV);
    m_settingBars = false;
}

void CPreviewView::OnPaint() {
    QImage& surface = GetSurface();
    QPainter p(&surface);
    p.fillRect(surface.rect(), QColor(128, 128, 128));
    const CRect bar(0, 0, surface.width(), kBarHeight);
    p.fillRect(QRect(bar.left, bar.top, bar.Width(), bar.Height()), QApplication::palette().color(QPalette::Window));
    const CRect area = PageArea();
    // The sheet and its shadow are clipped to the page area, so they never paint over the bar or
    // the scroll bars.
    p.setClipRect(QRect(area.left, area.top, area.Width(), area.Height()));
    const CRect sheet = SheetRect();
    const QRect target(sheet.left, sheet.top, sheet.Width(), sheet.Height());
    p.fillRect(target.translated(3, 3), QColor(64, 64, 64));
    p.fillRect(target, Qt::white);
    p.setPen(Qt::black);
    p.drawRect(target.adjusted(0, 0, -1, -1));
    // A paint shows the page rendered when it was turned to and never renders one itself.
    const auto kept = m_pages.find(m_page);
    if (const QImage* page = kept != m_pages.end() ? &kept->second : nullptr) {
        const double sx = static_cast<double>(sheet.Width()) / std::max<LONG>(1, m_sheet.cx);
        const double sy = static_cast<double>(sheet.Height()) / std::max<LONG>(1, m_sheet.cy);
        // The printable image is scaled by the same factors as the sheet and placed at its
        // printable offset.
        const QRectF at(sheet.left + m_printable.left * sx, sheet.top + m_printable.top * sy,
                        m_printable.Width() * sx, m_printable.Height() * sy);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.drawImage(at, *page);
    }
}

void CPreviewView::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    LayOutButtons();
    UpdateScrollBars();
    Invalidate();
}

void CPreviewView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    switch (nChar) {
    case VK_ESCAPE: Close(); return;
    case VK_NEXT: NextPage(); return;
    case VK_PRIOR: PrevPage(); return;
    case VK_UP: ScrollBy(0, -40); return;
    case VK_DOWN: ScrollBy(0, 40); return;
    case VK_LEFT: ScrollBy(-40, 0); return;
    case VK_RIGHT: ScrollBy(40, 0); return;
    default: CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
    }
}

BOOL CPreviewView::OnMouseWheel(UINT, short delta, CPoint) {
    // When zoomed, the wheel scrolls: a delta of 120 moves the page up 40 pixels.
    if (m_zoom > 0)
        ScrollBy(0, -delta / 3);
    else if (delta < 0)
        NextPage();
    else
        PrevPage();
    return TRUE;
}

void CPreviewView::OnClose() { Close(); }
