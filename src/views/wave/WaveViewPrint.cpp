// The time-axis view's print hooks: screen print (the view's own picture drawn with printer
// pens) and detail print (the print engine lays out the pages and reads the view through
// FillPrintState). The print kind chosen by the command decides which way every hook goes.
#include <algorithm>
#include <climits>
#include <cmath>

#include "app/tooldlg/AppHost.h"
#include "common/controls/PathFunctions.h"
#include "document/LmtrDoc.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/MessageBox.h"
#include "platform/ui/CPrintInfo.h"
#include "platform/ui/FrameworkIds.h"
#include "print/engine/PrintView.h"
#include "print/engine/PrtGraph.h"
#include "print/engine/ViewPrintJob.h"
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
    // Logic items, keyed by their logic bit number. The engine assembles a row's logic
    // bytes itself (logicBit -1); a group's place in the 1-, 2- and 4-graph layouts is its
    // group number, as the engine counts groups without a view.
    const int logicCount = GetItemCount(kLogKind, sheet);
    for (int n = 0; n < logicCount; ++n) {
        const DisplayItem* it = self->GetItem(kLogKind, sheet, n);
        if (!it || !it->inUse) continue;
        PrintDisplayItem p;
        p.channel = static_cast<int>(it->channel);
        p.shown = it->shown != 0;
        p.colour = it->colour;
        p.penWidth = it->width;
        p.order = it->drawOrder;
        const int splits[4] = {2, 4, 8, 16};
        for (int s = 0; s < 4; ++s)
            p.graph[s] = std::clamp(it->layoutGraphs[splits[s] - 1], 0, splits[s] - 1);
        const int group = p.channel / 4;
        p.logicSlot[0] = group % 8;
        p.logicSlot[1] = group % 4;
        p.logicSlot[2] = group % 2;
        p.dataOffset = it->samplePos;
        p.maxOffset = it->samplePos;
        p.unitIndex = std::clamp(it->blockNumber, 0, 3);
        out.logic.push_back(p);
    }
    out.logicGroups = (logicCount + 3) / 4;
    // The time gauge follows the screen's: none without the time axis, else its type and
    // notation.
    out.timeType = m_style.time ? m_style.timeType : 0;
    out.timeNotation = m_style.timeNotation;
    out.voltCursorA = m_marks.GetVoltCursor(0);
    out.voltCursorB = m_marks.GetVoltCursor(1);
    out.voltCursorAShown = m_marks.voltShown[m_marks.voltSet][0];
    out.voltCursorBShown = m_marks.voltShown[m_marks.voltSet][1];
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

namespace {
ViewPrintDocument PrintedDocument(CLmtrDoc* doc, std::int64_t dataSize) {
    ViewPrintDocument d;
    if (!doc) return d;
    d.head = &doc->GetHead(0);
    d.data = doc->GetDataBase(0, 1);
    d.dataSize = dataSize;
    d.path = doc->GetPathName();
    return d;
}
} // namespace

BOOL CWaveView::OnPreparePrinting(CPrintInfo* info) {
    if (!info) return FALSE;
    // A preview is a print job from here on (a size change of the frame does not relay the
    // view out); a printer job from OnBeginPrinting, once the printer has started.
    if (info->m_bPreview) m_printPreview = m_printJob = true;
    ViewPrintDialogRequest request;
    request.detail = m_detailPrint;
    request.choice.noView = false;
    request.choice.cursorAShown = m_marks.timeShown[m_marks.timeSet][0];
    request.choice.cursorBShown = m_marks.timeShown[m_marks.timeSet][1];
    request.choice.cursorAPos = m_marks.GetTimeCursor(0);
    request.choice.cursorBPos = m_marks.GetTimeCursor(1);
    CLmtrDoc* doc = GetLmtrDoc();
    // The metafile name offered: the file name without folder and extension.
    if (doc) request.suggestedName = GetFileTitlePart(doc->GetPathName());
    const BOOL ok = viewprint::Prepare(GetPrintEngine(), info, request, PrintedDocument(doc, m_dataSize),
                                       kWaveTemplateKind, [this](CPrintInfo* i) { return DoPreparePrinting(i); });
    if (!ok) m_printJob = m_printPreview = false;
    return ok;
}

void CWaveView::OnBeginPrinting(CDC* dc, CPrintInfo* info) {
    CPrtGraph* engine = GetPrintEngine();
    m_printJob = true;
    if (m_detailPrint) {
        viewprint::BeginDetail(engine, dc, info, PrintedDocument(GetLmtrDoc(), m_dataSize), kWaveTemplateKind);
        return;
    }
    m_screenColourMode = GetColourMode();
    SetColourMode(viewprint::ScreenPrintSetup(engine, m_printMargins, m_screenColourMode));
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
    viewprint::PrintDetail(GetPrintEngine(), dc, info, PrintedDocument(GetLmtrDoc(), m_dataSize));
}

void CWaveView::OnEndPrinting(CDC* dc, CPrintInfo* info) {
    if (m_detailPrint) {
        viewprint::EndDetail(GetPrintEngine());
    } else {
        // Back to the screen: colour mode, margins and the pens made for the printer.
        SetColourMode(m_screenColourMode);
        viewprint::ResetScreenMargins(m_printMargins);
        m_monoPrinter = false;
        CreatePens();
        CreateWndBkBrush();
    }
    m_printJob = false;
    CWaveBaseView::OnEndPrinting(dc, info);
}

void CWaveView::OnEndPrintPreview(CDC* dc, CPrintInfo* info, POINT point, CPreviewView* view) {
    if (m_detailPrint) viewprint::EndDetailPreview(GetPrintEngine());
    CWaveBaseView::OnEndPrintPreview(dc, info, point, view);
    m_printPreview = false;
    m_printJob = false;
}
