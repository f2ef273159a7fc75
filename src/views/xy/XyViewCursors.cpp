// Gauges, cursor state, cursor lines and markers of the X-Y view.
#include <algorithm>
#include <cmath>
#include <limits>

#include "common/NumberFormat.h"
#include "document/LmtrDoc.h"
#include "document/ui/DocumentCommands.h"
#include "document/ui/ToolDialogBroadcast.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/StringTable.h"
#include "platform/ui/Messages.h"
#include "views/xy/XyView.h"

namespace {
// Turns display positions back into physical values for the X-Y view's gauges and volt cursors,
// and edits a gauge's end values in place. The gauge setters store the choice, recompute sizes and
// save the profile. Cursor state is kept in arrays indexed by axis, mode and cursor. Mode 0
// positions volt cursors in hundredths of a division from the centre, and mode 1 puts trace
// cursors on a sample held in the X axis's slot. Before a change, the cursor lines are drawn once
// more into the image to invert them away. After the change they are redrawn, and the line and
// marker rects are cached for hit testing.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
}

// --- physical values ---------------------------------------------------------------------------

bool CXyView::PhysicalAtNorm(const XyGraphSetting& g, int axis, double n, double* value) const {
    // n runs from +1 at the graph's top or right edge to -1 at the bottom or left edge, as
    // GaugeValueAt produces it.
    const bool pulse = g.kind[axis] != 0;
    const DisplayItem* it = GetItem(pulse ? kPlsKind : kAnaKind, GetCurrentSheet(), g.item[axis]);
    const CLmtrDoc* doc = GetLmtrDoc();
    // A display gain of 0 gives no value (the division by it has none).
    if (!it || !it->inUse || !doc || it->gain == 0.0 || !std::isfinite(it->gain)) return false;
    // The stored count that the normalised value n stands for, by the mapping's inverse,
    // read as a sample's count is (without the range divisor).
    double raw = (n - it->displayOffset) / it->gain;
    // Layouts up to 6 subtract the zero offset. Later layouts add the zero offset and base value,
    // except for analog items of sample type 4.
    if (m_layoutCode <= 6) raw -= it->zeroOffset;
    else if (!(it->sampleType == 4 && !pulse)) raw += it->zeroOffset + it->baseValue;
    *value = pulse ? doc->PulseToPhysical(0, g.channel[axis], raw, 0)
                   : doc->RawToPhysical(0, g.channel[axis], raw, 0, false, false, false);
    return std::isfinite(*value);
}

bool CXyView::GaugeValueAt(const XyGraphSetting& g, int axis, int division, double* value) const {
    // Division 0 gives n = +1 and division m_divisions gives -1. For example, 10 divisions at
    // division 3 gives (5 - 3) / 5 = 0.4.
    const double half = m_divisions / 2.0;
    return PhysicalAtNorm(g, axis, (half - division) / half, value);
}

// --- gauges ------------------------------------------------------------------------------------

void CXyView::SetGaugeType(int axis, int type, bool relayout) {
    // Only types 0..3 are accepted, and an unchanged type saves nothing. Without a full relayout,
    // only this axis's gauge is recomposed and copied, and only once the window exists.
    if (type < 0 || type > 3) return;
    int& t = axis == 0 ? m_own.gageTypeX : m_own.gageTypeY;
    if (t == type) return;
    t = type;
    CalcGaugeSizes(false);
    if (relayout) RecalcLayout(true, true);
    else if (GetSafeHwnd()) {
        LayoutGraphs();
        DrawParts(axis == 0 ? kXyPartXGauge : kXyPartYGauge, axis == 0 ? kXyPartXGauge : kXyPartYGauge);
    }
    SaveProfileSettings();
}

void CXyView::SetGaugeCount(int axis, int count, bool relayout) {
    // The count is clamped to 2..16, so 20 becomes 16.
    count = std::clamp(count, 2, 16);
    int& c = axis == 0 ? m_own.gageMultiNumX : m_own.gageMultiNumY;
    if (c == count) return;
    c = count;
    CalcGaugeSizes(relayout);
    SaveProfileSettings();
}

void CXyView::SetGaugeDual(bool dual, bool relayout) {
    // The dual setting exists only for the X gauge.
    if (m_own.gageDualX == dual) return;
    m_own.gageDualX = dual;
    CalcGaugeSizes(relayout);
    SaveProfileSettings();
}

