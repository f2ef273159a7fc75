#include "views/base/BasePrint.h"

#include <algorithm>
#include <cmath>

#include "document/LmtrDoc.h"
#include "header/WaveHeadInfo.h"
#include "views/base/DisplayItem.h"

namespace baseprint {

namespace {
void CopyGraphs(const DisplayItem& it, PrintDisplayItem& p) {
    const int splits[4] = {2, 4, 8, 16};
    for (int s = 0; s < 4; ++s)
        p.graph[s] = std::clamp(it.layoutGraphs[splits[s] - 1], 0, splits[s] - 1);
}

// What every kind of print item takes from the display item alike.
PrintDisplayItem CommonPrintItem(const DisplayItem& it) {
    PrintDisplayItem p;
    p.channel = static_cast<int>(it.channel);
    p.shown = it.shown != 0;
    p.colour = it.colour;
    p.penWidth = it.width;
    p.order = it.drawOrder;
    CopyGraphs(it, p);
    return p;
}
} // namespace

PrintDisplayItem MakePrintItem(const DisplayItem& it, bool analog, const ItemScale& scale) {
    PrintDisplayItem p = CommonPrintItem(it);
    // The view puts a raw value r at (r - zero) x magnification / counts per division; the
    // engine's raw range takes the same line from the base span, the zoom ratio and the zero
    // terms. The value scale is the physical value of a division (resolution x counts per
    // division) for every layout, as the printed gauge values and full scales read it.
    const int ch = static_cast<int>(it.channel);
    double perDiv = 0.0;
    if (scale.head) perDiv = analog ? scale.head->GetCountsPerDiv(ch) : scale.head->GetPulseDivisor(0, ch);
    if (!(perDiv > 0.0) || !std::isfinite(perDiv)) perDiv = analog ? 65536.0 / std::max(1, scale.divisions) : 1.0;
    p.zoomRatio = std::isfinite(it.magnification) && it.magnification != 0 ? it.magnification : 1.0;
    p.baseSpan = perDiv;
    p.factor2 = 1.0;
    const double zero = scale.familyB ? -(it.zeroOffset + it.baseValue) : it.zeroOffset;
    const int kind = scale.dataKind;
    if (kind == 4 || kind == 7 || kind == 8) {
        // These layouts add the zero terms (the first read as an unsigned count): the whole,
        // signed zero goes into the second.
        p.zeroPosition = 0;
        p.zero2 = -zero;
    } else {
        p.zeroPosition = static_cast<int>(kind == 6 ? -zero : zero);
    }
    double res = 0.0;
    if (scale.head) res = analog ? scale.head->GetResolution(0, ch) : scale.head->GetPulseResolution(0, ch);
    p.valueScale = std::isfinite(res) && res != 0 ? res * perDiv : 1.0 / perDiv;
    // Physical value = (resolution x count + zero offset) x gain + offset; pulse counts have
    // no zero offset.
    const double offset = analog && scale.head ? scale.head->GetZeroOffset(0, ch) : 0.0;
    p.valueOffset = std::isfinite(offset) ? offset : 0.0;
    p.displayOffset = std::isfinite(it.offset) ? it.offset : 0.0;
    p.inverted = it.invert != 0;
    p.scaleMode = it.scaleMode;
    p.dataOffset = it.samplePos;
    p.valueType = it.sampleType;
    p.unitIndex = std::clamp(it.blockNumber, 0, 3);
    if (it.sampleType == 6) {
        p.bitMask = it.bitMask;
        p.bitShift = static_cast<int>(it.bitShift & 31);
    }
    // The raw base the family subtracts from each count (real-time and code-8 files).
    p.zeroCount = it.rawOffset;
    return p;
}

PrintDisplayItem MakeLogicPrintItem(const DisplayItem& it) {
    PrintDisplayItem p = CommonPrintItem(it);
    // The slots default to the group's place when the groups go down the graphs in order;
    // a view that keeps its units' places per layout gives those instead.
    const int group = p.channel / 4;
    p.logicSlot[0] = group % 8;
    p.logicSlot[1] = group % 4;
    p.logicSlot[2] = group % 2;
    // The word that holds the bit (bytes from the data start) and the bit in it, as the
    // view's item has them from the document's reader.
    p.dataOffset = it.samplePos;
    p.maxOffset = it.samplePos;
    p.minOffset = it.secondPos;
    p.unitIndex = std::clamp(it.blockNumber, 0, 3);
    p.logicBit = it.samplePos >= 0 ? static_cast<int>(it.bitShift & 31) : -1;
    return p;
}

ViewPrintDocument MakePrintDocument(CLmtrDoc* doc, std::int64_t dataSize) {
    ViewPrintDocument d;
    if (!doc) return d;
    d.head = &doc->GetHead(0);
    d.data = doc->GetDataBase(0, 1);
    d.dataSize = dataSize;
    d.path = doc->GetPathName();
    return d;
}

} // namespace baseprint
