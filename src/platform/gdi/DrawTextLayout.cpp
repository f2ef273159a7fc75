/*
 * Lays out DrawText's lines before any drawing. Compute splits the text into paragraphs at line
 * breaks, or joins it into one line for DT_SINGLELINE. Each paragraph then goes through
 * StripPrefix, ExpandTabs and Wrap, and each resulting piece may be shortened by Ellipsis. The
 * mnemonic index from StripPrefix is carried across the pieces by counting consumed characters, so
 * the underline lands on the right line. A last pass sets each line's position from the alignment
 * flags and one shared line height.
 */
#include "platform/gdi/DrawTextLayout.h"

#include <algorithm>

#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/TextShapeCache.h"

namespace {

struct Para {
    QString text;
    int mnemonic = -1;  // index of the underlined character
};

// "&&" yields a literal '&', and a lone trailing '&' is dropped. Only the first single '&' marks
// the mnemonic, as an index into the stripped text: "&File" gives "File" with mnemonic 0, and
// "A&&B" gives "A&B" with none.
Para StripPrefix(const QString& s, bool noPrefix) {
    Para p;
    if (noPrefix) {
        p.text = s;
        return p;
    }
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u'&' && i + 1 < s.size()) {
            ++i;
            if (s[i] != u'&' && p.mnemonic < 0) p.mnemonic = static_cast<int>(p.text.size());
        } else if (s[i] == u'&') {
            continue;
        }
        p.text += s[i];
    }
    return p;
}

QString ExpandTabs(const QString& s, const QFontMetrics& fm) {
    if (!s.contains(u'\t')) return s;
    // Tab stops are every eight average character widths. For example, with an average width of 7
    // the stop is 56: text 30 pixels wide pads with spaces up to 56. Text already at 56 pads to
    // 112, because the do-while always adds at least one space.
    const int tab = std::max(1, 8 * fm.averageCharWidth());
    QString out;
    for (QChar c : s) {
        if (c != u'\t') {
            out += c;
            continue;
        }
        const int w = fm.horizontalAdvance(out);
        const int stop = (w / tab + 1) * tab;
        do {
            out += u' ';
        } while (fm.horizontalAdvance(out) < stop);
    }
    return out;
}

// Greedy wrapping at spaces; a word wider than the rectangle keeps a line to itself.
std::vector<QString> Wrap(const QString& s, int width, const QFontMetrics& fm) {
    std::vector<QString> out;
    if (fm.horizontalAdvance(s) <= width) {
        out.push_back(s);
        return out;
    }
    const QStringList words = s.split(u' ');
    QString line;
    bool first = true;
    for (const QString& w : words) {
        const QString candidate = first ? w : line + u' ' + w;
        if (!first && fm.horizontalAdvance(candidate) > width) {
            out.push_back(line);
            line = w;
        } else {
            line = candidate;
        }
        first = false;
    }
    out.push_back(line);
    return out;
}

QString Ellipsis(const QString& s, int width, const QFontMetrics& fm) {
    if (fm.horizontalAdvance(s) <= width) return s;
    const QString dots = QStringLiteral("...");
    qsizetype lo = 0, hi = s.size();
    // The longest prefix that still fits with the dots.
    while (lo < hi) {
        // Rounding mid up lets lo advance when hi is lo + 1. When not even one character fits
        // beside the dots, lo ends at 0 and only "..." is returned.
        const qsizetype mid = (lo + hi + 1) / 2;
        if (fm.horizontalAdvance(s.left(mid) + dots) <= width) lo = mid;
        else hi = mid - 1;
    }
    return s.left(lo) + dots;
}

}  // namespace

DrawTextLayout DrawTextLayout::Compute(const QString& text, UINT format, const QRect& rect,
                                       const QFont& font) {
    const QFontMetrics fm(font);
    DrawTextLayout out;
    const bool single = (format & DT_SINGLELINE) != 0;
    const bool ellipsis = (format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS)) != 0;
    // Leading is added only with DT_EXTERNALLEADING, and a negative leading counts as zero.
    const int lineH = fm.height() + ((format & DT_EXTERNALLEADING) ? std::max(0, fm.leading()) : 0);

    std::vector<QString> paragraphs;
    if (single) {
        QString s = text;
        // In single-line mode, CR is removed and LF becomes a space, so the mnemonic index is
        // counted in the joined text.
        s.remove(u'\r');
        s.replace(u'\n', u' ');
        paragraphs.push_back(s);
    } else {
        QString s = text;
        s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        s.replace(u'\r', u'\n');
        for (const QString& p : s.split(u'\n')) paragraphs.push_back(p);
    }

    for (const QString& raw : paragraphs) {
        Para para = StripPrefix(raw, (format & DT_NOPREFIX) != 0);
        if (format & DT_EXPANDTABS) para.text = ExpandTabs(para.text, fm);
        std::vector<QString> pieces;
        if (!single && (format & DT_WORDBREAK)) pieces = Wrap(para.text, rect.width(), fm);
        else pieces.push_back(para.text);
        int consumed = 0;
        for (QString& piece : pieces) {
            Line line;
            const int start = consumed;
            // The +1 counts the one space Wrap removes at each break. Without it, the mnemonic
            // range of every later piece would be shifted back by one.
            consumed += static_cast<int>(piece.size()) + 1;
            const QString full = piece;
            if (ellipsis) piece = Ellipsis(piece, rect.width(), fm);
            line.text = piece;
            if (para.mnemonic >= start && para.mnemonic < start + static_cast<int>(full.size())) {
                const int k = para.mnemonic - start;
                // When the piece was shortened, its last three characters are the dots. A mnemonic
                // that fell into the cut-off part gets no underline.
                if (k < static_cast<int>(piece.size()) - (piece == full ? 0 : 3)) {
                    line.underlineX = fm.horizontalAdvance(piece.left(k));
                    line.underlineWidth = fm.horizontalAdvance(piece.mid(k, 1));
                }
            }
            out.lines.push_back(line);
        }
    }
    // Empty text still yields one empty line, so the height is one line and never zero.
    if (out.lines.empty()) out.lines.push_back(Line{});

    out.height = lineH * static_cast<int>(out.lines.size());
    int y = rect.top();
    // Vertical alignment applies only to single-line text; multi-line text always starts at the
    // top.
    if (single && (format & DT_VCENTER)) y = rect.top() + (rect.height() - lineH) / 2;
    else if (single && (format & DT_BOTTOM)) y = rect.top() + rect.height() - lineH;
    for (Line& line : out.lines) {
        // The line width comes from TextShapeCache::Advance, while the underline offsets use the
        // font metrics.
        const int w = TextShapeCache::Advance(font, line.text);
        out.width = std::max(out.width, w);
        if (format & DT_CENTER) line.x = rect.left() + (rect.width() - w) / 2;
        else if (format & DT_RIGHT) line.x = rect.left() + rect.width() - w;
        else line.x = rect.left();
        line.y = y;
        // underlineX was relative to the line start and becomes absolute here; its width stays 0
        // when there is no mnemonic.
        line.underlineX += line.x;
        y += lineH;
    }
    return out;
}
