/*
 * Connects the print engine to the application's active views and settings. CAppPrintViews answers
 * each engine query by looking up the active wave view first and then the active X-Y view. Its
 * answers therefore follow whichever child is active at that moment. Cursor reads are checked
 * against the sample count of the document's first header. InstallAppPrinting gives the engine one
 * view source and routes printer-record and screen-print settings access to the application.
 * UninstallAppPrinting clears these hooks.
 */
#include "app/AppPrinting.h"

#include <memory>

#include "app/AppCommands.h"
#include "app/AppOptionCommands.h"
#include "app/LmtrApp.h"
#include "app/MainFrame.h"
#include "document/LmtrDoc.h"
#include "header/WaveHeadInfo.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ViewPrinting.h"
#include "print/engine/ViewPrintJob.h"
#include "print/ui/DetailPrintSetDlg.h"
#include "print/ui/PrintUi.h"
#include "views/wave/WaveView.h"
#include "views/xy/XyView.h"

namespace {

// Returns null when neither kind of view is active.
const CLmtrDoc* ActiveDocument(const CLmtrApp& app) {
    if (auto* wave = dynamic_cast<CWaveView*>(app.GetActiveWaveView()))
        return wave->GetLmtrDoc();
    if (auto* xy = dynamic_cast<CXyView*>(app.GetActiveXyView()))
        return xy->GetLmtrDoc();
    return nullptr;
}

bool InsideData(const CLmtrDoc* doc, std::int64_t position) {
    // Valid positions run from 0 to count minus 1: with 1000 samples, 999 is inside, while 1000
    // and any negative position are outside.
    return doc && position >= 0 && position < doc->GetHead(0).m_nSampleCount;
}

CPrintDialogData ToDialogData(const CPrinterRecord& r) {
    CPrintDialogData d;
    d.printerName = r.printerName;
    d.pdfPath = r.pdfPath;
    d.copies = r.copies;
    d.paperSize = r.paperSize;
    d.orientation = r.orientation;
    return d;
}

void FromDialogData(const CPrintDialogData& d, CPrinterRecord& r) {
    r.printerName = d.printerName;
    r.pdfPath = d.pdfPath;
    r.copies = d.copies;
    r.paperSize = d.paperSize;
    r.orientation = d.orientation;
}

} // namespace

// Refills the mutable m_state on every call, so the returned pointer always points at this member
// and the next call overwrites it.
const PrintViewState* CAppPrintViews::GetActivePrintView() const {
    if (auto* wave = dynamic_cast<CWaveView*>(m_app.GetActiveWaveView())) {
        wave->FillPrintState(m_state);
        return &m_state;
    }
    if (auto* xy = dynamic_cast<CXyView*>(m_app.GetActiveXyView())) {
        xy->FillPrintState(m_state);
        return &m_state;
    }
    return nullptr;
}

CString CAppPrintViews::FormatCursorTime(std::int64_t position, int notation) const {
    const CLmtrDoc* doc = ActiveDocument(m_app);
    // A position outside the data gives an empty string, not a formatted time.
    if (!InsideData(doc, position))
        return CString();
    return doc->FormatTimeAxisValue(position, notation, false, false, 0, true);
}

bool CAppPrintViews::ReadCursorValue(int kind, int channel, std::int64_t position, int which, double& value) const {
    const CLmtrDoc* doc = ActiveDocument(m_app);
    // The check happens before the switch: `which` must be 0 to 2 and the channel must not be
    // negative. Kind 0 reads the plain value, 2 the Ex value and 1 a logic bit; any other kind
    // returns false and leaves `value` untouched.
    if (!InsideData(doc, position) || channel < 0 || which < 0 || which > 2)
        return false;
    switch (kind) {
    case 0: value = doc->GetChannelValue(channel, position, which); return true;
    case 2: value = doc->GetChannelValueEx(channel, position, which); return true;
    case 1: value = doc->GetLogicChannelBit(channel, position, which); return true;
    default: return false;
    }
}

