// The gauges of the time-axis view: per graph one or more value scales in the colours of
// their channels, with the physical values at division lines in four label layouts, the
// captions along the scale and the zero-position mark.
#include <algorithm>
#include <cmath>

#include "common/NumberFormat.h"
#include "document/LmtrDoc.h"
#include "header/WaveHeadInfo.h"
#include "platform/base/StringTable.h"
#include "views/wave/GaugeLayout.h"
#include "views/wave/WaveView.h"

using lm::wave::GaugeColumnBox;

namespace {

struct GaugeColumn {
    const DisplayItem* item = nullptr;
    bool pulse = false;
};

CString Trimmed(CString s) {
    s.Trim();
    return s;
}

// Draws a quarter-turned text at p, clipped to clip (nothing for an empty text).
void DrawVertical(CDC* dc, const lm::wave::VerticalText& v, const CString& text) {
    if (!v.drawn || text.IsEmpty()) return;
    dc->ExtTextOut(v.at.x, v.at.y, ETO_CLIPPED, &v.clip, text);
}

// The trimmed unit of an item's channel.
CString ItemUnit(const CWaveHeadInfo& head, const DisplayItem& it, bool pulse) {
    const int unit = static_cast<int>(it.unit), ch = static_cast<int>(it.channel);
    return Trimmed(pulse ? head.GetPulseUnit(unit, ch) : head.GetChannelUnit(unit, ch));
}

}  // namespace

CString CWaveView::GaugeNumberText(int unit, int ch, bool pulse) const {
    CString text;
    if (m_numberedNames) {
        text.Format(LoadStringResource(21052).GetString(), unit + 1, ch + 1);
        return text;
    }
    const CLmtrDoc* doc = GetLmtrDoc();
    if (!doc) return text;
    const CWaveHeadInfo& head = doc->GetHead(0);
    return Trimmed(pulse ? head.GetPulseChannelName(unit, ch, 0) : head.GetChannelName(unit, ch, 0));
}

double CWaveView::GaugeLineValue(const DisplayItem& it, bool pulse, double j) const {
    // The count that the trace puts on line j (the line's place in half-heights, less the
    // display offset, over the display gain, plus the count of zero), then the physical
    // value of that count by the same conversion as the document's sample readers (the
    // inversion that the gain's sign holds included), so the gauge reads what the trace
    // shows. Pulse counts go through the pulse conversion.
    const CLmtrDoc* doc = GetLmtrDoc();
    if (!doc) return 0.0;
    const double D = std::max(1, m_divisions);
    const double raw = ((1.0 - 2.0 * j / D) - it.displayOffset) / it.gain + it.baseValue;
    const int unit = static_cast<int>(it.unit), ch = static_cast<int>(it.channel);
    if (pulse) return GetDocValue(unit, ch, raw, kPlsKind);
    return doc->RawToPhysical(unit, ch, raw, 0, false, false, false);
}

CString CWaveView::GaugeValueText(const DisplayItem& it, bool pulse, int j) const {
    if (!(std::fabs(it.gain) > 0.0) || !std::isfinite(it.gain)) return "---";
    const CLmtrDoc* doc = GetLmtrDoc();
    if (!doc) return CString();
    CString text;
    FormatValue(text, GaugeLineValue(it, pulse, j), ItemUnit(doc->GetHead(0), it, pulse));
    return Trimmed(text);
}

CString CWaveView::GaugePerDivText(const DisplayItem& it, bool pulse) const {
    const CLmtrDoc* doc = GetLmtrDoc();
    if (!doc || !(std::fabs(it.gain) > 0.0) || !std::isfinite(it.gain)) return CString();
    const CString unitText = ItemUnit(doc->GetHead(0), it, pulse);
    // One division up from the centre line.
    const double D = std::max(1, m_divisions);
    const double v = GaugeLineValue(it, pulse, D / 2.0 - 1.0) - GaugeLineValue(it, pulse, D / 2.0);
    CString text;
    text.Format(LoadStringResource(21043).GetString(), FormatSiFixed(v, false, true, 4).GetString(),
                unitText.GetString());
    return text;
}

