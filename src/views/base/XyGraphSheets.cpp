/*
 * Keeps the X-Y graph records of each sheet: 16 fixed slots, of which the first `count` are in
 * use, plus a per-sheet table of (record, key) pairs that gives the drawing order. The per-graph
 * accessors go through XyGraphAt, which returns only in-use records of the current sheet, so a bad
 * index reads a default and a set does nothing. SetXyGraphCount resets the slots past the new
 * count and then rebuilds the order table. RebuildOrder sorts by key and writes the renumbered
 * keys back into the records, so after each rebuild the keys are count - 1 .. 0.
 */
#include "views/base/XyGraphSheets.h"

#include <algorithm>

// Copies every field except pen and brush, which are GDI objects owned by this record.
// SetXyGraphCount uses it with a default record to reset a slot, so `number` also becomes 0.
void XyGraphSetting::CopyValues(const XyGraphSetting& o) {
    number = o.number;
    for (int a = 0; a < 2; ++a) {
        kind[a] = o.kind[a];
        unit[a] = o.unit[a];
        channel[a] = o.channel[a];
        item[a] = o.item[a];
        gauge[a] = o.gauge[a];
    }
    shown = o.shown;
    position = o.position;
    std::copy(std::begin(o.positionTable), std::end(o.positionTable), std::begin(positionTable));
    orderKey = o.orderKey;
    colour = o.colour;
    width = o.width;
    style = o.style;
}

CXyGraphSheets::CXyGraphSheets() = default;
CXyGraphSheets::~CXyGraphSheets() = default;

CXyGraphSheets::XySheet* CXyGraphSheets::CurrentXySheet() {
    const int s = GetCurrentSheet();
    // A sheet index outside 0 .. kSheetCount - 1 gives null, and callers treat null as no record.
    return s >= 0 && s < kSheetCount ? &m_xy[s] : nullptr;
}
const CXyGraphSheets::XySheet* CXyGraphSheets::CurrentXySheet() const {
    const int s = GetCurrentSheet();
    return s >= 0 && s < kSheetCount ? &m_xy[s] : nullptr;
}

int CXyGraphSheets::GetXyGraphCount(int sheet) const {
    return sheet >= 0 && sheet < kSheetCount ? m_xy[sheet].count : 0;
}

void CXyGraphSheets::SetXyGraphCount(int sheet, int count) {
    if (sheet < 0 || sheet >= kSheetCount) return;
    XySheet& s = m_xy[sheet];
    // A count of 20 becomes 16, and -3 becomes 0. Every slot from the new count to 15 is reset,
    // including slots that were already unused.
    s.count = std::clamp(count, 0, kXyGraphsPerSheet);
    for (int n = s.count; n < kXyGraphsPerSheet; ++n) {
        XyGraphSetting& g = s.graphs[n];
        // The GDI objects are released here because CopyValues leaves pen and brush untouched.
        g.pen.DeleteObject();
        g.brush.DeleteObject();
        g.CopyValues(XyGraphSetting{});
    }
    // The rebuild makes orderCount match the new count, so the table names no reset slot.
    RebuildOrder(s);
}

XyGraphSetting* CXyGraphSheets::GetXyGraph(int sheet, int n) {
    return sheet >= 0 && sheet < kSheetCount && n >= 0 && n < kXyGraphsPerSheet ? &m_xy[sheet].graphs[n] : nullptr;
}
const XyGraphSetting* CXyGraphSheets::GetXyGraph(int sheet, int n) const {
    return sheet >= 0 && sheet < kSheetCount && n >= 0 && n < kXyGraphsPerSheet ? &m_xy[sheet].graphs[n] : nullptr;
}

XyGraphSetting* CXyGraphSheets::XyGraphAt(int n) {
    XySheet* s = CurrentXySheet();
    // This checks against the sheet's count, not against 16 as GetXyGraph does.
    return s && n >= 0 && n < s->count ? &s->graphs[n] : nullptr;
}
const XyGraphSetting* CXyGraphSheets::XyGraphAt(int n) const {
    const XySheet* s = CurrentXySheet();
    return s && n >= 0 && n < s->count ? &s->graphs[n] : nullptr;
}

bool CXyGraphSheets::GetGraphChEnable(int n) const {
    const XyGraphSetting* g = XyGraphAt(n);
    return g ? g->shown : false;
}
void CXyGraphSheets::SetGraphChEnable(int n, bool shown) {
    if (XyGraphSetting* g = XyGraphAt(n)) g->shown = shown;
}

XyChannelId CXyGraphSheets::GetGraphChannel(int n, int axis) const {
    const XyGraphSetting* g = XyGraphAt(n);
    if (!g || axis < 0 || axis > 1) return 0;
    return MakeXyChannelId(g->unit[axis], g->kind[axis], g->channel[axis]);
}

void CXyGraphSheets::SetGraphChannel(int n, int axis, int unit, int ch, int kind) {
    XyGraphSetting* g = XyGraphAt(n);
    if (!g || axis < 0 || axis > 1) return;
    // Any nonzero kind is stored as 1 (pulse). The display item is then looked up in the table of
    // that kind.
    g->kind[axis] = kind ? 1 : 0;
    g->unit[axis] = unit;
    g->channel[axis] = ch;
    g->item[axis] = kind ? FindPlsItem(unit, ch) : FindAnaItem(unit, ch);
}

