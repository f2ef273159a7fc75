/*
 * Applies the option toggles and the print-settings commands to CAppSettings and the application's
 * printer record. One lookup serves both the command and its check mark: BoolMember for single
 * flags, and id ranges for the logic notation value and the tooltip filter bits. Because they
 * share the lookup, a command and the check mark it shows cannot disagree. Print commands go
 * through the installed IPrintSettingsDialogs, which by default is the engine-backed object
 * defined here. Page setup edits copies and writes them back only on OK.
 */
#include "app/AppOptionCommands.h"

#include "app/AppIds.h"
#include "host/AppSettings.h"
#include "platform/base/MessageBox.h"
#include "platform/ui/CWnd.h"
#include "print/ui/DetailPrintSetDlg.h"
#include "print/ui/PrintDialogs.h"

namespace {
constexpr UINT kIdsDialogFailed = 28020; // "Failed to create a dialog."

// The print engine's printer setup, page setup and detail-print settings dialogs.
class CPrintEngineDialogs : public IPrintSettingsDialogs {
public:
    // Loads the dialog from the printer record and the margins. On any result other than IDOK it
    // returns false and leaves every argument unchanged; on OK it writes all of them back, copies
    // included.
    bool RunPageSetup(CRect& margins, int& colorType, bool& center, CPrinterRecord& printer) override {
        CWavePageSetupDlg dlg(AfxGetMainWnd());
        dlg.m_pd.printerName = printer.printerName;
        dlg.m_pd.pdfPath = printer.pdfPath;
        dlg.m_pd.copies = printer.copies;
        dlg.m_pd.paperSize = printer.paperSize;
        dlg.m_pd.orientation = printer.orientation;
        dlg.m_margins = margins;
        dlg.m_colorMode = colorType;
        dlg.m_centered = center ? 1 : 0;
        if (dlg.DoModal() != IDOK)
            return false;
        margins = dlg.m_margins;
        colorType = dlg.m_colorMode;
        center = dlg.m_centered != 0;
        printer.printerName = dlg.m_pd.printerName;
        printer.pdfPath = dlg.m_pd.pdfPath;
        printer.copies = dlg.m_pd.copies;
        printer.paperSize = dlg.m_pd.paperSize;
        printer.orientation = dlg.m_pd.orientation;
        return true;
    }
    // The application's printer: printer or PDF file, paper and orientation.
    bool RunPrinterSetup(CPrinterRecord& printer) override {
        // Copies go into the dialog but are not read back out, so the record's copy count stays as
        // it was.
        CPrintSetupDlg dlg(AfxGetMainWnd());
        dlg.m_pd.printerName = printer.printerName;
        dlg.m_pd.pdfPath = printer.pdfPath;
        dlg.m_pd.copies = printer.copies;
        dlg.m_pd.paperSize = printer.paperSize;
        dlg.m_pd.orientation = printer.orientation;
        if (dlg.DoModal() != IDOK)
            return false;
        printer.printerName = dlg.m_pd.printerName;
        printer.pdfPath = dlg.m_pd.pdfPath;
        printer.paperSize = dlg.m_pd.paperSize;
        printer.orientation = dlg.m_pd.orientation;
        return true;
    }
    // The engine's detail-print settings dialog, once the print UI is installed.
    bool ShowDetailPrintSetDlg(int mode) override {
        // This is false when no print-settings UI is installed, and OnPrintSettingsCommand then
        // shows message 28020.
        CPrintSettingsUi* ui = GetInstalledPrintSettingsUi();
        return ui && ui->ShowDetail(mode);
    }
};

// The default object: g_dialogs points here whenever no other object is installed, so it is never
// null.
CPrintEngineDialogs g_standIns;
IPrintSettingsDialogs* g_dialogs = &g_standIns;

// Returns a pointer to the setting's bool, or null for any other id; nine ids are mapped.
bool* BoolMember(CAppSettings& s, UINT id) {
    switch (id) {
    case ID_AUTO_LOAD_SETTING: return &s.bAutoLoadSetting;
    case ID_AUTO_SAVE_SETTING: return &s.bAutoSaveSetting;
    case ID_AUTO_LOAD_CALC: return &s.bAutoLoadCalcSetting;
    case ID_RESTORE_GAGE: return &s.bRestoreWaveGageSetting;
    case ID_FORCE_SHOW_CSR: return &s.bForceShowCsrOnLoad;
    case ID_WIDE_DISPLAY: return &s.bWaveDispWideSize;
    case ID_SAVE_WITH_VARIABLE: return &s.bWaveSaveWithVariable;
    case ID_FRAME_PRIORITY_WAVE: return &s.bFramePriorityWave;
    case ID_SYNC_MODE: return &s.bScrollSyncMode;
    default: return nullptr;
    }
}

// These ranges are half-open, covering four ids and three ids.
bool IsLogicNotation(UINT id) { return id >= ID_LOGIC_NOTATION_FIRST && id < ID_LOGIC_NOTATION_FIRST + 4; }
bool IsTooltipFilter(UINT id) { return id >= ID_TOOLTIP_FILTER_FIRST && id < ID_TOOLTIP_FILTER_FIRST + 3; }

// Examples: 1999 hundredths give 19 mm, and -150 gives -1.
int TruncHundredths(int v) { return v / 100; } // C++ division truncates toward zero
} // namespace

