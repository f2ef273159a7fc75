#include "platform/gdi/TextShapeCache.h"

#include <memory>
#include <unordered_map>

#include <QFont>
#include <QFontMetrics>
#include <QHashFunctions>
#include <QPaintDevice>
#include <QPainter>
#include <QString>
#include <QTextLayout>

namespace TextShapeCache {
namespace {

// Enough for the labels of several views; a full cache starts again rather than keep ages.
constexpr std::size_t kMaxEntries = 512;

struct Key {
    QFont font;
    int dpi = 0;  // the device's resolution, 0 for plain metrics
    QString text;
    bool operator==(const Key& o) const { return dpi == o.dpi && text == o.text && font == o.font; }
};

struct KeyHash {
    std::size_t operator()(const Key& k) const {
        return qHash(k.font, qHash(k.text, static_cast<std::size_t>(k.dpi)));
    }
};

struct Shaped {
    std::unique_ptr<QTextLayout> layout;
    qreal ascent = 0;
};

template <class V> V& Slot(std::unordered_map<Key, V, KeyHash>& map, Key&& key, bool& fresh) {
    if (map.size() >= kMaxEntries && map.find(key) == map.end()) map.clear();
    auto [it, inserted] = map.try_emplace(std::move(key));
    fresh = inserted;
    return it->second;
}

// Texts whose one-line layout is drawText's own: no bidirectional reordering, no
// control characters (tabs, breaks) and no surrogates (scripts outside the basic plane).
bool IsCacheable(const QString& text) {
    if (text.isEmpty() || text.size() > 256) return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u < 0xA0)) return false;
        if (u >= 0x0590 && u < 0x0900) return false;                     // Hebrew to Thaana, N'Ko
        if ((u >= 0x200B && u <= 0x200F) || (u >= 0x2028 && u <= 0x202E) ||
            (u >= 0x2066 && u <= 0x2069))
            return false;                                                // bidi and breaks
        if (u >= 0xD800 && u < 0xE000) return false;                     // surrogates
        if (u >= 0xFB1D && u < 0xFE00) return false;                     // Hebrew, Arabic forms
        if (u >= 0xFE70 && u < 0xFF00) return false;
    }
    return true;
}

}  // namespace

int Advance(const QFont& font, const QString& text) {
    thread_local std::unordered_map<Key, int, KeyHash> widths;
    if (!IsCacheable(text)) return QFontMetrics(font).horizontalAdvance(text);
    bool fresh = false;
    int& w = Slot(widths, Key{font, 0, text}, fresh);
    if (fresh) w = QFontMetrics(font).horizontalAdvance(text);
    return w;
}

void Draw(QPainter& painter, const QPointF& baseline, const QString& text) {
    thread_local std::unordered_map<Key, Shaped, KeyHash> layouts;
    QPaintDevice* device = painter.device();
    // Lines over, under and through a text that mixes fonts are placed per line by a layout
    // and per font run by drawText: such fonts are not cached.
    const QFont& font = painter.font();
    if (!device || painter.layoutDirection() == Qt::RightToLeft || font.underline() ||
        font.strikeOut() || font.overline() || !IsCacheable(text)) {
        painter.drawText(baseline, text);
        return;
    }
    bool fresh = false;
    Shaped& s = Slot(layouts, Key{painter.font(), device->logicalDpiY(), text}, fresh);
    if (fresh) {
        s.layout = std::make_unique<QTextLayout>(text, painter.font(), device);
        QTextOption option;
        option.setTextDirection(Qt::LeftToRight);
        option.setWrapMode(QTextOption::NoWrap);
        s.layout->setTextOption(option);
        s.layout->setCacheEnabled(true);  // else every draw shapes the line again
        s.layout->beginLayout();
        QTextLine line = s.layout->createLine();
        line.setLineWidth(1e6);
        s.layout->endLayout();
        s.ascent = line.ascent();
    }
    // The layout puts the top of its line at the point; drawText takes the baseline.
    s.layout->draw(&painter, QPointF(baseline.x(), baseline.y() - s.ascent));
}

}  // namespace TextShapeCache