void CWaveView::DrawGauges(CDC* dc, int graph) {
    if (!dc || m_style.gageType <= 0 || m_style.gageType > 4 || graph < 0 || graph >= GetGraphCount()) return;
    const CRect& rect = m_layout.gauge[static_cast<std::size_t>(graph)];
    const CRect& gr = m_layout.graph[static_cast<std::size_t>(graph)];
    const CLmtrDoc* doc = GetLmtrDoc();
    if (rect.IsRectEmpty() || !doc) return;
    const CWaveHeadInfo& head = doc->GetHead(0);
    // 1-2. Columns: the multi types show up to "GageMultiNum" (1..16) gauges side by side.
    // While a channel is dragged (gauge mode 2) only the dragged channel keeps its gauge.
    const int columns = m_style.gageType >= 3 ? std::clamp(m_style.gageMultiNum, 1, 16) : 1;
    std::fill(std::begin(m_gaugeKeys[graph]), std::end(m_gaugeKeys[graph]), -1);
    std::vector<GaugeColumn> cols;
    const int sheet = GetCurrentSheet();
    for (int kind : {kAnaKind, kPlsKind})
        for (int i = 0; i < GetItemCount(kind, sheet) && static_cast<int>(cols.size()) < columns; ++i) {
            const DisplayItem* it = GetItem(kind, sheet, i);
            if (!it || !it->shown || !it->flag2 || it->graph != graph) continue;
            if (m_gaugeMode == 2) {
                const int dragKind = kind == kAnaKind ? 0 : 2;
                if (m_channelDrag.kind != dragKind || m_channelDrag.index != i) continue;
            }
            m_gaugeKeys[graph][cols.size()] = static_cast<int>(it->channel & 0xFFFF) + (kind == kPlsKind ? 0x20000 : 0);
            cols.push_back({it, kind == kPlsKind});
        }
    if (cols.empty()) return;
    const int D = std::max(1, m_divisions);
    const int dh = std::max(1, m_layout.divisionHeight);
    const lm::wave::VoltDivEntry& vd = m_voltDiv[static_cast<std::size_t>(std::clamp(m_voltMag, 0, 10))];
    const int P = vd.emphasisPeriod, F = vd.emphasisOffset, Q = vd.auxPeriod;
    const int bits = m_style.gageDrawInfo;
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
        const GaugeColumnBox box{L, T, R, B};
        const int R8 = box.R8();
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
        // 5-6. Values at division lines and the value per division.
        const int unit = static_cast<int>(it->unit), ch = static_cast<int>(it->channel);
        const CString unitText = ItemUnit(head, *it, pulse);
        auto valueAt = [&](int j) { return GaugeValueText(*it, pulse, j); };
        const CString comment = Trimmed(pulse ? head.GetPulseComment(unit, ch) : head.GetChannelComment(unit, ch, true));
        const CString number = GaugeNumberText(unit, ch, pulse);
        CString bracketUnit;
        bracketUnit.Format(LoadStringResource(21042).GetString(), unitText.GetString());
        const CString perDiv = GaugePerDivText(*it, pulse);
        const UINT fmt = DT_NOPREFIX | DT_SINGLELINE;
        dc->SelectObject(&font);
        auto height = [&](const CString& s) { return dc->GetTextExtent(s).cy; };
        auto lineY = [&](int j) { return gr.top + j * dh; };
        switch (m_style.gageType) {
        case 1: {
            const CString top = valueAt(0);
            // A graph too short for both values (split panes, small windows) shows the top
            // one alone: the two drawn over each other read as neither.
            const int th = height(top);
            const bool both = T + 1 + th + height(valueAt(D)) < B - 1;
            const CString bottom = both ? valueAt(D) : CString();
            const int bh = both ? height(bottom) : 0;
            CRect topBox(L, T + 1, R8, T + 1 + th), bottomBox(L, B - 1 - bh, R8, B - 1);
            dc->DrawText(top, &topBox, fmt | DT_RIGHT);
            int uh = 0;
            if ((bits & 4) && T + th + 2 + height(bracketUnit) + bh < B - 1) {
                uh = height(bracketUnit);
                CRect u(L, T + th + 2, R8, T + th + 2 + uh);
                dc->DrawText(bracketUnit, &u, fmt | DT_RIGHT);
            }
            if (both) dc->DrawText(bottom, &bottomBox, fmt | DT_RIGHT | DT_VCENTER);
            // Captions along the scale, clipped between the two values.
            dc->SelectObject(&vertFont);
            const CRect clip(L, T + th + uh + 1, R8, B - bh - 1);
            CString caption;
            BuildItemLabel(caption, 0, number, CString(), CString(), perDiv);
            // Centred on the column; a caption longer than the room between the values is
            // shortened visibly and centred in that room (a small window's short graphs).
            auto along = [&](const CString& s, int x) {
                const int room = clip.Height();
                const CString shown =
                    lm::wave::FitAlong(s, room, [&](const CString& t) { return static_cast<int>(dc->GetTextExtent(t).cx); });
                const int length = dc->GetTextExtent(shown).cx;
                int y = std::min(B - 1, B - (box.Height() - length) / 2);
                if (y > clip.bottom || y - length < clip.top) y = clip.bottom - (room - length) / 2;
                dc->ExtTextOut(x, y, ETO_CLIPPED, &clip, shown);
            };
            if (!caption.IsEmpty()) along(caption, R8 - 2 * dc->GetTextExtent(caption).cy - 4);
            if ((bits & 2) && !comment.IsEmpty()) along(comment, R8 - dc->GetTextExtent(comment).cy - 2);
            break;
        }
        case 2:
            DrawGaugeLabels2(dc, box, gr, D, dh, P, F, valueAt, bracketUnit, comment, number, perDiv);
            break;
        case 3: {
            const CString top = valueAt(0), bottom = valueAt(D);
            CString caption;
            BuildItemLabel(caption, 0, number, comment, bracketUnit, perDiv);
            // Font fit: the font shrinks until the longer value fits the work box's height.
            const int workHeight = (B - 1) - (T + 1);
            LOGFONT fit = vlf;
            CFont fitted;
            dc->SelectObject(&vertFont);
            auto longest = [&] { return std::max(dc->GetTextExtent(top).cx, dc->GetTextExtent(bottom).cx); };
            while (longest() > workHeight && std::abs(fit.lfHeight) >= 4) {
                fit.lfHeight += fit.lfHeight > 0 ? -1 : 1;
                dc->SelectObject(&vertFont);
                fitted.DeleteObject();
                fitted.CreateFontIndirect(&fit);
                dc->SelectObject(&fitted);
            }
            lm::wave::Gauge3Texts t;
            const CSize te = dc->GetTextExtent(top), be = dc->GetTextExtent(bottom), ce = dc->GetTextExtent(caption);
            t.topLength = top.IsEmpty() ? 0 : te.cx;
            t.topHeight = te.cy;
            t.bottomLength = bottom.IsEmpty() ? 0 : be.cx;
            t.bottomHeight = be.cy;
            t.captionLength = caption.IsEmpty() ? 0 : ce.cx;
            t.captionHeight = ce.cy;
            const lm::wave::Gauge3Places p = lm::wave::PlaceGauge3(box, t);
            DrawVertical(dc, p.top, top);
            DrawVertical(dc, p.bottom, bottom);
            DrawVertical(dc, p.caption, caption);
            break;
        }
        case 4: {
            std::vector<CRect> boxes;
            std::vector<CString> texts;
            int widest = 0;
            for (int j = 0; j <= D; ++j) {
                texts.push_back(valueAt(j));
                const CSize e = dc->GetTextExtent(texts.back());
                widest = std::max(widest, static_cast<int>(e.cx));
                boxes.push_back(lm::wave::GaugeLabelBox(box, lineY(j), e.cy));
            }
            const std::vector<bool> drawn = lm::wave::ThinGaugeLabels(boxes);
            for (std::size_t j = 0; j < boxes.size(); ++j)
                if (drawn[j]) dc->DrawText(texts[j], &boxes[j], fmt | DT_RIGHT);
            dc->SelectObject(&vertFont);
            CString caption;
            BuildItemLabel(caption, 0, number, comment, bracketUnit, perDiv);
            if (!caption.IsEmpty()) {
                const CSize e = dc->GetTextExtent(caption);
                const CRect clip(L, T + 1, R8, B - 1);
                const int y = std::min(static_cast<int>(boxes.back().bottom), B - (box.Height() - e.cx) / 2);
                dc->ExtTextOut(R8 - e.cy - widest - 4, y, ETO_CLIPPED, &clip, caption);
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

// Layout 2: values at the emphasised lines; the bracketed unit under the first, and the
// comment, number text and value per division beside the middle label (under the top one
// when the graph has fewer than two emphasised intervals), each only where it fits.
void CWaveView::DrawGaugeLabels2(CDC* dc, const GaugeColumnBox& box, const CRect& gr, int D, int dh, int P, int F,
                                 const std::function<CString(int)>& valueAt, const CString& bracketUnit,
                                 const CString& comment, const CString& number, const CString& perDiv) {
    const int bits = m_style.gageDrawInfo;
    const int period = std::max(1, P);  // an emphasis period of 0 counts as 1
    const int I = period * dh;
    const int M = (D / period) / 2;
    const int T = box.top, B = box.bottom;
    const UINT fmt = DT_NOPREFIX | DT_SINGLELINE;
    int count = 0;
    for (int j = 0; j <= D; ++j) {
        const bool at = j % period == F || (M == 0 && (j == 0 || j == D));
        if (!at) continue;
        const CString value = valueAt(j);
        const int h = dc->GetTextExtent(value).cy;
        CRect b = lm::wave::GaugeLabelBox(box, gr.top + j * dh, h);
        dc->DrawText(value, &b, fmt | DT_RIGHT);
        const int step = h + 1;
        auto fits = [&](const CRect& r) { return r.top >= T + step && r.bottom < B - step; };
        CRect moved = b;
        if (count == 0 && (bits & 4) && I > 2 * step) {
            moved.OffsetRect(0, step);
            if (fits(moved)) {
                CRect u = moved;
                dc->DrawText(bracketUnit, &u, fmt | DT_RIGHT);
            }
        }
        if (count == M) {
            // perDiv goes left-aligned when it is wider than its box.
            auto place = [&](const CString& s, bool wanted, int factor, bool below, UINT align, bool wideLeft) {
                if (!wanted) return;
                CRect r = below ? moved : b;
                if (below) {
                    r.OffsetRect(0, step);
                    moved = r;
                    if (I <= factor * step || !fits(r)) return;
                } else {
                    r.OffsetRect(0, -step);
                    b = r;
                    if (I <= factor * step) return;
                }
                const UINT a = wideLeft && dc->GetTextExtent(s).cx > r.Width() ? DT_LEFT : align;
                dc->DrawText(s, &r, fmt | a | DT_VCENTER);
            };
            if (M == 0) {
                place(comment, (bits & 2) != 0, 3, true, DT_LEFT, false);
                place(number, (bits & 1) != 0, 4, true, DT_RIGHT, false);
                place(perDiv, (bits & 8) != 0, 5, true, DT_RIGHT, true);
            } else {
                const int kk = M == 1 ? 5 : 4;
                place(perDiv, (bits & 8) != 0, kk, false, DT_RIGHT, true);
                place(number, (bits & 1) != 0, kk - 1, false, DT_RIGHT, false);
                place(comment, (bits & 2) != 0, kk - 2, false, DT_LEFT, false);
            }
        }
        ++count;
    }
}
