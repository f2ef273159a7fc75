// The gauges of the time-axis view: per graph one or more value scales in the colours of
// their channels, with the physical values at division lines in four label layouts and the
// zero-position mark.
#include <algorithm>
#include <cmath>

#include "document/LmtrDoc.h"
#include "header/WaveHeadInfo.h"
#include "views/wave/WaveView.h"

namespace {

struct GaugeColumn {
    const DisplayItem* item = nullptr;
    bool pulse = false;
};

}  // namespace

void CWaveView::DrawGauges(CDC* dc, int graph) {
    if (!dc || m_style.gageType <= 0 || m_style.gageType > 4 || graph < 0 || graph >= GetGraphCount()) return;
    const CRect& rect = m_layout.gauge[static_cast<std::size_t>(graph)];
    const CRect& gr = m_layout.graph[static_cast<std::size_t>(graph)];
    const CLmtrDoc* doc = GetLmtrDoc();
    if (rect.IsRectEmpty() || !doc) return;
    const CWaveHeadInfo& head = doc->GetHead(0);
    // 1-2. Columns: the multi types show up to "GageMultiNum" (1..16) gauges side by side.
    const int columns = m_style.gageType >= 3 ? std::clamp(m_style.gageMultiNum, 1, 16) : 1;
    std::fill(std::begin(m_gaugeKeys[graph]), std::end(m_gaugeKeys[graph]), -1);
    std::vector<GaugeColumn> cols;
    const int sheet = GetCurrentSheet();
    for (int kind : {kAnaKind, kPlsKind})
        for (int i = 0; i < GetItemCount(kind, sheet) && static_cast<int>(cols.size()) < columns; ++i) {
            const DisplayItem* it = GetItem(kind, sheet, i);
            if (!it || !it->shown || !it->flag2 || it->graph != graph) continue;
            m_gaugeKeys[graph][cols.size()] = static_cast<int>(it->channel & 0xFFFF) + (kind == kPlsKind ? 0x20000 : 0);
            cols.push_back({it, kind == kPlsKind});
        }
    if (cols.empty()) return;
    const int D = std::max(1, m_divisions);
    const int dh = std::max(1, m_layout.divisionHeight);
    const lm::wave::VoltDivEntry& vd = m_voltDiv[static_cast<std::size_t>(std::clamp(m_voltMag, 0, 10))];
    const int P = vd.emphasisPeriod, F = vd.emphasisOffset, Q = vd.auxPeriod;
    const int saved = dc->SaveDC();
    CFont font, vertFont;
    font.CreateFontIndirect(&m_style.gageFont);
    LOGFONT vlf = m_style.gageVertFont;
    vlf.lfEscapement = vlf.lfOrientation = 900;
    vertFont.CreateFontIndirect(&vlf);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(ConvertColor(m_style.gageTextColor, true));
    const int width = rect.Width() / columns;
    for (int k = 0; k < static_cast<int>(cols.size()); ++k) {
        const DisplayItem* it = cols[static_cast<std::size_t>(k)].item;
        const bool pulse = cols[static_cast<std::size_t>(k)].pulse;
        const int L = rect.left + (columns - k - 1) * width, R = L + width, T = rect.top, B = rect.bottom;
        const int R8 = R - 8;
        // 4. Scale line and ticks in the channel's colour.
        CPen pen(PS_SOLID, 1, ConvertColor(it->colour, true));
        CBrush brush(ConvertColor(it->colour, true));
        dc->SelectObject(&pen);
        dc->SelectObject(&brush);
        dc->MoveTo(R - 1, T);
        dc->LineTo(R - 1, IsScreenDC(dc) ? B : B - 1);
        for (int j = 0; j <= D; ++j) {
            const int y = gr.top + j * dh;
            if (P > 0 && j % P == F) {
                dc->MoveTo(R - 8, y);
                dc->LineTo(R - 1, y);
            } else if (Q > 0 && j % Q == 0) {
                dc->MoveTo(R - 5, y);
                dc->LineTo(R - 1, y);
            }
        }
        // 5-6. Values at division lines: the raw value the trace puts on line j (the line's
        // place in half-heights, less the display offset, over the display gain), then the
        // document's physical value of it; no value for a gain of 0.
        const double gain = it->gain;
        const int unit = static_cast<int>(it->unit), ch = static_cast<int>(it->channel);
        const CString unitText = pulse ? head.GetPulseUnit(unit, ch) : head.GetChannelUnit(unit, ch);
        auto valueAt = [&](int j) {
            CString text;
            if (!(std::fabs(gain) > 0.0) || !std::isfinite(gain)) return CString("---");
            const double raw = ((1.0 - 2.0 * j / D) - it->displayOffset) / gain + it->baseValue;
            FormatValue(text, GetDocValue(unit, ch, raw, pulse ? kPlsKind : kAnaKind), unitText);
            return text.Trim();
        };
        CString bracketUnit;
        bracketUnit.Format("[%s]", CString(unitText).Trim().GetString());
        const UINT fmt = DT_NOPREFIX | DT_SINGLELINE | DT_RIGHT;
        dc->SelectObject(&font);
        const int th = std::max(1, dc->GetTextExtent("0", 1).cy);
        auto boxAt = [&](int y) {
            CRect b(L, y - th / 2 - 1, R8, y + th / 2 + 1);
            if (b.top < T) b.OffsetRect(0, T - b.top);
            if (b.bottom > B) b.OffsetRect(0, B - b.bottom);
            return b;
        };
        switch (m_style.gageType) {
        case 1:
        case 3: {
            CRect top(L, T + 1, R8, T + 1 + th), bottom(L, B - 1 - th, R8, B - 1);
            dc->DrawText(valueAt(0), &top, fmt | DT_VCENTER);
            if (m_labelBits[0] & 4) {
                CRect u(L, T + th + 2, R8, T + 2 * th + 2);
                dc->DrawText(bracketUnit, &u, fmt);
            }
            dc->DrawText(valueAt(D), &bottom, fmt | DT_VCENTER);
            break;
        }
        case 2: {
            const int M = P > 0 ? (D / P) / 2 : 0;
            for (int j = 0; j <= D; ++j) {
                const bool emphasised = P > 0 && j % P == F;
                if (!emphasised && !(M == 0 && (j == 0 || j == D))) continue;
                CRect b = boxAt(gr.top + j * dh);
                dc->DrawText(valueAt(j), &b, fmt);
            }
            break;
        }
        case 4: {
            CRect last;
            bool any = false;
            for (int j = 0; j <= D; ++j) {
                CRect b = boxAt(gr.top + j * dh);
                if (any) {
                    last.DeflateRect(0, 4);
                    CRect meet;
                    if (meet.IntersectRect(b, last)) continue;
                }
                dc->DrawText(valueAt(j), &b, fmt);
                last = b;
                any = true;
            }
            break;
        }
        default: break;
        }
        // 8. Zero position: an arrow head at the channel's zero line.
        if (m_style.gageZeroPosY && it->offset >= -1.0 && it->offset <= 1.0) {
            const double y = (gr.top + gr.bottom) / 2 - ((gr.Height() - 1) / 2) * it->offset;
            const int yy = std::clamp(static_cast<int>(std::trunc(y)), T, B - 1);
            DrawArrowHead(dc, 0, R - 2, yy, T, B - 1);
        }
        dc->SelectObject(&font);
    }
    dc->RestoreDC(saved);
}
