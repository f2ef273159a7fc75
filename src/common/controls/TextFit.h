#pragma once
// Fitting texts to list cells: shortening a label to a cell (the text itself when it fits,
// else the longest prefix that fits followed by "...") and the width a column needs for its
// whole title. The width measure is a parameter so the rule is testable without a device
// context; the control passes its CDC's text extent. Re-entrant.
#include <functional>
#include <string_view>

#include "platform/base/CString.h"

using TextWidthFunc = std::function<int(std::string_view)>;

// text when its width plus margin fits in width; otherwise the longest prefix (never
// splitting a Shift-JIS pair) whose width fits in width - margin - width("..."), followed
// by "...". At least the first character is kept, unless it is double-byte: then "..." alone.
CString FitTextToWidth(const TextWidthFunc& measure, const char* text, int width, int margin);

// The width of a list column that shows its whole title: the title's text width and the
// header's own padding around it.
constexpr int ColumnWidthForTitle(int titleTextWidth) {
    return titleTextWidth + 20;
}
