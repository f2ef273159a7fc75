// The gauges of the X-Y view: the X gauge under each graph and the two Y gauges beside it,
// with their ticks, values, captions and the zero-position triangle. The Y gauges write
// with the vertical gauge font (text running upwards), in columns counted from the gauge's
// tick side, so every text stays inside its gauge's rectangle.
#include <algorithm>
#include <cmath>
#include <climits>
#include <cstdlib>
#include <vector>

#include "common/NumberFormat.h"
#include "document/LmtrDoc.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/StringTable.h"
#include "views/xy/XyView.h"

namespace {

// A text and its extent along its own direction.
struct GaugeText {
    CString text;
    int length = 0;
};

GaugeText Measure(CDC* dc, const CString& text) {
    GaugeText t;
    t.text = text;
    t.length = text.IsEmpty() ? 0 : static_cast<int>(dc->GetTextExtent(text).cx);
    return t;
}

// Vertical text (escapement 900): its left side at x, its first character at yBottom.
void VerticalText(CDC* dc, int x, int yBottom, const CString& text) {
    if (!text.IsEmpty()) dc->TextOut(x, yBottom, text);
}

}  // namespace

// --- row allocation --------------------------------------------------------------------------------

void CXyView::DrawXGauge(CDC* dc, int panel) {
    if (panel < 0 || panel >= GetPanelCount()) return;
    Panel& P = m_panels[panel];
    std::fill(std::begin(P.gaugeRows[0]), std::end(P.gaugeRows[0]), -1);
    const int type = GetGaugeType(0);
    if (!dc || type == 0 || P.xGauge.IsRectEmpty()) return;
    const int rows = type == 3 ? std::clamp(GetGaugeCount(0), 2, 16) : 1;
    int r = 0;
    for (int n = 0; n < GetXyGraphCount() && n < kXyGraphsPerSheet && r < rows; ++n) {
        const XyGraphSetting* g = XyGraphAt(n);
        if (g && g->shown && g->gauge[0] && g->position == panel) P.gaugeRows[0][r++] = n;
    }
    DrawGaugeRows(dc, panel, 0);
}

void CXyView::DrawYGauge(CDC* dc, int panel) {
    if (panel < 0 || panel >= GetPanelCount()) return;
    Panel& P = m_panels[panel];
    std::fill(std::begin(P.gaugeRows[1]), std::end(P.gaugeRows[1]), -1);
    std::fill(std::begin(P.gaugeRows[2]), std::end(P.gaugeRows[2]), -1);
    const int type = GetGaugeType(1);
    const bool left = !P.yGauge.IsRectEmpty();
    const bool right = m_own.gageDualX && !P.yGauge2.IsRectEmpty();
    if (!dc || type == 0 || (!left && !right)) return;
    const int rows = type == 3 ? std::clamp(GetGaugeCount(1), 2, 16) : 1;
    // With both gauges shown the rows alternate, left first; a full left gauge passes its
    // turn to the right one, a full right gauge ends the allocation.
    int filled[3] = {0, 0, 0};
    int drawn = 0;
    for (int n = 0; n < GetXyGraphCount() && n < kXyGraphsPerSheet; ++n) {
        const XyGraphSetting* g = XyGraphAt(n);
        if (!g || !g->shown || !g->gauge[1] || g->position != panel) continue;
        int gauge = 1;
        if (!left) gauge = 2;
        else if (right) gauge = (drawn % 2 == 0 && filled[1] < rows) ? 1 : 2;
        if (filled[gauge] >= rows) break;
        P.gaugeRows[gauge][filled[gauge]++] = n;
        if (++drawn >= GetXyGraphCount()) break;
    }
    if (left) DrawGaugeRows(dc, panel, 1);
    if (right) DrawGaugeRows(dc, panel, 2);
}

// --- one gauge ----------------------------------------------------------------------------------------

