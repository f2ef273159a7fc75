// The time-axis view's print hooks: screen print (the view's own picture drawn with printer
// pens) and detail print (the print engine lays out the pages and reads the view through
// FillPrintState). The print kind chosen by the command decides which way every hook goes.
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
#include "views/wave/WaveView.h"

namespace {
// The engine's layout template of a time-axis view.
constexpr int kWaveTemplateKind = 1;


} // namespace

void CWaveView::FillPrintState(PrintViewState& out) const {
    out = PrintViewState();
    out.kind = PrintViewState::TimeAxis;
    const int sheet = GetCurrentSheet();
    auto* self = const_cast<CWaveView*>(this);
    FillPrintItems(out, m_familyB, m_divisions);
    // Logic items, keyed by their logic bit number.
    const int logicCount = GetItemCount(kLogKind, sheet);
    for (int n = 0; n < logicCount; ++n) {
        const DisplayItem* it = self->GetItem(kLogKind, sheet, n);
        if (!it || !it->inUse) continue;
        out.logic.push_back(baseprint::MakeLogicPrintItem(*it));
        // A logic line's slot in the 1-, 2- and 4-graph layouts is the place the view keeps
        // for its unit in that layout (a band row; in the percentage layout the row nearest
        // its percentage), not its group number.
        const int bit = static_cast<int>(it->channel);
        const int probe = m_dataFormat == 14 && bit >= 16 ? 4 * (bit / 16) : bit / 4;
        const int counts[3] = {1, 2, 4};
        for (int k = 0; k < 3; ++k) {
            const int place = GetLogicLayoutPos(static_cast<int>(it->unit), probe, counts[k]);
            const int rows = std::max(1, GetLogicPositionCountFor(GetLogicHeight(), counts[k]));
            int slot = std::clamp(place, 0, rows - 1);
            if (IsLogicPercentLayout()) {
                for (int r = 0; r < rows; ++r)
                    if (std::abs(LogicPositionPercent(r, rows) - place) < std::abs(LogicPositionPercent(slot, rows) - place))
                        slot = r;
            }
            out.logic.back().logicSlot[k] = slot;
        }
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
    if (const CLmtrDoc* doc = GetLmtrDoc()) {
        out.hasDocument = true;
        out.documentTitle = doc->GetTitle();
        // The trigger time's fraction of a second, which the printed trigger time and time
        // gauge append; the sample interval here put every trigger one sample late.
        out.samplePeriod = doc->GetSamplePeriod();
    }
}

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
    const BOOL ok = viewprint::Prepare(GetPrintEngine(), info, request, baseprint::MakePrintDocument(doc, m_dataSize),
                                       kWaveTemplateKind, [this](CPrintInfo* i) { return DoPreparePrinting(i); });
    if (!ok) m_printJob = m_printPreview = false;
    return ok;
}

void CWaveView::OnBeginPrinting(CDC* dc, CPrintInfo* info) {
    CPrtGraph* engine = GetPrintEngine();
    m_printJob = true;
    if (m_detailPrint) {
        viewprint::BeginDetail(engine, dc, info, baseprint::MakePrintDocument(GetLmtrDoc(), m_dataSize), kWaveTemplateKind);
        return;
    }
    m_screenColourMode = GetColourMode();
    SetColourMode(viewprint::ScreenPrintSetup(engine, m_printMargins, m_screenColourMode, m_keepAspect));
    // A two-colour printer gets the monochrome pens whatever the settings say.
    m_monoPrinter = dc && dc->GetDeviceCaps(NUMCOLORS) == 2;
    if (m_monoPrinter) SetColourMode(kColourModeMono);
    CreatePens();
    CreateWndBkBrush();
}

void CWaveView::OnEndPrinting(CDC* dc, CPrintInfo* info) {
    m_monoPrinter = false;
    EndViewPrint(dc, info);
}
