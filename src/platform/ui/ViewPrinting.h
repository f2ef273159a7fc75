#pragma once
// The print and preview protocol of views: the print-dialog hook, the printer a job's
// dialog data stands for, the print loop and the preview context. CView's protocol
// members (CView.h) run on these. User-interface thread only.
#include <functional>
#include <memory>

#include "platform/gdi/CDC.h"
#include "platform/ui/CPrintInfo.h"

class CView;
class CWnd;
class QImage;
class QPrinter;

// The print dialog of DoPreparePrinting: the handler edits info->m_pd and the from/to
// pages within the job's range and answers true for OK. Without a handler Qt's print
// dialog asks. The print engine installs its own dialogs here; tests answer with a record.
struct PrintDialogRequest {
    CWnd* owner = nullptr;
    CPrintInfo* info = nullptr;
};
using PrintDialogHandler = std::function<bool(PrintDialogRequest&)>;
PrintDialogHandler SetPrintDialogHandler(PrintDialogHandler handler);
bool RunPrintDialog(PrintDialogRequest& request);

// The printer of a dialog record: the named (or default) printer, or a PDF file; paper,
// orientation and copies set. Never null.
std::unique_ptr<QPrinter> MakePrinter(const CPrintDialogData& data);

// Runs one job of view on the printer of info->m_pd: first, for a PDF file that exists and
// that the job's dialog did not ask about (m_strPdfReplaceAsked), the replace question (No:
// false, nothing written); then OnBeginPrinting, the pages from
// GetFromPage to GetToPage (an open-ended job stops after its first page unless the view's
// OnPrepareDC keeps m_bContinuePrinting set), OnEndPrinting. False when the printer cannot
// start, a page cannot be begun or info->m_continueJob says stop; the document is aborted
// then. A PDF file that cannot be opened or written fails the job too, and its error is told
// in a message box once its temporary is gone.
bool RunPrintJob(CView* view, CPrintInfo* info, const char* docName);

// A context on a page image for the preview: the device capabilities of a printer (paper,
// printable area, offsets) at the resolution of the image, IsPrinting() true, so that the
// page code lays the page out as on paper. The origin is the printable area's corner.
class CPreviewDC : public CDC {
public:
    // image: the printable area at dpi (drawn on); printable: that area on a sheet of the
    // given size, in the same pixels.
    CPreviewDC(QImage* image, int dpi, const CRect& printable, CSize sheet);
    ~CPreviewDC() override;

private:
    std::unique_ptr<CDcDevice> m_device;
};
