// The logging view's print: the framework's print protocol handed to the print engine, the
// list source of the printed table and the print commands of the view.
#include "views/logging/LoggingViewPrint.h"

#include <algorithm>
#include <cstdio>

#include "host/AppHost.h"
#include "common/LocaleFormats.h"
#include "common/NumberFormat.h"
#include "document/LmtrDoc.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/MessageBox.h"
#include "platform/base/StringTable.h"
#include "platform/ui/CPreviewView.h"
#include "platform/ui/CPrintInfo.h"
#include "platform/ui/FrameworkIds.h"
#include "views/logging/LoggingIds.h"
#include "views/logging/LoggingView.h"

namespace logging {

namespace {
constexpr UINT kStrDialogFailed = 28020;
constexpr UINT kStrTrigger = 28011, kStrInterval = 28015;
constexpr UINT kStrMaximum = 15094, kStrMinimum = 15096, kStrAverage = 15091;
// One title string per time notation, indexed by m_notation, which the constructor keeps within 0
// to 3.
constexpr UINT kTimeTitleIds[4] = {10372, 10373, 10374, 10375};

// The application's print engine. It may be null, and every caller checks for that.
CPrtGraph* Engine() { return GetAppHost().GetPrintEngine(); }
} // namespace

CLoggingPrintSource::CLoggingPrintSource(const CLoggingView& view, const CLmtrDoc& doc, const CPrtGraph* engine)
    : m_view(view), m_doc(doc), m_engine(engine) {
    const CLoggingRowModel& model = view.Model();
    const CWaveHeadInfo& h = doc.GetHead();
    // A notation outside 0 to 3 falls back to 0. The step is at least 1, so a thin factor of 0
    // prints every sample.
    m_notation = model.timeNotation >= 0 && model.timeNotation <= 3 ? model.timeNotation : 0;
    m_modeKind = model.GetModeKind();
    m_step = std::max(1, model.thinFactor);
    m_samples = std::max<std::int64_t>(0, h.m_nSampleCount);
    // The whole file from sample 0 (the reference window's range does not apply); search
    // hits and event marks as the view lists them.
    m_rows = m_modeKind == 1 || m_modeKind == 2 ? model.GetRowCount() : LoggingPrintLayout::SampleRows(m_samples, m_step);
    const int function = h.GetFunctionCode();
    // Function codes 1 and 2 give paired samples. Unless the document has paired samples and
    // pairedChoice is 1, each channel is printed as a maximum and a minimum column; otherwise it
    // gets one average column.
    m_paired = function == 1 || function == 2;
    m_maxMinPrint = !(doc.HasPairedSamples() && model.pairedChoice == 1);
    // For example, when paired with max/min printing, channel 3 adds (3, max) and then (3, min);
    // unpaired, it adds one single column.
    auto add = [&](bool logic, int channel) {
        if (m_paired && m_maxMinPrint) {
            m_columns.push_back({logic, channel, kVarMax});
            m_columns.push_back({logic, channel, kVarMin});
        } else {
            m_columns.push_back({logic, channel, m_paired ? kVarAverage : kVarSingle});
        }
    };
    // Analog channels by the record's first display flag, then logic bits; pulse channels
    // are not printed.
    const int analog = model.AnalogCount();
    for (int ch = 0; ch < analog; ++ch) {
        // A channel index beyond the shown-flag array counts as hidden.
        const bool shown = static_cast<size_t>(ch) < model.analogShown.size() && model.analogShown[static_cast<size_t>(ch)];
        if (CLoggingRowModel::IsAnalogUsed(h, ch) && h.AnalogCh(0, ch).m_bShown[0] != 0 && shown)
            add(false, ch);
    }
    const int bits = model.LogicBitCount();
    for (int b = 0; b < bits; ++b) {
        const bool shown = static_cast<size_t>(b) < model.logicShown.size() && model.logicShown[static_cast<size_t>(b)];
        if (CLoggingRowModel::IsLogicBitUsed(h, b) && shown)
            add(true, b);
    }
}

// Search and event-mark rows are mapped by the view. Other rows count from sample 0 in steps: with
// step 10, row 7 is sample 70.
std::int64_t CLoggingPrintSource::RowSample(std::int64_t row) const {
    if (m_modeKind == 1 || m_modeKind == 2)
        return m_view.RowToSample(row);
    return row * m_step;
}

CString CLoggingPrintSource::TimeTitle() const { return LoadStringResource(kTimeTitleIds[m_notation]); }

// The template for the current notation, selected by the same 0 to 3 index as the time title.
CString CLoggingPrintSource::TimeTemplate() const {
    static const char* const kTemplates[4] = {"0000/00/00 00:00:00.000000000", "-00dd00hh00mm00.000000000ss",
                                              "00000000.000000000", "0000000000"};
    return kTemplates[m_notation];
}

CString CLoggingPrintSource::ColumnTitle(int column) const {
    if (column < 0 || column >= DataColumns())
        return CString();
    const LoggingPrintColumn& c = m_columns[static_cast<size_t>(column)];
    const CWaveHeadInfo& h = m_doc.GetHead();
    CString name;
    if (c.logic) {
        // Without an engine, logic names are a letter per group of four bits plus the bit number
        // (bit 5 gives "B2"), and analog names are "CH" plus the channel number counted from one.
        name = m_engine ? m_engine->GetLogicChannelName(c.channel) : CString::Formatted("%c%d", 'A' + c.channel / 4, c.channel % 4 + 1);
    } else {
        name = m_engine ? m_engine->GetChannelName(c.channel) : CString::Formatted("CH%d", c.channel + 1);
    }
    // Paired data gets the maximum, minimum or average label. Only analog columns get the
    // channel's unit in brackets.
    if (m_paired) {
        const UINT label = c.variant == kVarMax ? kStrMaximum : c.variant == kVarMin ? kStrMinimum : kStrAverage;
        name += " " + LoadStringResource(label);
    }
    if (!c.logic)
        name += " [" + h.GetChannelUnit(0, c.channel) + "]";
    return name;
}

CString CLoggingPrintSource::TimeText(std::int64_t sample) const {
    switch (m_notation) {
    // Notation 0 is absolute time. The others go through FormatTimeAxisValueEx with the format
    // selectors 1, 2 and 4.
    case 0: return m_doc.FormatAbsoluteTime(sample);
    case 1: return m_doc.FormatTimeAxisValueEx(sample, 1, false, false);
    case 2: return m_doc.FormatTimeAxisValueEx(sample, 2, false, false);
    case 3: return m_doc.FormatTimeAxisValueEx(sample, 4, false, false);
    default: return CString();
    }
}

CString CLoggingPrintSource::CellText(std::int64_t sample, int column) const {
    // A column or sample outside the source gives an empty cell.
    if (column < 0 || column >= DataColumns() || sample < 0 || sample >= m_samples)
        return CString();
    const LoggingPrintColumn& c = m_columns[static_cast<size_t>(column)];
    if (c.logic)
        return CLmtrDoc::GetLogicStateText(m_doc.GetLogicChannelBit(c.channel, sample, c.variant));
    const double v = m_doc.GetChannelValue(c.channel, sample, c.variant);
    // A frequency channel with a value of zero or below prints "Under" instead of a number.
    if (m_doc.IsFrequencyChannel(c.channel) && v <= 0.0)
        return "Under";
    return m_view.FormatValue(v);
}

CString CLoggingPrintSource::HeaderText() const {
    const CWaveHeadInfo& h = m_doc.GetHead();
    CString text = LoadStringResource(kStrTrigger) + " ";
    if (m_engine)
        text += m_engine->GetTriggerDateText() + " " + m_engine->GetTriggerTimeText();
    // The fraction of the trigger second, trailing zeros stripped.
    CString period;
    // The sample period is printed with nine decimals and trailing zeros are stripped: 0.0005
    // becomes "0.000500000", then "0.0005", and the digits after the dot are appended with the
    // locale's decimal character. A whole period such as 2.0 ends as "2" and adds nothing.
    period.Format("%.9f", m_doc.GetSamplePeriod());
    std::string digits = period.GetString();
    if (digits.find('.') != std::string::npos) {
        while (!digits.empty() && digits.back() == '0')
            digits.pop_back();
        if (!digits.empty() && digits.back() == '.')
            digits.pop_back();
    }
    const size_t dot = digits.find('.');
    if (dot != std::string::npos)
        text += CString(std::string(1, GetLocaleDecimalChar()).c_str()) + CString(digits.substr(dot + 1).c_str());
    text += "    " + LoadStringResource(kStrInterval) + " ";
    // Function code 3 shows the time-per-division text. Every other code shows the sample interval
    // in SI notation followed by "s".
    if (h.GetFunctionCode() == 3)
        text += h.GetTimePerDivText();
    else
        text += FormatSiValue(static_cast<float>(h.GetSampleInterval2()), 4, false) + "s";
    return text;
}

CString CLoggingPrintSource::Title() const { return m_doc.GetTitle(); }

CLoggingPrintLink::~CLoggingPrintLink() {
    LetGo();
}

void CLoggingPrintLink::LetGo() {
    // The view pointer is cleared first, so PrintLogging and PreviewLogging do nothing afterwards.
    // The engine then forgets this link.
    m_view = nullptr;
    if (CPrtGraph* engine = Engine())
        engine->ForgetLoggingView(this);
}

void CLoggingPrintLink::PrintLogging() {
    // Prints only while the view still has a document.
    if (m_view && m_view->GetDocument())
        m_view->OnFilePrint();
}

void CLoggingPrintLink::PreviewLogging() {
    if (m_view && m_view->GetDocument())
        m_view->OnFilePrintPreview();
}

} // namespace logging

