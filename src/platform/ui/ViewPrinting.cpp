#include "platform/ui/ViewPrinting.h"

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPointer>
#include <QPrinterInfo>

#include "platform/base/Document.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ReplaceQuestion.h"
#include "platform/gdi/CDcDevice.h"
#include "platform/gdi/CPrinterDC.h"
#include "platform/gdi/GdiText.h"
#include "platform/ui/CPreviewView.h"
#include "platform/ui/CView.h"
#include "platform/ui/ModalHooks.h"
#include "platform/ui/NestedLoop.h"
#include "platform/ui/ReportChannel.h"

namespace {

PrintDialogHandler& Handler() {
    static PrintDialogHandler handler;
    return handler;
}

QString ToQ(const CString& s) { return GdiText::ToQString(s, s.GetLength()); }

// A PDF file that could not be opened or written is told as a failed write of any output is,
// by the write's own message; its temporary is gone by then and the earlier file stands, but
// for one written in place.
void ReportFileError(const CPrinterDC& dc) {
    const CFileException* e = dc.GetLastFileError();
    if (!e) return;
    CString text = e->GetErrorMessage();
    if (dc.IsLastFileCut()) text += "\n\nThe file was overwritten in place and is now cut short.";
    AfxMessageBox(text, MB_OK | MB_ICONERROR);
}

QPageSize::PageSizeId PageSizeOf(int paper) {
    switch (paper) {
    case 1: return QPageSize::Letter;
    case 5: return QPageSize::Legal;
    case 8: return QPageSize::A3;
    case 11: return QPageSize::A5;
    case 12: return QPageSize::B4;
    case 13: return QPageSize::B5;
    default: return QPageSize::A4;
    }
}

int PaperOf(QPageSize::PageSizeId id) {
    switch (id) {
    case QPageSize::Letter: return 1;
    case QPageSize::Legal: return 5;
    case QPageSize::A3: return 8;
    case QPageSize::A5: return 11;
    case QPageSize::B4: return 12;
    case QPageSize::B5: return 13;
    default: return 9;
    }
}

// Qt's own print dialog, for the program without an installed handler.
bool RunQtPrintDialog(PrintDialogRequest& request) {
    CPrintInfo& info = *request.info;
    std::unique_ptr<QPrinter> printer = MakePrinter(info.m_pd);
    // The owner may be deleted while the dialog is open (it then ends as Cancel); the dialog,
    // its child, goes with it, so it is held by a guarded pointer.
    CNestedLoop loop(request.owner);
    if (loop.Lost()) return false;
    QPointer<QPrintDialog> held = new QPrintDialog(printer.get(), request.owner ? request.owner->GetWidget() : nullptr);
    struct Delete {
        QPointer<QPrintDialog>& dialog;
        ~Delete() { delete dialog.data(); }
    } deleteDialog{held};
    QPrintDialog& dialog = *held;
    if (!info.IsOpenEnded()) {
        dialog.setMinMax(static_cast<int>(info.GetMinPage()), static_cast<int>(info.GetMaxPage()));
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    }
    loop.SetEnd([held] {
        if (held) held->reject();
    });
    AfxEnterModalLoop();
    CModalReport report(&dialog);
    const int result = dialog.exec();
    report.End(result == QDialog::Accepted && held ? IDOK : IDCANCEL);
    AfxLeaveModalLoop();
    if (result != QDialog::Accepted || !held || loop.Lost()) return false;
    CPrintDialogData& pd = info.m_pd;
    pd.printerName = CString(printer->printerName().toUtf8().constData());
    pd.pdfPath = printer->outputFormat() == QPrinter::PdfFormat
                     ? CString(printer->outputFileName().toUtf8().constData())
                     : CString();
    // Qt's dialog asks itself before it accepts the name of an existing file.
    info.m_strPdfReplaceAsked = pd.pdfPath;
    pd.copies = std::max(1, printer->copyCount());
    pd.orientation = printer->pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
    pd.paperSize = PaperOf(printer->pageLayout().pageSize().id());
    if (dialog.printRange() == QAbstractPrintDialog::PageRange)
        info.SetFromToPages(static_cast<UINT>(dialog.fromPage()), static_cast<UINT>(dialog.toPage()));
    return true;
}

} // namespace

PrintDialogHandler SetPrintDialogHandler(PrintDialogHandler handler) {
    PrintDialogHandler old = std::move(Handler());
    Handler() = std::move(handler);
    return old;
}

bool RunPrintDialog(PrintDialogRequest& request) {
    if (!request.info) return false;
    if (Handler()) return Handler()(request);
    return RunQtPrintDialog(request);
}

std::unique_ptr<QPrinter> MakePrinter(const CPrintDialogData& data) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!data.pdfPath.IsEmpty()) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(ToQ(data.pdfPath));
    } else if (!data.printerName.IsEmpty()) {
        printer->setPrinterName(ToQ(data.printerName));
    }
    printer->setPageSize(QPageSize(PageSizeOf(data.paperSize)));
    printer->setPageOrientation(data.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer->setCopyCount(std::max(1, data.copies));
    return printer;
}

