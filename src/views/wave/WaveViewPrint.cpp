// The time-axis view's print hooks: screen print (the view's own picture drawn with printer
// pens) and detail print (the print engine lays out the pages and reads the view through
// FillPrintState). The print kind chosen by the command decides which way every hook goes.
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
#include "platform/ui/FrameworkIds.h"
#include "platform/ui/ViewPrinting.h"
#include "print/engine/PrintView.h"
#include "print/engine/PrtGraph.h"
#include "views/wave/WaveView.h"

namespace {
CPrtGraph* g_printEngine = nullptr;
// The engine's layout template of a time-axis view.
constexpr int kWaveTemplateKind = 1;

// Command ids of the File menu's print entries. Keep in step with resources/menus.
enum : UINT {
    ID_WAVE_DETAIL_PRINT = 33409,
    ID_WAVE_DETAIL_PREVIEW = 33410,
    ID_WAVE_SCREEN_PRINT = 33411,
    ID_WAVE_SCREEN_PREVIEW = 33412,
};

} // namespace

void CWaveView::SetPrintEngine(CPrtGraph* engine) { g_printEngine = engine; }
CPrtGraph* CWaveView::GetPrintEngine() { return g_printEngine ? g_printEngine : GetAppHost().GetPrintEngine(); }

void CWaveView::MapPrintCommands() {
    MapCommand(ID_WAVE_SCREEN_PRINT, [this] {
        m_detailPrint = false;
        OnFilePrint();
    });
    MapCommand(ID_WAVE_SCREEN_PREVIEW, [this] {
        m_detailPrint = false;
        m_printJob = true;
        OnFilePrintPreview();
    });
    MapCommand(ID_WAVE_DETAIL_PRINT, [this] {
        m_detailPrint = true;
        OnFilePrint();
    });
    MapCommand(ID_WAVE_DETAIL_PREVIEW, [this] {
        m_detailPrint = true;
        m_printJob = true;
        OnFilePrintPreview();
    });
    // The preview's Print button.
    MapCommand(ID_FILE_PRINT, [this] {
        if (m_detailPrint)
            if (CPrtGraph* engine = GetPrintEngine()) engine->RefreshDetailPrintSetDlg();
        m_printJob = true;
        OnFilePrint();
    });
}

void CWaveView::OnFilePrintScreen() {
    m_detailPrint = true;
    OnFilePrint();
}

void CWaveView::OnFilePrintPreviewScreen() {
    m_detailPrint = true;
    m_printPreview = true;
    OnFilePrintPreview();
}

void CWaveView::FillPrintState(PrintViewState& out) const {
    out = PrintViewState();
    out.kind = PrintViewState::TimeAxis;
    const int sheet = GetCurrentSheet();
    auto* self = const_cast<CWaveView*>(this);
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
            // The graph of the 2-, 4-, 8- and 16-graph splits.
            const int splits[4] = {2, 4, 8, 16};
            for (int s = 0; s < 4; ++s)
                p.graph[s] = std::clamp(it->layoutGraphs[splits[s] - 1], 0, splits[s] - 1);
            // The engine maps a raw value r to divisions as (r + zeroPosition) x zoom /
            // baseSpan (data kinds 4, 7, 8: (r x valueScale + valueOffset) x zoom), the
            // view as (r - zero) x magnification / counts per division: the same line.
            double perDiv = (head && kind == kAnaKind) ? head->GetCountsPerDiv(static_cast<int>(it->channel)) : 0.0;
            if (!(perDiv > 0.0) || !std::isfinite(perDiv)) perDiv = 65536.0 / std::max(1, m_divisions);
            p.zoomRatio = std::isfinite(it->magnification) && it->magnification != 0 ? it->magnification : 1.0;
            p.baseSpan = perDiv;
            p.factor2 = 1.0;
            const double zero = m_familyB ? -(it->zeroOffset + it->baseValue) : it->zeroOffset;
            p.zeroPosition = static_cast<int>(dataKind == 6 ? -zero : zero);
            p.valueScale = 1.0 / perDiv;
            p.valueOffset = zero / perDiv;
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
    for (int i = 0; i < 4; ++i) out.rowStrides[i] = static_cast<int>(std::clamp<std::int64_t>(m_rowStride[i], 0, INT_MAX));
    out.cursorA = m_marks.GetTimeCursor(0);
    out.cursorB = m_marks.GetTimeCursor(1);
    out.cursorAShown = m_marks.timeShown[m_marks.timeSet][0];
    out.cursorBShown = m_marks.timeShown[m_marks.timeSet][1];
    out.dataOrigin = m_marks.dataStart;
    out.dataEnd = m_marks.dataEnd;
    out.firstVisible = GetFirstVisibleSample();
    out.lastVisible = std::clamp(GetLastVisibleSample(), out.firstVisible, std::max(out.firstVisible, out.dataEnd));
    // The time scale of the page: the current zoom step's pixels per sample (the engine
    // prints ppd / (ratio x 5) samples per division, the screen's own time per division).
    const lm::wave::ZoomStep zoom = m_zoom.At(m_timeMag);
    out.magnificationRatio = static_cast<double>(zoom.d) / zoom.n;
    out.displayMode = m_envelope ? 1 : 0;
    out.samplePeriod = std::isfinite(m_sampleInterval) ? m_sampleInterval : 0.0;
    if (doc) {
        out.hasDocument = true;
        out.documentTitle = doc->GetTitle();
    }
}