using logging::CLoggingPrintLink;
using namespace logging;

namespace {
// Creates the shared link for the view on first use; later calls return the same link from the
// slot.
CLoggingPrintLink& LinkOf(CLoggingView& view, std::shared_ptr<CLoggingPrintLink>& slot) {
    if (!slot)
        slot = std::make_shared<CLoggingPrintLink>(&view);
    return *slot;
}

} // namespace

void CLoggingView::LetGoOfPrintLink() {
    if (m_printLink)
        m_printLink->LetGo();
}

void CLoggingView::MapPrintCommands() {
    // m_previewEnded is set only by OnEndPrintPreview, so the framework print runs once after a
    // preview ends and then clears the flag. The logging print and preview commands clear it too.
    MapCommand(ID_FILE_PRINT, [this] {
        // Only the preview's Print button reaches the framework's print here.
        CLoggingPrintLink& link = LinkOf(*this, m_printLink);
        if (!link.m_previewEnded)
            return;
        link.m_previewEnded = false;
        if (CPrtGraph* engine = logging::Engine())
            engine->RefreshLoggingPrintSetDlg();
        OnFilePrint();
    });
    MapCommand(ID_LOGGING_PRINT, [this] {
        LinkOf(*this, m_printLink).m_previewEnded = false;
        if (GetDocument())
            OnFilePrint();
    });
    MapCommand(ID_LOGGING_PREVIEW, [this] {
        LinkOf(*this, m_printLink).m_previewEnded = false;
        if (GetDocument())
            OnFilePrintPreview();
    });
    MapCommand(ID_LOGGING_PRINT_SETTINGS, [this] {
        CPrtGraph* engine = logging::Engine();
        // An error box appears when there is no engine or the settings dialog cannot be shown.
        if (!engine || !engine->ShowLoggingPrintSetDlg(&LinkOf(*this, m_printLink)))
            AfxMessageBox(LoadStringResource(logging::kStrDialogFailed), MB_OK | MB_ICONEXCLAMATION);
    });
    // The preview's Print button.
    MapCommand(AFX_ID_PREVIEW_PRINT, [this] {
        // Leaves the preview and refreshes the print-settings dialog before the real print starts.
        GetAppHost().ExitPrintPreview();
        if (CPrtGraph* engine = logging::Engine())
            engine->RefreshLoggingPrintSetDlg();
        OnFilePrint();
    });
}

