/*
 * Converts between the print settings and the detail dialog's control values, with no window
 * involved. LoadDetailControls maps settings fields to list indices and radio choices, and
 * out-of-range values fall back to the first item. SaveDetailControls writes the values back and
 * rebuilds the grid flags from the settings' own frame and line flags. When the zoom or the
 * template flag changes, UpdateGaugeState has to run between the two, so that the one set of gauge
 * radios keeps its current meaning. The context supplies the mode and the cursors, which decide
 * the print-range list and whether the page-based gauge choices apply.
 */
#include "print/ui/DetailPrintSetModel.h"

#include <algorithm>

namespace {
// Together with the frame flag, these two bits encode grid index 0 (off). GridIndexOfFlag
// recognises that index by testing the same two bits, 0x40 and 0x400.
constexpr int kGridOffBits = 0x440;
constexpr int kGridDetailBit = 0x10000;
constexpr int kGridTimeAxisBit = 0x400;
constexpr int kGaugeDetailBit = 0x100;
constexpr int kGaugeRangeBit = 0x200;

// Returns v when it is a valid index below count, else 0. E.g. a stored gauge count of 17 gives
// InRange(16, 16), which is 0, so it loads as the first list item.
int InRange(int v, int count) { return v >= 0 && v < count ? v : 0; }

// The detail and range bits exclude each other, and the flag's other bits are kept. E.g. 0x301
// becomes 0x101 with detail and 0x201 without it.
void SetGaugeBits(int& flag, bool detail) {
    flag = detail ? ((flag | kGaugeDetailBit) & ~kGaugeRangeBit) : ((flag & ~kGaugeDetailBit) | kGaugeRangeBit);
}
} // namespace

// Mode 2 means there is no view. The cursor flags and positions pass through unchanged.
PrintRangeChoice DetailPrintContext::RangeChoice(int useTemplateFile) const {
    PrintRangeChoice c;
    c.noView = mode == 2;
    c.cursorAShown = cursorA, c.cursorBShown = cursorB;
    c.cursorAPos = posA, c.cursorBPos = posB;
    c.useTemplateFile = useTemplateFile != 0;
    return c;
}

// The tests run in order. Both off bits give 0. Neither the time-axis bit nor the detail bit gives
// 1. The detail bit gives 2 even when the time-axis bit is also set. A lone time-axis bit gives 3.
// E.g. 0x400 returns 3 and 0x10400 returns 2.
int GridIndexOfFlag(int flag) {
    if ((flag & 0x40) && (flag & 0x400))
        return 0;
    if (!(flag & kGridTimeAxisBit) && !(flag & kGridDetailBit))
        return 1;
    if (flag & kGridDetailBit)
        return 2;
    return 3;
}

// The X-Y list has no time-axis entry, so any flag that is not off maps to 1 or 2 by the detail
// bit alone.
int GridXyIndexOfFlag(int flag) {
    if ((flag & 0x40) && (flag & 0x400))
        return 0;
    return (flag & kGridDetailBit) ? 2 : 1;
}

// Builds the word from the frame and line style flags already in s. Index 3 drops the horizontal
// lines and adds the time-axis bit, and any index above 3 falls into that case too.
int GridFlagOfIndex(const PrintSettings& s, int index) {
    switch (index) {
    case 0: return s.GridFlagFrame | kGridOffBits;
    case 1: return s.GridFlagHLine | s.GridFlagVLine | s.GridFlagFrame;
    case 2: return s.GridFlagHLine | s.GridFlagVLine | s.GridFlagFrame | kGridDetailBit;
    default: return s.GridFlagVLine | s.GridFlagFrame | kGridTimeAxisBit;
    }
}

// Indices other than 1 and 2, including the time-axis index 3, are saved as grid off.
int GridXyFlagOfIndex(const PrintSettings& s, int index) {
    return index == 1 || index == 2 ? GridFlagOfIndex(s, index) : GridFlagOfIndex(s, 0);
}

