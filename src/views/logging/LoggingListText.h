#pragma once
// The text of a logging list for the clipboard: the column titles, a line break, then the
// chosen rows, each cell trimmed of trailing blanks and the cells joined by a tab, a comma
// or nothing. Shared by the list control's GetText and the tests.
#include <cstdint>
#include <functional>

#include "platform/base/CString.h"

namespace logging {

// 0 tab, 1 comma, anything else none.
CString ListSeparator(int kind);

struct ListTextSource {
    int columns = 0;
    std::function<CString(int column)> title;
    std::function<CString(std::int64_t row, int column)> cell;
    // Calls `row` for every row to copy, in order.
    std::function<void(const std::function<void(std::int64_t)>& row)> forEachRow;
};

CString BuildListText(const ListTextSource& source, int separatorKind);

} // namespace logging