int CXyView::GetGaugeRowSlot(int panel, int gauge, int row) const {
    // Gauge 0 is the X gauge, and 1 and 2 are the two Y gauges. Any index out of range gives -1.
    if (panel < 0 || panel >= 16 || gauge < 0 || gauge > 2 || row < 0 || row >= 16) return -1;
    return m_panels[panel].gaugeRows[gauge][row];
}

// DrawXGauge, DrawYGauge: XyViewGauges.cpp.

int CXyView::GaugeSlotAt(const XyHitInfo& hit) const {
    if (hit.part != kXyHitXGauge && hit.part != kXyHitYGauge) return -1;
    if (hit.index < 0 || hit.index >= GetPanelCount()) return -1;
    const int axis = hit.part == kXyHitXGauge ? 0 : 1;
    // hit.third selects the second Y gauge.
    const int gauge = axis == 0 ? 0 : 1 + hit.third;
    const Panel& P = m_panels[hit.index];
    const CRect& rect = gauge == 0 ? P.xGauge : (gauge == 1 ? P.yGauge : P.yGauge2);
    // Only type 3 splits a gauge into rows. Type 0 shows no gauge at all.
    const int rows = GetGaugeType(axis) == 3 ? std::clamp(GetGaugeCount(axis), 2, 16) : 1;
    if (rect.IsRectEmpty() || GetGaugeType(axis) == 0) return -1;
    const int span = axis == 0 ? std::max(1, static_cast<int>(rect.Height()) / rows) : std::max(1, static_cast<int>(rect.Width()) / rows);
    // X gauge rows stack downwards and Y gauge rows run side by side. For example, an X gauge 60
    // pixels high with 3 rows has a span of 20, so a point 45 pixels below its top falls in row 2.
    const int row = std::clamp(axis == 0 ? (hit.pt.y - rect.top) / span : (hit.pt.x - rect.left) / span, 0, rows - 1);
    return P.gaugeRows[gauge][row];
}

bool CXyView::BeginGaugeEdit(const XyHitInfo& hit) {
    // Holding Shift and Ctrl together refuses the edit.
    if ((GetKeyState(VK_SHIFT) < 0 && GetKeyState(VK_CONTROL) < 0) || hit.index < 0 || hit.index >= GetPanelCount())
        return false;
    if (hit.part != kXyHitXGauge && hit.part != kXyHitYGauge) return false;
    const int axis = hit.part == kXyHitXGauge ? 0 : 1;
    const int gauge = axis == 0 ? 0 : 1 + hit.third;
    const Panel& P = m_panels[hit.index];
    const CRect& rect = gauge == 0 ? P.xGauge : (gauge == 1 ? P.yGauge : P.yGauge2);
    const int rows = GetGaugeType(axis) == 3 ? std::clamp(GetGaugeCount(axis), 2, 16) : 1;
    if (rect.IsRectEmpty() || GetGaugeType(axis) == 0) return false;
    const int span = axis == 0 ? std::max(1, static_cast<int>(rect.Height()) / rows) : std::max(1, static_cast<int>(rect.Width()) / rows);
    const int row = std::clamp(axis == 0 ? (hit.pt.y - rect.top) / span : (hit.pt.x - rect.left) / span, 0, rows - 1);
    const int slot = P.gaugeRows[gauge][row];
    if (slot < 0) return false;
    // Within one division of either end: the right (X) or top (Y) end is the upper value.
    const int px = std::max(1, m_pxPerDiv);
    const CRect& graph = P.graph;
    int upper = -1;
    if (axis == 0) {
        if (hit.pt.x >= graph.right - px) upper = 1;
        else if (hit.pt.x < graph.left + px) upper = 0;
    } else {
        if (hit.pt.y < graph.top + px) upper = 1;
        else if (hit.pt.y >= graph.bottom - px) upper = 0;
    }
    if (upper < 0) return false;
    const XyGraphSetting* g = XyGraphAt(slot);
    const int kind = g && g->kind[axis] ? kPlsKind : kAnaKind;
    DisplayItem* it = g ? GetItem(kind, GetCurrentSheet(), g->item[axis]) : nullptr;
    if (!it || !it->inUse) return false;
    double hi = 0, lo = 0;
    // Both ends are taken from the current mapping and stored first, so ApplyGaugeEdit replaces
    // one end and keeps the other.
    if (!GaugeValueAt(*g, axis, 0, &hi) || !GaugeValueAt(*g, axis, m_divisions, &lo)) return false;
    it->upper = hi;
    it->lower = lo;
    LOGFONT lf = m_style.gageFont;
    const int h = std::max(1, std::abs(static_cast<int>(lf.lfHeight)));
    // The edit box is 10 font heights wide and 2 high. It sits at the edited end of the chosen
    // row.
    const int w = 10 * h, eh = 2 * h;
    CRect box;
    if (axis == 0) {
        const int top = rect.top + row * span;
        box = upper ? CRect(rect.right - w, top, rect.right, top + eh) : CRect(rect.left, top, rect.left + w, top + eh);
    } else {
        const int left = rect.left + row * span;
        box = upper ? CRect(left, rect.top, left + w, rect.top + eh) : CRect(left, rect.bottom - eh, left + w, rect.bottom);
    }
    // These fields are remembered for ApplyGaugeEdit, which later looks up the item again.
    m_editItem = g->item[axis];
    m_editKind = kind;
    m_editUpper = upper;
    return BeginValueEdit(box.left, box.top, box.right, box.bottom, FormatSiFixed(upper ? hi : lo, true, true, 6));
}

