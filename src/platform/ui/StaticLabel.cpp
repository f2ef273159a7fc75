/*
 * Draws a QLabel's single line with a trailing ellipsis when it is wider than the room inside the
 * frame, margins and indent, and then offers the whole text as a tool tip. TextWidth measures that
 * room and Shortened compares the text's advance with it. paintEvent and event act only while
 * Shortened holds and leave everything else to QLabel.
 */
#include "platform/ui/StaticLabel.h"

#include <algorithm>

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

StaticLabel::StaticLabel(QWidget* parent) : QLabel(parent) {}

int StaticLabel::TextWidth() const {
    int width = contentsRect().width() - 2 * margin();
    int indent = this->indent();
    // A negative indent means automatic: with a frame it becomes half the width of an 'x'.
    if (indent < 0 && frameWidth() > 0)
        indent = fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
    // The indent takes room only when the text is aligned to a side; centred text loses none.
    if (indent > 0 && (alignment() & (Qt::AlignLeft | Qt::AlignRight)))
        width -= indent;
    return width;
}

bool StaticLabel::Shortened() const {
    const QString t = text();
    // Wrapped, rich or multi-line text is never shortened here.
    if (t.isEmpty() || wordWrap() || textFormat() == Qt::RichText || t.contains(QLatin1Char('\n')))
        return false;
    return fontMetrics().horizontalAdvance(t) > TextWidth();
}

QString StaticLabel::ShownText() const {
    // The width is clamped at zero because the margins can exceed the contents.
    return Shortened() ? fontMetrics().elidedText(text(), Qt::ElideRight, std::max(0, TextWidth())) : text();
}

void StaticLabel::paintEvent(QPaintEvent* event) {
    if (!Shortened()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter p(this);
    drawFrame(&p);
    QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const int textWidth = TextWidth();
    // The indent is cut from the side the text starts on: with a 100-pixel rectangle and 90 pixels
    // of room, left-aligned text keeps the right 90 pixels.
    if (r.width() > textWidth) // the indent on the side the text starts from
        (alignment() & Qt::AlignRight) ? r.setRight(r.left() + textWidth - 1) : r.setLeft(r.right() - textWidth + 1);
    // A shortened line starts at the start, whatever its alignment: the ellipsis ends it.
    const Qt::Alignment align = (alignment() & Qt::AlignVertical_Mask) | Qt::AlignLeft;
    style()->drawItemText(&p, r, static_cast<int>(QStyle::visualAlignment(layoutDirection(), align)), palette(),
                          isEnabled(), ShownText(), foregroundRole());
}

bool StaticLabel::event(QEvent* event) {
    // An explicit tool tip wins; otherwise the whole text appears only while it is shortened.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty() && Shortened()) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
        return true;
    }
    return QLabel::event(event);
}
