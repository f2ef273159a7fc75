// The print hooks the time-axis and X-Y views share: a detail print's pages come from the
// print engine, a screen print draws the view; after a job the screen gets back what the
// printer took.
#include "host/AppHost.h"
#include "document/LmtrDoc.h"
#include "header/WaveHeadInfo.h"
#include "platform/ui/CPrintInfo.h"
#include "platform/ui/FrameworkIds.h"
#include "print/engine/PrtGraph.h"
#include "print/engine/ViewPrintJob.h"
#include "views/base/BasePrint.h"
#include "views/base/WaveBaseView.h"

namespace {
// The engine set through SetPrintEngine; while it is null, GetPrintEngine falls back to the
// application host's engine, so setting null restores that fallback.
CPrtGraph* g_printEngine = nullptr;
}  // namespace

void CWaveBaseView::SetPrintEngine(CPrtGraph* engine) { g_printEngine = engine; }
CPrtGraph* CWaveBaseView::GetPrintEngine() { return g_printEngine ? g_printEngine : GetAppHost().GetPrintEngine(); }

void CWaveBaseView::MapPrintCommands() {
    // The mode is stored before the framework starts, because OnPrepareDC, OnPrint, EndViewPrint
    // and OnEndPrintPreview all branch on m_detailPrint; only the preview paths set m_printJob
    // here.
    auto run = [this](bool detail, bool preview) {
        m_detailPrint = detail;
        if (preview) {
            m_printJob = true;
            OnFilePrintPreview();
        } else {
            OnFilePrint();
        }
    };
    MapCommand(ID_SCREEN_PRINT, [run] { run(false, false); });
    MapCommand(ID_SCREEN_PREVIEW, [run] { run(false, true); });
    MapCommand(ID_DETAIL_PRINT, [run] { run(true, false); });
    MapCommand(ID_DETAIL_PREVIEW, [run] { run(true, true); });
    // The preview's Print button.
    MapCommand(ID_FILE_PRINT, [this] {
        // Printing from a detail preview first refreshes the engine's detail print settings
        // dialog; with no engine that step is skipped and the job still starts.
        if (m_detailPrint)
            if (CPrtGraph* engine = GetPrintEngine()) engine->RefreshDetailPrintSetDlg();
        m_printJob = true;
        OnFilePrint();
    });
}

void CWaveBaseView::OnPrepareDC(CDC* dc, CPrintInfo* info) {
    // Only a printing DC with print info in detail mode is prepared by the engine; every other
    // case, screen painting included, takes the scroll view's own preparation.
    if (dc && dc->IsPrinting() && info && m_detailPrint) {
        if (CPrtGraph* engine = GetPrintEngine()) engine->PrepareDC(dc, info);
        return;
    }
    CScrollViewEx::OnPrepareDC(dc, info);
}

void CWaveBaseView::OnPrint(CDC* dc, CPrintInfo* info) {
    if (!m_detailPrint) {
        PrintView(dc, info);
        return;
    }
    // The print document is built anew from the document and m_dataSize on each OnPrint call of a
    // detail job.
    viewprint::PrintDetail(GetPrintEngine(), dc, info, baseprint::MakePrintDocument(GetLmtrDoc(), m_dataSize));
}

void CWaveBaseView::EndViewPrint(CDC* dc, CPrintInfo* info) {
    if (m_detailPrint) {
        viewprint::EndDetail(GetPrintEngine());
    } else {
        // Back to the screen: colour mode, margins and the pens made for the printer.
        SetColourMode(m_screenColourMode);
        viewprint::ResetScreenMargins(m_printMargins);
        m_keepAspect = false;
        CreatePens();
        CreateWndBkBrush();
    }
    // Cleared for both kinds of job, before the scroll view's own end of printing runs.
    m_printJob = false;
    CScrollViewEx::OnEndPrinting(dc, info);
}

void CWaveBaseView::OnEndPrintPreview(CDC* dc, CPrintInfo* info, POINT point, CPreviewView* view) {
    if (m_detailPrint) viewprint::EndDetailPreview(GetPrintEngine());
    CScrollViewEx::OnEndPrintPreview(dc, info, point, view);
    // Both flags are cleared only after the base's preview end has run, so anything it calls still
    // sees the view as previewing.
    m_printPreview = false;
    m_printJob = false;
}

void CWaveBaseView::FillPrintItems(PrintViewState& out, bool familyB, int divisions) const {
    const int sheet = GetCurrentSheet();
    // GetItem is called through a non-const pointer, so the const method casts its constness away
    // for that call only.
    auto* self = const_cast<CWaveBaseView*>(this);
    const CLmtrDoc* doc = GetLmtrDoc();
    // With no document, head stays null and every item is scaled with a null header.
    const CWaveHeadInfo* head = doc ? &doc->GetHead(0) : nullptr;
    baseprint::ItemScale scale;
    scale.head = head;
    scale.dataKind = CPrtGraph::PrintDataKindOf(head);
    scale.familyB = familyB;
    scale.divisions = divisions;
    // Analog items are filled first, then pulse; null items and items not in use are skipped, so
    // each list can be shorter than GetItemCount.
    for (int kind : {static_cast<int>(kAnaKind), static_cast<int>(kPlsKind)}) {
        std::vector<PrintDisplayItem>& list = kind == kAnaKind ? out.analog : out.pulse;
        const int count = GetItemCount(kind, sheet);
        for (int n = 0; n < count; ++n) {
            const DisplayItem* it = self->GetItem(kind, sheet, n);
            if (!it || !it->inUse) continue;
            list.push_back(baseprint::MakePrintItem(*it, kind == kAnaKind, scale));
        }
    }
}