void CXyView::ApplyGaugeEdit(double value) {
    // The remembered item is checked in the table of its own kind.
    DisplayItem* it = GetItem(m_editKind ? kPlsKind : kAnaKind, GetCurrentSheet(), m_editItem);
    if (!it || !it->inUse) return;
    double upper = it->upper, lower = it->lower;
    (m_editUpper ? upper : lower) = value;
    // Equal ends are rejected. Reversed ends are swapped: for example, with upper 10 and lower 0,
    // editing upper to -5 gives upper 0 and lower -5. An unchanged pair redraws nothing.
    if (upper == lower) return;
    if (upper < lower) std::swap(upper, lower);
    if (upper == it->upper && lower == it->lower) return;
    it->upper = upper;
    it->lower = lower;
    // The item's mapping is recomputed before the redraw, so the new ends show everywhere.
    CalcItemMagPos(m_editItem, m_editKind);
    RecomputeDisplayItems();
    DrawParts(0xBA, 0xBA);
    UpdateToolDialogs(kToolUpdateAll);
}

// --- cursor state ---------------------------------------------------------------------------------

void CXyView::SetCursorMode(int mode, bool redraw) {
    if (mode < 0 || mode > 2) return;
    // The old lines are inverted away before the mode changes, because the new mode would compute
    // different lines.
    if (redraw) DrawParts(kXyPartCursorLines, 0);
    // Both axes always share one mode.
    m_cursorMode[0] = m_cursorMode[1] = mode;
    if (m_opMode == 0 || m_opMode == 1) m_opMode = 16;
    if (redraw) DrawParts(0x8C, 0x0E);
}

std::int64_t CXyView::GetCursorPos(int axis, int cursor) const {
    if (axis < 0 || axis > 1 || cursor < 0 || cursor > 1) return 0;
    // The position read is the one stored under the axis's current mode.
    return m_cursorPos[axis][m_cursorMode[axis]][cursor];
}

bool CXyView::SetCursorPos(int axis, int cursor, std::int64_t pos, bool redraw) {
    if (axis < 0 || axis > 1 || cursor < 0 || cursor > 1) return false;
    if (redraw) DrawParts(kXyPartCursorLines, 0);
    const int mode = m_cursorMode[axis];
    // In trace mode the position is also kept in m_cursorShadow.
    if (mode != 1) m_cursorPos[axis][mode][cursor] = pos;
    else {
        m_cursorShadow[axis][cursor] = pos;
        m_cursorPos[axis][1][cursor] = pos;
    }
    // Positions are clamped after every set, before the redraw uses them.
    ClampCursorPositions();
    if (redraw) {
        // Trace mode redraws the parts of both axes, since one sample places both lines.
        const int m = mode == 1 ? 12 : (axis == 0 ? 4 : 8);
        DrawParts(m | 0x80, m | 0x02);
    }
    return true;
}

bool CXyView::IsCursorVisible(int axis, int cursor) const {
    if (axis < 0 || axis > 1 || cursor < 0 || cursor > 1) return false;
    return m_cursorShown[axis][m_cursorMode[axis]][cursor];
}

