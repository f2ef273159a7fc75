#pragma once
// The application's option toggles and settings commands: each toggle flips one member of
// the settings (written to the profile at exit) and shows it as a check mark; Sync Mode
// also lines up every view at once; page setup and the printer and detail-print settings
// work on the application's printer record through IPrintSettingsDialogs (tests install
// their own). UI thread.
#include <cstdint>
#include <functional>

#include "platform/base/CString.h"
#include "platform/base/Geometry.h"
#include "platform/base/Types.h"

struct CAppSettings;

inline constexpr UINT ID_PRINTER_SETTINGS = 57606;
inline constexpr UINT ID_PAGE_SETUP = 33498;
inline constexpr UINT ID_DETAIL_PRINT_SETUP0 = 33451; // mode 0
inline constexpr UINT ID_DETAIL_PRINT_SETUP1 = 33448; // mode 1
inline constexpr UINT ID_DETAIL_PRINT_SETUP2 = 33449; // mode 2
inline constexpr UINT ID_APP_ABOUT_BOX = 57664;
inline constexpr UINT ID_HELP_FILE = 33757;

// The application's printer: which printer (or a PDF file), paper, orientation and copies.
// It lives for the run (not in the profile); the print dialogs start from it.
struct CPrinterRecord {
    CString printerName;   // empty: the default printer
    CString pdfPath;       // non-empty: print into this PDF file
    int paperSize = 9;     // DMPAPER_A4
    int orientation = 1;   // 1 portrait, 2 landscape
    int copies = 1;
};

// The print dialogs the commands run. By default they are the print engine's: printer setup
// CPrintSetupDlg, page setup CWavePageSetupDlg.
class IPrintSettingsDialogs {
public:
    virtual ~IPrintSettingsDialogs() = default;
    virtual bool RunPrinterSetup(CPrinterRecord& printer) { (void)printer; return false; }
    // margins in hundredths of a millimetre; true for OK.
    virtual bool RunPageSetup(CRect& margins, int& colorType, bool& center, CPrinterRecord& printer) {
        (void)margins, (void)colorType, (void)center, (void)printer;
        return false;
    }
    // False when the dialog cannot be made.
    virtual bool ShowDetailPrintSetDlg(int mode) { (void)mode; return false; }
};
IPrintSettingsDialogs* SetPrintSettingsDialogs(IPrintSettingsDialogs* dialogs);
IPrintSettingsDialogs& GetPrintSettingsDialogs();

// Millimetres <-> hundredths of a millimetre (back: truncated toward zero).
CRect MarginsToHundredths(const CRect& mm);
CRect MarginsFromHundredths(const CRect& hundredths);

// The toggles: true when `id` is one (the member flipped or set).
bool OnOptionCommand(CAppSettings& s, UINT id);
// Its check mark (0 or 1); false for an id that is no toggle.
bool GetOptionCheck(const CAppSettings& s, UINT id, int& check);

// Sync Mode: flips ScrollSyncMode; when it is now on, `sync` gets the active wave view's
// first visible sample and its second value, or 0 and 0 without one, and -1.
using ActiveWavePosition = std::function<bool(std::int64_t& first, std::int64_t& second)>;
void OnSyncMode(CAppSettings& s, const ActiveWavePosition& active,
                const std::function<void(std::int64_t, std::int64_t, std::int64_t)>& sync);

// Printer settings, page setup and the detail-print settings (28020 when that dialog
// cannot be made): true when `id` is one of them.
bool OnPrintSettingsCommand(CAppSettings& s, CPrinterRecord& printer, UINT id);
