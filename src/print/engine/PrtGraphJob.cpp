// The job half of the print engine: a print, preview or metafile job through the views'
// print protocol, its error texts, the metafile names and the trace-break iterator.
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include <algorithm>
#include <cmath>

#include "common/LocaleFormats.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/MessageBox.h"
#include "platform/base/StringTable.h"
#include "platform/gdi/CMetaFileDC.h"
#include "platform/gdi/CPrinterDC.h"
#include "platform/gdi/GdiText.h"
#include "platform/ui/CPrintInfo.h"
#include "print/engine/PrintSampleSource.h"
#include "print/engine/PrtGraph.h"
#include "print/plot/GaugePlotter.h"

namespace {
// These are the string-table IDs that GetErrorText loads for each error code.
constexpr UINT kStrMemory = 28016, kStrInterrupted = 28017, kStrFileAccess = 28018, kStrMetafile = 28021;
constexpr UINT kStrInvalidTemplate = 28090, kStrNoRoom = 28091, kStrChannelLayout = 28092;
constexpr UINT kStrLoggingNoRoom = 28093, kStrTooManyPages = 28094;

// Where row 0 of each unit block lies in the data. A code-11 file keeps its calculation
// channels' singles in records of their own behind all main records (unit block 1): their
// region begins at the first such channel's stored position; the other blocks share the
// main rows.
void SetUnitBlockStarts(PrintSampleSource& src, const CWaveHeadInfo* h) {
    // Every unit block starts at row 0 unless the code-11 case below applies.
    for (std::int64_t& b : src.rowBase)
        b = 0;
    // Other data formats, or a code-11 file with no calculation frame bytes, keep all starts at
    // zero.
    if (!h || h->m_nDataFormat != 11 || h->m_nCalcFrameBytes[0] == 0)
        return;
    std::int64_t start = -1;
    // Only channels 256 to 271 with data code 4 and a non-negative position count. The smallest
    // position wins.
    for (int ch = 256; ch < 272; ++ch) {
        const std::int64_t p = h->GetChannelDataPos(0, ch, 0);
        if (h->m_nChDataCode[ch] == 4 && p >= 0 && (start < 0 || p < start))
            start = p;
    }
    // If no channel was found, or the earliest one lies at 0, block 1 keeps row 0.
    if (start > 0)
        src.rowBase[1] = start;
}
} // namespace

void CPrtGraph::Init() {
    LoadSettings();
}

// The printing box is closed before the job state is cleared. The returned value is always -1.
int CPrtGraph::Reset() {
    ClosePrintingBox();
    m_targetDC = m_printerDC = nullptr;
    m_attribDC = nullptr;
    m_header = nullptr;
    m_error = kPrintOk;
    m_blockError = 0;
    ClearTemplate();
    m_templatePortrait = m_hasHeaderBlock = false;
    m_vtGraphCount = m_xyGraphCount = m_dummyCount = 0;
    m_contentRect = RECT{0, 0, 0, 0};
    m_pageCount = 0;
    m_zeroPosFont = -1;
    m_preview = false;
    m_keepAspect = false;
    m_pagination = Pagination{};
    m_paginated = false;
    m_traceBreakIndex = 0;
    m_emfOutput = false;
    m_emfBaseName.Empty();
    m_metaOpen = false;
    ResetPrintSampleSource();
    // The sample source was just reset, so the plotter must be attached to it again.
    GetPrintSampleSource().plotter = m_plotter.get();
    return -1;
}

// The model family is checked before the file category. The family kinds 3, 4, 6, 7 and 8 are the
// ones for which ValueMap adds the zero positions.
int CPrtGraph::PrintDataKindOf(const CWaveHeadInfo* h) {
    if (!h)
        return 0;
    switch (h->m_nModelFamily) {
    case 14: return 3;
    case 16: return 4;
    case 17: return 6;
    case 18: return 7;
    case 19: return 8;
    default: break;
    }
    switch (h->GetFileCategory()) {
    case 2: case 3: return 2;
    case 4: return 5;
    case 5: case 6: return 1;
    default: return 0;
    }
}

// With an active wave view only Fit1Page decides. Without one, the job is one page when no
// template file is used or Fit1Page is set.
bool CPrtGraph::IsOnePageJob() const {
    if (GetMainActiveWaveView())
        return m_settings.Fit1Page != 0;
    return !m_settings.UseTemplateFile || m_settings.Fit1Page;
}