BOOL CLoggingView::OnPreparePrinting(CPrintInfo* pInfo) {
    // Pages count from 1. If the print dialog is cancelled or fails, the job does not start.
    if (pInfo)
        pInfo->SetMinPage(1);
    if (!DoPreparePrinting(pInfo))
        return FALSE;
    // The paper is turned before the job opens its first sheet.
    if (CPrtGraph* engine = logging::Engine(); engine && pInfo)
        engine->PrepareLoggingDC(nullptr, pInfo);
    return TRUE;
}

void CLoggingView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) {
    CPrtGraph* engine = logging::Engine();
    CLmtrDoc* doc = GetLmtrDoc();
    // Without an engine or a document, the maximum page is set to 0 and nothing is built.
    if (!engine || !doc) {
        if (pInfo)
            pInfo->SetMaxPage(0);
        return;
    }
    CLoggingPrintLink& link = LinkOf(*this, m_printLink);
    link.m_engine = engine;
    // The header is attached before the source is built. The source lives in the link for the
    // whole job and is released in OnEndPrinting.
    engine->AttachHeader(&doc->GetHead());
    link.m_source = std::make_unique<logging::CLoggingPrintSource>(*this, *doc, engine);
    if (!engine->BeginLoggingPrint(pDC, pInfo, link.m_source.get()))
        engine->ShowErrorText();
}

void CLoggingView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) {
    CView::OnPrepareDC(pDC, pInfo);
    // Only printer DCs with print info are passed on to the engine; screen drawing stops at the
    // base class.
    if (!pDC || !pDC->IsPrinting() || !pInfo)
        return;
    if (CPrtGraph* engine = logging::Engine())
        engine->PrepareLoggingDC(pDC, pInfo);
}

void CLoggingView::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
    CPrtGraph* engine = logging::Engine();
    // Each page is printed by the engine; a failed page shows the engine's error text.
    if (engine && !engine->PrintLoggingPage(pDC, pInfo))
        engine->ShowErrorText();
}

void CLoggingView::OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) {
    // The engine is notified first, then the job's table source is released, and the base class
    // runs last.
    if (CPrtGraph* engine = logging::Engine())
        engine->OnAfterPrint();
    if (m_printLink)
        m_printLink->m_source.reset();
    CView::OnEndPrinting(pDC, pInfo);
}

void CLoggingView::OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewView* pView) {
    // Marks the preview as ended, so the next ID_FILE_PRINT, from the preview's Print button, goes
    // through.
    LinkOf(*this, m_printLink).m_previewEnded = true;
    if (CPrtGraph* engine = logging::Engine())
        engine->OnLoggingPrintDone();
    CView::OnEndPrintPreview(pDC, pInfo, point, pView);
}
