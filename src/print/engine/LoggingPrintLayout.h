#pragma once
// The table layout of the logging print: how many data columns fit across a line, how many
// wrapped lines a row block takes, how many blocks a page holds and how many pages the job
// has. Rows and pages are 64-bit: a large file never wraps into a negative page count. All
// lengths are 0.01 mm.
#include <cstdint>

struct LoggingPrintLayout {
    // in
    std::int64_t rows = 0;
    int dataColumns = 0;
    int contentWidth = 0, contentHeight = 0;
    int headerHeight = 0, lineHeight = 0;
    int timeColumnWidth = 0, dataColumnWidth = 0;
    // out
    int columnsPerLine = 0;
    int linesPerRow = 0;
    std::int64_t rowsPerPage = 0;
    std::int64_t pageCount = 0;

    // Fills the outputs. No room for one data column or one row block gives 0 pages.
    void Compute();
    // Room for the table on the page (a column and a row block).
    bool Fits() const { return columnsPerLine > 0 && rowsPerPage > 0; }
    // More pages than a print job can number.
    bool TooManyPages() const { return pageCount > 0x7FFFFFFF; }
    // Row count of a sample listing: every step-th sample of the whole file.
    static std::int64_t SampleRows(std::int64_t samples, int step);
};
