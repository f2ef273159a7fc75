#pragma once
// The print layer that the time-axis and the X-Y view share over the view base's print
// protocol: the job's print dialog (the application's printer record in, the dialog hook
// asked with what the view's command wants), the detail print through the engine, and the
// screen print's margins and colour mode from the print settings. The views keep their own
// flags and pens; these steps take what they need. User-interface thread.
#include <cstdint>
#include <functional>

#include "platform/base/CString.h"
#include "platform/base/Types.h"
#include "platform/ui/CPrintInfo.h"
#include "print/engine/PrintRangeChoice.h"

class CDC;
class CPrtGraph;
class CWaveHeadInfo;

// What a view's print command asks of its print dialog. The dialog hook reads it (see
// GetPendingViewPrintDialog) while the view's DoPreparePrinting runs.
struct ViewPrintDialogRequest {
    CPrtGraph* engine = nullptr;    // the engine of the job (set by viewprint::Prepare)
    bool detail = false;            // the engine's detail print, else the screen print
    PrintRangeChoice choice;        // the range section of the detail print
    bool metaFilesEnabled = true;   // "&Meta files..." offered
    CString suggestedName;          // the metafile name offered: the document's file title
};
// The request of the view print whose dialog is being asked for; null outside one (another
// job, e.g. the logging print, keeps the dialog it had).
const ViewPrintDialogRequest* GetPendingViewPrintDialog();

// The application's printer: every view job starts from it and a confirmed print dialog
// writes the job's printer back. Without access a job starts from the defaults.
void SetPrinterRecordAccess(std::function<CPrintDialogData()> get, std::function<void(const CPrintDialogData&)> put);

// The screen print's page setup as the application keeps it ("Margin", "ColorType",
// "PrintCenter"): margins in mm (left, top, right, bottom; all 0 when none is stored),
// colour mode 0 colour, 1 grey, 2 monochrome, and the centring flag.
struct ScreenPrintSettings {
    int margins[4] = {};
    int colourMode = 0;
    bool centred = false;
};
// Without access a screen print takes the margins and colour mode of the detail print's
// settings and is not centred.
void SetScreenPrintSettingsAccess(std::function<ScreenPrintSettings()> get);

// The printed document as the detail print reads it.
struct ViewPrintDocument {
    const CWaveHeadInfo* head = nullptr;
    const void* data = nullptr;      // the sample data from its first row
    std::int64_t dataSize = 0;       // bytes of it in the mapping
    CString path;
};

namespace viewprint {

// OnPreparePrinting: the page range (one page for a screen print and a one-page detail job),
// the printer record, the dialog through doPrepare (the view's DoPreparePrinting), the
// detail print's paper orientation and, with metafile output chosen, the pages written at
// once (false then, so that no printer job follows).
BOOL Prepare(CPrtGraph* engine, CPrintInfo* info, const ViewPrintDialogRequest& request, const ViewPrintDocument& doc,
             int templateKind, const std::function<BOOL(CPrintInfo*)>& doPrepare);
// OnBeginPrinting of a detail print: the engine begins the job; a failure shows its text and
// leaves no page to print.
void BeginDetail(CPrtGraph* engine, CDC* dc, CPrintInfo* info, const ViewPrintDocument& doc, int templateKind);
// OnPrint of a detail print.
void PrintDetail(CPrtGraph* engine, CDC* dc, CPrintInfo* info, const ViewPrintDocument& doc);
// The end of a detail job (OnEndPrinting) and of its preview (OnEndPrintPreview).
void EndDetail(CPrtGraph* engine);
void EndDetailPreview(CPrtGraph* engine);
// A screen print's margins (mm: left, top, right, bottom) and colour mode (0 colour, 1 grey,
// 2 monochrome) from the application's page setup (else the print settings); currentMode
// without either or for colour.
// centred: the picture is centred in the printable area.
int ScreenPrintSetup(const CPrtGraph* engine, double margins[4], int currentMode, bool& centred);
// The margins a view keeps outside a screen print.
void ResetScreenMargins(double margins[4]);

} // namespace viewprint
