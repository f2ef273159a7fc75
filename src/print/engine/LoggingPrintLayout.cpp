#include "print/engine/LoggingPrintLayout.h"

#include <algorithm>

void LoggingPrintLayout::Compute() {
    columnsPerLine = linesPerRow = 0;
    rowsPerPage = pageCount = 0;
    if (dataColumnWidth <= 0 || dataColumns <= 0)
        return;
    columnsPerLine = std::max(0, std::min((contentWidth - timeColumnWidth) / dataColumnWidth, dataColumns));
    if (columnsPerLine <= 0)
        return;
    linesPerRow = (dataColumns + columnsPerLine - 1) / columnsPerLine;
    const std::int64_t block = static_cast<std::int64_t>(linesPerRow) * lineHeight + 100;
    // The last block's room is kept free; a page without room for one block holds none
    // (never a negative count).
    rowsPerPage = std::max<std::int64_t>(0, (contentHeight - headerHeight) / block - 1);
    if (rowsPerPage > 0 && rows > 0)
        pageCount = (rows + rowsPerPage - 1) / rowsPerPage;
}

std::int64_t LoggingPrintLayout::SampleRows(std::int64_t samples, int step) {
    if (samples <= 0)
        return 0;
    const std::int64_t s = std::max(1, step);
    return (samples + s - 1) / s;
}
