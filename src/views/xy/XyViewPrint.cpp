// The X-Y view's print hooks: screen print (the composed view scaled onto one page) and detail
// print (the print engine lays out the pages and reads the view through FillPrintState).
#include <algorithm>
#include <climits>
#include <cmath>

#include "common/controls/PathFunctions.h"
#include "document/LmtrDoc.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/MessageBox.h"
#include "platform/ui/CPrintInfo.h"
#include "platform/ui/FrameworkIds.h"
#include "print/engine/PrintView.h"
#include "print/engine/PrtGraph.h"
#include "print/engine/ViewPrintJob.h"
#include "views/base/BasePrint.h"
#include "views/xy/XyView.h"

namespace {
// The engine's layout template of an X-Y view.
constexpr int kXyTemplateKind = 2;

} // namespace

void CXyView::FillPrintState(PrintViewState& out) const {
    out = PrintViewState();
    out.kind = PrintViewState::Xy;
    FillPrintItems(out, m_familyB, m_divisions);
    for (int g = 0; g < kXyGraphsPerSheet; ++g) {
        const XyGraphSetting* s = XyGraphAt(g);
        if (!s) continue;
        PrintXyGraph& p = out.xyGraphs[g];
        p.on = s->shown;
        p.xIsPulse = s->kind[0] != 0;
        p.yIsPulse = s->kind[1] != 0;
        p.xChannel = s->channel[0];
        p.yChannel = s->channel[1];
        // Panels of the 1 x 2, 2 x 1 and 2 x 2 divisions (index (rows - 1) x 4 + columns - 1).
        p.layout2Landscape = s->positionTable[1];
        p.layout2Portrait = s->positionTable[4];
        p.layout4 = s->positionTable[5];
        p.colour = s->colour;
        p.penWidth = s->width;
        p.lineType = s->style;
    }
    // Drawing order: the record drawn last prints on top (higher order prints first).
    const int orders = GetGraphOrderCount();
    for (int k = 0; k < orders; ++k) {
        const int n = GetGraphOrderAt(k);
        if (n >= 0 && n < kXyGraphsPerSheet) out.xyGraphs[n].order = orders - k;
    }
    for (int i = 0; i < 4; ++i) out.rowStrides[i] = static_cast<int>(std::clamp<std::int64_t>(m_frame[i], 0, INT_MAX));
    out.xyStart = m_rangeStart;
    out.xyEnd = m_rangeEnd;
    out.dataEnd = m_total > 0 ? m_total - 1 : 0;
    out.lastVisible = out.dataEnd;
    if (const CLmtrDoc* doc = GetLmtrDoc()) {
        out.hasDocument = true;
        out.documentTitle = doc->GetTitle();
        out.samplePeriod = doc->GetSamplePeriod();
    }
}

BOOL CXyView::OnPreparePrinting(CPrintInfo* info) {
    if (!info) return FALSE;
    // A preview is a print job from here on; a printer job from OnBeginPrinting.
    if (info->m_bPreview) m_printPreview = m_printJob = true;
    ViewPrintDialogRequest request;
    request.detail = m_detailPrint;
    // An X-Y print has no time-axis view: the range section offers the whole data.
    request.choice.noView = true;
    // A large print (shown graphs x samples of the range above 10^6) writes no metafiles.
    int shownGraphs = 0;
    for (int g = 0; g < kXyGraphsPerSheet; ++g)
        if (const XyGraphSetting* x = XyGraphAt(g); x && x->shown) ++shownGraphs;
    const std::int64_t samples = std::max<std::int64_t>(0, m_rangeEnd - m_rangeStart + 1);
    request.metaFilesEnabled = static_cast<double>(shownGraphs) * static_cast<double>(samples) <= 1e6;
    CLmtrDoc* doc = GetLmtrDoc();
    // The metafile name offered: the file name without folder and extension.
    if (doc) request.suggestedName = GetFileTitlePart(doc->GetPathName());
    const BOOL ok = viewprint::Prepare(GetPrintEngine(), info, request, baseprint::MakePrintDocument(doc, m_dataSize),
                                       kXyTemplateKind, [this](CPrintInfo* i) { return DoPreparePrinting(i); });
    if (!ok) m_printJob = m_printPreview = false;
    return ok;
}

void CXyView::OnBeginPrinting(CDC* dc, CPrintInfo* info) {
    CPrtGraph* engine = GetPrintEngine();
    m_printJob = true;
    if (m_detailPrint) {
        viewprint::BeginDetail(engine, dc, info, baseprint::MakePrintDocument(GetLmtrDoc(), m_dataSize), kXyTemplateKind);
        return;
    }
    m_screenColourMode = GetColourMode();
    SetColourMode(viewprint::ScreenPrintSetup(engine, m_printMargins, m_screenColourMode, m_keepAspect));
    m_rasterPrinter = dc && (dc->GetDeviceCaps(RASTERCAPS) & RC_BITBLT) != 0;
    CreatePens();
    CreateWndBkBrush();
}

void CXyView::OnEndPrinting(CDC* dc, CPrintInfo* info) {
    m_rasterPrinter = true;
    EndViewPrint(dc, info);
}