bool RunPrintJob(CView* view, CPrintInfo* info, const char* docName) {
    if (!view || !info) return false;
    // A PDF file that exists is replaced only when the user says so, once per job.
    const CString& pdf = info->m_pd.pdfPath;
    if (!pdf.IsEmpty() && pdf != info->m_strPdfReplaceAsked && !ConfirmReplaceFile(pdf))
        return false;
    // The job pumps messages between and inside its pages: when the view goes meanwhile, or
    // the run ends, the job is broken off and the view is not touched again.
    CNestedLoop loop(view);
    if (loop.Lost()) return false;
    std::unique_ptr<QPrinter> printer = MakePrinter(info->m_pd);
    CPrinterDC dc(printer.get());
    if (dc.StartDoc(docName ? docName : "") <= 0) {
        ReportFileError(dc);
        return false;
    }
    view->OnBeginPrinting(&dc, info);
    bool ok = true;
    const UINT from = info->GetFromPage(), to = info->GetToPage();
    for (UINT page = from; page <= to; ++page) {
        info->m_nCurPage = page;
        // An open-ended job prints its first page unless the view says there is more.
        info->m_bContinuePrinting = !info->IsOpenEnded() || page == from;
        view->OnPrepareDC(&dc, info);
        if (!info->m_bContinuePrinting) break;
        if (dc.StartPage() <= 0) {
            ok = false;
            break;
        }
        dc.ResetDC();
        info->m_rectDraw = CRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
        view->OnPrint(&dc, info);
        if (loop.Lost()) {
            dc.AbortDoc();
            return false;
        }
        if (dc.EndPage() <= 0 || (info->m_continueJob && !info->m_continueJob()) || loop.Lost()) {
            ok = false;
            break;
        }
        if (page == 0xFFFF) break;
    }
    if (loop.Lost()) {
        dc.AbortDoc();
        return false;
    }
    view->OnEndPrinting(&dc, info);
    if (!ok) {
        dc.AbortDoc();
        return false;
    }
    if (dc.EndDoc() <= 0) {
        ReportFileError(dc);
        return false;
    }
    return true;
}

// ---- the preview context ----------------------------------------------------------------

CPreviewDC::CPreviewDC(QImage* image, int dpi, const CRect& printable, CSize sheet)
    : m_device(CDcDevice::ForImage(image)) {
    m_device->dpiX = m_device->dpiY = dpi;
    m_device->sizePixels = CSize(printable.Width(), printable.Height());
    m_device->physicalSize = sheet;
    m_device->physicalOffset = printable.TopLeft();
    m_device->technology = DT_RASPRINTER;
    AttachDevice(m_device.get());
    m_bPrinting = TRUE;
}

CPreviewDC::~CPreviewDC() = default;

// ---- CView's protocol ----------------------------------------------------------------------

BOOL CView::OnPreparePrinting(CPrintInfo* pInfo) {
    if (pInfo) pInfo->SetMaxPage(1);
    return DoPreparePrinting(pInfo);
}

void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}

void CView::OnPrint(CDC* pDC, CPrintInfo*) { OnDraw(pDC); }

void CView::OnEndPrinting(CDC*, CPrintInfo*) {}

void CView::OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT, CPreviewView*) {
    OnEndPrinting(pDC, pInfo);
}

BOOL CView::DoPreparePrinting(CPrintInfo* pInfo) {
    if (!pInfo) return FALSE;
    // A preview and a direct job take the printer as it stands; a job asks first.
    if (pInfo->m_bPreview || pInfo->m_bDirect) return TRUE;
    PrintDialogRequest request;
    request.owner = this;
    request.info = pInfo;
    if (!RunPrintDialog(request)) return FALSE;
    const UINT from = pInfo->GetFromPage(), to = pInfo->GetToPage();
    if (from < pInfo->GetMinPage() || to > pInfo->GetMaxPage() || from > to)
        pInfo->SetFromToPages(std::max(from, pInfo->GetMinPage()),
                              std::min(std::max(to, from), pInfo->GetMaxPage()));
    return TRUE;
}

void CView::OnFilePrint() {
    // A file changed on disk is not printed as the recording that was opened.
    if (m_pDocument && m_pDocument->RefuseIfFileChanged()) return;
    CPrintInfo info;
    if (!OnPreparePrinting(&info)) return;
    const CString title = m_pDocument ? m_pDocument->GetTitle() : CString();
    RunPrintJob(this, &info, title);
}

void CView::OnFilePrintPreview() {
    if (m_pDocument && m_pDocument->RefuseIfFileChanged()) return;
    auto info = std::make_unique<CPrintInfo>();
    info->m_bPreview = TRUE;
    if (!OnPreparePrinting(info.get())) return;
    CPreviewView::Open(this, std::move(info));
}
