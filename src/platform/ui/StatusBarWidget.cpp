/*
 * Lays out and paints the status-bar panes held in the public panes vector and shows each pane's
 * tip. PaneRects is the single layout: paintEvent and the tool-tip handler both call it for the
 * current width, so drawing and hit-testing agree. Fixed panes take their text width plus padding
 * and the icon gap. Stretching panes split what is left after the fixed panes and a size-grip
 * allowance.
 */
#include "platform/ui/StatusBarWidget.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QToolTip>

#include "platform/ui/CStatusBar.h"

namespace {
constexpr int kGap = 2;
constexpr int kPad = 4;
constexpr int kIconGap = 2;  // between a pane's icon and its text

// A pane's width is its text's and its icon's: the gap between them comes on top.
int PaneWidth(const StatusBarWidget::Pane& p) {
    // Example: a text width of 50 with an icon gives 50 + 2*4 + 2 = 60, and 58 without one.
    return p.width + 2 * kPad + (p.icon.isNull() ? 0 : kIconGap);
}
} // namespace

StatusBarWidget::StatusBarWidget(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize StatusBarWidget::sizeHint() const {
    // The height fits one text line, padding above and below, and two pixels; 200 is only a
    // starting width, which the Expanding policy widens.
    return QSize(200, fontMetrics().height() + 2 * kPad + 2);
}

std::vector<QRect> StatusBarWidget::PaneRects() const {
    std::vector<QRect> rects(panes.size());
    int fixed = 0, stretching = 0;
    for (const Pane& p : panes) {
        if (p.style & SBPS_STRETCH)
            ++stretching;
        else
            fixed += PaneWidth(p) + kGap;
    }
    // Fourteen pixels at the right end are kept for the size grip, plus one gap.
    const int grip = 14;
    const int free = std::max(0, width() - fixed - grip - kGap);
    int x = kGap;
    int stretchIndex = 0;
    for (size_t i = 0; i < panes.size(); ++i) {
        const Pane& p = panes[i];
        int w = PaneWidth(p);
        if (p.style & SBPS_STRETCH) {
            // Each stretching pane gets an equal share less a gap, and the last one takes the
            // remainder of the division, so the shares fill free exactly. Example: free 101 with
            // two stretching panes gives 50 - 2 = 48, then 101 - 50 - 2 = 49.
            w = stretching ? free / stretching - kGap : 0;
            if (++stretchIndex == stretching)
                w = std::max(0, free - (free / stretching) * (stretching - 1) - kGap);
        }
        // Panes sit kGap inside the top and bottom edges, and a negative width is clamped to zero.
        rects[i] = QRect(x, kGap, std::max(0, w), height() - 2 * kGap);
        x += w + kGap;
    }
    return rects;
}

QRect StatusBarWidget::TextRect(size_t i, const QRect& pane) const {
    int x = pane.left() + kPad;
    if (i < panes.size() && !panes[i].icon.isNull())
        x += panes[i].icon.width() + kIconGap;
    // QRect::right() is the last pixel inside, one short of the end.
    const int end = pane.left() + pane.width() - kPad;
    // Clamped so that a narrow pane yields an empty text area rather than an inverted one.
    return QRect(x, pane.top(), std::max(0, end - x), pane.height());
}

void StatusBarWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    const auto rects = PaneRects();
    for (size_t i = 0; i < panes.size(); ++i) {
        const Pane& pane = panes[i];
        const QRect r = rects[i];
        if (!(pane.style & SBPS_NOBORDERS)) {
            QStyleOptionFrame frame;
            frame.initFrom(this);
            frame.rect = r;
            frame.lineWidth = 1;
            frame.state |= (pane.style & SBPS_POPOUT) ? QStyle::State_Raised : QStyle::State_Sunken;
            p.setPen(palette().color(QPalette::Mid));
            // Shrunk by one pixel on the right and bottom because a one-pixel pen outline covers
            // one pixel past the rectangle.
            p.drawRect(r.adjusted(0, 0, -1, -1));
        }
        if (!pane.icon.isNull())
            p.drawImage(QPoint(r.left() + kPad, r.top() + (r.height() - pane.icon.height()) / 2), pane.icon);
        p.setPen(palette().color((pane.style & SBPS_DISABLED) ? QPalette::Disabled : QPalette::Active,
                                 QPalette::WindowText));
        const QRect textRect = TextRect(i, r);
        p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                   fontMetrics().elidedText(pane.text, Qt::ElideRight, textRect.width()));
    }
}

bool StatusBarWidget::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const auto rects = PaneRects();
        for (size_t i = 0; i < rects.size(); ++i) {
            if (rects[i].contains(help->pos()) && !panes[i].tip.isEmpty()) {
                // Passing the pane's rectangle makes Qt hide the tip once the mouse leaves that
                // pane.
                QToolTip::showText(help->globalPos(), panes[i].tip, this, rects[i]);
                return true;
            }
        }
        // Over a gap or a pane without a tip, any shown tip is hidden and the event is marked
        // ignored while still reported as handled.
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QWidget::event(event);
}