void CXyView::DrawGaugeRows(CDC* dc, int panel, int gauge) {
    Panel& P = m_panels[panel];
    const int axis = gauge == 0 ? 0 : 1;
    const int type = GetGaugeType(axis);
    const CRect& rect = gauge == 0 ? P.xGauge : (gauge == 1 ? P.yGauge : P.yGauge2);
    const int rows = type == 3 ? std::clamp(GetGaugeCount(axis), 2, 16) : 1;
    const CLmtrDoc* doc = GetLmtrDoc();
    const bool screen = IsScreenDC(dc);
    const int major = std::max(1, m_empInterval), minor = std::max(1, m_auxInterval);
    const int px = std::max(1, m_pxPerDiv);
    const int bits = m_style.gageDrawInfo;

    const int saved = dc->SaveDC();
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextAlign(TA_LEFT | TA_TOP);
    dc->SetTextColor(ConvertColor(m_style.gageTextColor, true));
    CFont font;
    LOGFONT lf = axis == 0 ? m_style.gageFont : m_style.gageVertFont;
    if (axis == 1) lf.lfEscapement = 900;
    font.CreateFontIndirect(&lf);
    dc->SelectObject(&font);

    for (int r = 0; r < rows; ++r) {
        const int slot = P.gaugeRows[gauge][r];
        const XyGraphSetting* g = slot >= 0 ? XyGraphAt(slot) : nullptr;
        if (!g) continue;
        const COLORREF colour = ConvertColor(g->colour, true, 0);
        CPen pen(PS_SOLID, 1, colour);
        CBrush brush;
        brush.CreateSolidBrush(colour);
        dc->SelectObject(&pen);
        dc->SelectObject(&brush);
        CRect row = rect;
        if (axis == 0) {
            const int h = rect.Height() / rows;
            row.top = rect.top + r * h;
            row.bottom = row.top + h;
        } else {
            const int w = rect.Width() / rows;
            row.left = rect.left + r * w;
            row.right = row.left + w;
        }

        // Ticks: long at the major divisions, short at the minor ones.
        if (axis == 0) {
            const int y0 = row.top + 1;
            dc->MoveTo(row.left, y0);
            dc->LineTo(row.right - (screen ? 0 : 1), y0);
            for (int i = 0; i <= m_divisions; ++i) {
                const int len = i % major == m_empPhase ? 8 : (i % minor == 0 ? 5 : 0);
                if (!len) continue;
                const int x = row.left + i * px;
                dc->MoveTo(x, y0);
                dc->LineTo(x, row.top + len);
            }
        } else {
            const int x0 = gauge == 1 ? row.right - 1 : row.left + 1;
            dc->MoveTo(x0, row.top);
            dc->LineTo(x0, row.bottom - (screen ? 0 : 1));
            for (int i = 0; i <= m_divisions; ++i) {
                const int len = i % major == m_empPhase ? 8 : (i % minor == 0 ? 5 : 0);
                if (!len) continue;
                const int y = row.top + i * px;
                dc->MoveTo(x0, y);
                dc->LineTo(gauge == 1 ? row.right - len : row.left + len, y);
            }
        }

        // The channel's texts.
        const int ch = g->channel[axis];
        const bool pulse = g->kind[axis] != 0;
        const int unitBlock = g->unit[axis];
        CString unit = doc ? (pulse ? doc->GetHead(0).GetPulseUnit(unitBlock, ch)
                                    : doc->GetHead(0).GetChannelUnit(unitBlock, ch))
                           : CString();
        unit.Trim();
        CString label;
        if (bits & 1) label = GetChannelLabel(g->kind[axis], unitBlock, ch);
        if ((bits & 2) && doc) {
            CString comment = pulse ? doc->GetHead(0).GetPulseComment(unitBlock, ch)
                                    : doc->GetHead(0).GetChannelComment(unitBlock, ch, true);
            comment.Trim();
            if (!comment.IsEmpty()) label += (label.IsEmpty() ? "" : " ") + comment;
        }
        if (bits & 4) {
            CString u;
            u.Format(LoadStringResource(21042).GetString(), unit.GetString());
            label += u;
        }
        CString perDiv;
        double v0 = 0, v1 = 0;
        if ((bits & 8) && PhysicalAtNorm(*g, axis, 0.0, &v0) && PhysicalAtNorm(*g, axis, 2.0 / m_divisions, &v1))
            perDiv.Format(LoadStringResource(21043).GetString(), FormatSiFixed(v1 - v0, false, false, 4).GetString(),
                          unit.GetString());
        auto valueText = [&](int division) {
            double v = 0;
            CString t;
            if (GaugeValueAt(*g, axis, division, &v)) FormatValue(t, v, unit);
            return t;
        };

        // Before the end values of a Y row, the vertical font shrinks until the wider of the
        // two fits the row's height; it stops at a height of 1.
        if (axis == 1 && type != 2) {
            CFont shrunk;
            for (;;) {
                const int wider = std::max(Measure(dc, valueText(0)).length, Measure(dc, valueText(m_divisions)).length);
                if (wider <= row.Height() || std::abs(static_cast<int>(lf.lfHeight)) <= 1) break;
                lf.lfHeight += lf.lfHeight < 0 ? 1 : -1;
                dc->SelectObject(&font);
                shrunk.DeleteObject();
                shrunk.CreateFontIndirect(&lf);
                dc->SelectObject(&shrunk);
            }
            DrawGaugeTexts(dc, gauge, type, row, valueText, label, perDiv);
            dc->SelectObject(&font);
            lf = m_style.gageVertFont;
            lf.lfEscapement = 900;
        } else {
            DrawGaugeTexts(dc, gauge, type, row, valueText, label, perDiv);
        }

        // The channel's zero position: a triangle on the base line, pointing into the graph.
        if (m_style.gageZeroPosY) {
            const DisplayItem* it = GetItem(pulse ? kPlsKind : kAnaKind, GetCurrentSheet(), g->item[axis]);
            const lm::xy::XyGraphGeometry geo = GraphGeometry(panel);
            if (it && it->inUse && std::isfinite(it->displayOffset) && std::fabs(it->displayOffset) <= 1.0) {
                if (axis == 0) {
                    const int x = static_cast<int>(geo.PixelX(it->displayOffset));
                    DrawArrowHead(dc, 2, x, row.top + 1, row.left, row.right);
                } else {
                    const int y = static_cast<int>(geo.PixelY(it->displayOffset));
                    DrawArrowHead(dc, gauge == 1 ? 0 : 1, gauge == 1 ? row.right - 1 : row.left + 1, y, row.top,
                                  row.bottom);
                }
            }
        }
    }
    dc->RestoreDC(saved);
}