bool CPrtGraph::BeginPrint(CDC* dc, CPrintInfo* info, const CWaveHeadInfo* header, int kind) {
    const ActiveViewHold hold(*this);
    m_devMode = info ? &info->m_pd : nullptr;
    m_header = header;
    m_printDataKind = PrintDataKindOf(header);
    m_paperA3 = m_devMode && m_devMode->paperSize == 8;
    BeginJob();
    // An error of -1 keeps whatever m_error the failing step already set. The page count given to
    // the print dialog drops to 0.
    auto fail = [&](int error) {
        // The printer's context goes back as it came, whatever step failed.
        m_plotter->RestoreDC();
        if (info)
            info->SetMaxPage(0);
        if (error >= 0)
            m_error = error;
        return false;
    };
    m_error = kPrintOk;
    if (!SelectBuiltinTemplate(kind))
        return fail(-1);
    if (!ParseTemplate())
        return fail(kPrintInvalidTemplate);
    // The slot cache was cleared before the template's block count was known.
    m_xGaugeHeights.assign(m_xyGraphCount, -2);
    m_yGaugeWidths.assign(m_xyGraphCount, -2);
    m_targetDC = m_printerDC = dc;
    // SetupPage reports failure only through m_error, which is checked next.
    SetupPage(dc, dc, info);
    if (m_error != kPrintOk)
        return fail(-1);
    m_zeroPosFont = m_plotter->AddFont(&m_job->ZeroPosLogFont, m_job->ZeroPosFontSize, 0);
    m_pageCount = CountPages();
    // The context is restored after counting even on success, since drawing happens later in
    // PrintGraph.
    m_plotter->RestoreDC();
    // A negative page count means the template's blocks could not be laid out.
    if (m_pageCount < 0)
        return fail(kPrintInvalidTemplate);
    if (info)
        info->SetMaxPage(static_cast<UINT>(m_pageCount));
    OpenPrintingBox(info);
    return true;
}

void CPrtGraph::OpenPrintingBox(CPrintInfo* info) {
    // No box opens for metafile output, a preview, a missing host or a missing print info.
    if (!m_host || m_emfOutput || !info || info->m_bPreview)
        return;
    // m_printingBox keeps the box from opening twice within one job until ClosePrintingBox clears
    // it.
    if (!m_printingBox) {
        m_host->OpenPrintingBox();
        m_printingBox = true;
    }
    // The job pumps events between its pages as inside them: what the user types reaches the
    // box alone, so that no command starts another job or closes the document meanwhile.
    info->m_continueJob = [this] {
        const PrintAbortHooks& hooks = GetPrintAbortHooks();
        // Without an abort hook the job always continues.
        if (!hooks.printerContinue)
            return true;
        // OnPageDrawing brackets the hook so the host knows a page is in progress while events are
        // pumped.
        if (m_host)
            m_host->OnPageDrawing(true, false);
        const bool go = hooks.printerContinue();
        if (m_host)
            m_host->OnPageDrawing(false, false);
        return go;
    };
}

void CPrtGraph::TurnPaper(CDC* dc, CPrintInfo* info, bool portrait) {
    if (info)
        m_devMode = &info->m_pd;
    // The dev mode takes 1 for portrait and 2 for landscape.
    const int orientation = portrait ? 1 : 2;
    if (m_devMode)
        m_devMode->orientation = orientation;
    // Only a printer context with a Qt printer changes its page layout. It is reset only when the
    // orientation really changes.
    if (auto* printer = dynamic_cast<CPrinterDC*>(dc)) {
        if (QPrinter* q = printer->GetPrinter()) {
            const auto want = orientation == 1 ? QPageLayout::Portrait : QPageLayout::Landscape;
            if (q->pageLayout().orientation() != want) {
                q->setPageOrientation(want);
                printer->ResetDC();
            }
        }
    }
}

void CPrtGraph::PrepareDC(CDC* dc, CPrintInfo* info) { TurnPaper(dc, info, m_settings.Portrait != 0); }

