// The drawing order of the analog traces of the current sheet: a list of (item index,
// order) pairs sorted by order, highest first, drawn in list order so that later traces
// lie on top. Raising a channel gives it the lowest order and so the last place.
#include <cstdlib>
#include <vector>

#include "views/wave/WaveView.h"

void CWaveView::RebuildChannelOrder() {
    const int sheet = GetCurrentSheet();
    const int count = GetAnaItemCount();
    // Pairs of two signed 32-bit values, as the item comparison reads them.
    std::vector<int> pairs;
    pairs.reserve(static_cast<std::size_t>(2 * count));
    for (int i = 0; i < count; ++i) {
        pairs.push_back(i);
        pairs.push_back(GetItem(kAnaKind, sheet, i)->drawOrder);
    }
    // Equal orders (a fresh sheet has only zeros) keep the channel order: the index breaks
    // the tie, which the order comparison alone would leave to the sort.
    if (count > 1)  // an empty sheet has no pairs to hand the sort
        std::qsort(pairs.data(), static_cast<std::size_t>(count), 2 * sizeof(int), [](const void* a, const void* b) {
            const int byOrder = CDisplaySheets::CompareItemOrder(a, b);
            if (byOrder) return byOrder;
            const int ia = static_cast<const int*>(a)[0], ib = static_cast<const int*>(b)[0];
            return ia < ib ? -1 : (ia > ib ? 1 : 0);
        });
    m_drawOrder.clear();
    for (int k = 0; k < count; ++k) {
        const int item = pairs[static_cast<std::size_t>(2 * k)];
        GetItem(kAnaKind, sheet, item)->drawOrder = count - 1 - k;
        m_drawOrder.push_back(item);
    }
}

void CWaveView::SortChannelOrder(int unit, int ch, bool relayout) {
    const int n = FindAnaItem(unit, ch);
    if (n < 0) return;
    GetItem(kAnaKind, GetCurrentSheet(), n)->drawOrder = -1;
    RebuildChannelOrder();
    if (relayout) RecalcLayout(true, true);
}
