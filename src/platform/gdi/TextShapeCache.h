#pragma once
// Shaped one-line texts, remembered per thread by font and text, so that a view that draws
// the same labels on every scroll (the time axis) shapes each of them once. Both answers
// are exactly those of the uncached calls: the advance is QFontMetrics' own, and a cached
// text is drawn by the same text engine as QPainter::drawText draws it. Right-to-left
// scripts, control characters and underlined or struck-out fonts are never cached (their
// one-line layout may differ).
// The cache forgets everything once it holds a few hundred texts.
#include <QPointF>

class QFont;
class QPainter;
class QString;

namespace TextShapeCache {

// QFontMetrics(font).horizontalAdvance(text).
int Advance(const QFont& font, const QString& text);

// painter.drawText(baseline, text) with the painter's font, pen and transform.
void Draw(QPainter& painter, const QPointF& baseline, const QString& text);

}  // namespace TextShapeCache
