#pragma once
// The print layer of the view base, shared by the time-axis and the X-Y view: a display item
// as the print engine reads it (its scale in the engine's terms) and the printed document.
// The views' print hooks themselves run over the engine's view print steps (ViewPrintJob.h).
#include <cstdint>

#include "print/engine/PrintView.h"
#include "print/engine/ViewPrintJob.h"

struct DisplayItem;
class CLmtrDoc;
class CWaveHeadInfo;

namespace baseprint {

// What the scale of an item depends on besides the item.
struct ItemScale {
    const CWaveHeadInfo* head = nullptr;
    int dataKind = 0;       // the engine's sample layout of the file (CPrtGraph::PrintDataKindOf)
    bool familyB = false;   // byte-addressed layouts keep their zero as -(zero offset + base value)
    int divisions = 10;     // vertical divisions of a graph
};

// An analog (analog true) or pulse item of the current sheet; the graphs of the 2-, 4-, 8-
// and 16-graph splits from the item's layouts.
PrintDisplayItem MakePrintItem(const DisplayItem& item, bool analog, const ItemScale& scale);
// The logic item of a logic bit: its graphs, and its group's place in the layouts.
PrintDisplayItem MakeLogicPrintItem(const DisplayItem& item);
// The document of a view as a detail print reads it: the first header record and its data.
ViewPrintDocument MakePrintDocument(CLmtrDoc* doc, std::int64_t dataSize);

} // namespace baseprint
