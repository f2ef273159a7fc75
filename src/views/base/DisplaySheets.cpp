/*
 * Keeps 16 sheets of fixed record tables in one heap allocation. Each kind's used records are the
 * first counts[kind] entries of its array, appended by AddItem and emptied only as a whole by
 * ClearItems. Lookups by key or index work on the current sheet, where ItemAt is limited to used
 * records while GetItem reaches the whole array. The scale calculations go through the two virtual
 * hooks, which here answer 0 and false.
 */
#include "views/base/DisplaySheets.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Array sizes by kind, indexed by the kind enum; GetItem and AddItem bound indexes with them.
constexpr int kCapacity[3] = {kAnaItemCount, kPlsItemCount, kLogItemCount};

bool ValidKind(int kind) { return kind >= 0 && kind <= 2; }
bool ValidSheet(int sheet) { return sheet >= 0 && sheet < kSheetCount; }

// DisplayItem cannot be copied, so each plain field is reset by hand from a default record; a
// field added to DisplayItem must be added here too.
void ResetItem(DisplayItem& item) {
    item.pen.DeleteObject();
    item.brush.DeleteObject();
    DisplayItem fresh;
    // Every plain field back to its default; the pen and brush were emptied above.
    item.inUse = fresh.inUse;
    item.shown = fresh.shown;
    item.flag2 = fresh.flag2;
    item.colour = fresh.colour;
    item.width = fresh.width;
    item.graph = fresh.graph;
    std::fill(std::begin(item.layoutGraphs), std::end(item.layoutGraphs), 0);
    item.unit = item.channel = 0;
    item.samplePos = item.secondPos = item.blockNumber = item.sampleType = 0;
    item.bitMask = item.bitShift = 0;
    item.zeroOffset = 0;
    item.baseValue = 0.0;
    item.rawOffset = 0;
    item.gain = item.displayOffset = 0.0;
    item.drawOrder = 0;
    item.magnification = 1.0;
    item.offset = 0.0;
    item.invert = item.scaleMode = 0;
    item.upper = item.lower = item.magDerived = item.offsetDerived = 0.0;
    item.magIndex = item.position = 0;
}

// A usable magnification: finite and not zero.
bool UsableFactor(double m) { return std::isfinite(m) && m != 0.0; }

// trunc(v) as an int, with NaN as 0 and the value clamped to a range any position fits in.
int TruncClamped(double v) {
    if (std::isnan(v)) return 0;
    // Clamping before the cast keeps the conversion defined; 3.7 gives 3 and -2.5e12 gives
    // -1000000000.
    return static_cast<int>(std::trunc(std::clamp(v, -1.0e9, 1.0e9)));
}

} // namespace

// All records are allocated once here and never move, so pointers from GetItem stay valid for the
// object's life.
CDisplaySheets::CDisplaySheets() : m_sheets(std::make_unique<std::array<Sheet, kSheetCount>>()) {}

CDisplaySheets::~CDisplaySheets() = default;

bool CDisplaySheets::SetCurrentSheet(int sheet) {
    if (!ValidSheet(sheet)) return false;
    m_currentSheet = sheet;
    return true;
}

void CDisplaySheets::SetGraphCount(int count) {
    m_graphCount = std::clamp(count, 1, kMaxGraphs);
    if (!ValidSheet(m_currentSheet)) return;
    Sheet& s = (*m_sheets)[m_currentSheet];
    auto restore = [this](DisplayItem& item) {
        // With 4 graphs, an item whose layoutGraphs[3] is 7 goes to graph 3, the last one. Logic
        // records are not touched.
        item.graph = std::clamp(item.layoutGraphs[m_graphCount - 1], 0, m_graphCount - 1);
    };
    for (int i = 0; i < s.counts[kAnaKind]; ++i) restore(s.ana[i]);
    for (int i = 0; i < s.counts[kPlsKind]; ++i) restore(s.pls[i]);
}