DetailPrintControls LoadDetailControls(const PrintSettings& s, const DetailPrintContext& ctx) {
    DetailPrintControls c;
    // Templates outside 1..8 load as 0. X-Y templates 10 and 11 load as 1 and 2, matching the 9 +
    // formatXY written on save; any other X-Y value loads as 0.
    c.format = s.PrtTemplate >= 1 && s.PrtTemplate <= 8 ? s.PrtTemplate : 0;
    c.formatXY = s.PrtTemplateXY == 10 ? 1 : s.PrtTemplateXY == 11 ? 2 : 0;
    c.orientation = s.Portrait ? 0 : 1;
    c.useTemplateFile = s.UseTemplateFile;
    // The range kind and the from/to codes depend on the cursors and the template flag, so they
    // are mapped only after useTemplateFile has been read.
    const PrintRangeChoice range = ctx.RangeChoice(c.useTemplateFile);
    c.range = range.KindIndexFor(s.PrtSection);
    c.from = range.StartFor(s.PrtRange);
    c.to = range.EndFor(s.PrtRange);
    c.zoom = s.Fit1Page != 0 ? 1 : 0;
    c.newPage = s.MultiplesOf5Div != 0 ? 1 : 0;
    c.marginRadio = s.OneCmGrid != 0 ? 1 : 0;
    c.margins = s.Margin;
    c.grid = GridIndexOfFlag(s.GridFlag);
    c.gridXY = GridXyIndexOfFlag(s.GridFlagXY);
    c.pageChoice = s.GaugeAddition >= 0 && s.GaugeAddition <= 2 ? s.GaugeAddition : 0;
    c.addChoice = s.GaugeOn ? 0 : 2;
    // The radios show the page choice only while the zoom is "same as screen" and the time-axis
    // rules apply; otherwise they show the add choice. The choice not shown stays remembered.
    if (c.zoom == 0 && ctx.TimeAxisRules(c.useTemplateFile)) {
        c.gaugeState = 1;
        c.gaugeRadio = c.pageChoice;
    } else {
        c.gaugeState = 0;
        c.gaugeRadio = c.addChoice;
    }
    // Without zero-position comments, the type is 0 or 1 depending on the vertical gauge's detail
    // bit. With them, it is 2 or 3 depending on the tip-gauge flag.
    if (s.ZeroPosComment == 0)
        c.gaugeType = (s.VGaugeFlag & kGaugeDetailBit) ? 1 : 0;
    else
        c.gaugeType = s.AddTipGauge ? 3 : 2;
    // Counts are stored starting at 1 and listed starting at 0. E.g. a MaxVGaugeCount of 4 selects
    // index 3.
    c.maxV = InRange(s.MaxVGaugeCount - 1, 16);
    c.maxXY = InRange(s.MaxXYGaugeCount - 1, 6);
    c.analogMarker = InRange(s.AnalogChMarker, 3);
    c.logicMarker = InRange(s.LogicChMarker, 3);
    c.header = InRange(s.PrtHeader, 4);
    c.chInfo = InRange(s.ChInfo, 2);
    c.markerValue = InRange(s.MarkerValue, 4);
    c.line = s.ZeroPosLine ? 1 : 0;
    return c;
}

// Switches only when the meaning changes. Entering page state stores the shown radio as the add
// choice (radio 1 becomes 0) and then shows the remembered page choice. Leaving page state does
// the reverse. Calling it again with no change does nothing.
void UpdateGaugeState(DetailPrintControls& c, const DetailPrintContext& ctx) {
    const bool pages = c.zoom == 0 && ctx.TimeAxisRules(c.useTemplateFile);
    if (pages && c.gaugeState == 0) {
        c.addChoice = c.gaugeRadio == 2 ? 2 : 0;
        c.gaugeState = 1;
        c.gaugeRadio = c.pageChoice;
    } else if (!pages && c.gaugeState == 1) {
        c.pageChoice = c.gaugeRadio;
        c.gaugeState = 0;
        c.gaugeRadio = c.addChoice;
    }
}

