#pragma once
// The logging print's table on a page: the header line (with " p/n" on jobs of more than
// one page and the "< title >" when it fits), the framed title block and one framed block
// per list row, the data columns wrapped onto further lines of the block. What is printed
// comes from a source (the logging view's side); the page is drawn by the print plotter in
// 0.01 mm from the content rectangle's top-left corner.
#include <cstdint>

#include "platform/base/CString.h"
#include "platform/base/LogFont.h"
#include "print/engine/LoggingPrintLayout.h"

class CGraphPlotter;

class ILoggingPrintSource {
public:
    virtual ~ILoggingPrintSource() = default;
    // The rows of the listing and the sample of a row (nothing past the file's end).
    virtual std::int64_t RowCount() const = 0;
    virtual std::int64_t RowSample(std::int64_t row) const = 0;
    virtual std::int64_t SampleCount() const = 0;
    virtual int DataColumns() const = 0;
    virtual CString TimeTitle() const = 0;
    virtual CString ColumnTitle(int column) const = 0;
    virtual CString TimeText(std::int64_t sample) const = 0;
    virtual CString CellText(std::int64_t sample, int column) const = 0;
    // "Data Number" times are aligned at the end (right).
    virtual bool TimeAtEnd() const = 0;
    // The time column's widest text.
    virtual CString TimeTemplate() const = 0;
    // "Trigger: ...    Interval: ..." and the document's title.
    virtual CString HeaderText() const = 0;
    virtual CString Title() const = 0;
};

class CLoggingTablePrint {
public:
    // Measures the columns with the table font and lays the table out on a content area of
    // width × height. False when a font cannot be made.
    bool Layout(CGraphPlotter& plotter, const ILoggingPrintSource& source, const LOGFONT& font, int fontSize,
                int contentWidth, int contentHeight);
    const LoggingPrintLayout& GetLayout() const { return m_layout; }
    // Draws page p (from 1) of the layout; false when a font or pen cannot be made.
    bool DrawPage(CGraphPlotter& plotter, const ILoggingPrintSource& source, std::int64_t page);

private:
    bool DrawHeader(CGraphPlotter& plotter, const ILoggingPrintSource& source, std::int64_t page);
    void DrawFrame(CGraphPlotter& plotter, std::int64_t block, int pen);
    int BlockTop(std::int64_t block) const;
    LOGFONT m_font{};
    int m_fontSize = 60;
    int m_tableFont = -1;
    LoggingPrintLayout m_layout;
};