void CXyView::DrawGaugeTexts(CDC* dc, int gauge, int type, const CRect& row,
                             const std::function<CString(int)>& valueText, const CString& label,
                             const CString& perDiv) {
    const int h = std::max(1, static_cast<int>(dc->GetTextExtent("0", 1).cy));
    const int px = std::max(1, m_pxPerDiv);
    const int major = std::max(1, m_empInterval);
    if (gauge == 0) {
        // Lines of text under the ticks; a line that would leave the row is not drawn (the
        // first always is).
        const int top = row.top + 9;
        auto lineFits = [&](int line) { return line == 0 || top + (line + 1) * (h + 1) - 1 <= row.bottom; };
        auto lineTop = [&](int line) { return top + line * (h + 1); };
        if (type == 2) {
            // Values centred on the major divisions, counted from the upper (right) end.
            // Thinning is decided once, by the first two labels.
            int thinned = -1, lastLeft = INT_MAX, drawnCount = 0;
            for (int i = 0; i <= m_divisions; ++i) {
                if (i % major != m_empPhase) continue;
                if (thinned == 1 && i % 2) continue;
                const GaugeText t = Measure(dc, valueText(i));
                if (t.text.IsEmpty()) continue;
                int x = row.right - i * px - t.length / 2;
                x = std::max<int>(row.left, std::min<int>(x, row.right - t.length));
                // The labels run right to left: this one must end 2 pixels before the last.
                const bool overlaps = drawnCount > 0 && x + t.length + 2 > lastLeft;
                if (drawnCount == 1 && thinned < 0) {
                    thinned = overlaps ? 1 : 0;
                    if (thinned == 1 && i % 2) continue;
                }
                // A label that still runs into the last one drawn is left out.
                if (overlaps) continue;
                dc->TextOut(x, lineTop(0), t.text);
                lastLeft = x;
                ++drawnCount;
            }
            return;
        }
        const GaugeText upper = Measure(dc, valueText(0));
        const GaugeText lower = Measure(dc, valueText(m_divisions));
        const int width = row.Width();
        int line = 0;
        if (upper.length < width) dc->TextOut(row.right - upper.length, lineTop(0), upper.text);
        int lowerRight = row.left;
        if (lower.length < width) {
            // Two end values that would meet put the lower one on the next line.
            const bool apart = lower.length + 4 <= width - upper.length;
            if (!apart) ++line;
            if (lineFits(line)) {
                dc->TextOut(row.left, lineTop(line), lower.text);
                if (apart) lowerRight = row.left + lower.length;
            }
        }
        if (width <= 10) return;
        const GaugeText caption = Measure(dc, label);
        const int upperLeft = row.right - upper.length;
        if (type == 3) {
            // Between the end values when it fits there, else centred one line lower.
            if (line == 0 && caption.length + 2 <= upperLeft - lowerRight) {
                dc->TextOut(lowerRight + (upperLeft - lowerRight - caption.length) / 2, lineTop(0), caption.text);
            } else if (caption.length <= width && lineFits(line + 1)) {
                dc->TextOut(row.left + (width - caption.length) / 2, lineTop(line + 1), caption.text);
            }
            return;
        }
        // Upper/Lower: the caption centred (moved right by the lower value), then the value
        // per division under it; each on a line of its own when it would touch an end value.
        const int roomLeft = line == 0 ? lowerRight + 1 : row.left;
        int x = roomLeft + (row.right - roomLeft - caption.length) / 2;
        if (line > 0 || x < lowerRight + 2 || x + caption.length + 2 > upperLeft) {
            ++line;
            x = row.left + (width - caption.length) / 2;
        }
        // A text longer than the row is left out rather than run past its ends.
        if (!caption.text.IsEmpty() && caption.length <= width && lineFits(line))
            dc->TextOut(std::max<int>(row.left, x), lineTop(line), caption.text);
        const GaugeText div = Measure(dc, perDiv);
        if (!div.text.IsEmpty() && div.length <= width && lineFits(line + 1))
            dc->TextOut(std::max<int>(row.left, row.left + (width - div.length) / 2), lineTop(line + 1), div.text);
        return;
    }

    // Y gauges: columns of vertical text, the first beside the ticks. The left gauge's texts
    // end 8 pixels left of its right edge, the right gauge's start 9 pixels right of its left.
    const bool left = gauge == 1;
    auto columnX = [&](int column) {
        return left ? row.right - 8 - (column + 1) * h - column : row.left + 9 + column * (h + 1);
    };
    auto columnFits = [&](int column) {
        return column == 0 || (left ? columnX(column) >= row.left : columnX(column) + h <= row.right);
    };
    const int height = row.Height();
    if (type == 2) {
        int thinned = -1, lastBottom = INT_MIN, drawnCount = 0;
        for (int i = 0; i <= m_divisions; ++i) {
            if (i % major != m_empPhase) continue;
            if (thinned == 1 && i % 2) continue;
            const GaugeText t = Measure(dc, valueText(i));
            if (t.text.IsEmpty()) continue;
            // The text's extent from its top end down; moved inside at the row's ends.
            int top = row.top + i * px - t.length / 2;
            top = std::max<int>(row.top, std::min<int>(top, row.bottom - t.length));
            const bool overlaps = drawnCount > 0 && top < lastBottom + 2;
            if (drawnCount == 1 && thinned < 0) {
                thinned = overlaps ? 1 : 0;
                if (thinned == 1 && i % 2) continue;
            }
            if (overlaps) continue;
            VerticalText(dc, columnX(0), top + t.length, t.text);
            lastBottom = top + t.length;
            ++drawnCount;
        }
        return;
    }
    const GaugeText upper = Measure(dc, valueText(0));
    const GaugeText lower = Measure(dc, valueText(m_divisions));
    int column = 0;
    if (upper.length < height) VerticalText(dc, columnX(0), row.top + upper.length, upper.text);
    int lowerTop = row.bottom;
    if (lower.length < height) {
        const bool apart = lower.length + 4 <= height - upper.length;
        if (!apart) ++column;
        if (columnFits(column)) {
            VerticalText(dc, columnX(column), row.bottom, lower.text);
            if (apart) lowerTop = row.bottom - lower.length;
        }
    }
    if (row.Width() <= 10) return;
    const GaugeText caption = Measure(dc, label);
    const int upperBottom = row.top + upper.length;
    if (type == 3) {
        if (column == 0 && caption.length + 2 <= lowerTop - upperBottom) {
            VerticalText(dc, columnX(0), lowerTop - (lowerTop - upperBottom - caption.length) / 2, caption.text);
        } else if (caption.length <= height && columnFits(column + 1)) {
            VerticalText(dc, columnX(column + 1), row.bottom - (height - caption.length) / 2, caption.text);
        }
        return;
    }
    ++column;
    if (!caption.text.IsEmpty() && caption.length <= height && columnFits(column))
        VerticalText(dc, columnX(column), row.bottom - (height - caption.length) / 2, caption.text);
    const GaugeText div = Measure(dc, perDiv);
    if (!div.text.IsEmpty() && div.length <= height && columnFits(column + 1))
        VerticalText(dc, columnX(column + 1), row.bottom - (height - div.length) / 2, div.text);
}