int CDisplaySheets::GetItemCount(int kind, int sheet) const {
    return ValidKind(kind) && ValidSheet(sheet) ? (*m_sheets)[sheet].counts[kind] : 0;
}

DisplayItem* CDisplaySheets::GetItem(int kind, int sheet, int n) {
    return const_cast<DisplayItem*>(std::as_const(*this).GetItem(kind, sheet, n));
}

const DisplayItem* CDisplaySheets::GetItem(int kind, int sheet, int n) const {
    // Bounded by capacity, not by the used count, so records past counts[kind] are reachable here.
    if (!ValidKind(kind) || !ValidSheet(sheet) || n < 0 || n >= kCapacity[kind]) return nullptr;
    const Sheet& s = (*m_sheets)[sheet];
    switch (kind) {
    case kAnaKind: return &s.ana[n];
    case kPlsKind: return &s.pls[n];
    default: return &s.log[n];
    }
}

int CDisplaySheets::AddItem(int kind, int sheet, int unit, int ch) {
    if (!ValidKind(kind) || !ValidSheet(sheet)) return -1;
    int& count = (*m_sheets)[sheet].counts[kind];
    // A full table answers -1 and leaves the count and records as they are.
    if (count >= kCapacity[kind]) return -1;
    DisplayItem* item = GetItem(kind, sheet, count);
    ResetItem(*item);
    item->inUse = 1;
    item->unit = static_cast<UINT>(unit);
    item->channel = static_cast<UINT>(ch);
    return count++;
}

void CDisplaySheets::ClearItems(int kind, int sheet) {
    if (!ValidKind(kind) || !ValidSheet(sheet)) return;
    for (int i = 0; i < kCapacity[kind]; ++i) ResetItem(*GetItem(kind, sheet, i));
    (*m_sheets)[sheet].counts[kind] = 0;
}

// Linear search; the first match wins, so a later record with the same key is never found by key.
int CDisplaySheets::FindItem(int kind, int unit, int ch) const {
    const int count = GetItemCount(kind, m_currentSheet);
    for (int i = 0; i < count; ++i) {
        const DisplayItem* item = GetItem(kind, m_currentSheet, i);
        if (item->unit == static_cast<UINT>(unit) && item->channel == static_cast<UINT>(ch))
            return i;
    }
    return -1;
}

int CDisplaySheets::FindNthUsedAnaItem(int n) const {
    const int count = GetItemCount(kAnaKind, m_currentSheet);
    for (int i = 0; i < count; ++i)
        if (GetItem(kAnaKind, m_currentSheet, i)->inUse && n-- == 0) return i;
    return -1;
}

// Comparator for qsort over int pairs: element [1] is the order, sorted descending; equal orders
// give 0.
int CDisplaySheets::CompareItemOrder(const void* a, const void* b) {
    const int orderA = static_cast<const int*>(a)[1];
    const int orderB = static_cast<const int*>(b)[1];
    return orderA > orderB ? -1 : (orderA < orderB ? 1 : 0);
}

DisplayItem* CDisplaySheets::ItemByKey(int kind, int unit, int ch) {
    return ItemAt(kind, FindItem(kind, unit, ch));
}

const DisplayItem* CDisplaySheets::ItemByKey(int kind, int unit, int ch) const {
    return ItemAt(kind, FindItem(kind, unit, ch));
}

DisplayItem* CDisplaySheets::ItemAt(int kind, int n) {
    return const_cast<DisplayItem*>(std::as_const(*this).ItemAt(kind, n));
}

const DisplayItem* CDisplaySheets::ItemAt(int kind, int n) const {
    if (n < 0 || n >= GetItemCount(kind, m_currentSheet)) return nullptr;
    return GetItem(kind, m_currentSheet, n);
}

void CDisplaySheets::StoreGraph(DisplayItem* item, int graph) {
    if (!item) return;
    item->graph = graph;
    // The graph is kept per graph count too, so SetGraphCount can bring it back later.
    item->layoutGraphs[m_graphCount - 1] = graph;
}

