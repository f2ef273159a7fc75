/*
 * Computes where the texts of a gauge column go without drawing anything: the box of a division
 * label, which of those boxes survive thinning, the places of the top value, bottom value and
 * caption in the vertical font, and a caption shortened to fit. The caller measures the texts,
 * passes the measures here and draws at the answers.
 */
#include "views/wave/GaugeLayout.h"

#include <algorithm>

namespace lm::wave {

CRect GaugeLabelBox(const GaugeColumnBox& c, int y, int h) {
    // The box is h + 2 rows tall for an even h; only one of the two moves is made, so a box taller
    // than the column still crosses T or B.
    CRect b(c.left, y - h / 2 - 1, c.R8(), y + h / 2 + 1);
    if (b.top < c.top) b.OffsetRect(0, c.top - b.top);
    else if (b.bottom > c.bottom) b.OffsetRect(0, c.bottom - b.bottom);
    return b;
}

std::vector<bool> ThinGaugeLabels(const std::vector<CRect>& boxes) {
    std::vector<bool> drawn(boxes.size(), false);
    CRect last;
    bool any = false;
    for (std::size_t j = 0; j < boxes.size(); ++j) {
        // The shrink repeats on each pass until a box is drawn: last 0..20 shrinks to 4..16 and
        // skips 10..30, then to 8..12, which no longer meets 14..34, so that box is drawn.
        if (any) {
            last.top += 4;
            last.bottom -= 4;
            // Boxes meet when they share rows; a box shrunk to nothing meets none.
            if (last.top < last.bottom && boxes[j].top < last.bottom && last.top < boxes[j].bottom) continue;
        }
        drawn[j] = true;
        last = boxes[j];
        any = true;
    }
    return drawn;
}

Gauge3Places PlaceGauge3(const GaugeColumnBox& c, const Gauge3Texts& t) {
    Gauge3Places p;
    const int r8 = c.R8();
    const CRect column(c.left, c.top + 1, r8, c.bottom - 1);
    CRect work = column;
    if (t.topLength > 0 && t.topLength <= work.Height()) {
        p.top = {true, CPoint(r8 - t.topHeight, c.top + 1 + t.topLength), work};
        work.top += t.topLength + 1;
    }
    if (t.bottomLength > 0) {
        if (t.bottomLength <= work.Height()) {
            p.bottom = {true, CPoint(r8 - t.bottomHeight, c.bottom - 1), work};
            work.bottom -= t.bottomLength + 1;
        } else {
            // No room under the top value: one text column further left, clipped to the column.
            p.bottom = {true, CPoint(r8 - 2 * t.bottomHeight + 1, c.bottom - 1), column};
            p.bottomMovedLeft = true;
        }
    }
    if (t.captionLength <= 0) return p;
    const int w = work.Height(), len = t.captionLength, h = t.captionHeight;
    // centred is taken over the whole column, not the work box: a 40 px caption in a 100 px column
    // starts 30 px above B - 2 wherever the values sit.
    const int centred = std::max(0, (c.Height() - len) / 2);
    if (len <= w && !p.bottomMovedLeft) {
        p.caption = {true, CPoint(r8 - h, c.bottom - 2 - centred), work};
    } else if (p.bottomMovedLeft && (len <= w || w >= 30)) {
        p.caption = {true, CPoint(r8 - h, c.bottom - 1), work};
    } else if (len > w && !p.bottomMovedLeft) {
        p.caption = {true, CPoint(r8 - 2 * h + 1, c.bottom - 1 - centred), column};
    }
    return p;
}

CString FitAlong(const CString& text, int room, const std::function<int(const CString&)>& length) {
    if (text.IsEmpty() || length(text) <= room) return text;
    for (int n = text.GetLength() - 1; n > 0; --n) {
        CString start = text.Left(n);
        start.TrimRight();
        if (start.IsEmpty()) continue;
        const CString shown = start + "...";
        if (length(shown) <= room) return shown;
    }
    return length("...") <= room ? CString("...") : CString();
}

}  // namespace lm::wave