bool CAppPrintViews::IsFrequencyChannel(int channel) const {
    const CLmtrDoc* doc = ActiveDocument(m_app);
    return doc && channel >= 0 && doc->IsFrequencyChannel(channel);
}

// This is static on the document class, so it needs no active document.
CString CAppPrintViews::FormatLogicLevel(int level) const { return CLmtrDoc::GetLogicStateText(level); }

const CWaveHeadInfo* CAppPrintViews::GetActiveDocumentHeader() const {
    const CLmtrDoc* doc = ActiveDocument(m_app);
    return doc ? &doc->GetHead(0) : nullptr;
}

bool CAppPrintViews::PreviewActiveView() { return SendToActiveView(CWaveBaseView::ID_DETAIL_PREVIEW); }
bool CAppPrintViews::PrintActiveView() { return SendToActiveView(CWaveBaseView::ID_DETAIL_PRINT); }

bool CAppPrintViews::SendToActiveView(unsigned command) {
    CView* view = m_app.GetActiveWaveView();
    if (!view)
        view = m_app.GetActiveXyView();
    if (!view)
        return false;
    // The command goes to the view synchronously through WM_COMMAND; with no active view the
    // result is false.
    view->SendMessage(WM_COMMAND, command, 0);
    return true;
}

void InstallAppPrinting(CLmtrApp& app) {
    CPrtGraph& engine = app.m_prtGraph;
    InstallPrintUi(engine);
    // The end of a detail preview shows the tool dialogs that were hidden again.
    InstallPrintSettingsUi(engine).m_showToolDialogs = [&app] {
        if (CMainFrame* main = app.GetMainFrame())
            main->ShowAllToolDlgs();
    };
    // One view source for the program; a second start (tests) replaces it.
    static std::unique_ptr<CAppPrintViews> views;
    // The static keeps the object alive after this call, because the engine stores only raw
    // pointers to it.
    views = std::make_unique<CAppPrintViews>(app);
    engine.SetViewSource(views.get());
    engine.SetActiveViewPrint(views.get());
    // Both closures go through GetAppPrinterRecord, so the views' print dialogs read and write the
    // one application record.
    SetPrinterRecordAccess([] { return ToDialogData(GetAppPrinterRecord()); },
                           [](const CPrintDialogData& d) { FromDialogData(d, GetAppPrinterRecord()); });
    // The screen print's page setup (File > Screen Print > Page Settings...).
    SetScreenPrintSettingsAccess([&app] {
        // The settings are built fresh from the current settings on each call, so a page-setup
        // change shows in the next screen print.
        const CAppSettings& a = app.Settings();
        ScreenPrintSettings s;
        s.margins[0] = a.rcMargin.left, s.margins[1] = a.rcMargin.top;
        s.margins[2] = a.rcMargin.right, s.margins[3] = a.rcMargin.bottom;
        s.colourMode = a.nColorType;
        s.centred = a.bPrintCenter;
        return s;
    });
    // The metafile export never replaces a file (a taken name gets a number), so its file
    // dialog does not ask about replacing one.
    InstallViewPrintDialogs([&app](const CString& suggested, CString& path) {
        path = app.SaveEmfDialog(suggested, true);
        // An empty path from the save dialog counts as cancelled.
        return !path.IsEmpty();
    });
}

void UninstallAppPrinting(CLmtrApp& app) {
    SetPrintDialogHandler(nullptr);
    SetPrinterRecordAccess(nullptr, nullptr);
    SetScreenPrintSettingsAccess(nullptr);
    app.m_prtGraph.SetViewSource(nullptr);
    app.m_prtGraph.SetActiveViewPrint(nullptr);
    // The callback is cleared only when the engine's settings UI is a CPrintSettingsUi.
    if (auto* ui = dynamic_cast<CPrintSettingsUi*>(app.m_prtGraph.GetSettingsUi()))
        ui->m_showToolDialogs = nullptr;
}
