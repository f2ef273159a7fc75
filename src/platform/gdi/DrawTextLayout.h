#pragma once
// DrawTextLayout: where DrawText puts its lines. Splits the text into lines (line breaks,
// word wrapping at spaces), expands tabs, takes the mnemonic '&' out, shortens lines that do
// not fit with an end ellipsis and places each line by the alignment flags. All values are
// device pixels; the layout is computed before anything is drawn, so DT_CALCRECT and the
// drawing see the same lines.
#include <vector>

#include <QFont>
#include <QFontMetrics>
#include <QRect>
#include <QString>
#include <QStringList>

#include "platform/base/Types.h"

struct DrawTextLayout {
    struct Line {
        QString text;
        int x = 0;  // top-left of the line's cell
        int y = 0;
        int underlineX = 0;  // the mnemonic's underline, width 0 when there is none
        int underlineWidth = 0;
    };
    std::vector<Line> lines;
    int width = 0;   // widest line
    int height = 0;  // all lines

    static DrawTextLayout Compute(const QString& text, UINT format, const QRect& rect,
                                  const QFont& font);
};
