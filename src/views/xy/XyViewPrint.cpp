// The X-Y view's print hooks: screen print (the composed view scaled onto one page) and detail
// print (the print engine lays out the pages and reads the view through FillPrintState).
#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

#include <QPrinter>

#include "app/tooldlg/AppHost.h"
#include "document/LmtrDoc.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/MessageBox.h"
#include "platform/gdi/CPrinterDC.h"
#include "platform/ui/CPrintInfo.h"
#include "platform/ui/ViewPrinting.h"
#include "platform/ui/FrameworkIds.h"
#include "print/engine/PrintView.h"
#include "print/engine/PrtGraph.h"
#include "views/xy/XyView.h"

namespace {
CPrtGraph* g_printEngine = nullptr;
// The engine's layout template of an X-Y view.
constexpr int kXyTemplateKind = 2;

} // namespace

void CXyView::SetPrintEngine(CPrtGraph* engine) { g_printEngine = engine; }
CPrtGraph* CXyView::GetPrintEngine() { return g_printEngine ? g_printEngine : GetAppHost().GetPrintEngine(); }

void CXyView::FillPrintState(PrintViewState& out) const {
    out = PrintViewState();
    out.kind = PrintViewState::Xy;
    const int sheet = GetCurrentSheet();
    auto* self = const_cast<CXyView*>(this);
    const CLmtrDoc* doc = GetLmtrDoc();
    const CWaveHeadInfo* head = doc ? &doc->GetHead(0) : nullptr;
    const int dataKind = CPrtGraph::PrintDataKindOf(head);
    for (int kind : {static_cast<int>(kAnaKind), static_cast<int>(kPlsKind)}) {
        std::vector<PrintDisplayItem>& list = kind == kAnaKind ? out.analog : out.pulse;
        const int count = GetItemCount(kind, sheet);
        for (int n = 0; n < count; ++n) {
            const DisplayItem* it = self->GetItem(kind, sheet, n);
            if (!it || !it->inUse) continue;
            PrintDisplayItem p;
            p.channel = static_cast<int>(it->channel);
            p.shown = it->shown != 0;
            p.colour = it->colour;
            p.penWidth = it->width;
            p.order = it->drawOrder;
            // The engine maps a raw value r to divisions as (r + zeroPosition) x zoom /
            // baseSpan (data kinds 4, 7, 8: (r x valueScale + valueOffset) x zoom), the
            // view as (r - zero) x magnification / counts per division: the same line.
            double perDiv = (head && kind == kAnaKind) ? head->GetCountsPerDiv(static_cast<int>(it->channel)) : 0.0;
            if (!(perDiv > 0.0) || !std::isfinite(perDiv)) perDiv = 65536.0 / m_divisions;
            p.zoomRatio = std::isfinite(it->magnification) && it->magnification != 0 ? it->magnification : 1.0;
            p.baseSpan = perDiv;
            p.factor2 = 1.0;
            const double zero = m_familyB ? -(it->zeroOffset + it->baseValue) : it->zeroOffset;
            p.zeroPosition = static_cast<int>(dataKind == 6 ? -zero : zero);
            p.valueScale = 1.0 / perDiv;
            p.valueOffset = (m_familyB ? -(it->zeroOffset + it->baseValue) : it->zeroOffset) / perDiv;
            p.displayOffset = std::isfinite(it->offset) ? it->offset : 0.0;
            p.inverted = it->invert != 0;
            p.scaleMode = it->scaleMode;
            p.dataOffset = it->samplePos;
            p.valueType = it->sampleType;
            p.unitIndex = std::clamp(it->blockNumber, 0, 3);
            if (it->sampleType == 6) {
                p.bitMask = it->bitMask;
                p.bitShift = static_cast<int>(it->bitShift & 31);
            }
            p.zeroCount = it->zeroOffset;
            list.push_back(p);
        }
    }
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
    }
}

void CXyView::OnScreenPrint(bool preview) {
    m_detailPrint = false;
    if (preview) {
        m_printJob = true;
        OnFilePrintPreview();
    } else {
        OnFilePrint();
    }
}

void CXyView::OnDetailPrint() {
    m_detailPrint = true;
    OnFilePrint();
}

void CXyView::OnDetailPrintPreview() {
    m_detailPrint = true;
    m_printJob = true;
    OnFilePrintPreview();
}