COLORREF CXyGraphSheets::GetGraphColor(int n) const {
    const XyGraphSetting* g = XyGraphAt(n);
    return g ? g->colour : 0;
}
void CXyGraphSheets::SetGraphColor(int n, COLORREF colour) {
    if (XyGraphSetting* g = XyGraphAt(n)) g->colour = colour;
}

bool CXyGraphSheets::GetGraphGaugeShow(int n, int axis) const {
    const XyGraphSetting* g = XyGraphAt(n);
    // A missing record or a bad axis reads true, which is the field's own default.
    return g && axis >= 0 && axis <= 1 ? g->gauge[axis] : true;
}
void CXyGraphSheets::SetGraphGaugeShow(int n, int axis, bool shown) {
    XyGraphSetting* g = XyGraphAt(n);
    if (g && axis >= 0 && axis <= 1) g->gauge[axis] = shown;
}

int CXyGraphSheets::GetGraphPosition(int n) const {
    const XyGraphSetting* g = XyGraphAt(n);
    return g ? g->position : 0;
}
void CXyGraphSheets::SetGraphPosition(int n, int panel) {
    XyGraphSetting* g = XyGraphAt(n);
    if (!g) return;
    g->position = panel;
    // The setter also writes the entry for the current division. Because m_xyDivisionIndex is
    // clamped, an index outside 0..15 writes the first or the last entry.
    g->positionTable[std::clamp(m_xyDivisionIndex, 0, 15)] = panel;
}
int CXyGraphSheets::GetGraphPositionAt(int n, int division) const {
    const XyGraphSetting* g = XyGraphAt(n);
    return g && division >= 0 && division < 16 ? g->positionTable[division] : 0;
}
int CXyGraphSheets::GetGraphPositionFor(int n, int rows, int columns) const {
    if (rows < 1 || rows > 4 || columns < 1 || columns > 4) return 0;
    // For example, 2 rows and 3 columns give (2 - 1) x 4 + (3 - 1) = 6.
    return GetGraphPositionAt(n, (rows - 1) * 4 + (columns - 1));
}

int CXyGraphSheets::GetGraphStyle(int n) const {
    const XyGraphSetting* g = XyGraphAt(n);
    return g ? g->style : 0;
}
void CXyGraphSheets::SetGraphStyle(int n, int style) {
    XyGraphSetting* g = XyGraphAt(n);
    // A style outside 0 .. kXyMaxStyle is ignored, while any line width is accepted.
    if (g && style >= 0 && style <= kXyMaxStyle) g->style = style;
}
int CXyGraphSheets::GetGraphLineWidth(int n) const {
    const XyGraphSetting* g = XyGraphAt(n);
    return g ? g->width : 1;
}
void CXyGraphSheets::SetGraphLineWidth(int n, int width) {
    if (XyGraphSetting* g = XyGraphAt(n)) g->width = width;
}

void CXyGraphSheets::RebuildOrder(XySheet& s) {
    s.orderCount = s.count;
    for (int n = 0; n < s.count; ++n) {
        s.order[n][0] = n;
        s.order[n][1] = s.graphs[n].orderKey;
    }
    // Stable, so equal keys keep record order.
    std::stable_sort(s.order.begin(), s.order.begin() + s.orderCount,
                     [](const std::array<int, 2>& a, const std::array<int, 2>& b) { return a[1] > b[1]; });
    // Example: keys 5, -1, 5 for records 0, 1, 2 sort to (0,5), (2,5), (1,-1). Renumbering then
    // gives record 0 key 2, record 2 key 1 and record 1 key 0, so the keys stay distinct for the
    // next rebuild.
    for (int k = 0; k < s.orderCount; ++k) {
        s.order[k][1] = s.orderCount - 1 - k;
        s.graphs[s.order[k][0]].orderKey = s.order[k][1];
    }
}

void CXyGraphSheets::SortGraphOrder() {
    if (XySheet* s = CurrentXySheet()) RebuildOrder(*s);
}

void CXyGraphSheets::ResetGraphOrder(int n, bool redraw) {
    XySheet* s = CurrentXySheet();
    if (!s) return;
    // Since a rebuild leaves every key at 0 or above, -1 sorts below all others and puts the
    // record last. An out-of-range n still rebuilds the table.
    if (n >= 0 && n < s->count) s->graphs[n].orderKey = -1;
    RebuildOrder(*s);
    if (redraw) XyRecalcLayout();
}

int CXyGraphSheets::GetGraphOrderCount() const {
    const XySheet* s = CurrentXySheet();
    return s ? s->orderCount : 0;
}
int CXyGraphSheets::GetGraphOrderAt(int k) const {
    const XySheet* s = CurrentXySheet();
    // Returns -1 when there is no current sheet or k is outside the table.
    return s && k >= 0 && k < s->orderCount ? s->order[k][0] : -1;
}