void CXyView::SetCursorVisible(int axis, int cursor, bool shown, bool redraw, int transfer) {
    if (axis < 0 || axis > 1 || cursor < 0 || cursor > 1) return;
    const int mode = m_cursorMode[axis];
    if (m_cursorShown[axis][mode][cursor] == shown) return;
    // In trace mode, visibility changes on both axes together. Mode 2 changes nothing here, but
    // the document is still notified.
    if (mode == 0) {
        if (redraw) DrawParts(kXyPartCursorLines, 0);
        m_cursorShown[axis][0][cursor] = shown;
        // A transfer of 0 or less only recomposes the image and does not copy it to the window.
        if (redraw) DrawParts(axis == 0 ? 0x84 : 0x88, transfer > 0 ? (axis == 0 ? 0x06 : 0x0A) : 0);
    } else if (mode == 1) {
        if (redraw) DrawParts(kXyPartCursorLines, 0);
        m_cursorShown[0][1][cursor] = m_cursorShown[1][1][cursor] = shown;
        if (redraw) DrawParts(0x8C, transfer > 0 ? 0x0E : 0);
    }
    if (CLmtrDoc* doc = GetLmtrDoc()) NotifyXyCursorChanged(*doc);
}

int CXyView::GetCursorGraph(int axis, int cursor) const {
    if (axis < 0 || axis > 1 || cursor < 0 || cursor > 1) return 0;
    return m_cursorTrace[axis][m_cursorMode[axis]][cursor];
}

void CXyView::SetCursorGraph(int axis, int cursor, int trace, bool redraw) {
    if (axis < 0 || axis > 1 || cursor < 0 || cursor > 1) return;
    const int mode = m_cursorMode[axis];
    // In mode 2 no lines are drawn, so none are inverted away.
    if (redraw && mode != 2) DrawParts(kXyPartCursorLines, 0);
    if (mode == 0) {
        m_cursorTrace[axis][0][cursor] = trace;
        if (redraw) DrawParts(axis == 0 ? 0x84 : 0x88, axis == 0 ? 0x06 : 0x0A);
    } else if (mode == 1) {
        // A trace cursor follows one graph on both axes, each stored under its axis's mode.
        m_cursorTrace[0][m_cursorMode[0]][cursor] = trace;
        m_cursorTrace[1][m_cursorMode[1]][cursor] = trace;
        if (redraw) DrawParts(0x8C, 0x0E);
    }
}

double CXyView::GetCursorValue(int axis, int cursor) const {
    // A value exists only for volt cursors; other modes return 0. NaN means there is no graph or
    // no physical value.
    if (axis < 0 || axis > 1 || cursor < 0 || cursor > 1 || m_cursorMode[axis] != 0) return 0.0;
    const XyGraphSetting* g = XyGraphAt(m_cursorTrace[axis][0][cursor]);
    double v = 0;
    // Hundredths of a division from the centre; half the divisions make the edge.
    const double n = m_cursorPos[axis][0][cursor] / 100.0 / (m_divisions / 2.0);
    return g && PhysicalAtNorm(*g, axis, n, &v) ? v : kNaN;
}

void CXyView::ClampCursorPositions() {
    // Volt cursors stay within ±VoltLimit. The trace sample stays inside the range, whichever end
    // is larger.
    const std::int64_t limit = VoltLimit();
    for (int a = 0; a < 2; ++a)
        for (int c = 0; c < 2; ++c) m_cursorPos[a][0][c] = std::clamp(m_cursorPos[a][0][c], -limit, limit);
    // Trace cursors stand on a sample of the synthesis range.
    const std::int64_t first = std::min(m_rangeStart, m_rangeEnd), last = std::max(m_rangeStart, m_rangeEnd);
    for (int c = 0; c < 2; ++c) m_cursorPos[0][1][c] = std::clamp(m_cursorPos[0][1][c], first, last);
}

int CXyView::PointToCursorPos(int axis, int x, int y, int panel) const {
    const lm::xy::XyGraphGeometry g = GraphGeometry(panel);
    const int px = std::max(1, m_pxPerDiv);
    const long long d = axis == 0 ? (static_cast<long long>(x) - g.left - g.originX)
                                  : (static_cast<long long>(g.top) + g.originY - y);
    // For example, with 40 pixels per division, a point 30 pixels right of centre gives 30 × 100 /
    // 40 = 75.
    const long long pos = d * 100 / px;
    const int limit = VoltLimit();
    return static_cast<int>(std::clamp<long long>(pos, -limit, limit));
}

