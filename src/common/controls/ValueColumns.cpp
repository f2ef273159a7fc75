#include "common/controls/ValueColumns.h"

#include <algorithm>
#include <cmath>

#include "platform/gdi/CFont.h"
#include "platform/ui/CClientDC.h"
#include "platform/ui/CListCtrl.h"

std::vector<CString> WidestReadingTexts(const std::function<CString(double)>& format,
                                        double largestMagnitude) {
    if (!format)
        return {};
    // 8 is as wide as any digit in the fonts lists use; the signs and exponents of both
    // probes differ, so each format meets its widest sign, exponent and prefix.
    std::vector<CString> texts = {format(-888.88888888), format(-0.88888888)};
    // A magnitude past any reading's (a broken scaling) would only make a column absurd.
    constexpr double kLargestProbe = 1e15;
    if (std::isfinite(largestMagnitude) && largestMagnitude > 0.0) {
        const double m = std::min(largestMagnitude, kLargestProbe);
        texts.push_back(format(-m));
        texts.push_back(format(m));
    }
    return texts;
}

bool WidenColumnToTexts(CListCtrl& list, int column, const std::vector<CString>& texts,
                        int margin) {
    if (!list.IsWindow() || column < 0 || column >= list.GetColumnCount() ||
        list.IsColumnSizedByUser(column))
        return false;
    // Measured as the rows draw: a client context with the list's font.
    CClientDC dc(&list);
    if (CFont* font = list.GetFont())
        dc.SelectObject(font);
    int need = 0;
    for (const CString& text : texts)
        need = std::max(need, static_cast<int>(dc.GetTextExtent(text).cx) + margin);
    if (need <= list.GetColumnWidth(column))
        return false;
    list.SetColumnWidth(column, need);
    return true;
}

void RestoreColumnWidth(CListCtrl& list, int column, int storedWidth, int defaultWidth) {
    if (column < 0 || column >= list.GetColumnCount())
        return;
    list.SetColumnWidth(column, storedWidth);
    list.SetColumnSizedByUser(column, storedWidth != defaultWidth);
}

int ColumnWidthToStore(const CListCtrl& list, int column, int defaultWidth) {
    return list.IsColumnSizedByUser(column) ? list.GetColumnWidth(column) : defaultWidth;
}
