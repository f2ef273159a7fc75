#pragma once
// The values of the detail-print settings dialog's controls without its window, and how
// they are loaded from and saved into the settings: the grid-flag and gauge-type
// encodings, the gauge radios that mean "all pages / first page / none" with a zoom of the
// screen's and "add / none" otherwise, and the print range's from and to.
#include "print/engine/PrintRangeChoice.h"
#include "print/engine/PrintSettings.h"

struct DetailPrintControls {
    int format = 0, formatXY = 0;
    int orientation = 0;  // 0 portrait, 1 landscape
    int range = 0;        // index in the print range list
    int from = kRangeHead, to = kRangeTail;  // the codes of the selected items
    int zoom = 0;         // 0 same as screen, 1 fit to one page
    int newPage = 0;
    int marginRadio = 0;  // 0 specify margins, 1 one division to one centimetre
    RECT margins{20, 20, 20, 20};
    int grid = 1, gridXY = 1;
    int gaugeRadio = 0;   // the checked gauge radio, 0..2
    int gaugeType = 0;
    int maxV = 1, maxXY = 1;
    int analogMarker = 1, logicMarker = 1;
    int header = 2, chInfo = 1, markerValue = 1;
    int line = 0;
    // 1 while the radios mean all pages / first page / none, 0 while they mean add / none.
    int gaugeState = 1;
    int pageChoice = 0;  // 0 all pages, 1 first page, 2 none
    int addChoice = 0;   // 0 add, 2 none
    int useTemplateFile = 0;
};

// What the dialog knows of its caller: the mode (0 settings only, 1 time-axis view, 2 X-Y
// view) and the cursors.
struct DetailPrintContext {
    int mode = 1;
    bool cursorA = true, cursorB = true;
    std::int64_t posA = 0, posB = 1;
    // The range list's rules for these cursors and the template-file flag.
    PrintRangeChoice RangeChoice(int useTemplateFile) const;
    // The print range and the gauge page choice apply (not an X-Y view's built-in layout).
    bool TimeAxisRules(int useTemplateFile) const { return mode != 2 || useTemplateFile != 0; }
};

// Grid flag words and their list index.
int GridIndexOfFlag(int flag);
int GridXyIndexOfFlag(int flag);
int GridFlagOfIndex(const PrintSettings& s, int index);
int GridXyFlagOfIndex(const PrintSettings& s, int index);

DetailPrintControls LoadDetailControls(const PrintSettings& s, const DetailPrintContext& ctx);
void SaveDetailControls(DetailPrintControls c, const DetailPrintContext& ctx, PrintSettings& s);
// The radios' meaning follows the zoom: switches the state (remembering the shown choice)
// when the zoom or the layout changed it.
void UpdateGaugeState(DetailPrintControls& c, const DetailPrintContext& ctx);
// "&Default": the full default list; the pulse entries, the zero-position line and margin
// and the pulse marker keep their values.
void ResetDetailDefaults(PrintSettings& s);

// Margins (mm) that leave a printable area on a paper of width × height (0.01 mm, either
// orientation: the short side is the width when portrait).
bool MarginsLeaveRoom(const RECT& margins, bool portrait, int paperWidth, int paperHeight);