int CXyView::SampleToCursorX(int slot, std::int64_t sample) const {
    const XyGraphSetting* g = XyGraphAt(slot);
    const CLmtrDoc* doc = GetLmtrDoc();
    lm::xy::XyChannel c;
    const BYTE* data = doc ? doc->GetDataBase(0, 1) : nullptr;
    // INT32_MIN marks "no pixel". The result is clamped one above it, so a real pixel never equals
    // that marker.
    if (!g || !MakeXyChannel(*g, 0, data, &c) || sample < 0 || sample > lm::xy::XyLastSafeIndex(c)) return INT32_MIN;
    return static_cast<int>(std::clamp<std::int64_t>(GraphGeometry(g->position).PixelX(lm::xy::ReadValue(c, sample)),
                                                     INT32_MIN + 1, INT32_MAX));
}

int CXyView::SampleToCursorY(int slot, std::int64_t sample) const {
    const XyGraphSetting* g = XyGraphAt(slot);
    const CLmtrDoc* doc = GetLmtrDoc();
    lm::xy::XyChannel c;
    const BYTE* data = doc ? doc->GetDataBase(0, 1) : nullptr;
    if (!g || !MakeXyChannel(*g, 1, data, &c) || sample < 0 || sample > lm::xy::XyLastSafeIndex(c)) return INT32_MIN;
    return static_cast<int>(std::clamp<std::int64_t>(GraphGeometry(g->position).PixelY(lm::xy::ReadValue(c, sample)),
                                                     INT32_MIN + 1, INT32_MAX));
}

// The pixel of a cursor: volt cursors from their position, trace cursors from the sample.
CRect CXyView::GetCursorLineRect(int axis, int cursor, int panel) const {
    // An empty rect means no line: either mode 2, a hidden cursor, or a line outside the graph.
    const int mode = m_cursorMode[axis];
    if (mode == 2 || !m_cursorShown[axis][mode][cursor]) return CRect();
    const int slot = m_cursorTrace[axis][mode][cursor];
    const CRect& r = m_panels[panel].graph;
    int at = 0;
    if (mode == 0) {
        const lm::xy::XyGraphGeometry g = GraphGeometry(panel);
        // The position becomes pixels as pos × pxPerDiv / 100. On the Y axis it counts upwards
        // from the centre.
        const long long d = static_cast<long long>(m_cursorPos[axis][0][cursor]) * m_pxPerDiv / 100;
        at = static_cast<int>(axis == 0 ? g.left + g.originX + d : g.top + g.originY - d);
    } else {
        // A trace cursor shows only in its graph's panel and only while that graph is enabled.
        if (PanelOfSlot(slot) != panel || !GetGraphChEnable(slot)) return CRect();
        at = axis == 0 ? SampleToCursorX(slot, m_cursorPos[0][1][cursor]) : SampleToCursorY(slot, m_cursorPos[0][1][cursor]);
    }
    if (axis == 0) {
        if (at < r.left || at >= r.right) return CRect();
        // The line is one pixel wide or high and spans the graph.
        return CRect(at, r.top, at + 1, r.bottom);
    }
    if (at < r.top || at >= r.bottom) return CRect();
    return CRect(r.left, at, r.right, at + 1);
}

CRect CXyView::GetCursorMarkerRect(int axis, int cursor, int panel) const {
    const int mode = m_cursorMode[axis];
    // Markers use the same positions as the lines but do not check whether the graph is enabled.
    if (mode == 2 || !m_cursorShown[axis][mode][cursor]) return CRect();
    const CRect& r = m_panels[panel].graph;
    int at = 0;
    const lm::xy::XyGraphGeometry g = GraphGeometry(panel);
    if (mode == 0) {
        const long long d = static_cast<long long>(m_cursorPos[axis][0][cursor]) * m_pxPerDiv / 100;
        at = static_cast<int>(axis == 0 ? g.left + g.originX + d : g.top + g.originY - d);
    } else {
        const int slot = m_cursorTrace[axis][1][cursor];
        if (PanelOfSlot(slot) != panel) return CRect();
        at = axis == 0 ? SampleToCursorX(slot, m_cursorPos[0][1][cursor]) : SampleToCursorY(slot, m_cursorPos[0][1][cursor]);
    }
    const Panel& P = m_panels[panel];
    // The marker stays on its strip even where the line lies beyond the graph.
    if (axis == 0) {
        at = std::clamp(at, static_cast<int>(r.left), static_cast<int>(r.right) - 1);
        // The X marker is 11 pixels wide in the upper strip, and the Y marker is 11 pixels high in
        // the side strip.
        return CRect(at - 5, P.upper.top + 2, at + 6, P.upper.bottom);
    }
    at = std::clamp(at, static_cast<int>(r.top), static_cast<int>(r.bottom) - 1);
    return CRect(P.side.left, at - 5, P.side.right, at + 6);
}