BOOL CXyView::OnPreparePrinting(CPrintInfo* info) {
    if (!info) return FALSE;
    CPrtGraph* engine = GetPrintEngine();
    if (info->m_bPreview) m_printPreview = true;
    if (!m_detailPrint || !engine) {
        info->SetMinPage(1);
        info->SetMaxPage(1);
    } else {
        info->SetMinPage(1);
        info->SetMaxPage(engine->IsOnePageJob() ? 1 : 0xFFFF);
    }
    if (!DoPreparePrinting(info)) return FALSE;
    // The detail print's paper takes the orientation of the print settings, chosen before the
    // job opens the printer: a page once begun keeps the orientation it began with.
    if (m_detailPrint && engine) engine->PrepareDC(nullptr, info);
    if (m_detailPrint && engine && engine->IsEmfOutput()) {
        // Metafile output is written here at once; the printer job does not go on.
        CLmtrDoc* doc = GetLmtrDoc();
        const CWaveHeadInfo* head = doc ? &doc->GetHead(0) : nullptr;
        const void* data = doc ? doc->GetDataBase(0, 1) : nullptr;
        engine->SetDataSize(m_dataSize);
        std::unique_ptr<QPrinter> printer = MakePrinter(info->m_pd);
        CPrinterDC dc(printer.get());
        if (!engine->ExportEmfPages(&dc, info, head, data, kXyTemplateKind))
            engine->ShowErrorText();
        return FALSE;
    }
    return TRUE;
}

void CXyView::OnBeginPrinting(CDC* dc, CPrintInfo* info) {
    CPrtGraph* engine = GetPrintEngine();
    if (m_detailPrint) {
        CLmtrDoc* doc = GetLmtrDoc();
        if (!engine || !doc) {
            if (info) info->SetMaxPage(0);
            return;
        }
        const CWaveHeadInfo* head = &doc->GetHead(0);
        engine->AttachHeader(head);
        engine->SetDataSize(m_dataSize);
        if (!engine->BeginPrint(dc, info, head, kXyTemplateKind)) {
            engine->ShowErrorText();
            if (info) info->SetMaxPage(0);
        }
        return;
    }
    m_screenColourMode = GetColourMode();
    if (engine) {
        const PrintSettings& s = engine->GetSettings();
        m_printMargins[0] = s.Margin.left;
        m_printMargins[1] = s.Margin.top;
        m_printMargins[2] = s.Margin.right;
        m_printMargins[3] = s.Margin.bottom;
        if (s.ColorMode == 1) SetColourMode(kColourModeGrey);
        else if (s.ColorMode == 2) SetColourMode(kColourModeMono);
    }
    m_rasterPrinter = dc && (dc->GetDeviceCaps(RASTERCAPS) & RC_BITBLT) != 0;
    CreatePens();
    CreateWndBkBrush();
}

void CXyView::OnPrepareDC(CDC* dc, CPrintInfo* info) {
    if (dc && dc->IsPrinting() && info && m_detailPrint) {
        if (CPrtGraph* engine = GetPrintEngine()) engine->PrepareDC(dc, info);
        return;
    }
    CWaveBaseView::OnPrepareDC(dc, info);
}

void CXyView::OnPrint(CDC* dc, CPrintInfo* info) {
    if (!m_detailPrint) {
        PrintView(dc, info);
        return;
    }
    CPrtGraph* engine = GetPrintEngine();
    CLmtrDoc* doc = GetLmtrDoc();
    if (!engine || !doc) return;
    if (!engine->PrintGraph(dc, info, doc->GetDataBase(0, 1), doc->GetPathName().GetString()))
        engine->ShowErrorText();
}

void CXyView::OnEndPrinting(CDC* dc, CPrintInfo* info) {
    if (m_detailPrint) {
        if (CPrtGraph* engine = GetPrintEngine()) engine->OnAfterPrint();
    } else {
        SetColourMode(m_screenColourMode);
        m_printMargins[0] = m_printMargins[1] = m_printMargins[2] = m_printMargins[3] = 10;
        m_rasterPrinter = true;
        CreatePens();
        CreateWndBkBrush();
    }
    m_printJob = false;
    CWaveBaseView::OnEndPrinting(dc, info);
}

void CXyView::OnEndPrintPreview(CDC* dc, CPrintInfo* info, POINT point, CPreviewView* view) {
    if (m_detailPrint)
        if (CPrtGraph* engine = GetPrintEngine()) engine->OnPrintDone();
    CWaveBaseView::OnEndPrintPreview(dc, info, point, view);
    m_printPreview = false;
}