bool CPrtGraph::PrintGraph(CDC* dc, CPrintInfo* info, const void* dataBase, const char* fileName) {
    const ActiveViewHold hold(*this);
    // Without a parsed template, nothing is drawn and the call still reports success.
    if (!HasTemplate())
        return true;
    m_devMode = info ? &info->m_pd : nullptr;
    // A metafile page is drawn into a new enhanced metafile. The printer context stays the
    // reference context, and the frame follows the paper and the template's orientation.
    if (m_emfOutput) {
        // The paper size comes from the current dev mode if there is one, otherwise from the value
        // saved in BeginPrint.
        const bool a3 = m_devMode ? m_devMode->paperSize == 8 : m_paperA3;
        RECT frame{0, 0, 0, 0};
        if (a3)
            frame = m_templatePortrait ? RECT{0, 0, 29700, 42000} : RECT{0, 0, 42000, 29700};
        else
            frame = m_templatePortrait ? RECT{0, 0, 21000, 29700} : RECT{0, 0, 29700, 21000};
        // On failure m_metaOpen stays false, so ExportEmfPages has no file to abort.
        if (!m_metaDC->CreateEnhanced(dc, fileName, &frame, nullptr)) {
            m_error = kPrintMetafile;
            return false;
        }
        m_metaOpen = true;
        m_targetDC = m_metaDC.get();
    } else {
        m_targetDC = dc;
    }
    m_printerDC = dc;
    SetupPage(m_targetDC, dc, info);
    if (m_error != kPrintOk) {
        m_plotter->RestoreDC();
        return false;
    }
    m_zeroPosFont = m_plotter->AddFont(&m_job->ZeroPosLogFont, m_job->ZeroPosFontSize, 0);
    m_preview = info && info->m_bPreview;
    PrintSampleSource& src = GetPrintSampleSource();
    src.dataBase = static_cast<const std::uint8_t*>(dataBase);
    // With no data the size is 0. Without a header, lastIndex is -1.
    src.dataSize = dataBase ? m_dataSize : 0;
    src.lastIndex = m_header ? m_header->m_nSampleCount - 1 : -1;
    SetUnitBlockStarts(src, m_header);
    m_error = kPrintOk;
    m_blockError = 0;
    CString title;
    // A preview shows a changed main title while drawing. The saved title is put back after the
    // page.
    if (m_preview && m_host) {
        title = m_host->GetAppTitle();
        m_host->SetMainTitle(title + " - " + LoadStringResource(28048));
    }
    if (m_host)
        m_host->OnPageDrawing(true, m_preview);
    const bool ok = PrintPage(info ? static_cast<int>(info->m_nCurPage) : 1);
    if (m_host)
        m_host->OnPageDrawing(false, m_preview);
    // A page that failed without recording an error takes the plotter's abort status: 1 means
    // memory and 2 means interrupted.
    if (!ok && m_error == kPrintOk) {
        const int status = m_plotter->IsAborted();
        m_error = status == 1 ? kPrintMemory : status == 2 ? kPrintInterrupted : kPrintOk;
    }
    m_plotter->RestoreDC();
    if (m_preview && m_host)
        m_host->SetMainTitle(title);
    return ok;
}

void CPrtGraph::OnAfterPrint() {
    Reset();
}

void CPrtGraph::ClosePrintingBox() {
    if (m_printingBox && m_host)
        m_host->ClosePrintingBox();
    m_printingBox = false;
}

CString CPrtGraph::GetErrorText() const {
    switch (m_error) {
    case kPrintMemory: return LoadStringResource(kStrMemory);
    // An interrupted preview gives no text, so ShowErrorText shows nothing for it.
    case kPrintInterrupted: return m_preview ? CString() : LoadStringResource(kStrInterrupted);
    case kPrintFileAccess: return LoadStringResource(kStrFileAccess);
    case kPrintInvalidTemplate: return LoadStringResource(kStrInvalidTemplate);
    case kPrintMetafile: return LoadStringResource(kStrMetafile);
    case kPrintNoRoom: return LoadStringResource(kStrNoRoom);
    case kPrintChannelLayout: return LoadStringResource(kStrChannelLayout);
    case kPrintLoggingNoRoom: return LoadStringResource(kStrLoggingNoRoom);
    case kPrintTooManyPages: return LoadStringResource(kStrTooManyPages);
    default: return CString();
    }
}

