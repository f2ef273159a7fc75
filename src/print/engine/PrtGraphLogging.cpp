// The logging view's print job: page setup with the paper turn of "LoggingPortrait", the
// table laid out by CLoggingTablePrint on the content rectangle, one page per call.
#include <algorithm>
#include <cmath>

#include "platform/gdi/CPrinterDC.h"
#include "platform/ui/CPrintInfo.h"
#include "print/engine/LoggingTablePrint.h"
#include "print/engine/PrtGraph.h"
#include "print/plot/GaugePlotter.h"

// Records the view in m_loggingView first, so the dialog overload without arguments, called next,
// finds it there. The result is that overload's result.
bool CPrtGraph::ShowLoggingPrintSetDlg(ILoggingPrintView* view) {
    m_loggingView = view;
    return ShowLoggingPrintSetDlg();
}

// Clears m_loggingView only when it is the same view that was recorded. Passing any other view, or
// null while a view is recorded, leaves it unchanged.
void CPrtGraph::ForgetLoggingView(const ILoggingPrintView* view) {
    if (m_loggingView == view)
        m_loggingView = nullptr;
}

const LoggingPrintLayout& CPrtGraph::GetLoggingLayout() const {
    // Until BeginLoggingPrint has created a table, callers get this default-constructed layout. It
    // is a single static shared by every call, so the returned reference stays valid.
    static const LoggingPrintLayout none;
    return m_loggingTable ? m_loggingTable->GetLayout() : none;
}

void CPrtGraph::SetupLoggingPage(CDC* dc, CPrintInfo* info) {
    (void)info;
    CGaugePlotter& p = *m_plotter;
    p.ClearCaches();
    p.Reset();
    p.Attach(dc, dc);
    m_attribDC = dc;
    // Page size is in 0.01 mm and defaults to 21000 x 29700 when there is no device. With a
    // device, pixels are converted: 2400 pixels at 300 dpi give 2400 * 2540 / 300 = 20320. The dpi
    // is clamped to at least 1, so the division is always defined.
    int W = 21000, H = 29700, offX = 0, offY = 0;
    if (dc) {
        const int dx = std::max(1, dc->GetDeviceCaps(LOGPIXELSX));
        const int dy = std::max(1, dc->GetDeviceCaps(LOGPIXELSY));
        W = static_cast<int>(std::llround(dc->GetDeviceCaps(HORZRES) * 2540.0 / dx));
        H = static_cast<int>(std::llround(dc->GetDeviceCaps(VERTRES) * 2540.0 / dy));
        offX = static_cast<int>(std::llround(dc->GetDeviceCaps(PHYSICALOFFSETX) * 2540.0 / dx));
        offY = static_cast<int>(std::llround(dc->GetDeviceCaps(PHYSICALOFFSETY) * 2540.0 / dy));
    }
    // The rotation follows the paper's shape and the wish. On paper with W <= H, a portrait wish
    // keeps 0 and a landscape wish gives 1. On wider paper, a portrait wish gives 3 and a
    // landscape wish keeps 0.
    const bool wantPortrait = m_logging.LoggingPortrait != 0;
    // A printer that would not turn its paper: the page is drawn turned instead.
    const int rotation = W <= H ? (wantPortrait ? 0 : 1) : (wantPortrait ? 3 : 0);
    // The area starts at minus the physical offsets, so coordinate 0 falls on the paper's edge
    // rather than on the printable area's.
    p.SetArea(RECT{-offX, -offY, W - offX, H - offY});
    p.SetRotation(rotation);
    p.SetScalePercent(100);
    p.SetOffset(0, 0);
    // After a turn of 1 or 3, width and height are swapped. The page size and the margins below
    // are then in the turned page's terms.
    if (rotation == 1 || rotation == 3)
        std::swap(W, H);
    m_loggingRotation = rotation;
    m_pageWidth = W, m_pageHeight = H;
    const RECT& m = m_logging.LoggingMargin;
    // Margins are scaled by 100 into 0.01 mm. For example, a left margin of 10 on a 21000-wide
    // page puts the content's left edge at 1000 and, with a right margin of 10, its right edge at
    // 20000.
    m_loggingContent = RECT{100 * m.left, 100 * m.top, W - 100 * m.right, H - 100 * m.bottom};
}