int CDisplaySheets::LayoutGraph(const DisplayItem* item) const {
    return item ? item->layoutGraphs[m_graphCount - 1] : 0;
}

// With no document every position maps to 0 and no gain or offset can be derived; derived views
// override both.
double CDisplaySheets::GetDocValue(int, int, double, int) const { return 0.0; }

bool CDisplaySheets::CalcGainOffset(int, int, double, double, int, double&, double&) const {
    return false;
}

void CDisplaySheets::CalcItemRange(int index, double* upper, double* lower, int kind) const {
    if (kind != kAnaKind && kind != kPlsKind) return;
    const DisplayItem* item = ItemAt(kind, index);
    double hi = 0.0, lo = 0.0;
    // Span 20, magnification 2 and offset 0.5 give h = 10 and positions (10 - 5) / 2 = 2.5 and
    // (-10 - 5) / 2 = -7.5, which the hook turns into values.
    if (item && UsableFactor(item->magnification) && std::isfinite(item->offset)) {
        const double h = m_scaleSpan / 2;
        const double m = item->magnification, o = item->offset;
        hi = GetDocValue(static_cast<int>(item->unit), static_cast<int>(item->channel),
                         (h - h * o) / m, kind);
        lo = GetDocValue(static_cast<int>(item->unit), static_cast<int>(item->channel),
                         (-h - h * o) / m, kind);
    }
    if (upper) *upper = hi;
    if (lower) *lower = lo;
}

void CDisplaySheets::CalcItemMagPos(int index, int kind) {
    if (kind != kAnaKind && kind != kPlsKind) return;
    DisplayItem* item = ItemAt(kind, index);
    // Equal limits give no span, so they return early. Swapped limits are put in order first and
    // stay that way even when the hook then fails.
    if (!item || item->scaleMode == 0 || item->upper == item->lower) return;
    if (item->upper < item->lower) std::swap(item->upper, item->lower);
    double m = 0.0, o = 0.0;
    if (!CalcGainOffset(static_cast<int>(item->unit), static_cast<int>(item->channel),
                        item->upper, item->lower, kind, m, o))
        return;
    item->magnification = item->magDerived = m;
    item->offset = item->offsetDerived = o;
}

void CDisplaySheets::ConvertItemPos(int index, int kind) {
    if (kind != kAnaKind && kind != kPlsKind) return;
    DisplayItem* item = ItemAt(kind, index);
    if (!item) return;
    const double m = item->magnification, o = item->offset;
    const int unit = static_cast<int>(item->unit), ch = static_cast<int>(item->channel);
    const double e = m_graphScale[m_graphCount - 1] * m;
    // Upper and lower are refreshed only in the upper/lower mode; the position below is updated in
    // every mode.
    if (item->scaleMode != 0 && UsableFactor(e) && std::isfinite(o)) {
        const double t = m_scaleSpan2;
        const double d = t * o / 2;
        item->upper = GetDocValue(unit, ch, (t / 2 - d) / e, kind);
        item->lower = GetDocValue(unit, ch, (-t / 2 - d) / e, kind);
        double dm = 0.0, dof = 0.0;
        if (CalcGainOffset(unit, ch, item->upper, item->lower, kind, dm, dof)) {
            item->magDerived = dm;
            item->offsetDerived = dof;
        }
    }
    // Exact comparison: only a magnification equal to one of the table's steps updates magIndex;
    // any other value keeps the old index.
    for (int i = 0; i < kMagTableSize; ++i)
        if (kMagTable[i] == m) {
            item->magIndex = i;
            break;
        }
    const double factor = m_verticalMode == 1 ? -120.0 : -100.0;
    // Offset 0.2 in mode 0 gives trunc(0.2 x -100 / 2) = -10 and position 60; in mode 1 the factor
    // -120 gives 62.
    item->position = 50 - TruncClamped(o * factor / 2);
}
