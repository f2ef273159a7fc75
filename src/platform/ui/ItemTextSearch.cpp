/*
 * Linear, case-insensitive scans over item texts that the caller's function returns by index.
 */
#include "platform/ui/ItemTextSearch.h"

int FindItemText(int count, int start, const QString& text, bool exact, const ItemTextAt& textAt) {
    if (count <= 0)
        return -1;
    // Example with 5 items: start 2 checks 3, 4, 0, 1, 2; start -1 or 5 checks 0 to 4.
    const int first = start < 0 || start >= count ? 0 : start + 1;
    for (int k = 0; k < count; ++k) {
        const int i = (first + k) % count;
        const QString t = textAt(i);
        if (exact ? t.compare(text, Qt::CaseInsensitive) == 0 : t.startsWith(text, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

int SortedItemIndex(int count, const QString& text, const ItemTextAt& textAt) {
    int index = 0;
    while (index < count && textAt(index).compare(text, Qt::CaseInsensitive) <= 0)
        ++index;
    return index;
}