void CXyView::DrawCursorLines(CDC* dc, bool inverting) {
    if (!dc) return;
    const int saved = dc->SaveDC();
    // In the image the lines invert what lies under them, so that drawing them a second time
    // takes them off again: a moved cursor leaves no trace of its old line. The custom
    // style's pen holds its colour XOR the background: on the background it shows the colour.
    if (inverting) dc->SetROP2(m_style.csrLineStyle != 0 ? R2_XORPEN : R2_NOT);
    // Each line's rect is also cached in m_lineHit at index axis × 2 + cursor, including empty
    // rects for absent lines.
    for (int p = 0; p < GetPanelCount(); ++p)
        for (int axis = 0; axis < 2; ++axis)
            for (int c = 0; c < 2; ++c) {
                m_lineHit[p][axis * 2 + c] = GetCursorLineRect(axis, c, p);
                const CRect& r = m_lineHit[p][axis * 2 + c];
                if (r.IsRectEmpty()) continue;
                dc->SelectObject(&m_cursorPens[0]);
                dc->MoveTo(r.left, r.top);
                dc->LineTo(axis == 0 ? r.left : r.right, axis == 0 ? r.bottom : r.top);
            }
    dc->RestoreDC(saved);
}

// Each marker rect is cached in m_markerHit[panel][cursor] for hit testing.
void CXyView::DrawXCursorMarkers(CDC* dc) {
    if (!dc) return;
    for (int p = 0; p < GetPanelCount(); ++p)
        for (int c = 0; c < 2; ++c) {
            m_markerHit[p][c] = GetCursorMarkerRect(0, c, p);
            const CRect& r = m_markerHit[p][c];
            if (r.IsRectEmpty()) continue;
            // The label's box (the 12 rows up to the point given) stays inside the strip that
            // is erased and copied with it, clear of the rows that a graph's erase takes.
            DrawCursorLabel(dc, r.CenterPoint().x, r.bottom - 2, c,
                            ConvertColor(m_style.abCsrLineColor, true));
        }
}

void CXyView::DrawYCursorMarkers(CDC* dc) {
    if (!dc) return;
    for (int p = 0; p < GetPanelCount(); ++p)
        for (int c = 0; c < 2; ++c) {
            m_markerHit[p][2 + c] = GetCursorMarkerRect(1, c, p);
            const CRect& r = m_markerHit[p][2 + c];
            if (r.IsRectEmpty()) continue;
            // Each marker is a filled box in the cursor colour, with "A" or "B" in black in the
            // gauge font.
            const int saved = dc->SaveDC();
            CBrush b;
            b.CreateSolidBrush(ConvertColor(m_style.abCsrLineColor, true));
            dc->FillRect(&r, &b);
            dc->SetBkMode(TRANSPARENT);
            dc->SetTextColor(0);
            CFont font;
            font.CreateFontIndirect(&m_style.gageFont);
            dc->SelectObject(&font);
            const char* text = c == 0 ? "A" : "B";
            CRect t = r;
            dc->DrawText(text, 1, &t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            dc->RestoreDC(saved);
        }
}

// DrawUpperMarkers: XyViewMarkers.cpp.

// --- the time search's trace cursor -----------------------------------------------------------------

bool CXyView::IsTraceCursorShown() const { return m_cursorMode[0] == 1 && m_cursorShown[0][1][0]; }
std::int64_t CXyView::GetTraceCursor() const { return m_cursorPos[0][1][0]; }
// Switches to trace mode if needed and shows cursor A before moving it. A negative sample is
// raised to 0, and ClampCursorPositions keeps it inside the range.
void CXyView::MoveTraceCursor(std::int64_t sample) {
    if (m_cursorMode[0] != 1) SetCursorMode(1, true);
    SetCursorVisible(0, 0, true, true);
    SetCursorPos(0, 0, std::max<std::int64_t>(sample, 0), true);
}