BOOL CWaveView::OnPreparePrinting(CPrintInfo* info) {
    if (!info) return FALSE;
    CPrtGraph* engine = GetPrintEngine();
    if (info->m_bPreview) m_printPreview = true;
    info->SetMinPage(1);
    info->SetMaxPage(!m_detailPrint || !engine || engine->IsOnePageJob() ? 1 : 0xFFFF);
    if (!DoPreparePrinting(info)) return FALSE;
    // The detail print's paper takes the orientation of the print settings. It is chosen here,
    // before the job opens the printer: a page once begun keeps the orientation it began with,
    // and the engine would lay a portrait template out on a landscape sheet.
    if (m_detailPrint && engine) engine->PrepareDC(nullptr, info);
    if (m_detailPrint && engine && engine->IsEmfOutput()) {
        // Metafile output is written here at once; the printer job does not go on.
        CLmtrDoc* doc = GetLmtrDoc();
        const CWaveHeadInfo* head = doc ? &doc->GetHead(0) : nullptr;
        const void* data = doc ? doc->GetDataBase(0, 1) : nullptr;
        engine->SetDataSize(m_dataSize);
        std::unique_ptr<QPrinter> printer = MakePrinter(info->m_pd);
        CPrinterDC dc(printer.get());
        if (!engine->ExportEmfPages(&dc, info, head, data, kWaveTemplateKind)) engine->ShowErrorText();
        return FALSE;
    }
    return TRUE;
}

void CWaveView::OnBeginPrinting(CDC* dc, CPrintInfo* info) {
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
        if (!engine->BeginPrint(dc, info, head, kWaveTemplateKind)) {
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
    // A two-colour printer gets the monochrome pens whatever the settings say.
    m_monoPrinter = dc && dc->GetDeviceCaps(NUMCOLORS) == 2;
    if (m_monoPrinter) SetColourMode(kColourModeMono);
    CreatePens();
    CreateWndBkBrush();
}

void CWaveView::OnPrepareDC(CDC* dc, CPrintInfo* info) {
    if (dc && dc->IsPrinting() && info && m_detailPrint) {
        if (CPrtGraph* engine = GetPrintEngine()) engine->PrepareDC(dc, info);
        return;
    }
    CWaveBaseView::OnPrepareDC(dc, info);
}

void CWaveView::OnPrint(CDC* dc, CPrintInfo* info) {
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

void CWaveView::OnEndPrinting(CDC* dc, CPrintInfo* info) {
    if (m_detailPrint) {
        if (CPrtGraph* engine = GetPrintEngine()) engine->OnAfterPrint();
    } else {
        // Back to the screen: colour mode, margins and the pens made for the printer.
        SetColourMode(m_screenColourMode);
        m_printMargins[0] = m_printMargins[1] = m_printMargins[2] = m_printMargins[3] = 10;
        m_monoPrinter = false;
        CreatePens();
        CreateWndBkBrush();
    }
    m_printJob = false;
    CWaveBaseView::OnEndPrinting(dc, info);
}

void CWaveView::OnEndPrintPreview(CDC* dc, CPrintInfo* info, POINT point, CPreviewView* view) {
    if (m_detailPrint)
        if (CPrtGraph* engine = GetPrintEngine()) engine->OnPrintDone();
    CWaveBaseView::OnEndPrintPreview(dc, info, point, view);
    m_printPreview = false;
}
