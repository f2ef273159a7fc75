#pragma once
// Value columns: a list column that shows readings is kept at least as wide as the widest
// text its number format gives at the list's font, so that a reading is never shortened
// into another number ("3.75000..." for 3.750000e+01). A column the user sized by hand keeps
// the user's width. Every dialog that lists readings (cursor, calculation, search and logging
// lists) widens its value columns through these two functions. User-interface thread.
#include <functional>
#include <vector>

#include "platform/base/CString.h"

class CListCtrl;

// The texts in which a reading format shows its widest shapes: the format applied to
// negative values with the most digits before the point below a thousand (the widest
// mantissa, a positive exponent), to a negative fraction (a negative exponent, an SI prefix)
// and, when given, to the largest magnitude the column can read (the most integer digits of a
// fixed-point format). Lists that hold their texts also widen to the texts shown.
std::vector<CString> WidestReadingTexts(const std::function<CString(double)>& format,
                                        double largestMagnitude = 0.0);

// Widens `column` so that each of `texts` shows whole, drawn with `margin` pixels of cell
// padding (12: six on each side, as the rows draw them) at the list's font; never narrows,
// and leaves a column the user sized by hand alone. True when the width changed.
bool WidenColumnToTexts(CListCtrl& list, int column, const std::vector<CString>& texts,
                        int margin = 12);

// The settings keep a column's width only when the user sized it; a column the program fits
// is stored with its default width, so the next session fits it again (to the format then
// chosen). A stored width other than the default is therefore the user's: restoring it marks
// the column as sized by the user, which keeps every later widening off it.
void RestoreColumnWidth(CListCtrl& list, int column, int storedWidth, int defaultWidth);
int ColumnWidthToStore(const CListCtrl& list, int column, int defaultWidth);