bool CPrtGraph::BeginLoggingPrint(CDC* dc, CPrintInfo* info, const ILoggingPrintSource* source) {
    m_error = kPrintOk;
    m_loggingSource = source;
    m_pageCount = 0;
    if (!m_loggingTable)
        m_loggingTable = std::make_unique<CLoggingTablePrint>();
    // Without a source, the table is replaced by a fresh one, which drops any earlier layout, and
    // the job is refused.
    if (!source) {
        m_loggingTable = std::make_unique<CLoggingTablePrint>();
        return false;
    }
    m_devMode = info ? &info->m_pd : nullptr;
    // The paper turn and the page setup must come before Layout, which measures with the plotter
    // bound to this DC. The plotter's DC state is restored straight after.
    PrepareLoggingDC(dc, info);
    SetupLoggingPage(dc, info);
    const RECT& c = m_loggingContent;
    // Both content sizes are clamped at 0. Margins larger than the page then give an empty area,
    // not a negative one.
    const bool ok = m_loggingTable->Layout(*m_plotter, *source, m_logging.LoggingLogFont, m_logging.LoggingFontSize,
                                           std::max<LONG>(0, c.right - c.left), std::max<LONG>(0, c.bottom - c.top));
    m_plotter->RestoreDC();
    if (!ok) {
        m_error = kPrintMemory;
        return false;
    }
    const LoggingPrintLayout& l = m_loggingTable->GetLayout();
    // No room and too many pages are said, not printed as nothing or as a wrapped count.
    if (!l.Fits() && l.rows > 0)
        m_error = kPrintLoggingNoRoom;
    else if (l.TooManyPages())
        m_error = kPrintTooManyPages;
    // Any error makes the page count 0. SetFromToPages(1, 0) then leaves the print range empty.
    const std::int64_t pages = m_error == kPrintOk ? l.pageCount : 0;
    m_pageCount = static_cast<int>(pages);
    if (info) {
        info->SetMaxPage(static_cast<UINT>(pages));
        if (pages == 0)
            info->SetFromToPages(1, 0);
    }
    // The printing box is opened only for a job that will actually print.
    if (m_error == kPrintOk)
        OpenPrintingBox(info);
    return m_error == kPrintOk;
}

void CPrtGraph::PrepareLoggingDC(CDC* dc, CPrintInfo* info) {
    TurnPaper(dc, info, m_logging.LoggingPortrait != 0);
}

bool CPrtGraph::PrintLoggingPage(CDC* dc, CPrintInfo* info) {
    // With no source or no table there is nothing to draw, and the page reports success.
    if (!m_loggingSource || !m_loggingTable)
        return true;
    // Each page binds the plotter afresh to this call's DC, with the same rotation and content
    // rectangle.
    SetupLoggingPage(dc, info);
    const std::int64_t page = info ? static_cast<std::int64_t>(info->m_nCurPage) : 1;
    m_preview = info && info->m_bPreview;
    m_error = kPrintOk;
    const RECT& c = m_loggingContent;
    PlotArea area;
    area.left = c.left, area.top = c.top, area.right = c.right, area.bottom = c.bottom;
    // World coordinates run from 0 to 1 on both axes across the content rectangle.
    area.x0 = 0, area.x1 = 1, area.y0 = 0, area.y1 = 1;
    m_plotter->MapRect(area);
    if (m_host)
        m_host->OnPageDrawing(true, m_preview);
    const bool ok = m_loggingTable->DrawPage(*m_plotter, *m_loggingSource, page);
    if (m_host)
        m_host->OnPageDrawing(false, m_preview);
    // When drawing fails and no error is set yet, the plotter's abort status decides the error.
    // Status 1 gives kPrintMemory, status 2 gives kPrintInterrupted, and any other status leaves
    // kPrintOk.
    if (!ok && m_error == kPrintOk) {
        const int status = m_plotter->IsAborted();
        m_error = status == 1 ? kPrintMemory : status == 2 ? kPrintInterrupted : kPrintOk;
    }
    m_plotter->RestoreDC();
    return ok;
}
