#pragma once
// The item states of an owner-data list, kept sparse: the selected rows as disjoint
// ranges, one focused row, and the few rows with other state bits (cut, drop highlight,
// state images, overlays). Nothing is stored per row, so a list of 10^8 rows costs what
// its selection costs. Owned by the list's model; user-interface thread.
#include <map>

#include "platform/base/Types.h"

class VirtualListStates {
public:
    UINT Get(int row) const;
    void Set(int row, UINT state);
    // Selects or clears the rows first..last (inclusive) at once.
    void SetSelected(int first, int last, bool selected);
    void Clear();
    // Keeps the rows below count.
    void Truncate(int count);
    // Rows after `row` move up by one.
    void Remove(int row);

    int FocusedRow() const { return m_focus; }
    long long SelectedCount() const;
    // The next row after `start` (before it with `above`) whose state holds every bit of
    // `want`; -1 when none. count bounds the rows.
    int Next(int start, UINT want, bool above, int count) const;
    // Selected ranges, first -> last.
    const std::map<int, int>& SelectedRanges() const { return m_selected; }

private:
    bool IsSelected(int row) const;
    std::map<int, int> m_selected;
    int m_focus = -1;
    std::map<int, UINT> m_other; // bits other than selection and focus
};