// c is taken by value because the gauge choices are settled on this copy before being written.
void SaveDetailControls(DetailPrintControls c, const DetailPrintContext& ctx, PrintSettings& s) {
    (void)ctx;
    s.PrtTemplate = c.format;
    s.PrtTemplateXY = 9 + c.formatXY;
    s.Portrait = c.orientation == 0 ? 1 : 0;
    s.UseTemplateFile = c.useTemplateFile;
    s.PrtSection = c.range;
    s.PrtRange = PrintRangeChoice::PrtRangeOf(c.from, c.to);
    s.Fit1Page = c.zoom;
    s.MultiplesOf5Div = c.newPage;
    s.OneCmGrid = c.marginRadio;
    s.Margin = c.margins;
    s.GridFlag = GridFlagOfIndex(s, c.grid);
    s.GridFlagXY = GridXyFlagOfIndex(s, c.gridXY);
    // The shown radio is folded back into whichever choice it currently means; the other choice
    // keeps its remembered value.
    if (c.gaugeState == 1)
        c.pageChoice = c.gaugeRadio;
    else
        c.addChoice = c.gaugeRadio == 2 ? 2 : 0;
    s.GaugeAddition = c.pageChoice;
    s.GaugeOn = c.addChoice == 0 ? 1 : 0;
    // Types 2 and 3 clear the detail bit just as type 0 does. AddTipGauge changes only for types 2
    // and 3, so types 0 and 1 keep its old value.
    const bool detail = c.gaugeType == 1;
    SetGaugeBits(s.VGaugeFlag, detail);
    SetGaugeBits(s.XGaugeFlag, detail);
    SetGaugeBits(s.YGaugeFlag, detail);
    s.ZeroPosComment = c.gaugeType >= 2 ? 1 : 0;
    if (c.gaugeType == 2)
        s.AddTipGauge = 0;
    else if (c.gaugeType == 3)
        s.AddTipGauge = 1;
    s.MaxVGaugeCount = c.maxV + 1;
    s.MaxXYGaugeCount = c.maxXY + 1;
    s.AnalogChMarker = c.analogMarker;
    // The pulse marker has no control of its own and follows the analog marker.
    s.PulseChMarker = c.analogMarker;
    s.LogicChMarker = c.logicMarker;
    s.PrtHeader = c.header;
    s.ChInfo = c.chInfo != 0 ? 1 : 0;
    s.MarkerValue = c.markerValue;
    s.ZeroPosLine = c.line;
}

void ResetDetailDefaults(PrintSettings& s) {
    // Starts from a default-constructed PrintSettings and copies over only the kept fields before
    // replacing s.
    PrintSettings d;
    std::copy(std::begin(s.PulseWave), std::end(s.PulseWave), std::begin(d.PulseWave));
    std::copy(std::begin(s.PulsePenWidth), std::end(s.PulsePenWidth), std::begin(d.PulsePenWidth));
    d.ZeroPosLine = s.ZeroPosLine;
    d.ZeroPosMargin = s.ZeroPosMargin;
    d.PulseChMarker = s.PulseChMarker;
    s = d;
}

bool MarginsLeaveRoom(const RECT& m, bool portrait, int paperWidth, int paperHeight) {
    const long shortSide = std::min(paperWidth, paperHeight), longSide = std::max(paperWidth, paperHeight);
    const long width = portrait ? shortSide : longSide, height = portrait ? longSide : shortSide;
    // Margins are in mm and the paper in 0.01 mm, hence the factor of 100, and each sum must be
    // strictly smaller than its side. E.g. A4 in landscape is 29700 wide, so margins of 150 + 147
    // mm give 29700 and fail.
    return (static_cast<long>(m.left) + m.right) * 100 < width && (static_cast<long>(m.top) + m.bottom) * 100 < height;
}