// Returns the previously installed object, or null when the default was in place. Passing null
// puts the default back, so a caller can restore the earlier state by passing the returned value
// in.
IPrintSettingsDialogs* SetPrintSettingsDialogs(IPrintSettingsDialogs* dialogs) {
    IPrintSettingsDialogs* previous = g_dialogs == &g_standIns ? nullptr : g_dialogs;
    g_dialogs = dialogs ? dialogs : &g_standIns;
    return previous;
}

IPrintSettingsDialogs& GetPrintSettingsDialogs() { return *g_dialogs; }

// For example, a 10 mm margin becomes 1000.
CRect MarginsToHundredths(const CRect& mm) {
    return CRect(mm.left * 100, mm.top * 100, mm.right * 100, mm.bottom * 100);
}

CRect MarginsFromHundredths(const CRect& h) {
    return CRect(TruncHundredths(h.left), TruncHundredths(h.top), TruncHundredths(h.right), TruncHundredths(h.bottom));
}

// The bool map is tried first, then the two ranges; none of these ids overlap.
bool OnOptionCommand(CAppSettings& s, UINT id) {
    if (bool* member = BoolMember(s, id)) {
        *member = !*member;
        return true;
    }
    if (IsLogicNotation(id)) {
        // For example, 33987 minus 33985 gives notation 2.
        s.nLogicWaveNotation = static_cast<int>(id - ID_LOGIC_NOTATION_FIRST);
        return true;
    }
    if (IsTooltipFilter(id)) {
        // XOR flips only this id's bit; 33992 flips bit 2 (the value 4) and leaves the others
        // alone.
        s.nWaveToolTipFilter ^= 1 << (id - ID_TOOLTIP_FILTER_FIRST);
        return true;
    }
    return false;
}

bool GetOptionCheck(const CAppSettings& s, UINT id, int& check) {
    // The cast only reuses the lookup; the member is only read here.
    if (const bool* member = BoolMember(const_cast<CAppSettings&>(s), id)) {
        check = *member ? 1 : 0;
        return true;
    }
    if (IsLogicNotation(id)) {
        check = s.nLogicWaveNotation == static_cast<int>(id - ID_LOGIC_NOTATION_FIRST) ? 1 : 0;
        return true;
    }
    if (IsTooltipFilter(id)) {
        check = (s.nWaveToolTipFilter >> (id - ID_TOOLTIP_FILTER_FIRST)) & 1;
        return true;
    }
    return false;
}

void OnSyncMode(CAppSettings& s, const ActiveWavePosition& active,
                const std::function<void(std::int64_t, std::int64_t, std::int64_t)>& sync) {
    // The flag is flipped first. Turning sync off never calls `sync`, and neither does a missing
    // callback.
    s.bScrollSyncMode = !s.bScrollSyncMode;
    if (!s.bScrollSyncMode || !sync)
        return;
    std::int64_t first = 0, second = 0;
    // With no source, or when the source reports failure, both values are reset to 0, since the
    // callback may have written one of them.
    if (!active || !active(first, second))
        first = second = 0;
    sync(first, second, -1);
}

bool OnPrintSettingsCommand(CAppSettings& s, CPrinterRecord& printer, UINT id) {
    IPrintSettingsDialogs& dialogs = GetPrintSettingsDialogs();
    switch (id) {
    case ID_PRINTER_SETTINGS:
        dialogs.RunPrinterSetup(printer);
        return true;
    case ID_PAGE_SETUP: {
        // The dialog works in hundredths and on a copy of the printer, so Cancel leaves both
        // untouched. Converting back truncates, so 1050 hundredths are stored as 10 mm.
        CRect margins = MarginsToHundredths(s.rcMargin);
        int colorType = s.nColorType;
        bool center = s.bPrintCenter;
        CPrinterRecord copy = printer;
        if (dialogs.RunPageSetup(margins, colorType, center, copy)) {
            s.rcMargin = MarginsFromHundredths(margins);
            s.nColorType = colorType;
            s.bPrintCenter = center;
            printer = copy;
        }
        return true;
    }
    case ID_DETAIL_PRINT_SETUP0:
    case ID_DETAIL_PRINT_SETUP1:
    case ID_DETAIL_PRINT_SETUP2: {
        // The three command ids map to modes 0, 1 and 2.
        const int mode = id == ID_DETAIL_PRINT_SETUP0 ? 0 : (id == ID_DETAIL_PRINT_SETUP1 ? 1 : 2);
        // A failed dialog still counts as handled, so the command returns true after the message.
        if (!dialogs.ShowDetailPrintSetDlg(mode))
            AfxMessageBox(kIdsDialogFailed, MB_OK | MB_ICONERROR);
        return true;
    }
    default:
        // Any other id returns false so the caller can route it elsewhere.
        return false;
    }
}
