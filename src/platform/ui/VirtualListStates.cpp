/*
 * Keeps a virtual list's item states without storing anything per row: selection as a map from
 * first to last row of disjoint ranges, one focused row, and a map of the remaining bits for rows
 * that have any. Get assembles a row's bits from all three, and Set splits them back. SetSelected
 * keeps ranges disjoint and merges neighbours, which IsSelected and Next rely on. Truncate and
 * Remove keep the three structures in step when rows go.
 */
#include "platform/ui/VirtualListStates.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "platform/ui/ListCtrlTypes.h"

namespace {
constexpr UINT kOwnBits = LVIS_SELECTED | LVIS_FOCUSED;
}

bool VirtualListStates::IsSelected(int row) const {
    // Only the last range starting at or before row can hold it: with {2:5}, row 4 finds 2..5,
    // while row 6 fails 6 <= 5.
    auto it = m_selected.upper_bound(row);
    if (it == m_selected.begin())
        return false;
    --it;
    return row <= it->second;
}

UINT VirtualListStates::Get(int row) const {
    UINT s = 0;
    if (IsSelected(row))
        s |= LVIS_SELECTED;
    if (row == m_focus && row >= 0)
        s |= LVIS_FOCUSED;
    const auto it = m_other.find(row);
    if (it != m_other.end())
        s |= it->second;
    return s;
}

void VirtualListStates::Set(int row, UINT state) {
    if (row < 0)
        return;
    SetSelected(row, row, (state & LVIS_SELECTED) != 0);
    if (state & LVIS_FOCUSED)
        m_focus = row;
    else if (m_focus == row)
        m_focus = -1;
    // Only nonzero extra bits are stored, so m_other holds just the rows that Next must scan for
    // them.
    if (state & ~kOwnBits)
        m_other[row] = state & ~kOwnBits;
    else
        m_other.erase(row);
}

void VirtualListStates::SetSelected(int first, int last, bool selected) {
    if (first > last)
        return;
    // Cut [first, last] out of every range it touches, then add it back whole if selecting.
    auto it = m_selected.upper_bound(first);
    if (it != m_selected.begin())
        --it;
    while (it != m_selected.end() && it->first <= last) {
        const int a = it->first, b = it->second;
        if (b < first) {
            ++it;
            continue;
        }
        it = m_selected.erase(it);
        if (a < first)
            m_selected[a] = first - 1;
        if (b > last)
            m_selected[last + 1] = b;
    }
    if (!selected)
        return;
    int a = first, b = last;
    // Merge with neighbours that touch.
    auto next = m_selected.find(b + 1);
    if (next != m_selected.end()) {
        b = next->second;
        m_selected.erase(next);
    }
    auto prev = m_selected.lower_bound(a);
    if (prev != m_selected.begin()) {
        --prev;
        if (prev->second == a - 1) {
            a = prev->first;
            m_selected.erase(prev);
        }
    }
    m_selected[a] = b;
}

void VirtualListStates::Clear() {
    m_selected.clear();
    m_focus = -1;
    m_other.clear();
}

void VirtualListStates::Truncate(int count) {
    if (count <= 0) {
        Clear();
        return;
    }
    // Using max() - 1 keeps last + 1 in SetSelected from overflowing.
    SetSelected(count, std::numeric_limits<int>::max() - 1, false);
    if (m_focus >= count)
        m_focus = -1;
    m_other.erase(m_other.lower_bound(count), m_other.end());
}

void VirtualListStates::Remove(int row) {
    if (row < 0)
        return;
    SetSelected(row, row, false);
    // Shifted ranges go back through SetSelected so that ranges which now touch merge: removing 5
    // from {2:4, 6:7} gives {2:6}.
    std::map<int, int> moved;
    for (const auto& [a, b] : m_selected)
        moved[a > row ? a - 1 : a] = b > row ? b - 1 : b;
    m_selected.clear();
    for (const auto& [a, b] : moved)
        SetSelected(a, b, true);
    if (m_focus == row)
        m_focus = -1;
    else if (m_focus > row)
        --m_focus;
    std::map<int, UINT> other;
    for (const auto& [r, s] : m_other)
        if (r != row)
            other[r > row ? r - 1 : r] = s;
    m_other.swap(other);
}

long long VirtualListStates::SelectedCount() const {
    long long n = 0;
    for (const auto& [a, b] : m_selected)
        n += static_cast<long long>(b) - a + 1;
    return n;
}

int VirtualListStates::Next(int start, UINT want, bool above, int count) const {
    if (count <= 0)
        return -1;
    if (want == 0) {
        const int r = above ? start - 1 : start + 1;
        return r >= 0 && r < count ? r : -1;
    }
    // Candidates come from the sparsest structure the wanted bits name.
    auto matches = [&](int r) { return r >= 0 && r < count && (Get(r) & want) == want; };
    // Only the focused row can carry the focus bit, so it is the single candidate.
    if (want & LVIS_FOCUSED) {
        const bool after = above ? m_focus < start : m_focus > start;
        return after && matches(m_focus) ? m_focus : -1;
    }
    // Any row holding another bit has an entry in m_other, so only its keys are tried.
    if (want & ~kOwnBits) {
        if (above) {
            for (auto it = std::make_reverse_iterator(m_other.lower_bound(start)); it != m_other.rend(); ++it)
                if (matches(it->first))
                    return it->first;
        } else {
            for (auto it = m_other.upper_bound(start); it != m_other.end(); ++it)
                if (matches(it->first))
                    return it->first;
        }
        return -1;
    }
    // Selected rows only.
    if (above) {
        // Each earlier range's nearest row below start is min(end, start - 1), pulled down to
        // count - 1 when it lies past the end.
        auto it = m_selected.lower_bound(start);
        while (it != m_selected.begin()) {
            --it;
            const int r = std::min(it->second, start - 1);
            if (r >= it->first && r < count)
                return r;
            if (r >= count && count - 1 >= it->first)
                return count - 1;
        }
        return -1;
    }
    // Start + 1 is returned when the range holding start goes past it; otherwise the next range's
    // first row is returned. Start -1 with {0:3} gives 0.
    auto it = m_selected.upper_bound(start);
    if (it != m_selected.begin()) {
        auto prev = std::prev(it);
        if (prev->second > start)
            return start + 1 < count ? start + 1 : -1;
    }
    return it != m_selected.end() && it->first < count ? it->first : -1;
}