void CPrtGraph::ShowErrorText() const {
    const CString text = GetErrorText();
    // kPrintOk and unknown codes give empty text, and no box appears.
    if (!text.IsEmpty()) AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

void CPrtGraph::SetEmfOutput(const CString& path) {
    m_emfOutput = true;
    m_emfBaseName = path;
    m_lastEmfName.Empty();
}

namespace {
bool EntryExists(const CString& path) {
    return QFileInfo::exists(GdiText::ToQString(path.GetString(), path.GetLength()));
}
// The path without the file name's extension; a '.' in a folder name stays.
CString CutExtension(const CString& path) {
    const std::string s = path.GetString();
    const size_t slash = s.find_last_of("/\\");
    const size_t dot = s.rfind('.');
    // A dot before the last slash leaves the path whole. For example, "out/run.v2/plot" stays as
    // it is, while "a/b.emf" becomes "a/b".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path;
    return CString(s.substr(0, dot).c_str());
}
} // namespace

// Names are tried as base.emf, then base_1.emf, base_2.emf and so on. The loop ends only at the
// first name with no existing entry.
CString MakeUniqueEmfName(const CString& base) {
    for (int n = 0;; ++n) {
        CString candidate = base;
        if (n > 0)
            candidate.Format("%s_%d", base.GetString(), n);
        candidate += ".emf";
        // Any existing entry is taken, a folder included.
        if (!EntryExists(candidate))
            return candidate;
    }
}

bool CPrtGraph::ExportEmfPages(CDC* dc, CPrintInfo* info, const CWaveHeadInfo* header, const void* dataBase,
                               int kind) {
    const ActiveViewHold hold(*this);
    // The metafile flag is read before BeginPrint and written back after it, so the pages take the
    // metafile path whatever BeginPrint left there.
    const bool emf = m_emfOutput;
    const CString base = CutExtension(m_emfBaseName);
    if (!BeginPrint(dc, info, header, kind))
        return false;
    m_emfOutput = emf;
    const int from = info ? static_cast<int>(info->GetFromPage()) : 1;
    // Without print info, pages 1 to m_pageCount are exported. With it, the range is clipped to
    // the maximum page.
    const int last = info ? static_cast<int>(std::min(info->GetToPage(), info->GetMaxPage())) : m_pageCount;
    GetPrintSampleSource().cancelRequested = 0;
    if (m_host)
        m_host->OpenEmfProgress();
    int error = kPrintOk;
    bool ok = true;
    for (int page = from; page <= last; ++page) {
        if (m_host)
            m_host->ShowEmfProgress(page);
        if (info)
            info->m_nCurPage = static_cast<UINT>(page);
        CString name = base;
        // Multi-page jobs add the page number, so base "run" and page 3 give "run(3).emf".
        if (!IsOnePageJob())
            name.Format("%s(%d)", base.GetString(), page);
        const CString file = MakeUniqueEmfName(name);
        bool pageOk = PrintGraph(dc, info, dataBase, file.GetString());
        if (m_metaOpen) {
            m_metaOpen = false;
            // A page broken off (Cancel, an error while drawing) is not kept as a file.
            if (!pageOk) {
                m_metaDC->AbortEnhanced();
            } else if (m_metaDC->CloseEnhanced().empty()) {
                m_error = kPrintMetafile;
                pageOk = false;
            }
        }
        // The first failing page ends the export, and its error is kept.
        if (!pageOk) {
            error = m_error;
            ok = false;
            break;
        }
        m_lastEmfName = file;
    }
    if (m_host)
        m_host->CloseEmfProgress();
    // Reset sets m_error to kPrintOk, so the saved error is written back after it.
    Reset();
    m_error = error;
    return ok;
}

CString CPrtGraph::GetLogicChannelName(int bit) const {
    // Bit 6 with no header gives group 1, so the name is "B3".
    const int group = bit / 4;
    CString name;
    if (m_header) {
        name = m_header->GetLogicChannelName(0, group, 0);
    } else if (group >= 0 && group < 16) {
        name = CString(std::string(1, static_cast<char>('A' + group)).c_str());
    }
    CString s;
    s.Format("%s%d", name.GetString(), bit % 4 + 1);
    return s;
}

void CPrtGraph::ResetTraceBreaks(std::int64_t start) {
    if (!m_header)
        return;
    const auto& list = m_header->m_TraceBreaks;
    // At most the first 1000 breaks are considered. The index moves to the first one not below
    // start.
    const std::int64_t n = std::min<std::int64_t>(static_cast<std::int64_t>(list.size()), 1000);
    std::int64_t k = 0;
    while (k < n && list[static_cast<size_t>(k)] < start)
        ++k;
    m_traceBreakIndex = k;
}

bool CPrtGraph::IsTraceBreakAt(std::int64_t sample) {
    if (!m_header || m_header->m_TraceBreaks.empty())
        return false;
    const auto& list = m_header->m_TraceBreaks;
    const std::int64_t n = std::min<std::int64_t>(static_cast<std::int64_t>(list.size()), 1000);
    if (m_traceBreakIndex >= n)
        return false;
    // The index is below n, which is at most 1000, so the modulo leaves it unchanged.
    if (list[static_cast<size_t>(m_traceBreakIndex % 1000)] != sample)
        return false;
    // The index advances only on an exact match, so after ResetTraceBreaks the caller must visit
    // each break's sample in order.
    ++m_traceBreakIndex;
    return true;
}
