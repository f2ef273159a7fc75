#include "print/engine/ViewPrintJob.h"

#include <algorithm>
#include <memory>

#include <QPrinter>

#include "platform/gdi/CPrinterDC.h"
#include "platform/ui/ViewPrinting.h"
#include "print/engine/PrtGraph.h"

namespace {

const ViewPrintDialogRequest* g_pending = nullptr;
std::function<CPrintDialogData()> g_getPrinter;
std::function<void(const CPrintDialogData&)> g_putPrinter;
std::function<ScreenPrintSettings()> g_getScreenPrint;

// The request is the dialog hook's for the time of one DoPreparePrinting.
class PendingRequest {
public:
    explicit PendingRequest(const ViewPrintDialogRequest& r) : m_previous(g_pending) { g_pending = &r; }
    ~PendingRequest() { g_pending = m_previous; }
    PendingRequest(const PendingRequest&) = delete;
    PendingRequest& operator=(const PendingRequest&) = delete;

private:
    const ViewPrintDialogRequest* m_previous;
};

} // namespace

const ViewPrintDialogRequest* GetPendingViewPrintDialog() { return g_pending; }

void SetPrinterRecordAccess(std::function<CPrintDialogData()> get, std::function<void(const CPrintDialogData&)> put) {
    g_getPrinter = std::move(get);
    g_putPrinter = std::move(put);
}

void SetScreenPrintSettingsAccess(std::function<ScreenPrintSettings()> get) { g_getScreenPrint = std::move(get); }

namespace viewprint {

BOOL Prepare(CPrtGraph* engine, CPrintInfo* info, const ViewPrintDialogRequest& request, const ViewPrintDocument& doc,
             int templateKind, const std::function<BOOL(CPrintInfo*)>& doPrepare) {
    if (!info)
        return FALSE;
    const bool detail = request.detail && engine;
    info->SetMinPage(1);
    info->SetMaxPage(!detail || engine->IsOnePageJob() ? 1 : 0xFFFF);
    if (g_getPrinter)
        info->m_pd = g_getPrinter();
    ViewPrintDialogRequest asked = request;
    asked.engine = engine;
    asked.detail = detail;
    BOOL ok = FALSE;
    {
        PendingRequest pending(asked);
        ok = doPrepare(info);
    }
    if (!ok) {
        // A metafile path chosen in a dialog that was then cancelled is not kept for the next job.
        if (engine && engine->IsEmfOutput())
            engine->Reset();
        return FALSE;
    }
    if (!info->m_bPreview && g_putPrinter)
        g_putPrinter(info->m_pd);
    if (!detail)
        return TRUE;
    // The detail print's paper takes the orientation of the print settings. It is chosen here,
    // before the job opens the printer: a page once begun keeps the orientation it began with,
    // and the engine would lay a portrait template out on a landscape sheet.
    engine->PrepareDC(nullptr, info);
    if (!engine->IsEmfOutput())
        return TRUE;
    // Metafile output is written here at once, with the job's printer as the reference device;
    // no printer job follows.
    engine->SetDataSize(doc.dataSize);
    std::unique_ptr<QPrinter> printer = MakePrinter(info->m_pd);
    CPrinterDC dc(printer.get());
    if (!engine->ExportEmfPages(&dc, info, doc.head, doc.data, templateKind))
        engine->ShowErrorText();
    return FALSE;
}

void BeginDetail(CPrtGraph* engine, CDC* dc, CPrintInfo* info, const ViewPrintDocument& doc, int templateKind) {
    if (!engine || !doc.head) {
        if (info)
            info->SetMaxPage(0);
        return;
    }
    engine->AttachHeader(doc.head);
    engine->SetDataSize(doc.dataSize);
    if (!engine->BeginPrint(dc, info, doc.head, templateKind)) {
        engine->ShowErrorText();
        if (info)
            info->SetMaxPage(0);
    }
}

void PrintDetail(CPrtGraph* engine, CDC* dc, CPrintInfo* info, const ViewPrintDocument& doc) {
    if (!engine || !doc.head)
        return;
    if (!engine->PrintGraph(dc, info, doc.data, doc.path.GetString()))
        engine->ShowErrorText();
}

void EndDetail(CPrtGraph* engine) {
    if (engine)
        engine->OnAfterPrint();
}

void EndDetailPreview(CPrtGraph* engine) {
    if (engine)
        engine->OnPrintDone();
}

int ScreenPrintSetup(const CPrtGraph* engine, double margins[4], int currentMode, bool& centred) {
    centred = false;
    if (g_getScreenPrint) {
        const ScreenPrintSettings s = g_getScreenPrint();
        // No stored margins leave the view's own.
        if (s.margins[0] || s.margins[1] || s.margins[2] || s.margins[3])
            for (int i = 0; i < 4; ++i)
                margins[i] = std::max(0, s.margins[i]);
        centred = s.centred;
        return s.colourMode == 1 || s.colourMode == 2 ? s.colourMode : currentMode;
    }
    if (!engine)
        return currentMode;
    const PrintSettings& s = engine->GetSettings();
    margins[0] = s.Margin.left;
    margins[1] = s.Margin.top;
    margins[2] = s.Margin.right;
    margins[3] = s.Margin.bottom;
    return s.ColorMode == 1 || s.ColorMode == 2 ? s.ColorMode : currentMode;
}

void ResetScreenMargins(double margins[4]) { margins[0] = margins[1] = margins[2] = margins[3] = 10; }

} // namespace viewprint
